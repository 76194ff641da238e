/*
 * Shows a station's raw readings on three tabs, with two arrangements of the Hz readings. The
 * controller makes the pages itself and keeps a pointer to the Hz page, which F5 rebuilds in the
 * other arrangement. The tabbed dialog stores the tab shown in the model and offers F5 on the Hz
 * tab only. As in the averaged view, each page passes ShowLines a function that makes its lines.
 */
#include "MRV_ViewRaw.h"

#include "HFX_Texts.h"

namespace MRV {
namespace {

/// Tab ids and the model's SelectedTab.
enum Tab : int { HzTab = 0, VTab = 1, DistanceTab = 2 };

constexpr int MainPage = 1;

} // namespace

ViewRawControllerC::ViewRawControllerC(SetsApplicationC* /*parent*/, SetsModelC* model) {
    AttachModel(*this, model);
    SetKeys(*this, {{GUI::Key::F1, StringC(HFX::HostText::KeyOk)},
                    {GUI::Key::F4, StringC(Text::KeyMeans)},
                    {GUI::Key::F5, StringC(Text::KeySwitch)},
                    {GUI::Key::ShiftF2, std::nullopt}});
    auto tabs = std::make_unique<ViewRawTabbedDialogC>(model, this);
    auto hz = std::make_unique<ViewRawHzDialogC>(model);
    hz->SetId(HzTab + 1);
    // The dialog takes over the page and the local pointer is empty after the move, so the pointer
    // AddPage returns is kept for F5. It does not own the page.
    m_hzPage = tabs->AddPage(std::move(hz), Text::HzTab);
    auto v = std::make_unique<ViewRawVDialogC>(model);
    v->SetId(VTab + 1);
    tabs->AddPage(std::move(v), Text::VTab);
    auto sd = std::make_unique<ViewRawSDDialogC>(model);
    sd->SetId(DistanceTab + 1);
    tabs->AddPage(std::move(sd), Text::DistanceTab);
    // Added last, once the dialog has its three pages: its own constructor makes none, and
    // activation needs the one that SelectedTab names.
    AddDialog(MainPage, std::move(tabs));
}

void ViewRawControllerC::OnDialogEvent(int /*pageId*/, int event) {
    if (event == GUI::PageEvent::Left) {
        CloseController(Exit::Backward);
    }
}

void ViewRawControllerC::OnF1Pressed() { CloseController(Exit::Forward); }

void ViewRawControllerC::OnF4Pressed() { CloseController(Exit::OtherView); }

void ViewRawControllerC::OnF5Pressed() {
    const short shown = m_hzPage->GetVariant();
    // Switches between two states: BySet gives ByTarget, and any other variant gives BySet.
    m_hzPage->BuildDialog(shown == ViewRawHzDialogC::BySet ? ViewRawHzDialogC::ByTarget : ViewRawHzDialogC::BySet);
}

ViewRawTabbedDialogC::ViewRawTabbedDialogC(SetsModelC* model, GUI::ControllerC* controller) : m_controller(controller) {
    SetTitle(Text::RawHzTitle);
    Verify(controller != nullptr, "0 != poController");
    AttachModel(*this, model);
}

void ViewRawTabbedDialogC::OnDialogActivated() {
    if (const auto* model = ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0")) {
        SetActivePage(model->SelectedTab);
    }
}

void ViewRawTabbedDialogC::OnPageChanged(int page, int /*previous*/) {
    if (auto* model = ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0")) {
        model->SelectedTab = static_cast<short>(page);
    }
    switch (page) {
    case VTab:
        SetTitle(Text::RawVTitle);
        // F5 acts on the Hz page whichever tab is shown, so the key is withdrawn on tabs where its
        // effect could not be seen.
        HideFunctionKey(GUI::Key::F5);
        break;
    case DistanceTab:
        SetTitle(Text::RawDistanceTitle);
        HideFunctionKey(GUI::Key::F5);
        break;
    default:
        SetTitle(Text::RawHzTitle);
        // Coming back from V or SD has to restore the key those tabs hid, with the controller as
        // its receiver.
        SetFunctionKey(GUI::Key::F5, {StringC(Text::KeySwitch), true, m_controller});
        break;
    }
}

ViewRawHzDialogC::ViewRawHzDialogC(SetsModelC* model) {
    AttachModel(*this, model);
    BuildDialog(BySet);
}

void ViewRawHzDialogC::BuildDialog(short variant) {
    // Remembered so that the next F5 knows which arrangement to leave.
    m_variant = variant;
    // RawHzLines needs the variant besides the model, so a lambda binds it, by value, where the
    // other pages pass their function directly.
    ShowLines(*this, *this, [variant](const SetsModelC& model) { return RawHzLines(model, variant); });
}

ViewRawVDialogC::ViewRawVDialogC(SetsModelC* model) {
    AttachModel(*this, model);
    BuildDialog();
}

void ViewRawVDialogC::BuildDialog() { ShowLines(*this, *this, RawVLines); }

ViewRawSDDialogC::ViewRawSDDialogC(SetsModelC* model) {
    AttachModel(*this, model);
    BuildDialog();
}

void ViewRawSDDialogC::BuildDialog() { ShowLines(*this, *this, RawSDLines); }

} // namespace MRV
