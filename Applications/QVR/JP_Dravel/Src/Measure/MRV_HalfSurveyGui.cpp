#include "MRV_HalfSurveyGui.h"

#include "MRV_Screens.h"

namespace MRV {

HalfSurveyDialogC::HalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyPageC(model, controller,
                  {.title = Text::SurveyTitle, .pointList = false, .keepsEntries = true, .asksBeforeLeaving = false}) {}

MRVHalfSurveyDialogC::MRVHalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyScreenC(model, controller, std::make_unique<HalfSurveyDialogC>(model, controller)),
      m_controller(controller) {}

bool MRVHalfSurveyDialogC::OnDialogKey(int key) {
    if (key != GUI::QuitKey) {
        return SurveyScreenC::OnDialogKey(key);
    }
    // Either run asks: an RL set is given up unless whole, and a half-set run loses the target not yet stored.
    if (Ask(Text::DiscardUnfinished) == GUI::Answer::Yes) {
        m_controller->CloseController(Exit::Backward);
    }
    return false;
}

} // namespace MRV
