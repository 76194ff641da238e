#pragma once

#include "GUI_Controller.h"
#include "MRV_Model.h"
#include "MRV_Screens.h"
#include "OBS_Observer.h"

// Controller 12: the results of the station just observed, target by target, on the tabs Hz (each set's directions
// with its double angle and difference), V (zenith angles and their totals) and SD (the distance shots of each face).
// The tab shown is kept in the model's ShowTypeflag. F1 goes back to the set checks (Exit::Forward), SHIFT+F6 asks
// whether to end (Exit::Quit). It stores nothing.

namespace MRV {

class SetsApplicationC;
/// How the result views show the run; see MRV_ResultText.h.
enum class ResultRunT;

class ViewResultControllerC : public GUI::TabbedControllerC {
public:
    /// The model stays the application's; the host makes whoever adds the controller its owner.
    ViewResultControllerC(SetsApplicationC* application, SetsModelC* model);

    void OnActivate() override;
    /// Keeps the tab in the model and builds its page.
    void OnTabChanged(int tab) override;

    void OnF1Pressed() override;

    SetsModelC* GetSetsModel() const;

private:
    void CreatePages(SetsModelC* model);
};

/// A tab: the choice of the target and the lines of its results on this tab. The lines are built anew when the tab is
/// shown and when another target is chosen.
class ViewHzResultDialogC : public GUI::StandardDialogC, public OBS::CommandC, public GUI::ModelHandlerC {
public:
    explicit ViewHzResultDialogC(SetsModelC* model);

    /// Shows the lines of the last refresh; the next refresh starts from the first target unless one is chosen.
    void OnDialogActivated() override;
    void OnDialogAccepted() override {}
    /// For the tab that the model's ShowTypeflag names.
    virtual void Refresh();
    /// Adds the lines of the chosen target on the tab that the model's ShowTypeflag names: the summary, then the
    /// readings. A half-set display shows the target's last reading alone.
    void BuildResultText(ResultRunT kind, bool halfSetDisplay);
    SetsModelC* GetSetsModel() const;

private:
    void OnPointChosen(int event, int parameter);

    GUI::ComboLineCtrlC* m_PointCombo = nullptr;
    /// The limits and verdicts, or the column titles; owned by the page.
    GUI::TextCtrlC* m_SummaryLine = nullptr;
    /// The readings of the last refresh, owned by the page.
    std::vector<GUI::TextCtrlC*> m_ResultLines;
    GUI::CtrlConnectionC m_PointConnection;
    /// Index of the chosen target in the list, kept over a refresh.
    unsigned short m_SelectedPoint = 0;
};

} // namespace MRV
