/*
 * Delivers events from a subject to the callbacks attached to it, and defines the reference
 * counting. A CtrlConnectionC wraps its callback in one listener, which Attach adds to a subject's
 * shared list and Detach removes from the lists still alive; Notify calls the listeners it finds
 * there. Connection and subject may be destroyed in either order.
 */
#include "OBS_Observer.h"
#include "UTL_RefCounter.h"

#include <algorithm>

BSS::TSK::MsgObjectI::~MsgObjectI() = default;

UTL::RefCounterC::~RefCounterC() = default;

void UTL::RefCounterC::AddRef() { ++m_count; }

void UTL::RefCounterC::Release() {
    if (--m_count == 0) {
        delete this;
    }
}

namespace OBS {

CommandC::~CommandC() = default;

void CommandC::execute(Param0T callback, int a, int b, const MessageT& message) {
    // The plain form gets the two numbers without the message; with neither pointer set the call
    // does nothing.
    if (callback.plain != nullptr) {
        (this->*callback.plain)(a, b);
    } else if (callback.withMessage != nullptr) {
        (this->*callback.withMessage)(a, b, message);
    }
}

struct SubjectC::ListenerT {
    boost::function<void(int, int, const MessageT&)> call;
};

SubjectC::SubjectC() : m_listeners(std::make_shared<ListenersT>()) {}

// Emptied, not just let go: a Notify under way still holds the list and must find no listener left
// in it.
SubjectC::~SubjectC() { m_listeners->clear(); }

void SubjectC::Notify(int event, int parameter, const MessageT& message) {
    // A callback may detach other listeners, or destroy this subject.
    const std::shared_ptr<ListenersT> attached = m_listeners;
    // Runs over a copy, so changes to the list cannot upset the loop, and looks each listener up
    // in the live list: if A detaches B, B is skipped, while one attached meanwhile waits for the
    // next event.
    for (const auto& listener : ListenersT(*attached)) {
        if (std::find(attached->begin(), attached->end(), listener) != attached->end()) {
            listener->call(event, parameter, message);
        }
    }
}

} // namespace OBS

namespace GUI {

CtrlConnectionC::CtrlConnectionC(OBS::CommandC* owner, OBS::Param0T callback)
    : m_listener(std::make_shared<OBS::SubjectC::ListenerT>()) {
    // Captures a bare pointer, so the owner must still exist whenever an attached subject
    // notifies.
    m_listener->call = [owner, callback](int event, int parameter, const OBS::MessageT& message) {
        owner->execute(callback, event, parameter, message);
    };
}

CtrlConnectionC::CtrlConnectionC(boost::function<void(int, int)> callback)
    : m_listener(std::make_shared<OBS::SubjectC::ListenerT>()) {
    m_listener->call = [callback = std::move(callback)](int event, int parameter, const OBS::MessageT& /*message*/) {
        callback(event, parameter);
    };
}

CtrlConnectionC::~CtrlConnectionC() { Detach(); }

void CtrlConnectionC::Attach(OBS::SubjectC* subject) {
    auto& listeners = *subject->m_listeners;
    if (std::find(listeners.begin(), listeners.end(), m_listener) == listeners.end()) {
        listeners.push_back(m_listener);
        // Drops subjects that are gone, or a long-lived connection would collect their dead
        // entries.
        std::erase_if(m_subjects, [](const auto& earlier) { return earlier.expired(); });
        m_subjects.push_back(subject->m_listeners);
    }
}

void CtrlConnectionC::Detach() {
    for (const auto& subject : m_subjects) {
        if (const auto listeners = subject.lock()) {
            std::erase(*listeners, m_listener);
        }
    }
    m_subjects.clear();
}

} // namespace GUI
