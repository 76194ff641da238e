#pragma once

#include "GUI_Timer.h"
#include "MRV_HalfSurveyGui.h"
#include "MRV_ShotSurvey.h"

#include <vector>

namespace MRV {

/// Controller 14: the targets of a half-set distance run (DistMeasureT::HalfSetRun: face I only) or an RL-set run
/// (DistMeasureT::RLSetRun: each target in both faces, one right after the other, the faces alternating from target to
/// target), after the half-set distance step has made the run's application with the back sight as its first target.
/// The observer enters each new target on the page and measures it with F1, F2 and F3, or F3 alone for a typed
/// distance; with the motor the instrument turns to the other face of an RL set by itself. Whatever face the telescope
/// is in, a target is read first in the face its number starts in and then in the other; an RL-set run finishes with
/// whole pairs only, the observer measuring a missing face or leaving its target out.
///
/// Each observation is stored at once, with the run's set number, its number, the target's own number and code; a
/// row joins Rows only when the job took its record. Two distance shots that differ by the half-set distance tolerance
/// or more are offered to be measured again, and then nothing of them is stored. SHIFT+F2 takes back observations of
/// the run, in a half-set run one after the other, in an RL-set run the last one; the run then stands where it stood
/// before that reading. A visit to a side page or to the map settings resumes the run where it was.
///
/// Ends with Exit::Forward (F4 in an RL-set run: to the set checks), Exit::NewStation (F4 in a half-set run),
/// Exit::Backward (Esc, after a question: a half-set run keeps what it stored, an RL-set run gives it up unless the job
/// refuses, and so does a half-set run with no target stored), and Exit::End (F6 on the aiming-error page) and
/// Exit::EndConfirmed (SHIFT+F6), after one question: a half-set run is kept, an RL-set run given up. A run given up
/// leaves no observation and no station in the job. A half-set run that is kept gets its end time and its number of
/// targets.
class HalfSurveyControllerC : public ShotSurveyControllerC {
public:
    HalfSurveyControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~HalfSurveyControllerC() override;

    void OnClose(int exitCode) override;

    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;
    void OnF5Pressed() override;
    /// On the aiming-error page the run ends as with SHIFT+F6; elsewhere the next tab.
    void OnF6Pressed() override;
    void OnSHF6Pressed() override;

    bool SaveMeasurement() override;
    void OnMeasurementDone(bool error) override;
    /// Counts the instrument's ticks after an activation; on the sixth StartAutomatically runs.
    void OnTick() override;

    /// Orients the station on the target under the cursor: its face-I direction is `angle` (radians), read with
    /// `measurement` in either face. False while the instrument is busy or when it refuses.
    bool SetOrientation(double angle, const MSR::MeasDataC& measurement);
    /// What a run does once the instrument has settled after an activation: here nothing; true.
    virtual bool StartAutomatically();

    /// The number of targets, the back sight included, in the run's settings record.
    void StoreForsightPtNum();
    void StoreEndTime();

protected:
    ObservationTagT DescribeObservation() const override;
    void Finish() override;
    void DeleteLast() override;
    bool CanDeleteLast() const override;
    StringC FinishLabel() const override;
    std::optional<StringC> F5Label() const override;
    /// A run's last target can be taken back from every tab but the last, the sight plot included.
    bool TakesBackOnSightPlot() const override { return true; }

private:
    /// An observation stored in this activation, with its row.
    struct StoredT {
        ODM::DbQVRMeasurementRefC ref;
        std::size_t row = 0;
        short targetNo = 0;
        FaceT face = FaceT::FaceI;
    };

    /// What the first activation of a run sets up; a later one, after a side page or the map settings, resumes.
    void StartSurvey() override;

    bool IsRLRun() const;
    /// Two distance shots on a pointing in this face.
    bool TwoShots(FaceT face) const;
    void AddShotsFor(RMZ::MeasProgramC& program, FaceT face) const;
    /// A new target from the page, or the page's entries for the target under the cursor.
    void TakeTarget(bool add, bool fromRecordKey, bool keepsDistance);
    bool InFirstRound() const;
    bool IsTypedTarget() const;
    /// The target's distance is typed: on the page now, or with its face already stored.
    bool DistanceTyped() const;
    /// F1 takes distance shots on the target: its distance is not typed, and it is no back sight read without one.
    bool ShootsDistance() const;
    /// Waits for the next target.
    void WaitForTarget();
    /// The target number of the target under the cursor, or of the one the next F1 or F3 adds.
    short PendingTargetNo() const;
    /// The faces stored of a target in this run.
    std::vector<FaceT> StoredFaces(short targetNo) const;
    /// The face the target is read in next: in a half-set run face I; in an RL-set run an odd target starts in face I
    /// and an even one in face II, and the other face follows.
    FaceT NextFaceOf(short targetNo) const;
    /// In the wrong face for the target, the telescope changes face where it points: with automatic measuring it then
    /// measures and records there, else it waits for the key. True when it had to.
    bool ToTargetsFace(bool withShots);
    /// A target of an RL-set run that has one face stored; none when every target has both.
    std::optional<std::size_t> TargetLackingAFace() const;
    /// Deletes the stored observation with its row. False, with everything as it was, when the job refuses.
    bool TakeBack(std::size_t index);
    /// After a record the job did not take, a target of which nothing is stored goes from the list again.
    void ForgetUnstoredTarget();
    /// In an RL-set run a target that has one face stored is measured in the other before another: with another
    /// identifier on the page the observer is told, the target's entries come back to the page, and true is returned.
    bool AwaitsOtherFace();
    /// Deletes the run's observations and gives up its application, and the run's number is free again. False, with
    /// everything as it was, when the job refuses.
    bool RetireRun();
    /// A half-set run ends: kept with its number of targets and end time, or given up when no target is stored. False
    /// when the job refuses to give it up.
    bool KeepOrRetireHalfSetRun();
    /// Asks whether to end here, and ends as SHIFT+F6 does, with the exit code.
    void EndRun(int exitCode);
    void NextFacePositioned(double& hz, double& v, RMZ::MeasProgramC& program);
    void NextFaceInPlace();
    /// The first round's end of a target: its direction is kept, and the next target is waited for.
    void TargetDone(const MSR::MeasDataC& reading);
    void OnTimer();
    /// Puts the target under the cursor on the page and into the instrument's settings.
    void PresentTarget();

    GUI::TimerC m_Timer;
    GUI::CtrlConnectionC m_TimerConnection;
    bool m_WaitingForStart = false;
    short m_TickCount = 0;
    /// The record-only program on the first target has been started, and orients the station.
    bool m_BackSightRecorded = false;
    /// The last record step was refused: the observer has been told why.
    bool m_saveRefused = false;
    bool m_NewPointPending = true;
    bool m_MeasureRequested = false;
    bool m_RedoPending = false;
    /// An RL-set run takes back one observation only.
    bool m_tookBack = false;
    ObservationTagT m_tag;
    std::vector<StoredT> m_stored;
};

} // namespace MRV
