#include "MRV_ReMeasureSurvey.h"

#include "GEO_Angles.h"
#include "MRV_RLSetHz.h"
#include "MRV_Screens.h"
#include "MRV_ZltErrorGui.h"
#include "MSR_Instrument.h"

#include <algorithm>
#include <cmath>

namespace MRV {
namespace {

/// The automatic start waits for the screen and the instrument to settle: more than this many ticks of 100 ms.
constexpr short StartTicks = 5;

/// Placeholder zenith angles that tell ConvertToFace a direction of face I.
constexpr double FaceIZenith = 0.1;
constexpr double FaceIZenithSetStart = 1.0;

using ZltT = SDI::QVRMeasDataC::ZLTModeEnumT;

bool InFaceI() { return RMZ::GetCurrentFace() == FaceT::FaceI; }

Step TurnTo(FaceT face) { return face == FaceT::FaceI ? Step::FaceI : Step::FaceII; }

/// The direction as it reads in that face.
void ToFace(FaceT face, double& hz, double& v) { RMZ::ConvertToFace(face, hz, v); }

} // namespace

ReMeasSurveyControllerC::ReMeasSurveyControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model) {
    Verify(GUI::ControllerC::SetModel(model), "GUI::ModelHandlerC::SetModel(poModel)");
    MeasurementC::SetModel(model);
    AddDialog(AimingErrorPage, std::make_unique<ZltErrorDialogC>(model));
    m_atmosphere = AddDialog(AtmospherePage, std::make_unique<PpmChangeDialogC>(model));
    AddDialog(SetsDonePage, std::make_unique<MessageDialogC>(model));
    m_screen = AddDialog(SurveyPage, std::make_unique<MRVReSurveyDialogC>(model, this));
    SetActiveDialog(SurveyPage);
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyMeasure},
                    {Key::F2, Text::KeyDistance},
                    {Key::F3, Text::KeyRecord},
                    {Key::F5},
                    {Key::ShiftF2},
                    {Key::ShiftF3, Text::KeyTypeDistance},
                    {Key::ShiftF5}});
    HFX::WaitUntilIdle(StopMeasurement());
    Verify(AddGuardController(GuardId::Survey, CreateMeasStartController(RMZ::MSF_Null)),
           "AddGuardController( CTL_MeasStart, CreateMeasStartController(RMZ::MSF_Null) )");
}

ReMeasSurveyControllerC::~ReMeasSurveyControllerC() {
    m_screen = nullptr;
    m_atmosphere = nullptr;
}

SetsModelC* ReMeasSurveyControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

SurveyDialogC* ReMeasSurveyControllerC::GetTargetPage() const { return m_screen->GetSurveyPage(); }

// Activation and leaving ----------------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::OnActivate() {
    SetsModelC* model = GetSetsModel();
    Reset();
    m_waitingForStart = true;
    m_tickCount = 0;
    if (model != nullptr) {
        model->SetFirstHalfSet(true);
        model->vecPoints_Reset(false);
        model->vecSets_Reset(false);
        model->SetAllDistFlag(true);
        model->SetTwoshotsflag(true);
        model->SetSd1(0.0);
        model->SetOrientationFlag(false);
        model->SetMeasuredSetNb(0);
        model->SetPressDistFlag(false);
        // Nothing of an earlier walk may be deleted from this one.
        model->SetrefLastMeasureMent({});

        MSR::FacadeC settings;
        settings.Read();
        settings.SetZltMode(model->vecPoints_GetZlt());
        if (model->vecPoints_GetReflectorName() == MSR::ReflectorlessName) {
            settings.SetTargetType(MSR::TargetTypeT::Reflectorless);
            settings.SetZltMode(ZltT::Off);
        }
        model->ApplySettings(settings);
        const ReMeasSetT chosen = model->GetRemeasSet();
        if (chosen != ReMeasSetT::AllSets) {
            model->vecSets_SetPosition(static_cast<unsigned short>(static_cast<int>(chosen) - 2));
        } else if (model->GetExitMeasFlag() && model->GetCurrentSetsNum() != 0) {
            // A resumed walk goes on with the include flags of the set it resumes at.
            model->vecSets_SetPosition(static_cast<unsigned short>(model->GetCurrentSetsNum()));
        }
        model->SetManualDistFlag(false);
        model->SetSurveyDlgFirst(true);
        m_autoStart = model->GetRemeasMode() == MeasureTypeT::Automatic;
    }
    m_backSightRecorded = false;
    m_stored.clear();
    m_mapPageShown = ShowsMap(*m_screen);
    m_redoPending = false;
    // Each walk starts on the target, whatever page the last one ended on.
    SetActiveDialog(SurveyPage);
    GUI::ControllerC::OnActivate();
    RefreshKeys();
}

