/*
 * Shows a station with its target list and closes with a different exit code for each function
 * key, leaving the next step to whoever runs the controller. The constructor builds one empty page
 * with its keys and has the model take over the station. The text is written in OnActivate, so it
 * is fresh at each activation.
 */
#include "MRV_Hub.h"

#include "MRV_Screens.h"

namespace MRV {

HubControllerC::HubControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model) {
    Verify(SetModel(model), "ModelHandlerC::SetModel(pSetModel)");
    m_page = AddDialog(0, std::make_unique<GUI::StandardDialogC>());
    m_page->SetTitle(Text::HubTitle);
    SetActiveDialog(0);
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyChecks},
                    {Key::F2, Text::KeyRadial},
                    {Key::F3, Text::KeyConfiguration},
                    {Key::F4, Text::KeyNew},
                    {Key::F6, Text::KeyEnd}});
    if (model != nullptr) {
        model->TakeOverStation();
    }
}

SetsModelC* HubControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void HubControllerC::OnActivate() {
    ShowStation();
    GUI::ControllerC::OnActivate();
}

// Rebuilds the text from nothing; without a model the page stays empty.
void HubControllerC::ShowStation() {
    m_page->RemoveAllCtrls();
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    AddText(*m_page, StringC::Format(L"%s: %s", StringC(Text::StationId), model->GetstrStationID()));
    // The loop reads each target by moving the model's shared position, so the old one is kept
    // here and put back after the loop.
    const unsigned short position = model->vecPoints_GetPosition();
    for (unsigned short target = 0; target < model->vecPoints_size(); ++target) {
        model->vecPoints_SetPosition(target);
        AddText(*m_page,
                StringC::Format(L"%d %s %s", target + 1, model->vecPoints_GetId(), model->vecPoints_GetComment()));
    }
    model->vecPoints_SetPosition(position);
}

void HubControllerC::OnF1Pressed() { CloseController(Exit::Forward); }
void HubControllerC::OnF2Pressed() { CloseController(Exit::Radial); }
void HubControllerC::OnF3Pressed() { CloseController(Exit::Branch); }
void HubControllerC::OnF4Pressed() { CloseController(Exit::NewStation); }
void HubControllerC::OnF6Pressed() { CloseController(Exit::Quit); }

} // namespace MRV
