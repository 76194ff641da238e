#include "MRV_DravelSurveyGui.h"

#include "MRV_Screens.h"

namespace MRV {

DravelSurveyDialogC::DravelSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyPageC(model, controller,
                  {.title = Text::TargetTitle, .pointList = false, .keepsEntries = true, .asksBeforeLeaving = false}) {}

MRVDravelSurveyDialogC::MRVDravelSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyScreenC(model, controller, std::make_unique<DravelSurveyDialogC>(model, controller)) {}

bool MRVDravelSurveyDialogC::OnDialogKey(int key) {
    if (key != GUI::QuitKey) {
        return SurveyScreenC::OnDialogKey(key);
    }
    // Every radial shot is stored as it is taken, so there is nothing to give up on leaving: the host's own handling,
    // not the other surveys' question on their page.
    GUI::TabbedDialogC::OnDialogKey(key); // NOLINT(bugprone-parent-virtual-call)
    GetScreenSubject()->Notify(ScreenEvent::Quit);
    return false;
}

bool MRVDravelSurveyDialogC::RelabelsOn(int page, int previous) const {
    return page == 0 || (page != previous && previous != NoPage);
}

} // namespace MRV
