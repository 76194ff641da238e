/*
 * Turns the rows and station record of the model into the text lines of the averaged, raw and
 * summary views. Each line builder wraps the model in a StationC, returns no lines when there is
 * no data or the measuring mode lacks the quantity, and then searches the rows by target, set and
 * face. Angles are rounded to the display resolution and then handled as whole arc seconds, so
 * sums and means agree with the readings on screen. ViewLinesPageC at the end gives pages of such
 * lines their copy behaviour.
 */
#include "MRV_ViewText.h"

#include "GEO_Angles.h"
#include "MRV_Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace MRV {
namespace {

// Angles are added and averaged as whole arc seconds, which keeps the sums exact; half a circle is
// the limit for taking the shorter way round.
constexpr int HalfCircleSeconds = FullCircleSeconds / 2;
/// The zenith angle of the horizon.
constexpr int QuarterCircleSeconds = FullCircleSeconds / 4;
/// Shorter distances are no shot at all on the raw page.
constexpr double ShotFrom = 0.1;
/// A mean distance takes only shots longer than this.
constexpr double MeanShotAbove = 0.5;
/// The widths that the measured-data summary pads its labels to.
constexpr int CountWidth = 28;
// The widths count screen columns, not characters, and cover label and value together; see Joined.
constexpr int SetsWidth = 27;
constexpr int HeightWidth = 29;
constexpr int TimeWidth = 28;

constexpr short FaceI = 1;
constexpr short FaceII = 2;

/// Within a set of a half-set or RL station every reading belongs to the station's one round.
using SetChoiceT = std::optional<int>;
// An empty choice makes StationC::Find ignore the set number.
constexpr SetChoiceT AnySet = std::nullopt;

bool HzRead(const MeasDataInfo& row) { return IsRead(row.Hz); }
bool VRead(const MeasDataInfo& row) { return IsRead(row.V); }
// An SD that is not a number fails this comparison and so counts as no shot.
bool HasShot(const MeasDataInfo& row) { return row.SD >= ShotFrom; }

StringC FaceLetter(short face) { return face == FaceI ? L"R" : L"L"; }

/// Into [0, FullCircleSeconds).
int Wrap(long long seconds) {
    // The remainder keeps the sign of the dividend, so -10 stays -10 and needs a full circle added
    // to become 359°59'50".
    const long long wrapped = seconds % FullCircleSeconds;
    return static_cast<int>(wrapped < 0 ? wrapped + FullCircleSeconds : wrapped);
}

/// floor(a / b) for b > 0.
long long FloorDiv(long long a, long long b) {
    // Integer division cuts towards zero, which is one too high for a negative quotient with a
    // remainder: -3 / 2 gives -1, while the floor is -2.
    const long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

/// Directions of one target averaged on the circle, about the first, and rounded half up to whole seconds: 359°59'50"
/// and 0°00'20" give 0°00'05".
std::optional<int> CircularMean(const std::vector<int>& directions) {
    if (directions.empty()) {
        return std::nullopt;
    }
    const long long anchor = directions.front();
    long long sum = 0;
    for (const int direction : directions) {
        // Each direction is taken as an offset from the first, in the range from minus half a
        // circle up to just below half a circle. With 1295990 and 20 the second offset is 30, so
        // the sum is 1295990 + 1296020 = 2592010 and not a sum from opposite ends of the scale.
        long long offset = Wrap(direction - anchor);
        if (offset >= HalfCircleSeconds) {
            offset -= FullCircleSeconds;
        }
        sum += anchor + offset;
    }
    const auto count = static_cast<long long>(directions.size());
    // Adding half the divisor before the floor rounds halves up, without floating point. In the
    // example (5184020 + 2) / 4 gives 1296005, which wraps to 5 seconds.
    return Wrap(FloorDiv(2 * sum + count, 2 * count));
}

/// The characters that the instrument's fixed font draws two columns wide: Japanese and Korean script, CJK ideographs
/// and the full-width forms.
constexpr std::pair<wchar_t, wchar_t> WideRanges[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
};

// Screen columns taken by the text. Padding by character count would push the right-hand part out
// of line behind a Japanese name.
int ColumnsOf(const StringC& text) {
    int columns = 0;
    for (const wchar_t character : text.GetWide()) {
        const bool wide = std::any_of(std::begin(WideRanges), std::end(WideRanges), [character](const auto& range) {
            return character >= range.first && character <= range.second;
        });
        columns += wide ? 2 : 1;
    }
    return columns;
}

StringC Joined(const StringC& left, const StringC& right, int width) {
    StringC line = left;
    // Negative when the two parts are wider than the line; then nothing is padded and nothing is
    // cut, and the parts stand directly side by side.
    const int blanks = width - ColumnsOf(right) - ColumnsOf(left);
    for (int i = 0; i < blanks; ++i) {
        line += L" ";
    }
    return line + right;
}

/// What the pages read of the model, with the display rounding in one place.
class StationC {
public:
    // The station may be null when nothing valid is selected, so HasData has to be asked before
    // Targets, Is, Set or the set counts, which use the station unchecked.
    explicit StationC(const SetsModelC& model)
        : m_model(model), m_station(GetViewedStation(model)), m_rows(model.Rows),
          m_firstRows(FirstRowsOfTargets(model.Rows, m_station ? m_station->ForsightPtNum : 0)) {}

    bool HasData() const { return m_station != nullptr && !m_rows.empty(); }
    const std::vector<MeasDataInfo>& Rows() const { return m_rows; }
    int Targets() const { return m_station->ForsightPtNum; }
    bool Is(MeasureClassT measureClass) const { return m_station->MeasClass == measureClass; }
    bool Is(MeasureModeT mode) const { return m_station->MeasMode == mode; }
    /// No class has more than MaxSets; a damaged count looks at no more.
    int HzSets() const { return std::min<int>(static_cast<unsigned short>(m_station->nHzSets), MaxSets); }
    int VSets() const { return std::min<int>(static_cast<unsigned short>(m_station->nVSets), MaxSets); }

    /// The set to look in: every set is one round in a half-set or RL station.
    SetChoiceT Set(int set) const {
        return Is(MeasureClassT::HalfSet) || Is(MeasureClassT::RLSet) ? AnySet : SetChoiceT(set);
    }

    StringC Name(int target) const {
        // Targets count from 1 and the vector from 0. A number out of range or a target without a
        // row gives an empty name.
        const MeasDataInfo* row = target >= 1 && target <= static_cast<int>(m_firstRows.size())
                                      ? m_firstRows[static_cast<std::size_t>(target - 1)]
                                      : nullptr;
        return row ? row->PointId : StringC();
    }

    /// The first row of the target, set and face that holds what is wanted; null when there is none.
    template <class Wanted>
    const MeasDataInfo* Find(int target, SetChoiceT set, short face, Wanted wanted) const {
        // Rows are searched in stored order and the first match wins, so a later repeat of the
        // same target, set and face is not used.
        for (const MeasDataInfo& row : m_rows) {
            if (row.ForsightNo == target && (!set || row.SetNumber == *set) && row.Face == face && wanted(row)) {
                return &row;
            }
        }
        return nullptr;
    }

    // Seconds and Dms round to the display resolution in the same way, so a difference worked out
    // from Seconds matches the angles that Dms prints.
    int Seconds(double angle) const { return ConvertAngle2Seconds(m_model.GetResolutionAngle(angle)); }
    StringC Dms(double angle) const { return m_model.GetDegMinSecString(m_model.GetResolutionAngle(angle)); }
    double Distance(double metres) const { return m_model.GetResolutionDist(metres); }

private:
    // The class keeps references and pointers into the model. It is meant for the length of one
    // call, and the rows must not change while it lives. The member order matters too: m_firstRows
    // is built from m_station, which has to be initialised before it.
    const SetsModelC& m_model;
    const StaInfo* m_station;
    const std::vector<MeasDataInfo>& m_rows;
    std::vector<const MeasDataInfo*> m_firstRows;
};

// Pads the two parts to the page width. An id of 0 is what lines without a number of their own
// get.
void Add(ViewLinesT& lines, const StringC& left, const StringC& right, int id = 0) {
    lines.push_back({FormatOutput(left, right), id});
}

// Averaged directions.

StringC DirectionText(const std::optional<int>& mean) {
    return mean ? GetAveDegMinSecString(*mean, 1) : StringC(NoValueText);
}

/// The direction of `target` reduced to the back sight on each face, for every set that read both on both faces.
std::vector<int> ReducedDirections(const StationC& station, int target, int sets) {
    std::vector<int> reduced;
    // When Set ignores the set number, each pass would find the same rows again, so callers pass 1
    // for an RL station.
    for (int set = 1; set <= sets; ++set) {
        const auto* targetI = station.Find(target, station.Set(set), FaceI, HzRead);
        const auto* backI = station.Find(BackSightNo, station.Set(set), FaceI, HzRead);
        const auto* targetII = station.Find(target, station.Set(set), FaceII, HzRead);
        const auto* backII = station.Find(BackSightNo, station.Set(set), FaceII, HzRead);
        // A set lacking one of the four readings is left out whole, so both faces carry equal
        // weight in the mean.
        if (!targetI || !backI || !targetII || !backII) {
            continue;
        }
        // Each face is reduced to the back sight read on that same face. Wrapping handles a back
        // sight beyond the target: 10° - 350° becomes 20°. A complete set adds two directions.
        reduced.push_back(Wrap(station.Seconds(targetI->Hz) - station.Seconds(backI->Hz)));
        reduced.push_back(Wrap(station.Seconds(targetII->Hz) - station.Seconds(backII->Hz)));
    }
    return reduced;
}

// Averaged altitude angles.

/// Altitude in seconds from the zenith angles of the two faces; the index error cancels.
int Altitude(const StationC& station, const MeasDataInfo& faceI, const MeasDataInfo& faceII) {
    // With zenith angles of 80° and 280° the spread is 200°, half of 360° - 200° is 80°, and the
    // altitude is 10°. An error added equally to both faces drops out of the difference.
    const int spread = std::abs(station.Seconds(faceI.V) - station.Seconds(faceII.V));
    return QuarterCircleSeconds - CalcRoundAve(FullCircleSeconds - spread, 2);
}

StringC AltitudeText(int altitude) {
    if (altitude < 0) {
        // GetAveDegMinSecString adds a full circle to a negative sum, so one is taken off
        // beforehand. For -3700 it then works on -3700 itself and prints the magnitude 1°01'40",
        // to which the sign is put here.
        return StringC(L"-") + GetAveDegMinSecString(altitude - FullCircleSeconds, 1);
    }
    return GetAveDegMinSecString(altitude, 1);
}

void AddAltitude(ViewLinesT& lines, const StringC& id, const StringC& text) {
    Add(lines, StringC::Format(L"%s", id), StringC::Format(L"a   %12s", text));
}

// Distances.

/// Mean of the shots above MeanShotAbove, after the display rounding.
void AddMeanDistance(ViewLinesT& lines, const StationC& station, const StringC& id,
                     std::initializer_list<const MeasDataInfo*> faces) {
    // Null faces are skipped, so callers can pass the result of Find directly. Both shots of a row
    // are tested one by one, which keeps an empty second shot out of the mean.
    double sum = 0.0;
    int count = 0;
    for (const MeasDataInfo* row : faces) {
        if (row == nullptr) {
            continue;
        }
        for (const double shot : {row->SD, row->SD1}) {
            const double shown = station.Distance(shot);
            if (shown > MeanShotAbove) {
                sum = DistPlus(sum, shown);
                ++count;
            }
        }
    }
    // Without a usable shot the target gets no line at all, which also keeps the division from
    // meeting a zero count.
    if (count > 0) {
        Add(lines, StringC::Format(L"%s", id), StringC::Format(L"%1.3f m", sum / count));
    }
}

/// "123.456", or "123.456 .457" with a second shot in the same metre. A second shot in another metre stands whole,
/// "60.002 59.999": its millimetres alone would read as a shot a metre off.
StringC ShotsText(const StationC& station, const MeasDataInfo& row) {
    const StringC first = StringC::Format(L"%1.3f", station.Distance(row.SD));
    StringC text = first;
    if (row.SD1 > ShotFrom) {
        const StringC second = StringC::Format(L"%1.3f", station.Distance(row.SD1));
        const int point = second.Find(L'.', 0);
        // The position of the point is compared first, then the digits before it. For "123.456"
        // and "123.457" the point is at 3 in both and the metres agree, so the four characters
        // from the point, ".457", are added.
        const bool sameMetres =
            point != StringC::NotFound && first.Find(L'.', 0) == point && first.Mid(0, point) == second.Mid(0, point);
        text += StringC(L" ") + (sameMetres ? second.Mid(point, 4) : second);
    }
    return text;
}

/// Face I under the target's name, face II below it; face II takes the name when face I has no shot.
void AddShots(ViewLinesT& lines, const StationC& station, const MeasDataInfo* faceI, const MeasDataInfo* faceII,
              const StringC& indent) {
    if (faceI) {
        Add(lines, faceI->PointId, StringC::Format(L":%18s m", ShotsText(station, *faceI)));
    }
    if (faceII) {
        if (faceI) {
            Add(lines, indent, ShotsText(station, *faceII) + L" m");
        } else {
            Add(lines, faceII->PointId, StringC::Format(L":%18s m", ShotsText(station, *faceII)));
        }
    }
}

/// The zenith angle of each face read, the first under the target's name, and their sum: 360° and twice the index
/// error when both were read.
void AddZenithAngles(ViewLinesT& lines, const StationC& station, const MeasDataInfo* faceI, const MeasDataInfo* faceII,
                     bool rlStation) {
    if (!faceI && !faceII) {
        return;
    }
    // The sum is not wrapped, because its distance from 360° is the information wanted: 80°00'05"
    // and 280°00'05" add up to 360°00'10". With one face read it simply repeats that angle.
    int sum = 0;
    if (faceI) {
        Add(lines, faceI->PointId, StringC::Format(L":%s   %12s", FaceLetter(FaceI), station.Dms(faceI->V)));
        sum += station.Seconds(faceI->V);
    }
    if (faceII) {
        const StringC left = faceI ? StringC(rlStation ? L"  " : L"") : faceII->PointId;
        const wchar_t* format = rlStation ? L"%s   %12s" : L":%s   %12s";
        Add(lines, left, StringC::Format(format, FaceLetter(FaceII), station.Dms(faceII->V)));
        sum += station.Seconds(faceII->V);
    }
    Add(lines, L" ", GetAveDegMinSecString(sum, 1));
}

// The counts come straight from the station record, without the MaxSets limit that StationC
// applies. A half-set shows fixed halves for Hz and V, whatever the stored counts are, and a mode
// outside the four cases gives an empty text.
StringC SetsText(const StaInfo& station) {
    const int hz = static_cast<unsigned short>(station.nHzSets);
    const int v = static_cast<unsigned short>(station.nVSets);
    const int sd = static_cast<unsigned short>(station.nSDSets);
    const int targets = station.ForsightPtNum;
    if (station.MeasClass == MeasureClassT::HalfSet) {
        return StringC::Format(L"Hz=0.5 V=0.5 SD=%d Pt=%d", sd, targets);
    }
    switch (station.MeasMode) {
    case MeasureModeT::HzVDistance:
        return StringC::Format(L"Hz=%d V=%d SD=%d Pt=%d", hz, v, sd, targets);
    case MeasureModeT::HzV:
        return StringC::Format(L"Hz=%d V=%d SD=0 Pt=%d", hz, v, targets);
    case MeasureModeT::HzOnly:
        return StringC::Format(L"Hz=%d V=0 SD=0 Pt=%d", hz, targets);
    case MeasureModeT::VOnly:
        return StringC::Format(L"Hz=0 V=%d SD=0 Pt=%d", v, targets);
    }
    return {};
}

} // namespace

// The finite test comes first in meaning: infinities and values that are not numbers are unread,
// as is an angle larger in size than NotObservedAbove.
bool IsRead(double angle) { return std::isfinite(angle) && std::fabs(angle) <= NotObservedAbove; }

int ConvertAngle2Seconds(double angle) {
    const GEO::DegMinSecT split = GEO::SplitDegrees(GEO::ConvertRadiansToUnit(angle, GEO::UnitT::Degrees));
    // Rounding may turn 59.7 seconds into 60. That does no harm here, because the parts are added
    // into one count: 0°59'59.7" gives 3540 + 60 = 3600.
    const int magnitude = split.degrees * 3600 + split.minutes * 60 + static_cast<int>(std::trunc(split.seconds + 0.5));
    return split.sign < 0 ? -magnitude : magnitude;
}

// Formats sum / count, so count must not be 0; a count of 1 formats a plain angle in seconds.
StringC GetAveDegMinSecString(int sum, int count) {
    const double mean =
        sum >= 0 ? static_cast<double>(sum) / count + 0.5 : static_cast<double>(sum + FullCircleSeconds) / count - 0.5;
    // The half second was added before the split, so a carry reaches the minutes and degrees and
    // no "60" is printed. A sum of 7199 over 2 gives 3599.5 + 0.5 = 3600, shown as 1°00'00".
    const int degrees = static_cast<int>(std::trunc(mean / 3600));
    const double rest = mean - degrees * 3600.0;
    const int minutes = static_cast<int>(std::trunc(rest / 60));
    const int seconds = static_cast<int>(std::trunc(rest - minutes * 60.0));
    return StringC::Format(L"%3d%s%02d'%02d\"", std::abs(degrees), Text::DegreeSign, std::abs(minutes),
                           std::abs(seconds));
}

int CalcRoundAve(int value, int count) {
    // Halves round away from zero on both sides: 5 over 2 gives 3 and -5 over 2 gives -3.
    // CircularMean differs, as it rounds halves up. The count must not be 0.
    const int magnitude = static_cast<int>(std::trunc(std::abs(static_cast<double>(value)) / count + 0.5));
    return value < 0 ? -magnitude : magnitude;
}

StringC FormatOutput(const StringC& left, const StringC& right) { return Joined(left, right, ViewLineWidth); }

// Both lengths are rounded to whole millimetres before adding, for values of zero or more. The
// tiny extra lifts a mean that falls on half a millimetre: 10.001 and 10.002 give just over
// 10.0015, printed as 10.002. It does not build up over repeated calls, since the next rounding
// removes it.
double DistPlus(double a, double b) { return (std::trunc(a * 1000 + 0.5) + std::trunc(b * 1000 + 0.5)) * 0.001 + 5e-9; }

std::vector<const MeasDataInfo*> FirstRowsOfTargets(const std::vector<MeasDataInfo>& rows, int count) {
    std::vector<const MeasDataInfo*> first(static_cast<std::size_t>(std::max(count, 0)), nullptr);
    // Targets are looked for strictly in the order 1, 2, 3. Rows for 1, 3, 2, 3 give the first,
    // third and fourth row. If a target never appears, its entry and those after it stay null,
    // even when later targets have rows.
    int wanted = 1;
    for (const MeasDataInfo& row : rows) {
        if (wanted > count) {
            break;
        }
        // The pointers refer into the caller's vector and are valid only as long as its rows stay
        // in place.
        if (row.ForsightNo == wanted) {
            first[static_cast<std::size_t>(wanted - 1)] = &row;
            ++wanted;
        }
    }
    return first;
}

const StaInfo* GetViewedStation(const SetsModelC& model) {
    // The index is checked against the list, so a stale or unset selection gives null instead of a
    // bad access. The pointer belongs to the model.
    const int index = model.SelectedStation;
    if (index < 0 || index >= static_cast<int>(model.Stations.size())) {
        return nullptr;
    }
    return &model.Stations[static_cast<std::size_t>(index)];
}

bool HasViewData(const SetsModelC& model) { return StationC(model).HasData(); }

ViewLinesT AveHzLines(const SetsModelC& model) {
    const StationC station(model);
    if (!station.HasData() || station.Is(MeasureModeT::VOnly)) {
        return {};
    }
    ViewLinesT lines;
    // Target 1 gets a zero without any calculation; the directions below it are reduced to the
    // back sight.
    Add(lines, StringC::Format(L"%03d %s", 1, station.Name(1)), model.GetDegMinSecString(0.0));
    if (station.Is(MeasureClassT::HalfSet)) {
        // One line per reading, in the order taken, each against the back sight on its own face.
        const auto& rows = station.Rows();
        // Row 0 is covered by the zero line above. The number shown is the row's position, so r =
        // 1 prints "002", even if the same target was read twice.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const MeasDataInfo& row = rows[r];
            const auto* back = station.Find(BackSightNo, AnySet, row.Face, HzRead);
            std::optional<int> direction;
            if (back && HzRead(row)) {
                direction = Wrap(station.Seconds(row.Hz) - station.Seconds(back->Hz));
            }
            Add(lines, StringC::Format(L"%03d %s", static_cast<int>(r) + 1, row.PointId), DirectionText(direction));
        }
        return lines;
    }
    // An RL station is searched without regard to the set number, so a second pass would add the
    // same readings again.
    const int sets = station.Is(MeasureClassT::RLSet) ? 1 : station.HzSets();
    for (int target = 2; target <= station.Targets(); ++target) {
        // Without a single complete set the list of directions is empty, CircularMean returns
        // nothing and the line shows NoValueText. The target keeps its line.
        Add(lines, StringC::Format(L"%03d %s", target, station.Name(target)),
            DirectionText(CircularMean(ReducedDirections(station, target, sets))));
    }
    return lines;
}

