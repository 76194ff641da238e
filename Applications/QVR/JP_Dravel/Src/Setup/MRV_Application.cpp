/*
 * Sets up the application with its models and first controllers, resets it to the begin panel and
 * records how a station ended. The configuration and observation models are created once and
 * outlast a reset, which replaces controllers only.
 */
#include "MRV_Application.h"

#include "GEO_Dates.h"
#include "HFX_Jobs.h"
#include "MRV_Archive.h"
#include "MRV_BeginPanel.h"
#include "MRV_JobRecords.h"
#include "MRV_Screens.h"
#include "MRV_Texts.h"

namespace MRV {

SetsApplicationC::SetsApplicationC() {
    SetApplicationId(ApplicationId);
    // Both models are counted: the handlers that take them below keep them for the whole run.
    const UTL::RefPtrC<ConfigModelC> configuration(new ConfigModelC());
    const UTL::RefPtrC<SetsModelC> model(new SetsModelC(configuration.Get()));
    Verify(SetModel(model.Get()), "GUI::ModelHandlerC::SetModel(pModel)");
    // The configuration controller comes first: its constructor loads the settings into the
    // configuration that the observation model already refers to.
    AddController(Controller::Archive, std::make_unique<ArchiveControllerC>(configuration.Get()));
    AddController(Controller::BeginPanel, std::make_unique<MRVBeginPanelControllerC>(this, model.Get()), true);
}

SetsApplicationC::~SetsApplicationC() = default;

SetsModelC* SetsApplicationC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "0 != poSetsModel"); }

bool SetsApplicationC::ConfirmClose(bool /*ask*/) { return ConfirmEnd(); }

void SetsApplicationC::StoreEndTimeInSettingDB() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || model->GetFirst()) {
        return;
    }
    model->SetEndTime(GUI::GetCurrentDateTime());
    WriteSettings(model->GetDbApplicationRef(),
                  [&](DbMRVApplSettingAccessorC& settings) { settings.SetEndTime(model->GetEndTime()); });
}

void SetsApplicationC::DestroyAllControllers_() {
    SetsModelC* model = GetSetsModel();
    // The loop starts above Controller::Archive, so the configuration controller stays. It runs
    // through every number up to Last, whether or not a controller is there at the time.
    for (int id = Controller::BeginPanel; id <= Controller::Last; ++id) {
        DeleteController(id);
    }
    // The new panel gets the same model as before, with whatever that holds.
    AddController(Controller::BeginPanel, std::make_unique<MRVBeginPanelControllerC>(this, model));
    SetActiveController(Controller::BeginPanel);
}

void SetsApplicationC::WriteLogFile() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    HFX::JobDatabaseC job;
    ODM::DbDatabaseC* database = job.Open();
    // When the job can't be opened, nothing is logged.
    if (database != nullptr) {
        model->GetConfigModel()->CreateLogFile(database, model->GetDbApplicationRef());
    }
}

} // namespace MRV
