/*
 * Formats check results and readings as fixed-width text lines. SetCheckLines prints finished
 * checks, while ResultViewLines starts from raw rows, has them sorted by ReadSets and reduced by
 * ReduceTarget, and then lays out one tab for one target. Missing data travels as empty optionals
 * down to the small formatters, which turn it into dashes. Nothing is kept between calls, so the
 * same arguments give the same lines.
 */
#include "MRV_ResultText.h"

#include "MRV_Texts.h"

#include <algorithm>
#include <cstdlib>

namespace MRV {
namespace {

/// A limit of the result views' summaries, in seconds.
constexpr const wchar_t* NoLimitText = L"--\"";
/// The line under the distance shots.
constexpr const wchar_t* ShotsRule = L"                       ------";
/// Shots shorter than these are not shown: no target stands this close.
constexpr int ShownFaceIFrom = 100; // mm
constexpr int ShownFaceIIFrom = 10; // mm
/// The last reading of a half-set station shows any shot that was taken.
constexpr int AnyShot = 1; // mm

StringC FaceLabel(FaceT face) { return face == FaceI ? L"R:" : L"L:"; }

// Zero is a real value and prints as 0; an empty optional alone gives the dashes.
StringC Number(const std::optional<int>& value) {
    return value ? StringC::Format(L"%d", *value) : StringC(NoCheckText);
}

// Three outcomes: within, over, or dashes when the limit or the value is missing.
StringC Verdict(const CheckT& check) {
    const std::optional<bool> within = check.IsWithin();
    if (!within) {
        return NoCheckText;
    }
    return *within ? StringC(Text::Within) : StringC(Text::Over);
}

// The format must take four texts in this order: label, limit, value, verdict. Its widths keep the
// columns aligned, which relies on the page's fixed font.
StringC CheckLine(const wchar_t* format, Text label, const CheckT& check) {
    return StringC::Format(format, label, Number(check.limit), Number(check.value), Verdict(check));
}

StringC AngleText(const std::optional<double>& angle) {
    return angle ? StringC(SetsModelC::ConvertAngle2UnitString(*angle)) : StringC(NoCheckText);
}

bool Shown(const std::optional<int>& millimetres, int shownFrom) { return millimetres && *millimetres >= shownFrom; }

// With a threshold of 100, a shot of 1234 mm prints as 1.234m, while 99 mm prints as dashes just
// like a missing one.
StringC ShotText(const std::optional<int>& millimetres, int shownFrom) {
    return Shown(millimetres, shownFrom) ? StringC::Format(L"%.3fm", *millimetres / 1000.0) : StringC(NoCheckText);
}

/// The limit of a summary, and its verdict: none (no text) for a check that is not made.
struct SummaryT {
    StringC limit;
    StringC verdict;
};

// The limit is dereferenced once IsMade holds, so a made check must have one. A made check without
// a value still shows its limit: 20 and no value give 20" with dashes as the verdict.
SummaryT Summary(const CheckT& check) {
    if (!check.IsMade()) {
        return {NoLimitText, L""};
    }
    return {StringC::Format(L"%d\"", *check.limit), Verdict(check)};
}

// Searches from the end, so the latest of several rows for a target wins. Target 0 matches
// ForsightNo 1. The pointer leads into rows and is good only while that vector stays unchanged;
// null means the target has no row.
const MeasDataInfo* LastRowOf(const std::vector<MeasDataInfo>& rows, int target) {
    const auto found = std::find_if(rows.rbegin(), rows.rend(),
                                    [target](const MeasDataInfo& row) { return row.ForsightNo == target + 1; });
    return found == rows.rend() ? nullptr : &*found;
}

// Shows one row without any reduction. An unknown target gives no lines at all.
std::vector<StringC> HalfSetLine(const SetCheckRunT& run, const std::vector<MeasDataInfo>& rows, ResultTabT tab,
                                 int target) {
    const MeasDataInfo* row = LastRowOf(rows, target);
    if (row == nullptr) {
        return {};
    }
    // The row's own set, whatever its number: it is the target's last reading.
    MeasDataInfo last = *row;
    // Renumbering the copy as first set and backsight makes ReadSets place it at table[0][0] of a
    // one-by-one table. With its own numbers it could fall outside and be skipped, and shots are
    // read for the first set alone.
    last.SetNumber = SetNumber::First;
    last.ForsightNo = BackSightNo;
    const SetTableT table = ReadSets({last}, 1, 1);
    const TargetSetT& readings = table.front().front();
    // One row fills one face of the table, and the angles found there tell which.
    const FaceT face = readings.hz[FaceI] || readings.v[FaceI] ? FaceI : FaceII;
    switch (tab) {
    case ResultTabT::Hz:
        return {StringC::Format(L"%s   %s", L"R:", AngleText(readings.hz[face]))};
    case ResultTabT::V:
        return {StringC::Format(L"%s           %s", L"R:", AngleText(readings.v[face]))};
    case ResultTabT::Distance:
        break;
    }
    const auto& shots = readings.shots[face];
    // Tested on the raw row, because ReadSets turns a negative distance into an empty shot. Three
    // dashes thus mean that no second shot was taken, two that a reading is missing.
    const bool marked = row->SD1 < 0.0; // no second shot was taken
    const StringC second = marked ? StringC(L"---") : ShotText(shots[1], AnyShot);
    StringC spread = NoCheckText;
    if (marked) {
        spread = L"---";
    } else if (shots[0] && shots[1]) {
        // Shots of 1234 and 1231 mm give 3mm.
        spread = StringC::Format(L"%dmm", std::abs(*shots[0] - *shots[1]));
    }
    if (run.twoShots) {
        return {StringC::Format(L"%s %8s %10s %10s", L"R:", ShotText(shots[0], AnyShot), second, spread)};
    }
    return {StringC::Format(L"%s %8s", L"R:", ShotText(shots[0], AnyShot))};
}

void AddDistanceLines(std::vector<StringC>& lines, const SetCheckRunT& run, const TargetSetT& readings) {
    const auto& i = readings.shots[FaceI];
    const auto& ii = readings.shots[FaceII];
    // Both shots must pass the display threshold, so a difference does not appear beside a shot
    // printed as dashes.
    const auto spread = [](const auto& shots, int shownFrom) {
        return Shown(shots[0], shownFrom) && Shown(shots[1], shownFrom)
                   ? StringC::Format(L"%dmm", std::abs(*shots[0] - *shots[1]))
                   : StringC(NoCheckText);
    };
    lines.push_back(StringC::Format(L"%s   %8s %8s %8s", L"R:", ShotText(i[0], ShownFaceIFrom),
                                    ShotText(i[1], ShownFaceIFrom), spread(i, ShownFaceIFrom)));
    const bool sets = run.run == DistMeasureT::Sets;
    // The number of faces follows sdSets in a run of sets and the two-shot flag in a distance run.
    // With one face, the second line is pushed empty so that the rule stays in third place.
    const bool bothFaces = (sets && run.sdSets == 2) || (!sets && run.twoShots);
    lines.push_back(bothFaces ? StringC::Format(L"%s   %8s %8s %8s", L"L:", ShotText(ii[0], ShownFaceIIFrom),
                                                ShotText(ii[1], ShownFaceIIFrom), spread(ii, ShownFaceIIFrom))
                              : StringC());
    lines.emplace_back(ShotsRule);
    if (bothFaces) {
        StringC difference = NoCheckText;
        if (Shown(i[0], ShownFaceIFrom) && Shown(i[1], ShownFaceIFrom) && Shown(ii[0], ShownFaceIIFrom) &&
            Shown(ii[1], ShownFaceIIFrom)) {
            // Compares whole-millimetre means: 5000 and 5003 give 5002, 4998 and 4999 give 4999,
            // so the line shows 3.
            difference = StringC::Format(L"%d", std::abs(MeanOfShots(*i[0], *i[1]) - MeanOfShots(*ii[0], *ii[1])));
        }
        lines.push_back(StringC::Format(L"                 %s   %smm", Text::FaceMeans, difference));
    }
}

} // namespace

std::vector<StringC> SetCheckLines(const SetChecksT& checks) {
    // The order is a contract with ResultDialogC, which takes the front line as titles and assigns
    // the rest by position. A blank two-shot check gives up its label too but keeps its place in
    // the list.
    return {
        StringC::Format(L"             %s   %s", Text::LimitColumn, Text::ValueColumn),
        CheckLine(L"%s  :%7s%7s%8s", Text::DoubleAngle, checks.doubleAngle),
        CheckLine(L"%s  :%7s%7s%8s", Text::Difference, checks.difference),
        CheckLine(L"%s  :%7s%7s%8s", Text::VerticalCheck, checks.vertical),
        CheckLine(L"%s    :%7s%7s%8s", Text::OneSetCheck, checks.oneSet),
        checks.twoShotsBlank ? StringC(NoCheckText) : CheckLine(L"%s :%7s%7s%8s", Text::TwoShotsCheck, checks.twoShots),
        CheckLine(L"%s :%7s%7s%8s", Text::FaceMeansCheck, checks.faceMeans),
    };
}

std::vector<StringC> ResultViewLines(const SetCheckRunT& run, const std::vector<MeasDataInfo>& rows, ResultTabT tab,
                                     ResultRunT kind, bool halfSetDisplay, int target) {
    if (rows.empty()) {
        return {};
    }
    // Decided before the mode is looked at, so a half-set display gets its line even on a tab that
    // the mode would leave empty.
    if (halfSetDisplay) {
        return HalfSetLine(run, rows, tab, target);
    }
    const bool hzShown = run.mode != MeasureModeT::VOnly;
    const bool vShown = run.mode != MeasureModeT::HzOnly;
    const bool distancesShown = run.mode == MeasureModeT::HzVDistance;
    // A re-measured run passes here whatever its mode, but the set counts below still follow the
    // mode: in VOnly its Hz tab has the summary line and no readings.
    if (kind != ResultRunT::Remeasured && ((tab == ResultTabT::Hz && !hzShown) || (tab == ResultTabT::V && !vShown) ||
                                           (tab == ResultTabT::Distance && !distancesShown))) {
        return {};
    }
    const bool oneSet = kind == ResultRunT::OtherRun;
    const int hzSets = oneSet ? 1 : std::clamp(run.hzSets, 0, MaxSets);
    const int vSets = std::clamp(run.vSets, 0, MaxSets);
    // At least one set is asked for, so table.front() exists on the distance tab even when both
    // set counts are zero.
    const SetTableT table = ReadSets(rows, run.Targets(), std::max({hzSets, vSets, 1}));
    const TargetReductionT reduction = ReduceTarget(table, target, hzSets);
    // Guards the indexing of the table below; an unknown target gets just the heading line of its
    // tab.
    const bool known = target >= 0 && target < run.Targets();
    std::vector<StringC> lines;

    switch (tab) {
    case ResultTabT::Hz: {
        // The checks of this target alone, against the station's limits.
        const bool makes = MakesHzChecks(run);
        // Without a limit the spread is withheld as well, so the check counts as not made rather
        // than as one lacking a value.
        const auto check = [&](double limit, const std::optional<int>& spread) {
            return makes ? CheckT{LimitSeconds(limit), LimitSeconds(limit) ? spread : std::nullopt} : CheckT{};
        };
        const SummaryT doubleAngle = Summary(check(run.doubleAngleLimit, reduction.doubleAngleSpread));
        const SummaryT difference = Summary(check(run.differenceLimit, reduction.differenceSpread));
        lines.push_back(StringC::Format(L"%s: %s %s  %s: %s %s", Text::DoubleAngle, doubleAngle.limit,
                                        doubleAngle.verdict, Text::Difference, difference.limit, difference.verdict));
        const int shown = hzShown ? hzSets : 0;
        for (int set = 0; set < shown && known; ++set) {
            const TargetSetT& readings = table[static_cast<std::size_t>(set)][static_cast<std::size_t>(target)];
            // The second set lists face II first, the other sets face I.
            const FaceT first = set == 1 ? FaceII : FaceI;
            const FaceT other = first == FaceI ? FaceII : FaceI;
            // ReduceTarget keeps an entry for every set, empty when it can't be reduced, so the
            // set number is a valid index here.
            const auto& reduced = reduction.sets[static_cast<std::size_t>(set)];
            // The reduced values belong to the pair of faces and are printed once, on the first of
            // its two lines.
            lines.push_back(StringC::Format(L"%s   %s      %s     %s", FaceLabel(first), AngleText(readings.hz[first]),
                                            Number(reduced ? std::optional(reduced->doubleAngle) : std::nullopt),
                                            Number(reduced ? std::optional(reduced->difference) : std::nullopt)));
            lines.push_back(StringC::Format(L"%s   %s", FaceLabel(other), AngleText(readings.hz[other])));
        }
        break;
    }
    case ResultTabT::V: {
        const auto limit = LimitSeconds(run.verticalLimit);
        // Taken over all targets and all vSets, even when the tab lists one set of one target, so
        // the verdict can be caused by readings not on view.
        const SummaryT vertical = Summary(CheckT{limit, limit ? VerticalSpread(table, vSets) : std::nullopt});
        lines.push_back(StringC::Format(L"   %s: %s %s", Text::VerticalTotals, vertical.limit, vertical.verdict));
        // A distance run lists one set even if vSets is zero; the table has at least that one.
        const int shown = vShown ? (oneSet ? 1 : vSets) : 0;
        for (int set = 0; set < shown && known; ++set) {
            const TargetSetT& readings = table[static_cast<std::size_t>(set)][static_cast<std::size_t>(target)];
            const FaceT first = set == 1 ? FaceII : FaceI;
            const FaceT other = first == FaceI ? FaceII : FaceI;
            lines.push_back(StringC::Format(L"%s           %s", FaceLabel(first), AngleText(readings.v[first])));
            lines.push_back(StringC::Format(L"%s           %s", FaceLabel(other), AngleText(readings.v[other])));
            // A total needs both faces; with one missing the line shows dashes instead of half a
            // sum.
            const bool both = readings.v[FaceI] && readings.v[FaceII];
            lines.push_back(StringC::Format(L"%s         %s", L"R+L:",
                                            both ? SetsModelC::CalcVTotal(*readings.v[FaceI], *readings.v[FaceII])
                                                 : StringC(NoCheckText)));
        }
        break;
    }
    case ResultTabT::Distance:
        lines.push_back(StringC::Format(L"        %s     %s    %s", Text::FirstShotColumn, Text::SecondShotColumn,
                                        Text::SpreadColumn));
        // Reads the first set, the only one for which ReadSets stores shots.
        if (distancesShown && known) {
            AddDistanceLines(lines, run, table.front()[static_cast<std::size_t>(target)]);
        }
        break;
    }
    return lines;
}

} // namespace MRV
