#include "ModelFixture.h"

#include "Store/JobStore.h"

#include <cmath>

// A station set up on a control point: its fore sights get coordinates from the readings the job holds.

namespace {

using MRV::FaceKindT;
using V = SDI::QVRMeasDataC;

class CoordinatesTest : public ModelTest {
protected:
    CoordinatesTest() {
        HOST::JobStore::AddControlPoint(L"K1", {1000.0, 2000.0, 50.0});
        HOST::JobStore::AddControlPoint(L"K2", {1100.0, 2000.0, 51.0});
        Config().CoordMode = true;
        Model().SetstrStationID(L"K1");
        // Instrument and reflector heights alike: the height difference is the zenith angle's and the earth's.
        station = AddStation([](MRV::DbMRVApplSettingAccessorC& settings) {
            settings.SetStationID(L"K1");
            settings.SetForsightPtNum(4);
            settings.SetHzSets(2);
            settings.SetVSets(1);
            settings.SetStationHeight(1.5);
        });
        // The back sight on K2, read as the circle was set in each set.
        Shoot(L"K2", 1, 1, Dms(0), Dms(90), 100.0);
        Shoot(L"K2", 2, 1, Dms(90), Dms(90), 100.0);
    }

    /// Both faces of one pointing in one set, face II half a turn on.
    void Shoot(const wchar_t* id, int set, short target, double hz, double zenith, double distance,
               unsigned validity = V::HzValid | V::VValid | V::DistanceValid) {
        Observe(station, {.pointId = id,
                          .setNumber = set,
                          .target = target,
                          .hz = hz,
                          .v = zenith,
                          .distance = distance,
                          .validity = validity});
        Observe(station, {.pointId = id,
                          .setNumber = set,
                          .target = target,
                          .face = FaceKindT::FaceII,
                          .hz = std::fmod(hz + GEO::Pi, GEO::FullCircle),
                          .v = GEO::FullCircle - zenith,
                          .distance = distance,
                          .validity = validity});
    }

    /// The stored coordinates of a computed point, from the control-point list.
    std::vector<MRV::CtrlPointInfo> Stored(const wchar_t* id) {
        const std::vector<MRV::CtrlPointInfo> saved = Model().CtrlPoints;
        Model().Get_vecCtrl();
        std::vector<MRV::CtrlPointInfo> found;
        for (const MRV::CtrlPointInfo& point : Model().CtrlPoints) {
            if (point.Id == StringC(id)) {
                found.push_back(point);
            }
        }
        Model().CtrlPoints = saved;
        return found;
    }

    void StandOnK1() {
        ASSERT_TRUE(Model().Get_vecCtrl());
        for (MRV::CtrlPointInfo& point : Model().CtrlPoints) {
            if (point.Id == StringC(L"K1")) {
                point.Role = MRV::CtrlPointInfo::Station;
            }
        }
    }

    ODM::DbApplicationRefC station;
};

TEST_F(CoordinatesTest, ForeSightsArePlacedFromTheStationAlongTheirReducedDirections) {
    // P1 at 30° in both sets; P3 observed in set 1 only, at 60°; P2 without a zenith angle.
    Shoot(L"P1", 1, 2, Dms(30), Dms(90), 100.0);
    Shoot(L"P1", 2, 2, Dms(120), Dms(90), 100.0);
    Shoot(L"P2", 1, 3, Dms(45), Dms(90), 100.0, V::HzValid | V::DistanceValid);
    Shoot(L"P3", 1, 4, Dms(60), Dms(90), 100.0);
    StandOnK1();
    Model().CoordProcess();

    // 100 m level, no scale, at sea level: the curvature and refraction lift of (1 - 0.13) × 100² / 2R is 0.7 mm.
    const std::vector<MRV::CtrlPointInfo> p1 = Stored(L"P1");
    ASSERT_EQ(p1.size(), 1U);
    EXPECT_DOUBLE_EQ(p1[0].X, 1086.603);
    EXPECT_DOUBLE_EQ(p1[0].Y, 2050.000);
    EXPECT_DOUBLE_EQ(p1[0].H, 50.001);
    // Only the readings that were taken enter the mean.
    const std::vector<MRV::CtrlPointInfo> p3 = Stored(L"P3");
    ASSERT_EQ(p3.size(), 1U);
    EXPECT_DOUBLE_EQ(p3[0].X, 1050.000);
    EXPECT_DOUBLE_EQ(p3[0].Y, 2086.603);
    EXPECT_TRUE(Stored(L"P2").empty()) << "a point without a zenith angle gets no coordinates";
    EXPECT_TRUE(boxes.empty());

    // The same observation again finds its points in the job and asks nothing.
    Model().CoordProcess();
    EXPECT_EQ(Stored(L"P1").size(), 1U);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CoordinatesTest, OtherCoordinatesOfAPointAreReplacedOnlyWhenTheObserverSaysSo) {
    Model().SaveOneCoord(L"N1", 10.0, 20.0, 30.0);
    Model().SaveOneCoord(L"N1", 10.000005, 20.0, 30.0);
    EXPECT_TRUE(boxes.empty()) << "within 0.01 mm it is the same point";

    answers = {GUI::Answer::No};
    Model().SaveOneCoord(L"N1", 10.00002, 20.0, 30.0);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].substr(0, 2), L"N1");
    EXPECT_EQ(Stored(L"N1")[0].X, 10.0);

    answers = {GUI::Answer::Yes};
    Model().SaveOneCoord(L"N1", 10.5, 20.0, 30.0);
    ASSERT_EQ(Stored(L"N1").size(), 1U);
    EXPECT_EQ(Stored(L"N1")[0].X, 10.5);

    // A control point of the same name is always asked about.
    boxes.clear();
    Model().SaveOneCoord(L"K2", 1100.0, 2000.0, 51.0);
    EXPECT_EQ(boxes.size(), 1U);
    EXPECT_EQ(Stored(L"K2")[0].X, 1100.0);
}

TEST_F(CoordinatesTest, AFailureWhileTheNewPointIsStoredKeepsTheOldOne) {
    Model().SaveOneCoord(L"N1", 10.0, 20.0, 30.0);
    RunSql("CREATE TRIGGER full_card BEFORE INSERT ON technical_point BEGIN SELECT RAISE(ABORT, 'card full'); END;");
    answers = {GUI::Answer::Yes};
    Model().SaveOneCoord(L"N1", 11.0, 20.0, 30.0);
    EXPECT_EQ(boxes.size(), 2U) << "the question, then the failure";
    const std::vector<MRV::CtrlPointInfo> kept = Stored(L"N1");
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].X, 10.0);
}

TEST_F(CoordinatesTest, NothingIsComputedOutsideCoordinateModeOrForAnotherStation) {
    Shoot(L"P1", 1, 2, Dms(30), Dms(90), 100.0);
    StandOnK1();
    Config().CoordMode = false;
    Model().CoordProcess();
    EXPECT_TRUE(Model().Blocks.empty());
    Config().CoordMode = true;
    Model().SetstrStationID(L"K2");
    Model().CoordProcess();
    EXPECT_TRUE(Stored(L"P1").empty());
}

} // namespace