ViewLinesT AveVLines(const SetsModelC& model) {
    const StationC station(model);
    if (!station.HasData() || station.Is(MeasureModeT::HzOnly)) {
        return {};
    }
    ViewLinesT lines;
    if (station.Is(MeasureClassT::HalfSet)) {
        for (const MeasDataInfo& row : station.Rows()) {
            const StringC text =
                VRead(row)
                    ? model.GetDegMinSecString1(model.CalcSubstractAve1(GEO::Pi / 2, model.GetResolutionAngle(row.V)))
                    : StringC(NoValueText);
            AddAltitude(lines, row.PointId, text);
        }
        return lines;
    }
    const int sets = station.Is(MeasureClassT::RLSet) ? 1 : station.VSets();
    for (int target = 1; target <= station.Targets(); ++target) {
        int sum = 0;
        int used = 0;
        // Each set with both faces read gives one altitude, already rounded to whole seconds, and
        // the mean is taken over those. A set with one face is left out.
        for (int set = 1; set <= sets; ++set) {
            const auto* faceI = station.Find(target, station.Set(set), FaceI, VRead);
            const auto* faceII = station.Find(target, station.Set(set), FaceII, VRead);
            if (faceI && faceII) {
                sum += Altitude(station, *faceI, *faceII);
                ++used;
            }
        }
        AddAltitude(lines, station.Name(target),
                    used > 0 ? AltitudeText(CalcRoundAve(sum, used)) : StringC(NoValueText));
    }
    return lines;
}

