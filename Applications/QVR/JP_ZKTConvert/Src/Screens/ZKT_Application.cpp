/*
 * Joins the parts of the plug-in and starts it: the application makes one configuration model,
 * gives the same object to itself and to the export controller, and closes when that controller
 * closes.
 */
#include "ZKT_Application.h"

#include "HFX_Commands.h"
#include "UTL_Diagnostics.h"
#include "ZKT_ConfigModel.h"
#include "ZKT_DataExport.h"
#include "ZKT_Texts.h"

namespace ZKT {

ZKTConvertApplicationC::ZKTConvertApplicationC() {
    // This reference ends with the constructor; from then on the host's references keep the model
    // alive.
    const UTL::RefPtrC<ConfigModelC> config(new ConfigModelC);
    SetModel(config.Get());
    if (!AddController(ExportController, std::make_unique<DataExportControllerC>(config.Get()), true)) {
        AssertionFailed("AddController( ZKT_DataExport, new ZKT::DataExportControllerC(this , pConfModel) )");
    }
    SetApplicationId(ApplicationId);
}

ZKTConvertApplicationC::~ZKTConvertApplicationC() = default;

// The application ends as Cancelled whatever the controller's exit code.
void ZKTConvertApplicationC::OnActiveControllerClosed(int /*id*/, int /*exitCode*/) { CloseApplication(Cancelled); }

namespace {

/// Registers the export command from loading to unloading.
const HFX::ApplicationCommandFactoryC<ZKTConvertApplicationC, ApplicationId> Factory;

} // namespace

} // namespace ZKT

HFX_START_FUNCTION int Start14058(int a, int b) {
    return HFX::RunApplication(std::make_unique<ZKT::ZKTConvertApplicationC>(),
                               std::make_unique<HFX::DefaultExecuteTesterC>(), ZKT::ApplicationId, a, b);
}
