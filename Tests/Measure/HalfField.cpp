// Half-set distance runs and RL-set runs observed by keys after a checked station, and what the job then holds,
// checked against the geometry of the scene. Each run orients the circle to 0 on BS.

#include "Book.h"
#include "FailingVfs.h"
#include "Field.h"
#include "MSR_Instrument.h"
#include "RMZ_Measurement.h"
#include "RunsSite.h"
#include "Store/JobStore.h"
#include "ZktReader.h"

namespace {

using testing::HasSubstr;

constexpr double Millimetre = 0.001;

std::string Utf8(const StringC& text) { return text.ToUtf8(); }

/// One stored observation of a run, as the field book has it: the prism it was taken on and what it must carry.
struct ShotT {
    const char* id;
    const char* prism;
    int face;
    short targetNo;
};

/// Checks the run's observations in storing order: identifier, face, numbers and the readings the scene gives.
void ExpectRun(const StoredSetupT& run, std::initializer_list<ShotT> book, int setNumber) {
    ASSERT_EQ(run.observations.size(), book.size());
    std::size_t index = 0;
    for (const ShotT& shot : book) {
        const MRV::ObservationT& stored = run.observations[index++];
        SCOPED_TRACE(std::string(shot.id) + " face " + std::to_string(shot.face));
        const SiteT& at = Scene.at(shot.prism);
        EXPECT_EQ(Utf8(stored.pointId), shot.id);
        EXPECT_EQ(stored.result.GetSetsNumber(), setNumber);
        EXPECT_EQ(stored.result.GetForsightNo(), shot.targetNo);
        EXPECT_EQ(stored.result.GetMeasStatus(), MRV::MeasureStatusT::Observed);
        const bool faceI = shot.face == 1;
        const double hz = faceI ? Azimuth(at) : Azimuth(at) + GEO::Pi;
        const double v = faceI ? Zenith(at) : GEO::FullCircle - Zenith(at);
        EXPECT_LT(std::abs(SecondsApart(stored.reading.GetHz(), hz)), 1.5);
        if (!stored.result.GetManualDistInputFlag()) {
            EXPECT_LT(std::abs(SecondsApart(stored.reading.GetV(), v)), 1.5);
        }
    }
}

class HalfField : public FieldTest {
protected:
    /// Without the motor the observer turns the telescope to the face that the notice asks for and aims at the prism.
    void TurnByHand(const std::string& prism) {
        for (int turn = 0; turn < 2 && IsBoxOpen(); ++turn) {
            const std::string screen = Screen();
            ASSERT_THAT(screen, HasSubstr("Turn the telescope"));
            Do(std::string(screen.find("face II") != std::string::npos ? "face 2" : "face 1") + "\naim " + prism +
               "\nanswer ok");
        }
    }

    /// ST1 in class 1 with its first round of BS, P1 and P2, both sets walked by the instrument, at the set checks.
    void CheckedStation() {
        const std::string example = ReadExample("runs.script");
        Do(example.substr(0, example.find("# The RL-set run")));
        Do("expect \"Set checks\"");
    }

    /// From the set checks into an RL-set run with one distance shot on each pointing.
    void StartRLRun() { Do("key F6\nanswer yes\nchoose Shots 1\nkey F1\nexpect \"== Survey\""); }

    /// With automatic aiming off the instrument reads where the observer aims, and in an RL-set run it turns to the
    /// other face of a target and waits there for F1.
    void AimingOff() {
        Call([] {
            MSR::FacadeC settings;
            settings.Read();
            settings.SetZltMode(SDI::QVRMeasDataC::ZLTModeEnumT::Off);
            settings.Commit();
        });
    }

    int Face() {
        int face = 0;
        Call([&face] { face = RMZ::GetCurrentFace() == RMZ::FaceT::FaceI ? 1 : 2; });
        return face;
    }
};

TEST_F(HalfField, TheExampleStoresEachRunUnderItsSetNumberRunNumberAndTargets) {
    Do(ReadExample("runs.script"));
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_GE(job.size(), 2U);

    const StoredSetupT& rl = job[1];
    EXPECT_EQ(rl.settings.GetMeasClass(), MRV::MeasureClassT::RLSet);
    EXPECT_EQ(rl.settings.GetHzSets(), 1);
    EXPECT_EQ(rl.settings.GetSDSets(), 1);
    EXPECT_EQ(rl.settings.GetForsightPtNum(), 3);
    // The back sight in both faces as the station stored it, then the odd target face I first and the even one face
    // II first.
    ExpectRun(rl,
              {{"BS", "BS", 1, 1},
               {"BS", "BS", 2, 1},
               {"R1", "P1", 1, 2},
               {"R1", "P1", 2, 2},
               {"R2", "P2", 2, 3},
               {"R2", "P2", 1, 3}},
              MRV::SetNumber::RLSet);
    for (const MRV::ObservationT& stored : rl.observations) {
        EXPECT_EQ(stored.result.GetRLSetNo(), 1);
        const bool faceI = stored.reading.GetV() < GEO::Pi;
        // One shot a pointing: the first distance is kept in face I, where two are taken.
        EXPECT_EQ(stored.result.GetbSD1(), faceI) << Utf8(stored.pointId);
    }

    const StoredSetupT& half = job[2];
    EXPECT_EQ(half.settings.GetMeasClass(), MRV::MeasureClassT::HalfSet);
    EXPECT_EQ(half.settings.GetSDSets(), 2);
    // Kept by Esc: the back sight and three targets, and when the run ended.
    EXPECT_EQ(half.settings.GetForsightPtNum(), 4);
    EXPECT_GT(half.settings.GetEndTime(), half.settings.GetStartTime());
    ExpectRun(half, {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}, {"H2", "P2", 1, 3}, {"H3", "P3", 1, 4}},
              MRV::SetNumber::HalfSet);
    for (const MRV::ObservationT& stored : half.observations) {
        EXPECT_EQ(stored.result.GetHalfSetNo(), 1);
    }
    const MRV::DbMRVMeasurementResultAccessorC& h1 = half.observations[1].result;
    // Each target is stored with the code the page shows: H1's stays there for H2 and H3, also over the typed distance.
    for (std::size_t k = 1; k < half.observations.size(); ++k) {
        EXPECT_EQ(Utf8(half.observations[k].result.GetstrCommentC()), "Fence post") << k;
    }
    EXPECT_TRUE(h1.GetbSD1());
    EXPECT_NEAR(h1.GetdSD1(), Slope(Scene.at("P1")), Millimetre);
    EXPECT_NEAR(half.observations[2].reading.GetSlopeDistance(), Slope(Scene.at("P2")), Millimetre);
    EXPECT_TRUE(half.observations[2].result.GetbSD1());
    const MRV::ObservationT& typed = half.observations[3];
    EXPECT_TRUE(typed.result.GetManualDistInputFlag());
    EXPECT_NEAR(typed.reading.GetSlopeDistance(), 80.0, Millimetre);
    EXPECT_FALSE(half.observations[1].result.GetManualDistInputFlag());
}

