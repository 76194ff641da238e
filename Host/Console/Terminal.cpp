#include "Terminal.h"

namespace HOST::Console {

int RunTerminal(const SessionC& /*session*/, const std::filesystem::path& /*scene*/) { return 1; }

} // namespace HOST::Console
