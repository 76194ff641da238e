/*
 * Drives a host with seeded random input until the step count is reached or something fails. Walk
 * lays out the site, opens a job and then repeats one cycle: Look captures the screen, Step
 * chooses an action that fits it, and the assertion reports are taken and filtered. What Step
 * returns goes into a short trail of recent steps, printed when the walk fails. A watchdog thread
 * beside the loop aborts the process when a step outlasts its limit, so it must be told of each
 * step before that step starts.
 */
#include "Walker.h"

#include "Faults.h"
#include "GUI_Controller.h"
#include "Gui/Active.h"
#include "ScreenText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cxxabi.h>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>
#include <typeinfo>

namespace {

/// The site: a back sight to the north, fore sights around, and a control point that the job knows.
constexpr const char* Site = R"(station 1000.000 2000.000 51.550
target BS 1120.000 2000.000 52.100
target P1 1040.000 2030.000 51.000
target P2 990.000 2075.000 49.200
target P3 950.000 1960.000 50.300
control BS 1120.000 2000.000 52.100)";
// These names must match the target lines of Site, since the aim commands pick from here.
const std::vector<std::string> Targets = {"BS", "P1", "P2", "P3"};

/// The measuring application and the export; the host's own test plug-in is not the observer's.
constexpr std::array Applications = {17387, 14058};

/// What a field crew types when it means well.
const std::vector<std::string> Plain = {"BS",       "P1",   "P2",   "P3",    "ST1",    "0",
                                        "1",        "2",    "3",    "1.550", "0.0000", "90.0000",
                                        "180.3030", "12.5", "1013", "yes",   "no",     "K. Sato"};

/// What a tired thumb or a damaged archive brings: nothing, too much, separators of the file, format directives,
/// quotes, a way out of the folder, numbers past any range.
std::vector<std::string> Hostile() {
    // The numbers sit at limits: 2147483648 and -2147483649 are each one past the 32-bit signed
    // range, 99999999999999999999 is past 64 bits, 1e308 is near the largest double and 1e-320 is
    // below the smallest normal one. The bytes FF FE cannot occur in valid UTF-8.
    return {"",
            std::string(10000, 'x'),
            std::string(10000, '9'),
            "1,2,3",
            ",",
            "%s%s%s%n",
            "%d%x%ls",
            "\"",
            "'",
            "\"quoted\" 'too'",
            "../",
            "../../escaped",
            "../../../escaped",
            "..\\..\\escaped",
            "/",
            "1e308",
            "-1e308",
            "1e-320",
            "NaN",
            "nan",
            "inf",
            "-inf",
            "99999999999999999999",
            "-99999999999999999999",
            "2147483648",
            "-2147483649",
            "-0",
            "359.5999",
            "360.0000",
            "-0.0001",
            "1.6060",
            "0x10",
            " ",
            "\t",
            "\xE6\x97\xA5\xE6\x9C\xAC",
            "\xFF\xFE"};
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. When it fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

/// Ends the program when one step takes longer than any key may: a hang is a fault, and a test that waits for ever
/// tells nothing.
class WatchdogC {
public:
    static constexpr std::chrono::seconds Limit{60};

    WatchdogC() : m_thread([this] { Watch(); }) {}
    ~WatchdogC() {
        // The flag has to be set before the join, or Watch would never leave its loop. The join
        // can wait for one sleep of 200 ms.
        m_done = true;
        m_thread.join();
    }
    // Restarts the clock as well as the text, so the limit applies to one step. A whole replay
    // counts as one step.
    void Step(std::string what) {
        const std::lock_guard lock(m_mutex);
        m_what = std::move(what);
        m_since = std::chrono::steady_clock::now();
    }

private:
    void Watch() {
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::lock_guard lock(m_mutex);
            if (std::chrono::steady_clock::now() - m_since > Limit) {
                std::cerr << "the host hangs on: " << m_what << std::endl;
                std::abort();
            }
        }
    }

    std::atomic<bool> m_done = false;
    std::mutex m_mutex;
    std::string m_what;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
    // Declared last because members are initialised in this order: the thread starts at once and
    // reads the flag, the mutex and the time above.
    std::thread m_thread;
};

