// The re-measurement walk's controller: its pages, activation, keys and labels, and leaving it.

#include "MRV_ReMeasureSurvey.h"

#include "MRV_RLSetHz.h"
#include "MRV_Screens.h"
#include "MRV_ZltErrorGui.h"
#include "MSR_Instrument.h"

namespace MRV {

ReMeasSurveyControllerC::ReMeasSurveyControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model) {
    Verify(GUI::ControllerC::SetModel(model), "GUI::ModelHandlerC::SetModel(poModel)");
    // Both bases are given the model, since each has a SetModel of its own.
    MeasurementC::SetModel(model);
    AddDialog(AimingErrorPage, std::make_unique<ZltErrorDialogC>(model));
    // AddDialog takes the page over and hands back a plain pointer: the controller may use it but
    // must not delete it.
    m_AtmospherePage = AddDialog(AtmospherePage, std::make_unique<PpmChangeDialogC>(model));
    AddDialog(SetsDonePage, std::make_unique<MessageDialogC>(model));
    m_SurveyScreen = AddDialog(SurveyPage, std::make_unique<MRVReSurveyDialogC>(model, this));
    SetActiveDialog(SurveyPage);
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyMeasure},
                    {Key::F2, Text::KeyDistance},
                    {Key::F3, Text::KeyRecord},
                    {Key::F5},
                    {Key::ShiftF2},
                    {Key::ShiftF3, Text::KeyTypeDistance},
                    {Key::ShiftF5}});
    // A measurement still running is stopped and waited for before the guard is added.
    HFX::WaitUntilIdle(StopMeasurement());
    Verify(AddGuardController(GuardId::Survey, CreateMeasStartController(RMZ::MSF_Null)),
           "AddGuardController( CTL_MeasStart, CreateMeasStartController(RMZ::MSF_Null) )");
}

// The pages were handed over to AddDialog, so the pointers are dropped and nothing is deleted
// here.
ReMeasSurveyControllerC::~ReMeasSurveyControllerC() {
    m_SurveyScreen = nullptr;
    m_AtmospherePage = nullptr;
}

SetsModelC* ReMeasSurveyControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

SurveyDialogC* ReMeasSurveyControllerC::GetTargetPage() const { return m_SurveyScreen->GetSurveyPage(); }

// Activation and leaving ----------------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::OnActivate() {
    SetsModelC* model = GetSetsModel();
    Reset();
    // OnTick counts from here and calls StartAutomatically a little later; the activation itself
    // starts no program.
    m_WaitingForStart = true;
    m_TickCount = 0;
    if (model != nullptr) {
        model->SetFirstHalfSet(true);
        model->vecPoints_Reset(false);
        model->vecSets_Reset(false);
        // Up from the start, or F3 would refuse to record.
        model->SetAllDistFlag(true);
        model->SetTwoshotsflag(true);
        model->SetSd1(0.0);
        model->SetOrientationFlag(false);
        model->SetMeasuredSetNb(0);
        model->SetPressDistFlag(false);
        // Nothing of an earlier walk may be deleted from this one.
        model->SetrefLastMeasureMent({});

        // The settings are read before they are changed and applied, so those not touched here go
        // back as they were read.
        MSR::FacadeC settings;
        settings.Read();
        settings.SetZltMode(model->vecPoints_GetZlt());
        // A reflectorless target has no prism to aim at, so this comes after the point's own
        // aiming mode and overrides it.
        if (model->vecPoints_GetReflectorName() == MSR::ReflectorlessName) {
            settings.SetTargetType(MSR::TargetTypeT::Reflectorless);
            settings.SetZltMode(ZltT::Off);
        }
        model->ApplySettings(settings);
        const ReMeasSetT chosen = model->GetRemeasSet();
        if (chosen != ReMeasSetT::AllSets) {
            // The value less two is the 0-based list position: 3 gives 1, where RowSet gives 2 for
            // the same choice.
            model->vecSets_SetPosition(static_cast<unsigned short>(static_cast<int>(chosen) - 2));
        } else if (model->GetExitMeasFlag() && model->GetCurrentSetsNum() != 0) {
            // A resumed walk goes on with the include flags of the set it resumes at.
            model->vecSets_SetPosition(static_cast<unsigned short>(model->GetCurrentSetsNum()));
        }
        model->SetManualDistFlag(false);
        model->SetSurveyDlgFirst(true);
        // Guided and manual walks show the target and wait for a key; the automatic one goes on by
        // itself.
        m_AutoStart = model->GetRemeasMode() == MeasureTypeT::Automatic;
    }
    m_BackSightRecorded = false;
    m_stored.clear();
    m_MapPageShown = ShowsMap(*m_SurveyScreen);
    m_RedoPending = false;
    m_saveRefused = false;
    // Each walk starts on the target, whatever page the last one ended on.
    SetActiveDialog(SurveyPage);
    GUI::ControllerC::OnActivate();
    RefreshKeys();
}

