#pragma once

#include "Installation.h"
#include "Plugins.h"

#include <filesystem>
#include <memory>

namespace HOST::Console {

/// One run of the host, from start to a shutdown in good order. Everything of it, this object included, lives on one
/// thread.
class HostRunC {
public:
    /// Reads the texts, puts the devices into `dataFolder` with the job of the last run current ("default" the first
    /// time), sets up an empty site with a fresh instrument, and loads the plug-ins. Throws std::runtime_error, or
    /// ODM::DbErrorC for the job, when the host cannot start.
    HostRunC(const InstallationT& installation, const std::filesystem::path& dataFolder);
    HostRunC(const HostRunC&) = delete;
    HostRunC& operator=(const HostRunC&) = delete;
    /// Closes an open application, then stops the instrument, unloads the plug-ins and closes the jobs.
    ~HostRunC();

    /// Closes an open application in good order: an open box is answered with No, and nothing asks.
    void CloseApplication() const;

    const PluginsC& GetPlugins() const { return *m_plugins; }

private:
    std::unique_ptr<PluginsC> m_plugins;
};

/// The name of the job that is current at the first start on a data folder.
inline constexpr const wchar_t* DefaultJob = L"default";

} // namespace HOST::Console
