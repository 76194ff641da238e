// fieldhost in a terminal of its own, worked by keys as the observer works it.

#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace Status {
enum : int { Done = 0 };
}

/// What xterm is told at the end, to give the shell its own screen back.
constexpr const char* LeaveScreen = "\x1b[?1049l";
constexpr const char* F1 = "\x1bOP";
constexpr const char* ShiftF6 = "\x1b[17;2~";

constexpr const char* F3 = "\x1bOR";
constexpr const char* F4 = "\x1bOS";
constexpr const char* Down = "\x1bOB";

/// fieldhost on a pseudo-terminal that acts as an xterm, after a scene.
class TerminalC {
public:
    explicit TerminalC(const std::filesystem::path& folder, const std::string& scene = "target P1 30 40 3\n",
                       unsigned short rows = 30, unsigned short columns = 100) {
        const std::filesystem::path sceneFile = folder / "site.scene";
        std::ofstream(sceneFile) << scene;
        winsize size{rows, columns, 0, 0};
        m_process = forkpty(&m_terminal, nullptr, nullptr, &size);
        if (m_process == 0) {
            setenv("TERM", "xterm", 1);
            setenv("LANG", "C.UTF-8", 1);
            const std::string data = (folder / "data").string();
            execl(FIELDHOST, FIELDHOST, "--data", data.c_str(), "--scene", sceneFile.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TerminalC() {
        if (m_process > 0) {
            kill(m_process, SIGKILL);
            waitpid(m_process, nullptr, 0);
        }
        close(m_terminal);
    }

    void Press(const std::string& keys) const {
        ASSERT_EQ(write(m_terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    /// Reads what the program draws until the text has come; false when it doesn't come within a minute. The terminal
    /// sends only what changes, so the text is best a word that comes where the screen was blank or other.
    bool AwaitText(const std::string& text) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_drawn.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > giveUp || !ReadSome()) {
                return false;
            }
        }
        m_drawn.erase(0, m_drawn.find(text) + text.size());
        return true;
    }
    /// Reads until the program has drawn nothing for half a second: the screen then stands as the observer sees it.
    void AwaitQuiet() {
        pollfd ready{m_terminal, POLLIN, 0};
        constexpr int Quiet = 500;
        while (poll(&ready, 1, Quiet) == 1 && ReadSome()) {
        }
    }
    /// Waits for the program to end, and returns its status as a shell reports it.
    int End() {
        while (ReadSome()) {
        }
        int status = 0;
        waitpid(std::exchange(m_process, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t GetProcess() const { return m_process; }
    const std::string& GetDrawn() const { return m_drawn; }

private:
    bool ReadSome() {
        constexpr int Patience = 1000;
        pollfd ready{m_terminal, POLLIN, 0};
        if (poll(&ready, 1, Patience) != 1) {
            return waitpid(m_process, nullptr, WNOHANG) == 0;
        }
        char buffer[4096];
        const ssize_t count = read(m_terminal, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_drawn.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    int m_terminal = -1;
    pid_t m_process = -1;
    std::string m_drawn;
};

class TerminalTest : public TestFolderTest {
protected:
    TerminalTest() : TestFolderTest("terminal") {}

    /// What the job of the data folder holds, as the test plug-in reads it back in a second fieldhost; empty when that
    /// run fails.
    std::string StoredReadings() const {
        const std::filesystem::path script = m_folder / "script";
        std::ofstream(script) << "start 999\nscreen\n";
        const std::filesystem::path out = m_folder / "out.txt";
        const std::string command = std::string(FIELDHOST) + " --data " + (m_folder / "data").string() + " --script " +
                                    script.string() + " >" + out.string();
        if (std::system(command.c_str()) != 0) {
            return {};
        }
        std::ifstream printed(out);
        return {std::istreambuf_iterator<char>(printed), {}};
    }

    /// From the menu into the measuring screen, aimed by "t" at the next target, where F1 stores a reading.
    static void StoreAReading(TerminalC& terminal) {
        ASSERT_TRUE(terminal.AwaitText("Applications"));
        terminal.Press("\r");
        ASSERT_TRUE(terminal.AwaitText("Measure"));
        terminal.Press("t");
        terminal.Press(F1);
        ASSERT_TRUE(terminal.AwaitText("stored"));
    }
};

TEST_F(TerminalTest, TheObserverMeasuresByKeysAndTheTerminalIsRestoredAtTheEnd) {
    TerminalC terminal(m_folder);
    ASSERT_NO_FATAL_FAILURE(StoreAReading(terminal));
    terminal.Press("\r");
    terminal.Press(ShiftF6);
    ASSERT_TRUE(terminal.AwaitText("Applications"));
    // Esc in the menu ends the program.
    terminal.Press("\x1b");
    EXPECT_EQ(terminal.End(), Status::Done);
    EXPECT_THAT(terminal.GetDrawn(), testing::HasSubstr(LeaveScreen));

    // The job holds what the keys measured.
    EXPECT_THAT(StoredReadings(), testing::HasSubstr("\n2 readings\n"));
}

TEST_F(TerminalTest, TypingReplacesTheMarkedValueAndTheInstrumentSaysWhatItIsDoingOn80Columns) {
    TerminalC terminal(m_folder, "target P1 30 40 3\n", 24, 80);
    ASSERT_TRUE(terminal.AwaitText("Applications"));
    terminal.Press("\r");
    ASSERT_TRUE(terminal.AwaitText("Prism"));
    // The whole help line, in the 80 columns that the screen is drawn for.
    EXPECT_TRUE(terminal.AwaitText("F1-6 Shift+F1-6 (Alt+1-6 F7-12) Esc Tab arrows Enter | : command | t next prism"));
    // Enter on "Point: P1" marks P1; what is typed takes its place.
    terminal.Press("\r");
    terminal.Press("P2\r");
    terminal.Press("t");
    terminal.Press(F1);
    EXPECT_TRUE(terminal.AwaitText("Measuring the distance"));
    ASSERT_TRUE(terminal.AwaitText("stored in both faces"));
    terminal.Press("\r");
    terminal.Press(ShiftF6);
    ASSERT_TRUE(terminal.AwaitText("Applications"));
    terminal.Press("\x1b");
    EXPECT_EQ(terminal.End(), Status::Done);

    const std::string job = StoredReadings();
    EXPECT_THAT(job, testing::HasSubstr("\nP2 face 1: "));
    EXPECT_THAT(job, testing::HasSubstr("\nP2 face 2: "));
}

TEST_F(TerminalTest, ASignalShutsTheHostDownAndRestoresTheTerminalAlsoWithABoxOpen) {
    TerminalC terminal(m_folder);
    ASSERT_NO_FATAL_FAILURE(StoreAReading(terminal));
    kill(terminal.GetProcess(), SIGTERM);
    EXPECT_EQ(terminal.End(), 128 + SIGTERM);
    EXPECT_THAT(terminal.GetDrawn(), testing::HasSubstr(LeaveScreen));
}

TEST_F(TerminalTest, ATableLinesUpItsColumnsAndAPageLongerThanTheScreenScrolls) {
    // Two sets of four targets stored, and the station finished: 16 raw directions, on a page of 11 rows.
    std::ifstream example(std::filesystem::path(SOURCE_DIR) / "Examples" / "sets.script");
    std::string scene(std::istreambuf_iterator<char>(example), {});
    scene += "key F1\nanswer ok\n";
    TerminalC terminal(m_folder, scene, 16);
    ASSERT_TRUE(terminal.AwaitText("Station ID"));
    terminal.Press("\x1b");
    ASSERT_TRUE(terminal.AwaitText("Last settings"));
    terminal.Press(F4);
    ASSERT_TRUE(terminal.AwaitText("Measured data"));
    terminal.Press(F1);
    // The table's columns line up under their titles, "Target" and "Height".
    ASSERT_TRUE(terminal.AwaitText("Targets"));
    EXPECT_TRUE(terminal.AwaitText("1 BS    0.000 m"));
    terminal.Press(F3);
    ASSERT_TRUE(terminal.AwaitText("L2003"));
    // The last reading of set 2 lies below the page until the arrows bring it up.
    EXPECT_THAT(terminal.GetDrawn(), testing::Not(testing::HasSubstr("R2001")));
    for (int row = 0; row < 5; ++row) {
        terminal.Press(Down);
    }
    EXPECT_TRUE(terminal.AwaitText("R2001"));
}

TEST_F(TerminalTest, TheMapsLegendLongerThanTheScreenScrolls) {
    // A first round of twelve targets, then the radial shots: on their map page the legend names every target, one a
    // row, more than 80x24 holds. The last of them, LAST, lies 25 m due east at the height of the axis.
    std::ostringstream scene;
    std::ostringstream round;
    scene << "station 1000 2000 51.55\ntarget BS 1120 2000 52.1\ntarget LAST 1000 2025 51.55\n";
    round << "start 17387\nset \"Station ID\" ST1\nset \"Instrument height\" 1.550\nkey F1\naim BS\n"
             "set \"Point ID\" BS\nkey F4\nkey F1\n";
    for (int k = 1; k <= 11; ++k) {
        const double bearing = k * 0.5;
        scene << "target P" << k << ' ' << 1000 + 40 * std::cos(bearing) << ' ' << 2000 + 40 * std::sin(bearing)
              << " 51\n";
        round << "aim P" << k << "\nset \"Point ID\" P" << k << "\nkey F1\n";
    }
    round << "aim LAST\nset \"Point ID\" LAST\nkey F1\nkey F5\nkey F2\nkey F1\n";
    TerminalC terminal(m_folder, scene.str() + round.str(), 24, 80);
    ASSERT_TRUE(terminal.AwaitText("Target"));
    terminal.Press("\t\t\t");
    ASSERT_TRUE(terminal.AwaitText("[Map]"));
    terminal.AwaitQuiet();
    EXPECT_THAT(terminal.GetDrawn(), testing::HasSubstr("P1 "));
    EXPECT_THAT(terminal.GetDrawn(), testing::Not(testing::HasSubstr("LAST 25.000 m")));
    for (int row = 0; row < 10; ++row) {
        terminal.Press(Down);
    }
    EXPECT_TRUE(terminal.AwaitText("LAST 25.000 m"));
}

TEST_F(TerminalTest, AnAnglesRefusalSaysItsFormWhole80ColumnsWide) {
    // The orientation page, whose first line is the direction of the back sight.
    TerminalC terminal(m_folder,
                       "target BS 120 0 0\nstart 17387\nset \"Station ID\" ST1\nset \"Instrument height\" 1.550\n"
                       "key F1\n",
                       24, 80);
    ASSERT_TRUE(terminal.AwaitText("Orientation"));
    terminal.AwaitQuiet();
    // Degrees with decimals, as a newcomer may type them: the status line shows the form to the end of its example.
    terminal.Press("\r");
    terminal.Press("12.345x\r");
    EXPECT_TRUE(terminal.AwaitText("D.MMSS, 90.3015 for 90°30'15\""));
}

TEST_F(TerminalTest, AMessageBoxIsFramedOverThePage) {
    TerminalC terminal(m_folder,
                       "target BS 120 0 0\nstart 17387\nset \"Station ID\" ST1\nset \"Instrument height\" 1.550\n"
                       "key F1\n",
                       24, 80);
    ASSERT_TRUE(terminal.AwaitText("Orientation"));
    terminal.AwaitQuiet();
    // F4 with no point ID: the circle can't be oriented, and a box says so, framed round its text. An xterm draws the
    // frame in its line set: "l" and "k" the top corners, "m" and "j" the bottom ones, "q" the rules between.
    terminal.Press(F4);
    ASSERT_TRUE(terminal.AwaitText("lqqqqqqqqqq"));
    EXPECT_TRUE(terminal.AwaitText("could not be oriented"));
    EXPECT_TRUE(terminal.AwaitText("mqqqqqqqqqq"));
}

} // namespace
