/*
 * Runs the two pages of the export and the controller that moves between them. The parameter page
 * puts job, version, option and file name into the shared configuration model; F1 makes it store
 * its values, tests the name and opens the exporting page. There a timer tick starts the export,
 * whose lines reach the file through SaveFile while the page shows their count. When the page has
 * finished, the controller returns to the parameters and offers its keys again. The pages exchange
 * values through the model, so they must be stored before the export reads them.
 */
#include "ZKT_DataExport.h"

#include "GUI_Messages.h"
#include "HFX_Jobs.h"
#include "UTL_Diagnostics.h"
#include "ZKT_DataExportFile.h"
#include "ZKT_DataExportJob.h"
#include "ZKT_DataExportWriter.h"
#include "ZKT_Texts.h"

#include <algorithm>
#include <filesystem>

namespace ZKT {
namespace {

using MRV::ZKTVersionT;

/// The options each version offers, in the order of the list; an item's key is its option.
struct OptionItemT {
    ZKTVersionT version;
    Text text;
    SelectionT option;
};
constexpr OptionItemT OptionItems[] = {
    {ZKTVersionT::Version1, Text::PointCode, SelectionT::PointCode},
    {ZKTVersionT::Version1, Text::PrismConstant, SelectionT::PrismConstant},
    {ZKTVersionT::Version2, Text::PrismConstant, SelectionT::PrismConstant},
    {ZKTVersionT::Version2, Text::CodeOnly, SelectionT::CodeOnly},
};

ConfigModelC* ConfigOf(const GUI::ModelHandlerC& handler) {
    // The cast gives null for a missing model or one of another type, so the users of
    // GetConfigModel test the pointer before they work with it.
    auto* config = dynamic_cast<ConfigModelC*>(handler.GetModel());
    Verify(config != nullptr, "ModelHandlerC::GetModel() != 0");
    return config;
}

void Tell(const StringC& text) { HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::None, text); }

// The caller owns the connection. Callbacks that capture a dialog need that dialog alive, which is
// why the dialogs keep their connections as members.
std::unique_ptr<GUI::CtrlConnectionC> Connect(OBS::SubjectC* subject, boost::function<void(int, int)> callback) {
    auto connection = std::make_unique<GUI::CtrlConnectionC>(std::move(callback));
    connection->Attach(subject);
    return connection;
}

/// Pads a label to where the value column starts.
constexpr const wchar_t* LabelGap = L"           ";

/// The ids of the parameter page's lines.
namespace Line {
enum : int { Job = 1, Version = 3, Option = 4, FileName = 5, FileType = 6 };
}
/// The kind of file, as its name ends.
constexpr const wchar_t* FileExtension = L".ZKT";
/// Where the job list keeps a controller of its own.
constexpr int JobListController = 0;
/// As many identifiers as a message box shows whole; the rest are counted.
constexpr std::size_t ChangedIdentifiersShown = 8;

} // namespace

