/*
 * Keeps a job in an SQLite file and runs its SQL through statements cached by their text. Open
 * tells a job from other files by its header, makes a missing one if asked, connects, configures
 * and checks the tables. Later work goes through Prepare, which first brings the connection up to
 * the open transaction levels, binds and steps a StatementC, and gives the statement back to the
 * cache when that object dies. A generation counter moves on with writes and rollbacks, so that
 * rows and records read earlier are known to be stale. CommitLevel and RollbackLevel close the
 * levels from outside, and errors leave as DbErrorC.
 */
#include "Store/Job.h"

#include "Core/Services.h"

#include <array>
#include <fstream>
#include <sqlite3.h>

namespace HOST::Store {

namespace {

/// Marks a file as a job of this field software, in the SQLite header, where it can be read without opening the file.
constexpr std::int32_t JobFileId = 0x464A4F42; // "FJOB"
/// The layout of the tables. A job of a higher number comes from a newer field software and is refused.
constexpr std::int32_t SchemaVersion = 1;

// Where SQLite keeps these in the first 100 bytes of a file: https://www.sqlite.org/fileformat.html
constexpr std::size_t HeaderSize = 100;
// The length is given because the magic ends in a zero byte: 15 characters and the zero make 16,
// and without the length the view would stop at 15.
constexpr std::string_view HeaderMagic{"SQLite format 3\0", 16};
constexpr std::size_t UserVersionAt = 60;
constexpr std::size_t ApplicationIdAt = 68;

// How long, in milliseconds, a call waits for a lock of another connection before SQLite reports
// the file as busy.
constexpr int BusyWaitMs = 2000;

// The script opens a transaction that CreateSchema ends, after adding the two header numbers.
// Tables come after those they refer to. A measurement needs its application and its technical
// point, while a technical point may have neither a point nor an application.
constexpr const char* Schema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE application (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    kind INTEGER NOT NULL,
    type INTEGER NOT NULL,
    date REAL NOT NULL DEFAULT 0,
    record BLOB
);
CREATE INDEX application_by_type ON application (type, id);
CREATE TABLE point (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL DEFAULT ''
);
CREATE INDEX point_by_name ON point (name, id);
CREATE TABLE technical_point (
    id INTEGER PRIMARY KEY,
    point INTEGER REFERENCES point (id),
    application INTEGER REFERENCES application (id),
    class INTEGER NOT NULL DEFAULT 0,
    x REAL NOT NULL DEFAULT 0,
    y REAL NOT NULL DEFAULT 0,
    h REAL NOT NULL DEFAULT 0,
    time REAL NOT NULL DEFAULT 0
);
CREATE INDEX technical_point_by_application ON technical_point (application, id);
CREATE INDEX technical_point_by_point ON technical_point (point, id);
CREATE INDEX technical_point_by_class ON technical_point (class, id);
CREATE TABLE measurement (
    id INTEGER PRIMARY KEY,
    application INTEGER NOT NULL REFERENCES application (id),
    technical_point INTEGER NOT NULL REFERENCES technical_point (id),
    hz REAL NOT NULL,
    v REAL NOT NULL,
    slope_distance REAL NOT NULL,
    face INTEGER NOT NULL,
    validity INTEGER NOT NULL,
    reflector_name TEXT NOT NULL,
    reflector_height REAL NOT NULL,
    prism_constant REAL NOT NULL,
    aimed INTEGER NOT NULL,
    date REAL NOT NULL,
    record BLOB
);
CREATE INDEX measurement_by_application ON measurement (application, id);
CREATE INDEX measurement_by_point ON measurement (technical_point, id);
CREATE TABLE correction (
    id INTEGER PRIMARY KEY,
    temperature REAL NOT NULL,
    wet_temperature REAL NOT NULL,
    pressure REAL NOT NULL,
    ppm REAL NOT NULL,
    scale_factor REAL NOT NULL
);
)sql";

// Gives the name for use in SQL text, since a table name can't be bound as a parameter.
const char* TableName(TableT table) {
    switch (table) {
    case TableT::Application:
        return "application";
    case TableT::Point:
        return "point";
    case TableT::TechnicalPoint:
        return "technical_point";
    case TableT::Measurement:
        return "measurement";
    case TableT::Correction:
        return "correction";
    }
    return "";
}

[[noreturn]] void RefuseJob(HFX::HostText text, const StringC& name) {
    throw ODM::DbErrorC(StringC::Format(StringC(text), name).ToUtf8());
}

// Puts the first byte highest: 46 4A 4F 42 becomes 0x464A4F42. The cast to unsigned char matters
// where char is signed, since a byte of 0x80 or more would otherwise be widened with ones and
// overwrite the bytes before it.
std::int32_t ReadBigEndian(const std::array<char, HeaderSize>& header, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8U | static_cast<unsigned char>(header[at + i]);
    }
    return static_cast<std::int32_t>(value);
}

