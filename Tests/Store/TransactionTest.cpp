/*
 * Tests when changes made under DbTransactionC become lasting and when they are rolled back. Most
 * checks set two views side by side: Applications(), which asks the store, and Lasting(), which
 * counts rows in the job's file. Within an open transaction the two may differ; after the
 * outermost one commits, ends or is destroyed they must agree. Nesting, several jobs in one
 * transaction and references to rolled-back rows are covered too.
 */
#include "JobFixture.h"

#include "Store/JobStore.h"

using ODM::ApplicationKindT;
using ODM::DbTransactionC;

namespace {

class TransactionTest : public JobTest {
protected:
    ODM::DbApplicationRefC Add(const wchar_t* name) {
        return Job().AddApplication(name, ApplicationKindT::Survey, 17387);
    }
    /// What a program that reads the file sees.
    int Lasting() { return CountRows(JobFile(), "application"); }
};

TEST_F(TransactionTest, AChangeOutsideAnyTransactionIsOnTheDiskAtOnce) {
    Add(L"ST1");
    EXPECT_EQ(Lasting(), 1);
}

TEST_F(TransactionTest, CommitMakesLastingAndGoesOnWhileDestructionRollsBackTheRest) {
    {
        DbTransactionC transaction;
        transaction.Begin();
        Add(L"ST1");
        EXPECT_EQ(Lasting(), 0);
        transaction.Commit();
        EXPECT_EQ(Lasting(), 1);
        EXPECT_TRUE(transaction.IsOpen());
        EXPECT_EQ(DbTransactionC::GetActive(), &transaction);
        // Comes after the Commit, so the closing brace rolls back ST2 alone and ST1 stays.
        Add(L"ST2");
    }
    EXPECT_EQ(DbTransactionC::GetActive(), nullptr);
    EXPECT_EQ(Applications(), std::vector<std::wstring>{L"ST1"});
    EXPECT_EQ(Lasting(), 1);
}

TEST_F(TransactionTest, EndMakesLastingAndCloses) {
    DbTransactionC transaction;
    transaction.Begin();
    Add(L"ST1");
    transaction.End();
    EXPECT_FALSE(transaction.IsOpen());
    EXPECT_EQ(DbTransactionC::GetActive(), nullptr);
    EXPECT_EQ(Lasting(), 1);
    transaction.End(); // on a closed one: nothing
    EXPECT_EQ(Lasting(), 1);
}

TEST_F(TransactionTest, AnInnerTransactionJoinsTheOuterOne) {
    {
        DbTransactionC outer;
        outer.Begin();
        {
            DbTransactionC inner;
            inner.Begin();
            // The innermost open transaction is the active one; its End hands that place back to
            // the outer one.
            EXPECT_EQ(DbTransactionC::GetActive(), &inner);
            Add(L"ST1");
            inner.Commit();
            inner.End();
            EXPECT_EQ(DbTransactionC::GetActive(), &outer);
        }
        EXPECT_EQ(Lasting(), 0) << "only the outermost makes changes lasting";
        EXPECT_EQ(Applications(), std::vector<std::wstring>{L"ST1"});
    }
    // The inner Commit and End were both called, yet ST1 is gone, because the outer transaction
    // was destroyed without a commit of its own.
    EXPECT_TRUE(Applications().empty()) << "the outer one was rolled back, with what the inner one did";
}

TEST_F(TransactionTest, DestroyingAnInnerTransactionRollsBackOnlyWhatCameSinceItsLastCommit) {
    DbTransactionC outer;
    outer.Begin();
    Add(L"before");
    {
        DbTransactionC inner;
        inner.Begin();
        Add(L"committed");
        inner.Commit();
        // Only this row is lost at the brace. "before" belongs to the outer transaction,
        // "committed" was handed to it by the inner Commit, and "after" is added later, which
        // leaves three rows for outer.End() to write.
        Add(L"pending");
    }
    Add(L"after");
    outer.End();
    EXPECT_EQ(Applications(), (std::vector<std::wstring>{L"before", L"committed", L"after"}));
    EXPECT_EQ(Lasting(), 3);
}

TEST_F(TransactionTest, ATransactionCoversEveryJobItTouches) {
    // Makes "other" the current job, so Add writes there while "survey" is reached by name through
    // its own handle.
    HOST::JobStore::SelectJob(L"other");
    {
        DbTransactionC transaction;
        transaction.Begin();
        Add(L"in other");
        HFX::JobDatabaseC survey;
        survey.OpenJob(ODM::DbDatabaseInfoC(L"survey"), HFX::AppSystemInfoC::eDevicesT::Internal)
            ->AddApplication(L"in survey", ApplicationKindT::Survey, 17387);
    }
    // Counted after the brace: the one destructor must have undone the row in each of the two
    // files.
    EXPECT_EQ(CountRows(JobFile("other"), "application"), 0);
    EXPECT_EQ(CountRows(JobFile("survey"), "application"), 0);
}

TEST_F(TransactionTest, AReferenceToSomethingRolledBackThrowsAndNamesNothingNewer) {
    // Declared outside the block so that the reference outlives the row it points to.
    ODM::DbApplicationRefC lost;
    {
        DbTransactionC transaction;
        transaction.Begin();
        lost = Add(L"lost");
    }
    EXPECT_THROW(lost->GetName(), ODM::DbErrorC);
    // Added right after the rollback, when a plain SQLite table would give the freed row id again.
    // The old reference would then quietly name "kept" instead of throwing.
    const ODM::DbApplicationRefC kept = Add(L"kept");
    EXPECT_THROW(lost->GetName(), ODM::DbErrorC) << "the row id of a rolled-back row is never given again";
    EXPECT_FALSE(lost == kept);
    EXPECT_EQ(kept->GetName().GetWide(), L"kept");
}

} // namespace
