// Setting up a station by keys, as the observer does, and what the job and the archive then hold.

#include "Book.h"
#include "Core/Services.h"
#include "Field.h"
#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "Gui/Screen.h"
#include "HFX_Commands.h"
#include "MRV_Application.h"
#include "MRV_JobRecords.h"
#include "MRV_Screens.h"
#include "ZktReader.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::Not;

/// The site of Examples/setup.script, in metres: X north, Y east, H of the axis and the prisms.
struct SiteT {
    // Plain metres in the job's own axes, so the differences to Axis go straight into atan2 and
    // hypot without conversion.
    double x, y, h;
};
// Each expected direction, zenith angle and distance of the first-round test is computed from this
// point, so it has to be the same axis that setup.script gives the instrument. A change in one of
// the two alone makes every comparison there fail.
constexpr SiteT Axis = {1000.000, 2000.000, 51.550};

/// A station with its back sight 100 m north and two detail points, JP_Dravel started on it.
const std::string RadialSite = "station 0 0 1.5\ntarget BS 100 0 1.5\ntarget P1 0 50 1.5\ntarget P2 -60 0 1.5\n"
                               "start 17387\n";

/// From the station page of a radial-shot station: named ST1, its back sight BS stored, on to the radial shots.
const std::string ToRadialShots =
    "set \"Station ID\" ST1\nkey F1\naim BS\nset \"Point ID\" BS\nkey F4\nkey F1\nexpect Survey";

// The identifier is compared with the stored point ID, and the place gives the expected reading.
struct TargetT {
    const char* id;
    SiteT at;
};
// The order is part of the expectation: entry i is compared with the i-th stored observation and
// with foresight number i + 1. The heights lie above and below the axis at 51.550, so a zenith
// angle with the wrong sign shows up. BS is 0.550 above it, P1 0.550 below.
constexpr TargetT Targets[] = {
    {"BS", {1120.000, 2000.000, 52.100}},
    {"P1", {1040.000, 2030.000, 51.000}},
    {"P2", {990.000, 2075.000, 49.200}},
    {"P3", {950.000, 1960.000, 50.300}},
};

/// The circle is oriented to read 0 on the back sight, which lies due north: a reading is the azimuth.
double Azimuth(const SiteT& to) {
    // X points north, so the east difference goes first and the angle runs clockwise from north.
    // For P1 that is atan2(30, 40), about 36.87°.
    const double a = std::atan2(to.y - Axis.y, to.x - Axis.x);
    // atan2 answers between -180° and 180°, while a circle reads from 0° to 360°. P3 lies 50 m
    // south and 40 m west: atan2 gives about -141.34°, and the full turn added makes it 218.66°.
    return a < 0.0 ? a + 2.0 * GEO::Pi : a;
}
// The distance runs in space from the axis to the prism, height difference included. For P1 it is
// the root of 40² + 30² + 0.55², about 50.003 m.
double Slope(const SiteT& to) { return std::hypot(to.x - Axis.x, to.y - Axis.y, to.h - Axis.h); }
// Counted from straight up: a level sight gives 90°, a higher target less and a lower one more. BS
// comes to about 89.74° and P1 to about 90.63°. With the horizontal distance as first argument,
// the result stays between 0° and 180°.
double Zenith(const SiteT& to) { return std::atan2(std::hypot(to.x - Axis.x, to.y - Axis.y), to.h - Axis.h); }

// In metres, like the distances it is the tolerance for.
constexpr double Millimetre = 0.001;

std::string Utf8(const StringC& text) { return text.ToUtf8(); }

// The tests act through Do, which plays the observer's keys, and look into the job or the
// application through Call, which runs a function on the host's thread.
class SetupField : public FieldTest {
protected:
    // Leaves one finished station, ST1, with its four targets in the job and the application
    // ended. Tests that start it a second time build on exactly that.
    void SetUpFirstStation() { Do(ReadExample("setup.script")); }

    /// The records of this application type, oldest first, read on the host's thread.
    std::vector<StoredSetupT> ReadStoredJob(int type = MRV::ApplicationType::Station) {
        // The list is filled through a reference from the lambda and returned right after, which
        // counts on Call coming back only once the lambda has run.
        std::vector<StoredSetupT> found;
        Call([&] { found = ReadJob(type); });
        return found;
    }
};

