/*
 * Shows message boxes: Tell and Ask share ShowBox, while ConfirmEnd goes through the host's own
 * message function.
 */
#include "MRV_Texts.h"

namespace MRV {
namespace {

GUI::Answer ShowBox(const StringC& text, GUI::MessageTypeT type, GUI::ButtonsT buttons) {
    GUI::MessageDialogC box;
    box.SetMessageType(type, GUI::MessageNumber::General);
    box.SetMessage(text);
    box.SetType(buttons);
    // The answer is fetched after Execute, and Ask hands it on as it is.
    box.Execute();
    return box.GetResult();
}

} // namespace

void Tell(const StringC& text, GUI::MessageTypeT type) { ShowBox(text, type, GUI::ButtonsT::Ok); }

GUI::Answer Ask(const StringC& text) { return ShowBox(text, GUI::MessageTypeT::Question, GUI::ButtonsT::YesNo); }

bool ConfirmEnd() {
    return HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::Close, Text::EndHere) == GUI::Answer::Yes;
}

} // namespace MRV
