/*
 * Checks the simulated instrument and the measuring helpers against values worked out by hand from
 * the two prisms of the site. Most tests set options on the simulator, aim it by prism name or
 * point it by angles, then read through InstrumentC, so the simulator holds the state that both
 * sides share. Angles are compared as seconds apart round the circle, so a direction just below
 * 360° and one just above 0° count as close. The atmosphere test needs no instrument and runs
 * without the fixture.
 */
#include "ATH_AutoHeightMsg.h"
#include "GEO_Angles.h"
#include "Instrument/Instrument.h"
#include "Instrument/Simulator.h"
#include "MAT_Atmosphere.h"
#include "MSR_Instrument.h"
#include "RMZ_Measurement.h"
#include "Site.h"
#include "UTL_String.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using FaceT = SDI::QVRMeasDataC::FaceKindT;
using HOST::Instrument::InstrumentC;

class ReadingsTest : public SiteTest {
protected:
    /// A shot as the instrument takes it where it points.
    static SDI::QVRMeasDataC Shoot() {
        // EXPECT rather than ASSERT, because an ASSERT can't stand in a function that returns a
        // value. A failed measurement is reported and the reading is returned all the same.
        EXPECT_TRUE(InstrumentC::Get().MeasureDistance());
        return InstrumentC::Get().Read();
    }
};

TEST_F(ReadingsTest, BothFacesFollowTheGeometryWithCollimationAndIndexError) {
    HOST::Simulator::GetOptions().collimation = 20.0 * GEO::ArcSecond;
    HOST::Simulator::GetOptions().index = 10.0 * GEO::ArcSecond;
    struct RowT {
        const char* target;
        FaceT face;
        double hz;
        double v;
        double slope;
    };
    // Face I reads Hz + c and V + i; face II Hz + 180° − c and 360° − V + i.
    const RowT book[] = {
        {"LEVEL", FaceT::FaceI, Dms(30, 0, 20), Dms(90, 0, 10), 100.000},
        {"LEVEL", FaceT::FaceII, Dms(209, 59, 40), Dms(270, 0, 10), 100.000},
        {"STEEP", FaceT::FaceI, Dms(135, 0, 20), Dms(45, 0, 10), 70.711},
        {"STEEP", FaceT::FaceII, Dms(314, 59, 40), Dms(315, 0, 10), 70.711},
    };
    for (const RowT& row : book) {
        SCOPED_TRACE(std::string(row.target) + (row.face == FaceT::FaceI ? " face I" : " face II"));
        HOST::Simulator::SetFace(row.face);
        ASSERT_TRUE(HOST::Simulator::AimAt(row.target));
        const SDI::QVRMeasDataC reading = Shoot();
        EXPECT_EQ(reading.GetFace(), row.face);
        EXPECT_NEAR(SecondsApart(reading.GetHz(), row.hz), 0.0, 1e-6);
        EXPECT_NEAR(SecondsApart(reading.GetV(), row.v), 0.0, 1e-6);
        // The tolerance is far below a millimetre, so the reading must already be rounded: 70.7107
        // m comes back as 70.711.
        EXPECT_NEAR(reading.GetSlopeDistance(), row.slope, 1e-9);
        EXPECT_EQ(HOST::Simulator::GetTargetInSight(), StringC(row.target));
    }
}

TEST_F(ReadingsTest, NoiseIsRoundedToWholeSecondsAndMillimetresAndRepeatsWithTheSeed) {
    HOST::Simulator::GetOptions().angleNoise = 3.0 * GEO::ArcSecond;
    HOST::Simulator::GetOptions().distanceNoise = 0.002;
    const auto shots = [&](unsigned seed) {
        // Seeding at the start of each series is what makes the second call repeat the first.
        HOST::Simulator::SetSeed(seed);
        std::vector<SDI::QVRMeasDataC> readings;
        for (int i = 0; i < 5; ++i) {
            HOST::Simulator::AimAt("LEVEL");
            readings.push_back(Shoot());
        }
        return readings;
    };
    const auto first = shots(7);
    const auto again = shots(7);
    // Without this check a simulator that added no noise would pass, since exactly 30° and 100 m
    // are whole seconds and millimetres and repeat as well.
    bool varies = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const double seconds = first[i].GetHz() / GEO::ArcSecond;
        EXPECT_NEAR(seconds, std::round(seconds), 1e-6);
        const double millimetres = first[i].GetSlopeDistance() * 1000.0;
        EXPECT_NEAR(millimetres, std::round(millimetres), 1e-6);
        EXPECT_LT(std::abs(SecondsApart(first[i].GetHz(), Dms(30))), 20.0);
        // Compared exactly, not within a tolerance: the same seed must give identical values.
        EXPECT_EQ(first[i].GetHz(), again[i].GetHz());
        EXPECT_EQ(first[i].GetSlopeDistance(), again[i].GetSlopeDistance());
        varies = varies || first[i].GetHz() != first[0].GetHz();
    }
    EXPECT_TRUE(varies);
}