/// Tells a job from any other file by its header alone, so that a file that is refused is not even opened.
void CheckHeader(const std::filesystem::path& file, const StringC& name) {
    std::array<char, HeaderSize> header{};
    std::ifstream stream(file, std::ios::binary);
    // A file shorter than the header fails the read and counts as no job, as does a version below
    // 1. The version is compared with SchemaVersion only afterwards, because in a foreign file
    // that number means nothing.
    if (!stream.read(header.data(), header.size()) ||
        std::string_view(header.data(), HeaderMagic.size()) != HeaderMagic ||
        ReadBigEndian(header, ApplicationIdAt) != JobFileId || ReadBigEndian(header, UserVersionAt) < 1) {
        RefuseJob(HFX::HostText::JobNotAJob, name);
    }
    if (ReadBigEndian(header, UserVersionAt) > SchemaVersion) {
        RefuseJob(HFX::HostText::JobTooNew, name);
    }
}

/// A journal left by an interrupted commit, which SQLite plays back on opening. The header of the file may be
/// half-written until then.
bool HasHotJournal(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path journal = file.string() + "-journal";
    // A missing journal sets the error, and file_size then returns the largest value there is,
    // which is above 0. So the error has to be tested too, and after the call. An empty journal
    // has nothing to play back.
    return std::filesystem::file_size(journal, error) > 0 && !error;
}

} // namespace

// ---- statements

StatementC::StatementC(JobC& job, sqlite3_stmt* statement, bool* inUse)
    : m_job(job), m_statement(statement), m_inUse(inUse) {}

// Takes the statement over and leaves null behind, by which the other's destructor knows not to
// reset the statement or clear the busy mark that now belong to this object.
StatementC::StatementC(StatementC&& other) noexcept
    : m_job(other.m_job), m_statement(other.m_statement), m_inUse(other.m_inUse), m_counted(other.m_counted) {
    other.m_statement = nullptr;
}

StatementC::~StatementC() {
    if (m_statement == nullptr) {
        return;
    }
    // A cached statement is reset so that it holds no read lock, and its bindings are cleared so
    // that the next use doesn't inherit values: a parameter that is left unbound is then NULL.
    if (m_inUse != nullptr) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        *m_inUse = false;
    } else {
        sqlite3_finalize(m_statement);
    }
}

// Parameters count from 1. Bind before the first Step, since SQLite refuses to bind a statement
// that is under way, and that ends in Fail. Returning the statement allows calls to be chained.
StatementC& StatementC::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) {
        m_job.Fail();
    }
    return *this;
}

StatementC& StatementC::Bind(int index, double value) {
    if (sqlite3_bind_double(m_statement, index, value) != SQLITE_OK) {
        m_job.Fail();
    }
    return *this;
}

StatementC& StatementC::Bind(int index, const StringC& text) {
    const std::string utf8 = text.ToUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed as `utf8` is gone when this
    // returns.
    if (sqlite3_bind_text(m_statement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        m_job.Fail();
    }
    return *this;
}

StatementC& StatementC::BindNull(int index) {
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK) {
        m_job.Fail();
    }
    return *this;
}

StatementC& StatementC::BindBlob(int index, const std::string& bytes) {
    // An empty string is stored as a blob of length 0, not as NULL, because data() isn't a null
    // pointer.
    if (sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        m_job.Fail();
    }
    return *this;
}

// Stop at false: a further call would make SQLite run the statement again from the start.
bool StatementC::Step() {
    const int result = sqlite3_step(m_statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        m_job.Fail();
    }
    // Counts a writing statement once per use, however many steps it takes. SQLite calls BEGIN,
    // SAVEPOINT, RELEASE and ROLLBACK read-only, so they don't count here, and the rollback code
    // moves the generation on by itself.
    if (!m_counted && sqlite3_stmt_readonly(m_statement) == 0) {
        m_counted = true;
        ++m_job.m_generation;
    }
    return result == SQLITE_ROW;
}

// The number is meaningful after INSERT, UPDATE or DELETE. Other statements leave SQLite's count
// as it was, so their callers must not use it.
int StatementC::Run() {
    while (Step()) {
    }
    return sqlite3_changes(m_job.m_connection);
}

std::int64_t StatementC::GetInt(int column) const { return sqlite3_column_int64(m_statement, column); }

double StatementC::GetDouble(int column) const { return sqlite3_column_double(m_statement, column); }

