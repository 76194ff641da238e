#pragma once

#include "GUI_Controller.h"
#include "GUI_Timer.h"
#include "HFX_Controls.h"
#include "ZKT_ConfigModel.h"
#include "ZKT_DataExportFile.h"

#include <memory>
#include <string>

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

    ConfigModelC* GetConfigModel() const;

private:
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
    /// The kind of file the export writes, shown under the file name; its model describes that file.
    HFX::ModelLineCtrlC* m_fileType;
    std::unique_ptr<GUI::CtrlConnectionC> m_jobChanged;
    std::unique_ptr<GUI::CtrlConnectionC> m_versionChanged;
    std::unique_ptr<GUI::CtrlConnectionC> m_optionChanged;
    /// Listens to the device line; the device counts only on accept, for the file's place.
    std::unique_ptr<GUI::CtrlConnectionC> m_deviceChanged;
    /// Found behind the file-type line on accept.
    UTL::RefPtrC<HFX::FileModelC> m_fileModel;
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

    ConfigModelC* GetConfigModel() const;
    /// Writes the whole file of the configured job into `file`, line by line, showing the count as it goes. Cut when
    /// the job could not be read to its end (the observer has been told). Where the file can't hold some identifiers as
    /// typed, the observer is shown them, with what the file would make of them, and asked whether to have the file:
    /// Withdrawn when not.
    ContentT WriteFile(const LineSinkT& file);
    /// The sum of a narrow text's bytes, each as a signed 8-bit value, from which a line's check character is taken.
    static int CheckSum(const std::string& text);
    /// The first five characters of a host time text: its hours and minutes.
    static StringC CutTime(const StringC& time);

private:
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

    ConfigModelC* GetConfigModel() const;

private:
    void OfferKeys(bool offered);
    /// The job list can open a controller of its own, which must not outlive the choice.
    void RemoveJobList();
};

} // namespace ZKT
