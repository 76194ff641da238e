#include "HFX_Commands.h"

#include "Gui/Screen.h"

UTL::ExecuteTesterI::~ExecuteTesterI() = default;

UTL::CommandI::~CommandI() = default;

namespace GUI {

GuiLockC::GuiLockC() = default;

FrameworkI::~FrameworkI() = default;

} // namespace GUI

namespace HFX {

namespace {

/// The field software as a command sees it: it starts applications on the screen.
class HostFrameworkC : public GUI::FrameworkI {
public:
    void StartApplication(std::unique_ptr<GUI::ApplicationC> application) override {
        HOST::Screen::StartApplication(std::move(application));
    }
};

} // namespace

bool DefaultExecuteTesterC::Test() const { return !HOST::Screen::IsApplicationOpen(); }

int RunApplication(std::unique_ptr<GUI::ApplicationC> application, std::unique_ptr<UTL::ExecuteTesterI> tester, int id,
                   int /*a*/, int /*b*/) {
    if (application == nullptr || (tester != nullptr && !tester->Test())) {
        return ApplicationRefused;
    }
    if (application->GetApplicationId() == 0) {
        application->SetApplicationId(id);
    }
    return HOST::Screen::StartApplication(std::move(application)) ? ApplicationStarted : ApplicationRefused;
}

GUI::FrameworkI* AppLoadSyncHandlerC::GetHost(int /*id*/) {
    static HostFrameworkC host;
    return HOST::Screen::IsApplicationOpen() ? nullptr : &host;
}

CommandFactoryC::~CommandFactoryC() {
    // A factory that its plug-in forgot to unregister must not stay in the menu.
    if (IsRegistered()) {
        CommandRegistryC::Instance().Unregister(m_commandId);
    }
}

bool CommandFactoryC::IsRegistered() const {
    const auto& factories = CommandRegistryC::Instance().GetFactories();
    const auto found = factories.find(m_commandId);
    return found != factories.end() && found->second == this;
}

StringC CommandFactoryC::GetTitle() const { return {m_textId, NameToken}; }

CommandRegistryC& CommandRegistryC::Instance() {
    // Never destroyed: the factories of plug-ins unregister themselves when they are unloaded, which may be at exit.
    static auto* const registry = new CommandRegistryC;
    return *registry;
}

void CommandRegistryC::Register(int id, CommandFactoryC* factory) {
    if (factory != nullptr) {
        m_factories[id] = factory;
    }
}

void CommandRegistryC::Unregister(int id) { m_factories.erase(id); }

} // namespace HFX
