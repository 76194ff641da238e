#include "MAT_Atmosphere.h"

#include <cmath>

namespace {

constexpr double Kelvin = 273.15;
constexpr double StandardPressure = 1013.25;

// Air in which the distance meter needs no correction.
constexpr double ReferenceTemperature = 12.0;
constexpr double ReferenceHumidity = 60.0;

/// Where the routines are sure of their formulas.
constexpr double LeastTemperature = -40.0;
constexpr double MostTemperature = 60.0;
constexpr double LeastPressure = 300.0;
constexpr double MostPressure = 1200.0;
constexpr double LeastWavelength = 0.3; // micrometres
constexpr double MostWavelength = 2.0;
constexpr double RedCarrier = 0.658;
constexpr double MicrometresPerMetre = 1e6;
constexpr double FullHumidity = 100.0;

/// The vapour pressure over water at saturation, in hPa (Magnus).
double Saturation(double temperature) {
    constexpr double Base = 6.1078;
    constexpr double A = 7.5;
    constexpr double B = 237.3;
    return Base * std::pow(10.0, A * temperature / (B + temperature));
}

/// A ventilated psychrometer: the wet bulb cools by this much per hPa of pressure and degree of difference.
constexpr double Psychrometer = 0.000662;

double VapourFromWet(double dry, double wet, double pressure) {
    return Saturation(wet) - Psychrometer * pressure * (dry - wet);
}

bool Within(double value, double least, double most) { return value >= least && value <= most; }

bool FitAir(double dry, double pressure) {
    return Within(dry, LeastTemperature, MostTemperature) && Within(pressure, LeastPressure, MostPressure);
}

/// The group refractivity of moist air for the carrier, (n − 1) · 10⁶, after the resolution of the geodesists'
/// association of 1999: vapour pressure in hPa, wavelength in micrometres.
double Refractivity(double temperature, double pressure, double vapour, double wavelength) {
    constexpr double N0 = 287.6155;
    constexpr double N2 = 4.88660;
    constexpr double N4 = 0.06800;
    constexpr double Vapour = 11.27;
    const double squared = wavelength * wavelength;
    const double standard = N0 + N2 / squared + N4 / (squared * squared);
    const double kelvin = Kelvin + temperature;
    return standard * (Kelvin / StandardPressure) * pressure / kelvin - Vapour * vapour / kelvin;
}

} // namespace

namespace MAT {

MAT_RcT RelHumidityFromWet(double dry, double wet, double pressure, double& humidity) {
    if (!FitAir(dry, pressure) || !Within(wet, LeastTemperature, dry)) {
        return MAT_RC_OUT_OF_RANGE;
    }
    const double relative = FullHumidity * VapourFromWet(dry, wet, pressure) / Saturation(dry);
    if (!Within(relative, 0.0, FullHumidity)) {
        return MAT_RC_OUT_OF_RANGE;
    }
    humidity = relative;
    return MAT_RC_OK;
}

MAT_RcT WetFromRelHumidity(double pressure, double dry, double humidity, double& wet) {
    if (!FitAir(dry, pressure) || !Within(humidity, 0.0, FullHumidity)) {
        return MAT_RC_OUT_OF_RANGE;
    }
    // The vapour from a wet bulb grows with its temperature, so halving the interval finds it.
    const double vapour = humidity / FullHumidity * Saturation(dry);
    double low = LeastTemperature - (MostTemperature - LeastTemperature);
    double high = dry;
    constexpr int Halvings = 60;
    for (int i = 0; i < Halvings; ++i) {
        const double middle = (low + high) / 2.0;
        (VapourFromWet(dry, middle, pressure) < vapour ? low : high) = middle;
    }
    wet = (low + high) / 2.0;
    return MAT_RC_OK;
}

MAT_RcT AtmosphericPpm(double dry, double pressure, double wet, double wavelength, double& ppm) {
    const double carrier = wavelength == 0.0 ? RedCarrier : wavelength * MicrometresPerMetre;
    if (!FitAir(dry, pressure) || !Within(wet, LeastTemperature, dry) ||
        !Within(carrier, LeastWavelength, MostWavelength)) {
        return MAT_RC_OUT_OF_RANGE;
    }
    const double vapour = VapourFromWet(dry, wet, pressure);
    if (vapour < 0.0) {
        return MAT_RC_OUT_OF_RANGE;
    }
    const double reference = Refractivity(ReferenceTemperature, StandardPressure,
                                          ReferenceHumidity / FullHumidity * Saturation(ReferenceTemperature), carrier);
    ppm = reference - Refractivity(dry, pressure, vapour, carrier);
    return MAT_RC_OK;
}

} // namespace MAT

namespace NUM {

double HeightFromPressure(double pressure) {
    // The standard atmosphere: 15 °C at sea level, falling 6.5 °C a kilometre.
    constexpr double ScaleHeight = 44330.77;
    constexpr double Exponent = 0.190263;
    if (!(pressure > 0.0)) {
        return 0.0;
    }
    return ScaleHeight * (1.0 - std::pow(pressure / StandardPressure, Exponent));
}

} // namespace NUM