constexpr std::size_t RecentSteps = 40;
const std::vector<std::string> PlainValues = Plain;
const std::vector<std::string> HostileValues = Hostile();

} // namespace

RestlessC::LookT RestlessC::Look() {
    LookT look;
    // The lambda writes to a local by reference, so this relies on Call returning only after it
    // has run.
    Call([&look] {
        look.view = HOST::Screen::Capture();
        if (GUI::ControllerC* controller = HOST::GetActiveController()) {
            look.controller = Demangled(typeid(*controller));
        }
    });
    return look;
}

// With 36 hostile and 18 plain values, a given hostile one comes up in about 1.1% of draws and a
// given plain one in about 3.3%.
std::string RestlessC::Value() { return Chance(0.4) ? Pick(HostileValues) : Pick(PlainValues); }

std::string RestlessC::Step(const LookT& look) {
    const HOST::Screen::ViewT& view = look.view;
    if (view.box) {
        // An open box is usually answered, but 15% of these steps aim or turn the face while it
        // stays open.
        if (Chance(0.15)) {
            return Run(Chance(0.8) ? "aim " + Pick(Targets) : std::string(Chance(0.5) ? "face 1" : "face 2"));
        }
        return Run(!view.box->question ? "answer ok" : Chance(0.5) ? "answer yes" : "answer no");
    }
    if (view.application.IsEmpty()) {
        std::vector<int> ids;
        for (const auto& [id, name] : view.menu) {
            if (std::find(Applications.begin(), Applications.end(), id) != Applications.end()) {
                ids.push_back(id);
            }
        }
        if (ids.empty()) {
            ADD_FAILURE() << "a dead screen: no application and no menu";
            return "nothing to do";
        }
        if (Chance(0.05)) {
            return Run("job " + Pick(m_jobs));
        }
        // Reached only when no job was opened above, so a replay is drawn in 0.95 * 0.3 = 28.5% of
        // the steps at the menu.
        if (Chance(0.3)) {
            return Replay();
        }
        return Run((Chance(0.5) ? "start " : "command ") + std::to_string(Pick(ids)));
    }
    if (view.keys.empty()) {
        ADD_FAILURE() << "a dead screen: no key on offer in " << look.controller;
    }
    std::vector<const HOST::Screen::LineT*> editable;
    std::vector<const HOST::Screen::LineT*> lists;
    for (const HOST::Screen::LineT& line : view.lines) {
        // Lines without a caption are left out because Enter and Choose find a line by its
        // caption. The pointers refer into look, which outlives this step.
        if (line.editable && !line.caption.IsEmpty()) {
            (line.kind == HOST::Screen::LineKindT::List ? lists : editable).push_back(&line);
        }
    }
    // One roll is held against rising limits, and a branch with nothing to act on passes it down.
    // A roll of 0.10 sets a field if there is one, otherwise chooses from a list, and with neither
    // aims at a target.
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    if (roll < 0.30 && !editable.empty()) {
        const HOST::Screen::LineT& line = *Pick(editable);
        const std::string value = line.kind == HOST::Screen::LineKindT::CheckBox && Chance(0.8)
                                      ? std::string(Chance(0.5) ? "yes" : "no")
                                      : Value();
        const StringC caption = line.caption;
        Call([caption, value] { (void)HOST::Screen::Enter(caption, StringC::FromUtf8(value)); });
        // Only the record is cut to 40 characters; the host was given the whole value.
        return "set " + caption.ToUtf8() + " " + value.substr(0, 40);
    }
    if (roll < 0.38 && !lists.empty()) {
        const HOST::Screen::LineT& line = *Pick(lists);
        const int count = static_cast<int>(line.items.size());
        // Reaches past the list on purpose: with three items n runs from 0 to 4.
        const int n = std::uniform_int_distribution<int>(0, count + 1)(m_random);
        const StringC caption = line.caption;
        Call([caption, n] { (void)HOST::Screen::Choose(caption, n); });
        return "choose " + caption.ToUtf8() + " " + std::to_string(n);
    }
    if (roll < 0.50) {
        return Run("aim " + Pick(Targets));
    }
    if (roll < 0.53) {
        return Run(Chance(0.5) ? "face 1" : "face 2");
    }
    if (roll < 0.58) {
        return Run("key ESC");
    }
    if (roll < 0.60) {
        return Run("key TAB");
    }
    // Pick needs a non-empty vector, as size() - 1 would wrap round on an empty one.
    if (view.keys.empty()) {
        return Run("key ESC");
    }
    return Run("key " + std::string(HOST::Console::KeyName(Pick(view.keys).key)));
}