// Needs a model: config is used below without a test. The option list is still empty after
// construction; ShowOptions fills it when the page is activated.
DataExportDialogC::DataExportDialogC(ConfigModelC* config) {
    SetModel(config);
    SetTitle(Text::ParametersTitle);
    m_job = AddCtrl(std::make_unique<HFX::JobComboBoxC>());
    m_job->SetId(Line::Job);
    m_job->SetLabel(Text::Job);
    m_version = AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::List, Text::Version));
    m_version->SetId(Line::Version);
    // The key of an item is the enum value itself, so OnVersionChanged and OnDialogAccepted can
    // cast the selected key straight back. The options work the same way.
    m_version->GetListValue().AddItem(Text::Version1, static_cast<int>(ZKTVersionT::Version1));
    m_version->GetListValue().AddItem(Text::Version2, static_cast<int>(ZKTVersionT::Version2));
    m_version->GetListValue().SetSelected(static_cast<int>(ZKTVersionT::Version2));
    m_option = AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::List, Text::Option));
    m_option->SetId(Line::Option);
    m_device = AddCtrl(std::make_unique<HFX::DeviceCtrlC>());
    m_device->SetLabel(Text::Device);
    m_device->SetDevice(HFX::AppSystemInfoC::GetCurrentDevice());
    m_fileName = AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Text, Text::FileName));
    m_fileName->SetId(Line::FileName);
    m_fileType = AddCtrl(HFX::CtrlFactoryC::Instance().CreateCtrl(HFX::CtrlKindT::FileType));
    m_fileType->SetId(Line::FileType);
    m_fileType->SetModel(new HFX::FileModelC);
    m_fileType->GetInputValue().SetText(FileExtension);
    AddCtrl(std::make_unique<GUI::TextCtrlC>(Text::ParametersHint))->SetFont(GUI::FontT::Small);

    // The job chosen at first is the current one, with its device.
    const HFX::JobEntryT job = m_job->GetCurrentEntry();
    config->SetDatabaseInfo(job.info);
    config->SetDevice(job.device);
    config->SetSelectedJobName(job.info.GetName());
}

DataExportDialogC::~DataExportDialogC() = default;

ConfigModelC* DataExportDialogC::GetConfigModel() const { return ConfigOf(*this); }

void DataExportDialogC::OnDialogActivated() {
    // These connections last from activation to OnDialogClosed and are made anew each time the
    // page comes up.
    m_jobChanged = Connect(m_job->GetChangeSubject(), [this](int event, int) { OnJobChanged(event); });
    m_versionChanged = Connect(m_version->GetChangeSubject(), [this](int event, int) { OnVersionChanged(event); });
    m_optionChanged = Connect(m_option->GetChangeSubject(), [this](int event, int) { OnOptionChanged(event); });
    // A change of device needs no action here, as OnDialogAccepted reads the device from the
    // control.
    m_deviceChanged = Connect(m_device->GetChangeSubject(), [](int, int) {});
    if (ConfigModelC* config = GetConfigModel()) {
        // Any stored value other than Version1 becomes Version2, so that the model holds a version
        // the list offers. It must be in the model before ShowOptions, which reads it from there.
        const ZKTVersionT version =
            config->GetZKTVersion() == ZKTVersionT::Version1 ? ZKTVersionT::Version1 : ZKTVersionT::Version2;
        config->SetZKTVersion(version);
        m_version->GetListValue().SetSelected(static_cast<int>(version));
        ShowOptions();
        // Each activation proposes the job's name again, in place of a name typed earlier.
        m_fileName->GetInputValue().SetText(config->GetSelectedJobName());
    }
    GUI::StandardDialogC::OnDialogActivated();
}

void DataExportDialogC::OnDialogClosed(int /*reason*/) {
    m_jobChanged.reset();
    m_versionChanged.reset();
    m_optionChanged.reset();
    m_deviceChanged.reset();
}

void DataExportDialogC::ShowOptions() {
    ConfigModelC* config = GetConfigModel();
    if (config == nullptr) {
        return;
    }
    // The versions share only PrismConstant: PointCode belongs to version 1 and CodeOnly to
    // version 2. So the option is first settled for the version, then selected in the rebuilt list
    // and written back, which keeps the model and the page in step.
    const SelectionT option = OptionOfVersion(config->GetZKTVersion(), config->GetOption());
    GUI::ListValueC& list = m_option->GetListValue();
    list.RemoveAllItems();
    for (const OptionItemT& item : OptionItems) {
        if (item.version == config->GetZKTVersion()) {
            list.AddItem(item.text, static_cast<int>(item.option));
        }
    }
    list.SetSelected(static_cast<int>(option));
    config->SetOption(option);
}

