#pragma once

#include "GUI_Controller.h"
#include "GUI_Timer.h"
#include "HFX_Controls.h"
#include "ZKT_ConfigModel.h"

#include <memory>

namespace ZKT {

/// The export plug-in's page ids.
namespace Page {
enum : int { Parameters = 0, Exporting = 1 };
}

/// The code the export controller closes with; the application then closes.
inline constexpr int ExitDone = 1;

/// Job, version, option, device and file name of the export. The page writes into the model as the observer chooses;
/// OnDialogAccepted takes the file name and composes the file's place.
class DataExportDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit DataExportDialogC(ConfigModelC* config);
    ~DataExportDialogC() override;

    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    void OnDialogAccepted() override;

private:
    ConfigModelC* GetConfigModel() const;
    void OnJobChanged(int event);
    void OnVersionChanged(int event);
    void OnOptionChanged(int event);
    /// Offers the options of the model's version, with the model's option or its counterpart chosen.
    void ShowOptions();

    HFX::JobComboBoxC* m_job;
    GUI::ComboLineCtrlC* m_version;
    GUI::ComboLineCtrlC* m_option;
    HFX::DeviceCtrlC* m_device;
    GUI::ComboLineCtrlC* m_fileName;
    std::unique_ptr<GUI::CtrlConnectionC> m_jobChanged;
    std::unique_ptr<GUI::CtrlConnectionC> m_versionChanged;
    std::unique_ptr<GUI::CtrlConnectionC> m_optionChanged;
};

/// Shows the running line count while the export runs. The export starts at the first tick of its timer, once the page
/// is on the screen; when it is done, the page closes itself.
class ExportingDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit ExportingDialogC(ConfigModelC* config);
    ~ExportingDialogC() override;

    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    void OnDialogUpdate() override;

private:
    ConfigModelC* GetConfigModel() const;
    void OnTimer();
    /// Asks before an earlier file is replaced, writes the file and tells the observer what went wrong.
    void RunExport();
    void ShowCount(int count);

    GUI::TimerC m_timer;
    std::unique_ptr<GUI::CtrlConnectionC> m_tick;
    GUI::TextCtrlC* m_jobLine;
    GUI::TextCtrlC* m_progressLine;
    int m_lineCount = 0;
};

/// The export plug-in's one controller: the parameter page, then the progress page. F1 exports, F6 leaves.
class DataExportControllerC : public GUI::ControllerC {
public:
    explicit DataExportControllerC(ConfigModelC* config);

    void OnDialogEvent(int pageId, int event) override;
    void OnF1Pressed() override;
    void OnF6Pressed() override;

private:
    ConfigModelC* GetConfigModel() const;
    void OfferKeys(bool offered);
};

} // namespace ZKT
