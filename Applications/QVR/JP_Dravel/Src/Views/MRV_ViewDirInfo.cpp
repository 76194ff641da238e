/*
 * Shows the selected station's targets in two tables that differ only in their second column. The
 * controller holds both pages, swaps them on F5 and turns the other keys into exit codes. One
 * shared base builds the table from DirInfoRows. Each derived page only supplies a column title
 * and a pointer to the text member to show, then starts the first build.
 */
#include "MRV_ViewDirInfo.h"

#include "HFX_Texts.h"

namespace MRV {
namespace {

enum Page : int { Heights = 1, Reflectors = 2 };

namespace Column {
enum : int { Target = 1, Value = 2 };
}

} // namespace

ViewDirInfoControllerC::ViewDirInfoControllerC(SetsApplicationC* /*parent*/, SetsModelC* model) {
    AttachModel(*this, model);
    SetKeys(*this, {{GUI::Key::F1, StringC(HFX::HostText::KeyOk)},
                    {GUI::Key::F3, StringC(Text::KeyRaw)},
                    {GUI::Key::F4, StringC(Text::KeyMeans)},
                    {GUI::Key::F5, StringC(Text::KeySwitch)},
                    {GUI::Key::ShiftF1, std::nullopt},
                    {GUI::Key::ShiftF2, std::nullopt},
                    {GUI::Key::ShiftF3, std::nullopt}});
    AddDialog(Heights, std::make_unique<ViewResultDirInfoDlgC>(model));
    AddDialog(Reflectors, std::make_unique<ViewResultDirInfoDlg2C>(model));
    SetActiveDialog(Heights);
}

void ViewDirInfoControllerC::OnDialogEvent(int /*pageId*/, int event) {
    // Leaving either page ends the whole controller, whichever page id the event carries.
    if (event == GUI::PageEvent::Left) {
        CloseController(Exit::Backward);
    }
}

void ViewDirInfoControllerC::OnF1Pressed() { CloseController(Exit::Forward); }

void ViewDirInfoControllerC::OnF3Pressed() { CloseController(Exit::Finished); }

void ViewDirInfoControllerC::OnF4Pressed() { CloseController(Exit::OtherView); }

void ViewDirInfoControllerC::OnF5Pressed() { SetActiveDialog(GetActiveDialogId() == Heights ? Reflectors : Heights); }

ViewDirInfoPageC::ViewDirInfoPageC(SetsModelC* model, Text columnTitle, StringC DirInfoRowT::*column)
    : m_columnTitle(columnTitle), m_column(column) {
    SetTitle(Text::DirectionsTitle);
    AttachModel(*this, model);
}

void ViewDirInfoPageC::BuildDialog() {
    if (m_table) {
        // Done before the model is looked at, so that when the build stops early the page is left
        // with an empty table and not with the targets of another station.
        m_table->DeleteAllRows();
    }
    auto table = std::make_shared<GUI::ListMultiColCtrlC>();
    table->AddColumn(Text::TargetColumn, Column::Target);
    table->AddColumn(m_columnTitle, Column::Value);
    const auto* model = ModelOf<SetsModelC>(*this, "0 != poSetsModel");
    if (model == nullptr || !HasViewData(*model)) {
        // The new table is dropped here and m_table still holds the emptied one; on a first build
        // no table is set at all.
        return;
    }
    int row = 1;
    for (const DirInfoRowT& target : DirInfoRows(*model)) {
        table->AddRow(row);
        table->SetCellText(Column::Target, row, target.target);
        // The member pointer picks the text: height on page 1, reflector on page 2.
        table->SetCellText(Column::Value, row, target.*m_column);
        ++row;
    }
    table->SetCurrentRow(0);
    // Kept before the move below, which leaves the local pointer empty.
    m_table = table;
    SetTable(std::move(table));
}

ViewResultDirInfoDlgC::ViewResultDirInfoDlgC(SetsModelC* model)
    : ViewDirInfoPageC(model, Text::HeightColumn, &DirInfoRowT::height) {
    BuildDialog();
}

ViewResultDirInfoDlg2C::ViewResultDirInfoDlg2C(SetsModelC* model)
    : ViewDirInfoPageC(model, Text::ReflectorColumn, &DirInfoRowT::reflector) {
    BuildDialog();
}

} // namespace MRV
