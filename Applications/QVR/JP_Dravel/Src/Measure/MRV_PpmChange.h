#pragma once

#include "GUI_Dialogs.h"
#include "GUI_Model.h"
#include "MRV_Model.h"

namespace MRV {

/// The air on the line of sight: temperature (°C), pressure (hPa), weather and wind. Each time it is shown it holds
/// the configuration's values; the controller that shows it stores it with ApplyAtmosphere.
class PpmChangeDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit PpmChangeDialogC(SetsModelC* model);

    void OnDialogActivated() override;
    void OnDialogUpdate() override;

    /// Stores the page into the configuration and, when anything changed, gives the instrument the distance
    /// correction for that air: with 60 % humidity when `defaultsUsed`, else with the humidity the instrument's own
    /// dry and wet temperatures give. Notes in BasicMatterC whether anything changed.
    virtual void ApplyAtmosphere(bool defaultsUsed);

    GUI::NumberValueC& GetTemperatureValue() const { return m_temperature->GetNumberValue(); }
    GUI::NumberValueC& GetPressureValue() const { return m_pressure->GetNumberValue(); }

private:
    SetsModelC* GetSetsModel() const;

    GUI::ComboLineCtrlC* m_temperature = nullptr;
    GUI::ComboLineCtrlC* m_pressure = nullptr;
    GUI::ComboLineCtrlC* m_weather = nullptr;
    GUI::ComboLineCtrlC* m_wind = nullptr;
};

} // namespace MRV
