#pragma once

#include "GUI_Dialogs.h"

namespace MPX {

enum class ViewModeT {
    North = 0,      ///< north is up
    Sight = 3,      ///< the line of sight is up
    WithLegend = 6, ///< in addition: the points are listed under the plot
};

/// A character plot of the station and the points stored from it.
class GeospatialViewDialogC : public GUI::StandardDialogC {
public:
    void SetMode(ViewModeT mode);
    void OnDialogUpdate() override;
};

} // namespace MPX
