/*
 * Checks the text lines of the view pages without a screen: a test puts one station and its
 * readings into a model, calls a line function and compares whole lines. The readings are built
 * from a known geometry with known instrument errors, so that means, sums and roundings can be
 * followed by hand. Some tests then remove, reorder or damage readings to fix what a page does
 * when a face or set is missing. The later ones cover the other station classes, the direction
 * table and the station summary.
 */
#include "Core/Services.h"
#include "GEO_Angles.h"
#include "MRV_ViewText.h"
#include "Rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

// Field books of one station each: readings as the instrument gave them, with what the pages must show worked out by
// hand from the station's geometry.

namespace {

using MRV::MeasDataInfo;
using MRV::MeasureClassT;
using MRV::MeasureModeT;

// Put in place of an angle that was not read. The row itself stays, so the pages must recognise
// the value and not rely on the row being absent.
constexpr double Marker = 1000.0;

/// A view line: left, blanks, right, 32 characters unless the pair is longer.
std::wstring Line(std::wstring left, const std::wstring& right) {
    // Pads by hand, so that expected lines don't depend on the function under test: "001 A" and
    // the ten characters of an angle get 17 blanks between them. It counts characters, not
    // columns, and so doesn't suit names in double-width characters.
    while (left.size() + right.size() < 32) {
        left += L' ';
    }
    return left + right;
}

// Keeps the text and drops the number each line carries; tests that care about the number compare
// whole ViewLineT values.
std::vector<std::wstring> Texts(const MRV::ViewLinesT& lines) {
    std::vector<std::wstring> texts;
    for (const auto& line : lines) {
        texts.push_back(line.text.GetWide());
    }
    return texts;
}

// Holds one model for the test's lifetime. A test calls Station, as often as it likes, and passes
// the model to the line functions.
class ViewTextTest : public testing::Test {
protected:
    // Runs once before the suite's first test. The pages and some expectations take their words
    // from these tables, so they must be loaded before a line is made.
    static void SetUpTestSuite() { HOST::LoadTextTables(SOURCE_DIR "/Texts"); }

    ViewTextTest() : m_config(new MRV::ConfigModelC), m_model(new MRV::SetsModelC(m_config.Get())) {}

    /// The station the views show, with these rows.
    void Station(MeasureClassT measureClass, MeasureModeT mode, short hzSets, short vSets, int targets,
                 std::vector<MeasDataInfo> rows) {
        // Stations and rows are replaced as a whole, so a second call in the same test leaves
        // nothing of the first. The number of distance sets is 1 in each case.
        MRV::StaInfo station;
        station.StationID = L"ST1";
        station.MeasClass = measureClass;
        station.MeasMode = mode;
        station.nHzSets = hzSets;
        station.nVSets = vSets;
        station.nSDSets = 1;
        station.ForsightPtNum = targets;
        // The station under test sits behind an empty one at index 0, so a page that ignored
        // SelectedStation and took the first would show nothing of it.
        m_model->Stations = {MRV::StaInfo(), station};
        m_model->SelectedStation = 1;
        m_model->Rows = std::move(rows);
    }

