// The example of a station measured by keys and exported, read back as office software reads the file.

#include "Field.h"
#include "GEO_Angles.h"
#include "ZktReader.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

/// The site of Examples/export.script, in metres: X north, Y east, H of the axis and the prisms.
struct SiteT {
    double x, y, h;
};
constexpr SiteT Axis = {1000.000, 2000.000, 51.550};
const std::map<std::string, SiteT> Targets = {
    {"BS", {1120.000, 2000.000, 52.100}},
    {"P1", {1040.000, 2030.000, 51.000}},
    {"P2", {990.000, 2075.000, 49.200}},
    {"P3", {950.000, 1960.000, 50.300}},
};

/// The back sight lies due north and the circle reads 0 on it, so a direction is the azimuth.
double AzimuthSeconds(const SiteT& to) {
    const double a = std::atan2(to.y - Axis.y, to.x - Axis.x) / GEO::ArcSecond;
    return a < 0.0 ? a + 1296000.0 : a;
}
double ZenithSeconds(const SiteT& to) {
    return std::atan2(std::hypot(to.x - Axis.x, to.y - Axis.y), to.h - Axis.h) / GEO::ArcSecond;
}
double Slope(const SiteT& to) { return std::hypot(to.x - Axis.x, to.y - Axis.y, to.h - Axis.h); }

/// Seconds of an angle text "D.MMSS".
double Seconds(const std::string& text) {
    const std::size_t point = text.find('.');
    const std::string minutesSeconds = text.substr(point + 1);
    return std::stoi(text.substr(0, point)) * 3600.0 + std::stoi(minutesSeconds.substr(0, 2)) * 60.0 +
           std::stoi(minutesSeconds.substr(2, 2));
}

std::string ReadExample(const std::string& name) {
    std::ifstream in(std::filesystem::path(SOURCE_DIR) / "Examples" / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ExportExample : public FieldTest {};

TEST_F(ExportExample, TheFileHoldsTheSceneAsMeasured) {
    Do(ReadExample("export.script"));

    const auto lines = ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "setup.ZKT").string()));
    std::string kinds;
    for (const ZktLineT& line : lines) {
        kinds += line.kind;
    }
    EXPECT_EQ(kinds, "ABCDEFFFFZ");
    ASSERT_EQ(lines.size(), 10U);
    EXPECT_EQ(lines[1].fields.at(0), "setup");
    EXPECT_EQ(lines[1].fields.at(3), "K. Sato");
    EXPECT_EQ(lines[3].fields.at(0), "ST1");
    EXPECT_EQ(lines[3].fields.at(2), "1.550");
    EXPECT_EQ(lines[3].fields.at(4), "9912004"); // half sets, two distance shots, the back sight and three points

    int target = 0;
    for (const ZktLineT& line : lines) {
        if (line.kind != "F") {
            continue;
        }
        ++target;
        ASSERT_EQ(line.fields.size(), 12U) << line.text;
        const std::string& id = line.fields[0];
        ASSERT_TRUE(Targets.contains(id)) << line.text;
        const SiteT& at = Targets.at(id);
        EXPECT_EQ(line.fields[3], "r900" + std::to_string(target)) << line.text;
        EXPECT_NEAR(Seconds(line.fields[4]), AzimuthSeconds(at), 1.0) << line.text;
        EXPECT_NEAR(Seconds(line.fields[5]), ZenithSeconds(at), 1.0) << line.text;
        EXPECT_NEAR(std::stod(line.fields[6]), Slope(at), 0.001) << line.text;
        EXPECT_EQ(line.fields[11], "0.0") << "the prism constant behind the distance: " << line.text;
    }
    EXPECT_EQ(target, 4);
}

} // namespace