TEST_F(HalfField, AfterTheRunsTheNextStationStartsCleanWithTheObserversClassAndCounts) {
    Do(ReadExample("runs.script"));
    Do("key F1");
    while (IsBoxOpen()) {
        Do("answer ok");
    }
    Do(R"(expect Station
set "Station ID" ST2
)" + OrientOnBackSight +
       R"(aim P1
set "Point ID" P1
key F1
expect "Point P1 stored"
key F5
key F1
expect "Set checks"
key F5
answer yes
key F1
aim P2
set "Point ID" H9
key F1
expect "Point H9 stored")");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 5U);
    const StoredSetupT& station = job[3];
    EXPECT_EQ(Utf8(station.settings.GetStationID()), "ST2");
    EXPECT_EQ(station.settings.GetMeasClass(), MRV::MeasureClassT::Class1);
    EXPECT_EQ(station.settings.GetHzSets(), 2);
    EXPECT_EQ(station.settings.GetSDSets(), 2);
    // The station's first run, numbered from 1, its first target after the back sight.
    const StoredSetupT& run = job[4];
    ASSERT_EQ(run.observations.size(), 2U);
    EXPECT_EQ(run.observations[1].result.GetHalfSetNo(), 1);
    EXPECT_EQ(run.observations[1].result.GetForsightNo(), 2);
    EXPECT_EQ(Utf8(run.observations[0].pointId), "BS");
}

class RLRunByMotor : public HalfField, public testing::WithParamInterface<bool> {};

TEST_P(RLRunByMotor, ObservesEachTargetInBothFacesOneAfterTheOther) {
    CheckedStation();
    if (!GetParam()) {
        Do("instrument motor no");
    }
    Do("key F6\nanswer yes\nchoose Shots 2\nkey F1");
    TurnByHand("BS");
    Do("expect \"== Survey\"\naim P1\nset \"Point ID\" R1\nkey F1");
    TurnByHand("P1");
    Do("expect \"Point R1 stored\"\naim P2\nkey F1");
    TurnByHand("P2");
    Do("expect \"Point R2 stored\"\nkey F4\nanswer yes\nexpect \"Set checks\"");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 2U);
    ExpectRun(job[1],
              {{"BS", "BS", 1, 1},
               {"BS", "BS", 2, 1},
               {"R1", "P1", 1, 2},
               {"R1", "P1", 2, 2},
               {"R2", "P2", 2, 3},
               {"R2", "P2", 1, 3}},
              MRV::SetNumber::RLSet);
    // Two shots on every pointing.
    for (const MRV::ObservationT& stored : job[1].observations) {
        EXPECT_TRUE(stored.result.GetbSD1()) << Utf8(stored.pointId);
    }
}

TEST_F(HalfField, AHalfSetRunWithoutTheMotorTurnsByHandOnlyToTheBackSight) {
    CheckedStation();
    Do("instrument motor no\nkey F5\nanswer yes\nkey F1");
    TurnByHand("BS");
    Do("expect \"== Survey\"\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
    EXPECT_FALSE(IsBoxOpen());
    Do("aim P2\nkey F1\nexpect \"Point H2 stored\"");
    ExpectRun(ReadJob().back(), {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}, {"H2", "P2", 1, 3}}, MRV::SetNumber::HalfSet);
}