    const MRV::SetsModelC& Model() const { return *m_model; }
    MRV::SetsModelC& Model() { return *m_model; }

private:
    // Must stay ahead of m_model, which is constructed from its pointer.
    UTL::RefPtrC<MRV::ConfigModelC> m_config;
    UTL::RefPtrC<MRV::SetsModelC> m_model;
};

// Two sets on back sight A and targets B (90°00'15"), C (2" left of A's line) and D (on A's line), with a collimation
// error of 5" and an index error of 6". Set 1 starts at 0°00'20", set 2 at 90°00'10"; each set reads face I from A to
// D and face II back. A stands 1°02'03" above the horizon, B 0°30'00" below.
std::vector<MeasDataInfo> TwoSets() {
    // B in set 1, for example: start 20" + direction 90°00'15" + collimation 5" gives 90°00'40" in
    // face I, and 180° more with the 5" taken off gives 270°00'30" in face II. A's zenith angle
    // 88°57'57" becomes 88°58'03" and 271°02'09" with the index error. A few readings are a second
    // or two off this, such as B's last at 0°00'22" instead of 20", to make means that need
    // rounding.
    return {
        Row(L"A", 1, 1, 1, Dms(0, 0, 25), Dms(88, 58, 3), 123.4561, 123.4571),
        Row(L"B", 2, 1, 1, Dms(90, 0, 40), Dms(90, 30, 6), 45.0, 0.0),
        Row(L"C", 3, 1, 1, Dms(0, 0, 23), Dms(89, 0, 6)),
        Row(L"D", 4, 1, 1, Dms(0, 0, 26), Dms(89, 0, 6)),
        Row(L"D", 4, 1, 2, Dms(180, 0, 14), Dms(270, 59, 54)),
        Row(L"C", 3, 1, 2, Dms(180, 0, 13), Dms(270, 59, 54)),
        Row(L"B", 2, 1, 2, Dms(270, 0, 30), Dms(269, 30, 6), 45.0, 0.0),
        Row(L"A", 1, 1, 2, Dms(180, 0, 15), Dms(271, 2, 9), 123.4566, 0.0),
        Row(L"A", 1, 2, 1, Dms(90, 0, 15), Dms(88, 58, 4)),
        Row(L"B", 2, 2, 1, Dms(180, 0, 30), Dms(90, 30, 6)),
        Row(L"C", 3, 2, 1, Dms(90, 0, 14), Dms(89, 0, 6)),
        Row(L"D", 4, 2, 1, Dms(90, 0, 17), Dms(89, 0, 6)),
        Row(L"D", 4, 2, 2, Dms(270, 0, 5), Dms(270, 59, 54)),
        Row(L"C", 3, 2, 2, Dms(270, 0, 3), Dms(270, 59, 54)),
        Row(L"B", 2, 2, 2, Dms(0, 0, 22), Dms(269, 30, 6)),
        Row(L"A", 1, 2, 2, Dms(270, 0, 5), Dms(271, 2, 9)),
    };
}

// Fixes the rounding that the pages build on: whole seconds first, then averages in integers.
TEST_F(ViewTextTest, AngleHelpersRoundAsTheFieldBookDoes) {
    EXPECT_EQ(MRV::ConvertAngle2Seconds(0.0), 0);
    EXPECT_EQ(MRV::ConvertAngle2Seconds(10.4 * GEO::ArcSecond), 10);
    // A half second goes up. The sign is kept for negative angles, as -3723 shows.
    EXPECT_EQ(MRV::ConvertAngle2Seconds(10.5 * GEO::ArcSecond), 11);
    EXPECT_EQ(MRV::ConvertAngle2Seconds(Dms(1, 2, 3)), 3723);
    EXPECT_EQ(MRV::ConvertAngle2Seconds(-Dms(1, 2, 3)), -3723);

    // The first argument is a sum in seconds, the second the number of readings in it: 7 / 2 = 3.5
    // is shown as 4". 3723 is 1 * 3600 + 2 * 60 + 3.
    EXPECT_EQ(MRV::GetAveDegMinSecString(3723, 1), L"  1°02'03\"");
    EXPECT_EQ(MRV::GetAveDegMinSecString(7, 2), L"  0°00'04\"");
    // A full circle, 360 * 3600 seconds, stays 360° and isn't turned into 0°. Below minus a full
    // circle the sign and one circle go: 1299723 - 1296000 = 3723, shown as 1°02'03".
    EXPECT_EQ(MRV::GetAveDegMinSecString(1296000, 1), L"360°00'00\"");
    EXPECT_EQ(MRV::GetAveDegMinSecString(-3723 - 1296000, 1), L"  1°02'03\"");
    EXPECT_EQ(MRV::GetAveDegMinSecString(-10 - 1296000, 1), L"  0°00'10\"");

    // Halves round away from zero on both sides: 2.5 to 3 and -2.5 to -3.
    EXPECT_EQ(MRV::CalcRoundAve(5, 2), 3);
    EXPECT_EQ(MRV::CalcRoundAve(-5, 2), -3);
    EXPECT_EQ(MRV::CalcRoundAve(4, 2), 2);
    EXPECT_EQ(MRV::CalcRoundAve(0, 3), 0);

    // The plain sum would be 123.4565; with a tolerance of 1e-8 only the sum in whole millimetres
    // passes.
    EXPECT_NEAR(MRV::DistPlus(123.4561, 0.0004), 123.456, 1e-8);
}

// The width is 32 columns: 6 + 10 characters get 16 blanks between them, while 30 + 12 exceed the
// width and are joined with neither a blank nor a cut.
TEST_F(ViewTextTest, LinesAreThirtyTwoCharactersUnlessThePairIsLonger) {
    EXPECT_EQ(MRV::FormatOutput(L"R1001A", L"0°00'25\"AB"), StringC(L"R1001A                0°00'25\"AB"));
    const std::wstring left(30, L'x');
    const std::wstring right(12, L'y');
    EXPECT_EQ(MRV::FormatOutput(left, right), StringC(left + right));
    EXPECT_EQ(MRV::FormatOutput(L"", L"1.500 m"), StringC(std::wstring(25, L' ') + L"1.500 m"));
    // A Japanese name takes two columns a character, so the right texts stay in line.
    EXPECT_EQ(MRV::FormatOutput(L"基準点", L"x"), StringC(L"基準点" + std::wstring(25, L' ') + L"x"));
    // Full-width Latin letters count two columns as well, the plain digit one: 2 + 2 + 1 + 1
    // leaves 26 blanks.
    EXPECT_EQ(MRV::FormatOutput(L"ＡＢ1", L"x"), StringC(L"ＡＢ1" + std::wstring(26, L' ') + L"x"));
}

// Each reading is first reduced by A in the same set and face, then the four results are averaged.
// For C the sum is -7", so -1.75" rounds to -2" and is shown as 359°59'58".
TEST_F(ViewTextTest, MeanDirectionsOfFullSetsLieOnTheCircleEitherSideOfTheBackSight) {
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 4, TwoSets());
    // B: 90°00'15" in three readings, 90°00'17" in the fourth: 15.5" rounds up. C: -2", -2", -1", -2" is 359°59'58",
    // not a negative sum shown as 89°59'58". D: +1", -1", +2", 0" is 0°00'00.5", up to 0°00'01".
    EXPECT_EQ(Texts(MRV::AveHzLines(Model())), (std::vector<std::wstring>{
                                                   Line(L"001 A", L"  0°00'00\""),
                                                   Line(L"002 B", L" 90°00'16\""),
                                                   Line(L"003 C", L"359°59'58\""),
                                                   Line(L"004 D", L"  0°00'01\""),
                                               }));
}

