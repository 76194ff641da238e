/*
 * Turns readings into observations stored in the job, and prepares the instrument for the target
 * being read. An application record is created first and adopted by the sets model;
 * SaveMeasurement later writes each observation under the model's application. Between the two,
 * OnMeasStepResult follows the measuring steps and pairs distance shots taken on one pointing, so
 * that SaveMeasurement can store the first distance beside the reading. The pairing lives in
 * m_firstShot and m_shotsOnPointing, with the first distance and the pair flag also kept in the
 * model. The model is reached through SetsModelOf, and its users check the result for null before
 * they touch it.
 */
#include "MRV_Measurement.h"

#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "GUI_Messages.h"
#include "HFX_Texts.h"
#include "MRV_RunRecords.h"
#include "MRV_Texts.h"
#include "MSR_Instrument.h"

#include <array>
#include <cmath>

namespace MRV {
namespace {

/// Two readings further apart than this were not taken on one pointing, even with the noise of automatic aiming.
constexpr double SamePointing = GEO::ArcMinute;

/// The name that every application record of this plug-in carries.
constexpr const wchar_t* ApplicationName = L"ApplSets";

// The cast yields null when no model is set or when it is of another type. Verify reports that,
// but the null is still returned, so a caller has to test it.
SetsModelC* SetsModelOf(const RMZ::MeasurementC& measurement) {
    auto* model = dynamic_cast<SetsModelC*>(measurement.GetSurveyModel());
    Verify(model != nullptr, "0 != poSetsModel");
    return model;
}

/// Gives the application's keyed record the defaults of both its kinds.
void WriteDefaults(const ODM::DbApplicationRefC& application) {
    const ODM::DbGenericResultC record = application.GetGenericResult();
    DbMRVApplSettingAccessorC settings;
    settings.Attach(record);
    application->SetDate(GUI::GetCurrentDateTime());
    application->SetTime2(GUI::GetCurrentDateTime());
    DbMRVMeasurementResultAccessorC result;
    result.Attach(record);
}

/// Adds an application record named as all of ours are, stamped with `now`.
ODM::DbApplicationRefC AddApplication(ODM::DbDatabaseC& database, int type, double now) {
    ODM::DbApplicationRefC application = database.AddApplication(ApplicationName, ODM::ApplicationKindT::Survey, type);
    application->SetDate(now);
    application->SetTime2(now);
    application->SetStatus(ODM::ApplicationStatusT::Open);
    return application;
}

// In ReflectorTexts `name` must match the whole reflector name; in ReflectorFamilies it is only
// the beginning of one.
struct ReflectorTextT {
    const wchar_t* name;
    HFX::HostText text;
};

/// The instrument's reflector names and what the screens call them.
constexpr std::array ReflectorTexts = {
    ReflectorTextT{L"Ostrel Round Prism", HFX::HostText::RoundPrism},
    ReflectorTextT{L"Ostrel Small Prism", HFX::HostText::SmallPrism},
    ReflectorTextT{L"Ostrel Small Null", HFX::HostText::SmallNullPrism},
    ReflectorTextT{MSR::ReflectorlessName, HFX::HostText::Reflectorless},
    ReflectorTextT{L"Ostrel Foil Target", HFX::HostText::FoilTarget},
};

/// Reflector families whose names go on with a variant.
constexpr std::array ReflectorFamilies = {
    ReflectorTextT{L"Ostrel Allround", HFX::HostText::AllroundPrism},
    ReflectorTextT{L"Ostrel Small Allround", HFX::HostText::SmallAllroundPrism},
};

} // namespace

// Half sets and RL sets are stored under a fixed number of their own, whatever `set` says; the
// other classes keep the number passed in.
int SetNumberFor(MeasureClassT measureClass, int set) {
    switch (measureClass) {
    case MeasureClassT::HalfSet:
        return SetNumber::HalfSet;
    case MeasureClassT::RLSet:
        return SetNumber::RLSet;
    default:
        return set;
    }
}

MeasurementC::MeasurementC() { SetMeasHandler(CreateMeasHandler(0)); }

// Takes a SetsModelC, the type that SetsModelOf casts the base's model back to.
void MeasurementC::SetModel(SetsModelC* model) { RMZ::MeasurementC::SetModel(model); }

// Without a model the result is a default-constructed reference.
ODM::DbApplicationRefC MeasurementC::GetDbApplicationRef() const {
    const SetsModelC* model = SetsModelOf(*this);
    return model != nullptr ? model->GetDbApplicationRef() : ODM::DbApplicationRefC();
}

// Creates the record inside the job and lets `adopt` put it into the model only after InJob has
// succeeded. When the job refuses, false is returned and the model still holds its former
// application and time stamp.
bool MeasurementC::AddOwnApplication(OnDbError onError, int type, RecordsT records, const AdoptT& adopt,
                                     UTL::SourceT where) {
    SetsModelC* model = SetsModelOf(*this);
    if (model == nullptr) {
        return false;
    }
    const double now = GUI::GetCurrentDateTime();
    ODM::DbApplicationRefC created;
    const bool stored = InJob(
        onError,
        [&](ODM::DbDatabaseC& database) {
            // Assigned through the capture, so that the new reference outlives the lambda and can
            // be handed to `adopt`.
            created = AddApplication(database, type, now);
            if (records == RecordsT::Defaults) {
                WriteDefaults(created);
            }
        },
        where);
    if (!stored) {
        return false;
    }
    adopt(*model, created);
    model->SetTimeStamp(now);
    return true;
}

// Makes the new application the model's current one, notes that it was created and sets the start
// time, all of it only once the job has stored the record.
bool MeasurementC::CreateApplication() {
    return AddOwnApplication(OnDbError::AssertTraceAndTell, ApplicationType::Station, RecordsT::Defaults,
                             [](SetsModelC& model, const ODM::DbApplicationRefC& created) {
                                 model.SetDbApplicationRef(created);
                                 model.SetCreateAppDbFlag(true);
                                 model.SetStartTime(GUI::GetCurrentDateTime());
                             });
}

// The setup application is kept in a reference of its own, so the model's current application
// stays as it is. It gets no default records.
bool MeasurementC::CreateSetupApplication() {
    return AddOwnApplication(
        OnDbError::AssertTraceAndTell, ApplicationType::Setup, RecordsT::None,
        [](SetsModelC& model, const ODM::DbApplicationRefC& created) { model.SetDbApplicationRef_Setup(created); });
}

bool MeasurementC::CreateDravelApplication() {
    return AddOwnApplication(OnDbError::AssertTraceAndTell, ApplicationType::Station, RecordsT::Defaults,
                             [](SetsModelC& model, const ODM::DbApplicationRefC& created) {
                                 // Has to come before SetDbApplicationRef, which replaces the
                                 // reference that is saved here.
                                 model.SetLastDbApplicationRef(model.GetDbApplicationRef());
                                 model.SetDbApplicationRef(created);
                                 model.SetDravelDbApplicationRef(created);
                             });
}

bool MeasurementC::WriteDefaultRecords() {
    const ODM::DbApplicationRefC application = GetDbApplicationRef();
    const bool written =
        InJob(OnDbError::TellAndAssert, [&](ODM::DbDatabaseC& /*database*/) { WriteDefaults(application); });
    // The mark is set only on success; after a failure the records do not count as written.
    if (written) {
        SetRecordsWritten(true);
    }
    return written;
}

// Whole names are tried before families, and a name found in neither table is returned unchanged.
// A family matches only when something follows its prefix: "Ostrel Allround" alone comes back as
// it is, while the same name with a variant after it gets the family's text.
StringC MeasurementC::GetReflectorText(const StringC& name) {
    for (const ReflectorTextT& known : ReflectorTexts) {
        if (name == known.name) {
            return known.text;
        }
    }
    for (const ReflectorTextT& family : ReflectorFamilies) {
        const StringC prefix = family.name;
        if (name.GetLength() > prefix.GetLength() && name.Mid(0, prefix.GetLength()) == prefix) {
            return family.text;
        }
    }
    return name;
}

// The target number is one more than the count of observations stored so far: with nForsightNo at
// 0 the observation is number 1. The count moves on only in SaveMeasurement, so asking again
// before a record is stored gives the same number.
ObservationTagT MeasurementC::DescribeObservation() const {
    const SetsModelC* model = SetsModelOf(*this);
    ObservationTagT tag;
    if (model != nullptr) {
        tag.setNumber = SetNumberFor(model->GetMeasClass(), SetNumber::First);
        tag.targetNo = static_cast<short>(model->nForsightNo + 1);
    }
    return tag;
}

// Hook for derived classes, called by SaveMeasurement after the common keys are set and before the
// write; here it adds nothing.
void MeasurementC::AddRecordKeys(DbMRVMeasurementResultAccessorC& /*result*/, SetsModelC& /*model*/) {}

// Stores the model's current reading as one observation. Returns false without writing when the
// point has no identifier, when there is no model or no result, and also when the writer fails.
bool MeasurementC::SaveMeasurement() {
    if (IsPointIdEmpty()) {
        HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::EmptyPointId, L"True == IsPointIdEmpty()");
        return false;
    }
    SetsModelC* model = SetsModelOf(*this);
    if (model == nullptr || !HasResult()) {
        return false;
    }
    // Fetched once, before nForsightNo advances, so all keys of the record describe the same
    // observation.
    const ObservationTagT tag = DescribeObservation();

