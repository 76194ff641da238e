/*
 * Reads the station set-ups of the configured job, oldest first, and hands each to the writer
 * together with its observations. WriteJob calls the writer in a fixed order: Begin, one
 * WriteSetup for each set-up, End. ReadSetup and ReadRecord turn the database's accessors into the
 * plain structures the writer takes. The set-up in progress and its records are kept outside the
 * database callback, so that they can still be written when InJob reports an error.
 */
#include "ZKT_DataExportJob.h"

#include "GEO_Dates.h"
#include "MRV_JobRecords.h"
#include "UTL_Diagnostics.h"

#include <optional>

namespace ZKT {
namespace {

// The type comes from the caller, which has it from the application record and not from the
// settings. The date is that of the start time, so a station measured past midnight carries the
// day it began.
SetupT ReadSetup(int type, const MRV::DbMRVApplSettingAccessorC& settings, const ConfigModelC& config) {
    SetupT setup;
    setup.type = type;
    setup.backSight = settings.GetBackSightName();
    setup.foreSight = settings.GetForSightName();
    setup.observer = settings.GetOperator();
    setup.date = config.ConvertDataTime(settings.GetStartTime());
    setup.measureClass = settings.GetMeasClass();
    setup.mode = settings.GetMeasMode();
    setup.hzSets = settings.GetHzSets();
    setup.vSets = settings.GetVSets();
    setup.distanceSets = settings.GetSDSets();
    setup.shots = settings.GetShotsNumber();
    setup.targets = settings.GetForsightPtNum();
    setup.stationId = settings.GetStationID();
    setup.comment = settings.GetStationComent();
    setup.instrumentHeight = settings.GetStationHeight();
    setup.stationOffset = settings.GetStationOffset();
    setup.startTime = CutTime(GUI::DateTimeToText(settings.GetStartTime(), GUI::DateFormatT::Time));
    setup.endTime = CutTime(GUI::DateTimeToText(settings.GetEndTime(), GUI::DateFormatT::Time));
    return setup;
}

// The point id and the reading come from the observation itself, the rest from its result. Records
// are used after the walk has moved on, and after an error even once InJob has returned, so a
// field added here must not refer back to the observation.
RecordT ReadRecord(const MRV::ObservationT& observation) {
    const MRV::DbMRVMeasurementResultAccessorC& result = observation.result;
    RecordT record;
    record.pointId = observation.pointId;
    record.group = result.GetstrGroupC();
    record.observer = result.GetstrOperatorName();
    record.basicMatterB = result.GetbBasicMatterB();
    record.basicMatterC = result.GetbBasicMatterC();
    record.setNumber = result.GetSetsNumber();
    record.code = result.GetstrCommentC();
    record.hasFirstDistance = result.GetbSD1();
    record.firstDistance = result.GetdSD1();
    record.targetNumber = result.GetForsightNo();
    record.backSightDistance = result.GetbBackSight();
    record.status = result.GetMeasStatus();
    record.remeasureNumber = result.GetRemeasNo();
    record.halfSetNumber = result.GetHalfSetNo();
    record.typedDistance = result.GetManualDistInputFlag();
    record.reading = observation.reading;
    return record;
}

} // namespace

bool WriteJob(const ConfigModelC& config, FileWriterC& writer, UTL::SourceT where) {
    writer.Begin();
    // The set-up being read, so that what was read of it still goes out after a database error.
    std::optional<SetupT> setup;
    std::vector<RecordT> records;
    const bool read = MRV::InJob(
        config.GetJob(), MRV::OnDbError::Tell,
        [&](ODM::DbDatabaseC& database) {
            const ODM::DbApplTypeFilterC types({MRV::ApplicationType::OtherSets, MRV::ApplicationType::Station});
            for (auto found =
                     ODM::DbApplicationFinderC(database).Find(types, ODM::DbApplicationSortCriterionC::OldestFirst);
                 found.IsValid(); found.Next()) {
                const ODM::DbApplicationRefC application = found.GetRef();
                if (application.IsNull()) {
                    AssertionFailed("false", where);
                    break;
                }
                const int type = application->GetType();
                MRV::DbMRVApplSettingAccessorC settings;
                settings.SetGenericResult(application.GetGenericResult());
                // Filled only once ReadSetup has returned: should that fail, setup is still empty
                // and no half-read set-up goes out. The records must be cleared before the walk,
                // or the points of the previous station would be written under this one.
                setup = ReadSetup(type, settings, config);
                records.clear();
                // Other programs' sets keep their observations in class 32, this plug-in's stations in class 33.
                const MRV::PointChoiceT points{type == MRV::ApplicationType::Station
                                                   ? SDI::CoordinateClassT::MeasuredInSetup
                                                   : SDI::CoordinateClassT::Measured};
                MRV::ForEachObservation(
                    database, application,
                    [&](const MRV::ObservationT& observation) {
                        records.push_back(ReadRecord(observation));
                        return MRV::Walk::On;
                    },
                    points, where);
                writer.WriteSetup(*setup, records);
                // Marks the set-up as written. If the error comes while moving on to the next one,
                // the block after InJob finds nothing and does not write this station twice.
                setup.reset();
            }
        },
        where);
    // With an error among the points of the third station, the first two are already written, and
    // the third goes out here with the points read so far.
    if (!read && setup) {
        writer.WriteSetup(*setup, records);
    }
    // Runs after an error too, so the lines end alike in both cases and only the returned value
    // tells the caller whether the job was read to its end.
    writer.End();
    return read;
}

} // namespace ZKT
