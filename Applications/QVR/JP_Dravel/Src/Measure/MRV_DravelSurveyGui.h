#pragma once

#include "MRV_SurveyGui.h"

namespace MRV {

/// What the screen of the radial shots announces on its screen subject.
namespace ScreenEvent {
enum : int { Quit = 1 };
}

/// The target page of the radial shots: the detail point's identifier, its target height and code.
class DravelSurveyDialogC : public SurveyPageC {
public:
    DravelSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);
};

/// The screen of the radial shots. Esc is announced as ScreenEvent::Quit on the screen subject, for the controller
/// to leave on.
class MRVDravelSurveyDialogC : public SurveyScreenC {
public:
    MRVDravelSurveyDialogC(SetsModelC* model, GUI::ControllerC* controller);

    bool OnDialogKey(int key) override;
    std::unique_ptr<SurveyDialogC> CreateSurveyPage() const override;

    DravelSurveyDialogC* GetTargetPage() const { return static_cast<DravelSurveyDialogC*>(GetSurveyPage()); }

protected:
    /// The keys are relabelled on the target tab, and on a change of tab once the screen is shown: coming back from a
    /// side page or the map settings, the controller labels them itself.
    bool RelabelsOn(int page, int previous) const override;
};

} // namespace MRV
