/*
 * Tests that the job store refuses bad names, foreign files, absent jobs and use after closing.
 * The refusals are driven through two doors, JobStore::SelectJob and JobDatabaseC::OpenJob, which
 * must both throw DbErrorC. After a refusal the tests look at the file system and at the store:
 * nothing was made or changed, and "survey" is still the current job.
 */
#include "JobFixture.h"

#include "Store/JobStore.h"

#include <fstream>

using Device = HFX::AppSystemInfoC::eDevicesT;

namespace {

class RefusalTest : public JobTest {
protected:
    /// Everything under the data folder, so that a refusal can be seen to have made nothing.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder())) {
            files.push_back(entry.path());
        }
        // Directory iteration has no fixed order, so two listings compare equal only once sorted.
        std::sort(files.begin(), files.end());
        return files;
    }
    // Asks through a fresh handle, so the name comes from what the store holds as current and not
    // from a handle that a test has used before.
    StringC CurrentJob() {
        HFX::JobDatabaseC handle;
        handle.Open();
        return handle.GetDatabaseInfo().GetName();
    }
};

TEST_F(RefusalTest, ANameThatCouldLeadOutOfItsFolderIsRefused) {
    const auto before = Files();
    // Covers the empty name, the dot names, both kinds of slash and control characters, DEL (0x7F)
    // among them. L"tab\there" is a tab followed by "here".
    for (const wchar_t* name : {L"", L".", L"..", L"../escape", L"a/b", L"..\\up", L"/abs", L"tab\there",
                                L"line\nbreak", L"nul\x01", L"del\x7F"}) {
        EXPECT_THROW(HOST::JobStore::SelectJob(name), ODM::DbErrorC) << StringC(name).ToUtf8();
        HFX::JobDatabaseC handle;
        EXPECT_THROW(handle.OpenJob(ODM::DbDatabaseInfoC(name), Device::Internal), ODM::DbErrorC);
    }
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "internal" / "escape.sqlite"));
    EXPECT_EQ(CurrentJob().GetWide(), L"survey");
    // The counterpart: spaces, parentheses and characters beyond ASCII are allowed, and the file
    // carries the name in UTF-8.
    HOST::JobStore::SelectJob(L"Site 3 (north) 東");
    EXPECT_TRUE(std::filesystem::exists(JobFile("Site 3 (north) 東")));
}

TEST_F(RefusalTest, AFileThatIsNoJobOrOfANewerSchemaIsRefusedAndLeftAsItWas) {
    std::filesystem::create_directories(JobFile("notes").parent_path());
    // The temporary stream closes at the end of the statement, so the text is on the disk before
    // anything reads it.
    std::ofstream(JobFile("notes"), std::ios::binary) << "Station ST1, back sight BS, 3 sets";
    // Constructing the stream is enough to make a file of zero bytes. SQLite itself takes such a
    // file for a valid empty database, so the refusal has to come from the store.
    const std::ofstream empty(JobFile("empty"), std::ios::binary);
    RunSql(JobFile("foreign"), "CREATE TABLE boats (name TEXT); INSERT INTO boats VALUES ('Maru');");
    HOST::JobStore::SelectJob(L"newer");
    Job().AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    // The store lets go of the job before its version is altered from outside, and is opened again
    // afterwards.
    HOST::JobStore::Close();
    // The case holds only as long as 2 is above the schema version that the store accepts.
    RunSql(JobFile("newer"), "PRAGMA user_version = 2;");
    HOST::JobStore::Open(Folder());
    HOST::JobStore::SelectJob(L"survey");

    for (const char* name : {"notes", "empty", "foreign", "newer"}) {
        const std::string bytes = ReadBytes(JobFile(name));
        EXPECT_THROW(HOST::JobStore::SelectJob(StringC(name)), ODM::DbErrorC) << name;
        HFX::JobDatabaseC handle;
        // The error is caught by hand because its text is looked at, which EXPECT_THROW does not
        // allow.
        try {
            handle.OpenJob(ODM::DbDatabaseInfoC(StringC(name)), Device::Internal);
            ADD_FAILURE() << name << " was opened";
        } catch (const ODM::DbErrorC& error) {
            EXPECT_NE(HFX::DbErrorTextC(error).GetWide().find(StringC(name).GetWide()), std::wstring::npos)
                << "the observer is told which job";
        }
        // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
        EXPECT_TRUE(ReadBytes(JobFile(name)) == bytes) << name << " was changed";
        // SQLite puts its rollback journal beside the database under this suffix; one left here
        // would show that a write had begun.
        EXPECT_FALSE(std::filesystem::exists(JobFile(name).string() + "-journal")) << name;
    }
    EXPECT_EQ(CurrentJob().GetWide(), L"survey");
}

TEST_F(RefusalTest, AJobThatIsNotThereIsNotMadeByOpeningIt) {
    HFX::JobDatabaseC handle;
    EXPECT_THROW(handle.OpenJob(ODM::DbDatabaseInfoC(L"absent"), Device::Internal), ODM::DbErrorC);
    EXPECT_FALSE(std::filesystem::exists(JobFile("absent")));
    // "survey" does exist on the internal device, so this refusal is due to the device alone.
    EXPECT_THROW(handle.OpenJob(ODM::DbDatabaseInfoC(L"survey"), Device::Card), ODM::DbErrorC) << "there is no card";
    EXPECT_TRUE(handle.GetDatabaseInfo().GetName().IsEmpty());
}

TEST_F(RefusalTest, AClosedJobRefusesFurtherUse) {
    ODM::DbDatabaseC& job = Job();
    const auto station = job.AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    HOST::JobStore::Close();
    EXPECT_THROW(station->GetName(), ODM::DbErrorC);
    HFX::JobDatabaseC handle;
    // With no current job, Open() answers null, whereas OpenJob throws for a job it cannot open.
    EXPECT_EQ(handle.Open(), nullptr);
}

} // namespace
