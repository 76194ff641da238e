/*
 * Simulates measurement programs over time: controllers queue lists of steps, and one runner
 * shared by them works the lists off from a periodic timer. RunProgram and OnMeasEvent queue a
 * program, the tick begins it, and a step is finished once the host's clock reaches its due time.
 * Readings come from the single InstrumentC and go to the owner's survey model, from which
 * RecordWriterC stores them in the job database. The runner calls back into the owner, which may
 * stop or forget its programs within the call, so a generation counter is compared afterwards.
 * Programs go on only while their owner is the active controller.
 */
#include "ATH_AutoHeightMsg.h"
#include "Core/Services.h"
#include "GEO_Angles.h"
#include "GUI_Controller.h"
#include "GUI_Messages.h"
#include "GUI_Timer.h"
#include "Gui/Active.h"
#include "HFX_Jobs.h"
#include "Instrument/Instrument.h"
#include "RMZ_Measurement.h"
#include "Store/Job.h"
#include "UTL_Diagnostics.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <deque>
#include <random>

using HOST::Instrument::CirclesT;
using HOST::Instrument::InstrumentC;

namespace RMZ {

// The model may be null, and the methods that use it check for that.
struct MeasurementC::PartT {
    UTL::RefPtrC<SurveyModelC> model;
    RecordWriterC writer;
};

namespace {

constexpr int TickPeriod = 100;
/// At most this many steps run in one tick, so that a program of bookkeeping steps cannot hold the event loop.
constexpr int StepsPerTick = 16;

// Bookkeeping steps are due at once, show no state to the owner and give it no step result.
bool IsBookkeeping(Step step) { return step == Step::ClearDistance || step == Step::NextPointId; }
bool IsTurn(Step step) { return step == Step::FaceI || step == Step::FaceII || step == Step::ChangeFace; }

// The cast gives null also for an active controller of another type, and a tick then drops all
// programs.
MeasurementC* GetActiveMeasurement() { return dynamic_cast<MeasurementC*>(HOST::GetActiveController()); }

StringC AngleText(double radians) {
    GUI::NumberValueC angle(GUI::LineKindT::Angle);
    angle.SetValue(radians);
    return angle.GetText();
}

const wchar_t* FaceText(FaceT face) { return face == FaceT::FaceI ? L"I" : L"II"; }

/// The identifier with the number it ends in counted up, keeping its width: P9 gives P10, A009 gives A010.
StringC CountUp(const StringC& id) {
    std::wstring text = id.GetWide();
    std::size_t digit = text.size();
    // Stops at the first digit of the number at the end; digits further forward, as in A1B7, stay
    // untouched.
    while (digit > 0 && std::iswdigit(text[digit - 1]) != 0) {
        --digit;
    }
    // Without a number at the end the identifier stays as it is, so counting up then yields the
    // same point again.
    if (digit == text.size()) {
        return id;
    }
    std::size_t i = text.size();
    // Trailing nines turn to zero and carry to the left. A199 becomes A100 here, and the 1 is then
    // raised to give A200.
    while (i > digit && text[i - 1] == L'9') {
        text[--i] = L'0';
    }
    // The number was all nines and needs another digit: A99 is A00 by now and becomes A100.
    if (i == digit) {
        text.insert(digit, 1, L'1');
    } else {
        ++text[i - 1];
    }
    return text;
}

class GuardControllerC : public GUI::ControllerC {};

} // namespace

/// Runs the programs of all measurement parts, one at a time, from the ticks of the host's clock.
class ProgramRunnerC {
public:
    /// Never destroyed: a controller may let go of its programs while the host exits.
    static ProgramRunnerC& Get() {
        static ProgramRunnerC* const runner = new ProgramRunnerC;
        return *runner;
    }

