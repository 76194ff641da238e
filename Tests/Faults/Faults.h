#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// What the fault tests share.
namespace Faults {

/// True when FAULTS_LONG is set to anything but 0: the long form, with hundreds of power cuts and a million keys.
bool IsLong();

/// A folder of its own for one test, removed with everything in it at the end.
class ScratchC {
public:
    ScratchC();
    ~ScratchC();
    ScratchC(const ScratchC&) = delete;
    ScratchC& operator=(const ScratchC&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// A file of the source tree, as the build put it: the day's script, the examples.
std::filesystem::path SourceFile(const std::string& relative);

/// The script of a full day in the field, which every fault test replays.
std::filesystem::path DayScript();
/// Its commands, without comments, blank lines and `screen`.
std::vector<std::string> ReadDay();

} // namespace Faults