void ReMeasSurveyControllerC::OnClose(int exitCode) {
    SetsModelC* model = GetSetsModel();
    if (model != nullptr) {
        if (exitCode == Exit::Backward) {
            GiveUpUnfinishedSet();
        } else if (exitCode == Exit::Forward) {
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
    if (pageId == SurveyPage) {
        CloseController(Exit::Backward);
    } else if (pageId == AtmospherePage || pageId == AimingErrorPage) {
        RefreshKeys();
    }
}

void ReMeasSurveyControllerC::OnActiveControllerClosed(int id, int exitCode) {
    if (id == MapSettingControllerC::Id) {
        RefreshKeys();
        if (exitCode == Exit::End) {
            OnSHF6Pressed();
            return;
        }
    }
    RefreshKeys();
}

bool ReMeasSurveyControllerC::ForwardToMeasurement(bool busy, GUI::Key key) {
    if (!busy) {
        return true;
    }
    if (HFX::CheckPendingHandler(GetPendingHandler(busy, key)) && key == GUI::Key::F1) {
        OnBusyKey();
    }
    return false;
}

bool ReMeasSurveyControllerC::Quits(const StringC& question, int exitCode) {
    if (HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::Close, question) != GUI::Answer::Yes) {
        return false;
    }
    CloseController(exitCode);
    return true;
}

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
        m_mapPageShown = ShowsMap(*m_screen);
        // Only an observation of this walk can be taken back.
        LabelSurveyKeys(*this, *m_screen, *model, GetState() == RMZ::StateT::Measuring,
                        model->GetrefLastMeasureMent().IsNull() ? std::nullopt
                                                                : std::optional<StringC>(Text::KeyDeleteLast));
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
    SetAiming(ZltT::Off);
    SetActiveDialog(SurveyPage);
    RefreshKeys();
}

void ReMeasSurveyControllerC::OnF6Pressed() {
    if (GetActiveDialogId() == AimingErrorPage) {
        Quits(Text::EndHere, Exit::End);
        return;
    }
    ShowNextTab(*m_screen);
    m_mapPageShown = ShowsMap(*m_screen);
    RefreshKeys();
}

void ReMeasSurveyControllerC::OnSHF2Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    if (m_screen->GetActivePage() + 1 == m_screen->GetPageCount()) {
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
    if (!m_mapPageShown) {
        ToggleTypedDistance();
    }
}

void ReMeasSurveyControllerC::OnSHF4Pressed() {
    if (!m_mapPageShown) {
        ToggleSlopeDistance();
    }
}

