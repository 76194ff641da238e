/*
 * Starts a run of half sets or RL sets from the back sight that the station has already stored. F1
 * hands the chosen number of distance shots to the model, makes the run's application with a copy
 * of the back sight as its first records, and then has the back sight pointed at in face I. When
 * that pointing ends without an error, the circle is set and the controller closes forward. The
 * run replaces the observer's measuring class and set counts in the model; they are put back on
 * going backward or when the controller is destroyed.
 */
#include "MRV_HalfDist.h"

#include "GEO_Angles.h"
#include "MRV_RunRecords.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

namespace MRV {
namespace {

/// The line of the page.
constexpr int DistanceCountLine = 1;

} // namespace

HalfDistDialogC::HalfDistDialogC(SetsModelC* model) {
    Verify(SetModel(model), "SetModel(poModel)");
    SetTitle(Text::DistanceShotsTitle);
    BuildPage();
}

void HalfDistDialogC::BuildPage() {
    m_DistanceCountList =
        AddChoice(*this, Text::DistanceShots, {StringC(Text::OneShot), StringC(Text::TwoShots)}, DistanceCountLine);
}

SetsModelC* HalfDistDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "false"); }

// A selection other than the one-shot line counts as two shots.
bool HalfDistDialogC::TwoShots() const { return m_DistanceCountList->GetListValue().GetSelected() != OneShotItem; }

void HalfDistDialogC::OnDialogUpdate() { GetSetsModel(); }

// The controller's F1 calls this before StartHalfDistance, which reads the flag to decide on
// distances and shot counts.
void HalfDistDialogC::OnDialogAccepted() {
    if (SetsModelC* model = GetSetsModel()) {
        model->SetTwoshotsflagInHalfSet(TwoShots());
    }
}

void HalfDistDialogC::OnDialogClosed(int reason) {
    SetsModelC* model = GetSetsModel();
    if (reason == GUI::CloseReason::Left && model != nullptr) {
        model->SetDistMeas(model->GetDistMeas_());
    }
    StandardDialogC::OnDialogClosed(reason);
}

// ---------------------------------------------------------------------------------------------------------------------

HalfDistControllerC::HalfDistControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model) { Init(model); }

void HalfDistControllerC::Init(SetsModelC* model) {
    m_HalfDistPage = AddDialog(1, std::make_unique<HalfDistDialogC>(model));
    Verify(GUI::ControllerC::SetModel(model), "GUI::ModelHandlerC::SetModel(poModel)");
    SetActiveDialog(1);
    // Both bases keep a model of their own and need the same one: the controller's is what
    // GetSetsModel reads, MeasurementC's is what the measuring works on.
    MeasurementC::SetModel(model);
    SetKeys(*this, {{GUI::Key::F1, Text::KeyOk}});
    Verify(AddGuardController(GuardId::SetUp, CreateMeasStartController(RMZ::MSF_Null)),
           "AddGuardController( 0 , CreateMeasStartController(RMZ::MSF_Null) )");
}

// OnClose restores the observer's settings only on Exit::Backward; for every other way out they
// are restored here.
HalfDistControllerC::~HalfDistControllerC() {
    m_HalfDistPage = nullptr;
    RestoreObserverSettings();
}

// Acts once for each saving: the reset at the end turns a second call, such as the destructor's
// after a backward exit, into nothing.
void HalfDistControllerC::RestoreObserverSettings() {
    SetsModelC* model = dynamic_cast<SetsModelC*>(GetModel());
    if (m_observers && model != nullptr) {
        model->SetMeasClass(m_observers->measureClass);
        model->SetnHzSets(m_observers->hzSets);
        model->SetnVSets(m_observers->vSets);
        model->SetnSDSets(m_observers->sdSets);
    }
    m_observers.reset();
}

SetsModelC* HalfDistControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void HalfDistControllerC::OnActivate() {
    Reset();
    GUI::ControllerC::OnActivate();
}

void HalfDistControllerC::OnClose(int exitCode) {
    SetsModelC* model = GetSetsModel();
    if (exitCode == Exit::Backward && model != nullptr) {
        model->DeleteLastRLHalfSetApplication();
        // Back at the station's own set checks.
        RestoreObserverSettings();
    }
    Close(exitCode);
    GUI::ControllerC::OnClose(exitCode);
}

void HalfDistControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || !IsReady()) {
        return;
    }
    model->SetRemeasureFlag(false);
    m_HalfDistPage->OnDialogAccepted();
    MSR::FacadeC settings;
    settings.Read();
    const bool turns =
        model->GetMeasType() != MeasureTypeT::Manual || settings.GetZltState() == SDI::QVRMeasDataC::ZLTModeEnumT::On;
    // The observer turns to face I before anything is made, so that a second try makes no second run.
    if (!turns && RMZ::GetCurrentFace() == FaceT::FaceII) {
        Tell(Text::ChangeToFaceI);
        return;
    }
    if (!StartHalfDistance()) {
        return;
    }
    // The circle is set on the back sight only: without the motor the observer is asked to turn back to it, for the
    // telescope may have been left on any target of the station.
    model->vecPoints_Reset(false);
    // Aims at the back sight by the current orientation angles. OnMeasurementDone follows and sets
    // the circle from the reading.
    RunProgram({Step::FaceI}, model->GetCurrentOrientAngle(), model->GetCurrentOrientVAngle());
}

// What can be refused comes first: the search, the check of the faces, then the making of the
// application. After that the run number is raised, the point list is cut down to the back sight,
// the back sight is copied into the run, and the settings record is written last from the values
// set in the model.
bool HalfDistControllerC::StartHalfDistance() {
    SetsModelC* model = GetSetsModel();
    const bool rlSets = model->GetDistMeas() == DistMeasureT::RLSetRun;
    // The back sight of the station just observed: the run starts from both of its faces in RL sets.
    const std::optional<StoredBackSightT> backSight = FindStoredBackSight(*model, true);
    if (!backSight) {
        return false;
    }
    // Face II is dereferenced further down only for RL sets, and this check is what guarantees
    // that it is there.
    if (!backSight->faceI || (rlSets && !backSight->faceII)) {
        Tell(Text::BackSightMissing);
        return false;
    }
    if (!CreateApplication()) {
        return false;
    }
    m_BackSightReflectorName = backSight->reflectorName;
    m_BackSightReflectorHeight = backSight->reflectorHeight;
    m_BackSightPrismConstant = backSight->prismConstant;
    // Saved only once: another F1 would otherwise save the run's own values, one Hz and one V set,
    // over the observer's.
    if (!m_observers) {
        m_observers =
            ObserverSettingsT{model->GetMeasClass(), model->GetnHzSets(), model->GetnVSets(), model->GetnSDSets()};
    }
    // Every record of the run, its back sight included, carries the run's number.
    if (rlSets) {
        model->SetRLSetNo(static_cast<short>(model->GetRLSetNo() + 1));
    } else {
        model->SetHalfSetNo(static_cast<short>(model->GetHalfSetNo() + 1));
    }

    model->vecPoints_Reset(false);
    // The entry is copied out before the list is cleared and then written into a single new one,
    // so that of five points only this one remains. The run's further points are then added behind
    // the back sight.
    const PointInfo first = {model->vecPoints_GetId(),
                             model->vecPoints_GetComment(),
                             model->vecPoints_GetHr(),
                             model->vecPoints_GetHzOrigin(),
                             model->vecPoints_GetVOrigin(),
                             model->vecPoints_GetReflectorName(),
                             model->vecPoints_GetZlt(),
                             true,
                             false,
                             0.0};
    model->vecPoints_Clear();
    model->vecPoints_Add();
    model->vecPoints_SetId(first.Id);
    model->vecPoints_SetComment(first.Comment);
    model->vecPoints_SetHr(first.Hr);
    model->vecPoints_SetHzOrigin(first.HzOrigin);
    model->vecPoints_SetVOrigin(first.VOrigin);
    model->vecPoints_SetReflectorName(first.ReflectorName);
    model->vecPoints_SetZlt(first.Zlt);
    model->SetPointId(first.Id);
    model->Rows.clear();

    const bool twoShots = model->GetTwoshotsflagInHalfSet();
    const bool backSightDistance = model->GetBackSightSDFlag();
    // Half sets stop after face I, while RL sets go on to face II, so Rows receives one row or
    // two. A face whose record was not stored gets no row.
    for (const FaceT face : {FaceT::FaceI, FaceT::FaceII}) {
        if (face == FaceT::FaceII && !rlSets) {
            break;
        }
        const BackSightFaceT& reading = face == FaceT::FaceI ? *backSight->faceI : *backSight->faceII;
        if (!StoreBackSightRecord(*backSight, face)) {
            continue;
        }
        MeasDataInfo row;
        row.PointId = first.Id;
        row.SetNumber = SetNumber::First;
        row.Hz = reading.hz;
        row.V = reading.v;
        row.Face = static_cast<short>(face == FaceT::FaceI ? 1 : 2);
        row.ForsightNo = BackSightNo;
        row.Hr = first.Hr;
        row.ReflectorName = first.ReflectorName;
        if (backSightDistance && (face == FaceT::FaceI || twoShots)) {
            row.SD = reading.sd;
            row.SD1 = KeptFirstDistance(*backSight, face).value_or(0.0);
        }
        model->Rows.push_back(row);
    }

    // WriteSettingsRecord reads these four values back from the model, so they are set before it
    // is called.
    model->SetMeasClass(rlSets ? MeasureClassT::RLSet : MeasureClassT::HalfSet);
    model->SetnHzSets(1);
    model->SetnVSets(1);
    model->SetnSDSets(twoShots ? 2 : 1);
    WriteSettingsRecord();
    return true;
}

