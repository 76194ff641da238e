// How long the observer waits, measured in one run as ratios to plain SQLite work on the same disk, so that the
// figures hold on a slow card as on a fast disk. Run it on a release build, `build/release/bin/DravelBench` after
// `./run` or `cmake --build --preset release`: it works in `bench-data/` of the working folder, which it makes afresh
// and removes at the end, prints each figure beside what it must reach and ends with status 1 when one is missed.

#include "FieldBook.h"
#include "SetChecks.h"

#include "HFX_Jobs.h"
#include "HostRun.h"
#include "Script.h"
#include "Store/JobStore.h"
#include "ZKT_DataExportFile.h"
#include "ZKT_DataExportJob.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// 1,000 stations of 100 observations: a season's control survey in one job.
constexpr int LargeStations = 1000;
constexpr int TenTimesLarge = 10 * LargeStations;
constexpr const wchar_t* EmptyJob = L"empty";
constexpr const wchar_t* LargeJob = L"large";
constexpr const wchar_t* HugeJob = L"huge";

constexpr long KiB = 1024;
constexpr long MemoryLimit = 64 * KiB * KiB;
/// What the observer takes for an answer at once.
constexpr double KeyLimitSeconds = 0.100;
constexpr int KeyIterations = 50;

/// The program's own argument that makes it a child that exports one job and ends, for its memory to be measured.
constexpr const char* ExportOnly = "--export-only";

const auto Internal = HFX::AppSystemInfoC::eDevicesT::Internal;

fs::path JobFolder() { return fs::path(HFX::AppSystemInfoC::GetDevicePath(Internal).ToUtf8()); }

fs::path JobFile(const StringC& job) { return JobFolder() / (job.ToUtf8() + ".sqlite"); }

/// Exports the job as the export page does, into the data folder under the job's name.
void Export(const StringC& job) {
    ZKT::ConfigModelC config;
    config.SetSelectedJobName(job);
    config.SetDatabaseInfo(ODM::DbDatabaseInfoC(job));
    config.SetDevice(Internal);
    config.SetFullFileName(ZKT::FullFileName(HFX::AppSystemInfoC::GetDevicePath(Internal), job));
    int lines = 0;
    const ZKT::SavedT saved = ZKT::SaveFile(ZKT::ToPath(config.GetFullFileName()), [&](const ZKT::LineSinkT& sink) {
        ZKT::FileWriterC writer(config, sink, [&](int count) { lines = count; });
        return ZKT::WriteJob(config, writer) ? ZKT::ContentT::Whole : ZKT::ContentT::Cut;
    });
    if (saved.outcome != ZKT::SavedT::OutcomeT::Written || lines == 0) {
        throw std::runtime_error("the export of " + job.ToUtf8() + " failed: " + saved.problem.ToUtf8());
    }
}

// ---- plain SQLite, the measure of the rest

struct CloseDatabaseT {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
struct FinalizeT {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseT = std::unique_ptr<sqlite3, CloseDatabaseT>;
using StatementT = std::unique_ptr<sqlite3_stmt, FinalizeT>;

DatabaseT OpenDatabase(const fs::path& file, int flags) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
    DatabaseT database(opened);
    if (result != SQLITE_OK) {
        throw std::runtime_error(file.string() + ": " + sqlite3_errmsg(opened));
    }
    return database;
}

StatementT PrepareStatement(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(database));
    }
    return StatementT(statement);
}

/// A table of one row per observation beside the jobs, each insert its own durable commit.
class BareTableC {
public:
    BareTableC() : m_database(OpenDatabase(JobFolder() / "bare.sqlite", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        if (sqlite3_exec(m_database.get(),
                         "PRAGMA synchronous = FULL;"
                         "CREATE TABLE IF NOT EXISTS reading (id INTEGER PRIMARY KEY, hz REAL, v REAL, sd REAL)",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_database.get()));
        }
        m_insert = PrepareStatement(m_database.get(), "INSERT INTO reading (hz, v, sd) VALUES (?1, ?2, ?3)");
    }