void ReMeasSurveyControllerC::ToggleTypedDistance() {
    if (SetsModelC* model = GetSetsModel()) {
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

// Targets, directions and shots ---------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::PresentTarget(bool reflectorlessTest) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    const double height = model->vecPoints_GetHr();
    GetTargetPage()->ShowTarget(model->vecPoints_GetId(), height, model->vecPoints_GetComment());
    MSR::FacadeC settings;
    settings.Read();
    const StringC reflector = model->vecPoints_GetReflectorName();
    settings.SetReflectorName(reflector);
    settings.SetReflectorHeight(static_cast<float>(height));
    if (reflectorlessTest && reflector == MSR::ReflectorlessName) {
        settings.SetZltMode(ZltT::Off);
        settings.SetTargetType(MSR::TargetTypeT::Reflectorless);
    } else {
        settings.SetZltMode(model->vecPoints_GetZlt());
        if (reflectorlessTest) {
            settings.SetTargetType(MSR::TargetTypeT::Reflector);
        }
    }
    model->ApplySettings(settings);
}

int ReMeasSurveyControllerC::RowSet() const {
    const SetsModelC* model = GetSetsModel();
    const ReMeasSetT chosen = model->GetRemeasSet();
    return chosen == ReMeasSetT::AllSets ? model->GetMeasuredSetNb() + 1 : static_cast<int>(chosen) - 1;
}

void ReMeasSurveyControllerC::Direction(int set, double& hz, double& v) const {
    const SetsModelC* model = GetSetsModel();
    hz = SetsModelC::ValideAngle(set * model->GetBackSightAngle() + model->vecPoints_GetHzOrigin());
    v = model->vecPoints_GetVOrigin();
}

double ReMeasSurveyControllerC::OrientationOf(int set) const {
    const SetsModelC* model = GetSetsModel();
    if (set > 0) {
        return set * model->GetBackSightAngle() + model->GetOrientAngle();
    }
    const ReMeasSetT chosen = model->GetRemeasSet();
    if (chosen == ReMeasSetT::AllSets) {
        return model->GetOrientAngle();
    }
    return (static_cast<int>(chosen) - 2) * model->GetBackSightAngle() + model->GetOrientAngle();
}

bool ReMeasSurveyControllerC::TwoShotsAB() const {
    const SetsModelC* model = GetSetsModel();
    const bool include = model->vecSets_GetSDInclude();
    const int shots = model->GetnSDSets();
    const bool halfSet = model->GetMeasClass() == MeasureClassT::HalfSet;
    const bool first = model->GetFirstHalfSet();
    const ReMeasSetT chosen = model->GetRemeasSet();
    if (!include || halfSet) {
        return false;
    }
    if (chosen == ReMeasSetT::AllSets) {
        return model->GetMeasuredSetNb() == 0 && ((shots == 1 && first) || shots == 2);
    }
    return (shots == 1 && chosen == ReMeasSetT::Set1 && first) || shots == 2;
}

bool ReMeasSurveyControllerC::TwoShotsAB9() const { return TwoShotsAB() || TwoShots9(); }

bool ReMeasSurveyControllerC::TwoShots8(bool faceI) const {
    const SetsModelC* model = GetSetsModel();
    return model->vecSets_GetSDInclude() && (model->GetnSDSets() == 2 || faceI);
}

bool ReMeasSurveyControllerC::TwoShots9() const {
    const SetsModelC* model = GetSetsModel();
    return model->GetMeasClass() == MeasureClassT::HalfSet && model->vecSets_GetSDInclude() && model->GetnSDSets() == 2;
}

void ReMeasSurveyControllerC::AddShots(RMZ::MeasProgramC& program, bool two) {
    program.AddStep(Step::Shot);
    if (two) {
        program.AddStep(Step::Shot);
    }
}

void ReMeasSurveyControllerC::AddClassShots(RMZ::MeasProgramC& program, bool faceI) const {
    switch (GetSetsModel()->GetMeasClass()) {
    case MeasureClassT::RLSet:
        AddShots(program, TwoShots8(faceI));
        break;
    case MeasureClassT::HalfSet:
        AddShots(program, TwoShots9());
        break;
    default:
        AddShots(program, TwoShotsAB9());
        break;
    }
}

void ReMeasSurveyControllerC::RunInside(const RMZ::MeasProgramC& program, double hz, double v) {
    m_programRunning = true;
    RunProgram(program, hz, v);
    m_programRunning = false;
}

bool ReMeasSurveyControllerC::IsTypedTarget() const { return GetSetsModel()->vecPoints_GetManualInputFlag(); }

void ReMeasSurveyControllerC::TypedDistanceRecord(bool atDirection) {
    if (!IsTypedTarget()) {
        return;
    }
    const SetsModelC* model = GetSetsModel();
    RMZ::MeasProgramC program{Step::Record};
    if (atDirection) {
        RunProgram(program, model->vecPoints_GetHzOrigin(), model->vecPoints_GetVOrigin());
    } else {
        RunInPlace(program);
    }
    GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
}

bool ReMeasSurveyControllerC::CheckDesignatedFace() {
    const SetsModelC* model = GetSetsModel();
    if (model->GetRemeasMode() != MeasureTypeT::Manual || RMZ::GetCurrentFace() == model->GetDesignatedFace()) {
        return true;
    }
    RunInPlace({Step::ChangeFace, Step::Wait});
    return false;
}

void ReMeasSurveyControllerC::Resume(short set) {
    SetsModelC* model = GetSetsModel();
    model->SetFirstHalfSet(false);
    model->SetExitMeasFlag(false);
    model->SetMeasuredSetNb(set);
    model->vecSets_SetPosition(static_cast<unsigned short>(set));
    model->SetOrientationFlag(true);
    const bool faceII = set % 2 == 1;
    RunProgram({faceII ? Step::FaceII : Step::FaceI, Step::Record}, model->GetCurrentOrientAngle(),
               model->GetCurrentOrientVAngle());
}

// Starting ------------------------------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    if (GetActiveDialogId() == AtmospherePage) {
        m_atmosphere->ApplyAtmosphere(false);
        SetActiveDialog(SurveyPage);
        RefreshKeys();
        return;
    }
    if (!IsReady() || !CheckDesignatedFace()) {
        return;
    }
    model->SetTwoshotsflag(false);
    model->SetPressDistFlag(false);
    if (m_firstStart) {
        model->SetRemeasNum(1);
        m_firstStart = false;
    }
    const short resumeAt = model->GetCurrentSetsNum();
    const bool allSets = model->GetRemeasSet() == ReMeasSetT::AllSets;
    const bool atStart = model->vecPoints_IsAtBegin();
    const bool backSightDistance = model->GetBackSightSDFlag();
    RMZ::MeasProgramC program;

    if (model->GetZltError()) {
        model->SetZltError(false);
        if (backSightDistance || !atStart) {
            AddShots(program, TwoShotsAB());
        }
        program.AddStep(Step::Record);
        RunInPlace(program);
        SetActiveDialog(SurveyPage);
        RefreshKeys();
        return;
    }

    if (model->GetRemeasMode() == MeasureTypeT::Manual) {
        if (allSets && model->GetExitMeasFlag()) {
            if (resumeAt != 0) {
                model->SetFirstHalfSet(false);
                const FaceT startFace = resumeAt % 2 == 1 ? FaceT::FaceII : FaceT::FaceI;
                if (RMZ::GetCurrentFace() != startFace) {
                    RunInPlace({Step::ChangeFace, Step::Wait});
                } else {
                    model->SetExitMeasFlag(false);
                    model->SetMeasuredSetNb(resumeAt);
                    model->vecSets_SetPosition(static_cast<unsigned short>(resumeAt));
                    model->SetOrientationFlag(true);
                    RunInPlace({Step::Record});
                }
                return;
            }
            model->SetExitMeasFlag(false);
        }
        if (allSets && model->GetMeasClass() != MeasureClassT::RLSet && model->GetFirstHalfSet() && !InFaceI()) {
            RunInPlace({Step::ChangeFace, Step::Wait});
            return;
        }
        // The circle is oriented on the back sight once, as the walk begins; orienting again on the closing face I
        // back sight of a single set would put twice the collimation error into its double angles.
        if (atStart && InFaceI() && model->GetMeasuredSetNb() == 0 && model->GetFirstHalfSet()) {
            model->SetOrientationFlag(true);
            RunInPlace({Step::Record});
            return;
        }
        if (IsTypedTarget()) {
            GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
            RunInPlace({Step::Record});
            return;
        }
        if ((backSightDistance || !atStart) && !model->GetManualDistFlag()) {
            AddClassShots(program, InFaceI());
        }
        program.AddStep(Step::Record);
        RunInPlace(program);
        return;
    }

    if (allSets && model->GetExitMeasFlag() && resumeAt != 0) {
        Resume(resumeAt);
        return;
    }
    if (model->GetMeasuredSetNb() != 0 || !model->GetFirstHalfSet() || m_backSightRecorded || !atStart) {
        if (backSightDistance || !atStart) {
            AddShots(program, TwoShotsAB9());
        }
        program.AddStep(Step::Record);
        RunInPlace(program);
        return;
    }
    model->SetOrientationFlag(true);
    m_backSightRecorded = true;
    RunInPlace({Step::Record});
}

