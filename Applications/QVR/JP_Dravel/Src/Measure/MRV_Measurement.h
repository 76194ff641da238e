#pragma once

#include "MRV_JobRecords.h"
#include "MRV_Model.h"
#include "RMZ_Measurement.h"

#include <functional>
#include <optional>

namespace MRV {

/// The sub-controller id under which a measuring step keeps the guard that stands before each measurement. The surveys
/// keep 0 and 1 for sub-controllers of their own, such as the map settings.
namespace GuardId {
enum : int { SetUp = 0, Survey = 2 };
}

using RMZ::FaceT;
using RMZ::Step;

/// Where an observation belongs within its station: what the readers of the job search by.
struct ObservationTagT {
    /// SetNumber::HalfSet in class 9 and SetNumber::RLSet in class 8; see SetNumberFor.
    int setNumber = SetNumber::First;
    short targetNo = BackSightNo;
    MeasureStatusT status = MeasureStatusT::Observed;
    short halfSetNo = 0;
    short rlSetNo = 0;
    short remeasNo = 0;
    /// Which of the earlier readings an observation with the status Remeasured replaces.
    SetInfo include = {true, true, true};
    /// Metres. It takes the place of the measured distance.
    std::optional<double> typedDistance = std::nullopt;
    /// The pointing takes two distance shots; with one, no first of two shots is kept, whatever shots went before.
    bool twoShots = true;
};

/// The set number that records of this set are stored under in a station of this class.
int SetNumberFor(MeasureClassT measureClass, int set);

/// Base of every controller that measures.
class MeasurementC : public RMZ::MeasurementC {
public:
    /// Hands the host the handler of the instrument's events.
    MeasurementC();

    void SetModel(SetsModelC* model);
    ODM::DbApplicationRefC GetDbApplicationRef() const;

    // Each of the three creates an "ApplSets" application and, unless it is the set-up's, its default records, all or
    // nothing. On failure the observer is told, the model is as it was, and the result is false.

    /// A station, or a run: it becomes the current application, and the start time is now.
    bool CreateApplication();
    bool CreateSetupApplication();
    /// A radial-shot station: it becomes the current application, and the one before it the last.
    bool CreateDravelApplication();
    bool WriteDefaultRecords();

    /// The text that is shown for a reflector's name.
    static StringC GetReflectorText(const StringC& name);

    /// Stores the model's reading under its point identifier, with the tag of DescribeObservation and the model's
    /// strComment as its code. Only when it is stored does nForsightNo advance and refLastMeasureMent name it.
    bool SaveMeasurement() override;
    /// Keeps the first of two shots on one pointing in Sd1 and Twoshotsflag, and forgets it with any later distance,
    /// with a shot on another pointing, with a failed step and after each record step. Overrides call it first.
    bool OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) override;
    void OnTick() override;
    /// An aiming error noted here is forgotten: it was this survey's pointing, and the next survey's first measuring
    /// key would take it for a retry of a target it never took.
    void Close(int exitCode) override;
    virtual void PassToHostBase(int a, int b);
    virtual void PassArgumentToHost(int argument);

protected:
    /// Here: the next target of a station's first round, numbered by nForsightNo.
    virtual ObservationTagT DescribeObservation() const;
    /// The keys that only some surveys' records carry, written last before the record is stored. Here none.
    virtual void AddRecordKeys(DbMRVMeasurementResultAccessorC& result, SetsModelC& model);

    /// Runs a program where the telescope points.
    void RunInPlace(const RMZ::MeasProgramC& program) { RunProgram(program, 0.0, 0.0); }
    /// Puts the instrument's latest reading into the model and returns it.
    MSR::MeasDataC FetchReading();
    /// Tells the host, and so the observer, that the point is in the job.
    static void ReportStored(const StringC& pointId);

    /// Orients the station on the back sight the model's target list stands at: its face-I direction is `direction`
    /// (radians), whichever face the telescope is in, taken with `reading`. False while a program runs, or when the
    /// instrument refuses it.
    bool OrientOnTarget(double direction, const MSR::MeasDataC& reading);

    /// Switches the instrument's automatic aiming, and keeps the rest of its settings.
    void SetAiming(SDI::QVRMeasDataC::ZLTModeEnumT mode);
    /// The record key after an aiming error: aiming is on again, unless the station is measured by hand, and the
    /// reading is recorded where the telescope points.
    void RecordAfterAimingError(bool byHand);

    /// Sets the instrument to the reflector and target height of the model's current target, with its aiming. With
    /// `reflectorlessTest`, a target taken without a prism also turns aiming off and sets the target type, and any
    /// other target sets a reflector; without it the target type stays as the observer left it.
    void ApplyTargetSettings(bool reflectorlessTest);
    /// After a failed step: with automatic aiming on, the model notes an aiming error and true is returned, for the
    /// survey to show its aiming-error page. The step may have failed for another reason when aiming is off.
    bool NoteAimingError();

    /// Takes the latest distance as the first of two shots on this pointing, as when tracking is recorded.
    void KeepFirstShot();
    /// Whether the reading holds a distance measured on its own pointing. One taken before the telescope was turned is
    /// another point's, and these angles are not: the observer is told to measure a distance first, and false is
    /// returned for nothing to be stored.
    static bool HasOwnDistance(const SDI::QVRMeasDataC& reading);

    /// While set, the host's periodic step doesn't run.
    bool Busy = false;

private:
    enum class RecordsT { None, Defaults };
    /// Takes a created application into the model.
    using AdoptT = std::function<void(SetsModelC& model, const ODM::DbApplicationRefC& created)>;

    /// The one way the three applications are created: stamped now, with their records, all or nothing; only once it
    /// is in the job does the model adopt it and take the time stamp.
    bool AddOwnApplication(OnDbError onError, int type, RecordsT records, const AdoptT& adopt,
                           UTL::SourceT where = UTL::SourceT::Here());

    /// Whether the reading was taken on the line of sight of the first shot.
    bool OnFirstShotsPointing(const SDI::QVRMeasDataC& reading) const;

    /// Distance shots taken on this pointing since the last record: 0, 1, or 2 for a complete pair.
    int m_shotsOnPointing = 0;
    /// The first shot's reading.
    SDI::QVRMeasDataC m_firstShot;
};

} // namespace MRV