// Checks the whole chain from the keys of the example script to the records: first the settings of
// the station, then each target's reading and the result stored with it.
TEST_F(SetupField, TheFirstRoundIsStoredAsTheSceneLiesAndTheApplicationEnds) {
    SetUpFirstStation();
    EXPECT_THAT(Screen(), Not(HasSubstr("== Survey")));

    const std::vector<StoredSetupT> stations = ReadStoredJob();
    // A fatal check, since the next lines index into the list.
    ASSERT_EQ(stations.size(), 1U);
    // A station comes with a record of the set-up type beside its own. A station that is given up
    // is moved to that type too, so two here would mean that ST1 was retired and not finished.
    EXPECT_EQ(ReadStoredJob(MRV::ApplicationType::Setup).size(), 1U);
    const StoredSetupT& station = stations[0];
    const MRV::DbMRVApplSettingAccessorC& settings = station.settings;
    EXPECT_EQ(Utf8(settings.GetStationID()), "ST1");
    EXPECT_EQ(Utf8(settings.GetOperator()), "K. Sato");
    EXPECT_EQ(Utf8(settings.GetStationComent()), "Bench mark on the kerb");
    EXPECT_NEAR(settings.GetStationHeight(), 1.550, 1e-9);
    EXPECT_EQ(Utf8(settings.GetJobName()), "setup");
    EXPECT_EQ(settings.GetMeasClass(), MRV::MeasureClassT::Class1);
    EXPECT_EQ(settings.GetHzSets(), 2);
    EXPECT_EQ(settings.GetVSets(), 1);
    EXPECT_EQ(settings.GetSDSets(), 2);
    // Numbering starts at 0 with the first station of a job.
    EXPECT_EQ(settings.GetStationNumber(), 0);
    // The back sight counts as well: BS and the three detail points make four.
    EXPECT_EQ(settings.GetForsightPtNum(), 4);
    EXPECT_EQ(settings.GetShotsNumber(), 2);
    EXPECT_NEAR(settings.GetSdSetTol(), 0.02, 1e-12);
    EXPECT_GT(settings.GetEndTime(), 0.0);
    // Start and end may fall on the same clock value when keys are played this fast, so equality
    // is allowed.
    EXPECT_GE(settings.GetEndTime(), settings.GetStartTime());

    ASSERT_EQ(station.observations.size(), std::size(Targets));
    for (std::size_t i = 0; i < std::size(Targets); ++i) {
        // Expected and stored values are paired by position, which holds because the script
        // observes the targets in the order of the table.
        const TargetT& target = Targets[i];
        const MRV::ObservationT& stored = station.observations[i];
        SCOPED_TRACE(target.id);
        EXPECT_EQ(Utf8(stored.pointId), target.id);
        // The angles may be off by less than one second of arc. At the 120 m of the back sight
        // that is about 0.6 mm across, in keeping with the millimetre allowed for the distance.
        EXPECT_LT(std::abs(SecondsApart(stored.reading.GetHz(), Azimuth(target.at))), 1.0);
        EXPECT_LT(std::abs(SecondsApart(stored.reading.GetV(), Zenith(target.at))), 1.0);
        EXPECT_NEAR(stored.reading.GetSlopeDistance(), Slope(target.at), Millimetre);

        const MRV::DbMRVMeasurementResultAccessorC& result = stored.result;
        // Numbers start at 1 with the back sight, and the detail points follow from 2. The cast
        // gives both sides of the comparison the same type.
        EXPECT_EQ(result.GetForsightNo(), static_cast<short>(i + 1));
        EXPECT_EQ(result.GetSetsNumber(), MRV::SetNumber::First);
        EXPECT_EQ(result.GetMeasStatus(), MRV::MeasureStatusT::Observed);
        EXPECT_EQ(result.GetRemeasNo(), 0);
        EXPECT_EQ(result.GetHalfSetNo(), 0);
        EXPECT_EQ(result.GetRLSetNo(), 0);
        // Expected on the detail points as well as on BS, so this flag doesn't tell the back sight
        // apart in a first round; the foresight number does.
        EXPECT_TRUE(result.GetbBackSight());
        // Two shots were taken on every target; the first is kept beside the stored distance.
        EXPECT_TRUE(result.GetbSD1());
        EXPECT_NEAR(result.GetdSD1(), Slope(target.at), Millimetre);
        EXPECT_FALSE(result.GetManualDistInputFlag());
        EXPECT_EQ(Utf8(result.GetstrOperatorName()), "K. Sato");
    }
    // Index 3 is P3, the last target of the table.
    EXPECT_EQ(Utf8(station.observations[3].result.GetstrCommentC()), "Corner of the wall");
}

// The three cases press the same keys and differ only in the class chosen, so the set number of
// the stored back sight can come from nothing but the class.
TEST_F(SetupField, TheBackSightOfARunIsStoredUnderTheRunsSetNumber) {
    const struct {
        int classItem;
        int setNumber;
    } cases[] = {
        {1, MRV::SetNumber::First},
        {8, MRV::SetNumber::RLSet},
        {9, MRV::SetNumber::HalfSet},
    };
    Do("station 0 0 1.5\ntarget BS 100 0 1.5");
    // Counts the cases so far. It makes each station ID new (R1, R2, R3), so that the question
    // about a station already in the job doesn't come up, and it is also the number of stations
    // expected in the job.
    int station = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classItem);
        // ESC on the station page leads back to the page of steps, where the class page is
        // switched on. The closing F4 with yes finishes the station; left by ESC it would be
        // retired and missing from the count below.
        Do(StringC::Format(
               L"start 17387\nkey ESC\nset Class yes\nkey F1\nchoose Class %d\nkey F1\n"
               L"set \"Station ID\" R%d\nkey F1\nexpect Orientation\n"
               L"aim BS\nset \"Point ID\" BS\nkey F4\nkey F1\nexpect \"Point BS stored\"\nkey F4\nanswer yes",
               c.classItem, ++station)
               .ToUtf8());
        const std::vector<StoredSetupT> stations = ReadStoredJob();
        ASSERT_EQ(stations.size(), static_cast<std::size_t>(station));
        ASSERT_EQ(stations.back().observations.size(), 1U);
        const MRV::DbMRVMeasurementResultAccessorC& result = stations.back().observations[0].result;
        EXPECT_EQ(result.GetSetsNumber(), c.setNumber);
        EXPECT_EQ(result.GetForsightNo(), MRV::BackSightNo);
    }
}

// Both answers are tried: no must leave the survey as it was, so that ESC can ask a second time,
// and yes ends the application.
TEST_F(SetupField, LeavingTheRadialShotsUnfinishedAsksAndThenRetiresTheStation) {
    // ToRadialShots ends without a line break, so the text after it has to open with one.
    // Otherwise "key ESC" would run on in the line of "expect Survey".
    Do(R"(station 0 0 1.5
target BS 100 0 1.5
start 17387
)" + ToRadialShots +
       R"(
key ESC)");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), HasSubstr("Unfinished observations are discarded."));
    Do("answer no\nexpect Survey\nkey ESC\nanswer yes");
    EXPECT_THAT(Screen(), Not(HasSubstr("== Survey")));
    EXPECT_TRUE(ReadStoredJob().empty());
    // Two records: the set-up record that came with the station, and the station itself, which was
    // moved to this type.
    EXPECT_EQ(ReadStoredJob(MRV::ApplicationType::Setup).size(), 2U);
}

// On the radial shots F2 measures a distance, F3 stores what was measured, and F1 does both in
// one. The test turns the telescope between F2 and F3, so the distance of 50 m must not be stored
// with the direction to P2.
TEST_F(SetupField, ADistanceTakenAtOnePrismIsNotStoredWithTheAnglesOfAnother) {
    // Measured at P1 (50 m east), the telescope then turned to P2 (60 m south): no distance waits there.
    Do(RadialSite + ToRadialShots + R"(
aim P1
set "Point ID" P1
key F2
expect "Slope distance: 50.000"
aim P2
key F3
expect "Measure a distance first."
answer ok)");
    EXPECT_THAT(Screen(), Not(HasSubstr("Point P1 stored")));
    std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_EQ(stations[0].observations.size(), 1U) << "the back sight alone";
    // Measured where it points, it is stored with the distance and the angles of that one pointing, both shots kept.
    Do(R"(set "Point ID" P2
key F2
key F3
expect "Point P2 stored"
key F4
answer yes)");
    stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    ASSERT_EQ(stations[0].observations.size(), 2U);
    const MRV::ObservationT& p2 = stations[0].observations[1];
    EXPECT_EQ(Utf8(p2.pointId), "P2");
    // The refused F3 used up no number: after the back sight with 1, P2 takes 2.
    EXPECT_EQ(p2.result.GetForsightNo(), 2);
    // P2 stands at -60, 0 from the station, due south, and the circle reads 0 on the back sight in
    // the north: half a circle.
    EXPECT_LT(std::abs(SecondsApart(p2.reading.GetHz(), GEO::Pi)), 1.0);
    EXPECT_NEAR(p2.reading.GetSlopeDistance(), 60.0, Millimetre);
    EXPECT_TRUE(p2.result.GetbSD1());
    EXPECT_NEAR(p2.result.GetdSD1(), 60.0, Millimetre);
    EXPECT_EQ(stations[0].settings.GetForsightPtNum(), 2);
}

