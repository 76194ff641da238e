#include "MRV_HalfSurvey.h"

#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "MRV_RLSetHz.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

#include <algorithm>
#include <cmath>

namespace MRV {
namespace {

/// The new target's identifier is cleared a moment after the screen is shown.
constexpr int ClearIdMs = 100;

/// A station takes no more targets.
constexpr unsigned short MaxTargets = 999;

/// The instrument's ticks after an activation before a run may start by itself.
constexpr short StartAfterTicks = 5;

using ZltT = SDI::QVRMeasDataC::ZLTModeEnumT;

FaceT CurrentFace() { return RMZ::GetCurrentFace(); }

FaceT OtherFace(FaceT face) { return face == FaceT::FaceI ? FaceT::FaceII : FaceT::FaceI; }

} // namespace

HalfSurveyControllerC::HalfSurveyControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model)
    : ShotSurveyControllerC(model, std::make_unique<MRVHalfSurveyDialogC>(model, this)),
      m_TimerConnection([this](int, int) { OnTimer(); }) {
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyMeasure},
                    {Key::F2, Text::KeyDistance},
                    {Key::F3, Text::KeyRecord},
                    {Key::ShiftF2, Text::KeyDeleteLast},
                    {Key::ShiftF3, Text::KeyTypeDistance},
                    {Key::ShiftF5}});
    m_TimerConnection.Attach(m_Timer.GetSubject());
}

HalfSurveyControllerC::~HalfSurveyControllerC() {
    m_Timer.Stop();
    m_TimerConnection.Detach();
}

bool HalfSurveyControllerC::IsRLRun() const { return GetSetsModel()->GetDistMeas() == DistMeasureT::RLSetRun; }

bool HalfSurveyControllerC::TwoShots(FaceT face) const {
    const bool two = GetSetsModel()->GetTwoshotsflagInHalfSet();
    return IsRLRun() ? two || face == FaceT::FaceI : two;
}

void HalfSurveyControllerC::AddShotsFor(RMZ::MeasProgramC& program, FaceT face) const {
    AddShots(program, TwoShots(face));
}

bool HalfSurveyControllerC::InFirstRound() const {
    const SetsModelC* model = GetSetsModel();
    return model->GetMeasuredSetNb() == 0 && model->GetFirstHalfSet();
}

bool HalfSurveyControllerC::IsTypedTarget() const { return GetSetsModel()->vecPoints_GetManualInputFlag(); }

bool HalfSurveyControllerC::DistanceTyped() const { return GetSetsModel()->GetManualDistFlag() || IsTypedTarget(); }

bool HalfSurveyControllerC::ShootsDistance() const {
    const SetsModelC* model = GetSetsModel();
    return !DistanceTyped() && (model->GetBackSightSDFlag() || !model->vecPoints_IsAtBegin());
}

StringC HalfSurveyControllerC::FinishLabel() const { return Text::KeyFinish; }

std::optional<StringC> HalfSurveyControllerC::F5Label() const {
    return IsRLRun() ? std::nullopt : std::optional<StringC>(Text::KeyOrient);
}

bool HalfSurveyControllerC::CanDeleteLast() const { return !m_stored.empty() && !(IsRLRun() && m_tookBack); }

// Activation and leaving ----------------------------------------------------------------------------------------------

void HalfSurveyControllerC::StartSurvey() {
    SetsModelC* model = GetSetsModel();
    Reset();
    m_WaitingForStart = true;
    m_TickCount = 0;
    if (model != nullptr) {
        model->SetFirstHalfSet(true);
        model->vecPoints_Reset(false);
        model->vecSets_Reset(false);
        model->SetAllDistFlag(true);
        model->SetTwoshotsflag(true);
        model->SetOrientationFlag(false);
        model->SetMeasuredSetNb(0);
        model->SetDesignatedFace(FaceT::FaceI);
        model->SetManualDistFlag(false);
        model->SetPressDistFlag(false);
        // A prism not found on another page is no target of this run's, to be tried again by its first key.
        model->SetZltError(false);
        // Nothing stored before this run can be taken back from it.
        model->SetrefLastMeasureMent({});
        MSR::FacadeC settings;
        settings.Read();
        if (model->vecPoints_GetReflectorName() == MSR::ReflectorlessName) {
            settings.SetTargetType(MSR::TargetTypeT::Reflectorless);
            settings.SetZltMode(ZltT::Off);
        }
        model->ApplySettings(settings);
    }
    NoteShownTab();
    HFX::WaitUntilIdle(StopMeasurement());
    if (model != nullptr) {
        model->SetSurveyDlgFirst(true);
    }
    m_NewPointPending = true;
    m_BackSightRecorded = false;
    m_MeasureRequested = false;
    m_RedoPending = false;
    m_saveRefused = false;
    m_tookBack = false;
    m_stored.clear();
    m_Timer.Start(ClearIdMs, ClearIdMs);
}

