#pragma once

#include "GUI_Controller.h"
#include "MRV_ViewText.h"
#include "OBS_Observer.h"

#include <memory>

// Controller 10: the targets of the selected station in a table, with their reflector heights on page 1 and their
// reflectors on page 2, switched by F5. F3 leads to the raw view (Exit::Finished), F4 to the averaged view
// (Exit::OtherView), F1 and Esc back to the measured-data view (Exit::Forward, Exit::Backward). It stores nothing.

namespace MRV {

class ViewDirInfoControllerC : public OBS::CommandC, public GUI::ControllerC {
public:
    /// The model stays the application's; the host makes whoever adds the controller its owner.
    ViewDirInfoControllerC(SetsApplicationC* parent, SetsModelC* model);

    void OnDialogEvent(int pageId, int event) override;
    void OnF1Pressed() override;
    void OnF3Pressed() override;
    void OnF4Pressed() override;
    void OnF5Pressed() override;
};

/// What the two pages share: a table of the targets, built anew each time the page is shown.
class ViewDirInfoPageC : public GUI::TableDialogC, public GUI::ModelHandlerC {
public:
    void OnDialogActivated() override { BuildDialog(); }
    void BuildDialog();

protected:
    /// The second column: its title, and which text of a row it shows.
    ViewDirInfoPageC(SetsModelC* model, Text columnTitle, StringC DirInfoRowT::*column);

private:
    Text m_columnTitle;
    StringC DirInfoRowT::*m_column;
    /// The table last built; its rows are cleared before the next.
    std::shared_ptr<GUI::ListMultiColCtrlC> m_table;
};

/// Page 1: target and reflector height.
class ViewResultDirInfoDlgC : public ViewDirInfoPageC {
public:
    explicit ViewResultDirInfoDlgC(SetsModelC* model);
    /// A copy shows the table last built, with the same model.
    ViewResultDirInfoDlgC(const ViewResultDirInfoDlgC& other) = default;
    ViewResultDirInfoDlgC& operator=(const ViewResultDirInfoDlgC& other) = default;
    ~ViewResultDirInfoDlgC() override = default;
};

/// Page 2: target and reflector, "Reflectorless" for none.
class ViewResultDirInfoDlg2C : public ViewDirInfoPageC {
public:
    explicit ViewResultDirInfoDlg2C(SetsModelC* model);
    /// A copy shows the table last built, with the same model.
    ViewResultDirInfoDlg2C(const ViewResultDirInfoDlg2C& other) = default;
    ViewResultDirInfoDlg2C& operator=(const ViewResultDirInfoDlg2C& other) = default;
    ~ViewResultDirInfoDlg2C() override = default;
};

} // namespace MRV