TEST_F(ReadingsTest, AimingLocksOnTheNearestPrismWithinOneDegree) {
    InstrumentC& instrument = InstrumentC::Get();
    // Half a degree right of the level prism, and so 104.5° left of the steep one.
    instrument.PointAt({Dms(30, 30), Dms(90)}, FaceT::FaceI);
    // Half a degree off is near enough to lock on but not to have the prism in sight, so no
    // distance can be measured until LockOn has turned the telescope.
    EXPECT_TRUE(HOST::Simulator::GetTargetInSight().IsEmpty());
    EXPECT_FALSE(instrument.MeasureDistance());
    ASSERT_TRUE(instrument.LockOn());
    EXPECT_EQ(HOST::Simulator::GetTargetInSight(), StringC("LEVEL"));
    EXPECT_NEAR(SecondsApart(HOST::Simulator::GetDisplay().GetHz(), Dms(30)), 0.0, 1e-6);

    // 61′ from the level prism, just past the limit. The failed lock must leave the telescope
    // where it was pointed.
    instrument.PointAt({Dms(31, 1), Dms(90)}, FaceT::FaceI);
    EXPECT_FALSE(instrument.LockOn());
    EXPECT_NEAR(SecondsApart(HOST::Simulator::GetDisplay().GetHz(), Dms(31, 1)), 0.0, 1e-6);
}

TEST_F(ReadingsTest, ADistanceCountsOnlyOnThePointingItWasMeasuredOn) {
    HOST::Simulator::AimAt("LEVEL");
    Shoot();
    EXPECT_TRUE(InstrumentC::Get().Read().Has(SDI::QVRMeasDataC::DistanceValid));
    HOST::Simulator::AimAt("STEEP");
    EXPECT_FALSE(InstrumentC::Get().Read().Has(SDI::QVRMeasDataC::DistanceValid));
    // Coming back to the same prism doesn't revive the distance measured there before.
    HOST::Simulator::AimAt("LEVEL");
    EXPECT_FALSE(InstrumentC::Get().Read().Has(SDI::QVRMeasDataC::DistanceValid));
    // A new distance is needed here, or the change of face would have nothing to drop.
    Shoot();
    HOST::Simulator::SetFace(FaceT::FaceII);
    EXPECT_FALSE(InstrumentC::Get().Read().Has(SDI::QVRMeasDataC::DistanceValid));
}