void HalfSurveyControllerC::OnTick() {
    MeasurementC::OnTick();
    if (!m_WaitingForStart) {
        return;
    }
    ++m_TickCount;
    if (m_TickCount > StartAfterTicks) {
        m_WaitingForStart = false;
        StartAutomatically();
    }
}

bool HalfSurveyControllerC::StartAutomatically() { return true; }

void HalfSurveyControllerC::OnTimer() {
    m_Timer.Stop();
    SurveyDialogC* page = GetTargetPage();
    page->ShowTarget(StringC(), page->GetTargetHeight(), StringC());
}

void HalfSurveyControllerC::OnClose(int exitCode) {
    SetsModelC* model = GetSetsModel();
    m_Timer.Stop();
    NoteSurveyLeft();
    m_WaitingForStart = false;
    if (model != nullptr) {
        const bool rlRun = IsRLRun();
        if (exitCode == Exit::Backward && (rlRun || m_stored.empty())) {
            // An RL set left unfinished is given up, and so is a half-set run left before any target: the back sight
            // alone is no run the observer made. What the job refuses to delete stays the run's, under its number,
            // and the observer has been told.
            RetireRun();
        } else {
            // Kept without the finishing key: the run's targets are counted all the same, or the views pass it over.
            // The ways that end the application have done what they keep before they close.
            if (exitCode == Exit::Backward) {
                StoreForsightPtNum();
                StoreEndTime();
            }
            // The run is finished or kept: leaving the distance step no longer gives it up.
            model->SetCreateAppDbFlag(false);
            if (exitCode == Exit::Backward) {
                // Its observations stay in the job, but its rows are no set of the station's to be checked.
                model->DeleteVecSetsData(model->GetMeasuredSetNb() + 1);
            }
        }
        model->SetManualDistFlag(false);
        // Nor does a prism the run did not find stay to be tried again at the next station or in the next run.
        model->SetZltError(false);
        model->SetrefLastMeasureMent({});
    }
    m_stored.clear();
    Close(exitCode);
    GUI::ControllerC::OnClose(exitCode);
}

void HalfSurveyControllerC::Finish() {
    SetsModelC* model = GetSetsModel();
    if (m_MeasureRequested || model == nullptr) {
        return;
    }
    if (const auto lacking = TargetLackingAFace()) {
        // An RL set goes out in whole pairs only: the observer measures the missing face, or leaves the target out.
        const StoredT one = m_stored[*lacking];
        model->vecPoints_Move(one.targetNo);
        const StringC question = StringC::Format(StringC(Text::TargetLacksFace), model->vecPoints_GetId());
        const bool leaveOut = Ask(question) == GUI::Answer::Yes && TakeBack(*lacking);
        if (leaveOut) {
            model->vecPoints_Delete();
        }
        model->vecPoints_Reset(true);
        if (!leaveOut) {
            // It stands ready for its other face.
            return;
        }
    } else if (Ask(Text::HalfSetEnds) != GUI::Answer::Yes) {
        return;
    }
    if (IsRLRun() && !m_stored.empty()) {
        StoreForsightPtNum();
        m_NewPointPending = false;
        CloseController(Exit::Forward);
        return;
    }
    // An RL set without a whole pair is the back sight alone, no set the observer made: it is given up, as when the
    // run is left.
    if (IsRLRun() ? !RetireRun() : !KeepOrRetireHalfSetRun()) {
        return;
    }
    m_NewPointPending = false;
    CloseController(Exit::NewStation);
}

void HalfSurveyControllerC::OnF6Pressed() {
    if (GetActiveDialogId() == AimingErrorPage) {
        EndRun(Exit::End);
        return;
    }
    ShotSurveyControllerC::OnF6Pressed();
}