    void Insert(double hz) {
        sqlite3_bind_double(m_insert.get(), 1, hz);
        sqlite3_bind_double(m_insert.get(), 2, 1.5);
        sqlite3_bind_double(m_insert.get(), 3, 1234.567);
        const int result = sqlite3_step(m_insert.get());
        sqlite3_reset(m_insert.get());
        if (result != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(m_database.get()));
        }
    }

private:
    DatabaseT m_database;
    StatementT m_insert;
};

/// Prints every observation of the job's stations, one line each, to a file that is on the disk at the end: what an
/// export does at the least.
void Scan(const StringC& job) {
    const DatabaseT database = OpenDatabase(JobFile(job), SQLITE_OPEN_READONLY);
    const StatementT rows = PrepareStatement(
        database.get(), "SELECT a.id, p.name, m.face, m.hz, m.v, m.slope_distance, m.reflector_height, m.record "
                        "FROM application a JOIN measurement m ON m.application = a.id "
                        "JOIN technical_point t ON t.id = m.technical_point JOIN point p ON p.id = t.point "
                        "WHERE a.type IN (17000, 17387) ORDER BY a.id, m.id");
    const fs::path file = JobFolder().parent_path() / "data" / (job.ToUtf8() + ".scan");
    fs::create_directories(file.parent_path());
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
    if (!out) {
        throw std::runtime_error(file.string() + ": " + std::strerror(errno));
    }
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        std::fprintf(out.get(), "F,%lld,%s,%d,%.4f,%.4f,%.3f,%.3f,%d\n",
                     static_cast<long long>(sqlite3_column_int64(rows.get(), 0)),
                     reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1)),
                     sqlite3_column_int(rows.get(), 2), sqlite3_column_double(rows.get(), 3),
                     sqlite3_column_double(rows.get(), 4), sqlite3_column_double(rows.get(), 5),
                     sqlite3_column_double(rows.get(), 6), sqlite3_column_bytes(rows.get(), 7));
    }
    if (std::fflush(out.get()) != 0 || fsync(fileno(out.get())) != 0) {
        throw std::runtime_error(file.string() + ": " + std::strerror(errno));
    }
}

// ---- the host

/// The host with its plug-ins on the bench's data folder, and the stations that the storing goes to.
struct SiteT {
    std::unique_ptr<HOST::Console::HostRunC> session;
    std::ostringstream answers;
    std::unique_ptr<HOST::Console::ScriptReaderC> reader;
    std::map<std::wstring, ODM::DbApplicationRefC> stations;
};

SiteT* site = nullptr;

/// Runs script lines as the observer would type them; a refused line stops the bench.
void Say(const std::string& lines) {
    std::istringstream in(lines);
    if (!site->reader->Run(in, "bench")) {
        throw std::runtime_error("refused: " + lines);
    }
}

/// The station of a job that StoreObservation adds to.
const ODM::DbApplicationRefC& StationOf(const StringC& job) {
    ODM::DbApplicationRefC& station = site->stations[job.GetWide()];
    if (station.IsNull()) {
        HOST::JobStore::SelectJob(job);
        HFX::JobDatabaseC handle;
        ODM::DbTransactionC transaction;
        transaction.Begin();
        station = Bench::AddStation(*handle.Open(), 0);
        transaction.End();
    }
    return station;
}

// ---- the benchmarks

