// fieldhost as the observer and the scripts run it: a process of its own, with a data folder of its own.

#include "GEO_Angles.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;

namespace Status {
enum : int { Done = 0, Failed = 1, BadArguments = 2 };
}

// The outcome of one finished run; status is -1 when no normal exit was reported.
struct RunT {
    int status = -1;
    std::string out;
    std::string errors;
};

// A file that can't be opened reads as an empty string, so a comparison with expected text also
// fails when the file is missing.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs within one test share the data folder, so a second run sees what the first one stored;
// several tests rest on that.
class FieldhostTest : public TestFolderTest {
protected:
    FieldhostTest() : TestFolderTest("fieldhost") {}

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed on.
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return m_folder / name;
    }
    std::filesystem::path Data() const { return m_folder / "data"; }
    std::filesystem::path Job(const std::string& name) const {
        return Data() / "internal" / "job" / (name + ".sqlite");
    }

    /// Runs fieldhost on the test's data folder, with nothing on standard input.
    RunT Run(const std::string& arguments) const {
        const std::filesystem::path out = m_folder / "out.txt";
        const std::filesystem::path errors = m_folder / "errors.txt";
        const std::string command = std::string(FIELDHOST) + " --data " + Data().string() + " " + arguments + " >" +
                                    out.string() + " 2>" + errors.string() + " </dev/null";
        // A shell splits the command, so paths and arguments with spaces would need quotes. The
        // next run overwrites both output files, which is why their contents are copied into the
        // result at once.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(errors)};
    }
    // The files are named "script" and "site.scene" each time, and the tests look for those names
    // in error places such as "script:5: ". An empty scene passes no --scene at all.
    RunT RunScript(const std::string& script, const std::string& scene = {}) const {
        const std::string sceneArgument = scene.empty() ? "" : " --scene " + Write("site.scene", scene).string();
        return Run("--script " + Write("script", script).string() + sceneArgument);
    }
};

/// Radians of an angle as the plug-in prints it, in D.MMSS.
double FromDmmss(const std::string& text) {
    // For 53.0748 this gives 53 degrees, 7 minutes and 48 seconds. The angle must not be negative,
    // since floor would then step to the wrong degree.
    const double value = std::stod(text);
    const double degrees = std::floor(value);
    // The small addition guards against binary fractions. If 12.07 less 12 came out a hair under
    // 0.07, floor would give 6 minutes and leave 100 seconds, 40 seconds too much in all.
    const double minutes = std::floor((value - degrees) * 100.0 + 1e-6);
    const double seconds = (value - degrees - minutes / 100.0) * 10000.0;
    return degrees * GEO::ArcDegree + minutes * GEO::ArcMinute + seconds * GEO::ArcSecond;
}

// The remainder takes the short way round the circle: 359°59'59" and 0° are 1 second apart, not
// almost a full turn.
double SecondsApart(double a, double b) { return std::remainder(a - b, GEO::FullCircle) / GEO::ArcSecond; }