StringC StatementC::GetText(int column) const {
    // The text is fetched before its length, since fetching may convert the value and so change
    // its size. SQLite's pointer lasts until the next step or reset, hence the copy.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text == nullptr ? StringC()
                           : StringC::FromUtf8(std::string_view(text, sqlite3_column_bytes(m_statement, column)));
}

std::string StatementC::GetBlob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    // SQLite returns a null pointer for a blob of length 0 as well as for NULL, so both come out
    // empty. IsNull tells them apart.
    return bytes == nullptr ? std::string() : std::string(bytes, sqlite3_column_bytes(m_statement, column));
}

bool StatementC::IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

// ---- the job

namespace {

/// A step of opening a job; when it fails the connection is closed before the error goes on, so that the file is not
/// held by a job that never opened.
template <class Step>
std::shared_ptr<JobC> ClosedOnError(std::shared_ptr<JobC> job, Step step) {
    try {
        step(*job);
    } catch (const ODM::DbErrorC&) {
        job->Close();
        throw;
    }
    return job;
}

} // namespace

JobC::JobC(sqlite3* connection, std::filesystem::path file, StringC name)
    : m_connection(connection), m_file(std::move(file)), m_name(std::move(name)), m_database(*this) {}

JobC::~JobC() { Close(); }

std::shared_ptr<JobC> JobC::Open(const std::filesystem::path& file, const StringC& name, bool create, const char* vfs) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        if (!create) {
            RefuseJob(HFX::HostText::JobMissing, name);
        }
        Create(file, name, vfs);
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        RefuseJob(HFX::HostText::JobNotAJob, name);
    }
    // With a journal to play back, the header is not judged yet. CheckSchema makes the same tests
    // through SQLite once the file is open.
    if (!HasHotJournal(file)) {
        CheckHeader(file, name);
    }
    // Opened without SQLITE_OPEN_CREATE, so a file that vanished since the test above gives an
    // error, not a new empty database.
    return ClosedOnError(Connect(file, name, SQLITE_OPEN_READWRITE, vfs), [](JobC& job) { job.CheckSchema(); });
}

std::shared_ptr<JobC> JobC::Connect(const std::filesystem::path& file, const StringC& name, int flags,
                                    const char* vfs) {
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(file.string().c_str(), &connection, flags, vfs);
    if (result != SQLITE_OK) {
        // SQLite mostly hands out a connection even when opening fails, and it must be closed. It
        // is null when memory ran out, and then the reason comes from the result code alone.
        const StringC reason = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
        sqlite3_close_v2(connection);
        throw ODM::DbErrorC(StringC::Format(StringC(HFX::HostText::JobStorageFailed), name, reason).ToUtf8());
    }
    return ClosedOnError(std::shared_ptr<JobC>(new JobC(connection, file, name)), [](JobC& job) { job.Configure(); });
}

void JobC::Create(const std::filesystem::path& file, const StringC& name, const char* vfs) {
    // A new job gets its tables in a file beside and only then its name, so that a flat battery in between leaves no
    // empty file under the name that would be refused as no job ever after.
    const std::filesystem::path beside = file.string() + ".new";
    const std::filesystem::path besideJournal = beside.string() + "-journal";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!error) {
        std::filesystem::remove(beside, error);
        // A journal left from an earlier attempt has to go as well, or SQLite could play it back
        // into the new file.
        std::filesystem::remove(besideJournal, error);
    }
    if (error) {
        throw ODM::DbErrorC(
            StringC::Format(StringC(HFX::HostText::JobStorageFailed), name, StringC(error.message().c_str())).ToUtf8());
    }
    try {
        // The job returned by Connect is a temporary that dies at the end of this statement, so
        // its connection is closed before the file is renamed.
        Connect(beside, name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs)->CreateSchema();
        std::filesystem::rename(beside, file, error);
        if (error) {
            throw ODM::DbErrorC(
                StringC::Format(StringC(HFX::HostText::JobStorageFailed), name, StringC(error.message().c_str()))
                    .ToUtf8());
        }
    } catch (const ODM::DbErrorC&) {
        std::filesystem::remove(beside, error);
        std::filesystem::remove(besideJournal, error);
        throw;
    }
    SyncFolder(file.parent_path());
}

void JobC::Configure() {
    sqlite3_extended_result_codes(m_connection, 1);
    sqlite3_busy_timeout(m_connection, BusyWaitMs);
    // A stored observation must survive a flat battery the moment its commit returns.
    Control("PRAGMA synchronous = FULL").Run();
    // SQLite keeps this setting per connection and ignores a change inside a transaction, so it is
    // made here, before any BEGIN.
    Control("PRAGMA foreign_keys = ON").Run();
}

