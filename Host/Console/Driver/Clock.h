#pragma once

#include <optional>
#include <string>

// The simulated clock of scripts and tests: time moves only by what the instrument and the plug-ins have to do, so the
// same script gives the same readings and the same time stamps, however fast the computer is.
namespace HOST::Console {

/// After a command: fires the timers, each one an event, until the instrument is idle and one more second has passed
/// with it idle. What is wrong when it never comes to rest.
std::optional<std::string> Settle();

/// Fires the timers until the shown controller's program is at work, or for one second at most: a key given next
/// comes in mid-program.
void RunUntilMeasuring();

} // namespace HOST::Console
