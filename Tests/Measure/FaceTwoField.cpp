// A station oriented with the telescope in face II: the direction on the orientation page is the back sight's face-I
// direction all the same, and the walk, the runs, the radial shots and the coordinates all read in that frame. What
// the exported file and the job then hold is checked against the geometry of the scene.

#include "Book.h"
#include "Field.h"
#include "RunsSite.h"
#include "Store/JobStore.h"
#include "ZktReader.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

using testing::HasSubstr;

/// The back sight stands 120 m from the axis, at the direction the station is oriented to.
SiteT BackSightAt(double direction) {
    return {Axis.x + 120.0 * std::cos(direction), Axis.y + 120.0 * std::sin(direction), 52.100};
}

/// The point identifiers that the observer gives and the prisms they stand on.
const std::map<std::string, std::string> Prisms = {
    {"BS", "BS"}, {"P1", "P1"}, {"P2", "P2"}, {"D3", "P3"}, {"R1", "P1"}, {"R2", "P2"}, {"H1", "P1"}, {"H2", "P3"},
};

/// The file gives whole seconds, and a reduction takes the difference of two of them.
constexpr double Seconds = 1.5;
/// 3 mm, as a field book closes a short shot.
constexpr double Closure = 0.003;
/// The mark under the axis, in coordinate mode a control point.
constexpr SiteT St1 = {1000.000, 2000.000, 50.000};

std::string Place(const char* command, const std::string& id, const SiteT& at) {
    std::ostringstream line;
    line.precision(10);
    line << command << ' ' << id << ' ' << at.x << ' ' << at.y << ' ' << at.h << '\n';
    return line.str();
}

/// One station of the file: its observation lines.
using ZktStationT = std::vector<ZktLineT>;

std::vector<ZktStationT> ZktStations(const std::vector<ZktLineT>& lines) {
    std::vector<ZktStationT> stations;
    for (const ZktLineT& line : lines) {
        if (line.kind == "D") {
            stations.emplace_back();
        } else if (line.kind == "F" && !stations.empty()) {
            stations.back().push_back(line);
        }
    }
    return stations;
}

/// A line's direction as face I reads it.
double FaceIHz(const ZktLineT& line) {
    const double hz = FromDms(line.fields.at(4));
    return line.fields.at(3).front() == 'l' ? hz - GEO::Pi : hz;
}

double FaceIV(const ZktLineT& line) {
    const double v = FromDms(line.fields.at(5));
    return line.fields.at(3).front() == 'l' ? GEO::FullCircle - v : v;
}

struct OrientedT {
    const char* name;
    bool fromControlPoints;
    int degrees;
};

void PrintTo(const OrientedT& oriented, std::ostream* stream) { *stream << oriented.name; }

class FaceTwoStation : public FieldTest {
protected:
    /// ST1 set up and oriented on BS in face II, its first round of BS, P1 and P2 stored in face II, at the station's
    /// page.
    void OrientedInFaceTwo(const OrientedT& oriented) {
        m_direction = Dms(oriented.degrees);
        std::string keys = "station 1000.000 2000.000 51.550\njob face2\n";
        if (oriented.fromControlPoints) {
            keys += Place("control", "ST1", St1) + Place("control", "BS", BackSightAt(Direction()));
        }
        keys += Place("target", "BS", BackSightAt(Direction()));
        for (const char* prism : {"P1", "P2", "P3"}) {
            keys += Place("target", prism, Scene.at(prism));
        }
        keys += oriented.fromControlPoints ? "start 17387\nkey ESC\nset \"From control points\" yes\nset Station "
                                             "yes\nkey F1\nexpect \"== Station\"\n"
                                           : "start 17387\nexpect Station\n";
        keys += "set \"Station ID\" ST1\nset \"Instrument height\" 1.550\nkey F1\nexpect Orientation\n";
        keys += "face 2\naim BS\nset \"Point ID\" BS\n";
        keys += oriented.fromControlPoints ? "expect \"Direction: " + std::to_string(oriented.degrees) + "°00'00\"\n"
                                           : "set Direction " + std::to_string(oriented.degrees) + ".0000\n";
        keys += "key F4\nkey F1\nexpect \"Point BS stored\"\n";
        keys += "aim P1\nset \"Point ID\" P1\nkey F1\nexpect \"Point P1 stored\"\n";
        keys += "aim P2\nset \"Point ID\" P2\nkey F1\nexpect \"Point P2 stored\"\nkey F5\nexpect \"Station and "
                "targets\"\n";
        Do(keys);
    }

    double Direction() const { return m_direction; }

    SiteT Prism(const std::string& id) const {
        const std::string& prism = Prisms.at(id);
        return prism == "BS" ? BackSightAt(Direction()) : Scene.at(prism);
    }

private:
    double m_direction = 0.0;
};

