/*
 * Shows a station's averaged readings as three pages of text lines inside one tabbed dialog. The
 * controller hands the dialog to its base class and turns F1 and F4 into exit codes. The dialog
 * makes the pages and keeps its title and the model's SelectedTab in step with the page shown.
 * Each page passes ShowLines a function that makes lines from the model, so the pages differ only
 * in that function.
 */
#include "MRV_ViewAve.h"

#include "HFX_Texts.h"

namespace MRV {
namespace {

/// Tab ids and the model's SelectedTab.
enum Tab : int { HzTab = 0, VTab = 1, DistanceTab = 2 };

} // namespace

ViewAveControllerC::ViewAveControllerC(SetsApplicationC* /*parent*/, SetsModelC* model) {
    AttachModel(*this, model);
    SetKeys(*this, {{GUI::Key::F1, StringC(HFX::HostText::KeyOk)},
                    {GUI::Key::F4, StringC(Text::KeyRaw)},
                    {GUI::Key::ShiftF2, std::nullopt}});
    AddDialog(0, std::make_unique<ViewAveTabbedDialogC>(model, this));
}

void ViewAveControllerC::OnF1Pressed() { CloseController(Exit::Forward); }

void ViewAveControllerC::OnF4Pressed() { CloseController(Exit::OtherView); }

ViewAveTabbedDialogC::ViewAveTabbedDialogC(SetsModelC* model, GUI::ControllerC* controller) {
    SetTitle(Text::MeanHzTitle);
    Verify(controller != nullptr, "0 != poController");
    AttachModel(*this, model);
    auto hz = std::make_unique<ViewAveHzDialogC>(model);
    // Page ids are the tab number plus one, so Hz is 1 and SD is 3, while SelectedTab and
    // OnPageChanged count from 0.
    hz->SetId(HzTab + 1);
    AddPage(std::move(hz), Text::HzTab);
    auto v = std::make_unique<ViewAveVDialogC>(model);
    v->SetId(VTab + 1);
    AddPage(std::move(v), Text::VTab);
    auto sd = std::make_unique<ViewAveSDDialogC>(model);
    sd->SetId(DistanceTab + 1);
    AddPage(std::move(sd), Text::DistanceTab);
}

void ViewAveTabbedDialogC::OnDialogActivated() {
    if (const auto* model = ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0")) {
        // Reads back what OnPageChanged stored: after a change to V the model holds 1, and the
        // next activation opens V again.
        SetActivePage(model->SelectedTab);
    }
}

void ViewAveTabbedDialogC::OnPageChanged(int page, int /*previous*/) {
    if (auto* model = ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0")) {
        model->SelectedTab = static_cast<short>(page);
    }
    switch (page) {
    case VTab:
        SetTitle(Text::MeanVTitle);
        break;
    case DistanceTab:
        SetTitle(Text::MeanDistanceTitle);
        break;
    default:
        // Covers HzTab and also any number that is not a known tab.
        SetTitle(Text::MeanHzTitle);
        break;
    }
}

ViewAveHzDialogC::ViewAveHzDialogC(SetsModelC* model) {
    AttachModel(*this, model);
    BuildDialog();
}

void ViewAveHzDialogC::BuildDialog() { ShowLines(*this, *this, AveHzLines); }

ViewAveVDialogC::ViewAveVDialogC(SetsModelC* model) {
    AttachModel(*this, model);
    BuildDialog();
}

void ViewAveVDialogC::BuildDialog() { ShowLines(*this, *this, AveVLines); }

ViewAveSDDialogC::ViewAveSDDialogC(SetsModelC* model) {
    AttachModel(*this, model);
    BuildDialog();
}

void ViewAveSDDialogC::BuildDialog() { ShowLines(*this, *this, AveSDLines); }

} // namespace MRV
