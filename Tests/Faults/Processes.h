#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

/// fieldhost as the observer starts it: its own process, on a data folder, a script and nothing else.
namespace Faults {

struct RunT {
    bool finished = false; ///< ended by itself, not cut
    int status = -1;       ///< its exit status, when it finished
    std::string out;       ///< what it wrote to standard output, up to the cut
    std::string errors;
};

/// Runs fieldhost on the script and cuts its power, with no chance to clean up, after `cut` unless it ends before.
RunT RunFieldhost(const std::filesystem::path& data, const std::filesystem::path& script,
                  std::chrono::microseconds cut = std::chrono::hours(1));

/// The identifiers that the status line of the printed screens reported as stored ("Point X stored").
std::vector<std::string> ReportedStored(const std::string& out);

/// The day takes back the points whose names begin with X: once reported stored, they may be gone.
inline bool IsTakenBack(const std::string& id) { return id.starts_with('X'); }

/// The points that the day stores and keeps.
inline constexpr std::size_t KeptInADay = 11;

} // namespace Faults
