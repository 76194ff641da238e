/*
 * Stores the chosen display units and converts angles and lengths. Both ways of splitting degrees
 * go through Split, which rounds once in whole fractions of a second; JoinDegrees reverses them,
 * but scales its result by ArcSecond.
 */
#include "GEO_Angles.h"
#include "UTL_Units.h"

#include <cmath>

namespace UTL {

UnitSettingsC& UnitSettingsC::Instance() {
    static UnitSettingsC settings;
    return settings;
}

void UnitSettingsC::SetAngles(AngleUnitT unit, int decimals, int resolution) {
    m_angleUnit = unit;
    m_angleDecimals = decimals;
    m_angleResolution = resolution;
}

void UnitSettingsC::SetDistances(DistUnitT unit, int decimals) {
    m_distUnit = unit;
    m_distDecimals = decimals;
}

} // namespace UTL

namespace GEO {
namespace {

constexpr double LargestDegrees = 100000.0;
/// A millionth of a second is far below any reading and far above the noise of a double.
constexpr int FinestDecimals = 6;

DegMinSecT Split(double degrees, int decimals) {
    // Written as a negation so that NaN is caught too. The limit keeps the units below at 3.6e14,
    // well inside a long long.
    if (!(std::abs(degrees) <= LargestDegrees)) {
        return {};
    }
    long long perSecond = 1;
    for (int i = 0; i < decimals; ++i) {
        perSecond *= 10;
    }
    const long long perMinute = 60 * perSecond;
    const long long perDegree = 60 * perMinute;
    // Rounding before the division lets a carry reach the degrees: at six decimals 1.9999999999°
    // becomes 7200000000 units, hence 2°0'0" and not 60 seconds.
    const long long units = std::llround(std::abs(degrees) * static_cast<double>(perDegree));
    // The sign stands apart because -0.5° has zero whole degrees; an angle that rounds to zero
    // counts as positive.
    return {degrees < 0.0 && units != 0 ? -1 : 1, static_cast<int>(units / perDegree),
            static_cast<int>(units % perDegree / perMinute),
            static_cast<double>(units % perMinute) / static_cast<double>(perSecond)};
}

} // namespace

double ConvertRadiansToUnit(double radians, UnitT unit) {
    const double circle = unit == UnitT::Gon ? 400.0 : unit == UnitT::Mil ? 6400.0 : 360.0;
    return radians / FullCircle * circle;
}

DegMinSecT SplitDegrees(double degrees) { return Split(degrees, FinestDecimals); }

DegMinSecT SplitDegreesRounded(double degrees, int resolution) {
    const bool decimals =
        resolution > UTL::AngleResolution::Seconds && resolution <= UTL::AngleResolution::MostDecimals;
    return Split(degrees, decimals ? resolution : FinestDecimals);
}

double JoinDegrees(const DegMinSecT& angle) {
    const double seconds = (angle.degrees * 60.0 + angle.minutes) * 60.0 + angle.seconds;
    return (angle.sign < 0 ? -seconds : seconds) * ArcSecond;
}

double NormalizeAngle(double radians) {
    // floor brings negative angles up as well: a quarter circle below zero becomes three quarters.
    const double angle = radians - FullCircle * std::floor(radians / FullCircle);
    // A tiny negative angle can round to the full circle itself, which must read 0; NaN ends here
    // too.
    return angle >= 0.0 && angle < FullCircle ? angle : 0.0;
}

double ConvertMetresFi(double metres) { return metres / 0.3048; }

// The US survey foot, 1200/3937 m, is about two millionths longer than the international foot of
// 0.3048 m.
double ConvertMetresFt(double metres) { return metres * 3937.0 / 1200.0; }

} // namespace GEO
