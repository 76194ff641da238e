#include "Core/Services.h"
#include "GEO_Angles.h"
#include "MRV_ResultText.h"
#include "MRV_SetChecks.h"
#include "Rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The set checks of stations written up as field books: readings as the instrument gave them, with the double angles,
// differences, vertical totals and distances reduced by hand beside them.

namespace {

using MRV::CheckT;
using MRV::DistMeasureT;
using MRV::MeasDataInfo;
using MRV::MeasureClassT;
using MRV::MeasureModeT;

constexpr double Seconds(int seconds) { return seconds * GEO::ArcSecond; }

/// The limits of class 1: 15", 8", 10", 20 mm and 20 mm.
MRV::SetCheckRunT ClassOne(int targets = 3) {
    MRV::SetCheckRunT run;
    run.measureClass = MeasureClassT::Class1;
    run.hzSets = 2;
    run.vSets = 2;
    run.sdSets = 2;
    run.doubleAngleLimit = Seconds(15);
    run.differenceLimit = Seconds(8);
    run.verticalLimit = Seconds(10);
    run.twoShotsLimit = 0.020;
    run.faceMeansLimit = 0.020;
    run.distanceWanted.assign(static_cast<std::size_t>(targets), true);
    return run;
}

using ChangeT = std::function<void(std::vector<MeasDataInfo>&)>;

/// Changes the reading of that target, set and face.
ChangeT Reread(short target, int set, short face, const std::function<void(MeasDataInfo&)>& change) {
    return [=](std::vector<MeasDataInfo>& rows) {
        for (MeasDataInfo& row : rows) {
            if (row.ForsightNo == target && row.SetNumber == set && row.Face == face) {
                change(row);
            }
        }
    };
}

ChangeT Drop(short target, int set, short face) {
    return [=](std::vector<MeasDataInfo>& rows) {
        std::erase_if(rows, [&](const MeasDataInfo& row) {
            return row.ForsightNo == target && row.SetNumber == set && row.Face == face;
        });
    };
}

/// Limit and value, as the page shows them; none for "--".
struct ShownT {
    std::optional<int> limit;
    std::optional<int> value;
    friend bool operator==(const ShownT&, const ShownT&) = default;
};
const ShownT NotMade{};
ShownT Lacking(int limit) { return {limit, std::nullopt}; }
ShownT Found(int limit, int value) { return {limit, value}; }
ShownT Of(const CheckT& check) { return {check.limit, check.value}; }

void PrintTo(const ShownT& shown, std::ostream* out) {
    *out << (shown.limit ? std::to_string(*shown.limit) : "--") << " / "
         << (shown.value ? std::to_string(*shown.value) : "--");
}

class ResultChecksTest : public testing::Test {
protected:
    static void SetUpTestSuite() { HOST::LoadTextTables(SOURCE_DIR "/Texts"); }
};

TEST_F(ResultChecksTest, TheClassOneBookIsWithinEveryLimit) {
    const MRV::SetChecksT checks = MRV::CheckSets(ClassOne(), ClassOneBook());
    EXPECT_EQ(Of(checks.doubleAngle), Found(15, 4));
    EXPECT_EQ(Of(checks.difference), Found(8, 2));
    EXPECT_EQ(Of(checks.vertical), Found(10, 6));
    EXPECT_EQ(Of(checks.oneSet), NotMade);
    EXPECT_EQ(Of(checks.twoShots), Found(20, 2));
    EXPECT_EQ(Of(checks.faceMeans), Found(20, 1));
    EXPECT_FALSE(checks.twoShotsBlank);
    for (const CheckT* check : {&checks.doubleAngle, &checks.difference, &checks.vertical, &checks.twoShots}) {
        EXPECT_EQ(check->IsWithin(), true);
    }
}

TEST_F(ResultChecksTest, EachCheckOfARunOfSetsFindsWhatTheFieldBookShows) {
    struct CaseT {
        const char* what;
        ChangeT change;
        ShownT doubleAngle, difference, vertical, twoShots, faceMeans;
    };
    const auto hz = [](int d, int m, int s) { return [=](MeasDataInfo& row) { row.Hz = Dms(d, m, s); }; };
    const auto v = [](int d, int m, int s) { return [=](MeasDataInfo& row) { row.V = Dms(d, m, s); }; };
    const auto shots = [](double first, double second) {
        return [=](MeasDataInfo& row) {
            row.SD = first;
            row.SD1 = second;
        };
    };
    const auto both = [](const ChangeT& a, const ChangeT& b) {
        return [=](std::vector<MeasDataInfo>& rows) {
            a(rows);
            b(rows);
        };
    };
    const CaseT cases[] = {
        // C's prism moved in set 2: reduced 120°30'40" and 120°30'47", double 87 against 65.
        {"prism moved", both(Reread(3, 2, FaceI, hz(210, 31, 0)), Reread(3, 2, FaceII, hz(30, 31, 12))), Found(15, 22),
         Found(8, 2), Found(10, 6), Found(20, 2), Found(20, 1)},
        // B's face II in set 2 read 10" short: reduced 45°10'06", double 24 (spread 6), difference 12 (spread 12).
        {"face II misread", Reread(2, 2, FaceII, hz(315, 10, 31)), Found(15, 6), Found(8, 12), Found(10, 6),
         Found(20, 2), Found(20, 1)},
        // The back sight's face II of set 2 is missing: no target of that set can be reduced.
        {"back sight missing", Drop(1, 2, FaceII), Lacking(15), Lacking(8), Lacking(10), Found(20, 2), Found(20, 1)},
        {"target missing", Drop(3, 2, FaceII), Lacking(15), Lacking(8), Lacking(10), Found(20, 2), Found(20, 1)},
        // C's face II total 359°59'55" against B's 360°00'16".
        {"index error", Reread(3, 1, FaceII, v(274, 47, 25)), Found(15, 4), Found(8, 2), Found(10, 21), Found(20, 2),
         Found(20, 1)},
        // Without its zenith angle the row is face II by its face.
        {"one zenith angle missing", Reread(3, 1, FaceII, [](MeasDataInfo& row) { row.V = 1000.0; }), Found(15, 4),
         Found(8, 2), Lacking(10), Found(20, 2), Found(20, 1)},
        // Neither face of C in set 2 has one: it counts as 360°00'00", 16" below B.
        {"no zenith angle",
         both(Reread(3, 2, FaceI, [](MeasDataInfo& row) { row.V = 1000.0; }),
              Reread(3, 2, FaceII, [](MeasDataInfo& row) { row.V = 1000.0; })),
         Found(15, 4), Found(8, 2), Found(10, 16), Found(20, 2), Found(20, 1)},
        // A's face I shots 123.456 and 123.480: spread 24, mean 123.468 against 123.458.
        {"shots apart", Reread(1, 1, FaceI, shots(123.456, 123.480)), Found(15, 4), Found(8, 2), Found(10, 6),
         Found(20, 24), Found(20, 10)},
        // B's face II 45.040 and 45.044: mean 45.042 against 45.013.
        {"faces apart", Reread(2, 1, FaceII, shots(45.040, 45.044)), Found(15, 4), Found(8, 2), Found(10, 6),
         Found(20, 4), Found(20, 29)},
        {"second shot missing", Reread(2, 1, FaceII, shots(45.015, 0.0)), Found(15, 4), Found(8, 2), Found(10, 6),
         Lacking(20), Lacking(20)},
        // Whole millimetres after the display rounding: 123.4564 and 123.4556 are both 123.456.
        {"on the millimetre", Reread(1, 1, FaceI, shots(123.4564, 123.4556)), Found(15, 4), Found(8, 2), Found(10, 6),
         Found(20, 2), Found(20, 2)},
    };
    for (const CaseT& each : cases) {
        SCOPED_TRACE(each.what);
        std::vector<MeasDataInfo> rows = ClassOneBook();
        each.change(rows);
        const MRV::SetChecksT checks = MRV::CheckSets(ClassOne(), rows);
        EXPECT_EQ(Of(checks.doubleAngle), each.doubleAngle);
        EXPECT_EQ(Of(checks.difference), each.difference);
        EXPECT_EQ(Of(checks.vertical), each.vertical);
        EXPECT_EQ(Of(checks.twoShots), each.twoShots);
        EXPECT_EQ(Of(checks.faceMeans), each.faceMeans);
    }
}

TEST_F(ResultChecksTest, AVerdictComparesMagnitudesAndEqualityIsWithin) {
    EXPECT_EQ((CheckT{15, 15}.IsWithin()), true);
    EXPECT_EQ((CheckT{15, 16}.IsWithin()), false);
    EXPECT_EQ((CheckT{15, -16}.IsWithin()), false);
    EXPECT_EQ((CheckT{15, -15}.IsWithin()), true);
    EXPECT_EQ((CheckT{15, std::nullopt}.IsWithin()), std::nullopt);
    EXPECT_EQ(MRV::LimitSeconds(Seconds(15)), 15);
    EXPECT_EQ(MRV::LimitMillimetres(0.020), 20);
    // A class without the limit: nothing to judge by, and nothing that overflows.
    EXPECT_EQ(MRV::LimitSeconds(MRV::NoValue), std::nullopt);
    EXPECT_EQ(MRV::LimitMillimetres(MRV::NoValue), std::nullopt);
    EXPECT_EQ(MRV::LimitSeconds(1e300), std::nullopt);
}

TEST_F(ResultChecksTest, AClassWithoutALimitHasNoVerdictOnThatCheck) {
    MRV::SetCheckRunT run = ClassOne();
    run.doubleAngleLimit = MRV::NoValue;
    run.verticalLimit = MRV::NoValue;
    run.faceMeansLimit = MRV::NoValue;
    const MRV::SetChecksT checks = MRV::CheckSets(run, ClassOneBook());
    EXPECT_EQ(Of(checks.doubleAngle), NotMade);
    EXPECT_EQ(Of(checks.difference), Found(8, 2));
    EXPECT_EQ(Of(checks.vertical), NotMade);
    EXPECT_EQ(Of(checks.faceMeans), NotMade);
    EXPECT_EQ(checks.doubleAngle.IsWithin(), std::nullopt);
}

TEST_F(ResultChecksTest, DoubleAnglesOfSetsAcrossAMinuteOrADegreeAreBroughtToOneMinuteCount) {
    // B reduced:      set 1 R, L                 set 2 R, L               doubles
    //   a minute:  45°10'59" 45°11'01"        45°11'02" 45°11'00"      90°22'00"  90°22'02"
    //   a degree:  45°59'59" 46°00'01"        46°00'03" 46°00'01"      92°00'00"  92°00'04"
    struct CaseT {
        const char* what;
        int set1I[3], set1II[3], set2I[3], set2II[3];
        int spread;
    };
    const CaseT cases[] = {
        {"minute", {45, 10, 59}, {45, 11, 1}, {45, 11, 2}, {45, 11, 0}, 2},
        {"degree", {45, 59, 59}, {46, 0, 1}, {46, 0, 3}, {46, 0, 1}, 4},
    };
    for (const CaseT& each : cases) {
        SCOPED_TRACE(each.what);
        const auto at = [](const int(&dms)[3], int backSight) { return Dms(backSight + dms[0], dms[1], dms[2]); };
        const std::vector<MeasDataInfo> rows = {
            Reading(1, 1, FaceI, 0.0, Dms(90)),
            Reading(2, 1, FaceI, at(each.set1I, 0), Dms(90)),
            Reading(2, 1, FaceII, at(each.set1II, 180), Dms(270)),
            Reading(1, 1, FaceII, Dms(180), Dms(270)),
            Reading(1, 2, FaceII, Dms(270), Dms(270)),
            Reading(2, 2, FaceII, at(each.set2II, 270), Dms(270)),
            Reading(2, 2, FaceI, at(each.set2I, 90), Dms(90)),
            Reading(1, 2, FaceI, Dms(90), Dms(90)),
        };
        const MRV::TargetReductionT reduction = MRV::ReduceTarget(MRV::ReadSets(rows, 2, 2), 1, 2);
        EXPECT_EQ(reduction.doubleAngleSpread, each.spread);
        EXPECT_EQ(reduction.differenceSpread, 4);
        EXPECT_EQ(Of(MRV::CheckSets(ClassOne(2), rows).doubleAngle), Found(15, each.spread));
    }
}

// One set (class 5), limit 20": back sight A, B read 12" more on face I than on face II, C 9" less.
//            face I      face II     reduced R    reduced L   diff
//  A    0°00'10"  180°00'15"
//  B   45°10'25"  225°10'18"    45°10'15"    45°10'03"     12
//  C  120°30'40"  300°30'54"   120°30'30"   120°30'39"     -9
//  one-set difference 12 - -9 = 21
std::vector<MeasDataInfo> OneSetBook() {
    return {
        Reading(1, 1, FaceI, Dms(0, 0, 10), Dms(88, 58, 3), 123.456, 123.458),
        Reading(2, 1, FaceI, Dms(45, 10, 25), Dms(90, 30, 6), 45.012, 45.013),
        Reading(3, 1, FaceI, Dms(120, 30, 40), Dms(85, 12, 30), 80.100, 80.101),
        Reading(3, 1, FaceII, Dms(300, 30, 54), Dms(274, 47, 40), 80.102, 80.101),
        Reading(2, 1, FaceII, Dms(225, 10, 18), Dms(269, 30, 10), 45.015, 45.013),
        Reading(1, 1, FaceII, Dms(180, 0, 15), Dms(271, 2, 9), 123.459, 123.457),
    };
}

TEST_F(ResultChecksTest, ARunOfOneSetJudgesTheSpreadOfItsDifferences) {
    MRV::SetCheckRunT run = ClassOne();
    run.measureClass = MeasureClassT::OneSet;
    run.hzSets = 1;
    run.vSets = 1;
    run.doubleAngleLimit = MRV::NoValue;
    run.differenceLimit = MRV::NoValue;
    run.verticalLimit = Seconds(20);
    MRV::SetChecksT checks = MRV::CheckSets(run, OneSetBook());
    EXPECT_EQ(Of(checks.doubleAngle), NotMade);
    EXPECT_EQ(Of(checks.difference), NotMade);
    EXPECT_EQ(Of(checks.oneSet), Found(20, 21));
    EXPECT_EQ(checks.oneSet.IsWithin(), false);
    EXPECT_EQ(Of(checks.vertical), Found(20, 6));

    // The class-one book's first set: differences 0, 0 and -5.
    checks = MRV::CheckSets(run, ClassOneBook());
    EXPECT_EQ(Of(checks.oneSet), Found(20, 5));

    std::vector<MeasDataInfo> rows = OneSetBook();
    Drop(2, 1, FaceII)(rows);
    EXPECT_EQ(Of(MRV::CheckSets(run, rows).oneSet), Lacking(20));
}

TEST_F(ResultChecksTest, EachClassAndKindOfRunMakesItsOwnChecks) {
    struct CaseT {
        const char* what;
        MeasureClassT measureClass;
        DistMeasureT kind;
        MeasureModeT mode;
        int sdSets;
        bool twoShots;
        bool doubleAngle, oneSet, vertical, twoShotsMade, faceMeans, blank;
    };
    const CaseT cases[] = {
        {"class 1", MeasureClassT::Class1, DistMeasureT::Sets, MeasureModeT::HzVDistance, 2, true, true, false, true,
         true, true, false},
        {"RL class", MeasureClassT::RLSet, DistMeasureT::Sets, MeasureModeT::HzVDistance, 2, true, false, true, true,
         true, true, false},
        {"half-set class", MeasureClassT::HalfSet, DistMeasureT::Sets, MeasureModeT::HzVDistance, 2, true, false, false,
         false, false, false, true},
        {"half-set run, two shots", MeasureClassT::Class1, DistMeasureT::HalfSetRun, MeasureModeT::HzVDistance, 2, true,
         false, false, false, false, true, false},
        {"half-set run, one shot", MeasureClassT::Class1, DistMeasureT::HalfSetRun, MeasureModeT::HzVDistance, 2, false,
         false, false, false, false, false, true},
        {"RL run, two shots", MeasureClassT::Class1, DistMeasureT::RLSetRun, MeasureModeT::HzVDistance, 2, true, false,
         true, true, true, true, false},
        {"RL run, one shot", MeasureClassT::Class1, DistMeasureT::RLSetRun, MeasureModeT::HzVDistance, 2, false, false,
         true, true, true, false, false},
        {"one distance set", MeasureClassT::Class1, DistMeasureT::Sets, MeasureModeT::HzVDistance, 1, true, true, false,
         true, true, false, false},
        {"Hz and V", MeasureClassT::Class1, DistMeasureT::Sets, MeasureModeT::HzV, 2, true, true, false, true, false,
         false, false},
        {"Hz only", MeasureClassT::Class1, DistMeasureT::Sets, MeasureModeT::HzOnly, 2, true, true, false, false, false,
         false, false},
        {"V only", MeasureClassT::Class1, DistMeasureT::Sets, MeasureModeT::VOnly, 2, true, false, false, true, false,
         false, false},
        {"no distance sets", MeasureClassT::OneSet, DistMeasureT::Sets, MeasureModeT::HzVDistance, 0, true, false, true,
         true, false, false, false},
        {"RL run without distance sets", MeasureClassT::OneSet, DistMeasureT::RLSetRun, MeasureModeT::HzVDistance, 0,
         true, false, true, true, true, true, false},
    };
    for (const CaseT& each : cases) {
        SCOPED_TRACE(each.what);
        MRV::SetCheckRunT run = ClassOne();
        run.measureClass = each.measureClass;
        run.run = each.kind;
        run.mode = each.mode;
        run.sdSets = each.sdSets;
        run.twoShots = each.twoShots;
        MRV::SetChecksT checks = MRV::CheckSets(run, ClassOneBook());
        EXPECT_EQ(checks.doubleAngle.IsMade(), each.doubleAngle);
        EXPECT_EQ(checks.difference.IsMade(), each.doubleAngle);
        EXPECT_EQ(checks.oneSet.IsMade(), each.oneSet);
        EXPECT_EQ(checks.vertical.IsMade(), each.vertical);
        EXPECT_EQ(checks.twoShots.IsMade(), each.twoShotsMade);
        EXPECT_EQ(checks.faceMeans.IsMade(), each.faceMeans);
        EXPECT_EQ(checks.twoShotsBlank, each.blank);
        // Without vertical sets there is no vertical check.
        run.vSets = 0;
        checks = MRV::CheckSets(run, ClassOneBook());
        EXPECT_FALSE(checks.vertical.IsMade());
    }
}

TEST_F(ResultChecksTest, ADistanceRunOfOneShotComparesTheShotsOfFaceIOnly) {
    MRV::SetCheckRunT run = ClassOne();
    run.run = DistMeasureT::RLSetRun;
    run.twoShots = false;
    std::vector<MeasDataInfo> rows = ClassOneBook();
    // Face II took one shot each: nothing to compare there.
    for (MeasDataInfo& row : rows) {
        if (row.Face == FaceII) {
            row.SD1 = 0.0;
        }
    }
    Reread(3, 1, FaceI, [](MeasDataInfo& row) { row.SD1 = 80.109; })(rows);
    EXPECT_EQ(Of(MRV::CheckSets(run, rows).twoShots), Found(20, 9));
    // In a run of sets with one distance set the second shot of face I is still needed.
    run.run = DistMeasureT::Sets;
    run.sdSets = 1;
    Reread(2, 1, FaceI, [](MeasDataInfo& row) { row.SD1 = 0.0; })(rows);
    EXPECT_EQ(Of(MRV::CheckSets(run, rows).twoShots), Lacking(20));
}

TEST_F(ResultChecksTest, ATargetWhoseDistanceWasNotToBeMeasuredIsLeftOut) {
    std::vector<MeasDataInfo> rows = ClassOneBook();
    for (MeasDataInfo& row : rows) {
        if (row.ForsightNo != 2) {
            row.SD = row.SD1 = 0.0;
        }
    }
    MRV::SetCheckRunT run = ClassOne();
    run.distanceWanted = {false, true, false}; // no back-sight distance; C was only aimed at
    MRV::SetChecksT checks = MRV::CheckSets(run, rows);
    EXPECT_EQ(Of(checks.twoShots), Found(20, 2));
    EXPECT_EQ(Of(checks.faceMeans), Found(20, 1));
    // The same readings judged as if C's distance had been wanted.
    run.distanceWanted = {false, true, true};
    checks = MRV::CheckSets(run, rows);
    EXPECT_EQ(Of(checks.twoShots), Lacking(20));
    EXPECT_EQ(Of(checks.faceMeans), Lacking(20));
    // No target at all whose distance counts.
    run.distanceWanted = {false, false, false};
    EXPECT_EQ(Of(MRV::CheckSets(run, rows).twoShots), Lacking(20));
}

TEST_F(ResultChecksTest, AVerticalSetWithoutZenithAnglesTakesNoPartInTheCheck) {
    // Class 7, three V sets, of which only set 1 was read, with an index error of 35": every target's total lies
    // 70" above 360°, A 360°01'10", B 360°01'12", C 360°01'08". The spread of that set is 4"; the two sets not read
    // would have stood at 360°00'00", 72" below B.
    MRV::SetCheckRunT run = ClassOne();
    run.measureClass = MeasureClassT::ThreeSets;
    run.hzSets = 3;
    run.vSets = 3;
    run.verticalLimit = Seconds(60);
    std::vector<MeasDataInfo> rows;
    const int faceII[3][3] = {{271, 2, 0}, {269, 30, 4}, {274, 47, 26}};
    const int faceI[3][3] = {{88, 59, 10}, {90, 31, 8}, {85, 13, 42}};
    for (short target = 1; target <= 3; ++target) {
        const auto& i = faceI[target - 1];
        const auto& ii = faceII[target - 1];
        rows.push_back(Reading(target, 1, FaceI, Dms(40 * target, 0, 0), Dms(i[0], i[1], i[2])));
        rows.push_back(Reading(target, 1, FaceII, Dms(40 * target + 180, 0, 0), Dms(ii[0], ii[1], ii[2])));
    }
    const MRV::SetChecksT checks = MRV::CheckSets(run, rows);
    EXPECT_EQ(Of(checks.vertical), Found(60, 4));
    EXPECT_EQ(MRV::SetCheckLines(checks).at(3).ToUtf8(), "V totals   :     60      4      OK");
    // The V summary of the result views judges the same.
    EXPECT_EQ(MRV::ResultViewLines(run, rows, MRV::ResultTabT::V, MRV::ResultRunT::Sets, false, 1).at(0).ToUtf8(),
              "   V totals: 60\" OK");

    // With no zenith angle in any set there is nothing to judge.
    for (MeasDataInfo& row : rows) {
        row.V = 1000.0;
    }
    EXPECT_EQ(Of(MRV::CheckSets(run, rows).vertical), Lacking(60));
    EXPECT_EQ(MRV::SetCheckLines(MRV::CheckSets(run, rows)).at(3).ToUtf8(), "V totals   :     60     --      --");
    EXPECT_EQ(MRV::ResultViewLines(run, rows, MRV::ResultTabT::V, MRV::ResultRunT::Sets, false, 1).at(0).ToUtf8(),
              "   V totals: 60\" --");
}

TEST_F(ResultChecksTest, ADamagedReadingCountsAsNotRead) {
    std::vector<MeasDataInfo> rows = ClassOneBook();
    rows[2].Hz = std::numeric_limits<double>::infinity();
    rows[3].Hz = std::numeric_limits<double>::quiet_NaN();
    rows[5].V = -1e300;
    const MRV::SetChecksT checks = MRV::CheckSets(ClassOne(), rows);
    EXPECT_EQ(Of(checks.doubleAngle), Lacking(15));
    EXPECT_EQ(Of(checks.vertical), Lacking(10));
}

TEST_F(ResultChecksTest, WithoutReadingsNoCheckHasAValue) {
    const MRV::SetChecksT checks = MRV::CheckSets(ClassOne(), {});
    EXPECT_EQ(Of(checks.doubleAngle), Lacking(15));
    EXPECT_EQ(Of(checks.difference), Lacking(8));
    EXPECT_EQ(Of(checks.twoShots), Lacking(20));
    EXPECT_EQ(Of(checks.faceMeans), Lacking(20));
    // Targets without zenith angles count as 360°, but with none read at all there is nothing to compare.
    EXPECT_EQ(Of(checks.vertical), Lacking(10));
}

} // namespace
