// Sets of angles observed by keys, as the observer does, and what the job then holds, checked against the geometry of
// the scene.

#include "Book.h"
#include "Field.h"
#include "ZktReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using testing::HasSubstr;

/// The site, in metres: X north, Y east, H of the axis and of the prisms. BS lies due north and the circle reads 0 on
/// it, so a direction of set 1 in face I is the azimuth.
struct SiteT {
    double x, y, h;
};
constexpr SiteT Axis = {1000.000, 2000.000, 51.550};
struct TargetT {
    const char* id;
    SiteT at;
};
constexpr TargetT Targets[] = {
    {"BS", {1120.000, 2000.000, 52.100}},
    {"P1", {1040.000, 2030.000, 51.000}},
    {"P2", {990.000, 2075.000, 49.200}},
    {"P3", {950.000, 1960.000, 50.300}},
};
constexpr int TargetCount = static_cast<int>(std::size(Targets));

/// Set on the instrument, in seconds of arc.
constexpr double Collimation = 20.0;
constexpr double Index = 15.0;

double Azimuth(const SiteT& to) { return std::atan2(to.y - Axis.y, to.x - Axis.x); }

/// Names a walk's case by its class and its method of measuring.
template <class CaseT>
std::string ClassAndMethod(const testing::TestParamInfo<CaseT>& info) {
    return "Class" + std::to_string(info.param.classItem) + "Method" + std::to_string(info.param.method);
}

/// What a station's walk stored: the readings by set, face and target (from 1).
using KeyT = std::tuple<int, int, int>;
struct WalkT {
    std::map<KeyT, MRV::ObservationT> latest;
    std::vector<MRV::ObservationT> walked;
};

/// The walks' readings of the last station, past its first round of `round` readings.
WalkT ReadWalk(std::size_t round = TargetCount) {
    WalkT walk;
    const std::vector<StoredSetupT> stations = ReadJob();
    if (stations.empty()) {
        ADD_FAILURE() << "no station in the job";
        return walk;
    }
    const std::vector<MRV::ObservationT>& observations = stations.back().observations;
    for (std::size_t index = round; index < observations.size(); ++index) {
        const MRV::ObservationT& observation = observations[index];
        walk.walked.push_back(observation);
        const int face = observation.reading.GetV() < GEO::Pi ? 1 : 2;
        walk.latest[{observation.result.GetSetsNumber(), face, observation.result.GetForsightNo()}] = observation;
    }
    return walk;
}

class SetsField : public FieldTest {
protected:
    /// Set 1 in the face of the first round takes its place, as the round did with no re-measurement number;
    /// everything else is observed for the first time, and carries none either.
    static void ExpectFirstRoundMeasuredAgain(const WalkT& walk, int roundFace) {
        for (const MRV::ObservationT& observation : walk.walked) {
            const MRV::DbMRVMeasurementResultAccessorC& result = observation.result;
            const int face = observation.reading.GetV() < GEO::Pi ? 1 : 2;
            const bool again = result.GetSetsNumber() == 1 && face == roundFace;
            EXPECT_EQ(result.GetMeasStatus(), again ? MRV::MeasureStatusT::Remeasured : MRV::MeasureStatusT::Observed);
            EXPECT_EQ(result.GetRemeasNo(), 0);
        }
    }

    /// Sets up station ST1 in the class (its item on the class page) and the station's type, stores its first round
    /// in that face, the back sight oriented to 0 there, and goes on to the hub.
    void SetUpStation(int classItem, int stationType, int roundFace = 1) {
        std::ostringstream script;
        script << "station 1000.000 2000.000 51.550\njob sets\n"
               << "instrument collimation " << Collimation << "\ninstrument index " << Index << "\n";
        for (const TargetT& target : Targets) {
            script << "target " << target.id << " " << target.at.x << " " << target.at.y << " " << target.at.h << "\n";
        }
        script << "start 17387\nkey ESC\nset Class yes\nkey F1\nchoose Class " << classItem << "\nchoose Type "
               << stationType << "\nkey F1\n"
               << "set \"Station ID\" ST1\nset \"Instrument height\" 1.550\nface " << roundFace << "\n"
               << OrientOnBackSight << "expect \"Point BS stored\"\n";
        for (int k = 1; k < TargetCount; ++k) {
            script << "aim " << Targets[k].id << "\nset \"Point ID\" " << Targets[k].id << "\nkey F1\n";
        }
        script << "key F5\nexpect \"Station and targets\"";
        Do(script.str());
    }

    /// From the hub, or from the set checks that a walk ends on, to the settings of the sets to be observed.
    void ToSettings() {
        if (Screen().find("== Set checks") == std::string::npos) {
            Do("key F1\nexpect \"== Set checks\"");
        }
        Do("key F3\nexpect \"Measure sets\"");
    }

    /// Chooses the sets and the method, and starts on the back sight.
    void Start(int setItem, int method) {
        Do("choose Sets " + std::to_string(setItem) + "\nchoose Method " + std::to_string(method) +
           "\nkey F1\nanswer ok");
    }

    /// Walks by keys until the walk asks or tells something, as the method needs: nothing in the automatic one, F1 at
    /// each target in the guided one, aiming and F1 in the manual one. Returns the text of the box.
    std::string WalkOn(int method) {
        for (int step = 0; step < 80 && !IsBoxOpen(); ++step) {
            if (method == 1) {
                break;
            }
            if (method == 3) {
                Do("aim " + Value("Point ID"));
            }
            Do("key F1");
        }
        EXPECT_TRUE(IsBoxOpen());
        return Screen();
    }

    /// Walks every set to its end.
    void WalkAll(int method) {
        for (int round = 0; round < 4; ++round) {
            const std::string screen = WalkOn(method);
            if (screen.find("All sets are measured.") != std::string::npos) {
                Do("answer ok");
                return;
            }
            ASSERT_THAT(screen, HasSubstr("Go on with the next?"));
            Do("answer yes");
        }
        FAIL() << "the walk did not end";
    }