void ReMeasSurveyControllerC::OnClose(int exitCode) {
    SetsModelC* model = GetSetsModel();
    if (model != nullptr) {
        // This has to come before m_stored is cleared, since GiveUpUnfinishedSet finds there the
        // records to delete and the rows to put back.
        if (exitCode == Exit::Backward) {
            GiveUpUnfinishedSet();
        }
        // The sets that a walk finished stay in the job under its number, also when it is given up part way: the next
        // walk takes a number of its own, so that no set stands twice under one number and the later reading is known
        // as the one that replaced the earlier. A walk stopped between sets keeps its number for its resumption.
        if (exitCode == Exit::Forward || exitCode == Exit::Backward) {
            model->SetRemeasNum(static_cast<short>(model->GetRemeasNum() + 1));
        }
        model->SetManualDistFlag(false);
        model->SetrefLastMeasureMent({});
    }
    m_stored.clear();
    Close(exitCode);
    GUI::ControllerC::OnClose(exitCode);
}

void ReMeasSurveyControllerC::OnDialogEvent(int pageId, int event) {
    if (event != GUI::PageEvent::Left) {
        return;
    }
    // Leaving the survey page gives the walk up: Exit::Backward makes OnClose take back the set
    // under way.
    if (pageId == SurveyPage) {
        CloseController(Exit::Backward);
    } else if (pageId == AtmospherePage || pageId == AimingErrorPage) {
        RefreshKeys();
    }
}

void ReMeasSurveyControllerC::OnActiveControllerClosed(int id, int exitCode) {
    if (id == MapSettingControllerC::Id) {
        RefreshKeys();
        // Ending from the map settings asks the same question as SHIFT+F6; without a Yes the walk
        // stays open.
        if (exitCode == Exit::End) {
            OnSHF6Pressed();
            return;
        }
    }
    RefreshKeys();
}

// True means that the key is free for its usual work. While busy, the pending handler for the key
// is checked and the caller gets false; F1 also runs OnBusyKey when that check succeeds.
bool ReMeasSurveyControllerC::ForwardToMeasurement(bool busy, GUI::Key key) {
    if (!busy) {
        return true;
    }
    if (HFX::CheckPendingHandler(GetPendingHandler(busy, key)) && key == GUI::Key::F1) {
        OnBusyKey();
    }
    return false;
}

// True just when the observer answered Yes and the controller was told to close; another answer
// changes nothing.
bool ReMeasSurveyControllerC::Quits(const StringC& question, int exitCode) {
    if (HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::Close, question) != GUI::Answer::Yes) {
        return false;
    }
    CloseController(exitCode);
    return true;
}

// EndConfirmed is neither Forward nor Backward, so OnClose keeps the readings and leaves the
// walk's number for a resumption.
void ReMeasSurveyControllerC::OnSHF6Pressed() { Quits(Text::EndHere, Exit::EndConfirmed); }

