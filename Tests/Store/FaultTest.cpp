/*
 * Makes chosen file writes fail and checks that the job then holds either all of a change or none
 * of it. The fixture routes the store through a failing file layer, which a test arms with the
 * number of the write to fail. Content is compared before and after, partly through a connection
 * of its own and partly through the host's objects.
 */
#include "FailingVfs.h"
#include "JobFixture.h"

#include "Store/JobStore.h"

namespace {

/// What the job holds, as one comparable value.
struct ContentT {
    int applications;
    int points;
    int technicalPoints;
    int measurements;
    // Point identifiers of the first station's observations in walking order.
    std::vector<std::wstring> observed;

    bool operator==(const ContentT&) const = default;
};

class FaultTest : public JobTest {
protected:
    // The base class has already opened the job without this file layer, so it must be reopened to
    // go through it. Disarming first keeps a setting from an earlier test out of the reopening.
    FaultTest() {
        FailingVfsC::Instance().Disarm();
        HOST::JobStore::SetVfs(FailingVfsC::Name);
        Reopen();
    }
    // This runs before the base class closes the job, so that closing meets no armed failure, and
    // the next fixture starts with the default layer.
    ~FaultTest() override {
        FailingVfsC::Instance().Disarm();
        HOST::JobStore::SetVfs(nullptr);
    }

    ODM::DbApplicationRefC FirstStation() {
        // Looked up at each call, because Reopen closes the job that an earlier reference belongs
        // to.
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
    // Moves the failure one write further each round until the observation gets through. With five
    // writes, rounds 1 to 5 would fail and round 6 would end the loop.
    for (int n = 1;; ++n) {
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
        // Armed only after both observations, so the first write of the commit is the one that
        // fails.
        FailingVfsC::Instance().Arm(1);
        EXPECT_THROW(transaction.End(), ODM::DbErrorC);
    }
    FailingVfsC::Instance().Disarm();
    // Compared without reopening, so the running host must have dropped P1 and P2 as well.
    EXPECT_EQ(Content(), before);
    Observe(station, L"P3");
    Reopen();
    EXPECT_EQ(Content().observed, (std::vector<std::wstring>{L"BS", L"P3"}));
}

} // namespace
