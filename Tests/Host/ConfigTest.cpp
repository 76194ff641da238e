#include "Journal.h"

#include "ARC_Archive.h"
#include "HFX_Config.h"
#include "HFX_Texts.h"
#include "Store/JobStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using GUI::Key;
using Journal::AppC;
using Journal::PageC;
using testing::ElementsAre;

namespace {

constexpr int AppId = 17387;

/// A configuration as a plug-in keeps it: a few typed values in a fixed order.
class SettingsC : public HFX::AppConfigModelC {
public:
    SettingsC() { SetAppId(AppId); }

    StringC job;
    double temperature = 0.0;
    int sets = 0;
};

class ArchiveControllerC : public HFX::AppConfigControllerC {
public:
    explicit ArchiveControllerC(SettingsC* settings) : AppConfigControllerC(settings), m_settings(settings) {
        SetModel(settings);
        LoadConfig();
    }
    ~ArchiveControllerC() override { SaveConfig(); }

    void RestoreConfig(ARC::ArchiveC* archive) override {
        Journal::Note(archive != nullptr ? "restore" : "defaults");
        if (archive == nullptr) {
            m_settings->job = L"";
            m_settings->temperature = 25.0;
            m_settings->sets = 2;
            return;
        }
        m_settings->job = archive->ReadString();
        m_settings->temperature = archive->ReadDouble();
        m_settings->sets = archive->ReadInt();
    }
    void StoreConfig(ARC::ArchiveC* archive) override {
        archive->WriteString(m_settings->job);
        archive->WriteDouble(m_settings->temperature);
        archive->WriteInt(m_settings->sets);
    }

private:
    SettingsC* m_settings;
};

class ConfigTest : public ScreenTest {
protected:
    ConfigTest()
        : m_folder(std::filesystem::temp_directory_path() / ("config-test-" + std::to_string(::getpid()))),
          m_settings(new SettingsC) {
        std::filesystem::remove_all(m_folder);
        HOST::JobStore::Open(m_folder);
        // Every notice is answered with OK, and its text written down.
        HOST::Screen::SetModalLoop([] {
            Journal::Note("notice: " + HOST::Screen::Capture().box->text.ToUtf8());
            HOST::Screen::Answer(GUI::Answer::Yes);
        });
    }
    ~ConfigTest() override {
        HOST::Screen::CloseApplication();
        HOST::JobStore::Close();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path ArchiveFile() const { return m_folder / "config" / (std::to_string(AppId) + ".archive"); }
    std::string ArchiveBytes() const {
        std::ostringstream bytes;
        bytes << std::ifstream(ArchiveFile(), std::ios::binary).rdbuf();
        return bytes.str();
    }
    /// The configuration as the last run left it.
    void Store(const StringC& job, double temperature, int sets) {
        ArchiveControllerC archive(m_settings.Get());
        m_settings->job = job;
        m_settings->temperature = temperature;
        m_settings->sets = sets;
    }

    std::filesystem::path m_folder;
    UTL::RefPtrC<SettingsC> m_settings;
};

} // namespace

TEST_F(ConfigTest, TheConfigurationComesBackAsTheLastRunLeftItAndAsDefaultsTheFirstTime) {
    Store(L"Bridge 東", 31.5, 4);
    EXPECT_THAT(Journal::Take(), ElementsAre("defaults"));
    EXPECT_FALSE(std::filesystem::exists(ArchiveFile().string() + ".new"));

    m_settings->job = L"";
    m_settings->temperature = 0.0;
    const ArchiveControllerC archive(m_settings.Get());
    EXPECT_THAT(Journal::Take(), ElementsAre("restore"));
    EXPECT_EQ(m_settings->job, L"Bridge 東");
    EXPECT_EQ(m_settings->temperature, 31.5);
    EXPECT_EQ(m_settings->sets, 4);
}

TEST_F(ConfigTest, AShortOrDamagedArchiveIsReportedAndCountsAsNone) {
    Store(L"Bridge", 31.5, 4);
    const std::string whole = ArchiveBytes();
    std::string damaged = whole;
    damaged[damaged.size() - 5] = 'S'; // the tag of the last value no longer says int
    for (const std::string& bytes : {whole.substr(0, whole.size() - 2), damaged}) {
        std::ofstream(ArchiveFile(), std::ios::binary | std::ios::trunc) << bytes;
        Journal::Take();
        const ArchiveControllerC archive(m_settings.Get());
        EXPECT_THAT(Journal::Take(),
                    ElementsAre("restore", "notice: " + StringC(HFX::HostText::ConfigDamaged).ToUtf8(), "defaults"));
        EXPECT_EQ(m_settings->temperature, 25.0);
        EXPECT_EQ(m_settings->sets, 2);
    }
}

TEST_F(ConfigTest, AFailedSaveIsReportedAndKeepsTheArchiveBefore) {
    Store(L"Bridge", 31.5, 4);
    const std::string before = ArchiveBytes();
    // The file beside, where the new archive is written first, cannot be made.
    std::filesystem::create_directory(ArchiveFile().string() + ".new");
    Journal::Take();
    Store(L"Tunnel", 12.0, 3);
    const auto entries = Journal::Take();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[1].rfind("notice: The settings could not be saved (", 0), 0U) << entries[1];
    EXPECT_EQ(ArchiveBytes(), before);
}

TEST_F(ConfigTest, F1AcceptsTheShownTabAndF1AndEscBothCloseAccepted) {
    struct MaskPageC : PageC {
        MaskPageC() : PageC("mask") {}
        void OnDialogAccepted() override { Journal::Note("mask accepted"); }
    };
    auto app = std::make_unique<AppC>();
    AppC* application = app.get();
    auto archive = std::make_unique<ArchiveControllerC>(m_settings.Get());
    auto* page = archive->GetTabbedDialog()->AddPage(std::make_unique<MaskPageC>(), L"Mask");
    page->SetFunctionKey(Key::F3, {HFX::HostText::KeyShowMask, true, archive.get()});
    application->AddController(1, std::move(archive));
    Journal::StepC* panel = application->Step(2, "panel", true);
    panel->Page(1, "steps");
    panel->SetFunctionKey(Key::F1, {L"Config"});
    panel->onF1 = [application] { application->SetActiveController(1); };
    application->onClosed = [application](int /*id*/, int code) {
        if (code == GUI::HostExit::Accepted) {
            application->SetActiveController(2);
        }
    };
    ASSERT_TRUE(HOST::Screen::StartApplication(std::move(app)));
    m_settings->SetDisplayMask(L"Readings");
    Event(HOST::Screen::PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(), ElementsAre("defaults", "panel activated", "steps shown", "panel F1", "steps closed 0",
                                             "mask shown", "panel F1 done"));

    Event(HOST::Screen::PressKey(Key::F3));
    EXPECT_THAT(Journal::Take(), ElementsAre("notice: The mask Readings shows Point ID, Hz, V, Slope distance, "
                                             "Horiz. dist., Target height."));

    Event(HOST::Screen::PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(), ElementsAre("mask accepted", "mask closed 0", "application saw 1 close 1",
                                             "panel activated", "steps shown"));

    Event(HOST::Screen::PressKey(Key::F1));
    Journal::Take();
    Event(HOST::Screen::PressEsc());
    EXPECT_THAT(Journal::Take(),
                ElementsAre("mask closed 2", "application saw 1 close 1", "panel activated", "steps shown"));
}