    /// Reduced directions and zenith sums of every target in every set against the scene; faces in the set's order.
    /// The circle reads 0 on the back sight in face I, whichever face the first round was taken in.
    static void ExpectSetsAsTheSceneLies(const WalkT& walk, int sets) {
        const double shift = GEO::Pi / sets;
        for (int set = 1; set <= sets; ++set) {
            SCOPED_TRACE(set);
            for (int face = 1; face <= 2; ++face) {
                for (int k = 1; k <= TargetCount; ++k) {
                    SCOPED_TRACE(Targets[k - 1].id);
                    ASSERT_EQ(walk.latest.count({set, face, k}), 1U) << "face " << face;
                    const MRV::ObservationT& seen = walk.latest.at({set, face, k});
                    EXPECT_EQ(seen.pointId, StringC(Targets[k - 1].id));
                    const MRV::ObservationT& backSight = walk.latest.at({set, face, 1});
                    const double reduced = seen.reading.GetHz() - backSight.reading.GetHz();
                    EXPECT_LT(std::abs(SecondsApart(reduced, Azimuth(Targets[k - 1].at))), 1.5);
                }
            }
            // The circle is turned between sets: the back sight reads the set's shift, within the collimation.
            const double backSightI = walk.latest.at({set, 1, 1}).reading.GetHz();
            EXPECT_LT(std::abs(SecondsApart(backSightI, (set - 1) * shift)), 2.5 * Collimation);
            for (int k = 1; k <= TargetCount; ++k) {
                const double zenithSum =
                    walk.latest.at({set, 1, k}).reading.GetV() + walk.latest.at({set, 2, k}).reading.GetV();
                EXPECT_NEAR(std::abs(SecondsApart(zenithSum, 0.0)), 2.0 * Index, 1.5);
            }
        }
        // Each set starts in the other face than the one before.
        std::map<int, int> firstFace;
        for (const MRV::ObservationT& observation : walk.walked) {
            firstFace.emplace(observation.result.GetSetsNumber(), observation.reading.GetV() < GEO::Pi ? 1 : 2);
        }
        for (int set = 1; set <= sets; ++set) {
            EXPECT_EQ(firstFace[set], set % 2 == 1 ? 1 : 2) << "set " << set;
        }
    }
};

/// Class item, its number of sets, the station's type, the method of the walk.
struct WalkCaseT {
    int classItem;
    int sets;
    int method;
};

class EveryWalk : public SetsField, public testing::WithParamInterface<WalkCaseT> {};

TEST_P(EveryWalk, StoresEveryObservationUnderItsSetFaceAndTarget) {
    const WalkCaseT c = GetParam();
    SetUpStation(c.classItem, 1);
    ToSettings();
    Start(1, c.method);
    WalkAll(c.method);

    const WalkT walk = ReadWalk();
    ExpectSetsAsTheSceneLies(walk, c.sets);
    ASSERT_EQ(walk.walked.size(), static_cast<std::size_t>(2 * TargetCount * c.sets));
    ExpectFirstRoundMeasuredAgain(walk, 1);
}

INSTANTIATE_TEST_SUITE_P(Walks, EveryWalk,
                         testing::Values(WalkCaseT{1, 2, 1}, WalkCaseT{1, 2, 2}, WalkCaseT{1, 2, 3}, WalkCaseT{2, 3, 1},
                                         WalkCaseT{2, 3, 2}, WalkCaseT{2, 3, 3}),
                         ClassAndMethod<WalkCaseT>);

} // namespace

namespace {

TEST_F(SetsField, TheExampleWalksBothSetsAsTheSceneLies) {
    Do(ReadExample("sets.script"));
    const WalkT walk = ReadWalk();
    ExpectSetsAsTheSceneLies(walk, 2);
    EXPECT_EQ(walk.walked.size(), static_cast<std::size_t>(2 * 2 * TargetCount));
}

} // namespace

namespace {

class GuidedSets : public SetsField {
protected:
    /// F1 at each target until the walk asks or tells something.
    void PressUntilBox() {
        for (int step = 0; step < 40 && !IsBoxOpen(); ++step) {
            Do("key F1");
        }
        ASSERT_TRUE(IsBoxOpen());
    }
    void Press(int times) {
        for (int i = 0; i < times; ++i) {
            Do("key F1");
        }
    }
    static int CountSet(int set) {
        int count = 0;
        for (const MRV::ObservationT& observation : ReadWalk().walked) {
            count += observation.result.GetSetsNumber() == set ? 1 : 0;
        }
        return count;
    }
};

TEST_F(GuidedSets, APrismMovedDuringSet2IsMeasuredAgainInThatSetAlone) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    PressUntilBox();
    EXPECT_THAT(Screen(), HasSubstr("1 set(s) measured. Go on with the next?"));
    // Set 2 starts in face II on the back sight; P2 is pushed 20 mm north, across its line of sight, while it is
    // observed in that face.
    Do("answer yes");
    Press(2);
    Do("target P2 990.020 2075.000 49.200\nkey F1\ntarget P2 990.000 2075.000 49.200");
    PressUntilBox();
    Do("expect \"All sets are measured.\"\nanswer ok");
    {
        const WalkT walk = ReadWalk();
        const MRV::ObservationT& moved = walk.latest.at({2, 2, 3});
        const double reduced = moved.reading.GetHz() - walk.latest.at({2, 2, 1}).reading.GetHz();
        // 20 mm across a sight of 76 m: 54".
        EXPECT_GT(std::abs(SecondsApart(reduced, Azimuth(Targets[2].at))), 40.0);
    }
    Do("expect \"== Set checks\"");
    EXPECT_THAT(Screen(), testing::ContainsRegex("Dbl angle *: *15 *[0-9]+ *OVER"));