ViewLinesT AveSDLines(const SetsModelC& model) {
    const StationC station(model);
    if (!station.HasData() || !station.Is(MeasureModeT::HzVDistance)) {
        return {};
    }
    ViewLinesT lines;
    if (station.Is(MeasureClassT::HalfSet)) {
        // Every row stands for itself here: its two shots are averaged, and a target read twice
        // gets two lines.
        for (const MeasDataInfo& row : station.Rows()) {
            AddMeanDistance(lines, station, row.PointId, {&row});
        }
        return lines;
    }
    // Distances are kept in the first set only.
    for (int target = 1; target <= station.Targets(); ++target) {
        // Find accepts shots from ShotFrom up, while the mean takes only those above
        // MeanShotAbove. A row with 0.3 m is found and still adds nothing.
        AddMeanDistance(lines, station, station.Name(target),
                        {station.Find(target, station.Set(SetNumber::First), FaceI, HasShot),
                         station.Find(target, station.Set(SetNumber::First), FaceII, HasShot)});
    }
    return lines;
}

ViewLinesT RawHzLines(const SetsModelC& model, int variant) {
    const StationC station(model);
    if (!station.HasData() || station.Is(MeasureModeT::VOnly)) {
        return {};
    }
    ViewLinesT lines;
    // Targets whose name has been printed; layout 2 shows the name once and after that only face
    // and number.
    std::set<int> named;
    const auto& rows = station.Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const MeasDataInfo& row = rows[r];
        if (!HzRead(row)) {
            continue;
        }
        // Counted over all rows, including unread ones that get no line, so the id always leads
        // back to the row at id - 1.
        const int id = static_cast<int>(r) + 1;
        const StringC letter = FaceLetter(row.Face);
        if (variant == 1) {
            Add(lines, StringC::Format(L"%s%d%03d", letter, row.SetNumber, row.ForsightNo), station.Dms(row.Hz),
                station.Is(MeasureClassT::HalfSet) ? id : 0);
        } else if (named.insert(row.ForsightNo).second) {
            Add(lines, StringC::Format(L"%s%03d  %s", letter, row.ForsightNo, row.PointId), station.Dms(row.Hz));
        } else {
            // In an RL station the round's face II stands beside face I and is not numbered.
            const bool inRound =
                station.Is(MeasureClassT::RLSet) && r < 2 * static_cast<std::size_t>(station.Targets());
            Add(lines, StringC::Format(L"%s%03d", letter, row.ForsightNo), station.Dms(row.Hz), inRound ? 0 : id);
        }
    }
    return lines;
}

