#pragma once

#include "GUI_Controller.h"

#include <map>
#include <memory>

namespace UTL {

/// Says whether a command may run now.
class ExecuteTesterI {
public:
    virtual ~ExecuteTesterI();

    virtual bool Test() const = 0;
    void SetCommandId(int /*id*/) {}
    void SetFlag(bool /*flag*/) {}
};

class CommandI {
public:
    virtual ~CommandI();

    virtual bool Execute() = 0;
    virtual bool CanExecute() const = 0;
    virtual std::unique_ptr<ExecuteTesterI> CreateExecuteTester() const = 0;
};

} // namespace UTL

namespace GUI {

/// Held while a command works on the screen. The host has one thread, so there is nothing to wait for.
class GuiLockC {
public:
    GuiLockC();
};

/// The running field software, as far as a command needs it.
class FrameworkI {
public:
    virtual ~FrameworkI();

    /// Shows the application's first controller.
    virtual void StartApplication(std::unique_ptr<ApplicationC> application) = 0;
};

} // namespace GUI

namespace HFX {

/// Passes while no application is open.
class DefaultExecuteTesterC : public UTL::ExecuteTesterI {
public:
    bool Test() const override;
};

/// The results of RunApplication.
enum : int { ApplicationStarted = 0, ApplicationRefused = 1 };

/// Starts the application unless the tester objects, and returns at once: the rest happens in callbacks.
int RunApplication(std::unique_ptr<GUI::ApplicationC> application, std::unique_ptr<UTL::ExecuteTesterI> tester, int id,
                   int a, int b);

class AppLoadSyncHandlerC {
public:
    /// None when no application can be started now.
    static GUI::FrameworkI* GetHost(int id);
};

class CommandFactoryC {
public:
    /// The menu shows text 2 of the table `textId` as the command's name.
    CommandFactoryC(int commandId, int textId) : m_commandId(commandId), m_textId(textId) {}
    CommandFactoryC(const CommandFactoryC&) = delete;
    CommandFactoryC& operator=(const CommandFactoryC&) = delete;
    virtual ~CommandFactoryC();

    bool IsRegistered() const;
    StringC GetTitle() const;

    virtual std::unique_ptr<UTL::CommandI> CreateCommand() const = 0;
    virtual bool CanExecute() const = 0;
    virtual bool CanExecuteWithFlag() const = 0;

private:
    /// The token of the application's name in its text table.
    static constexpr int NameToken = 2;

    int m_commandId;
    int m_textId;
};

class CommandRegistryC {
public:
    static CommandRegistryC& Instance();

    /// The factory stays its plug-in's, which must unregister it before it is unloaded.
    void Register(int id, CommandFactoryC* factory);
    void Unregister(int id);
    const std::map<int, CommandFactoryC*>& GetFactories() const { return m_factories; }

private:
    std::map<int, CommandFactoryC*> m_factories;
};

template <class Application, int Id, class Tester = DefaultExecuteTesterC>
class ApplicationCommandC : public UTL::CommandI, public AppLoadSyncHandlerC {
public:
    bool Execute() override {
        const GUI::GuiLockC lock;
        auto application = std::make_unique<Application>();
        application->SetModuleId(Id);
        GUI::FrameworkI* host = GetHost(Id);
        if (host == nullptr) {
            return false;
        }
        host->StartApplication(std::move(application));
        return true;
    }
    bool CanExecute() const override { return CreateExecuteTester()->Test(); }
    std::unique_ptr<UTL::ExecuteTesterI> CreateExecuteTester() const override {
        const GUI::GuiLockC lock;
        auto tester = std::make_unique<Tester>();
        tester->SetCommandId(Id);
        return tester;
    }
};

/// A plug-in has one static object of this class: its command is registered from loading to unloading.
template <class Application, int Id, class Tester = DefaultExecuteTesterC>
class ApplicationCommandFactoryC : public CommandFactoryC {
public:
    ApplicationCommandFactoryC() : CommandFactoryC(Id, Id) { CommandRegistryC::Instance().Register(Id, this); }
    ~ApplicationCommandFactoryC() override {
        if (IsRegistered()) {
            CommandRegistryC::Instance().Unregister(Id);
        }
    }

    std::unique_ptr<UTL::CommandI> CreateCommand() const override {
        return std::make_unique<ApplicationCommandC<Application, Id, Tester>>();
    }
    bool CanExecute() const override { return CreateCommand()->CanExecute(); }
    bool CanExecuteWithFlag() const override {
        const auto tester = CreateCommand()->CreateExecuteTester();
        tester->SetFlag(true);
        return tester->Test();
    }
};

} // namespace HFX

/// Marks a plug-in's start function, `int StartNNN(int, int)`: the one name that its library exports.
#ifdef _WIN32
#define HFX_START_FUNCTION extern "C" __declspec(dllexport)
#else
#define HFX_START_FUNCTION extern "C" __attribute__((visibility("default")))
#endif
