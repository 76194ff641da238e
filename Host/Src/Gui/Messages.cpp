/*
 * Runs message boxes modally and gives short ways to show boxes and status texts. Execute puts the
 * box into FrameC's state, lets the modal loop run and then takes the answer from that state;
 * ShowMessage wraps this in one call.
 */
#include "GUI_Messages.h"

#include "Core/Services.h"
#include "Gui/Frame.h"
#include "UTL_Diagnostics.h"

using HOST::Gui::FrameC;

namespace GUI {

void MessageDialogC::Execute() {
    auto& state = FrameC::State();
    const bool question = m_buttons == ButtonsT::YesNo;
    // A question left unanswered counts as No, a notice as Yes, the one answer a notice can get.
    const Answer unanswered = question ? Answer::No : Answer::Yes;
    if (state.box) {
        // One box at a time: the observer could not answer a second one behind the first.
        AssertionFailed("no message box is open");
        m_result = unanswered;
        return;
    }
    if (state.shuttingDown || !state.modalLoop) {
        m_result = unanswered;
        return;
    }
    state.box = HOST::Screen::BoxT{question, m_text};
    state.answer.reset();
    ++state.modalDepth;
    HOST::ClockC::Instance().Hold(true);
    struct RestoreT {
        FrameC::StateT& state;
        ~RestoreT() {
            state.box.reset();
            // A second box can open when the first is answered but its loop has not returned yet;
            // the clock is let go only when the outermost is done.
            if (--state.modalDepth == 0) {
                HOST::ClockC::Instance().Hold(false);
            }
        }
    } restore{state};
    // Copied, so that the function lives on if SetModalLoop replaces it while it runs.
    const auto loop = state.modalLoop;
    loop();
    m_result = state.answer.value_or(unanswered);
    state.answer.reset();
}

StatusLineC& StatusLineC::Instance() {
    static StatusLineC line;
    return line;
}

} // namespace GUI

namespace HFX {

GUI::Answer ShowMessage(GUI::MessageTypeT type, int number, const StringC& text) {
    GUI::MessageDialogC box;
    box.SetMessageType(type, number);
    box.SetMessage(text);
    box.SetType(type == GUI::MessageTypeT::Question ? GUI::ButtonsT::YesNo : GUI::ButtonsT::Ok);
    box.Execute();
    return box.GetResult();
}

void PostSystemMessage(SystemMessageT /*kind*/, const char* /*key*/, const StringC& text) {
    GUI::StatusLineC::Instance().ShowMessage(text);
}

void MessageC::Show() const { ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::None, StringC(0, m_token)); }

} // namespace HFX
