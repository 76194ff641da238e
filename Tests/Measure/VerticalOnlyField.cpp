// A station that measures zenith angles only, and a half-set run from it: the run's lines are read against its own
// copy of the back sight, so that copy carries its direction as the run's fore sights carry theirs.

#include "Book.h"
#include "Field.h"
#include "RunsSite.h"
#include "ZktReader.h"

#include <cmath>

namespace {

class VerticalOnlyField : public FieldTest {};

TEST_F(VerticalOnlyField, AHalfSetRunsLinesAllCarryTheirDirectionsAgainstItsBackSight) {
    Do(R"(station 1000.000 2000.000 51.550
job vonly
target BS 1120.000 2000.000 52.100
target P1 1040.000 2030.000 51.000
target P2 990.000 2075.000 49.200
start 17387
key ESC
expect "Set-up steps"
set Class yes
set Station yes
key F1
expect "== Class"
choose Measure 4
key F1
expect "== Station"
set "Station ID" ST1
set "Instrument height" 1.550
)" + OrientOnBackSight +
       R"(expect "Point BS stored"
aim P1
set "Point ID" P1
key F1
expect "Point P1 stored"
key F5
expect "Station and targets"
key F1
expect "Set checks"
key F5
expect "Start the run?"
answer yes
expect "Distance shots"
key F1
expect "== Survey"
aim P1
set "Point ID" H1
key F1
expect "Point H1 stored"
aim P2
set "Point ID" H2
key F1
expect "Point H2 stored"
key ESC
answer yes
expect "Distance shots"
key ESC
expect "Set checks"
key SHIFT+F6
answer yes
start 14058
expect "Export to ZKT"
key F1)");

    // The run is the last station of the file: its back sight, then H1 on P1 and H2 on P2.
    std::vector<ZktLineT> run;
    for (const ZktLineT& line : ReadZkt(ReadFileBytes((DataFolder() / "internal" / "data" / "vonly.ZKT").string()))) {
        if (line.kind == "D") {
            run.clear();
        } else if (line.kind == "F") {
            run.push_back(line);
        }
    }
    const char* const book[][2] = {{"BS", "BS"}, {"H1", "P1"}, {"H2", "P2"}};
    ASSERT_EQ(run.size(), std::size(book));
    ASSERT_GE(run[0].fields.size(), 6U);
    ASSERT_FALSE(run[0].fields[4].empty()) << run[0].text;
    const double backSight = FromDms(run[0].fields[4]);
    for (std::size_t k = 0; k < std::size(book); ++k) {
        const ZktLineT& line = run[k];
        SCOPED_TRACE(line.text);
        ASSERT_GE(line.fields.size(), 6U);
        EXPECT_EQ(line.fields[0], book[k][0]);
        ASSERT_FALSE(line.fields[4].empty());
        const SiteT& at = Scene.at(book[k][1]);
        EXPECT_LT(std::abs(SecondsApart(FromDms(line.fields[4]) - backSight, Azimuth(at))), 1.5);
        EXPECT_LT(std::abs(SecondsApart(FromDms(line.fields[5]), Zenith(at))), 1.5);
    }
}

} // namespace
