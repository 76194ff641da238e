/*
 * Forks a child that becomes fieldhost, polls it until it ends or its time is up, and returns its
 * exit state with what it printed. Both output streams go to files rather than pipes, so text
 * written before a SIGKILL can still be read and a full pipe can't stall the child. The captured
 * standard output is what the second function parses for stored identifiers.
 */
#include "Processes.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Faults {
namespace {

// A file that can't be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

RunT RunFieldhost(const std::filesystem::path& data, const std::filesystem::path& script,
                  std::chrono::microseconds cut) {
    // Beside the data folder, not in it: data "cut3" gives "cut3.out", which outlives removal of
    // the folder.
    const std::filesystem::path out = data.string() + ".out";
    const std::filesystem::path errors = data.string() + ".err";
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start fieldhost");
    }
    if (child == 0) {
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = open("/dev/null", O_RDONLY);
        if (outFile < 0 || errorFile < 0 || nothing < 0 || dup2(outFile, STDOUT_FILENO) < 0 ||
            dup2(errorFile, STDERR_FILENO) < 0 || dup2(nothing, STDIN_FILENO) < 0) {
            // _exit skips the exit handlers and stream buffers copied from the parent, which exit
            // would run and flush a second time.
            _exit(127);
        }
        execl(FIELDHOST, FIELDHOST, "--data", data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    RunT run;
    const auto deadline = std::chrono::steady_clock::now() + cut;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            run.finished = true;
            // A death by signal counts as finished too: signal 6 gives 134.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            // Reaps the child, so it is gone before its output is read; finished stays false and
            // status -1.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.out = ReadAll(out);
    run.errors = ReadAll(errors);
    return run;
}

std::vector<std::string> ReportedStored(const std::string& out) {
    static const std::regex stored("^-- status: Point (.+) stored$");
    std::vector<std::string> ids;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // A line cut off by the power has no line feed, and says nothing yet.
        if (lines.eof()) {
            break;
        }
        std::smatch match;
        // The whole line must match; an identifier reported twice is listed twice.
        if (std::regex_match(line, match, stored)) {
            ids.push_back(match[1]);
        }
    }
    return ids;
}

} // namespace Faults