ViewLinesT RawVLines(const SetsModelC& model) {
    const StationC station(model);
    if (!station.HasData() || station.Is(MeasureModeT::HzOnly)) {
        return {};
    }
    ViewLinesT lines;
    if (station.Is(MeasureClassT::HalfSet)) {
        const auto& rows = station.Rows();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const MeasDataInfo& row = rows[r];
            if (VRead(row)) {
                Add(lines, row.PointId, StringC::Format(L":%s   %12s", FaceLetter(row.Face), station.Dms(row.V)),
                    static_cast<int>(r) + 1);
            }
        }
        return lines;
    }
    const bool rlStation = station.Is(MeasureClassT::RLSet);
    const int sets = rlStation ? 1 : station.VSets();
    // The order is by set and then by target, so all targets of set 1 come before set 2. A target
    // with neither face read in a set leaves no line there.
    for (int set = 1; set <= sets; ++set) {
        for (int target = 1; target <= station.Targets(); ++target) {
            AddZenithAngles(lines, station, station.Find(target, station.Set(set), FaceI, VRead),
                            station.Find(target, station.Set(set), FaceII, VRead), rlStation);
        }
    }
    return lines;
}

ViewLinesT RawSDLines(const SetsModelC& model) {
    const StationC station(model);
    if (!station.HasData() || !station.Is(MeasureModeT::HzVDistance)) {
        return {};
    }
    ViewLinesT lines;
    if (station.Is(MeasureClassT::HalfSet)) {
        for (const MeasDataInfo& row : station.Rows()) {
            if (HasShot(row)) {
                Add(lines, row.PointId, StringC::Format(L":%18s m", ShotsText(station, row)));
            }
        }
        return lines;
    }
    const StringC indent = station.Is(MeasureClassT::RLSet) ? L"" : L"   ";
    for (int target = 1; target <= station.Targets(); ++target) {
        AddShots(lines, station, station.Find(target, station.Set(SetNumber::First), FaceI, HasShot),
                 station.Find(target, station.Set(SetNumber::First), FaceII, HasShot), indent);
    }
    return lines;
}