void HalfSurveyControllerC::OnSHF6Pressed() { EndRun(Exit::EndConfirmed); }

void HalfSurveyControllerC::EndRun(int exitCode) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr ||
        HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::Close, Text::EndHere) != GUI::Answer::Yes) {
        return;
    }
    // An unfinished RL set is not kept; while the job refuses to delete it, the run stays open.
    if (IsRLRun() ? !RetireRun() : !KeepOrRetireHalfSetRun()) {
        return;
    }
    CloseController(exitCode);
}

bool HalfSurveyControllerC::KeepOrRetireHalfSetRun() {
    if (m_stored.empty()) {
        // The back sight alone is no run the observer made.
        return RetireRun();
    }
    StoreForsightPtNum();
    StoreEndTime();
    return true;
}

bool HalfSurveyControllerC::RetireRun() {
    SetsModelC* model = GetSetsModel();
    const bool rlRun = IsRLRun();
    const short run = rlRun ? model->GetRLSetNo() : model->GetHalfSetNo();
    const bool deleted = rlRun ? model->DeleteOneSetRlMeasMeasurementRef(run, SetNumber::RLSet)
                               : model->DeleteOneSetHalfMeasMeasurementRef(run, SetNumber::HalfSet);
    if (!deleted) {
        return false;
    }
    m_stored.clear();
    if (rlRun) {
        model->SetRLSetNo(static_cast<short>(run - 1));
    } else {
        model->SetHalfSetNo(static_cast<short>(run - 1));
    }
    model->DeleteVecSetsData(SetNumber::First);
    // No longer a station of the job; where the job refuses, leaving the distance step tries once more.
    model->DeleteLastRLHalfSetApplication();
    return true;
}

void HalfSurveyControllerC::StoreForsightPtNum() {
    const SetsModelC* model = GetSetsModel();
    // A target whose measurement failed is not one of the run's.
    auto count = static_cast<short>(model->vecPoints_size());
    const bool lastObserved =
        std::ranges::any_of(m_stored, [count](const StoredT& stored) { return stored.targetNo == count; });
    if (count > BackSightNo && !lastObserved) {
        --count;
    }
    WriteSettings(model->GetDbApplicationRef(),
                  [count](DbMRVApplSettingAccessorC& settings) { settings.SetForsightPtNum(count); });
}

void HalfSurveyControllerC::StoreEndTime() {
    SetsModelC* model = GetSetsModel();
    model->SetEndTime(GUI::GetCurrentDateTime());
    const double end = model->GetEndTime();
    WriteSettings(model->GetDbApplicationRef(),
                  [end](DbMRVApplSettingAccessorC& settings) { settings.SetEndTime(end); });
}

void HalfSurveyControllerC::OnF5Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || IsRLRun() || GetActiveDialogId() != SurveyPage || !IsReady()) {
        return;
    }
    if (GetDialog(OrientationPage) == nullptr) {
        AddDialog(OrientationPage, std::make_unique<RLSetHzDialogC>(model));
    }
    SetActiveDialog(OrientationPage);
    RefreshKeys();
}

// Targets -------------------------------------------------------------------------------------------------------------

void HalfSurveyControllerC::TakeTarget(bool add, bool fromRecordKey, bool keepsDistance) {
    SetsModelC* model = GetSetsModel();
    SurveyDialogC* page = GetTargetPage();
    MSR::FacadeC settings;
    settings.Read();
    if (add) {
        model->vecPoints_Add();
        model->vecPoints_Reset(true);
        model->vecPoints_SetId(page->GetPointId());
    }
    model->vecPoints_SetComment(page->GetCode());
    model->vecPoints_SetHr(page->GetTargetHeight());
    if (fromRecordKey) {
        model->vecPoints_SetSDInvalid(keepsDistance || model->GetManualDistFlag());
    }
    model->vecPoints_SetReflectorName(settings.GetReflectorName());
    if (add) {
        model->SetPointId(model->vecPoints_GetId());
    }
    model->vecPoints_SetZlt(settings.GetZltState());
    m_NewPointPending = false;
    // A target read in one face keeps the distance it was read with: a typed one stands for its other face too.
    if (add || model->GetManualDistFlag() || StoredFaces(PendingTargetNo()).empty()) {
        model->vecPoints_SetManualInputFlag(model->GetManualDistFlag());
        model->vecPoints_SetInputDist(model->GetManualDistFlag() ? page->GetDistance() : 0.0);
    }
}