// With aiming off and no motor the next run's circle is set only once the observer has turned back to the back
// sight: set where the telescope was left, every fore sight of the run would read that target's error.
TEST_F(HalfField, AHalfSetRunWithoutMotorOrAimingSetsTheCircleOnTheBackSightNotWhereTheTelescopeWasLeft) {
    Do(R"(job site
station 3627.545 -1274.432 48.674
target BS 3377.530 -1270.128 57.510
target P1 3631.370 -1274.189 49.432
target P2 3648.467 -1236.706 49.783
target P3 3633.340 -1276.135 50.225
instrument collimation 0.0
instrument index 0.0
instrument angle-noise 0.0
instrument distance-noise 0.0
instrument seed 15874
instrument motor no
control ST1 3627.545 -1274.432 47.124
control BS 3377.530 -1270.128 57.510
start 17387
key ESC
set Class yes
set "From control points" yes
set Station yes
key F1
choose Class 3
choose Measure 1
key F1
set "Station ID" ST1
set "Instrument height" 1.550
key F1
aim BS
set "Point ID" BS
key F4
key F1
aim P2
set "Point ID" S1P2
key F1
aim P3
set "Point ID" S1P3
key F1
face 2
aim P1
set "Point ID" S1P1
key F1
key F5
key F1
key F5
answer yes
choose Shots 2
key F1
face 1
aim BS
answer ok
aim P3
remove P3
set "Point ID" H1P3
key F1
target P3 3633.340 -1276.135 50.225
key F4
aim P3
key F1
face 2
aim P2
set "Point ID" H1P2
key F1
face 1
aim P2
answer ok
key SHIFT+F2
answer yes
key ESC
answer yes
key ESC
key F5
answer yes
choose Shots 1
key F1
face 1
aim BS
answer ok
aim P3
set "Point ID" H2P3
key F1
key SHIFT+F2
answer yes
aim P2
set "Point ID" H2P2
key F1
key F4
answer yes)");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_GE(job.size(), 2U);
    // P2 from the same station and the same orientation on BS reads the same direction in every run.
    const auto direction = [](const StoredSetupT& setup, const char* id) {
        for (const MRV::ObservationT& stored : setup.observations) {
            if (Utf8(stored.pointId) == id) {
                return stored.reading.GetHz();
            }
        }
        ADD_FAILURE() << id << " not stored";
        return 0.0;
    };
    EXPECT_LT(std::abs(SecondsApart(direction(job.back(), "H2P2"), direction(job.front(), "S1P2"))), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Motor, RLRunByMotor, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Motor" : "ByHand"; });

} // namespace

namespace {

TEST_F(HalfField, TwoShotsThatDifferByTheToleranceAreOfferedAgainAndNothingOfTheFirstTryIsStored) {
    CheckedStation();
    Do("key F5\nanswer yes\nchoose Shots 2\nkey F1\nexpect \"== Survey\"\naim P1\nset \"Point ID\" H1");
    // A distance meter this unsteady gives two shots far further apart than the class's 20 mm.
    Do("instrument distance-noise 100\ninstrument seed 7\nkey F1");
    ASSERT_TRUE(IsBoxOpen());
    Do("expect \"The two distances differ too much. Measure again?\"\nanswer yes");
    EXPECT_EQ(ReadJob().back().observations.size(), 1U) << "the back sight alone";
    // Steady again, the two shots agree and the second try is stored: its shots, nothing of the first.
    Do("instrument distance-noise 0\nkey F1\nexpect \"Point H1 stored\"");
    const std::vector<MRV::ObservationT> run = ReadJob().back().observations;
    ASSERT_EQ(run.size(), 2U);
    const double slope = Slope(Scene.at("P1"));
    EXPECT_NEAR(run[1].reading.GetSlopeDistance(), slope, Millimetre);
    EXPECT_TRUE(run[1].result.GetbSD1());
    EXPECT_NEAR(run[1].result.GetdSD1(), slope, Millimetre);
}

} // namespace

namespace {

TEST_F(HalfField, AnRLSetRunNeedsTheBackSightInBothFacesAndMakesNothingWithoutIt) {
    // The first round alone has the back sight in face I only.
    const std::string example = ReadExample("runs.script");
    Do(example.substr(0, example.find("key F3\nexpect \"Measure sets\"")));
    Do("expect \"Set checks\"\nkey F6\nanswer yes\nkey F1");
    Do("expect \"The job lacks the back-sight observation that this needs.\"\nanswer ok\nexpect \"Distance shots\"");
    EXPECT_EQ(ReadJob().size(), 1U);
    // A half-set run needs face I alone.
    Do("key ESC\nexpect \"Set checks\"\nkey F5\nanswer yes\nkey F1\nexpect \"== Survey\"");
    EXPECT_EQ(ReadJob().size(), 2U);
}

TEST_F(HalfField, TakingBackAnObservationTakesItsRecordRowAndTargetTogether) {
    CheckedStation();
    Do("key F5\nanswer yes\nkey F1\naim P1\nset \"Point ID\" H1\nkey F1\naim P2\nkey F1\nexpect \"Point H2 stored\"");
    Do("key SHIFT+F2\nexpect \"Delete the last observation?\"\nanswer no");
    EXPECT_EQ(ReadJob().back().observations.size(), 3U);
    Do("key SHIFT+F2\nanswer yes\nexpect \"Point ID: H2\"");
    EXPECT_EQ(ReadJob().back().observations.size(), 2U);
    // Measured again, H2 is the run's third target once more.
    Do("key F1\nexpect \"Point H2 stored\"");
    const std::vector<MRV::ObservationT> run = ReadJob().back().observations;
    ASSERT_EQ(run.size(), 3U);
    EXPECT_EQ(Utf8(run[2].pointId), "H2");
    EXPECT_EQ(run[2].result.GetForsightNo(), 3);
    // Both taken back, one after the other, down to the back sight, which stays.
    Do("key SHIFT+F2\nanswer yes\nkey SHIFT+F2\nanswer yes");
    EXPECT_FALSE(Offers("SHIFT+F2"));
    EXPECT_EQ(ReadJob().back().observations.size(), 1U);
}

TEST_F(HalfField, LeavingTheDistanceStepRetiresOnlyARunThatWasStartedAndNotFinished) {
    CheckedStation();
    // A kept half-set run stays when the distance step is left afterwards.
    Do("key F5\nanswer yes\nkey F1\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
    Do("key ESC\nanswer yes\nexpect \"Distance shots\"\nkey ESC\nexpect \"Set checks\"");
    ASSERT_EQ(ReadJob().size(), 2U);
    EXPECT_EQ(ReadJob().back().observations.size(), 2U);
}

TEST_F(HalfField, LeavingTheDistanceStepBeforeAStartKeepsTheFinishedRun) {
    CheckedStation();
    Do("key F6\nanswer yes\nkey F1\naim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"");
    Do("key F4\nanswer yes\nexpect \"Set checks\"\nkey F5\nanswer yes\nexpect \"Distance shots\"\nkey ESC");
    Do("expect \"Set checks\"");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 2U);
    EXPECT_EQ(job.back().observations.size(), 4U);
}

TEST_F(HalfField, AnRLSetRunLeftUnfinishedIsGivenUp) {
    CheckedStation();
    Do("key F6\nanswer yes\nkey F1\naim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"");
    Do("key ESC\nexpect \"Unfinished observations are discarded.\"\nanswer yes\nexpect \"Distance shots\"");
    EXPECT_EQ(ReadJob().size(), 1U) << "retired at once";
    Do("key ESC\nexpect \"Set checks\"");
    EXPECT_EQ(ReadJob().size(), 1U);
}

} // namespace

namespace {

TEST_F(HalfField, WhereTheObserverTurnsTheTelescopeTheRunWaitsForFaceIBeforeAnythingIsMade) {
    Do(R"(target BS 1120.000 2000.000 52.100
target P1 1040.000 2030.000 51.000
station 1000.000 2000.000 51.550
start 17387
key ESC
set Class yes
key F1
choose Class 1
choose Type 3
key F1
set "Station ID" ST1
set "Instrument height" 1.550
)" + OrientOnBackSight +
       R"(expect "Point BS stored"
aim P1
set "Point ID" P1
key F1
expect "Point P1 stored"
key F5
key F1
expect "Set checks")");
    Call([] {
        MSR::FacadeC settings;
        settings.Read();
        settings.SetZltMode(SDI::QVRMeasDataC::ZLTModeEnumT::Off);
        settings.Commit();
    });
    Do("face 2\naim BS\nkey F5\nanswer yes\nkey F1\nexpect \"Change to face I.\"\nanswer ok");
    EXPECT_EQ(ReadJob().size(), 1U);
    Do("face 1\naim BS\nkey F1\nexpect \"== Survey\"");
    EXPECT_EQ(ReadJob().size(), 2U);
}

} // namespace

namespace {

TEST_F(HalfField, AHalfSetRunEndedFromTheAimingErrorPageKeepsItsCount) {
    CheckedStation();
    Do("key F5\nanswer yes\nkey F1\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
    Do("aim P2\nremove P2\nkey F1\nexpect \"Automatic aiming found no prism.\"\nkey F6\nanswer yes");
    const StoredSetupT run = ReadJob().back();
    EXPECT_EQ(run.observations.size(), 2U);
    EXPECT_EQ(run.settings.GetForsightPtNum(), 2) << "the back sight and H1, without the target that was not found";
    EXPECT_GT(run.settings.GetEndTime(), 0.0);
}

} // namespace

namespace {

/// The RL-set run of the station: the back sight as the station stored it, then each target in both faces.
void ExpectRLRun(const StoredSetupT& run, std::initializer_list<ShotT> targets) {
    std::vector<ShotT> book = {{"BS", "BS", 1, 1}, {"BS", "BS", 2, 1}};
    book.insert(book.end(), targets.begin(), targets.end());
    ASSERT_EQ(run.observations.size(), book.size());
    for (std::size_t k = 0; k < book.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectRun({run.application, run.settings, {run.observations[k]}}, {book[k]}, MRV::SetNumber::RLSet);
    }
}

TEST_F(HalfField, TakingBackAFirstFaceMeasuresTheTargetAgainInItsFirstFaceThenInItsSecond) {
    CheckedStation();
    StartRLRun();
    AimingOff();
    Do("aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"");
    ASSERT_EQ(Face(), 2) << "R1 waits for its face II";
    Do("key SHIFT+F2\nanswer yes\nexpect \"Point ID: R1\"");
    EXPECT_EQ(Face(), 1) << "back where R1's face I was read";
    EXPECT_EQ(ReadJob().back().observations.size(), 2U);
    Do("key F1\nexpect \"Point R1 stored\"");
    EXPECT_EQ(Face(), 2);
    Do("key F1\naim P2\nkey F1\nexpect \"Point R2 stored\"\nkey F1\nkey F4\nanswer yes\nexpect \"Set checks\"");
    ExpectRLRun(ReadJob().back(), {{"R1", "P1", 1, 2}, {"R1", "P1", 2, 2}, {"R2", "P2", 2, 3}, {"R2", "P2", 1, 3}});
}

TEST_F(HalfField, AVisitToTheMapSettingsResumesTheRunWhereItStood) {
    CheckedStation();
    StartRLRun();
    AimingOff();
    Do("aim P1\nset \"Point ID\" R1\nset Comment Pillar\nkey F1\nexpect \"Point R1 stored\"");
    Do("key F6\nkey F6\nkey TAB\nkey SHIFT+F2\nexpect \"== Map settings\"\nkey F1\nkey F6\nexpect \"[Target]\"");
    EXPECT_EQ(Value("Point ID"), "R1");
    EXPECT_EQ(Value("Comment"), "Pillar");
    EXPECT_TRUE(Offers("SHIFT+F2")) << "R1's face I can still be taken back";
    // R1's face II, then the run finishes in whole pairs.
    Do("key F1\nexpect \"Point R1 stored\"\nkey F4\nexpect \"The targets are measured. End here?\"\nanswer yes");
    ExpectRLRun(ReadJob().back(), {{"R1", "P1", 1, 2}, {"R1", "P1", 2, 2}});

    // A half-set run goes on as well: its next identifier stays, and its last observation can be taken back.
    Do("key F5\nanswer yes\nkey F1\nexpect \"== Survey\"\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 "
       "stored\"");
    Do("key F6\nkey F6\nkey TAB\nkey SHIFT+F2\nkey F1\nkey F6\nexpect \"[Target]\"");
    EXPECT_EQ(Value("Point ID"), "H2");
    EXPECT_TRUE(Offers("SHIFT+F2"));
}

TEST_P(RLRunByMotor, ATargetMetInTheOtherFaceIsReadInTheFaceItsNumberStartsInThenInTheOther) {
    CheckedStation();
    if (!GetParam()) {
        Do("instrument motor no");
    }
    Do("key F6\nanswer yes\nchoose Shots 1\nkey F1");
    TurnByHand("BS");
    Do("expect \"== Survey\"\naim P1\nset \"Point ID\" R1\nkey F1");
    TurnByHand("P1");
    // R2, an even target, starts in face II, and R3, an odd one, in face I: the observer turned the telescope the other
    // way first.
    Do("expect \"Point R1 stored\"\nface 1\naim P2\nkey F1");
    TurnByHand("P2");
    TurnByHand("P2");
    Do("expect \"Point R2 stored\"\nface 2\naim P3\nkey F1");
    TurnByHand("P3");
    TurnByHand("P3");
    Do("expect \"Point R3 stored\"\nkey F4\nexpect \"The targets are measured. End here?\"\nanswer yes");
    const StoredSetupT run = ReadJob().back();
    ExpectRLRun(run, {{"R1", "P1", 1, 2},
                      {"R1", "P1", 2, 2},
                      {"R2", "P2", 2, 3},
                      {"R2", "P2", 1, 3},
                      {"R3", "P3", 1, 4},
                      {"R3", "P3", 2, 4}});
    EXPECT_EQ(run.settings.GetForsightPtNum(), 4);
}

// Without the motor the observer is asked to turn the telescope over for a target's other face. Answered where he
// stands, the reading would be the target's first face once more: it is refused, he is told the face, and the pair is
// made up of one reading in each face.
TEST_F(HalfField, AnObserverWhoStaysInTheFaceHeIsAskedToLeaveIsToldAndNothingIsStoredTwice) {
    CheckedStation();
    Do("instrument motor no\nkey F6\nanswer yes\nchoose Shots 1\nkey F1");
    TurnByHand("BS");
    Do("expect \"== Survey\"\naim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Turn the telescope to face II\"");
    Do("aim P1\nanswer ok\nexpect \"Change to face II.\"\nanswer ok");
    EXPECT_EQ(ReadJob().back().observations.size(), 3U) << "the back sight in both faces and R1 in face I";
    // Still in face I, F1 asks again; turned over, it reads R1's face II.
    Do("key F1\nexpect \"Turn the telescope to face II\"\nface 2\naim P1\nanswer ok\nexpect \"Point R1 stored\"");
    EXPECT_FALSE(IsBoxOpen());
    Do("key F4\nexpect \"The targets are measured. End here?\"\nanswer yes\nexpect \"Set checks\"");
    const StoredSetupT run = ReadJob().back();
    ExpectRLRun(run, {{"R1", "P1", 1, 2}, {"R1", "P1", 2, 2}});
    EXPECT_EQ(run.settings.GetForsightPtNum(), 2);
}

TEST_F(HalfField, FinishingWithAFaceAwaitedAsksAndLeavesTheTargetOutOrMeasuresIt) {
    CheckedStation();
    StartRLRun();
    AimingOff();
    Do("aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"");
    Do("key F4\nexpect \"R1 lacks a face. Leave it out and end the run? No: measure it.\"\nanswer no");
    Do("key F1\nexpect \"Point R1 stored\"\naim P2\nkey F1\nexpect \"Point R2 stored\"");
    Do("key F4\nexpect \"R2 lacks a face.\"\nanswer yes\nexpect \"Set checks\"");
    const StoredSetupT run = ReadJob().back();
    ExpectRLRun(run, {{"R1", "P1", 1, 2}, {"R1", "P1", 2, 2}});
    EXPECT_EQ(run.settings.GetForsightPtNum(), 2);
}

class HalfFieldOnAFailingCard : public HalfField {
protected:
    HalfFieldOnAFailingCard() {
        Restart([] {
            FailingVfsC::Instance();
            HOST::JobStore::SetVfs(FailingVfsC::Name);
        });
    }
    ~HalfFieldOnAFailingCard() override { HOST::JobStore::SetVfs(nullptr); }
};

TEST_F(HalfFieldOnAFailingCard, AnRLSetRunThatTheJobRefusesToDeleteStaysTheRunsUnderItsNumber) {
    CheckedStation();
    StartRLRun();
    Do("aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"");
    Call([] { FailingVfsC::Instance().Arm(1); });
    Do("key ESC\nexpect \"Unfinished observations are discarded.\"\nanswer yes");
    ASSERT_TRUE(FailingVfsC::Instance().HasFailed());
    ASSERT_TRUE(IsBoxOpen()) << "the observer is told";
    Do("answer ok\nexpect \"Distance shots\"");
    Call([] { FailingVfsC::Instance().Disarm(); });
    std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 2U);
    ASSERT_EQ(job[1].observations.size(), 4U);
    // The next run is the station's second: the first is still in the job under number 1.
    Do("key F1\nexpect \"== Survey\"");
    job = ReadJob();
    ASSERT_GE(job.size(), 2U);
    ASSERT_FALSE(job[2].observations.empty());
    for (const MRV::ObservationT& stored : job[2].observations) {
        EXPECT_EQ(stored.result.GetRLSetNo(), 2);
    }
}

TEST_F(HalfField, APointIdChangedAfterAnAimingErrorIsTheTargetsInRecordAndList) {
    CheckedStation();
    StartRLRun();
    Do("aim P1\nremove P1\nset \"Point ID\" R1\nkey F1\nexpect \"Automatic aiming found no prism.\"");
    // Aiming off, the observer aims by eye and names the target anew.
    Do("target P1 1040.000 2030.000 51.000\nkey F4\nexpect \"[Target]\"\nset \"Point ID\" R7\naim P1\nkey F1");
    Do("expect \"Point R7 stored\"");
    // Taken back, the target comes back to the page as the run's list has it.
    Do("key SHIFT+F2\nanswer yes\nexpect \"Point ID: R7\"\nkey F1\nexpect \"Point R7 stored\"\nkey F1");
    Do("key F4\nexpect \"The targets are measured. End here?\"\nanswer yes");
    ExpectRLRun(ReadJob().back(), {{"R7", "P1", 1, 2}, {"R7", "P1", 2, 2}});
}

TEST_F(HalfField, AnEmptyPointIdIsToldAndNothingOfItStays) {
    CheckedStation();
    // A run starts with no identifier on the page.
    Do("key F5\nanswer yes\nkey F1\nexpect \"== Survey\"\naim P1");
    ASSERT_EQ(Value("Point ID"), "");
    for (const std::string keys : {"key F1", "key F2\nkey F3"}) {
        SCOPED_TRACE(keys);
        Do(keys + "\nexpect \"True == IsPointIdEmpty()\"\nanswer ok");
        while (IsBoxOpen()) {
            Do("expect \"point ID\"\nanswer ok");
        }
        EXPECT_EQ(ReadJob().back().observations.size(), 1U) << "the back sight alone";
    }
    // Named, it is the run's first target after the back sight.
    Do("set \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
    ExpectRun(ReadJob().back(), {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}}, MRV::SetNumber::HalfSet);
}

} // namespace

namespace {

/// A run started from the set checks: F5 a half-set run, F6 an RL-set run.
struct RunKindT {
    const char* name;
    const char* startKey;
};

class RunsOffTheRoad : public HalfField, public testing::WithParamInterface<RunKindT> {
protected:
    bool IsRL() const { return std::string(GetParam().startKey) == "key F6"; }
    void StartRun(int shots) {
        Do(std::string(GetParam().startKey) + "\nanswer yes\nchoose Shots " + std::to_string(shots) +
           "\nkey F1\nexpect \"== Survey\"");
    }
};

// A target that was never stored, then the previous one taken back and measured again: the next target is the run's
// next number, and the run counts the targets it holds.
TEST_P(RunsOffTheRoad, ATargetNeverStoredLeavesNoGapInTheNumbersAfterATakeBack) {
    CheckedStation();
    StartRun(2);
    Do("aim P1\nset \"Point ID\" T1\nkey F1\nexpect \"Point T1 stored\"");
    if (IsRL()) {
        // No prism where T2 is aimed at: the aiming-error page, and back to the target without a reading.
        Do("aim P2\nremove P2\nset \"Point ID\" T2\nkey F1\nexpect \"Automatic aiming found no prism.\"\nkey ESC");
        Do("target P2 990.000 2075.000 49.200");
    } else {
        // Two shots far apart on T2, measured again: nothing of it is stored.
        Do("aim P2\nset \"Point ID\" T2\ninstrument distance-noise 100\ninstrument seed 7\nkey F1");
        Do("expect \"Measure again?\"\nanswer yes\ninstrument distance-noise 0");
    }
    ASSERT_EQ(ReadJob().back().observations.size(), IsRL() ? 4U : 2U) << "T2 stored nothing";
    Do("key SHIFT+F2\nanswer yes\nexpect \"Point ID: T1\"\naim P1\nkey F1\nexpect \"Point T1 stored\"");
    Do("aim P2\nset \"Point ID\" T2\nkey F1\nexpect \"Point T2 stored\"\nkey F4\nanswer yes");
    const StoredSetupT run = ReadJob().back();
    if (IsRL()) {
        ExpectRLRun(run, {{"T1", "P1", 1, 2}, {"T1", "P1", 2, 2}, {"T2", "P2", 2, 3}, {"T2", "P2", 1, 3}});
    } else {
        ExpectRun(run, {{"BS", "BS", 1, 1}, {"T1", "P1", 1, 2}, {"T2", "P2", 1, 3}}, MRV::SetNumber::HalfSet);
    }
    EXPECT_EQ(run.settings.GetForsightPtNum(), 3) << "the back sight, T1 and T2";
}

// The distance typed for a target stays on the page over every visit that leaves the run where it stood, and it is
// the one stored.
TEST_P(RunsOffTheRoad, ATypedDistanceSurvivesTheTabsTheMapSettingsAndTheOrientationPage) {
    CheckedStation();
    StartRun(1);
    Do("aim P1\nset \"Point ID\" T1\nkey F1\nexpect \"Point T1 stored\"");
    Do("aim P3\nset \"Point ID\" T3\nkey SHIFT+F3\nset Distance 80.000");
    std::vector<std::string> visits = {
        "key F6\nkey F6\nkey F6", "key F6\nkey F6\nkey TAB\nkey SHIFT+F2\nexpect \"== Map settings\"\nkey F1\nkey F6"};
    if (!IsRL()) {
        visits.emplace_back("key F5\nexpect Orientation\nkey ESC");
    }
    for (const std::string& visit : visits) {
        SCOPED_TRACE(visit);
        Do(visit + "\nexpect \"[Target]\"");
        EXPECT_EQ(Value("Distance"), "80.000");
        EXPECT_EQ(Value("Point ID"), "T3");
    }
    Do("key F3\nexpect \"Point T3 stored\"");
    const MRV::ObservationT typed = ReadJob().back().observations.back();
    EXPECT_EQ(Utf8(typed.pointId), "T3");
    EXPECT_TRUE(typed.result.GetManualDistInputFlag());
    EXPECT_NEAR(typed.reading.GetSlopeDistance(), 80.0, Millimetre);
}

// A run's class and counts are the run's alone: the next station page offers the observer's own distance sets.
TEST_P(RunsOffTheRoad, NothingOfAOneShotRunReachesTheNextStation) {
    CheckedStation();
    StartRun(1);
    Do("aim P1\nset \"Point ID\" T1\nkey F1\nexpect \"Point T1 stored\"\nkey F4\nanswer yes");
    if (IsRL()) {
        Do("expect \"Set checks\"\nkey F1\nexpect \"The station is finished.\"\nanswer ok");
    }
    Do("expect \"Station ID\"");
    EXPECT_EQ(Value("Distance sets"), "2");
}

INSTANTIATE_TEST_SUITE_P(Runs, RunsOffTheRoad,
                         testing::Values(RunKindT{"HalfSet", "key F5"}, RunKindT{"RLSet", "key F6"}),
                         [](const testing::TestParamInfo<RunKindT>& info) { return info.param.name; });

// A one-shot run keeps no first of two shots, whatever shots the target had before its record: one refused for an
// empty point ID, or a distance alone by F2.
TEST_F(HalfField, AOneShotRunStoresNoFirstOfTwoShots) {
    CheckedStation();
    Do("key F5\nanswer yes\nchoose Shots 1\nkey F1\nexpect \"== Survey\"\naim P1");
    Do("key F1\nexpect \"True == IsPointIdEmpty()\"\nanswer ok");
    while (IsBoxOpen()) {
        Do("answer ok");
    }
    Do("set \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
    Do("aim P2\nkey F2\nkey F1\nexpect \"Point H2 stored\"");
    const StoredSetupT run = ReadJob().back();
    ExpectRun(run, {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}, {"H2", "P2", 1, 3}}, MRV::SetNumber::HalfSet);
    for (std::size_t k = 1; k < run.observations.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(run.observations[k].result.GetbSD1());
        EXPECT_NEAR(run.observations[k].reading.GetSlopeDistance(), Slope(Scene.at(k == 1 ? "P1" : "P2")), Millimetre);
    }
}

// Left before any target, a half-set run is given up at once: no set of the back sight alone stays in the job, and
// the next run takes its number.
TEST_F(HalfField, AHalfSetRunLeftBeforeAnyTargetIsRetired) {
    CheckedStation();
    Do("key F5\nanswer yes\nkey F1\nexpect \"== Survey\"\nkey ESC\nanswer yes\nexpect \"Distance shots\"");
    EXPECT_EQ(ReadJob().size(), 1U);
    EXPECT_EQ(ReadJob(MRV::ApplicationType::Setup).size(), 2U) << "the station's set-up and the run given up";
    Do("key F1\nexpect \"== Survey\"\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"\nkey F4\nanswer "
       "yes");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 2U);
    ExpectRun(job[1], {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}}, MRV::SetNumber::HalfSet);
    for (const MRV::ObservationT& stored : job[1].observations) {
        EXPECT_EQ(stored.result.GetHalfSetNo(), 1);
    }
}

/// A way out of a half-set run, from its first page on, and where it leads.
struct HalfSetEndT {
    const char* name;
    const char* keys;
};

class HalfSetRunWithoutATarget : public HalfField, public testing::WithParamInterface<HalfSetEndT> {};

TEST_P(HalfSetRunWithoutATarget, IsNoStationOfTheJob) {
    CheckedStation();
    Do(std::string("key F5\nanswer yes\nkey F1\nexpect \"== Survey\"\n") + GetParam().keys);
    EXPECT_EQ(ReadJob().size(), 1U);
    EXPECT_EQ(ReadJob(MRV::ApplicationType::Setup).size(), 2U) << "the station's set-up and the run given up";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HalfSetRunWithoutATarget,
    testing::Values(HalfSetEndT{"Esc", "key ESC\nanswer yes\nexpect \"Distance shots\""},
                    HalfSetEndT{"QuitKey", "key SHIFT+F6\nexpect \"End the observation here?\"\nanswer yes"},
                    HalfSetEndT{"Finish", "key F4\nexpect \"The targets are measured. End here?\"\nanswer "
                                          "yes\nexpect \"Station ID\""}),
    [](const testing::TestParamInfo<HalfSetEndT>& info) { return info.param.name; });

/// A way an RL-set run is ended before a pair is complete, from its first page on.
struct RLRunEndT {
    const char* name;
    const char* keys;
};

class RLRunEnded : public HalfField, public testing::WithParamInterface<RLRunEndT> {};

// An RL-set run ended before its last pair is no station of the job, whichever key ends it; the back sight alone is
// no RL set, so the file has no block of it either.
TEST_P(RLRunEnded, BeforeItsLastPairIsRetired) {
    CheckedStation();
    StartRLRun();
    Do(GetParam().keys);
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 1U);
    EXPECT_EQ(job[0].settings.GetMeasClass(), MRV::MeasureClassT::Class1);
    EXPECT_EQ(ReadJob(MRV::ApplicationType::Setup).size(), 2U) << "the station's set-up and the run given up";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RLRunEnded,
    testing::Values(
        RLRunEndT{"QuitKey",
                  "aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"\nkey SHIFT+F6\nexpect \"End "
                  "the observation here?\"\nanswer yes"},
        RLRunEndT{"FromTheAimingErrorPage", "aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"\naim "
                                            "P2\nremove P2\nkey F1\nexpect \"Automatic aiming found no prism.\"\nkey "
                                            "F6\nexpect \"End the observation here?\"\nanswer yes"},
        RLRunEndT{"FinishBeforeAnyTarget", "key F4\nexpect \"The targets are measured. End here?\"\nanswer yes"}),
    [](const testing::TestParamInfo<RLRunEndT>& info) { return info.param.name; });

// Finished with its only target left out for a missing face, an RL-set run has no pair: it is given up as well.
TEST_F(HalfField, AnRLSetRunFinishedWithItsOnlyTargetLeftOutIsRetired) {
    CheckedStation();
    StartRLRun();
    AimingOff();
    Do("aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"\nkey F4\nexpect \"R1 lacks a face.\"\nanswer "
       "yes");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 1U);
    EXPECT_EQ(job[0].settings.GetMeasClass(), MRV::MeasureClassT::Class1);
    EXPECT_EQ(ReadJob(MRV::ApplicationType::Setup).size(), 2U) << "the station's set-up and the run given up";
}

// With the motor, a target that awaits its other face is measured in it before another: a reading on another prism
// under another identifier is refused and told, and never paired with the waiting face.
TEST_F(HalfField, ATargetAwaitingAFaceIsMeasuredBeforeAnother) {
    CheckedStation();
    StartRLRun();
    Do("aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"\naim P2\nkey F1\nexpect \"Point R2 stored\"");
    Do("key SHIFT+F2\nanswer yes\nexpect \"Point ID: R2\"");
    Do("set \"Point ID\" R3\naim P3\nkey F1\nexpect \"R2 lacks a face.\"\nanswer ok\nexpect \"Point ID: R2\"");
    EXPECT_EQ(ReadJob().back().observations.size(), 5U) << "nothing stored for R3";
    Do("aim P2\nkey F1\nexpect \"Point R2 stored\"\nset \"Point ID\" R3\naim P3\nkey F1\nexpect \"Point R3 stored\"");
    Do("key F4\nanswer yes\nexpect \"Set checks\"");
    ExpectRLRun(ReadJob().back(), {{"R1", "P1", 1, 2},
                                   {"R1", "P1", 2, 2},
                                   {"R2", "P2", 2, 3},
                                   {"R2", "P2", 1, 3},
                                   {"R3", "P3", 1, 4},
                                   {"R3", "P3", 2, 4}});
}

// Esc on the half-set run asks before it leaves, and SHIFT+F2 takes back the last target from the sight plot too.
TEST_F(HalfField, AHalfSetRunAsksBeforeItIsLeftAndTakesBackFromTheSightPlot) {
    CheckedStation();
    Do("key F5\nanswer yes\nkey F1\nexpect \"== Survey\"\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 "
       "stored\"");
    Do("key ESC\nexpect \"Unfinished observations are discarded. Leave?\"\nanswer no\nexpect \"== Survey\"");
    Do("key F6\nkey F6\nexpect \"[Sight]\"");
    ASSERT_TRUE(Offers("SHIFT+F2"));
    Do("key SHIFT+F2\nexpect \"Delete the last observation?\"\nanswer yes");
    EXPECT_EQ(ReadJob().back().observations.size(), 1U);
    Do("key ESC\nexpect \"Unfinished observations are discarded. Leave?\"\nanswer yes\nexpect \"Distance shots\"");
}

} // namespace

namespace {

/// Radians of a ZKT angle "D.MMSS".
double ZktAngle(const std::string& text) {
    const std::size_t point = text.find('.');
    return Dms(std::stoi(text.substr(0, point)), std::stoi(text.substr(point + 1, 2)),
               std::stoi(text.substr(point + 3, 2)));
}

TEST_F(HalfField, AnRLSetRunOffTheMainRoadExportsEachTargetInBothFacesOnceAtTheScenesDirections) {
    CheckedStation();
    StartRLRun();
    AimingOff();
    // R1: its face I taken back and read again, then face II.
    Do("aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"\nkey SHIFT+F2\nanswer yes");
    Do("key F1\nexpect \"Point R1 stored\"\nkey F1");
    // R2 in face II, a visit to the map settings, then its face I.
    Do("aim P2\nkey F1\nexpect \"Point R2 stored\"\nkey F6\nkey F6\nkey TAB\nkey SHIFT+F2\nkey F1\nkey F6\nkey F1");
    // R3, which starts in face I, met in face II.
    Do("expect \"Point R2 stored\"\nface 2\naim P3\nkey F1\nexpect \"Point R3 stored\"\nkey F1");
    Do("expect \"Point R3 stored\"\nkey F4\nexpect \"The targets are measured. End here?\"\nanswer yes");
    Do("expect \"Set checks\"\nkey F1\nanswer ok\nkey ESC\nkey ESC\nstart 14058\nexpect \"Export to ZKT\"\nkey F1");

    const std::vector<ZktLineT> file =
        ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "runs.ZKT").string()));
    const std::map<std::string, const char*> prisms = {{"R1", "P1"}, {"R2", "P2"}, {"R3", "P3"}};
    std::map<std::string, int> lines;
    for (const ZktLineT& line : file) {
        if (line.kind != "F" || !prisms.contains(line.fields.at(0))) {
            continue;
        }
        const std::string& id = line.fields[0];
        const std::string& where = line.fields.at(3);
        SCOPED_TRACE(line.text);
        ++lines[id + where.front()];
        const SiteT& at = Scene.at(prisms.at(id));
        const bool faceI = where.front() == 'r';
        EXPECT_LT(std::abs(SecondsApart(ZktAngle(line.fields.at(4)), Azimuth(at) + (faceI ? 0.0 : GEO::Pi))), 1.5);
        EXPECT_LT(
            std::abs(SecondsApart(ZktAngle(line.fields.at(5)), faceI ? Zenith(at) : GEO::FullCircle - Zenith(at))),
            1.5);
    }
    EXPECT_EQ(lines,
              (std::map<std::string, int>{{"R1r", 1}, {"R1l", 1}, {"R2r", 1}, {"R2l", 1}, {"R3r", 1}, {"R3l", 1}}));
}

} // namespace

