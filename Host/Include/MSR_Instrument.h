#pragma once

#include "OBS_Observer.h"
#include "SDI_Records.h"

namespace MSR {

/// The name of "no reflector" among the reflectors.
inline constexpr const wchar_t* ReflectorlessName = L"Reflectorless";

enum class TargetTypeT { Reflector = 2, Reflectorless = 3 };
enum class FeatureT { AutoHeight = 0x4000000 };
enum class InstrumentFlagT { Motorised = 8 };

/// A reading as the measuring code passes it around.
class MeasDataC : public SDI::QVRMeasDataC {
public:
    MeasDataC() = default;
    MeasDataC(const SDI::QVRMeasDataC& reading) : QVRMeasDataC(reading) {}

    /// Marks each of the three values as measured or not.
    void SetStates(bool hz, bool v, bool distance);
};

class OrientationDataC : public SDI::OrientationC {
public:
    bool HasFlag(InstrumentFlagT flag) const;
};

/// A copy of the instrument's settings: Read it, change it, and Commit it or hand it to the survey model.
class FacadeC {
public:
    using ZLTModeEnumT = SDI::QVRMeasDataC::ZLTModeEnumT;

    /// The instrument itself, for the operations below that are not about settings.
    static FacadeC& Instance();

    bool HasFeature(FeatureT feature) const;
    void GetOrientation(OrientationDataC& orientation) const;
    /// Names the latest reading, for RMZ::MeasurementC::SetFacadeState. Asking takes a moment of the clock.
    short GetStateValue() const;
    /// Forgets the distance.
    void ResetAfterStore();

    void Read();
    void Commit() const;

    const StringC& GetReflectorName() const { return m_reflectorName; }
    /// Takes the instrument's name for a reflector or the text shown for it. Committing an unknown name keeps the
    /// reflector.
    void SetReflectorName(const StringC& name) { m_reflectorName = name; }
    float GetReflectorHeight() const { return m_reflectorHeight; }
    void SetReflectorHeight(float height) { m_reflectorHeight = height; }
    ZLTModeEnumT GetZltState() const { return m_zlt; }
    void SetZltMode(ZLTModeEnumT mode) { m_zlt = mode; }
    /// Reflectorless selects that reflector; Reflector, when it is selected, goes back to the last prism.
    void SetTargetType(TargetTypeT type);

    // Particulars that the simulated instrument doesn't have.
    int GetReflectorCode() const { return 0; }
    int GetSettingValue1() const { return 0; }
    int GetSettingValue2() const { return 0; }

private:
    StringC m_reflectorName;
    float m_reflectorHeight = 0.0F;
    ZLTModeEnumT m_zlt = ZLTModeEnumT::Off;
};

/// Held while several calls use the instrument. The host has one thread, so there is nothing to wait for.
class FacadeScopeC {
public:
    FacadeScopeC();
};

/// A copy of the instrument's atmosphere.
class AtmosphereC : public SDI::AtmosphereC {
public:
    void Read();
    void Commit() const;
};

/// A copy of where the instrument stands.
class StationDataC {
public:
    void Read();

    const SDI::CoordinatesC& GetCoordinates() const { return m_coordinates; }
    double GetValue1() const { return m_coordinates.GetPosition().GetX(); }
    double GetValue2() const { return m_coordinates.GetPosition().GetY(); }
    double GetValue3() const { return m_coordinates.GetPosition().GetH(); }

private:
    SDI::CoordinatesC m_coordinates;
};

/// Takes the height out of the message of an automatic height measurement. 0 when it holds one.
int ReadAutoHeight(const OBS::MessageT& message, double& height);

} // namespace MSR

namespace HFX {

class BusinessI {
public:
    virtual ~BusinessI();
};

class QvrSensorHelperI : public BusinessI {
public:
    /// The carrier wavelength of the distance meter, in metres.
    virtual void GetSensorValue(double& value) const = 0;
};

class BusinessRegistryC {
public:
    enum class IdT { SensorHelper = 6 };

    static BusinessRegistryC& Instance();
    boost::shared_ptr<BusinessI> GetBusiness(IdT id) const;
};

} // namespace HFX
