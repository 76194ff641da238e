#pragma once

#include "GUI_Timer.h"
#include "MRV_DravelSurveyGui.h"
#include "MRV_RunRecords.h"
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
/// station's end time and point count and makes the station current again; a radial-shot station left without a
/// detail point is given up. When the station's back sight is not in the job, the observer is told and it leaves at
/// once.
class DravelSurveyControllerC : public ShotSurveyControllerC {
public:
    DravelSurveyControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~DravelSurveyControllerC() override;

    void OnClose(int exitCode) override;

    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;

    /// Stores the detail point with the distance measured on this pointing, or the typed one; with neither, the
    /// observer is told to measure a distance first and nothing is stored.
    bool SaveMeasurement() override;
    /// Keeps the first of a point's two distance shots in FirstDistance.
    bool OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) override;
    void OnMeasurementDone(bool error) override;

    /// What the survey screen announces: ScreenEvent::Quit leaves with Exit::Backward; the others change nothing.
    virtual void OnScreenEvent(int event);
    /// The time of leaving, into the radial-shot station's settings record. A database error is told and reported.
    void StoreEndTime();
    /// The number of the station's targets, the back sight and the detail points, into the same record.
    void StoreForsightPtNum();

protected:
    /// Makes the radial-shot station or goes back to it, with the observer's reflector and display kept for leaving.
    void StartSurvey() override;
    ObservationTagT DescribeObservation() const override;
    /// A detail point is no back sight, and is dated when it was taken, with the marks of the atmosphere and the
    /// observer that the station asks for. With two shots each, the first shot's distance is kept beside the second;
    /// a typed distance stands for both.
    void AddRecordKeys(DbMRVMeasurementResultAccessorC& result, SetsModelC& model) override;
    void Finish() override;
    /// Asks, then takes back the last detail point from the job and the list; with none, nothing is taken back.
    void DeleteLast() override;
    /// Offered with no detail point too: the question then leaves everything as it is.
    bool CanDeleteLast() const override { return true; }
    StringC FinishLabel() const override;
    /// Nothing is pending between radial shots: they may be left from the readings as well.
    bool FinishesFromReadings() const override { return true; }

private:
    /// Makes the radial-shot station on the first entry, or goes back to it. False when it could not be made.
    bool EnterStation();
    /// The station's back sight in face I (radians, metres) as the radial-shot station's first record, with the
    /// reflector it was measured on. False when it was not stored.
    bool WriteBackSightRecord(const StringC& id, const StringC& comment, const BackSightFaceT& faceI);
    /// The radial-shot station's settings record: the station as configured, in one Hz and one V set, with
    /// DravelDistNum distance shots.
    void WriteStationSettings();
    /// Gives up the radial-shot station, left with its back sight alone: a copy of the station's, and no radial shot
    /// the observer made. Its observations go, it is no longer a station of the job, and the next entry makes a new
    /// one. False when the job refused; the observer has been told.
    bool RetireStation();
    /// Deletes the stored observation of the last detail point, if any. False after a database error, which the
    /// observer has been told of.
    bool DeleteStoredMeasurement();
    /// Looks up the last detail point's stored observation: the latest under the identifier, since the list is in
    /// storing order and only its last is ever taken back. False after a database error, which the observer has been
    /// told of.
    bool FindPointMeasurement(const StringC& id);
    bool TwoShots() const;
    /// The model as the host's survey model; none is reported.
    RMZ::SurveyModelC* GetSurveyModel() const;
    void OnTimer();
    MRVDravelSurveyDialogC* GetSurveyScreen() const;

    GUI::CtrlConnectionC m_ScreenConnection;
    GUI::TimerC m_Timer;
    GUI::CtrlConnectionC m_TimerConnection;
    bool m_stationEntered = false;
    /// Metres: the slope distance of the first of two distance shots on the point being measured.
    double m_FirstDistance = 0.0;
    StringC m_BackSightReflectorName;
    float m_BackSightReflectorHeight = 0.0F;
    float m_BackSightPrismConstant = 0.0F;
    bool m_SavedSDShowActiveFlag = false;
    /// The stored observation of the last detail point in the list; null when not known in this entry.
    ODM::DbQVRMeasurementRefC m_LastMeasurement;
    StringC m_SavedReflectorName;
    float m_SavedReflectorHeight = 0.0F;
    SDI::QVRMeasDataC::ZLTModeEnumT m_SavedZltMode = SDI::QVRMeasDataC::ZLTModeEnumT::Off;
};

} // namespace MRV
