// Damaged files: a job or a configuration archive cut short or scrambled on a worn card, and records whose numbers
// are out of any range. The host and the applications give a message or pass over what they can't read; they never
// crash, and a restless observer working on afterwards finds nothing broken.

#include "Faults.h"
#include "Store/Job.h"
#include "Walker.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <sstream>

namespace {

using namespace Faults;

constexpr const char* Job = "day";
/// The measuring application's archive of its configuration.
constexpr const char* Archive = "17387.archive";

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// What a worn card does to a file.
struct DamageT {
    std::string name;
    std::function<std::string(std::string)> apply;
};

std::vector<DamageT> Damages(std::size_t size) {
    std::vector<DamageT> damages;
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{60}, std::size_t{99}, std::size_t{100},
                                     std::size_t{101}, std::size_t{512}, std::size_t{4096}, size / 2, size - 1}) {
        damages.push_back({"cut to " + std::to_string(length) + " bytes", [length](const std::string& bytes) {
                               return bytes.substr(0, std::min(length, bytes.size()));
                           }});
    }
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        // Scattered bytes anywhere, or only in the first hundred, where the file says what it is.
        const std::size_t span = seed % 2 == 0 ? std::min<std::size_t>(100, size) : size;
        damages.push_back({"scrambled with seed " + std::to_string(seed), [seed, span](std::string bytes) {
                               std::mt19937 random(seed);
                               std::uniform_int_distribution<std::size_t> at(0, span - 1);
                               for (int i = 0; i < 24; ++i) {
                                   bytes[at(random) % bytes.size()] = static_cast<char>(random());
                               }
                               return bytes;
                           }});
    }
    damages.push_back({"a page of zeros in the middle", [](std::string bytes) {
                           const std::size_t page = 4096;
                           const std::size_t at = bytes.size() / 2 / page * page;
                           std::fill(bytes.begin() + static_cast<long>(at),
                                     bytes.begin() + static_cast<long>(std::min(at + page, bytes.size())), '\0');
                           return bytes;
                       }});
    return damages;
}

/// Numbers that no instrument reads and no observer enters.
const std::vector<double> OutOfRange = {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        1e308,
                                        -1e308,
                                        4294967296.0,
                                        -1.0};
const std::vector<std::int32_t> OutOfRangeWhole = {std::numeric_limits<std::int32_t>::max(),
                                                   std::numeric_limits<std::int32_t>::min(), -1, 65536, 99};

/// Every number of an archive made `whole` or `real`: its fields are a type letter and a value, S with a length.
std::string WithNumbers(const std::string& archive, std::int32_t whole, double real) {
    std::string bytes = archive;
    std::size_t at = 0;
    const auto fits = [&](std::size_t size) { return at + size <= bytes.size(); };
    while (at < bytes.size()) {
        const char type = bytes[at++];
        if (type == 'S' && fits(4)) {
            std::uint32_t length = 0;
            std::memcpy(&length, bytes.data() + at, 4);
            at += 4 + length;
        } else if (type == 'I' && fits(4)) {
            std::memcpy(bytes.data() + at, &whole, 4);
            at += 4;
        } else if (type == 'D' && fits(8)) {
            std::memcpy(bytes.data() + at, &real, 8);
            at += 8;
        } else if (type == 'B' && fits(1)) {
            at += 1;
        } else {
            break;
        }
    }
    return bytes;
}

/// Runs SQL on a job that the host has let go of.
void Change(const std::filesystem::path& job, const std::function<void(sqlite3*)>& change) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(job.c_str(), &database), SQLITE_OK);
    change(database);
    sqlite3_close(database);
}