std::vector<DirInfoRowT> DirInfoRows(const SetsModelC& model) {
    const StationC station(model);
    if (!station.HasData()) {
        return {};
    }
    std::vector<DirInfoRowT> table;
    int target = 1;
    for (const MeasDataInfo* row : FirstRowsOfTargets(station.Rows(), station.Targets())) {
        // FirstRowsOfTargets leaves everything after a missing target null, so the table can end
        // at the first gap.
        if (row == nullptr) {
            break;
        }
        table.push_back({StringC::Format(L"%d %s", target, row->PointId), StringC::Format(L"%1.3f m", row->Hr),
                         row->ReflectorName.IsEmpty() ? StringC(L"Reflectorless") : row->ReflectorName});
        ++target;
    }
    return table;
}

StationSummaryT SummaryOf(const std::vector<StaInfo>& stations, int index) {
    // The index is checked by at(), which throws std::out_of_range for a wrong one; a negative
    // index becomes huge through the cast and throws as well. Callers need a valid station, as
    // there is no empty summary.
    const StaInfo& station = stations.at(static_cast<std::size_t>(index));
    return {
        Joined(StringC(Text::StationCount), StringC::Format(L"%d/%d", index + 1, static_cast<int>(stations.size())),
               CountWidth),
        Joined(StringC::Format(L"%s :", Text::Method), SetsText(station), SetsWidth),
        Joined(StringC::Format(L"%s   :", Text::InstrumentHeightShort),
               StringC::Format(L"%1.3f", station.StationHeight), HeightWidth),
        Joined(StringC::Format(L"%s :", Text::Time), StringC::Format(L"%s - %s", station.StartTime, station.EndTime),
               TimeWidth),
    };
}

