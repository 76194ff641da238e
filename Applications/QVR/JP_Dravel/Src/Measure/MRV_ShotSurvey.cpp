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
    m_atmosphere = AddDialog(AtmospherePage, std::make_unique<PpmChangeDialogC>(model));
    m_screen = AddDialog(SurveyPage, std::move(screen));
    SetActiveDialog(SurveyPage);
    Verify(AddGuardController(2, CreateMeasStartController(RMZ::MSF_Null)),
           "AddGuardController( CTL_MeasStart, CreateMeasStartController(RMZ::MSF_Null) )");
}

ShotSurveyControllerC::~ShotSurveyControllerC() {
    m_screen = nullptr;
    m_atmosphere = nullptr;
}

SetsModelC* ShotSurveyControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void ShotSurveyControllerC::NoteShownTab() {
    const int tab = m_screen->GetShownTab();
    m_mapPageShown = tab == SurveyTab::SightMap || tab == SurveyTab::NorthMap;
}

bool ShotSurveyControllerC::AcceptAtmosphere() {
    if (GetActiveDialogId() != AtmospherePage) {
        return false;
    }
    m_atmosphere->ApplyAtmosphere(false);
    ShowSurveyPage();
    return true;
}

void ShotSurveyControllerC::ShowSurveyPage() {
    SetActiveDialog(SurveyPage);
    RefreshKeys();
}

void ShotSurveyControllerC::AddShots(RMZ::MeasProgramC& program, bool two) {
    program.AddStep(Step::Shot);
    if (two) {
        program.AddStep(Step::Shot);
    }
}

bool ShotSurveyControllerC::Quits(const StringC& question, int exitCode) {
    if (HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::Close, question) != GUI::Answer::Yes) {
        return false;
    }
    CloseController(exitCode);
    return true;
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
    if (id == MapSettingControllerC::Id && exitCode == Exit::End) {
        OnSHF6Pressed();
    }
}

bool ShotSurveyControllerC::ForwardToMeasurement(bool busy, GUI::Key key) {
    if (!busy) {
        return true;
    }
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
        MSR::FacadeC settings;
        settings.Read();
        settings.SetZltMode(ZltT::Off);
        model->ApplySettings(settings);
        ShowSurveyPage();
        return;
    }
    if (GetActiveDialogId() == SurveyPage && !m_mapPageShown && IsReady()) {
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
    m_screen->SetActivePage((m_screen->GetActivePage() + 1) % m_screen->GetPageCount());
    NoteShownTab();
    RefreshKeys();
}

void ShotSurveyControllerC::OnSHF2Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || GetActiveDialogId() != SurveyPage) {
        return;
    }
    if (m_screen->GetActivePage() + 1 == m_screen->GetPageCount()) {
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
    if (!m_mapPageShown && GetActiveDialogId() == SurveyPage && IsReady()) {
        ToggleTypedDistance();
    }
}

void ShotSurveyControllerC::OnSHF4Pressed() {
    if (!m_mapPageShown && GetActiveDialogId() == SurveyPage) {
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
    const StringC id = page->GetPointId();
    if (model->GetManualDistFlag()) {
        model->SetManualDistFlag(false);
        page->BuildControls();
        model->SetPressDistFlag(false);
    } else {
        model->SetManualDistFlag(true);
        page->BuildControls();
        page->GetDistanceLine()->GetNumberValue().Clear();
        page->GetDistanceLine()->SetEditMode(GUI::EditModeT::Editable);
        page->GetDistanceLine()->SetFocus();
        model->SetManualDist(0.0);
        model->SetPressDistFlag(true);
        GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
    }
    page->ShowTarget(id, page->GetTargetHeight(), page->GetCode());
    RefreshKeys();
}

void ShotSurveyControllerC::ToggleSlopeDistance() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    model->SetSDShowActiveFlag(!model->GetSDShowActiveFlag());
    SurveyDialogC* page = GetTargetPage();
    const StringC id = page->GetPointId();
    page->BuildControls();
    page->ShowTarget(id, page->GetTargetHeight(), page->GetCode());
    RefreshKeys();
}