TEST_F(SetupField, ASecondStartFindsItsConfigurationAndProposesTheLastPointAsStation) {
    SetUpFirstStation();
    // The restart between the two starts makes sure that the second one finds its values in what
    // was saved, not in memory.
    Restart();
    Do("start 17387\nexpect Station");
    EXPECT_EQ(Value("Operator"), "K. Sato");
    EXPECT_EQ(Value("Comment"), "Bench mark on the kerb");
    // The proposal is the last point that the first round stored, P3, and not the station ST1.
    EXPECT_EQ(Value("Station ID"), "P3");
}

TEST_F(SetupField, ADamagedArchiveGivesTheDefaultsWholeAndSaysSo) {
    SetUpFirstStation();
    // Halving the file leaves a beginning that can still be read. That is the hard case: the
    // values in it must be refused together with the missing ones, and the observer told.
    Restart([this] {
        const std::filesystem::path archive = DataFolder() / "config" / "17387.archive";
        // Inside the lambda a failed ASSERT leaves only the lambda; the test itself goes on after
        // Restart.
        ASSERT_TRUE(std::filesystem::exists(archive));
        std::filesystem::resize_file(archive, std::filesystem::file_size(archive) / 2);
    });
    Do("start 17387");
    ASSERT_TRUE(IsBoxOpen());
    Do("answer ok\nexpect Station");
    // Nothing of the half that could still be read is taken.
    EXPECT_EQ(Value("Operator"), "");
    EXPECT_EQ(Value("Station ID"), "");
    EXPECT_EQ(Value("Distance sets"), "2");
}