void JobC::CreateSchema() {
    const std::string script = std::string(Schema) + "PRAGMA application_id = " + std::to_string(JobFileId) +
                               ";\nPRAGMA user_version = " + std::to_string(SchemaVersion) + ";\nCOMMIT;\n";
    // Run by sqlite3_exec because the script holds many statements, and preparing it would compile
    // just the first. The tables and both header numbers are committed together.
    if (sqlite3_exec(m_connection, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail();
    }
}

void JobC::CheckSchema() {
    // Reached also after a journal was played back, when the header could not be trusted before.
    StatementC application = Control("PRAGMA application_id");
    StatementC version = Control("PRAGMA user_version");
    if (!application.Step() || application.GetInt(0) != JobFileId || !version.Step() || version.GetInt(0) < 1) {
        Refuse(HFX::HostText::JobNotAJob);
    }
    if (version.GetInt(0) > SchemaVersion) {
        Refuse(HFX::HostText::JobTooNew);
    }
}

// May be called again, as the destructor does after an explicit close. The null connection is the
// mark of a closed job: Control and JoinTransactions refuse it, and CommitLevel and RollbackLevel
// do nothing.
void JobC::Close() {
    if (m_connection == nullptr) {
        return;
    }
    for (auto& [sql, cached] : m_statements) {
        sqlite3_finalize(cached.statement);
    }
    m_statements.clear();
    sqlite3_close_v2(m_connection);
    m_connection = nullptr;
    m_levels = 0;
    ++m_generation;
}

// Gets a statement without joining the open transactions. The transaction code itself must use
// this, since Prepare would lead back into JoinTransactions. Texts stay cached until Close, so
// changing values belong in bindings, not in the text.
StatementC JobC::Control(const std::string& sql) {
    if (m_connection == nullptr) {
        Refuse(HFX::HostText::JobClosed);
    }
    // A reference into an unordered_map outlives the adding of other entries, so the pointer to
    // `inUse` handed out below stays good while further texts are cached.
    CachedT& cached = m_statements[sql];
    if (cached.statement == nullptr || cached.inUse) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_connection, sql.c_str(), static_cast<int>(sql.size()),
                               cached.statement == nullptr ? SQLITE_PREPARE_PERSISTENT : 0, &statement,
                               nullptr) != SQLITE_OK) {
            Fail();
        }
        if (cached.statement != nullptr) {
            // The same statement is running further up: this use gets one of its own.
            return StatementC(*this, statement, nullptr);
        }
        cached.statement = statement;
    }
    cached.inUse = true;
    return StatementC(*this, cached.statement, &cached.inUse);
}

StatementC JobC::Prepare(const std::string& sql) {
    JoinTransactions();
    return Control(sql);
}

// The statement comes back already standing on its row: read the columns at once, without another
// Step.
StatementC JobC::Row(const std::string& sql, std::int64_t id) {
    StatementC statement = Prepare(sql);
    statement.Bind(1, id);
    if (!statement.Step()) {
        Refuse(HFX::HostText::JobItemGone);
    }
    return statement;
}

void JobC::Change(StatementC& statement) {
    if (statement.Run() == 0) {
        Refuse(HFX::HostText::JobItemGone);
    }
}

std::int64_t JobC::NewId(TableT table) {
    // With 7 as the highest id this gives 8 and remembers 9. If row 8 is rolled back, the table
    // says 7 again, but the larger of 9 and 8 gives 9. In an empty table max(id) is NULL, which
    // reads as 0, so the first id is 1.
    StatementC last = Prepare(std::string("SELECT max(id) FROM ") + TableName(table));
    last.Step();
    std::int64_t& next = m_nextIds[table];
    const std::int64_t id = std::max(next, last.GetInt(0) + 1);
    next = id + 1;
    return id;
}

KeptMeasurementsT& JobC::GetKeptMeasurements() {
    // Clearing happens here, on the next look, and not at the change itself. Pointers and
    // references into the kept rows therefore must not be held across a change and a further call.
    if (m_keptGeneration != m_generation) {
        m_kept = {};
        m_keptGeneration = m_generation;
    }
    return m_kept;
}

const MeasurementRowT* JobC::KeptMeasurementRow(std::int64_t id) {
    const KeptMeasurementsT& kept = GetKeptMeasurements();
    const auto found = kept.rows.find(id);
    return found == kept.rows.end() ? nullptr : &found->second;
}

