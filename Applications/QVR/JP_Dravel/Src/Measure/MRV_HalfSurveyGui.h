#pragma once

#include "MRV_SurveyGui.h"

namespace MRV {

/// The target page of a half-set distance run or an RL-set run: each new target is entered here.
class HalfSurveyDialogC : public SurveyPageC {
public:
    HalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);
};

/// The screen of the runs. Esc leaves the run with Exit::Backward: a half-set run keeps its observations, an RL-set run
/// gives its up once the observer has agreed.
class MRVHalfSurveyDialogC : public SurveyScreenC {
public:
    MRVHalfSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);

    bool OnDialogKey(int key) override;

    HalfSurveyDialogC* GetTargetPage() const { return static_cast<HalfSurveyDialogC*>(GetSurveyPage()); }

private:
    GUI::ControllerC* m_controller = nullptr;
};

} // namespace MRV