void ReMeasSurveyControllerC::OnF2Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    model->SetTwoshotsflag(false);
    if (!IsReady() || !CheckDesignatedFace()) {
        return;
    }
    RMZ::MeasProgramC program;
    if (model->GetMeasClass() == MeasureClassT::RLSet || model->GetMeasClass() == MeasureClassT::HalfSet) {
        AddClassShots(program, InFaceI());
    } else {
        AddShots(program, TwoShotsAB());
    }
    model->SetAllDistFlag(false);
    model->SetPressDistFlag(true);
    RunInPlace(program);
}

void ReMeasSurveyControllerC::OnF3Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || !CheckDesignatedFace() || !model->GetAllDistFlag()) {
        return;
    }
    MSR::FacadeC settings;
    settings.Read();
    const ReMeasSetT chosen = model->GetRemeasSet();
    if (settings.GetZltState() == ZltT::Off && chosen != ReMeasSetT::Set1) {
        model->SetPressDistFlag(true);
    }
    if (IsTypedTarget() || model->GetManualDistFlag()) {
        model->SetPressDistFlag(true);
    }
    if (model->GetMeasMode() == MeasureModeT::HzVDistance) {
        if (!model->GetPressDistFlag()) {
            Tell(Text::MeasureDistanceFirst);
            return;
        }
        model->SetPressDistFlag(false);
    }
    if (m_firstStart) {
        model->SetRemeasNum(1);
        m_firstStart = false;
    }
    const short resumeAt = model->GetCurrentSetsNum();
    const bool allSets = chosen == ReMeasSetT::AllSets;
    const bool atStart = model->vecPoints_IsAtBegin();
    if (model->GetZltError()) {
        RecordAfterAimingError(model->GetRemeasMode() == MeasureTypeT::Manual);
        SetActiveDialog(SurveyPage);
        RefreshKeys();
        return;
    }
    if (model->GetRemeasMode() == MeasureTypeT::Manual) {
        if ((allSets && model->GetExitMeasFlag() && resumeAt != 0) ||
            (allSets && model->GetMeasClass() != MeasureClassT::RLSet && model->GetFirstHalfSet() && !InFaceI())) {
            OnF1Pressed();
            return;
        }
        if (atStart && InFaceI() && model->GetMeasuredSetNb() == 0 && model->GetFirstHalfSet()) {
            model->SetOrientationFlag(true);
        }
        RunInPlace({Step::Record});
        return;
    }
    if (allSets && model->GetExitMeasFlag() && resumeAt != 0) {
        Resume(resumeAt);
        return;
    }
    if (model->GetMeasuredSetNb() == 0 && model->GetFirstHalfSet() && !m_backSightRecorded && atStart) {
        model->SetOrientationFlag(true);
        m_backSightRecorded = true;
    }
    RunInPlace({Step::Record});
}

bool ReMeasSurveyControllerC::StartAutomatically() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return false;
    }
    model->SetRemeasureFlag(true);
    if (m_firstStart) {
        model->SetRemeasNum(1);
        m_firstStart = false;
    }
    model->vecPoints_Reset(false);
    PresentTarget(false);
    if (!m_autoStart) {
        return true;
    }
    if (model->vecPoints_GetZlt() != ZltT::On) {
        return false;
    }
    const short resumeAt = model->GetCurrentSetsNum();
    const bool atStart = model->vecPoints_IsAtBegin();
    RMZ::MeasProgramC program;
    if (model->GetRemeasSet() == ReMeasSetT::AllSets && model->GetExitMeasFlag() && resumeAt != 0) {
        Resume(resumeAt);
    } else if (model->GetMeasuredSetNb() != 0 || !model->GetFirstHalfSet()) {
        if (model->GetRemeasMode() == MeasureTypeT::Guided) {
            AddShots(program, TwoShotsAB());
            program.AddStep(Step::Record);
            RunInPlace(program);
        }
    } else if (m_backSightRecorded || !atStart) {
        AddShots(program, TwoShotsAB());
        program.AddStep(Step::Record);
        RunInPlace(program);
    } else {
        model->SetOrientationFlag(true);
        m_backSightRecorded = true;
        RunInPlace({Step::Record});
    }
    return true;
}

// Callbacks of the measurement ----------------------------------------------------------------------------------------

bool ReMeasSurveyControllerC::OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) {
    if (status == RMZ::StepStatusT::Failed) {
        MSR::FacadeC settings;
        settings.Read();
        SetsModelC* model = GetSetsModel();
        if (settings.GetZltState() == ZltT::On && model != nullptr) {
            model->SetZltError(true);
            ShowAimingError();
        }
        return false;
    }
    return MeasurementC::OnMeasStepResult(status, step, next);
}

bool ReMeasSurveyControllerC::OnMeasEvent() {
    if (m_programRunning) {
        GetPendingHandler(true, GUI::Key::F1).Run();
        return true;
    }
    return MeasurementC::OnMeasEvent();
}

void ReMeasSurveyControllerC::OnTick() {
    MeasurementC::OnTick();
    if (!m_waitingForStart) {
        return;
    }
    ++m_tickCount;
    if (m_tickCount > StartTicks) {
        m_waitingForStart = false;
        StartAutomatically();
    }
}

// Storing and deleting ------------------------------------------------------------------------------------------------

ObservationTagT ReMeasSurveyControllerC::DescribeObservation() const { return m_planned.tag; }

