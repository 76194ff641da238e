/*
 * Checks the text of each kind of export line, the formatting of the values in it and the
 * configuration that selects the layout. Where the check character matters, a test compares the
 * complete line; elsewhere `ReadZkt` splits the line and single fields are compared. Field 0 is
 * the first one after the line's kind letter. The value tests cover rounding, carries and refused
 * resolutions apart from any line.
 */
#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "ZKT_ConfigModel.h"
#include "ZKT_DataExportLines.h"
#include "ZktReader.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using MRV::MeasureClassT;
using MRV::MeasureModeT;
using MRV::ZKTVersionT;
using ZKT::SelectionT;

// Gives the angle in radians. The parts are simply added, so a negative angle is written as
// `-Dms(...)`, with the sign on the whole.
constexpr double Dms(int degrees, int minutes, double seconds) {
    return degrees * GEO::ArcDegree + minutes * GEO::ArcMinute + seconds * GEO::ArcSecond;
}

TEST(ZktLines, FixedLinesCarryTheirKnownCheckCharacters) {
    // Version 1 leaves out the two version numbers passed in; version 2 prints them as `1.2`.
    EXPECT_EQ(ZKT::ALine(ZKTVersionT::Version1, 1, 2), "A,01,Z,\n");
    // 287 for the fixed characters, 98 for "02", 882 for the instrument kind, 99 for "1" and "2": 1366 gives '6'.
    EXPECT_EQ(ZKT::ALine(ZKTVersionT::Version2, 1, 2), "A,02,OstrelQVR,1.2,6,\n");
    // The sum runs over all characters before the check character, the last comma included. `E,0,`
    // gives 69 + 44 + 48 + 44 = 205; the remainder by 64 is 13, and 32 more is 45, the `-`. With
    // `1` in place of `0` it moves on by one, to `.`.
    EXPECT_EQ(ZKT::ELine(ZKT::EStatusT::Observed), "E,0,-,\n");
    EXPECT_EQ(ZKT::ELine(ZKT::EStatusT::Remeasured), "E,1,.,\n");
    EXPECT_EQ(ZKT::ZLine(), "Z,&,\n");
}

TEST(ZktLines, BytesAbove127LowerTheSum) {
    // -128 + 'v' (118) = -10: the remainder keeps its sign, so the check character is 22.
    EXPECT_EQ(ZKT::CheckSum("\x80v"), -10);
    // Unsigned bytes would sum to 246 and give 86, a `V`. As 256 is a multiple of 64, the sign of
    // the bytes changes the character just when the signed sum falls below zero.
    EXPECT_EQ(ZKT::CheckCharacter("\x80v"), 22);
}

// The field begins with the Hz and V counts and ends with the number of targets in three places;
// the distance count stands just before those. What the mode does not measure becomes 0: 3 Hz
// sets, 2 V sets and 4 targets without distances give `3200004`. A half set writes 9 for each
// direction measured, whatever its count.
TEST(ZktLines, NumberFieldFollowsClassAndMode) {
    struct CaseT {
        MeasureClassT measureClass;
        MeasureModeT mode;
        int hz, v, sd, targets;
        const char* number;
    };
    const CaseT cases[] = {
        {MeasureClassT::HalfSet, MeasureModeT::HzVDistance, 1, 1, 1, 5, "9911005"},
        {MeasureClassT::HalfSet, MeasureModeT::HzVDistance, 1, 1, 2, 5, "9912005"},
        {MeasureClassT::HalfSet, MeasureModeT::VOnly, 1, 1, 1, 5, "0900005"},
        {MeasureClassT::Class1, MeasureModeT::HzVDistance, 2, 1, 2, 3, "2122003"},
        {MeasureClassT::Class2, MeasureModeT::HzOnly, 3, 2, 2, 12, "3000012"},
        {MeasureClassT::Class2, MeasureModeT::HzV, 3, 2, 2, 4, "3200004"},
        {MeasureClassT::Class1, MeasureModeT::HzVDistance, 12, 1, 2, 3, "12122003"}, // two places for 12 sets
    };
    for (const CaseT& c : cases) {
        ZKT::DLineT station{
            L"S",     L"",     0.0, false, ZKT::SetsNumber(c.measureClass, c.mode, c.hz, c.v, c.sd, c.targets),
            L"08:05", L"09:10"};
        const auto read = ReadZkt(ZKT::DLine(station));
        ASSERT_EQ(read.size(), 1U);
        EXPECT_EQ(read[0].fields.at(4), c.number);
    }
    // Shots take the same form as a half set with distances: two shots to two targets give
    // `9912002`.
    ZKT::DLineT shots{L"ST1", L"", 1.45, false, ZKT::ShotsNumber(2, 2), L"08:05", L"09:10"};
    EXPECT_EQ(ZKT::DLine(shots), "D,ST1,,1.450,0,9912002,08:05,09:10,6,\n");
}

