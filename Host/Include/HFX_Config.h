#pragma once

#include "ARC_Archive.h"
#include "GUI_Controller.h"
#include "ODM_Database.h"
#include "SDI_Records.h"

namespace HFX {

/// Base of an application's configuration.
class AppConfigModelC : public GUI::ModelC {
public:
    /// Names the archive.
    void SetAppId(int id) { m_appId = id; }
    int GetAppId() const { return m_appId; }
    void SetVersion(const SDI::VersionInfoC& version) { m_version = version; }
    const SDI::VersionInfoC& GetVersion() const { return m_version; }

    // For an "about" screen, which this host doesn't have.
    void SetFlag(bool /*flag*/) {}
    void SetTitle(const StringC& /*title*/) {}
    void SetDate(double /*date*/) {}
    void SetNumber(int /*number*/) {}
    void SetOption(int /*option*/) {}

    /// The name of a display mask; empty for none.
    virtual void SetDisplayMask(const StringC& mask) { m_displayMask = mask; }
    const StringC& GetDisplayMask() const { return m_displayMask; }

    /// Writes a line for each observation of the application to the trace. False after a database error.
    bool CreateLogFile(ODM::DbDatabaseC* database, const ODM::DbApplicationRefC& application) const;

private:
    int m_appId = 0;
    SDI::VersionInfoC m_version;
    StringC m_displayMask;
};

/// Keeps a configuration in its archive and shows its pages as tabs. F1 accepts the shown tab; F1 and Esc both close
/// with HostExit::Accepted. F3, where a page offers it, tells what the chosen display mask shows.
class AppConfigControllerC : public OBS::CommandC, public GUI::TabbedControllerC {
public:
    explicit AppConfigControllerC(AppConfigModelC* configuration);

    /// Gets none when there is no archive. After throwing ARC::ArchiveErrorC it is called once more, with none.
    virtual void RestoreConfig(ARC::ArchiveC* /*archive*/) {}
    virtual void StoreConfig(ARC::ArchiveC* /*archive*/) {}

    void OnDialogEvent(int pageId, int event) override;
    void OnF1Pressed() override;
    void OnF3Pressed() override;

protected:
    /// Calls RestoreConfig. A short or damaged archive is reported to the observer and counts as none.
    void LoadConfig();
    /// Calls StoreConfig and replaces the archive in one step. A failure is reported and keeps the old one.
    void SaveConfig();

private:
    UTL::RefPtrC<AppConfigModelC> m_configuration;
};

} // namespace HFX