    void Start() { m_timer.Start(TickPeriod, TickPeriod); }
    // Empties the runner without telling the owners: neither OnMeasurementDone nor UpdateMeasKeys
    // is called for what is dropped.
    void Stop() {
        m_timer.Stop();
        m_queue.clear();
        Drop();
        m_heights.clear();
        m_reportedOwner = nullptr;
        m_reported = StateT::Idle;
    }
    // A height still being measured counts as busy even when no program runs or waits.
    bool IsBusy() const { return m_current || !m_queue.empty() || !m_heights.empty(); }
    HOST::Simulator::ActivityT GetActivity() const {
        using HOST::Simulator::ActivityT;
        if (!m_current || m_current->index >= m_current->run.steps.size()) {
            return m_heights.empty() ? ActivityT::Idle : ActivityT::MeasuringHeight;
        }
        const Step step = m_current->run.steps[m_current->index];
        if (IsTurn(step)) {
            return ActivityT::Turning;
        }
        if (step == Step::Shot) {
            namespace Duration = HOST::Instrument::Duration;
            // The shot's start is not kept, so it is worked back from the due time. With automatic
            // aiming on, the first part of the shot, as long as Duration::Aim, shows as aiming and
            // the rest as measuring.
            const long long started = m_current->due - Duration::Shot;
            const bool searching = HOST::ClockC::Instance().GetNow() < started + Duration::Aim;
            return InstrumentC::Get().aiming && searching ? ActivityT::Aiming : ActivityT::MeasuringDistance;
        }
        return step == Step::Record ? ActivityT::Recording : ActivityT::Idle;
    }
    /// The key that the controller asked about last, for OnBusyKey.
    void NoteKey(GUI::Key key) { m_key = key; }
    // Hands the key out once; a second call without a NoteKey in between gives nothing.
    std::optional<GUI::Key> TakeKey() { return std::exchange(m_key, std::nullopt); }

    void Enqueue(MeasurementC* owner, const std::vector<Step>& steps, double hz, double v, bool reportsEnd) {
        // A program made up of bookkeeping steps alone never reports its end, even if asked to.
        // The list must not be empty, because BeginStep reads its first step unchecked.
        const bool bookkeeping = std::all_of(steps.begin(), steps.end(), IsBookkeeping);
        m_queue.push_back({owner, steps, {hz, v}, reportsEnd && !bookkeeping});
    }
    StateT GetState(const MeasurementC* owner) const {
        return m_current && m_current->run.owner == owner ? m_current->state : StateT::Idle;
    }
    // Drops the running program without OnMeasurementDone and leaves the queued ones. While
    // SaveMeasurement runs the call has no effect, so that a record already under way is
    // completed.
    void Stop(const MeasurementC* owner) {
        if (Runs(owner) && !m_current->inRecord) {
            Drop();
        }
    }
    // Unlike Stop, this also removes the owner's queued programs, and it only marks the running
    // one. That one ends later from the timer with OnMeasurementDone(true) if it reports its end;
    // the removed ones report nothing.
    void Abort(const MeasurementC* owner) {
        std::erase_if(m_queue, [&](const RunT& run) { return run.owner == owner; });
        if (Runs(owner)) {
            m_current->aborted = true;
        }
    }
    /// Drops the owner's programs without a word.
    void Forget(const MeasurementC* owner) {
        std::erase_if(m_queue, [&](const RunT& run) { return run.owner == owner; });
        if (Runs(owner)) {
            Drop();
        }
        // Settle would otherwise use a pointer to a controller that is gone, and a new controller
        // at the same address could miss its first state.
        if (m_reportedOwner == owner) {
            m_reportedOwner = nullptr;
            m_reported = StateT::Idle;
        }
    }

    void StartHeight(MeasureAutoHeightC* measurement) {
        // A second start while one is pending changes nothing: the first due time stands and one
        // outcome is sent.
        if (std::none_of(m_heights.begin(), m_heights.end(),
                         [&](const HeightT& h) { return h.owner == measurement; })) {
            m_heights.push_back(
                {measurement, HOST::ClockC::Instance().GetNow() + HOST::Instrument::Duration::AutoHeight});
        }
    }
    void ForgetHeight(const MeasureAutoHeightC* measurement) {
        std::erase_if(m_heights, [&](const HeightT& h) { return h.owner == measurement; });
    }

private:
    struct RunT {
        // Not owned. The destructor of MeasurementC calls Forget, so no entry outlives its
        // controller.
        MeasurementC* owner;
        std::vector<Step> steps;
        CirclesT direction; ///< 0, 0: where the telescope points
        bool reportsEnd;
    };
    struct CurrentT {
        RunT run;
        std::size_t index = 0;
        // Time on the host's clock from which the step at index may be finished.
        long long due = 0;
        StateT state = StateT::Measuring;
        // Set by Abort; Advance and FinishStep look at it and end the program with an error.
        bool aborted = false;
        // True only while the owner's SaveMeasurement is being called.
        bool inRecord = false;
    };
    struct HeightT {
        MeasureAutoHeightC* owner;
        long long due;
    };

