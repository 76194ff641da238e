/*
 * Implements the ODM objects as SQL statements on a job's SQLite file. An object holds little more
 * than its job and a row id, so getters read the row when asked and setters write it at once.
 * Queries read all ids first and hand out references to them, which leaves no statement open
 * behind an iterator. Measurements differ in one way: DbQVRMeasurementC::Query keeps the rows of
 * one application in the job, and the getters look there before they go to the file.
 */
#include "HFX_Jobs.h"
#include "Store/Job.h"

#include <algorithm>
#include <array>
#include <optional>

using HOST::Store::JobC;
using HOST::Store::StatementC;
using HOST::Store::TableT;
using Class = SDI::CoordinateClassT;

namespace HOST::Store {

// The way from a database to its job for the static queries and finders, which have no m_job of
// their own.
JobC& JobOf(ODM::DbDatabaseC& database) { return *database.m_job; }

namespace {

/// The classes that a class filter lets through. Every stored observation has a technical point of its own, which
/// the model's walks find as a measured point and the export as one measured in a set-up; the control points come
/// with those computed from the observations.
struct ClassFilterT {
    Class filter;
    std::array<Class, 2> stored;
};
// Measured and MeasuredInSetup have the same pair, so asking for either finds both.
constexpr ClassFilterT ClassFilters[] = {
    {Class::Control, {Class::Control, Class::Computed}},
    {Class::Measured, {Class::Measured, Class::MeasuredInSetup}},
    {Class::MeasuredInSetup, {Class::Measured, Class::MeasuredInSetup}},
};

std::vector<Class> PassingClasses(Class filter) {
    for (const auto& row : ClassFilters) {
        if (row.filter == filter) {
            return {row.stored.begin(), row.stored.end()};
        }
    }
    // A class without a row passes only itself: Control gives Control and Computed, but Computed
    // gives Computed alone.
    return {filter};
}

/// The row ids that a query yields, in its order.
std::vector<std::int64_t> Ids(StatementC& query) {
    std::vector<std::int64_t> ids;
    while (query.Step()) {
        // Every query passed in has to select the id as its first column.
        ids.push_back(query.GetInt(0));
    }
    return ids;
}

template <class Object>
ODM::DbIteratorC<ODM::DbObjectRefC<Object>> Refs(JobC& job, StatementC& query) {
    // The query runs to its end before the first reference is made. The iterator therefore walks a
    // fixed list, and rows added or deleted during the walk do not change its length or order.
    std::vector<ODM::DbObjectRefC<Object>> refs;
    for (const std::int64_t id : Ids(query)) {
        refs.push_back(job.MakeRef<Object>(id));
    }
    return ODM::DbIteratorC<ODM::DbObjectRefC<Object>>(std::move(refs));
}

/// The job's first point of that identifier.
std::optional<std::int64_t> FindPoint(JobC& job, const StringC& id) {
    // Should several points share a name, the one with the lowest id is taken, so that repeated
    // lookups agree.
    StatementC query = job.Prepare("SELECT id FROM point WHERE name = ?1 ORDER BY id LIMIT 1");
    query.Bind(1, id);
    return query.Step() ? std::optional(query.GetInt(0)) : std::nullopt;
}

/// Fails with the job's text when the row is gone.
void Require(JobC& job, TableT table, std::int64_t id) {
    // Row is called only for its failure; the result is dropped. Tables other than these two are
    // not checked at all, so a caller that needs another one has to add its case.
    switch (table) {
    case TableT::Application:
        job.Row("SELECT 1 FROM application WHERE id = ?1", id);
        break;
    case TableT::TechnicalPoint:
        job.Row("SELECT 1 FROM technical_point WHERE id = ?1", id);
        break;
    default:
        break;
    }
}

/// What a reading is made of, in the order ReadingOf takes it, from the measurement table as `m`.
constexpr const char* MeasurementColumns =
    "m.hz, m.v, m.slope_distance, m.face, m.validity, m.reflector_name, m.reflector_height, m.prism_constant, m.aimed";
// Has to match the number of columns named above, because KeepMeasurements computes the position
// of the columns behind them from it. A new column means changing the text, this count and
// ReadingOf together.
constexpr int MeasurementColumnCount = 9;

/// The reading of MeasurementColumns, from column `first` on.
SDI::QVRMeasDataC ReadingOf(const StatementC& row, int first) {
    // Reads by position, not by name. With `first` 2, as in KeepMeasurements, the face is column
    // 5; with 0, as in GetMeasData, it is column 3.
    SDI::QVRMeasDataC reading;
    reading.SetHz(row.GetDouble(first));
    reading.SetV(row.GetDouble(first + 1));
    reading.SetSlopeDistance(row.GetDouble(first + 2));
    reading.SetFace(static_cast<SDI::QVRMeasDataC::FaceKindT>(row.GetInt(first + 3)));
    reading.SetValidity(static_cast<unsigned>(row.GetInt(first + 4)), 0);
    reading.SetReflectorName(row.GetText(first + 5));
    reading.SetReflectorHeight(static_cast<float>(row.GetDouble(first + 6)));
    reading.SetPrismConstant(static_cast<float>(row.GetDouble(first + 7)));
    reading.SetZltUsed(row.GetInt(first + 8) != 0);
    return reading;
}

/// Keeps the rows of the application's measurements on `point`, or all of them, in place of those kept before.
void KeepMeasurements(JobC& job, std::int64_t application, std::optional<std::int64_t> point) {
    // The LEFT JOIN keeps a measurement whose technical point has no point; a plain JOIN would
    // drop it from the kept rows and so from Query.
    const std::string columns = std::string("SELECT m.id, m.technical_point, ") + MeasurementColumns +
                                ", p.name, m.record FROM measurement AS m JOIN technical_point AS tp ON tp.id = "
                                "m.technical_point LEFT JOIN point AS p ON p.id = tp.point WHERE m.application = ?1";
    // The order by id carries over into the lists of byPoint, so Query yields a point's
    // measurements in the same order as GetIterator.
    StatementC query = job.Prepare(columns + (point ? " AND m.technical_point = ?2 ORDER BY m.id" : " ORDER BY m.id"));
    query.Bind(1, application);
    if (point) {
        query.Bind(2, *point);
    }
    constexpr int ReadingAt = 2;
    // Two ids stand before the nine columns of the reading, so the point's name is column 11 and
    // the record column 12.
    constexpr int PointIdAt = ReadingAt + MeasurementColumnCount;
    constexpr int RecordAt = PointIdAt + 1;
    // The second value is `whole`: true when no point was given. Query relies on it to tell a
    // point without measurements from one that was not read.
    KeptMeasurementsT kept{application, !point.has_value(), {}, {}};
    while (query.Step()) {
        const std::int64_t id = query.GetInt(0);
        // The key is the id of the technical point, not that of the point whose name is kept in
        // the row.
        kept.byPoint[query.GetInt(1)].push_back(id);
        kept.rows[id] = {ReadingOf(query, ReadingAt), query.GetText(PointIdAt), query.GetBlob(RecordAt)};
    }
    // Built aside and moved in at the end, so an error while reading leaves the rows kept before
    // as they were.
    job.GetKeptMeasurements() = std::move(kept);
}

/// Binds a reference's row, or NULL for a null reference.
template <class Object>
void BindRef(JobC& job, StatementC& statement, int index, const ODM::DbObjectRefC<Object>& ref) {
    // This is how SetPoint and SetApplication clear a link: a null reference is stored as NULL.
    if (ref.IsNull()) {
        statement.BindNull(index);
    } else {
        statement.Bind(index, job.IdOf(ref));
    }
}

} // namespace

} // namespace HOST::Store

