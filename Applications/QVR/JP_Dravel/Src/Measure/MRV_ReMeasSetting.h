#pragma once

#include "GUI_Controller.h"
#include "MRV_Measurement.h"
#include "MRV_Model.h"
#include "OBS_Observer.h"

namespace MRV {

/// The circle's reading on the back sight as set `set` (0-based) begins, in `face`; for 0, as the chosen set begins
/// (RemeasSet). The sets' circles are the first round's, turned by BackSightAngle from one set to the next from the
/// station's face-I direction, whichever face the round's back sight was taken in.
double BackSightDirection(const SetsModelC& model, int set, FaceT face);

/// What is measured again: all sets or one, the method, and for one set whether its directions, zenith angles and
/// distances are taken again. Each showing starts from the configuration.
class ReMeasSettingDialogC : public GUI::StandardDialogC, public OBS::CommandC, public GUI::ModelHandlerC {
public:
    /// The keys of the yes-or-no choices.
    enum : int { Yes = 0, No = 1 };

    explicit ReMeasSettingDialogC(SetsModelC* model);

    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    void OnDialogUpdate() override;
    /// Writes RemeasSet, RemeasMode and the sets' include flags.
    void OnDialogAccepted() override;

private:
    void BuildPage();
    void OnControlChanged(int event, int parameter);
    /// Measurement mode alone: the counts of what it doesn't measure become 0, and the lists say so.
    void ShowByMode(SetsModelC& model, bool editable);
    SetsModelC* GetSetsModel() const;

    GUI::CtrlConnectionC m_SetListConnection;
    GUI::ComboLineCtrlC* m_SetList = nullptr;
    GUI::ComboLineCtrlC* m_ModeList = nullptr;
    GUI::ComboLineCtrlC* m_HzIncludeList = nullptr;
    GUI::ComboLineCtrlC* m_VIncludeList = nullptr;
    GUI::ComboLineCtrlC* m_SDIncludeList = nullptr;
};

/// Controller 15: F1 takes the choice over, turns to the back sight in the face the chosen set starts in, orients the
/// circle for that set and closes with Exit::Forward. SHIFT+F6 closes with Exit::Quit.
class ReMeasSettingControllerC : public GUI::ControllerC, public MeasurementC {
public:
    ReMeasSettingControllerC(GUI::AppBaseC* application, SetsModelC* model);
    /// The page, the model, the guard before each measurement and the keys; run once, by the constructor.
    void Init(SetsModelC* model);

    void OnActivate() override;
    void OnClose(int exitCode) override;
    void OnF1Pressed() override;
    void OnSHF6Pressed() override;
    void OnMeasurementDone(bool error) override;

    /// Orients the instrument so that the line of sight reads `hz` in face I; CurrentOrientAngle then names it as the
    /// circle reads in the face of `reading`, with the zenith angle it was read with. False when the instrument is busy
    /// or refused.
    bool SetOrientation(double hz, const MSR::MeasDataC& reading);

private:
    SetsModelC* GetSetsModel() const;

    ReMeasSettingDialogC* m_SettingsPage = nullptr;
};

} // namespace MRV