    ProgramRunnerC() : m_connection([this](int, int) { OnTimer(); }) {
        HOST::ClockC::Instance(); // outlives the timer
        m_connection.Attach(m_timer.GetSubject());
    }

    bool Runs(const MeasurementC* owner) const { return m_current && m_current->run.owner == owner; }
    // The new generation tells callers further up the stack that their program is gone and that
    // references into m_current no longer hold.
    void Drop() {
        m_current.reset();
        ++m_generation;
    }

    // The order matters: programs of inactive controllers go first, so that Advance works only for
    // the active one, and Settle comes after Advance, so that Idle is told only if nothing was
    // left to run.
    void OnTimer() {
        MeasurementC* active = GetActiveMeasurement();
        if (m_current && m_current->run.owner != active) {
            Drop();
        }
        std::erase_if(m_queue, [&](const RunT& run) { return run.owner != active; });
        Track();
        FinishHeights();
        Advance(active);
        Settle(active);
        // The calls above may have changed the active controller or destroyed it, so the pointer
        // is compared again before it is used.
        if (active != nullptr && active == GetActiveMeasurement()) {
            active->OnTick();
        }
    }

    void Track() {
        InstrumentC& instrument = InstrumentC::Get();
        // GetDistance is empty once the line of sight has moved, so tracking measures again after
        // a movement or a forgotten distance and not on each tick.
        if (instrument.tracking && !instrument.GetDistance() && instrument.MeasureDistance()) {
            instrument.Read();
        }
    }

    void FinishHeights() {
        const long long now = HOST::ClockC::Instance().GetNow();
        // The search starts afresh after each notification, because an observer may start or
        // forget heights and so change the vector.
        while (true) {
            const auto due =
                std::find_if(m_heights.begin(), m_heights.end(), [&](const HeightT& h) { return h.due <= now; });
            if (due == m_heights.end()) {
                return;
            }
            MeasureAutoHeightC* owner = due->owner;
            // Erased before the notification, so that the observer can start the next height at
            // once; StartHeight would ignore it while this entry remained.
            m_heights.erase(due);
            owner->GetMessageSubject()->Notify(MeasureAutoHeightC::OutcomeEvent, 0, MeasureHeight());
        }
    }

    static OBS::MessageT MeasureHeight() {
        const InstrumentC& instrument = InstrumentC::Get();
        auto message = boost::make_shared<ATH::AutoHeightMsgT>();
        message->errorCode = instrument.options.autoHeightError;
        if (message->errorCode == ATH::AutoHeightError::None) {
            constexpr double Millimetre = 0.001;
            // Rounded to whole millimetres: 1.2344 becomes 1234.4, then 1234, then 1.234. With an
            // error code the height is not set.
            message->height = std::round(instrument.options.axisHeight / Millimetre) * Millimetre;
        }
        return message;
    }

    void Advance(MeasurementC* active) {
        bool started = false;
        for (int steps = 0; steps < StepsPerTick; ++steps) {
            if (!m_current) {
                // At most one program is started in a tick. A short program may end within the
                // loop, and the next one in the queue then waits for the following tick.
                if (started || m_queue.empty() || active == nullptr) {
                    return;
                }
                m_current = CurrentT{std::move(m_queue.front())};
                m_queue.pop_front();
                ++m_generation;
                started = true;
                // False means that the program ended or was replaced while it began, so m_current
                // must be looked at anew.
                if (!BeginStep()) {
                    continue;
                }
            }
            // Comes before the due time, so an abort takes effect on the next tick without waiting
            // for the step, whose work is then left undone.
            if (m_current->aborted) {
                End(true);
                return;
            }
            if (HOST::ClockC::Instance().GetNow() < m_current->due) {
                return;
            }
            FinishStep();
        }
    }

