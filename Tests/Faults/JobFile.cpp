/*
 * Opens a job database read-only through SQLite and sums up its state in a JobFileT. The integrity
 * check runs first, then the queries for incomplete rows and for the names of observed points. A
 * failure at any stage puts SQLite's message into the integrity field, so a caller must find "ok"
 * there before relying on the rest.
 */
#include "JobFile.h"

#include <functional>
#include <memory>
#include <sqlite3.h>

namespace Faults {
namespace {

/// The class of the technical point that each stored observation has of its own.
constexpr int ObservationClass = 32;

using DatabaseT = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using StatementT = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

/// Each row's first column as text; the message of SQLite when the query fails.
bool Query(sqlite3* database, const std::string& sql, const std::function<void(const std::string&)>& row,
           std::string& problem) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(database);
        return false;
    }
    // Finalizes the statement on each way out from here, before the caller closes the database;
    // sqlite3_close refuses while statements are open.
    const StatementT statement(raw, &sqlite3_finalize);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        row(text != nullptr ? text : "");
    }
    // The loop also ends on an error, and only SQLITE_DONE means that the rows were complete. Rows
    // read before an error have already reached the callback.
    if (result != SQLITE_DONE) {
        problem = sqlite3_errmsg(database);
        return false;
    }
    return true;
}

} // namespace

JobFileT ReadJobFile(const std::filesystem::path& file) {
    JobFileT job;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Even a failed open usually leaves a handle that must be closed, so it is owned before the
    // result is looked at. It also carries the error message read below.
    const DatabaseT database(raw, &sqlite3_close);
    if (opened != SQLITE_OK) {
        job.integrity = raw != nullptr ? sqlite3_errmsg(raw) : "cannot be opened";
        return job;
    }
    std::string problem;
    std::string integrity;
    if (!Query(
            raw, "PRAGMA integrity_check", [&](const std::string& line) { integrity += line; }, problem)) {
        job.integrity = problem;
        return job;
    }
    job.integrity = integrity;
    const std::string observation = std::to_string(ObservationClass);
    // Adds up over both counts: two measurements without a record and one point of the class
    // without a measurement give 3.
    const auto count = [&](const std::string& line) { job.halves += std::stoi(line); };
    // The first query that fails stops the chain, so its message is the one kept in the problem
    // text.
    const bool read =
        Query(raw, "SELECT count(*) FROM measurement WHERE record IS NULL OR length(record) = 0", count, problem) &&
        Query(raw,
              "SELECT count(*) FROM technical_point t WHERE class = " + observation +
                  " AND NOT EXISTS (SELECT 1 FROM measurement m WHERE m.technical_point = t.id)",
              count, problem) &&
        Query(
            raw,
            "SELECT p.name FROM measurement m JOIN technical_point t ON m.technical_point = t.id "
            "JOIN point p ON t.point = p.id",
            [&](const std::string& name) { job.observed.insert(name); }, problem);
    if (!read) {
        job.integrity = problem;
    }
    return job;
}

std::filesystem::path JobPath(const std::filesystem::path& data, const std::string& name) {
    return data / "internal" / "job" / (name + ".sqlite");
}

} // namespace Faults
