#pragma once

#include "GUI_Dialogs.h"
#include "GUI_Keys.h"
#include "GUI_Model.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace GUI {

class ControllerC;

/// The exit codes that the host itself closes a controller with.
namespace HostExit {
enum : int {
    Accepted = 1,  ///< the configuration controller is done
    Left = 2,      ///< Esc on the main page
    Quit = 3,      ///< SHIFT+F6
    ShutDown = 44, ///< the application ends around the controller; its owner is not told
};
}

namespace PageEvent {
enum : int { Finished = 1, Left = 2 };
}

/// What owns controllers: an application, or a controller with sub-controllers.
class AppBaseC {
public:
    virtual ~AppBaseC();

    /// False when the id is taken or the controller null. An application starts with the controller that was added as
    /// `first`, else with the one of the lowest id.
    bool AddController(int id, std::unique_ptr<ControllerC> controller, bool first = false);
    ControllerC* GetController(int id) const;
    /// An id that is not registered is passed over, here and in SetActiveController.
    void DeleteController(int id);
    /// Shows the controller and runs its OnActivate. It resumes on its last page.
    void SetActiveController(int id);

    /// After the controller's OnClose. When this shows nothing (no controller, and no page of its own), an owner that
    /// is a controller is activated again, and under an application the closed controller is.
    virtual void OnActiveControllerClosed(int /*id*/, int /*exitCode*/) {}

    void SetModuleId(int /*id*/) {}

private:
    friend class HOST::Gui::FrameC;

    std::map<int, std::unique_ptr<ControllerC>> m_controllers;
    std::optional<int> m_first;
};

/// One step of an application, with its pages. The page with the lowest id is its main page, and is shown unless
/// another was chosen.
class ControllerC : public AppBaseC, public ModelHandlerC, public FunctionKeyEventI {
public:
    static constexpr int NoDialog = -1;

    /// The owner is whoever adds the controller.
    ControllerC();
    ~ControllerC() override;

    /// Returns the page, which the controller now owns. It takes the place of a page with the same id.
    template <class Page>
    Page* AddDialog(int id, std::unique_ptr<Page> page) {
        Page* added = page.get();
        Adopt(id, std::move(page));
        return added;
    }
    DialogC* GetDialog(int id) const;
    void DeleteDialog(int id);
    /// Shows the page, without an event and without activating the controller anew. While the controller is not on the
    /// screen this only chooses the page. A page that is already shown stays as it is.
    void SetActiveDialog(int id);
    int GetActiveDialogId() const;
    DialogC* GetActiveDialog() const { return GetDialog(GetActiveDialogId()); }

    /// Closes the shown page, runs OnClose and tells the owner, all before it returns. Does nothing on a controller
    /// that is not active, so closing twice is harmless; an owner may close too while it is told that its
    /// sub-controller closed.
    void CloseController(int exitCode);

    /// The guard stands before every measurement. The simulated instrument is always fit to measure, so it is only
    /// kept.
    bool AddGuardController(int id, std::unique_ptr<ControllerC> guard);

    /// After the page has closed. When this neither closes the controller nor shows anything, the host goes back from a
    /// side page to the page before it, and closes the controller with HostExit::Left from its main page.
    virtual void OnDialogEvent(int /*pageId*/, int /*event*/) {}
    /// Here: shows the page. When an override has shown nothing, the host does so afterwards.
    virtual void OnActivate();
    virtual void OnClose(int /*exitCode*/) {}
    /// Asked before each function key, with whether the instrument is at work. False swallows the key.
    virtual bool ForwardToMeasurement(bool /*busy*/, Key /*key*/) { return true; }

    /// Shows the next tab.
    void OnF6Pressed() override;
    /// Closes with HostExit::Quit.
    void OnSHF6Pressed() override;

private:
    friend class AppBaseC;
    friend class HOST::Gui::FrameC;

    void Adopt(int id, std::unique_ptr<DialogC> page);

    AppBaseC* m_owner = nullptr;
    int m_id = 0;
    bool m_deleted = false;
    std::map<int, std::unique_ptr<DialogC>> m_pages;
    int m_chosenPage = NoDialog;
    bool m_pageShown = false;
    /// The pages in the order they were shown, each once: Esc on a side page goes back along it.
    std::vector<int> m_trail;
    std::unique_ptr<ControllerC> m_guard;
};

/// A controller whose one page is a tabbed page.
class TabbedControllerC : public ControllerC {
public:
    TabbedControllerC();

    TabbedDialogC* GetTabbedDialog() const;
    /// For the first tab shown at each activation, and for every change.
    virtual void OnTabChanged(int /*tab*/) {}
};

class ApplicationC : public AppBaseC, public FunctionKeyEventI, public ModelHandlerC {
public:
    /// The codes of CloseApplication.
    enum : int { Cancelled = -1, Done = 1 };

    void SetApplicationId(int id) { m_applicationId = id; }
    int GetApplicationId() const { return m_applicationId; }

    virtual bool ConfirmClose(bool /*ask*/) { return true; }
    /// Ends the application without asking. The host destroys it when the event has unwound: first the derived class,
    /// then the controllers.
    void CloseApplication(int code);

private:
    friend class HOST::Gui::FrameC;

    int m_applicationId = 0;
    bool m_closing = false;
};

} // namespace GUI