    /// The owner hears of the state only when it changes.
    void Report(MeasurementC* owner, StateT state) {
        if (owner == m_reportedOwner && state == m_reported) {
            return;
        }
        // Noted before the call, so that a nested report of the same state from within
        // UpdateMeasKeys ends at the check above.
        m_reportedOwner = owner;
        m_reported = state;
        owner->UpdateMeasKeys(state);
    }

    // Tells the owner Idle once nothing runs or waits. Between two queued programs it stays
    // silent, so the keys do not switch to Idle and back.
    void Settle(MeasurementC* active) {
        if (m_current || !m_queue.empty() || m_reported == StateT::Idle || m_reportedOwner == nullptr) {
            return;
        }
        MeasurementC* owner = m_reportedOwner;
        m_reported = StateT::Idle;
        // An owner that is no longer active is not told; the reported state is still reset, so
        // that its next program is reported again.
        if (owner == active) {
            owner->UpdateMeasKeys(StateT::Idle);
        }
    }

    /// Starts the step at the program's index; false when the program has ended there.
    bool BeginStep() {
        const unsigned generation = m_generation;
        // This reference holds only while the generation is unchanged, hence the checks before it
        // is used again.
        CurrentT& current = *m_current;
        const Step step = current.run.steps[current.index];
        const long long now = HOST::ClockC::Instance().GetNow();
        if (step == Step::Wait) {
            Drop(); // the observer goes on by key
            return false;
        }
        if (!IsBookkeeping(step)) {
            current.state = IsTurn(step) ? StateT::Turning : StateT::Measuring;
            Report(current.run.owner, current.state);
            if (generation != m_generation) {
                return false;
            }
        }
        switch (step) {
        case Step::FaceI:
        case Step::FaceII:
        case Step::ChangeFace: {
            const int duration = Turn(step);
            if (generation != m_generation) {
                return false;
            }
            // The clock is read again, so that time spent inside Turn, for instance on the turn
            // request, does not shorten the step.
            m_current->due = HOST::ClockC::Instance().GetNow() + duration;
            return true;
        }
        case Step::Shot:
            current.due = now + HOST::Instrument::Duration::Shot;
            return true;
        case Step::Record:
            current.due = now + HOST::Instrument::Duration::Record;
            return true;
        default:
            current.due = now;
            return true;
        }
    }

    /// Moves the telescope for a turning step and gives the milliseconds it takes.
    int Turn(Step step) {
        InstrumentC& instrument = InstrumentC::Get();
        const FaceT present = instrument.GetFace();
        const CirclesT before = instrument.GetCircles();
        FaceT face = step == Step::FaceI ? FaceT::FaceI : FaceT::FaceII;
        if (step == Step::ChangeFace) {
            face = present == FaceT::FaceI ? FaceT::FaceII : FaceT::FaceI;
        }
        const CirclesT given = m_current->run.direction;
        // ChangeFace ignores the program's direction. The other two turns use it unless both
        // angles are zero, which stands for the present direction.
        const bool inPlace = step == Step::ChangeFace || (given.hz == 0.0 && given.v == 0.0);
        CirclesT wanted = before;
        if (!inPlace) {
            wanted = given;
        }
        // The direction may be given for either face; from here on it holds the readings wanted in
        // the target face.
        ConvertToFace(face, wanted.hz, wanted.v);

        if (inPlace && face == present) {
            return HOST::Instrument::Duration::TurnSettle; // nothing to turn
        }
        // Without a motor the telescope is not moved here. The user is shown the face and angles
        // to set, and the step lasts only the settling time.
        if (!instrument.options.motor) {
            const StringC request = StringC::Format(StringC(HFX::HostText::TurnRequest), FaceText(face),
                                                    AngleText(wanted.hz), AngleText(wanted.v));
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::General, request);
            return HOST::Instrument::Duration::TurnSettle;
        }
        if (inPlace) {
            if (face != present) {
                instrument.ChangeFace();
            }
        } else {
            instrument.PointAt(wanted, face);
        }
        // A change of face takes a fixed time, however far the direction moves with it.
        if (face != present) {
            return HOST::Instrument::Duration::FaceChange;
        }
        // The remainder takes the short way round: from 6.2 to 0.1 radians the difference of -6.1
        // becomes about 0.18. The axis with the longer way sets the duration.
        const double dHz = std::remainder(wanted.hz - before.hz, GEO::FullCircle);
        return HOST::Instrument::TurnDuration(std::max(std::abs(dHz), std::abs(wanted.v - before.v)));
    }