/// The seconds that the work took.
template <class Work>
double Timed(const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The counters of StoreInTurns: seconds of each kind of commit.
constexpr const char* BareCounter = "bare";
constexpr const char* EmptyCounter = "empty";
constexpr const char* LargeCounter = "large";

/// A bare durable commit, an observation stored in the empty job and one in the large job, in turns, so that the
/// disk's wandering pace weighs on all three alike. Each one's mean goes to a counter of its own.
void StoreInTurns(benchmark::State& state) {
    BareTableC table;
    const ODM::DbApplicationRefC inEmpty = StationOf(EmptyJob);
    const ODM::DbApplicationRefC inLarge = StationOf(LargeJob);
    double bare = 0.0;
    double empty = 0.0;
    double large = 0.0;
    int index = 0;
    for (auto _ : state) {
        const int observation = index++ % Bench::ObservationsPerStation;
        const double bareOne = Timed([&] { table.Insert(observation * 0.001); });
        HOST::JobStore::SelectJob(EmptyJob);
        const double emptyOne = Timed([&] { Bench::StoreObservation(inEmpty, observation); });
        HOST::JobStore::SelectJob(LargeJob);
        const double largeOne = Timed([&] { Bench::StoreObservation(inLarge, observation); });
        state.SetIterationTime(bareOne + emptyOne + largeOne);
        bare += bareOne;
        empty += emptyOne;
        large += largeOne;
    }
    state.counters[BareCounter] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
    state.counters[EmptyCounter] = benchmark::Counter(empty, benchmark::Counter::kAvgIterations);
    state.counters[LargeCounter] = benchmark::Counter(large, benchmark::Counter::kAvgIterations);
}

void ScanJob(benchmark::State& state, const wchar_t* job) {
    for (auto _ : state) {
        Scan(job);
    }
}

void ExportJob(benchmark::State& state, const wchar_t* job) {
    for (auto _ : state) {
        Export(job);
    }
}

/// One step of the observer's in the large job: `before` brings the screen to where the step starts, untimed.
void Key(benchmark::State& state, const std::string& before, const std::string& step) {
    HOST::JobStore::SelectJob(LargeJob);
    for (auto _ : state) {
        state.PauseTiming();
        site->session->CloseApplication();
        Say(before);
        state.ResumeTiming();
        Say(step);
    }
    site->session->CloseApplication();
}

/// From the key that ends the station's walk to the set-check page, finished.
void SetChecks(benchmark::State& state) {
    HOST::JobStore::SelectJob(LargeJob);
    site->session->CloseApplication();
    Bench::SetChecksC checks;
    for (auto _ : state) {
        checks.Show();
        state.PauseTiming();
        checks.Close();
        state.ResumeTiming();
    }
}

/// Each benchmark's seconds for one iteration, by name.
class CollectorC : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Of repeated runs, the median alone: a disk's hiccup in one of them moves it least.
            const bool figure = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.iterations > 0;
            if (figure) {
                m_seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
                for (const auto& [counter, value] : run.counters) {
                    m_counters[{run.run_name.function_name, counter}] = value.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Counter(const std::string& name, const std::string& counter) const {
        const auto found = m_counters.find({name, counter});
        if (found == m_counters.end()) {
            throw std::runtime_error("no counter " + counter + " for " + name);
        }
        return found->second;
    }

    double Seconds(const std::string& name) const {
        const auto found = m_seconds.find(name);
        if (found == m_seconds.end()) {
            throw std::runtime_error("no figure for " + name);
        }
        return found->second;
    }

private:
    std::map<std::string, double> m_seconds;
    std::map<std::pair<std::string, std::string>, double> m_counters;
};

/// The highest resident memory of a child that exports the job in a host of its own, in bytes.
long ExportMemory(const fs::path& program, const fs::path& data, const StringC& job) {
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), ExportOnly, data.c_str(), job.ToUtf8().c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the export in a child process failed");
    }
    return usage.ru_maxrss * KiB;
}

struct FigureT {
    std::string work;
    double value;
    double most;
    const char* unit;
};

int Report(const std::vector<FigureT>& figures) {
    bool missed = false;
    std::printf("\n%-72s %10s %10s\n", "work", "measured", "at most");
    for (const FigureT& figure : figures) {
        const bool ok = figure.value <= figure.most;
        missed = missed || !ok;
        std::printf("%-72s %9.2f%s %9.2f%s  %s\n", figure.work.c_str(), figure.value, figure.unit, figure.most,
                    figure.unit, ok ? "ok" : "MISSED");
    }
    return missed ? 1 : 0;
}

