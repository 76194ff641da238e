/*
 * Keeps an application's controllers and a controller's pages by id, and leaves what concerns the
 * screen to FrameC. An application owns its controllers; FrameC's state merely points to the
 * active one, so that pointer has to be cleared when the controller goes. A page chosen while its
 * controller is inactive is remembered and shown on activation.
 */
#include "GUI_Controller.h"

#include "Gui/Active.h"
#include "Gui/Frame.h"

using HOST::Gui::FrameC;

namespace GUI {

AppBaseC::~AppBaseC() {
    // One at a time, the latest first: a controller's destructor may still delete others of this list.
    while (!m_controllers.empty()) {
        // The entry leaves the map before its controller is destroyed, so a destructor that calls
        // DeleteController works on an intact map.
        auto last = m_controllers.extract(std::prev(m_controllers.end()));
        last.mapped().reset();
    }
}

bool AppBaseC::AddController(int id, std::unique_ptr<ControllerC> controller, bool first) {
    // The controller is handed over in any case: one that is refused is destroyed on return, and
    // the one already under that id stays.
    if (controller == nullptr || m_controllers.contains(id)) {
        return false;
    }
    controller->m_owner = this;
    controller->m_id = id;
    m_controllers.emplace(id, std::move(controller));
    if (first) {
        m_first = id;
    }
    return true;
}

ControllerC* AppBaseC::GetController(int id) const {
    const auto found = m_controllers.find(id);
    return found != m_controllers.end() ? found->second.get() : nullptr;
}

void AppBaseC::DeleteController(int id) {
    const auto found = m_controllers.find(id);
    if (found == m_controllers.end()) {
        return;
    }
    // Out of the map before FrameC hears of it, so GetController no longer finds it while Discard
    // runs.
    std::unique_ptr<ControllerC> controller = std::move(found->second);
    m_controllers.erase(found);
    if (m_first == id) {
        m_first.reset();
    }
    FrameC::Discard(*controller);
    // Ownership passes on to Bury; Discard had to come first, while the reference was still valid.
    FrameC::Bury(std::move(controller));
}

void AppBaseC::SetActiveController(int id) {
    if (ControllerC* controller = GetController(id)) {
        FrameC::Activate(*controller);
    }
}

ControllerC::ControllerC() = default;

ControllerC::~ControllerC() {
    // Otherwise GetActiveController would hand out a pointer to a destroyed controller.
    if (FrameC::State().active == this) {
        FrameC::State().active = nullptr;
    }
}

void ControllerC::Adopt(int id, std::unique_ptr<DialogC> page) {
    if (page != nullptr) {
        FrameC::Adopt(*this, id, std::move(page));
    }
}

DialogC* ControllerC::GetDialog(int id) const {
    const auto found = m_pages.find(id);
    return found != m_pages.end() ? found->second.get() : nullptr;
}

void ControllerC::DeleteDialog(int id) { FrameC::DeletePage(*this, id); }

void ControllerC::SetActiveDialog(int id) {
    if (!m_pages.contains(id)) {
        return;
    }
    // An inactive controller must not draw over the active one, so its choice waits in
    // m_chosenPage until OnActivate.
    if (FrameC::State().active == this) {
        FrameC::ShowPage(*this, id);
    } else {
        m_chosenPage = id;
    }
}

int ControllerC::GetActiveDialogId() const {
    // The chosen page may have been deleted since, or none chosen yet; the first page in the map
    // then stands in.
    if (m_pages.contains(m_chosenPage)) {
        return m_chosenPage;
    }
    return m_pages.empty() ? NoDialog : m_pages.begin()->first;
}

void ControllerC::CloseController(int exitCode) { FrameC::Close(*this, exitCode); }

bool ControllerC::AddGuardController(int /*id*/, std::unique_ptr<ControllerC> guard) {
    if (guard == nullptr) {
        return false;
    }
    // The id is ignored and there is room for one guard, so a new one replaces the last.
    m_guard = std::move(guard);
    return true;
}

void ControllerC::OnActivate() { FrameC::ShowChosenPage(*this); }

void ControllerC::OnF6Pressed() {
    if (auto* tabbed = dynamic_cast<TabbedDialogC*>(GetActiveDialog());
        tabbed != nullptr && tabbed->GetPageCount() > 1) {
        // Wraps around: with three pages, page 2 leads to 3 % 3 = 0. The count tested above also
        // rules out a division by zero.
        tabbed->SetActivePage((tabbed->GetActivePage() + 1) % tabbed->GetPageCount());
    }
}

void ControllerC::OnSHF6Pressed() { CloseController(HostExit::Quit); }

TabbedControllerC::TabbedControllerC() { AddDialog(0, std::make_unique<TabbedDialogC>()); }

// Null when page 0 has been deleted or is no tabbed page.
TabbedDialogC* TabbedControllerC::GetTabbedDialog() const { return dynamic_cast<TabbedDialogC*>(GetDialog(0)); }

void ApplicationC::CloseApplication(int /*code*/) { FrameC::CloseApplication(*this); }

ModelHandlerC::~ModelHandlerC() = default;

bool ModelHandlerC::SetModel(ModelC* model) {
    // A null model is refused and the earlier one stays set.
    if (model == nullptr) {
        return false;
    }
    m_model = model;
    return true;
}

} // namespace GUI

GUI::ControllerC* HOST::GetActiveController() { return FrameC::State().active; }
