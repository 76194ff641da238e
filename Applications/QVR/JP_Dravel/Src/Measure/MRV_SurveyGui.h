#pragma once

#include "GUI_Controller.h"
#include "GUI_Timer.h"
#include "HFX_Controls.h"
#include "MRV_Model.h"
#include "OBS_Observer.h"
#include "RMZ_Measurement.h"

// The pages and the tabbed screen that every survey of sets, half sets and radial shots measures on. A survey differs
// from the others only in its StyleT and in the controller that labels the keys.

namespace MRV {

/// What a survey controller offers its pages: they ask it to label its keys afresh whenever what is shown changes.
class SurveyKeysI {
public:
    virtual ~SurveyKeysI();
    virtual void RefreshKeys() = 0;
};

/// The tabs of a survey screen, by the ids that the controllers tell them apart by.
namespace SurveyTab {
enum : int { Target = 1, DisplayMask = 2, SightMap = 3, NorthMap = 4 };
}

/// The line ids of the survey page.
namespace SurveyLine {
enum : int { PointId = 1, TargetHeight = 2, Reflector = 3, Hz = 4, V = 5, Distance = 6, Code = 7 };
}

/// The target being measured: point identifier, target height (metres), reflector, the latest reading and the code.
/// Its lines are built afresh each time it is shown, since the typed-distance mode and the slope-distance display
/// change them.
class SurveyDialogC : public GUI::StandardDialogC, public OBS::CommandC, public GUI::ModelHandlerC {
public:
    /// How the pages of the surveys differ.
    struct StyleT {
        StringC title;
        /// The identifier series of the job, to go on from.
        bool pointList = false;
        /// Target height and code survive a rebuild.
        bool keepsEntries = true;
        /// Esc asks before the unfinished observations are given up, and then leaves the survey.
        bool asksBeforeLeaving = false;
    };

    /// The common page: the identifier series, and the first target set up at its first showing.
    SurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);
    ~SurveyDialogC() override;

    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    bool OnDialogKey(int key) override;

    void BuildControls();
    /// Shows the target; the identifier also goes to the survey model.
    void ShowTarget(const StringC& id, double targetHeight, const StringC& code);

    StringC GetPointId() const;
    double GetTargetHeight() const;
    StringC GetCode() const;
    /// Metres; 0 for an empty line.
    double GetDistance() const;
    GUI::ComboLineCtrlC* GetDistanceLine() const { return m_distance; }

protected:
    SurveyDialogC(SetsModelC* model, GUI::ControllerC* controller, StyleT style);

    /// Once per showing, 200 ms after it: here the first target's settings on the first showing; a survey page asks
    /// its controller for the keys.
    virtual void OnTimer();
    GUI::ControllerC* GetController() const { return m_controller; }
    SetsModelC* GetSetsModel() const;

private:
    void OnTick(int event, int parameter);
    void OnControlChanged(int event, int parameter);
    void OnManualDistChanged(int event, int parameter);
    void OnPointListSelected(int event, int parameter);
    void SetUpFirstTarget();
    void FillPointIdList();

    StyleT m_style;
    GUI::TimerC m_timer;
    GUI::CtrlConnectionC m_tickConnection;
    GUI::CtrlConnectionC m_distanceConnection;
    GUI::CtrlConnectionC m_heightConnection;
    GUI::CtrlConnectionC m_codeConnection;
    GUI::CtrlConnectionC m_listConnection;
    GUI::ControllerC* m_controller = nullptr;
    HFX::ModelLineCtrlC* m_pointId = nullptr;
    HFX::ModelLineCtrlC* m_targetHeight = nullptr;
    GUI::ComboLineCtrlC* m_distance = nullptr;
    GUI::ComboLineCtrlC* m_code = nullptr;
    GUI::ComboLineCtrlC* m_pointList = nullptr;
};

/// A survey's own page: its keys come from its controller, which must be a SurveyKeysI.
class SurveyPageC : public SurveyDialogC {
public:
    SurveyPageC(SetsModelC* model, GUI::ControllerC* controller, StyleT style)
        : SurveyDialogC(model, controller, std::move(style)) {}

protected:
    void OnTimer() override;
};

