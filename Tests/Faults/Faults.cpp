#include "Faults.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>

namespace Faults {

bool IsLong() {
    const char* value = std::getenv("FAULTS_LONG");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

ScratchC::ScratchC() {
    std::string folder = (std::filesystem::path(testing::TempDir()) / "faults-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder in " + testing::TempDir());
    }
    m_path = folder;
}

ScratchC::~ScratchC() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path SourceFile(const std::string& relative) { return std::filesystem::path(SOURCE_DIR) / relative; }

} // namespace Faults