    // Does the step's work at the end of its time, passes the result to the owner and begins the
    // next step or ends the program. After each call that can reach Stop or Forget the generation
    // is compared, and a change means that m_current must not be touched.
    void FinishStep() {
        const unsigned generation = m_generation;
        InstrumentC& instrument = InstrumentC::Get();
        CurrentT& current = *m_current;
        MeasurementC* owner = current.run.owner;
        const Step step = current.run.steps[current.index];
        // Past the last step the owner is given Wait, the same value as for a program that pauses
        // there.
        const Step next =
            current.index + 1 < current.run.steps.size() ? current.run.steps[current.index + 1] : Step::Wait;
        StepStatusT status = StepStatusT::Done;

        switch (step) {
        case Step::FaceI:
        case Step::FaceII:
        case Step::ChangeFace:
            // A prism that is not found is no error after a turn; the reading is then taken in the
            // direction the telescope has.
            if (instrument.aiming) {
                instrument.LockOn();
            }
            Deliver(owner, instrument.Read());
            break;
        case Step::Shot:
            // The lock comes before the distance, because a distance is valid only for the line of
            // sight it was measured on. With aiming on, a missing prism fails the shot even before
            // the distance is tried.
            if ((!instrument.aiming || instrument.LockOn()) && instrument.MeasureDistance()) {
                Deliver(owner, instrument.Read());
            } else {
                status = StepStatusT::Failed;
            }
            break;
        case Step::Record: {
            if (instrument.aiming) {
                instrument.LockOn();
            }
            Deliver(owner, instrument.Read());
            // Keeps Stop from dropping the program during the save. Forget still can, which the
            // generation check below catches.
            current.inRecord = true;
            const bool saved = owner->SaveMeasurement();
            if (generation != m_generation) {
                return;
            }
            m_current->inRecord = false;
            if (!saved) {
                // A refused save ends the program with an error and drops the queue; the notice
                // about the point identifier appears only if that is empty.
                End(true, owner->IsPointIdEmpty());
                return;
            }
            instrument.ForgetDistance(); // stored: the next record needs a distance of its own
            break;
        }
        case Step::ClearDistance:
            instrument.ForgetDistance();
            break;
        case Step::NextPointId:
            if (SurveyModelC* model = owner->GetSurveyModel()) {
                model->SetPointId(CountUp(model->GetPointId()));
            }
            break;
        default:
            break;
        }

        if (!IsBookkeeping(step)) {
            // The turn is over, so an owner that asks GetState from OnMeasStepResult finds
            // Measuring.
            if (IsTurn(step)) {
                m_current->state = StateT::Measuring;
            }
            const bool goOn = owner->OnMeasStepResult(status, step, next);
            if (generation != m_generation) {
                return;
            }
            // An Abort made during the callback or the save takes effect here, after the step's
            // result was delivered.
            if (status == StepStatusT::Failed || !goOn || m_current->aborted) {
                End(true);
                return;
            }
        }
        if (++m_current->index == m_current->run.steps.size()) {
            End(false);
            return;
        }
        // The result is not needed, since Advance checks m_current at the start of its next round.
        BeginStep();
    }

    static void Deliver(MeasurementC* owner, const SDI::QVRMeasDataC& reading) {
        if (SurveyModelC* model = owner->GetSurveyModel()) {
            model->SetMeasData(reading);
        }
    }