bool ReMeasSurveyControllerC::SaveMeasurement() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return false;
    }
    if (model->GetOrientationFlag()) {
        // The back sight that the circle is oriented on; the walk records it again once oriented.
        return true;
    }
    LockInstrument(false);
    const MSR::MeasDataC reading = FetchReading();
    double hz = reading.GetHz();
    double v = reading.GetV();
    const double sd = reading.GetSlopeDistance();
    const bool typedTarget = IsTypedTarget();
    const bool halfSet = model->GetMeasClass() == MeasureClassT::HalfSet;
    const int shots = model->GetnSDSets();
    if (model->GetMeasMode() == MeasureModeT::HzVDistance && typedTarget) {
        model->SetTwoshotsflag(halfSet ? shots == 2 : shots == 2 || InFaceI());
    }
    if (model->GetTwoshotsflag() && model->GetConfigModel()->nSDSets >= 2 && !typedTarget) {
        const MSR::MeasDataC again = FetchReading();
        if (std::abs(model->GetSd1() - again.GetSlopeDistance()) >= model->GetdSDHalfSetTol() &&
            Ask(Text::MeasureAgain) == GUI::Answer::Yes) {
            m_redoPending = true;
            LockInstrument(true);
            return true;
        }
    }
    const int rowSet = RowSet();
    if (typedTarget) {
        model->SearchAngle(hz, v);
        model->SetManualDistFlag(true);
        model->SetManualDist(model->vecPoints_GetInputDist());
    }
    const bool faceI = v <= GEO::Pi;
    const short targetNo = static_cast<short>(model->vecPoints_GetPosition() + 1);
    std::optional<std::size_t> match;
    for (std::size_t index = 0; index < model->Rows.size(); ++index) {
        const MeasDataInfo& row = model->Rows[index];
        if (row.ForsightNo == targetNo && row.SetNumber == rowSet && (row.V <= GEO::Pi) == faceI) {
            match = index;
            break;
        }
    }

    // The distances that the row keeps: the first and the second shot.
    const bool includesDistance = model->vecSets_GetSDInclude();
    const bool typed = model->GetManualDistFlag();
    const bool twoShots = model->GetTwoshotsflag();
    const double typedDistance = model->GetManualDist();
    double first = 0.0;
    double second = 0.0;
    if (model->GetRemeasSet() == ReMeasSetT::AllSets) {
        if (includesDistance && model->GetMeasuredSetNb() == 0) {
            first = typed ? typedDistance : sd;
            second = typed ? (twoShots ? typedDistance : 0.0) : (twoShots ? model->GetSd1() : 0.0);
        }
    } else if (typed) {
        first = typedDistance;
    } else if (includesDistance) {
        first = sd;
        second = twoShots ? model->GetSd1() : 0.0;
    }
    if ((!typedTarget && !model->vecPoints_GetSDInvalid()) ||
        (model->vecPoints_IsAtBegin() && !model->GetBackSightSDFlag())) {
        first = second = 0.0;
    }

    PlannedT planned;
    planned.row = match;
    planned.tag.setNumber = SetNumberFor(model->GetMeasClass(), rowSet);
    planned.tag.targetNo = targetNo;
    planned.tag.remeasNo = model->GetRemeasNum();
    if (typed) {
        planned.tag.typedDistance = typedDistance;
    }
    if (match) {
        planned.tag.status = MeasureStatusT::Remeasured;
        planned.tag.include = {model->vecSets_GetHzInclude(), model->vecSets_GetVInclude(), includesDistance};
        planned.values = model->Rows[*match];
        if (planned.tag.include.HzInclude) {
            planned.values.Hz = hz;
        }
        if (planned.tag.include.VInclude) {
            planned.values.V = v;
        }
        planned.distances = includesDistance;
    } else {
        // A reading that stands for none of the earlier ones joins them whole, its zenith angle with it: by that the
        // row is known as face I or face II.
        planned.values.PointId = model->vecPoints_GetId();
        planned.values.SetNumber = rowSet;
        planned.values.Hz = hz;
        planned.values.V = v;
        planned.values.Face = static_cast<short>(faceI ? 1 : 2);
        planned.values.Hr = model->vecPoints_GetHr();
        planned.values.ReflectorName = model->vecPoints_GetReflectorName();
        planned.values.ForsightNo = targetNo;
        planned.distances = true;
    }
    if (planned.distances) {
        planned.values.SD = first;
        planned.values.SD1 = second;
    }
    m_planned = planned;

    const StringC pointId = model->GetPointId();
    model->strComment = GetTargetPage()->GetCode();
    const bool saved = MeasurementC::SaveMeasurement();
    if (saved) {
        StoredT stored{model->GetrefLastMeasureMent(), rowSet, 0, std::nullopt};
        if (planned.row) {
            stored.row = *planned.row;
            stored.before = model->Rows[*planned.row];
            model->Rows[*planned.row] = planned.values;
        } else {
            stored.row = model->Rows.size();
            model->Rows.push_back(planned.values);
        }
        m_stored.push_back(stored);
        ReportStored(pointId);
        if (model->GetManualDistFlag()) {
            model->SetManualDistFlag(false);
            GetTargetPage()->BuildControls();
            PresentTarget();
        }
    }
    LockInstrument(true);
    return saved;
}

void ReMeasSurveyControllerC::UndoRow(const StoredT& stored) {
    SetsModelC* model = GetSetsModel();
    if (stored.row >= model->Rows.size()) {
        return;
    }
    if (stored.before) {
        model->Rows[stored.row] = *stored.before;
    } else {
        model->Rows.erase(model->Rows.begin() + static_cast<std::ptrdiff_t>(stored.row));
    }
}

