#pragma once

#include "GUI_Dialogs.h"

namespace MPX {

enum class ViewModeT {
    North = 0,      ///< north is up
    Sight = 3,      ///< the line of sight is up
    WithLegend = 6, ///< in addition: the points are listed under the plot
};

/// A character plot of the station and the points stored from it, scaled to the farthest point.
class GeospatialViewDialogC : public GUI::StandardDialogC {
public:
    /// North and Sight choose which way is up; WithLegend adds the list and keeps the direction.
    void SetMode(ViewModeT mode);
    /// Draws the plot afresh.
    void OnDialogUpdate() override;

private:
    bool m_sightUp = false;
    bool m_legend = false;
};

} // namespace MPX
