#pragma once

#include "GUI_Controller.h"
#include "MRV_Model.h"
#include "MRV_Screens.h"

// Controller 12: the results of the station just observed, target by target, on the tabs Hz (each set's directions
// with its double angle and difference), V (zenith angles and their totals) and SD (the distance shots of each face).
// The tab shown is kept in the model's ShowTypeflag. F1 goes back to the set checks (Exit::Forward), SHIFT+F6 asks
// whether to end (Exit::Quit). It stores nothing.

namespace MRV {

class SetsApplicationC;

class ViewResultControllerC : public GUI::TabbedControllerC {
public:
    /// The model stays the application's; the host makes whoever adds the controller its owner.
    ViewResultControllerC(SetsApplicationC* application, SetsModelC* model);

    void OnActivate() override;
    /// Keeps the tab in the model and builds its page.
    void OnTabChanged(int tab) override;

    void OnF1Pressed() override;

private:
    void CreatePages(SetsModelC* model);
};

/// A tab: the choice of the target and the lines of its results on this tab. The lines are built anew when the tab is
/// shown and when another target is chosen.
class ViewHzResultDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit ViewHzResultDialogC(SetsModelC* model);

    void OnDialogAccepted() override {}
    /// For the tab that the model's ShowTypeflag names.
    void Refresh();

private:
    SetsModelC* GetSetsModel() const;
    void OnPointChosen(int event, int parameter);

    GUI::ComboLineCtrlC* m_pointCombo = nullptr;
    /// The lines of the last refresh, owned by the page.
    std::vector<GUI::TextCtrlC*> m_resultLines;
    GUI::CtrlConnectionC m_pointConnection;
};

} // namespace MRV
