// The re-measurement walk's storing: each observation as a record of its own, the row it takes the place of, and the
// taking back of the last one or of an unfinished set.

#include "GEO_Angles.h"
#include "MRV_ReMeasureSurvey.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

#include <algorithm>
#include <cmath>

namespace MRV {

// Storing and deleting ------------------------------------------------------------------------------------------------

ObservationTagT ReMeasSurveyControllerC::DescribeObservation() const { return m_planned.tag; }

bool ReMeasSurveyControllerC::TakesFirstRoundsPlace(const ObservationTagT& tag, bool faceI) {
    SetsModelC* model = GetSetsModel();
    const bool roundFaceI = model->vecPoints_GetVOrigin() < GEO::Pi;
    if (tag.setNumber != SetNumberFor(model->GetMeasClass(), SetNumber::First) || faceI != roundFaceI) {
        return false;
    }
    ODM::DbQVRMeasurementRefC earlier;
    model->SearchLastMeasurementForHalfSet(earlier, tag.targetNo, faceI ? FaceT::FaceI : FaceT::FaceII,
                                           static_cast<short>(tag.setNumber),
                                           static_cast<short>(MeasureStatusT::Remeasured), 0, tag.halfSetNo);
    return earlier.IsNull();
}

bool ReMeasSurveyControllerC::SaveMeasurement() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return false;
    }
    if (model->GetOrientationFlag()) {
        // The back sight that the circle is oriented on; the walk records it again once oriented.
        return true;
    }
    const MSR::MeasDataC reading = FetchReading();
    const FaceT designated = model->GetDesignatedFace();
    if ((reading.GetV() <= GEO::Pi ? FaceT::FaceI : FaceT::FaceII) != designated) {
        // Asked to turn the telescope over by hand, the observer went on where he stood: the reading would take the
        // place of the target's other face. He is told the face, and F1 goes on from this target.
        Tell(designated == FaceT::FaceI ? Text::ChangeToFaceI : Text::ChangeToFaceII);
        m_saveRefused = true;
        return false;
    }
    LockInstrument(false);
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
            m_RedoPending = true;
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
    if (typed) {
        planned.tag.typedDistance = typedDistance;
    }
    if (match) {
        // A reading taken again carries the number of this re-measurement, unless it takes the place of the first
        // round's reading: the sets proper begin with it, and it carries 0 as the round did. One taken for the first
        // time is a first observation, number 0.
        planned.tag.status = MeasureStatusT::Remeasured;
        planned.tag.remeasNo = TakesFirstRoundsPlace(planned.tag, faceI) ? short{0} : model->GetRemeasNum();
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
    // The base has told why a reading was not stored.
    m_saveRefused = !saved;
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

bool ReMeasSurveyControllerC::CanTakeBackLast() const {
    const SetsModelC* model = GetSetsModel();
    const ODM::DbQVRMeasurementRefC last = model->GetrefLastMeasureMent();
    if (last.IsNull()) {
        return false;
    }
    // The first set's circle is oriented on its back sight: the job keeps that reading, and the set is reduced to it.
    const auto stored = std::ranges::find_if(m_stored, [&](const StoredT& each) { return each.ref == last; });
    return stored == m_stored.end() || stored->rowSet != SetNumber::First || stored->row >= model->Rows.size() ||
           model->Rows[stored->row].ForsightNo != BackSightNo;
}

void ReMeasSurveyControllerC::DeleteLast() {
    SetsModelC* model = GetSetsModel();
    const ODM::DbQVRMeasurementRefC last = model->GetrefLastMeasureMent();
    if (!CanTakeBackLast() || !IsReady() || Ask(Text::DeleteLast) != GUI::Answer::Yes) {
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

} // namespace MRV
