/*
 * Lets the observer pick a job and a station and loads that station's rows into the model. The
 * page first writes the current job to the configuration, then builds its lines and lists the
 * stations. A new job or station goes the same way each time: update the model's selection, call
 * SearchMeasAllStation, then refresh the lines from the model. F1 follows the result, since it is
 * offered only when there is something to view.
 */
#include "MRV_ViewMeasuredData.h"

#include "HFX_Jobs.h"

namespace MRV {
namespace {

constexpr int MainPage = 1;

namespace Line {
enum : int { Job = 1, Count = 2, Station = 3, Sets = 4, Height = 5, Time = 6, Message = 7 };
}

GUI::TextCtrlC* AddSummaryLine(GUI::StandardDialogC& page, int id) {
    auto* line = AddText(page, {}, id);
    line->SetFont(GUI::FontT::Small);
    return line;
}

} // namespace

ViewDataControllerC::ViewDataControllerC(SetsApplicationC* /*parent*/, SetsModelC* model) {
    // The page gets this controller while it is still under construction, and passes it on with F1
    // as the receiver of the key.
    AddDialog(MainPage, std::make_unique<ViewMeasuredDataDialogC>(model, this));
    SetModel(model);
    SetActiveDialog(MainPage);
    SetKeys(*this, {{GUI::Key::F1, StringC(Text::KeyOk)}, {GUI::Key::ShiftF2, std::nullopt}});
}

void ViewDataControllerC::OnF1Pressed() { CloseController(Exit::Forward); }

ViewMeasuredDataDialogC::ViewMeasuredDataDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : JobConnection(this, methodToParam(&ViewMeasuredDataDialogC::OnJobChanged)),
      StationConnection(this, methodToParam(&ViewMeasuredDataDialogC::OnStationChanged)), Controller(controller) {
    AttachModel(*this, model);
    // The job must be in the configuration before BuildDialog, which already searches for
    // stations. Without a model this step is passed over, and BuildDialog stops after the job
    // chooser.
    if (auto* sets = GetSetsModel()) {
        HFX::JobDatabaseC job;
        job.Open();
        ConfigModelC& config = *sets->GetConfigModel();
        config.DatabaseInfo = job.GetDatabaseInfo();
        config.Device = job.GetDevice();
        config.SelectedJobName = config.DatabaseInfo.GetName();
    }
    BuildDialog();
}

void ViewMeasuredDataDialogC::OnDialogActivated() {
    GUI::StandardDialogC::OnDialogActivated();
    // Called directly, not through the chooser's connection; the two zeros are not used by the
    // handler.
    OnJobChanged(0, 0);
}

void ViewMeasuredDataDialogC::OnDialogUpdate() { Verify(dynamic_cast<SetsModelC*>(GetModel()) != nullptr, "false"); }

SetsModelC* ViewMeasuredDataDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "0 != poSetsModel"); }

void ViewMeasuredDataDialogC::BuildDialog() {
    SetTitle(Text::MeasuredDataTitle);
    auto chooser = HFX::CtrlFactoryC::Instance().CreateCtrl(HFX::CtrlKindT::JobChooser);
    chooser->SetId(Line::Job);
    chooser->SetLabel(Text::Job);
    JobLine = dynamic_cast<HFX::JobComboBoxC*>(AddCtrl(std::move(chooser)));
    if (JobLine != nullptr) {
        JobConnection.Attach(JobLine->GetChangeSubject());
    }
    auto* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    model->SelectedStation = 0;
    model->SearchMeasAllStation();
    // The six lines are made together and only once, so a non-null StationCombo means that the
    // others exist too. ShowStations relies on this when it uses MessageLine unchecked.
    if (CountLine == nullptr) {
        CountLine = AddSummaryLine(*this, Line::Count);
        StationCombo = AddLine(*this, GUI::LineKindT::List, Text::Station, Line::Station);
        SetsLine = AddSummaryLine(*this, Line::Sets);
        HeightLine = AddSummaryLine(*this, Line::Height);
        TimeLine = AddSummaryLine(*this, Line::Time);
        MessageLine = AddText(*this, {}, Line::Message);
        StationConnection.Attach(StationCombo->GetChangeSubject());
    }
    ShowStations();
}