    ToSettings();
    Start(3, 2);
    PressUntilBox();
    Do("expect \"The set is measured.\"\nanswer ok\nexpect \"== Set checks\"");
    // The checks judge what the job holds: set 2 as it was measured again.
    EXPECT_THAT(Screen(), testing::ContainsRegex("Dbl angle *: *15 *[0-9] *OK"));
    EXPECT_THAT(Screen(), testing::ContainsRegex("Obs. diff *: *8 *[0-9] *OK"));
    const WalkT walk = ReadWalk();
    ExpectSetsAsTheSceneLies(walk, 2);
    int again = 0;
    for (const MRV::ObservationT& observation : walk.walked) {
        if (observation.result.GetRemeasNo() == 2) {
            ++again;
            EXPECT_EQ(observation.result.GetSetsNumber(), 2);
            EXPECT_EQ(observation.result.GetMeasStatus(), MRV::MeasureStatusT::Remeasured);
            // Set 2 of class 1 has directions only: its zenith angles and distances are not taken again.
            EXPECT_TRUE(observation.result.GetbIncludeHz());
            EXPECT_FALSE(observation.result.GetbIncludeV());
            EXPECT_FALSE(observation.result.GetbIncludeSD());
        }
    }
    EXPECT_EQ(again, 2 * TargetCount);
}

TEST_F(GuidedSets, StoppingBetweenSetsAndResumingWalksTheRestOnItsOwnCircle) {
    SetUpStation(2, 2);
    ToSettings();
    Start(1, 2);
    PressUntilBox();
    Do("expect \"1 set(s) measured.\"\nanswer yes");
    PressUntilBox();
    Do("expect \"2 set(s) measured.\"\nanswer no\nexpect \"Measure sets\"");
    EXPECT_EQ(CountSet(3), 0);
    // The circle now reads set 2's orientation; set 3 starts in face I on the back sight, turned by another 60°.
    Start(1, 2);
    PressUntilBox();
    Do("expect \"All sets are measured.\"\nanswer ok");
    ExpectSetsAsTheSceneLies(ReadWalk(), 3);
    EXPECT_EQ(CountSet(3), 2 * TargetCount);
}

TEST_F(GuidedSets, DeletingTheLastAndLeavingKeepJobAndRowsInStep) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    PressUntilBox();
    Do("answer yes");
    Press(2);
    ASSERT_EQ(CountSet(2), 2);
    Do("key SHIFT+F2\nexpect \"Delete the last observation?\"\nanswer yes");
    EXPECT_EQ(CountSet(2), 1);
    // Only one observation can be taken back.
    EXPECT_FALSE(Offers("SHIFT+F2"));
    // The walk turned back to P1, in face II: measuring goes on there.
    EXPECT_EQ(Value("Point ID"), "P1");
    Do("key F1");
    ASSERT_EQ(CountSet(2), 2);
    EXPECT_EQ(ReadWalk().latest.count({2, 2, 2}), 1U);

    // Esc asks first; no keeps the walk as it is.
    Do("key ESC\nexpect \"Unfinished observations are discarded.\"\nanswer no\nexpect \"Point ID: P2\"");
    EXPECT_EQ(CountSet(2), 2);
    Do("key ESC\nexpect \"Unfinished observations are discarded.\"\nanswer yes\nexpect \"Measure sets\"");
    EXPECT_EQ(CountSet(2), 0);
    EXPECT_EQ(CountSet(1), 2 * TargetCount);
}

TEST_F(GuidedSets, TheBackSightThatOpensTheFirstSetIsNotOfferedForTakingBack) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    Press(1);
    // The circle is oriented on it, and the job keeps it: a question to delete it would delete nothing.
    ASSERT_EQ(CountSet(1), 1);
    EXPECT_FALSE(Offers("SHIFT+F2"));
    Press(1);
    ASSERT_EQ(CountSet(1), 2);
    Do("key SHIFT+F2\nexpect \"Delete the last observation?\"\nanswer yes");
    EXPECT_EQ(CountSet(1), 1);
    EXPECT_EQ(Value("Point ID"), "P1");
}

TEST_F(GuidedSets, AFinishedSetKeepsItsClosingBackSightOnceTheNextSetBegins) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    PressUntilBox();
    Do("answer yes");
    // The circle reads set 2's orientation now: set 1's last reading could not be taken again on its own circle.
    EXPECT_FALSE(Offers("SHIFT+F2"));
    EXPECT_EQ(CountSet(1), 2 * TargetCount);
    Press(1);
    ASSERT_EQ(CountSet(2), 1);
    Do("key SHIFT+F2\nexpect \"Delete the last observation?\"\nanswer yes");
    EXPECT_EQ(CountSet(2), 0);
    EXPECT_EQ(CountSet(1), 2 * TargetCount);
}

TEST_F(GuidedSets, BackOnTheTargetTabByAnyWayTheTypedDistanceKeyWorks) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    // F6 to the sight plot, where the key is off; round by Tab to the target again.
    Do("key F6\nkey F6\nexpect \"[Sight]\"\nkey TAB\nkey TAB\nexpect \"[Target]\"");
    ASSERT_TRUE(Offers("SHIFT+F3"));
    Do("key SHIFT+F3\nexpect \"Typed distance\"");
    EXPECT_THAT(Screen(), HasSubstr("SHIFT+F3=Back"));
}

TEST_F(SetsField, TheAimingErrorPageRetriesTurnsAimingOffOrEnds) {
    SetUpStation(1, 1);
    Do("remove P2");
    ToSettings();
    Start(1, 1);
    Do("expect \"Automatic aiming found no prism.\"");
    EXPECT_TRUE(Offers("F1") && Offers("F4") && Offers("F6"));
    Do("key F1\nexpect \"Automatic aiming found no prism.\"");
    Do("key F6\nexpect \"End the observation here?\"\nanswer no\nexpect \"Automatic aiming found no prism.\"");
    // The prism is put back; with aiming off the observer aims and measures it, and the instrument walks on.
    Do("target P2 990.000 2075.000 49.200\nkey F4\nexpect \"Point ID: P2\"\naim P2\nkey F1");
    WalkAll(1);
    ExpectSetsAsTheSceneLies(ReadWalk(), 2);
}