    ODM::DbGenericResultC record;
    // A link of 0 means there is none to carry over, and the new record is left unlinked.
    if (model->GetResultLink() != 0) {
        record.SetLink(model->GetResultLink());
    }
    DbMRVMeasurementResultAccessorC result;
    result.Attach(record);
    // The back sight flag goes only into the first observation, while nothing has been counted
    // yet.
    if (model->nForsightNo == 0) {
        result.SetbBackSight(model->GetBackSightSDFlag());
    }
    // Three cases, in this order: a typed distance wins over any shots; a complete pair is stored
    // only if the tag asks for two shots and the present reading has a distance and still lies on
    // the first shot's pointing; otherwise the record is marked as having no first distance.
    if (tag.typedDistance) {
        // A typed distance stands for the measured one, as the readers expect of a radial shot.
        MSR::MeasDataC reading = model->GetMeasData();
        reading.SetSlopeDistance(*tag.typedDistance);
        reading.SetValidity(SDI::QVRMeasDataC::DistanceValid, 0);
        model->SetMeasData(reading);
        result.SetManualDistInputFlag(true);
        result.SetbSD1(false);
        result.SetdSD1(*tag.typedDistance);
    } else if (tag.twoShots && m_shotsOnPointing == 2 && model->GetMeasData().Has(SDI::QVRMeasDataC::DistanceValid) &&
               OnFirstShotsPointing(model->GetMeasData())) {
        // The model's Sd1 is the distance of the first shot; that of the second is in the current
        // reading.
        result.SetbSD1(true);
        result.SetdSD1(model->GetSd1());
    } else {
        result.SetbSD1(false);
    }
    result.SetForsightNo(tag.targetNo);
    result.SetSetsNumber(tag.setNumber);
    result.SetMeasStatus(tag.status);
    result.SetHalfSetNo(tag.halfSetNo);
    result.SetRLSetNo(tag.rlSetNo);
    result.SetRemeasNo(tag.remeasNo);
    result.SetbIncludeHz(tag.include.HzInclude);
    result.SetbIncludeV(tag.include.VInclude);
    result.SetbIncludeSD(tag.include.SDInclude);
    result.SetstrCommentC(model->strComment);
    result.SetstrOperatorName(model->GetstrOperator());
    result.SetstrGroupC(AtmosphereGroup(*model));
    AddRecordKeys(result, *model);

