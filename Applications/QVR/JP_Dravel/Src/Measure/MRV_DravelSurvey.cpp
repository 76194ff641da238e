/*
 * Measures radial shots to detail points and stores them under an application of their own, apart
 * from the station's. Starting the survey puts the observer's settings aside and enters or makes
 * that application; closing writes its end record, then puts the settings and the station's
 * application back. In between, the keys build step programs, and two model flags tell a
 * distance-only program from one that also records. The list of detail points gives the next
 * target number, so it changes only after the job has changed. The reference to the last stored
 * observation goes with the list's last entry, for taking that point back.
 */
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
      m_ScreenConnection([this](int event, int) { OnScreenEvent(event); }),
      m_TimerConnection([this](int, int) { OnTimer(); }) {
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyMeasure},
                    {Key::F2, Text::KeyDistance},
                    {Key::F3, Text::KeyRecord},
                    {Key::F5, Text::KeyAtmosphere},
                    {Key::ShiftF2, Text::KeyDeleteLast},
                    {Key::ShiftF3, Text::KeyTypeDistance},
                    {Key::ShiftF5}});
    // The timer is attached once for the controller's life. The screen's subject is attached in
    // StartSurvey and detached in OnClose, so it announces only during an entry.
    m_TimerConnection.Attach(m_Timer.GetSubject());
}

// Both connections call back into this object, so the timer is stopped and the callbacks are
// detached before the members go.
DravelSurveyControllerC::~DravelSurveyControllerC() {
    m_Timer.Stop();
    m_TimerConnection.Detach();
    m_ScreenConnection.Detach();
}

