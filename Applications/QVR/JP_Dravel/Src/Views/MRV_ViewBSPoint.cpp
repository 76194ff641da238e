/*
 * Builds a table with a fixed number of empty rows, which a caller fills afterwards and then asks
 * for the current one.
 */
#include "MRV_ViewBSPoint.h"

#include <algorithm>

namespace MRV {
namespace {

namespace Column {
enum : int { Label = 1, Name = 2, Value = 3 };
}

} // namespace

ViewResultDialogC::ViewResultDialogC(SetsModelC* model) {
    AttachModel(*this, model);
    BuildDialog();
}

void ViewResultDialogC::BuildDialog() {
    // A new table is made instead of clearing the old one, so a page that shares the old one keeps
    // its contents.
    m_table = std::make_shared<GUI::ListMultiColCtrlC>();
    m_table->AddColumn(L"Direct.", Column::Label);
    m_table->AddColumn(Text::Point, Column::Name);
    m_table->AddColumn(Text::HeightColumn, Column::Value);
    for (int row = 1; row <= RowCount; ++row) {
        m_table->AddRow(row);
    }
    m_table->SetCurrentRow(0);
    SetTable(m_table);
}

void ViewResultDialogC::AddItem(int count, const int* numbers, const StringC* names, const double* values) {
    // With a count of 7 only entries 0 to 4 are read, into rows 1 to 5. With a count of 2, rows 3
    // to 5 keep what they held.
    for (int k = 0; k < std::min(count, RowCount); ++k) {
        const int row = k + 1;
        m_table->SetCellText(Column::Label, row, StringC::Format(L"FS%d", numbers[k]));
        m_table->SetCellText(Column::Name, row, names[k]);
        m_table->SetCellText(Column::Value, row, StringC::Format(L"%.4f", values[k]));
    }
    SetTable(m_table);
}

short ViewResultDialogC::GetSelectedItem() const { return static_cast<short>(m_table->GetCurrentRow()); }

} // namespace MRV