TEST_F(FieldhostTest, MeasuresAPrismInBothFacesAndASecondRunReadsTheReadingsBack) {
    // From the axis 1.5 m above (100, 200) to the prism at (130, 240, 3.0): 30 m north, 40 m east, 1.5 m up.
    const std::string scene = "station 100 200 1.5\ntarget P1 130 240 3.0\n"
                              "instrument collimation 10\ninstrument index 5\n";
    // The first coordinate is north, so east leads in atan2 and the angle runs from north towards
    // east, here about 53.13 degrees.
    const double azimuth = std::atan2(40.0, 30.0);
    // Counted from straight up: 50 m is the level distance over 30 m and 40 m, and the 1.5 m rise
    // brings the angle to about 88.28 degrees, just under the horizontal 90.
    const double zenith = std::atan2(50.0, 1.5);
    const double slope = std::hypot(50.0, 1.5);
    const double collimation = 10 * GEO::ArcSecond;
    const double index = 5 * GEO::ArcSecond;

    // The script ends with the notice open: the host answers it and closes the application in good order.
    const RunT measured = RunScript("aim P1\nstart 999\nkey F1\nexpect \"P1 stored in both faces\"\n", scene);
    ASSERT_EQ(measured.status, Status::Done) << measured.errors;

    // A new process without a scene, so the readings can come only from the data folder that the
    // first run left.
    const RunT read = RunScript("start 999\nscreen\n");
    ASSERT_EQ(read.status, Status::Done) << read.errors;
    EXPECT_THAT(read.out, testing::StartsWith("== Prism\nPoint: P1\n2 readings\n"));
    EXPECT_THAT(read.out, HasSubstr("\n-- keys: F1=Measure | SHIFT+F1=Report"));
    EXPECT_THAT(read.out, testing::EndsWith("\n==\n"));

    // Turning to face 2 adds half a circle to Hz and flips the sign of the collimation, while V
    // counts from the other side and keeps the sign of the index. The two Hz values so differ by
    // 180° less 20", and the two V values add up to 360° and 10".
    const struct {
        int face;
        double hz;
        double v;
    } expected[] = {
        {1, azimuth + collimation, zenith + index},
        {2, azimuth + GEO::Pi - collimation, GEO::FullCircle - zenith + index},
    };
    const std::regex reading(R"(P1 face (\d): Hz ([0-9.]+) V ([0-9.]+) SD ([0-9.]+))");
    // The matches hold iterators into read.out, so that string must stay alive and unchanged while
    // they are used.
    std::vector<std::smatch> found(std::sregex_iterator(read.out.begin(), read.out.end(), reading),
                                   std::sregex_iterator());
    // Ends the test here on a wrong count, because the loop uses the same index for expected.
    ASSERT_EQ(found.size(), std::size(expected)) << read.out;
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(std::stoi(found[i][1]), expected[i].face);
        // Whole seconds in the reading and in the print.
        EXPECT_NEAR(SecondsApart(FromDmmss(found[i][2]), expected[i].hz), 0.0, 1.0) << found[i][0];
        EXPECT_NEAR(SecondsApart(FromDmmss(found[i][3]), expected[i].v), 0.0, 1.0) << found[i][0];
        EXPECT_NEAR(std::stod(found[i][4]), slope, 0.0015) << found[i][0];
    }
}