/// Every numeric column of every observation, and every number of every record, made `value`.
void PutOutOfRange(const std::filesystem::path& job, double value, std::int32_t whole) {
    Change(job, [&](sqlite3* database) {
        sqlite3_stmt* columns = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database,
                                     "UPDATE measurement SET hz = ?1, v = ?1, slope_distance = ?1, reflector_height = "
                                     "?1, prism_constant = ?1, face = ?2, validity = ?2, aimed = ?2",
                                     -1, &columns, nullptr),
                  SQLITE_OK);
        // SQLite keeps no NaN: it stands there as a number all the same only through a record.
        if (std::isnan(value)) {
            sqlite3_bind_double(columns, 1, 0.0);
        } else {
            sqlite3_bind_double(columns, 1, value);
        }
        sqlite3_bind_int(columns, 2, whole);
        EXPECT_EQ(sqlite3_step(columns), SQLITE_DONE) << sqlite3_errmsg(database);
        sqlite3_finalize(columns);

        for (const char* table : {"application", "measurement"}) {
            std::vector<std::pair<sqlite3_int64, std::string>> records;
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(database, (std::string("SELECT id, record FROM ") + table).c_str(), -1, &read, nullptr);
            while (sqlite3_step(read) == SQLITE_ROW) {
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(read, 1));
                records.emplace_back(
                    sqlite3_column_int64(read, 0),
                    std::string(blob != nullptr ? blob : "", static_cast<std::size_t>(sqlite3_column_bytes(read, 1))));
            }
            sqlite3_finalize(read);
            for (auto& [id, bytes] : records) {
                auto values = HOST::Store::DecodeRecord(bytes, L"day");
                for (auto& [key, each] : values) {
                    switch (each.GetType()) {
                    case ODM::DbValueC::TypeT::Double:
                        each = ODM::DbValueC(value, each.GetQuantity());
                        break;
                    case ODM::DbValueC::TypeT::Long:
                        each = ODM::DbValueC(static_cast<long>(whole));
                        break;
                    case ODM::DbValueC::TypeT::Short:
                        each = ODM::DbValueC(static_cast<short>(whole));
                        break;
                    default:
                        break;
                    }
                }
                const std::string changed = HOST::Store::EncodeRecord(values);
                sqlite3_stmt* write = nullptr;
                sqlite3_prepare_v2(database,
                                   (std::string("UPDATE ") + table + " SET record = ?2 WHERE id = ?1").c_str(), -1,
                                   &write, nullptr);
                sqlite3_bind_int64(write, 1, id);
                sqlite3_bind_blob(write, 2, changed.data(), static_cast<int>(changed.size()), SQLITE_TRANSIENT);
                EXPECT_EQ(sqlite3_step(write), SQLITE_DONE) << sqlite3_errmsg(database);
                sqlite3_finalize(write);
            }
        }
    });
}

class DamagedFiles : public RestlessC {
protected:
    /// A day in the field, as the fault tests replay it, so that there is a job and an archive to damage.
    void MakeDay() {
        for (const std::string& line : ReadDay()) {
            Do(line);
        }
        Restart([this] {
            m_job = ReadBytes(JobFile());
            m_archive = ReadBytes(ArchiveFile());
        });
        ASSERT_FALSE(m_job.empty());
        ASSERT_FALSE(m_archive.empty());
    }

    std::filesystem::path JobFile() const { return DataFolder() / "internal" / "job" / (std::string(Job) + ".sqlite"); }
    std::filesystem::path ArchiveFile() const { return DataFolder() / "config" / Archive; }

    /// Restarts on the damaged files, looks at them `first` when asked, and sets the observer loose on them.
    void WorkOn(const std::string& what, const std::function<void()>& damage, const std::function<void()>& first,
                int seed) {
        SCOPED_TRACE(what);
        Restart([&] {
            WriteBytes(JobFile(), m_job);
            WriteBytes(ArchiveFile(), m_archive);
            damage();
        });
        if (first) {
            first();
        }
        Walk(seed, IsLong() ? 2000 : 100, {Job});
    }

    /// A job that SQLite finds damaged is a database error, and reading the stations reports that as the assertion
    /// "false" by design, after telling the observer.
    bool IsExpected(const std::string& report) const override { return report.starts_with("assertion: false ("); }

    std::string m_job;
    std::string m_archive;
};

TEST_F(DamagedFiles, AJobCutShortOrScrambledIsRefusedOrReadAndTheFieldGoesOn) {
    MakeDay();
    int seed = 0;
    for (const DamageT& damage : Damages(m_job.size())) {
        const std::string damaged = damage.apply(m_job);
        WorkOn(
            "the job " + damage.name, [&] { WriteBytes(JobFile(), damaged); },
            [&] {
                // A job that is refused is left as it was, for whoever can still read it.
                if (Try("job " + std::string(Job))) {
                    EXPECT_EQ(ReadBytes(JobFile()), damaged) << "a refused job was changed";
                }
            },
            ++seed);
        if (HasFailure()) {
            return;
        }
    }
}

TEST_F(DamagedFiles, AnArchiveCutShortOrScrambledIsPassedOver) {
    MakeDay();
    int seed = 100;
    for (const DamageT& damage : Damages(m_archive.size())) {
        const std::string damaged = damage.apply(m_archive);
        WorkOn(
            "the archive " + damage.name, [&] { WriteBytes(ArchiveFile(), damaged); }, {}, ++seed);
        if (HasFailure()) {
            return;
        }
    }
}

TEST_F(DamagedFiles, NumbersOutOfRangeInTheJobAndTheArchiveGiveAMessageOrArePassedOver) {
    MakeDay();
    int seed = 200;
    for (std::size_t i = 0; i < OutOfRange.size(); ++i) {
        const double value = OutOfRange[i];
        const std::int32_t whole = OutOfRangeWhole[i % OutOfRangeWhole.size()];
        std::ostringstream what;
        what << "every number " << value << " or " << whole;
        WorkOn(
            what.str(),
            [&] {
                PutOutOfRange(JobFile(), value, whole);
                WriteBytes(ArchiveFile(), WithNumbers(m_archive, whole, value));
            },
            {}, ++seed);
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
