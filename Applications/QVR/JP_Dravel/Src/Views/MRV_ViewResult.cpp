/*
 * Shows the results of the observed station on three tabs that share one page class. The
 * controller writes the active tab into the model's ShowTypeflag and then has the page refresh
 * itself. The page removes its old lines, refills the target list from the model, works out from
 * the run and class which kind of display applies, and adds the lines that ResultViewLines
 * returns. ShowTypeflag therefore has to be set before a refresh, because the page reads its own
 * tab from there and not from its id.
 */
#include "MRV_ViewResult.h"

#include "MRV_ResultText.h"
#include "MRV_ViewText.h"

namespace MRV {
namespace {

constexpr int PointLine = 1;

} // namespace

ViewResultControllerC::ViewResultControllerC(SetsApplicationC* /*application*/, SetsModelC* model) {
    AttachModel(*this, model);
    CreatePages(model);
    SetKeys(*this, {{GUI::Key::F1, StringC(Text::KeyOk)},
                    {GUI::Key::F2, std::nullopt},
                    {GUI::Key::F3, std::nullopt},
                    {GUI::Key::F4, std::nullopt},
                    {GUI::Key::ShiftF2, std::nullopt}});
}

void ViewResultControllerC::CreatePages(SetsModelC* model) {
    GUI::TabbedDialogC* tabs = GetTabbedDialog();
    // The ids 1 to 3 serve as page ids and as tab numbers: OnTabChanged looks its page up by the
    // tab, and BuildResultText casts the same number to ResultTabT. They must stay in step with
    // that enum.
    for (const auto& [id, text] :
         {std::pair{1, Text::HzTab}, std::pair{2, Text::VTab}, std::pair{3, Text::DistanceTab}}) {
        auto page = std::make_unique<ViewHzResultDialogC>(model);
        page->SetId(id);
        tabs->AddPage(std::move(page), text);
    }
}

SetsModelC* ViewResultControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void ViewResultControllerC::OnActivate() {
    if (auto* model = GetSetsModel()) {
        model->SetShowTypeflag(static_cast<short>(GetTabbedDialog()->GetActivePage()));
    }
    GUI::TabbedControllerC::OnActivate();
}

void ViewResultControllerC::OnTabChanged(int tab) {
    SetsModelC* model = GetSetsModel();
    // A tab number outside Hz to Distance leaves the flag as it was, so the later cast to
    // ResultTabT meets a known value.
    if (model == nullptr || tab < static_cast<int>(ResultTabT::Hz) || tab > static_cast<int>(ResultTabT::Distance)) {
        return;
    }
    model->SetShowTypeflag(static_cast<short>(tab));
    if (auto* page = dynamic_cast<ViewHzResultDialogC*>(GetTabbedDialog()->GetPage(tab))) {
        page->Refresh();
    }
}

void ViewResultControllerC::OnF1Pressed() { CloseController(Exit::Forward); }

ViewHzResultDialogC::ViewHzResultDialogC(SetsModelC* model)
    : m_PointConnection(this, methodToParam(&ViewHzResultDialogC::OnPointChosen)) {
    AttachModel(*this, model);
    m_PointCombo = AddLine(*this, GUI::LineKindT::List, Text::Point, PointLine);
    m_PointConnection.Attach(m_PointCombo->GetChangeSubject());
}

SetsModelC* ViewHzResultDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "0 != poSetsModel"); }

void ViewHzResultDialogC::OnDialogActivated() {
    m_SelectedPoint = 0;
    GUI::StandardDialogC::OnDialogActivated();
}

void ViewHzResultDialogC::OnPointChosen(int event, int /*parameter*/) {
    if (event == GUI::LineEvent::Chosen) {
        Refresh();
    }
}

void ViewHzResultDialogC::Refresh() {
    RemoveCtrl(m_SummaryLine);
    m_SummaryLine = nullptr;
    // The page owns the lines, so the pointers are dropped as soon as the lines are removed; a
    // second refresh would otherwise remove them again.
    for (GUI::TextCtrlC* line : m_ResultLines) {
        RemoveCtrl(line);
    }
    m_ResultLines.clear();
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }

    // The targets of the observation, with the chosen one kept.
    GUI::ListValueC& points = m_PointCombo->GetListValue();
    // Read before the list is emptied, since the selection is needed again afterwards. A negative
    // value, meaning no choice, becomes 0, the first target.
    m_SelectedPoint = static_cast<unsigned short>(std::max(points.GetSelected(), 0));
    points.RemoveAllItems();
    // The model walks its targets with a cursor of its own: it is reset first, and GetId names the
    // current target until Advance moves on. The loop counter only limits the number of steps.
    model->vecPoints_Reset(false);
    for (unsigned short point = 0; point < model->vecPoints_size(); ++point) {
        points.AddItem(model->vecPoints_GetId());
        model->vecPoints_Advance();
    }
    points.SetSelected(m_SelectedPoint);

    const DistMeasureT run = model->GetDistMeas();
    const bool halfSetDisplay = (run == DistMeasureT::Sets && model->GetMeasClass() == MeasureClassT::HalfSet) ||
                                run == DistMeasureT::HalfSetRun;
    ResultRunT kind = ResultRunT::Sets;
    if (run != DistMeasureT::Sets) {
        kind = ResultRunT::OtherRun;
    } else if (model->GetRemeasureFlag()) {
        kind = ResultRunT::Remeasured;
    }
    BuildResultText(kind, halfSetDisplay);
}

void ViewHzResultDialogC::BuildResultText(ResultRunT kind, bool halfSetDisplay) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    GUI::ListValueC& points = m_PointCombo->GetListValue();
    if (points.GetSelected() == GUI::ListValueC::NoSelection && !points.GetItems().empty()) {
        points.SetSelected(0);
    }
    const auto tab = static_cast<ResultTabT>(model->GetShowTypeflag());
    const std::vector<StringC> texts =
        ResultViewLines(SetCheckRunT::Of(*model), model->Rows, tab, kind, halfSetDisplay, points.GetSelected());
    // Lines are only added here, so Refresh has to clear the old ones first.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        GUI::TextCtrlC* line = AddText(*this, texts[i]);
        line->SetFont(GUI::FontT::Fixed);
        // A half-set display has its one reading and no summary.
        if (i == 0 && !halfSetDisplay) {
            m_SummaryLine = line;
        } else {
            m_ResultLines.push_back(line);
        }
    }
}

} // namespace MRV
