/*
 * Checks what a second process sees of a job that this one is changing. The test starts its own
 * executable again through popen, with an environment variable that names the data folder. In that
 * child the initializer of readerMode finds the variable, runs ReadBack and exits before main, so
 * no test runs there. The child's standard output comes back through the pipe and is compared as
 * text.
 */
#include "JobFixture.h"

#include "Core/Services.h"
#include "Store/JobStore.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

constexpr const char* ReaderVariable = "STORE_TEST_READER";

/// The other program: it opens the data folder that it is given, prints the stations and their observations of the
/// job "survey" a line each, and ends.
int ReadBack(const std::filesystem::path& folder) {
    try {
        // From Tests/Store/SecondProcessTest.cpp the three steps up give Tests/Store, then Tests,
        // then the root that holds Texts.
        HOST::LoadTextTables(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Texts");
        HOST::JobStore::Open(folder);
        HFX::JobDatabaseC handle;
        ODM::DbDatabaseC* job =
            handle.OpenJob(ODM::DbDatabaseInfoC(L"survey"), HFX::AppSystemInfoC::eDevicesT::Internal);
        ODM::DbTransactionC transaction;
        transaction.Begin();
        // The type must be the one that the test gives to AddApplication, or the reader would find
        // no stations.
        for (auto station = ODM::DbApplicationFinderC(*job).Find(ODM::DbApplTypeFilterC({17387}), {});
             station.IsValid(); station.Next()) {
            std::string line = station.GetRef()->GetName().ToUtf8() + ":";
            for (auto walk = station.GetRef()->GetMeasurementSet()->GetIterator(); walk.IsValid(); walk.Next()) {
                line += " " + walk.GetRef()->GetPointId().ToUtf8();
            }
            std::cout << line << '\n';
        }
        transaction.End();
        HOST::JobStore::Close();
        return 0;
    } catch (const ODM::DbErrorC& error) {
        // The error goes to standard output, not standard error, because only that reaches the
        // parent through the pipe.
        std::cout << "error: " << error.what() << '\n';
        return 1;
    }
}

// Runs before the tests when this program is started as the reader.
[[maybe_unused]] const int readerMode = [] {
    if (const char* folder = std::getenv(ReaderVariable)) {
        // _Exit runs no destructors and flushes no streams, so the output is flushed by hand
        // first. A failed flush also gives exit code 1.
        std::_Exit(ReadBack(folder) == 0 && std::cout.flush() ? 0 : 1);
    }
    return 0;
}();

class SecondProcessTest : public JobTest {
protected:
    /// What another run of the host, started now, reads from the job.
    std::string ReadInAnotherProcess() {
        // Resolved here and not in the command, since within the shell /proc/self would mean the
        // shell.
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        // The shell sets the variable for this one command only, so the parent never becomes a
        // reader. The quotes keep paths with spaces whole.
        const std::string command = std::string(ReaderVariable) + "='" + Folder().string() + "' '" + self + "'";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        std::array<char, 256> buffer{};
        // fgets takes at most 255 characters at a time; a longer line arrives in pieces that are
        // joined here.
        while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            output += buffer.data();
        }
        // pclose waits for the child and returns its status, so 0 means that ReadBack succeeded. A
        // pipe that could not be opened counts as -1 and fails the same check.
        EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << output;
        return output;
    }
};

TEST_F(SecondProcessTest, AnotherProcessReadsWhatIsLastingAndNothingThatIsPending) {
    const auto station = Job().AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    Observe(station, L"BS");
    Observe(station, L"P1");
    EXPECT_EQ(ReadInAnotherProcess(), "ST1: BS P1\n");

    ODM::DbTransactionC transaction;
    transaction.Begin();
    Observe(station, L"P2");
    Job().AddApplication(L"ST2", ODM::ApplicationKindT::Survey, 17387);
    EXPECT_EQ(ReadInAnotherProcess(), "ST1: BS P1\n") << "a reader is not kept waiting, and sees no pending change";
    transaction.Commit();
    // ST2 has no observations, so nothing follows its colon.
    EXPECT_EQ(ReadInAnotherProcess(), "ST1: BS P1 P2\nST2:\n");
}

} // namespace
