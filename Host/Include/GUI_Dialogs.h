#pragma once

#include "GUI_Controls.h"
#include "GUI_Keys.h"

#include <memory>
#include <vector>

// Controllers, pages and lines may be removed from inside their own callbacks: the host destroys them only after the
// event has unwound.

namespace HOST::Gui {
class FrameC;
}

namespace GUI {

class ControllerC;
class TabbedDialogC;

/// The code that OnDialogKey gets for Esc.
inline constexpr int QuitKey = 0x1000000;

/// Why a page is no longer shown.
namespace CloseReason {
enum : int {
    Finished = -1, ///< it closed itself; the controller then gets PageEvent::Finished
    Replaced = 0,  ///< another page, tab or controller is shown, or its controller closed; no event follows
    Left = 2,      ///< Esc; the controller then gets PageEvent::Left
};
}

class BaseDialogC : public WidgetC {
public:
    void SetTitle(const StringC& title) { m_title = title; }
    const StringC& GetTitle() const { return m_title; }

private:
    StringC m_title;
};

/// A page of a controller, or a tab of a tabbed page.
class DialogC : public BaseDialogC, public FunctionKeyEventI {
public:
    /// Once, before the first activation.
    virtual void OnDialogCreated() {}
    /// Each time the page comes on the screen. Here: OnDialogUpdate.
    virtual void OnDialogActivated();
    /// Each time it goes off the screen. Nothing depends on the base being called, or on the reason it gets.
    virtual void OnDialogClosed(int /*reason*/) {}
    virtual void OnDialogUpdate() {}
    /// Stores the page. Its controller calls it.
    virtual void OnDialogAccepted() {}
    /// Esc. True lets it through: the page is then left.
    virtual bool OnDialogKey(int /*key*/) { return true; }

    /// The shown page closes itself, with CloseReason::Finished or CloseReason::Left. On a page that is not shown this
    /// does nothing.
    void Close(int reason);

    /// Whether the page is on the screen now.
    bool IsShown() const { return m_shown; }

private:
    friend class CtrlC;
    friend class StandardDialogC;
    friend class TabbedDialogC;
    friend class HOST::Gui::FrameC;

    /// The line that has the focus; none when the page has no line that can be edited.
    virtual const CtrlC* GetFocusedLine() const { return nullptr; }

    ControllerC* m_controller = nullptr; ///< of a page
    TabbedDialogC* m_tabOwner = nullptr; ///< of a tab
    bool m_created = false;
    bool m_shown = false;
    bool m_activating = false;
    const CtrlC* m_focus = nullptr;
};

/// A page of lines, shown in the order they were added.
class StandardDialogC : public DialogC {
public:
    /// Returns the line, which the page now owns.
    template <class Line>
    Line* AddCtrl(std::unique_ptr<Line> line) {
        Line* added = line.get();
        Adopt(std::move(line));
        return added;
    }
    /// A null line, or one of another page, is passed over.
    void RemoveCtrl(CtrlC* line);
    void RemoveAllCtrls();
    /// In the order they were added.
    std::vector<CtrlC*> GetCtrls() const;

private:
    const CtrlC* GetFocusedLine() const override;
    void Adopt(std::unique_ptr<CtrlC> line);

    std::vector<std::unique_ptr<CtrlC>> m_lines;
};

class TableDialogC : public DialogC {
public:
    /// Shared, so that a page can keep filling the table it shows and be copied.
    void SetTable(std::shared_ptr<ListMultiColCtrlC> table) { m_table = std::move(table); }
    const ListMultiColCtrlC* GetTable() const { return m_table.get(); }
    /// The observer's arrows move its current row.
    ListMultiColCtrlC* GetTable() { return m_table.get(); }

private:
    std::shared_ptr<ListMultiColCtrlC> m_table;
};

/// A page of tabs, counted from 0. Its title is the screen's; without one the shown tab's counts. The shown tab is
/// activated after the page and closed before it, whether or not the overrides call their base.
class TabbedDialogC : public DialogC {
public:
    static constexpr int NoPage = 255;

    /// Returns the tab, which the page now owns. It takes the place of a tab with the same id, unless that id is 0.
    template <class Page>
    Page* AddPage(std::unique_ptr<Page> page, const StringC& tabText) {
        Page* added = page.get();
        Adopt(std::move(page), tabText);
        return added;
    }
    int GetPageCount() const;
    /// None for an index outside the tabs.
    DialogC* GetPage(int index) const;
    int GetActivePage() const;
    /// An index outside the tabs is passed over. While the page is not shown, or is being activated, this only chooses.
    void SetActivePage(int index);

    /// After a tab was activated: on every change, and with NoPage as `previous` each time the page comes on the
    /// screen.
    virtual void OnPageChanged(int /*page*/, int /*previous*/) {}
    /// Both go to the shown tab.
    void OnDialogAccepted() override;
    bool OnDialogKey(int key) override;

    /// The texts of the tabs, in order.
    std::vector<StringC> GetTabTexts() const;

private:
    friend class HOST::Gui::FrameC;

    struct TabT {
        std::unique_ptr<DialogC> page;
        StringC text;
    };

    void Adopt(std::unique_ptr<DialogC> page, const StringC& tabText);

    std::vector<TabT> m_tabs;
    int m_activeTab = 0;
};

} // namespace GUI
