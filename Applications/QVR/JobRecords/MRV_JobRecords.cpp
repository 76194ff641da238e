/*
 * Runs work on a job inside one transaction and walks the stations and observations stored there.
 * Both forms of job access, current or named, end in Run, which opens the job, commits the work or
 * drops it, and reports a database error afterwards. The walks and DeleteObservation begin no
 * transaction and catch nothing, so they are meant to be called from work that InJob runs.
 * Visitors get accessors already bound to the record of the item at hand.
 */
#include "MRV_JobRecords.h"

#include "GUI_Messages.h"
#include "HFX_Jobs.h"

namespace MRV {
namespace {

// Called once the transaction has ended. With AssertAndTrace no message appears, so the caller of
// InJob has to act on the false it gets back.
void Report(OnDbError onError, const StringC& text, UTL::SourceT where) {
    switch (onError) {
    case OnDbError::Tell:
        HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, text);
        break;
    case OnDbError::TellAndAssert:
        HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, text);
        AssertionFailed("false", where);
        break;
    case OnDbError::AssertAndTrace:
        AssertionFailed("false", where);
        UTL::Trace(UTL::TraceLevelT::Error, StringC::Format(L"DB error: %s\n", text), where);
        break;
    case OnDbError::AssertTraceAndTell:
        AssertionFailed("false", where);
        UTL::Trace(UTL::TraceLevelT::Error, StringC::Format(L"DB error: %s\n", text), where);
        HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, text);
        break;
    }
}

/// The one frame of every piece of job work: the handle, the transaction, and what the observer is told.
bool Run(const std::function<ODM::DbDatabaseC*(HFX::JobDatabaseC&)>& open, OnDbError onError, OnNoJob onNoJob,
         const JobWorkT& work, UTL::SourceT where) {
    // Declared outside the try block, so the job handle outlives the transaction and is still
    // there while the error is reported.
    HFX::JobDatabaseC handle;
    std::optional<StringC> failure;
    try {
        // Opening lies inside the try block too: a database error raised here is reported in the
        // same way as one from the work.
        ODM::DbDatabaseC* database = open(handle);
        if (database == nullptr) {
            if (onNoJob == OnNoJob::Assert) {
                AssertionFailed("false", where);
            }
            return false;
        }
        // Lives only within the try block, so an exception destroys it before the handler runs.
        // Errors other than DbErrorC also leave without End, but pass on to the caller unreported.
        ODM::DbTransactionC transaction;
        transaction.Begin();
        work(*database);
        transaction.End();
        return true;
    } catch (const ODM::DbErrorC& error) {
        // The transaction is gone by now, and what it held with it: the observer is told of a job as it was.
        failure = HFX::DbErrorTextC(error);
    }
    // Both ways through the try block return, so this point is reached only after the handler has
    // set the text.
    Report(onError, *failure, where);
    return false;
}

} // namespace

bool InJob(OnDbError onError, const JobWorkT& work, UTL::SourceT where) {
    return InJob(onError, OnNoJob::Assert, work, where);
}

bool InJob(OnDbError onError, OnNoJob onNoJob, const JobWorkT& work, UTL::SourceT where) {
    return Run([](HFX::JobDatabaseC& handle) { return handle.Open(); }, onError, onNoJob, work, where);
}

bool InJob(const HFX::JobEntryT& job, OnDbError onError, const JobWorkT& work, UTL::SourceT where) {
    return Run([&job](HFX::JobDatabaseC& handle) { return handle.OpenJob(job.info, job.device); }, onError,
               OnNoJob::Assert, work, where);
}

// The work ignores the database it is handed, since the application reference already leads to its
// record. InJob opens the current job, whichever job the application came from. If write fails
// halfway with a database error, its earlier changes are dropped as well.
bool WriteSettings(const ODM::DbApplicationRefC& application,
                   const std::function<void(DbMRVApplSettingAccessorC&)>& write, UTL::SourceT where) {
    return InJob(
        OnDbError::TellAndAssert,
        [&](ODM::DbDatabaseC&) {
            DbMRVApplSettingAccessorC settings;
            settings.SetGenericResult(application.GetGenericResult());
            write(settings);
        },
        where);
}

void ForEachStation(ODM::DbDatabaseC& database, ODM::DbApplicationSortCriterionC order,
                    const std::function<Walk(const ODM::DbApplicationRefC&, DbMRVApplSettingAccessorC&)>& visit) {
    // Given-up stations carry ApplicationType::Setup, so they do not turn up in this walk.
    const ODM::DbApplTypeFilterC stations({ApplicationType::Station});
    for (auto found = ODM::DbApplicationFinderC(database).Find(stations, order); found.IsValid(); found.Next()) {
        const ODM::DbApplicationRefC application = found.GetRef();
        DbMRVApplSettingAccessorC settings;
        settings.SetGenericResult(application.GetGenericResult());
        if (visit(application, settings) == Walk::Stop) {
            return;
        }
    }
}

ObservationT ReadObservation(const ODM::DbQVRMeasurementRefC& measurement) {
    ObservationT observation{measurement, measurement->GetPointId(), measurement->GetMeasData(), {}};
    // Bound after construction, so the constructor's trace line is not written for every
    // observation. The accessor is a view of the measurement's record, not a copy of its values.
    observation.result.SetGenericResult(measurement.GetGenericResult());
    return observation;
}

void ForEachObservation(ODM::DbDatabaseC& database, const ODM::DbApplicationRefC& station,
                        const std::function<Walk(const ObservationT&)>& visit, const PointChoiceT& choice,
                        UTL::SourceT where) {
    if (station.IsNull()) {
        return;
    }
    const ODM::DbMeasurementSetC* measurements = station->GetMeasurementSet();
    if (!Verify(measurements != nullptr, "poMeasSet != 0", where)) {
        return;
    }
    ODM::DbTechnicalPointFilterListC filters;
    // Without an identifier no filter is added, and the points are narrowed by class and station
    // only.
    if (choice.id) {
        filters.Add(ODM::DbTechPointIdFilterC{*choice.id});
    }
    filters.Add(ODM::DbTechPointCoordinateClassFilterC{choice.coordinateClass});
    filters.Add(ODM::DbTechPointApplicationFilterC{station});
    for (auto points = ODM::DbTechnicalPointC::Query(database, filters); points.IsValid(); points.Next()) {
        // Only the first hit is used; further measurements of the same point at this station are
        // not visited.
        const auto first = ODM::DbQVRMeasurementC::Query(*measurements, {points.GetRef()});
        if (!first.IsValid()) {
            continue; // the point has no observation at this station
        }
        const ODM::DbQVRMeasurementRefC measurement = first.GetRef();
        if (!Verify(!measurement.IsNull(), "!refMeas.IsNull()", where)) {
            continue;
        }
        // The visitor may have deleted the measurement and its point, so nothing but points.Next()
        // may follow the visit.
        if (visit(ReadObservation(measurement)) == Walk::Stop) {
            return;
        }
    }
}

void DeleteObservation(const ODM::DbQVRMeasurementRefC& measurement) {
    // The point can only go once nothing hangs on it.
    const ODM::DbTechnicalPointRefC point = measurement->GetTechnicalPoint();
    measurement.Delete();
    point.Delete();
}

} // namespace MRV