void ReMeasSurveyControllerC::GiveUpUnfinishedSet() {
    SetsModelC* model = GetSetsModel();
    const int unfinished = RowSet();
    std::for_each(m_stored.rbegin(), m_stored.rend(), [&](const StoredT& each) {
        if (each.rowSet == unfinished && model->DeleteMeasurementRef(each.ref)) {
            UndoRow(each);
        }
    });
    std::erase_if(m_stored, [unfinished](const StoredT& stored) { return stored.rowSet == unfinished; });
}

void ReMeasSurveyControllerC::DeleteLast() {
    SetsModelC* model = GetSetsModel();
    const ODM::DbQVRMeasurementRefC last = model->GetrefLastMeasureMent();
    if (last.IsNull() || !IsReady() || Ask(Text::DeleteLast) != GUI::Answer::Yes) {
        return;
    }
    double hz = 0.0;
    double v = 0.0;
    short targetNo = 0;
    FaceKindT face = FaceT::FaceI;
    short setNumber = 0;
    short status = 0;
    short remeasNo = 0;
    short halfSetNo = 0;
    if (!model->DeleteLastMeasurement(hz, v, targetNo, face, setNumber, status, remeasNo, halfSetNo)) {
        return;
    }
    int rowSet = RowSet();
    const auto stored = std::ranges::find_if(m_stored, [&](const StoredT& each) { return each.ref == last; });
    if (stored != m_stored.end()) {
        rowSet = stored->rowSet;
        UndoRow(*stored);
        m_stored.erase(stored);
    }
    if (model->GetMeasClass() == MeasureClassT::HalfSet && targetNo != BackSightNo) {
        ODM::DbQVRMeasurementRefC previous;
        model->SearchLastMeasurementForHalfSet(previous, static_cast<short>(targetNo - 1), face, setNumber, status,
                                               remeasNo, halfSetNo);
        model->SetrefLastMeasureMent(previous);
    } else {
        model->SetrefLastMeasureMent({});
    }
    model->vecPoints_Reset(true);
    if (setNumber == SetNumber::First && face == FaceT::FaceI && targetNo == model->vecPoints_GetPosition() + 1) {
        model->SetFirstHalfSet(true);
    }
    model->vecPoints_Reset(false);
    while (model->vecPoints_GetPosition() + 1 < targetNo && !model->vecPoints_IsAtEnd()) {
        model->vecPoints_Advance();
    }
    PresentTarget();
    // The walk goes on where it was before that observation: at its target, in its face.
    model->SetDesignatedFace(face);
    if (model->GetRemeasMode() != MeasureTypeT::Manual) {
        double targetHz = 0.0;
        double targetV = 0.0;
        Direction(rowSet - 1, targetHz, targetV);
        ToFace(face, targetHz, targetV);
        RunProgram({TurnTo(face), Step::Wait}, targetHz, targetV);
    }
    RefreshKeys();
}

