#pragma once

#include "GUI_Controller.h"
#include "HFX_Controls.h"
#include "MRV_ViewText.h"
#include "OBS_Observer.h"

// Controller 7, the way into the stored observations: choose a job and one of its stations, see its summary, and go on
// with F1 (Exit::Forward) to the direction view. Choosing a station selects it in the model and loads its rows, which
// the direction, raw and averaged views then show. The job chosen is kept in the configuration.

namespace MRV {

class ViewDataControllerC : public GUI::ControllerC {
public:
    /// The model stays the application's; the host makes whoever adds the controller its owner.
    ViewDataControllerC(SetsApplicationC* parent, SetsModelC* model);

    /// Offered only while the chosen station has observations.
    void OnF1Pressed() override;
};

class ViewMeasuredDataDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC, public OBS::CommandC {
public:
    /// Starts on the current job. `controller` gets F1.
    ViewMeasuredDataDialogC(SetsModelC* model, GUI::ControllerC* controller);

    /// Reads the chooser's job again, except the first time, which keeps the job the page was built on.
    void OnDialogActivated() override;
    void OnDialogUpdate() override;

    /// The observer chose a job: its stations are listed and the first is selected.
    virtual void OnJobChanged(int event, int parameter);
    /// The observer chose a station (LineEvent::Chosen): it is selected and its rows loaded.
    virtual void OnStationChanged(int event, int parameter);

private:
    void BuildDialog();
    SetsModelC* GetSetsModel() const;
    /// Lists the model's stations and shows the first.
    void ShowStations();
    void ShowSummary(int station);
    /// The message and F1 for the selected station.
    void ShowMessage(int station);
    void ClearLines();

    GUI::CtrlConnectionC JobConnection;
    GUI::CtrlConnectionC StationConnection;
    HFX::JobComboBoxC* JobLine = nullptr;
    GUI::TextCtrlC* CountLine = nullptr;
    GUI::ComboLineCtrlC* StationCombo = nullptr;
    GUI::TextCtrlC* SetsLine = nullptr;
    GUI::TextCtrlC* HeightLine = nullptr;
    GUI::TextCtrlC* TimeLine = nullptr;
    GUI::TextCtrlC* MessageLine = nullptr;
    GUI::ControllerC* Controller;
    bool SkipJobRead = true;
};

} // namespace MRV
