#pragma once

#include "GUI_Controller.h"
#include "MRV_Model.h"
#include "MRV_Screens.h"

// Controller 9: the step that closes the observation of a station. Each time it is shown it stamps the station's end
// time and checks the sets just observed against the limits of their class. Its keys choose what follows, each by its
// exit code: F1 the station is done (Exit::Finished), F2 the result views (Exit::Side), F3 re-measuring sets
// (Exit::Forward, only while re-measuring is offered), F5 a half-set distance run and F6 an RL-set run (Exit::Branch,
// not for a half-set station), Esc back to a fresh begin panel (Exit::Backward).

namespace MRV {

class SetsApplicationC;
class ResultDialogC;

class ResultControllerC : public GUI::ControllerC {
public:
    /// The model stays the application's, and must be its SetsModelC; the controller's own handler holds the
    /// configuration. The host makes whoever adds the controller its owner.
    ResultControllerC(SetsApplicationC* application, SetsModelC* model);
    ~ResultControllerC() override;

    void OnActivate() override;

    /// The station is finished: its coordinates are computed when the configuration asks for them.
    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;
    void OnF5Pressed() override;
    void OnF6Pressed() override;

    /// Writes now as the station's end time, into the model and the station's settings record. The model keeps the
    /// time also when the record can't be written; the observer is then told.
    void WriteEndTime();

private:
    void SetLabels();
    /// After the question, a distance run of this kind.
    void StartRun(DistMeasureT run);

    /// Owned by the page registry.
    ResultDialogC* m_page = nullptr;
    UTL::RefPtrC<SetsModelC> m_model;
};

/// The one page: a line for each check, with its limit, the value found and the verdict, or "--" where the check is
/// not made in this run, the class sets no limit or readings that it compares are missing. It is built anew each time
/// it is shown, from the model's rows of the observation in progress; it stores nothing.
class ResultDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    /// `controller` is closed when the observer leaves with Esc.
    ResultDialogC(SetsModelC* model, GUI::ControllerC* controller);

    void OnDialogActivated() override;
    void OnDialogUpdate() override;
    void OnDialogAccepted() override;
    /// Esc asks whether the unfinished observation is to be left; yes closes the controller with Exit::Backward.
    /// Other keys pass.
    bool OnDialogKey(int key) override;

    /// Makes the page's lines anew, then judges the sets into them.
    void BuildDialog();
    /// Fills the six check lines from the model's rows of the observation in progress.
    void EvaluateTolerances();

private:
    SetsModelC* GetSetsModel() const;

    /// The column titles, then the double-angle, observation-difference, vertical-totals, one-set, two-shot and
    /// face-mean lines, in the order the page shows them. Owned by the page.
    GUI::TextCtrlC* m_HeaderLine = nullptr;
    GUI::TextCtrlC* m_BaikakuLine = nullptr;
    GUI::TextCtrlC* m_KansokuLine = nullptr;
    GUI::TextCtrlC* m_VConstLine = nullptr;
    GUI::TextCtrlC* m_OneSetLine = nullptr;
    GUI::TextCtrlC* m_SDHalfSetLine = nullptr;
    GUI::TextCtrlC* m_SDSetLine = nullptr;
    GUI::ControllerC* m_Controller;
};

} // namespace MRV
