#pragma once

#include "ATH_AutoHeightMsg.h"
#include "GUI_Controller.h"
#include "MRV_Measurement.h"
#include "MRV_Model.h"
#include "MRV_PpmChange.h"
#include "OBS_Observer.h"

#include <array>
#include <map>
#include <memory>

namespace MRV {

class StationPageDialogC;

/// The atmosphere step of a new station: the instrument's air, which the observer corrects or replaces by the
/// standard air (F5).
class PPMControllerC : public GUI::ControllerC {
public:
    explicit PPMControllerC(SetsModelC* model);

    void OnActivate() override;
    /// Stores the page and closes.
    void OnF1Pressed() override;
    /// Puts the standard air into the page: 12 °C, 1013.25 hPa.
    void OnF5Pressed() override;
    /// Quit: after asking, leaves the page as Esc does, storing nothing.
    void OnSHF6Pressed() override;

private:
    SetsModelC* m_model;
    PpmChangeDialogC* m_page;
    bool m_standardAir = false;
};

/// The settings that the previous station left, to be read before a new one is set up.
class ViewLastSettingDlgC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit ViewLastSettingDlgC(SetsModelC* model);

    void BuildContent();
    /// The text, blank-filled to one character short of the width; a longer text as it is.
    static StringC PadRight(const StringC& text, int width);

private:
    ConfigModelC* m_configuration;
};

/// The token of the message for an automatic-height error.
int AutoHeightErrorToken(const ATH::AutoHeightMsgT& message);

/// The first screen of a run: it leads through the set-up steps that the observer chose, creates the new station in
/// the job and closes with Exit::Forward, after which the orientation follows.
class MRVBeginPanelControllerC : public OBS::CommandC, public GUI::ControllerC, public MeasurementC {
public:
    /// The begin panel's own pages and steps, numbered apart from the application's controllers.
    enum : int { StepPage = 1, LastSettingsPage = 2, StationPage = 3 };
    enum : int { AtmosphereStep = 1, ClassStep = 2, ToleranceStep = 3 };
    /// The steps in the order they run; NewStation and beyond create the station.
    enum : int { LastSettings = 0, Classes = 1, Tolerances = 2, Atmosphere = 3, Station = 4, NewStation = 5 };
    /// NextStep from here starts with the first step.
    static constexpr int FromStart = 100;

    MRVBeginPanelControllerC(GUI::AppBaseC* parent, SetsModelC* model);
    ~MRVBeginPanelControllerC() override;

    void OnDialogEvent(int pageId, int event) override;
    void OnActiveControllerClosed(int id, int exitCode) override;
    void OnActivate() override;
    virtual void OnAutoHeightMessage(int a, int b, const OBS::MessageT& message);

    void OnF1Pressed() override;
    void OnF3Pressed() override;
    void OnF4Pressed() override;
    void OnF5Pressed() override;

    void SetPageKeys(int page);
    /// The next chosen step after `from`, or the new station.
    void NextStep(int from);
    /// The chosen step before `from` that has a screen, or page 1.
    void PreviousStep(int from);

private:
    bool IsStepChosen(int step) const;
    bool HasScreen(int step) const;
    void ShowPage(int page);
    void ShowStep(int step);
    void OpenAtmosphere(bool byKey);
    void StartAutoHeight();
    void DropAutoHeight();

    void SetUpNewStation();
    /// In coordinate mode: the job's control points, for the orientation and the coordinates of the targets. The
    /// observer is told when the station is not one of them.
    void LoadControlPoints();
    void BuildSetList();
    bool WriteSettingsRecord();
    bool FindStation(const StringC& stationId);

    std::unique_ptr<RMZ::MeasureAutoHeightC> m_autoHeight;
    GUI::CtrlConnectionC m_autoHeightConnection;
    SetsModelC* m_model;
    ConfigModelC* m_configuration;
    /// The page that the panel shows when it is active again; none for the usual choice.
    int m_resumePage = GUI::ControllerC::NoDialog;
    /// Whether the atmosphere was opened by its key rather than as a step; it then goes back to the station page.
    bool m_atmosphereByKey = false;
};

} // namespace MRV