    /// Ends the running program; an error drops the queued ones.
    void End(bool error, bool emptyPointId = false) {
        // The run is moved out and the program dropped before the owner is called, so
        // OnMeasurementDone finds the state Idle. The queue is cleared earlier as well, so a
        // program queued from that callback stays.
        const RunT run = std::move(m_current->run);
        Drop();
        if (error) {
            m_queue.clear();
        }
        if (emptyPointId) {
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::EmptyPointId,
                             StringC(HFX::HostText::EmptyPointId));
        }
        if (run.reportsEnd) {
            run.owner->OnMeasurementDone(error);
        }
    }

    std::deque<RunT> m_queue;
    std::optional<CurrentT> m_current;
    unsigned m_generation = 0; ///< moves on whenever the running program changes
    // Owner and state last given to UpdateMeasKeys. The pointer is not owning; Forget clears it.
    MeasurementC* m_reportedOwner = nullptr;
    StateT m_reported = StateT::Idle;
    std::vector<HeightT> m_heights;
    std::optional<GUI::Key> m_key;
    GUI::TimerC m_timer;
    GUI::CtrlConnectionC m_connection;
};

FaceT GetCurrentFace() { return InstrumentC::Get().GetFace(); }

void ConvertToFace(FaceT face, double& hz, double& v) {
    // A vertical angle below half a circle belongs to face I. Changing hz 1.0, v 1.5 to face II
    // gives about hz 4.1416, v 4.7832; a direction already in the wanted face only has its hz
    // normalized.
    const FaceT own = v < GEO::Pi ? FaceT::FaceI : FaceT::FaceII;
    if (own != face) {
        hz += GEO::Pi;
        v = GEO::FullCircle - v;
    }
    hz = HOST::Instrument::Normalize(hz);
}

MeasurementC::MeasurementC() : m_part(std::make_unique<PartT>()) {}

MeasurementC::~MeasurementC() { ProgramRunnerC::Get().Forget(this); }

// The writer needs the same model, because Write takes the point identifier and the reading from
// it.
void MeasurementC::SetModel(SurveyModelC* model) {
    m_part->model = model;
    m_part->writer.m_model = model;
}

SurveyModelC* MeasurementC::GetSurveyModel() const { return m_part->model.Get(); }

// The flag has no influence; each call gives the caller a new controller without behaviour of its
// own.
std::unique_ptr<GUI::ControllerC> MeasurementC::CreateMeasStartController(MeasStartFlagT /*flag*/) {
    return std::make_unique<GuardControllerC>();
}

void MeasurementC::RunProgram(const MeasProgramC& program, double hz, double v) {
    // An empty program is ignored and brings no OnMeasurementDone.
    if (!program.GetSteps().empty()) {
        ProgramRunnerC::Get().Enqueue(this, program.GetSteps(), hz, v, true);
    }
}

StopTicketT MeasurementC::StopMeasurement() {
    ProgramRunnerC::Get().Stop(this);
    return {};
}

void MeasurementC::Abort() { ProgramRunnerC::Get().Abort(this); }

// Ends the programs silently, unlike Abort, and forgets the distance, so that a later record
// cannot take it over.
void MeasurementC::Reset() {
    ProgramRunnerC::Get().Forget(this);
    InstrumentC::Get().ForgetDistance();
}

void MeasurementC::Close(int /*exitCode*/) { Reset(); }

StateT MeasurementC::GetState() const { return ProgramRunnerC::Get().GetState(this); }

bool MeasurementC::IsPointIdEmpty() const {
    const SurveyModelC* model = GetSurveyModel();
    return model == nullptr || model->GetPointId().IsEmpty();
}

bool MeasurementC::HasResult() const {
    const SurveyModelC* model = GetSurveyModel();
    return model != nullptr && model->GetMeasData().GetValidity() != 0;
}

void MeasurementC::SetFacadeState(short /*stateValue*/) {
    if (SurveyModelC* model = GetSurveyModel()) {
        // Hands on the latest reading without taking a new one.
        model->SetMeasData(InstrumentC::Get().GetLatest());
    }
}

RecordWriterC& MeasurementC::GetRecordWriter() { return m_part->writer; }

PendingHandlerC MeasurementC::GetPendingHandler(bool busy, GUI::Key key) {
    ProgramRunnerC::Get().NoteKey(key);
    return PendingHandlerC(busy);
}

void MeasurementC::OnBusyKey() {
    const std::optional<GUI::Key> key = ProgramRunnerC::Get().TakeKey();
    // F1 aborts, and so does a call for which no key was noted. Other keys leave the program
    // running.
    if (!key || *key == GUI::Key::F1) {
        Abort();
    }
}