TEST_F(ReadingsTest, ApplyTurnsTheCircleSoThatTheLineOfSightReadsTheOrientation) {
    HOST::Simulator::GetOptions().collimation = 20.0 * GEO::ArcSecond;
    HOST::Simulator::AimAt("LEVEL");
    RMZ::StationSetupC setup;
    setup.SetOrientation(Dms(0));
    EXPECT_FALSE(setup.Apply()) << "without a back sight";
    setup.SetBackSightPointId("BS");
    // The back sight is now set, so this refusal comes from the orientation alone.
    setup.SetOrientation(std::nan(""));
    EXPECT_FALSE(setup.Apply());

    setup.SetOrientation(Dms(100));
    ASSERT_TRUE(setup.Apply());
    EXPECT_NEAR(SecondsApart(InstrumentC::Get().GetLatest().GetHz(), Dms(100)), 0.0, 1e-6);
    // The steep prism lies 105° further round, and the other face reads it 180° − 2c off.
    HOST::Simulator::AimAt("STEEP");
    EXPECT_NEAR(SecondsApart(HOST::Simulator::GetDisplay().GetHz(), Dms(205)), 0.0, 1e-6);
    HOST::Simulator::SetFace(FaceT::FaceII);
    // 205° + 180° − 40″ is 384°59′20″, which is 24°59′20″ after a full turn.
    EXPECT_NEAR(SecondsApart(HOST::Simulator::GetDisplay().GetHz(), Dms(24, 59, 20)), 0.0, 1e-6);

    // In face II the reading of the line of sight itself becomes the orientation.
    setup.SetOrientation(Dms(300));
    ASSERT_TRUE(setup.Apply());
    EXPECT_NEAR(SecondsApart(HOST::Simulator::GetDisplay().GetHz(), Dms(300)), 0.0, 1e-6);
    MSR::OrientationDataC orientation;
    // The test never writes to this shared facade itself, so the name must have come through
    // Apply.
    MSR::FacadeC::Instance().GetOrientation(orientation);
    EXPECT_EQ(orientation.GetBackSightName(), StringC("BS"));
}

TEST_F(ReadingsTest, FaceConversionTurnsADirectionIntoTheOtherFaceOnceOnly) {
    double hz = Dms(350);
    double v = Dms(80);
    // 350° + 180° passes the full circle and becomes 170°, and 360° − 80° gives 280°.
    RMZ::ConvertToFace(FaceT::FaceII, hz, v);
    EXPECT_NEAR(SecondsApart(hz, Dms(170)), 0.0, 1e-6);
    EXPECT_NEAR(SecondsApart(v, Dms(280)), 0.0, 1e-6);
    // The direction is already in face II, so asking for that face again must change nothing. A
    // plain half turn would bring hz back to 350°.
    RMZ::ConvertToFace(FaceT::FaceII, hz, v);
    EXPECT_NEAR(SecondsApart(hz, Dms(170)), 0.0, 1e-6);
    RMZ::ConvertToFace(FaceT::FaceI, hz, v);
    EXPECT_NEAR(SecondsApart(hz, Dms(350)), 0.0, 1e-6);
    EXPECT_NEAR(SecondsApart(v, Dms(80)), 0.0, 1e-6);
}

TEST_F(ReadingsTest, TheFacadeCommitsReflectorHeightAndAiming) {
    MSR::FacadeC settings;
    settings.Read();
    EXPECT_EQ(settings.GetReflectorName(), StringC("Ostrel Round Prism"));
    EXPECT_EQ(settings.GetZltState(), MSR::FacadeC::ZLTModeEnumT::On);
    settings.SetReflectorName(StringC(HFX::HostText::SmallPrism)); // the text shown serves as well as the name
    settings.SetReflectorHeight(1.7F);
    settings.SetZltMode(MSR::FacadeC::ZLTModeEnumT::Off);
    settings.Commit();
    settings.SetTargetType(MSR::TargetTypeT::Reflectorless);
    settings.Commit();

    MSR::FacadeC read;
    // A second facade sees what the first one committed, so the settings outlive the object that
    // set them.
    read.Read();
    EXPECT_EQ(read.GetReflectorName(), StringC(MSR::ReflectorlessName));
    EXPECT_FLOAT_EQ(read.GetReflectorHeight(), 1.7F);
    EXPECT_EQ(read.GetZltState(), MSR::FacadeC::ZLTModeEnumT::Off);
    // The prism chosen before the switch to reflectorless is remembered and returns with the
    // target type.
    read.SetTargetType(MSR::TargetTypeT::Reflector);
    EXPECT_EQ(read.GetReflectorName(), StringC("Ostrel Small Prism"));
    read.SetReflectorName("no such reflector");
    read.Commit();
    // Reading again shows that the unknown name was not taken, and that the switch to Reflector
    // above was not stored with it.
    read.Read();
    EXPECT_EQ(read.GetReflectorName(), StringC(MSR::ReflectorlessName));
}