namespace {

/// The RL-set run holds R1, on P1's directions, in both faces with the distance typed for it and nothing measured.
void ExpectTypedR1(const StoredSetupT& run) {
    ExpectRLRun(run, {{"R1", "P1", 1, 2}, {"R1", "P1", 2, 2}});
    for (std::size_t k = 2; k < run.observations.size(); ++k) {
        EXPECT_TRUE(run.observations[k].result.GetManualDistInputFlag()) << k;
        EXPECT_NEAR(run.observations[k].reading.GetSlopeDistance(), 44.321, Millimetre) << k;
    }
}

TEST_F(HalfField, ATypedDistanceTakenBackWithItsSecondFaceIsTypedAgainInThatFace) {
    CheckedStation();
    StartRLRun();
    Do("aim P1\nset \"Point ID\" R1\nkey SHIFT+F3\nset Distance 44.321\nkey F1\nexpect \"Point R1 stored\"");
    ASSERT_EQ(ReadJob().back().observations.size(), 4U) << "both faces of R1";
    // No distance can be measured to R1: its face II goes in again with the distance typed for it.
    Do("key SHIFT+F2\nanswer yes\nremove P1\nkey F1\nexpect \"Point R1 stored\"");
    Do("key F4\nexpect \"The targets are measured. End here?\"\nanswer yes");
    ExpectTypedR1(ReadJob().back());
}

TEST_F(HalfField, ADistanceTypedAfterAnAimingErrorIsStoredInBothFacesWithoutAShot) {
    CheckedStation();
    StartRLRun();
    Do("aim P1\nremove P1\nset \"Point ID\" R1\nkey F1\nexpect \"Automatic aiming found no prism.\"");
    // No prism stands on R1: aiming off, the observer types its distance and measures again from where he aims.
    Do("key F4\nexpect \"[Target]\"\nkey SHIFT+F3\nset Distance 44.321\nkey F1\nexpect \"Point R1 stored\"");
    Do("key F4\nexpect \"The targets are measured. End here?\"\nanswer yes");
    ExpectTypedR1(ReadJob().back());
}

} // namespace

