/*
 * Checks where jobs live on each device, how the job list orders them, and that handles opened in
 * different ways reach the right database. The tests work on real folders below the fixture's own
 * one: creating a "card" folder stands for putting a card in. The later tests catch the trace
 * output in a list of lines and compare the log of a station with it word for word.
 */
#include "JobFixture.h"

#include "Core/Services.h"
#include "GEO_Angles.h"
#include "HFX_Config.h"
#include "Store/JobStore.h"

using Device = HFX::AppSystemInfoC::eDevicesT;

namespace {

using DeviceTest = JobTest;

TEST_F(DeviceTest, EachDeviceKeepsItsJobsInAFolderEndingInJob) {
    EXPECT_EQ(HFX::AppSystemInfoC::GetCurrentDevice(), Device::Internal);
    // The expected path has forward slashes and a closing one, so a file name can be appended
    // directly.
    EXPECT_EQ(HFX::AppSystemInfoC::GetDevicePath(Device::Internal),
              StringC::FromUtf8((Folder() / "internal" / "job").generic_string() + "/"));
    EXPECT_TRUE(HFX::AppSystemInfoC::GetDevicePath(Device::Card).IsEmpty()) << "no card in the slot";
    EXPECT_TRUE(std::filesystem::exists(Folder() / "internal" / "job" / "survey.sqlite"));

    // The device folder alone is enough for a path; the "job" folder below it does not exist yet.
    std::filesystem::create_directories(Folder() / "card");
    EXPECT_EQ(HFX::AppSystemInfoC::GetDevicePath(Device::Card),
              StringC::FromUtf8((Folder() / "card" / "job").generic_string() + "/"));
}

TEST_F(DeviceTest, TheJobListHasTheJobsOfAllDevicesByDeviceAndName) {
    // Selecting a name that has no job yet creates its file, which the copies below need as their
    // source.
    HOST::JobStore::SelectJob(L"alpha");
    std::filesystem::create_directories(Folder() / "card" / "job");
    std::filesystem::copy_file(JobFile("alpha"), Folder() / "card" / "job" / "beta.sqlite");
    // The name "alpha" is now on both devices. That shows the list orders by device first, as
    // Internal "survey" comes before Card "alpha".
    std::filesystem::copy_file(JobFile("alpha"), Folder() / "card" / "job" / "alpha.sqlite");

    std::vector<std::pair<std::wstring, Device>> listed;
    for (const auto& entry : HFX::ListJobs()) {
        listed.emplace_back(entry.info.GetName().GetWide(), entry.device);
    }
    EXPECT_EQ(listed, (std::vector<std::pair<std::wstring, Device>>{{L"alpha", Device::Internal},
                                                                    {L"survey", Device::Internal},
                                                                    {L"alpha", Device::Card},
                                                                    {L"beta", Device::Card}}));

    HFX::JobDatabaseC card;
    ODM::DbDatabaseC* beta = card.OpenJob(ODM::DbDatabaseInfoC(L"beta"), Device::Card);
    ASSERT_NE(beta, nullptr);
    beta->AddApplication(L"on the card", ODM::ApplicationKindT::Survey, 17387);
    EXPECT_EQ(card.GetDevice(), Device::Card);
    EXPECT_EQ(card.GetDatabaseInfo().GetName().GetWide(), L"beta");
    EXPECT_EQ(CountRows(Folder() / "card" / "job" / "beta.sqlite", "application"), 1);
    // The card's beta began as a copy of alpha, so a count of 0 here proves that the new
    // application went into the card's file and not into the current job.
    EXPECT_EQ(CountRows(JobFile("alpha"), "application"), 0);
}

TEST_F(DeviceTest, OpeningTheCurrentJobByNameGivesTheSameJob) {
    HFX::JobDatabaseC current;
    HFX::JobDatabaseC byName;
    // The pointers are compared, so both handles must share one open database rather than two
    // connections to the same file.
    EXPECT_EQ(current.Open(), byName.OpenJob(ODM::DbDatabaseInfoC(L"survey"), Device::Internal));
    EXPECT_EQ(current.GetDatabaseInfo().GetName().GetWide(), L"survey");
}

TEST_F(DeviceTest, AControlPointAndAnObservationOfOneIdentifierShareThePointRecord) {
    // The control point comes first and creates the point record for K1. The observation must then
    // find that record by its identifier instead of adding a second one.
    HOST::JobStore::AddControlPoint(L"K1", SDI::PositionC(1.0, 2.0, 3.0));
    const ODM::DbPointRefC point = HFX::FindPointById(Job(), L"K1");
    ASSERT_FALSE(point.IsNull());
    const auto station = Job().AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    const auto measurement = Observe(station, L"K1");
    EXPECT_TRUE(measurement->GetTechnicalPoint()->GetPoint() == point);
    EXPECT_TRUE(HFX::FindPointById(Job(), L"K2").IsNull());
}

class LogTest : public JobTest {
protected:
    LogTest() {
        // The sink captures this and writes to m_lines, so it must not outlive the test object.
        // The destructor takes it away before the members are destroyed.
        HOST::SetTraceSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    ~LogTest() override { HOST::SetTraceSink({}); }

    std::vector<std::string> m_lines;
    HFX::AppConfigModelC m_configuration;
};

TEST_F(LogTest, TheLogHasALineForEachObservationOfTheStation) {
    const auto station = Job().AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    Job().AddMeasurement(station, L"BS", Reading(0.0, 1.5, 30.0), {}, 0.0);
    // Pi / 2 is logged as 1.5707963, so angles have seven decimals in radians; distances have
    // four.
    Job().AddMeasurement(station, L"P1", Reading(GEO::Pi / 2, 1.5, 12.3456), {}, 0.0);
    EXPECT_TRUE(m_configuration.CreateLogFile(&Job(), station));
    EXPECT_EQ(m_lines, (std::vector<std::string>{"ST1 BS face 1 Hz 0.0000000 V 1.5000000 SD 30.0000\n",
                                                 "ST1 P1 face 1 Hz 1.5707963 V 1.5000000 SD 12.3456\n"}));
}

TEST_F(LogTest, ADatabaseErrorEndsTheLogWithFalse) {
    // Neither a null station nor a null database may let an exception out of CreateLogFile; the
    // result alone tells of the failure.
    EXPECT_FALSE(m_configuration.CreateLogFile(&Job(), {}));
    EXPECT_FALSE(m_configuration.CreateLogFile(nullptr, {}));
}

} // namespace
