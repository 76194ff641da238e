#pragma once

#include "MRV_SurveyGui.h"

namespace MRV {

/// The target page of a half-set distance run or an RL-set run: each new target is entered here.
class HalfSurveyDialogC : public SurveyPageC {
public:
    HalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);
};

/// The screen of the runs. Esc, once the observer has agreed, leaves the run with Exit::Backward: a half-set run keeps
/// the observations it stored, an RL-set run gives its up, and so does a half-set run without a target.
class MRVHalfSurveyDialogC : public SurveyScreenC {
public:
    MRVHalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);

    HalfSurveyDialogC* GetTargetPage() const { return static_cast<HalfSurveyDialogC*>(GetSurveyPage()); }
};

} // namespace MRV