bool HalfDistControllerC::StoreBackSightRecord(const StoredBackSightT& backSight, FaceT face) {
    SetsModelC* model = GetSetsModel();
    // The point list must already be rebuilt with the back sight as its current entry, or the
    // identifiers would not agree.
    Verify(backSight.id == model->vecPoints_GetId(), "strBSPointID == poSetsModel->vecPoints_GetId()");
    const bool rlSets = model->GetDistMeas() == DistMeasureT::RLSetRun;
    const bool twoShots = model->GetTwoshotsflagInHalfSet();
    BackSightCopyT copy;
    copy.face = face;
    copy.setNumber = rlSets ? SetNumber::RLSet : SetNumber::HalfSet;
    if (rlSets) {
        copy.rlSetNo = model->GetRLSetNo();
    } else {
        copy.halfSetNo = model->GetHalfSetNo();
    }
    // Face II of an RL set keeps its distance only with two shots a pointing.
    copy.withDistance = face == FaceT::FaceI || twoShots;
    copy.asBackSight = false;
    copy.firstDistance = KeptFirstDistance(backSight, face);
    // The reflector is put on a copy, since the search result is constant and serves both faces.
    StoredBackSightT stored = backSight;
    stored.reflectorName = m_BackSightReflectorName;
    stored.reflectorHeight = m_BackSightReflectorHeight;
    stored.prismConstant = m_BackSightPrismConstant;
    return StoreBackSightCopy(*this, *model, stored, copy);
}

std::optional<double> HalfDistControllerC::KeptFirstDistance(const StoredBackSightT& backSight, FaceT face) const {
    const SetsModelC* model = GetSetsModel();
    const bool rlSets = model->GetDistMeas() == DistMeasureT::RLSetRun;
    const bool keeps = model->GetMeasMode() == MeasureModeT::HzVDistance && model->GetBackSightSDFlag() &&
                       (model->GetTwoshotsflagInHalfSet() || (face == FaceT::FaceI && rlSets));
    const std::optional<BackSightFaceT>& reading = face == FaceT::FaceI ? backSight.faceI : backSight.faceII;
    return keeps && reading ? reading->firstDistance : std::nullopt;
}

void HalfDistControllerC::WriteSettingsRecord() {
    const SetsModelC* model = GetSetsModel();
    WriteRunSettings(*model, {.measureClass = model->GetMeasClass(),
                              .hzSets = model->GetnHzSets(),
                              .vSets = model->GetnVSets(),
                              .sdSets = model->GetnSDSets(),
                              .shotsNumber = static_cast<short>(model->GetnSDSets())});
}

// After an error the circle is not set and the controller stays open.
void HalfDistControllerC::OnMeasurementDone(bool error) {
    if (!error) {
        Orient();
    }
}

void HalfDistControllerC::Orient() {
    SetsModelC* model = GetSetsModel();
    SetOrientation(model->GetOrientAngle(), FetchReading());
    CloseController(Exit::Forward);
}

void HalfDistControllerC::SetOrientation(double hz, const MSR::MeasDataC& reading) {
    SetsModelC* model = GetSetsModel();
    OrientOnTarget(hz, reading);
    model->SetCurrentOrientAngle(hz);
    // The zenith angle of the back sight as face I reads it.
    const double v = model->GetCurrentOrientVAngle();
    model->SetCurrentOrientVAngle(v > GEO::Pi ? GEO::FullCircle - v : v);
}

} // namespace MRV