int RunBench(const fs::path& program, const fs::path& data, int argc, char** argv) {
    std::error_code ignored;
    fs::remove_all(data, ignored);
    SiteT here;
    site = &here;
    here.session = std::make_unique<HOST::Console::HostRunC>(HOST::Console::FindInstallation(), data);
    here.reader = std::make_unique<HOST::Console::ScriptReaderC>(*here.session, here.answers, std::cerr);

    for (const auto& [job, stations] : {std::pair{EmptyJob, 0}, {LargeJob, LargeStations}, {HugeJob, TenTimesLarge}}) {
        const auto start = std::chrono::steady_clock::now();
        Bench::MakeJob(job, stations);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cerr << "filled " << StringC(job).ToUtf8() << " with " << stations << " stations in " << took.count()
                  << " s\n";
    }

    // A durable commit waits for the disk, whose pace wanders: the turns run three times over.
    constexpr int DiskRepetitions = 3;
    const char* const store = "store in turns";
    benchmark::RegisterBenchmark(store, StoreInTurns)
        ->UseManualTime()
        ->Repetitions(DiskRepetitions)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("scan/large job", ScanJob, LargeJob)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export/large job", ExportJob, LargeJob)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export/ten times the large job", ExportJob, HugeJob)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    struct StepT {
        const char* name;
        std::string before;
        std::string step;
    };
    const std::vector<StepT> steps = {
        {"key/start the measuring application", "", "start 17387"},
        {"key/F5 on the station page: the atmosphere", "start 17387", "key F5"},
        {"key/F1 on the station page: a new station", "start 17387\nset \"Station ID\" NEW", "key F1"},
        {"key/start the export, which lists the jobs", "", "start 14058"},
    };
    for (const StepT& step : steps) {
        // Each step starts the application afresh, untimed: a fixed count keeps that within bounds.
        benchmark::RegisterBenchmark(step.name, Key, step.before, step.step)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(KeyIterations);
    }
    const char* const setChecks = "set checks of 999 targets in three sets";
    benchmark::RegisterBenchmark(setChecks, SetChecks)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(KeyIterations);

    benchmark::Initialize(&argc, argv);
    CollectorC collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::vector<FigureT> figures = {
        {"storing an observation, to a bare one-row durable commit",
         collector.Counter(store, EmptyCounter) / collector.Counter(store, BareCounter), 3.0, "x"},
        {"storing in the large job, to storing in an empty job",
         collector.Counter(store, LargeCounter) / collector.Counter(store, EmptyCounter), 1.5, "x"},
        {"exporting the large job, to a plain scan printing the same rows",
         collector.Seconds("export/large job") / collector.Seconds("scan/large job"), 3.0, "x"},
        {"exporting ten times the large job, to exporting the large job",
         collector.Seconds("export/ten times the large job") / collector.Seconds("export/large job"), 12.0, "x"},
        {"memory of the host exporting the large job",
         static_cast<double>(ExportMemory(program, data, LargeJob)) / (KiB * KiB),
         static_cast<double>(MemoryLimit) / (KiB * KiB), "M"},
    };
    for (const StepT& step : steps) {
        figures.push_back({std::string(step.name) + ", in the large job", collector.Seconds(step.name) * 1000.0,
                           KeyLimitSeconds * 1000.0, "ms"});
    }
    figures.push_back({std::string(setChecks) + ", to the finished screen", collector.Seconds(setChecks) * 1000.0,
                       KeyLimitSeconds * 1000.0, "ms"});

    here.reader.reset();
    here.stations.clear();
    here.session.reset();
    site = nullptr;
    fs::remove_all(data, ignored);
    return Report(figures);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const fs::path program = fs::canonical("/proc/self/exe");
        if (argc == 4 && std::strcmp(argv[1], ExportOnly) == 0) {
            const HOST::Console::HostRunC session(HOST::Console::FindInstallation(), argv[2]);
            HOST::JobStore::SelectJob(StringC::FromUtf8(argv[3]));
            Export(StringC::FromUtf8(argv[3]));
            return 0;
        }
        return RunBench(program, fs::absolute("bench-data"), argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "bench: " << error.what() << '\n';
        return 2;
    }
}
