/*
 * Turns key presses, page events and measuring results into page changes and calls of the hooks
 * that a derived survey supplies. The active page, and on the survey page the kind of tab shown,
 * decide what a key does, so handlers test them before acting. Whether a plot is up is held in a
 * flag that RefreshKeys renews on the survey page before it labels the keys. Toggles of the
 * distance display rebuild the target page's lines, so the target is read before and shown again
 * after. A failed step can lead to the aiming-error page, which F4 leaves with aiming turned off.
 */
#include "MRV_ShotSurvey.h"

#include "MRV_RLSetHz.h"
#include "MRV_Screens.h"
#include "MRV_ZltErrorGui.h"
#include "MSR_Instrument.h"

namespace MRV {

using ZltT = SDI::QVRMeasDataC::ZLTModeEnumT;

ShotSurveyControllerC::ShotSurveyControllerC(SetsModelC* model, std::unique_ptr<SurveyScreenC> screen) {
    Verify(GUI::ControllerC::SetModel(model), "GUI::ModelHandlerC::SetModel(poModel)");
    MeasurementC::SetModel(model);
    AddDialog(AimingErrorPage, std::make_unique<ZltErrorDialogC>(model));
    m_AtmospherePage = AddDialog(AtmospherePage, std::make_unique<PpmChangeDialogC>(model));
    m_SurveyScreen = AddDialog(SurveyPage, std::move(screen));
    SetActiveDialog(SurveyPage);
    Verify(AddGuardController(GuardId::Survey, CreateMeasStartController(RMZ::MSF_Null)),
           "AddGuardController( CTL_MeasStart, CreateMeasStartController(RMZ::MSF_Null) )");
}

// The pages were handed over to the base controller through AddDialog, so the pointers are let go
// of here and not deleted.
ShotSurveyControllerC::~ShotSurveyControllerC() {
    m_SurveyScreen = nullptr;
    m_AtmospherePage = nullptr;
}

SetsModelC* ShotSurveyControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void ShotSurveyControllerC::NoteShownTab() { m_MapPageShown = ShowsMap(*m_SurveyScreen); }

bool ShotSurveyControllerC::AcceptAtmosphere() {
    if (GetActiveDialogId() != AtmospherePage) {
        return false;
    }
    // True tells the caller that the atmosphere page was up and has been dealt with; on another
    // page nothing is touched.
    m_AtmospherePage->ApplyAtmosphere(false);
    ShowSurveyPage();
    return true;
}

void ShotSurveyControllerC::ShowSurveyPage() {
    // The page has to change first, because RefreshKeys picks the labels by the active page.
    SetActiveDialog(SurveyPage);
    RefreshKeys();
}

void ShotSurveyControllerC::AddShots(RMZ::MeasProgramC& program, bool two) {
    program.AddStep(Step::Shot);
    if (two) {
        program.AddStep(Step::Shot);
    }
}

bool ShotSurveyControllerC::TypedDistanceMissing() {
    const SetsModelC* model = GetSetsModel();
    // GetDistance gives 0.0 while the page has no distance line, so that case counts as nothing
    // typed as well.
    if (model == nullptr || !model->GetManualDistFlag() || GetTargetPage()->GetDistance() > 0.0) {
        return false;
    }
    Tell(Text::MeasureDistanceFirst);
    return true;
}

bool ShotSurveyControllerC::Quits(const StringC& question, int exitCode) {
    if (HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::Close, question) != GUI::Answer::Yes) {
        return false;
    }
    CloseController(exitCode);
    return true;
}

void ShotSurveyControllerC::OnActivate() {
    if (!m_surveyOpen) {
        // Raised before StartSurvey, so that a start which gives up and calls NoteSurveyLeft is
        // not overruled afterwards.
        m_surveyOpen = true;
        StartSurvey();
    }
    NoteShownTab();
    GUI::ControllerC::OnActivate();
    RefreshKeys();
}

void ShotSurveyControllerC::OnDialogEvent(int pageId, int event) {
    if (event != GUI::PageEvent::Left) {
        return;
    }
    if (pageId == SurveyPage) {
        CloseController(Exit::Backward);
    } else {
        RefreshKeys();
    }
}

void ShotSurveyControllerC::OnActiveControllerClosed(int id, int exitCode) {
    RefreshKeys();
    // An end chosen in the map settings goes the way of SHIFT+F6, so the observer is asked before
    // the survey closes.
    if (id == MapSettingControllerC::Id && exitCode == Exit::End) {
        OnSHF6Pressed();
    }
}

bool ShotSurveyControllerC::ForwardToMeasurement(bool busy, GUI::Key key) {
    if (!busy) {
        return true;
    }
    // While busy the result is false for every key, and F1 alone can reach OnBusyKey. The
    // pending-handler check stands first in the condition, so it runs for the other keys too.
    if (HFX::CheckPendingHandler(GetPendingHandler(busy, key)) && key == GUI::Key::F1) {
        OnBusyKey();
    }
    return false;
}

