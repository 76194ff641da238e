/*
 * Helpers that set and query function keys and build the lines of a dialog page.
 */
#include "MRV_Screens.h"

namespace MRV {

void SetKeys(GUI::FunctionKeyI& owner, std::initializer_list<KeyT> keys) {
    for (const auto& [key, label] : keys) {
        if (label) {
            owner.SetFunctionKey(key, {*label});
        } else {
            owner.HideFunctionKey(key);
        }
    }
    // Refreshed once, after all keys are set, and not for each key.
    owner.RefreshFunctionKeys();
}

bool KeyShows(const GUI::FunctionKeyI& owner, GUI::Key key, const StringC& label) {
    const GUI::FunctionKeyLabelT shown = owner.GetFunctionKeyLabel(key);
    // A key that has the right text but is inactive doesn't count as shown.
    return shown.active && shown.text == label;
}

GUI::ComboLineCtrlC* AddLine(GUI::StandardDialogC& page, GUI::LineKindT kind, const StringC& label, int id) {
    // The page takes ownership of the line; the pointer returned is only for access, as in
    // AddText.
    auto* line = page.AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(kind, label));
    line->SetId(id);
    return line;
}

GUI::ComboLineCtrlC* AddChoice(GUI::StandardDialogC& page, const StringC& label, std::initializer_list<StringC> items,
                               int id) {
    auto* line = AddLine(page, GUI::LineKindT::List, label, id);
    for (const StringC& item : items) {
        // The position in the list decides the item's key, so reordering items changes what a
        // selection means.
        line->GetListValue().AddItem(item);
    }
    return line;
}

GUI::TextCtrlC* AddText(GUI::StandardDialogC& page, const StringC& text, int id) {
    auto* line = page.AddCtrl(std::make_unique<GUI::TextCtrlC>(text));
    line->SetId(id);
    return line;
}

} // namespace MRV
