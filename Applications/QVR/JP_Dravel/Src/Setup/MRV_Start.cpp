// The plug-in's entry points: the start function, and the command that is registered while the library is loaded.

#include "HFX_Commands.h"
#include "MRV_Application.h"
#include "MRV_Texts.h"

namespace {

using CommandFactoryT = HFX::ApplicationCommandFactoryC<MRV::SetsApplicationC, MRV::ApplicationId>;

const CommandFactoryT CommandFactory;

} // namespace

HFX_START_FUNCTION int Start17387(int a, int b) {
    return HFX::RunApplication(std::make_unique<MRV::SetsApplicationC>(),
                               std::make_unique<HFX::DefaultExecuteTesterC>(), MRV::ApplicationId, a, b);
}
