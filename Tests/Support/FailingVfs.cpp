/*
 * Registers with SQLite a file system layer (VFS) that hands its work to the default one but can
 * make one chosen write fail. Install fills the table of callbacks, Open wraps each file, and
 * Write counts the writes and compares the count with the number set by Arm. All of it works on
 * one shared state, so the count runs across every file opened through this layer, journals
 * included. Instance() must have been called before a connection can ask for the layer by name.
 */
#include "FailingVfs.h"

#include <atomic>
#include <sqlite3.h>

// SQLite keeps pointers to vfs and methods after registration, so this object must stay where it
// is for as long as the layer is registered.
struct FailingVfsC::StateT {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    // Zero means that no write fails, since the count is raised before it is compared and so
    // starts at 1.
    std::atomic<long> failAt = 0;
    std::atomic<long> writes = 0;
    std::atomic<bool> failed = false;
};

namespace {

// SQLite allocates this and sees only base, which must therefore stay the first member. The real
// file object lies in the same block, directly behind this struct.
struct FileT {
    sqlite3_file base;
    sqlite3_file* real;
};

// The callbacks are plain function pointers that cannot capture anything, so they find the state
// through here.
FailingVfsC::StateT* state = nullptr;

sqlite3_vfs* Real() { return state->real; }
sqlite3_file* Of(sqlite3_file* file) { return reinterpret_cast<FileT*>(file)->real; }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<FileT*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->base.pMethods = nullptr;
    const int result = Real()->xOpen(Real(), name, wrapped->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set. The decision therefore
    // follows what the real layer did with its own file, not the result code.
    if (wrapped->real->pMethods != nullptr) {
        wrapped->base.pMethods = &state->methods;
    }
    return result;
}

int Write(sqlite3_file* file, const void* bytes, int size, sqlite3_int64 at) {
    // After Arm(3) the first two writes pass, the third returns an error without touching the
    // file, and the fourth passes again.
    const long n = ++state->writes;
    if (n == state->failAt) {
        state->failed = true;
        return SQLITE_IOERR_WRITE;
    }
    return Of(file)->pMethods->xWrite(Of(file), bytes, size, at);
}

void Install(FailingVfsC::StateT& s) {
    state = &s;
    s.real = sqlite3_vfs_find(nullptr);
    // The copy takes over the fields not set below, such as the longest path name.
    s.vfs = *s.real;
    // Version 2 covers xCurrentTimeInt64 but not the system call hooks of version 3, which are not
    // forwarded here.
    s.vfs.iVersion = 2;
    s.vfs.zName = FailingVfsC::Name;
    // Room for the wrapper and for the real file behind it; Open relies on this when it places the
    // real file at wrapped + 1.
    s.vfs.szOsFile = static_cast<int>(sizeof(FileT)) + s.real->szOsFile;
    s.vfs.pNext = nullptr;
    s.vfs.xOpen = &Open;
    // This and the callbacks below pass Real() in place of the layer they were called with, so
    // that the real one works on its own structure.
    s.vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return Real()->xDelete(Real(), name, sync); };
    s.vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return Real()->xAccess(Real(), name, flags, out);
    };
    s.vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return Real()->xFullPathname(Real(), name, size, out);
    };
    s.vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return Real()->xRandomness(Real(), size, out); };
    s.vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return Real()->xSleep(Real(), microseconds); };
    s.vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); };
    s.vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return Real()->xGetLastError(Real(), size, out); };
    s.vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) { return Real()->xCurrentTimeInt64(Real(), out); };
    s.vfs.xDlOpen = nullptr;
    s.vfs.xDlError = nullptr;
    s.vfs.xDlSym = nullptr;
    s.vfs.xDlClose = nullptr;

    // Version 1 has no shared memory or memory mapping methods, so SQLite cannot change a file
    // through a mapping that bypasses Write.
    s.methods.iVersion = 1;
    s.methods.xClose = [](sqlite3_file* file) { return Of(file)->pMethods->xClose(Of(file)); };
    s.methods.xRead = [](sqlite3_file* file, void* out, int size, sqlite3_int64 at) {
        return Of(file)->pMethods->xRead(Of(file), out, size, at);
    };
    s.methods.xWrite = &Write;
    s.methods.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
        return Of(file)->pMethods->xTruncate(Of(file), size);
    };
    s.methods.xSync = [](sqlite3_file* file, int flags) { return Of(file)->pMethods->xSync(Of(file), flags); };
    s.methods.xFileSize = [](sqlite3_file* file, sqlite3_int64* out) {
        return Of(file)->pMethods->xFileSize(Of(file), out);
    };
    s.methods.xLock = [](sqlite3_file* file, int lock) { return Of(file)->pMethods->xLock(Of(file), lock); };
    s.methods.xUnlock = [](sqlite3_file* file, int lock) { return Of(file)->pMethods->xUnlock(Of(file), lock); };
    s.methods.xCheckReservedLock = [](sqlite3_file* file, int* out) {
        return Of(file)->pMethods->xCheckReservedLock(Of(file), out);
    };
    s.methods.xFileControl = [](sqlite3_file* file, int operation, void* argument) {
        return Of(file)->pMethods->xFileControl(Of(file), operation, argument);
    };
    s.methods.xSectorSize = [](sqlite3_file* file) { return Of(file)->pMethods->xSectorSize(Of(file)); };
    s.methods.xDeviceCharacteristics = [](sqlite3_file* file) {
        return Of(file)->pMethods->xDeviceCharacteristics(Of(file));
    };
    // The 0 leaves the default layer in place; only connections that ask for this one by name are
    // affected.
    sqlite3_vfs_register(&s.vfs, 0);
}

} // namespace

// The first call constructs the object and thereby registers the layer; later calls return the
// same one, so Install runs once.
FailingVfsC& FailingVfsC::Instance() {
    static FailingVfsC vfs;
    return vfs;
}

FailingVfsC::StateT& FailingVfsC::Shared() {
    static StateT shared;
    return shared;
}

FailingVfsC::FailingVfsC() : m_state(Shared()) { Install(m_state); }

// Counting starts afresh, so n = 1 means the very next write.
void FailingVfsC::Arm(long n) {
    m_state.failed = false;
    m_state.writes = 0;
    m_state.failAt = n;
}

// Writes are still counted, and HasFailed keeps its answer until the next Arm.
void FailingVfsC::Disarm() { m_state.failAt = 0; }

// Counts since the last Arm, including the write that was made to fail.
long FailingVfsC::Writes() const { return m_state.writes; }

bool FailingVfsC::HasFailed() const { return m_state.failed; }