using HOST::Store::BindRef;
using HOST::Store::Require;

namespace ODM {

// ---- applications

bool DbMeasurementSetC::IsEmpty() const {
    // Selecting from application gives a row only while the application exists, so a deleted one
    // fails instead of passing for empty. For an existing one the value is 1 without measurements
    // and 0 with some.
    StatementC row = m_job->Row(
        "SELECT NOT EXISTS (SELECT 1 FROM measurement WHERE application = ?1) FROM application WHERE id = ?1",
        m_application);
    return row.GetInt(0) != 0;
}

DbQVRMeasurementIteratorC DbMeasurementSetC::GetIterator() const {
    // The query below yields no rows both for an empty application and for a deleted one; this
    // check makes the second an error.
    Require(*m_job, TableT::Application, m_application);
    StatementC query = m_job->Prepare("SELECT id FROM measurement WHERE application = ?1 ORDER BY id");
    query.Bind(1, m_application);
    return HOST::Store::Refs<DbQVRMeasurementC>(*m_job, query);
}

// The measurement set is built from the member m_job, because the parameter `job` has been moved
// from by then. That requires m_job to be declared before m_measurements in the class.
DbApplicationC::DbApplicationC(std::shared_ptr<JobC> job, std::int64_t id)
    : m_job(std::move(job)), m_id(id), m_measurements(m_job, id) {}

int DbApplicationC::GetType() const {
    return static_cast<int>(m_job->Row("SELECT type FROM application WHERE id = ?1", m_id).GetInt(0));
}

StringC DbApplicationC::GetName() const {
    return m_job->Row("SELECT name FROM application WHERE id = ?1", m_id).GetText(0);
}

DbGenericResultC DbApplicationC::GetGenericResult() const {
    Require(*m_job, TableT::Application, m_id);
    return m_job->MakeRecord(TableT::Application, m_id);
}

const DbMeasurementSetC* DbApplicationC::GetMeasurementSet() const {
    Require(*m_job, TableT::Application, m_id);
    // Points into this object, so it can be used only as long as the application object lives; the
    // caller doesn't own it.
    return &m_measurements;
}

void DbApplicationC::SetDate(double date) {
    StatementC change = m_job->Prepare("UPDATE application SET date = ?2 WHERE id = ?1");
    change.Bind(1, m_id).Bind(2, date);
    m_job->Change(change);
}

// Compares the row, not its contents: references from two separate queries are the same when job
// and id agree.
bool DbApplicationC::IsSame(const DbApplicationC& other) const { return m_job == other.m_job && m_id == other.m_id; }

DbApplicationIteratorC DbApplicationFinderC::Find(const DbApplTypeFilterC& filter,
                                                  DbApplicationSortCriterionC order) const {
    JobC& job = HOST::Store::JobOf(*m_database);
    std::string sql = "SELECT id FROM application";
    const auto& types = filter.GetTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Two types give " WHERE type IN (?1, ?2)". Without types there is no condition, and every
        // application is found.
        sql += (i == 0 ? " WHERE type IN (?" : ", ?") + std::to_string(i + 1);
    }
    sql += types.empty() ? "" : ")";
    // Newest goes by the row id, not by the date that SetDate writes.
    sql += order == DbApplicationSortCriterionC::NewestFirst ? " ORDER BY id DESC" : " ORDER BY id";
    StatementC query = job.Prepare(sql);
    for (std::size_t i = 0; i < types.size(); ++i) {
        query.Bind(static_cast<int>(i + 1), types[i]);
    }
    return HOST::Store::Refs<DbApplicationC>(job, query);
}

