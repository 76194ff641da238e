// Radial shots observed by keys from the station's page, and what the job and the exported file then hold, checked
// against the geometry of the scene.

#include "Book.h"
#include "FailingVfs.h"
#include "Field.h"
#include "Store/JobStore.h"
#include "ZktReader.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

/// The site of Examples/radial.script, in metres: X north, Y east, H of the axis and the prisms. BS lies due north
/// and the circle reads 0 on it, so a face I direction is the azimuth.
struct SiteT {
    double x, y, h;
};
constexpr SiteT Axis = {1000.000, 2000.000, 51.550};
const std::map<std::string, SiteT> Scene = {
    {"BS", {1120.000, 2000.000, 52.100}}, {"P1", {1040.000, 2030.000, 51.000}}, {"D1", {1010.000, 2010.000, 51.000}},
    {"D2", {980.000, 1990.000, 50.000}},  {"D3", {1000.000, 1975.000, 51.550}}, {"D4", {1030.000, 1960.000, 52.000}},
};
constexpr double Millimetre = 0.001;
/// What the example types for D3, which stands level with the axis.
constexpr double TypedD3 = 25.0;

double Azimuth(const SiteT& to) { return std::atan2(to.y - Axis.y, to.x - Axis.x); }
double Zenith(const SiteT& to) { return std::atan2(std::hypot(to.x - Axis.x, to.y - Axis.y), to.h - Axis.h); }
double Slope(const SiteT& to) { return std::hypot(to.x - Axis.x, to.y - Axis.y, to.h - Axis.h); }

std::string Utf8(const StringC& text) { return text.ToUtf8(); }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The observation lines ("F") of each station ("D") of a ZKT file, split at the commas.
std::vector<std::vector<std::vector<std::string>>> ZktStations(const std::string& file) {
    std::vector<std::vector<std::vector<std::string>>> stations;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, ',');) {
            fields.push_back(field);
        }
        if (fields.empty()) {
            continue;
        }
        if (fields[0] == "D") {
            stations.emplace_back();
        } else if (fields[0] == "F" && !stations.empty()) {
            stations.back().push_back(fields);
        }
    }
    return stations;
}

class DravelField : public FieldTest {
protected:
    /// ST1 set up and oriented on BS, its first round with P1 stored, at the station's page.
    void OrientedStation() {
        const std::string example = ReadExample("radial.script");
        Do(example.substr(0, example.find("# The radial shots")));
    }
    /// The station's radial shots, with one or two distance shots each.
    void EnterRadialShots(int shots) {
        Do("key F2\nexpect \"Distance shots\"\nchoose Shots " + std::to_string(shots) +
           "\nkey F1\nexpect \"== Survey\"");
    }
};

