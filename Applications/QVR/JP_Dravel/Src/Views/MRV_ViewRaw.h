#pragma once

#include "GUI_Controller.h"
#include "MRV_ViewText.h"
#include "OBS_Observer.h"

// Controller 17: the selected station's readings one by one, on the tabs Hz (in two layouts, switched by F5), V and
// SD. F1 goes back to the measured-data view (Exit::Forward), Esc to the direction view (Exit::Backward), F4 to the
// averaged view (Exit::OtherView). It stores nothing.

namespace MRV {

class ViewRawHzDialogC;

class ViewRawControllerC : public OBS::CommandC, public GUI::ControllerC {
public:
    /// The model stays the application's; the host makes whoever adds the controller its owner.
    ViewRawControllerC(SetsApplicationC* parent, SetsModelC* model);

    void OnDialogEvent(int pageId, int event) override;
    void OnF1Pressed() override;
    void OnF4Pressed() override;
    /// Switches the layout of the Hz tab.
    void OnF5Pressed() override;

private:
    /// Owned by the tabbed page.
    ViewRawHzDialogC* m_hzPage = nullptr;
};

/// Its one page. The title follows the tab shown; F5 is offered on the Hz tab only. The tab is kept in the model's
/// SelectedTab, which the averaged view shares.
class ViewRawTabbedDialogC : public GUI::TabbedDialogC, public GUI::ModelHandlerC {
public:
    ViewRawTabbedDialogC(SetsModelC* model, GUI::ControllerC* controller);

    void OnDialogActivated() override;
    void OnPageChanged(int page, int previous) override;

private:
    /// Who gets F5.
    GUI::ControllerC* m_controller;
};

/// Layout 1 lists each reading by face, set and target ("R2005"); layout 2 by face and target ("R005"), with the
/// target's name on its first line. Each time the tab is shown it starts in layout 1; a copy keeps the layout shown.
class ViewRawHzDialogC : public ViewLinesPageC {
public:
    static constexpr short BySet = 1;
    static constexpr short ByTarget = 2;

    explicit ViewRawHzDialogC(SetsModelC* model);

    void OnDialogActivated() override { BuildDialog(BySet); }
    void BuildDialog(short variant);
    short GetVariant() const { return m_variant; }
    static StringC FormatOutput(const StringC& left, const StringC& right) { return MRV::FormatOutput(left, right); }

private:
    short m_variant = BySet;
};

class ViewRawVDialogC : public ViewLinesPageC {
public:
    explicit ViewRawVDialogC(SetsModelC* model);

    void OnDialogActivated() override { BuildDialog(); }
    void BuildDialog();
    static StringC FormatOutput(const StringC& left, const StringC& right) { return MRV::FormatOutput(left, right); }
};

class ViewRawSDDialogC : public ViewLinesPageC {
public:
    explicit ViewRawSDDialogC(SetsModelC* model);

    void OnDialogActivated() override { BuildDialog(); }
    void BuildDialog();
    static StringC FormatOutput(const StringC& left, const StringC& right) { return MRV::FormatOutput(left, right); }
};

} // namespace MRV
