#pragma once

#include "GEO_Angles.h"
#include "Instrument/Simulator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr double Dms(int degrees, int minutes = 0, double seconds = 0.0) {
    return degrees * GEO::ArcDegree + minutes * GEO::ArcMinute + seconds * GEO::ArcSecond;
}

/// Seconds from b to a, the short way round.
inline double SecondsApart(double a, double b) { return std::remainder(a - b, GEO::FullCircle) / GEO::ArcSecond; }

} // namespace

// The station's axis stands 1.5 m above a mark at 50 m. One prism 100 m away on a bearing of 30°, at the height of the
// axis; one 50 m away on a bearing of 135°, 50 m above it.
inline const SDI::PositionC Axis(1000.0, 2000.0, 51.5);
inline const SDI::PositionC Level(1000.0 + 100.0 * std::cos(Dms(30)), 2000.0 + 100.0 * std::sin(Dms(30)), 51.5);
inline const SDI::PositionC Steep(1000.0 + 50.0 * std::cos(Dms(135)), 2000.0 + 50.0 * std::sin(Dms(135)), 101.5);

/// A fresh instrument on the station with both prisms placed, and the host's texts. An assertion report fails the
/// test.
class SiteTest : public testing::Test {
protected:
    SiteTest();
    ~SiteTest() override;
};
