/*
 * Keeps the lines of a page and the tabs of a tabbed page, and leaves closing, switching and
 * replacing to FrameC, which holds the state of the screen. Lines and tabs belong to their page;
 * what is taken out goes to FrameC::Bury instead of being destroyed on the spot, because one of
 * its own handlers may still be running. A tabbed page passes accept and key events on to its
 * active tab.
 */
#include "GUI_Dialogs.h"

#include "Gui/Frame.h"

#include <algorithm>

using HOST::Gui::FrameC;

namespace GUI {

void DialogC::OnDialogActivated() { OnDialogUpdate(); }

// A tab closes the whole page it sits on. The call is ignored unless both are shown and that page
// is the one on the screen; every reason but Finished counts as Left.
void DialogC::Close(int reason) {
    const DialogC* page = m_tabOwner != nullptr ? m_tabOwner : this;
    ControllerC* controller = FrameC::ControllerOf(*this);
    if (!m_shown || !page->m_shown || controller == nullptr || FrameC::ShownPage() != page) {
        return;
    }
    FrameC::Leave(*controller, reason == CloseReason::Finished ? CloseReason::Finished : CloseReason::Left);
}

void StandardDialogC::Adopt(std::unique_ptr<CtrlC> line) {
    if (line != nullptr) {
        line->m_page = this;
        m_lines.push_back(std::move(line));
    }
}

void StandardDialogC::RemoveCtrl(CtrlC* line) {
    const auto found =
        std::find_if(m_lines.begin(), m_lines.end(), [line](const auto& owned) { return owned.get() == line; });
    if (line == nullptr || found == m_lines.end()) {
        return;
    }
    if (m_focus == line) {
        m_focus = nullptr;
    }
    line->m_page = nullptr;
    FrameC::Bury(std::move(*found));
    m_lines.erase(found);
}

void StandardDialogC::RemoveAllCtrls() {
    m_focus = nullptr;
    for (auto& line : m_lines) {
        line->m_page = nullptr;
        FrameC::Bury(std::move(line));
    }
    m_lines.clear();
}

std::vector<CtrlC*> StandardDialogC::GetCtrls() const {
    std::vector<CtrlC*> lines;
    for (const auto& line : m_lines) {
        lines.push_back(line.get());
    }
    return lines;
}

// A focused line that has been hidden does not count; the first editable line then stands in, or
// null when there is none.
const CtrlC* StandardDialogC::GetFocusedLine() const {
    if (m_focus != nullptr && m_focus->IsShown()) {
        return m_focus;
    }
    const auto first =
        std::find_if(m_lines.begin(), m_lines.end(), [](const auto& line) { return line->IsEditable(); });
    return first != m_lines.end() ? first->get() : nullptr;
}

void TabbedDialogC::Adopt(std::unique_ptr<DialogC> page, const StringC& tabText) {
    if (page == nullptr) {
        return;
    }
    page->m_tabOwner = this;
    const int id = page->GetId();
    const auto same =
        std::find_if(m_tabs.begin(), m_tabs.end(), [id](const TabT& tab) { return tab.page->GetId() == id; });
    // Pages of id 0 are never matched, so several can stand side by side; any other id replaces
    // the tab that has it, which keeps its index.
    if (id != 0 && same != m_tabs.end()) {
        same->text = tabText;
        FrameC::ReplaceTab(*this, static_cast<std::size_t>(same - m_tabs.begin()), std::move(page));
        return;
    }
    m_tabs.push_back({std::move(page), tabText});
}

int TabbedDialogC::GetPageCount() const { return static_cast<int>(m_tabs.size()); }

DialogC* TabbedDialogC::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_tabs[static_cast<std::size_t>(index)].page.get() : nullptr;
}

int TabbedDialogC::GetActivePage() const { return m_activeTab; }

void TabbedDialogC::SetActivePage(int index) { FrameC::SwitchTab(*this, index); }

void TabbedDialogC::OnDialogAccepted() {
    if (DialogC* tab = GetPage(m_activeTab)) {
        tab->OnDialogAccepted();
    }
}

bool TabbedDialogC::OnDialogKey(int key) {
    DialogC* tab = GetPage(m_activeTab);
    // With no tab to ask, the key goes through, so that Esc can still leave an empty tabbed page.
    return tab == nullptr || tab->OnDialogKey(key);
}

std::vector<StringC> TabbedDialogC::GetTabTexts() const {
    std::vector<StringC> texts;
    for (const TabT& tab : m_tabs) {
        texts.push_back(tab.text);
    }
    return texts;
}

} // namespace GUI