// ---- points

DbPointC::DbPointC(std::shared_ptr<JobC> job, std::int64_t id) : m_job(std::move(job)), m_id(id) {}

StringC DbPointC::GetId() const { return m_job->Row("SELECT name FROM point WHERE id = ?1", m_id).GetText(0); }

void DbPointC::SetId(const StringC& id) {
    StatementC change = m_job->Prepare("UPDATE point SET name = ?2 WHERE id = ?1");
    change.Bind(1, m_id).Bind(2, id);
    m_job->Change(change);
}

bool DbPointC::IsSame(const DbPointC& other) const { return m_job == other.m_job && m_id == other.m_id; }

// ---- technical points

void DbTechnicalPointFilterListC::Add(const DbTechPointCoordinateClassFilterC& filter) {
    m_filters.emplace_back(filter);
}

void DbTechnicalPointFilterListC::Add(const DbTechPointApplicationFilterC& filter) { m_filters.emplace_back(filter); }

void DbTechnicalPointFilterListC::Add(const DbTechPointIdFilterC& filter) { m_filters.emplace_back(filter); }

DbTechnicalPointC::DbTechnicalPointC(std::shared_ptr<JobC> job, std::int64_t id) : m_job(std::move(job)), m_id(id) {}

// Builds one SELECT out of the filter list. Each filter adds a condition joined by AND, so a
// technical point has to pass them all, and an empty list yields every technical point of the job.
// Values never enter the SQL text: they are collected as parameters while the text grows and bound
// once the statement is prepared.
DbTechnicalPointIteratorC DbTechnicalPointC::Query(DbDatabaseC& database, const DbTechnicalPointFilterListC& filters) {
    JobC& job = HOST::Store::JobOf(database);
    struct ParameterT {
        std::int64_t number = 0;
        StringC text;
        bool isText = false;
    };
    std::vector<ParameterT> parameters;
    std::string joins;
    std::string conditions;
    // Stores a value and returns its placeholder, ?1 for the first call and ?2 for the second. The
    // number is the value's position in `parameters`, from which the loop at the end binds it.
    const auto next = [&parameters](std::int64_t number, const StringC* text = nullptr) {
        ParameterT& parameter = parameters.emplace_back();
        parameter.number = number;
        if (text != nullptr) {
            parameter.text = *text;
            parameter.isText = true;
        }
        return std::string("?").append(std::to_string(parameters.size()));
    };
    // A class holds many points of a job, a point identifier or a station few: the class index is for a query by class
    // alone, and a unary plus keeps the planner off it otherwise.
    const bool narrower = std::any_of(filters.GetFilters().begin(), filters.GetFilters().end(), [](const auto& filter) {
        return !std::holds_alternative<DbTechPointCoordinateClassFilterC>(filter);
    });
    for (const auto& filter : filters.GetFilters()) {
        conditions += conditions.empty() ? " WHERE " : " AND ";
        if (const auto* byClass = std::get_if<DbTechPointCoordinateClassFilterC>(&filter)) {
            std::string list;
            for (const Class passing : HOST::Store::PassingClasses(byClass->coordinateClass)) {
                list += list.empty() ? "" : ", ";
                list += next(static_cast<std::int64_t>(passing));
            }
            // A Control filter alone gives "tp.class IN (?1, ?2)". With an id filter after it, the
            // text is "+tp.class IN (?1, ?2) AND p3.name = ?3".
            conditions += (narrower ? "+tp.class IN (" : "tp.class IN (") + list + ")";
        } else if (const auto* byApplication = std::get_if<DbTechPointApplicationFilterC>(&filter)) {
            conditions += "tp.application = ";
            conditions += next(job.IdOf(byApplication->application));
        } else if (const auto* byId = std::get_if<DbTechPointIdFilterC>(&filter)) {
            // The alias takes the number of the parameter about to be added, so it has to be
            // formed before next() is called. Two id filters in one list thus get different
            // aliases and a join each.
            const std::string alias = std::string("p").append(std::to_string(parameters.size() + 1));
            joins.append(" JOIN point AS ").append(alias).append(" ON ").append(alias).append(".id = tp.point");
            conditions += alias + ".name = " + next(0, &byId->id);
        }
    }
    StatementC query = job.Prepare("SELECT tp.id FROM technical_point AS tp" + joins + conditions + " ORDER BY tp.id");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ParameterT& parameter = parameters[i];
        if (parameter.isText) {
            query.Bind(static_cast<int>(i + 1), parameter.text);
        } else {
            query.Bind(static_cast<int>(i + 1), parameter.number);
        }
    }
    return HOST::Store::Refs<DbTechnicalPointC>(job, query);
}