// The host's page owns its lines and has no copy of its own: the copy starts as a new page and takes the lines below.
// NOLINTNEXTLINE(bugprone-copy-constructor-init)
ViewLinesPageC::ViewLinesPageC(const ViewLinesPageC& other) : GUI::StandardDialogC(), GUI::ModelHandlerC(other) {
    // Assigning through the base reference copies just the BaseDialogC part; the lines have to be
    // rebuilt one by one, as they belong to the other page.
    static_cast<GUI::BaseDialogC&>(*this) = other;
    CopyLines(other);
}

ViewLinesPageC& ViewLinesPageC::operator=(const ViewLinesPageC& other) {
    // Without this test a self-assignment would lose its content, because CopyLines empties the
    // page before it reads the other one.
    if (this != &other) {
        // The page keeps its own id: it is saved before the base part is overwritten and put back
        // afterwards, so the page can still be found under it.
        const int id = GetId();
        static_cast<GUI::BaseDialogC&>(*this) = other;
        SetId(id);
        GUI::ModelHandlerC::operator=(other);
        CopyLines(other);
    }
    return *this;
}

void ViewLinesPageC::CopyLines(const ViewLinesPageC& other) {
    // The old lines go first, so the result holds the other page's lines alone, in the same order.
    RemoveAllCtrls();
    for (const GUI::CtrlC* line : other.GetCtrls()) {
        // These pages hold nothing but the text lines that ShowLines adds.
        if (const auto* text = dynamic_cast<const GUI::TextCtrlC*>(line)) {
            // A new control is made for each line and added to this page, so the two pages share
            // none. The id goes along, which keeps the line's link to its reading.
            GUI::TextCtrlC* copy = AddText(*this, text->GetText(), text->GetId());
            copy->SetFont(GUI::FontT::Fixed);
            copy->SetEditMode(text->GetEditMode());
            copy->SetInactive(text->IsInactive());
        }
    }
}

} // namespace MRV
