#pragma once

#include "HFX_Texts.h"
#include "ODM_Database.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace HOST::Store {

/// The tables whose rows the plug-ins hold references to.
enum class TableT { Application, Point, TechnicalPoint, Measurement, Correction };

/// The keyed record of an application or a measurement, or one not stored yet.
struct RecordT {
    std::map<std::string, ODM::DbValueC> values;
    std::shared_ptr<JobC> job; ///< none while not stored
    TableT owner = TableT::Measurement;
    std::int64_t id = 0;
    /// The job's generation that `values` was read in; a stored record reads itself again after any change.
    std::int64_t generation = -1;
};

/// The values of a record as they stand now; for a stored record, as the job holds them.
const std::map<std::string, ODM::DbValueC>& ValuesOf(const ODM::DbGenericResultC& record);

/// The bytes of a record's values, and back. A damaged record throws DbErrorC.
std::string EncodeRecord(const std::map<std::string, ODM::DbValueC>& values);
std::map<std::string, ODM::DbValueC> DecodeRecord(const std::string& bytes, const StringC& jobName);

/// A stored observation's row as a query read it.
struct MeasurementRowT {
    SDI::QVRMeasDataC reading;
    StringC pointId;
    std::string record; ///< the bytes of its keyed record
};

/// The rows of one application's measurements that the last queries read, while nothing in the job has changed since.
/// A walk over a station's observations reads them in one statement, not in several for each of them.
struct KeptMeasurementsT {
    std::int64_t application = 0; ///< none kept for 0
    bool whole = false;           ///< all of the application's, not only those of the points that were asked for
    std::unordered_map<std::int64_t, MeasurementRowT> rows;              ///< by measurement
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byPoint; ///< by technical point, oldest first
};

/// A cached statement, bound and stepped once per use. It is reset when the use ends.
class StatementC {
public:
    /// `inUse` marks a cached statement busy while this use lasts; none for one of its own, finalized at the end.
    StatementC(JobC& job, sqlite3_stmt* statement, bool* inUse);
    StatementC(StatementC&& other) noexcept;
    StatementC(const StatementC&) = delete;
    StatementC& operator=(const StatementC&) = delete;
    ~StatementC();

    StatementC& Bind(int index, std::int64_t value);
    StatementC& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    StatementC& Bind(int index, double value);
    StatementC& Bind(int index, const StringC& text);
    StatementC& BindNull(int index);
    StatementC& BindBlob(int index, const std::string& bytes);

    /// True while there is a row to read.
    bool Step();
    /// Steps to the end; returns the number of rows changed.
    int Run();

    std::int64_t GetInt(int column) const;
    double GetDouble(int column) const;
    StringC GetText(int column) const;
    std::string GetBlob(int column) const;
    bool IsNull(int column) const;

private:
    JobC& m_job;
    sqlite3_stmt* m_statement;
    bool* m_inUse;
    bool m_counted = false;
};

/// One job file, open on one connection for as long as anybody holds it. Every use first joins the open
/// transactions, so that a plug-in's transaction covers whichever jobs it touches.
class JobC : public std::enable_shared_from_this<JobC> {
public:
    /// Creates the job when `create` is set and there is no file. Refuses, leaving the file as it was, a file that is
    /// no job and a job of a newer schema.
    static std::shared_ptr<JobC> Open(const std::filesystem::path& file, const StringC& name, bool create,
                                      const char* vfs);
    JobC(const JobC&) = delete;
    JobC& operator=(const JobC&) = delete;
    ~JobC();

    /// Rolls back what is pending; every later use throws.
    void Close();
    bool IsOpen() const { return m_connection != nullptr; }

    const StringC& GetName() const { return m_name; }
    const std::filesystem::path& GetFile() const { return m_file; }
    ODM::DbDatabaseC& GetDatabase() { return m_database; }
    /// Moves on with every change and every rollback.
    std::int64_t GetGeneration() const { return m_generation; }

