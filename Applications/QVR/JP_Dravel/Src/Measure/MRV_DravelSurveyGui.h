#pragma once

#include "MRV_SurveyGui.h"

namespace MRV {

/// The target page of the radial shots: the detail point's identifier, its target height and code.
class DravelSurveyDialogC : public SurveyPageC {
public:
    DravelSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);
};

/// The screen of the radial shots. Esc leaves them with Exit::Backward.
class MRVDravelSurveyDialogC : public SurveyScreenC {
public:
    MRVDravelSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);

    bool OnDialogKey(int key) override;
    std::unique_ptr<SurveyDialogC> CreateSurveyPage() const override;

    DravelSurveyDialogC* GetTargetPage() const { return static_cast<DravelSurveyDialogC*>(GetSurveyPage()); }

private:
    GUI::ControllerC* m_controller = nullptr;
};

} // namespace MRV
