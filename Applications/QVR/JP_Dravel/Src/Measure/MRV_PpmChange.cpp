/*
 * Fills a page with the configuration's air values and turns what the observer enters into a
 * distance correction for the instrument. Activation goes through OnDialogUpdate, which overwrites
 * the controls from the model, so an entry lives only in the controls until ApplyAtmosphere stores
 * it. That method first compares page and model, then works in a chain in which each result feeds
 * the next: humidity, wet temperature, ppm. The finished air goes to the model and then to the
 * instrument.
 */
#include "MRV_PpmChange.h"

#include "MAT_Atmosphere.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

#include <boost/pointer_cast.hpp>

namespace MRV {
namespace {

/// The humidity taken for the standard air.
constexpr double StandardHumidity = 60.0;

void CheckRoutine(MAT_RcT rc) { Verify(rc == MAT_RC_OK, "MAT_RC_OK == eMAT_RcT"); }

} // namespace

PpmChangeDialogC::PpmChangeDialogC(SetsModelC* model) {
    Verify(SetModel(model), "SetModel(pSetsModel)");
    SetTitle(Text::AtmosphereTitle);
    m_temperature = AddLine(*this, GUI::LineKindT::Temperature, Text::Temperature, 1);
    m_pressure = AddLine(*this, GUI::LineKindT::Pressure, Text::Pressure, 2);
    m_weather = AddChoice(*this, Text::Weather,
                          {Text::WeatherFine, Text::WeatherCloudy, Text::WeatherRain, Text::WeatherSnow}, 3);
    m_wind = AddChoice(*this, Text::Wind,
                       {Text::WindCalm, Text::WindLight, Text::WindModerate, Text::WindFresh, Text::WindStrong}, 4);
}

SetsModelC* PpmChangeDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "0 != poSetsModel"); }

void PpmChangeDialogC::OnDialogActivated() {
    StandardDialogC::OnDialogActivated();
    OnDialogUpdate();
}

void PpmChangeDialogC::OnDialogUpdate() {
    const SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    m_temperature->GetNumberValue().SetValue(model->GetTemperature());
    m_pressure->GetNumberValue().SetValue(model->GetPressure());
    // Both lists select by a number one below the enum value: a weather of 3 selects 2, and
    // ApplyAtmosphere adds the 1 again. The two places must change together.
    m_weather->GetListValue().SetSelected(static_cast<int>(model->GetWeather()) - 1);
    m_wind->GetListValue().SetSelected(static_cast<int>(model->GetWind()) - 1);
}

void PpmChangeDialogC::ApplyAtmosphere(bool defaultsUsed) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    const double t = m_temperature->GetNumberValue().GetValue();
    const double p = m_pressure->GetNumberValue().GetValue();
    const auto weather = static_cast<WeatherT>(m_weather->GetListValue().GetSelected() + 1);
    const auto wind = static_cast<WindT>(m_wind->GetListValue().GetSelected() + 1);
    // A change of weather or wind alone also gets past this test and sends the correction anew,
    // although neither enters the calculation below.
    if (t == model->GetTemperature() && p == model->GetPressure() && weather == model->GetWeather() &&
        wind == model->GetWind()) {
        model->SetBasicMatterC(false);
        return;
    }
    model->SetBasicMatterC(true);
    model->SetTemperature(t);
    model->SetPressure(p);
    model->SetWeather(weather);
    model->SetWind(wind);

    MSR::AtmosphereC air;
    air.Read();
    double humidity = StandardHumidity;
    // The humidity comes from the instrument's own three readings, not from the page. The wet
    // temperature found below then carries it over to the temperature and pressure entered.
    if (!defaultsUsed) {
        const double dry = air.GetTemperature();
        const double wet = air.GetWetTemperature();
        const double pressure = air.GetPressure();
        CheckRoutine(MAT::RelHumidityFromWet(dry, wet, pressure, humidity));
        model->convWetDry2Rel(pressure, wet, dry, humidity);
    }
    // The instrument's wet temperature stands until the routines give a better one.
    double wetBulb = air.GetWetTemperature();
    CheckRoutine(MAT::WetFromRelHumidity(p, t, humidity, wetBulb));
    model->convDryRel2Wet(p, t, humidity, wetBulb);

    double wavelength = 0.0;
    const auto helper = boost::dynamic_pointer_cast<HFX::QvrSensorHelperI>(
        HFX::BusinessRegistryC::Instance().GetBusiness(HFX::BusinessRegistryC::IdT::SensorHelper));
    if (helper) {
        helper->GetSensorValue(wavelength);
    }
    double ppm = 0.0;
    CheckRoutine(MAT::AtmosphericPpm(t, p, wetBulb, wavelength, ppm));

    // The entered values replace the instrument's only here, because the humidity above needs the
    // readings as they came.
    air.SetPressure(p);
    air.SetTemperature(t);
    air.SetWetTemperature(wetBulb);
    air.SetPpm(static_cast<float>(ppm));
    model->SetAtmosphere(air);
    air.Commit();
}

} // namespace MRV