// A comma or line break in a typed text would add a field or a line, so each becomes one blank.
// Group C is typed as a list of values, so its commas are its separators and stay, while its line
// breaks are still replaced. `BText` ends before the check character, which `BLine` adds.
TEST(ZktLines, TypedTextsCannotShiftFieldsButGroupCKeepsItsCommas) {
    EXPECT_EQ(ZKT::FieldText(L"A,B\tC\nD"), "A B C D");
    EXPECT_EQ(ZKT::CLine(L"1,1,12.0,1013.3,0.0"), "C,1,1,12.0,1013.3,0.0,1,_,\n");
    EXPECT_EQ(ZKT::GroupText(L"1,2\r\n"), "1,2  ");
    const std::string b = ZKT::BText(L"JOB,1", L"BS", L"FS", L"Sato\n", L"26/04/19");
    EXPECT_EQ(b, "B,JOB 1,BS,FS,Sato ,26/04/19,");
    EXPECT_EQ(ReadZkt(ZKT::BLine(b)).at(0).fields.size(), 5U);
}

// A character without a place in CP932 is written as `?`, so ñ1, é1 and ?1 all read back as `?1`.
// `IsHeldAsTyped` tells whether a text survives unchanged, and a comma or tab turned into a blank
// counts as a change too.
TEST(ZktLines, ATypedTextReadsBackAsTheFileHoldsIt) {
    struct CaseT {
        const wchar_t* typed;
        const wchar_t* read;
    };
    const CaseT cases[] = {
        {L"P1", L"P1"},
        {L"\u73fe\u5834\u0031", L"\u73fe\u5834\u0031"}, // 現場1: CP932 holds it
        {L"\uff5e1", L"\uff5e1"},                       // the full-width tilde has a place in CP932 too
        {L"\u00f11", L"?1"},                            // ñ1
        {L"\u00e91", L"?1"},                            // é1, which then reads as ñ1 does
        {L"\U00020BB7\u91ce\u5bb6", L"?\u91ce\u5bb6"},  // 𠮷野家: the first character lies beyond CP932
        {L"A,1\t", L"A 1 "},
        {L"?1", L"?1"},
    };
    for (const CaseT& each : cases) {
        SCOPED_TRACE(StringC(each.typed).ToUtf8());
        EXPECT_EQ(ZKT::AsRead(each.typed), StringC(each.read));
        // The view makes this a comparison of characters; two bare pointers would be compared by
        // address.
        EXPECT_EQ(ZKT::IsHeldAsTyped(each.typed), std::wstring_view(each.typed) == each.read);
        // What the observer is shown is what the file holds.
        EXPECT_EQ(ZKT::FieldText(ZKT::AsRead(each.typed)), ZKT::FieldText(each.typed));
    }
}

TEST(ZktLines, JapaneseTextGoesOutInCp932WithItsCheckCharacter) {
    ZKT::FLineT point;
    point.pointId = L"\u70b91"; // 点1: 0x93 0x5F in CP932
    point.targetHeight = 1.5F;
    point.setNumber = 1;
    point.targetNumber = 1;
    point.hz = "0.0000";
    point.v = "90.0000";
    point.slopeDistance = "50.000";
    // The expected literal is split after `\x5f` because a hexadecimal escape takes in every hex
    // digit that follows, and the `1` of the point ID would become part of it.
    EXPECT_EQ(ZKT::FLine(ZKTVersionT::Version1, SelectionT::PointCode, point),
              "F,\x93\x5f"
              "1,,1.500,r1001,0.0000,90.0000,50.000,,,,000,),\n");
    ReadZkt(ZKT::BLine(ZKT::BText(L"\u73fe\u5834", L"\u57fa\u6e96", L"FS", L"\u4f50\u85e4", L"26/04/19")));
}

/// One observation to the second target with a distance, a first distance shot and a prism constant of -30 mm.
ZKT::FLineT Observation() {
    ZKT::FLineT point;
    point.pointId = L"P2";
    point.code = L"K1";
    // The constant goes in as metres and comes out as millimetres with one decimal: -0.03 gives
    // `-30.0`.
    point.prismConstant = ZKT::PrismConstantText(-0.03F);
    point.targetHeight = 1.6F;
    // Face, set and target make one field: the second face gives `l`, then set 2 and target 002,
    // so `l2002`. A first-face reading begins with `r`.
    point.face = SDI::QVRMeasDataC::FaceKindT::FaceII;
    point.setNumber = 2;
    point.targetNumber = 2;
    point.hz = "225.3015";
    point.v = "270.0010";
    point.slopeDistance = "55.555";
    point.firstDistance = "55.556";
    return point;
}

