#pragma once

#include "ODM_Database.h"

#include <memory>
#include <vector>

namespace HFX {

class AppSystemInfoC {
public:
    enum class eDevicesT { Internal = 0, Card = 1 };

    static eDevicesT GetCurrentDevice();
    /// The folder of the device's jobs; it ends in "job/". Empty for a device that isn't there: the internal memory
    /// always is, once the host has its data folder; a card when its folder is.
    static StringC GetDevicePath(eDevicesT device);
};

struct JobEntryT {
    ODM::DbDatabaseInfoC info;
    AppSystemInfoC::eDevicesT device = AppSystemInfoC::eDevicesT::Internal;
};

/// The jobs of all devices, by device and name.
std::vector<JobEntryT> ListJobs();

/// Holds a job open. References into it stay good after the handle is gone.
class JobDatabaseC {
public:
    /// The current job, or null when there is none.
    ODM::DbDatabaseC* Open();
    /// Any job. Throws ODM::DbErrorC, and leaves the file untouched, when it is missing, no job or of a newer schema.
    ODM::DbDatabaseC* OpenJob(const ODM::DbDatabaseInfoC& info, AppSystemInfoC::eDevicesT device);

    /// Of the job that was opened; an empty name when none was.
    ODM::DbDatabaseInfoC GetDatabaseInfo() const;
    AppSystemInfoC::eDevicesT GetDevice() const;

private:
    std::shared_ptr<HOST::Store::JobC> m_job;
    AppSystemInfoC::eDevicesT m_device = AppSystemInfoC::eDevicesT::Internal;
};

/// What the observer is told about a database error.
class DbErrorTextC : public StringC {
public:
    explicit DbErrorTextC(const ODM::DbErrorC& error);
};

/// Null when the job has no point of that identifier.
ODM::DbPointRefC FindPointById(ODM::DbDatabaseC& database, const StringC& id);

} // namespace HFX
