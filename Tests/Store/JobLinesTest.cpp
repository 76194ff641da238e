/*
 * Checks the controls that let a user choose a job or a device. Each test sets up folders and jobs
 * first and then builds the control, comparing its texts with the entry or device it stands for.
 * Setting a value by text or by device must give the matching choice back.
 */
#include "JobFixture.h"

#include "HFX_Controls.h"
#include "Store/JobStore.h"

using Device = HFX::AppSystemInfoC::eDevicesT;

namespace {

std::vector<std::wstring> Items(const GUI::ListValueC& list) {
    std::vector<std::wstring> texts;
    for (const auto& item : list.GetItems()) {
        texts.push_back(item.text.GetWide());
    }
    return texts;
}

using JobLinesTest = JobTest;

TEST_F(JobLinesTest, TheJobListShowsEveryDevicesJobsWithTheCurrentOneChosen) {
    HOST::JobStore::SelectJob(L"alpha");
    // Selecting alpha created it and made it current, so survey is selected again. The chosen line
    // is then not simply the first in the list.
    HOST::JobStore::SelectJob(L"survey");
    std::filesystem::create_directories(Folder() / "card" / "job");
    std::filesystem::copy_file(JobFile("alpha"), Folder() / "card" / "job" / "beta.sqlite");

    HFX::JobComboBoxC jobs;
    EXPECT_EQ(Items(jobs.GetListValue()), (std::vector<std::wstring>{L"alpha", L"survey", L"beta (Card)"}));
    EXPECT_EQ(jobs.GetValue().GetText().GetWide(), L"survey");
    EXPECT_EQ(jobs.GetCurrentEntry().info.GetName().GetWide(), L"survey");
    EXPECT_EQ(jobs.GetCurrentEntry().device, Device::Internal);

    // The text is entered as the list shows it, device included, and must lead back to the bare
    // name and the device.
    ASSERT_TRUE(jobs.GetValue().Enter(L"beta (Card)"));
    EXPECT_EQ(jobs.GetCurrentEntry().info.GetName().GetWide(), L"beta") << "the name without the device's";
    EXPECT_EQ(jobs.GetCurrentEntry().device, Device::Card);
}

TEST_F(JobLinesTest, WithoutAnyJobTheListGivesAnEmptyName) {
    // The store is closed before its folder is removed. It is opened again without selecting a
    // job, since that would create one.
    HOST::JobStore::Close();
    std::filesystem::remove_all(Folder());
    HOST::JobStore::Open(Folder());
    const HFX::JobComboBoxC jobs;
    EXPECT_TRUE(jobs.GetCurrentEntry().info.GetName().IsEmpty());
}

TEST_F(JobLinesTest, TheDeviceLineOffersTheDevicesThatAreThere) {
    HFX::DeviceCtrlC withoutCard;
    EXPECT_EQ(Items(withoutCard.GetListValue()), std::vector<std::wstring>{L"Internal"});
    // A device that is not offered is ignored and the earlier choice stays.
    withoutCard.SetDevice(Device::Card);
    EXPECT_EQ(withoutCard.GetDevice(), Device::Internal);

    std::filesystem::create_directories(Folder() / "card");
    // Built after the card folder exists, so its list has both devices.
    HFX::DeviceCtrlC withCard;
    EXPECT_EQ(Items(withCard.GetListValue()), (std::vector<std::wstring>{L"Internal", L"Card"}));
    EXPECT_EQ(withCard.GetDevice(), Device::Internal) << "the current device at first";
    withCard.SetDevice(Device::Card);
    EXPECT_EQ(withCard.GetDevice(), Device::Card);
    EXPECT_EQ(withCard.GetValue().GetText().GetWide(), L"Card");
}

} // namespace
