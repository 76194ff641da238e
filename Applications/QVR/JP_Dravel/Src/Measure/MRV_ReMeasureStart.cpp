// The re-measurement walk's start of a target: the keys that measure, the automatic start, the distance shots that
// each class asks for, the presentation of a target and the callbacks of a running program.

#include "GEO_Angles.h"
#include "MRV_ReMeasureSurvey.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

namespace MRV {
namespace {

/// The automatic start waits for the screen and the instrument to settle: more than this many ticks of 100 ms.
constexpr short StartTicks = 5;

} // namespace

bool ReMeasSurveyControllerC::InFaceI() { return RMZ::GetCurrentFace() == FaceT::FaceI; }

// Half a circle of zenith angle divides the faces: a V of 1.6 rad is face I, one of 4.7 rad is
// face II, and Pi itself counts as face II.
FaceT ReMeasSurveyControllerC::FaceOf(const MSR::MeasDataC& reading) {
    return reading.GetV() < GEO::Pi ? FaceT::FaceI : FaceT::FaceII;
}

Step ReMeasSurveyControllerC::TurnTo(FaceT face) { return face == FaceT::FaceI ? Step::FaceI : Step::FaceII; }

void ReMeasSurveyControllerC::ToFace(FaceT face, double& hz, double& v) { RMZ::ConvertToFace(face, hz, v); }

// Targets, directions and shots ---------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::PresentTarget(bool reflectorlessTest) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // The texts come from the point that vecPoints stands on, so callers move the list before they
    // present.
    GetTargetPage()->ShowTarget(model->vecPoints_GetId(), model->vecPoints_GetHr(), model->vecPoints_GetComment());
    ApplyTargetSettings(reflectorlessTest);
}

// Counts sets from 1. With all sets it is the one after those measured: MeasuredSetNb 2 gives 3.
// For a single set it is the choice's value less one, while OnActivate puts vecSets at the value
// less two, so a choice of value 3 is row set 2 at list position 1. SaveMeasurement files its rows
// under this number.
int ReMeasSurveyControllerC::RowSet() const {
    const SetsModelC* model = GetSetsModel();
    const ReMeasSetT chosen = model->GetRemeasSet();
    return chosen == ReMeasSetT::AllSets ? model->GetMeasuredSetNb() + 1 : static_cast<int>(chosen) - 1;
}

// `set` counts from 0, so callers that hold a row set pass RowSet() - 1. The set's turn is added
// to the first round's direction: set 2, a BackSightAngle of 60 degrees and an origin of 20
// degrees give 140 degrees. The zenith angle stays that of the first round, so the result is in
// the first round's face until ToFace converts it.
void ReMeasSurveyControllerC::Direction(int set, double& hz, double& v) const {
    const SetsModelC* model = GetSetsModel();
    hz = SetsModelC::ValideAngle(set * model->GetBackSightAngle() + model->vecPoints_GetHzOrigin());
    v = model->vecPoints_GetVOrigin();
}

// Says whether a target gets a second distance shot in the classes other than HalfSet. With
// nSDSets 1 that needs the first half set, with 2 either half will do, and without SDInclude the
// answer is false.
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
    // Over all sets the distances belong to MeasuredSetNb 0, the condition under which
    // SaveMeasurement keeps them too; from 1 on there is no second shot.
    if (chosen == ReMeasSetT::AllSets) {
        return model->GetMeasuredSetNb() == 0 && ((shots == 1 && first) || shots == 2);
    }
    // A single set doesn't look at MeasuredSetNb: with nSDSets 1 just the first half of Set1 gets
    // the second shot, with 2 whichever set is chosen gets it in both halves.
    return (shots == 1 && chosen == ReMeasSetT::Set1 && first) || shots == 2;
}

// At most one side can hold: TwoShotsAB refuses HalfSet and TwoShots9 demands it.
bool ReMeasSurveyControllerC::TwoShotsAB9() const { return TwoShotsAB() || TwoShots9(); }

bool ReMeasSurveyControllerC::TwoShots8(bool faceI) const {
    const SetsModelC* model = GetSetsModel();
    return model->vecSets_GetSDInclude() && (model->GetnSDSets() == 2 || faceI);
}

bool ReMeasSurveyControllerC::TwoShots9() const {
    const SetsModelC* model = GetSetsModel();
    return model->GetMeasClass() == MeasureClassT::HalfSet && model->vecSets_GetSDInclude() && model->GetnSDSets() == 2;
}

// At least one Shot goes in, so a caller that wants no distance, as on a back sight without
// BackSightSDFlag, has to leave the call out.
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
        // HalfSet has its own case above, so here TwoShotsAB9 comes down to TwoShotsAB.
        AddShots(program, TwoShotsAB9());
        break;
    }
}

