#pragma once

#include "GUI_Controller.h"
#include "HFX_Controls.h"
#include "MRV_Measurement.h"
#include "MRV_Model.h"
#include "OBS_Observer.h"

#include <memory>

namespace MRV {

/// Page 0 of the orientation: the direction to set on the back sight (radians), the back sight's identifier, its
/// code and whether its distance is measured. In coordinate mode the direction is the azimuth between the control
/// points named like the station and like the back sight.
class SetHzDialogC : public OBS::CommandC, public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    /// The distance choice's keys.
    enum : int { WithDistance = 0, AnglesOnly = 1 };

    SetHzDialogC(SetsModelC* model, GUI::ControllerC* controller);

    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    void OnDialogUpdate() override;
    /// Stores nothing: the controller reads the lines itself.
    void OnDialogAccepted() override;

    double GetOrientation() const;
    StringC GetPointId() const;
    StringC GetComment() const;
    bool MeasuresDistance() const;

private:
    void BuildControls();
    /// Marks the station's and the back sight's control points and shows the azimuth between them.
    void ShowOrientation();
    void OnPointIdChanged(int event, int source);
    SetsModelC* GetSetsModel() const;

    GUI::ComboLineCtrlC* m_poOrientCtrl = nullptr;
    HFX::ModelLineCtrlC* m_poPointIdCtrl = nullptr;
    GUI::ComboLineCtrlC* m_poCommentCtrl = nullptr;
    GUI::ComboLineCtrlC* m_poDistChoiceCtrl = nullptr;
    /// The instrument's reflector, aiming and slope distance, which the host keeps up to date.
    HFX::ModelLineCtrlC* m_poHostCtrl1 = nullptr;
    HFX::ModelLineCtrlC* m_poHostCtrl2 = nullptr;
    HFX::ModelLineCtrlC* m_poHostCtrl3 = nullptr;
    GUI::CtrlConnectionC m_pointIdConnection;
};

/// Page 1 of the orientation: the radial shots stored from the new station before the sets begin, with the
/// identifiers that the job's numbered series propose.
class DravelDialogC : public OBS::CommandC, public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    /// The close reason that the host hears when the page is left.
    enum : int { Ended = 3 };

    DravelDialogC(SetsModelC* model, GUI::ControllerC* controller);

    void OnDialogActivated() override;
    /// Leaving the page with Esc ends it for good: the host hears Ended, not GUI::CloseReason::Left.
    void OnDialogClosed(int reason) override;
    void OnDialogUpdate() override;
    /// Stores nothing: the controller reads the lines itself.
    void OnDialogAccepted() override;
    /// Esc asks first, since what is not stored is lost.
    bool OnDialogKey(int key) override;

    /// Shows the generator's series; the first is chosen.
    void FillIdList();
    virtual void OnIdListChanged(int event, int source);

    StringC GetPointId() const;
    StringC GetComment() const;

private:
    void BuildControls();
    SetsModelC* GetSetsModel() const;

    HFX::ModelLineCtrlC* m_poPointIdCtrl = nullptr;
    GUI::ComboLineCtrlC* m_poCommentCtrl = nullptr;
    /// The instrument's reflector, aiming and slope distance, as on the orientation page.
    HFX::ModelLineCtrlC* m_poHostCtrl1 = nullptr;
    HFX::ModelLineCtrlC* m_poHostCtrl2 = nullptr;
    HFX::ModelLineCtrlC* m_poHostCtrl3 = nullptr;
    GUI::ComboLineCtrlC* m_poIdListCtrl = nullptr;
    GUI::CtrlConnectionC m_oIdListConnection;
};

/// Orients the circle on the back sight and stores its observation, then the radial shots of page 1; F4 there
/// finishes the station's first round.
class SetHzControllerC : public OBS::CommandC, public GUI::ControllerC, public MeasurementC {
public:
    enum : int { OrientationPage = 0, RadialPage = 1 };

    SetHzControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~SetHzControllerC() override;

    void OnDialogEvent(int pageId, int event) override;
    void OnActivate() override;
    void OnClose(int exitCode) override;

    void OnF1Pressed() override;
    void OnF2Pressed() override;
    void OnF3Pressed() override;
    void OnF4Pressed() override;
    /// On page 1: stores the settings as F4 does, without asking, and goes on to the sets (Exit::Branch).
    void OnF5Pressed() override;
    void OnSHF5Pressed() override;

    void UpdateMeasKeys(RMZ::StateT state) override;
    /// Stores the back sight, or a target of the round with the distance measured on its own pointing; without one
    /// the observer is told to measure a distance first and nothing is stored.
    bool SaveMeasurement() override;
    void OnMeasurementDone(bool error) override;

    /// Takes the direction of the back sight of the field software's latest station set-up in the job.
    void ReadBackSightOrientation();
    /// Records the station point and sets station and orientation in the instrument. False when the instrument
    /// refused, or did not show the orientation within a moment.
    bool SetStationAndOrientation();
    /// Writes the round's count, names, shots and times into the station's settings record.
    bool StoreSettings();

private:
    SetsModelC* GetSetsModel() const;
    void Init(SetsModelC* model);
    void OnWatchChanged(int event, int source);
    void TakeFirstDistance();
    /// One distance step, or two where each target gets two shots.
    void AddDistanceSteps(RMZ::MeasProgramC& program) const;
    void ConfigureSetup(RMZ::StationSetupC& setup, const ODM::DbTechnicalPointRefC& stationPoint);
    StringC PageComment() const;

    SetHzDialogC* m_poSetHzPage = nullptr;
    DravelDialogC* m_poDravelPage = nullptr;
    RMZ::MeasWatchC m_oMeasWatch;
    GUI::CtrlConnectionC m_oWatchConnection;
    bool m_bWatchActive = false;
    /// A distance of its own on page 1: none, started by F2, or measured and waiting for the record.
    enum class DistStateT { None, Started, Measured };
    DistStateT m_nDistState = DistStateT::None;
};

} // namespace MRV
