#pragma once

#include "OBS_Observer.h"

namespace GUI {

/// Notifies its subject from the event loop; never during another callback or while a message box is open.
class TimerC {
public:
    TimerC() = default;
    ~TimerC();

    /// Milliseconds to the first tick and between the later ones. Starting a running timer starts it anew.
    void Start(int first, int period);
    void Stop();
    OBS::SubjectC* GetSubject() { return &m_subject; }

private:
    OBS::SubjectC m_subject;
};

} // namespace GUI
