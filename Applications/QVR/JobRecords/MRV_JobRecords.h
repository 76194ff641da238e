#pragma once

#include "MRV_DbApplSettingAccessor.h"
#include "MRV_DbMeasurementResultAccessor.h"
#include "MRV_Types.h"
#include "ODM_Database.h"
#include "UTL_Diagnostics.h"

#include <functional>

// How both plug-ins get at the records of a job.

namespace HFX {
struct JobEntryT;
}

namespace MRV {

enum class OnDbError {
    Tell,               ///< message 7777 with the error's text
    TellAndAssert,      ///< the same, then the assertion "false"
    AssertAndTrace,     ///< the assertion "false" and a line of trace; the caller tells the observer
    AssertTraceAndTell, ///< the assertion and the trace, then message 7777 with the error's text
};

/// What a missing job is: a fault of the caller, reported as the assertion "false", or a plain "nothing done".
enum class OnNoJob { Assert, Quiet };

using JobWorkT = std::function<void(ODM::DbDatabaseC&)>;

/// Does the work in one transaction on the current job. True when all of it is lasting (inside an outer transaction:
/// when that ends); false, with none of it kept, after a database error or when there is no job. The transaction is
/// rolled back before the observer is told. No current job is reported as the assertion "false".
bool InJob(OnDbError onError, const JobWorkT& work, UTL::SourceT where = UTL::SourceT::Here());
/// The same, saying what a missing job is.
bool InJob(OnDbError onError, OnNoJob onNoJob, const JobWorkT& work, UTL::SourceT where = UTL::SourceT::Here());
/// The same on any job.
bool InJob(const HFX::JobEntryT& job, OnDbError onError, const JobWorkT& work,
           UTL::SourceT where = UTL::SourceT::Here());

/// Changes the application's settings record in one transaction, with OnDbError::TellAndAssert.
bool WriteSettings(const ODM::DbApplicationRefC& application,
                   const std::function<void(DbMRVApplSettingAccessorC&)>& write,
                   UTL::SourceT where = UTL::SourceT::Here());

enum class Walk { On, Stop };

/// Visits the applications of type 17387 with their settings records. Database errors go to the caller.
void ForEachStation(ODM::DbDatabaseC& database, ODM::DbApplicationSortCriterionC order,
                    const std::function<Walk(const ODM::DbApplicationRefC&, DbMRVApplSettingAccessorC&)>& visit);

/// A stored observation.
struct ObservationT {
    ODM::DbQVRMeasurementRefC ref;
    StringC pointId;
    SDI::QVRMeasDataC reading;
    DbMRVMeasurementResultAccessorC result;
};

/// Reads the observation that the reference names.
ObservationT ReadObservation(const ODM::DbQVRMeasurementRefC& measurement);

/// Which of a station's points a walk takes.
struct PointChoiceT {
    SDI::CoordinateClassT coordinateClass = SDI::CoordinateClassT::Measured;
    /// None for every identifier.
    std::optional<StringC> id = std::nullopt;
};

/// Visits the first measurement of each of the station's points in storing order; none for a null station. The visitor
/// may delete its observation. A point whose measurement can't be had is reported as "!refMeas.IsNull()" at `where`
/// and passed over. Database errors go to the caller.
void ForEachObservation(ODM::DbDatabaseC& database, const ODM::DbApplicationRefC& station,
                        const std::function<Walk(const ObservationT&)>& visit, const PointChoiceT& choice = {},
                        UTL::SourceT where = UTL::SourceT::Here());

/// Deletes the measurement, then its technical point.
void DeleteObservation(const ODM::DbQVRMeasurementRefC& measurement);

} // namespace MRV