void ViewMeasuredDataDialogC::OnJobChanged(int /*event*/, int /*parameter*/) {
    auto* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // True only until the first call, so the first activation keeps the job the constructor
    // stored. From then on the chooser's entry decides.
    if (SkipJobRead) {
        SkipJobRead = false;
    } else if (JobLine != nullptr) {
        // The entry, not the line's text: a job on the other device has the device's name behind its own.
        const HFX::JobEntryT entry = JobLine->GetCurrentEntry();
        ConfigModelC& config = *model->GetConfigModel();
        config.SelectedJobName = entry.info.GetName();
        config.DatabaseInfo = entry.info;
        config.Device = entry.device;
    }
    // The old index belongs to the previous job's list and may lie beyond the end of the new one,
    // so it goes back to 0 before the search.
    model->SelectedStation = 0;
    model->SearchMeasAllStation();
    // ShowStations writes only the message when there are no stations; without this the summary of
    // the previous job would stay on the page.
    ClearLines();
    ShowStations();
}

void ViewMeasuredDataDialogC::OnStationChanged(int event, int /*parameter*/) {
    auto* model = GetSetsModel();
    // Events other than a finished choice must not start a search.
    if (event != GUI::LineEvent::Chosen || StationCombo == nullptr || model == nullptr) {
        return;
    }
    const int station = StationCombo->GetListValue().GetSelected();
    // The index is used unchecked by ShowMessage. With 3 stations, 0 to 2 pass, while -1 and 3
    // leave the selection as it was.
    if (station < 0 || station >= static_cast<int>(model->Stations.size())) {
        return;
    }
    // The selection comes before the search, which loads the rows of the selected station, and
    // ShowMessage comes after it because it tests those rows.
    model->SelectedStation = station;
    model->SearchMeasAllStation();
    ShowSummary(station);
    ShowMessage(station);
}

void ViewMeasuredDataDialogC::ClearLines() {
    for (GUI::TextCtrlC* line : {CountLine, SetsLine, HeightLine, TimeLine, MessageLine}) {
        // The lines are null when the page was built without a model.
        if (line != nullptr) {
            line->SetText({});
        }
    }
}

void ViewMeasuredDataDialogC::ShowStations() {
    auto* model = GetSetsModel();
    if (model == nullptr || StationCombo == nullptr) {
        return;
    }
    GUI::ListValueC& list = StationCombo->GetListValue();
    list.RemoveAllItems();
    StationCombo->SetLabel(Text::Station);
    if (model->Stations.empty()) {
        MessageLine->SetText(Text::NoStations);
        HideFunctionKey(GUI::Key::F1);
        return;
    }
    for (const StaInfo& station : model->Stations) {
        list.AddItem(station.StationID);
    }
    list.SetSelected(0);
    ShowSummary(0);
    ShowMessage(0);
}

void ViewMeasuredDataDialogC::ShowSummary(int station) {
    const StationSummaryT summary = SummaryOf(GetSetsModel()->Stations, station);
    CountLine->SetText(summary.count);
    SetsLine->SetText(summary.sets);
    HeightLine->SetText(summary.height);
    TimeLine->SetText(summary.time);
}

void ViewMeasuredDataDialogC::ShowMessage(int station) {
    const SetsModelC& model = *GetSetsModel();
    MessageLine->SetText({});
    // Either lack is enough: a station with 3 fore sights but no loaded rows still shows the
    // message and loses F1. The caller must pass a valid index.
    if (model.Stations[static_cast<std::size_t>(station)].ForsightPtNum < 1 || model.Rows.empty()) {
        MessageLine->SetText(Text::NoObservations);
        HideFunctionKey(GUI::Key::F1);
    } else {
        // Set anew each time, because a station or job shown earlier may have hidden the key.
        SetFunctionKey(GUI::Key::F1, {StringC(Text::KeyOk), true, Controller});
    }
}

} // namespace MRV
