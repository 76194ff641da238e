#pragma once

#include "GUI_Controller.h"
#include "MRV_Measurement.h"
#include "MRV_PpmChange.h"
#include "MRV_SurveyGui.h"

#include <optional>

namespace MRV {

/// What the half-set survey and the radial shots share: the tabbed survey screen with the atmosphere and aiming-error
/// pages, the map settings, typed distances, the slope-distance display and the keys that go with them. F1 to F3 and
/// the record step are each survey's own.
class ShotSurveyControllerC : public GUI::ControllerC, public MeasurementC, public SurveyKeysI {
public:
    /// The pages.
    enum : int { SurveyPage = 0, AtmospherePage = 1, AimingErrorPage = 2, OrientationPage = 3 };

    /// Takes the screen, whose controller must be this one.
    ShotSurveyControllerC(SetsModelC* model, std::unique_ptr<SurveyScreenC> screen);
    ~ShotSurveyControllerC() override;

    /// Shown for the first time since it was left, the survey starts afresh; back from the map settings, it goes on
    /// where it stood, with the target's entries and a typed distance as they were.
    void OnActivate() override;
    void OnDialogEvent(int pageId, int event) override;
    void OnActiveControllerClosed(int id, int exitCode) override;
    bool ForwardToMeasurement(bool busy, GUI::Key key) override;

    /// Turns automatic aiming off on the aiming-error page; elsewhere Finish, unless a plot is shown.
    void OnF4Pressed() override;
    /// Ends from the aiming-error page; elsewhere the next tab.
    void OnF6Pressed() override;
    /// The map settings on the last tab; elsewhere DeleteLast.
    void OnSHF2Pressed() override;
    void OnSHF3Pressed() override;
    void OnSHF4Pressed() override;
    void OnSHF6Pressed() override;

    void RefreshKeys() override;
    void UpdateMeasKeys(RMZ::StateT state) override;
    /// A failed step with automatic aiming on shows the aiming-error page, where F1 measures again.
    bool OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) override;

protected:
    SetsModelC* GetSetsModel() const;
    SurveyDialogC* GetTargetPage() const { return m_SurveyScreen->GetSurveyPage(); }
    bool IsMapShown() const { return m_MapPageShown; }
    /// Notes whether a plot is shown.
    void NoteShownTab();
    /// When the atmosphere page is shown, stores it and goes back to the survey page.
    bool AcceptAtmosphere();
    /// Back to the survey page from a side page.
    void ShowSurveyPage();
    static void AddShots(RMZ::MeasProgramC& program, bool two);
    /// In typed-distance mode, with no distance typed yet: the observer is told, and nothing is to be stored.
    bool TypedDistanceMissing();
    /// Asks, and on yes closes with the exit code.
    bool Quits(const StringC& question, int exitCode);

    /// The survey's own start, on its first showing since it was left, before the page is shown.
    virtual void StartSurvey() = 0;
    /// On leaving: the next showing starts the survey afresh.
    void NoteSurveyLeft() { m_surveyOpen = false; }
    /// F4 on the survey page.
    virtual void Finish() = 0;
    virtual void DeleteLast() = 0;
    /// Whether DeleteLast has an observation to take back.
    virtual bool CanDeleteLast() const = 0;
    /// The label of F4 on the target tab, and of F5 (none: hidden).
    virtual StringC FinishLabel() const = 0;
    virtual std::optional<StringC> F5Label() const { return std::nullopt; }
    /// Whether F4 is offered on the display-mask tab too.
    virtual bool FinishesFromReadings() const { return false; }
    /// Whether SHIFT+F2 takes back on the sight plot too.
    virtual bool TakesBackOnSightPlot() const { return false; }

private:
    void ToggleTypedDistance();
    void ToggleSlopeDistance();

    SurveyScreenC* m_SurveyScreen = nullptr;
    PpmChangeDialogC* m_AtmospherePage = nullptr;
    bool m_MapPageShown = false;
    bool m_surveyOpen = false;
};

} // namespace MRV