/// Makes a file refuse every write, also through the handles already open, as a card that has gone bad does. Undone
/// when it goes out of scope.
class WriteProtectionC {
public:
    // m_on keeps whether the flag was really set. The file has to exist by now: one that can't be
    // opened, or a file system that refuses the flag, leaves it false, and the tests ask IsOn and
    // skip.
    explicit WriteProtectionC(std::filesystem::path file) : m_file(std::move(file)) { m_on = Set(true); }
    // A failed ASSERT returns from the test before it comes to its own Lift. Without this the file
    // would stay immutable, and Linux refuses to delete such a file too.
    ~WriteProtectionC() { Lift(); }
    bool IsOn() const { return m_on; }
    // May be called more than once: after a success m_on is false and the destructor has nothing
    // left to do. If the flag couldn't be cleared, m_on stays true and the next call tries again.
    void Lift() {
        if (m_on) {
            m_on = !Set(false);
        }
    }

private:
    bool Set(bool on) const {
        // Opened for reading, which is enough for both ioctl calls. An immutable file can't be
        // opened for writing, so with any other mode the flag could be set but not cleared again.
        const int fd = open(m_file.c_str(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        // The flags are read first, so that only the immutable bit changes and the file's other
        // attributes are kept. If reading fails, the write below is skipped, since it would put
        // flags built from 0 in their place.
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        // The flag belongs to the file and not to this descriptor, so it stays in force after the
        // close.
        close(fd);
        return done;
    }

    std::filesystem::path m_file;
    bool m_on = false;
};

// ST1 is entered and given up first, so that the job file exists before it is protected and
// already holds records that must come through unchanged. Then ST2 fails to be written, and the
// same ST2 succeeds once the protection is lifted.
TEST_F(SetupField, ANewStationWhoseRecordsCantBeWrittenStopsWithNothingChanged) {
    Do(R"(job bad
start 17387
set Operator "K. Sato"
set "Station ID" ST1
key F1
expect Orientation
key ESC
expect "== Station")");
    WriteProtectionC protection(DataFolder() / "internal" / "job" / "bad.sqlite");
    // Setting the flag needs a file system that knows it and the privilege to use it. Without them
    // the test would prove nothing, so it is skipped and not failed.
    if (!protection.IsOn()) {
        GTEST_SKIP() << "this file system can't make a file refuse writes";
    }
    Do(R"(set "Station ID" ST2
key F1)");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), HasSubstr("-- notice:"));
    Do("answer ok\nexpect \"== Station\"");
    EXPECT_FALSE(IsBoxOpen());
    // Exactly one assertion is expected, the one from MRV_BeginPanel. A second one would mean that
    // the application went on after the first write had failed.
    EXPECT_THAT(TakeAssertions(),
                testing::ElementsAre(testing::AllOf(HasSubstr("false"), HasSubstr("MRV_BeginPanel"))));
    protection.Lift();

    // ST1, given up on its orientation, is retired beside its set-up record; ST2 left nothing.
    std::vector<StoredSetupT> stations = ReadStoredJob();
    EXPECT_TRUE(stations.empty());
    const std::vector<StoredSetupT> retired = ReadStoredJob(MRV::ApplicationType::Setup);
    // ST1's set-up record and ST1 itself. A record begun for ST2 under this type would make it
    // three.
    ASSERT_EQ(retired.size(), 2U);
    EXPECT_EQ(Utf8(retired[0].settings.GetStationID()), "ST1");
    EXPECT_EQ(Utf8(retired[0].settings.GetOperator()), "K. Sato");

    // Once the job takes writes again, the station is set up as if nothing had happened.
    Do("key F1\nexpect Orientation");
    stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_EQ(Utf8(stations[0].settings.GetStationID()), "ST2");
    EXPECT_EQ(Utf8(stations[0].settings.GetOperator()), "K. Sato");
    // ST1 was given up and doesn't count, so ST2 is the first station of the job and takes number
    // 0.
    EXPECT_EQ(stations[0].settings.GetStationNumber(), 0);
    // The two records that ST1 left and the new set-up record of ST2.
    EXPECT_EQ(ReadStoredJob(MRV::ApplicationType::Setup).size(), 3U);
}

// The protection is put on after the back sight is stored, so the write that fails is the one that
// closes the round. The observer must come back to the survey page and be able to finish with the
// same keys.
TEST_F(SetupField, FinishingTheRoundWhileItsSettingsCantBeWrittenKeepsTheRoundOpen) {
    Do(R"(job bad
station 0 0 1.5
target BS 100 0 1.5
start 17387
)" + ToRadialShots);
    WriteProtectionC protection(DataFolder() / "internal" / "job" / "bad.sqlite");
    if (!protection.IsOn()) {
        GTEST_SKIP() << "this file system can't make a file refuse writes";
    }
    Do("key F4\nanswer yes");
    ASSERT_TRUE(IsBoxOpen());
    Do("answer ok\nexpect Survey");
    EXPECT_THAT(TakeAssertions(), testing::ElementsAre(HasSubstr("false")));
    protection.Lift();

    Do("key F4\nanswer yes");
    EXPECT_THAT(Screen(), Not(HasSubstr("== Survey")));
    const std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    // The back sight is the only target of this round, and the failed attempt didn't count it
    // twice.
    EXPECT_EQ(stations[0].settings.GetForsightPtNum(), 1);
}

// F4 is pressed with no station or target in the scene and nothing aimed at. The notice must leave
// the observer on the orientation page.
TEST_F(SetupField, AnOrientationThatTheInstrumentRefusesIsReported) {
    Do(R"(start 17387
set "Station ID" ST1
key F1
expect Orientation
key F4)");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), HasSubstr("The circle could not be oriented."));
    Do("answer ok\nexpect Orientation");
}

TEST_F(SetupField, AStationThatIsInTheJobIsTakenOnlyWhenTheObserverSaysSo) {
    SetUpFirstStation();
    Do(R"(start 17387
set "Station ID" ST1
key F1)");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), HasSubstr("This station is already in the job"));
    // After no, the station page still holds ST1, so a bare F1 is enough below to bring up the
    // same question again.
    Do("answer no\nexpect Station");
    EXPECT_EQ(ReadStoredJob().size(), 1U);
    Do("key F1\nanswer yes\nexpect Orientation");
    const std::vector<StoredSetupT> stations = ReadStoredJob();
    // The second ST1 is a record of its own; the first one is neither replaced nor extended.
    ASSERT_EQ(stations.size(), 2U);
    // The same station is numbered as it was.
    EXPECT_EQ(stations[1].settings.GetStationNumber(), stations[0].settings.GetStationNumber());
}

TEST_F(SetupField, AStationGivenUpOnTheOrientationLeavesNoRecordAndIsSetUpAgainWithoutAsking) {
    MRV::SetsApplicationC* application = nullptr;
    // Started from code and not by the "start" command, to keep a pointer into the running
    // application. The host owns it after the move; the raw pointer is good only while the
    // application runs and is used only inside Call.
    Call([&] {
        auto started = std::make_unique<MRV::SetsApplicationC>();
        application = started.get();
        ASSERT_TRUE(HOST::Screen::StartApplication(std::move(started)));
    });
    // Reads the station ID from the configuration itself, since the page would show what was typed
    // even if the configuration had not been put back.
    const auto configuredStation = [&] {
        std::string id;
        Call([&] { id = Utf8(application->GetSetsModel()->GetConfigModel()->strStationID); });
        return id;
    };
    Do(R"(station 0 0 1.5
target BS 100 0 1.5
set "Station ID" ST1
set "Instrument height" 1.600
key F1
expect Orientation
aim BS
set "Point ID" BS
key F4
key ESC
expect "== Station")");
    EXPECT_TRUE(ReadStoredJob().empty());
    // Its record is retired beside the set-up record, not left among the stations.
    EXPECT_EQ(ReadStoredJob(MRV::ApplicationType::Setup).size(), 2U);
    // The configuration names the station as it did before this one was entered: none.
    EXPECT_EQ(configuredStation(), "");

    Do(OrientOnBackSight + "expect Survey\nkey F4\nanswer yes");
    const std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_EQ(Utf8(stations[0].settings.GetStationID()), "ST1");
    // The station given up before took no number with it, so this one is still the first.
    EXPECT_EQ(stations[0].settings.GetStationNumber(), 0);
    EXPECT_NEAR(stations[0].settings.GetStationHeight(), 1.600, 1e-9);
    ASSERT_EQ(stations[0].observations.size(), 1U);
    EXPECT_EQ(Utf8(stations[0].observations[0].pointId), "BS");
}

// Set-ups are written into the job as the field software would leave them, each newer than the
// last, and after each one the orientation is entered afresh. Three cases are covered: a back
// sight read in face I, one never observed, and one read in face II.
TEST_F(SetupField, TheOrientationTakesTheBackSightOfTheFieldSoftwaresOwnSetUp) {
    MRV::SetsApplicationC* application = nullptr;
    Call([&] {
        auto started = std::make_unique<MRV::SetsApplicationC>();
        application = started.get();
        ASSERT_TRUE(HOST::Screen::StartApplication(std::move(started)));
    });
    // 123°45'06", in radians about 2.16. It is an odd value on purpose of the check: neither a
    // default of 0 nor a quarter circle can pass for it.
    const double backSight = Dms(123, 45, 6);
    // Adds a survey application of the given type to the job. With `observed` it gets a reading to
    // BS, otherwise just a set-up point without one. In both cases the coordinate class
    // MeasuredInSetup ties the point to the set-up.
    const auto hostSetup = [&](int type, bool observed, bool inFaceII = false) {
        Call([&] {
            MRV::InJob(MRV::OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
                const ODM::DbApplicationRefC setup =
                    database.AddApplication(L"Setup", ODM::ApplicationKindT::Survey, type);
                if (observed) {
                    SDI::QVRMeasDataC reading;
                    // In face II the circle reads half a turn more and the zenith angle counts on
                    // the other side: 123°45'06" and 90° become 303°45'06" and 270°.
                    reading.SetHz(inFaceII ? backSight + GEO::Pi : backSight);
                    reading.SetV(inFaceII ? Dms(270) : Dms(90));
                    const ODM::DbQVRMeasurementRefC measurement =
                        database.AddMeasurement(setup, L"BS", reading, {}, GUI::GetCurrentDateTime());
                    measurement->GetTechnicalPoint()->SetCoordinateClass(SDI::CoordinateClassT::MeasuredInSetup);
                    // Leaves the lambda given to InJob, so that an observed set-up doesn't also
                    // get the unobserved point BS2.
                    return;
                }
                // Its set-up point, but no observation on it.
                ODM::DbPointRefC point = database.AddPoint();
                point->SetId(L"BS2");
                const ODM::DbTechnicalPointRefC technical = database.AddTechnicalPoint();
                technical->SetPoint(point);
                technical->SetApplication(setup);
                technical->SetCoordinateClass(SDI::CoordinateClassT::MeasuredInSetup);
            });
        });
    };
    const auto orientation = [&] {
        // No direction in this test is negative, so -1 coming back means that the angle was not
        // read.
        double angle = -1.0;
        Call([&] { angle = application->GetSetsModel()->GetOrientAngle(); });
        return angle;
    };

    hostSetup(10071, true);
    Do("set \"Station ID\" ST1\nkey F1\nexpect Orientation");
    EXPECT_NEAR(orientation(), backSight, 1e-12);

    // A newer set-up whose back sight was never observed: reported, and the orientation stays.
    hostSetup(10075, false);
    // ESC gives up the station and F1 enters it anew, which makes the orientation look for the
    // newest set-up again.
    Do("key ESC\nexpect \"== Station\"\nkey F1\nexpect Orientation");
    EXPECT_THAT(TakeAssertions(), testing::ElementsAre(testing::AllOf(HasSubstr("false"), HasSubstr("MRV_SetHz"))));
    // The value taken from the first set-up must survive the failed lookup and not fall back to 0.
    EXPECT_NEAR(orientation(), backSight, 1e-12);

    // A newer one whose back sight was read in face II: the orientation is the direction as face I reads it.
    hostSetup(10072, true, true);
    Do("key ESC\nexpect \"== Station\"\nkey F1\nexpect Orientation");
    // Half a circle was added for face II and has to be taken off again, which costs some
    // rounding. The wider 1e-9 rad is still only about 0.0002 seconds of arc.
    EXPECT_NEAR(orientation(), backSight, 1e-9);
}

// P12 and P012 are two different points although their numbers are equal. The series follows the
// wider one and keeps its leading zero: after P012 comes P013, not P13.
TEST_F(SetupField, AWiderNumberStartsTheSeriesThatTheRadialShotsPropose) {
    Do(RadialSite + ToRadialShots +
       R"(
aim P1
set "Point ID" P12
key F1
expect "Point P12 stored"
aim P2
set "Point ID" P012
key F1
expect "Point P012 stored"
choose Series 1)");
    EXPECT_EQ(Value("Point ID"), "P013");
    Do("key F4\nanswer yes");
    const std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    ASSERT_EQ(stations[0].observations.size(), 3U);
    EXPECT_EQ(Utf8(stations[0].observations[1].pointId), "P12");
    EXPECT_EQ(Utf8(stations[0].observations[2].pointId), "P012");
}

// A count of sets reads "1x", "2x", "3x": one wording that is right after every number and fits the columns.
TEST_F(SetupField, TheClassPageCountsItsSetsSoThatEveryNumberReadsRight) {
    Do(R"script(start 17387
key ESC
set Class yes
key F1
expect "== Class"
choose Class 7
expect "Hz sets: 3x"
choose Class 6
expect "Hz sets: 2x"
choose Class 5
expect "Hz sets: 1x")script");
}

// The settings record's trace shows a new station's values written key by key, in one fixed order.
TEST_F(SetupField, ANewStationWritesItsSettingsKeyByKeyInItsOrder) {
    // Shared with the sink, which outlives this test should a step of it fail.
    const auto setters = std::make_shared<std::vector<std::string>>();
    // The lambda holds its own share of the list, which keeps it alive for as long as the sink is
    // set.
    Call([setters] {
        HOST::SetTraceSink([setters](const std::string& line) {
            const std::string prefix = "DbMRVApplSettingAccessorC::";
            if (line.starts_with(prefix + "Set")) {
                // Keeps the bare method name: from a line that begins
                // "DbMRVApplSettingAccessorC::SetOperator(" the part between the prefix and the
                // bracket, "SetOperator".
                setters->push_back(line.substr(prefix.size(), line.find('(') - prefix.size()));
            }
        });
    });
    Do("start 17387\nset Operator \"K. Sato\"\nset \"Station ID\" ST1\nkey F1\nexpect Orientation");
    // The sink is taken off before the list is read here, so the host's thread can't add to it
    // meanwhile.
    Call([] { HOST::SetTraceSink({}); });
    const std::vector<std::string> written = {
        "SetStationComent", "SetOperator",   "SetZKTVersion",  "SetStationHeight", "SetStationID",
        "SetSdHalfSetTol",  "SetBaikakuTol", "SetJobName",     "SetHzSets",        "SetVSets",
        "SetSDSets",        "SetKakusaTol",  "SetMeasMode",    "SetMeasType",      "SetMeasClass",
        "SetStationOffset", "SetVKakusaTol", "SetShotsNumber", "SetStartTime",     "SetStationNumber"};
    // std::search wants the names as one unbroken run. Setters may be called before and after it,
    // but one in between, one left out or two exchanged make the test fail.
    EXPECT_NE(std::search(setters->begin(), setters->end(), written.begin(), written.end()), setters->end())
        << testing::PrintToString(*setters);
}

// The check has to come before the records are begun, so that a refused station leaves nothing to
// retire.
TEST_F(SetupField, AStationWithoutIdentifierIsRefusedWithNothingStored) {
    Do("start 17387\nkey F1");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), HasSubstr("Enter the station ID."));
    Do("answer ok\nexpect Station");
    EXPECT_TRUE(ReadStoredJob().empty());
}

