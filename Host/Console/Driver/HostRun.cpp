#include "HostRun.h"

#include "Core/Services.h"
#include "Instrument/Simulator.h"
#include "ODM_Database.h"
#include "ScreenText.h"
#include "Store/JobStore.h"

#include <csignal>

namespace HOST::Console {

HostRunC::HostRunC(const InstallationT& installation, const std::filesystem::path& dataFolder) {
#ifdef SIGXFSZ
    // A file grown past the system's size limit then fails its write, which the plug-ins report as a full disk,
    // instead of the program ending with the observer's work unsaved and unexplained.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    LoadTextTables(installation.texts);
    JobStore::Open(dataFolder);
    // The observer goes on with the job of the last run; the job "default" the first time, or when that job can no
    // longer be opened.
    const std::optional<StringC> kept = JobStore::GetKeptJob();
    try {
        JobStore::SelectJob(kept.value_or(StringC(DefaultJob)));
    } catch (const ODM::DbErrorC&) {
        if (!kept) {
            throw;
        }
        JobStore::SelectJob(DefaultJob);
    }
    Simulator::Reset();
    m_plugins = std::make_unique<PluginsC>(installation.plugins);
}

HostRunC::~HostRunC() {
    CloseApplication();
    Simulator::Shutdown();
    m_plugins.reset();
    JobStore::Close();
}

void HostRunC::CloseApplication() const {
    if (Screen::IsApplicationOpen()) {
        Screen::CloseApplication();
    }
    // Whatever the application left for after the event goes now, while its code is still loaded.
    Screen::AfterEvent();
}

} // namespace HOST::Console
