#pragma once

#include "GUI_Controller.h"
#include "RMZ_SurveyModel.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace RMZ {

using FaceT = SDI::QVRMeasDataC::FaceKindT;

/// Only the three turning steps move the telescope; without the motor they ask the observer to, and go on once that is
/// answered. With automatic aiming on, a shot locks on first or fails, and a turn and a record step lock on when a
/// prism is in reach. Each turn and each record step reads the angles afresh.
/// A program ends at a Step::Wait without OnMeasurementDone: the observer goes on by key. Steps 11 and 16 are
/// bookkeeping: they take no time and get no OnMeasStepResult, and a program of nothing else reports no end.
enum class Step {
    Wait = 0,           ///< nothing: the observer goes on by key
    FaceI = 1,          ///< turn to the program's direction, in face I; for 0, 0 keep the line of sight
    FaceII = 2,         ///< the same in face II
    Shot = 3,           ///< one distance, with the angles
    Record = 5,         ///< SaveMeasurement; keeps a distance that was measured on this pointing and not yet stored
    ChangeFace = 6,     ///< the other face, on the same line of sight
    ClearDistance = 11, ///< forget the distance
    NextPointId = 16,   ///< count up the number that the point identifier ends in, if any
};

enum class StepStatusT { Done = 0, Failed = 1 };

/// Measuring lasts from a program's first step to its last, the record step included; Turning replaces it during a
/// turn.
enum class StateT { Idle = 1, Measuring = 2, Turning = 3 };

class MeasProgramC {
public:
    MeasProgramC() = default;
    MeasProgramC(std::initializer_list<Step> steps) : m_steps(steps) {}

    void Clear() { m_steps.clear(); }
    void AddStep(Step step) { m_steps.push_back(step); }
    const std::vector<Step>& GetSteps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
};

FaceT GetCurrentFace();

/// Gives the direction as it reads in that face, with Hz in [0, 2π). Its own face is told by its zenith angle, so
/// converting twice changes nothing.
void ConvertToFace(FaceT face, double& hz, double& v);

/// Stores the survey model's observation.
class RecordWriterC {
public:
    enum class ModeT { Observation = 102 };

    void SetMode(ModeT /*mode*/) {}
    void SetApplication(const ODM::DbApplicationRefC& application) { m_application = application; }
    void SetDate(double date) { m_date = date; }
    /// The observation and its result record go to the disk together before this returns true (inside a transaction of
    /// the caller's: when that ends). A failure is shown to the observer and stores nothing.
    bool Write();
    /// What the last successful Write stored.
    const ODM::DbQVRMeasurementRefC& GetMeasurementRef() const { return m_stored; }

private:
    friend class MeasurementC;

    SurveyModelC* m_model = nullptr; ///< the model of the measurement part that owns the writer
    ODM::DbApplicationRefC m_application;
    double m_date = 0.0;
    ODM::DbQVRMeasurementRefC m_stored;
};

/// A key that came while the instrument was at work.
class PendingHandlerC {
public:
    explicit PendingHandlerC(bool pending) : m_pending(pending) {}

    bool IsPending() const { return m_pending; }
    /// The instrument finishes its work by itself, so there is nothing to do.
    void Run() const {}

private:
    bool m_pending;
};

/// What StopMeasurement returns, for HFX::WaitUntilIdle.
struct StopTicketT {};

enum MeasStartFlagT { MSF_Null };

/// The measuring part of a controller; the class that derives from it must also be a GUI::ControllerC. Only the active
/// controller gets callbacks, and the programs of one that is no longer active are dropped without a word.
class ProgramRunnerC;

class MeasurementC {
public:
    MeasurementC();
    MeasurementC(const MeasurementC&) = delete;
    MeasurementC& operator=(const MeasurementC&) = delete;
    virtual ~MeasurementC();

    void SetModel(SurveyModelC* model);
    SurveyModelC* GetSurveyModel() const;
    static std::unique_ptr<GUI::ControllerC> CreateMeasStartController(MeasStartFlagT flag);
    /// What a host with a measuring task of its own would hand the instrument's events to. This one runs the programs
    /// from its clock, so a handler is accepted and nothing is kept of it.
    struct MeasHandlerT {};
    static MeasHandlerT CreateMeasHandler(int /*kind*/) { return {}; }
    void SetMeasHandler(MeasHandlerT /*handler*/) {}

    /// Queues the program. It starts from the event loop, after the present callback and the programs before it.
    void RunProgram(const MeasProgramC& program, double hz, double v);
    /// Ends the running program without a word; queued ones stay. Inside the record step it changes nothing.
    StopTicketT StopMeasurement();
    /// Ends the running program with an error and drops the queued ones.
    void Abort();
    /// Both drop all of this controller's programs without a word, and forget the distance.
    void Reset();
    virtual void Close(int exitCode);