// The walk ------------------------------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::OnMeasurementDone(bool error) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    const MSR::MeasDataC reading = FetchReading();
    if (m_redoPending) {
        m_redoPending = false;
        return;
    }
    if (!model->GetAllDistFlag()) {
        model->SetAllDistFlag(true);
        return;
    }
    model->SetTwoshotsflag(false);
    if (error) {
        return;
    }
    const short set = model->GetMeasuredSetNb();
    const bool manual = model->GetRemeasMode() == MeasureTypeT::Manual;
    const MeasureClassT measureClass = model->GetMeasClass();

    if (manual && model->GetOrientationFlag()) {
        double hz = OrientationOf(set);
        if (set > 0) {
            double v = FaceIZenithSetStart;
            ToFace(RMZ::GetCurrentFace(), hz, v);
        }
        if (!OrientOnTarget(hz, reading)) {
            return;
        }
        model->SetCurrentOrientAngle(hz);
        model->SetCurrentOrientVAngle(reading.GetV());
        model->SetOrientationFlag(false);
        if (set == 0) {
            RMZ::MeasProgramC program;
            AddShots(program, TwoShotsAB());
            program.AddStep(Step::Record);
            RunInside(program, 0.0, 0.0);
        }
        return;
    }

    if (manual) {
        if (measureClass == MeasureClassT::RLSet) {
            NextClass8Target();
            return;
        }
        if (measureClass == MeasureClassT::HalfSet && model->vecPoints_IsAtEnd()) {
            Tell(Text::HalfSetEnds, GUI::MessageTypeT::Question);
            CloseController(Exit::Forward);
            return;
        }
        if (set == 0 && model->GetFirstHalfSet()) {
            if (model->vecPoints_IsAtEnd()) {
                model->SetFirstHalfSet(false);
                NextTarget();
            } else {
                model->vecPoints_Advance();
                PresentTarget();
            }
            return;
        }
        switch (NextTarget()) {
        case NextT::Stopped:
            CloseController(Exit::Side);
            break;
        case NextT::NextSetBackSight:
            RunInPlace({Step::Record});
            break;
        case NextT::Finished:
            CloseController(Exit::Forward);
            break;
        case NextT::GoOn:
            PresentTarget();
            break;
        }
        return;
    }

    const bool automatic = model->GetRemeasMode() == MeasureTypeT::Automatic;
    const bool aiming = model->vecPoints_GetZlt() == ZltT::On;
    const bool atStart = model->vecPoints_IsAtBegin();
    const bool backSightDistance = model->GetBackSightSDFlag();
    if (model->GetOrientationFlag()) {
        double hz = OrientationOf(set);
        double v = model->vecPoints_GetVOrigin();
        if (set > 0) {
            ToFace(RMZ::GetCurrentFace(), hz, v);
        } else if (model->GetRemeasSet() == ReMeasSetT::Set2) {
            double placeholder = FaceIZenith;
            ToFace(FaceT::FaceII, hz, placeholder);
        }
        if (!OrientOnTarget(hz, reading)) {
            return;
        }
        model->SetCurrentOrientAngle(hz);
        model->SetCurrentOrientVAngle(reading.GetV());
        model->SetOrientationFlag(false);
        RMZ::MeasProgramC program;
        if (set > 0) {
            double targetHz = 0.0;
            double targetV = 0.0;
            Direction(set, targetHz, targetV);
            ToFace(RMZ::GetCurrentFace(), targetHz, targetV);
            if ((automatic || backSightDistance || !atStart) && aiming) {
                if (set <= 2) {
                    program.AddStep(targetV < GEO::Pi ? Step::FaceI : Step::FaceII);
                }
                if (automatic) {
                    AddShots(program, TwoShotsAB());
                    program.AddStep(Step::Record);
                } else {
                    program.AddStep(Step::Wait);
                }
                RunInside(program, targetHz, targetV);
            } else {
                RunInPlace({Step::Wait});
            }
            return;
        }
        if (backSightDistance || !atStart) {
            AddShots(program, TwoShotsAB9());
        }
        program.AddStep(Step::Record);
        RunInside(program, 0.0, 0.0);
        return;
    }

    if (measureClass == MeasureClassT::HalfSet && model->vecPoints_IsAtEnd()) {
        Tell(Text::HalfSetEnds, GUI::MessageTypeT::Question);
        CloseController(Exit::Forward);
        return;
    }
    double hz = 0.0;
    double v = 0.0;
    RMZ::MeasProgramC program;
    if (measureClass == MeasureClassT::RLSet) {
        NextClass8TargetPositioned(hz, v, program);
        return;
    }
    if (model->vecPoints_IsAtEnd()) {
        model->SetFirstHalfSet(false);
    }
    if (model->GetRemeasSet() != ReMeasSetT::AllSets) {
        model->SetMeasuredSetNb(static_cast<short>(static_cast<int>(model->GetRemeasSet()) - 2));
    }
    switch (NextTargetPositioned(hz, v, program)) {
    case NextT::Stopped:
        CloseController(Exit::Side);
        return;
    case NextT::NextSetBackSight:
        program.AddStep(Step::Record);
        RunProgram(program, hz, v);
        return;
    case NextT::Finished:
        CloseController(Exit::Forward);
        return;
    case NextT::GoOn:
        break;
    }
    PresentTarget();
    if (IsTypedTarget()) {
        program.AddStep(Step::Record);
        GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
    } else if (automatic && model->vecPoints_GetZlt() == ZltT::On) {
        AddShots(program, TwoShotsAB());
        program.AddStep(Step::Record);
    } else {
        program.AddStep(Step::Wait);
    }
    RunProgram(program, hz, v);
}

ReMeasSurveyControllerC::NextT ReMeasSurveyControllerC::SetComplete() {
    SetsModelC* model = GetSetsModel();
    model->SetMeasuredSetNb(static_cast<short>(model->GetMeasuredSetNb() + 1));
    switch (FinishSet()) {
    case SetEndT::NextSet:
        return NextT::NextSetBackSight;
    case SetEndT::Stopped:
        return NextT::Stopped;
    case SetEndT::AllDone:
        break;
    }
    return NextT::Finished;
}

ReMeasSurveyControllerC::NextT ReMeasSurveyControllerC::NextTarget() {
    SetsModelC* model = GetSetsModel();
    const ReMeasSetT chosen = model->GetRemeasSet();
    const bool odd = chosen == ReMeasSetT::Set3   ? false
                     : chosen == ReMeasSetT::Set2 ? true
                                                  : model->GetMeasuredSetNb() % 2 == 1;
    // The face a set starts in, and the other one that it comes back in.
    const FaceT opening = odd ? FaceT::FaceII : FaceT::FaceI;
    const FaceT closing = odd ? FaceT::FaceI : FaceT::FaceII;
    const FaceT face = RMZ::GetCurrentFace();
    const bool manualStation = model->GetMeasType() == MeasureTypeT::Manual;

    if (model->vecPoints_IsAtEnd()) {
        if (face == opening) {
            model->SetDesignatedFace(closing);
            if (manualStation) {
                Tell(closing == FaceT::FaceI ? Text::ChangeToFaceI : Text::ChangeToFaceII, GUI::MessageTypeT::Question);
            } else if (IsTypedTarget()) {
                RunInPlace({Step::ChangeFace, Step::Record});
                GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
            } else {
                RunInPlace({Step::ChangeFace, Step::Wait});
            }
        } else {
            model->vecPoints_StepBack();
            TypedDistanceRecord(true);
        }
        return NextT::GoOn;
    }
    FaceT to = face;
    switch (StepOn(opening, closing, to)) {
    case WalkT::Finished:
        return NextT::Finished;
    case WalkT::SetClosed:
        return SetComplete();
    case WalkT::On:
        break;
    }
    TypedDistanceRecord(true);
    return NextT::GoOn;
}

