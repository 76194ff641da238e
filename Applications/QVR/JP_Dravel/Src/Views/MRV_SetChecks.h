#pragma once

#include "MRV_Model.h"

#include <optional>
#include <vector>

// The checks of a station's sets against the limits of its class, as a field book reduces them: every direction is
// reduced by the back sight's (target 1) direction of the same set and face; per set and target the double angle is
// the sum, and the difference face I less face II, of the seconds of the two reduced directions once their degrees and
// minutes agree. The double-angle difference and the observation difference of a target are the spreads of these over
// the sets; a station's are the largest over its targets.
//
// Plain functions of values: the set-check page and the result views only show what they return. Angles come in
// radians and are rounded to the display resolution first; results are whole arc-seconds, distances whole millimetres.
// A check never judges a reading that is not there: where one it must compare is missing, it has no value.

namespace MRV {

/// What the checks read of the run.
struct SetCheckRunT {
    DistMeasureT run = DistMeasureT::Sets;
    MeasureClassT measureClass = MeasureClassT::Class1;
    MeasureModeT mode = MeasureModeT::HzVDistance;
    int hzSets = 2;
    int vSets = 1;
    /// Also the distance shots per pointing in a run of sets.
    int sdSets = 2;
    /// Two distance shots per face in the distance runs.
    bool twoShots = true;
    /// Radians; NoValue where the class has no limit.
    double doubleAngleLimit = NoValue;
    double differenceLimit = NoValue;
    double verticalLimit = NoValue;
    /// Metres; NoValue where the class has no limit.
    double twoShotsLimit = NoValue;
    double faceMeansLimit = NoValue;
    /// Whether the distance of each target, the back sight first, was to be measured: the back sight only with a
    /// back-sight distance, any target only when its distance is kept or typed. The others take no part.
    std::vector<bool> distanceWanted;

    /// The run of the model's observation in progress. Leaves the model's point cursor on the first point.
    static SetCheckRunT Of(SetsModelC& model);
    int Targets() const { return static_cast<int>(distanceWanted.size()); }
};

/// Index of a face in the tables below.
enum FaceT : int { FaceI = 0, FaceII = 1 };

/// What was read of one target in one set, after the display rounding; none where nothing was read.
struct TargetSetT {
    std::optional<double> hz[2];
    std::optional<double> v[2];
    /// Both distance shots of each face, whole millimetres; none where the shot is not above zero.
    std::optional<int> shots[2][2];
};

/// Sets[set][target], from set 1 and target 1 at index 0.
using SetTableT = std::vector<std::vector<TargetSetT>>;

/// The readings of `targets` targets in the first `sets` sets (at most MaxSets). A row is face I when its zenith
/// angle is below π, and by its face where it has none; a later row of a target, set and face takes the place of an
/// earlier one. Only the first set carries distances.
SetTableT ReadSets(const std::vector<MeasDataInfo>& rows, int targets, int sets);

/// The mean of two shots in whole millimetres, rounded half up.
int MeanOfShots(int first, int second);

/// Double angle and difference of a target in one set, seconds.
struct ReducedSetT {
    int doubleAngle = 0;
    int difference = 0;
};

/// A target's sets reduced by the back sight: none for a set that lacks a direction of the target or of the back
/// sight on either face. The double angles are brought to the smallest minute count of the sets: 120 seconds a minute
/// above it, and a set just past a full degree (minutes below 10 while another has more than 50) counts 60 minutes up.
struct TargetReductionT {
    std::vector<std::optional<ReducedSetT>> sets;
    /// Largest less smallest over the sets; none when one lacks a direction.
    std::optional<int> doubleAngleSpread;
    std::optional<int> differenceSpread;
};

/// Of target `target` (from 0) in the first `sets` sets of the table.
TargetReductionT ReduceTarget(const SetTableT& table, int target, int sets);

/// The sum of the two faces' zenith angles of a target in one set, packed degrees.minutes-seconds: 360.0 when neither
/// was read (the target counts as without index error), none when only one was.
std::optional<double> VerticalTotal(const TargetSetT& readings);

/// Largest less smallest vertical total over the targets and the first `sets` sets, seconds; none when a total is
/// missing or no zenith angle was read at all. A set without any zenith angle is left out.
std::optional<int> VerticalSpread(const SetTableT& table, int sets);

/// One check: its limit and the value found, whole seconds or millimetres. A check that this run does not make, or
/// whose class sets no limit, has neither; one that lacks readings has a limit only.
struct CheckT {
    std::optional<int> limit;
    std::optional<int> value;

    /// None without a verdict; otherwise whether |value| is within |limit|, equality within.
    std::optional<bool> IsWithin() const;
    bool IsMade() const { return limit.has_value(); }
};

/// A limit in radians as whole seconds, or in metres as whole millimetres, rounded half up; none for NoValue or for a
/// value too large for a limit.
std::optional<int> LimitSeconds(double radians);
std::optional<int> LimitMillimetres(double metres);

/// The checks of a station, one for each line of the set-check page.
struct SetChecksT {
    CheckT doubleAngle;
    CheckT difference;
    CheckT vertical;
    /// The spread of the first set's differences over the targets, for a run of one set.
    CheckT oneSet;
    /// The largest spread of two distance shots on one face.
    CheckT twoShots;
    /// The largest difference of the two faces' mean distances.
    CheckT faceMeans;
    /// A half-set station, or a half-set run of one shot, takes no two shots at all: the line is only "--".
    bool twoShotsBlank = false;
};

/// Whether the double-angle and observation-difference checks apply: only to a run of sets of a class that has both.
bool MakesHzChecks(const SetCheckRunT& run);

SetChecksT CheckSets(const SetCheckRunT& run, const std::vector<MeasDataInfo>& rows);

} // namespace MRV
