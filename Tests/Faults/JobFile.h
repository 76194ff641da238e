#pragma once

#include <filesystem>
#include <set>
#include <string>

/// A job file read as the storage holds it, past the host: what a second look at the card would find.
namespace Faults {

struct JobFileT {
    /// SQLite's own verdict on the file: "ok" when it is sound.
    std::string integrity;
    /// Observations with only a part stored: a measurement without its result record, or an observation's point
    /// without its measurement.
    int halves = 0;
    /// The identifiers of the points observed.
    std::set<std::string> observed;
    /// Each observation as it is stored, its point and readings and result record, and each application by its
    /// number and name: what must not change once stored.
    std::set<std::string> rows;
};

/// Reads the job without changing it; a file that SQLite can't read gives its message as the verdict.
JobFileT ReadJobFile(const std::filesystem::path& file);

/// The job file of this name in the current device of a data folder.
std::filesystem::path JobPath(const std::filesystem::path& data, const std::string& name);

} // namespace Faults
