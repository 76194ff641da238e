#pragma once

#include <filesystem>

namespace HOST::Console {

class HostRunC;

/// The observer's screen in the terminal, on the real clock: first the scene, then keys until the observer quits.
/// Returns the program's status: 1 when the scene was wrong or a plug-in reported an assertion. The terminal is
/// restored on every way out, also on a signal.
int RunTerminal(const HostRunC& host, const std::filesystem::path& scene);

} // namespace HOST::Console
