// Half-set distance runs off the main road: oriented anew part-way, angles recorded without a distance, and left with
// Esc. What the job and the exported file then hold is checked against the geometry of the scene.

#include "Book.h"
#include "FailingVfs.h"
#include "Field.h"
#include "HFX_Texts.h"
#include "MSR_Instrument.h"
#include "RMZ_Measurement.h"
#include "RunsSite.h"
#include "Store/JobStore.h"
#include "ZktReader.h"

namespace {

using testing::ContainsRegex;
using testing::Not;

class HalfDistField : public FieldTest {
protected:
    /// ST1 in class 1, oriented with 30° on BS, its first round of BS, P1 and P2 and both sets walked, at the set
    /// checks; then a half-set run with two shots a target has started on the back sight.
    void HalfSetRunStarted() {
        StationChecked();
        Do("key F5\nanswer yes\nchoose Shots 2\nkey F1\nexpect \"Point ID\"");
    }

    /// The run has stored H1 on P1; then the circle is knocked out of its orientation, as when the instrument is
    /// bumped between two targets.
    void H1StoredAndCircleKnocked() {
        HalfSetRunStarted();
        Do("aim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
        Call([] {
            RMZ::StationSetupC knocked;
            knocked.SetBackSightPointId(L"H1");
            knocked.SetOrientation(Dms(200));
            knocked.Apply();
        });
    }

    /// ST1 as above, at the set checks.
    void StationChecked() {
        std::string example = ReadExample("runs.script");
        example = example.substr(0, example.find("# The RL-set run"));
        const std::string direction = "set Direction 0.0000";
        example.replace(example.find(direction), direction.size(), "set Direction 30.0000");
        Do(example);
        Do("expect \"Set checks\"");
    }

    /// Leaves the run with Esc, keeping it, and the application, and exports the job: the F lines of the last station
    /// set-up, the run's.
    std::vector<ZktLineT> ExportRun() {
        Do("key ESC\nanswer yes\nexpect \"Distance shots\"\nkey ESC\nexpect \"Set checks\"\nkey SHIFT+F6\nanswer yes");
        Do("start 14058\nexpect \"Export to ZKT\"\nkey F1");
        std::vector<ZktLineT> run;
        for (const ZktLineT& line :
             ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "runs.ZKT").string()))) {
            if (line.kind == "D") {
                run.clear();
            } else if (line.kind == "F") {
                run.push_back(line);
            }
        }
        return run;
    }
};

TEST_F(HalfDistField, ARunOrientedAnewExportsEveryForeSightAtItsDirectionReducedToTheBackSight) {
    H1StoredAndCircleKnocked();
    // Oriented anew on the back sight: a direction typed on the page must not put the later readings into another
    // frame than the run's stored back sight, which the file's reader reduces them to.
    Do("key F5\nexpect Orientation\naim BS");
    (void)Try("set Direction 100.0000");
    Do("key F1\nexpect \"Point ID\"\naim P2\nset \"Point ID\" H2\nkey F1\nexpect \"Point H2 stored\"");
    Do("aim P3\nset \"Point ID\" H3\nkey F1\nexpect \"Point H3 stored\"");

    const std::vector<ZktLineT> run = ExportRun();
    const char* const book[][2] = {{"BS", "BS"}, {"H1", "P1"}, {"H2", "P2"}, {"H3", "P3"}};
    ASSERT_EQ(run.size(), std::size(book));
    const double backSight = FromDms(run[0].fields.at(4));
    EXPECT_LT(std::abs(SecondsApart(backSight, Dms(30))), 1.5);
    for (std::size_t k = 0; k < std::size(book); ++k) {
        const ZktLineT& line = run[k];
        SCOPED_TRACE(line.text);
        ASSERT_GE(line.fields.size(), 7U);
        EXPECT_EQ(line.fields[0], book[k][0]);
        EXPECT_EQ(line.fields[3], "r900" + std::to_string(k + 1));
        const SiteT& at = Scene.at(book[k][1]);
        EXPECT_LT(std::abs(SecondsApart(FromDms(line.fields[4]) - backSight, Azimuth(at))), 1.5);
        EXPECT_LT(std::abs(SecondsApart(FromDms(line.fields[5]), Zenith(at))), 1.5);
    }
}

TEST_F(HalfDistField, ARunOrientedAnewInFaceTwoReadsOnInItsFrame) {
    H1StoredAndCircleKnocked();
    // Oriented anew with the telescope in face II: there the circle must read the back sight's face-I direction
    // plus 180°, or every later reading of the run stands half a circle off.
    Do("face 2\nkey F5\nexpect Orientation\naim BS\nkey F1\nexpect \"== Survey\"\nface 1");
    Do("aim P2\nset \"Point ID\" H2\nkey F1\nexpect \"Point H2 stored\"");

    const std::vector<ZktLineT> run = ExportRun();
    const char* const book[][2] = {{"BS", "BS"}, {"H1", "P1"}, {"H2", "P2"}};
    ASSERT_EQ(run.size(), std::size(book));
    const double backSight = FromDms(run[0].fields.at(4));
    for (std::size_t k = 0; k < std::size(book); ++k) {
        const ZktLineT& line = run[k];
        SCOPED_TRACE(line.text);
        ASSERT_GE(line.fields.size(), 7U);
        EXPECT_EQ(line.fields[0], book[k][0]);
        EXPECT_LT(std::abs(SecondsApart(FromDms(line.fields[4]) - backSight, Azimuth(Scene.at(book[k][1])))), 1.5);
    }
}