    /// A statement for one use, after joining the open transactions.
    StatementC Prepare(const std::string& sql);
    /// The first row of the table's row `id`, read by `sql` with the id bound to ?1; throws when it is gone.
    StatementC Row(const std::string& sql, std::int64_t id);
    /// Runs a change of one row; throws when there was no such row, since it was deleted or rolled back.
    void Change(StatementC& statement);
    /// A row id that no row of the table has had since the job was opened, so that a reference to a row that was
    /// rolled back never names a newer one.
    std::int64_t NewId(TableT table);

    /// Empty after any change to the job.
    KeptMeasurementsT& GetKeptMeasurements();
    /// The row kept for that measurement; none when it isn't kept.
    const MeasurementRowT* KeptMeasurementRow(std::int64_t id);

    /// Throws what SQLite reported on the last call.
    [[noreturn]] void Fail();
    [[noreturn]] void Refuse(HFX::HostText text) const;

    template <class Object>
    ODM::DbObjectRefC<Object> MakeRef(std::int64_t id) {
        return ODM::DbObjectRefC<Object>(std::shared_ptr<Object>(new Object(shared_from_this(), id)));
    }
    ODM::DbGenericResultC MakeRecord(TableT owner, std::int64_t id);
    static ODM::DbGenericResultC MakeRecord(std::shared_ptr<RecordT> record) {
        return ODM::DbGenericResultC(std::move(record));
    }
    static const std::shared_ptr<RecordT>& RecordOf(const ODM::DbGenericResultC& record) { return record.m_record; }
    /// The row of an object of this job; throws for a null reference or one into another job.
    template <class Object>
    std::int64_t IdOf(const ODM::DbObjectRefC<Object>& ref) const {
        const Object& object = *ref.operator->();
        if (object.m_job.get() != this) {
            Refuse(HFX::HostText::JobOtherJob);
        }
        return object.m_id;
    }

    /// Brings this connection to as many transaction levels as are open.
    void JoinTransactions();
    /// Makes the changes of `level` and those above it part of the level below, or lasting for level 0.
    void CommitLevel(std::size_t level);
    /// Undoes the changes of `level` and those above it. Never throws.
    void RollbackLevel(std::size_t level) noexcept;

    /// One change of several statements, all of it or nothing, also inside a plug-in's transaction.
    class AtomicC {
    public:
        explicit AtomicC(JobC& job);
        AtomicC(const AtomicC&) = delete;
        AtomicC& operator=(const AtomicC&) = delete;
        ~AtomicC();
        void Done();

    private:
        JobC& m_job;
        bool m_done = false;
    };

private:
    friend class StatementC;

    JobC(sqlite3* connection, std::filesystem::path file, StringC name);

    /// A connection to the file, configured; the file need not be a job yet.
    static std::shared_ptr<JobC> Connect(const std::filesystem::path& file, const StringC& name, int flags,
                                         const char* vfs);
    /// Makes a new, empty job under this name, or nothing at all.
    static void Create(const std::filesystem::path& file, const StringC& name, const char* vfs);
    StatementC Control(const std::string& sql);
    void Configure();
    void CreateSchema();
    void CheckSchema();
    /// After a failure SQLite may have given up the whole transaction by itself.
    void NoteLostTransaction() noexcept;

    sqlite3* m_connection;
    std::filesystem::path m_file;
    StringC m_name;
    ODM::DbDatabaseC m_database;
    struct CachedT {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    std::unordered_map<std::string, CachedT> m_statements;
    std::map<TableT, std::int64_t> m_nextIds;
    KeptMeasurementsT m_kept;
    std::int64_t m_keptGeneration = -1;
    std::size_t m_levels = 0;
    std::int64_t m_generation = 0;
};

/// How deep the plug-ins' transactions are nested now; 0 outside any.
std::size_t OpenTransactionLevels();
/// Keeps the job until the outermost transaction closes, and tells it when a level commits or rolls back.
void EnlistInTransaction(std::shared_ptr<JobC> job);

} // namespace HOST::Store
