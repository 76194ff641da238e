#pragma once

#include "GUI_Controller.h"
#include "MRV_Measurement.h"
#include "MRV_Model.h"
#include "MRV_PpmChange.h"
#include "MRV_ReMeasureSurveyGui.h"

#include <optional>
#include <vector>

namespace MRV {

/// Controller 16: the walk of the sets. In a set the targets are visited forward in one face and backward in the
/// other, the back sight opening and closing it; each set starts in the other face than the one before and on a
/// circle turned by BackSightAngle. It walks what ReMeasSettingControllerC chose: RemeasSet, RemeasMode and the sets'
/// include flags.
///
/// Each observation is stored at once. One that takes the place of an earlier reading of the same set, target and
/// face is stored as MeasureStatusT::Remeasured with the set's include flags and replaces it in Rows; any other is
/// stored as MeasureStatusT::Observed and added to Rows. Rows change only when the job took the record, so the set
/// checks always judge what the job holds.
///
/// Ends with Exit::Forward when the walk is done, Exit::Side when the observer stops between sets (a later walk of all
/// sets resumes there), Exit::Backward when Esc gives up the unfinished set (its observations of this walk are
/// deleted, and the readings they replaced come back), Exit::End and Exit::EndConfirmed to end the application. After
/// Exit::Forward and Exit::Backward the next walk stores under a re-measurement number of its own.
class ReMeasSurveyControllerC : public GUI::ControllerC, public MeasurementC, public SurveyKeysI {
public:
    /// The pages.
    enum : int { SurveyPage = 0, AtmospherePage = 1, AimingErrorPage = 2, SetsDonePage = 3 };

    ReMeasSurveyControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~ReMeasSurveyControllerC() override;

    void OnDialogEvent(int pageId, int event) override;
    void OnActiveControllerClosed(int id, int exitCode) override;
    void OnActivate() override;
    void OnClose(int exitCode) override;
    bool ForwardToMeasurement(bool busy, GUI::Key key) override;

    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;
    void OnF4Pressed() override;
    void OnF6Pressed() override;
    void OnSHF2Pressed() override;
    void OnSHF3Pressed() override;
    void OnSHF4Pressed() override;
    void OnSHF6Pressed() override;

    void RefreshKeys() override;
    void UpdateMeasKeys(RMZ::StateT state) override;
    bool SaveMeasurement() override;
    bool OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) override;
    void OnMeasurementDone(bool error) override;
    bool OnMeasEvent() override;
    void OnTick() override;

    /// The first target, a while after activation; in RemeasMode 1 it also measures it. False when it could not.
    virtual bool StartAutomatically();

    /// Orients the station on the back sight at the target cursor: its face-I direction is `hz` (radians), read with
    /// `reading` in either face. False while the instrument is busy, or when it refuses.
    bool SetOrientation(double hz, const MSR::MeasDataC& reading);

protected:
    ObservationTagT DescribeObservation() const override;

private:
    using ZltT = SDI::QVRMeasDataC::ZLTModeEnumT;

    /// What NextTarget and its kin tell OnMeasurementDone.
    enum class NextT { GoOn = 0, Stopped = 1, NextSetBackSight = 2, Finished = 3 };
    /// What FinishSet decided.
    enum class SetEndT { NextSet = 0, Stopped = 1, AllDone = 2 };

    /// A stored observation of this walk, with the row it changed: what the row was before, or none for a new row.
    struct StoredT {
        ODM::DbQVRMeasurementRefC ref;
        int rowSet = SetNumber::First;
        std::size_t row = 0;
        std::optional<MeasDataInfo> before;
    };

    /// How the observation being saved goes into Rows.
    struct PlannedT {
        ObservationTagT tag;
        std::optional<std::size_t> row;
        MeasDataInfo values;
        /// Whether the distances of a matched row are replaced.
        bool distances = false;
    };

    static bool InFaceI();
    /// The face that a reading was taken in.
    static FaceT FaceOf(const MSR::MeasDataC& reading);
    /// The step that turns the telescope into that face.
    static Step TurnTo(FaceT face);
    /// The direction as it reads in that face.
    static void ToFace(FaceT face, double& hz, double& v);

    SetsModelC* GetSetsModel() const;
    SurveyDialogC* GetTargetPage() const;
    bool CheckDesignatedFace();
    /// Puts the target under the cursor on the page and into the instrument's settings.
    void PresentTarget(bool reflectorlessTest = true);
    /// The set number that the rows of the set being measured carry.
    int RowSet() const;
    /// Where target k looks in set n (radians), in face I.
    void Direction(int set, double& hz, double& v) const;
    bool TwoShotsAB() const;
    bool TwoShotsAB9() const;
    bool TwoShots8(bool faceI) const;
    bool TwoShots9() const;
    static void AddShots(RMZ::MeasProgramC& program, bool two);
    /// The distance shots that the station's class asks for here, for the face that the shots are taken in.
    void AddClassShots(RMZ::MeasProgramC& program, bool faceI) const;
    void RunInside(const RMZ::MeasProgramC& program, double hz, double v);
    bool IsTypedTarget() const;
    /// Records a target of typed distance where it is, without a shot.
    void TypedDistanceRecord(bool atDirection);
    /// A resumed walk of all sets: to the back sight of the set that it stopped before.
    void Resume(short set);

    /// Orients the circle for set `set` on the back sight just read; on success the next record is stored again.
    bool OrientOnBackSight(short set, const MSR::MeasDataC& reading);

    NextT NextTarget();
    /// What a step from the back sight or a target in between leads to.
    enum class WalkT { Finished, SetClosed, On };
    /// Moves the walk on through the targets in the `opening` face and back in the `closing` one; once on, `to` is the
    /// face the next target is observed in. Back at the back sight in the closing face, the set is closed; a walk of
    /// one chosen set is then finished, after telling the observer.
    WalkT StepOn(FaceT opening, FaceT closing, FaceT& to);
    NextT NextTargetPositioned(double& hz, double& v, RMZ::MeasProgramC& program);
    void NextClass8Target();
    void NextClass8TargetPositioned(double& hz, double& v, RMZ::MeasProgramC& program);
    SetEndT FinishSet();
    NextT SetComplete();

    /// Whether an observation of the target under the cursor, tagged so and matching an earlier reading, stands in
    /// for the first round's reading: set 1, in the face of the round, which no walk has taken again since.
    bool TakesFirstRoundsPlace(const ObservationTagT& tag, bool faceI);

    void ShowAimingError();
    void ToggleTypedDistance();
    void ToggleSlopeDistance();
    /// Whether SHIFT+F2 may take the last observation back: one of this walk, other than the back sight that opens
    /// the first set, which the job keeps.
    bool CanTakeBackLast() const;
    void DeleteLast();
    /// Deletes this walk's observations of the unfinished set and brings back the rows they changed.
    void GiveUpUnfinishedSet();
    void UndoRow(const StoredT& stored);
    bool Quits(const StringC& question, int exitCode);

    bool m_ProgramRunning = false;
    bool m_WaitingForStart = false;
    short m_TickCount = 0;
    MRVReSurveyDialogC* m_SurveyScreen = nullptr;
    PpmChangeDialogC* m_AtmospherePage = nullptr;
    bool m_FirstStart = true;
    bool m_BackSightRecorded = false;
    bool m_AutoStart = false;
    bool m_MapPageShown = false;
    bool m_RedoPending = false;
    /// The last record step stored nothing, and the observer was told why.
    bool m_saveRefused = false;
    PlannedT m_planned;
    std::vector<StoredT> m_stored;
};

} // namespace MRV
