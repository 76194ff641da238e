/*
 * Two text-only dialogs of a survey: one shows fixed lines about an aiming error, the other a line
 * with the number of measured sets, which it rewrites at each activation before the base class is
 * activated.
 */
#include "MRV_ZltErrorGui.h"

#include "MRV_Screens.h"

#include <array>

namespace MRV {
namespace {

constexpr std::array AimingErrorLines = {Text::AimingError1, Text::AimingError2, Text::AimingError3,
                                         Text::AimingError4};

} // namespace

ZltErrorDialogC::ZltErrorDialogC(SetsModelC* model) {
    SetModel(model);
    SetTitle(Text::SurveyTitle);
    for (const Text line : AimingErrorLines) {
        AddText(*this, line);
    }
}

MessageDialogC::MessageDialogC(SetsModelC* model) {
    SetModel(model);
    // Starts empty; the pointer is kept so that OnDialogActivated can fill the line.
    m_line = AddText(*this, {});
}

SetsModelC* MessageDialogC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void MessageDialogC::OnDialogActivated() {
    const SetsModelC* model = GetSetsModel();
    // Without a model the line reports 0 sets.
    const int measured = model != nullptr ? model->GetMeasuredSetNb() : 0;
    m_line->SetText(StringC::Format(L"         %s%s%s", StringC(Text::SetsMeasuredBefore),
                                    StringC::Format(L"%d", measured), StringC(Text::SetsMeasuredAfter)));
    StandardDialogC::OnDialogActivated();
}

} // namespace MRV
