#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

namespace BSS::TSK {

class MsgObjectI {
public:
    virtual ~MsgObjectI();
};

} // namespace BSS::TSK

namespace GUI {
class CtrlConnectionC;
}

namespace OBS {

using MessageT = boost::shared_ptr<BSS::TSK::MsgObjectI>;
class CommandC;

/// One member callback of a CommandC, in one of two slots.
struct Param0T {
    void (CommandC::*plain)(int, int) = nullptr;
    void (CommandC::*withMessage)(int, int, const MessageT&) = nullptr;
};

/// Base of every class that has its member functions called back.
class CommandC {
public:
    virtual ~CommandC();

    /// Calls the plain slot when it is set, else the message slot, else nothing.
    virtual void execute(Param0T callback, int a, int b, const MessageT& message);

protected:
    template <class T>
    static Param0T methodToParam(void (T::*method)(int, int)) {
        return {static_cast<decltype(Param0T::plain)>(method), nullptr};
    }
    template <class T>
    static Param0T methodToParamSp(void (T::*method)(int, int, const MessageT&)) {
        return {nullptr, static_cast<decltype(Param0T::withMessage)>(method)};
    }
};

/// Something to listen to. Subjects and connections may be destroyed in any order, also during a notification.
class SubjectC {
public:
    SubjectC();
    /// The kind and flags of a subject are the field software's; this host has one kind and tells every listener.
    SubjectC(int /*kind*/, int /*flags*/) : SubjectC() {}
    explicit SubjectC(int /*kind*/) : SubjectC() {}
    SubjectC(const SubjectC&) = delete;
    SubjectC& operator=(const SubjectC&) = delete;
    ~SubjectC();

    /// Calls the connections at once, in the order they were attached.
    void Notify(int event, int parameter = 0, const MessageT& message = {});

private:
    friend class GUI::CtrlConnectionC;
    struct ListenerT;
    using ListenersT = std::vector<std::shared_ptr<ListenerT>>;

    std::shared_ptr<ListenersT> m_listeners;
};

} // namespace OBS

namespace GUI {

/// Carries the notifications of any number of subjects to one callback, which gets the event and its parameter.
class CtrlConnectionC {
public:
    CtrlConnectionC(OBS::CommandC* owner, OBS::Param0T callback);
    explicit CtrlConnectionC(boost::function<void(int, int)> callback);
    CtrlConnectionC(const CtrlConnectionC&) = delete;
    CtrlConnectionC& operator=(const CtrlConnectionC&) = delete;
    ~CtrlConnectionC();

    /// Attaching to the same subject twice changes nothing.
    void Attach(OBS::SubjectC* subject);
    /// Lets go of every subject.
    void Detach();

private:
    std::shared_ptr<OBS::SubjectC::ListenerT> m_listener;
    std::vector<std::weak_ptr<OBS::SubjectC::ListenersT>> m_subjects;
};

} // namespace GUI
