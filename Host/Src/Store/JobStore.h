#pragma once

#include "SDI_Records.h"

#include <filesystem>
#include <optional>

/// What the drivers do with jobs. Failures are ODM::DbErrorC, and change nothing.
namespace HOST::JobStore {

/// Puts the devices into this folder, with no job current. Creates nothing yet.
void Open(const std::filesystem::path& dataFolder);
/// The folder given to Open: the devices, `config/` for the archives.
const std::filesystem::path& GetDataFolder();
/// Closes every job.
void Close();

/// Makes this job of the current device the current one, creating it if need be. Refuses a name that could lead out of
/// the folder, a file that is no job, and a job of a newer schema. The job is kept in `config/job` as the one to go on
/// with at the next start.
void SelectJob(const StringC& name);
/// The job that was current when the host last ran on this folder; none the first time, when it can't be read, and
/// when that job is no longer on the device.
std::optional<StringC> GetKeptJob();
void AddControlPoint(const StringC& id, const SDI::PositionC& position);

/// The SQLite VFS that jobs opened from now on go through; null for the platform's own. A test registers one of its
/// own to make the storage fail.
void SetVfs(const char* name);

} // namespace HOST::JobStore