DbPointRefC DbTechnicalPointC::GetPoint() const {
    StatementC row = m_job->Row("SELECT point FROM technical_point WHERE id = ?1", m_id);
    // A technical point without a point is a normal state and gives a null reference; only a
    // deleted technical point fails, in Row.
    return row.IsNull(0) ? DbPointRefC() : m_job->MakeRef<DbPointC>(row.GetInt(0));
}

void DbTechnicalPointC::SetPoint(const DbPointRefC& point) {
    StatementC change = m_job->Prepare("UPDATE technical_point SET point = ?2 WHERE id = ?1");
    change.Bind(1, m_id);
    BindRef(*m_job, change, 2, point);
    m_job->Change(change);
}

void DbTechnicalPointC::SetApplication(const DbApplicationRefC& application) {
    StatementC change = m_job->Prepare("UPDATE technical_point SET application = ?2 WHERE id = ?1");
    change.Bind(1, m_id);
    BindRef(*m_job, change, 2, application);
    m_job->Change(change);
}

SDI::CoordinatesC DbTechnicalPointC::GetCoordinates() const {
    StatementC row = m_job->Row("SELECT class, x, y, h FROM technical_point WHERE id = ?1", m_id);
    SDI::CoordinatesC coordinates;
    coordinates.SetClass(static_cast<Class>(row.GetInt(0)));
    coordinates.SetPosition(SDI::PositionC(row.GetDouble(1), row.GetDouble(2), row.GetDouble(3)));
    return coordinates;
}

