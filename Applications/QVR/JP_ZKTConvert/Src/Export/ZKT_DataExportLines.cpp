/*
 * Turns station and observation values into the narrow text of single lines. Each builder gathers
 * its fields in a FieldsC and ends through CloseLine, which adds the check character; only the B
 * text stays open, so that it can be compared with the last one written before BLine closes it.
 * Typed text passes through Blanked, which keeps control characters and, outside group C, commas
 * from breaking the layout. The functions keep no state between calls, so their order is up to the
 * caller.
 */
#include "ZKT_DataExportLines.h"

#include "ZKT_Printed.h"

namespace ZKT {
namespace {

constexpr int CheckModulus = 64;
constexpr int CheckOffset = 32;
constexpr wchar_t Blank = L' ';
constexpr wchar_t Comma = L',';
constexpr wchar_t LastControl = 0x1F;
constexpr wchar_t Delete = 0x7F;
constexpr wchar_t FirstC1 = 0x80;
constexpr wchar_t LastC1 = 0x9F;
/// What the narrow conversion writes for a character that CP932 lacks.
constexpr char Unheld = '?';
constexpr float MillimetresPerMetre = 1000.0F;
/// Radial shots and half sets go out as set 9 whatever their stored set number.
constexpr int ShotsSetsDigit = 9;

bool IsControl(wchar_t character) {
    return character <= LastControl || character == Delete || (character >= FirstC1 && character <= LastC1);
}

std::string Blanked(const StringC& text, bool keepCommas) {
    // The blanks go in before the conversion: in CP932 the bytes 0x81..0x9F begin two-byte
    // characters, so the same test on narrow bytes would destroy them.
    std::wstring wide = text.GetWide();
    for (wchar_t& character : wide) {
        if (IsControl(character) || (!keepCommas && character == Comma)) {
            character = Blank;
        }
    }
    return StringC(std::move(wide)).ToNarrow();
}

/// Appends fields, each closed by its comma.
class FieldsC {
public:
    explicit FieldsC(std::string_view kind) : m_text(kind) { m_text += ','; }

