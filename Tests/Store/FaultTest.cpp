#include "JobFixture.h"

#include "Store/JobStore.h"

#include <sqlite3.h>

namespace {

/// A VFS over the platform's own that fails the n-th write to any file after it is armed, as a full card or a card
/// pulled out in mid-write would.
class FailingVfsC {
public:
    static constexpr const char* Name = "failing";

    static FailingVfsC& Instance() {
        static FailingVfsC vfs;
        return vfs;
    }
    /// Fails the write that is `n`-th from now, counting from 1.
    void Arm(int n) { m_writesLeft = n; }
    void Disarm() { m_writesLeft = 0; }
    bool HasFailed() const { return m_failed; }
    void Reset() { m_failed = false; }

private:
    struct FileT {
        sqlite3_file base;
        sqlite3_file* real;
    };

    FailingVfsC() : m_real(sqlite3_vfs_find(nullptr)) {
        m_vfs = *m_real;
        m_vfs.iVersion = 2;
        m_vfs.zName = Name;
        m_vfs.szOsFile = static_cast<int>(sizeof(FileT)) + m_real->szOsFile;
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &Open;
        m_vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return Real()->xDelete(Real(), name, sync); };
        m_vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return Real()->xAccess(Real(), name, flags, out);
        };
        m_vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return Real()->xFullPathname(Real(), name, size, out);
        };
        m_vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return Real()->xRandomness(Real(), size, out); };
        m_vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return Real()->xSleep(Real(), microseconds); };
        m_vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); };
        m_vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
            return Real()->xGetLastError(Real(), size, out);
        };
        m_vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return Real()->xCurrentTimeInt64(Real(), out);
        };
        m_vfs.xDlOpen = nullptr;
        m_vfs.xDlError = nullptr;
        m_vfs.xDlSym = nullptr;
        m_vfs.xDlClose = nullptr;

        m_methods.iVersion = 1;
        m_methods.xClose = [](sqlite3_file* file) {
            sqlite3_file* real = Of(file);
            const int result = real->pMethods->xClose(real);
            return result;
        };
        m_methods.xRead = [](sqlite3_file* file, void* out, int size, sqlite3_int64 at) {
            return Of(file)->pMethods->xRead(Of(file), out, size, at);
        };
        m_methods.xWrite = [](sqlite3_file* file, const void* bytes, int size, sqlite3_int64 at) {
            FailingVfsC& vfs = Instance();
            if (vfs.m_writesLeft > 0 && --vfs.m_writesLeft == 0) {
                vfs.m_failed = true;
                return SQLITE_IOERR_WRITE;
            }
            return Of(file)->pMethods->xWrite(Of(file), bytes, size, at);
        };
        m_methods.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
            return Of(file)->pMethods->xTruncate(Of(file), size);
        };
        m_methods.xSync = [](sqlite3_file* file, int flags) { return Of(file)->pMethods->xSync(Of(file), flags); };
        m_methods.xFileSize = [](sqlite3_file* file, sqlite3_int64* out) {
            return Of(file)->pMethods->xFileSize(Of(file), out);
        };
        m_methods.xLock = [](sqlite3_file* file, int lock) { return Of(file)->pMethods->xLock(Of(file), lock); };
        m_methods.xUnlock = [](sqlite3_file* file, int lock) { return Of(file)->pMethods->xUnlock(Of(file), lock); };
        m_methods.xCheckReservedLock = [](sqlite3_file* file, int* out) {
            return Of(file)->pMethods->xCheckReservedLock(Of(file), out);
        };
        m_methods.xFileControl = [](sqlite3_file* file, int operation, void* argument) {
            return Of(file)->pMethods->xFileControl(Of(file), operation, argument);
        };
        m_methods.xSectorSize = [](sqlite3_file* file) { return Of(file)->pMethods->xSectorSize(Of(file)); };
        m_methods.xDeviceCharacteristics = [](sqlite3_file* file) {
            return Of(file)->pMethods->xDeviceCharacteristics(Of(file));
        };
        sqlite3_vfs_register(&m_vfs, 0);
    }

    static sqlite3_vfs* Real() { return Instance().m_real; }
    static sqlite3_file* Of(sqlite3_file* file) { return reinterpret_cast<FileT*>(file)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapped = reinterpret_cast<FileT*>(file);
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        wrapped->base.pMethods = nullptr;
        const int result = Real()->xOpen(Real(), name, wrapped->real, flags, outFlags);
        if (wrapped->real->pMethods != nullptr) {
            wrapped->base.pMethods = &Instance().m_methods;
        }
        return result;
    }

    sqlite3_vfs* m_real;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_methods{};
    int m_writesLeft = 0;
    bool m_failed = false;
};

/// What the job holds, as one comparable value.
struct ContentT {
    int applications;
    int points;
    int technicalPoints;
    int measurements;
    std::vector<std::wstring> observed;

    bool operator==(const ContentT&) const = default;
};

class FaultTest : public JobTest {
protected:
    FaultTest() {
        FailingVfsC::Instance().Disarm();
        HOST::JobStore::SetVfs(FailingVfsC::Name);
        Reopen();
    }
    ~FaultTest() override {
        FailingVfsC::Instance().Disarm();
        HOST::JobStore::SetVfs(nullptr);
    }

    ODM::DbApplicationRefC FirstStation() {
        return ODM::DbApplicationFinderC(Job()).Find(ODM::DbApplTypeFilterC({17387}), {}).GetRef();
    }
    ContentT Content() {
        return {CountRows(JobFile(), "application"), CountRows(JobFile(), "point"),
                CountRows(JobFile(), "technical_point"), CountRows(JobFile(), "measurement"),
                PointIds(*FirstStation()->GetMeasurementSet())};
    }
};

TEST_F(FaultTest, AFailedWriteAnywhereInAnObservationLeavesTheJobAsItWas) {
    Observe(Job().AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387), L"BS");
    const ContentT before = Content();

    int failures = 0;
    for (int n = 1;; ++n) {
        FailingVfsC::Instance().Reset();
        FailingVfsC::Instance().Arm(n);
        try {
            Observe(FirstStation(), L"P1");
        } catch (const ODM::DbErrorC&) {
            ASSERT_TRUE(FailingVfsC::Instance().HasFailed()) << "a failure without a cause at write " << n;
            ++failures;
            FailingVfsC::Instance().Disarm();
            Reopen();
            EXPECT_EQ(Content(), before) << "after a failure at write " << n;
            EXPECT_EQ(CountRows(JobFile(), "pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
            continue;
        }
        FailingVfsC::Instance().Disarm();
        ASSERT_FALSE(FailingVfsC::Instance().HasFailed()) << "write " << n << " failed unreported";
        break;
    }
    EXPECT_GE(failures, 3) << "the journal, its sync and the job itself are each written";
    Reopen();
    EXPECT_EQ(Content().observed, (std::vector<std::wstring>{L"BS", L"P1"}));
}

TEST_F(FaultTest, AFailedCommitRollsBackTheWholeTransactionAndTheJobGoesOn) {
    const auto station = Job().AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    Observe(station, L"BS");
    const ContentT before = Content();
    {
        ODM::DbTransactionC transaction;
        transaction.Begin();
        Observe(station, L"P1");
        Observe(station, L"P2");
        FailingVfsC::Instance().Arm(1);
        EXPECT_THROW(transaction.End(), ODM::DbErrorC);
    }
    FailingVfsC::Instance().Disarm();
    EXPECT_EQ(Content(), before);
    Observe(station, L"P3");
    Reopen();
    EXPECT_EQ(Content().observed, (std::vector<std::wstring>{L"BS", L"P3"}));
}

} // namespace