void DataExportDialogC::OnDialogAccepted() {
    ConfigModelC* config = GetConfigModel();
    if (config == nullptr) {
        AssertionFailed("false");
        return;
    }
    const StringC name = m_fileName->GetInputValue().GetText();
    // Stored as typed. OnF1Pressed tests the name afterwards, so a refused one stays in the model,
    // but the exporting page is not opened with it.
    config->SetFileName(name);
    auto* handler = dynamic_cast<GUI::ModelHandlerC*>(m_fileType);
    Verify(handler != nullptr, "pModelHandler");
    if (handler != nullptr) {
        m_fileModel = dynamic_cast<HFX::FileModelC*>(handler->GetModel());
    }
    // The path is that of the device picked on this page; the device held in the model is the one
    // of the job.
    config->SetFullFileName(FullFileName(HFX::AppSystemInfoC::GetDevicePath(m_device->GetDevice()), name));
    config->SetZKTVersion(static_cast<ZKTVersionT>(m_version->GetListValue().GetSelected()));
    config->SetOption(static_cast<SelectionT>(m_option->GetListValue().GetSelected()));
}

void DataExportDialogC::OnJobChanged(int event) {
    // Other events of the list leave the model as it is.
    if (event != GUI::LineEvent::Chosen) {
        return;
    }
    ConfigModelC* config = GetConfigModel();
    if (config == nullptr) {
        AssertionFailed("false");
        return;
    }
    // The job goes with its own database and device: its observations, not the current job's, are exported.
    const HFX::JobEntryT job = m_job->GetCurrentEntry();
    config->SetSelectedJobName(job.info.GetName());
    config->SetDatabaseInfo(job.info);
    config->SetDevice(job.device);
    // Choosing a job replaces the file name, also one typed by hand.
    m_fileName->GetInputValue().SetText(job.info.GetName());
}

void DataExportDialogC::OnVersionChanged(int event) {
    ConfigModelC* config = GetConfigModel();
    if (event != GUI::LineEvent::Chosen || config == nullptr) {
        return;
    }
    // The version goes into the model first, because ShowOptions takes it from there to pick the
    // items.
    config->SetZKTVersion(static_cast<ZKTVersionT>(m_version->GetListValue().GetSelected()));
    ShowOptions();
}

void DataExportDialogC::OnOptionChanged(int event) {
    ConfigModelC* config = GetConfigModel();
    if (event != GUI::LineEvent::Chosen || config == nullptr) {
        return;
    }
    config->SetOption(static_cast<SelectionT>(m_option->GetListValue().GetSelected()));
}

ExportingDialogC::ExportingDialogC(ConfigModelC* config) {
    SetModel(config);
    SetTitle(Text::ExportingTitle);
    m_jobLine = AddCtrl(std::make_unique<GUI::TextCtrlC>(StringC::Format(L"%s%s", Text::JobLabel, LabelGap)));
    m_jobLine->SetFont(GUI::FontT::Small);
    AddCtrl(std::make_unique<GUI::TextCtrlC>(Text::Exporting))->SetFont(GUI::FontT::Small);
    m_progressLine = AddCtrl(std::make_unique<GUI::TextCtrlC>(StringC::Format(L"%s%s0", Text::LineLabel, LabelGap)));
    AddCtrl(std::make_unique<GUI::TextCtrlC>(Text::PleaseWait))->SetFont(GUI::FontT::Small);
    // Made once for the life of the page, unlike the connections of the parameter page: starting
    // and stopping the timer decides when it fires.
    m_tick = Connect(m_timer.GetSubject(), [this](int, int) { OnTimer(); });
}

ExportingDialogC::~ExportingDialogC() = default;

ConfigModelC* ExportingDialogC::GetConfigModel() const { return ConfigOf(*this); }

void ExportingDialogC::OnDialogActivated() {
    // The page is drawn before the export holds the thread.
    constexpr int FirstTick = 1;
    constexpr int Period = 10000;
    m_timer.Start(FirstTick, Period);
    GUI::StandardDialogC::OnDialogActivated();
}

void ExportingDialogC::OnDialogClosed(int /*reason*/) {
    m_timer.Stop();
    m_lineCount = 0;
}

