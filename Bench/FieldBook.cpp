/*
 * Fills jobs with made-up stations and observations whose values follow from an index alone, so
 * each run yields the same data. PlaceOf turns the index into set, face and target, and Reading
 * and ResultRecord derive their numbers from that place. AddStation and AddObservation write into
 * a job they are given, while MakeJob and StoreObservation open the current job and put a
 * transaction around them.
 */
#include "FieldBook.h"

#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "HFX_Jobs.h"
#include "MRV_JobRecords.h"
#include "MSR_Instrument.h"
#include "Store/JobStore.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Bench {
namespace {

constexpr int TargetsPerStation = 25;
constexpr int Sets = 2;
constexpr int Faces = 2;
// 25 targets in 2 sets and 2 faces make 100; the callers' index range and this layout must change
// together.
static_assert(TargetsPerStation * Sets * Faces == ObservationsPerStation);

constexpr double StationHeight = 1.550;
constexpr float TargetHeight = 1.500F;
/// 1 to 5 km from the station, as a long sight across a valley may be.
constexpr double ShortestSight = 1000.0;
// Puts target 1 at 1160 m and target 25 at 5000 m.
constexpr double SightStep = 160.0;

/// The observation's place in the station's round: set, face and target, in the order the observer reads them.
struct PlaceT {
    int set;
    bool faceII;
    int target; ///< from 1; 1 is the back sight
};

PlaceT PlaceOf(int index) {
    const int perSet = TargetsPerStation * Faces;
    const int inSet = index % perSet;
    const bool faceII = inSet >= TargetsPerStation;
    // Face II goes back round the horizon.
    const int target = faceII ? perSet - inSet : inSet + 1;
    return {index / perSet % Sets + 1, faceII, target};
}

// Station 1, target 2 gives "S0001-02". Set and face are left out, so the four readings of a
// target share one identifier.
StringC PointId(int station, int target) { return StringC::Format(L"S%04d-%02d", station, target); }

// The targets are spread evenly round the horizon, 14.4° apart, all at the height of the
// instrument. Face II turns the horizontal angle by half a circle and mirrors the vertical one:
// target 25 reads 345.6° and 90° in face I, 165.6° and 270° in face II.
SDI::QVRMeasDataC Reading(const PlaceT& place) {
    const double hz = 2.0 * std::numbers::pi * (place.target - 1) / TargetsPerStation;
    const double v = std::numbers::pi / 2.0;
    SDI::QVRMeasDataC reading;
    reading.SetFace(place.faceII ? SDI::QVRMeasDataC::FaceKindT::FaceII : SDI::QVRMeasDataC::FaceKindT::FaceI);
    reading.SetHz(place.faceII ? std::fmod(hz + std::numbers::pi, 2.0 * std::numbers::pi) : hz);
    reading.SetV(place.faceII ? 2.0 * std::numbers::pi - v : v);
    reading.SetSlopeDistance(ShortestSight + SightStep * place.target);
    reading.SetValidity(SDI::QVRMeasDataC::HzValid | SDI::QVRMeasDataC::VValid | SDI::QVRMeasDataC::DistanceValid, 0);
    reading.SetReflectorName(L"Ostrel Round Prism");
    reading.SetReflectorHeight(TargetHeight);
    return reading;
}

/// The result record that the survey fills for each stored observation.
ODM::DbGenericResultC ResultRecord(const PlaceT& place) {
    ODM::DbGenericResultC record;
    MRV::DbMRVMeasurementResultAccessorC result;
    result.Attach(record);
    // Set for target 1 alone, since the flag is read only on the back sight's record.
    if (place.target == 1) {
        result.SetbBackSight(true);
    }
    result.SetbSD1(true);
    // The first shot lies 1 mm above the reading's slope distance, 1160.001 against 1160 for
    // target 1, so the two can be told apart.
    result.SetdSD1(ShortestSight + SightStep * place.target + 0.001);
    result.SetForsightNo(static_cast<short>(place.target));
    result.SetSetsNumber(place.set);
    result.SetMeasStatus(MRV::MeasureStatusT::Observed);
    result.SetbIncludeHz(true);
    result.SetbIncludeV(true);
    result.SetbIncludeSD(true);
    result.SetstrCommentC(L"");
    result.SetstrOperatorName(L"K. Sato");
    // Has the form that GroupCText writes: fine, calm, 20.0 °C, 1013.0 hPa and 5.0 ppm.
    result.SetstrGroupC(L"1,1,20.0,1013.0,5.0");
    return record;
}

void AddObservation(ODM::DbDatabaseC& job, const ODM::DbApplicationRefC& station, int stationNumber, int index) {
    const PlaceT place = PlaceOf(index);
    job.AddMeasurement(station, PointId(stationNumber, place.target), Reading(place), ResultRecord(place),
                       GEO::MakeDate({2026, 4, 19, 9, 0, 0}));
}

// The handle belongs to the caller and must outlive the use of the returned reference. A missing
// job throws, so callers need no null check.
ODM::DbDatabaseC& CurrentJob(HFX::JobDatabaseC& handle) {
    ODM::DbDatabaseC* job = handle.Open();
    if (job == nullptr) {
        throw std::runtime_error("no current job");
    }
    return *job;
}

} // namespace