    RMZ::RecordWriterC& writer = GetRecordWriter();
    writer.SetMode(RMZ::RecordWriterC::ModeT::Observation);
    HFX::SystemInfoC::SetState(writer, true);
    writer.SetApplication(model->GetDbApplicationRef());
    writer.SetDate(GUI::GetCurrentDateTime());
    model->SetResult(record);
    // A failed write returns before the count advances, so another attempt is stored under the
    // same target number.
    if (!writer.Write()) {
        return false;
    }
    // The pair is used up; without the reset, its first distance could be stored again with the
    // next observation.
    m_shotsOnPointing = 0;
    ++model->nForsightNo;
    model->SetrefLastMeasureMent(writer.GetMeasurementRef());
    return true;
}

// The horizontal difference is wrapped to at most half a circle, so a pointing across zero still
// matches: 359.995° and 0.005° differ by 0.01°, or 0.6 arc minutes, which is within the limit of
// one, not by 359.99°. Both angles must differ by less than the limit.
bool MeasurementC::OnFirstShotsPointing(const SDI::QVRMeasDataC& reading) const {
    const double hz = std::abs(std::remainder(reading.GetHz() - m_firstShot.GetHz(), GEO::FullCircle));
    return hz < SamePointing && std::abs(reading.GetV() - m_firstShot.GetV()) < SamePointing;
}