ReMeasSurveyControllerC::WalkT ReMeasSurveyControllerC::StepOn(FaceT opening, FaceT closing, FaceT& to) {
    SetsModelC* model = GetSetsModel();
    const FaceT face = RMZ::GetCurrentFace();
    if (model->vecPoints_IsAtBegin()) {
        if (model->GetRemeasSet() != ReMeasSetT::AllSets && !model->GetFirstHalfSet()) {
            Tell(Text::SetDone, GUI::MessageTypeT::Question);
            return WalkT::Finished;
        }
        if (face == closing) {
            return WalkT::SetClosed;
        }
        model->vecPoints_Advance();
        to = opening;
        return WalkT::On;
    }
    if (face == opening) {
        model->vecPoints_Advance();
    } else {
        model->vecPoints_StepBack();
    }
    to = face;
    return WalkT::On;
}

ReMeasSurveyControllerC::NextT ReMeasSurveyControllerC::NextTargetPositioned(double& hz, double& v,
                                                                             RMZ::MeasProgramC& program) {
    SetsModelC* model = GetSetsModel();
    const int set = model->GetMeasuredSetNb();
    const bool odd = set % 2 == 1;
    const FaceT opening = odd ? FaceT::FaceII : FaceT::FaceI;
    const FaceT closing = odd ? FaceT::FaceI : FaceT::FaceII;
    const FaceT face = RMZ::GetCurrentFace();
    const auto turn = [&](FaceT to) {
        Direction(set, hz, v);
        ToFace(to, hz, v);
        program.AddStep(TurnTo(to));
    };

    if (model->vecPoints_IsAtEnd()) {
        // The face changes on the last target.
        if (face != opening) {
            model->vecPoints_StepBack();
        }
        turn(closing);
        return NextT::GoOn;
    }
    FaceT to = face;
    switch (StepOn(opening, closing, to)) {
    case WalkT::Finished:
        return NextT::Finished;
    case WalkT::SetClosed:
        turn(closing);
        return SetComplete();
    case WalkT::On:
        break;
    }
    turn(to);
    return NextT::GoOn;
}

void ReMeasSurveyControllerC::NextClass8Target() {
    SetsModelC* model = GetSetsModel();
    // An RL station observes each target in both faces, one right after the other: the back sight face I first.
    const bool odd = model->vecPoints_GetPosition() % 2 == 1;
    const FaceT first = odd ? FaceT::FaceII : FaceT::FaceI;
    const FaceT second = odd ? FaceT::FaceI : FaceT::FaceII;
    if (RMZ::GetCurrentFace() == first) {
        model->SetDesignatedFace(second);
        if (model->GetMeasType() == MeasureTypeT::Manual) {
            Tell(second == FaceT::FaceI ? Text::ChangeToFaceI : Text::ChangeToFaceII, GUI::MessageTypeT::Question);
        } else if (IsTypedTarget()) {
            RunInPlace({Step::ChangeFace, Step::Record});
            GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
        } else {
            RunInPlace({Step::ChangeFace, Step::Wait});
        }
        return;
    }
    if (model->vecPoints_IsAtEnd()) {
        Tell(Text::AllSetsDone, GUI::MessageTypeT::Question);
        CloseController(Exit::Forward);
        return;
    }
    model->vecPoints_Advance();
    PresentTarget();
}

void ReMeasSurveyControllerC::NextClass8TargetPositioned(double& hz, double& v, RMZ::MeasProgramC& program) {
    SetsModelC* model = GetSetsModel();
    const bool odd = model->vecPoints_GetPosition() % 2 == 1;
    const FaceT first = odd ? FaceT::FaceII : FaceT::FaceI;
    const FaceT second = odd ? FaceT::FaceI : FaceT::FaceII;
    FaceT to = second;
    if (RMZ::GetCurrentFace() != first) {
        if (model->vecPoints_IsAtEnd()) {
            Tell(Text::AllSetsDone, GUI::MessageTypeT::Question);
            CloseController(Exit::Forward);
            return;
        }
        model->vecPoints_Advance();
        PresentTarget();
        to = odd ? FaceT::FaceI : FaceT::FaceII;
    }
    Direction(0, hz, v);
    ToFace(to, hz, v);
    program.AddStep(TurnTo(to));
    if (IsTypedTarget()) {
        program.AddStep(Step::Record);
        GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
    } else if (model->GetRemeasMode() == MeasureTypeT::Automatic && model->vecPoints_GetZlt() == ZltT::On) {
        AddShots(program, TwoShots8(to == FaceT::FaceI));
        program.AddStep(Step::Record);
    } else {
        program.AddStep(Step::Wait);
    }
    RunProgram(program, hz, v);
}

ReMeasSurveyControllerC::SetEndT ReMeasSurveyControllerC::FinishSet() {
    SetsModelC* model = GetSetsModel();
    const short measured = model->GetMeasuredSetNb();
    if (measured >= model->GetnHzSets()) {
        Tell(Text::AllSetsDone, GUI::MessageTypeT::Question);
        return SetEndT::AllDone;
    }
    if (model->GetMeasType() == MeasureTypeT::Automatic) {
        SetActiveDialog(SetsDonePage);
        SetActiveDialog(SurveyPage);
    } else {
        const StringC question =
            StringC::Format(L"%s%s", StringC::Format(L"%d", measured), StringC(Text::SetsDoneGoOn));
        if (Ask(question) != GUI::Answer::Yes) {
            model->SetExitMeasFlag(true);
            model->SetCurrentSetsNum(measured);
            return SetEndT::Stopped;
        }
    }
    // The circle is turned for the next set now: the finished set's closing back sight could not be observed again on
    // its own circle, so it can no longer be taken back.
    model->SetrefLastMeasureMent({});
    model->SetOrientationFlag(true);
    // The next set is walked with its own include flags.
    model->vecSets_Advance();
    RefreshKeys();
    return SetEndT::NextSet;
}

} // namespace MRV
