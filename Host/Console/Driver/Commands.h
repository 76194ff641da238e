#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace HOST::Console {

class PluginsC;

/// The words of a line: blanks part them, double quotes hold blanks, and `#` outside quotes starts a comment. Nothing
/// for a quote that isn't closed.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

/// The language of scenes and scripts, as the observer and the site speak it to the host. Commands run at once; letting
/// the clock go on afterwards is the caller's.
class CommandsC {
public:
    explicit CommandsC(const PluginsC& plugins) : m_plugins(plugins) {}

    /// Runs one line and returns what is wrong with it, having changed nothing; `screen` prints to `out`. An empty line
    /// or a comment does nothing. While a message box is open only `aim`, `face`, `screen`, `expect` and `answer` are
    /// taken.
    std::optional<std::string> Run(const std::string& line, std::ostream& out) const;

private:
    const PluginsC& m_plugins;
};

} // namespace HOST::Console
