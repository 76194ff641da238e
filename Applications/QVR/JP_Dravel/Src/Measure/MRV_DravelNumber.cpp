/*
 * A one-page step that settles how many distance shots each radial shot takes. Activation reads
 * the model's fixed-row flag and locks or opens the list by it; F1 then writes the count and both
 * flags into the model before closing towards the radial shots. No other path here writes them.
 */
#include "MRV_DravelNumber.h"

#include "MRV_Screens.h"

namespace MRV {

DravelNumberControllerC::DravelNumberControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model) {
    m_HalfDistPage = AddDialog(1, std::make_unique<HalfDistDialogC>(model));
    Verify(SetModel(model), "GUI::ModelHandlerC::SetModel(poModel)");
    SetActiveDialog(1);
    SetKeys(*this, {{GUI::Key::F1, Text::KeyOk}});
    // The choice is made by F1 alone: the host's quit is not offered here, and Esc goes back to the hub.
    SetFunctionKey(GUI::Key::ShiftF6, {.text = Text::KeyOk, .active = false});
}

DravelNumberControllerC::~DravelNumberControllerC() { m_HalfDistPage = nullptr; }

SetsModelC* DravelNumberControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void DravelNumberControllerC::OnActivate() {
    const SetsModelC* model = GetSetsModel();
    // Read afresh on each activation, because F1 sets the flag and the radial-shot controller
    // clears it again when it is left with no detail point.
    const bool fixed = model != nullptr && model->GetFixDistanceRowFlag();
    m_HalfDistPage->GetDistanceCountList()->SetEditMode(fixed ? GUI::EditModeT::ReadOnly : GUI::EditModeT::Editable);
    GUI::ControllerC::OnActivate();
}

void DravelNumberControllerC::OnClose(int exitCode) { GUI::ControllerC::OnClose(exitCode); }

void DravelNumberControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    model->SetDravelDistNum(static_cast<short>(m_HalfDistPage->TwoShots() ? 2 : 1));
    model->SetDravelFlag(true);
    model->SetFixDistanceRowFlag(true);
    CloseController(Exit::Radial);
}

} // namespace MRV