// Keys ----------------------------------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::RefreshKeys() {
    const SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    using GUI::Key;
    switch (GetActiveDialogId()) {
    case AimingErrorPage:
        LabelAimingErrorKeys(*this);
        break;
    case SetsDonePage:
        // No key is labelled on this page, so the labels of the page before have to be cleared.
        SetKeys(*this, {{Key::F1},
                        {Key::F2},
                        {Key::F3},
                        {Key::F4},
                        {Key::F5},
                        {Key::F6},
                        {Key::ShiftF1},
                        {Key::ShiftF2},
                        {Key::ShiftF3},
                        {Key::ShiftF4},
                        {Key::ShiftF5},
                        {Key::ShiftF6}});
        break;
    case SurveyPage:
        // The screen relabels on every change of tab, by F6 or by the host's own tab key.
        m_MapPageShown = ShowsMap(*m_SurveyScreen);
        // Deleting is offered just when CanTakeBackLast agrees, which it doesn't for the first
        // set's back sight. DeleteLast asks again before it acts, so the label isn't the sole
        // guard.
        LabelSurveyKeys(*this, *m_SurveyScreen, *model, GetState() == RMZ::StateT::Measuring,
                        CanTakeBackLast() ? std::optional<StringC>(Text::KeyDeleteLast) : std::nullopt);
        break;
    default:
        break;
    }
}

void ReMeasSurveyControllerC::UpdateMeasKeys(RMZ::StateT state) {
    if (GetSetsModel() != nullptr) {
        LabelKeysFor(state, *this, *this);
    }
}

void ReMeasSurveyControllerC::ShowAimingError() {
    SetActiveDialog(AimingErrorPage);
    RefreshKeys();
}

void ReMeasSurveyControllerC::OnF4Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || GetActiveDialogId() != AimingErrorPage) {
        return;
    }
    // Switches aiming off and returns to the target; no program is run here, so F1 or F3 has to
    // follow.
    SetAiming(ZltT::Off);
    SetActiveDialog(SurveyPage);
    RefreshKeys();
}

void ReMeasSurveyControllerC::OnF6Pressed() {
    // On the error page F6 ends the walk after a question. Elsewhere it moves to the next tab and
    // reads again whether the map shows, on which SHIFT+F3 and SHIFT+F4 depend.
    if (GetActiveDialogId() == AimingErrorPage) {
        Quits(Text::EndHere, Exit::End);
        return;
    }
    ShowNextTab(*m_SurveyScreen);
    m_MapPageShown = ShowsMap(*m_SurveyScreen);
    RefreshKeys();
}

void ReMeasSurveyControllerC::OnSHF2Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // The last tab gives this key another meaning: with three pages, index 2 opens the map
    // settings, while 0 and 1 lead to deleting the last observation.
    if (m_SurveyScreen->GetActivePage() + 1 == m_SurveyScreen->GetPageCount()) {
        // Made at first use and kept, so a later press activates the same controller.
        if (GetController(MapSettingControllerC::Id) == nullptr) {
            AddController(MapSettingControllerC::Id, std::make_unique<MapSettingControllerC>(this, model));
        }
        SetActiveController(MapSettingControllerC::Id);
        RefreshKeys();
        return;
    }
    DeleteLast();
}

void ReMeasSurveyControllerC::OnSHF3Pressed() {
    if (!m_MapPageShown) {
        ToggleTypedDistance();
    }
}

void ReMeasSurveyControllerC::OnSHF4Pressed() {
    if (!m_MapPageShown) {
        ToggleSlopeDistance();
    }
}

void ReMeasSurveyControllerC::ToggleTypedDistance() {
    if (SetsModelC* model = GetSetsModel()) {
        // The qualifier is needed: without it the name finds this member, which takes no arguments
        // and hides the free function. The target is presented again afterwards so that its page
        // and settings follow the change.
        MRV::ToggleTypedDistance(*GetTargetPage(), *model);
        PresentTarget();
        RefreshKeys();
    }
}

void ReMeasSurveyControllerC::ToggleSlopeDistance() {
    if (SetsModelC* model = GetSetsModel()) {
        MRV::ToggleSlopeDistance(*GetTargetPage(), *model);
        PresentTarget();
        RefreshKeys();
    }
}

} // namespace MRV
