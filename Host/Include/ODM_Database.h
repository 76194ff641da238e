#pragma once

#include "SDI_Records.h"
#include "UTL_String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// The job database. Any call may throw DbErrorC: for a failure of the storage, a null reference, or a reference to
// something that was deleted or rolled back.

namespace ODM {
class DbDatabaseC;
}

namespace HOST::Store {
class JobC;
struct RecordT;
JobC& JobOf(ODM::DbDatabaseC& database);
} // namespace HOST::Store

namespace ODM {

class DbErrorC : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~DbErrorC() override;
};

/// Covers whichever jobs are used while it is open. A change outside any transaction is lasting at once.
///
/// One begun inside another joins it: its changes last only when the outermost commits or ends. Destroying a
/// transaction that is still open rolls back what was changed since its Begin or last Commit.
class DbTransactionC {
public:
    DbTransactionC();
    DbTransactionC(const DbTransactionC&) = delete;
    DbTransactionC& operator=(const DbTransactionC&) = delete;
    ~DbTransactionC();

    void Begin();
    /// Makes the changes lasting, on the disk; the transaction goes on.
    void Commit();
    /// Commits and closes. Does nothing on a transaction that isn't open.
    void End();
    bool IsOpen() const;
    /// The innermost open transaction, or none.
    static DbTransactionC* GetActive();

private:
    /// Closes this one and those begun inside it.
    void Close();

    bool m_open = false;
};

/// A typed value of a keyed record. Reading a number as another kind of number converts it, clamped to the range;
/// reading any other mismatch gives zero, false or an empty text.
class DbValueC {
public:
    enum class TypeT { Empty = 0, Short = 3, Long = 5, Double = 8, Text = 9, Bool = 11 };
    /// What a double stands for.
    enum class QuantityT { Length = 1, Date = 4, Angle = 9 };

    DbValueC() = default;
    explicit DbValueC(short value);
    /// Holds 32 bits on every platform.
    explicit DbValueC(long value);
    DbValueC(double value, QuantityT quantity);
    explicit DbValueC(const wchar_t* value);
    explicit DbValueC(bool value);

    TypeT GetType() const;
    short GetShort() const;
    long GetLong() const;
    double GetDouble() const;
    StringC GetString() const;
    bool GetBool() const;
    /// Of a double; Length for any other value.
    QuantityT GetQuantity() const { return m_quantity; }

private:
    // In the order of the types they stand for: Empty, Short, Long, Double, Text, Bool.
    std::variant<std::monostate, short, std::int32_t, double, std::wstring, bool> m_value;
    QuantityT m_quantity = QuantityT::Length;
};

/// The keyed record of an application or a measurement. Copies share the record. One taken from the job is the job's:
/// each SetValue changes the job at once, inside the open transactions, and reading follows what the job holds, also
/// after a rollback.
class DbGenericResultC {
public:
    /// A new, empty record, to be stored with a measurement.
    DbGenericResultC();

    /// A second write replaces the first.
    void SetValue(const char* key, const DbValueC& value);
    /// False, with `value` as it was, when the key holds nothing.
    bool GetValue(const char* key, DbValueC& value) const;
    /// Only for an application's record; on any other it is an assertion report.
    void SetApplicationType(int type);
    /// Would tie the record to a line or an area; this host has none.
    void SetLink(int /*link*/) {}

private:
    friend class HOST::Store::JobC;
    explicit DbGenericResultC(std::shared_ptr<HOST::Store::RecordT> record) : m_record(std::move(record)) {}

    std::shared_ptr<HOST::Store::RecordT> m_record;
};

/// Base of the typed views on a keyed record.
class DbGenericResultAccessorC {
public:
    explicit DbGenericResultAccessorC(DbGenericResultC* record = nullptr);
    DbGenericResultAccessorC(const DbGenericResultAccessorC&) = default;
    DbGenericResultAccessorC& operator=(const DbGenericResultAccessorC&) = default;
    virtual ~DbGenericResultAccessorC();