RMZ::SurveyModelC* DravelSurveyControllerC::GetSurveyModel() const {
    return ModelOf<RMZ::SurveyModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

MRVDravelSurveyDialogC* DravelSurveyControllerC::GetSurveyScreen() const {
    return dynamic_cast<MRVDravelSurveyDialogC*>(GetDialog(SurveyPage));
}

// A count other than 1 is taken as two shots; the count step writes only 1 or 2.
bool DravelSurveyControllerC::TwoShots() const { return GetSetsModel()->GetDravelDistNum() != 1; }

StringC DravelSurveyControllerC::FinishLabel() const { return Text::KeyLeave; }

// Activation and leaving ----------------------------------------------------------------------------------------------

void DravelSurveyControllerC::StartSurvey() {
    SetsModelC* model = GetSetsModel();
    Reset();
    NoteShownTab();
    if (model != nullptr) {
        // The station's own identifier is set aside, because PointId serves the detail points
        // until OnClose puts it back.
        model->SetLastPointId(model->GetPointId());
        MSR::FacadeC settings;
        settings.Read();
        m_SavedReflectorName = settings.GetReflectorName();
        m_SavedReflectorHeight = settings.GetReflectorHeight();
        m_SavedZltMode = settings.GetZltState();
        m_ScreenConnection.Attach(GetSurveyScreen()->GetScreenSubject());
        // This must come before EnterStation, which clears the flag. A new radial-shot station
        // starts with an empty list, so its first detail point becomes target 2, and with no
        // identifier to take over.
        if (model->GetNewDravelFlag()) {
            model->DravelPoints.clear();
            model->SetLastDravelPointId(StringC());
        }
        m_FirstDistance = 0.0;
        // A failure is only noted here. OnTimer acts on it by closing the controller, which is why
        // the timer is started below in either case.
        m_stationEntered = EnterStation();
        m_SavedSDShowActiveFlag = model->GetSDShowActiveFlag();
        model->SetDravelFlag(true);
        model->SetAllDistFlag(true);
        model->SetPressDistFlag(false);
        model->SetManualDistFlag(false);
    }
    m_Timer.Start(TakeOverMs, TakeOverMs);
}

void DravelSurveyControllerC::OnScreenEvent(int event) {
    if (event == ScreenEvent::Quit) {
        CloseController(Exit::Backward);
    }
}

void DravelSurveyControllerC::OnTimer() {
    // Stopped on its first tick, so that the take-over or the closing happens once for each entry.
    m_Timer.Stop();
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

// With the flag down, the radial-shot station exists already and is only made current again. With
// it up, the order matters: the station's application is noted before the first return, since
// OnClose goes back to it even when nothing was made, and the flag is lowered last, so that an
// early return leaves the next entry to try again.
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
    // WriteBackSightRecord builds its record from these members, so they are filled before it is
    // called.
    m_BackSightReflectorName = backSight->reflectorName;
    m_BackSightReflectorHeight = backSight->reflectorHeight;
    m_BackSightPrismConstant = backSight->prismConstant;
    WriteBackSightRecord(backSight->id, backSight->comment, *backSight->faceI);
    WriteStationSettings();
    model->SetNewDravelFlag(false);
    return true;
}

bool DravelSurveyControllerC::WriteBackSightRecord(const StringC& id, const StringC& comment,
                                                   const BackSightFaceT& faceI) {
    SetsModelC* model = GetSetsModel();
    const bool backSightDistance = model->GetBackSightSDFlag();
    const StoredBackSightT backSight{.id = id,
                                     .comment = comment,
                                     .faceI = faceI,
                                     .faceII = std::nullopt,
                                     .reflectorName = m_BackSightReflectorName,
                                     .reflectorHeight = m_BackSightReflectorHeight,
                                     .prismConstant = m_BackSightPrismConstant};
    // The copy is marked as half set 0. With the back sight's distance wanted and two shots, it
    // carries the distance and face I's first distance, if there is one; with one shot the
    // distance alone; with the distance not wanted, neither.
    const BackSightCopyT copy{.face = FaceT::FaceI,
                              .setNumber = SetNumber::HalfSet,
                              .halfSetNo = 0,
                              .firstDistance = TwoShots() && backSightDistance ? faceI.firstDistance : std::nullopt,
                              .withDistance = backSightDistance};
    return StoreBackSightCopy(*this, *model, backSight, copy);
}

void DravelSurveyControllerC::WriteStationSettings() {
    const SetsModelC* model = GetSetsModel();
    WriteRunSettings(*model, {.measureClass = MeasureClassT::HalfSet,
                              .hzSets = 1,
                              .vSets = 1,
                              .sdSets = TwoShots() ? 2 : 1,
                              .shotsNumber = static_cast<short>(model->GetnSDSets())});
}

void DravelSurveyControllerC::StoreEndTime() {
    WriteSettings(GetDbApplicationRef(),
                  [](DbMRVApplSettingAccessorC& station) { station.SetEndTime(GUI::GetCurrentDateTime()); });
}

void DravelSurveyControllerC::StoreForsightPtNum() {
    // One more than the list, for the back sight: three detail points give 4, which is also the
    // target number the third of them was stored with.
    const auto count = static_cast<short>(GetSetsModel()->DravelPoints.size() + 1);
    WriteSettings(GetDbApplicationRef(),
                  [count](DbMRVApplSettingAccessorC& station) { station.SetForsightPtNum(count); });
}

void DravelSurveyControllerC::OnClose(int exitCode) {
    SetsModelC* model = GetSetsModel();
    m_Timer.Stop();
    NoteSurveyLeft();
    if (model != nullptr) {
        // With no detail point kept, the number of shots may be chosen again: the count step reads
        // this flag when it is activated.
        if (model->DravelPoints.empty()) {
            model->SetFixDistanceRowFlag(false);
        }
        MSR::FacadeC settings;
        settings.Read();
        settings.SetReflectorName(m_SavedReflectorName);
        settings.SetReflectorHeight(m_SavedReflectorHeight);
        settings.SetZltMode(m_SavedZltMode);
        settings.Commit();
        // Only the radial-shot station's own record: without one, the current application is still the station's.
        if (m_stationEntered) {
            StoreEndTime();
            StoreForsightPtNum();
            if (model->DravelPoints.empty()) {
                RetireStation();
            }
        }
        // The end time, the point count and the retiring above all work on the current
        // application. Switching back any earlier would turn them on the station's own records.
        model->SetDbApplicationRef(model->GetLastDbApplicationRef());
        model->SetDravelFlag(false);
        m_ScreenConnection.Detach();
        // Coming back, the page offers what it offered on leaving: the next identifier, not the one just stored.
        if (m_stationEntered) {
            model->SetLastDravelPointId(model->GetPointId());
        }
        // This overwrites the identifier of the detail points, so LastDravelPointId has to be
        // taken from it first.
        model->SetPointId(model->GetLastPointId());
        model->SetSDShowActiveFlag(m_SavedSDShowActiveFlag);
        model->SetManualDistFlag(false);
    }
    m_stationEntered = false;
    // A null reference makes DeleteLast look the last point up in the job on a later entry,
    // instead of relying on one from this entry.
    m_LastMeasurement = ODM::DbQVRMeasurementRefC();
    Close(exitCode);
    GUI::ControllerC::OnClose(exitCode);
}

// Works on the current application, so OnClose calls it while the radial-shot station is still
// current. The new-station flag is raised between the two deletions, and so stays up even if the
// second one fails.
bool DravelSurveyControllerC::RetireStation() {
    SetsModelC* model = GetSetsModel();
    // Its observations go first: while the job refuses, the station stays as it is, to be gone on with next time.
    if (!model->DelAllDravelMeasuerment()) {
        return false;
    }
    // Without its back sight it is no station to go on with: the next entry makes one afresh.
    model->SetNewDravelFlag(true);
    return model->DeleteApplication();
}

void DravelSurveyControllerC::Finish() { CloseController(Exit::Radial); }

// Measuring -----------------------------------------------------------------------------------------------------------

void DravelSurveyControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    // The checks run from left to right and stop at the first that holds, so the atmosphere is not
    // asked about while the identifier is empty. A true result from any of them ends the key press
    // before a program is built.
    if (model == nullptr || IsPointIdEmpty() || AcceptAtmosphere() || TypedDistanceMissing()) {
        return;
    }
    RMZ::MeasProgramC program;
    AddShots(program, TwoShots());
    program.AddStep(Step::Record);
    // After a ZLT error the same program is run, but the two distance flags keep their values and
    // the survey page is brought up again.
    if (model->GetZltError()) {
        model->SetZltError(false);
        RunInPlace(program);
        ShowSurveyPage();
        return;
    }
    // With AllDistFlag up, OnMeasurementDone passes the end of the program on to the base. With
    // PressDistFlag down, no distance is left waiting for F3.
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
    // These flags mark a program of shots without a record. AllDistFlag stays down while it runs,
    // and OnMeasurementDone raises it again at the end; PressDistFlag stays up to tell F3 that a
    // distance is waiting.
    model->SetAllDistFlag(false);
    model->SetPressDistFlag(true);
    RunInPlace(program);
}