// The raw direction page isn't among these, since it lists readings in the order of the rows and
// would rightly change when they are reversed.
TEST_F(ViewTextTest, ReadingsAreFoundByTargetSetAndFaceWhateverTheirOrder) {
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 4, TwoSets());
    const auto pages = [this] {
        return std::vector{Texts(MRV::AveHzLines(Model())), Texts(MRV::AveVLines(Model())),
                           Texts(MRV::AveSDLines(Model())), Texts(MRV::RawVLines(Model())),
                           Texts(MRV::RawSDLines(Model()))};
    };
    const auto inOrder = pages();
    // Reverses the rows in the model itself; the station and its selection stay, so the second
    // call of pages() differs in nothing but the order.
    std::reverse(Model().Rows.begin(), Model().Rows.end());
    EXPECT_EQ(pages(), inOrder);
}

// Covers the ways a set can be incomplete: both faces gone, one face gone, or a face present but
// marked as not read. In each case the whole set drops out of that target's mean.
TEST_F(ViewTextTest, MeansTakeOnlyTheSetsThatWereRead) {
    auto rows = TwoSets();
    // B's second set skipped; C's face II of set 1 missing, so C has set 2 alone; D's face II of set 2 not observed.
    std::erase_if(rows, [](const MeasDataInfo& row) { return row.ForsightNo == 2 && row.SetNumber == 2; });
    std::erase_if(rows,
                  [](const MeasDataInfo& row) { return row.ForsightNo == 3 && row.SetNumber == 1 && row.Face == 2; });
    // Here the row stays and both its angles are marked, which must count the same as the erased
    // rows above.
    for (auto& row : rows) {
        if (row.ForsightNo == 4 && row.SetNumber == 2 && row.Face == 2) {
            row.Hz = Marker;
            row.V = Marker;
        }
    }
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 4, rows);
    EXPECT_EQ(Texts(MRV::AveHzLines(Model())), (std::vector<std::wstring>{
                                                   Line(L"001 A", L"  0°00'00\""),
                                                   Line(L"002 B", L" 90°00'15\""),
                                                   Line(L"003 C", L"359°59'59\""),
                                                   Line(L"004 D", L"  0°00'00\""),
                                               }));
    // A: 1°02'03" and 1°02'02" from the two sets, 1°02'02.5" rounds away from zero. B: set 1 alone. C and D: 0°59'54"
    // up from the zenith angles 89°00'06" and 270°59'54".
    EXPECT_EQ(Texts(MRV::AveVLines(Model())), (std::vector<std::wstring>{
                                                  Line(L"A", L"a       1°02'03\""),
                                                  Line(L"B", L"a    -  0°30'00\""),
                                                  Line(L"C", L"a       0°59'54\""),
                                                  Line(L"D", L"a       0°59'54\""),
                                              }));
}