TEST_F(SetsField, EndingOnTheAimingErrorPageClosesTheApplicationWithWhatIsStored) {
    SetUpStation(1, 1);
    Do("remove P2");
    ToSettings();
    Start(1, 1);
    Do("expect \"Automatic aiming found no prism.\"\nkey F6\nanswer yes");
    EXPECT_THAT(Screen(), testing::Not(HasSubstr("== Survey")));
    // The back sight and P1 of set 1 were stored before P2 was missed.
    EXPECT_EQ(ReadWalk().walked.size(), 2U);
}

TEST_F(SetsField, TheHubShowsTheStationAndLeadsToTheConfigurationOrANewStation) {
    SetUpStation(1, 1);
    // F5 stored the round's settings as the finishing key does.
    const std::vector<StoredSetupT> stations = ReadJob();
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_EQ(stations[0].settings.GetForsightPtNum(), TargetCount);
    EXPECT_GT(stations[0].settings.GetEndTime(), 0.0);
    Do("expect \"Station ID: ST1\"\nexpect \"4 P3\"");
    Do("key F3\nexpect \"Display mask\"\nkey F1\nexpect \"Station and targets\"");
    Do("key F4\nexpect \"== Station\"");
}

TEST_F(SetsField, TheHubEndsTheApplication) {
    SetUpStation(1, 1);
    Do("key F6");
    EXPECT_THAT(Screen(), testing::Not(HasSubstr("Station and targets")));
}

TEST_F(SetsField, ATypedDistanceIsStoredInPlaceOfAMeasuredOne) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    Do("key F1\nexpect \"Point ID: P1\"\nkey SHIFT+F3\nexpect \"Typed distance\"\nset Distance 31.250\nkey F3");
    const WalkT walk = ReadWalk();
    const MRV::ObservationT& typed = walk.latest.at({1, 1, 2});
    EXPECT_TRUE(typed.result.GetManualDistInputFlag());
    EXPECT_NEAR(typed.reading.GetSlopeDistance(), 31.250, 1e-9);
    // The mode ends with the observation.
    EXPECT_TRUE(Offers("SHIFT+F4"));
}

struct RunCaseT {
    int classItem;
    int method;
    int setNumber;
    int faces;
    const char* end;
};

class RunWalks : public SetsField, public testing::WithParamInterface<RunCaseT> {};

