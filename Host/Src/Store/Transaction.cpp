#include "Store/Job.h"

#include <algorithm>

// The plug-ins' transactions form one stack on the host's one thread. A job joins it on its first use while a
// transaction is open, and from then on each level of the stack is a level of the job's own transaction: the
// outermost is BEGIN ... COMMIT, each inner one a savepoint.

namespace HOST::Store {

namespace {

struct StackT {
    std::vector<ODM::DbTransactionC*> open;
    std::vector<std::shared_ptr<JobC>> jobs;
};

StackT& GetStack() {
    static StackT stack;
    return stack;
}

std::size_t LevelOf(const ODM::DbTransactionC* transaction) {
    const auto& open = GetStack().open;
    return static_cast<std::size_t>(std::find(open.begin(), open.end(), transaction) - open.begin());
}

} // namespace

std::size_t OpenTransactionLevels() { return GetStack().open.size(); }

void EnlistInTransaction(std::shared_ptr<JobC> job) {
    auto& jobs = GetStack().jobs;
    if (std::find(jobs.begin(), jobs.end(), job) == jobs.end()) {
        jobs.push_back(std::move(job));
    }
}

} // namespace HOST::Store

namespace ODM {

using HOST::Store::GetStack;
using HOST::Store::LevelOf;

DbTransactionC::DbTransactionC() = default;

DbTransactionC::~DbTransactionC() {
    if (!m_open) {
        return;
    }
    const std::size_t level = LevelOf(this);
    // Copied: a rollback may be the last thing that holds a job.
    for (const auto& job : std::vector(GetStack().jobs)) {
        job->RollbackLevel(level);
    }
    Close();
}

void DbTransactionC::Begin() {
    if (!m_open) {
        GetStack().open.push_back(this);
        m_open = true;
    }
}

void DbTransactionC::Commit() {
    if (!m_open) {
        return;
    }
    const std::size_t level = LevelOf(this);
    for (const auto& job : std::vector(GetStack().jobs)) {
        job->CommitLevel(level);
    }
}

void DbTransactionC::End() {
    if (!m_open) {
        return;
    }
    Commit();
    Close();
}

void DbTransactionC::Close() {
    const std::size_t level = LevelOf(this);
    auto& open = GetStack().open;
    for (std::size_t i = level; i < open.size(); ++i) {
        open[i]->m_open = false;
    }
    open.resize(level);
    if (open.empty()) {
        GetStack().jobs.clear();
    }
}

bool DbTransactionC::IsOpen() const { return m_open; }

DbTransactionC* DbTransactionC::GetActive() {
    const auto& open = GetStack().open;
    return open.empty() ? nullptr : open.back();
}

} // namespace ODM