TEST_F(ViewTextTest, AStationEndedAfterItsFirstHalfSetHasNoMeansButItsRawReadings) {
    auto rows = TwoSets();
    rows.resize(4);
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 4, rows);
    // A mean needs both faces, so the targets get dashes. A is the reference itself and shows zero
    // all the same.
    EXPECT_EQ(Texts(MRV::AveHzLines(Model())), (std::vector<std::wstring>{
                                                   Line(L"001 A", L"  0°00'00\""),
                                                   Line(L"002 B", L"-----"),
                                                   Line(L"003 C", L"-----"),
                                                   Line(L"004 D", L"-----"),
                                               }));
    EXPECT_EQ(Texts(MRV::AveVLines(Model()))[1], Line(L"B", L"a          -----"));
    // Each face read gets its line, under the target's name, and the sum holds what there is.
    const auto raw = Texts(MRV::RawVLines(Model()));
    // Two lines for each of the four targets: the face that was read and the sum, which here
    // equals that one angle.
    ASSERT_EQ(raw.size(), 8U);
    EXPECT_EQ(raw[0], Line(L"A", L":R      88°58'03\""));
    EXPECT_EQ(raw[1], Line(L" ", L" 88°58'03\""));
    EXPECT_EQ(Texts(MRV::RawHzLines(Model(), 1))[3], Line(L"R1004", L"  0°00'26\""));
}

// The station is given one vertical set although the rows hold two, so the vertical page must stop
// at the station's count, while the direction page lists both sets.
TEST_F(ViewTextTest, RawPagesListEveryReadingByFaceSetAndTarget) {
    auto rows = TwoSets();
    rows[13].Hz = Marker; // C, face II of set 2, never read
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 1, 4, rows);

    const auto bySet = Texts(MRV::RawHzLines(Model(), 1));
    // 16 rows less the one not read. The lines close up behind it, so index 13 now holds B in face
    // II of set 2, which was row 14.
    ASSERT_EQ(bySet.size(), 15U);
    EXPECT_EQ(bySet[0], Line(L"R1001", L"  0°00'25\""));
    EXPECT_EQ(bySet[4], Line(L"L1004", L"180°00'14\""));
    EXPECT_EQ(bySet[13], Line(L"L2002", L"  0°00'22\""));

    const auto byTarget = Texts(MRV::RawHzLines(Model(), 2));
    EXPECT_EQ(byTarget[1], Line(L"R002  B", L" 90°00'40\""));
    EXPECT_EQ(byTarget[4], Line(L"L004", L"180°00'14\""));

    // One V set: each target's two faces and their sum, 360° and twice the index error.
    EXPECT_EQ(Texts(MRV::RawVLines(Model())), (std::vector<std::wstring>{
                                                  Line(L"A", L":R      88°58'03\""),
                                                  Line(L"", L":L     271°02'09\""),
                                                  Line(L" ", L"360°00'12\""),
                                                  Line(L"B", L":R      90°30'06\""),
                                                  Line(L"", L":L     269°30'06\""),
                                                  Line(L" ", L"360°00'12\""),
                                                  Line(L"C", L":R      89°00'06\""),
                                                  Line(L"", L":L     270°59'54\""),
                                                  Line(L" ", L"360°00'00\""),
                                                  Line(L"D", L":R      89°00'06\""),
                                                  Line(L"", L":L     270°59'54\""),
                                                  Line(L" ", L"360°00'00\""),
                                              }));
}