void ShotSurveyControllerC::OnF4Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    if (GetActiveDialogId() == AimingErrorPage) {
        SetAiming(ZltT::Off);
        ShowSurveyPage();
        return;
    }
    if (GetActiveDialogId() == SurveyPage && !m_MapPageShown && IsReady()) {
        Finish();
    }
}

void ShotSurveyControllerC::OnF6Pressed() {
    if (GetActiveDialogId() == AimingErrorPage) {
        Quits(Text::EndHere, Exit::End);
        return;
    }
    if (GetActiveDialogId() != SurveyPage) {
        return;
    }
    ShowNextTab(*m_SurveyScreen);
    NoteShownTab();
    RefreshKeys();
}

void ShotSurveyControllerC::OnSHF2Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || GetActiveDialogId() != SurveyPage) {
        return;
    }
    // The last tab is found by position: with four pages it is index 3, since 3 + 1 equals 4;
    // without the display mask it is index 2.
    if (m_SurveyScreen->GetActivePage() + 1 == m_SurveyScreen->GetPageCount()) {
        if (GetController(MapSettingControllerC::Id) == nullptr) {
            AddController(MapSettingControllerC::Id, std::make_unique<MapSettingControllerC>(this, model));
        }
        SetActiveController(MapSettingControllerC::Id);
        return;
    }
    if (IsReady()) {
        DeleteLast();
        RefreshKeys();
    }
}

void ShotSurveyControllerC::OnSHF3Pressed() {
    if (!m_MapPageShown && GetActiveDialogId() == SurveyPage && IsReady()) {
        ToggleTypedDistance();
    }
}

void ShotSurveyControllerC::OnSHF4Pressed() {
    if (!m_MapPageShown && GetActiveDialogId() == SurveyPage) {
        ToggleSlopeDistance();
    }
}

void ShotSurveyControllerC::OnSHF6Pressed() { Quits(Text::EndHere, Exit::EndConfirmed); }

void ShotSurveyControllerC::ToggleTypedDistance() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    SurveyDialogC* page = GetTargetPage();
    // The id is saved first because the rebuild makes a new id line and carries over height and
    // comment alone, and those just for a page that keeps its entries. The MRV:: prefix is needed,
    // as the member of the same name would otherwise hide the free function.
    const StringC id = page->GetPointId();
    MRV::ToggleTypedDistance(*page, *model);
    page->ShowTarget(id, page->GetTargetHeight(), page->GetCode());
    RefreshKeys();
}

void ShotSurveyControllerC::ToggleSlopeDistance() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    SurveyDialogC* page = GetTargetPage();
    // Same order as for the typed distance: save the id, rebuild, then show the target again.
    const StringC id = page->GetPointId();
    MRV::ToggleSlopeDistance(*page, *model);
    page->ShowTarget(id, page->GetTargetHeight(), page->GetCode());
    RefreshKeys();
}

void ShotSurveyControllerC::RefreshKeys() {
    const SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    using GUI::Key;
    switch (GetActiveDialogId()) {
    case AimingErrorPage:
        LabelAimingErrorKeys(*this);
        break;
    case OrientationPage:
        SetKeys(*this, {{Key::F1, Text::KeyOk},
                        {Key::F2},
                        {Key::F3},
                        {Key::F4},
                        {Key::F5},
                        {Key::ShiftF1},
                        {Key::ShiftF2},
                        {Key::ShiftF3},
                        {Key::ShiftF4},
                        {Key::ShiftF5}});
        break;
    case SurveyPage:
        // The screen relabels on every change of tab, by F6 or by the host's own tab key.
        NoteShownTab();
        LabelSurveyKeys(*this, *m_SurveyScreen, *model, GetState() != RMZ::StateT::Idle,
                        CanDeleteLast() ? std::optional<StringC>(Text::KeyDeleteLast) : std::nullopt,
                        {.f4 = FinishLabel(),
                         .f5 = F5Label(),
                         .f4WithReadings = FinishesFromReadings(),
                         .takesBackOnSightPlot = TakesBackOnSightPlot()});
        break;
    default:
        break;
    }
}

void ShotSurveyControllerC::UpdateMeasKeys(RMZ::StateT state) {
    if (GetSetsModel() != nullptr) {
        // This object is passed twice: as the survey that relabels itself when idle, and as the
        // key bar that gets the measuring labels.
        LabelKeysFor(state, *this, *this);
    }
}

bool ShotSurveyControllerC::OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) {
    // NoteAimingError is asked after a failure alone. The base class handles the step in either
    // case, and its answer is the one returned.
    if (status == RMZ::StepStatusT::Failed && NoteAimingError()) {
        SetActiveDialog(AimingErrorPage);
        RefreshKeys();
    }
    return MeasurementC::OnMeasStepResult(status, step, next);
}

} // namespace MRV