TEST_F(SetupField, TheWizardExampleReachesEveryStepAndLeavesTheChosenClassInTheStation) {
    Do(ReadExample("wizard.script"));
    const std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    const MRV::DbMRVApplSettingAccessorC& settings = stations[0].settings;
    EXPECT_EQ(settings.GetMeasClass(), MRV::MeasureClassT::TwoSets);
    EXPECT_EQ(settings.GetHzSets(), 2);
    // 60 seconds of arc, stored in radians: about 0.00029.
    EXPECT_NEAR(settings.GetBaikakuTol(), 60 * GEO::ArcSecond, 1e-12);
    EXPECT_NEAR(settings.GetStationHeight(), 1.650, 1e-9);
    EXPECT_EQ(Utf8(settings.GetStationID()), "W1");
}

TEST_F(SetupField, EveryStepCanBeLeftBackwardsDownToTheWayOut) {
    // With every step switched on, F1 leads from the last settings to the class and from there
    // straight to the station page. The way back must pass over the same steps.
    Do(R"(start 17387
expect Station
key ESC
expect "Set-up steps"
set "Last settings" yes
set Class yes
set Tolerances yes
set Atmosphere yes
set Station yes
key F1
expect "Last settings"
expect "Class 1"
key F1
expect "== Class"
key F1
expect "== Station")");
    // Back from the station page: the atmosphere and tolerance steps never had a screen and are passed over.
    Do("key ESC\nexpect \"== Class\"");
    Do("key ESC\nexpect \"Last settings\"");
    Do("key ESC\nexpect \"Set-up steps\"");
    // The page of steps is the first one, so ESC here ends the application.
    Do("key ESC");
    EXPECT_THAT(Screen(), Not(HasSubstr("Set-up steps")));
}