class FaceTwoField : public FaceTwoStation, public testing::WithParamInterface<OrientedT> {
protected:
    /// From the station's page: a radial shot on P3, every set walked by the instrument, an RL-set run on P1 and P2,
    /// a half-set run on P1 and P3, and the station finished, which computes its points in coordinate mode.
    void ObserveEverything() {
        Do(R"(key F2
expect "Distance shots"
choose Shots 2
key F1
expect "== Survey"
aim P3
set "Point ID" D3
key F1
expect "Point D3 stored"
key F4
expect "Station and targets"
key F1
expect "Set checks"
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
        Do(R"(answer ok
expect "Set checks"
key F6
expect "Start the run?"
answer yes
expect "Distance shots"
choose Shots 1
key F1
expect "== Survey"
aim P1
set "Point ID" R1
key F1
expect "Point R1 stored"
aim P2
key F1
expect "Point R2 stored"
key F4
expect "The targets are measured. End here?"
answer yes
expect "Set checks"
key F5
expect "Start the run?"
answer yes
expect "Distance shots"
choose Shots 2
key F1
expect "== Survey"
aim P1
set "Point ID" H1
key F1
expect "Point H1 stored"
aim P3
key F1
expect "Point H2 stored"
key ESC
answer yes
expect "Distance shots"
key ESC
expect "Set checks"
key F1
expect "The station is finished."
answer ok
key ESC
key ESC
start 14058
expect "Export to ZKT"
key F1)");
    }
};

TEST_P(FaceTwoField, EveryReadingAndPointStandsInTheFrameOfTheFaceOneDirection) {
    OrientedInFaceTwo(GetParam());
    ObserveEverything();

    const std::vector<ZktStationT> stations =
        ZktStations(ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "face2.ZKT").string())));
    // The station, its radial shots, the RL-set run and the half-set run.
    ASSERT_EQ(stations.size(), 4U);
    const double toBackSight = Azimuth(BackSightAt(Direction()));
    for (const ZktStationT& station : stations) {
        // Each block's back sight in each of its sets, as face I reads it.
        std::map<char, double> backSight;
        for (const ZktLineT& line : station) {
            if (line.fields.at(0) == "BS" && !line.fields.at(4).empty()) {
                backSight.emplace(line.fields.at(3).at(1), FaceIHz(line));
            }
        }
        for (const ZktLineT& line : station) {
            SCOPED_TRACE(line.text);
            ASSERT_GE(line.fields.size(), 6U);
            const SiteT at = Prism(line.fields[0]);
            const char set = line.fields[3].at(1);
            ASSERT_EQ(backSight.count(set), 1U);
            EXPECT_LT(std::abs(SecondsApart(FaceIHz(line) - backSight.at(set), Azimuth(at) - toBackSight)), Seconds);
            EXPECT_LT(std::abs(SecondsApart(FaceIV(line), Zenith(at))), Seconds);
        }
    }
    // The page's direction is what the circle reads on the back sight in face I, in the station's first set.
    ASSERT_EQ(stations[0].front().fields.at(0), "BS");
    const auto set1 = std::ranges::find_if(
        stations[0], [](const ZktLineT& line) { return line.fields.at(0) == "BS" && line.fields.at(3).at(1) == '1'; });
    ASSERT_NE(set1, stations[0].end());
    EXPECT_LT(std::abs(SecondsApart(FaceIHz(*set1), Direction())), Seconds);

    if (!GetParam().fromControlPoints) {
        return;
    }
    const std::map<std::string, SDI::PositionC> computed = ComputedPoints();
    EXPECT_EQ(computed.count("P1"), 1U);
    EXPECT_EQ(computed.count("P2"), 1U);
    for (const auto& [id, position] : computed) {
        SCOPED_TRACE(id);
        // The prisms stand on the points themselves: no height of their own.
        const SiteT at = Prism(id);
        EXPECT_NEAR(position.GetX(), at.x, Closure);
        EXPECT_NEAR(position.GetY(), at.y, Closure);
        EXPECT_NEAR(position.GetH(), at.h, Closure);
    }
}

INSTANTIATE_TEST_SUITE_P(OrientedInFaceTwo, FaceTwoField,
                         testing::Values(OrientedT{"Angle0", false, 0}, OrientedT{"Angle45", false, 45},
                                         OrientedT{"Angle300", false, 300}, OrientedT{"Coordinates0", true, 0},
                                         OrientedT{"Coordinates45", true, 45}, OrientedT{"Coordinates300", true, 300}),
                         [](const testing::TestParamInfo<OrientedT>& info) { return std::string(info.param.name); });

TEST_F(FaceTwoStation, ABackSightReadInFaceTwoAloneIsTakenAsFaceOneReadsItByTheRadialShotsAndTheRuns) {
    OrientedInFaceTwo({"Angle45", false, 45});
    Do(R"(key F2
expect "Distance shots"
choose Shots 1
key F1
expect "== Survey"
aim P3
set "Point ID" D3
key F1
expect "Point D3 stored"
key F4
expect "Station and targets"
key F1
expect "Set checks"
key F5
expect "Start the run?"
answer yes
expect "Distance shots"
choose Shots 1
key F1
expect "== Survey"
aim P1
set "Point ID" H1
key F1
expect "Point H1 stored")");
    const std::vector<StoredSetupT> job = ReadJob();
    // The station, its radial shots and the run, each of the last two with its copy of the back sight first.
    ASSERT_EQ(job.size(), 3U);
    const SiteT backSight = BackSightAt(Direction());
    for (const StoredSetupT& setup : {job[1], job[2]}) {
        ASSERT_EQ(setup.observations.size(), 2U);
        const MRV::ObservationT& copy = setup.observations[0];
        EXPECT_EQ(copy.pointId.ToUtf8(), "BS");
        EXPECT_EQ(copy.result.GetForsightNo(), MRV::BackSightNo);
        EXPECT_LT(std::abs(SecondsApart(copy.reading.GetHz(), Direction())), Seconds);
        EXPECT_LT(std::abs(SecondsApart(copy.reading.GetV(), Zenith(backSight))), Seconds);
        const MRV::ObservationT& shot = setup.observations[1];
        SCOPED_TRACE(shot.pointId.ToUtf8());
        const SiteT at = Prism(shot.pointId.ToUtf8());
        const double hz = shot.reading.GetV() < GEO::Pi ? shot.reading.GetHz() : shot.reading.GetHz() - GEO::Pi;
        EXPECT_LT(std::abs(SecondsApart(hz - copy.reading.GetHz(), Azimuth(at) - Azimuth(backSight))), Seconds);
    }
}

} // namespace