void HalfSurveyControllerC::PresentTarget() {
    SetsModelC* model = GetSetsModel();
    GetTargetPage()->ShowTarget(model->vecPoints_GetId(), model->vecPoints_GetHr(), model->vecPoints_GetComment());
    ApplyTargetSettings(true);
}

void HalfSurveyControllerC::WaitForTarget() {
    HFX::WaitUntilIdle(StopMeasurement());
    m_NewPointPending = true;
}

// Keys ----------------------------------------------------------------------------------------------------------------

void HalfSurveyControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    model->SetTwoshotsflag(false);
    if (GetActiveDialogId() == OrientationPage) {
        const MSR::MeasDataC reading = FetchReading();
        const auto* page = static_cast<RLSetHzDialogC*>(GetDialog(OrientationPage));
        const double orientation = page->GetOrientation();
        SetOrientation(orientation, reading);
        model->SetCurrentOrientAngle(orientation);
        const double v = model->GetCurrentOrientVAngle();
        if (v > GEO::Pi) {
            model->SetCurrentOrientVAngle(GEO::FullCircle - v);
        }
        ShowSurveyPage();
        return;
    }
    if (!IsReady() || AcceptAtmosphere() || TypedDistanceMissing() || AwaitsOtherFace()) {
        return;
    }
    model->SetPressDistFlag(false);
    RMZ::MeasProgramC program;
    if (model->GetZltError()) {
        model->SetZltError(false);
        if (!m_NewPointPending && InFirstRound()) {
            TakeTarget(false, false, false);
        }
        m_MeasureRequested = true;
        if (!ToTargetsFace(true)) {
            // A distance typed after the aiming error stands for the target: it is not measured on the retry.
            if (ShootsDistance()) {
                AddShotsFor(program, CurrentFace());
            }
            program.AddStep(Step::Record);
            RunInPlace(program);
        }
        ShowSurveyPage();
        return;
    }
    m_MeasureRequested = true;
    if (!m_NewPointPending && InFirstRound()) {
        TakeTarget(false, false, false);
    }
    if (m_NewPointPending) {
        TakeTarget(true, false, false);
    }
    if (ToTargetsFace(true)) {
        return;
    }
    if (model->GetMeasType() == MeasureTypeT::Manual && IsTypedTarget()) {
        GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
        RunInPlace({Step::Record});
        return;
    }
    if (!InFirstRound()) {
        return;
    }
    if (ShootsDistance()) {
        AddShotsFor(program, CurrentFace());
    }
    program.AddStep(Step::Record);
    RunInPlace(program);
}

void HalfSurveyControllerC::OnF2Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || GetActiveDialogId() != SurveyPage || !IsReady()) {
        return;
    }
    model->SetTwoshotsflag(false);
    RMZ::MeasProgramC program;
    AddShotsFor(program, CurrentFace());
    model->SetAllDistFlag(false);
    RunInPlace(program);
    model->SetPressDistFlag(true);
}

void HalfSurveyControllerC::OnF3Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || !model->GetAllDistFlag() || GetActiveDialogId() != SurveyPage || !IsReady()) {
        return;
    }
    const bool measured = model->GetPressDistFlag();
    // A run is one first round, where the angles alone are recorded without a distance and the target keeps none; so
    // are they with aiming off or a typed distance.
    MSR::FacadeC settings;
    settings.Read();
    const bool anglesAlone =
        settings.GetZltState() == ZltT::Off || InFirstRound() || model->GetManualDistFlag() || IsTypedTarget();
    if (model->GetMeasMode() == MeasureModeT::HzVDistance && !measured && !anglesAlone) {
        Tell(Text::MeasureDistanceFirst);
        return;
    }
    if (TypedDistanceMissing() || AwaitsOtherFace()) {
        return;
    }
    model->SetPressDistFlag(false);
    m_MeasureRequested = true;
    if (model->GetZltError()) {
        RecordAfterAimingError(model->GetMeasType() == MeasureTypeT::Manual);
        ShowSurveyPage();
        return;
    }
    if (!m_NewPointPending && InFirstRound()) {
        TakeTarget(false, true, measured);
    }
    if (m_NewPointPending) {
        TakeTarget(true, true, measured);
    }
    if (ToTargetsFace(false)) {
        return;
    }
    const bool onBackSight = model->vecPoints_IsAtBegin() && InFirstRound();
    if (model->GetMeasType() != MeasureTypeT::Manual) {
        if (!InFirstRound()) {
            return;
        }
        if (m_BackSightRecorded || !onBackSight) {
            RunInPlace({Step::Record});
            return;
        }
        // The back sight's angles alone: the instrument turns to the orientation, which the record then sets.
        model->SetOrientationFlag(true);
        m_BackSightRecorded = true;
        RunProgram({Step::FaceI, Step::Record}, model->GetCurrentOrientAngle(), model->GetCurrentOrientVAngle());
        return;
    }
    if (model->vecPoints_IsAtBegin() && CurrentFace() == FaceT::FaceI && model->GetMeasuredSetNb() == 0) {
        model->SetOrientationFlag(true);
    }
    RunInPlace({Step::Record});
}

