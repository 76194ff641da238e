#pragma once

/// A SQLite VFS over the platform's own that fails one chosen write, as a full card or a card pulled out in mid-write
/// would. Register it with HOST::JobStore::SetVfs(FailingVfsC::Name): jobs opened from then on go through it. One for
/// the whole program; the host's thread and the test's may both use it.
class FailingVfsC {
public:
    static constexpr const char* Name = "failing-card";

    static FailingVfsC& Instance();

    /// Fails the write that is `n`-th from now, counting from 1, or none for 0, and counts the writes from now.
    void Arm(long n);
    /// Fails no write from now on; what has failed is still told.
    void Disarm();
    /// The writes since the last Arm or Count, the failed one included.
    long Writes() const;
    bool HasFailed() const;

    /// The counters and the tables that SQLite calls, shared with its callbacks.
    struct StateT;

private:
    FailingVfsC();
    static StateT& Shared();
    StateT& m_state;
};