void DbTechnicalPointC::SetCoordinates(const SDI::CoordinatesC& coordinates) {
    // Class and position go into one statement, so no reader finds the new class with the old
    // position.
    StatementC change = m_job->Prepare("UPDATE technical_point SET class = ?2, x = ?3, y = ?4, h = ?5 WHERE id = ?1");
    const SDI::PositionC& position = coordinates.GetPosition();
    // The class is stored as the number of its enum value, so renumbering CoordinateClassT would
    // change the meaning of existing jobs.
    change.Bind(1, m_id).Bind(2, static_cast<int>(coordinates.GetClass()));
    change.Bind(3, position.GetX()).Bind(4, position.GetY()).Bind(5, position.GetH());
    m_job->Change(change);
}

void DbTechnicalPointC::SetCoordinateClass(SDI::CoordinateClassT coordinateClass) {
    StatementC change = m_job->Prepare("UPDATE technical_point SET class = ?2 WHERE id = ?1");
    change.Bind(1, m_id).Bind(2, static_cast<int>(coordinateClass));
    m_job->Change(change);
}

void DbTechnicalPointC::SetTime(double date) {
    StatementC change = m_job->Prepare("UPDATE technical_point SET time = ?2 WHERE id = ?1");
    change.Bind(1, m_id).Bind(2, date);
    m_job->Change(change);
}

void DbTechnicalPointC::Delete() {
    // One query answers two questions: no row means that the technical point is gone, and the
    // value tells whether a measurement still uses it.
    StatementC row = m_job->Row(
        "SELECT EXISTS (SELECT 1 FROM measurement WHERE technical_point = ?1) FROM technical_point WHERE id = ?1",
        m_id);
    // A measurement refers to its technical point, so the measurement has to be deleted first.
    if (row.GetInt(0) != 0) {
        m_job->Refuse(HFX::HostText::JobPointInUse);
    }
    StatementC change = m_job->Prepare("DELETE FROM technical_point WHERE id = ?1");
    change.Bind(1, m_id);
    m_job->Change(change);
}

bool DbTechnicalPointC::IsSame(const DbTechnicalPointC& other) const {
    return m_job == other.m_job && m_id == other.m_id;
}

// ---- measurements

DbQVRMeasurementC::DbQVRMeasurementC(std::shared_ptr<JobC> job, std::int64_t id) : m_job(std::move(job)), m_id(id) {}