bool HalfSurveyControllerC::AwaitsOtherFace() {
    SetsModelC* model = GetSetsModel();
    SurveyDialogC* page = GetTargetPage();
    if (m_NewPointPending || !IsRLRun() || StoredFaces(PendingTargetNo()).size() != 1 ||
        page->GetPointId() == model->vecPoints_GetId()) {
        return false;
    }
    // The pair is one prism's: a reading under another identifier would be paired with the waiting face.
    Tell(StringC::Format(StringC(Text::TargetAwaitsFace), model->vecPoints_GetId()));
    page->ShowTarget(model->vecPoints_GetId(), model->vecPoints_GetHr(), model->vecPoints_GetComment());
    return true;
}

bool HalfSurveyControllerC::ToTargetsFace(bool withShots) {
    SetsModelC* model = GetSetsModel();
    const FaceT needed = NextFaceOf(PendingTargetNo());
    model->SetDesignatedFace(needed);
    if (CurrentFace() == needed) {
        return false;
    }
    RMZ::MeasProgramC program;
    program.AddStep(Step::ChangeFace);
    if (withShots && model->GetMeasType() == MeasureTypeT::Automatic) {
        if (!DistanceTyped()) {
            AddShotsFor(program, needed);
        }
        program.AddStep(Step::Record);
    } else {
        // The observer aims and measures there by key; nothing is being stored meanwhile.
        program.AddStep(Step::Wait);
        m_MeasureRequested = false;
    }
    RunInPlace(program);
    return true;
}

bool HalfSurveyControllerC::SetOrientation(double angle, const MSR::MeasDataC& measurement) {
    return OrientOnTarget(angle, measurement);
}

// Callbacks of the measurement ----------------------------------------------------------------------------------------

void HalfSurveyControllerC::OnMeasurementDone(bool error) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    if (m_RedoPending) {
        m_RedoPending = false;
        return;
    }
    if (!model->GetAllDistFlag()) {
        model->SetAllDistFlag(true);
        return;
    }
    if (m_saveRefused) {
        // The observer has been told why; the target is measured again from the page.
        m_saveRefused = false;
        ForgetUnstoredTarget();
        return;
    }
    if (error) {
        // Nothing is under way any longer: the observer may try again, or finish the run without this target.
        m_MeasureRequested = false;
        // The aiming-error page says why already.
        if (!model->GetZltError()) {
            Tell(Text::MeasurementFailed);
        }
        return;
    }
    const MSR::MeasDataC reading = FetchReading();
    RMZ::MeasProgramC program;
    if (model->GetOrientationFlag()) {
        // The back sight's angles set the orientation; then it is measured and stored in it.
        model->SetOrientationFlag(false);
        const double angle = model->GetOrientAngle();
        if (model->GetMeasType() == MeasureTypeT::Manual) {
            SetOrientation(angle, reading);
            AddShotsFor(program, CurrentFace());
            program.AddStep(Step::Record);
            RunInPlace(program);
            return;
        }
        const double v = model->vecPoints_GetVOrigin();
        SetOrientation(angle, reading);
        // The direction is face I's, and so must the zenith angle be that the instrument turns back with.
        model->SetCurrentOrientAngle(angle);
        model->SetCurrentOrientVAngle(FaceIZenith(reading.GetV()));
        if (!model->GetBackSightSDFlag() && model->vecPoints_IsAtBegin()) {
            RunInPlace({Step::Wait});
            return;
        }
        AddShotsFor(program, CurrentFace());
        program.AddStep(Step::Record);
        RunProgram(program, angle, v);
        return;
    }
    if (!IsRLRun()) {
        if (InFirstRound()) {
            TargetDone(reading);
        }
        return;
    }
    model->vecPoints_SetHzOrigin(reading.GetHz());
    model->vecPoints_SetVOrigin(reading.GetV());
    MSR::FacadeC settings;
    settings.Read();
    model->vecPoints_SetZlt(settings.GetZltState());
    if (model->GetMeasType() == MeasureTypeT::Manual) {
        NextFaceInPlace();
        return;
    }
    double hz = 0.0;
    double v = 0.0;
    NextFacePositioned(hz, v, program);
    if (!program.GetSteps().empty()) {
        RunProgram(program, hz, v);
    }
}