TEST_F(DravelField, TheExampleKeepsExactlyThePointsLeftStandingWithTheScenesValues) {
    Do(ReadExample("radial.script"));
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 2U);
    const StoredSetupT& radial = job[1];
    EXPECT_EQ(radial.settings.GetMeasClass(), MRV::MeasureClassT::HalfSet);
    EXPECT_EQ(radial.settings.GetSDSets(), 2);
    EXPECT_EQ(radial.settings.GetForsightPtNum(), 5);
    EXPECT_GT(radial.settings.GetEndTime(), 0.0);

    // The back sight's distance was measured at the station, and the export is to use it.
    EXPECT_TRUE(radial.observations.at(0).result.GetbBackSight());
    const char* const kept[] = {"BS", "D1", "D2", "D3", "D4"};
    ASSERT_EQ(radial.observations.size(), std::size(kept));
    for (short k = 0; k < static_cast<short>(std::size(kept)); ++k) {
        const MRV::ObservationT& stored = radial.observations[static_cast<std::size_t>(k)];
        const std::string id = kept[k];
        SCOPED_TRACE(id);
        const SiteT& at = Scene.at(id);
        const MRV::DbMRVMeasurementResultAccessorC& result = stored.result;
        EXPECT_EQ(Utf8(stored.pointId), id);
        EXPECT_EQ(result.GetForsightNo(), k + 1);
        EXPECT_EQ(result.GetSetsNumber(), MRV::SetNumber::HalfSet);
        EXPECT_LT(std::abs(SecondsApart(stored.reading.GetHz(), Azimuth(at))), 1.5);
        if (id == "D3") {
            // Typed: taken as level, at the typed distance, which stands for both shots.
            EXPECT_TRUE(result.GetManualDistInputFlag());
            EXPECT_TRUE(result.GetbSD1());
            EXPECT_NEAR(result.GetdSD1(), TypedD3, Millimetre);
            EXPECT_NEAR(stored.reading.GetSlopeDistance(), TypedD3, Millimetre);
            EXPECT_NEAR(stored.reading.GetV(), GEO::Pi / 2.0, 1e-9);
            continue;
        }
        EXPECT_FALSE(result.GetManualDistInputFlag());
        EXPECT_LT(std::abs(SecondsApart(stored.reading.GetV(), Zenith(at))), 1.5);
        EXPECT_NEAR(stored.reading.GetSlopeDistance(), Slope(at), Millimetre);
        EXPECT_TRUE(result.GetbSD1());
        EXPECT_NEAR(result.GetdSD1(), Slope(at), Millimetre);
    }

    const auto stations = ZktStations(ReadFile(DataFolder() / "internal" / "data" / "radial.ZKT"));
    ASSERT_EQ(stations.size(), 2U);
    ASSERT_EQ(stations[1].size(), std::size(kept));
    for (std::size_t k = 0; k < std::size(kept); ++k) {
        const std::vector<std::string>& line = stations[1][k];
        SCOPED_TRACE(kept[k]);
        ASSERT_GE(line.size(), 8U);
        EXPECT_EQ(line[1], kept[k]);
        const SiteT& at = Scene.at(kept[k]);
        EXPECT_LT(std::abs(SecondsApart(FromDms(line[5]), Azimuth(at))), 1.5);
        const double distance = std::string(kept[k]) == "D3" ? TypedD3 : Slope(at);
        EXPECT_NEAR(std::stod(line[7]), distance, Millimetre);
        if (k > 0) {
            // Each detail point's first of its two distances.
            ASSERT_GE(line.size(), 9U);
            EXPECT_NEAR(std::stod(line[8]), distance, Millimetre);
        }
    }
}

TEST_F(DravelField, WithOneShotEachNoFirstDistanceIsKept) {
    OrientedStation();
    EnterRadialShots(1);
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\naim D2\nkey F2\nkey F3\nexpect \"Point D2 "
       "stored\"");
    const StoredSetupT radial = ReadJob().back();
    EXPECT_EQ(radial.settings.GetSDSets(), 1);
    ASSERT_EQ(radial.observations.size(), 3U);
    for (const MRV::ObservationT& stored : radial.observations) {
        SCOPED_TRACE(Utf8(stored.pointId));
        EXPECT_FALSE(stored.result.GetbSD1());
        EXPECT_EQ(stored.result.GetdSD1(), 0.0);
        EXPECT_NEAR(stored.reading.GetSlopeDistance(), Slope(Scene.at(Utf8(stored.pointId))), Millimetre);
    }
}

/// Keys that leave D1 stored with one shot a point after a distance was taken before the measuring key.
struct EarlyDistanceT {
    const char* name;
    const char* keys;
};

class DravelEarlyDistance : public DravelField, public testing::WithParamInterface<EarlyDistanceT> {};

