#pragma once

#include "GUI_Keys.h"
#include "GUI_Messages.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GUI {
class ApplicationC;
}

/// The state of the screen as the drivers see it: the terminal draws it, the script reader prints it, the tests read
/// it. Everything here runs on the host's one thread.
namespace HOST::Screen {

enum class LineKindT { Text, Value, CheckBox, List };

struct LineT {
    LineKindT kind = LineKindT::Text;
    StringC caption; ///< empty for a line of plain text
    StringC value;   ///< as shown; for a check box "yes" or "no"
    bool editable = false;
    bool focused = false;
    std::vector<StringC> items; ///< of a list, in order
};

struct KeyLabelT {
    GUI::Key key;
    StringC label;
};

struct BoxT {
    bool question = false; ///< yes or no; else a notice with OK
    StringC text;
};

struct ViewT {
    StringC application; ///< the running application's name; empty for the menu
    StringC title;
    std::vector<StringC> tabs;
    int activeTab = 0;
    std::vector<LineT> lines;
    /// The titles, then the rows, of a page that shows a table; empty otherwise.
    std::vector<std::vector<StringC>> table;
    int currentRow = 0;
    /// The refusal of the observer's last entry until a change is taken, else the plug-in's status text.
    StringC status;
    /// Only the keys on offer, F1 to SHIFT+F6 in order.
    std::vector<KeyLabelT> keys;
    std::optional<BoxT> box;
    /// With no application open: the names of the registered commands, by id.
    std::vector<std::pair<int, StringC>> menu;
};

ViewT Capture();

// Input, as the observer gives it. Each returns what is wrong, or nothing when it was taken. None of them waits for
// the event loop; a box that the plug-in opens meanwhile runs the modal loop below.
std::optional<std::string> PressKey(GUI::Key key);
std::optional<std::string> PressEsc();
std::optional<std::string> NextTab();
/// Enters the value in the line with this caption, which then has the focus: text, a number (angles as D.MMSS), a
/// list item's text, or yes or no for a check box. A value that is refused changes nothing, and its refusal stays on
/// the status line until a change is taken.
std::optional<std::string> Enter(const StringC& caption, const StringC& value);
/// The n-th item of the list with this caption, from 1.
std::optional<std::string> Choose(const StringC& caption, int n);
/// Moves the page's current row as the arrows do, `step` rows down (up when negative): the focus of a page of lines
/// to the next line that can be edited, or the current row of a table. The page reads it when a key is pressed, as a
/// list of user classes does. False when the page has neither, so that the driver scrolls it instead.
bool MoveCurrent(int step);
/// Closes the open box.
std::optional<std::string> Answer(GUI::Answer answer);

/// What runs while a box is open, until the box is answered: the driver's own input loop. Without one, and when the
/// loop returns with the box still open, a box is answered with No (OK for a notice). Timers wait meanwhile.
void SetModalLoop(std::function<void()> loop);
bool IsBoxOpen();

/// How often, at most, the screen asks to be drawn while a callback changes a shown text.
inline constexpr std::chrono::milliseconds RepaintInterval{100};
/// Who draws the screen then, also in the middle of a long callback such as an export; none at first.
void SetRepaint(std::function<void()> repaint);

/// Starts an application as the menu does; false when one is open already or it was refused.
bool StartApplication(std::unique_ptr<GUI::ApplicationC> application);
bool IsApplicationOpen();
/// Closes the open application in good order: an open box is answered with No, and nothing asks.
void CloseApplication();

/// After each event (a driver's input, a timer): destroys what was deleted during it and makes sure that something
/// is on the screen.
void AfterEvent();

} // namespace HOST::Screen
