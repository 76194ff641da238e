/*
 * Judges observed sets against the limits of their class. ReadSets sorts the rows into a table by
 * set and target, ReduceTarget and VerticalSpread turn that table into whole-second spreads, and
 * CheckSets picks the checks that suit the run and pairs each spread with its limit. A missing
 * reading is carried as an empty optional through every stage, so it ends as a check without a
 * verdict and not as a zero. Angles and distances are rounded as they are displayed before
 * anything is computed from them.
 */
#include "MRV_SetChecks.h"

#include "GEO_Angles.h"
#include "MRV_ViewText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace MRV {
namespace {

constexpr double SecondsPerRadian = 206264.80624709636;
/// Packed degrees.minutes-seconds of a target whose zenith angle was read on neither face.
constexpr double FullCircleTotal = 360.0;
/// One minute of a reduced direction is two of the double angle.
constexpr int DoubleAngleSecondsPerMinute = 120;
constexpr int MinutesPerDegree = 60;
/// Minute counts of one target's sets on both sides of a full degree.
constexpr int MinutesJustPast = 10;
constexpr int MinutesJustShort = 50;
/// No limit of a check comes near this many seconds or millimetres.
constexpr double LargestLimit = 1e9;

// A zenith angle that was read decides the face, below half a circle being face I; the row's own
// Face counts only when there is none.
FaceT FaceOf(const MeasDataInfo& row) {
    if (IsRead(row.V)) {
        return row.V < GEO::Pi ? FaceI : FaceII;
    }
    return row.Face == 1 ? FaceI : FaceII;
}

/// A shot in whole millimetres after the display rounding; none when it is not above zero.
std::optional<int> Shot(double metres) {
    // The size is tested before the cast, because converting a double beyond the range of int is
    // undefined. The cap also keeps the sum in MeanOfShots within 32 bits.
    const double shown = SetsModelC::GetResolutionDist(metres);
    if (!std::isfinite(shown) || shown <= 0.0 || shown * 1000.0 > LargestLimit) {
        return std::nullopt;
    }
    // Adding a half before truncating absorbs binary error: a product of 12344.9999 still becomes
    // 12345.
    const int millimetres = static_cast<int>(std::trunc(shown * 1000.0 + 0.5));
    return millimetres > 0 ? std::optional<int>(millimetres) : std::nullopt;
}

// An invalid or oversized limit comes back empty, which Made turns into a check that is not made.
std::optional<int> WholeLimit(double value, double scale) {
    if (!IsValidValue(value) || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double whole = std::trunc(value * scale + 0.5);
    if (std::fabs(whole) > LargestLimit) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

/// Largest less smallest; none when one is missing or there is none.
std::optional<int> Spread(const std::vector<std::optional<int>>& values) {
    // One gap voids the whole result, so no verdict rests on part of the readings: 3, 9, 5 give 6,
    // but 3, none, 5 give none.
    if (values.empty() || std::any_of(values.begin(), values.end(), [](const auto& value) { return !value; })) {
        return std::nullopt;
    }
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    // The first star follows the iterator, the second opens the optional, which was found filled
    // above.
    return **most - **least;
}

/// The largest; none when one is missing or there is none.
std::optional<int> Largest(const std::vector<std::optional<int>>& values) {
    if (values.empty() || std::any_of(values.begin(), values.end(), [](const auto& value) { return !value; })) {
        return std::nullopt;
    }
    return **std::max_element(values.begin(), values.end());
}

// Without a limit the value is dropped too. A limit without a value is kept, so the line can show
// the limit beside dashes.
CheckT Made(std::optional<int> limit, std::optional<int> value) {
    if (!limit) {
        return {};
    }
    return {limit, value};
}

int ClampSets(int sets) { return std::clamp(sets, 0, MaxSets); }

} // namespace

// Takes a snapshot of the settings, so that the checks need no model afterwards. It is not a pure
// read: it moves the model's point cursor.
SetCheckRunT SetCheckRunT::Of(SetsModelC& model) {
    SetCheckRunT run;
    run.run = model.GetDistMeas();
    run.measureClass = model.GetMeasClass();
    run.mode = model.GetMeasMode();
    run.hzSets = model.GetnHzSets();
    run.vSets = model.GetnVSets();
    run.sdSets = model.GetnSDSets();
    run.twoShots = model.GetTwoshotsflagInHalfSet();
    run.doubleAngleLimit = model.GetdBaikakuTol();
    run.differenceLimit = model.GetdKansokuTol();
    run.verticalLimit = model.GetdVKakusaTol();
    run.twoShotsLimit = model.GetdSDHalfSetTol();
    run.faceMeansLimit = model.GetdSDSetTol();
    // The point accessors take no index and follow the cursor, so it must start at the first point
    // and advance once per pass; the reset after the loop leaves it at the start again.
    model.vecPoints_Reset(false);
    for (unsigned short point = 0; point < model.vecPoints_size(); ++point) {
        const bool kept = model.vecPoints_GetSDInvalid() || model.vecPoints_GetManualInputFlag();
        // One entry per point, in point order, because CheckSets looks it up by target number.
        // Point 0, the backsight, also needs its own flag.
        run.distanceWanted.push_back(kept && (point > 0 || model.GetBackSightSDFlag()));
        model.vecPoints_Advance();
    }
    model.vecPoints_Reset(false);
    return run;
}

SetTableT ReadSets(const std::vector<MeasDataInfo>& rows, int targets, int sets) {
    SetTableT table(static_cast<std::size_t>(ClampSets(sets)),
                    std::vector<TargetSetT>(static_cast<std::size_t>(std::max(targets, 0))));
    for (const MeasDataInfo& row : rows) {
        // Both numbers become indexes from 0, target 0 being the backsight. Rows of other sets or
        // targets are skipped, so the caller chooses what is judged by the sizes it passes.
        const int set = row.SetNumber - SetNumber::First;
        const int target = row.ForsightNo - BackSightNo;
        if (set < 0 || set >= static_cast<int>(table.size()) || target < 0 || target >= targets) {
            continue;
        }
        TargetSetT& readings = table[static_cast<std::size_t>(set)][static_cast<std::size_t>(target)];
        const FaceT face = FaceOf(row);
        // A later row for the same set, target and face replaces the earlier one completely, also
        // where its own reading is missing.
        readings.hz[face] = IsRead(row.Hz) ? std::optional(SetsModelC::GetResolutionAngle(row.Hz)) : std::nullopt;
        readings.v[face] = IsRead(row.V) ? std::optional(SetsModelC::GetResolutionAngle(row.V)) : std::nullopt;
        if (set == 0) {
            readings.shots[face][0] = Shot(row.SD);
            readings.shots[face][1] = Shot(row.SD1);
        }
    }
    return table;
}

// Gives the sets one entry each, in set order, and then the spreads over them. A target outside
// the table yields empty entries, not an error.
TargetReductionT ReduceTarget(const SetTableT& table, int target, int sets) {
    TargetReductionT reduction;
    std::vector<int> minutes;
    sets = std::min<int>(ClampSets(sets), static_cast<int>(table.size()));
    for (int set = 0; set < sets; ++set) {
        const auto& row = table[static_cast<std::size_t>(set)];
        if (target < 0 || target >= static_cast<int>(row.size())) {
            reduction.sets.emplace_back();
            continue;
        }
        const TargetSetT& aimed = row[static_cast<std::size_t>(target)];
        // The first target is the backsight, to which the directions of the set are reduced.
        const TargetSetT& back = row.front();
        // All four directions are needed: target and backsight, each on both faces.
        if (!aimed.hz[FaceI] || !aimed.hz[FaceII] || !back.hz[FaceI] || !back.hz[FaceII]) {
            reduction.sets.emplace_back();
            continue;
        }
        int minute = 0;
        ReducedSetT reduced;
        reduced.doubleAngle =
            SetsModelC::CalcBaikaku1(*aimed.hz[FaceI], *back.hz[FaceI], *aimed.hz[FaceII], *back.hz[FaceII], minute);
        reduced.difference =
            SetsModelC::CalcKakusa1(*aimed.hz[FaceI], *back.hz[FaceI], *aimed.hz[FaceII], *back.hz[FaceII]);
        reduction.sets.emplace_back(reduced);
        // Filled for reduced sets only, so this list can be shorter than reduction.sets.
        minutes.push_back(minute);
    }

    // The double angles over one minute count.
    const bool straddles = std::any_of(minutes.begin(), minutes.end(), [](int m) { return m > MinutesJustShort; }) &&
                           std::any_of(minutes.begin(), minutes.end(), [](int m) { return m < MinutesJustPast; });
    // Counts of 59 and 1 lie two minutes apart across a full degree. The 1 becomes 61, so its set
    // gains 240 seconds below; left alone, the other set would gain 6960.
    if (straddles) {
        for (int& minute : minutes) {
            minute += minute < MinutesJustPast ? MinutesPerDegree : 0;
        }
    }
    if (!minutes.empty()) {
        const int least = *std::min_element(minutes.begin(), minutes.end());
        auto minute = minutes.begin();
        for (auto& set : reduction.sets) {
            if (set) {
                // The iterator moves on only for sets that were reduced, which keeps it in step
                // with the shorter list. Counts of 30 and 31 add 0 and 120 seconds.
                set->doubleAngle += (*minute++ - least) * DoubleAngleSecondsPerMinute;
            }
        }
    }

    // Sets that could not be reduced go in as empty values, so one incomplete set leaves the
    // target without a spread.
    std::vector<std::optional<int>> doubleAngles;
    std::vector<std::optional<int>> differences;
    for (const auto& set : reduction.sets) {
        doubleAngles.push_back(set ? std::optional(set->doubleAngle) : std::nullopt);
        differences.push_back(set ? std::optional(set->difference) : std::nullopt);
    }
    reduction.doubleAngleSpread = Spread(doubleAngles);
    reduction.differenceSpread = Spread(differences);
    return reduction;
}

// A target read on neither face counts as a perfect full circle and does not block the check; one
// read on a single face has no total.
std::optional<double> VerticalTotal(const TargetSetT& readings) {
    if (!readings.v[FaceI] && !readings.v[FaceII]) {
        return FullCircleTotal;
    }
    if (!readings.v[FaceI] || !readings.v[FaceII]) {
        return std::nullopt;
    }
    return SetsModelC::CalcVTotal1(*readings.v[FaceI], *readings.v[FaceII]);
}

// Finds the lowest and highest total over all targets of the sets asked for. One target with a
// single face voids the result, even if other sets are complete.
std::optional<int> VerticalSpread(const SetTableT& table, int sets) {
    sets = std::min<int>(ClampSets(sets), static_cast<int>(table.size()));
    std::optional<double> least;
    std::optional<double> most;
    for (int set = 0; set < sets; ++set) {
        const auto& targets = table[static_cast<std::size_t>(set)];
        // A set whose zenith angles were never read says nothing of the index error: its 360° would be a verdict
        // drawn from readings not taken.
        if (std::none_of(targets.begin(), targets.end(),
                         [](const TargetSetT& readings) { return readings.v[FaceI] || readings.v[FaceII]; })) {
            continue;
        }
        for (const TargetSetT& readings : targets) {
            const std::optional<double> total = VerticalTotal(readings);
            if (!total) {
                return std::nullopt;
            }
            least = least ? std::min(*least, *total) : *total;
            most = most ? std::max(*most, *total) : *total;
        }
    }
    // Reached with nothing collected when there were no sets or each was passed over.
    if (!least || !most) {
        return std::nullopt;
    }
    // Totals are packed as degrees.minutes-seconds, which sort correctly but can't be subtracted
    // directly: 360.0010 less 359.5950 gives 0.4060, though the angles differ by 20 seconds.
    return std::abs(SetsModelC::CalcVAnglediference(*most, *least));
}

// Rounds a half millimetre up for the positive shots it is given: 1234 and 1235 make 1235.
int MeanOfShots(int first, int second) { return (first + second + 1) / 2; }

std::optional<bool> CheckT::IsWithin() const {
    if (!limit || !value) {
        return std::nullopt;
    }
    // The limit itself still passes: with a limit of 20, a value of 20 is within and 21 is over.
    // Signs are ignored.
    return std::llabs(*value) <= std::llabs(*limit);
}

// A limit of 0.00009696 radians becomes 20 seconds.
std::optional<int> LimitSeconds(double radians) { return WholeLimit(radians, SecondsPerRadian); }

// A limit of 0.003 metres becomes 3 millimetres.
std::optional<int> LimitMillimetres(double metres) { return WholeLimit(metres, 1000.0); }

// Shared with ResultViewLines, so that the page and the Hz tab agree on when these checks apply.
bool MakesHzChecks(const SetCheckRunT& run) {
    return run.run == DistMeasureT::Sets && run.measureClass != MeasureClassT::OneSet &&
           run.measureClass != MeasureClassT::RLSet && run.measureClass != MeasureClassT::HalfSet;
}

// Checks that don't apply to the run are left as SetChecksT creates them. Targets() must not
// exceed the entries in distanceWanted, which is indexed by target below.
SetChecksT CheckSets(const SetCheckRunT& run, const std::vector<MeasDataInfo>& rows) {
    const bool sets = run.run == DistMeasureT::Sets;
    const bool halfSetRun = run.run == DistMeasureT::HalfSetRun;
    const bool halfSetClass = run.measureClass == MeasureClassT::HalfSet;
    // A run of sets measures distances only in its mode and with distance sets.
    const bool distances = run.mode == MeasureModeT::HzVDistance && run.sdSets > 0;
    const int hzSets = sets ? ClampSets(run.hzSets) : 1;
    const int vSets = ClampSets(run.vSets);
    const int targets = run.Targets();
    // One set is the minimum, because the distance part reads table.front() whatever the set
    // counts are.
    const SetTableT table = ReadSets(rows, targets, std::max({hzSets, vSets, 1}));
    SetChecksT checks;

    // Directions.
    if (MakesHzChecks(run) && run.mode != MeasureModeT::VOnly) {
        std::vector<std::optional<int>> doubleAngles;
        std::vector<std::optional<int>> differences;
        for (int target = 0; target < targets; ++target) {
            const TargetReductionT reduction = ReduceTarget(table, target, hzSets);
            doubleAngles.push_back(reduction.doubleAngleSpread);
            differences.push_back(reduction.differenceSpread);
        }
        // The worst target stands for the station, and a target without a spread leaves the check
        // without a value.
        checks.doubleAngle = Made(LimitSeconds(run.doubleAngleLimit), Largest(doubleAngles));
        checks.difference = Made(LimitSeconds(run.differenceLimit), Largest(differences));
    }

    const bool oneSetRun = run.run == DistMeasureT::RLSetRun || run.measureClass == MeasureClassT::RLSet ||
                           run.measureClass == MeasureClassT::OneSet;
    if (!halfSetRun && oneSetRun && !(sets && run.mode == MeasureModeT::VOnly)) {
        std::vector<std::optional<int>> differences;
        for (int target = 0; target < targets; ++target) {
            // Binding the member to a reference keeps the temporary reduction alive to the end of
            // this pass.
            const auto& set = ReduceTarget(table, target, 1).sets;
            differences.push_back(!set.empty() && set.front() ? std::optional(set.front()->difference) : std::nullopt);
        }
        // Here the spread runs across targets within one set: differences of 0, 4 and -3 give 7.
        checks.oneSet = Made(LimitSeconds(run.verticalLimit), Spread(differences));
    }

    // Zenith angles.
    if (!halfSetClass && !halfSetRun && !(sets && run.mode == MeasureModeT::HzOnly) && vSets > 0) {
        checks.vertical = Made(LimitSeconds(run.verticalLimit), VerticalSpread(table, vSets));
    }

    // Distances, of the first set and only of the targets whose distance was to be measured.
    const int faces = (sets && run.sdSets == 1) || (!sets && !run.twoShots) ? 1 : 2;
    std::vector<std::optional<int>> spreads;
    std::vector<std::optional<int>> meanDifferences;
    for (int target = 0; target < targets; ++target) {
        // Skipping matters: the missing shots of a target that was not to be measured would
        // otherwise void the check for all the others.
        if (!run.distanceWanted[static_cast<std::size_t>(target)]) {
            continue;
        }
        const TargetSetT& readings = table.front()[static_cast<std::size_t>(target)];
        // Face II is left out when one face was to be measured, since its empty shots would void
        // the spreads.
        for (int face = 0; face < faces; ++face) {
            const auto& shots = readings.shots[face];
            spreads.push_back(shots[0] && shots[1] ? std::optional(std::abs(*shots[0] - *shots[1])) : std::nullopt);
        }
        const auto& i = readings.shots[FaceI];
        const auto& ii = readings.shots[FaceII];
        if (i[0] && i[1] && ii[0] && ii[1]) {
            meanDifferences.push_back(std::abs(MeanOfShots(*i[0], *i[1]) - MeanOfShots(*ii[0], *ii[1])));
        } else {
            // A wanted target with an incomplete group of four shots leaves an empty entry, and so
            // the face-mean check has no value.
            meanDifferences.emplace_back();
        }
    }
    if (!halfSetClass && !halfSetRun && (!sets || distances)) {
        checks.twoShots = Made(LimitMillimetres(run.twoShotsLimit), Largest(spreads));
    }
    // Tells SetCheckLines to print bare dashes, without the label, for runs that have no pair of
    // shots to compare.
    checks.twoShotsBlank = (sets && halfSetClass) || (halfSetRun && !run.twoShots);
    // Comparing means takes both faces, so a single distance set or a distance run without two
    // shots gets no such check.
    const bool faceMeans = faces == 2 && !(sets && halfSetClass) && (sets || run.twoShots) && (!sets || distances);
    if (faceMeans) {
        checks.faceMeans = Made(LimitMillimetres(run.faceMeansLimit), Largest(meanDifferences));
    }
    return checks;
}

} // namespace MRV
