/*
 * Gives each test its own job on disk, a reset simulator and a screen whose message boxes are
 * answered by the test, and takes all of it down again afterwards. Stations and readings go in
 * through the job database, as AddStation and Observe do it, while RunSql and CountRows reach the
 * same file through a separate SQLite connection. Assertion reports and box texts are collected on
 * the way, and a report the test has not taken fails it at the end.
 */
#include "ModelFixture.h"

#include "Core/Services.h"
#include "GEO_Dates.h"
#include "Gui/Screen.h"
#include "Instrument/Simulator.h"
#include "Store/JobStore.h"

#include <sqlite3.h>
#include <unistd.h>

namespace {

// Together with the process id this keeps folders apart, both between tests of one run and between
// runs side by side.
int folderCount = 0;

/// Every test reads texts: angles are shown with the degree sign's token.
class TextsC : public testing::Environment {
public:
    void SetUp() override { HOST::LoadTextTables(std::filesystem::path(SOURCE_DIR) / "Texts"); }
};

// Registered while statics are initialised, before the tests run. The test framework owns the
// object and deletes it, so nothing here may.
[[maybe_unused]] testing::Environment* const texts = testing::AddGlobalTestEnvironment(new TextsC);

} // namespace

ModelTest::ModelTest()
    : m_folder(std::filesystem::temp_directory_path() /
               ("model-test-" + std::to_string(getpid()) + "-" + std::to_string(++folderCount))) {
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(m_folder);
    HOST::SetAssertionSink([this](const std::string& report) { m_assertions.push_back(report); });
    HOST::Screen::SetModalLoop([this] {
        const HOST::Screen::BoxT box = *HOST::Screen::Capture().box;
        boxes.push_back(box.text.GetWide());
        // A plain message is answered Yes and uses up no queued answer. A question takes the next
        // queued answer, or No when the queue is empty.
        GUI::Answer answer = GUI::Answer::Yes;
        if (box.question) {
            answer = answers.empty() ? GUI::Answer::No : answers.front();
            if (!answers.empty()) {
                answers.pop_front();
            }
        }
        HOST::Screen::Answer(answer);
    });
    HOST::Simulator::Reset();
    HOST::JobStore::Open(m_folder);
    HOST::JobStore::SelectJob(L"survey");
    m_model = new MRV::SetsModelC(new MRV::ConfigModelC);
}

ModelTest::~ModelTest() {
    // Dropped before the check and before the store closes, so a report made up to this point
    // still counts.
    m_model = nullptr;
    EXPECT_EQ(m_assertions, std::vector<std::string>()) << "assertion reports the test has not taken";
    HOST::JobStore::Close();
    HOST::Simulator::Shutdown();
    // Both callbacks hold a pointer to this fixture and must not outlive it.
    HOST::Screen::SetModalLoop({});
    HOST::SetAssertionSink({});
    std::filesystem::remove_all(m_folder);
}

ODM::DbDatabaseC& ModelTest::Job() {
    HFX::JobDatabaseC handle;
    ODM::DbDatabaseC* database = handle.Open();
    EXPECT_NE(database, nullptr);
    return *database;
}

// Has to match the job name selected in the constructor.
std::filesystem::path ModelTest::JobFile() const { return m_folder / "internal" / "job" / "survey.sqlite"; }

ODM::DbApplicationRefC ModelTest::AddStation(const std::function<void(MRV::DbMRVApplSettingAccessorC&)>& write,
                                             int type) {
    ODM::DbApplicationRefC station = Job().AddApplication(L"ApplSets", ODM::ApplicationKindT::Survey, type);
    MRV::DbMRVApplSettingAccessorC settings;
    settings.SetGenericResult(station.GetGenericResult());
    settings.InitDefaults();
    // Runs after the defaults, so what the test sets wins. An empty function leaves the defaults.
    if (write) {
        write(settings);
    }
    return station;
}

ODM::DbQVRMeasurementRefC ModelTest::Observe(const ODM::DbApplicationRefC& station, const ShotT& shot) {
    using V = SDI::QVRMeasDataC;
    SDI::QVRMeasDataC reading;
    reading.SetHz(shot.hz);
    reading.SetV(shot.v);
    reading.SetFace(shot.face);
    reading.SetSlopeDistance(shot.distance);
    // Unless the test gives the flags itself, both angles are valid and the distance only when it
    // is above zero.
    reading.SetValidity(shot.validity.value_or(V::HzValid | V::VValid | (shot.distance > 0.0 ? V::DistanceValid : 0U)),
                        0);
    reading.SetReflectorHeight(1.5F);
    ODM::DbGenericResultC record;
    MRV::DbMRVMeasurementResultAccessorC result;
    result.SetGenericResult(record);
    result.InitDefaults();
    result.SetForsightNo(shot.target);
    result.SetSetsNumber(shot.setNumber);
    result.SetMeasStatus(shot.status);
    // Comes last so that a test can override the fields set above, and before the record is
    // stored.
    if (shot.write) {
        shot.write(result);
    }
    return Job().AddMeasurement(station, shot.pointId, reading, record, GUI::GetCurrentDateTime());
}

std::vector<std::string> ModelTest::TakeAssertions() { return std::exchange(m_assertions, {}); }

// A point measured twice is listed twice.
std::vector<std::wstring> ModelTest::StoredIds(const ODM::DbApplicationRefC& station) {
    std::vector<std::wstring> ids;
    for (auto each = station->GetMeasurementSet()->GetIterator(); each.IsValid(); each.Next()) {
        ids.push_back(each.GetRef()->GetPointId().GetWide());
    }
    return ids;
}

void ModelTest::RunSql(const std::string& sql) {
    sqlite3* connection = nullptr;
    // Opened without the create flag, so a missing job file fails here instead of leaving an empty
    // database.
    ASSERT_EQ(sqlite3_open_v2(JobFile().c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    sqlite3_close_v2(connection);
}

int ModelTest::CountRows(const std::string& table) {
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(JobFile().c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, ("SELECT count(*) FROM " + table).c_str(), -1, &statement, nullptr);
    // A query that cannot be prepared, for instance on an unknown table, leaves a null statement.
    // Stepping it yields no row, and the count is -1, distinct from 0 for an empty table.
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close_v2(connection);
    return count;
}
