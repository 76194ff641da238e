#pragma once

#include "MRV_SetChecks.h"
#include "UTL_String.h"

#include <vector>

// The lines of the set-check page and of the result views, made from what the set checks return. Where a check or a
// reading is missing the line shows "--", never a value drawn from zeros.

namespace MRV {

/// Shown in place of a check, a value or a reading that there is none of.
inline constexpr const wchar_t* NoCheckText = L"--";

/// The set-check page: the column titles, then the double-angle, observation-difference, vertical, one-set, two-shot
/// and face-mean lines. Each check line is its label, the limit, the value and the verdict.
std::vector<StringC> SetCheckLines(const SetChecksT& checks);

/// The tabs of the result views, as the model's ShowTypeflag keeps them.
enum class ResultTabT : short { Hz = 0, V = 1, Distance = 2 };

/// How the result views show the run.
enum class ResultRunT {
    Sets = 0,       ///< a run of sets
    Remeasured = 1, ///< a run of sets with a re-measurement: every tab is shown, whatever the mode
    OtherRun = 2,   ///< a distance run: its one set
};

/// The result view of target `target` (from 0) on `tab`: first the summary line (the limits and verdicts of the
/// target's checks on Hz, of the station's vertical check on V, the column titles on SD), then the readings of each
/// set, face I as "R:" and face II as "L:". A half-set display has one line of the target's last reading only. Empty
/// without rows, and where the mode has nothing to show on the tab.
std::vector<StringC> ResultViewLines(const SetCheckRunT& run, const std::vector<MeasDataInfo>& rows, ResultTabT tab,
                                     ResultRunT kind, bool halfSetDisplay, int target);

} // namespace MRV