void HalfSurveyControllerC::TargetDone(const MSR::MeasDataC& reading) {
    SetsModelC* model = GetSetsModel();
    if (model->vecPoints_size() > MaxTargets) {
        Tell(Text::TooManyTargets);
        return;
    }
    model->vecPoints_SetHzOrigin(reading.GetHz());
    model->vecPoints_SetVOrigin(reading.GetV());
    MSR::FacadeC settings;
    settings.Read();
    model->vecPoints_SetZlt(settings.GetZltState());
    WaitForTarget();
}

void HalfSurveyControllerC::NextFacePositioned(double& hz, double& v, RMZ::MeasProgramC& program) {
    SetsModelC* model = GetSetsModel();
    hz = model->vecPoints_GetHzOrigin();
    v = model->vecPoints_GetVOrigin();
    program.Clear();
    // A target with one face stored is read in the other at once, by its own direction; else the next target follows.
    const std::vector<FaceT> faces = StoredFaces(PendingTargetNo());
    if (faces.size() != 1) {
        WaitForTarget();
        return;
    }
    const FaceT to = OtherFace(faces.front());
    RMZ::ConvertToFace(to, hz, v);
    program.AddStep(to == FaceT::FaceI ? Step::FaceI : Step::FaceII);
    model->SetDesignatedFace(to);
    if (IsTypedTarget()) {
        program.AddStep(Step::Record);
        GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
    } else if (model->GetMeasType() == MeasureTypeT::Automatic && model->vecPoints_GetZlt() == ZltT::On) {
        AddShotsFor(program, to);
        program.AddStep(Step::Record);
    } else {
        program.AddStep(Step::Wait);
    }
}

void HalfSurveyControllerC::NextFaceInPlace() {
    SetsModelC* model = GetSetsModel();
    model->vecPoints_Reset(true);
    const std::vector<FaceT> faces = StoredFaces(PendingTargetNo());
    if (faces.size() != 1) {
        WaitForTarget();
        return;
    }
    const FaceT to = OtherFace(faces.front());
    model->SetDesignatedFace(to);
    if (CurrentFace() == to) {
        // The observer is there already.
        return;
    }
    if (IsTypedTarget()) {
        RunInPlace({Step::ChangeFace, Step::Record});
        GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
    } else {
        RunInPlace({Step::ChangeFace, Step::Wait});
    }
}

short HalfSurveyControllerC::PendingTargetNo() const {
    const SetsModelC* model = GetSetsModel();
    return static_cast<short>((m_NewPointPending ? model->vecPoints_size() : model->vecPoints_GetPosition()) + 1);
}

std::vector<FaceT> HalfSurveyControllerC::StoredFaces(short targetNo) const {
    std::vector<FaceT> faces;
    for (const StoredT& stored : m_stored) {
        if (stored.targetNo == targetNo) {
            faces.push_back(stored.face);
        }
    }
    return faces;
}

FaceT HalfSurveyControllerC::NextFaceOf(short targetNo) const {
    if (!IsRLRun()) {
        return FaceT::FaceI;
    }
    const std::vector<FaceT> faces = StoredFaces(targetNo);
    if (faces.size() == 1) {
        return OtherFace(faces.front());
    }
    // The back sight is target 1: the first fore sight, target 2, starts in face I.
    return targetNo % 2 == 0 ? FaceT::FaceI : FaceT::FaceII;
}

