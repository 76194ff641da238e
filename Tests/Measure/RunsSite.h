#pragma once

// The site of Examples/runs.script, which the runs' field tests observe.

#include <cmath>
#include <map>
#include <string>

/// In metres: X north, Y east, H of the axis and the prisms. BS lies due north, so a face I direction is the azimuth
/// where the circle reads 0 on it, and a direction reduced to the back sight is the azimuth wherever it reads.
struct SiteT {
    double x, y, h;
};
inline constexpr SiteT Axis = {1000.000, 2000.000, 51.550};
inline const std::map<std::string, SiteT> Scene = {
    {"BS", {1120.000, 2000.000, 52.100}},
    {"P1", {1040.000, 2030.000, 51.000}},
    {"P2", {990.000, 2075.000, 49.200}},
    {"P3", {950.000, 1960.000, 50.300}},
};

inline double Azimuth(const SiteT& to) { return std::atan2(to.y - Axis.y, to.x - Axis.x); }
inline double Zenith(const SiteT& to) { return std::atan2(std::hypot(to.x - Axis.x, to.y - Axis.y), to.h - Axis.h); }
inline double Slope(const SiteT& to) { return std::hypot(to.x - Axis.x, to.y - Axis.y, to.h - Axis.h); }
