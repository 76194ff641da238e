#pragma once

#include "GUI_Model.h"
#include "MSR_Instrument.h"
#include "ODM_Database.h"

namespace HFX {

class PointIdModelC : public GUI::ModelC {
public:
    /// The identifier that the next observation is stored under.
    void SetPointId(const StringC& id) { m_pointId = id; }
    const StringC& GetPointId() const { return m_pointId; }

private:
    StringC m_pointId;
};

class SurveyModelPositionI {
public:
    virtual ~SurveyModelPositionI();

    /// Where the model's reading puts the target; the station itself while there is no distance.
    virtual SDI::PositionC GetPosition() const = 0;
    /// The position follows from the reading, so there is nothing to keep.
    void SetPosition(const SDI::PositionC& /*position*/) {}
};

} // namespace HFX

namespace RMZ {

/// Base of the data part that a plug-in's model keeps apart from the model itself.
class ModelDataC {
public:
    virtual ~ModelDataC() = default;
};

/// The observation in the making: the record writer stores its identifier, reading and result record.
class SurveyModelC : public HFX::PointIdModelC, public HFX::SurveyModelPositionI {
public:
    /// Every step that reads the instrument puts its reading here, and so does MeasurementC::SetFacadeState.
    const MSR::MeasDataC& GetMeasData() const { return m_reading; }
    void SetMeasData(const MSR::MeasDataC& reading) { m_reading = reading; }
    const ODM::DbGenericResultC& GetResult() const { return m_result; }
    void SetResult(const ODM::DbGenericResultC& result) { m_result = result; }
    /// The line or area being surveyed; 0 for none, as always in this host.
    int GetResultLink() const { return 0; }

    void ApplySettings(const MSR::FacadeC& settings);
    /// Notes the corrections in the current job; a failure is shown to the observer.
    void SetAtmosphere(const MSR::AtmosphereC& atmosphere);
    SDI::PositionC GetPosition() const override;

private:
    MSR::MeasDataC m_reading;
    ODM::DbGenericResultC m_result;
};

} // namespace RMZ