// Finds the measurements of one technical point within a set, using the rows kept in the job. Say
// a station has the technical points 1, 2 and 3: asking for 1 reads only its rows, asking for 2
// then reads the whole station, and asking for 3 reads nothing more. This keeps a single lookup
// cheap and spares a walk over the station a query for each point.
DbQVRMeasurementIteratorC DbQVRMeasurementC::Query(const DbMeasurementSetC& set, const DbQVRMeasPointFilterC& filter) {
    JobC& job = *set.m_job;
    const std::int64_t point = job.IdOf(filter.point);
    HOST::Store::KeptMeasurementsT& kept = job.GetKeptMeasurements();
    // Only one application is kept at a time, so going back and forth between two stations reads
    // again at each change.
    if (kept.application != set.m_application) {
        HOST::Store::KeepMeasurements(job, set.m_application, point);
    } else if (!kept.whole && !kept.byPoint.contains(point)) {
        // A second point of the same station: a walk over its observations, which reads them all.
        HOST::Store::KeepMeasurements(job, set.m_application, std::nullopt);
    }
    // A point without measurements leaves no entry. Asked for twice in a row, it causes one
    // reading of the whole station, after which `whole` prevents further ones.
    const auto found = kept.byPoint.find(point);
    if (found == kept.byPoint.end()) {
        // Its measurements would have named it; without any, it must still be there.
        Require(job, TableT::TechnicalPoint, point);
        return {};
    }
    std::vector<DbQVRMeasurementRefC> refs;
    for (const std::int64_t id : found->second) {
        refs.push_back(job.MakeRef<DbQVRMeasurementC>(id));
    }
    return DbQVRMeasurementIteratorC(std::move(refs));
}

SDI::QVRMeasDataC DbQVRMeasurementC::GetMeasData() const {
    // Null means that the row is not kept, and it is read from the file. Both ways go through
    // ReadingOf, so they give the same reading.
    if (const HOST::Store::MeasurementRowT* kept = m_job->KeptMeasurementRow(m_id)) {
        return kept->reading;
    }
    StatementC row = m_job->Row(
        std::string("SELECT ") + HOST::Store::MeasurementColumns + " FROM measurement AS m WHERE id = ?1", m_id);
    return HOST::Store::ReadingOf(row, 0);
}

DbGenericResultC DbQVRMeasurementC::GetGenericResult() const {
    if (const HOST::Store::MeasurementRowT* kept = m_job->KeptMeasurementRow(m_id)) {
        DbGenericResultC record = m_job->MakeRecord(TableT::Measurement, m_id);
        HOST::Store::RecordT& values = *JobC::RecordOf(record);
        try {
            // Decoding comes first: when it throws, neither the values nor the generation are set,
            // and the record goes out as MakeRecord made it.
            values.values = HOST::Store::DecodeRecord(kept->record, m_job->GetName());
            values.generation = m_job->GetGeneration();
        } catch (const DbErrorC&) {
            // A damaged record is reported where it is read, as for one that was not kept.
        }
        return record;
    }
    // Only checks that the measurement still exists. The record is not decoded here.
    m_job->Row("SELECT 1 FROM measurement WHERE id = ?1", m_id);
    return m_job->MakeRecord(TableT::Measurement, m_id);
}

DbTechnicalPointRefC DbQVRMeasurementC::GetTechnicalPoint() const {
    // Needs no null case, unlike GetPoint, because AddMeasurement gives each measurement a
    // technical point.
    return m_job->MakeRef<DbTechnicalPointC>(
        m_job->Row("SELECT technical_point FROM measurement WHERE id = ?1", m_id).GetInt(0));
}

StringC DbQVRMeasurementC::GetPointId() const {
    if (const HOST::Store::MeasurementRowT* kept = m_job->KeptMeasurementRow(m_id)) {
        return kept->pointId;
    }
    // With the LEFT JOIN a measurement still yields a row after SetPoint has cleared its technical
    // point's link; with a plain JOIN it would look deleted.
    StatementC row = m_job->Row("SELECT p.name FROM measurement AS m JOIN technical_point AS tp ON tp.id = "
                                "m.technical_point LEFT JOIN point AS p ON p.id = tp.point WHERE m.id = ?1",
                                m_id);
    return row.GetText(0);
}

