#pragma once

#include "GUI_Dialogs.h"
#include "MRV_ViewText.h"

#include <memory>

namespace MRV {

/// A table of up to five fore sights: label, name and a number with four decimals, for a caller that wants one of them
/// chosen. No step of this plug-in shows it.
class ViewResultDialogC : public GUI::TableDialogC, public GUI::ModelHandlerC {
public:
    static constexpr int RowCount = 5;

    explicit ViewResultDialogC(SetsModelC* model);
    /// A copy shows the same table as the page it was made from, with the same model.
    ViewResultDialogC(const ViewResultDialogC& other) = default;
    ViewResultDialogC& operator=(const ViewResultDialogC& other) = default;
    ~ViewResultDialogC() override = default;

    /// The table stays as it is.
    void OnDialogActivated() override {}
    void BuildDialog();
    /// Fills rows 1 to count from the three arrays, each of count entries; rows beyond the fifth are passed over.
    void AddItem(int count, const int* numbers, const StringC* names, const double* values);
    /// From 0.
    short GetSelectedItem() const;

private:
    /// Shared with copies of the page.
    std::shared_ptr<GUI::ListMultiColCtrlC> m_table;
};

} // namespace MRV
