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
/// distance; with the motor the instrument turns to the other face of an RL set by itself.
///
/// Each observation is stored at once, with the run's set number, its number, the target's own number and code; a
/// row joins Rows only when the job took its record. Two distance shots that differ by the half-set distance tolerance
/// or more are offered to be measured again, and then nothing of them is stored. SHIFT+F2 takes back observations of
/// this activation, in a half-set run one after the other, in an RL-set run the last one.
///
/// Ends with Exit::Forward (F4 in an RL-set run: to the set checks), Exit::NewStation (F4 in a half-set run),
/// Exit::Backward (Esc: a half-set run keeps what it stored, an RL-set run gives it up), Exit::End and
/// Exit::EndConfirmed. A half-set run that is kept gets its end time and its number of targets.
class HalfSurveyControllerC : public ShotSurveyControllerC {
public:
    HalfSurveyControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~HalfSurveyControllerC() override;

    void OnActivate() override;
    void OnClose(int exitCode) override;

    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;
    void OnF5Pressed() override;
    void OnSHF6Pressed() override;

    bool SaveMeasurement() override;
    void OnMeasurementDone(bool error) override;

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

private:
    /// An observation stored in this activation, with its row.
    struct StoredT {
        ODM::DbQVRMeasurementRefC ref;
        std::size_t row = 0;
        short targetNo = 0;
        FaceT face = FaceT::FaceI;
    };

    bool IsRLRun() const;
    /// Two distance shots on a pointing in this face.
    bool TwoShots(FaceT face) const;
    void AddShotsFor(RMZ::MeasProgramC& program, FaceT face) const;
    /// A new target from the page, or the page's entries for the target under the cursor.
    void TakeTarget(bool add, bool fromRecordKey, bool keepsDistance);
    bool InFirstRound() const;
    bool IsTypedTarget() const;
    /// Waits for the next target.
    void WaitForTarget();
    void NextFacePositioned(double& hz, double& v, RMZ::MeasProgramC& program);
    void NextFaceInPlace();
    /// The first round's end of a target: its direction is kept, and the next target is waited for.
    void TargetDone(const MSR::MeasDataC& reading);
    void OnTimer();
    /// Puts the target under the cursor on the page and into the instrument's settings.
    void PresentTarget();

    GUI::TimerC m_timer;
    GUI::CtrlConnectionC m_timerConnection;
    bool m_newPointPending = true;
    bool m_measureRequested = false;
    bool m_redoPending = false;
    /// An RL-set run takes back one observation only.
    bool m_tookBack = false;
    ObservationTagT m_tag;
    std::vector<StoredT> m_stored;
};

} // namespace MRV