void DbQVRMeasurementC::Delete() {
    // Takes away the measurement's row only. Its technical point can be deleted afterwards, once
    // no measurement uses it.
    StatementC change = m_job->Prepare("DELETE FROM measurement WHERE id = ?1");
    change.Bind(1, m_id);
    m_job->Change(change);
}

bool DbQVRMeasurementC::IsSame(const DbQVRMeasurementC& other) const {
    return m_job == other.m_job && m_id == other.m_id;
}

// ---- corrections

DbQVRCorrectionC::DbQVRCorrectionC(std::shared_ptr<JobC> job, std::int64_t id) : m_job(std::move(job)), m_id(id) {}

DbQVRCorrectionIteratorC DbQVRCorrectionC::Query(DbDatabaseC& database) {
    JobC& job = HOST::Store::JobOf(database);
    StatementC query = job.Prepare("SELECT id FROM correction ORDER BY id");
    return HOST::Store::Refs<DbQVRCorrectionC>(job, query);
}

SDI::AtmosphereC DbQVRCorrectionC::GetCorrectionData() const {
    StatementC row = m_job->Row(
        "SELECT temperature, wet_temperature, pressure, ppm, scale_factor FROM correction WHERE id = ?1", m_id);
    SDI::AtmosphereC correction;
    correction.SetTemperature(row.GetDouble(0));
    correction.SetWetTemperature(row.GetDouble(1));
    correction.SetPressure(row.GetDouble(2));
    // The object holds ppm as a float and the job as a double. Widening in AddCorrection and
    // narrowing here give back exactly the same value.
    correction.SetPpm(static_cast<float>(row.GetDouble(3)));
    correction.SetScaleFactor(row.GetDouble(4));
    return correction;
}

bool DbQVRCorrectionC::IsSame(const DbQVRCorrectionC& other) const {
    return m_job == other.m_job && m_id == other.m_id;
}

// ---- the job

DbDatabaseInfoC DbDatabaseC::GetInfo() const { return DbDatabaseInfoC(m_job->GetName()); }