bool MeasurementC::OnMeasEvent() {
    // A single shot that does not report its end; the owner learns of it through OnMeasStepResult.
    ProgramRunnerC::Get().Enqueue(this, {Step::Shot}, 0.0, 0.0, false);
    return true;
}

// Stores the model's reading in the open job and, only after the commit, adds the point to the
// instrument's list. Without a model or a job, or on a database error, it returns false and leaves
// that list and the orientation unchanged.
bool RecordWriterC::Write() {
    if (!Verify(m_model != nullptr, "m_model != nullptr")) {
        return false;
    }
    HOST::Instrument::StoredPointT point;
    try {
        HFX::JobDatabaseC job;
        ODM::DbDatabaseC* database = job.Open();
        if (database == nullptr) {
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, StringC(HFX::HostText::NoJob));
            return false;
        }
        ODM::DbTransactionC transaction;
        transaction.Begin();
        const ODM::DbQVRMeasurementRefC stored = database->AddMeasurement(
            m_application, m_model->GetPointId(), m_model->GetMeasData(), m_model->GetResult(), m_date);
        transaction.End();
        // Only once it is lasting: an observation whose commit failed was rolled back and names nothing.
        m_stored = stored;
        const HOST::Store::JobC& held = HOST::Store::JobOf(*database);
        point.job = held.GetName();
        point.measurement = held.IdOf(stored);
    } catch (const ODM::DbErrorC& error) {
        HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, HFX::DbErrorTextC(error));
        return false;
    }
    InstrumentC& instrument = InstrumentC::Get();
    const StringC& id = m_model->GetPointId();
    point.id = id;
    point.position = m_model->GetPosition();
    point.ranged = m_model->GetMeasData().Has(SDI::QVRMeasDataC::DistanceValid);
    instrument.stored.push_back(point);
    SDI::OrientationC& orientation = instrument.orientation;
    // The first stored point that is not the back sight becomes the fore sight; later points do
    // not replace it until StationSetupC::Apply clears the name.
    if (orientation.GetForeSightName().IsEmpty() && id != orientation.GetBackSightName()) {
        orientation.SetForeSightName(id);
    }
    return true;
}

MeasWatchC::MeasWatchC(MeasurementC& /*measurement*/) {}

bool MeasWatchC::IsActive() const { return InstrumentC::Get().tracking; }

void MeasWatchC::OnKey() { HOST::Simulator::SetTracking(false); }

OBS::SubjectC* MeasWatchC::GetSubject() { return &InstrumentC::Get().trackingSubject; }

bool StationSetupC::Apply() {
    // Checked before anything is changed, so a refused setup leaves circle and names as they were.
    if (m_backSight.IsEmpty() || !std::isfinite(m_orientation)) {
        return false;
    }
    InstrumentC& instrument = InstrumentC::Get();
    // Makes the circle show m_orientation in the direction the telescope has now. The reading is
    // taken last, so that the latest one already shows the new circle.
    instrument.OrientCircle(m_orientation);
    instrument.orientation.SetBackSightName(m_backSight);
    instrument.orientation.SetForeSightName({});
    instrument.Read();
    return true;
}

MeasureAutoHeightC::MeasureAutoHeightC() = default;

MeasureAutoHeightC::~MeasureAutoHeightC() { ProgramRunnerC::Get().ForgetHeight(this); }

// Zero means only that the measurement has begun; height or error code arrives later as an
// OutcomeEvent from the timer.
int MeasureAutoHeightC::StartAutoheightMeasurement() {
    if (!InstrumentC::Get().options.autoHeight) {
        return NotOffered;
    }
    ProgramRunnerC::Get().StartHeight(this);
    return 0;
}

} // namespace RMZ

namespace HOST::Instrument::Programs {

void Start() { RMZ::ProgramRunnerC::Get().Start(); }
void Stop() { RMZ::ProgramRunnerC::Get().Stop(); }
bool IsBusy() { return RMZ::ProgramRunnerC::Get().IsBusy(); }
Simulator::ActivityT GetActivity() { return RMZ::ProgramRunnerC::Get().GetActivity(); }

} // namespace HOST::Instrument::Programs
