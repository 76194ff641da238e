/*
 * Fills a job with stations and readings, lets the model read it back and compares what it
 * derives: the last station's number and settings, the station list with its rows, the analysis
 * blocks, the identifier series and the scale factor. Each test writes its records first and then
 * calls the model, which leaves the result in its own members, in the configuration or in an
 * output argument. Those members outlive the call, so the order of calls within a test matters.
 */
#include "ModelFixture.h"

// The stations of a real job, as the views list them and as the coordinates are computed from them.

namespace {

using MRV::DbMRVApplSettingAccessorC;
using MRV::DbMRVMeasurementResultAccessorC;
using MRV::FaceKindT;
using MRV::MeasDataInfo;
using MRV::MeasureStatusT;

// The set counts given here decide which readings the model shows: with two vertical sets, a
// vertical angle read in set 3 is left out of its row.
class AnalysisTest : public ModelTest {
protected:
    /// A station of `targets` targets, the back sight included.
    ODM::DbApplicationRefC Station(const wchar_t* id, short targets, int hzSets = 2, int vSets = 1,
                                   MRV::MeasureClassT measureClass = MRV::MeasureClassT::Class1) {
        return AddStation([=](DbMRVApplSettingAccessorC& settings) {
            settings.SetStationID(id);
            settings.SetForsightPtNum(targets);
            settings.SetHzSets(hzSets);
            settings.SetVSets(vSets);
            settings.SetMeasClass(measureClass);
            settings.SetStationHeight(1.45);
        });
    }
};

TEST_F(AnalysisTest, TheLastStationIsTheOneWithTheHighestNumberAndTheNextStandsOnItsForeSight) {
    // An empty job answers -1, not 0.
    EXPECT_EQ(Model().GetTotalStationNumber(), -1);
    const auto numbered = [this](short number, const wchar_t* id) {
        return AddStation([=](DbMRVApplSettingAccessorC& settings) {
            settings.SetStationNumber(number);
            settings.SetStationID(id);
            settings.SetForSightName(StringC(id) + StringC(L"-FS"));
            settings.SetForSightHeight(1.6);
            settings.SetStationHeight(1.45);
            settings.SetKakusaTol(Dms(0, 0, 8));
            settings.SetHzSets(3);
            settings.SetMeasClass(MRV::MeasureClassT::Class2);
        });
    };
    numbered(3, L"T3");
    // Number 5 is given twice on purpose. T5b comes later with an equal number and must not
    // displace T5a.
    numbered(5, L"T5a");
    numbered(5, L"T5b");
    EXPECT_EQ(Model().GetTotalStationNumber(), 5);
    EXPECT_EQ(Model().GetTotalStationNumberContent(), 5);
    const MRV::ConfigModelC& config = Config();
    // The new station is proposed on the last one's fore sight, so its name is T5a-FS and its
    // height 1.6, the fore sight's. The saved values keep the last station's own T5a and 1.45.
    EXPECT_EQ(config.strStationID, StringC(L"T5a-FS")) << "the first of two equal numbers";
    EXPECT_EQ(config.strProposedStationID, StringC(L"T5a-FS"));
    EXPECT_EQ(config.strSavedStationID, StringC(L"T5a"));
    EXPECT_EQ(config.strLastStationID, StringC(L"T5a"));
    EXPECT_EQ(std::tie(config.dHi, config.dProposedHi, config.dSavedHi), std::make_tuple(1.6, 1.6, 1.45));
    EXPECT_EQ(config.dKansokuTol, Dms(0, 0, 8)) << "read from \"_KakusaTol\"";
    EXPECT_EQ(config.nHzSets, 3);
    EXPECT_EQ(config.MeasClass, MRV::MeasureClassT::Class2);
}

TEST_F(AnalysisTest, TheStationListShowsStationsWithTargetsAndTheRowsOfTheSelectedOne) {
    const ODM::DbApplicationRefC first = Station(L"S1", 3, 3, 2);
    // Sets no number of targets, so the list below must hold two stations although the job holds
    // three.
    AddStation([](DbMRVApplSettingAccessorC& settings) { settings.SetStationID(L"given up"); });
    const ODM::DbApplicationRefC rl = Station(L"S2", 2, 1, 1, MRV::MeasureClassT::RLSet);

    // Four readings make three rows: the back sight, P1 in set 2 and P1 in set 3. The
    // re-measurement goes into the back sight's row instead of adding one.
    Observe(first, {.pointId = L"BS", .v = 1.5, .distance = 80.0});
    Observe(first, {.pointId = L"P1", .setNumber = 2, .target = 2, .v = 1.5, .distance = 60.0});
    Observe(first, {.pointId = L"P1", .setNumber = 3, .target = 2, .hz = 0.7, .v = 1.5});
    // A re-measurement of the back sight's vertical angle and distance, but not of its direction.
    Observe(first, {.pointId = L"BS",
                    .hz = 0.9,
                    .v = 1.55,
                    .distance = 80.5,
                    .status = MeasureStatusT::Remeasured,
                    .write = [](DbMRVMeasurementResultAccessorC& result) { result.SetbIncludeHz(false); }});
    // The two RL targets differ in the flag for the second shot. Without it R1's 40.0 is not shown
    // and reads 0.0; with it R2 keeps both 41.0 and 41.001.
    Observe(rl, {.pointId = L"R1",
                 .setNumber = MRV::SetNumber::RLSet,
                 .v = 1.5,
                 .distance = 40.0,
                 .write = [](DbMRVMeasurementResultAccessorC& result) { result.SetbSD1(false); }});
    Observe(rl, {.pointId = L"R2",
                 .setNumber = MRV::SetNumber::RLSet,
                 .target = 2,
                 .v = 1.5,
                 .distance = 41.0,
                 .write = [](DbMRVMeasurementResultAccessorC& result) {
                     result.SetbSD1(true);
                     result.SetdSD1(41.001);
                 }});

    Config().DatabaseInfo = ODM::DbDatabaseInfoC(L"survey");
    // An index into the station list, not a station number. It has to be set before the search,
    // which fills the rows for the station it points at.
    Model().SelectedStation = 0;
    Model().SearchMeasAllStation();
    ASSERT_EQ(Model().Stations.size(), 2U);
    EXPECT_EQ(Model().Stations[0].StationID, StringC(L"S1"));
    EXPECT_EQ(Model().Stations[0].StartTime, StringC(L"--:--"));
    EXPECT_EQ(Model().Stations[1].MeasClass, MRV::MeasureClassT::RLSet);
    const std::vector<MeasDataInfo>& rows = Model().Rows;
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].Hz, 0.0) << "the direction stays";
    EXPECT_EQ(std::tie(rows[0].V, rows[0].SD), std::make_tuple(1.55, 80.5));
    // The reflector height comes from the fixture, which stores it as a float. 1.5 is exact in
    // both types, so comparing for equality holds.
    EXPECT_EQ(rows[0].Hr, 1.5);
    EXPECT_EQ(std::tie(rows[1].ForsightNo, rows[1].SetNumber, rows[1].SD), std::make_tuple(short{2}, 2, 0.0))
        << "distances of set 1 only";
    EXPECT_EQ(std::tie(rows[2].Hz, rows[2].V), std::make_tuple(0.7, MeasDataInfo::NotObserved))
        << "set 3 of three Hz sets and two V sets";

    Model().SelectedStation = 1;
    Model().SearchMeasAllStation();
    ASSERT_EQ(Model().Rows.size(), 2U);
    EXPECT_EQ(Model().Rows[0].SD, 0.0) << "an RL station keeps a distance only with both shots";
    EXPECT_EQ(std::tie(Model().Rows[1].SD, Model().Rows[1].SD1), std::make_tuple(41.0, 41.001));

    // An index past the two stations: the list is still built, but the rows of S2 from the search
    // before are left alone.
    Model().SelectedStation = 5;
    Model().SearchMeasAllStation();
    EXPECT_EQ(Model().Stations.size(), 2U);
    EXPECT_EQ(Model().Rows.size(), 2U) << "the rows stay as they were";
}