namespace {

// Without the motor and with aiming turned off on the aiming-error page, a target awaiting its other face is measured
// in it before another, as with the motor: F1 on another prism under another identifier is refused and told.
TEST_F(HalfField, ByHandWithAimingOffATargetAwaitingAFaceIsMeasuredBeforeAnother) {
    CheckedStation();
    Do("instrument motor no\nkey F6\nanswer yes\nchoose Shots 1\nkey F1");
    TurnByHand("BS");
    Do("expect \"== Survey\"\naim P1\nremove P1\nset \"Point ID\" R1\nkey F1");
    Do("expect \"Automatic aiming found no prism.\"\nkey F4\nexpect \"Point ID: R1\"");
    Do("target P1 1040.000 2030.000 51.000\naim P1\nkey F1\nexpect \"Point R1 stored\"");
    TurnByHand("P1");
    Do("key F1\nexpect \"Point R1 stored\"\naim P2\nkey F1\nexpect \"Point R2 stored\"");
    TurnByHand("P2");
    Do("key F1\nexpect \"Point R2 stored\"\nkey SHIFT+F2\nanswer yes\nexpect \"Point ID: R2\"");
    for (int press = 0; press < 2; ++press) {
        Do("set \"Point ID\" R3\naim P3\nkey F1\nexpect \"R2 lacks a face.\"\nanswer ok\nexpect \"Point ID: R2\"");
        EXPECT_EQ(ReadJob().back().observations.size(), 5U) << "nothing stored for R3";
    }
    Do("aim P2\nkey F1\nexpect \"Point R2 stored\"\nset \"Point ID\" R3\naim P3\nkey F1");
    TurnByHand("P3");
    Do("key F1\nexpect \"Point R3 stored\"\nkey F4\nanswer yes\nexpect \"Set checks\"");
    const StoredSetupT run = ReadJob().back();
    ExpectRLRun(run, {{"R1", "P1", 1, 2},
                      {"R1", "P1", 2, 2},
                      {"R2", "P2", 2, 3},
                      {"R2", "P2", 1, 3},
                      {"R3", "P3", 1, 4},
                      {"R3", "P3", 2, 4}});
    EXPECT_EQ(run.settings.GetForsightPtNum(), 4);
}

// End on the aiming-error page answered no, the prism put back and F1 Retry: the target is the run's third, in the job
// and in the file, and the run's D line counts three targets.
TEST_F(HalfField, ARetryAfterEndAnsweredNoStoresTheTargetUnderItsOwnNumber) {
    CheckedStation();
    Do("key F5\nanswer yes\nkey F1\nexpect \"== Survey\"\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 "
       "stored\"");
    Do("aim P2\nremove P2\nset \"Point ID\" H2\nkey F1\nexpect \"Automatic aiming found no prism.\"\nkey F6");
    Do("expect \"End the observation here?\"\nanswer no\nexpect \"Automatic aiming found no prism.\"");
    Do("target P2 990.000 2075.000 49.200\nkey F1\nexpect \"Point H2 stored\"\nkey F4\nanswer yes\nexpect Station");
    ExpectRun(ReadJob().back(), {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}, {"H2", "P2", 1, 3}}, MRV::SetNumber::HalfSet);
    Do("key ESC\nkey ESC\nstart 14058\nexpect \"Export to ZKT\"\nkey F1");

