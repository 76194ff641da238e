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
    const auto* model = dynamic_cast<SetsModelC*>(GetModel());
    const bool discards = model != nullptr && model->GetDistMeas() == DistMeasureT::RLSetRun;
    if (!discards || Ask(Text::DiscardUnfinished) == GUI::Answer::Yes) {
        m_controller->CloseController(Exit::Backward);
    }
    return false;
}

} // namespace MRV
