#include "Faults.h"

#include <cstdlib>
#include <string_view>

namespace Faults {

bool IsLong() {
    const char* value = std::getenv("FAULTS_LONG");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

} // namespace Faults