    virtual const char* GetAccessorName() const = 0;
    virtual void InitDefaults() = 0;

    /// Views a record as it is.
    void SetGenericResult(const DbGenericResultC& record);
    /// Views a new record and gives it the defaults.
    void Attach(const DbGenericResultC& record);
    /// None before a record is attached.
    DbGenericResultC* GetGenericResult();
    /// False when the key holds nothing or no record is attached.
    bool GetValue(const char* key, DbValueC& value) const;
    /// Goes to the host's trace.
    void Trace(const char* text) const;

private:
    std::optional<DbGenericResultC> m_record;
};

/// A reference to something in a job: a copyable value, null at first.
template <class Object>
class DbObjectRefC {
public:
    DbObjectRefC() = default;
    explicit DbObjectRefC(std::shared_ptr<Object> object) : m_object(std::move(object)) {}

    bool IsNull() const { return m_object == nullptr; }
    Object* operator->() const {
        if (IsNull()) {
            throw DbErrorC("null reference");
        }
        return m_object.get();
    }
    /// Whether both are null or both name the same thing.
    bool operator==(const DbObjectRefC& other) const {
        return IsNull() || other.IsNull() ? IsNull() == other.IsNull() : m_object->IsSame(*other.m_object);
    }

    DbGenericResultC GetGenericResult() const { return (*this)->GetGenericResult(); }
    void Delete() const { (*this)->Delete(); }

private:
    std::shared_ptr<Object> m_object;
};

class DbApplicationC;
class DbPointC;
class DbTechnicalPointC;
class DbQVRMeasurementC;
class DbQVRCorrectionC;
class DbDatabaseC;

using DbApplicationRefC = DbObjectRefC<DbApplicationC>;
using DbPointRefC = DbObjectRefC<DbPointC>;
using DbTechnicalPointRefC = DbObjectRefC<DbTechnicalPointC>;
using DbQVRMeasurementRefC = DbObjectRefC<DbQVRMeasurementC>;
using DbQVRCorrectionRefC = DbObjectRefC<DbQVRCorrectionC>;

/// Where MoveTo puts an iterator.
enum class DbIteratorPositionT { First = 0, Last = 1 };

/// Walks what a query found when it ran, so it survives the deletion of its item.
template <class Ref>
class DbIteratorC {
public:
    DbIteratorC() = default;
    explicit DbIteratorC(std::vector<Ref> items) : m_items(std::move(items)) {}

    bool IsValid() const { return m_index < m_items.size(); }
    /// Null past the end.
    Ref GetRef() const { return IsValid() ? m_items[m_index] : Ref(); }
    /// Lets go of the item, so that a long walk holds no more than it must.
    void Next() {
        if (IsValid()) {
            m_items[m_index++] = Ref();
        }
    }
    void MoveTo(DbIteratorPositionT position) {
        m_index = position == DbIteratorPositionT::First || m_items.empty() ? 0 : m_items.size() - 1;
    }

private:
    std::vector<Ref> m_items;
    std::size_t m_index = 0;
};

using DbApplicationIteratorC = DbIteratorC<DbApplicationRefC>;
using DbTechnicalPointIteratorC = DbIteratorC<DbTechnicalPointRefC>;
using DbQVRMeasurementIteratorC = DbIteratorC<DbQVRMeasurementRefC>;
using DbQVRCorrectionIteratorC = DbIteratorC<DbQVRCorrectionRefC>;

/// The measurements of one application, in storing order.
class DbMeasurementSetC {
public:
    bool IsEmpty() const;
    DbQVRMeasurementIteratorC GetIterator() const;

private:
    friend class DbApplicationC;
    friend class DbQVRMeasurementC;
    DbMeasurementSetC(std::shared_ptr<HOST::Store::JobC> job, std::int64_t application)
        : m_job(std::move(job)), m_application(application) {}