// Begins no transaction of its own; MakeJob calls it within one.
ODM::DbApplicationRefC AddStation(ODM::DbDatabaseC& job, int station) {
    ODM::DbApplicationRefC application =
        job.AddApplication(L"ApplSets", ODM::ApplicationKindT::Survey, MRV::ApplicationType::Station);
    application->SetDate(GEO::MakeDate({2026, 4, 19, 8, 0, 0}));
    MRV::DbMRVApplSettingAccessorC settings;
    settings.Attach(application.GetGenericResult());
    settings.SetJobName(job.GetInfo().GetName());
    settings.SetOperator(L"K. Sato");
    settings.SetStationID(StringC::Format(L"S%04d", station));
    // Built by the same PointId as the observations, so the names match the stored points as long
    // as AddObservation gets the same station number.
    settings.SetBackSightName(PointId(station, 1));
    settings.SetForSightName(PointId(station, 2));
    settings.SetStationHeight(StationHeight);
    settings.SetMeasClass(MRV::MeasureClassT::Class1);
    settings.SetMeasMode(MRV::MeasureModeT::HzVDistance);
    settings.SetHzSets(Sets);
    settings.SetVSets(Sets);
    settings.SetSDSets(Sets);
    // Counts all 25 targets, the back sight included.
    settings.SetForsightPtNum(static_cast<short>(TargetsPerStation));
    settings.SetStartTime(GEO::MakeDate({2026, 4, 19, 8, 5, 0}));
    settings.SetEndTime(GEO::MakeDate({2026, 4, 19, 9, 10, 0}));
    return application;
}

// Commits one observation in a transaction of its own. Its identifier uses station number 0, as in
// "S0000-01", whatever station is passed, which keeps it apart from the points of MakeJob, whose
// stations count from 1.
void StoreObservation(const ODM::DbApplicationRefC& station, int index) {
    HFX::JobDatabaseC handle;
    ODM::DbDatabaseC& job = CurrentJob(handle);
    ODM::DbTransactionC transaction;
    transaction.Begin();
    AddObservation(job, station, 0, index);
    transaction.End();
}

void MakeJob(const StringC& name, int stations) {
    HFX::JobDatabaseC handle;
    // Must come before CurrentJob, which opens whichever job is selected at that moment.
    HOST::JobStore::SelectJob(name);
    ODM::DbDatabaseC& job = CurrentJob(handle);
    ODM::DbTransactionC transaction;
    // One transaction spans all stations, so an exception before End leaves none of them half
    // stored. Three stations mean 300 observations in it.
    transaction.Begin();
    for (int station = 1; station <= stations; ++station) {
        const ODM::DbApplicationRefC application = AddStation(job, station);
        for (int index = 0; index < ObservationsPerStation; ++index) {
            AddObservation(job, application, station, index);
        }
    }
    transaction.End();
}

} // namespace Bench