void JobC::Fail() {
    // The message is taken first, since a later call on the connection may replace it.
    const StringC reason = m_connection != nullptr ? sqlite3_errmsg(m_connection) : "";
    NoteLostTransaction();
    throw ODM::DbErrorC(StringC::Format(StringC(HFX::HostText::JobStorageFailed), m_name, reason).ToUtf8());
}

void JobC::Refuse(HFX::HostText text) const { RefuseJob(text, m_name); }

void JobC::NoteLostTransaction() noexcept {
    // Autocommit is on again although levels were joined, so SQLite has rolled back to the outside
    // by itself. Levels at 0 make CommitLevel and RollbackLevel pass this job by.
    if (m_connection != nullptr && m_levels > 0 && sqlite3_get_autocommit(m_connection) != 0) {
        m_levels = 0;
        ++m_generation;
    }
}

// Reads nothing yet: the record keeps its generation of -1, which no job has, so its values count
// as stale until they are first read. It also keeps the job open.
ODM::DbGenericResultC JobC::MakeRecord(TableT owner, std::int64_t id) {
    auto record = std::make_shared<RecordT>();
    record->job = shared_from_this();
    record->owner = owner;
    record->id = id;
    return ODM::DbGenericResultC(std::move(record));
}

// ---- transactions

namespace {
std::string LevelName(std::size_t level) { return "level" + std::to_string(level); }
} // namespace

void JobC::JoinTransactions() {
    if (m_connection == nullptr) {
        Refuse(HFX::HostText::JobClosed);
    }
    const std::size_t levels = OpenTransactionLevels();
    // Level 0 is the BEGIN and each further one a savepoint. With two levels open and none joined,
    // this runs BEGIN, enlists the job, then runs SAVEPOINT level1 and ends with `m_levels` at 2.
    while (m_levels < levels) {
        if (m_levels == 0) {
            Control("BEGIN").Run();
            EnlistInTransaction(shared_from_this());
        } else {
            Control("SAVEPOINT " + LevelName(m_levels)).Run();
        }
        ++m_levels;
    }
}

void JobC::CommitLevel(std::size_t level) {
    // A job that was not used since the level opened has not joined it, so there is nothing to
    // commit.
    if (m_connection == nullptr || m_levels <= level) {
        return;
    }
    if (level > 0) {
        Control("RELEASE " + LevelName(level)).Run();
        m_levels = level;
        return;
    }
    try {
        Control("COMMIT").Run();
        m_levels = 0;
    } catch (const ODM::DbErrorC&) {
        // What could not be made lasting is given up as a whole, never kept in part.
        RollbackLevel(0);
        throw;
    }
}

void JobC::RollbackLevel(std::size_t level) noexcept {
    if (m_connection == nullptr || m_levels <= level) {
        return;
    }
    try {
        // When SQLite has already ended the transaction, no savepoint is left to go back to, and
        // all levels count as gone.
        if (sqlite3_get_autocommit(m_connection) != 0) {
            level = 0;
        } else if (level == 0) {
            Control("ROLLBACK").Run();
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint standing, so RELEASE must
            // follow. With three levels joined, rolling back level 1 undoes level2 as well and
            // leaves one.
            Control("ROLLBACK TO " + LevelName(level)).Run();
            Control("RELEASE " + LevelName(level)).Run();
        }
    } catch (const ODM::DbErrorC& error) {
        HOST::WriteTrace((std::string("rollback: ") + error.what() + "\n").c_str());
    }
    // The smaller value is kept because a failure above may already have set the levels to 0.
    m_levels = std::min(m_levels, level);
    ++m_generation;
}

// Joining comes first so that the savepoint lies inside the open levels. Outside any transaction
// the savepoint starts one itself, and its release commits. No new level may be joined while this
// object lives, since releasing `atomic` also drops the savepoints above it.
JobC::AtomicC::AtomicC(JobC& job) : m_job(job) {
    m_job.JoinTransactions();
    m_job.Control("SAVEPOINT atomic").Run();
}

JobC::AtomicC::~AtomicC() {
    // With autocommit on there is no open savepoint, so there is nothing to undo.
    if (m_done || m_job.m_connection == nullptr || sqlite3_get_autocommit(m_job.m_connection) != 0) {
        return;
    }
    try {
        m_job.Control("ROLLBACK TO atomic").Run();
        m_job.Control("RELEASE atomic").Run();
    } catch (const ODM::DbErrorC& error) {
        HOST::WriteTrace((std::string("rollback: ") + error.what() + "\n").c_str());
    }
    ++m_job.m_generation;
}

void JobC::AtomicC::Done() {
    // If the release throws, `m_done` stays false and the destructor rolls the changes back.
    m_job.Control("RELEASE atomic").Run();
    m_done = true;
}

} // namespace HOST::Store