TEST_F(FieldhostTest, BadArgumentsGiveStatusTwo) {
    // A valid script, so that in the cases that use it only the other argument can be at fault. It
    // would print a screen if it ran, which the check for empty output would catch.
    const std::string script = Write("script", "screen\n").string();
    for (const std::string& arguments :
         std::vector<std::string>{"--bogus", "--script", "--scene nowhere.scene --script " + script,
                                  "--script nowhere.script", "--script " + script + " extra",
                                  // A name longer than any file system takes can't even be looked up.
                                  "--script " + std::string(1000, 'x')}) {
        const RunT run = Run(arguments);
        EXPECT_EQ(run.status, Status::BadArguments) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

TEST_F(FieldhostTest, AWrongLineEndsTheScriptWithItsPlaceAndNothingAfterItRuns) {
    const struct {
        const char* line;
        const char* says; ///< part of what is wrong; empty where the host's wording decides
    } cases[] = {
        {"fly to the moon", "unknown command 'fly'"},
        {"station 1 2", "station takes X Y H"},
        {"station 1 2 north", "not a number: 'north'"},
        {"instrument motor maybe", "expected yes or no"},
        {"instrument focus 3", "no such setting of the instrument: 'focus'"},
        {"instrument seed -1", "not a seed"},
        {"remove P9", "no prism 'P9'"},
        {"aim P9", "no prism 'P9'"},
        {"face 3", "the face is 1 or 2"},
        {"start 4711", "no plug-in starts application 4711"},
        {"command 4711", "no command 4711"},
        {"key F9", "no such key: 'F9'"},
        {"key F4", ""},
        {"set \"Station ID", "a quote is not closed"},
        {"answer yes", "no message box is open"},
        {"expect Nowhere", "the screen does not show 'Nowhere'"},
        {"job ../outside", ""},
    };
    // Each wrong line stands second between two job commands: the file of "before" shows that the
    // script had started, the missing "after" that it stopped, and ":2: " that the right line is
    // named. An empty says matches any message.
    for (const auto& [line, says] : cases) {
        const RunT run = RunScript(std::string("job before\n") + line + "\njob after\n");
        EXPECT_EQ(run.status, Status::Failed) << line;
        EXPECT_THAT(run.errors, testing::StartsWith((Data().parent_path() / "script").string() + ":2: ")) << line;
        EXPECT_THAT(run.errors, HasSubstr(says)) << line;
        EXPECT_TRUE(std::filesystem::exists(Job("before"))) << line;
        EXPECT_FALSE(std::filesystem::exists(Job("after"))) << line;
    }
    // The path that "../outside" would lead to, one folder above the jobs.
    EXPECT_FALSE(std::filesystem::exists(Data() / "internal" / "outside.sqlite"));
}

TEST_F(FieldhostTest, AWrongLineInsideABoxEndsTheScriptAndTheHostStillShutsDownInGoodOrder) {
    const RunT run = RunScript("target P1 30 40 3\naim P1\nstart 999\nkey F1\nkey F1\njob after\n");
    EXPECT_EQ(run.status, Status::Failed);
    EXPECT_THAT(run.errors, testing::EndsWith("script:5: a message box is open: answer it before key\n"));
    EXPECT_FALSE(std::filesystem::exists(Job("after")));
    // The program that opened the box had stored both faces before it.
    EXPECT_THAT(RunScript("start 999\nscreen\n").out, HasSubstr("\n2 readings\n"));
}

TEST_F(FieldhostTest, ASceneErrorNamesTheSceneAndTheScriptDoesNotRun) {
    const RunT run = RunScript("job after\n", "# the site\nstation 0 0\n");
    EXPECT_EQ(run.status, Status::Failed);
    EXPECT_THAT(run.errors, HasSubstr("site.scene:2: station takes X Y H"));
    EXPECT_FALSE(std::filesystem::exists(Job("after")));
}

TEST_F(FieldhostTest, AFileThatIsNoJobIsRefusedAndLeftAsItWas) {
    const std::string notes = "Field notes, 29 Dec: BS lost, use the church spire.\n";
    // This run creates the job folder; the stream below can't create folders and would write
    // nothing without it.
    ASSERT_EQ(RunScript("screen\n").status, Status::Done);
    std::ofstream(Job("notes"), std::ios::binary) << notes;

    const RunT run = RunScript("job notes\n");
    EXPECT_EQ(run.status, Status::Failed);
    EXPECT_THAT(run.errors, HasSubstr("script:1: "));
    EXPECT_EQ(ReadFile(Job("notes")), notes);
}

TEST_F(FieldhostTest, TheJobOfTheLastRunIsCurrentAtTheNextStartUnlessItCanNoLongerBeOpened) {
    const RunT measured =
        RunScript("job alpha\naim P1\nstart 999\nkey F1\nexpect \"P1 stored in both faces\"\n", "target P1 30 40 3\n");
    ASSERT_EQ(measured.status, Status::Done) << measured.errors;
    EXPECT_EQ(ReadFile(Data() / "config" / "job"), "alpha\n");

    const RunT again = RunScript("start 999\nscreen\n");
    ASSERT_EQ(again.status, Status::Done) << again.errors;
    EXPECT_THAT(again.out, HasSubstr("\n2 readings\n"));

    // A kept job that is no longer a job: the host starts on "default", and the file is left as it was.
    const std::string notes = "not a job\n";
    std::filesystem::remove(Job("alpha"));
    std::ofstream(Job("alpha"), std::ios::binary) << notes;
    // Falling back to another job isn't an error, so the run must still end with Done.
    const RunT fallen = RunScript("start 999\nscreen\n");
    ASSERT_EQ(fallen.status, Status::Done) << fallen.errors;
    // The readings belong to "alpha", so a screen without them shows that its job isn't the
    // current one.
    EXPECT_THAT(fallen.out, testing::Not(HasSubstr("readings")));
    EXPECT_TRUE(std::filesystem::exists(Job("default")));
    EXPECT_EQ(ReadFile(Job("alpha")), notes);
}

TEST_F(FieldhostTest, AnAssertionReportGoesToStandardErrorAndTheScriptGoesOn) {
    const RunT run = RunScript("start 999\nkey SHIFT+F1\nscreen\n");
    EXPECT_EQ(run.status, Status::Failed);
    // MatchesRegex must match the whole text, so this also checks that nothing else went to
    // standard error. The screen printed after the report shows that the script went on, even
    // though the status is Failed.
    EXPECT_THAT(run.errors, testing::MatchesRegex("assertion: 0 != poObserverRequest \\(PrismTest:[0-9]+\\)\n"));
    EXPECT_THAT(run.out, testing::StartsWith("== Prism\n"));
}

/// fieldhost with a pipe to standard input and one from standard output.
class ConversationC {
public:
    explicit ConversationC(const std::filesystem::path& data) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            throw std::runtime_error("no pipes");
        }
        m_process = fork();
        if (m_process == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            // The child must drop its copies once they are in place: with in[1] still open in the
            // host itself, its standard input would never reach an end and End would wait for
            // good.
            for (const int end : {in[0], in[1], out[0], out[1]}) {
                close(end);
            }
            execl(FIELDHOST, FIELDHOST, "--data", data.c_str(), "--script", "-", static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
        // Without closing the parent's copy of out[1] as well, a read in Hear could never see the
        // host's output end.
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    // Input is closed before the wait, since the host reads until its end. Closing the output too
    // keeps a host with unread output from blocking on a full pipe. After End, m_in and m_process
    // are -1 and are skipped.
    ~ConversationC() {
        if (m_in >= 0) {
            close(m_in);
        }
        close(m_out);
        if (m_process > 0) {
            waitpid(m_process, nullptr, 0);
        }
    }

    // Returns void because ASSERT_EQ needs that; a failure leaves this method but not the calling
    // test.
    void Say(const std::string& line) const {
        const std::string text = line + "\n";
        ASSERT_EQ(write(m_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    /// What comes up to the end of a printed screen, or until nothing has come for a while.
    std::string Hear() {
        // Milliseconds, counted anew for each poll, so a slow host that keeps sending isn't cut
        // off.
        constexpr int Patience = 60000;
        while (m_heard.find("\n==\n") == std::string::npos) {
            pollfd ready{m_out, POLLIN, 0};
            char buffer[4096];
            // A timeout counts as 0 bytes, just like the end of the output, and both leave the
            // loop with what has come so far.
            const ssize_t count = poll(&ready, 1, Patience) == 1 ? read(m_out, buffer, sizeof buffer) : 0;
            if (count <= 0) {
                break;
            }
            m_heard.append(buffer, static_cast<std::size_t>(count));
        }
        const std::size_t end = m_heard.find("\n==\n");
        // The 4 is the length of the end mark, which belongs to the screen. Whatever came after it
        // stays in m_heard for the next call.
        const std::size_t length = end == std::string::npos ? m_heard.size() : end + 4;
        std::string heard = m_heard.substr(0, length);
        m_heard.erase(0, length);
        return heard;
    }
    /// Closes standard input and returns the status.
    int End() {
        // The exchange leaves -1 behind, so the destructor neither closes the descriptor nor waits
        // for the process a second time.
        close(std::exchange(m_in, -1));
        int status = 0;
        waitpid(std::exchange(m_process, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_process = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_heard;
};

TEST_F(FieldhostTest, StandardInputIsAnsweredLineByLine) {
    ConversationC host(Data());
    host.Say("screen");
    // Heard while standard input is still open, so the host can't be holding its answers back
    // until the input ends.
    EXPECT_THAT(host.Hear(), testing::StartsWith("== "));
    // The host is still waiting, with the line before answered: the next line may depend on what it said.
    host.Say("start 999");
    host.Say("screen");
    EXPECT_THAT(host.Hear(), testing::StartsWith("== Prism\n"));
    EXPECT_EQ(host.End(), Status::Done);
}

} // namespace
