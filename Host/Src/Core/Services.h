#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GUI {
class TimerC;
}

namespace HOST {

/// Reads every `ID.txt` of the folder in place of the tables read before. Throws std::runtime_error for a bad line.
void LoadTextTables(const std::filesystem::path& folder);

/// Puts the folder's own entries onto the medium: a file created or renamed in it lasts only from then on. Windows'
/// file system journals them itself.
void SyncFolder(const std::filesystem::path& folder);

using LineSinkT = std::function<void(const std::string&)>;

/// Who gets `assertion: TEXT (SOURCE:LINE)`. With none it goes to standard error.
void SetAssertionSink(LineSinkT sink);
/// Who gets the trace. With none it is dropped.
void SetTraceSink(LineSinkT sink);
void WriteTrace(const char* text);

/// The host's time, in milliseconds. It moves only when told: a script simulates it, the terminal keeps it real.
class ClockC {
public:
    static ClockC& Instance();

    /// Makes the date that of the computer's clock again.
    void Synchronise();
    long long GetNow() const { return m_now; }
    double GetDate() const;
    /// Lets time pass. No timer fires.
    void Pass(long long milliseconds) { m_now += milliseconds; }
    /// Fires the timer that is due first, if that is no later than `until`, and moves the clock up to it. Timers that
    /// are due together fire in the order they were started. One that is overdue fires once, not once for each period.
    bool FireNext(long long until);

    void StartTimer(GUI::TimerC* timer, int first, int period);
    void StopTimer(const GUI::TimerC* timer);
    /// While held (a message box is open) no timer fires and FireNext returns false; what fell due meanwhile fires once
    /// afterwards.
    void Hold(bool held) { m_held = held; }

private:
    struct RunningT {
        GUI::TimerC* timer;
        long long due;
        int period;
    };

    ClockC();

    long long m_now = 0;
    double m_dateAtZero = 0.0;
    bool m_held = false;
    std::vector<RunningT> m_timers;
};

} // namespace HOST