// SHIFT+F6 quits a set-up step: it asks, stays on no, and on yes leaves the step as Esc does, with nothing stored.
// Where it would do nothing, on the orientation, it is not offered.
TEST_F(SetupField, QuitOnASetUpStepAsksAndLeavesItAsEscDoes) {
    Do("start 17387\nkey ESC\nset Class yes\nkey F1\nexpect \"== Class\"");
    // Read from the page and not written into the test, so that the comparison below holds
    // whichever class is configured at the start.
    const std::string configured = Value("Class");
    Do("choose Class 5\nkey SHIFT+F6");
    ASSERT_TRUE(IsBoxOpen());
    Do("answer no\nexpect \"== Class\"\nkey SHIFT+F6\nanswer yes\nexpect \"Set-up steps\"");
    // The class chosen before Quit was not stored.
    Do("key F1\nexpect \"== Class\"");
    EXPECT_EQ(Value("Class"), configured);

    // The atmosphere as a step goes back to the steps before it, here the page of steps.
    Do("key ESC\nexpect \"Set-up steps\"\nset Class no\nset Atmosphere yes\nkey F1\nexpect Atmosphere\nkey SHIFT+F6");
    ASSERT_TRUE(IsBoxOpen());
    Do("answer yes\nexpect \"Set-up steps\"");

    Do("set Atmosphere no\nset Station yes\nkey F1\nset \"Station ID\" Q1\nkey F1\nexpect Orientation");
    EXPECT_FALSE(Offers("SHIFT+F6"));
}

TEST_F(SetupField, TheAtmosphereOpenedByItsKeyReturnsToTheStationPageAndItsAirReachesTheRecords) {
    // ESC first shows the way back without a change. On the second visit F5 puts 12.0 and 1013
    // back over the typed 20.0; only the values typed after that and accepted with F1 may reach
    // the record.
    Do(R"(station 0 0 1.5
target BS 100 0 1.5
start 17387
set "Station ID" ST9
key F5
expect Atmosphere
key ESC
expect "== Station"
key F5
set Temp. 20.0
key F5
expect "Temp.: 12.0"
expect "Pressure: 1013."
set Temp. 20.0
set Pressure 1000.0
choose Weather 2
key F1
expect "== Station"
key F1
expect Orientation
aim BS
set "Point ID" BS
key F4
key F1
expect Survey
key F4
answer yes)");
    const std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    ASSERT_EQ(stations[0].observations.size(), 1U);
    // The temperature and pressure typed on the page stand third and fourth. What follows them in
    // the text is left open.
    EXPECT_THAT(stations[0].observations[0].result.GetstrGroupC().ToUtf8(), testing::StartsWith("2,1,20.0,1000.0,"));
}

TEST_F(SetupField, EachClassStoresItsOwnSetCountsAndTolerances) {
    // Stands for "no tolerance", which is what class 9 stores. It is a marker and not an angle.
    constexpr double None = -99999.0;
    const struct {
        int classItem;
        const char* measure;
        MRV::MeasureClassT stored;
        int hzSets, vSets;
        double doubleAngle, difference, vertical; // seconds of arc
    } cases[] = {
        {1, "Hz V SD", MRV::MeasureClassT::Class1, 2, 1, 15, 8, 10},
        {2, "Hz V SD", MRV::MeasureClassT::Class2, 3, 1, 30, 20, 30},
        {6, "Hz V SD", MRV::MeasureClassT::TwoSets, 2, 1, 60, 40, 60},
        // One vertical set measured alone needs a single round.
        {7, "V", MRV::MeasureClassT::ThreeSets, 1, 1, 60, 40, 60},
        {9, "Hz V SD", MRV::MeasureClassT::HalfSet, 1, 1, None, None, None},
    };
    // Turns a stored tolerance from radians into the seconds of the table, but hands the marker
    // through unchanged; divided by an arc second it would no longer match.
    const auto seconds = [](double radians) { return radians == None ? None : radians / GEO::ArcSecond; };
    int station = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classItem);
        Do(StringC::Format(L"start 17387\nkey ESC\nset Class yes\nkey F1\nchoose Class %d\nset Measure \"%s\"\nkey F1\n"
                           L"set \"Station ID\" C%d\nkey F1\nexpect Orientation",
                           c.classItem, StringC(c.measure), ++station)
               .ToUtf8());
        const std::vector<StoredSetupT> stations = ReadStoredJob();
        // The station before was given up on its orientation.
        ASSERT_EQ(stations.size(), 1U);
        // Four pages back: orientation, station, class, and out from the page of steps. The
        // records were read before this, because the first ESC retires the station.
        Do("key ESC\nkey ESC\nkey ESC\nkey ESC");
        const MRV::DbMRVApplSettingAccessorC& settings = stations.back().settings;
        EXPECT_EQ(settings.GetMeasClass(), c.stored);
        // Class 7 with V alone shows that the count depends on what is measured too: it stores one
        // set where the class by name has three.
        EXPECT_EQ(settings.GetHzSets(), c.hzSets);
        EXPECT_EQ(settings.GetVSets(), c.vSets);
        EXPECT_EQ(settings.GetSDSets(), 2);
        EXPECT_NEAR(seconds(settings.GetBaikakuTol()), c.doubleAngle, 1e-6);
        EXPECT_NEAR(seconds(settings.GetKakusaTol()), c.difference, 1e-6);
        EXPECT_NEAR(seconds(settings.GetVKakusaTol()), c.vertical, 1e-6);
        EXPECT_NEAR(settings.GetSdHalfSetTol(), 0.02, 1e-12);
    }
}