std::optional<std::size_t> HalfSurveyControllerC::TargetLackingAFace() const {
    if (!IsRLRun()) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < m_stored.size(); ++index) {
        if (StoredFaces(m_stored[index].targetNo).size() == 1) {
            return index;
        }
    }
    return std::nullopt;
}

void HalfSurveyControllerC::ForgetUnstoredTarget() {
    SetsModelC* model = GetSetsModel();
    if (m_NewPointPending || model->vecPoints_IsAtBegin() || !StoredFaces(PendingTargetNo()).empty()) {
        return;
    }
    // What stands on the page stays there, to be measured once it is right.
    model->vecPoints_Delete();
    model->vecPoints_Reset(true);
    m_NewPointPending = true;
}

// Storing and deleting ------------------------------------------------------------------------------------------------

ObservationTagT HalfSurveyControllerC::DescribeObservation() const { return m_tag; }

bool HalfSurveyControllerC::SaveMeasurement() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return false;
    }
    if (model->GetOrientationFlag()) {
        // The back sight's angles orient the station once the program has ended; they are not a fore sight.
        return true;
    }
    LockInstrument(false);
    MSR::MeasDataC reading = FetchReading();
    double hz = reading.GetHz();
    double v = reading.GetV();
    const double sd = reading.GetSlopeDistance();
    const bool typedTarget = IsTypedTarget();
    const FaceT face = v < GEO::Pi ? FaceT::FaceI : FaceT::FaceII;
    const short targetNo = static_cast<short>(model->vecPoints_GetPosition() + 1);
    const FaceT needed = NextFaceOf(targetNo);
    if (face != needed) {
        // Asked to turn the telescope over by hand, the observer went on where he stood: the reading would stand a
        // second time in a face the target has, or outside the run's face. He is told the face, and the run waits.
        model->SetDesignatedFace(needed);
        Tell(needed == FaceT::FaceI ? Text::ChangeToFaceI : Text::ChangeToFaceII);
        LockInstrument(true);
        m_MeasureRequested = false;
        m_saveRefused = true;
        return false;
    }
    if (typedTarget) {
        model->SearchAngle(hz, v);
        model->SetManualDistFlag(true);
        model->SetManualDist(model->vecPoints_GetInputDist());
        reading.SetHz(hz);
        reading.SetV(v);
        model->SetMeasData(reading);
    }
    const bool two = TwoShots(face);
    // Only two distances measured on this pointing are compared: angles recorded alone have none.
    if (two && !typedTarget && !model->GetManualDistFlag() && model->GetTwoshotsflag() &&
        reading.Has(SDI::QVRMeasDataC::DistanceValid)) {
        const MSR::MeasDataC again = FetchReading();
        if (std::abs(model->GetSd1() - again.GetSlopeDistance()) >= model->GetdSDHalfSetTol() &&
            Ask(Text::MeasureAgain) == GUI::Answer::Yes) {
            m_RedoPending = true;
            m_MeasureRequested = false;
            LockInstrument(true);
            return true;
        }
    }

    const bool typed = model->GetManualDistFlag();
    // One identifier for record, row and list: a target of which nothing is stored yet takes the one on the page, also
    // when it was changed after an aiming error; its other face goes under the one its first face has.
    if (StoredFaces(targetNo).empty()) {
        model->vecPoints_SetId(model->GetPointId());
    } else {
        model->SetPointId(model->vecPoints_GetId());
    }
    const int setNumber = IsRLRun() ? SetNumber::RLSet : SetNumber::HalfSet;
    MeasDataInfo row;
    row.PointId = model->vecPoints_GetId();
    // The run's rows are its one set; the records carry the run's set number.
    row.SetNumber = SetNumber::First;
    row.Hz = hz;
    row.V = v;
    row.Face = static_cast<short>(face == FaceT::FaceI ? 1 : 2);
    row.Hr = model->vecPoints_GetHr();
    row.ReflectorName = model->vecPoints_GetReflectorName();
    row.ForsightNo = targetNo;
    if (typed) {
        row.SD = model->GetManualDist();
        row.SD1 = two ? row.SD : 0.0;
    } else {
        row.SD = sd;
        row.SD1 = two && model->GetTwoshotsflag() ? model->GetSd1() : 0.0;
    }
    if ((!typedTarget && !typed && !model->vecPoints_GetSDInvalid()) ||
        (model->vecPoints_IsAtBegin() && !model->GetBackSightSDFlag())) {
        row.SD = row.SD1 = 0.0;
    }

    m_tag = {};
    m_tag.setNumber = setNumber;
    m_tag.targetNo = targetNo;
    m_tag.twoShots = two;
    if (IsRLRun()) {
        m_tag.rlSetNo = model->GetRLSetNo();
    } else {
        m_tag.halfSetNo = model->GetHalfSetNo();
    }
    if (typed) {
        m_tag.typedDistance = model->GetManualDist();
    }
    model->strComment = model->vecPoints_GetComment();
    const StringC pointId = model->GetPointId();
    if (!MeasurementC::SaveMeasurement()) {
        LockInstrument(true);
        m_MeasureRequested = false;
        m_saveRefused = true;
        return false;
    }
    model->Rows.push_back(row);
    m_stored.push_back({model->GetrefLastMeasureMent(), model->Rows.size() - 1, targetNo, face});
    m_tookBack = false;
    ReportStored(pointId);
    const bool bothFaces =
        std::ranges::count_if(m_stored, [targetNo](const StoredT& stored) { return stored.targetNo == targetNo; }) >= 2;
    if (!IsRLRun() || bothFaces) {
        RunInPlace({Step::NextPointId, Step::ClearDistance});
    }
    m_MeasureRequested = false;
    if (model->GetManualDistFlag()) {
        model->SetManualDistFlag(false);
        SurveyDialogC* page = GetTargetPage();
        const StringC shown = page->GetPointId();
        page->BuildControls();
        page->ShowTarget(shown, page->GetTargetHeight(), page->GetCode());
    }
    LockInstrument(true);
    RefreshKeys();
    return true;
}

