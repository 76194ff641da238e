/*
 * Gives the fault tests their run length, a scratch folder and the day's commands. The script is
 * found under SOURCE_DIR, which the build must define.
 */
#include "Faults.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>

namespace Faults {

bool IsLong() {
    const char* value = std::getenv("FAULTS_LONG");
    return value != nullptr && !std::string_view(value).empty() && std::string_view(value) != "0";
}

ScratchC::ScratchC() {
    std::string folder = (std::filesystem::path(testing::TempDir()) / "faults-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real name
    // only afterwards.
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder in " + testing::TempDir());
    }
    m_path = folder;
}

ScratchC::~ScratchC() {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path SourceFile(const std::string& relative) { return std::filesystem::path(SOURCE_DIR) / relative; }

std::filesystem::path DayScript() { return SourceFile("Tests/Faults/day.script"); }

std::vector<std::string> ReadDay() {
    // A script that can't be opened gives an empty list, not an error.
    std::ifstream in(DayScript());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#' && line != "screen") {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace Faults
