/*
 * Checks the static conversions of SetsModelC: angles split and printed, texts and roundings in
 * the observer's units, whole seconds and millimetres, and air humidity. Angles go in as radians,
 * mostly built with Dms, except for the packed degrees.minutes-seconds form. The texts and
 * resolutions also depend on the shared UnitSettingsC instance, so the tests that change it first
 * create a UnitsC, which restores the settings when the test ends.
 */
#include "ModelFixture.h"

#include "UTL_Units.h"

#include <climits>
#include <cmath>

namespace {

using MRV::SetsModelC;

/// Sets the observer's units for one test and puts back the ones before.
class UnitsC {
public:
    // The member is an object, not a reference, so it keeps a copy that later changes to the
    // shared instance don't touch.
    UnitsC() : m_saved(UTL::UnitSettingsC::Instance()) {}
    // Runs on each way out of the test, also when a failed ASSERT returns early, so no setting
    // leaks into the next test.
    ~UnitsC() { UTL::UnitSettingsC::Instance() = m_saved; }
    // A copy would put the settings back a second time, at the end of its own lifetime.
    UnitsC(const UnitsC&) = delete;
    UnitsC& operator=(const UnitsC&) = delete;

    void Angles(UTL::AngleUnitT unit, int decimals, int resolution) {
        UTL::UnitSettingsC::Instance().SetAngles(unit, decimals, resolution);
    }
    void Distances(UTL::DistUnitT unit, int decimals) { UTL::UnitSettingsC::Instance().SetDistances(unit, decimals); }

private:
    UTL::UnitSettingsC m_saved;
};

TEST(UnitsTest, DegreesMinutesAndSecondsAreRoundedWithTheirCarries) {
    // Starting at -1 keeps an output that was never written from passing as the expected 0.
    int degrees = -1, minutes = -1, seconds = -1;
    SetsModelC::GetDegMinSec(Dms(359, 59, 59.7), degrees, minutes, seconds);
    // 59.7" rounds to 60", which carries to 60', then to 360°, which wraps to 0°.
    EXPECT_EQ(std::tie(degrees, minutes, seconds), std::make_tuple(0, 0, 0));
    SetsModelC::GetDegMinSec(Dms(12, 34, 56.49), degrees, minutes, seconds);
    EXPECT_EQ(std::tie(degrees, minutes, seconds), std::make_tuple(12, 34, 56));

    EXPECT_EQ(SetsModelC::GetDegMinSecString(Dms(359, 59, 59.6)), StringC(L"  0°00'00\""));
    // The sign stands before the padded degrees here; in the packed form below it stands right
    // before the digits.
    EXPECT_EQ(SetsModelC::GetDegMinSecString(-Dms(5, 30)), StringC(L"-  5°30'00\""));
    EXPECT_EQ(SetsModelC::GetDegMinSecString(Dms(97, 46, 19.5)), StringC(L" 97°46'20\""));
}

TEST(UnitsTest, APackedAngleShowsItsSignAlsoJustBelowTheHorizon) {
    EXPECT_EQ(SetsModelC::GetDegMinSecString1(12.3000005), StringC(L" 12°30'00\""));
    EXPECT_EQ(SetsModelC::GetDegMinSecString1(-12.3000005), StringC(L"-12°30'00\""));
    // The degrees are 0 and can't carry a sign themselves, so it has to come from the whole value:
    // -0.3015 is -(0°30'15").
    EXPECT_EQ(SetsModelC::GetDegMinSecString1(-0.3015), StringC(L" -0°30'15\""));
    EXPECT_EQ(SetsModelC::GetDegMinSecString1(-0.0001), StringC(L" -0°00'01\""));
    EXPECT_EQ(SetsModelC::GetDegMinSecString1(360.0), StringC(L"  0°00'00\""));
}

TEST(UnitsTest, TextsInTheObserversUnits) {
    UnitsC units;
    EXPECT_EQ(SetsModelC::ConvertAngle2UnitString(-99990.0), StringC(L"-----"));
    EXPECT_EQ(SetsModelC::ConvertAngle2UnitString(MRV::NoValue), StringC(L"-----"));
    // -99990 still counts as no value, while -99989 is converted like an angle.
    EXPECT_NE(SetsModelC::ConvertAngle2UnitString(-99989.0), StringC(L"-----"));
    // Needs degrees, minutes and seconds to be the unit in force when the test starts, since
    // nothing has been set yet.
    EXPECT_EQ(SetsModelC::ConvertAngle2UnitString(Dms(90, 0, 5)), StringC(L" 90°00'05\""));
    units.Angles(UTL::AngleUnitT::Gon, 4, 0);
    EXPECT_EQ(SetsModelC::ConvertAngle2UnitString(GEO::Pi / 2.0), StringC(L"100.0000g"));
    units.Angles(UTL::AngleUnitT::Mil, 1, 0);
    EXPECT_EQ(SetsModelC::ConvertAngle2UnitString(GEO::Pi), StringC(L"3200.0mi"));

    units.Distances(UTL::DistUnitT::Metre, 2);
    EXPECT_EQ(SetsModelC::ConvertDist2UnitString(12.3456), StringC(L"12.35m"));
    EXPECT_EQ(SetsModelC::ConvertDist2UnitString(MRV::NoValue), StringC(L"-----"));
    // The "3" units keep three decimals whatever the setting.
    units.Distances(UTL::DistUnitT::FeetFi3, 1);
    // 0.3048 m is one foot; the one decimal set above would give 1.0.
    EXPECT_EQ(SetsModelC::ConvertDist2UnitString(0.3048), StringC(L"1.000fi"));
}

TEST(UnitsTest, ResolutionsOfAnglesAndDistances) {
    UnitsC units;
    units.Angles(UTL::AngleUnitT::DegMinSec, 0, UTL::AngleResolution::Seconds);
    EXPECT_NEAR(SecondsApart(SetsModelC::GetResolutionAngle(Dms(0, 0, 12.5)), Dms(0, 0, 13)), 0.0, 1e-6);
    EXPECT_NEAR(SecondsApart(SetsModelC::GetResolutionAngle(Dms(10, 59, 59.5)), Dms(11)), 0.0, 1e-6);
    EXPECT_EQ(SetsModelC::GetResolutionAngle(MRV::NoValue), MRV::NoValue);
    units.Angles(UTL::AngleUnitT::DegMinSec, 1, UTL::AngleResolution::Tenths);
    EXPECT_NEAR(SecondsApart(SetsModelC::GetResolutionAngle(Dms(0, 0, 12.34)), Dms(0, 0, 12.3)), 0.0, 1e-6);

    // The top of the circle rounds to 0, never to a full circle, at every resolution.
    for (int resolution = UTL::AngleResolution::Seconds; resolution <= UTL::AngleResolution::RoundedSeconds;
         ++resolution) {
        SCOPED_TRACE(resolution);
        units.Angles(UTL::AngleUnitT::DegMinSec, 1, resolution);
        EXPECT_EQ(SetsModelC::GetResolutionAngle(Dms(359, 59, 59.99996)), 0.0);
        // 1295999 is 360 * 3600 - 1: a whole second just below the full circle must survive each
        // resolution.
        EXPECT_NEAR(SetsModelC::GetResolutionAngle(Dms(359, 59, 59.0)) / GEO::ArcSecond, 1295999.0, 1e-6);
    }

    units.Distances(UTL::DistUnitT::Metre, 4);
    // Rounded straight to millimetres this would be 1.234; the expected value fits rounding to the
    // four decimals set, 1.2345, and then to three.
    EXPECT_DOUBLE_EQ(SetsModelC::GetResolutionDist(1.23449), 1.235);
    EXPECT_DOUBLE_EQ(SetsModelC::GetResolutionDist(1.23444), 1.234);
    units.Distances(UTL::DistUnitT::Metre, 1);
    EXPECT_DOUBLE_EQ(SetsModelC::GetResolutionDist(0.0249), 0.0);
}

TEST(UnitsTest, WholeSecondsAndMillimetresKeepTheirSignAndNeverOverflow) {
    EXPECT_EQ(SetsModelC::GetSec_of_Rad(Dms(0, 1, 5)), 65);
    EXPECT_EQ(SetsModelC::GetSec_of_Rad(-Dms(0, 1, 5)), -65);
    EXPECT_EQ(SetsModelC::GetSec_of_Rad(0.0), 0);
    // A class without a tolerance holds NoValue, far beyond an int of seconds.
    EXPECT_EQ(SetsModelC::GetSec_of_Rad(MRV::NoValue), static_cast<int>(MRV::NoValue));
    // 1e9 rad is about 2.06e14 seconds, so the result stops at the largest int.
    EXPECT_EQ(SetsModelC::GetSec_of_Rad(1e9), INT_MAX);
    EXPECT_DOUBLE_EQ(SetsModelC::GetDist_Unit_mm(1.2345), 1.235);
    EXPECT_DOUBLE_EQ(SetsModelC::GetDist_Unit_mm(-1.2344), -1.234);
    EXPECT_NEAR(SecondsApart(SetsModelC::GetRad_Unit_Sec(Dms(1, 0, 0.49)), Dms(1)), 0.0, 1e-6);
}

TEST(UnitsTest, HumidityAndWetBulbConvertBothWays) {
    double pressure = 0.0;
    ASSERT_TRUE(SetsModelC::CalcE(true, 20.0, pressure));
    // The Magnus formula at 20 °C: 7.5 * 20 = 150 over 237.3 + 20 = 257.3, giving about 23.4 hPa.
    EXPECT_NEAR(pressure, std::pow(10.0, 150.0 / 257.3 + 0.7857), 1e-9);
    EXPECT_NEAR(pressure, 23.4, 0.1);
    EXPECT_FALSE(SetsModelC::CalcE(true, -201.0, pressure));

    // Saturated air: the wet bulb reads the dry temperature.
    double wet = -1.0;
    ASSERT_TRUE(SetsModelC::convDryRel2Wet(1013.0, 20.0, 100.0, wet));
    EXPECT_NEAR(wet, 20.0, 1e-9);
    EXPECT_FALSE(SetsModelC::convDryRel2Wet(1013.0, 20.0, 101.0, wet));
    EXPECT_FALSE(SetsModelC::convDryRel2Wet(1400.0, 20.0, 50.0, wet));

    ASSERT_TRUE(SetsModelC::convDryRel2Wet(1013.0, 20.0, 60.0, wet));
    EXPECT_LT(wet, 20.0);
    double humidity = -1.0;
    // The wet temperature comes before the dry one here, and the result must lead back to the 60 %
    // put in.
    ASSERT_TRUE(SetsModelC::convWetDry2Rel(1013.0, wet, 20.0, humidity));
    EXPECT_NEAR(humidity, 60.0, 0.01);
    // A wet bulb warmer than the dry one is refused.
    EXPECT_FALSE(SetsModelC::convWetDry2Rel(1013.0, 21.0, 20.0, humidity));
    double dryAir = 0.0;
    ASSERT_TRUE(SetsModelC::convDryRel2Wet(1013.0, 20.0, 0.0, dryAir));
    // Half a degree below the wet bulb of fully dry air would mean a negative humidity; the call
    // still succeeds and gives exactly 0.
    ASSERT_TRUE(SetsModelC::convWetDry2Rel(1013.0, dryAir - 0.5, 20.0, humidity));
    EXPECT_EQ(humidity, 0.0);
}

} // namespace