std::string RestlessC::Replay() {
    // The day must hold at least one line, because the range starts at 1.
    const auto length = std::uniform_int_distribution<std::size_t>(1, m_day.size())(m_random);
    const std::string job = "walk" + std::to_string(++m_replays);
    for (std::size_t line = 0; line < length; ++line) {
        // Each replay in a job of its own, so that its stations are new.
        const std::string command = m_day[line].starts_with("job ") ? "job " + job : m_day[line];
        // The first refused line ends the replay, and the walk goes on from the state reached
        // there.
        if (Try(command)) {
            return "the day up to '" + command + "', where it went otherwise";
        }
    }
    return "the day up to '" + m_day[length - 1] + "'";
}

std::string RestlessC::Run(const std::string& command) {
    // Try returns a text when a command goes wrong. Only one containing "come to rest" fails the
    // test, so this match depends on that wording.
    if (const auto wrong = Try(command); wrong && wrong->find("come to rest") != std::string::npos) {
        ADD_FAILURE() << "'" << command << "': " << *wrong;
    }
    return command;
}

void RestlessC::Walk(int seed, long steps, const std::vector<std::string>& jobs) {
    m_random.seed(static_cast<std::mt19937_64::result_type>(seed));
    m_jobs = jobs;
    Do(Site);
    Run("job " + m_jobs.front());
    WatchdogC watchdog;
    std::deque<std::string> recent;
    for (long step = 0; step < steps; ++step) {
        const LookT look = Look();
        if (!look.controller.empty()) {
            // Counts steps that began in the controller, not visits: ten steps on one page add
            // ten.
            ++m_reached[look.controller];
        }
        const auto trail = [&recent] {
            std::string lines;
            for (const std::string& line : recent) {
                lines += "  " + line + "\n";
            }
            return lines;
        };
        watchdog.Step("seed " + std::to_string(seed) + ", step " + std::to_string(step) + " in " + look.controller +
                      ", after:\n" + trail());
        // The step runs inside this expression; its record carries the controller seen before it.
        recent.push_back(look.controller + ": " + Step(look));
        if (recent.size() > RecentSteps) {
            recent.pop_front();
        }
        std::vector<std::string> reports = TakeAssertions();
        std::erase_if(reports, [this](const std::string& report) { return IsExpected(report); });
        // HasFailure also catches failures added within Step and Run, which leave no assertion
        // report.
        if (!reports.empty() || HasFailure()) {
            for (const std::string& report : reports) {
                ADD_FAILURE() << report;
            }
            ADD_FAILURE() << "seed " << seed << ", step " << step << ", after:\n" << trail() << Screen();
            break;
        }
    }
    // Question boxes take "no" and the others "ok", so both are tried and refusals ignored. Ten
    // rounds at most keep a box that reopens from holding the loop.
    for (int answered = 0; IsBoxOpen() && answered < 10; ++answered) {
        Try("answer no");
        Try("answer ok");
    }
    std::cout << "controllers reached with seed " << seed << ":\n";
    for (const auto& [name, count] : m_reached) {
        std::cout << "  " << name << " " << count << "\n";
    }
    // Nothing of the job may have been written outside the data folder.
    for (const char* name : {"escaped", "escaped.ZKT", "escaped.zkt"}) {
        // Seen from the internal folder, "../escaped" lands in the data folder and "../../escaped"
        // in its parent, so all three levels are checked.
        for (const std::filesystem::path& folder :
             {DataFolder().parent_path(), DataFolder(), DataFolder() / "internal"}) {
            EXPECT_FALSE(std::filesystem::exists(folder / name)) << folder / name;
        }
    }
}
