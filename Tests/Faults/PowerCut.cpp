// Power cuts: fieldhost is killed at random moments of a full day while it stores and exports. Whatever the moment,
// the job must open clean and hold every observation that the observer was told was stored, and never half of one;
// an export is whole or not there at all.

#include "Faults.h"
#include "JobFile.h"
#include "Processes.h"
#include "ZktReader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace Faults;

constexpr const char* Job = "day";

/// After the cut: the same job opened again and exported, as the observer does back in the office.
constexpr const char* Afterwards = R"(job day
start 14058
key F1
screen
)";

std::filesystem::path ExportOf(const std::filesystem::path& data) {
    return data / "internal" / "data" / (std::string(Job) + ".ZKT");
}

/// A whole export ends with its Z line, and each line's check character holds.
void ExpectWholeOrAbsent(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        return;
    }
    const auto lines = ReadZkt(ReadFileBytes(file.string()));
    ASSERT_FALSE(lines.empty()) << file;
    EXPECT_EQ(lines.back().kind, "Z") << file;
}

class PowerCut : public testing::Test {
protected:
    PowerCut() : m_day(DayScript()), m_afterwards(m_scratch.Path() / "afterwards.script") {
        std::ofstream(m_afterwards) << Afterwards;
    }

    /// Checks what a cut after `delay` left behind; the data folder goes once it has passed.
    void Cut(int number, std::chrono::microseconds delay) {
        SCOPED_TRACE("cut " + std::to_string(number) + " after " + std::to_string(delay.count()) + " us");
        const std::filesystem::path data = m_scratch.Path() / ("cut" + std::to_string(number));
        const RunT run = RunFieldhost(data, m_day, delay);
        ++m_cuts;
        m_finished += run.finished ? 1 : 0;
        if (run.finished) {
            ASSERT_EQ(run.status, 0) << run.errors;
        }
        const std::vector<std::string> stored = ReportedStored(run.out);
        const std::filesystem::path job = JobPath(data, Job);
        if (!std::filesystem::exists(job)) {
            EXPECT_TRUE(stored.empty()) << "points reported stored in a job that isn't there";
            return;
        }
        // A commit cut short leaves its journal, which only opening the job for writing plays back: that is the
        // host's to do, below.
        std::error_code ignored;
        if (std::filesystem::file_size(job.string() + "-journal", ignored) == 0 || ignored) {
            CheckJob(job, stored);
        }
        ExpectWholeOrAbsent(ExportOf(data));

        std::filesystem::remove(ExportOf(data));
        const RunT again = RunFieldhost(data, m_afterwards);
        EXPECT_EQ(again.status, 0) << again.errors;
        EXPECT_EQ(again.errors.find("assertion"), std::string::npos) << again.errors;
        CheckJob(job, stored);
        ExpectWholeOrAbsent(ExportOf(data));
        if (!HasFailure()) {
            std::filesystem::remove_all(data);
        }
        m_stored += static_cast<int>(stored.size());
    }

    void CheckJob(const std::filesystem::path& job, const std::vector<std::string>& stored) {
        const JobFileT file = ReadJobFile(job);
        EXPECT_EQ(file.integrity, "ok");
        EXPECT_EQ(file.halves, 0) << "half an observation stored";
        for (const std::string& id : stored) {
            EXPECT_TRUE(IsTakenBack(id) || file.observed.contains(id)) << id << " was reported stored, and is lost";
        }
    }

    ScratchC m_scratch;
    std::filesystem::path m_day;
    std::filesystem::path m_afterwards;
    int m_cuts = 0;
    int m_finished = 0;
    int m_stored = 0;
};

TEST_F(PowerCut, TheJobHoldsWhatWasReportedStoredAndTheExportIsWholeOrAbsent) {
    // The quickest of three uncut days sets the span in which the cuts fall.
    RunT whole;
    auto span = std::chrono::microseconds::max();
    for (int day = 0; day < 3; ++day) {
        std::filesystem::remove_all(m_scratch.Path() / "whole");
        const auto start = std::chrono::steady_clock::now();
        whole = RunFieldhost(m_scratch.Path() / "whole", m_day);
        span = std::min(
            span, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    ASSERT_TRUE(whole.finished);
    ASSERT_EQ(whole.status, 0) << whole.errors;
    ASSERT_EQ(ReportedStored(whole.out).size(), KeptInADay + 1) << whole.out;
    for (const std::string& id : ReportedStored(whole.out)) {
        EXPECT_NE(IsTakenBack(id), ReadJobFile(JobPath(m_scratch.Path() / "whole", Job)).observed.contains(id)) << id;
    }
    ExpectWholeOrAbsent(ExportOf(m_scratch.Path() / "whole"));
    ASSERT_TRUE(std::filesystem::exists(ExportOf(m_scratch.Path() / "whole")));

    std::mt19937_64 random(20261229);
    std::uniform_int_distribution<long long> moment(0, span.count());
    const int cuts = IsLong() ? 500 : 12;
    for (int number = 0; number < cuts && !HasFailure(); ++number) {
        Cut(number, std::chrono::microseconds(moment(random)));
    }
    std::cout << m_cuts << " cuts in a day of " << span.count() / 1000 << " ms; " << m_finished
              << " came too late to cut; " << m_stored << " points reported stored before the cut, none lost\n";
}

} // namespace