// The flag is up for the length of RunProgram; OnMeasEvent reads it and then answers an event by
// running the pending F1 handler instead of the base's handling. It has to be lowered afterwards,
// or later events would take that path too.
void ReMeasSurveyControllerC::RunInside(const RMZ::MeasProgramC& program, double hz, double v) {
    m_ProgramRunning = true;
    RunProgram(program, hz, v);
    m_ProgramRunning = false;
}

bool ReMeasSurveyControllerC::IsTypedTarget() const { return GetSetsModel()->vecPoints_GetManualInputFlag(); }

// A typed target has its distance already, so the program holds a Record and no Shot. With
// atDirection it runs at the first round's own angles, otherwise where the telescope points; a
// target that isn't typed is left alone.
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

// True means that the caller may measure. On false it must not take the reading: a program that
// ends in Wait has been run instead, and the observer presses the key again once the face is
// right.
bool ReMeasSurveyControllerC::CheckDesignatedFace() {
    SetsModelC* model = GetSetsModel();
    const FaceT face = model->GetDesignatedFace();
    if (RMZ::GetCurrentFace() == face) {
        return true;
    }
    // The telescope was turned over behind the walk's back: a reading now would stand in the wrong face. The observer
    // measuring by hand is turned over again; otherwise the instrument turns back to the target, in the face that the
    // walk is in, and the observer measures there.
    if (model->GetRemeasMode() == MeasureTypeT::Manual) {
        RunInPlace({Step::ChangeFace, Step::Wait});
        return false;
    }
    double hz = model->GetCurrentOrientAngle();
    double v = model->GetCurrentOrientVAngle();
    if (!model->GetOrientationFlag()) {
        // Until the set's back sight is read, the circle still reads the last set's orientation.
        Direction(RowSet() - 1, hz, v);
    }
    // The angles may stand in the other face, so they are converted before the turn. ToFace and
    // TurnTo have to be given the same face, or the instrument would be sent to angles of the
    // opposite one.
    ToFace(face, hz, v);
    RunProgram({TurnTo(face), Step::Wait}, hz, v);
    return false;
}

// Takes up an all-sets walk that was left between sets. `set` serves as the count of sets done and
// as the 0-based position of the next: 3 puts vecSets at 3 and makes RowSet 4. Even numbers start
// in face I, odd ones in face II.
void ReMeasSurveyControllerC::Resume(short set) {
    SetsModelC* model = GetSetsModel();
    model->SetFirstHalfSet(false);
    // Left up, the flag would make the next F1 or F3 resume again instead of going on.
    model->SetExitMeasFlag(false);
    model->SetMeasuredSetNb(set);
    model->vecSets_SetPosition(static_cast<unsigned short>(set));
    // With this flag up SaveMeasurement returns before it stores anything, so the Record below
    // serves to orient the circle.
    model->SetOrientationFlag(true);
    const bool faceII = set % 2 == 1;
    model->SetDesignatedFace(faceII ? FaceT::FaceII : FaceT::FaceI);
    RunProgram({faceII ? Step::FaceII : Step::FaceI, Step::Record}, model->GetCurrentOrientAngle(),
               model->GetCurrentOrientVAngle());
}

// Starting ------------------------------------------------------------------------------------------------------------

void ReMeasSurveyControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // On the atmosphere page F1 applies the entries and goes back to the survey page; it takes
    // another press to measure.
    if (GetActiveDialogId() == AtmospherePage) {
        m_AtmospherePage->ApplyAtmosphere(false);
        SetActiveDialog(SurveyPage);
        RefreshKeys();
        return;
    }
    // IsReady has to come first, since CheckDesignatedFace can itself start a turning program.
    if (!IsReady() || !CheckDesignatedFace()) {
        return;
    }
    model->SetTwoshotsflag(false);
    // F1 brings its own shots, so a distance taken earlier with F2 no longer counts for F3.
    model->SetPressDistFlag(false);
    // Numbering begins at 1 once; with the flag lowered, later keys leave alone the number that
    // OnClose raises.
    if (m_FirstStart) {
        model->SetRemeasNum(1);
        m_FirstStart = false;
    }
    const short resumeAt = model->GetCurrentSetsNum();
    const bool allSets = model->GetRemeasSet() == ReMeasSetT::AllSets;
    const bool atStart = model->vecPoints_IsAtBegin();
    const bool backSightDistance = model->GetBackSightSDFlag();
    RMZ::MeasProgramC program;

    // After an aiming error F1 repeats the reading where the telescope points, ahead of the cases
    // below, and clears the error so that the next press runs normally. The first point of the
    // list gets shots just when BackSightSDFlag is set; the later ones get them regardless.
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
                // In the wrong face the press just asks for the telescope to be turned over.
                // ExitMeasFlag stays up, so the next F1 can come back here and resume: resumeAt 3
                // needs face II, 2 needs face I.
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
            // With resumeAt 0 there is no finished set to go on from, so the walk runs from its
            // beginning.
            model->SetExitMeasFlag(false);
        }
        // Classes other than RLSet open an all-sets walk in face I, so a first half begun in face
        // II is turned over before anything is read.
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
        // With ManualDistFlag up the typed distance stands in for the shots, and the angles alone
        // are recorded.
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
    // Anything but the walk's first back sight is measured and recorded here. One of four signs is
    // enough: a set done, the second half, a back sight already oriented on, or a target further
    // down the list.
    if (model->GetMeasuredSetNb() != 0 || !model->GetFirstHalfSet() || m_BackSightRecorded || !atStart) {
        if (backSightDistance || !atStart) {
            AddShots(program, TwoShotsAB9());
        }
        program.AddStep(Step::Record);
        RunInPlace(program);
        return;
    }
    model->SetOrientationFlag(true);
    // Remembered so that the next F1 at this same point takes the branch above and records the
    // back sight instead of orienting once more.
    m_BackSightRecorded = true;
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
    // F2 takes the distance alone: its program has no Record, which is left to F3.
    RMZ::MeasProgramC program;
    if (model->GetMeasClass() == MeasureClassT::RLSet || model->GetMeasClass() == MeasureClassT::HalfSet) {
        AddClassShots(program, InFaceI());
    } else {
        AddShots(program, TwoShotsAB());
    }
    // F3 does nothing while AllDistFlag is down, and PressDistFlag tells it that a distance was
    // asked for. Both are set before the program runs, so they already hold during the shots.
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
    // With aiming off, a choice other than Set1, all sets included, may be recorded without a
    // distance shot: the flag is raised as if F2 had been pressed.
    if (settings.GetZltState() == ZltT::Off && chosen != ReMeasSetT::Set1) {
        model->SetPressDistFlag(true);
    }
    if (IsTypedTarget() || model->GetManualDistFlag()) {
        model->SetPressDistFlag(true);
    }
    // In this mode a record uses the distance up: the flag is lowered again, so the next target
    // needs its own F2 or one of the two exceptions above.
    if (model->GetMeasMode() == MeasureModeT::HzVDistance) {
        if (!model->GetPressDistFlag()) {
            Tell(Text::MeasureDistanceFirst);
            return;
        }
        model->SetPressDistFlag(false);
    }
    if (m_FirstStart) {
        model->SetRemeasNum(1);
        m_FirstStart = false;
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
        // F1 carries out the resumption and the turn to face I, so both keys behave alike in these
        // cases.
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
    // The same test as in OnF1Pressed: whichever key comes first orients the circle, and the next
    // press records.
    if (model->GetMeasuredSetNb() == 0 && model->GetFirstHalfSet() && !m_BackSightRecorded && atStart) {
        model->SetOrientationFlag(true);
        m_BackSightRecorded = true;
    }
    RunInPlace({Step::Record});
}

// Shows the first target, then begins without a key when m_AutoStart is set; otherwise the walk
// waits for the observer.
bool ReMeasSurveyControllerC::StartAutomatically() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return false;
    }
    model->SetRemeasureFlag(true);
    if (m_FirstStart) {
        model->SetRemeasNum(1);
        m_FirstStart = false;
    }
    model->vecPoints_Reset(false);
    PresentTarget(false);
    if (!m_AutoStart) {
        return true;
    }
    // A start without a key needs a target whose aiming is on; otherwise nothing runs here.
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
    } else if (m_BackSightRecorded || !atStart) {
        AddShots(program, TwoShotsAB());
        program.AddStep(Step::Record);
        RunInPlace(program);
    } else {
        model->SetOrientationFlag(true);
        m_BackSightRecorded = true;
        RunInPlace({Step::Record});
    }
    return true;
}

// Callbacks of the measurement ----------------------------------------------------------------------------------------

bool ReMeasSurveyControllerC::OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) {
    // A failed step ends here with false and doesn't reach the base. The error page comes up just
    // when NoteAimingError reports an aiming error.
    if (status == RMZ::StepStatusT::Failed) {
        if (NoteAimingError()) {
            ShowAimingError();
        }
        return false;
    }
    return MeasurementC::OnMeasStepResult(status, step, next);
}

bool ReMeasSurveyControllerC::OnMeasEvent() {
    if (m_ProgramRunning) {
        GetPendingHandler(true, GUI::Key::F1).Run();
        return true;
    }
    return MeasurementC::OnMeasEvent();
}

void ReMeasSurveyControllerC::OnTick() {
    MeasurementC::OnTick();
    if (!m_WaitingForStart) {
        return;
    }
    // Counts just while a start is pending. With StartTicks 5 the sixth tick starts the walk, some
    // 600 ms after OnActivate set the count to 0.
    ++m_TickCount;
    if (m_TickCount > StartTicks) {
        // Lowered before the call, so that no later tick starts the walk a second time.
        m_WaitingForStart = false;
        StartAutomatically();
    }
}

} // namespace MRV
