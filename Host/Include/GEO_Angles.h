#pragma once

#include <numbers>

namespace GEO {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double FullCircle = 2.0 * Pi;
inline constexpr double ArcDegree = Pi / 180.0;
inline constexpr double ArcMinute = Pi / 10800.0;
inline constexpr double ArcSecond = Pi / 648000.0;

enum class UnitT { Gon = 1, Degrees = 2, Mil = 4 };

/// Degrees, minutes and seconds are magnitudes; the sign is -1 or +1.
struct DegMinSecT {
    int sign = 1;
    int degrees = 0;
    int minutes = 0;
    double seconds = 0.0;
};

double ConvertRadiansToUnit(double radians, UnitT unit);

/// Splits decimal degrees; the seconds lie in [0, 60). The noise of the conversion from radians is taken off, so a
/// reading of 10°16'00" or 10°15'59.5" splits into just that. What is no number, or beyond 100,000°, splits into zeros.
DegMinSecT SplitDegrees(double degrees);

/// The same with the seconds rounded to the decimals of resolution codes 1 to 4, carried into the minutes and degrees.
/// Every other code leaves the rounding to the caller.
DegMinSecT SplitDegreesRounded(double degrees, int resolution);

/// Radians of a split angle.
double JoinDegrees(const DegMinSecT& angle);

/// Any angle brought into [0, 2π).
double NormalizeAngle(double radians);

/// Metres to international feet and to survey feet.
double ConvertMetresFi(double metres);
double ConvertMetresFt(double metres);

} // namespace GEO
