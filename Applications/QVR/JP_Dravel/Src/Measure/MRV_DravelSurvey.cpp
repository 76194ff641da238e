#include "MRV_DravelSurvey.h"

#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "MRV_RunRecords.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

#include <cmath>

namespace MRV {
namespace {

/// The radial-shot station takes the identifier over a moment after it is shown, once the page stands.
constexpr int TakeOverMs = 100;

/// The number of the detail point stored while the list holds `stored` points: the back sight is 1.
short TargetNoAfter(std::size_t stored) { return static_cast<short>(stored + 2); }

} // namespace

DravelSurveyControllerC::DravelSurveyControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model)
    : ShotSurveyControllerC(model, std::make_unique<MRVDravelSurveyDialogC>(model, this)),
      m_timerConnection([this](int, int) { OnTimer(); }) {
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyMeasure},
                    {Key::F2, Text::KeyDistance},
                    {Key::F3, Text::KeyRecord},
                    {Key::F5},
                    {Key::ShiftF2, Text::KeyDeleteLast},
                    {Key::ShiftF3, Text::KeyTypeDistance},
                    {Key::ShiftF5}});
    m_timerConnection.Attach(m_timer.GetSubject());
}

DravelSurveyControllerC::~DravelSurveyControllerC() {
    m_timer.Stop();
    m_timerConnection.Detach();
}

bool DravelSurveyControllerC::TwoShots() const { return GetSetsModel()->GetDravelDistNum() != 1; }

StringC DravelSurveyControllerC::FinishLabel() const { return Text::KeyLeave; }

bool DravelSurveyControllerC::CanDeleteLast() const { return !GetSetsModel()->DravelPoints.empty(); }

// Activation and leaving ----------------------------------------------------------------------------------------------

void DravelSurveyControllerC::OnActivate() {
    SetsModelC* model = GetSetsModel();
    Reset();
    NoteShownTab();
    if (model != nullptr) {
        model->SetLastPointId(model->GetPointId());
        MSR::FacadeC settings;
        settings.Read();
        m_savedReflectorName = settings.GetReflectorName();
        m_savedReflectorHeight = settings.GetReflectorHeight();
        m_savedZlt = settings.GetZltState();
        if (model->GetNewDravelFlag()) {
            model->DravelPoints.clear();
            model->SetLastDravelPointId(StringC());
        }
        m_stationEntered = EnterStation();
        m_savedSDShowActive = model->GetSDShowActiveFlag();
        model->SetDravelFlag(true);
        model->SetAllDistFlag(true);
        model->SetPressDistFlag(false);
        model->SetManualDistFlag(false);
    }
    GUI::ControllerC::OnActivate();
    RefreshKeys();
    m_timer.Start(TakeOverMs, TakeOverMs);
}

void DravelSurveyControllerC::OnTimer() {
    m_timer.Stop();
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    if (!m_stationEntered) {
        CloseController(Exit::Radial);
        return;
    }
    // The identifier the radial shots were left with; none at a new radial-shot station, where the survey model
    // still holds the back sight's and a shot must not be stored under it.
    SurveyDialogC* page = GetTargetPage();
    page->ShowTarget(model->GetLastDravelPointId(), page->GetTargetHeight(), page->GetCode());
}

bool DravelSurveyControllerC::EnterStation() {
    SetsModelC* model = GetSetsModel();
    if (!model->GetNewDravelFlag()) {
        model->SetDbApplicationRef(model->GetDravelDbApplicationRef());
        return true;
    }
    // The station's back sight, searched for before anything is made, so that a station without one makes nothing.
    model->SetLastDbApplicationRef(model->GetDbApplicationRef());
    const std::optional<StoredBackSightT> backSight = FindStoredBackSight(*model, false);
    if (!backSight) {
        return false;
    }
    if (!backSight->faceI) {
        Tell(Text::BackSightMissing);
        return false;
    }
    if (!CreateDravelApplication()) {
        return false;
    }
    const bool backSightDistance = model->GetBackSightSDFlag();
    BackSightCopyT copy;
    copy.face = FaceT::FaceI;
    copy.setNumber = SetNumber::HalfSet;
    copy.halfSetNo = 0;
    copy.withDistance = backSightDistance;
    copy.firstDistance = TwoShots() && backSightDistance ? backSight->faceI->firstDistance : std::nullopt;
    StoreBackSightCopy(*this, *model, *backSight, copy);
    const int shots = TwoShots() ? 2 : 1;
    WriteRunSettings(*model, {.measureClass = MeasureClassT::HalfSet,
                              .hzSets = 1,
                              .vSets = 1,
                              .sdSets = shots,
                              .shotsNumber = static_cast<short>(model->GetnSDSets())});
    model->SetNewDravelFlag(false);
    return true;
}

void DravelSurveyControllerC::OnClose(int exitCode) {
    SetsModelC* model = GetSetsModel();
    m_timer.Stop();
    if (model != nullptr) {
        if (model->DravelPoints.empty()) {
            model->SetFixDistanceRowFlag(false);
        }
        MSR::FacadeC settings;
        settings.Read();
        settings.SetReflectorName(m_savedReflectorName);
        settings.SetReflectorHeight(m_savedReflectorHeight);
        settings.SetZltMode(m_savedZlt);
        settings.Commit();
        if (m_stationEntered) {
            const auto count = static_cast<short>(model->DravelPoints.size() + 1);
            WriteSettings(model->GetDbApplicationRef(), [&](DbMRVApplSettingAccessorC& station) {
                station.SetEndTime(GUI::GetCurrentDateTime());
                station.SetForsightPtNum(count);
            });
        }
        model->SetDbApplicationRef(model->GetLastDbApplicationRef());
        model->SetDravelFlag(false);
        // Coming back, the page offers what it offered on leaving: the next identifier, not the one just stored.
        if (m_stationEntered) {
            model->SetLastDravelPointId(model->GetPointId());
        }
        model->SetPointId(model->GetLastPointId());
        model->SetSDShowActiveFlag(m_savedSDShowActive);
        model->SetManualDistFlag(false);
    }
    m_stationEntered = false;
    Close(exitCode);
    GUI::ControllerC::OnClose(exitCode);
}