    /// Idle while no program is running: also in OnMeasurementDone, and right after RunProgram.
    StateT GetState() const;
    bool IsReady() const { return GetState() == StateT::Idle; }
    bool IsPointIdEmpty() const;
    /// Whether the model's reading has any valid value.
    bool HasResult() const;
    /// Puts the instrument's latest reading into the model; takes MSR::FacadeC::GetStateValue.
    void SetFacadeState(short stateValue);

    RecordWriterC& GetRecordWriter();
    // Notices for a host with threads and a record display of its own.
    void LockInstrument(bool /*released*/) {}
    void SetRecordsWritten(bool /*written*/) {}
    void OnRecordStored() {}
    void Forward(int /*a*/, int /*b*/) {}

    /// Pending for any key while the instrument is at work. OnBusyKey then aborts for F1 and passes over the others.
    PendingHandlerC GetPendingHandler(bool busy, GUI::Key key);
    virtual void OnBusyKey();

    /// On each change of state. Idle comes when the last queued program has ended, after its OnMeasurementDone.
    virtual void UpdateMeasKeys(StateT /*state*/) {}
    /// The record step. False ends the program with an error; the host says so when the point identifier is empty.
    virtual bool SaveMeasurement() { return false; }
    /// After each step; `next` is Step::Wait after the last. A failed step, or false, ends the program with an error.
    virtual bool OnMeasStepResult(StepStatusT status, Step /*step*/, Step /*next*/) {
        return status == StepStatusT::Done;
    }
    /// Once per program, from the event loop; an error also drops the queued programs. It does not come for an empty
    /// program, for one that gets as far as a closing Step::Wait, or for {NextPointId, ClearDistance}.
    virtual void OnMeasurementDone(bool /*error*/) {}
    /// Here: measures one distance, with OnMeasStepResult but without a program end.
    virtual bool OnMeasEvent();
    /// Every 100 ms.
    virtual void OnTick() {}

private:
    friend class ProgramRunnerC;
    struct PartT;

    std::unique_ptr<PartT> m_part;
};

/// For hosts that hand an argument on to another task; this one has none.
inline void Dispatch(int /*argument*/) {}

/// Tells whether the distance meter is tracking, that is measuring on and on by itself.
class MeasWatchC {
public:
    explicit MeasWatchC(MeasurementC& measurement);

    bool IsActive() const;
    /// Stops the tracking.
    void OnKey();
    /// Notified when the tracking starts or stops.
    OBS::SubjectC* GetSubject();
};

class StationSetupC {
public:
    enum class ModeT { KnownAzimuth = 1 };

    void SetBackSightPointId(const StringC& id) { m_backSight = id; }
    void SetOrientation(double hz) { m_orientation = hz; }
    void SetApplicationRef(const ODM::DbTechnicalPointRefC& stationPoint) { m_stationPoint = stationPoint; }
    // The simulated instrument knows where it stands and points.
    void SetMode(ModeT /*mode*/) {}
    void SetMeasurement(const MSR::MeasDataC& /*backSight*/) {}
    void SetInstrumentHeight(float /*height*/) {}

    /// Turns the circle so that the present line of sight reads the orientation, in either face, and takes a fresh
    /// reading. False without a back-sight identifier or for an orientation that is no number.
    bool Apply();

private:
    StringC m_backSight;
    double m_orientation = 0.0;
    ODM::DbTechnicalPointRefC m_stationPoint;
};

/// Measures the height of the instrument's axis above the mark under it.
class MeasureAutoHeightC {
public:
    /// What StartAutoheightMeasurement returns on an instrument without the feature.
    static constexpr int NotOffered = 1;
    /// The event that the outcome comes with.
    static constexpr int OutcomeEvent = 1;

    MeasureAutoHeightC();
    MeasureAutoHeightC(const MeasureAutoHeightC&) = delete;
    MeasureAutoHeightC& operator=(const MeasureAutoHeightC&) = delete;
    ~MeasureAutoHeightC();

    /// 0 when started; the outcome, an ATH::AutoHeightMsgT, then comes on the subject from the event loop. Starting
    /// again while one is under way changes nothing.
    int StartAutoheightMeasurement();
    OBS::SubjectC* GetMessageSubject() { return &m_subject; }

private:
    OBS::SubjectC m_subject;
};

} // namespace RMZ

namespace HFX {

/// The instrument stops at once, so there is nothing to wait for.
inline void WaitUntilIdle(RMZ::StopTicketT /*ticket*/) {}

inline bool CheckPendingHandler(const RMZ::PendingHandlerC& handler) { return handler.IsPending(); }

class SystemInfoC {
public:
    /// Would light the "storing" symbol.
    static void SetState(RMZ::RecordWriterC& /*writer*/, bool /*storing*/) {}
};

} // namespace HFX
