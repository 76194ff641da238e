#pragma once

#include "UTL_String.h"

// Plain values. Angles are radians, lengths metres; X is north and Y east.

namespace SDI {

/// One reading of the instrument, with the reflector it was taken to.
class QVRMeasDataC {
public:
    enum class FaceKindT { FaceI = 1, FaceII = 2 };
    enum class ZLTModeEnumT { Off = 0, On = 1 };
    /// Which of the three values were measured. The others are 0.0 in a reading.
    enum ValidityT : unsigned { HzValid = 1, VValid = 2, DistanceValid = 4 };

    double GetHz() const { return m_hz; }
    void SetHz(double hz) { m_hz = hz; }
    /// Zenith angle: below π in face I, above it in face II.
    double GetV() const { return m_v; }
    void SetV(double v) { m_v = v; }
    double GetSlopeDistance() const { return m_slopeDistance; }
    void SetSlopeDistance(double distance) { m_slopeDistance = distance; }
    FaceKindT GetFace() const { return m_face; }
    void SetFace(FaceKindT face) { m_face = face; }

    unsigned GetValidity() const { return m_validity; }
    bool Has(ValidityT value) const { return (m_validity & value) != 0; }
    void SetValidity(unsigned set, unsigned clear) { m_validity = (m_validity | set) & ~clear; }

    const StringC& GetReflectorName() const { return m_reflectorName; }
    void SetReflectorName(const StringC& name) { m_reflectorName = name; }
    float GetReflectorHeight() const { return m_reflectorHeight; }
    void SetReflectorHeight(float height) { m_reflectorHeight = height; }
    /// Already applied to the distance.
    float GetPrismConstant() const { return m_prismConstant; }
    void SetPrismConstant(float constant) { m_prismConstant = constant; }
    /// Whether automatic aiming was on.
    bool GetZltUsed() const { return m_zltUsed; }
    void SetZltUsed(bool used) { m_zltUsed = used; }

    // Particulars of the instrument, which this host accepts and doesn't keep: nothing reads them back.
    void SetReflectorCode(int /*code*/) {}
    void SetSettingValue1(int /*value*/) {}
    void SetSettingValue2(int /*value*/) {}
    void SetStationValue1(double /*value*/) {}
    void SetStationValue2(double /*value*/) {}
    void SetStationValue3(double /*value*/) {}

private:
    double m_hz = 0.0;
    double m_v = 0.0;
    double m_slopeDistance = 0.0;
    FaceKindT m_face = FaceKindT::FaceI;
    unsigned m_validity = 0;
    StringC m_reflectorName;
    float m_reflectorHeight = 0.0F;
    float m_prismConstant = 0.0F;
    bool m_zltUsed = false;
};

/// Where a technical point's coordinates come from.
enum class CoordinateClassT {
    None = 0,
    Control = 2, ///< as a filter: also the computed points
    Computed = 10,
    Measured = 32, ///< as a filter, this and the next both yield the points of stored observations
    MeasuredInSetup = 33,
    Station = 35,
};

class PositionC {
public:
    PositionC() = default;
    PositionC(double x, double y, double h) : m_x(x), m_y(y), m_h(h) {}

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetH() const { return m_h; }
    /// What the position is of; a position follows from the reading here, so the kind is not kept.
    void SetKind(CoordinateClassT /*kind*/) {}

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_h = 0.0;
};

/// The coordinate system; this host has only one.
class CoordDescriptionC {
public:
    void SetParamA(int /*value*/) {}
    void SetParamB(int /*value*/) {}
    void SetParamC(int /*value*/) {}
};

class CoordinatesC {
public:
    CoordinateClassT GetClass() const { return m_class; }
    void SetClass(CoordinateClassT coordinateClass) { m_class = coordinateClass; }
    const PositionC& GetPosition() const { return m_position; }
    void SetPosition(const PositionC& position) { m_position = position; }

    // Provenance and quality, which this host doesn't keep.
    void SetDescription(const CoordDescriptionC& /*description*/) {}
    void SetCode(int /*code*/) {}
    void SetParamA(int /*value*/) {}
    void SetParamB(int /*value*/) {}
    void SetFlag(bool /*flag*/) {}

private:
    CoordinateClassT m_class = CoordinateClassT::None;
    PositionC m_position;
};

/// °C and hPa. At first the air for which distances need no correction: 12 °C, 1013.25 hPa, 60 % humidity.
class AtmosphereC {
public:
    double GetTemperature() const { return m_temperature; }
    void SetTemperature(double temperature) { m_temperature = temperature; }
    double GetWetTemperature() const { return m_wetTemperature; }
    void SetWetTemperature(double temperature) { m_wetTemperature = temperature; }
    double GetPressure() const { return m_pressure; }
    void SetPressure(double pressure) { m_pressure = pressure; }
    float GetPpm() const { return m_ppm; }
    void SetPpm(float ppm) { m_ppm = ppm; }
    double GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(double factor) { m_scaleFactor = factor; }
    double GetRefractionCoefficient() const { return m_refraction; }

private:
    double m_temperature = 12.0;
    double m_wetTemperature = 8.3;
    double m_pressure = 1013.25;
    float m_ppm = 0.0F;
    double m_scaleFactor = 1.0;
    double m_refraction = 0.13;
};

class OrientationC {
public:
    /// The point that the circle was last oriented on.
    const StringC& GetBackSightName() const { return m_backSight; }
    void SetBackSightName(const StringC& name) { m_backSight = name; }
    /// The first other point that was stored from this station and back sight.
    const StringC& GetForeSightName() const { return m_foreSight; }
    void SetForeSightName(const StringC& name) { m_foreSight = name; }

private:
    StringC m_backSight;
    StringC m_foreSight;
};

class VersionInfoC {
public:
    /// Only the first two numbers are kept.
    void Set(unsigned short major, unsigned short minor, int /*patch*/, int /*build*/, int /*revision*/,
             const StringC& /*buildText*/) {
        m_major = major;
        m_minor = minor;
    }
    unsigned short GetMajor() const { return m_major; }
    unsigned short GetMinor() const { return m_minor; }

private:
    unsigned short m_major = 0;
    unsigned short m_minor = 0;
};

} // namespace SDI