// Values outside the circle on either side, an infinity and a NaN must lead to the same page as
// the marker. NaN is the awkward one: comparisons such as > or < with it are false, so a check
// that looks for values too large would let it pass.
TEST_F(ViewTextTest, ADamagedDirectionShowsAsNeverRead) {
    for (const double damaged :
         {Marker, -Marker, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(damaged);
        // A fresh copy for each value, because the line below overwrites a reading and Station
        // then takes the rows.
        auto rows = TwoSets();
        rows[13].Hz = damaged; // C, face II of set 2
        Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 1, 4, rows);
        const auto bySet = Texts(MRV::RawHzLines(Model(), 1));
        ASSERT_EQ(bySet.size(), 15U);
        EXPECT_EQ(bySet[13], Line(L"L2002", L"  0°00'22\""));
    }
}

TEST_F(ViewTextTest, DistancesShowBothShotsAndTheirMean) {
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 4, TwoSets());
    EXPECT_EQ(Texts(MRV::RawSDLines(Model())), (std::vector<std::wstring>{
                                                   Line(L"A", L":      123.456 .457 m"),
                                                   Line(L"   ", L"123.457 m"),
                                                   Line(L"B", L":            45.000 m"),
                                                   Line(L"   ", L"45.000 m"),
                                               }));
    // A: 123.456, 123.457 and 123.457 average to 123.45667.
    EXPECT_EQ(Texts(MRV::AveSDLines(Model())), (std::vector<std::wstring>{
                                                   Line(L"A", L"123.457 m"),
                                                   Line(L"B", L"45.000 m"),
                                               }));
    // The same rows, distances included: the station's mode, not the data, decides that there are
    // no distance pages.
    Station(MeasureClassT::Class1, MeasureModeT::HzV, 2, 2, 4, TwoSets());
    EXPECT_TRUE(MRV::AveSDLines(Model()).empty());
    EXPECT_TRUE(MRV::RawSDLines(Model()).empty());
}

// The rows are complete in the first two cases, so an empty page comes from the mode and set
// counts alone. The last case turns this round: the mode allows the pages, but there are no rows.
TEST_F(ViewTextTest, ModesLeaveOutTheirPages) {
    Station(MeasureClassT::Class1, MeasureModeT::VOnly, 0, 2, 4, TwoSets());
    EXPECT_TRUE(MRV::AveHzLines(Model()).empty());
    EXPECT_TRUE(MRV::RawHzLines(Model(), 1).empty());
    EXPECT_EQ(MRV::AveVLines(Model()).size(), 4U);
    Station(MeasureClassT::Class1, MeasureModeT::HzOnly, 2, 0, 4, TwoSets());
    EXPECT_TRUE(MRV::AveVLines(Model()).empty());
    EXPECT_TRUE(MRV::RawVLines(Model()).empty());
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 4, {});
    EXPECT_FALSE(MRV::HasViewData(Model()));
    EXPECT_TRUE(MRV::AveHzLines(Model()).empty());
}

// An RL station: each target's two faces one after the other. Back sight A at 10°00'00" and 190°00'04"; target B,
// 0°00'03" left of A's line, at 9°59'58" and 190°00'00"; B's zenith angles 85°00'00" and 275°00'10": an index error
// of 5" and 5°00'05" above the horizon.
std::vector<MeasDataInfo> RlStation() {
    // The rows carry set number 10 while the station is later given one set; the faces have to be
    // paired regardless. B's height follows from (275°00'10" - 85°00'00") / 2 - 90° = 5°00'05".
    return {
        Row(L"A", 1, 10, 1, Dms(10, 0, 0), Dms(88, 0, 0), 50.0),
        Row(L"A", 1, 10, 2, Dms(190, 0, 4), Dms(272, 0, 0), 50.001),
        Row(L"B", 2, 10, 1, Dms(9, 59, 58), Dms(85, 0, 0)),
        Row(L"B", 2, 10, 2, Dms(190, 0, 0), Dms(275, 0, 10)),
    };
}

