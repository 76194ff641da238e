// A station set up on the job's control points, by keys: the orientation on the back-sight point and the coordinates
// of the targets, on a first start and on a later one that goes straight through the station page.

#include "Book.h"
#include "Field.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

using testing::HasSubstr;

/// The site, in metres: X north, Y east, H of the marks and of the prisms. The instrument's axis stands 1.550 above
/// ST1; K2 lies at 45° from it, P1 at atan(30/40).
struct SiteT {
    double x, y, h;
};
constexpr SiteT Axis = {1000.000, 2000.000, 51.550};
constexpr SiteT St1 = {1000.000, 2000.000, 50.000};
constexpr SiteT K2 = {1100.000, 2100.000, 50.000};
constexpr SiteT K2Prism = {1100.000, 2100.000, 51.550};
constexpr SiteT P1 = {1040.000, 2030.000, 51.000};

/// A start that chooses coordinate mode on the page of steps, up to the station page.
const std::string FromControlPoints =
    "start 17387\nkey ESC\nset \"From control points\" yes\nset Station yes\nkey F1\nexpect \"== Station\"\n";

/// 3 mm, as a field book closes a short radial shot.
constexpr double Closure = 0.003;

std::string Place(const char* command, const char* id, const SiteT& at) {
    std::ostringstream line;
    line << command << ' ' << id << ' ' << at.x << ' ' << at.y << ' ' << at.h << '\n';
    return line.str();
}

class CoordinatesField : public FieldTest {
protected:
    /// The instrument over ST1 with its prisms, in the job "coords" with its two control points.
    void PlaceTheSite(bool withControlPoints) {
        std::string scene = "station 1000.000 2000.000 51.550\njob coords\n";
        if (withControlPoints) {
            scene += Place("control", "ST1", St1) + Place("control", "K2", K2);
        }
        Do(scene + Place("target", "K2", K2Prism) + Place("target", "P1", P1));
    }

    /// From the orientation page: the back sight K2 stored, P1 stored as the first round's target, every set walked
    /// by the instrument, and the station finished on the set checks. Each question whether a point of the job is to
    /// be replaced is answered yes and kept in `replaced`.
    void ObserveAndFinish(std::vector<std::string>* replaced = nullptr) {
        Do(R"(aim K2
set "Point ID" K2
key F4
key F1
expect "Point K2 stored"
aim P1
set "Point ID" P1
key F1
expect "Point P1 stored"
key F5
expect "Station and targets"
key F1
expect "== Set checks"
key F3
expect "Measure sets"
choose Sets 1
choose Method 1
key F1
answer ok)");
        for (int set = 0; set < 4 && Screen().find("All sets are measured.") == std::string::npos; ++set) {
            ASSERT_THAT(Screen(), HasSubstr("Go on with the next?"));
            Do("answer yes");
        }
        Do("answer ok\nexpect \"== Set checks\"\nkey F1");
        for (int point = 0; point < 4 && Screen().find("Replace it?") != std::string::npos; ++point) {
            const std::string screen = Screen();
            const std::size_t line = screen.find("-- question: ");
            if (replaced != nullptr && line != std::string::npos) {
                replaced->push_back(screen.substr(line, screen.find('\n', line) - line));
            }
            Do("answer yes");
        }
        ASSERT_THAT(Screen(), HasSubstr("The station is finished."));
        Do("answer ok");
    }
};

TEST_F(CoordinatesField, ALaterStartStraightThroughTheStationPageOrientsAndComputesFromTheControlPoints) {
    // The first start chooses coordinate mode on the page of steps, and is left on the orientation.
    PlaceTheSite(true);
    Do(FromControlPoints + R"(set "Station ID" ST1
set "Instrument height" 1.550
key F1
expect Orientation
set "Point ID" K2
expect "Direction: 45°00'00"
key ESC
expect "== Station"
key ESC
key ESC)");

    // The second keeps the mode from its archive and is set up from the station page alone.
    Restart();
    PlaceTheSite(false);
    Do(R"(start 17387
expect "== Station"
set "Station ID" ST1
set "Instrument height" 1.550
key F1
expect Orientation
set "Point ID" K2
expect "Direction: 45°00'00")");
    ObserveAndFinish();

    const std::map<std::string, SDI::PositionC> computed = ComputedPoints();
    ASSERT_EQ(computed.count("P1"), 1U);
    const SDI::PositionC& p1 = computed.at("P1");
    // The prism stands on the point itself: no height of its own.
    EXPECT_NEAR(p1.GetX(), P1.x, Closure);
    EXPECT_NEAR(p1.GetY(), P1.y, Closure);
    EXPECT_NEAR(p1.GetH(), P1.h, Closure);
}

