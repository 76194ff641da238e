// A card that fails: each write of a full day fails in turn, through a VFS under the job. The observer must be told,
// nothing stored before may change, and nothing that was not stored may be reported as stored.

#include "FailingVfs.h"
#include "Faults.h"
#include "Field.h"
#include "JobFile.h"
#include "Processes.h"
#include "Store/JobStore.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace Faults;

constexpr const char* Job = "day";

class DatabaseFaults : public FieldTest {
protected:
    DatabaseFaults() : m_day(ReadDay()) {}
    ~DatabaseFaults() override { HOST::JobStore::SetVfs(nullptr); }

    /// What one day with a failing write showed and left.
    struct DayT {
        std::vector<long> writesAfter; ///< the writes so far, after each line
        std::optional<std::size_t> failedAt;
        bool told = false;
        std::set<std::string> reported;
    };

    /// Runs the day on a fresh folder, failing the write `n` (none for 0), up to the line whose write failed and the
    /// answers to what it asked.
    DayT RunDay(long n, const std::function<void(std::size_t line)>& before = {}) {
        Restart([this] {
            std::filesystem::remove_all(DataFolder() / "internal");
            FailingVfsC::Instance();
            HOST::JobStore::SetVfs(FailingVfsC::Name);
        });
        FailingVfsC& vfs = FailingVfsC::Instance();
        Call([n, &vfs] { vfs.Arm(n); });
        DayT day;
        for (std::size_t line = 0; line < m_day.size(); ++line) {
            if (before) {
                before(line);
            }
            const auto wrong = Try(m_day[line]);
            const std::string screen = Screen();
            for (const std::string& id : ReportedStored(screen)) {
                day.reported.insert(id);
            }
            day.writesAfter.push_back(vfs.Writes());
            if (vfs.HasFailed()) {
                day.failedAt = line;
                day.told = wrong.has_value() || IsBoxOpen();
                for (int answered = 0; IsBoxOpen() && answered < 10; ++answered) {
                    for (const std::string& id : ReportedStored(Screen())) {
                        day.reported.insert(id);
                    }
                    if (Try("answer ok")) {
                        Try("answer no");
                    }
                }
                return day;
            }
            if (wrong) {
                ADD_FAILURE() << "the day stops at '" << m_day[line] << "' though nothing failed: " << *wrong << "\n"
                              << screen;
                return day;
            }
        }
        return day;
    }

    JobFileT ReadJob() { return ReadJobFile(JobPath(DataFolder(), Job)); }

    std::vector<std::string> m_day;
};

TEST_F(DatabaseFaults, EachFailedWriteOfADayIsToldAndChangesNothingStoredBefore) {
    const DayT whole = RunDay(0);
    ASSERT_FALSE(HasFailure());
    const long writes = whole.writesAfter.back();
    ASSERT_GT(writes, 0);
    ASSERT_EQ(whole.reported.size(), KeptInADay + 1);

    // The short form fails writes spread over the whole day; the long one each of them.
    const long stride = IsLong() ? 1 : std::max(1L, writes / 15);
    int failures = 0;
    for (long n = 1; n <= writes && !HasFailure(); n += stride) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes));
        // The line whose write fails, as the whole day counted them.
        const auto failing = static_cast<std::size_t>(
            std::lower_bound(whole.writesAfter.begin(), whole.writesAfter.end(), n) - whole.writesAfter.begin());
        JobFileT before;
        const DayT day = RunDay(n, [&](std::size_t line) {
            if (line == failing && std::filesystem::exists(JobPath(DataFolder(), Job))) {
                before = ReadJob();
            }
        });
        ASSERT_TRUE(day.failedAt) << "no write failed";
        EXPECT_EQ(*day.failedAt, failing) << "the day went otherwise than without the failure";
        EXPECT_TRUE(day.told) << "the observer was not told, at '" << m_day[*day.failedAt] << "'";
        // A failed write of the settings is reported as the assertion "false" by design; nothing else may be.
        for (const std::string& report : TakeAssertions()) {
            EXPECT_TRUE(report.starts_with("assertion: false (")) << report;
        }

        // What lasts is what the next start finds.
        Restart();
        EXPECT_EQ(Try("job " + std::string(Job)), std::nullopt) << "the job does not open again";
        const JobFileT after = ReadJob();
        EXPECT_EQ(after.integrity, "ok");
        EXPECT_EQ(after.halves, 0);
        for (const std::string& row : before.rows) {
            EXPECT_TRUE(after.rows.contains(row)) << "changed: " << row;
        }
        for (const std::string& id : day.reported) {
            EXPECT_TRUE(IsTakenBack(id) || after.observed.contains(id)) << id << " was reported stored, and is not";
        }
        ++failures;
    }
    std::cout << failures << " of the " << writes << " writes of the day failed in turn\n";
}

} // namespace