// With one shot a point, a distance taken before the measuring key, on this pointing or at another prism, is no first
// of two shots: the job and the file keep none.
TEST_P(DravelEarlyDistance, WithOneShotEachIsNoFirstShot) {
    OrientedStation();
    EnterRadialShots(1);
    Do(std::string(GetParam().keys) + "expect \"Point D1 stored\"\nkey F4\nexpect \"Station and targets\"");
    const std::vector<MRV::ObservationT> radial = ReadJob().back().observations;
    ASSERT_EQ(radial.size(), 2U);
    const MRV::ObservationT& d1 = radial[1];
    EXPECT_EQ(Utf8(d1.pointId), "D1");
    EXPECT_FALSE(d1.result.GetbSD1());
    EXPECT_NEAR(d1.reading.GetSlopeDistance(), Slope(Scene.at("D1")), Millimetre);

    Do("key F6\nstart 14058\nexpect \"Export to ZKT\"\nkey F1");
    const auto stations = ZktStations(ReadFile(DataFolder() / "internal" / "data" / "radial.ZKT"));
    ASSERT_EQ(stations.size(), 2U);
    ASSERT_EQ(stations[1].size(), 2U);
    const std::vector<std::string>& line = stations[1][1];
    EXPECT_EQ(line.at(1), "D1");
    EXPECT_NEAR(std::stod(line.at(7)), Slope(Scene.at("D1")), Millimetre);
    EXPECT_TRUE(line.size() < 9 || line[8].empty()) << "first shot " << line[8];
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DravelEarlyDistance,
    testing::Values(EarlyDistanceT{"DistanceThenMeasureOnOnePointing", "aim D1\nset \"Point ID\" D1\nkey F2\nkey F1\n"},
                    EarlyDistanceT{"MeasureAfterADistanceElsewhereWasRefused",
                                   "aim D1\nset \"Point ID\" D1\nkey F2\naim D2\nkey F3\nexpect \"Measure a distance "
                                   "first.\"\nanswer ok\naim D1\nkey F1\n"}),
    [](const testing::TestParamInfo<EarlyDistanceT>& info) { return std::string(info.param.name); });

TEST_F(DravelField, NothingIsStoredWithoutAMeasuredOrTypedDistance) {
    OrientedStation();
    EnterRadialShots(1);
    Do("aim D1\nset \"Point ID\" D1\nkey F3\nexpect \"Measure a distance first.\"\nanswer ok");
    // Nor is a typed distance that was never typed stored as one.
    Do("key SHIFT+F3\nkey F3\nexpect \"Measure a distance first.\"\nanswer ok");
    Do("key F1\nexpect \"Measure a distance first.\"\nanswer ok");
    EXPECT_EQ(ReadJob().back().observations.size(), 1U);
}

TEST_F(DravelField, OfTwoPointsOfOneNameTheLastIsTakenBackAlsoAfterComingBack) {
    OrientedStation();
    EnterRadialShots(2);
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\naim D2\nset \"Point ID\" D1\nkey F1");
    Do("key F4\nexpect \"Station and targets\"\nkey F2\nexpect \"== Survey\"");
    Do("key SHIFT+F2\nanswer yes\nexpect \"Point ID: D1\"");
    std::vector<MRV::ObservationT> radial = ReadJob().back().observations;
    ASSERT_EQ(radial.size(), 2U);
    // The one on D1 stays: the one on D2 is gone.
    EXPECT_LT(std::abs(SecondsApart(radial[1].reading.GetHz(), Azimuth(Scene.at("D1")))), 1.5);
    Do("set \"Point ID\" D2\nkey F1\nexpect \"Point D2 stored\"");
    radial = ReadJob().back().observations;
    ASSERT_EQ(radial.size(), 3U);
    EXPECT_EQ(radial[2].result.GetForsightNo(), 3);
    EXPECT_EQ(Utf8(radial[2].pointId), "D2");
}

TEST_F(DravelField, ASecondStationStartsARadialShotStationOfItsOwn) {
    OrientedStation();
    EnterRadialShots(2);
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\nkey F4\nexpect \"Station and targets\"");
    Do(R"(key F4
expect Station
set "Station ID" ST2
)" + OrientOnBackSight +
       R"(expect "Point BS stored"
key F5
expect "Station and targets")");
    // The choice of shots is the new station's own again.
    EnterRadialShots(1);
    Do("aim D2\nset \"Point ID\" D2\nkey F1\nexpect \"Point D2 stored\"\nkey F4");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 4U);
    const StoredSetupT& radial = job.back();
    EXPECT_EQ(Utf8(radial.settings.GetStationID()), "ST2");
    EXPECT_EQ(radial.settings.GetSDSets(), 1);
    ASSERT_EQ(radial.observations.size(), 2U);
    EXPECT_EQ(radial.observations[1].result.GetForsightNo(), 2);
    EXPECT_EQ(Utf8(radial.observations[1].pointId), "D2");
}

} // namespace