void ExportingDialogC::OnDialogUpdate() {
    if (const ConfigModelC* config = GetConfigModel()) {
        m_jobLine->SetText(StringC::Format(L"%s%s%s", Text::JobLabel, LabelGap, config->GetSelectedJobName()));
    }
}

void ExportingDialogC::ShowCount(int count) {
    m_lineCount = count;
    m_progressLine->SetText(StringC::Format(L"Line:           %d", count));
}

void ExportingDialogC::OnTimer() {
    // Stopped before anything else: a message box in RunExport can stay open longer than the
    // period, and another tick could then start a second export inside the first.
    m_timer.Stop();
    m_lineCount = 0;
    RunExport();
    // Reached on every normal return of RunExport, a declined overwrite included, so that the user
    // does not stay on a page without keys.
    Close(GUI::CloseReason::Finished);
}

void ExportingDialogC::RunExport() {
    ConfigModelC* config = GetConfigModel();
    if (config == nullptr) {
        return;
    }
    const StringC& fullName = config->GetFullFileName();
    // An empty full name is reported as a missing device, since OnF1Pressed has already turned
    // away an empty file name.
    if (fullName.IsEmpty()) {
        Tell(Text::NoDevice);
        return;
    }
    const std::filesystem::path target = ToPath(fullName);
    std::error_code ignored;
    // With the error code this query does not throw. A path that can't be examined counts as no
    // regular file: the question is skipped, and SaveFile meets the problem and reports it.
    if (std::filesystem::is_regular_file(target, ignored) &&
        HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::None, Text::Overwrite) != GUI::Answer::Yes) {
        return;
    }
    ShowCount(0);
    const SavedT saved = SaveFile(target, [this](const LineSinkT& file) { return WriteFile(file); });
    switch (saved.outcome) {
    case SavedT::OutcomeT::Written:
    // Needs no message, as the observer has just turned the file down in the question that
    // WriteFile asks.
    case SavedT::OutcomeT::Withdrawn:
        break;
    case SavedT::OutcomeT::Cut:
        // After a cut export the message depends on what stands under the name now: a file there
        // is reported as kept, an empty place as nothing written.
        Tell(StringC::Format(std::filesystem::exists(target, ignored) ? Text::KeptExisting : Text::CutNotWritten,
                             fullName));
        break;
    case SavedT::OutcomeT::Failed:
        Tell(StringC::Format(Text::NotWritten, fullName, saved.problem));
        break;
    }
}

ContentT ExportingDialogC::WriteFile(const LineSinkT& file) {
    ConfigModelC* config = GetConfigModel();
    if (config == nullptr) {
        return ContentT::Cut;
    }
    // The writer keeps a reference to the model and lives for this call only. Its callback updates
    // the line count on this page.
    FileWriterC writer(*config, file, [this](int count) { ShowCount(count); });
    // The job must be written first: the writer gathers the changed identifiers while it goes
    // through the set-ups. A job that breaks off is given up without the question.
    if (!WriteJob(*config, writer)) {
        return ContentT::Cut;
    }
    const std::vector<StringC>& changed = writer.ChangedIdentifiers();
    if (changed.empty()) {
        return ContentT::Whole;
    }
    // Two points typed apart may read as one in the office: the observer decides, before the file takes its name.
    StringC list;
    const std::size_t shown = std::min(changed.size(), ChangedIdentifiersShown);
    for (std::size_t i = 0; i < shown; ++i) {
        list += StringC(i == 0 ? L"" : L", ") + StringC::Format(Text::ReadAs, changed[i], AsRead(changed[i]));
    }
    // With 11 changed identifiers, 8 are spelled out and the last entry counts the other 3.
    if (changed.size() > shown) {
        list += StringC(L", ") + StringC::Format(Text::MoreIdentifiers, changed.size() - shown);
    }
    const GUI::Answer answer = HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::None,
                                                StringC::Format(Text::IdentifiersChanged, list));
    // Any answer but Yes withdraws the file, although all its lines have been made by then.
    return answer == GUI::Answer::Yes ? ContentT::Whole : ContentT::Withdrawn;
}

