#pragma once

#include "MRV_SurveyGui.h"

namespace MRV {

/// The target page of the walk of the sets. Esc asks before the unfinished set is given up.
class ReMeasSurveyDialogC : public SurveyPageC {
public:
    ReMeasSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);
};

/// The screen of the walk of the sets.
class MRVReSurveyDialogC : public SurveyScreenC {
public:
    MRVReSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);

    ReMeasSurveyDialogC* GetTargetPage() const { return static_cast<ReMeasSurveyDialogC*>(GetSurveyPage()); }
};

} // namespace MRV
