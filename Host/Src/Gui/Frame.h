#pragma once

#include "GUI_Controller.h"
#include "Gui/Screen.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one state of the screen and the rules by which controllers, pages and tabs come and go. Everything here runs on
// the host's one thread.

namespace HOST::Gui {

class FrameC {
public:
    struct StateT {
        std::unique_ptr<GUI::ApplicationC> application;
        /// The controller whose page is on the screen.
        GUI::ControllerC* active = nullptr;
        /// The owner being told that its sub-controller closed: it takes the screen next, unless it closes too.
        GUI::ControllerC* heir = nullptr;
        std::optional<Screen::BoxT> box;
        std::optional<GUI::Answer> answer;
        /// Why the observer's last entry was refused; it stays on the status line until a change is taken.
        std::optional<StringC> refusal;
        /// Message boxes being executed; timers wait and nothing is destroyed meanwhile.
        int modalDepth = 0;
        /// Inputs being handled, so that a driver's AfterEvent inside one destroys nothing.
        int inputDepth = 0;
        /// The application is being closed by the host: boxes are answered at once.
        bool shuttingDown = false;
        std::function<void()> modalLoop;
        std::function<void()> repaint;
        std::chrono::steady_clock::time_point lastRepaint;
        /// What was deleted during the event; destroyed when it has unwound.
        std::vector<std::shared_ptr<void>> graveyard;
    };

    static StateT& State();

    template <class T>
    static void Bury(std::unique_ptr<T> object) {
        if (object != nullptr) {
            State().graveyard.emplace_back(std::move(object));
        }
    }

    /// An application is open and not being closed.
    static bool IsRunning();
    static GUI::AppBaseC* OwnerOf(const GUI::ControllerC& controller);

    /// Shows the application's first controller; false when one is open already or it has none.
    static bool Start(std::unique_ptr<GUI::ApplicationC> application);

    // Controllers.
    static void Activate(GUI::ControllerC& controller);
    static void ShowChosenPage(GUI::ControllerC& controller);
    static void ShowPage(GUI::ControllerC& controller, int id);
    /// Closes its shown page, which no longer counts as shown; no event.
    static void ClosePage(GUI::ControllerC& controller, int reason);
    static void Close(GUI::ControllerC& controller, int exitCode);
    /// The controller is taken from its owner's list: it and its sub-controllers leave the screen and get nothing more.
    static void Discard(GUI::ControllerC& controller);
    static void Adopt(GUI::ControllerC& controller, int id, std::unique_ptr<GUI::DialogC> page);
    static void DeletePage(GUI::ControllerC& controller, int id);
    static void CloseApplication(GUI::ApplicationC& application);

    // Pages.
    static GUI::ControllerC* ControllerOf(const GUI::DialogC& page);
    /// The shown page of the active controller.
    static GUI::DialogC* ShownPage();
    /// Its shown tab when it has tabs, else the page itself.
    static GUI::DialogC* ShownContent();
    /// The shown page closes itself (CloseReason::Finished) or is left (Esc, CloseReason::Left).
    static void Leave(GUI::ControllerC& controller, int reason);
    static void SwitchTab(GUI::TabbedDialogC& page, int index);
    static void ReplaceTab(GUI::TabbedDialogC& page, std::size_t index, std::unique_ptr<GUI::DialogC> tab);

    // Keys.
    /// The label on offer for the key, with who gets it; none when it is not on offer.
    struct OfferT {
        StringC text;
        GUI::FunctionKeyEventI* receiver;
    };
    static std::optional<OfferT> Offer(GUI::Key key);
    static void Dispatch(GUI::FunctionKeyEventI& receiver, GUI::Key key);

    /// Destroys what was deleted and makes sure that something is on the screen. Does nothing inside an input or a box.
    static void Settle();

private:
    /// The one added as first, else the one of the lowest id; the application has at least one.
    static GUI::ControllerC& FirstOf(GUI::ApplicationC& application);
    static void OpenDialog(GUI::DialogC& page);
    static void CloseDialog(GUI::DialogC& page, int reason);
    static void OpenTab(GUI::TabbedDialogC& page, int previous);
    /// The latest page on the trail that is still there, else the main page.
    static int PageBefore(GUI::ControllerC& controller);
    static int MainPage(const GUI::ControllerC& controller);
};

/// Counts an input while it is handled.
class InputScopeC {
public:
    InputScopeC() { ++FrameC::State().inputDepth; }
    InputScopeC(const InputScopeC&) = delete;
    InputScopeC& operator=(const InputScopeC&) = delete;
    ~InputScopeC() { --FrameC::State().inputDepth; }
};

} // namespace HOST::Gui