// Version 1 has one place after the point ID, where the option puts either the code or the
// constant. Version 2 keeps the code there and adds a last field for the constant, which stays
// empty under `CodeOnly`. The check character can itself be a quote or a backslash, hence the
// escapes in the literals.
TEST(ZktLines, FourLayoutsOfVersionAndOption) {
    const ZKT::FLineT point = Observation();
    EXPECT_EQ(ZKT::FLine(ZKTVersionT::Version1, SelectionT::PointCode, point),
              "F,P2,K1,1.600,l2002,225.3015,270.0010,55.555,55.556,,,000,0,\n");
    EXPECT_EQ(ZKT::FLine(ZKTVersionT::Version1, SelectionT::PrismConstant, point),
              "F,P2,-30.0,1.600,l2002,225.3015,270.0010,55.555,55.556,,,000,\",\n");
    EXPECT_EQ(ZKT::FLine(ZKTVersionT::Version2, SelectionT::PrismConstant, point),
              "F,P2,K1,1.600,l2002,225.3015,270.0010,55.555,55.556,,,000,-30.0,J,\n");
    EXPECT_EQ(ZKT::FLine(ZKTVersionT::Version2, SelectionT::CodeOnly, point),
              "F,P2,K1,1.600,l2002,225.3015,270.0010,55.555,55.556,,,000,,\\,\n");
}

// In version 2 the constant belongs to the distance and goes with it, though its field remains, so
// the count is still 12. In version 1 it stands in the code's place and is kept.
TEST(ZktLines, WithoutDistanceTheConstantStaysOnlyInPlaceOfTheCode) {
    ZKT::FLineT point = Observation();
    point.slopeDistance.clear();
    point.firstDistance.clear();
    const auto v2 = ReadZkt(ZKT::FLine(ZKTVersionT::Version2, SelectionT::PrismConstant, point)).at(0);
    ASSERT_EQ(v2.fields.size(), 12U);
    for (int field = 6; field <= 9; ++field) {
        EXPECT_EQ(v2.fields[field], "") << field;
    }
    EXPECT_EQ(v2.fields[10], "000");
    EXPECT_EQ(v2.fields[11], "");
    const auto v1 = ReadZkt(ZKT::FLine(ZKTVersionT::Version1, SelectionT::PrismConstant, point)).at(0);
    ASSERT_EQ(v1.fields.size(), 11U);
    EXPECT_EQ(v1.fields[1], "-30.0");
    // The mark for a typed distance is the last digit of field 10, and it is set even though the
    // distance fields are empty.
    point.typedDistance = true;
    EXPECT_EQ(ReadZkt(ZKT::FLine(ZKTVersionT::Version1, SelectionT::PointCode, point)).at(0).fields[10], "001");
}

// Rounding comes before the split into parts, so 60 seconds never appear: 10°15'59.96" at
// resolution 5 becomes 10°16'00.0", written `10.16000`. A full circle returns to `0.0000`, and a
// negative angle is brought into the circle: -1" gives `359.5959`. In these cases 5 adds a tenth
// of a second, and a resolution outside 0 to 6 gives an empty text.
TEST(ZktValues, AngleTextsRoundAndCarry) {
    struct CaseT {
        double angle;
        int resolution;
        const char* text;
    };
    const CaseT cases[] = {
        {Dms(10, 15, 59.6), 0, "10.1600"},   {Dms(359, 59, 59.7), 0, "0.0000"},   {Dms(10, 15, 59.5), 0, "10.1600"},
        {Dms(10, 15, 58.4), 0, "10.1558"},   {Dms(10, 15, 59.5), 1, "10.1600"},   {Dms(10, 15, 59.96), 1, "10.1600"},
        {Dms(10, 15, 12.34), 5, "10.15123"}, {Dms(10, 15, 59.96), 5, "10.16000"}, {Dms(10, 15, 59.5), 6, "10.1600"},
        {Dms(10, 15, 12.5), 6, "10.1513"},   {Dms(0, 0, 0.0), 0, "0.0000"},       {-Dms(0, 0, 1.0), 0, "359.5959"},
        {Dms(10, 15, 12.0), 7, ""},          {Dms(10, 15, 12.0), -1, ""},
    };
    for (const CaseT& c : cases) {
        EXPECT_EQ(ZKT::FormatAngle(c.angle, c.resolution), c.text) << c.text << " at resolution " << c.resolution;
    }
}