// One distance set, or one shot a target for class 9, chosen on the class page after the station page was first
// shown: the station page then shows it, and the station is observed, stored and exported with it.
TEST_F(SetupField, OneDistanceSetOrOneShotChosenOnTheClassPageIsWhatTheStationIsStoredAndExportedWith) {
    const struct {
        int classItem;
        const char* countLine;
        MRV::MeasureClassT stored;
    } cases[] = {
        {5, "Distance sets", MRV::MeasureClassT::OneSet},    {6, "Distance sets", MRV::MeasureClassT::TwoSets},
        {7, "Distance sets", MRV::MeasureClassT::ThreeSets}, {8, "Distance sets", MRV::MeasureClassT::RLSet},
        {9, "Shots", MRV::MeasureClassT::HalfSet},
    };
    Do("station 0 0 1.5\ntarget BS 100 0 1.5");
    int station = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classItem);
        // The station page is waited for before the class is changed, so that it has already been
        // shown with the old count. A page that kept its first values would show in the next
        // check.
        Do(StringC::Format(L"start 17387\nexpect \"== Station\"\nkey ESC\nset Class yes\nkey F1\nchoose Class %d\n"
                           L"choose \"%s\" 1\nkey F1\nexpect \"== Station\"",
                           c.classItem, StringC(c.countLine))
               .ToUtf8());
        // For class 9 the choice is made under "Shots", yet the station page shows it under the
        // same "Distance sets" as for the others.
        EXPECT_EQ(Value("Distance sets"), "1");
        // Finished with F4 and yes, so that each station stays in the job and can be exported at
        // the end.
        Do(StringC::Format(L"set \"Station ID\" S%d\nkey F1\nexpect Orientation\naim BS\nset \"Point ID\" BS\nkey F4\n"
                           L"key F1\nexpect \"Point BS stored\"\nkey F4\nanswer yes",
                           ++station)
               .ToUtf8());
    }

    const std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].classItem);
        const MRV::DbMRVApplSettingAccessorC& settings = stations[i].settings;
        EXPECT_EQ(settings.GetMeasClass(), cases[i].stored);
        EXPECT_EQ(settings.GetSDSets(), 1);
        EXPECT_EQ(settings.GetShotsNumber(), 1);
        // The back sight was measured with one shot: no first shot is kept beside its distance.
        ASSERT_EQ(stations[i].observations.size(), 1U);
        EXPECT_FALSE(stations[i].observations[0].result.GetbSD1());
    }

    // Exported, each station's D line counts one shot a target for its one target, the back sight.
    Do("start 14058\nexpect \"Export to ZKT\"\nkey F1");
    // Keeps only the fields of the D lines, one for each station, in the order of the file.
    std::vector<std::vector<std::string>> dLines;
    for (const ZktLineT& line : ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "default.ZKT").string()))) {
        if (line.kind == "D") {
            dLines.push_back(line.fields);
        }
    }
    ASSERT_EQ(dLines.size(), std::size(cases));
    for (std::size_t i = 0; i < dLines.size(); ++i) {
        ASSERT_GE(dLines[i].size(), 5U);
        // The lines come in the order in which the stations were set up, S1 to S5, which ties each
        // one to its case.
        EXPECT_EQ(dLines[i][0], "S" + std::to_string(i + 1));
        EXPECT_EQ(dLines[i][4], "9911001") << dLines[i][0];
    }
}

// An instrument without the motor is pointed by hand: its stations are stored with the type they are measured with.
TEST_F(SetupField, WithoutTheMotorTheFirstStationIsStoredAsMeasuredByHand) {
    // The motor is taken away before the start, so the class page already proposes "Hand" and the
    // test chooses no type itself.
    Do(R"(instrument motor no
start 17387
key ESC
set Class yes
key F1
expect "Type: Hand"
key F1
set "Station ID" H1
key F1
expect Orientation)");
    const std::vector<StoredSetupT> stations = ReadStoredJob();
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_EQ(stations[0].settings.GetMeasType(), MRV::MeasureTypeT::Manual);
}

// Each case takes two starts: the first stores a class and a type with a station, the second opens
// the last settings alone and shows them.
TEST_F(SetupField, TheLastSettingsKeepEachValueApartFromTheLabelBesideIt) {
    const struct {
        int classItem, typeItem;
        const char* type;
        const char* hzSets;
    } cases[] = {
        {1, 1, "Auto", "2x"},
        {5, 2, "Semi", "1x"},
        {6, 3, "Hand", "2x"},
    };
    int station = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classItem);
        // The page of steps may come up with the choices of the round before, so the step that
        // isn't wanted is switched off each time and not merely left alone.
        Do(StringC::Format(
               L"start 17387\nkey ESC\nset \"Last settings\" no\nset Class yes\nkey F1\nchoose Class %d\n"
               L"choose Type %d\nkey F1\nset \"Station ID\" L%d\nkey F1\nexpect Orientation\n"
               L"key ESC\nkey ESC\nkey ESC\nkey ESC\n"
               L"start 17387\nkey ESC\nset Class no\nset \"Last settings\" yes\nkey F1\nexpect \"== Last settings\"",
               c.classItem, c.typeItem, ++station)
               .ToUtf8());
        const std::string page = Screen();
        // The space at the end belongs to the check: a value that fills its column up to the next
        // label would lack it.
        EXPECT_THAT(page, HasSubstr(std::string("Type       : ") + c.type + " "));
        EXPECT_THAT(page, HasSubstr(std::string("Hz sets    : ") + c.hzSets + " "));
        EXPECT_THAT(page, HasSubstr("V sets     : 1x "));
        // The observer reads two columns: a value that runs into the next label can't be read.
        for (const char* label : {"Temp. :", "Press :", "Dbl angle:", "Obs. diff:", "V:", "Faces:", "Shots:"}) {
            const std::size_t at = page.find(label);
            ASSERT_NE(at, std::string::npos) << label;
            // The character just before a label must be a blank, which holds only if the value to
            // its left ended in time.
            EXPECT_EQ(page[at - 1], ' ') << label;
        }
        // Back from the last settings to the page of steps, then out, so that the next case can
        // start again.
        Do("key ESC\nkey ESC");
    }
}

// The last settings show a tolerance in whole seconds and millimetres with the fraction cut off: 15.9" is shown as
// 15", never as a looser 16"; a whole 27", which comes back from radians a hair below 27, stays 27.
TEST_F(SetupField, TolerancesOfAFreeClassAreStoredAndShownInWholeUnitsCutOff) {
    // Angles are typed as degrees, then minutes and seconds in the decimals: 0.0027 is 27" and
    // 0.00159 is 15.9". The two-shot tolerance is in metres, so 0.0159 is 15.9 mm and must show as
    // 15.
    Do(R"(start 17387
key ESC
set Class yes
key F1
choose Class 6
key F1
expect "== Station"
key ESC
key ESC
set Class no
set Tolerances yes
key F1
expect Tolerances
set "Double angle" 0.0027
set Difference 0.00159
set "Two shots" 0.0159
key F1
expect "== Station")");
    // After the restart the tolerances have gone to radians, into the archive and back, which is
    // where a whole 27" can come out a hair short.
    Restart();
    Do(R"(start 17387
key ESC
set Tolerances no
set "Last settings" yes
key F1
expect "Dbl angle: 27"
expect "Obs. diff: 15"
expect " Shots:15mm")");
}