// Differs from the class 1 pages in the order of readings and in the layout of the vertical page,
// where face II is printed as "L" without a colon.
TEST_F(ViewTextTest, AnRlStationPairsTheFacesOfEachTarget) {
    Station(MeasureClassT::RLSet, MeasureModeT::HzVDistance, 1, 1, 2, RlStation());
    // B: -2" and -4" from A, so 359°59'57".
    EXPECT_EQ(Texts(MRV::AveHzLines(Model()))[1], Line(L"002 B", L"359°59'57\""));
    EXPECT_EQ(Texts(MRV::AveVLines(Model()))[1], Line(L"B", L"a       5°00'05\""));
    // By target: each face I under its name, its face II beside it, none of the round's lines numbered.
    const MRV::ViewLinesT byTarget = MRV::RawHzLines(Model(), 2);
    ASSERT_EQ(byTarget.size(), 4U);
    // Compares the line's number as well as its text: 0, in this layout, for both faces.
    EXPECT_EQ(byTarget[1], (MRV::ViewLineT{Line(L"L001", L"190°00'04\""), 0}));
    EXPECT_EQ(byTarget[2], (MRV::ViewLineT{Line(L"R002  B", L"  9°59'58\""), 0}));
    const auto raw = Texts(MRV::RawVLines(Model()));
    // Three lines for each target, face I, face II and sum, so B starts at index 3.
    ASSERT_EQ(raw.size(), 6U);
    EXPECT_EQ(raw[3], Line(L"B", L":R      85°00'00\""));
    EXPECT_EQ(raw[4], Line(L"  ", L"L     275°00'10\""));
    EXPECT_EQ(raw[5], Line(L" ", L"360°00'10\""));

    // B's face II zenith angle not read: no L line, the sum is face I's, and there is no mean.
    auto rows = RlStation();
    // Row 3 is B in face II. Its direction stays valid, so only the vertical pages are affected.
    rows[3].V = Marker;
    Station(MeasureClassT::RLSet, MeasureModeT::HzVDistance, 1, 1, 2, rows);
    const auto oneFace = Texts(MRV::RawVLines(Model()));
    ASSERT_EQ(oneFace.size(), 5U);
    EXPECT_EQ(oneFace[4], Line(L" ", L" 85°00'00\""));
    EXPECT_EQ(Texts(MRV::AveVLines(Model()))[1], Line(L"B", L"a          -----"));
    // The two faces of A stand one below the other, without a line for their mean.
    EXPECT_EQ(Texts(MRV::RawSDLines(Model())), (std::vector<std::wstring>{
                                                   Line(L"A", L":            50.000 m"),
                                                   Line(L"", L"50.001 m"),
                                               }));
}

// A half-set station, face I only, in the order measured.
TEST_F(ViewTextTest, AHalfSetStationShowsEachReadingAgainstTheBackSight) {
    // With one face there is nothing to average, so a direction is the reading less A's. B crosses
    // zero: 0°00'20" - 359°59'50" is 30", not a negative angle.
    Station(MeasureClassT::HalfSet, MeasureModeT::HzVDistance, 1, 1, 3,
            {
                Row(L"A", 1, 9, 1, Dms(359, 59, 50), Dms(88, 58, 3), 12.3456),
                Row(L"B", 2, 9, 1, Dms(0, 0, 20), Dms(91, 0, 0), 0.05),
                Row(L"C", 3, 9, 1, Dms(45, 0, 0), Marker),
            });
    EXPECT_EQ(Texts(MRV::AveHzLines(Model())), (std::vector<std::wstring>{
                                                   Line(L"001 A", L"  0°00'00\""),
                                                   Line(L"002 B", L"  0°00'30\""),
                                                   Line(L"003 C", L" 45°00'10\""),
                                               }));
    // Without face II the height is 90° less the zenith angle: 90° - 88°58'03" = 1°01'57". The
    // index error can't be taken out. C has a direction but no zenith angle and gets dashes.
    EXPECT_EQ(Texts(MRV::AveVLines(Model())), (std::vector<std::wstring>{
                                                  Line(L"A", L"a       1°01'57\""),
                                                  Line(L"B", L"a      -1°00'00\""),
                                                  Line(L"C", L"a          -----"),
                                              }));
    const auto rawV = MRV::RawVLines(Model());
    // C gets no raw line, since its angle was never read, and there are no sum lines. The 2 in the
    // line for B is the number the line carries, compared here together with the text.
    ASSERT_EQ(rawV.size(), 2U);
    EXPECT_EQ(rawV[1], (MRV::ViewLineT{Line(L"B", L":R      91°00'00\""), 2}));
    EXPECT_EQ(Texts(MRV::RawSDLines(Model())), (std::vector<std::wstring>{Line(L"A", L":            12.346 m")}));
}