namespace {

TEST_F(DravelField, WithoutTheStationsBackSightInTheJobNothingIsMadeAndTheObserverIsTold) {
    OrientedStation();
    // The back sight's record is lost from the job, as by an office tool.
    Call([] {
        MRV::InJob(MRV::OnDbError::Tell, [](ODM::DbDatabaseC& database) {
            MRV::ForEachStation(database, ODM::DbApplicationSortCriterionC::OldestFirst,
                                [&](const ODM::DbApplicationRefC& station, MRV::DbMRVApplSettingAccessorC&) {
                                    MRV::ForEachObservation(database, station, [](const MRV::ObservationT& stored) {
                                        if (stored.result.GetForsightNo() == MRV::BackSightNo) {
                                            MRV::DeleteObservation(stored.ref);
                                        }
                                        return MRV::Walk::On;
                                    });
                                    return MRV::Walk::On;
                                });
        });
    });
    Do("key F2\nchoose Shots 2\nkey F1\nexpect \"The job lacks the back-sight observation that this needs.\"");
    Do("answer ok\nexpect \"Station and targets\"");
    EXPECT_EQ(ReadJob().size(), 1U);
}

} // namespace

namespace {

TEST_F(DravelField, AMissingPrismGivesTheAimingErrorPageWhoseKeysRetryAndTurnAimingOff) {
    OrientedStation();
    EnterRadialShots(1);
    Do("aim D1\nremove D1\nset \"Point ID\" D1\nkey F1\nexpect \"Automatic aiming found no prism.\"");
    EXPECT_TRUE(Offers("F1") && Offers("F4") && Offers("F6"));
    Do("key F1\nexpect \"Automatic aiming found no prism.\"");
    EXPECT_EQ(ReadJob().back().observations.size(), 1U);
    // Put back, and aimed at by eye.
    Do("target D1 1010.000 2010.000 51.000\nkey F4\nexpect \"Point ID: D1\"\naim D1\nkey F1\nexpect \"Point D1 "
       "stored\"");
    const std::vector<MRV::ObservationT> radial = ReadJob().back().observations;
    ASSERT_EQ(radial.size(), 2U);
    EXPECT_NEAR(radial[1].reading.GetSlopeDistance(), Slope(Scene.at("D1")), Millimetre);
}

} // namespace

namespace {

TEST_F(DravelField, ThePageNeverOffersAnIdentifierAlreadyInTheStation) {
    OrientedStation();
    EnterRadialShots(2);
    // Not the back sight's, which the station's records were just copied under.
    EXPECT_EQ(Value("Point ID"), "");
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\nkey F4\nkey F2\nexpect \"== Survey\"");
    EXPECT_EQ(Value("Point ID"), "D2");
}

TEST_F(DravelField, BackOnTheTargetTabByTheHostsTabKeyTheDistanceKeysAndFinishWork) {
    OrientedStation();
    EnterRadialShots(1);
    // F6 to the sight plot, where the distance keys and F4 are off; round by Tab to the target again.
    Do("key F6\nkey F6\nexpect \"[Sight]\"\nkey TAB\nkey TAB\nexpect \"[Target]\"");
    Do("key SHIFT+F3\nexpect \"SHIFT+F3=Back\"\nkey SHIFT+F3\nkey SHIFT+F4\nexpect \"SHIFT+F4=Horiz.\"");
    // Between radial shots nothing is pending: they are left from the readings too.
    Do("key F6\nexpect \"[Readings]\"\nkey F4\nexpect \"Station and targets\"");
}

TEST_F(DravelField, F6GoesRoundTheTargetTheReadingsAndTheSightPlotAndThePlotsTakeNothingBack) {
    OrientedStation();
    EnterRadialShots(1);
    Do("key F6\nexpect \"[Readings]\"\nkey F6\nexpect \"[Sight]\"");
    // A plot takes nothing back.
    EXPECT_FALSE(Offers("SHIFT+F2"));
    Do("key F6\nexpect \"[Target]\"");
    // Back on the target, the shots are measured and stored again.
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"");
    // The north map, after the sight plot by the tab key; F6 goes on from there to the target.
    Do("key F6\nkey F6\nkey TAB\nexpect \"[Map]\"\nkey SHIFT+F2\nexpect \"== Map settings\"\nkey F1\nexpect \"[Map]\"");
    Do("key F6\nexpect \"[Target]\"\nkey F4\nexpect \"Station and targets\"");
    ASSERT_EQ(ReadJob().back().observations.size(), 2U);
}

} // namespace