TEST_F(SetupField, CoordinateModeWithTheStationStepKeepsItsFlagAndOrientsOnTheControlPoints) {
    // BS lies 120 m north and 120 m east of ST1, hence 45°. Typing the point ID is enough to show
    // the direction: it comes from the control points, with nothing aimed at or measured.
    Do(R"(station 1000 2000 51.55
job coords
control ST1 1000 2000 50
control BS 1120 2120 50
target BS 1120 2120 51.55
start 17387
key ESC
set "From control points" yes
set Station yes
key F1
expect "== Station"
set "Station ID" ST1
key F1
expect Orientation
set "Point ID" BS
expect "Direction: 45°00'00")");
}

/// Stands in for the half-set survey, which the table ends from.
class SurveyStandInC : public GUI::ControllerC {
public:
    // One page with a title of its own, by which the test can tell on the screen whether this
    // controller is still active.
    SurveyStandInC() { AddDialog(0, std::make_unique<GUI::StandardDialogC>())->SetTitle(L"Stand-in"); }
};

// The question belongs to the way out of the half-set survey, not to its pages, so a controller
// that does nothing but close is enough to bring it up.
TEST_F(SetupField, QuittingTheHalfSetSurveyAsksBeforeItDeletesTheStationsObservations) {
    MRV::SetsApplicationC* application = nullptr;
    Call([&] {
        auto started = std::make_unique<MRV::SetsApplicationC>();
        application = started.get();
        ASSERT_TRUE(HOST::Screen::StartApplication(std::move(started)));
    });
    Do(R"(station 0 0 1.5
target BS 100 0 1.5
)" + ToRadialShots);
    Call([&] {
        // Put in under the half-set survey's own number, so that the application treats its
        // closing as the end of that survey.
        application->AddController(MRV::Controller::HalfSurvey, std::make_unique<SurveyStandInC>());
        application->SetActiveController(MRV::Controller::HalfSurvey);
    });
    const auto quit = [&] {
        // Closed with Quit from outside, on the host's thread, in place of a key on the page.
        Call([&] { application->GetController(MRV::Controller::HalfSurvey)->CloseController(MRV::Exit::Quit); });
    };
    quit();
    ASSERT_TRUE(IsBoxOpen());
    Do("answer no\nexpect Stand-in");
    ASSERT_EQ(ReadStoredJob().size(), 1U);
    EXPECT_EQ(ReadStoredJob()[0].observations.size(), 1U);

    quit();
    Do("answer yes");
    EXPECT_THAT(Screen(), Not(HasSubstr("Stand-in")));
    // Unlike a round of radial shots left unfinished, the station itself stays in the job; only
    // its observations are gone.
    ASSERT_EQ(ReadStoredJob().size(), 1U);
    EXPECT_TRUE(ReadStoredJob()[0].observations.empty());
}

TEST_F(SetupField, ThePageOfStepsLeadsToTheStoredDataAndBack) {
    SetUpFirstStation();
    Do(R"(start 17387
key ESC
expect "F4=Data"
key F4
expect "Measured data"
expect "Station: ST1"
key ESC
expect "Set-up steps")");
}

TEST_F(SetupField, TheDisplayMaskPageChangesTheConfigurationOnlyWhenAccepted) {
    MRV::SetsApplicationC* application = nullptr;
    Call([&] {
        auto started = std::make_unique<MRV::SetsApplicationC>();
        application = started.get();
        ASSERT_TRUE(HOST::Screen::StartApplication(std::move(started)));
        // The page is opened directly by its controller, without the keys that would lead there.
        application->SetActiveController(MRV::Controller::Archive);
    });
    // Reads the mask from the configuration and not from the page, since the test is about the
    // moment when the two differ.
    const auto mask = [&] {
        std::string name;
        Call([&] { name = application->GetSetsModel()->GetConfigModel()->GetDisplayMask().ToUtf8(); });
        return name;
    };
    EXPECT_EQ(Value("Display mask"), "Used");
    EXPECT_EQ(Value("Mask"), "Readings");
    EXPECT_TRUE(Offers("F3"));

    Do("set \"Display mask\" None");
    // Without a mask in use, F3 is no longer offered. The configuration must not have followed
    // yet; that waits for F1.
    EXPECT_FALSE(Offers("F3"));
    EXPECT_EQ(mask(), "Readings");
    Do("key F1");
    EXPECT_EQ(mask(), "");

    // F1 closed the page, so it is opened again and has to build its fields from the configuration
    // that was just stored.
    Call([&] { application->SetActiveController(MRV::Controller::Archive); });
    EXPECT_EQ(Value("Display mask"), "None");
    Do("set \"Display mask\" Used\nset Mask Angles\nkey F1");
    EXPECT_EQ(mask(), "Angles");
}

TEST_F(SetupField, StartingByCommandOpensTheSamePanel) {
    // Goes through the host's command in place of the start by number and must arrive at the same
    // station page, its F5 key included.
    Do("command 17387\nexpect \"== Station\"\nexpect \"F5=Air\"");
}

TEST(SetupPlugin, LoadingRegistersTheCommandAndUnloadingUnregistersIt) {
    // A reference to the live registry, so the checks below see what loading and unloading change
    // in it. A copy would stay as it was.
    const auto& factories = HFX::CommandRegistryC::Instance().GetFactories();
    // The command must not be known beforehand; otherwise its presence after the load would prove
    // nothing.
    ASSERT_FALSE(factories.contains(17387));
    const std::string library = std::string(BUILD_DIR) + "/plugins/JP_Dravel.so";
    // RTLD_NOW resolves every symbol at once, so a missing one fails here with a message from
    // dlerror and not at some later call. RTLD_LOCAL keeps the plug-in's symbols from other
    // libraries.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // No function of the library has been called yet, so the registration has to happen while it
    // is being loaded.
    EXPECT_TRUE(factories.contains(17387));
    // dlsym looks for the name exactly as written, so the function has to be exported without C++
    // name mangling.
    EXPECT_NE(dlsym(handle, "Start17387"), nullptr);
    dlclose(handle);
    // An entry left behind would point into code that is no longer mapped, and the next use of the
    // command would crash.
    EXPECT_FALSE(factories.contains(17387));
}

} // namespace
