#include "ModelFixture.h"

#include <random>

// The set reduction against the field book and against exact arithmetic in whole seconds.

namespace {

using MRV::SetsModelC;

constexpr long long Turn = 1296000;

/// Seconds of a whole-seconds reading, as the instrument would give it in radians.
double Rad(long long seconds) { return static_cast<double>(seconds) * GEO::ArcSecond; }
long long Mod(long long seconds) { return (seconds % Turn + Turn) % Turn; }

struct FaceReadingsT {
    double target1;
    double reference1;
    double target2;
    double reference2;
};

struct SetResultT {
    int doubleAngle;
    int minutes;
    int difference;
};

SetResultT Reduce(const FaceReadingsT& set) {
    SetResultT result{};
    result.doubleAngle =
        SetsModelC::CalcBaikaku1(set.target1, set.reference1, set.target2, set.reference2, result.minutes);
    result.difference = SetsModelC::CalcKakusa1(set.target1, set.reference1, set.target2, set.reference2);
    return result;
}

/// The field book's way in whole seconds: each face reduced into a turn, the degrees brought within half a turn of
/// each other, the seconds counted over the smaller minutes.
SetResultT Exact(long long t1, long long r1, long long t2, long long r2) {
    long long a = Mod(t1 - r1);
    long long b = Mod(t2 - r2);
    long long difference = Mod(a - b);
    if (difference > Turn / 2) {
        difference -= Turn;
    }
    if (std::llabs(a / 3600 - b / 3600) > 180) {
        (a < b ? a : b) += Turn;
    }
    const long long minutes = std::min(a / 60, b / 60);
    const long long degrees = std::min(a / 3600, b / 3600);
    return {static_cast<int>(a + b - 120 * minutes), static_cast<int>(minutes - 60 * degrees),
            static_cast<int>(difference)};
}

TEST(ArithmeticTest, TheFieldBookOfTwoSetsComesOutRight) {
    // Set 1 face I (R) and face II (L); set 2 starts on face II, half a turn on.
    const SetResultT set1 = Reduce({Dms(97, 46, 19), Dms(0, 0, 20), Dms(277, 46, 26), Dms(180, 0, 28)});
    const SetResultT set2 = Reduce({Dms(187, 46, 13), Dms(90, 0, 11), Dms(7, 46, 20), Dms(270, 0, 21)});
    EXPECT_EQ(set1.doubleAngle, 117);
    EXPECT_EQ(set1.minutes, 45);
    EXPECT_EQ(set1.difference, 1);
    EXPECT_EQ(set2.doubleAngle, 121);
    EXPECT_EQ(set2.minutes, 45);
    EXPECT_EQ(set2.difference, 3);
}

TEST(ArithmeticTest, ATargetJustShortOfTheBackSightGivesWhatTheSameGeometryAcrossNorthGives) {
    // Face I 8" against 10", face II 13" against 10" past half a turn.
    const SetResultT nearLine = Reduce({Dms(0, 0, 8), Dms(0, 0, 10), Dms(180, 0, 13), Dms(180, 0, 10)});
    const SetResultT acrossNorth = Reduce({Dms(359, 59, 58), Dms(0, 0, 0), Dms(180, 0, 3), Dms(180, 0, 0)});
    EXPECT_EQ(acrossNorth.doubleAngle, 121);
    EXPECT_EQ(acrossNorth.minutes, 59);
    EXPECT_EQ(nearLine.doubleAngle, 121);
    EXPECT_EQ(nearLine.minutes, 59);
    EXPECT_EQ(nearLine.difference, -5);
}

TEST(ArithmeticTest, ATargetAboutADegreeFromTheBackSightDiffersBySecondsNotByATurn) {
    EXPECT_EQ(SetsModelC::CalcKakusa1(Dms(1, 0, 1), Dms(359, 59, 53), Dms(180, 59, 54), Dms(179, 59, 58)), 12);
    // Across north on face I only: shifted half a turn, then compared.
    EXPECT_EQ(SetsModelC::CalcKakusa1(Dms(359, 59, 50), Dms(0, 0, 10), Dms(179, 59, 52), Dms(180, 0, 10)), -2);
}

TEST(ArithmeticTest, DoubleAnglesAndDifferencesAgreeWithExactArithmeticOnRandomStations) {
    std::mt19937 random(20260419);
    const auto uniform = [&random](long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(random);
    };
    // Where the circle readings fall: anywhere, within two minutes of north, on whole minutes, on whole degrees.
    const std::vector<std::pair<const char*, std::function<long long(long long)>>> kinds = {
        {"anywhere", [&](long long) { return uniform(0, Turn - 1); }},
        {"around zero", [&](long long) { return uniform(-120, 120); }},
        {"whole minutes", [&](long long) { return uniform(0, Turn / 60 - 1) * 60 + uniform(-1, 1); }},
        {"whole degrees", [&](long long) { return uniform(0, 359) * 3600 + uniform(-1, 1) * uniform(0, 61); }},
    };
    for (const auto& [kind, reference] : kinds) {
        int wrong = 0;
        for (int station = 0; station < 30000; ++station) {
            const long long r1 = Mod(reference(0));
            // The target anywhere, as close to the back sight as the readings come, or about a degree to either side.
            const long long side = uniform(0, 1) * 2 - 1;
            const long long angle = station % 3 == 0   ? uniform(0, Turn - 1)
                                    : station % 3 == 1 ? uniform(-90, 90)
                                                       : side * (3600 + uniform(-120, 120));
            const long long t1 = Mod(r1 + angle + uniform(-15, 15));
            const long long r2 = Mod(r1 + Turn / 2 + uniform(-20, 20));
            const long long t2 = Mod(r2 + angle + uniform(-15, 15));
            const SetResultT got = Reduce({Rad(t1), Rad(r1), Rad(t2), Rad(r2)});
            const SetResultT want = Exact(t1, r1, t2, r2);
            if (got.doubleAngle != want.doubleAngle || got.minutes != want.minutes ||
                got.difference != want.difference) {
                if (++wrong <= 3) {
                    ADD_FAILURE() << kind << ": " << t1 << " " << r1 << " " << t2 << " " << r2 << " gives "
                                  << got.doubleAngle << "/" << got.minutes << "/" << got.difference << " for "
                                  << want.doubleAngle << "/" << want.minutes << "/" << want.difference;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << kind;
    }
}

TEST(ArithmeticTest, TheSecondsOfTwoReducedDirectionsAreTakenOnceDegreesAndMinutesAgree) {
    EXPECT_EQ(SetsModelC::CalcBaikaku(Dms(0, 0, 10.4), Dms(0, 0, 11.5)), 22);
    EXPECT_EQ(SetsModelC::CalcKakusa(Dms(0, 0, 10.4), Dms(0, 0, 11.5)), -2);
    // 59.6" rounds into the next minute, and that into the next degree.
    EXPECT_EQ(SetsModelC::CalcBaikaku(Dms(10, 59, 59.6), Dms(11, 0, 2.0)), 2);
    EXPECT_EQ(SetsModelC::CalcBaikaku(Dms(1, 0, 10), Dms(1, 1, 5)), 10 + 65);
}

TEST(ArithmeticTest, AnglesAreBroughtIntoOneTurn) {
    EXPECT_DOUBLE_EQ(SetsModelC::substract(0.1, 0.3), GEO::FullCircle - 0.2);
    EXPECT_DOUBLE_EQ(SetsModelC::substract(0.3, 0.1), 0.2);
    EXPECT_EQ(SetsModelC::ValideAngle(GEO::FullCircle), 0.0);
    EXPECT_DOUBLE_EQ(SetsModelC::ValideAngle(-0.1), GEO::FullCircle - 0.1);
    EXPECT_DOUBLE_EQ(SetsModelC::ValideAngle(13.0), 13.0 - GEO::FullCircle);
}

TEST(ArithmeticTest, VerticalSumsAndPackedValues) {
    // Face I 90°00'03" and face II 270°00'04": the index error shows in the 7" over 360°.
    EXPECT_DOUBLE_EQ(SetsModelC::CalcVTotal1(Dms(90, 0, 3), Dms(270, 0, 4)), 360.0007 + 5e-9);
    EXPECT_EQ(SetsModelC::CalcVTotal(Dms(90, 0, 3), Dms(270, 0, 4)), StringC(L"360°00'07\""));
    EXPECT_EQ(SetsModelC::CalcVAnglediference(360.0007, 359.5958), 9);

    struct PackedCaseT {
        const char* what;
        double got;
        double want;
    };
    const PackedCaseT cases[] = {
        {"sum of angles", SetsModelC::CalcTotalAve(Dms(10, 30, 40), Dms(20, 40, 30)), 31.1110 + 5e-7},
        {"sum of packed", SetsModelC::CalcTotalAve1(0.3040, 0.3030), 1.0110 + 5e-7},
        {"difference below", SetsModelC::CalcSubstractAve(1.3015, 1.3030), 5e-7 - 0.0015},
        {"difference above", SetsModelC::CalcSubstractAve(2.0005, 1.5950), 0.0015 + 5e-7},
        {"difference of equal angles", SetsModelC::CalcSubstractAve1(Dms(5), Dms(5)), -5e-7},
        {"difference of angles", SetsModelC::CalcSubstractAve1(Dms(5, 0, 10), Dms(4, 59, 50)), 0.0020 + 5e-7},
        {"half of 1°30'30\"", SetsModelC::CalcDivideAve(1.3030, 2), 0.4515 + 5e-7},
    };
    for (const PackedCaseT& each : cases) {
        EXPECT_NEAR(each.got, each.want, 1e-12) << each.what;
    }
}

TEST(ArithmeticTest, TheMeanOfDirectionsIsSafeAcrossNorth) {
    double directions[1][2] = {{Dms(359, 59, 50), Dms(0, 0, 20)}};
    EXPECT_NEAR(SecondsApart(SetsModelC::Calc_Average_Hz(directions, 0, 1), Dms(0, 0, 5)), 0.0, 1e-6);
    double sets[3][2] = {{Dms(10), Dms(10, 0, 2)}, {Dms(10, 0, 4), Dms(10, 0, 6)}, {Dms(10, 0, 8), Dms(99)}};
    // Rows 0 and 1 only, both columns: the mean of 0", 2", 4" and 6" over 10°.
    EXPECT_NEAR(SecondsApart(SetsModelC::Calc_Average_Hz(sets, 1, 1), Dms(10, 0, 3)), 0.0, 1e-6);
}

} // namespace