namespace {

TEST_F(DravelField, ADetailPointIsStoredAsNoBackSightAndDatedWhenItWasTaken) {
    OrientedStation();
    EnterRadialShots(2);
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\naim D2\nset \"Point ID\" D2\nkey F2\nkey "
       "F3\nexpect \"Point D2 stored\"\nkey F4\nexpect \"Station and targets\"");
    const StoredSetupT radial = ReadJob().back();
    ASSERT_EQ(radial.observations.size(), 3U);
    // The copied back sight is dated when the radial-shot station was made, the end time when it was left: each
    // detail point was taken in between, in storing order.
    double before = radial.observations[0].result.GetdtDate();
    EXPECT_GT(before, 0.0);
    for (std::size_t k = 1; k < radial.observations.size(); ++k) {
        const MRV::DbMRVMeasurementResultAccessorC& result = radial.observations[k].result;
        SCOPED_TRACE(Utf8(radial.observations[k].pointId));
        EXPECT_FALSE(result.GetbBackSight());
        EXPECT_GT(result.GetdtDate(), before);
        before = result.GetdtDate();
    }
    EXPECT_GE(radial.settings.GetEndTime(), before);
}

TEST_F(DravelField, TakingBackWithNoDetailPointAsksAndKeepsTheBackSight) {
    OrientedStation();
    EnterRadialShots(1);
    // Offered before the first detail point, and again once the only one is taken back: the back sight stays.
    for (const std::string& before : {std::string(), std::string("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point "
                                                                 "D1 stored\"\nkey SHIFT+F2\nanswer yes\n")}) {
        Do(before);
        EXPECT_TRUE(Offers("SHIFT+F2"));
        Do("key SHIFT+F2\nexpect \"Delete the last observation?\"\nanswer yes");
        const StoredSetupT radial = ReadJob().back();
        ASSERT_EQ(radial.observations.size(), 1U);
        EXPECT_EQ(Utf8(radial.observations[0].pointId), "BS");
        EXPECT_EQ(radial.observations[0].result.GetForsightNo(), MRV::BackSightNo);
    }
    // The next detail point is the first again.
    Do("aim D2\nset \"Point ID\" D2\nkey F1\nexpect \"Point D2 stored\"");
    const StoredSetupT radial = ReadJob().back();
    ASSERT_EQ(radial.observations.size(), 2U);
    EXPECT_EQ(radial.observations[1].result.GetForsightNo(), 2);
}

TEST_F(DravelField, TheCountStepOffersNoQuit) {
    OrientedStation();
    Do("key F2\nexpect \"Distance shots\"");
    EXPECT_TRUE(Offers("F1"));
    EXPECT_FALSE(Offers("SHIFT+F6"));
}

TEST_F(DravelField, EscLeavesForTheCountStepUntilADetailPointIsStoredThenForTheHub) {
    OrientedStation();
    EnterRadialShots(1);
    Do("key ESC\nexpect \"Distance shots\"");
    // Given up with its back sight alone, it is counted as no more than that.
    const StoredSetupT givenUp = ReadJob(MRV::ApplicationType::Setup).back();
    EXPECT_EQ(givenUp.settings.GetForsightPtNum(), 1);
    EXPECT_TRUE(givenUp.observations.empty());
    Do("key F1\nexpect \"== Survey\"\naim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\nkey "
       "ESC\nexpect \"Station and targets\"");
    const StoredSetupT radial = ReadJob().back();
    EXPECT_EQ(radial.settings.GetForsightPtNum(), 2);
    ASSERT_EQ(radial.observations.size(), 2U);
}

} // namespace