TEST_F(HalfDistField, RecordingWithoutADistanceStoresTheAnglesAlone) {
    HalfSetRunStarted();
    Do("aim P1\nset \"Point ID\" H1\nkey F3\nexpect \"Point H1 stored\"");
    Do("aim P2\nset \"Point ID\" H2\nkey F1\nexpect \"Point H2 stored\"");
    const std::vector<MRV::ObservationT> observations = ReadJob().back().observations;
    ASSERT_EQ(observations.size(), 3U);
    const MRV::ObservationT& h1 = observations[1];
    EXPECT_EQ(h1.pointId.ToUtf8(), "H1");
    EXPECT_EQ(h1.result.GetForsightNo(), 2);
    EXPECT_LT(std::abs(SecondsApart(h1.reading.GetHz(), Azimuth(Scene.at("P1")) + Dms(30))), 1.5);
    EXPECT_LT(std::abs(SecondsApart(h1.reading.GetV(), Zenith(Scene.at("P1")))), 1.5);
    EXPECT_FALSE(h1.reading.Has(SDI::QVRMeasDataC::DistanceValid));
    EXPECT_FALSE(h1.result.GetbSD1());

    // In the file the target has its angles and no distance; the next one has both.
    const std::vector<ZktLineT> run = ExportRun();
    ASSERT_EQ(run.size(), 3U);
    ASSERT_GE(run[1].fields.size(), 8U);
    EXPECT_FALSE(run[1].fields[4].empty()) << run[1].text;
    EXPECT_TRUE(run[1].fields[6].empty()) << run[1].text;
    EXPECT_TRUE(run[1].fields[7].empty()) << run[1].text;
    EXPECT_FALSE(run[2].fields.at(6).empty()) << run[2].text;
}

TEST_F(HalfDistField, TheRunsBackSightStandsOnTheStationsPrismAndGivesTheFileItsDirectionAlone) {
    StationChecked();
    // The observer has since put up the small prism (constant 17.5 mm) at 1.7 m: the run's copy of the back sight
    // keeps the round prism (constant 0) that the station measured it on, and its height.
    Call([] {
        MSR::FacadeC settings;
        settings.Read();
        settings.SetReflectorName(StringC(HFX::HostText::SmallPrism));
        settings.SetReflectorHeight(1.7F);
        settings.Commit();
    });
    Do("key F5\nanswer yes\nchoose Shots 2\nkey F1\nexpect \"Point ID\"");
    Do("aim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 2U);
    const MRV::ObservationT& station = job.front().observations.front();
    ASSERT_EQ(job.back().observations.size(), 2U);
    const MRV::ObservationT& copy = job.back().observations.front();
    ASSERT_EQ(copy.result.GetForsightNo(), MRV::BackSightNo);
    EXPECT_EQ(copy.reading.GetReflectorName(), StringC("Ostrel Round Prism"));
    EXPECT_FLOAT_EQ(copy.reading.GetPrismConstant(), 0.0F);
    EXPECT_FLOAT_EQ(copy.reading.GetReflectorHeight(), station.reading.GetReflectorHeight());
    EXPECT_NE(station.reading.GetReflectorHeight(), 1.7F);
    EXPECT_TRUE(copy.reading.GetZltUsed());
    // The station's back sight gives the file its distance; the run's copy only the direction its readings are
    // reduced to, while H1 has its distance.
    EXPECT_TRUE(station.result.GetbBackSight());
    EXPECT_FALSE(copy.result.GetbBackSight());
    const std::vector<ZktLineT> run = ExportRun();
    ASSERT_EQ(run.size(), 2U);
    ASSERT_GE(run[0].fields.size(), 8U);
    EXPECT_EQ(run[0].fields[0], "BS");
    EXPECT_FALSE(run[0].fields[4].empty()) << run[0].text;
    EXPECT_TRUE(run[0].fields[6].empty()) << run[0].text;
    EXPECT_TRUE(run[0].fields[7].empty()) << run[0].text;
    EXPECT_FALSE(run[1].fields.at(6).empty()) << run[1].text;
}

TEST_F(HalfDistField, EscFromAHalfSetRunKeepsItsRecordsAndTakesItsRowsFromTheChecks) {
    HalfSetRunStarted();
    Do("aim P1\nset \"Point ID\" H1\nkey F1\nexpect \"Point H1 stored\"");
    Do("key ESC\nanswer yes\nexpect \"Distance shots\"\nkey ESC\nexpect \"Set checks\"\nkey F2");
    // The run's observations stay in the job, but neither the back sight nor H1 is shown as a reading of the station.
    for (const char* point : {"1", "2"}) {
        Do(std::string("choose Point ") + point);
        EXPECT_THAT(Screen(), Not(ContainsRegex("\nR: "))) << "point " << point;
    }
    EXPECT_EQ(ReadJob().back().observations.size(), 2U);
}

} // namespace

namespace {

class MeasurementBase : public FieldTest {};

TEST_F(MeasurementBase, ARadialShotStationThatTheJobRefusesIsToldReportedAndMakesNothing) {
    // A card that fails the write the observer's key makes.
    Restart([] {
        FailingVfsC::Instance();
        HOST::JobStore::SetVfs(FailingVfsC::Name);
    });
    const std::string example = ReadExample("radial.script");
    Do(example.substr(0, example.find("# The radial shots")));
    const std::size_t applications = ReadJob().size();
    Call([] { FailingVfsC::Instance().Arm(1); });
    Do("key F2\nexpect \"Distance shots\"\nchoose Shots 2");
    (void)Try("key F1");
    ASSERT_TRUE(IsBoxOpen());
    Do("expect \"notice:\"\nanswer ok");
    const std::vector<std::string> reports = TakeAssertions();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_THAT(reports[0], testing::StartsWith("assertion: false (")) << "the creator of the station's application";
    Call([] { FailingVfsC::Instance().Disarm(); });
    HOST::JobStore::SetVfs(nullptr);
    EXPECT_EQ(ReadJob().size(), applications);
}

} // namespace
