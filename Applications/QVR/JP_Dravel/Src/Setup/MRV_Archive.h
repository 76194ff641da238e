#pragma once

#include "HFX_Config.h"
#include "HFX_Controls.h"
#include "MRV_Model.h"

namespace MRV {

/// Keeps the configuration in the application's archive from start to end, and shows the display-mask page.
class ArchiveControllerC : public HFX::AppConfigControllerC {
public:
    /// Restores the configuration at once; the defaults stand in for an archive that is missing or damaged.
    explicit ArchiveControllerC(ConfigModelC* configuration);
    /// Saves the configuration.
    ~ArchiveControllerC() override;

    /// Reads the whole record before it changes anything, so that a damaged archive leaves no half configuration.
    void RestoreConfig(ARC::ArchiveC* archive) override;
    void StoreConfig(ARC::ArchiveC* archive) override;
    void OnActivate() override;

private:
    ConfigModelC* m_configuration;
};

/// Whether the measuring screens use a display mask, and which one. The configuration changes only when the page is
/// accepted.
class DisplayMaskDialog : public OBS::CommandC, public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    DisplayMaskDialog(ConfigModelC* configuration, GUI::ControllerC* parent);

    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    void OnDialogUpdate() override;
    void OnDialogAccepted() override;

    virtual void OnMaskModeChanged(int event, int source);
    /// The mask line's choice counts only when the page is accepted: nothing to do before.
    virtual void OnMaskChanged(int event, int source);

private:
    /// The mode line's keys.
    enum : int { MaskUsed = 0, NoMask = 1 };

    ConfigModelC* GetConfigModel() const;
    void ShowMaskChoice(bool used);

    GUI::ControllerC* m_parent;
    GUI::ComboLineCtrlC* m_mode = nullptr;
    HFX::DisplayMaskCtrlC* m_mask = nullptr;
    GUI::CtrlConnectionC m_modeConnection;
    GUI::CtrlConnectionC m_maskConnection;
};

} // namespace MRV