    std::shared_ptr<HOST::Store::JobC> m_job;
    std::int64_t m_application;
};

enum class ApplicationKindT { Survey = 2 };
enum class ApplicationStatusT { Open = 1 };

/// One use of an application at a station, with its keyed record and its measurements.
class DbApplicationC {
public:
    int GetType() const;
    StringC GetName() const;
    DbGenericResultC GetGenericResult() const;
    /// Never null; good as long as the reference to the application is held.
    const DbMeasurementSetC* GetMeasurementSet() const;

    void SetDate(double date);
    // A second time stamp and a status, which this host doesn't keep.
    void SetTime2(double /*date*/) {}
    void SetStatus(ApplicationStatusT /*status*/) {}

    bool IsSame(const DbApplicationC& other) const;

private:
    friend class HOST::Store::JobC;
    DbApplicationC(std::shared_ptr<HOST::Store::JobC> job, std::int64_t id);

    std::shared_ptr<HOST::Store::JobC> m_job;
    std::int64_t m_id;
    DbMeasurementSetC m_measurements;
};

/// A point identifier. What is known about the point stands in its technical points.
class DbPointC {
public:
    StringC GetId() const;
    void SetId(const StringC& id);

    bool IsSame(const DbPointC& other) const;

private:
    friend class HOST::Store::JobC;
    DbPointC(std::shared_ptr<HOST::Store::JobC> job, std::int64_t id);

    std::shared_ptr<HOST::Store::JobC> m_job;
    std::int64_t m_id;
};

struct DbTechPointCoordinateClassFilterC {
    SDI::CoordinateClassT coordinateClass;
};
struct DbTechPointApplicationFilterC {
    DbApplicationRefC application;
};
struct DbTechPointIdFilterC {
    StringC id;
};

/// A point must pass every filter of the list.
class DbTechnicalPointFilterListC {
public:
    using FilterT =
        std::variant<DbTechPointCoordinateClassFilterC, DbTechPointApplicationFilterC, DbTechPointIdFilterC>;

    // Out of line: a variant that holds a text, built inline, trips the optimiser's warnings in the callers.
    void Add(const DbTechPointCoordinateClassFilterC& filter);
    void Add(const DbTechPointApplicationFilterC& filter);
    void Add(const DbTechPointIdFilterC& filter);
    const std::vector<FilterT>& GetFilters() const { return m_filters; }

private:
    std::vector<FilterT> m_filters;
};

/// The order that a query is asked for. This host answers every query in storing order: a criterion is taken and
/// changes nothing.
struct DbSortCriterionC {
    int key = 0;
    int order = 1;
};

/// One determination of a point: control coordinates, computed ones, a station, or one stored observation.
class DbTechnicalPointC {
public:
    /// In storing order.
    static DbTechnicalPointIteratorC Query(DbDatabaseC& database, const DbTechnicalPointFilterListC& filters);
    static DbTechnicalPointIteratorC Query(DbDatabaseC& database, const DbTechnicalPointFilterListC& filters,
                                           const DbSortCriterionC& /*order*/) {
        return Query(database, filters);
    }

    DbPointRefC GetPoint() const;
    void SetPoint(const DbPointRefC& point);
    void SetApplication(const DbApplicationRefC& application);
    SDI::CoordinatesC GetCoordinates() const;
    /// Sets the class too.
    void SetCoordinates(const SDI::CoordinatesC& coordinates);
    void SetCoordinateClass(SDI::CoordinateClassT coordinateClass);
    void SetTime(double date);
    /// Throws while a measurement still hangs on it.
    void Delete();

    bool IsSame(const DbTechnicalPointC& other) const;

private:
    friend class HOST::Store::JobC;
    DbTechnicalPointC(std::shared_ptr<HOST::Store::JobC> job, std::int64_t id);

    std::shared_ptr<HOST::Store::JobC> m_job;
    std::int64_t m_id;
};