// Counts the distance shots on one pointing. The first shot sets the count to 1, a second on the
// same pointing makes it 2, and a third starts again at 1 with itself as the first. A failed step
// or any record step clears the count; other completed steps leave it alone. Returns false only
// for a step that was not done.
bool MeasurementC::OnMeasStepResult(RMZ::StepStatusT status, Step step, Step /*next*/) {
    if (status != RMZ::StepStatusT::Done || step == Step::Record) {
        m_shotsOnPointing = 0;
        return status == RMZ::StepStatusT::Done;
    }
    SetsModelC* model = SetsModelOf(*this);
    if (step != Step::Shot || model == nullptr) {
        return true;
    }
    const MSR::MeasDataC& reading = model->GetMeasData();
    if (m_shotsOnPointing == 1 && OnFirstShotsPointing(reading)) {
        m_shotsOnPointing = 2;
        model->SetTwoshotsflag(true);
    } else {
        // A shot after a complete pair, or on another pointing, starts the distances afresh.
        m_shotsOnPointing = 1;
        m_firstShot = reading;
        model->SetSd1(reading.GetSlopeDistance());
        model->SetTwoshotsflag(false);
    }
    return true;
}

// Orients the station on the current target. `direction` is converted to the circle reading for
// the face the telescope is in now. Returns false when the instrument is not ready or the setup is
// refused.
bool MeasurementC::OrientOnTarget(double direction, const MSR::MeasDataC& reading) {
    const SetsModelC* model = SetsModelOf(*this);
    if (model == nullptr || !IsReady()) {
        return false;
    }
    RMZ::StationSetupC setup;
    setup.SetMode(RMZ::StationSetupC::ModeT::KnownAzimuth);
    setup.SetBackSightPointId(model->vecPoints_GetId());
    setup.SetMeasurement(reading);
    setup.SetOrientation(CircleReadingIn(RMZ::GetCurrentFace(), direction));
    setup.SetApplicationRef(model->GetStationPoint());
    setup.SetInstrumentHeight(static_cast<float>(model->GetConfigModel()->dHi));
    return setup.Apply();
}

void MeasurementC::SetAiming(SDI::QVRMeasDataC::ZLTModeEnumT mode) {
    SetsModelC* model = SetsModelOf(*this);
    if (model == nullptr) {
        return;
    }
    MSR::FacadeC settings;
    // The present settings are read first, so that only the aiming mode differs in what is
    // applied.
    settings.Read();
    settings.SetZltMode(mode);
    model->ApplySettings(settings);
}

// The aiming error is cleared in the model before the base class closes, so it does not outlast
// this controller.
void MeasurementC::Close(int exitCode) {
    if (SetsModelC* model = SetsModelOf(*this)) {
        model->SetZltError(false);
    }
    RMZ::MeasurementC::Close(exitCode);
}

