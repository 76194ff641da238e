#pragma once

#include "Gui/Screen.h"

#include <optional>
#include <string>
#include <string_view>

namespace HOST::Console {

/// How the language and the screen name the keys: "F1" to "F6", "SHIFT+F1" to "SHIFT+F6".
std::string_view KeyName(GUI::Key key);
std::optional<GUI::Key> FindKey(std::string_view name);

/// The screen as the `screen` command prints it, in UTF-8: the title, the tabs, every line unscrolled, the table, the
/// status, the keys on offer and, while one is open, the box; a line of its own for each, framed by "==". Outside an
/// application the menu stands under the title "Applications", a line for each command: its id and its name.
std::string PrintScreen(const Screen::ViewT& view);

} // namespace HOST::Console
