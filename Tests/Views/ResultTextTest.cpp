/*
 * Checks the lines of the result views as plain text, straight from MRV::ResultViewLines and
 * without a screen or a job. Station() supplies the limits and numbers of sets, ThreeSets() the
 * readings, and Lines() turns the result for target B into strings that can be compared. The tests
 * vary class, mode, kind of run and single readings, and so settle when a summary, a verdict or a
 * line is left out or replaced by a marker. The expected texts are literal, so a change to the
 * text tables or the column widths shows up here.
 */
#include "Core/Services.h"
#include "GEO_Angles.h"
#include "MRV_ResultText.h"
#include "Rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the result views show of one target, by tab, class, mode and kind of run, on a station of back sight A and
// target B: face I as "R:", face II as "L:".

namespace {

using MRV::DistMeasureT;
using MRV::MeasDataInfo;
using MRV::MeasureClassT;
using MRV::MeasureModeT;
using MRV::ResultRunT;
using MRV::ResultTabT;

//            face I (R)     face II (L)    reduced R    reduced L    double  diff
//  set 1  A    0°00'10"     180°00'15"
//         B   45°10'25"     225°10'30"    45°10'15"    45°10'15"      30      0
//  set 2  A   60°00'20"     240°00'25"
//         B  105°10'38"     285°10'41"    45°10'18"    45°10'16"      34      2
//  set 3  A  120°00'30"     300°00'35"
//         B  165°10'43"     345°10'46"    45°10'13"    45°10'11"      24      2
//  B's zenith angles 90°30'06" and 269°30'10" in every set: 360°00'16"
std::vector<MeasDataInfo> ThreeSets() {
    // Each set is booked in the same order: A and B on face I, then B and A on face II. In the
    // first set B therefore has the indices 1 and 2, which the distance test relies on.
    std::vector<MeasDataInfo> rows;
    // Indexed by set, then face, then degrees, minutes and seconds. The circle is turned by 60°
    // between sets, so only the reduced angles can be compared from set to set.
    const int back[3][2][3] = {{{0, 0, 10}, {180, 0, 15}}, {{60, 0, 20}, {240, 0, 25}}, {{120, 0, 30}, {300, 0, 35}}};
    const int aimed[3][2][3] = {
        {{45, 10, 25}, {225, 10, 30}}, {{105, 10, 38}, {285, 10, 41}}, {{165, 10, 43}, {345, 10, 46}}};
    for (int set = 0; set < 3; ++set) {
        // Takes a reference to an array of exactly three numbers, so a wrong slice of the tables
        // does not compile.
        const auto at = [](const int(&dms)[3]) { return Dms(dms[0], dms[1], dms[2]); };
        rows.push_back(Reading(1, set + 1, FaceI, at(back[set][0]), Dms(88, 58, 3), 123.456, 123.458));
        rows.push_back(Reading(2, set + 1, FaceI, at(aimed[set][0]), Dms(90, 30, 6), 45.012, 45.013));
        rows.push_back(Reading(2, set + 1, FaceII, at(aimed[set][1]), Dms(269, 30, 10), 45.015, 45.013));
        rows.push_back(Reading(1, set + 1, FaceII, at(back[set][1]), Dms(271, 2, 9), 123.459, 123.457));
    }
    return rows;
}

// Class, mode and kind of run keep their defaults, and a test sets those it is about. The limits
// are those of a class-1 station: 15", 8" and 10" for the angles and 20 mm for both distance
// checks.
MRV::SetCheckRunT Station(int hzSets, int vSets, int sdSets = 2) {
    MRV::SetCheckRunT run;
    run.hzSets = hzSets;
    run.vSets = vSets;
    run.sdSets = sdSets;
    run.doubleAngleLimit = 15 * GEO::ArcSecond;
    run.differenceLimit = 8 * GEO::ArcSecond;
    run.verticalLimit = 10 * GEO::ArcSecond;
    run.twoShotsLimit = 0.020;
    run.faceMeansLimit = 0.020;
    // One entry for each target, A and B.
    run.distanceWanted = {true, true};
    return run;
}

// The last argument, 1, is the target's index counted from zero, so the lines are those of B. The
// half-set display is chosen by its own flag, separately from the class in the run.
std::vector<std::string> Lines(const MRV::SetCheckRunT& run, const std::vector<MeasDataInfo>& rows, ResultTabT tab,
                               ResultRunT kind = ResultRunT::Sets, bool halfSet = false) {
    std::vector<std::string> lines;
    for (const StringC& line : MRV::ResultViewLines(run, rows, tab, kind, halfSet, 1)) {
        lines.push_back(line.ToUtf8());
    }
    return lines;
}

class ResultTextTest : public testing::Test {
protected:
    static void SetUpTestSuite() { HOST::LoadTextTables(SOURCE_DIR "/Texts"); }
};

TEST_F(ResultTextTest, ThreeSetsStartOnFaceIThenFaceIIThenFaceIAgain) {
    // Double angles 30, 34, 24: a spread of 10 within 15"; differences 0, 2, 2.
    EXPECT_EQ(Lines(Station(3, 1), ThreeSets(), ResultTabT::Hz), (std::vector<std::string>{
                                                                     "Dbl angle: 15\" OK  Obs. diff: 8\" OK",
                                                                     "R:    45°10'25\"      30     0",
                                                                     "L:   225°10'30\"",
                                                                     "L:   285°10'41\"      34     2",
                                                                     "R:   105°10'38\"",
                                                                     "R:   165°10'43\"      24     2",
                                                                     "L:   345°10'46\"",
                                                                 }));
    MRV::SetCheckRunT tight = Station(3, 1);
    tight.doubleAngleLimit = 9 * GEO::ArcSecond;
    // The spread 34 - 24 = 10 is over 9", while the differences still pass: each check has its own
    // verdict.
    EXPECT_EQ(Lines(tight, ThreeSets(), ResultTabT::Hz).front(), "Dbl angle: 9\" OVER  Obs. diff: 8\" OK");
}

TEST_F(ResultTextTest, ASummaryWithoutItsCheckShowsTheMarkerAndNoVerdict) {
    struct CaseT {
        const char* what;
        MeasureClassT measureClass;
        DistMeasureT run;
        ResultRunT kind;
    };
    const CaseT cases[] = {
        {"one set", MeasureClassT::OneSet, DistMeasureT::Sets, ResultRunT::Sets},
        {"RL class", MeasureClassT::RLSet, DistMeasureT::Sets, ResultRunT::Sets},
        {"RL run", MeasureClassT::Class1, DistMeasureT::RLSetRun, ResultRunT::OtherRun},
    };
    for (const CaseT& each : cases) {
        SCOPED_TRACE(each.what);
        MRV::SetCheckRunT run = Station(3, 1);
        run.measureClass = each.measureClass;
        run.run = each.run;
        const std::vector<std::string> lines = Lines(run, ThreeSets(), ResultTabT::Hz, each.kind);
        ASSERT_FALSE(lines.empty());
        // The blank at the end of the line is the place of the verdict, which stays empty.
        EXPECT_EQ(lines.front(), "Dbl angle: --\"   Obs. diff: --\" ");
        // A distance run shows its one set.
        EXPECT_EQ(lines.size(), each.kind == ResultRunT::OtherRun ? 3U : 7U);
    }
    // A class-1 station whose limit was given up shows no verdict either, and no number for it.
    MRV::SetCheckRunT run = Station(3, 1);
    run.differenceLimit = MRV::NoValue;
    EXPECT_EQ(Lines(run, ThreeSets(), ResultTabT::Hz).front(), "Dbl angle: 15\" OK  Obs. diff: --\" ");
}

TEST_F(ResultTextTest, TheVTabShowsEachVerticalSetAlsoWithoutHzSets) {
    // Zenith angles only, in two vertical sets: the second starts on face II.
    MRV::SetCheckRunT run = Station(0, 2);
    run.mode = MeasureModeT::VOnly;
    // Without horizontal angles in the mode not even the summary is built.
    EXPECT_TRUE(Lines(run, ThreeSets(), ResultTabT::Hz).empty());
    EXPECT_EQ(Lines(run, ThreeSets(), ResultTabT::V), (std::vector<std::string>{
                                                          "   V totals: 10\" OK",
                                                          "R:            90°30'06\"",
                                                          "L:           269°30'10\"",
                                                          "R+L:         360°00'16\"",
                                                          "L:           269°30'10\"",
                                                          "R:            90°30'06\"",
                                                          "R+L:         360°00'16\"",
                                                      }));
    // A re-measured station builds every tab's summary, whatever its mode, but no lines of a kind not measured.
    run.mode = MeasureModeT::HzOnly;
    EXPECT_TRUE(Lines(run, ThreeSets(), ResultTabT::V).empty());
    // Only the summary is left.
    EXPECT_EQ(Lines(run, ThreeSets(), ResultTabT::V, ResultRunT::Remeasured).size(), 1U);
    run.hzSets = 1;
    run.mode = MeasureModeT::HzVDistance;
    // The summary and three lines for each of the two vertical sets make 7, though there is just
    // one horizontal set.
    EXPECT_EQ(Lines(run, ThreeSets(), ResultTabT::V, ResultRunT::Remeasured).size(), 7U);
}

TEST_F(ResultTextTest, TheSDTabShowsTheShotsOfEachFaceAndTheirMeans) {
    std::vector<MeasDataInfo> rows = ThreeSets();
    // Differences are shown without a sign: 45.012 and 45.013 give 1 mm, 45.015 and 45.013 give 2
    // mm. The means, 45.0125 and 45.014, lie 1.5 mm apart, which the last line shows as 1mm.
    EXPECT_EQ(Lines(Station(3, 1), rows, ResultTabT::Distance), (std::vector<std::string>{
                                                                    "        Shot 1     Shot 2    Diff",
                                                                    "R:    45.012m  45.013m      1mm",
                                                                    "L:    45.015m  45.013m      2mm",
                                                                    "                       ------",
                                                                    "                 R-L   1mm",
                                                                }));
    // Shots this short are none on face I, but are shown on face II.
    rows[1].SD1 = 0.05;
    rows[2].SD1 = 0.05;
    std::vector<std::string> lines = Lines(Station(3, 1), rows, ResultTabT::Distance);
    EXPECT_EQ(lines[1], "R:    45.012m       --       --");
    EXPECT_EQ(lines[2], "L:    45.015m   0.050m  44965mm");
    EXPECT_EQ(lines[4], "                 R-L   --mm");
    // One distance set: face I alone, without means.
    lines = Lines(Station(3, 1, 1), ThreeSets(), ResultTabT::Distance);
    EXPECT_EQ(lines.size(), 4U);
    // The line of face II keeps its place but is empty.
    EXPECT_EQ(lines[2], "");
}

TEST_F(ResultTextTest, AHalfSetDisplayShowsTheTargetsLastReading) {
    const std::vector<MeasDataInfo> rows = {Reading(1, 1, FaceI, Dms(0, 0, 10), Dms(88, 58, 3), 123.456, 123.458),
                                            Reading(2, 1, FaceI, Dms(45, 10, 25), Dms(90, 30, 6), 45.012, 45.020),
                                            Reading(2, 1, FaceI, Dms(45, 10, 27), Dms(90, 30, 8), 45.014, 45.016)};
    MRV::SetCheckRunT run = Station(1, 1);
    run.measureClass = MeasureClassT::HalfSet;
    EXPECT_EQ(Lines(run, rows, ResultTabT::Hz, ResultRunT::Sets, true), (std::vector<std::string>{"R:    45°10'27\""}));
    EXPECT_EQ(Lines(run, rows, ResultTabT::V, ResultRunT::Sets, true),
              (std::vector<std::string>{"R:            90°30'08\""}));
    EXPECT_EQ(Lines(run, rows, ResultTabT::Distance, ResultRunT::Sets, true),
              (std::vector<std::string>{"R:  45.014m    45.016m        2mm"}));
    // With a single shot there is nothing to compare, so the second distance and the difference
    // both go.
    run.twoShots = false;
    EXPECT_EQ(Lines(run, rows, ResultTabT::Distance, ResultRunT::Sets, true),
              (std::vector<std::string>{"R:  45.014m"}));
}

} // namespace
