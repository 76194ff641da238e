/*
 * Moves controllers, pages and tabs on and off the screen, all through the one StateT that State()
 * hands out. Activate makes a controller the active one, ShowPage opens its page through
 * OpenDialog and OpenTab, and Close or Leave takes it away and finds what to show next. Handlers
 * called on the way may close or switch things themselves, so many steps set their flags before
 * such a call and look at the state again after it. Removed objects wait in the graveyard until
 * Settle destroys them, and Settle also fills a screen left empty.
 */
#include "Gui/Frame.h"

#include "Core/Services.h"
#include "HFX_Texts.h"

#include <algorithm>

namespace HOST::Gui {

namespace {

/// Destroying one thing may delete others; this many rounds end any honest chain.
constexpr int MostSettleRounds = 16;

// Climbs the chain of owners from inner upwards until an owner is no controller. A controller
// counts as within itself; null is within nothing.
bool IsWithin(const GUI::ControllerC* inner, const GUI::ControllerC& outer) {
    for (const GUI::AppBaseC* owner = inner; owner != nullptr;) {
        if (owner == &outer) {
            return true;
        }
        const auto* controller = dynamic_cast<const GUI::ControllerC*>(owner);
        owner = controller != nullptr ? FrameC::OwnerOf(*controller) : nullptr;
    }
    return false;
}

} // namespace

FrameC::StateT& FrameC::State() {
    // Never destroyed: what it may still hold at exit belongs to plug-ins that may be unloaded by then.
    static auto* const state = new StateT;
    return *state;
}

GUI::AppBaseC* FrameC::OwnerOf(const GUI::ControllerC& controller) { return controller.m_owner; }

bool FrameC::IsRunning() { return State().application != nullptr; }

bool FrameC::Start(std::unique_ptr<GUI::ApplicationC> application) {
    StateT& state = State();
    if (application == nullptr || state.application != nullptr || application->m_controllers.empty()) {
        return false;
    }
    state.application = std::move(application);
    Activate(FirstOf(*state.application));
    return true;
}

GUI::ControllerC& FrameC::FirstOf(GUI::ApplicationC& application) {
    auto& controllers = application.m_controllers;
    // m_first may name a controller that is gone by now; the first in the list then stands in,
    // which is why the list must not be empty.
    const auto first = application.m_first ? controllers.find(*application.m_first) : controllers.end();
    return first != controllers.end() ? *first->second : *controllers.begin()->second;
}

int FrameC::MainPage(const GUI::ControllerC& controller) {
    return controller.m_pages.empty() ? GUI::ControllerC::NoDialog : controller.m_pages.begin()->first;
}

// OnActivate runs with the controller already active, so it can show a page of its own choice or
// activate another controller; only when it did neither is the chosen page shown. The controller
// that was active before has its page closed but gets no OnClose.
void FrameC::Activate(GUI::ControllerC& controller) {
    StateT& state = State();
    if (controller.m_deleted || !IsRunning()) {
        return;
    }
    if (state.active != nullptr && state.active != &controller) {
        ClosePage(*state.active, GUI::CloseReason::Replaced);
    }
    state.active = &controller;
    controller.OnActivate();
    if (state.active == &controller && !controller.m_pageShown) {
        ShowChosenPage(controller);
    }
}

void FrameC::ShowChosenPage(GUI::ControllerC& controller) {
    if (State().active == &controller && !controller.m_pageShown) {
        ShowPage(controller, controller.GetActiveDialogId());
    }
}

void FrameC::ShowPage(GUI::ControllerC& controller, int id) {
    const auto found = controller.m_pages.find(id);
    if (found == controller.m_pages.end() || State().active != &controller) {
        return;
    }
    if (controller.m_pageShown) {
        if (controller.m_chosenPage == id) {
            return;
        }
        ClosePage(controller, GUI::CloseReason::Replaced);
    }
    auto& trail = controller.m_trail;
    // Going to a page already on the trail cuts the trail back to it: with 1, 2, 3 on it, showing
    // 2 leaves 1, 2. For a page not on it, find returns end(), nothing is erased and the id is
    // added. So no id stands on the trail twice.
    trail.erase(std::find(trail.begin(), trail.end(), id), trail.end());
    trail.push_back(id);
    controller.m_chosenPage = id;
    controller.m_pageShown = true;
    OpenDialog(*found->second);
}

void FrameC::ClosePage(GUI::ControllerC& controller, int reason) {
    if (!controller.m_pageShown) {
        return;
    }
    // Cleared before the page hears of it, so that a handler calling back in here finds nothing
    // left to close.
    controller.m_pageShown = false;
    if (GUI::DialogC* page = controller.GetDialog(controller.m_chosenPage)) {
        CloseDialog(*page, reason);
    }
}

void FrameC::OpenDialog(GUI::DialogC& page) {
    // OnDialogCreated runs once in a page's life, before its first activation.
    if (!page.m_created) {
        page.m_created = true;
        page.OnDialogCreated();
    }
    page.m_shown = true;
    // While this is set, SwitchTab only notes the index, so OnDialogActivated can pick the
    // starting tab. That tab is opened below, unless the handler closed the page.
    page.m_activating = true;
    page.OnDialogActivated();
    page.m_activating = false;
    if (auto* tabbed = dynamic_cast<GUI::TabbedDialogC*>(&page); tabbed != nullptr && page.m_shown) {
        OpenTab(*tabbed, GUI::TabbedDialogC::NoPage);
    }
}

void FrameC::CloseDialog(GUI::DialogC& page, int reason) {
    if (!page.m_shown) {
        return;
    }
    if (auto* tabbed = dynamic_cast<GUI::TabbedDialogC*>(&page)) {
        if (GUI::DialogC* tab = tabbed->GetPage(tabbed->m_activeTab); tab != nullptr && tab->m_shown) {
            CloseDialog(*tab, reason);
        }
    }
    page.m_shown = false;
    page.OnDialogClosed(reason);
}

// previous is the tab shown before, or NoPage when the page itself has just opened; it is only
// passed on to OnPageChanged.
void FrameC::OpenTab(GUI::TabbedDialogC& page, int previous) {
    if (page.m_tabs.empty()) {
        return;
    }
    if (page.m_activeTab < 0 || page.m_activeTab >= page.GetPageCount()) {
        page.m_activeTab = 0;
    }
    const int index = page.m_activeTab;
    OpenDialog(*page.m_tabs[static_cast<std::size_t>(index)].page);
    // The tab's own handlers may have closed the page or switched tabs; this index is then out of
    // date and is not reported.
    if (!page.m_shown || page.m_activeTab != index) {
        return;
    }
    page.OnPageChanged(index, previous);
    auto* owner = dynamic_cast<GUI::TabbedControllerC*>(page.m_controller);
    if (owner != nullptr && owner->GetTabbedDialog() == &page && page.m_shown && page.m_activeTab == index) {
        owner->OnTabChanged(index);
    }
}

void FrameC::SwitchTab(GUI::TabbedDialogC& page, int index) {
    if (index < 0 || index >= page.GetPageCount()) {
        return;
    }
    // A page that is not shown only remembers the index; OpenDialog opens that tab later.
    if (!page.m_shown || page.m_activating) {
        page.m_activeTab = index;
        return;
    }
    const int previous = page.m_activeTab;
    if (previous == index) {
        return;
    }
    if (GUI::DialogC* shown = page.GetPage(previous)) {
        CloseDialog(*shown, GUI::CloseReason::Replaced);
    }
    page.m_activeTab = index;
    OpenTab(page, previous);
}

// The old tab is closed while it is still in its slot, then swapped out and buried. The new one
// opens with previous equal to its own index, as the position did not change. The index must be
// valid.
void FrameC::ReplaceTab(GUI::TabbedDialogC& page, std::size_t index, std::unique_ptr<GUI::DialogC> tab) {
    auto& slot = page.m_tabs[index];
    const bool shown = slot.page->m_shown;
    if (shown) {
        CloseDialog(*slot.page, GUI::CloseReason::Replaced);
    }
    Bury(std::exchange(slot.page, std::move(tab)));
    if (shown && page.m_shown) {
        OpenTab(page, static_cast<int>(index));
    }
}

// Closes the active controller or the heir, that is, the owner just being told of a closed
// sub-controller; a call for any other is ignored.
void FrameC::Close(GUI::ControllerC& controller, int exitCode) {
    StateT& state = State();
    if (state.active == &controller) {
        ClosePage(controller, GUI::CloseReason::Replaced);
        state.active = nullptr;
    } else if (state.active == nullptr && state.heir == &controller) {
        // An owner may close itself when told that its sub-controller closed.
        state.heir = nullptr;
    } else {
        return;
    }
    controller.OnClose(exitCode);
    GUI::AppBaseC* owner = controller.m_owner;
    if (owner == nullptr || !IsRunning()) {
        return;
    }
    auto* ownerController = dynamic_cast<GUI::ControllerC*>(owner);
    // Closes can nest. Say B, owned by A, closes, so heir becomes A. If A closes itself in the
    // handler, the nested call sets heir to null and finds A's own successor. Back here heir is no
    // longer A, so nothing more is activated. The outer heir is put back for the call around this
    // one.
    GUI::ControllerC* const outerHeir = std::exchange(state.heir, ownerController);
    owner->OnActiveControllerClosed(controller.m_id, exitCode);
    const bool ownerClosed = state.heir != ownerController;
    state.heir = outerHeir;
    if (ownerClosed || state.active != nullptr || !IsRunning()) {
        return;
    }
    // The screen is never dead: a controller's owner takes over again; an application shows the closed one again.
    if (ownerController != nullptr) {
        Activate(*ownerController);
    } else if (owner->GetController(controller.m_id) == &controller) {
        Activate(controller);
    }
}

// Takes the page off first if the active controller is this one or sits below it, then marks the
// whole subtree so that Activate refuses it.
void FrameC::Discard(GUI::ControllerC& controller) {
    StateT& state = State();
    if (IsWithin(state.active, controller)) {
        ClosePage(*state.active, GUI::CloseReason::Replaced);
        state.active = nullptr;
    }
    controller.m_deleted = true;
    for (const auto& [id, inner] : controller.m_controllers) {
        Discard(*inner);
    }
}

// page must not be null. Under an id already in use it replaces the old page, and is shown at once
// if the old one was on the screen. For a new id the slot starts out empty, which Bury ignores.
void FrameC::Adopt(GUI::ControllerC& controller, int id, std::unique_ptr<GUI::DialogC> page) {
    page->m_controller = &controller;
    auto& slot = controller.m_pages[id];
    const bool shown = slot != nullptr && controller.m_pageShown && controller.m_chosenPage == id;
    if (shown) {
        ClosePage(controller, GUI::CloseReason::Replaced);
    }
    Bury(std::exchange(slot, std::move(page)));
    if (shown) {
        ShowPage(controller, id);
    }
}

void FrameC::DeletePage(GUI::ControllerC& controller, int id) {
    const auto found = controller.m_pages.find(id);
    if (found == controller.m_pages.end()) {
        return;
    }
    if (controller.m_chosenPage == id) {
        ClosePage(controller, GUI::CloseReason::Replaced);
        // The trail may still hold the id; PageBefore drops it when it comes to it.
        controller.m_chosenPage = GUI::ControllerC::NoDialog;
    }
    Bury(std::move(found->second));
    controller.m_pages.erase(found);
}

void FrameC::CloseApplication(GUI::ApplicationC& application) {
    StateT& state = State();
    if (state.application.get() != &application || application.m_closing) {
        return;
    }
    // Stops a second call that comes out of the handlers below while state.application is still
    // set.
    application.m_closing = true;
    if (GUI::ControllerC* active = state.active) {
        ClosePage(*active, GUI::CloseReason::Replaced);
        state.active = nullptr;
        active->OnClose(GUI::HostExit::ShutDown);
    }
    Bury(std::move(state.application));
}

// A tab answers with the controller of the page it sits on, not with its own m_controller.
GUI::ControllerC* FrameC::ControllerOf(const GUI::DialogC& page) {
    return page.m_tabOwner != nullptr ? page.m_tabOwner->m_controller : page.m_controller;
}

GUI::DialogC* FrameC::ShownPage() {
    GUI::ControllerC* active = State().active;
    return active != nullptr && active->m_pageShown ? active->GetDialog(active->m_chosenPage) : nullptr;
}

GUI::DialogC* FrameC::ShownContent() {
    GUI::DialogC* page = ShownPage();
    if (auto* tabbed = dynamic_cast<GUI::TabbedDialogC*>(page)) {
        GUI::DialogC* tab = tabbed->GetPage(tabbed->GetActivePage());
        return tab != nullptr && tab->m_shown ? tab : page;
    }
    return page;
}

int FrameC::PageBefore(GUI::ControllerC& controller) {
    auto& trail = controller.m_trail;
    while (!trail.empty() && controller.GetDialog(trail.back()) == nullptr) {
        trail.pop_back();
    }
    return trail.empty() ? MainPage(controller) : trail.back();
}

void FrameC::Leave(GUI::ControllerC& controller, int reason) {
    const int id = controller.m_chosenPage;
    const bool finished = reason == GUI::CloseReason::Finished;
    ClosePage(controller, finished ? GUI::CloseReason::Finished : GUI::CloseReason::Left);
    // The page is no longer one to come back to.
    auto& trail = controller.m_trail;
    trail.erase(std::find(trail.begin(), trail.end(), id), trail.end());
    // With 1, 2 on the trail and 2 being left, only 1 remains by now, so PageBefore returns it
    // below unless the handler called here shows or closes something itself.
    controller.OnDialogEvent(id, finished ? GUI::PageEvent::Finished : GUI::PageEvent::Left);
    if (State().active != &controller || controller.m_pageShown || controller.m_deleted) {
        return;
    }
    // The controller neither closed nor showed anything: a side page goes back to where it was shown from; the main
    // page, when left, closes its controller, and when it finished it stays.
    if (id != MainPage(controller)) {
        ShowPage(controller, PageBefore(controller));
    } else if (!finished) {
        Close(controller, GUI::HostExit::Left);
    } else {
        ShowPage(controller, id);
    }
}

std::optional<FrameC::OfferT> FrameC::Offer(GUI::Key key) {
    GUI::ControllerC* controller = State().active;
    if (controller == nullptr || State().box) {
        return std::nullopt;
    }
    GUI::DialogC* page = ShownPage();
    GUI::DialogC* content = ShownContent();
    // The innermost is asked first: tab, page, controller. The first that decides the key settles
    // it, so a key hidden by a tab stays hidden even if the page or controller would offer it.
    const GUI::FunctionKeyEventI* const deciders[] = {content != page ? content : nullptr, page, controller};
    for (const GUI::FunctionKeyEventI* decider : deciders) {
        if (decider != nullptr && decider->DecidesFunctionKey(key)) {
            const GUI::FunctionKeyLabelT label = decider->GetFunctionKeyLabel(key);
            if (!label.active) {
                return std::nullopt;
            }
            return OfferT{label.text, label.receiver != nullptr ? label.receiver : controller};
        }
    }
    // Defaults for keys that nobody decided: Shift+F6 is on offer whenever a controller is active,
    // F6 only when there is another tab to go to.
    if (key == GUI::Key::ShiftF6) {
        return OfferT{HFX::HostText::KeyQuit, controller};
    }
    const auto* tabbed = dynamic_cast<const GUI::TabbedDialogC*>(page);
    if (key == GUI::Key::F6 && tabbed != nullptr && tabbed->GetPageCount() > 1) {
        return OfferT{HFX::HostText::KeyNextTab, controller};
    }
    return std::nullopt;
}

void FrameC::Dispatch(GUI::FunctionKeyEventI& receiver, GUI::Key key) {
    using GUI::Key;
    switch (key) {
    case Key::F1:
        receiver.OnF1Pressed();
        break;
    case Key::F2:
        receiver.OnF2Pressed();
        break;
    case Key::F3:
        receiver.OnF3Pressed();
        break;
    case Key::F4:
        receiver.OnF4Pressed();
        break;
    case Key::F5:
        receiver.OnF5Pressed();
        break;
    case Key::F6:
        receiver.OnF6Pressed();
        break;
    case Key::ShiftF1:
        receiver.OnSHF1Pressed();
        break;
    case Key::ShiftF2:
        receiver.OnSHF2Pressed();
        break;
    case Key::ShiftF3:
        receiver.OnSHF3Pressed();
        break;
    case Key::ShiftF4:
        receiver.OnSHF4Pressed();
        break;
    case Key::ShiftF5:
        receiver.OnSHF5Pressed();
        break;
    case Key::ShiftF6:
        receiver.OnSHF6Pressed();
        break;
    }
}

void FrameC::Settle() {
    StateT& state = State();
    for (int round = 0; round < MostSettleRounds; ++round) {
        if (state.inputDepth > 0 || state.modalDepth > 0) {
            return;
        }
        while (!state.graveyard.empty()) {
            // Destructors may delete more; those go into the next batch.
            auto batch = std::move(state.graveyard);
            state.graveyard.clear();
            while (!batch.empty()) {
                // Taken one by one, so that what was buried last is destroyed first; clearing a
                // vector promises no order.
                batch.pop_back();
            }
        }
        GUI::ApplicationC* application = state.application.get();
        if (application == nullptr) {
            state.shuttingDown = false;
            return;
        }
        if (state.active != nullptr) {
            ShowChosenPage(*state.active);
        } else if (application->m_controllers.empty()) {
            application->CloseApplication(GUI::ApplicationC::Cancelled);
        } else {
            // Nothing on the screen: the application starts over with its first controller.
            Activate(FirstOf(*application));
        }
        // Showing a page may have buried something or closed the controller; another round then
        // follows.
        if (state.graveyard.empty() && state.active != nullptr) {
            return;
        }
    }
}

} // namespace HOST::Gui