void ShotSurveyControllerC::RefreshKeys() {
    const SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    using GUI::Key;
    const int page = GetActiveDialogId();
    if (page == AimingErrorPage) {
        ResetFunctionKey(Key::ShiftF6);
        SetKeys(*this, {{Key::F1, Text::KeyRetry},
                        {Key::F2},
                        {Key::F3},
                        {Key::F4, Text::KeyAimingOff},
                        {Key::F5},
                        {Key::F6, Text::KeyEnd},
                        {Key::ShiftF1},
                        {Key::ShiftF2},
                        {Key::ShiftF3},
                        {Key::ShiftF4},
                        {Key::ShiftF5}});
        return;
    }
    if (page == OrientationPage) {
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
        return;
    }
    if (page != SurveyPage) {
        return;
    }
    const bool measuring = GetState() != RMZ::StateT::Idle;
    ResetFunctionKey(Key::F6);
    ResetFunctionKey(Key::ShiftF6);
    const int tab = m_screen->GetShownTab();
    const bool lastTab = m_screen->GetActivePage() + 1 == m_screen->GetPageCount();
    // SHIFT+F2 opens the map settings on the last tab.
    const std::optional<StringC> deleteOrMap =
        lastTab ? std::optional<StringC>(Text::MapSettingsTitle)
                : (CanDeleteLast() ? std::optional<StringC>(Text::KeyDeleteLast) : std::nullopt);
    if (tab == SurveyTab::SightMap || tab == SurveyTab::NorthMap) {
        if (measuring) {
            SetKeys(*this, {{Key::F1, StringC(HFX::HostText::KeyStop)}, {Key::F2}});
        } else {
            SetKeys(*this,
                    {{Key::F1, StringC(HFX::HostText::KeyMeasure)}, {Key::F2, StringC(HFX::HostText::KeyDistance)}});
        }
        SetKeys(*this, {{Key::F3, Text::KeyRecord},
                        {Key::F4},
                        {Key::F5},
                        {Key::ShiftF1},
                        {Key::ShiftF2, deleteOrMap},
                        {Key::ShiftF3},
                        {Key::ShiftF4},
                        {Key::ShiftF5}});
        return;
    }
    if (measuring) {
        return;
    }
    SetKeys(*this, {{Key::F1, Text::KeyMeasure},
                    {Key::F2, Text::KeyDistance},
                    {Key::F3, Text::KeyRecord},
                    {Key::F4, FinishLabel()},
                    {Key::F5, tab == SurveyTab::Target ? F5Label() : std::nullopt},
                    {Key::ShiftF1},
                    {Key::ShiftF2, deleteOrMap},
                    {Key::ShiftF5}});
    if (tab == SurveyTab::Target) {
        const bool typed = model->GetManualDistFlag();
        SetKeys(*this, {{Key::ShiftF3, StringC(typed ? Text::KeyBack : Text::KeyTypeDistance)}});
        if (typed) {
            SetKeys(*this, {{Key::ShiftF4}});
        } else {
            SetKeys(*this, {{Key::ShiftF4, StringC(model->GetSDShowActiveFlag() ? Text::KeyShowDistance
                                                                                : Text::KeyShowSlopeDistance)}});
        }
    } else {
        SetKeys(*this, {{Key::ShiftF3}, {Key::ShiftF4}});
    }
}

void ShotSurveyControllerC::UpdateMeasKeys(RMZ::StateT state) {
    if (GetSetsModel() == nullptr) {
        return;
    }
    using GUI::Key;
    switch (state) {
    case RMZ::StateT::Idle:
        RefreshKeys();
        break;
    case RMZ::StateT::Measuring:
    case RMZ::StateT::Turning:
        SetKeys(*this, {{Key::F1, StringC(HFX::HostText::KeyStop)},
                        {Key::F2},
                        {Key::F3},
                        {Key::F4},
                        {Key::F5},
                        {Key::ShiftF2},
                        {Key::ShiftF3},
                        {Key::ShiftF4},
                        {Key::ShiftF6}});
        break;
    }
}

bool ShotSurveyControllerC::OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) {
    if (status == RMZ::StepStatusT::Failed) {
        MSR::FacadeC settings;
        settings.Read();
        SetsModelC* model = GetSetsModel();
        if (settings.GetZltState() == ZltT::On && model != nullptr) {
            model->SetZltError(true);
            SetActiveDialog(AimingErrorPage);
            RefreshKeys();
        }
    }
    return MeasurementC::OnMeasStepResult(status, step, next);
}

} // namespace MRV
