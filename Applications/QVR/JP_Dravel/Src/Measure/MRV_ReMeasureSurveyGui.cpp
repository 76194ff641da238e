#include "MRV_ReMeasureSurveyGui.h"

#include "MRV_Texts.h"

namespace MRV {

ReMeasSurveyDialogC::ReMeasSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyPageC(model, controller,
                  {.title = Text::SetsTitle, .pointList = false, .keepsEntries = false, .asksBeforeLeaving = true}) {}

MRVReSurveyDialogC::MRVReSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyScreenC(model, controller, std::make_unique<ReMeasSurveyDialogC>(model, controller)) {}

} // namespace MRV
