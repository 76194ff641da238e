/*
 * Runs two small pages on the survey's model, one that shows a direction and one that edits two
 * options. The direction is looked up among the model's rows at each activation and is only
 * displayed. The options go from the configuration into the lists at activation, and come back
 * only when F1 is pressed in MapSettingControllerC. The pages' own accept handlers store nothing,
 * so accepting a page without that controller leaves the configuration as it was.
 */
#include "MRV_RLSetHz.h"

#include "GEO_Angles.h"
#include "MRV_Screens.h"
#include "RMZ_Measurement.h"

#include <algorithm>

namespace MRV {
namespace {

void ShowOption(GUI::ComboLineCtrlC& line, bool option) {
    line.GetListValue().SetSelected(option ? MapSettingDialogC::Yes : MapSettingDialogC::No);
}

GUI::ComboLineCtrlC* AddOption(GUI::StandardDialogC& page, Text caption, int id) {
    GUI::ComboLineCtrlC* line = AddLine(page, GUI::LineKindT::List, caption, id);
    line->GetListValue().AddItem(Text::Yes, MapSettingDialogC::Yes);
    line->GetListValue().AddItem(Text::No, MapSettingDialogC::No);
    // This holds only until the page is activated, when ShowOption selects what the configuration
    // says.
    line->GetListValue().SetSelected(MapSettingDialogC::Yes);
    return line;
}

} // namespace

RLSetHzDialogC::RLSetHzDialogC(SetsModelC* model) {
    SetModel(model);
    SetTitle(Text::OrientationTitle);
    m_orientation = AddLine(*this, GUI::LineKindT::Angle, Text::Orientation);
    // Another direction would put the later readings of the run into another frame than its stored back sight.
    m_orientation->SetEditMode(GUI::EditModeT::ReadOnly);
}

SetsModelC* RLSetHzDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "false"); }

double RLSetHzDialogC::GetBackSightDirection(const SetsModelC& model) {
    // The first matching row wins. With a back sight row in face 2, then one in face 1 at 0.5 and
    // a later one in face 1 at 0.7, the result is 0.5.
    const auto backSight = std::ranges::find_if(
        model.Rows, [](const MeasDataInfo& row) { return row.ForsightNo == BackSightNo && row.Face == 1; });
    return backSight != model.Rows.end() ? backSight->Hz : model.GetOrientAngle();
}

void RLSetHzDialogC::OnDialogActivated() {
    if (const SetsModelC* model = GetSetsModel()) {
        m_orientation->GetNumberValue().SetValue(GetBackSightDirection(*model));
    }
    StandardDialogC::OnDialogActivated();
}

void RLSetHzDialogC::OnDialogUpdate() { GetSetsModel(); }
void RLSetHzDialogC::OnDialogAccepted() { GetSetsModel(); }

double RLSetHzDialogC::GetOrientation() const { return m_orientation->GetNumberValue().GetValue(); }

// ---------------------------------------------------------------------------------------------------------------------

MapSettingDialogC::MapSettingDialogC(SetsModelC* model) {
    SetModel(model);
    SetTitle(Text::MapSettingsTitle);
    m_first = AddOption(*this, Text::MapOption1, 1);
    m_second = AddOption(*this, Text::MapOption2, 2);
}

SetsModelC* MapSettingDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "false"); }

void MapSettingDialogC::OnDialogActivated() {
    StandardDialogC::OnDialogActivated();
    if (const SetsModelC* model = GetSetsModel()) {
        ShowOption(*m_first, model->GetConfigModel()->MapOption1);
        ShowOption(*m_second, model->GetConfigModel()->MapOption2);
    }
}

void MapSettingDialogC::OnDialogUpdate() { GetSetsModel(); }
void MapSettingDialogC::OnDialogAccepted() { GetSetsModel(); }

// A selection other than Yes counts as no, so the option is never left undefined.
bool MapSettingDialogC::GetFirstOption() const { return m_first->GetListValue().GetSelected() == Yes; }
bool MapSettingDialogC::GetSecondOption() const { return m_second->GetListValue().GetSelected() == Yes; }

// ---------------------------------------------------------------------------------------------------------------------

MapSettingControllerC::MapSettingControllerC(GUI::ControllerC* /*parent*/, SetsModelC* model) {
    // The unique_ptr hands the page over to AddDialog. m_page is a plain pointer for reading the
    // options later and must not be deleted here.
    m_page = AddDialog(1, std::make_unique<MapSettingDialogC>(model));
    SetModel(model);
    SetActiveDialog(1);
    using GUI::Key;
    SetKeys(
        *this,
        {{Key::F1, Text::KeyOk}, {Key::F4}, {Key::ShiftF6}, {Key::F6, Text::KeyEnd}, {Key::ShiftF1}, {Key::ShiftF2}});
}

SetsModelC* MapSettingControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void MapSettingControllerC::OnActivate() {
    GetSetsModel();
    ControllerC::OnActivate();
}

void MapSettingControllerC::OnF1Pressed() {
    // The options are read from the lists while the page still exists, so they are stored before
    // the controller closes. The close stands outside the condition: without a model nothing is
    // stored, but the controller still ends.
    if (SetsModelC* model = GetSetsModel()) {
        model->GetConfigModel()->MapOption1 = m_page->GetFirstOption();
        model->GetConfigModel()->MapOption2 = m_page->GetSecondOption();
    }
    CloseController(Exit::Forward);
}

void MapSettingControllerC::OnF6Pressed() { CloseController(Exit::End); }

} // namespace MRV