    const std::vector<ZktLineT> file =
        ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "runs.ZKT").string()));
    std::vector<std::string> runTargets;
    std::string runCount;
    for (const ZktLineT& line : file) {
        if (line.kind == "D") {
            runCount = line.fields.at(4);
        } else if (line.kind == "F" && line.fields.at(3).starts_with("r9")) {
            runTargets.push_back(line.fields[0] + " " + line.fields[3]);
        }
    }
    EXPECT_EQ(runTargets, (std::vector<std::string>{"BS r9001", "H1 r9002", "H2 r9003"}));
    EXPECT_EQ(runCount, "9911003") << "the last D line is the run's";
}

} // namespace

namespace {

/// Keys that leave the aiming-error page for the survey page, and the key that stores the target after.
struct AfterAimingErrorT {
    const char* name;
    const char* leave;
    const char* store;
};

class TakeBackAfterAnAimingError : public HalfField, public testing::WithParamInterface<AfterAimingErrorT> {};

// H2's prism is not found and the page is left; H1 is taken back and measured again. H1 is the run's second target
// again and H2 its third: neither is stored under the back sight's number.
TEST_P(TakeBackAfterAnAimingError, KeepsTheRunsTargetNumbers) {
    CheckedStation();
    Do("key F5\nanswer yes\nkey F1\nexpect \"== Survey\"\naim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 "
       "stored\"");
    Do("aim P2\nremove P2\nkey F1\nexpect \"Automatic aiming found no prism.\"");
    Do(std::string(GetParam().leave) + "\nexpect \"Point ID: H2\"\nkey SHIFT+F2\nanswer yes\nexpect \"Point ID: H1\"");
    Do("target P2 990.000 2075.000 49.200\naim P1\n" + std::string(GetParam().store) + "\nexpect \"Point H1 stored\"");
    Do("aim P2\nkey F1\nexpect \"Point H2 stored\"");
    ExpectRun(ReadJob().back(), {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}, {"H2", "P2", 1, 3}}, MRV::SetNumber::HalfSet);
}

