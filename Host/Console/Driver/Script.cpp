#include "Script.h"

#include "Clock.h"
#include "Core/Services.h"
#include "HostRun.h"
#include "ScreenText.h"

namespace HOST::Console {

ScriptReaderC::ScriptReaderC(const HostRunC& host, std::ostream& out, std::ostream& errors)
    : m_commands(host.GetPlugins()), m_out(out), m_errors(errors) {
    SetAssertionSink([this](const std::string& report) {
        m_errors << report << std::endl;
        m_failed = true;
    });
    Screen::SetModalLoop([this] { RunModalLoop(); });
}

ScriptReaderC::~ScriptReaderC() {
    Screen::SetModalLoop({});
    SetAssertionSink({});
}

bool ScriptReaderC::Run(std::istream& in, const std::string& name) {
    m_source = {&in, name};
    m_stopped = false;
    while (RunNextLine()) {
    }
    m_source = {nullptr, {}};
    return !m_stopped;
}

bool ScriptReaderC::RunNextLine() {
    std::string line;
    if (m_stopped || m_source.in == nullptr || !std::getline(*m_source.in, line)) {
        return false;
    }
    ++m_source.line;
    std::optional<std::string> wrong = m_commands.Run(line, m_out);
    // Inside a box the plug-in's callback is still on the stack: the clock goes on once the box is answered.
    if (!wrong && m_modalDepth == 0) {
        Screen::AfterEvent();
        wrong = Settle();
    }
    m_out.flush();
    if (wrong) {
        m_errors << m_source.name << ':' << m_source.line << ": " << *wrong << std::endl;
        m_failed = m_stopped = true;
        return false;
    }
    return true;
}

void ScriptReaderC::RunModalLoop() {
    ++m_modalDepth;
    while (Screen::IsBoxOpen() && RunNextLine()) {
    }
    if (const auto box = Screen::Capture().box) {
        // The script has ended with the box open: the plug-in's callback unwinds as when the host shuts down.
        Screen::Answer(box->question ? GUI::Answer::No : GUI::Answer::Yes);
    }
    --m_modalDepth;
}

} // namespace HOST::Console