void HalfSurveyControllerC::DeleteLast() {
    SetsModelC* model = GetSetsModel();
    if (!CanDeleteLast() || Ask(Text::DeleteLast) != GUI::Answer::Yes) {
        return;
    }
    const StoredT last = m_stored.back();
    if (!TakeBack(m_stored.size() - 1)) {
        return;
    }
    m_tookBack = true;
    // A prism not found before is no longer the one to try again: its target goes below, and the next reading is a
    // target of its own, numbered after the targets that stay.
    model->SetZltError(false);
    // A target after it that was never stored (its prism not found, or its shots measured again) is no target of the
    // run's: the next one takes the number after the taken-back target.
    for (auto after = static_cast<short>(model->vecPoints_size()); after > last.targetNo && StoredFaces(after).empty();
         --after) {
        model->vecPoints_Reset(true);
        model->vecPoints_Delete();
    }

    model->vecPoints_Move(last.targetNo);
    if (StoredFaces(last.targetNo).empty() && model->vecPoints_IsAtEnd()) {
        // The target goes with its only observation; its identifier stays on the page to be measured again.
        const StringC id = model->vecPoints_GetId();
        const double height = model->vecPoints_GetHr();
        const StringC code = model->vecPoints_GetComment();
        model->vecPoints_Delete();
        model->vecPoints_Reset(true);
        m_NewPointPending = true;
        GetTargetPage()->ShowTarget(id, height, code);
    } else {
        // The other face of an RL set is measured again where it was.
        m_NewPointPending = false;
        PresentTarget();
    }
    // The run stands where it stood before that reading: in the face the reading was taken in.
    model->SetDesignatedFace(last.face);
    if (CurrentFace() != last.face) {
        RunInPlace({Step::ChangeFace, Step::Wait});
    }
}

bool HalfSurveyControllerC::TakeBack(std::size_t index) {
    SetsModelC* model = GetSetsModel();
    const StoredT taken = m_stored[index];
    if (!model->DeleteMeasurementRef(taken.ref)) {
        return false;
    }
    if (taken.row < model->Rows.size()) {
        model->Rows.erase(model->Rows.begin() + static_cast<std::ptrdiff_t>(taken.row));
    }
    m_stored.erase(m_stored.begin() + static_cast<std::ptrdiff_t>(index));
    for (StoredT& later : m_stored) {
        if (later.row > taken.row) {
            --later.row;
        }
    }
    model->SetrefLastMeasureMent(m_stored.empty() ? ODM::DbQVRMeasurementRefC() : m_stored.back().ref);
    return true;
}

} // namespace MRV
