/*
 * Gives each test a job store in a temporary folder and helpers to fill it, walk it and look at
 * its files. Construction opens the store and selects "survey"; destruction closes it before the
 * folder goes. Job() fetches the current database at each call, so the helpers built on it also
 * work after Reopen. The free functions at the end go past the host and read or change the files
 * directly.
 */
#include "JobFixture.h"

#include "Core/Services.h"
#include "Store/JobStore.h"

#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

namespace {

// Together with the process id this gives each fixture its own folder, also when several test
// processes run at once. The first fixture of process 4711 gets "store-test-4711-1".
int folderCount = 0;

} // namespace

JobTest::JobTest()
    : m_folder(std::filesystem::temp_directory_path() /
               ("store-test-" + std::to_string(getpid()) + "-" + std::to_string(++folderCount))) {
    // Process ids are reused, so a run that broke off may have left a folder of this name.
    std::filesystem::remove_all(m_folder);
    // Three steps up from this source file, past Store and Tests, lead to the folder that holds
    // Texts.
    HOST::LoadTextTables(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Texts");
    HOST::SetAssertionSink([](const std::string& report) { ADD_FAILURE() << report; });
    HOST::JobStore::Open(m_folder);
    HOST::JobStore::SelectJob(L"survey");
}

JobTest::~JobTest() {
    HOST::JobStore::Close();
    HOST::SetAssertionSink({});
    std::filesystem::remove_all(m_folder);
}

// The reference is used after the local handle is gone and is good only until the store is closed.
// EXPECT is used because ASSERT returns without a value, which this return type does not allow.
ODM::DbDatabaseC& JobTest::Job() {
    HFX::JobDatabaseC handle;
    ODM::DbDatabaseC* database = handle.Open();
    EXPECT_NE(database, nullptr);
    return *database;
}

void JobTest::Reopen() {
    HOST::JobStore::Close();
    HOST::JobStore::Open(m_folder);
    HOST::JobStore::SelectJob(L"survey");
}

std::filesystem::path JobTest::JobFile(const std::string& name) const {
    return m_folder / "internal" / "job" / (name + ".sqlite");
}

SDI::QVRMeasDataC JobTest::Reading(double hz, double v, double distance) {
    SDI::QVRMeasDataC reading;
    reading.SetHz(hz);
    reading.SetV(v);
    reading.SetSlopeDistance(distance);
    // Marks just the three quantities set above as valid.
    reading.SetValidity(SDI::QVRMeasDataC::HzValid | SDI::QVRMeasDataC::VValid | SDI::QVRMeasDataC::DistanceValid, 0);
    return reading;
}

ODM::DbQVRMeasurementRefC JobTest::Observe(const ODM::DbApplicationRefC& station, const StringC& pointId, double hz) {
    // Only the horizontal angle varies between observations, so tests tell two sightings of one
    // point apart by it.
    return Job().AddMeasurement(station, pointId, Reading(hz, 1.5, 25.0), ODM::DbGenericResultC(), 46000.5);
}

std::vector<std::wstring> JobTest::Applications(ODM::DbApplicationSortCriterionC order, std::vector<int> types) {
    std::vector<std::wstring> names;
    const ODM::DbApplicationFinderC finder(Job());
    for (auto walk = finder.Find(ODM::DbApplTypeFilterC(std::move(types)), order); walk.IsValid(); walk.Next()) {
        names.push_back(walk.GetRef()->GetName().GetWide());
    }
    return names;
}

std::vector<std::wstring> JobTest::PointIds(const ODM::DbMeasurementSetC& set) {
    std::vector<std::wstring> ids;
    for (auto walk = set.GetIterator(); walk.IsValid(); walk.Next()) {
        ids.push_back(walk.GetRef()->GetPointId().GetWide());
    }
    return ids;
}

namespace {

struct ConnectionT {
    explicit ConnectionT(const std::filesystem::path& file) {
        // A missing file is created empty rather than refused, so a wrong path shows up only when
        // a later statement finds no table.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    }
    ~ConnectionT() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

} // namespace

int CountRows(const std::filesystem::path& file, const std::string& table) {
    ConnectionT connection(file);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection.db, ("SELECT count(*) FROM " + table).c_str(), -1, &statement, nullptr),
              SQLITE_OK);
    // After a failed prepare the statement is null and the step yields no row, so the result is
    // -1, which cannot be taken for a real count.
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    // The statement is finalized before the connection's destructor closes the database.
    sqlite3_finalize(statement);
    return count;
}

void RunSql(const std::filesystem::path& file, const std::string& sql) {
    ConnectionT connection(file);
    EXPECT_EQ(sqlite3_exec(connection.db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection.db);
}

// Binary mode keeps the bytes unchanged. A file that is missing or empty gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}