// Three set-ups are stored and two are taken, newest first, so C comes before B and A drops out.
TEST_F(AnalysisTest, TheAnalysisTakesTheTwoNewestSetUpsAndAReMeasurementReplacesDistancesToo) {
    const ODM::DbApplicationRefC oldest = Station(L"A", 2);
    Observe(oldest, {.pointId = L"BS"});
    const ODM::DbApplicationRefC older = Station(L"B", 2);
    Observe(older, {.pointId = L"BS"});
    const ODM::DbApplicationRefC newest = Station(L"C", 2);
    Observe(newest, {.pointId = L"BS", .hz = Dms(359, 59, 59.7)});
    // This distance of 100.020 must vanish from the sum once the re-measurement below replaces it.
    // The direction's 0.2" is there to be rounded away.
    Observe(newest, {.pointId = L"P1", .target = 2, .hz = Dms(45, 0, 0.2), .distance = 100.020});
    Observe(newest,
            {.pointId = L"P1", .target = 2, .face = FaceKindT::FaceII, .hz = Dms(225), .v = 4.7, .distance = 100.0024});
    // The set failed on face I and was measured again: its distance goes, its direction stays.
    Observe(newest, {.pointId = L"P1",
                     .target = 2,
                     .hz = Dms(45, 0, 9),
                     .distance = 100.0005,
                     .status = MeasureStatusT::Remeasured,
                     .write = [](DbMRVMeasurementResultAccessorC& result) { result.SetbIncludeHz(false); }});

    Model().AnalyzeJob();
    ASSERT_EQ(Model().Blocks.size(), 2U);
    EXPECT_EQ(Model().Blocks[0].StationID, StringC(L"C"));
    EXPECT_EQ(Model().Blocks[1].StationID, StringC(L"B"));
    const MRV::StaBlockInfo& block = Model().Blocks[0];
    // Rows are counted with the back sight first: row 0 is BS, the fore sights begin at row 1, and
    // two targets make two rows.
    EXPECT_EQ(std::tie(block.FirstRow, block.FirstFsRow, block.RowCount),
              std::make_tuple(short{0}, short{1}, short{2}));
    const MRV::FsRowInfo& backSight = Model().FsRows[0];
    EXPECT_EQ(backSight.HzRead[0][0], 0.0) << "359°59'59.7\" rounds to a full turn, which reads 0";
    const MRV::FsRowInfo& target = Model().FsRows[1];
    EXPECT_EQ(target.PointId, StringC(L"P1"));
    // 45°00'00.2" is rounded to whole seconds, and the 9" of the re-measurement does not enter
    // because its direction is excluded.
    EXPECT_NEAR(SecondsApart(*target.HzRead[0][0], Dms(45)), 0.0, 1e-6);
    // The second direction set was never read. Its place stays empty, which keeps it apart from a
    // real reading of 0.
    EXPECT_FALSE(target.HzRead[1][0].has_value());
    EXPECT_EQ(target.SDCount, 2);
    EXPECT_NEAR(target.SDSum, 100.001 + 100.002, 1e-9);
}