TEST_P(RunWalks, WalkTheTargetsOnceToTheEndOfTheList) {
    const RunCaseT c = GetParam();
    SetUpStation(c.classItem, 1);
    ToSettings();
    Start(1, c.method);
    EXPECT_THAT(WalkOn(c.method), HasSubstr(c.end));
    Do("answer ok");
    const WalkT walk = ReadWalk();
    EXPECT_EQ(walk.walked.size(), static_cast<std::size_t>(c.faces * TargetCount));
    for (int k = 1; k <= TargetCount; ++k) {
        for (int face = 1; face <= c.faces; ++face) {
            SCOPED_TRACE(testing::Message() << Targets[k - 1].id << " face " << face);
            ASSERT_EQ(walk.latest.count({c.setNumber, face, k}), 1U);
            const double reduced = walk.latest.at({c.setNumber, face, k}).reading.GetHz() -
                                   walk.latest.at({c.setNumber, face, 1}).reading.GetHz();
            EXPECT_LT(std::abs(SecondsApart(reduced, Azimuth(Targets[k - 1].at))), 1.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, RunWalks,
                         testing::Values(RunCaseT{8, 1, MRV::SetNumber::RLSet, 2, "All sets are measured."},
                                         RunCaseT{8, 2, MRV::SetNumber::RLSet, 2, "All sets are measured."},
                                         RunCaseT{8, 3, MRV::SetNumber::RLSet, 2, "All sets are measured."},
                                         RunCaseT{9, 1, MRV::SetNumber::HalfSet, 1, "The targets are measured."},
                                         RunCaseT{9, 2, MRV::SetNumber::HalfSet, 1, "The targets are measured."},
                                         RunCaseT{9, 3, MRV::SetNumber::HalfSet, 1, "The targets are measured."}),
                         ClassAndMethod<RunCaseT>);

} // namespace

namespace {

TEST_F(SetsField, Set2MeasuredAgainAloneByHandIsOrientedOnlyAtItsStart) {
    SetUpStation(1, 1);
    ToSettings();
    Start(1, 3);
    WalkAll(3);
    ToSettings();
    Start(3, 3);
    // Set 2 alone starts in face II, where the walk of all sets left the telescope.
    EXPECT_THAT(WalkOn(3), HasSubstr("The set is measured."));
    Do("answer ok");
    // Oriented again on its closing back sight in face I, the set's face I directions would be off by twice the
    // collimation.
    ExpectSetsAsTheSceneLies(ReadWalk(), 2);
}

TEST_F(SetsField, TheSettingsOfferEachSetAndWhatItTakesAgain) {
    SetUpStation(2, 1);
    ToSettings();
    // Each item past the first names the one set that is measured again.
    Do("expect \"Sets: All sets\"\nchoose Sets 3\nexpect \"Sets: Set 2\"");
    Do("choose Sets 4\nexpect \"Sets: Set 3\"\nexpect \"Take Hz: Yes\"\nexpect \"Take distance: No\"");
    Do("choose Sets 2\nexpect \"Sets: Set 1\"\nexpect \"Take distance: Yes\"");
    // Class 2 has three sets, and no more.
    EXPECT_TRUE(Try("choose Sets 5").has_value());
}

TEST_F(SetsField, ABackSightAloneIsNoSet) {
    Do(R"(station 1000.000 2000.000 51.550
target BS 1120.000 2000.000 52.100
start 17387
set "Station ID" ST1
)" + OrientOnBackSight +
       R"(expect "Point BS stored"
key F5)");
    ToSettings();
    Do("key F1\nexpect \"Sets need the back sight and at least one more target.\"\nanswer ok\nexpect \"Measure sets\"");
}

// Zenith angles alone: the walk of the first station takes the Hz sets off the configuration, so the next station
// has no set to walk, and the observer is told so instead of a walk over a set that isn't there.
TEST_F(SetsField, ASecondStationOfZenithAnglesAloneIsToldItHasNoSetToWalk) {
    Do("station 1000.000 2000.000 51.550\ntarget BS 1120.000 2000.000 52.100\ntarget P1 1040.000 2030.000 51.000\n"
       "start 17387\nkey ESC\nset Class yes\nkey F1\nchoose Measure 4\nexpect \"Measure: V\"\nkey F1");
    const std::string round = "\nkey F1\nexpect Orientation\naim BS\nset \"Point ID\" BS\nkey F4\nkey F1\naim P1\n"
                              "set \"Point ID\" P1\nkey F1\nkey F5\nkey F1\nkey F3\nexpect \"Take V: Yes\"\nkey F1";
    Do("expect Station\nset \"Station ID\" ST1" + round +
       "\nanswer ok\nexpect \"All sets are measured.\"\nanswer ok\nexpect \"Set checks\"\nkey F1\nanswer ok");
    Do("expect Station\nset \"Station ID\" ST2" + round +
       "\nexpect \"This station has no sets to observe.\"\nanswer ok\nexpect \"Measure sets\"");
}

} // namespace

namespace {

TEST_F(SetsField, InCoordinateModeTheFinishedStationStoresItsForeSightsWhereTheSceneHasThem) {
    std::ostringstream script;
    script << "station 1000.000 2000.000 51.550\njob coords\ninstrument collimation " << Collimation
           << "\ninstrument index " << Index << "\ncontrol ST1 1000.000 2000.000 50.000\n"
           << "control BS 1120.000 2000.000 52.100\n";
    for (const TargetT& target : Targets) {
        script << "target " << target.id << " " << target.at.x << " " << target.at.y << " " << target.at.h << "\n";
    }
    script << R"(start 17387
key ESC
set "From control points" yes
set Station yes
key F1
expect "== Station"
set "Station ID" ST1
set "Instrument height" 1.550
key F1
expect Orientation
aim BS
set "Point ID" BS
key F4
key F1
expect "Point BS stored"
)";
    for (int k = 1; k < TargetCount; ++k) {
        script << "aim " << Targets[k].id << "\nset \"Point ID\" " << Targets[k].id << "\nkey F1\n";
    }
    script << "key F5\nexpect \"Station and targets\"";
    Do(script.str());
    ToSettings();
    Start(1, 1);
    WalkAll(1);
    Do("expect \"== Set checks\"\nkey F1\nexpect \"The station is finished.\"\nanswer ok");
    const std::map<std::string, SDI::PositionC> points = ComputedPoints();
    for (int k = 1; k < TargetCount; ++k) {
        SCOPED_TRACE(Targets[k].id);
        const auto computed = points.find(Targets[k].id);
        ASSERT_NE(computed, points.end());
        // 3 mm at 100 m, in plan and height; the targets' height on the pole is 0.
        const SiteT& at = Targets[k].at;
        const double tolerance = 0.003 * std::hypot(at.x - Axis.x, at.y - Axis.y) / 100.0;
        EXPECT_NEAR(computed->second.GetX(), at.x, tolerance);
        EXPECT_NEAR(computed->second.GetY(), at.y, tolerance);
        EXPECT_NEAR(computed->second.GetH(), at.h, tolerance);
    }
}

} // namespace