struct DbQVRMeasPointFilterC {
    DbTechnicalPointRefC point;
};

/// A stored observation.
class DbQVRMeasurementC {
public:
    /// The measurements of the set that hang on the point. Cheap for a point that a query has just yielded.
    static DbQVRMeasurementIteratorC Query(const DbMeasurementSetC& set, const DbQVRMeasPointFilterC& filter);
    /// The order and the two flags are taken and change nothing here.
    static DbQVRMeasurementIteratorC Query(const DbMeasurementSetC& set, const DbQVRMeasPointFilterC& filter,
                                           const DbSortCriterionC& /*order*/, int /*flagA*/, int /*flagB*/) {
        return Query(set, filter);
    }

    SDI::QVRMeasDataC GetMeasData() const;
    DbGenericResultC GetGenericResult() const;
    DbTechnicalPointRefC GetTechnicalPoint() const;
    StringC GetPointId() const;
    /// Its technical point stays.
    void Delete();

    bool IsSame(const DbQVRMeasurementC& other) const;

private:
    friend class HOST::Store::JobC;
    DbQVRMeasurementC(std::shared_ptr<HOST::Store::JobC> job, std::int64_t id);

    std::shared_ptr<HOST::Store::JobC> m_job;
    std::int64_t m_id;
};

/// The corrections that were in force from some moment on.
class DbQVRCorrectionC {
public:
    /// Oldest first.
    static DbQVRCorrectionIteratorC Query(DbDatabaseC& database);

    SDI::AtmosphereC GetCorrectionData() const;

    bool IsSame(const DbQVRCorrectionC& other) const;

private:
    friend class HOST::Store::JobC;
    DbQVRCorrectionC(std::shared_ptr<HOST::Store::JobC> job, std::int64_t id);

    std::shared_ptr<HOST::Store::JobC> m_job;
    std::int64_t m_id;
};

class DbApplTypeFilterC {
public:
    explicit DbApplTypeFilterC(std::vector<int> types) : m_types(std::move(types)) {}

    const std::vector<int>& GetTypes() const { return m_types; }

private:
    std::vector<int> m_types;
};

enum class DbApplicationSortCriterionC { OldestFirst = 0, NewestFirst = 1 };

class DbApplicationFinderC {
public:
    explicit DbApplicationFinderC(DbDatabaseC& database) : m_database(&database) {}

    DbApplicationIteratorC Find(const DbApplTypeFilterC& filter, DbApplicationSortCriterionC order) const;

private:
    DbDatabaseC* m_database;
};

/// Names a job on a device.
class DbDatabaseInfoC {
public:
    DbDatabaseInfoC() = default;
    explicit DbDatabaseInfoC(StringC name) : m_name(std::move(name)) {}

    const StringC& GetName() const { return m_name; }

private:
    StringC m_name;
};

/// An open job. It lives as long as the job stays open.
class DbDatabaseC {
public:
    DbDatabaseC(const DbDatabaseC&) = delete;
    DbDatabaseC& operator=(const DbDatabaseC&) = delete;

    DbDatabaseInfoC GetInfo() const;

    DbApplicationRefC AddApplication(const StringC& name, ApplicationKindT kind, int type);
    DbPointRefC AddPoint();
    DbTechnicalPointRefC AddTechnicalPoint();
    void AddCorrection(const SDI::AtmosphereC& correction);
    /// An observation with a technical point of its own and a copy of its keyed record: all of it or nothing.
    DbQVRMeasurementRefC AddMeasurement(const DbApplicationRefC& application, const StringC& pointId,
                                        const SDI::QVRMeasDataC& reading, const DbGenericResultC& result, double date);

private:
    friend class HOST::Store::JobC;
    friend HOST::Store::JobC& HOST::Store::JobOf(DbDatabaseC& database);
    explicit DbDatabaseC(HOST::Store::JobC& job) : m_job(&job) {}

    HOST::Store::JobC* m_job;
};

} // namespace ODM