/// The tabbed screen of a survey: its page, the configured display mask when it is one of the host's, and the plot
/// of the station's points with the line of sight up and with north up. Esc goes to the survey page.
class SurveyScreenC : public GUI::TabbedDialogC, public OBS::CommandC, public GUI::ModelHandlerC {
public:
    /// Takes the page; the controller must be a SurveyKeysI.
    SurveyScreenC(SetsModelC* model, GUI::ControllerC* controller, std::unique_ptr<SurveyDialogC> page);

    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    bool OnDialogKey(int key) override;
    void OnPageChanged(int page, int previous) override;

    SurveyDialogC* GetSurveyPage() const { return m_page; }
    /// The id of the shown tab: a SurveyTab.
    int GetShownTab() const;
    OBS::SubjectC* GetScreenSubject() { return &m_screenSubject; }
    /// For a second display beside the screen; nothing here notifies it.
    OBS::SubjectC* GetSecondSubject() { return &m_secondSubject; }

    /// A page of the kind this screen measures on, with the screen's model and no controller: one that no survey
    /// measures on, so the page reports its missing controller.
    virtual std::unique_ptr<SurveyDialogC> CreateSurveyPage() const;
    /// The host's page of the configured display mask, its name as the tab text and the second text empty; none when
    /// the mask is not one of the host's.
    std::unique_ptr<HFX::DisplayMaskDialogC> CreateDisplayMaskPage(StringC& tabText, StringC& secondText) const;

protected:
    /// Whether this change is one the controller relabels its keys for; here every one.
    virtual bool RelabelsOn(int page, int previous) const;

private:
    /// The tabs in order: the survey page, the display mask when there is one, the plot along the line of sight and
    /// the plot with north up, each under its SurveyTab id.
    void CreatePages(std::unique_ptr<SurveyDialogC> page);
    void OnConfigChanged(int event, int parameter);
    SetsModelC* GetSetsModel() const;

    GUI::ControllerC* m_controller = nullptr;
    GUI::CtrlConnectionC m_configConnection;
    OBS::SubjectC m_screenSubject{1};
    OBS::SubjectC m_secondSubject{1};
    SurveyDialogC* m_page = nullptr;
};

/// What the surveys' key labels on the target tab add to the common ones: F4 and F5 (hidden when none).
struct SurveyKeyExtrasT {
    std::optional<StringC> f4 = std::nullopt;
    std::optional<StringC> f5 = std::nullopt;
    /// F4 is offered on the display-mask tab as well.
    bool f4WithReadings = false;
    /// SHIFT+F2 takes back the last observation on the sight plot as well.
    bool takesBackOnSightPlot = false;
};

/// Labels a survey's keys for the shown tab of its screen: measuring, distances and storing; SHIFT+F2 for the map
/// settings on the last tab and else `deleteLast`; the typed distance and the slope-distance display on the target
/// tab. While a program measures, the target and display-mask tabs keep the keys that the program set.
void LabelSurveyKeys(GUI::FunctionKeyI& keys, const SurveyScreenC& screen, const SetsModelC& model, bool measuring,
                     const std::optional<StringC>& deleteLast, const SurveyKeyExtrasT& extras = {});
/// The aiming-error page: retry, aiming off, end.
void LabelAimingErrorKeys(GUI::FunctionKeyI& keys);
/// The keys while a program runs: only F1, to stop it.
void LabelMeasuringKeys(GUI::FunctionKeyI& keys);
/// As a program's state changes: the survey's own keys once the instrument is idle, else the stop key alone.
void LabelKeysFor(RMZ::StateT state, SurveyKeysI& survey, GUI::FunctionKeyI& keys);

/// Whether the shown tab is one of the plots, where the distance keys do nothing.
bool ShowsMap(const SurveyScreenC& screen);
/// The next of the first three tabs, round to the first.
void ShowNextTab(SurveyScreenC& screen);
/// Switches to typed distances and back. Typed, the distance line takes the observer's entry, and a distance counts
/// as measured.
void ToggleTypedDistance(SurveyDialogC& page, SetsModelC& model);
/// Switches the distance line between horizontal and slope distance.
void ToggleSlopeDistance(SurveyDialogC& page, SetsModelC& model);

} // namespace MRV
