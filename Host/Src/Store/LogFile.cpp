/*
 * Writes one trace line for each measurement of an application, in the order of the set's
 * iterator. CreateLogFile returns false without a database or when the job reports an error on the
 * way; lines written before the error stay in the trace.
 */
#include "Core/Services.h"
#include "HFX_Config.h"

bool HFX::AppConfigModelC::CreateLogFile(ODM::DbDatabaseC* database, const ODM::DbApplicationRefC& application) const {
    if (database == nullptr) {
        return false;
    }
    try {
        const StringC name = application->GetName();
        // An application without measurements writes nothing and still counts as success.
        for (auto walk = application->GetMeasurementSet()->GetIterator(); walk.IsValid(); walk.Next()) {
            const ODM::DbQVRMeasurementRefC measurement = walk.GetRef();
            const SDI::QVRMeasDataC reading = measurement->GetMeasData();
            // Radians and metres, as stored, so that the log can be checked against the job to the last digit.
            const StringC line =
                StringC::Format(L"%s %s face %d Hz %.7f V %.7f SD %.4f\n", name, measurement->GetPointId(),
                                reading.GetFace(), reading.GetHz(), reading.GetV(), reading.GetSlopeDistance());
            HOST::WriteTrace(line.ToUtf8().c_str());
        }
    } catch (const ODM::DbErrorC& error) {
        HOST::WriteTrace((std::string("DB error: ") + error.what() + "\n").c_str());
        return false;
    }
    return true;
}