DbApplicationRefC DbDatabaseC::AddApplication(const StringC& name, ApplicationKindT kind, int type) {
    // The id is fetched before the insert and written explicitly, so the reference can be made
    // from it without asking the job which row was added. The other Add methods do the same.
    const std::int64_t id = m_job->NewId(TableT::Application);
    StatementC insert = m_job->Prepare("INSERT INTO application (id, name, kind, type) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, id).Bind(2, name).Bind(3, static_cast<int>(kind)).Bind(4, type);
    insert.Run();
    return m_job->MakeRef<DbApplicationC>(id);
}

DbPointRefC DbDatabaseC::AddPoint() {
    const std::int64_t id = m_job->NewId(TableT::Point);
    // The row has no name yet, so FindPointById can't find the point until the caller gives it one
    // with SetId, as JobStore::AddControlPoint does.
    StatementC insert = m_job->Prepare("INSERT INTO point (id) VALUES (?1)");
    insert.Bind(1, id);
    insert.Run();
    return m_job->MakeRef<DbPointC>(id);
}

DbTechnicalPointRefC DbDatabaseC::AddTechnicalPoint() {
    const std::int64_t id = m_job->NewId(TableT::TechnicalPoint);
    // Only the id is written; the caller adds the rest through SetCoordinates, SetPoint and the
    // other setters.
    StatementC insert = m_job->Prepare("INSERT INTO technical_point (id) VALUES (?1)");
    insert.Bind(1, id);
    insert.Run();
    return m_job->MakeRef<DbTechnicalPointC>(id);
}

void DbDatabaseC::AddCorrection(const SDI::AtmosphereC& correction) {
    const std::int64_t id = m_job->NewId(TableT::Correction);
    StatementC insert = m_job->Prepare("INSERT INTO correction (id, temperature, wet_temperature, pressure, ppm, "
                                       "scale_factor) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, id).Bind(2, correction.GetTemperature()).Bind(3, correction.GetWetTemperature());
    insert.Bind(4, correction.GetPressure()).Bind(5, static_cast<double>(correction.GetPpm()));
    insert.Bind(6, correction.GetScaleFactor());
    insert.Run();
}

// Stores one observation as a technical point and a measurement, together with the point when its
// name is new. Measuring "P1" twice gives one point, two technical points and two measurements.
DbQVRMeasurementRefC DbDatabaseC::AddMeasurement(const DbApplicationRefC& application, const StringC& pointId,
                                                 const SDI::QVRMeasDataC& reading, const DbGenericResultC& result,
                                                 double date) {
    JobC& job = *m_job;
    const std::int64_t applicationId = job.IdOf(application);
    // Everything that can fail without touching the tables, the id of the application and the
    // encoding of the record, is done before the atomic part begins.
    const std::string record = HOST::Store::EncodeRecord(HOST::Store::ValuesOf(result));

    JobC::AtomicC atomic(job);
    // Checked before the first insert, so that no point is added for an application that is gone.
    Require(job, TableT::Application, applicationId);
    std::optional<std::int64_t> point = HOST::Store::FindPoint(job, pointId);
    if (!point) {
        point = job.NewId(TableT::Point);
        StatementC insert = job.Prepare("INSERT INTO point (id, name) VALUES (?1, ?2)");
        insert.Bind(1, *point).Bind(2, pointId);
        insert.Run();
    }
    // A new one for every observation, even on a known point, because the class filters expect
    // each observation to have its own. It gets the application and the date of the measurement,
    // but no coordinates.
    const std::int64_t technicalPoint = job.NewId(TableT::TechnicalPoint);
    StatementC insertPoint =
        job.Prepare("INSERT INTO technical_point (id, point, application, class, time) VALUES (?1, ?2, ?3, ?4, ?5)");
    insertPoint.Bind(1, technicalPoint).Bind(2, *point).Bind(3, applicationId);
    insertPoint.Bind(4, static_cast<int>(Class::Measured)).Bind(5, date);
    insertPoint.Run();

    const std::int64_t id = job.NewId(TableT::Measurement);
    StatementC insert =
        job.Prepare("INSERT INTO measurement (id, application, technical_point, hz, v, slope_distance, face, validity, "
                    "reflector_name, reflector_height, prism_constant, aimed, date, record) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    // The parameter numbers follow the column list above, so a column put in the middle shifts all
    // the numbers after it.
    insert.Bind(1, id).Bind(2, applicationId).Bind(3, technicalPoint);
    insert.Bind(4, reading.GetHz()).Bind(5, reading.GetV()).Bind(6, reading.GetSlopeDistance());
    insert.Bind(7, static_cast<int>(reading.GetFace())).Bind(8, static_cast<std::int64_t>(reading.GetValidity()));
    insert.Bind(9, reading.GetReflectorName()).Bind(10, static_cast<double>(reading.GetReflectorHeight()));
    // The `aimed` column holds GetZltUsed as 1 or 0; ReadingOf takes any other number than 0 as
    // true.
    insert.Bind(11, static_cast<double>(reading.GetPrismConstant())).Bind(12, reading.GetZltUsed() ? 1 : 0);
    insert.Bind(13, date).BindBlob(14, record);
    insert.Run();
    // Has to follow the last insert, since the rows belong together: a measurement without its
    // technical point could not be read back.
    atomic.Done();
    return job.MakeRef<DbQVRMeasurementC>(id);
}

} // namespace ODM

ODM::DbPointRefC HFX::FindPointById(ODM::DbDatabaseC& database, const StringC& id) {
    JobC& job = HOST::Store::JobOf(database);
    const auto point = HOST::Store::FindPoint(job, id);
    // An unknown id is no error but a null reference, by which JobStore::AddControlPoint decides
    // to add the point.
    return point ? job.MakeRef<ODM::DbPointC>(*point) : ODM::DbPointRefC();
}
