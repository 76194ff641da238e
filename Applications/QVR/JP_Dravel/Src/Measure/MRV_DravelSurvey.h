#pragma once

#include "GUI_Timer.h"
#include "MRV_DravelSurveyGui.h"
#include "MRV_ShotSurvey.h"

namespace MRV {

/// Controller 20: radial shots from the station to any number of detail points, each stored at once under the
/// station's radial-shot station, an application of its own whose first record is the station's back sight in face I.
/// The radial-shot station is made on the first entry after each station set-up; later entries go on with it, and
/// the detail points are numbered on from the back sight (1). A detail point is measured by F1 (shots and record), by
/// F2 and then F3, or by a typed distance (SHIFT+F3, then F3), with DravelDistNum shots.
///
/// Ends with Exit::Radial (F4: back to the hub), Exit::Backward (Esc: back to the hub, or to the count step while no
/// detail point is stored), and Exit::End or Exit::EndConfirmed to end the application. Leaving writes the radial-shot
/// station's end time and point count and makes the station current again. When the station's back sight is not in the
/// job, the observer is told and it leaves at once.
class DravelSurveyControllerC : public ShotSurveyControllerC {
public:
    DravelSurveyControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~DravelSurveyControllerC() override;

    void OnActivate() override;
    void OnClose(int exitCode) override;

    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;

    bool SaveMeasurement() override;
    void OnMeasurementDone(bool error) override;

protected:
    ObservationTagT DescribeObservation() const override;
    void Finish() override;
    void DeleteLast() override;
    bool CanDeleteLast() const override;
    StringC FinishLabel() const override;
    /// Nothing is pending between radial shots: they may be left from the readings as well.
    bool FinishesFromReadings() const override { return true; }

private:
    /// Makes the radial-shot station on the first entry, or goes back to it. False when it could not be made.
    bool EnterStation();
    bool TwoShots() const;
    void OnTimer();
    /// The stored observation of the detail point with this number, or a null reference.
    ODM::DbQVRMeasurementRefC FindDetailPoint(short targetNo) const;

    GUI::TimerC m_timer;
    GUI::CtrlConnectionC m_timerConnection;
    bool m_stationEntered = false;
    bool m_savedSDShowActive = false;
    StringC m_savedReflectorName;
    float m_savedReflectorHeight = 0.0F;
    SDI::QVRMeasDataC::ZLTModeEnumT m_savedZlt = SDI::QVRMeasDataC::ZLTModeEnumT::Off;
};

} // namespace MRV