void DravelSurveyControllerC::OnF3Pressed() {
    SetsModelC* model = GetSetsModel();
    // AllDistFlag is down while an F2 program is still running, so F3 does nothing until that
    // program has ended.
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
    // The distance is used up before the record step runs, so a second F3 without a new distance
    // brings the message and not a second record.
    model->SetPressDistFlag(false);
    RunInPlace({Step::Record});
}

bool DravelSurveyControllerC::OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) {
    const bool goesOn = ShotSurveyControllerC::OnMeasStepResult(status, step, next);
    // A finished shot with another shot next is the first of a pair. Its distance is fetched now,
    // before the second shot replaces the reading, and waits in m_FirstDistance for AddRecordKeys.
    // A single shot is followed by a record or by nothing and leaves the member alone.
    if (status == RMZ::StepStatusT::Done && step == Step::Shot && next == Step::Shot) {
        m_FirstDistance = FetchReading().GetSlopeDistance();
    }
    return goesOn;
}

void DravelSurveyControllerC::OnMeasurementDone(bool error) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // The end of an F2 program, with or without an error. There is nothing to store, so the base
    // is not told; raising the flag lets F3 through.
    if (!model->GetAllDistFlag()) {
        model->SetAllDistFlag(true);
        return;
    }
    if (!error) {
        // The stop is waited for, so that the base goes on only once measuring has ended.
        HFX::WaitUntilIdle(StopMeasurement());
    }
    ShotSurveyControllerC::OnMeasurementDone(error);
}

// Storing and deleting ------------------------------------------------------------------------------------------------

ObservationTagT DravelSurveyControllerC::DescribeObservation() const {
    const SetsModelC* model = GetSetsModel();
    ObservationTagT tag;
    tag.setNumber = SetNumber::HalfSet;
    // Counted while the new point is not yet in the list: an empty list gives 2, a list of three
    // gives 5. The tag therefore has to be made before SaveMeasurement appends the point.
    tag.targetNo = TargetNoAfter(model->DravelPoints.size());
    tag.twoShots = TwoShots();
    if (model->GetManualDistFlag()) {
        tag.typedDistance = model->GetManualDist();
    }
    return tag;
}

