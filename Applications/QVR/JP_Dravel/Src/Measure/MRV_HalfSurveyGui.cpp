#include "MRV_HalfSurveyGui.h"

#include "MRV_Screens.h"

namespace MRV {

// Either run asks before Esc leaves it: an RL set is given up unless whole, and a half-set run loses the target not yet
// stored.
HalfSurveyDialogC::HalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyPageC(model, controller,
                  {.title = Text::SurveyTitle, .pointList = false, .keepsEntries = true, .asksBeforeLeaving = true}) {}

MRVHalfSurveyDialogC::MRVHalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyScreenC(model, controller, std::make_unique<HalfSurveyDialogC>(model, controller)) {}

} // namespace MRV