TEST_F(AnalysisTest, TheOperatorsGroupOnTheFirstRecordOpensASecondBlock) {
    // This set-up must not appear: the two blocks of station C already fill the analysis.
    Observe(Station(L"older", 2), {.pointId = L"BS"});
    const ODM::DbApplicationRefC station = Station(L"C", 2);
    Observe(station, {.pointId = L"BS",
                      .write = [](DbMRVMeasurementResultAccessorC& result) { result.SetbBasicMatterB(true); }});
    Observe(station, {.pointId = L"P1", .target = 2, .distance = 20.0});
    Model().AnalyzeJob();
    ASSERT_EQ(Model().Blocks.size(), 2U) << "the walk stops after this set-up";
    EXPECT_EQ(Model().FsRows[1].SDCount, 0);
    // Both blocks share one list of rows. The first takes rows 0 and 1 and the second rows 2 and
    // 3, so P1, the second target, lands in row 3 and leaves row 1 without a distance.
    EXPECT_EQ(Model().FsRows[3].SDCount, 1) << "the readings go to the second block";
    EXPECT_EQ(Model().CurBlock, 1);
}

TEST_F(AnalysisTest, TheForeSightsOfTheJobFeedTheIdentifierSeries) {
    // A job without fore sights still counts as analysed, with an empty list.
    Model().MyIdGenerator_AnalyzeJob();
    EXPECT_TRUE(Model().bIdGenAnalyzed);
    EXPECT_TRUE(Model().FsIdList.empty());

    const ODM::DbApplicationRefC station = Station(L"K1", 3);
    // The back sight is a reading of the station too, but its name K2 must stay out of the series.
    Observe(station, {.pointId = L"K2"});
    Observe(station, {.pointId = L"P7", .target = 2});
    Observe(station, {.pointId = L"P8", .target = 3});
    // Past the station's last fore sight nothing more is looked at.
    Observe(station, {.pointId = L"P20", .target = 4});
    // The flag is already true from the first call, yet the list is built anew from the job.
    Model().MyIdGenerator_AnalyzeJob();
    EXPECT_EQ(Model().FsIdList, (std::vector<StringC>{L"P7", L"P8"}));
    StringC next;
    ASSERT_TRUE(Model().MyIdGenerator_GetNext(0, next));
    // The series goes on from P8, the last name in the list.
    EXPECT_EQ(next, StringC(L"P9"));
}

TEST_F(AnalysisTest, TheScaleFactorIsTheFirstCorrections) {
    // 7.0 is a marker: without a correction in the job the argument must come back untouched.
    double factor = 7.0;
    Model().GetScaleFactor(factor);
    EXPECT_EQ(factor, 7.0);
    SDI::AtmosphereC first;
    first.SetScaleFactor(0.9996);
    Job().AddCorrection(first);
    // A second correction with default values, which must not override the first one's 0.9996.
    Job().AddCorrection(SDI::AtmosphereC());
    Model().GetScaleFactor(factor);
    EXPECT_EQ(factor, 0.9996);
}

} // namespace
