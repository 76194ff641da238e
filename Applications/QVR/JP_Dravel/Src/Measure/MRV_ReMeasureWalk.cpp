// The re-measurement walk after each program: orienting again on a set's back sight, the next target and face, the end
// of a set and of the walk.

#include "GEO_Angles.h"
#include "MRV_ReMeasSetting.h"
#include "MRV_ReMeasureSurvey.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

#include <algorithm>

namespace MRV {

// The walk ------------------------------------------------------------------------------------------------------------

bool ReMeasSurveyControllerC::SetOrientation(double hz, const MSR::MeasDataC& reading) {
    return IsReady() && OrientOnTarget(hz, reading);
}

bool ReMeasSurveyControllerC::OrientOnBackSight(short set, const MSR::MeasDataC& reading) {
    SetsModelC* model = GetSetsModel();
    if (!SetOrientation(BackSightDirection(*model, set, FaceT::FaceI), reading)) {
        return false;
    }
    // The set's circle as it reads in the face that the back sight was just read in.
    model->SetCurrentOrientAngle(BackSightDirection(*model, set, FaceOf(reading)));
    model->SetCurrentOrientVAngle(reading.GetV());
    model->SetOrientationFlag(false);
    return true;
}

void ReMeasSurveyControllerC::OnMeasurementDone(bool error) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    const MSR::MeasDataC reading = FetchReading();
    if (m_RedoPending) {
        m_RedoPending = false;
        return;
    }
    if (!model->GetAllDistFlag()) {
        model->SetAllDistFlag(true);
        return;
    }
    model->SetTwoshotsflag(false);
    if (error) {
        // A refused reading has been told why, and so has an aiming error by its page; a shot that found no prism
        // with aiming off is told here. The observer measures the target again from the page.
        if (!m_saveRefused && !model->GetZltError()) {
            Tell(Text::MeasurementFailed);
        }
        m_saveRefused = false;
        return;
    }
    const short set = model->GetMeasuredSetNb();
    const bool manual = model->GetRemeasMode() == MeasureTypeT::Manual;
    const MeasureClassT measureClass = model->GetMeasClass();

    if (manual && model->GetOrientationFlag()) {
        if (!OrientOnBackSight(set, reading)) {
            return;
        }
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
        if (!OrientOnBackSight(set, reading)) {
            return;
        }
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
    // The walk goes by the face it is in, not by the telescope's: one turned over behind its back is turned back before
    // the next reading (CheckDesignatedFace).
    const FaceT face = model->GetDesignatedFace();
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
    model->SetDesignatedFace(to);
    TypedDistanceRecord(true);
    return NextT::GoOn;
}

ReMeasSurveyControllerC::WalkT ReMeasSurveyControllerC::StepOn(FaceT opening, FaceT closing, FaceT& to) {
    SetsModelC* model = GetSetsModel();
    const FaceT face = model->GetDesignatedFace();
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
    const FaceT face = model->GetDesignatedFace();
    const auto turn = [&](FaceT to) {
        Direction(set, hz, v);
        ToFace(to, hz, v);
        program.AddStep(TurnTo(to));
        model->SetDesignatedFace(to);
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
    if (model->GetDesignatedFace() == first) {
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
    if (model->GetDesignatedFace() != first) {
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
    model->SetDesignatedFace(to);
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
    // Each set reads what its include flags say, so a station's sets are as many as its most numerous kind: zenith
    // angles alone walk their V sets with no Hz set at all.
    if (measured >= std::max(model->GetnHzSets(), model->GetnVSets())) {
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
