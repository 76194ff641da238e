#include "MAT_Atmosphere.h"

#include <cmath>

namespace NUM {

double HeightFromPressure(double pressure) {
    // The standard atmosphere below 11 km: 1013.25 hPa and 15 °C at sea level, 6.5 K less per kilometre.
    constexpr double SeaLevelPressure = 1013.25;
    constexpr double Scale = 44330.77;
    constexpr double Exponent = 0.190263;
    if (!(pressure > 0.0)) {
        return 0.0;
    }
    return Scale * (1.0 - std::pow(pressure / SeaLevelPressure, Exponent));
}

} // namespace NUM
