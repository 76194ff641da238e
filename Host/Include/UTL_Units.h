#pragma once

namespace UTL {

enum class AngleUnitT { Gon = 0, DegMinSec = 1, Degrees = 2, Mil = 3 };

/// The "3" units always show three decimals.
enum class DistUnitT { Metre = 0, FeetFi = 1, FeetFi3 = 2, FeetFt = 3, FeetFt3 = 4, Metre3 = 5, FeetFt3Plain = 6 };

/// Codes of the angle resolution. 1 to 4 are that many decimals of the seconds.
namespace AngleResolution {
enum : int { Seconds = 0, MostDecimals = 4, Tenths = 5, RoundedSeconds = 6 };
}

/// How the observer wants angles and distances shown. At first: whole seconds, and metres with three decimals.
class UnitSettingsC {
public:
    static UnitSettingsC& Instance();

    AngleUnitT GetAngleUnit() const { return m_angleUnit; }
    int GetAngleDecimals() const { return m_angleDecimals; }
    int GetAngleResolution() const { return m_angleResolution; }
    DistUnitT GetDistUnit() const { return m_distUnit; }
    int GetDistDecimals() const { return m_distDecimals; }

    void SetAngles(AngleUnitT unit, int decimals, int resolution);
    void SetDistances(DistUnitT unit, int decimals);

private:
    AngleUnitT m_angleUnit = AngleUnitT::DegMinSec;
    int m_angleDecimals = 0;
    int m_angleResolution = AngleResolution::Seconds;
    DistUnitT m_distUnit = DistUnitT::Metre;
    int m_distDecimals = 3;
};

} // namespace UTL