    FieldsC& operator<<(std::string_view field) {
        m_text += field;
        m_text += ',';
        return *this;
    }
    // Close and Open both move the text out, so one FieldsC yields one line.
    std::string Close() { return CloseLine(std::move(m_text)); }
    std::string Open() { return std::move(m_text); }

private:
    std::string m_text;
};

} // namespace

int CheckSum(std::string_view narrow) {
    int sum = 0;
    for (const char byte : narrow) {
        // Whether plain char is signed depends on the platform. The cast settles it: byte 0x83
        // counts as -125 everywhere.
        sum += static_cast<signed char>(byte);
    }
    return sum;
}

char CheckCharacter(std::string_view before) {
    // For "A,01," the sum is 65 + 44 + 48 + 49 + 44 = 250; 250 % 64 leaves 58, and 58 + 32 = 90 is
    // 'Z'. The remainder takes the sign of the sum: -70 leaves -6 and gives 26.
    return static_cast<char>(CheckSum(before) % CheckModulus + CheckOffset);
}

std::string CloseLine(std::string fields) {
    // Taken before anything is appended: it covers the fields with their last comma, but neither
    // itself nor the line end.
    const char check = CheckCharacter(fields);
    fields += check;
    fields += ",\n";
    return fields;
}

std::string FieldText(const StringC& text) { return Blanked(text, false); }

StringC AsRead(const StringC& text) {
    std::wstring read = text.GetWide();
    for (wchar_t& character : read) {
        if (IsControl(character) || character == Comma) {
            character = Blank;
        } else if (static_cast<char32_t>(character) >= FirstC1 &&
                   StringC(std::wstring(1, character)).ToNarrow() == std::string(1, Unheld)) {
            character = Unheld;
        }
    }
    return read;
}

// A text with a comma fails as well: "P1,2" would come back as "P1 2".
bool IsHeldAsTyped(const StringC& text) { return AsRead(text) == text; }

std::string GroupText(const StringC& text) { return Blanked(text, true); }

std::string ALine(MRV::ZKTVersionT version, unsigned short major, unsigned short minor) {
    if (version == MRV::ZKTVersionT::Version1) {
        return (FieldsC("A") << "01").Close();
    }
    return (FieldsC("A") << "02"
                         << "OstrelQVR" << Printed("%d.%d", major, minor))
        .Close();
}

std::string BText(const StringC& job, const StringC& backSight, const StringC& foreSight, const StringC& observer,
                  const StringC& date) {
    return (FieldsC("B") << FieldText(job) << FieldText(backSight) << FieldText(foreSight) << FieldText(observer)
                         << FieldText(date))
        .Open();
}

std::string BLine(const std::string& text) { return CloseLine(text); }

std::string CLine(const StringC& group) { return (FieldsC("C") << GroupText(group) << "1").Close(); }

DNumberT SetsNumber(MRV::MeasureClassT measureClass, MRV::MeasureModeT mode, int hzSets, int vSets, int distanceSets,
                    int targets) {
    using MRV::MeasureModeT;
    const bool withHz = mode != MeasureModeT::VOnly;
    const bool withV = mode != MeasureModeT::HzOnly;
    const bool withDistance = mode == MeasureModeT::HzVDistance;
    constexpr int HalfSetsDigit = 9;
    constexpr int DistanceCodeSets = 2;
    constexpr int DistanceCodeOneSet = 1;
    if (measureClass == MRV::MeasureClassT::HalfSet) {
        // Half sets print 9 for each angle measured and 1 distance set; only the code tells one
        // distance from more. Mode HzVDistance with distanceSets 2 and 5 targets prints as
        // 9912005.
        const int code = distanceSets == 1 ? DistanceCodeOneSet : DistanceCodeSets;
        return {withHz ? HalfSetsDigit : 0, withV ? HalfSetsDigit : 0, withDistance ? 1 : 0, withDistance ? code : 0,
                targets};
    }
    // What the mode leaves out becomes 0, whatever the station stores: HzOnly with 2 sets and 4
    // targets prints as 2000004.
    return {withHz ? hzSets : 0, withV ? vSets : 0, withDistance ? distanceSets : 0,
            withDistance ? DistanceCodeSets : 0, targets};
}

// The shots take the place of the distance code: 3 shots to 4 targets print as 9913004.
DNumberT ShotsNumber(int shots, int targets) { return {ShotsSetsDigit, ShotsSetsDigit, 1, shots, targets}; }

std::string DLine(const DLineT& station) {
    // The five numbers are printed without separators, so each of the first four must be a single
    // digit for the later ones to keep their places.
    const DNumberT& n = station.number;
    return (FieldsC("D") << FieldText(station.stationId) << FieldText(station.comment)
                         << Printed("%.3f", station.instrumentHeight) << (station.stationOffset ? "1" : "0")
                         << Printed("%d%d%d%d%03d", n.hzSets, n.vSets, n.distanceSets, n.distanceCode, n.targets)
                         << FieldText(station.startTime) << FieldText(station.endTime))
        .Close();
}

std::string ELine(EStatusT status) { return (FieldsC("E") << (status == EStatusT::Observed ? "0" : "1")).Close(); }

// The sum of "Z," is 90 + 44 = 134, which leaves 6, so the check character is 38, '&'.
std::string ZLine() { return FieldsC("Z").Close(); }

std::string PrismConstantText(float metres) {
    // Rounded to float before it is widened for printing; a product kept in double could print
    // another last digit. 0.0344 gives "34.4".
    const float millimetres = metres * MillimetresPerMetre;
    return Printed("%.1f", static_cast<double>(millimetres));
}

std::string FLine(MRV::ZKTVersionT version, SelectionT option, const FLineT& observation) {
    const bool version1 = version == MRV::ZKTVersionT::Version1;
    const SelectionT layout = OptionOfVersion(version, option);
    // Only version 1 puts the constant into the code's field; version 2 keeps the code there under
    // either option.
    const bool constantForCode = version1 && layout == SelectionT::PrismConstant;
    const char face = observation.face == SDI::QVRMeasDataC::FaceKindT::FaceII ? 'l' : 'r';
    FieldsC fields("F");
    // Angles and distances are joined as they come, without FieldText, so the caller must pass
    // them free of commas. Face, set and target form one field: face II, set 1, target 2 gives
    // "l1002".
    fields << FieldText(observation.pointId)
           << (constantForCode ? observation.prismConstant : FieldText(observation.code))
           << Printed("%.3f", static_cast<double>(observation.targetHeight))
           << Printed("%c%d%03d", face, observation.setNumber, observation.targetNumber) << observation.hz
           << observation.v << observation.slopeDistance << observation.firstDistance << ""
           << "" << Printed("00%d", observation.typedDistance ? 1 : 0);
    if (!version1) {
        // Version 2 has one field more, written even when empty so that the field count stays the
        // same. Without a slope distance the constant is left out.
        const bool constantBehind = layout == SelectionT::PrismConstant && !observation.slopeDistance.empty();
        fields << (constantBehind ? observation.prismConstant : std::string());
    }
    return fields.Close();
}

} // namespace ZKT
