/*
 * Turns a captured view into plain text, and keys into names and back. Both directions of the key
 * naming share one table, so a name printed on the screen is also one that can be looked up.
 */
#include "ScreenText.h"

#include <array>

namespace HOST::Console {

namespace {

// A name's position is the numeric value of its key, so the order here must follow `GUI::Key`.
constexpr std::array<std::string_view, GUI::KeyCount> KeyNames = {
    "F1", "F2", "F3", "F4", "F5", "F6", "SHIFT+F1", "SHIFT+F2", "SHIFT+F3", "SHIFT+F4", "SHIFT+F5", "SHIFT+F6",
};

constexpr std::string_view Separator = " | ";
constexpr std::string_view MenuTitle = "Applications";

void AppendRow(std::string& out, const std::vector<StringC>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += (i == 0 ? "" : Separator);
        out += cells[i].ToUtf8();
    }
    out += '\n';
}

} // namespace

// A value outside the table throws `std::out_of_range`.
std::string_view KeyName(GUI::Key key) { return KeyNames.at(static_cast<std::size_t>(key)); }

// The match is exact: "f1" or "Shift+F1" finds nothing.
std::optional<GUI::Key> FindKey(std::string_view name) {
    for (std::size_t i = 0; i < KeyNames.size(); ++i) {
        if (KeyNames[i] == name) {
            return static_cast<GUI::Key>(i);
        }
    }
    return std::nullopt;
}

std::string PrintScreen(const Screen::ViewT& view) {
    // The menu has no title of its own.
    const bool menu = view.application.IsEmpty() && view.title.IsEmpty();
    std::string out = "== " + (menu ? std::string(MenuTitle) : view.title.ToUtf8()) + '\n';
    if (!view.tabs.empty()) {
        out += "-- tabs: ";
        for (std::size_t i = 0; i < view.tabs.size(); ++i) {
            const bool active = static_cast<int>(i) == view.activeTab;
            out += (i == 0 ? "" : Separator);
            out += active ? "[" : "";
            out += view.tabs[i].ToUtf8();
            out += active ? "]" : "";
        }
        out += '\n';
    }
    for (const auto& [id, name] : view.menu) {
        out += std::to_string(id) + ' ' + name.ToUtf8() + '\n';
    }
    for (const Screen::LineT& line : view.lines) {
        out += line.caption.IsEmpty() ? line.value.ToUtf8() : line.caption.ToUtf8() + ": " + line.value.ToUtf8();
        out += '\n';
    }
    // `currentRow` counts from the first row below the titles: 0 marks `table[1]`. The test `row >
    // 0` keeps the titles unmarked when `currentRow` is -1.
    for (std::size_t row = 0; row < view.table.size(); ++row) {
        // The first row holds the titles; the current row is marked as the observer sees it picked out.
        const bool current = row > 0 && static_cast<int>(row) - 1 == view.currentRow;
        out += current ? "> " : "";
        AppendRow(out, view.table[row]);
    }
    // The blank belongs to the status text, so an empty status leaves no blank at the end of the
    // line.
    out += "-- status:" + (view.status.IsEmpty() ? "" : ' ' + view.status.ToUtf8()) + '\n';
    out += "-- keys:";
    for (std::size_t i = 0; i < view.keys.size(); ++i) {
        // The first key brings the blank after the colon, as in `-- keys: F1=A | F2=B`; without
        // keys the line is just `-- keys:`.
        out += (i == 0 ? " " : Separator);
        out += std::string(KeyName(view.keys[i].key)) + '=' + view.keys[i].label.ToUtf8();
    }
    out += '\n';
    if (view.box) {
        out += (view.box->question ? "-- question: " : "-- notice: ") + view.box->text.ToUtf8() + '\n';
    }
    out += "==\n";
    return out;
}

} // namespace HOST::Console