namespace {

TEST_F(SetsField, TheExampleMeasuresAgainTheSetOfAMovedPrism) {
    Do(ReadExample("remeasure.script"));
    const WalkT walk = ReadWalk();
    ExpectSetsAsTheSceneLies(walk, 2);
    // The moved reading stays in the job beside the one that replaces it.
    int moved = 0;
    for (const MRV::ObservationT& observation : walk.walked) {
        moved += observation.result.GetSetsNumber() == 2 && observation.result.GetForsightNo() == 3 &&
                         observation.reading.GetV() > GEO::Pi
                     ? 1
                     : 0;
    }
    EXPECT_EQ(moved, 2);

    // Exported, the station's sets come first and the set measured again after its status line, each line under its
    // face, set and target: "l2003" is P2 in face II of set 2.
    Do("key F1\nanswer ok\nkey ESC\nkey ESC\nstart 14058\nexpect \"Export to ZKT\"\nkey F1");
    std::ifstream file(DataFolder() / "internal" / "data" / "sets.ZKT");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    const auto at = [&](const std::string& start) {
        return std::ranges::find_if(lines, [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    const auto again = at("E,1,");
    ASSERT_NE(again, lines.end());
    EXPECT_LT(at("E,0,"), again);
    EXPECT_EQ(std::count_if(lines.begin(), again,
                            [](const std::string& line) { return line.find(",l2003,") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(again, lines.end(),
                            [](const std::string& line) { return line.find(",l2003,") != std::string::npos; }),
              1);
}

} // namespace

namespace {

TEST_F(SetsField, TheMapSettingsOpenOnTheLastTabAndKeepTheirOptionsUnlessConfirmed) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    Do("key F6\nkey F6\nkey TAB\nexpect \"[Map]\"\nkey SHIFT+F2\nexpect \"== Map settings\"\nexpect \"Point IDs: "
       "Yes\"");
    // F6 leaves them as the end of the observation does, after asking.
    Do("choose \"Point IDs\" 2\nkey F6\nexpect \"End the observation here?\"\nanswer no\nexpect \"[Map]\"");
    Do("key SHIFT+F2\nexpect \"Point IDs: Yes\"");
    Do("choose \"Point IDs\" 2\nkey F1\nexpect \"[Map]\"\nkey SHIFT+F2\nexpect \"Point IDs: No\"\nkey F1");
    // Back on the target, where measuring goes on.
    Do("key F6\nexpect \"[Target]\"\nkey F1\nexpect \"Point BS stored\"");
}

TEST_F(SetsField, StoringWithoutADistanceAsksForOneFirst) {
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 2);
    Do("key F1\nexpect \"Point BS stored\"\nkey F3\nexpect \"Measure a distance first.\"\nanswer ok");
    const std::size_t stored = ReadWalk().walked.size();
    Do("key F2\nkey F3\nexpect \"Point P1 stored\"");
    EXPECT_EQ(ReadWalk().walked.size(), stored + 1);
}

} // namespace

namespace {

class ARoundInFaceII : public SetsField, public testing::WithParamInterface<int> {};

// The first round taken in face II: the direction 0 is the back sight's in face I all the same, so the circle reads
// 180° on it in face II. The walk turns to each target from the round's readings in the face it measures in, so
// automatic aiming finds every prism, and it orients each set on that circle whichever method it walks by.
TEST_P(ARoundInFaceII, IsWalkedOnTheCircleItWasTakenOn) {
    const int method = GetParam();
    SetUpStation(1, 1, 2);
    ToSettings();
    Start(1, method);
    WalkAll(method);
    EXPECT_THAT(Screen(), testing::Not(HasSubstr("Automatic aiming found no prism.")));
    const WalkT walk = ReadWalk();
    ExpectSetsAsTheSceneLies(walk, 2);
    EXPECT_EQ(walk.walked.size(), static_cast<std::size_t>(2 * 2 * TargetCount));
    // Set 1 in face II takes the place of the round.
    ExpectFirstRoundMeasuredAgain(walk, 2);
}

INSTANTIATE_TEST_SUITE_P(Walks, ARoundInFaceII, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Method" + std::to_string(info.param); });

// Walks of one set and of all, one after the other: a reading observed for the first time carries no re-measurement
// number, nor one that takes the place of the first round's; each walk that takes readings again has a number of its
// own.
TEST_F(SetsField, EachWalkThatMeasuresAgainHasANumberOfItsOwn) {
    SetUpStation(1, 1);
    for (int walk = 0; walk < 2; ++walk) {
        ToSettings();
        Start(3, 1);
        EXPECT_THAT(WalkOn(1), HasSubstr("The set is measured."));
        Do("answer ok");
    }
    ToSettings();
    Start(1, 1);
    WalkAll(1);

    const std::vector<MRV::ObservationT> walked = ReadWalk().walked;
    ASSERT_EQ(walked.size(), static_cast<std::size_t>(2 * TargetCount * 4));
    // The readings from..to of the walks that have that status and number.
    const auto count = [&](int from, int to, MRV::MeasureStatusT status, int remeasNo) {
        return std::count_if(walked.begin() + from, walked.begin() + to, [&](const MRV::ObservationT& each) {
            return each.result.GetMeasStatus() == status && each.result.GetRemeasNo() == remeasNo;
        });
    };
    constexpr int SetSize = 2 * TargetCount;
    using S = MRV::MeasureStatusT;
    // Set 2 for the first time; set 2 again; then set 1, face I again and face II for the first time, and set 2 again.
    EXPECT_EQ(count(0, SetSize, S::Observed, 0), SetSize);
    EXPECT_EQ(count(SetSize, 2 * SetSize, S::Remeasured, 2), SetSize);
    EXPECT_EQ(count(2 * SetSize, 3 * SetSize, S::Remeasured, 0), TargetCount);
    EXPECT_EQ(count(2 * SetSize, 3 * SetSize, S::Observed, 0), TargetCount);
    EXPECT_EQ(count(3 * SetSize, 4 * SetSize, S::Remeasured, 3), SetSize);

    // Exported and read back as office software reads the file: every F line stands for what the last E line above it
    // says. The first observations of both sets stand under E,0 (set 1 in face I as the walk of all sets took it in
    // the round's place), each walk that took set 2 again under an E,1 of its own, each whole and at the scene's
    // directions.
    Do("expect \"== Set checks\"\nkey F1\nanswer ok\nkey ESC\nkey ESC\nstart 14058\nexpect \"Export to ZKT\"\nkey F1");
    struct BlockT {
        std::string status;
        std::map<std::string, std::vector<std::vector<std::string>>> lines; // by face, set and target ("r1001")
    };
    std::vector<BlockT> blocks;
    for (const ZktLineT& line : ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "sets.ZKT").string()))) {
        if (line.kind == "E") {
            blocks.push_back({line.fields.at(0), {}});
        } else if (line.kind == "F") {
            ASSERT_FALSE(blocks.empty()) << "an F line before any E line: " << line.text;
            blocks.back().lines[line.fields.at(3)].push_back(line.fields);
        }
    }
    // D.MMSS, as the file writes angles.
    const auto angle = [](const std::string& text) {
        const std::size_t dot = text.find('.');
        const std::string places = text.substr(dot + 1) + "0000";
        return Dms(std::stoi(text.substr(0, dot)), std::stoi(places.substr(0, 2)), std::stod(places.substr(2, 2)));
    };
    const auto code = [](int face, int set, int k) {
        return (face == 1 ? "r" : "l") + std::to_string(set) + (k < 10 ? "00" : "0") + std::to_string(k);
    };
    // Each line of the block once, its point the target of its number, at the scene's direction from the back sight.
    const auto expectWhole = [&](const BlockT& block, int set) {
        for (int face = 1; face <= 2; ++face) {
            for (int k = 1; k <= TargetCount; ++k) {
                SCOPED_TRACE(code(face, set, k));
                ASSERT_EQ(block.lines.count(code(face, set, k)), 1U);
                const std::vector<std::vector<std::string>>& read = block.lines.at(code(face, set, k));
                ASSERT_EQ(read.size(), 1U);
                EXPECT_EQ(read[0].at(0), Targets[k - 1].id);
                const double reduced = angle(read[0].at(4)) - angle(block.lines.at(code(face, set, 1))[0].at(4));
                EXPECT_LT(std::abs(SecondsApart(reduced, Azimuth(Targets[k - 1].at))), 2.0);
            }
        }
        // Face I and face II of a target read zenith angles that sum to the full circle and twice the index error.
        for (int k = 1; k <= TargetCount; ++k) {
            const double sum =
                angle(block.lines.at(code(1, set, k))[0].at(5)) + angle(block.lines.at(code(2, set, k))[0].at(5));
            EXPECT_NEAR(std::abs(SecondsApart(sum, 0.0)), 2.0 * Index, 2.0) << code(1, set, k);
        }
    };
    ASSERT_EQ(blocks.size(), 4U);
    std::size_t lines = 0;
    BlockT observed{"0", {}};
    for (const BlockT& block : blocks) {
        for (const auto& [key, read] : block.lines) {
            lines += read.size();
            if (block.status == "0") {
                observed.lines[key].insert(observed.lines[key].end(), read.begin(), read.end());
            }
        }
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(4 * SetSize));
    EXPECT_EQ(blocks[0].status, "0");
    EXPECT_EQ(blocks[1].status, "1");
    EXPECT_EQ(blocks[2].status, "0");
    EXPECT_EQ(blocks[3].status, "1");
    expectWhole(observed, 1);
    expectWhole(observed, 2);
    EXPECT_EQ(observed.lines.size(), static_cast<std::size_t>(2 * SetSize));
    for (const std::size_t again : {1U, 3U}) {
        SCOPED_TRACE(again);
        expectWhole(blocks[again], 2);
        EXPECT_EQ(blocks[again].lines.size(), static_cast<std::size_t>(SetSize));
    }
}

/// A method of the walk, and after how many readings of it the observer turns the telescope over.
struct FaceChangeT {
    int method;
    int readings;
};

class AFaceChangedPartWay : public SetsField, public testing::WithParamInterface<FaceChangeT> {};

// The walk keeps to the face that its place in the set asks for, whatever the observer did with the telescope: it
// turns back there, and goes on with the target it was at.
TEST_P(AFaceChangedPartWay, LeavesNoTargetWithoutAFace) {
    const FaceChangeT c = GetParam();
    SetUpStation(1, 2);
    ToSettings();
    Start(1, c.method);
    for (int reading = 0; reading < c.readings; ++reading) {
        if (c.method == 3) {
            Do("aim " + Value("Point ID"));
        }
        Do("key F1");
        if (IsBoxOpen()) {
            Do("answer yes");
        }
    }
    const std::size_t before = ReadWalk().walked.size();
    const std::string target = Value("Point ID");
    Do(Screen().find("Face I\n") != std::string::npos ? "face 2" : "face 1");
    WalkAll(c.method);
    const WalkT walk = ReadWalk();
    ExpectSetsAsTheSceneLies(walk, 2);
    EXPECT_EQ(walk.walked.size(), static_cast<std::size_t>(2 * 2 * TargetCount));
    // The next reading was the target's that the walk stood at.
    ASSERT_GT(walk.walked.size(), before);
    EXPECT_EQ(walk.walked[before].pointId, StringC::FromUtf8(target));
}

INSTANTIATE_TEST_SUITE_P(Walks, AFaceChangedPartWay,
                         testing::Values(FaceChangeT{2, 5}, FaceChangeT{2, 9}, FaceChangeT{3, 5}),
                         [](const testing::TestParamInfo<FaceChangeT>& info) {
                             return "Method" + std::to_string(info.param.method) + "After" +
                                    std::to_string(info.param.readings);
                         });

// Walked by the instrument without the motor, the observer is asked to turn the telescope at every target. Once he
// answers in face I where face II is asked for: that reading is refused and he is told the face, and F1 goes on from
// that target, so every set is whole in both faces.
TEST_F(SetsField, WithoutTheMotorAReadingInTheFaceTheWalkLeftIsRefused) {
    SetUpStation(1, 1);
    Do("instrument motor no");
    ToSettings();
    Start(1, 1);
    bool stayed = false;
    // The walk opens on the back sight, before the survey page names it.
    const auto target = [this] {
        return Screen().find("\nPoint ID: ") == std::string::npos ? std::string("BS") : Value("Point ID");
    };
    for (int step = 0; step < 80; ++step) {
        if (!IsBoxOpen()) {
            // Turned where the walk asked, the observer measures by key.
            ASSERT_TRUE(stayed) << Screen();
            Do("key F1");
            continue;
        }
        const std::string screen = Screen();
        if (screen.find("All sets are measured.") != std::string::npos) {
            Do("answer ok");
            break;
        }
        if (screen.find("Go on with the next?") != std::string::npos) {
            Do("answer yes");
            continue;
        }
        ASSERT_THAT(screen, HasSubstr("Turn the telescope to face"));
        const bool faceII = screen.find("to face II") != std::string::npos;
        if (faceII && !stayed) {
            stayed = true;
            const std::size_t before = ReadWalk().walked.size();
            Do("face 1\naim " + target() + "\nanswer ok\nexpect \"Change to face II.\"\nanswer ok");
            EXPECT_EQ(ReadWalk().walked.size(), before);
            Do("key F1");
            EXPECT_THAT(Screen(), HasSubstr("Turn the telescope to face II"));
            continue;
        }
        Do(std::string(faceII ? "face 2" : "face 1") + "\naim " + target() + "\nanswer ok");
    }
    ASSERT_TRUE(stayed);
    const WalkT walk = ReadWalk();
    ExpectSetsAsTheSceneLies(walk, 2);
    EXPECT_EQ(walk.walked.size(), static_cast<std::size_t>(2 * 2 * TargetCount));
}

// Zenith angles alone in three V sets: the station has no Hz set, and every V set is walked. With an index error of
// 35" every set's zenith sums read 360°01'10", so their totals agree to the second.
TEST_F(SetsField, AStationOfZenithAnglesAloneWalksEachOfItsThreeVSets) {
    std::ostringstream script;
    script << "station 1000.000 2000.000 51.550\njob zenith\ninstrument index 35\n";
    for (const TargetT& target : Targets) {
        script << "target " << target.id << " " << target.at.x << " " << target.at.y << " " << target.at.h << "\n";
    }
    script << "start 17387\nkey ESC\nset Class yes\nkey F1\nchoose Class 7\nchoose Measure 4\nchoose \"V sets\" 3\n"
           << "key F1\nset \"Station ID\" ST1\nset \"Instrument height\" 1.550\n"
           << OrientOnBackSight << "expect \"Point BS stored\"\n";
    for (int k = 1; k < TargetCount; ++k) {
        script << "aim " << Targets[k].id << "\nset \"Point ID\" " << Targets[k].id << "\nkey F1\n";
    }
    script << "key F5\nexpect \"Station and targets\"";
    Do(script.str());
    ToSettings();
    Do("expect \"Take V: Yes\"");
    Start(1, 1);
    WalkAll(1);
    const WalkT walk = ReadWalk();
    EXPECT_EQ(walk.walked.size(), static_cast<std::size_t>(3 * 2 * TargetCount));
    for (int set = 1; set <= 3; ++set) {
        for (int k = 1; k <= TargetCount; ++k) {
            SCOPED_TRACE(testing::Message() << "set " << set << " " << Targets[k - 1].id);
            ASSERT_EQ(walk.latest.count({set, 1, k}), 1U);
            ASSERT_EQ(walk.latest.count({set, 2, k}), 1U);
            const double zenithSum =
                walk.latest.at({set, 1, k}).reading.GetV() + walk.latest.at({set, 2, k}).reading.GetV();
            EXPECT_NEAR(std::abs(SecondsApart(zenithSum, 0.0)), 70.0, 1.5);
        }
    }
    Do("expect \"== Set checks\"");
    EXPECT_THAT(Screen(), testing::ContainsRegex("V totals *: *60 *0 *OK"));
}

} // namespace

namespace {

TEST_F(SetsField, AShotWithAimingOffAtAMissingPrismIsToldAsFailed) {
    SetUpStation(1, 1);
    Do("remove P2");
    ToSettings();
    Start(1, 1);
    Do("expect \"Automatic aiming found no prism.\"\nkey F4\nexpect \"Point ID: P2\"");
    const std::size_t stored = ReadWalk().walked.size();
    Do("key F1\nexpect \"The measurement failed. Nothing was stored.\"\nanswer ok\nexpect \"Point ID: P2\"");
    EXPECT_EQ(ReadWalk().walked.size(), stored);
}

/// Whether the observer stops the walk between its two sets and resumes it, before leaving it by Esc.
class AWalkLeftByEsc : public GuidedSets, public testing::WithParamInterface<bool> {};

// Each walk's kept readings carry a number of their own: a later walk that takes the same set again must not share
// it, or the file would list that set twice in one section and no reader could tell which reading replaced which.
TEST_P(AWalkLeftByEsc, KeepsItsFinishedSetUnderANumberNoLaterWalkTakes) {
    const bool stopped = GetParam();
    SetUpStation(1, 2);
    ToSettings();
    Start(1, 1);
    WalkAll(1);
    constexpr std::size_t SetSize = 2 * std::size(Targets);
    ASSERT_EQ(ReadWalk().walked.size(), 2 * SetSize);

    ToSettings();
    Start(1, 2);
    PressUntilBox();
    Do("expect \"1 set(s) measured.\"");
    if (stopped) {
        Do("answer no\nexpect \"Measure sets\"");
        Start(1, 2);
    } else {
        Do("answer yes");
    }
    // Set 2's back sight, then Esc: set 2 of this walk is discarded, its set 1 kept.
    Press(1);
    Do("key ESC\nexpect \"Unfinished observations are discarded.\"\nanswer yes\nexpect \"Measure sets\"");
    ASSERT_EQ(ReadWalk().walked.size(), 3 * SetSize);

    Start(2, 1);
    EXPECT_THAT(WalkOn(1), HasSubstr("The set is measured."));
    Do("answer ok");
    const std::vector<MRV::ObservationT> walked = ReadWalk().walked;
    ASSERT_EQ(walked.size(), 4 * SetSize);
    const auto numbers = [&](std::size_t from) {
        std::set<short> seen;
        for (std::size_t k = from; k < from + SetSize; ++k) {
            EXPECT_EQ(walked[k].result.GetSetsNumber(), 1);
            EXPECT_EQ(walked[k].result.GetMeasStatus(), MRV::MeasureStatusT::Remeasured);
            seen.insert(walked[k].result.GetRemeasNo());
        }
        return seen;
    };
    const std::set<short> left = numbers(2 * SetSize);
    const std::set<short> later = numbers(3 * SetSize);
    ASSERT_EQ(left.size(), 1U);
    ASSERT_EQ(later.size(), 1U);
    EXPECT_NE(*left.begin(), 0);
    EXPECT_GT(*later.begin(), *left.begin());
}

INSTANTIATE_TEST_SUITE_P(Walks, AWalkLeftByEsc, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "AfterAStop" : "Straight";
});

} // namespace