// The rows hold four targets but the station names two, and the table stops there. A reflector
// without a name is shown as "Reflectorless".
TEST_F(ViewTextTest, TheDirectionTableFollowsTheTargetsInOrder) {
    auto rows = TwoSets();
    rows[0].Hr = 1.5;
    rows[1].ReflectorName = L"Round prism";
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 2, rows);
    const auto table = MRV::DirInfoRows(Model());
    ASSERT_EQ(table.size(), 2U);
    EXPECT_EQ(table[0].target, L"1 A");
    EXPECT_EQ(table[0].height, L"1.500 m");
    EXPECT_EQ(table[0].reflector, L"Reflectorless");
    EXPECT_EQ(table[1].reflector, L"Round prism");

    // A target that the rows skip ends the walk.
    Station(MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 2, 3,
            {Row(L"A", 1, 1, 1, 0.0, 0.0), Row(L"C", 3, 1, 1, 0.0, 0.0)});
    // Looks for targets 1, 2 and 3 in turn. Target 2 is missing, so the table ends after A even
    // though C has a reading.
    EXPECT_EQ(MRV::DirInfoRows(Model()).size(), 1U);
}

// Checks ends, beginnings and lengths instead of whole lines, because the labels come from the
// text tables.
TEST_F(ViewTextTest, TheSummaryNamesSetsPointsHeightAndTimes) {
    MRV::StaInfo halfSet;
    halfSet.MeasClass = MeasureClassT::HalfSet;
    halfSet.MeasMode = MeasureModeT::HzOnly;
    halfSet.nSDSets = 3;
    halfSet.ForsightPtNum = 5;
    halfSet.StationHeight = 1.5;
    MRV::StaInfo hzOnly;
    hzOnly.MeasMode = MeasureModeT::HzOnly;
    hzOnly.nHzSets = 2;
    hzOnly.nVSets = 1;
    hzOnly.ForsightPtNum = 4;
    // Same counts as hzOnly, with just the mode changed: what differs in the summaries below is
    // due to the mode.
    MRV::StaInfo vOnly = hzOnly;
    vOnly.MeasMode = MeasureModeT::VOnly;
    const std::vector<MRV::StaInfo> stations = {hzOnly, halfSet, vOnly, hzOnly, hzOnly};

    const auto second = MRV::SummaryOf(stations, 1);
    EXPECT_EQ(second.count.GetLength(), 28);
    EXPECT_TRUE(second.count.GetWide().starts_with(StringC(MRV::Text::StationCount).GetWide()));
    // The index counts from 0, the page from 1: index 1 of five stations is "2/5".
    EXPECT_TRUE(second.count.GetWide().ends_with(L" 2/5"));
    // A half set counts as 0.5 for both kinds of angle, even though this station's mode is HzOnly.
    // The distance sets are shown as stored.
    EXPECT_TRUE(second.sets.GetWide().ends_with(L"Hz=0.5 V=0.5 SD=3 Pt=5"));
    EXPECT_EQ(second.height.GetLength(), 29);
    EXPECT_TRUE(second.height.GetWide().ends_with(L" 1.500"));
    // No times were set on the station, so both ends of the span are dashes.
    EXPECT_TRUE(second.time.GetWide().ends_with(L"--:-- - --:--"));
    // The mode overrides the stored counts: hzOnly has one vertical set stored but shows V=0, and
    // vOnly has two horizontal sets but shows Hz=0.
    EXPECT_TRUE(MRV::SummaryOf(stations, 0).sets.GetWide().ends_with(L"Hz=2 V=0 SD=0 Pt=4"));
    EXPECT_TRUE(MRV::SummaryOf(stations, 2).sets.GetWide().ends_with(L"Hz=0 V=1 SD=0 Pt=4"));
}

} // namespace
