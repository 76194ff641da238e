#pragma once

#include "Commands.h"

#include <istream>
#include <ostream>
#include <string>

namespace HOST::Console {

class HostRunC;

/// Runs scenes and scripts on the simulated clock. After each command the host runs until the instrument has been idle
/// for a second. A box that a plug-in opens takes the next lines of the same script until one answers it.
class ScriptReaderC {
public:
    /// Answers go to `out`, flushed after each line; errors and assertion reports to `errors`. Takes the assertion
    /// sink and the modal loop of the screen until it is destroyed.
    ScriptReaderC(const HostRunC& host, std::ostream& out, std::ostream& errors);
    ScriptReaderC(const ScriptReaderC&) = delete;
    ScriptReaderC& operator=(const ScriptReaderC&) = delete;
    ~ScriptReaderC();

    /// Reads the lines to the end, or to the first that is wrong: that one is reported as `NAME:LINE: what is wrong`.
    /// At the end a box that is still open is answered with No (OK for a notice). False after an error.
    bool Run(std::istream& in, const std::string& name);
    /// Whether there has been an error or an assertion report.
    bool HasFailed() const { return m_failed; }

private:
    struct SourceT {
        std::istream* in;
        std::string name;
        int line = 0;
    };

    /// Runs the next line; false at the end or after an error.
    bool RunNextLine();
    void RunModalLoop();

    CommandsC m_commands;
    std::ostream& m_out;
    std::ostream& m_errors;
    SourceT m_source{nullptr, {}};
    int m_modalDepth = 0;
    bool m_stopped = false;
    bool m_failed = false;
};

} // namespace HOST::Console