namespace {

/// The job on a card whose writes can be made to fail.
class DravelOnFailingCard : public DravelField {
protected:
    DravelOnFailingCard() {
        Call([] {
            FailingVfsC::Instance();
            HOST::JobStore::SetVfs(FailingVfsC::Name);
        });
    }
    ~DravelOnFailingCard() override { HOST::JobStore::SetVfs(nullptr); }
};

TEST_F(DravelOnFailingCard, ATakeBackThatTheJobRefusesIsToldAndLeavesTheListAndTheJobInStep) {
    OrientedStation();
    EnterRadialShots(1);
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\naim D2\nset \"Point ID\" D2\nkey F1\nexpect "
       "\"Point D2 stored\"");
    Call([] { FailingVfsC::Instance().Arm(1); });
    Do("key SHIFT+F2\nanswer yes");
    bool failed = false;
    Call([&failed] {
        failed = FailingVfsC::Instance().HasFailed();
        FailingVfsC::Instance().Disarm();
    });
    EXPECT_TRUE(failed);
    EXPECT_TRUE(IsBoxOpen());
    Do("answer ok");
    EXPECT_EQ(ReadJob().back().observations.size(), 3U);
    // Taken back once the card works again: D2, the one the job holds last, and D3 then follows D1.
    Do("key SHIFT+F2\nanswer yes\nexpect \"Point ID: D2\"\naim D3\nset \"Point ID\" D3\nkey F1\nexpect \"Point D3 "
       "stored\"");
    const std::vector<MRV::ObservationT> radial = ReadJob().back().observations;
    ASSERT_EQ(radial.size(), 3U);
    EXPECT_EQ(Utf8(radial[1].pointId), "D1");
    EXPECT_EQ(Utf8(radial[2].pointId), "D3");
    EXPECT_EQ(radial[2].result.GetForsightNo(), 3);
    EXPECT_LT(std::abs(SecondsApart(radial[2].reading.GetHz(), Azimuth(Scene.at("D3")))), 1.5);
}

} // namespace

namespace {

TEST_F(DravelField, ADistanceTakenAtOnePrismIsNotStoredWithTheAnglesOfAnother) {
    OrientedStation();
    EnterRadialShots(2);
    // Measured at D1, the telescope then turned to D2: no distance waits there.
    Do("aim D1\nset \"Point ID\" D1\nkey F2\nexpect \"Distance: 14.142\"\naim D2\nkey F3\nexpect \"Measure a distance "
       "first.\"\nanswer ok");
    EXPECT_EQ(ReadJob().back().observations.size(), 1U);
    // Measured where it points, it is stored with the distance and the angles of that one pointing.
    Do("set \"Point ID\" D2\nkey F2\nkey F3\nexpect \"Point D2 stored\"");
    const std::vector<MRV::ObservationT> radial = ReadJob().back().observations;
    ASSERT_EQ(radial.size(), 2U);
    const MRV::ObservationT& stored = radial[1];
    const SiteT& d2 = Scene.at("D2");
    EXPECT_EQ(Utf8(stored.pointId), "D2");
    EXPECT_LT(std::abs(SecondsApart(stored.reading.GetHz(), Azimuth(d2))), 1.5);
    EXPECT_NEAR(stored.reading.GetSlopeDistance(), Slope(d2), Millimetre);
    EXPECT_TRUE(stored.result.GetbSD1());
    EXPECT_NEAR(stored.result.GetdSD1(), Slope(d2), Millimetre);
}

/// The legend of the north map: each point it lists, with its horizontal distance from the station (metres).
std::vector<std::pair<std::string, double>> MapLegend(const std::string& screen) {
    std::vector<std::pair<std::string, double>> legend;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string mark;
        std::string id;
        double level = 0.0;
        std::string unit;
        if (fields >> mark >> id >> level >> unit && mark.size() == 1 && unit == "m") {
            legend.emplace_back(id, level);
        }
    }
    return legend;
}

/// Expects the legend to list these points of the scene, in this order.
void ExpectLegend(const std::string& screen, const std::vector<std::string>& ids) {
    const auto legend = MapLegend(screen);
    ASSERT_EQ(legend.size(), ids.size()) << screen;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const SiteT& at = Scene.at(ids[k]);
        EXPECT_EQ(legend[k].first, ids[k]);
        EXPECT_NEAR(legend[k].second, std::hypot(at.x - Axis.x, at.y - Axis.y), Millimetre) << ids[k];
    }
}