TEST_F(CoordinatesField, AStationThatIsNoControlPointIsToldOnceAndGivesNoCoordinates) {
    PlaceTheSite(true);
    Do(FromControlPoints + R"(set "Station ID" ST9
set "Instrument height" 1.550
key F1)");
    const bool told = IsBoxOpen();
    EXPECT_TRUE(told);
    if (told) {
        EXPECT_THAT(Screen(), HasSubstr("The station is not one of the job's control points"));
        Do("answer ok");
    }
    Do("expect Orientation\nset Direction 45.0000");
    ObserveAndFinish();

    EXPECT_TRUE(ComputedPoints().empty());
    // The observations are stored all the same, as the scene has them.
    std::vector<StoredSetupT> stations;
    Call([&] { stations = ReadJob(); });
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_EQ(stations[0].settings.GetStationID().ToUtf8(), "ST9");
    // In storing order: K2, then P1 of the first round, read on the circle set to 45° on K2.
    ASSERT_GE(stations[0].observations.size(), 2U);
    const MRV::ObservationT& p1 = stations[0].observations[1];
    EXPECT_EQ(p1.pointId.ToUtf8(), "P1");
    EXPECT_LT(std::abs(SecondsApart(p1.reading.GetHz(), std::atan2(P1.y - Axis.y, P1.x - Axis.x))), 1.0);
}

// The station set up again on the same back sight, after P1 was moved 5 cm north: the observer is asked once whether
// P1 takes its new place, and on yes the job holds it there, not where the older set-up saw it.
TEST_F(CoordinatesField, APointObservedAgainFromTheSameSetUpKeepsItsNewestCoordinates) {
    PlaceTheSite(true);
    Do(FromControlPoints + "set \"Station ID\" ST1\nset \"Instrument height\" 1.550\nkey F1\nexpect Orientation");
    std::vector<std::string> replaced;
    ObserveAndFinish(&replaced);
    EXPECT_TRUE(replaced.empty());

    constexpr SiteT Moved = {P1.x + 0.050, P1.y, P1.h};
    Do(Place("target", "P1", Moved) + R"(expect "== Station"
set "Station ID" ST1
set "Instrument height" 1.550
key F1
answer yes
expect Orientation
set "Point ID" K2
expect "Direction: 45°00'00")");
    ObserveAndFinish(&replaced);
    EXPECT_THAT(replaced, testing::ElementsAre(HasSubstr("P1 is already in the job")));

    const std::map<std::string, SDI::PositionC> computed = ComputedPoints();
    ASSERT_EQ(computed.count("P1"), 1U);
    EXPECT_NEAR(computed.at("P1").GetX(), Moved.x, Closure);
    EXPECT_NEAR(computed.at("P1").GetY(), Moved.y, Closure);
    EXPECT_NEAR(computed.at("P1").GetH(), Moved.h, Closure);
}

// From a station that is no control point the observer gives the direction; until he does, the page shows the 0 that
// the circle takes on F4, and a back sight stored then reads 0.
TEST_F(CoordinatesField, AStationThatIsNoControlPointShowsTheDirectionTheCircleTakes) {
    PlaceTheSite(true);
    Do(FromControlPoints + R"(set "Station ID" ST9
set "Instrument height" 1.550
key F1
answer ok
expect Orientation)");
    EXPECT_EQ(Value("Direction"), "0°00'00\"");
    // The back sight is a control point, but the station is none: still no azimuth between them.
    Do("aim K2\nset \"Point ID\" K2");
    EXPECT_EQ(Value("Direction"), "0°00'00\"");
    Do("key F4\nkey F1\nexpect \"Point K2 stored\"");
    std::vector<StoredSetupT> stations;
    Call([&] { stations = ReadJob(); });
    ASSERT_EQ(stations.size(), 1U);
    ASSERT_EQ(stations[0].observations.size(), 1U);
    EXPECT_LT(std::abs(SecondsApart(stations[0].observations[0].reading.GetHz(), 0.0)), 1.0);
}

} // namespace
