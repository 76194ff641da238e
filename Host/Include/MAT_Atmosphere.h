#pragma once

// Temperatures in °C, pressures in hPa, humidity in per cent. A routine that fails leaves its result as it was.

enum MAT_RcT { MAT_RC_OK, MAT_RC_OUT_OF_RANGE };

namespace MAT {

MAT_RcT RelHumidityFromWet(double dry, double wet, double pressure, double& humidity);
MAT_RcT WetFromRelHumidity(double pressure, double dry, double humidity, double& wet);
/// The correction of a distance; 0 for the reference air. A wavelength of 0.0 stands for the usual red carrier.
MAT_RcT AtmosphericPpm(double dry, double pressure, double wet, double wavelength, double& ppm);

} // namespace MAT

namespace NUM {

/// Metres above sea level at which the standard atmosphere has this pressure.
double HeightFromPressure(double pressure);

} // namespace NUM