TEST_F(DravelField, TheMapShowsEachPointTheJobHoldsOnce) {
    OrientedStation();
    EnterRadialShots(1);
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\naim D2\nset \"Point ID\" D2\nkey F1\nexpect "
       "\"Point D2 stored\"\nkey SHIFT+F2\nanswer yes\nexpect \"Point ID: D2\"");
    Do("key F6\nkey F6\nkey TAB\nexpect \"[Map]\"");
    // The back sight, copied to the radial-shot station, is one point; the taken-back D2 is no longer in the job.
    ExpectLegend(Screen(), {"BS", "P1", "D1"});
    // Measured again, D2 is back.
    Do("key TAB\nexpect \"[Target]\"\naim D2\nkey F1\nexpect \"Point D2 stored\"\nkey F6\nkey F6\nkey TAB");
    ExpectLegend(Screen(), {"BS", "P1", "D1", "D2"});
}

// An aiming error the observer turned away from with Esc is that pointing's alone. The half-set run entered after the
// radial shots numbers its first target after the back sight and keeps the back sight in its list, so that the
// target taken back leaves the back sight for the RL-set run that starts from it.
TEST_F(DravelField, AnAimingErrorLeftInTheRadialShotsIsNoRetryInTheNextRun) {
    OrientedStation();
    EnterRadialShots(1);
    Do("aim D1\nremove D1\nset \"Point ID\" D1\nkey F1\nexpect \"Automatic aiming found no prism.\"\nkey ESC\nkey "
       "F4\nexpect \"Station and targets\"");
    Do("key F1\nexpect \"Set checks\"\nkey F5\nanswer yes\nkey F1\nexpect \"== Survey\"\naim P1\nset \"Point ID\" "
       "H1\nkey F1\nexpect \"Point H1 stored\"");
    const std::vector<MRV::ObservationT> run = ReadJob().back().observations;
    ASSERT_EQ(run.size(), 2U);
    EXPECT_EQ(Utf8(run[0].pointId), "BS");
    EXPECT_EQ(run[0].result.GetForsightNo(), MRV::BackSightNo);
    EXPECT_EQ(Utf8(run[1].pointId), "H1");
    EXPECT_EQ(run[1].result.GetForsightNo(), 2);
    EXPECT_LT(std::abs(SecondsApart(run[1].reading.GetHz(), Azimuth(Scene.at("P1")))), 1.5);

    Do("key SHIFT+F2\nanswer yes\nkey ESC\nanswer yes\nexpect \"Distance shots\"\nkey ESC\nexpect \"Set "
       "checks\"\nkey F6\nanswer yes\nkey F1");
    // The RL-set run looks the back sight up under the identifier in the list: no report of a list without it.
    if (IsBoxOpen()) {
        Do("answer ok");
    }
}

} // namespace