TEST(ZktValues, AnglePartsAreWholeSecondsCarriedIntoMinutesAndDegrees) {
    struct CaseT {
        double angle;
        int degrees, minutes, seconds;
    };
    const CaseT cases[] = {
        {Dms(10, 15, 12.4), 10, 15, 12}, {Dms(10, 15, 12.5), 10, 15, 13}, {Dms(10, 15, 59.6), 10, 16, 0},
        {Dms(10, 59, 59.5), 11, 0, 0},   {Dms(359, 59, 59.7), 0, 0, 0},   {Dms(0, 0, 0.0), 0, 0, 0},
    };
    for (const CaseT& c : cases) {
        // The parts start at -1, a value no case expects, so one that the call leaves unset is
        // noticed. The seconds come back both as the result and through the last argument.
        int degrees = -1;
        int minutes = -1;
        int seconds = -1;
        EXPECT_EQ(ZKT::ConfigModelC::GetDegMinSec(c.angle, degrees, minutes, seconds), c.seconds);
        EXPECT_EQ(std::tie(degrees, minutes, seconds), std::tie(c.degrees, c.minutes, c.seconds))
            << c.degrees << " " << c.minutes << " " << c.seconds;
    }
}

TEST(ZktValues, DistancesDatesAndTimes) {
    // Without decimals the point goes too, and five decimals are refused with an empty text.
    EXPECT_EQ(ZKT::FormatDistance(12.3456, 3), "12.346");
    EXPECT_EQ(ZKT::FormatDistance(12.3456, 0), "12");
    EXPECT_EQ(ZKT::FormatDistance(12.3456, 4), "12.3456");
    EXPECT_EQ(ZKT::FormatDistance(12.3456, 5), "");
    const ZKT::ConfigModelC config;
    EXPECT_EQ(config.ConvertDataTime(GEO::MakeDate({2026, 4, 9, 8, 5, 9})), StringC(L"26/04/09"));
    EXPECT_EQ(ZKT::CutTime(L"08:05:09"), StringC(L"08:05"));
    EXPECT_EQ(ZKT::PrismConstantText(0.0F), "0.0");
    EXPECT_EQ(ZKT::PrismConstantText(-0.0344F), "-34.4");
}

TEST(ZktConfig, StartsWithVersion2WithoutConstantAndTellsMaskChanges) {
    ZKT::ConfigModelC config;
    EXPECT_EQ(config.GetZKTVersion(), ZKTVersionT::Version2);
    EXPECT_EQ(config.GetOption(), SelectionT::CodeOnly);
    EXPECT_EQ(config.GetSelectedJobName(), StringC(L"default"));
    EXPECT_TRUE(config.GetFileName().IsEmpty());
    EXPECT_TRUE(config.GetFullFileName().IsEmpty());
    EXPECT_EQ(config.GetDevice(), HFX::AppSystemInfoC::eDevicesT::Internal);
    EXPECT_EQ(config.GetVersion().GetMajor(), 1);
    EXPECT_EQ(config.GetVersion().GetMinor(), 2);

    std::vector<int> events;
    // The connection receives events once it is attached to the configuration's subject. Setting
    // an empty mask on the fresh configuration sends nothing, while a new text sends one event.
    GUI::CtrlConnectionC listener([&](int event, int /*parameter*/) { events.push_back(event); });
    listener.Attach(config.GetSubject());
    config.SetDisplayMask(L"");
    EXPECT_TRUE(events.empty());
    config.SetDisplayMask(L"Mask 2");
    EXPECT_EQ(events, std::vector<int>{ZKT::DisplayMaskChanged});
    EXPECT_EQ(config.GetDisplayMask(), StringC(L"Mask 2"));

    // Another configuration assigned to this one leaves its choices and its listeners as they were.
    ZKT::ConfigModelC other;
    other.SetZKTVersion(ZKTVersionT::Version1);
    other.SetFileName(L"OTHER");
    config = other;
    EXPECT_EQ(config.GetZKTVersion(), ZKTVersionT::Version2);
    EXPECT_TRUE(config.GetFileName().IsEmpty());
    // This second event shows that the assignment left the listener attached.
    config.SetDisplayMask(L"Mask 3");
    EXPECT_EQ(events.size(), 2U);
}

// `PrismConstant` exists in both versions and is kept. `PointCode` belongs to version 1 and
// `CodeOnly` to version 2, so each is exchanged for the other when the version does not offer it.
TEST(ZktConfig, EveryVersionKeepsAnOptionItOffers) {
    using MRV::ZKTVersionT;
    EXPECT_EQ(ZKT::OptionOfVersion(ZKTVersionT::Version1, SelectionT::CodeOnly), SelectionT::PointCode);
    EXPECT_EQ(ZKT::OptionOfVersion(ZKTVersionT::Version1, SelectionT::PrismConstant), SelectionT::PrismConstant);
    EXPECT_EQ(ZKT::OptionOfVersion(ZKTVersionT::Version2, SelectionT::PointCode), SelectionT::CodeOnly);
    EXPECT_EQ(ZKT::OptionOfVersion(ZKTVersionT::Version2, SelectionT::PrismConstant), SelectionT::PrismConstant);
}

} // namespace