TEST(Atmosphere, CorrectionsFollowTheAir) {
    // Starts far from the expected 0, so that a call which left it unwritten would fail.
    double ppm = 99.0;
    double wet = 0.0;
    // The air in which the distance meter needs no correction.
    ASSERT_EQ(MAT::WetFromRelHumidity(1013.25, 12.0, 60.0, wet), MAT_RC_OK);
    EXPECT_NEAR(wet, 8.3, 0.1);
    // The order of arguments differs between these functions: here the temperature comes first, in
    // WetFromRelHumidity the pressure. All are doubles, so the compiler won't notice a swap.
    ASSERT_EQ(MAT::AtmosphericPpm(12.0, 1013.25, wet, 0.0, ppm), MAT_RC_OK);
    EXPECT_NEAR(ppm, 0.0, 0.01);
    double humidity = 0.0;
    ASSERT_EQ(MAT::RelHumidityFromWet(12.0, wet, 1013.25, humidity), MAT_RC_OK);
    EXPECT_NEAR(humidity, 60.0, 0.01);

    // About +1 ppm for each degree warmer and each 3.6 hPa lower at sea level.
    MAT::WetFromRelHumidity(1013.25, 22.0, 60.0, wet);
    ASSERT_EQ(MAT::AtmosphericPpm(22.0, 1013.25, wet, 658e-9, ppm), MAT_RC_OK);
    EXPECT_NEAR(ppm, 10.0, 1.0);
    // 36 hPa below 1013.25 at 3.6 hPa for each ppm makes 10 ppm. The wet bulb is worked out anew
    // because the humidity is what stays at 60 %.
    MAT::WetFromRelHumidity(977.25, 12.0, 60.0, wet);
    ASSERT_EQ(MAT::AtmosphericPpm(12.0, 977.25, wet, 0.0, ppm), MAT_RC_OK);
    EXPECT_NEAR(ppm, 10.0, 0.5);

    // A marker value: the refused calls below must leave the result untouched.
    ppm = 5.0;
    EXPECT_EQ(MAT::AtmosphericPpm(12.0, 1013.25, 14.0, 0.0, ppm), MAT_RC_OUT_OF_RANGE) << "a wet bulb above the dry";
    EXPECT_EQ(MAT::AtmosphericPpm(12.0, -1.0, 8.0, 0.0, ppm), MAT_RC_OUT_OF_RANGE);
    EXPECT_EQ(ppm, 5.0);
    EXPECT_EQ(MAT::WetFromRelHumidity(1013.25, 12.0, 120.0, wet), MAT_RC_OUT_OF_RANGE);

    // The standard atmosphere has 898.75 hPa at 1000 m.
    EXPECT_NEAR(NUM::HeightFromPressure(1013.25), 0.0, 1e-9);
    EXPECT_NEAR(NUM::HeightFromPressure(898.75), 1000.0, 1.0);
}

TEST_F(ReadingsTest, AutoHeightErrorCodesGoToTheirTokensAndOthersCountAsGeneral) {
    const std::map<short, int> tokens = {{ATH::AutoHeightError::TooHigh, 290},
                                         {ATH::AutoHeightError::TooLow, 291},
                                         {ATH::AutoHeightError::General, 296}};
    const auto tokenOf = [&](short code) {
        ATH::AutoHeightMsgT message;
        message.errorCode = code;
        return message.GetCustomErrorToken(tokens);
    };
    // Codes are written as numbers here, so renumbering the AutoHeightError constants makes the
    // test fail.
    EXPECT_EQ(tokenOf(253), 290);
    EXPECT_EQ(tokenOf(252), 291);
    EXPECT_EQ(tokenOf(300), 296);
    EXPECT_EQ(tokenOf(100), 296);

    auto message = boost::make_shared<ATH::AutoHeightMsgT>();
    message->height = 1.562;
    double height = 0.0;
    // A new message whose error code was never set counts as a success.
    EXPECT_EQ(MSR::ReadAutoHeight(message, height), 0);
    EXPECT_EQ(height, 1.562);
    message->errorCode = ATH::AutoHeightError::NotLevel;
    // Cleared because the message still holds 1.562, which must not reach the caller along with an
    // error.
    height = 0.0;
    EXPECT_EQ(MSR::ReadAutoHeight(message, height), ATH::AutoHeightError::NotLevel);
    EXPECT_EQ(height, 0.0);
}

} // namespace
