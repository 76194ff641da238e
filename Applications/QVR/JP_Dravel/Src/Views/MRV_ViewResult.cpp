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
    for (const auto& [id, text] :
         {std::pair{1, Text::HzTab}, std::pair{2, Text::VTab}, std::pair{3, Text::DistanceTab}}) {
        auto page = std::make_unique<ViewHzResultDialogC>(model);
        page->SetId(id);
        tabs->AddPage(std::move(page), text);
    }
}

void ViewResultControllerC::OnActivate() {
    if (auto* model = ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0")) {
        model->SetShowTypeflag(static_cast<short>(GetTabbedDialog()->GetActivePage()));
    }
    GUI::TabbedControllerC::OnActivate();
}

void ViewResultControllerC::OnTabChanged(int tab) {
    auto* model = ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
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
    : m_pointConnection([this](int event, int parameter) { OnPointChosen(event, parameter); }) {
    AttachModel(*this, model);
    m_pointCombo = AddLine(*this, GUI::LineKindT::List, Text::Point, PointLine);
    m_pointConnection.Attach(m_pointCombo->GetChangeSubject());
}

SetsModelC* ViewHzResultDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "0 != poSetsModel"); }

void ViewHzResultDialogC::OnPointChosen(int event, int /*parameter*/) {
    if (event == GUI::LineEvent::Chosen) {
        Refresh();
    }
}

void ViewHzResultDialogC::Refresh() {
    for (GUI::TextCtrlC* line : m_resultLines) {
        RemoveCtrl(line);
    }
    m_resultLines.clear();
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }

    // The targets of the observation, with the chosen one kept.
    GUI::ListValueC& points = m_pointCombo->GetListValue();
    const int selected = std::max(points.GetSelected(), 0);
    points.RemoveAllItems();
    model->vecPoints_Reset(false);
    for (unsigned short point = 0; point < model->vecPoints_size(); ++point) {
        points.AddItem(model->vecPoints_GetId());
        model->vecPoints_Advance();
    }
    points.SetSelected(selected);

    const DistMeasureT run = model->GetDistMeas();
    const bool halfSetDisplay = (run == DistMeasureT::Sets && model->GetMeasClass() == MeasureClassT::HalfSet) ||
                                run == DistMeasureT::HalfSetRun;
    ResultRunT kind = ResultRunT::Sets;
    if (run != DistMeasureT::Sets) {
        kind = ResultRunT::OtherRun;
    } else if (model->GetRemeasureFlag()) {
        kind = ResultRunT::Remeasured;
    }
    const auto tab = static_cast<ResultTabT>(model->GetShowTypeflag());
    for (const StringC& text :
         ResultViewLines(SetCheckRunT::Of(*model), model->Rows, tab, kind, halfSetDisplay, points.GetSelected())) {
        GUI::TextCtrlC* line = AddText(*this, text);
        line->SetFont(GUI::FontT::Fixed);
        m_resultLines.push_back(line);
    }
}

} // namespace MRV