namespace {

/// The blocks of a ZKT file, each a D line's fields followed by its F lines' fields.
struct ZktBlockT {
    std::vector<std::string> station;
    std::vector<std::vector<std::string>> observations;
};

std::vector<ZktBlockT> ExportedBlocks(const std::filesystem::path& file) {
    std::vector<ZktBlockT> blocks;
    for (const ZktLineT& line : ReadZkt(ReadFileBytes(file.string()))) {
        if (line.kind == "D") {
            blocks.push_back({line.fields, {}});
        } else if (line.kind == "F" && !blocks.empty()) {
            blocks.back().observations.push_back(line.fields);
        }
    }
    return blocks;
}

// A radial-shot station left with its back sight alone, every detail point taken back or none ever stored, holds no
// radial shot the observer made: it is no station of the job and no block of the file. The radial shots entered again
// make a station of their own, whose detail points are numbered on from the back sight.
TEST_F(DravelField, RadialShotsLeftWithTheBackSightAloneLeaveNoStationAndNoBlock) {
    OrientedStation();
    EnterRadialShots(1);
    Do("aim D1\nset \"Point ID\" D1\nkey F1\nexpect \"Point D1 stored\"\nkey SHIFT+F2\nanswer yes\nexpect \"Point ID: "
       "D1\"\nkey F4\nexpect \"Station and targets\"");
    EXPECT_EQ(ReadJob().size(), 1U) << "the station alone";
    // Entered again and left by Esc before any detail point: back at the count step, with nothing left behind.
    EnterRadialShots(1);
    Do("key ESC\nexpect \"Distance shots\"");
    EXPECT_EQ(ReadJob().size(), 1U) << "the station alone";
    Do("choose Shots 2\nkey F1\nexpect \"== Survey\"\naim D2\nset \"Point ID\" D2\nkey F1\nexpect \"Point D2 "
       "stored\"\nkey F4\nexpect \"Station and targets\"");
    const std::vector<StoredSetupT> job = ReadJob();
    ASSERT_EQ(job.size(), 2U);
    const std::vector<MRV::ObservationT>& radial = job[1].observations;
    ASSERT_EQ(radial.size(), 2U);
    EXPECT_EQ(Utf8(radial[0].pointId), "BS");
    EXPECT_EQ(radial[0].result.GetForsightNo(), MRV::BackSightNo);
    EXPECT_EQ(Utf8(radial[1].pointId), "D2");
    EXPECT_EQ(radial[1].result.GetForsightNo(), 2);
    EXPECT_EQ(job[1].settings.GetSDSets(), 2);

    Do("key F6\nstart 14058\nexpect \"Export to ZKT\"\nkey F1");
    const std::vector<ZktBlockT> blocks = ExportedBlocks(DataFolder() / "internal" / "data" / "radial.ZKT");
    ASSERT_EQ(blocks.size(), 2U) << "the station and one radial-shot station";
    const ZktBlockT& shots = blocks[1];
    ASSERT_EQ(shots.observations.size(), 2U);
    EXPECT_EQ(shots.observations[0].at(0), "BS");
    EXPECT_EQ(shots.observations[1].at(0), "D2");
    EXPECT_EQ(shots.observations[1].at(3), "r9002");
    EXPECT_LT(std::abs(SecondsApart(FromDms(shots.observations[1].at(4)), Azimuth(Scene.at("D2")))), 1.5);
    EXPECT_NEAR(std::stod(shots.observations[1].at(6)), Slope(Scene.at("D2")), Millimetre);
}

// A distance typed for a detail point stays on the page over a round of the tabs and over the map settings, and it is
// the one stored and exported, not the one measured on the pointing before it was typed.
TEST_F(DravelField, ATypedDistanceSurvivesTheTabsAndTheMapSettings) {
    constexpr double Typed = 26.000;
    OrientedStation();
    EnterRadialShots(2);
    Do("aim D3\nset \"Point ID\" D3\nkey F2\nkey SHIFT+F3\nset Distance 26.000");
    const char* const visits[] = {
        "key F6\nkey F6\nkey F6",
        "key F6\nkey F6\nkey TAB\nkey SHIFT+F2\nexpect \"== Map settings\"\nkey ESC\nexpect \"[Map]\"\nkey TAB",
        "key F6\nkey F6\nkey TAB\nkey SHIFT+F2\nexpect \"== Map settings\"\nkey F1\nexpect \"[Map]\"\nkey F6"};
    for (const char* visit : visits) {
        SCOPED_TRACE(visit);
        Do(std::string(visit) + "\nexpect \"[Target]\"");
        EXPECT_EQ(Value("Distance"), "26.000");
        EXPECT_EQ(Value("Point ID"), "D3");
    }
    Do("key F3\nexpect \"Point D3 stored\"\nkey F4\nexpect \"Station and targets\"");
    const std::vector<MRV::ObservationT> radial = ReadJob().back().observations;
    ASSERT_EQ(radial.size(), 2U);
    const MRV::ObservationT& typed = radial[1];
    EXPECT_EQ(Utf8(typed.pointId), "D3");
    EXPECT_TRUE(typed.result.GetManualDistInputFlag());
    EXPECT_NEAR(typed.reading.GetSlopeDistance(), Typed, Millimetre);
    EXPECT_NEAR(typed.reading.GetV(), GEO::Pi / 2.0, 1e-9);

    Do("key F6\nstart 14058\nexpect \"Export to ZKT\"\nkey F1");
    const std::vector<ZktBlockT> blocks = ExportedBlocks(DataFolder() / "internal" / "data" / "radial.ZKT");
    ASSERT_EQ(blocks.size(), 2U);
    ASSERT_EQ(blocks[1].observations.size(), 2U);
    EXPECT_EQ(blocks[1].observations[1].at(0), "D3");
    EXPECT_NEAR(std::stod(blocks[1].observations[1].at(6)), Typed, Millimetre);
}

} // namespace
