/*
 * Gives the host what the observer sees and can do: Capture builds a ViewT from FrameC's state,
 * and the input functions check that the input is possible, then change a line, move on or pass a
 * key to its receiver. Those for keys, lines and answers return the reason as text when they
 * refuse and nullopt when the input was taken. While keys and entries are handled, an InputScopeC
 * keeps Settle from destroying anything, so what they delete stays until AfterEvent is called once
 * the input is over.
 */
#include "Gui/Screen.h"

#include "GUI_Controller.h"
#include "Gui/Frame.h"
#include "HFX_Commands.h"
#include "Instrument/Simulator.h"

#include <algorithm>
#include <array>

using HOST::Gui::FrameC;
using HOST::Gui::InputScopeC;

namespace HOST::Screen {

namespace {

using ErrorT = std::optional<std::string>;

// In the order of GUI::Key, whose numeric value is the index.
constexpr std::array<const char*, GUI::KeyCount> KeyNames = {
    "F1", "F2", "F3", "F4", "F5", "F6", "SHIFT+F1", "SHIFT+F2", "SHIFT+F3", "SHIFT+F4", "SHIFT+F5", "SHIFT+F6"};

std::string NameOf(GUI::Key key) { return KeyNames[static_cast<std::size_t>(key)]; }

std::string Quoted(const StringC& text) { return std::string("\"").append(text.ToUtf8()).append("\""); }

/// What stands in the way of any input but an answer.
ErrorT Blocked() {
    if (FrameC::State().box) {
        return "a message box is open";
    }
    if (!FrameC::IsRunning()) {
        return "no application is open";
    }
    return std::nullopt;
}

/// The observer's next key takes the status text away, and a change that is taken the refusal before it.
void StartInput() {
    GUI::StatusLineC::Instance().ShowMessage({});
    FrameC::State().refusal.reset();
}

/// Why the value was refused; an angle says how it is typed, since a surveyor may try degrees with decimals. The
/// refusal of an angle is kept short enough for the status line of an 80-column screen, example and all.
std::string RefusalOf(const GUI::ComboLineCtrlC& line, const StringC& value) {
    const auto* number = dynamic_cast<const GUI::NumberValueC*>(&line.GetValue());
    if (number != nullptr && number->GetKind() == GUI::LineKindT::Angle) {
        return Quoted(value) + " is no angle for " + Quoted(line.GetLabel()) + ": type D.MMSS, 90.3015 for 90°30'15\"";
    }
    return Quoted(value) + " is no value for " + Quoted(line.GetLabel());
}

/// The lines that the observer can move to and edit, in their order on the page.
bool IsStop(const GUI::CtrlC& line) {
    const auto* combo = dynamic_cast<const GUI::ComboLineCtrlC*>(&line);
    return combo != nullptr && combo->IsEditable() && !combo->GetLabel().IsEmpty();
}

// Looks only at the shown tab or page. Where two shown lines share a caption, the first on the
// page is taken.
GUI::ComboLineCtrlC* FindLine(const StringC& caption) {
    auto* page = dynamic_cast<GUI::StandardDialogC*>(FrameC::ShownContent());
    if (page == nullptr) {
        return nullptr;
    }
    for (GUI::CtrlC* line : page->GetCtrls()) {
        auto* combo = dynamic_cast<GUI::ComboLineCtrlC*>(line);
        if (combo != nullptr && combo->IsShown() && combo->GetLabel() == caption) {
            return combo;
        }
    }
    return nullptr;
}

// When this returns nullopt, line points to an editable line; after a refusal it may be null.
ErrorT FindEditable(const StringC& caption, GUI::ComboLineCtrlC*& line) {
    if (ErrorT blocked = Blocked()) {
        return blocked;
    }
    line = FindLine(caption);
    if (line == nullptr) {
        return "no line " + Quoted(caption);
    }
    if (!line->IsEditable()) {
        return Quoted(caption) + " cannot be changed now";
    }
    return std::nullopt;
}

LineT Describe(const GUI::CtrlC& line) {
    LineT shown;
    if (const auto* text = dynamic_cast<const GUI::TextCtrlC*>(&line)) {
        shown.value = text->GetText();
        return shown;
    }
    const auto* combo = dynamic_cast<const GUI::ComboLineCtrlC*>(&line);
    if (combo == nullptr) {
        return shown;
    }
    shown.kind = LineKindT::Value;
    shown.caption = combo->GetLabel();
    shown.value = combo->GetValue().GetText();
    shown.editable = combo->IsEditable();
    shown.focused = combo->HasFocus();
    // The check box is tested first, so that it is shown as one whatever kind of value it holds.
    if (dynamic_cast<const GUI::CheckBoxCtrlC*>(combo) != nullptr) {
        shown.kind = LineKindT::CheckBox;
    } else if (const auto* list = dynamic_cast<const GUI::ListValueC*>(&combo->GetValue())) {
        shown.kind = LineKindT::List;
        for (const auto& item : list->GetItems()) {
            shown.items.push_back(item.text);
        }
    }
    return shown;
}

StringC NameOfApplication(const GUI::ApplicationC& application) {
    const auto& factories = HFX::CommandRegistryC::Instance().GetFactories();
    // An application whose id has no registered factory is named by the number itself.
    const auto found = factories.find(application.GetApplicationId());
    return found != factories.end() ? found->second->GetTitle()
                                    : StringC::Format(L"%d", application.GetApplicationId());
}

} // namespace

ViewT Capture() {
    const auto& state = FrameC::State();
    ViewT view;
    // A refusal hides the status text until StartInput clears it.
    view.status = state.refusal ? *state.refusal : GUI::StatusLineC::Instance().GetText();
    view.box = state.box;
    if (!FrameC::IsRunning()) {
        // The menu is filled only while no application is open; everything below needs one.
        for (const auto& [id, factory] : HFX::CommandRegistryC::Instance().GetFactories()) {
            view.menu.emplace_back(id, factory->GetTitle());
        }
        return view;
    }
    view.application = NameOfApplication(*state.application);
    GUI::DialogC* page = FrameC::ShownPage();
    GUI::DialogC* content = FrameC::ShownContent();
    if (page != nullptr) {
        view.title = page->GetTitle().IsEmpty() ? content->GetTitle() : page->GetTitle();
    }
    if (const auto* tabbed = dynamic_cast<const GUI::TabbedDialogC*>(page)) {
        view.tabs = tabbed->GetTabTexts();
        view.activeTab = tabbed->GetActivePage();
    }
    if (const auto* lines = dynamic_cast<const GUI::StandardDialogC*>(content)) {
        for (const GUI::CtrlC* line : lines->GetCtrls()) {
            if (line->IsShown()) {
                view.lines.push_back(Describe(*line));
            }
        }
    }
    if (const auto* table = dynamic_cast<const GUI::TableDialogC*>(content); table != nullptr && table->GetTable()) {
        view.table = table->GetTable()->GetCells();
        view.currentRow = table->GetTable()->GetCurrentRow();
    }
    for (int index = 0; index < GUI::KeyCount; ++index) {
        const auto key = static_cast<GUI::Key>(index);
        // Offer gives nothing while a box is open, so the view then has no keys.
        if (const auto offer = FrameC::Offer(key)) {
            view.keys.push_back({key, offer->text});
        }
    }
    return view;
}

std::optional<std::string> PressKey(GUI::Key key) {
    if (ErrorT blocked = Blocked()) {
        return blocked;
    }
    const auto offer = FrameC::Offer(key);
    if (!offer) {
        return NameOf(key) + " is not on offer";
    }
    // From here to the return, buried objects only pile up in the graveyard, so the receiver found
    // above is still there when Dispatch calls it, even if ForwardToMeasurement led to its
    // removal.
    const InputScopeC input;
    StartInput();
    // active is not null, since Offer found something. The result of ForwardToMeasurement says
    // whether the key still goes to its receiver.
    if (FrameC::State().active->ForwardToMeasurement(Simulator::IsBusy(), key)) {
        FrameC::Dispatch(*offer->receiver, key);
    }
    return std::nullopt;
}

std::optional<std::string> PressEsc() {
    if (ErrorT blocked = Blocked()) {
        return blocked;
    }
    GUI::DialogC* page = FrameC::ShownPage();
    if (page == nullptr) {
        return "there is no page to leave";
    }
    const InputScopeC input;
    StartInput();
    GUI::ControllerC* controller = FrameC::State().active;
    // The page can refuse to be left by returning false. Its handler may also have moved on by
    // itself, and Leave would then close a page that was never asked; hence the second look at
    // controller and page.
    if (page->OnDialogKey(GUI::QuitKey) && FrameC::State().active == controller && FrameC::ShownPage() == page) {
        FrameC::Leave(*controller, GUI::CloseReason::Left);
    }
    return std::nullopt;
}

std::optional<std::string> NextTab() {
    if (ErrorT blocked = Blocked()) {
        return blocked;
    }
    auto* tabbed = dynamic_cast<GUI::TabbedDialogC*>(FrameC::ShownPage());
    if (tabbed == nullptr || tabbed->GetPageCount() < 2) {
        return "this page has no other tab";
    }
    const InputScopeC input;
    StartInput();
    // Wraps round: with 3 tabs, tab 2 is followed by (2 + 1) % 3 = 0.
    tabbed->SetActivePage((tabbed->GetActivePage() + 1) % tabbed->GetPageCount());
    return std::nullopt;
}

std::optional<std::string> Enter(const StringC& caption, const StringC& value) {
    GUI::ComboLineCtrlC* line = nullptr;
    if (ErrorT refused = FindEditable(caption, line)) {
        return refused;
    }
    const InputScopeC input;
    // After a refusal the focus stays where it was and no change is notified; the reason goes to
    // the status line as well as to the caller.
    if (!line->GetValue().Enter(value)) {
        const std::string refusal = RefusalOf(*line, value);
        FrameC::State().refusal = StringC::FromUtf8(refusal);
        return refusal;
    }
    StartInput();
    line->SetFocus();
    const bool chosen = dynamic_cast<const GUI::ListValueC*>(&line->GetValue()) != nullptr;
    // Listeners are told last, when value and focus are already in place; a list value reports
    // Chosen, any other Entered.
    line->GetChangeSubject()->Notify(chosen ? GUI::LineEvent::Chosen : GUI::LineEvent::Entered, line->GetId());
    return std::nullopt;
}

std::optional<std::string> Choose(const StringC& caption, int n) {
    GUI::ComboLineCtrlC* line = nullptr;
    if (ErrorT refused = FindEditable(caption, line)) {
        return refused;
    }
    auto* list = dynamic_cast<GUI::ListValueC*>(&line->GetValue());
    if (list == nullptr || dynamic_cast<GUI::CheckBoxCtrlC*>(line) != nullptr) {
        return Quoted(caption) + " is no list";
    }
    // n counts from 1: with 3 items, 1 to 3 are taken, and 3 selects index 2.
    if (n < 1 || n > static_cast<int>(list->GetItems().size())) {
        return Quoted(caption) + " has no item " + std::to_string(n);
    }
    const InputScopeC input;
    StartInput();
    line->SetFocus();
    list->SetSelected(list->GetItems()[static_cast<std::size_t>(n - 1)].key);
    line->GetChangeSubject()->Notify(GUI::LineEvent::Chosen, line->GetId());
    return std::nullopt;
}

// Moves the current table row, or the focus among a page's lines, by step places; the sign gives
// the direction. Returns false when there is nothing to move in.
bool MoveCurrent(int step) {
    if (Blocked() || step == 0) {
        return false;
    }
    GUI::DialogC* content = FrameC::ShownContent();
    if (auto* tablePage = dynamic_cast<GUI::TableDialogC*>(content); tablePage != nullptr && tablePage->GetTable()) {
        GUI::ListMultiColCtrlC& table = *tablePage->GetTable();
        // One row of the cells does not count. With 5 rows of cells, rows is 4 and the current row
        // runs from 0 to 3, so a step of 2 from row 3 is clamped to 3. With rows at 0 the upper
        // bound would be -1, below the lower one, which std::clamp does not allow; hence the test.
        const int rows = static_cast<int>(table.GetCells().size()) - 1;
        if (rows > 0) {
            table.SetCurrentRow(std::clamp(table.GetCurrentRow() + step, 0, rows - 1));
        }
        return true;
    }
    auto* page = dynamic_cast<GUI::StandardDialogC*>(content);
    if (page == nullptr) {
        return false;
    }
    const std::vector<GUI::CtrlC*> lines = page->GetCtrls();
    if (std::none_of(lines.begin(), lines.end(), [](const GUI::CtrlC* line) { return IsStop(*line); })) {
        return false;
    }
    const auto count = static_cast<std::ptrdiff_t>(lines.size());
    const int direction = step > 0 ? 1 : -1;
    const auto focused =
        std::find_if(lines.begin(), lines.end(), [](const GUI::CtrlC* line) { return line->HasFocus(); });
    // With no focus the search starts just outside the list, so that the first step lands on the
    // first stop from that end. With 4 lines and stops at 1 and 3, a step of 2 goes from -1 to 1
    // to 3; a step of 3 also ends at 3, as the move halts at the last stop.
    std::ptrdiff_t at = focused != lines.end() ? focused - lines.begin() : direction > 0 ? -1 : count;
    for (int left = std::abs(step); left > 0; --left) {
        std::ptrdiff_t next = at + direction;
        while (next >= 0 && next < count && !IsStop(*lines[static_cast<std::size_t>(next)])) {
            next += direction;
        }
        if (next < 0 || next >= count) {
            break;
        }
        at = next;
    }
    if (at >= 0 && at < count) {
        lines[static_cast<std::size_t>(at)]->SetFocus();
    }
    return true;
}

std::optional<std::string> Answer(GUI::Answer answer) {
    auto& state = FrameC::State();
    if (!state.box) {
        return "no message box is open";
    }
    if (!state.box->question && answer != GUI::Answer::Yes) {
        return "a notice is answered with OK";
    }
    state.answer = answer;
    // Only takes the box off the screen; MessageDialogC::Execute reads the answer after its modal
    // loop has returned.
    state.box.reset();
    return std::nullopt;
}

void SetModalLoop(std::function<void()> loop) { FrameC::State().modalLoop = std::move(loop); }

bool IsBoxOpen() { return FrameC::State().box.has_value(); }

void SetRepaint(std::function<void()> repaint) { FrameC::State().repaint = std::move(repaint); }

bool StartApplication(std::unique_ptr<GUI::ApplicationC> application) {
    // Handlers run during the start; a Settle called from one of them must not act on a
    // half-started application.
    const InputScopeC input;
    return FrameC::Start(std::move(application));
}

bool IsApplicationOpen() { return FrameC::IsRunning(); }

void CloseApplication() {
    auto& state = FrameC::State();
    // Set before anything is closed, so that a box which a closing handler wants to show is
    // answered at once instead of waiting for the observer. A box already open gets the answer
    // that stands for none: No to a question, Yes to a notice.
    state.shuttingDown = true;
    if (state.box) {
        state.answer = state.box->question ? GUI::Answer::No : GUI::Answer::Yes;
        state.box.reset();
    }
    if (state.application != nullptr) {
        state.application->CloseApplication(GUI::ApplicationC::Cancelled);
    }
    // Does nothing inside an input or a box; a later AfterEvent then finishes the work.
    FrameC::Settle();
}

void AfterEvent() { FrameC::Settle(); }

} // namespace HOST::Screen
