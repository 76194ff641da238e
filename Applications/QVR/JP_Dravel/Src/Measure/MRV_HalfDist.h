#pragma once

#include "GUI_Controller.h"
#include "MRV_Measurement.h"
#include "MRV_Model.h"
#include "MRV_RunRecords.h"

#include <optional>

namespace MRV {

/// One or two distance shots on each pointing. The choice survives the page's showings.
class HalfDistDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    /// The items of the list, by key.
    enum : int { OneShotItem = 0, TwoShotsItem = 1 };

    explicit HalfDistDialogC(SetsModelC* model);

    void OnDialogUpdate() override;
    /// TwoshotsflagInHalfSet from the list.
    void OnDialogAccepted() override;
    /// Esc takes back the kind of run that the set checks chose.
    void OnDialogClosed(int reason) override;

    bool TwoShots() const;
    GUI::ComboLineCtrlC* GetDistanceCountList() const { return m_DistanceCountList; }

private:
    /// The list of one or two shots, once: its choice then survives the page's showings.
    void BuildPage();
    SetsModelC* GetSetsModel() const;

    GUI::ComboLineCtrlC* m_DistanceCountList = nullptr;
};

/// Controller 13: starts a half-set distance run (DistMeasureT::HalfSetRun) or an RL-set run (DistMeasureT::RLSetRun)
/// from a checked station. F1 makes the run's application, copies the station's stored back sight into it (face I,
/// and face II for an RL-set run) as the run's only target, and orients the circle on the back sight again; it then
/// closes with Exit::Forward for the half-set survey. A back sight that lacks a face the run needs is told of, and
/// nothing is made. Where the observer turns the telescope, without automatic aiming, it first asks for face I.
///
/// The run is observed in class 9 (half sets) or 8 (RL sets) with one set and the chosen shots; the observer's own
/// class and counts come back when this controller goes, which is when the station is left or the application ends.
class HalfDistControllerC : public GUI::ControllerC, public MeasurementC {
public:
    HalfDistControllerC(GUI::AppBaseC* application, SetsModelC* model);
    ~HalfDistControllerC() override;

    void OnActivate() override;
    void OnClose(int exitCode) override;
    void OnF1Pressed() override;
    void OnMeasurementDone(bool error) override;
    void OnTick() override {}

    /// A run's class and counts stand in for the observer's only while it is open: they are his again, from the next
    /// run's start or the next station on.
    void RestoreObserverSettings();

private:
    /// The configuration that a run stands in for.
    struct ObserverSettingsT {
        MeasureClassT measureClass;
        int hzSets;
        int vSets;
        int sdSets;
    };

    /// The page, the F1 key and the measuring guard.
    void Init(SetsModelC* model);
    SetsModelC* GetSetsModel() const;
    /// False, with nothing made, when the back sight lacks a face that the run needs or a record could not be made.
    bool StartHalfDistance();
    /// One face of the station's stored back sight as the run's first record, under the run's set and run number. Its
    /// first distance is kept where the run measures two shots a pointing, and in face I of an RL set, which always
    /// does. False when nothing could be stored.
    bool StoreBackSightRecord(const StoredBackSightT& backSight, FaceT face);
    /// The back sight's first distance in that face, where the run keeps it.
    std::optional<double> KeptFirstDistance(const StoredBackSightT& backSight, FaceT face) const;
    /// The run's settings record: the station as configured, with the run's class and counts.
    void WriteSettingsRecord();
    /// The circle reads the orientation angle on the back sight, where the telescope points.
    void Orient();
    /// Orients the station on the back sight: its face-I direction is `hz` (radians), taken with `reading`; the run
    /// then goes on from that direction and the back sight's zenith angle as face I reads it.
    void SetOrientation(double hz, const MSR::MeasDataC& reading);

    HalfDistDialogC* m_HalfDistPage = nullptr;
    /// Host measurement records of the back sight's two faces. They stay empty: each copy is built afresh from the
    /// latest measurement when it is stored.
    SDI::QVRMeasDataC m_BackSightRecordA;
    SDI::QVRMeasDataC m_BackSightRecordB;
    /// The reflector that the station's back sight was measured on, as the start finds it; every copy of the back
    /// sight in the run carries it, so that the run's first record stands on the same prism as the station's.
    StringC m_BackSightReflectorName;
    float m_BackSightReflectorHeight = 0.0F;
    float m_BackSightPrismConstant = 0.0F;
    std::optional<ObserverSettingsT> m_observers;
};

} // namespace MRV
