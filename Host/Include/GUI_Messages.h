#pragma once

#include "UTL_String.h"

namespace GUI {

/// OK on a notice counts as Yes.
enum class Answer { Yes = 4, No = 8 };
enum class MessageTypeT { Plain = 0, Notice = 1, Question = 2 };
enum class ButtonsT { Ok = 2, YesNo = 12 };

/// The numbers that message boxes go by. They are not shown.
namespace MessageNumber {
enum : int { None = 0, General = 68, EmptyPointId = 1001, Close = 5918, DbError = 7777 };
}

/// A modal box. While it is open the plug-in gets no callback, but the observer may aim and change face.
class MessageDialogC {
public:
    void SetMessageType(MessageTypeT /*type*/, int /*number*/) {}
    void SetMessage(const StringC& text) { m_text = text; }
    void SetType(ButtonsT buttons) { m_buttons = buttons; }
    /// Returns when the observer has answered. When the host shuts down, an open question is answered with No.
    void Execute();
    Answer GetResult() const { return m_result; }

private:
    StringC m_text;
    ButtonsT m_buttons = ButtonsT::Ok;
    Answer m_result = Answer::No;
};

class StatusLineC {
public:
    static StatusLineC& Instance();

    /// The text stands until the next one, or until the observer's next key.
    void ShowMessage(const StringC& text) { m_text = text; }
    const StringC& GetText() const { return m_text; }
    /// The screen is drawn from the present state, so there is nothing to do.
    void Refresh() {}

private:
    StringC m_text;
};

} // namespace GUI

namespace HFX {

/// A modal box: with yes and no for the type Question, else with OK.
GUI::Answer ShowMessage(GUI::MessageTypeT type, int number, const StringC& text);

enum class SystemMessageT { Report = 6 };

/// Tells the rest of the field software what happened; the text goes to the status line.
void PostSystemMessage(SystemMessageT kind, const char* key, const StringC& text);

/// A notice with one of the host's own texts.
class MessageC {
public:
    explicit MessageC(int token) : m_token(token) {}
    void Show() const;

private:
    int m_token;
};

} // namespace HFX