// The qualifier is needed here and in CutTime: without it the name would find the member itself,
// and the call would never end.
int ExportingDialogC::CheckSum(const std::string& text) { return ZKT::CheckSum(text); }

StringC ExportingDialogC::CutTime(const StringC& time) { return ZKT::CutTime(time); }

DataExportControllerC::DataExportControllerC(ConfigModelC* config) {
    SetModel(config);
    // Both pages are made once, on the same model; later steps only change which one is active.
    AddDialog(Page::Exporting, std::make_unique<ExportingDialogC>(config));
    AddDialog(Page::Parameters, std::make_unique<DataExportDialogC>(config));
    SetActiveDialog(Page::Parameters);
    OfferKeys(true);
    HideFunctionKey(GUI::Key::ShiftF1);
    HideFunctionKey(GUI::Key::ShiftF2);
    HideFunctionKey(GUI::Key::ShiftF6);
}

ConfigModelC* DataExportControllerC::GetConfigModel() const { return ConfigOf(*this); }

// The keys are hidden while the export runs, so that they offer neither a second export nor
// quitting in the middle of a file.
void DataExportControllerC::OfferKeys(bool offered) {
    if (offered) {
        SetFunctionKey(GUI::Key::F1, {Text::KeyExport, true, this});
        SetFunctionKey(GUI::Key::F6, {Text::KeyQuit, true, this});
    } else {
        HideFunctionKey(GUI::Key::F1);
        HideFunctionKey(GUI::Key::F6);
    }
}

void DataExportControllerC::OnDialogEvent(int /*pageId*/, int event) {
    // The page id is not looked at: whichever page finishes, the parameters come back with their
    // keys.
    if (event != GUI::PageEvent::Finished) {
        return;
    }
    SetActiveDialog(Page::Parameters);
    OfferKeys(true);
}

void DataExportControllerC::OnF1Pressed() {
    // What F1 does hangs on its label: with any text other than KeyExport it closes the
    // controller. Whoever relabels the key must change this test too.
    if (GetFunctionKeyLabel(GUI::Key::F1).text != StringC(Text::KeyExport)) {
        CloseController(ExitDone);
        return;
    }
    RemoveJobList();
    ConfigModelC* config = GetConfigModel();
    GUI::DialogC* page = GetActiveDialog();
    if (config != nullptr && page != nullptr) {
        // Must come before the name is read, because this call moves the page's values into the
        // model.
        page->OnDialogAccepted();
        const StringC& name = config->GetFileName();
        // Tested ahead of IsFileNameAllowed, so that a missing name gets a message of its own.
        if (name.IsEmpty()) {
            HFX::ShowMessage(GUI::MessageTypeT::Plain, GUI::MessageNumber::None, Text::FileNameMissing);
            SetActiveDialog(Page::Parameters);
        } else if (!IsFileNameAllowed(name)) {
            // The file must land in the device's data folder: a name that points elsewhere, or breaks the line, is
            // refused.
            Tell(StringC::Format(Text::FileNameRefused, name));
            SetActiveDialog(Page::Parameters);
        } else {
            // The keys go before the page changes, since activating the exporting page starts the
            // timer that sets off the export.
            OfferKeys(false);
            SetActiveDialog(Page::Exporting);
        }
    }
    RemoveJobList();
}

void DataExportControllerC::RemoveJobList() {
    // F1 calls this before and after its work; the test lets the second call pass when the
    // controller is already gone.
    if (GetController(JobListController) != nullptr) {
        DeleteController(JobListController);
    }
}

void DataExportControllerC::OnF6Pressed() {
    // Unlike F1, this key does nothing when it carries another label.
    if (GetFunctionKeyLabel(GUI::Key::F6).text == StringC(Text::KeyQuit)) {
        CloseController(ExitDone);
    }
}

} // namespace ZKT
