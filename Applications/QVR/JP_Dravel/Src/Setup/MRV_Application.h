#pragma once

#include "GUI_Controller.h"
#include "MRV_Model.h"
#include "OBS_Observer.h"

namespace MRV {

/// The controllers of the application, by the number that the transition table knows them by.
namespace Controller {
enum : int {
    Archive = 1,
    BeginPanel = 2,
    Spare = 3,       ///< none; its closes are never handed on to the host
    Unassigned = 6,  ///< none, but the table keeps a row for it
    StationStep = 4, ///< between the begin panel and the orientation; the orientation's first page stands for it
    Orientation = 5,
    MeasuredData = 7,
    Hub = 8,
    SetChecks = 9,
    DirectionInfo = 10,
    ResultView = 12,
    HalfDistance = 13,
    HalfSurvey = 14,
    ReMeasSetting = 15,
    ReMeasSurvey = 16,
    RawView = 17,
    AverageView = 18,
    RadialCount = 19,
    RadialSurvey = 20,
    /// The last one that a reset removes.
    Last = 21,
};
}

/// The measuring application: it owns the configuration and the observation model, and moves between its
/// controllers by the transition table each time one closes.
class SetsApplicationC : public OBS::CommandC, public GUI::ApplicationC {
public:
    SetsApplicationC();
    ~SetsApplicationC() override;

    /// The transition table; see MRV_Transitions.
    void OnActiveControllerClosed(int id, int exitCode) override;
    /// Asks whether the observation is to end here; true for yes.
    bool ConfirmClose(bool ask) override;

    /// Writes now as the end time into the current station's settings record, unless no station was set up yet.
    void StoreEndTimeInSettingDB();

    SetsModelC* GetSetsModel() const;

protected:
    /// Writes the current station's observations to the trace.
    void WriteLogFile();

    void OnSHF2Pressed() override {}

private:
    /// Removes every controller but the configuration, and shows a fresh begin panel.
    void DestroyAllControllers_();
};

} // namespace MRV