void DravelSurveyControllerC::Finish() { CloseController(Exit::Radial); }

// Measuring -----------------------------------------------------------------------------------------------------------

void DravelSurveyControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || IsPointIdEmpty() || AcceptAtmosphere() || TypedDistanceMissing()) {
        return;
    }
    RMZ::MeasProgramC program;
    AddShots(program, TwoShots());
    program.AddStep(Step::Record);
    if (model->GetZltError()) {
        model->SetZltError(false);
        RunInPlace(program);
        ShowSurveyPage();
        return;
    }
    model->SetAllDistFlag(true);
    model->SetPressDistFlag(false);
    RunInPlace(program);
}

void DravelSurveyControllerC::OnF2Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || GetActiveDialogId() != SurveyPage) {
        return;
    }
    RMZ::MeasProgramC program;
    AddShots(program, TwoShots());
    model->SetAllDistFlag(false);
    model->SetPressDistFlag(true);
    RunInPlace(program);
}

void DravelSurveyControllerC::OnF3Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || IsPointIdEmpty() || !model->GetAllDistFlag() || GetActiveDialogId() != SurveyPage) {
        return;
    }
    if (!model->GetPressDistFlag()) {
        Tell(Text::MeasureDistanceFirst);
        return;
    }
    if (TypedDistanceMissing()) {
        return;
    }
    model->SetPressDistFlag(false);
    RunInPlace({Step::Record});
}

void DravelSurveyControllerC::OnMeasurementDone(bool error) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    if (!model->GetAllDistFlag()) {
        model->SetAllDistFlag(true);
        return;
    }
    if (!error) {
        HFX::WaitUntilIdle(StopMeasurement());
    }
}

// Storing and deleting ------------------------------------------------------------------------------------------------

ObservationTagT DravelSurveyControllerC::DescribeObservation() const {
    const SetsModelC* model = GetSetsModel();
    ObservationTagT tag;
    tag.setNumber = SetNumber::HalfSet;
    tag.targetNo = TargetNoAfter(model->DravelPoints.size());
    if (model->GetManualDistFlag()) {
        tag.typedDistance = model->GetManualDist();
    }
    return tag;
}

bool DravelSurveyControllerC::SaveMeasurement() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || IsPointIdEmpty() || !HasResult()) {
        return false;
    }
    MSR::MeasDataC reading = FetchReading();
    const bool typed = model->GetManualDistFlag();
    if (typed) {
        // A typed distance is horizontal: the shot is stored as level.
        reading.SetV(RMZ::GetCurrentFace() == FaceT::FaceI ? GEO::Pi / 2.0 : 3.0 * GEO::Pi / 2.0);
        model->SetMeasData(reading);
    }
    const double typedDistance = model->GetManualDist();
    const StringC pointId = model->GetPointId();
    model->strComment = GetTargetPage()->GetCode();
    if (!MeasurementC::SaveMeasurement()) {
        return false;
    }

    DravelPointInfo point;
    point.Id = pointId;
    if (typed) {
        MSR::StationDataC station;
        station.Read();
        const double hz = model->GetMeasData().GetHz();
        point.X = station.GetValue1() + typedDistance * std::cos(hz);
        point.Y = station.GetValue2() + typedDistance * std::sin(hz);
    } else {
        const SDI::PositionC position = model->GetPosition();
        point.X = position.GetX();
        point.Y = position.GetY();
    }
    model->DravelPoints.push_back(point);
    if (typed) {
        model->SetManualDistFlag(false);
        SurveyDialogC* page = GetTargetPage();
        page->BuildControls();
        page->ShowTarget(pointId, page->GetTargetHeight(), page->GetCode());
    }
    ReportStored(pointId);
    RunInPlace({Step::NextPointId, Step::ClearDistance});
    RefreshKeys();
    return true;
}

ODM::DbQVRMeasurementRefC DravelSurveyControllerC::FindDetailPoint(short targetNo) const {
    ODM::DbQVRMeasurementRefC found;
    const ODM::DbApplicationRefC station = GetSetsModel()->GetDbApplicationRef();
    InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        ForEachObservation(database, station, [&](const ObservationT& observation) {
            if (observation.result.GetForsightNo() == targetNo) {
                found = observation.ref;
            }
            return Walk::On;
        });
    });
    return found;
}

void DravelSurveyControllerC::DeleteLast() {
    SetsModelC* model = GetSetsModel();
    if (Ask(Text::DeleteLast) != GUI::Answer::Yes || model->DravelPoints.empty()) {
        return;
    }
    // The last detail point is found by its number, whatever happened since it was stored: two points may share an
    // identifier.
    const ODM::DbQVRMeasurementRefC stored = FindDetailPoint(TargetNoAfter(model->DravelPoints.size() - 1));
    if (stored.IsNull() || !model->DeleteMeasurementRef(stored)) {
        return;
    }
    const StringC id = model->DravelPoints.back().Id;
    model->DravelPoints.pop_back();
    SurveyDialogC* page = GetTargetPage();
    page->ShowTarget(id, page->GetTargetHeight(), page->GetCode());
}

} // namespace MRV