// Records the reading already there, since the only step run is Record and no new shot is taken.
// Unless the observer aimed by hand, automatic aiming is switched on again first.
void MeasurementC::RecordAfterAimingError(bool byHand) {
    SetsModelC* model = SetsModelOf(*this);
    if (model == nullptr) {
        return;
    }
    model->SetZltError(false);
    if (!byHand) {
        SetAiming(SDI::QVRMeasDataC::ZLTModeEnumT::On);
    }
    RunInPlace({Step::Record});
}

// Brings the current target's reflector, its height and its aiming mode into the instrument. With
// `reflectorlessTest`, a reflectorless target turns aiming off whatever mode the target has, and
// the target type is set to match; without it the target type is not touched.
void MeasurementC::ApplyTargetSettings(bool reflectorlessTest) {
    SetsModelC* model = SetsModelOf(*this);
    if (model == nullptr) {
        return;
    }
    MSR::FacadeC settings;
    settings.Read();
    const StringC reflector = model->vecPoints_GetReflectorName();
    settings.SetReflectorName(reflector);
    settings.SetReflectorHeight(static_cast<float>(model->vecPoints_GetHr()));
    if (reflectorlessTest && reflector == MSR::ReflectorlessName) {
        settings.SetZltMode(SDI::QVRMeasDataC::ZLTModeEnumT::Off);
        settings.SetTargetType(MSR::TargetTypeT::Reflectorless);
    } else {
        settings.SetZltMode(model->vecPoints_GetZlt());
        if (reflectorlessTest) {
            settings.SetTargetType(MSR::TargetTypeT::Reflector);
        }
    }
    model->ApplySettings(settings);
}

// An error counts as an aiming error only while the instrument's aiming state is On; otherwise
// nothing is noted and false tells the caller to treat it as something else.
bool MeasurementC::NoteAimingError() {
    SetsModelC* model = SetsModelOf(*this);
    MSR::FacadeC settings;
    settings.Read();
    if (model == nullptr || settings.GetZltState() != SDI::QVRMeasDataC::ZLTModeEnumT::On) {
        return false;
    }
    model->SetZltError(true);
    return true;
}

// Takes the present reading as the first shot and counts the pair as complete at once. A record on
// this pointing can then store its distance as the first one, whereas a further shot step would
// begin a new pair.
void MeasurementC::KeepFirstShot() {
    SetsModelC* model = SetsModelOf(*this);
    if (model == nullptr) {
        return;
    }
    m_firstShot = FetchReading();
    m_shotsOnPointing = 2;
    model->SetSd1(m_firstShot.GetSlopeDistance());
    model->SetTwoshotsflag(true);
}

// Tells the observer to measure a distance first when the reading has none, so a caller need only
// stop on false.
bool MeasurementC::HasOwnDistance(const SDI::QVRMeasDataC& reading) {
    if (reading.Has(SDI::QVRMeasDataC::DistanceValid)) {
        return true;
    }
    Tell(Text::MeasureDistanceFirst);
    return false;
}

// Ticks that arrive while Busy is set are dropped, not kept for later.
void MeasurementC::OnTick() {
    if (!Busy) {
        RMZ::MeasurementC::OnTick();
    }
}

void MeasurementC::PassToHostBase(int a, int b) { Forward(a, b); }

void MeasurementC::PassArgumentToHost(int argument) { RMZ::Dispatch(argument); }

// The facade's state is passed on before the model's reading is taken. Without a model an empty
// reading is returned.
MSR::MeasDataC MeasurementC::FetchReading() {
    SetFacadeState(MSR::FacadeC::Instance().GetStateValue());
    const SetsModelC* model = SetsModelOf(*this);
    return model != nullptr ? model->GetMeasData() : MSR::MeasDataC();
}

void MeasurementC::ReportStored(const StringC& pointId) {
    HFX::PostSystemMessage(HFX::SystemMessageT::Report, "POINT_STORED",
                           StringC::Format(HFX::HostText::PointStored, pointId));
}

} // namespace MRV
