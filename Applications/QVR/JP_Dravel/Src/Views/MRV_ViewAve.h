#pragma once

#include "GUI_Controller.h"
#include "MRV_ViewText.h"
#include "OBS_Observer.h"

// Controller 18: the selected station's readings reduced and averaged, on the tabs Hz, V and SD. F1 goes back to the
// measured-data view (Exit::Forward), F4 to the raw view (Exit::OtherView). It stores nothing.

namespace MRV {

class ViewAveControllerC : public OBS::CommandC, public GUI::ControllerC {
public:
    /// The model stays the application's; the host makes whoever adds the controller its owner.
    ViewAveControllerC(SetsApplicationC* parent, SetsModelC* model);

    void OnF1Pressed() override;
    void OnF4Pressed() override;
};

/// Its one page. The title follows the tab shown, and the tab is kept in the model's SelectedTab, which the raw view
/// shares.
class ViewAveTabbedDialogC : public GUI::TabbedDialogC, public GUI::ModelHandlerC {
public:
    ViewAveTabbedDialogC(SetsModelC* model, GUI::ControllerC* controller);

    void OnDialogActivated() override;
    void OnPageChanged(int page, int previous) override;
};

/// Each tab is built when it is made and again each time it is shown. A copy shows the lines of the tab it was made
/// from.
class ViewAveHzDialogC : public ViewLinesPageC {
public:
    explicit ViewAveHzDialogC(SetsModelC* model);

    void OnDialogActivated() override { BuildDialog(); }
    void BuildDialog();
    static StringC FormatOutput(const StringC& left, const StringC& right) { return MRV::FormatOutput(left, right); }
};

class ViewAveVDialogC : public ViewLinesPageC {
public:
    explicit ViewAveVDialogC(SetsModelC* model);

    void OnDialogActivated() override { BuildDialog(); }
    void BuildDialog();
    static StringC FormatOutput(const StringC& left, const StringC& right) { return MRV::FormatOutput(left, right); }
};

class ViewAveSDDialogC : public ViewLinesPageC {
public:
    explicit ViewAveSDDialogC(SetsModelC* model);

    void OnDialogActivated() override { BuildDialog(); }
    void BuildDialog();
    static StringC FormatOutput(const StringC& left, const StringC& right) { return MRV::FormatOutput(left, right); }
    static double DistPlus(double a, double b) { return MRV::DistPlus(a, b); }
};

} // namespace MRV