INSTANTIATE_TEST_SUITE_P(Ways, TakeBackAfterAnAimingError,
                         testing::Values(AfterAimingErrorT{"AimOffThenMeasure", "key F4", "key F1"},
                                         AfterAimingErrorT{"EscThenMeasure", "key ESC", "key F1"},
                                         AfterAimingErrorT{"AimOffThenStore", "key F4", "key F3"}),
                         [](const testing::TestParamInfo<AfterAimingErrorT>& info) { return info.param.name; });

} // namespace

namespace {

// R2's first face is taken back after its other face found no prism and aiming was turned off: R2 is no target of the
// run, and R3, measured next, is its third target in a pair of its own, never a reading of R1's or one refused for
// R1's face.
TEST_P(RLRunByMotor, ATargetTakenBackAfterAnAimingErrorLeavesTheNextItsOwnPair) {
    CheckedStation();
    if (!GetParam()) {
        Do("instrument motor no");
    }
    Do("key F6\nanswer yes\nchoose Shots 1\nkey F1");
    TurnByHand("BS");
    AimingOff();
    Do("expect \"== Survey\"\naim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"");
    TurnByHand("P1");
    Do("key F1\nexpect \"Point R1 stored\"\naim P2\nkey F1\nexpect \"Point R2 stored\"");
    TurnByHand("P2");
    Call([] {
        MSR::FacadeC settings;
        settings.Read();
        settings.SetZltMode(SDI::QVRMeasDataC::ZLTModeEnumT::On);
        settings.Commit();
    });
    Do("remove P2\nkey F1\nexpect \"Automatic aiming found no prism.\"\nkey F4");
    Do("target P2 990.000 2075.000 49.200\nkey SHIFT+F2\nanswer yes");
    TurnByHand("P2");
    Do("set \"Point ID\" R3\naim P3\nkey F1\nexpect \"Point R3 stored\"");
    TurnByHand("P3");
    Do("key F1\nexpect \"Point R3 stored\"\nkey F4\nexpect \"The targets are measured. End here?\"\nanswer yes");
    const StoredSetupT run = ReadJob().back();
    ExpectRLRun(run, {{"R1", "P1", 1, 2}, {"R1", "P1", 2, 2}, {"R3", "P3", 2, 3}, {"R3", "P3", 1, 3}});
    EXPECT_EQ(run.settings.GetForsightPtNum(), 3);
}

} // namespace

namespace {

// The prism of R2 is lost and the observer goes back to the survey page: F4 still finishes the run, R1's pair alone,
// and the half-set run after it starts afresh, its first target numbered after the back sight.
TEST_F(HalfField, ARunFinishesAfterAnAimingErrorAndTheNextRunStartsAfresh) {
    CheckedStation();
    StartRLRun();
    Do("aim P1\nset \"Point ID\" R1\nkey F1\nexpect \"Point R1 stored\"");
    Do("aim P2\nremove P2\nkey F1\nexpect \"Automatic aiming found no prism.\"\nkey ESC\nexpect \"Point ID: R2\"");
    Do("key F4\nexpect \"The targets are measured. End here?\"\nanswer yes\nexpect \"Set checks\"");
    const StoredSetupT rl = ReadJob().back();
    ExpectRLRun(rl, {{"R1", "P1", 1, 2}, {"R1", "P1", 2, 2}});
    EXPECT_EQ(rl.settings.GetForsightPtNum(), 2);
    Do("target P2 990.000 2075.000 49.200\nkey F5\nanswer yes\nkey F1\nexpect \"== Survey\"");
    Do("aim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"\naim P2\nkey F1\nexpect \"Point H2 stored\"");
    ExpectRun(ReadJob().back(), {{"BS", "BS", 1, 1}, {"H1", "P1", 1, 2}, {"H2", "P2", 1, 3}}, MRV::SetNumber::HalfSet);
}

} // namespace