// The base stores the record first; the list, the page and the next identifier follow only when
// that succeeded. A refused record thus leaves the list and the numbering as they were.
bool DravelSurveyControllerC::SaveMeasurement() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || IsPointIdEmpty() || !HasResult()) {
        return false;
    }
    MSR::MeasDataC reading = FetchReading();
    const bool typed = model->GetManualDistFlag();
    if (!typed && !HasOwnDistance(reading)) {
        return false;
    }
    if (typed) {
        // A typed distance is horizontal: the shot is stored as level.
        reading.SetV(RMZ::GetCurrentFace() == FaceT::FaceI ? GEO::Pi / 2.0 : 3.0 * GEO::Pi / 2.0);
        model->SetMeasData(reading);
    }
    const double typedDistance = model->GetManualDist();
    // Taken before the program below moves on to the next identifier, so that the list, the page
    // and the message all name the point just shot.
    const StringC pointId = GetSurveyModel()->GetPointId();
    model->strComment = GetTargetPage()->GetCode();
    if (!MeasurementC::SaveMeasurement()) {
        return false;
    }

    m_LastMeasurement = model->GetrefLastMeasureMent();
    // The distance is this point's alone; a tracking distance meter measures on for the next.
    if (!RMZ::MeasWatchC(*this).IsActive()) {
        MSR::FacadeC::Instance().ResetAfterStore();
    }

    DravelPointInfo point;
    point.Id = pointId;
    if (typed) {
        MSR::StationDataC station;
        station.Read();
        const double hz = model->GetMeasData().GetHz();
        // Plane coordinates from the direction and the typed distance: a station at 100 and 200, a
        // distance of 10 and a direction of 90 degrees give X = 100 + 0 and Y = 200 + 10 = 210.
        point.X = station.GetValue1() + typedDistance * std::cos(hz);
        point.Y = station.GetValue2() + typedDistance * std::sin(hz);
    } else {
        const SDI::PositionC position = model->GetPosition();
        point.X = position.GetX();
        point.Y = position.GetY();
    }
    model->DravelPoints.push_back(point);
    if (typed) {
        // A typed distance serves one point only. The page is rebuilt without it and then shows
        // the stored point again, before the identifier moves on.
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

void DravelSurveyControllerC::AddRecordKeys(DbMRVMeasurementResultAccessorC& result, SetsModelC& model) {
    // One time for both uses, so that the record's date and the marks written with it cannot
    // differ.
    const double now = GUI::GetCurrentDateTime();
    result.SetbBackSight(false);
    result.SetdtDate(now);
    WriteBasicMatters(result, model, now);
    if (!TwoShots()) {
        return;
    }
    // A typed distance stands for both shots. Of measured ones, the base keeps the pair only when it is whole, both
    // shots on this one pointing.
    if (model.GetManualDistFlag()) {
        result.SetbSD1(true);
    } else if (result.GetbSD1()) {
        result.SetdSD1(m_FirstDistance);
    }
}

// Having nothing to delete counts as success, so that DeleteLast can still take the point off the
// list.
bool DravelSurveyControllerC::DeleteStoredMeasurement() {
    if (GetDbApplicationRef().IsNull() || m_LastMeasurement.IsNull()) {
        return true;
    }
    return GetSetsModel()->DeleteMeasurementRef(m_LastMeasurement);
}

// The reference is cleared first, so an identifier without a record leaves it null, as does a null
// station. The walk runs to its end and each match replaces the one before: of observations A, B,
// A, looking for A ends on the third.
bool DravelSurveyControllerC::FindPointMeasurement(const StringC& id) {
    m_LastMeasurement = ODM::DbQVRMeasurementRefC();
    const ODM::DbApplicationRefC station = GetDbApplicationRef();
    return InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        if (station.IsNull()) {
            return;
        }
        ForEachObservation(database, station, [&](const ObservationT& observation) {
            if (observation.pointId == id) {
                m_LastMeasurement = observation.ref;
            }
            return Walk::On;
        });
    });
}

void DravelSurveyControllerC::DeleteLast() {
    SetsModelC* model = GetSetsModel();
    if (Ask(Text::DeleteLast) != GUI::Answer::Yes || model->DravelPoints.empty()) {
        return;
    }
    // Copied, because pop_back destroys the entry while its identifier is still needed for the
    // page.
    const StringC id = model->DravelPoints.back().Id;
    // Stored in an earlier entry of the radial shots: looked up in the job. The list changes only with the job, so that
    // the numbers of the detail points go on without a gap.
    if ((m_LastMeasurement.IsNull() && !FindPointMeasurement(id)) || !DeleteStoredMeasurement()) {
        return;
    }
    model->DravelPoints.pop_back();
    m_LastMeasurement = ODM::DbQVRMeasurementRefC();
    if (!model->DravelPoints.empty()) {
        // The reference moves back to the new last point, so that points can be taken back one
        // after another. If nothing is found it stays null, and the next deletion looks again.
        FindPointMeasurement(model->DravelPoints.back().Id);
    }
    SurveyDialogC* page = GetTargetPage();
    // The identifier just freed is offered again, for measuring the point anew.
    page->ShowTarget(id, page->GetTargetHeight(), page->GetCode());
}

} // namespace MRV
