/*
 * Rounds and prints angles and distances as the user's settings ask, and computes the humidity and
 * refractive index of air. Angles come in as radians and distances as metres; the
 * degree-minute-second methods share Split and RoundToWholeSeconds, so that the carry from 60
 * seconds is made in one place. The atmosphere half builds up in steps: CalcE gives a saturation
 * pressure, Calce the vapour pressure, F_t and F_tf the residual and slope that convDryRel2Wet
 * iterates on, and convWetDry2Rel goes the opposite way. The functions of that half return false
 * on input they can't handle, and set their output only on success.
 */
#include "GEO_Angles.h"
#include "MRV_Model.h"
#include "MRV_Texts.h"
#include "UTL_Units.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace MRV {
namespace {

using UTL::UnitSettingsC;

constexpr double OneSecond = GEO::ArcSecond;
/// Whole seconds and whole millimetres are rounded up from just below the half, against the noise of the division.
constexpr double RoundingBias = 0.5000001;
constexpr double LowestTemperature = -200.0;
constexpr const char* NoValueText = "-----";

// Cuts towards zero, so callers add about a half first where they want rounding. The value has to
// fit an int, or the cast is undefined.
int Whole(double value) { return static_cast<int>(value); }
// The settings are used by their low byte only: 0x0103 gives 3 decimals, and -1 would give 255.
int LowByte(int value) { return value & 0xFF; }
// Zero counts as negative here. That does no harm to the roundings below, which multiply the sign
// by a magnitude that is then 0.
double Sign(double value) { return value > 0.0 ? 1.0 : -1.0; }

GEO::DegMinSecT Split(double radians) {
    return GEO::SplitDegrees(GEO::ConvertRadiansToUnit(radians, GEO::UnitT::Degrees));
}

struct WholeSecondsT {
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    /// Whether the seconds rounded up to a whole minute.
    bool carried = false;
};

/// The seconds rounded half up; 60 of them carry into the minutes, 60 minutes into the degrees.
WholeSecondsT RoundToWholeSeconds(const GEO::DegMinSecT& split) {
    // With 29°59'59.6" the seconds become Whole(60.1) = 60, both branches below carry, and the
    // result is 30°00'00" with `carried` set. The degrees may reach 360 this way; bringing that
    // back to 0 is left to the callers, which differ in when they do it.
    WholeSecondsT whole{split.degrees, split.minutes, Whole(split.seconds + 0.5)};
    if (whole.seconds == 60) {
        whole.seconds = 0;
        whole.carried = true;
        if (whole.minutes == 59) {
            whole.minutes = 0;
            ++whole.degrees;
        } else {
            ++whole.minutes;
        }
    }
    return whole;
}

/// As C prints it with that many decimals, and reads it back.
double Printed(double value, int decimals) {
    // The first call only measures the text and the second writes it, with one more byte for the
    // terminator. A failed measurement counts as length 0 and ends up as 0.0.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return std::strtod(text.c_str(), nullptr);
}

StringC Degrees(int degrees, int minutes, int seconds) {
    return StringC::Format(L"%3d%s%02d'%02d\"", degrees, Text::DegreeSign, minutes, seconds);
}

} // namespace

double SetsModelC::GetResolutionAngle(double angle) {
    if (!IsValidValue(angle)) {
        return angle;
    }
    const int code = UnitSettingsC::Instance().GetAngleResolution();
    // The split gets the same resolution code as the switch, which then cuts the seconds to the
    // step shown. Tenths turn 12.34 into Whole(123.900001) * 0.1 = 12.3.
    GEO::DegMinSecT split = GEO::SplitDegreesRounded(GEO::ConvertRadiansToUnit(angle, GEO::UnitT::Degrees), code);
    switch (code) {
    case UTL::AngleResolution::Seconds:
        split.seconds = Whole(split.seconds + 0.5);
        break;
    case UTL::AngleResolution::Tenths:
        split.seconds = Whole(split.seconds * 10.0 + 0.500001) * 0.1;
        break;
    case UTL::AngleResolution::RoundedSeconds:
        split.seconds = Whole(split.seconds + 0.500001);
        break;
    default: // the host has rounded the decimals already
        break;
    }
    // Rounding can lift the seconds to 60: in tenths, 59.96 gives Whole(600.100001) * 0.1 = 60.
    // Without this carry the angle would be joined from a reading such as 10'60".
    if (Whole(split.seconds) == 60) {
        split.seconds = 0.0;
        if (++split.minutes == 60) {
            split.minutes = 0;
            ++split.degrees;
        }
    }
    // The top of the circle reads 0, also where the split itself carried into the degrees.
    if (split.degrees == 360) {
        split.degrees = 0;
    }
    return GEO::JoinDegrees(split);
}

double SetsModelC::GetResolutionDist(double distance) {
    // Infinity and NaN are handed back as they are, since the rounding below goes through decimal
    // text.
    if (!IsValidValue(distance) || !std::isfinite(distance)) {
        return distance;
    }
    const int decimals = LowByte(UnitSettingsC::Instance().GetDistDecimals());
    if (decimals >= 0 && decimals <= 3) {
        return Printed(distance, decimals);
    }
    if (decimals == 4) {
        // Shown with three decimals, the fourth rounded half up.
        const double fine = Printed(distance, 4);
        // The added 0.000501 is half a millimetre and a little more, so that a fourth decimal of 5
        // goes up despite binary noise: 12.3455 becomes 12.346001 and is cut to 12.346, while
        // 12.3454 becomes 12.345901 and is cut to 12.345. Printing once more removes the noise of
        // the multiplication by 0.001.
        return Printed(std::trunc((fine + 0.000501) * 1000.0) * 0.001, 3);
    }
    return distance;
}

// Any reading of exactly 360°00'00" becomes 0 here, whether or not a carry led to it;
// GetDegMinSecString is stricter. The sign that the split keeps apart isn't handed out.
void SetsModelC::GetDegMinSec(double angle, int& degrees, int& minutes, int& seconds) {
    const WholeSecondsT whole = RoundToWholeSeconds(Split(angle));
    degrees = whole.degrees;
    minutes = whole.minutes;
    seconds = whole.seconds;
    if (degrees == 360 && minutes == 0 && seconds == 0) {
        degrees = 0;
    }
}

const StringC& SetsModelC::GetDegMinSecString(double angle) {
    // The caller gets a reference to this one text, which the next call overwrites. Copy it before
    // formatting a second angle.
    static StringC text;
    const GEO::DegMinSecT split = Split(angle);
    WholeSecondsT whole = RoundToWholeSeconds(split);
    // Only a carry makes a full turn read 0: a reading a hair over 360° that needs none shows as it is.
    if (whole.carried && whole.degrees == 360 && whole.minutes == 0) {
        whole.degrees = 0;
    }
    text = Degrees(whole.degrees, whole.minutes, whole.seconds);
    // The sign goes in front of the padded degrees, so a negative angle of 5 degrees starts with a
    // minus and two blanks.
    if (split.sign < 0) {
        text = StringC(L"-") + text;
    }
    return text;
}

StringC SetsModelC::GetDegMinSecString1(double packed) {
    constexpr double LargestPacked = 100000.0;
    // Written as a negated "less than" so that NaN is turned away too. The limit also keeps the
    // degrees within an int.
    if (!(std::fabs(packed) < LargestPacked)) {
        return NoValueText;
    }
    int degrees = Whole(packed);
    const int minutes = Whole((packed - degrees) * 100.0);
    // The cast cuts towards zero, so the half is added away from zero on either side: -0.0530
    // gives -530.5, cut to -530.
    const auto units = static_cast<long long>(packed >= 0.0 ? packed * 10000.0 + 0.5 : packed * 10000.0 - 0.5);
    const auto seconds = static_cast<int>(units - degrees * 10000LL - minutes * 100LL);
    if (degrees == 360 && minutes == 0 && seconds == 0) {
        degrees = 0;
    }
    // An elevation just below the horizon has no whole degree to carry its sign.
    const StringC degreeText = degrees == 0 && units < 0 ? StringC(L" -0") : StringC::Format(L"%3d", degrees);
    return StringC::Format(L"%s%s%02d'%02d\"", degreeText, Text::DegreeSign, std::abs(minutes), std::abs(seconds));
}

// The result is a reference to a static text that the next call overwrites. The decimals of the
// settings count for gon, degrees and mil; degrees, minutes and seconds always show whole seconds.
const StringC& SetsModelC::ConvertAngle2UnitString(double angle) {
    static StringC text;
    const UnitSettingsC& units = UnitSettingsC::Instance();
    const int decimals = LowByte(units.GetAngleDecimals());
    if (!IsValidValue(angle)) {
        text = NoValueText;
        return text;
    }
    switch (units.GetAngleUnit()) {
    case UTL::AngleUnitT::Gon:
        text = StringC::Format(L"%0.*lfg", decimals, GEO::ConvertRadiansToUnit(angle, GEO::UnitT::Gon));
        break;
    case UTL::AngleUnitT::DegMinSec:
        text = GetDegMinSecString(angle);
        break;
    case UTL::AngleUnitT::Degrees:
        text = StringC::Format(L"%0.*lf", decimals, GEO::ConvertRadiansToUnit(angle, GEO::UnitT::Degrees));
        break;
    case UTL::AngleUnitT::Mil:
        text = StringC::Format(L"%0.*lfmi", decimals, GEO::ConvertRadiansToUnit(angle, GEO::UnitT::Mil));
        break;
    default:
        AssertionFailed("false");
        break;
    }
    return text;
}

// The units with a 3 in their name print three decimals whatever the settings say; the others
// follow the settings. As with angles, the returned text lives only until the next call.
const StringC& SetsModelC::ConvertDist2UnitString(double distance) {
    using UTL::DistUnitT;
    static StringC text;
    const UnitSettingsC& units = UnitSettingsC::Instance();
    const int decimals = LowByte(units.GetDistDecimals());
    constexpr int Fixed = 3;
    if (!IsValidValue(distance)) {
        text = NoValueText;
        return text;
    }
    switch (units.GetDistUnit()) {
    case DistUnitT::Metre:
        text = StringC::Format(L"%0.*lfm", decimals, distance);
        break;
    case DistUnitT::FeetFi:
        text = StringC::Format(L"%0.*lffi", decimals, GEO::ConvertMetresFi(distance));
        break;
    case DistUnitT::FeetFi3:
        text = StringC::Format(L"%0.*lffi", Fixed, GEO::ConvertMetresFi(distance));
        break;
    case DistUnitT::FeetFt:
        text = StringC::Format(L"%0.*lfft", decimals, GEO::ConvertMetresFt(distance));
        break;
    case DistUnitT::FeetFt3:
    case DistUnitT::FeetFt3Plain:
        text = StringC::Format(L"%0.*lfft", Fixed, GEO::ConvertMetresFt(distance));
        break;
    case DistUnitT::Metre3:
        text = StringC::Format(L"%0.*lfm", Fixed, distance);
        break;
    default:
        AssertionFailed("false");
        break;
    }
    return text;
}

double SetsModelC::abs_(double value) { return value > 0.0 ? value : -value; }

double SetsModelC::GetRad_Unit_Sec(double angle) {
    // Rounds the magnitude and puts the sign back, so that both directions behave alike: 10.5"
    // becomes 11" and -10.5" becomes -11".
    return std::trunc(abs_(angle) / OneSecond + RoundingBias) * OneSecond * Sign(angle);
}

int SetsModelC::GetSec_of_Rad(double angle) {
    if (!IsValidValue(angle)) {
        return static_cast<int>(NoValue);
    }
    const double seconds = std::trunc(abs_(angle) / OneSecond + RoundingBias);
    // The limit is applied while the value is still a double, because casting one that doesn't fit
    // an int is undefined. The negative of INT_MAX fits as well.
    const int magnitude = seconds < static_cast<double>(INT_MAX) ? static_cast<int>(seconds) : INT_MAX;
    return angle > 0.0 ? magnitude : -magnitude;
}

double SetsModelC::GetDist_Unit_mm(double distance) {
    // 1.2345 m gives 1234.5 + 0.5000001, cut to 1235, and so 1.235 m.
    return std::trunc(abs_(distance) * 1000.0 + RoundingBias) * Sign(distance) * 0.001;
}

// The atmosphere. Saturation over water or ice by Magnus, with the psychrometer constants of each.

namespace {

struct MagnusT {
    double a;
    double b;
    double psychrometer;
};

// The three constants belong together, so a calculation has to keep to one choice of water or ice
// throughout. The conversions below choose by the dry temperature and pass the flag on.
MagnusT Magnus(bool overWater) { return overWater ? MagnusT{7.5, 237.3, 0.000662} : MagnusT{9.5, 265.5, 0.000583}; }

constexpr double SmallestDivisor = 1e-6;
constexpr double LowestPressure = 288.0;
constexpr double HighestPressure = 1302.0;
constexpr double LowestDry = -50.0;
constexpr double HighestDry = 100.0;
constexpr int MostSteps = 20;
constexpr double Converged = 0.0001;

bool Within(double value, double low, double high) { return value >= low && value <= high; }

} // namespace

bool SetsModelC::CalcNsa(double wavelength, double& index) {
    // The wavelength is in metres, and only 0.1 to 1 micrometre is taken. For 0.85 micrometres the
    // sum is about 29451, which gives an index of about 1.0002945.
    if (wavelength < 1e-7 || wavelength > 1e-6) {
        return false;
    }
    const double micrometres = wavelength * 1000000.0;
    const double squared = micrometres * micrometres;
    index = 1.0 + (28761.55 + 488.661 / squared + 6.800000000000001 / (squared * squared)) * 1e-8;
    return true;
}

bool SetsModelC::CalcE(bool overWater, double temperature, double& pressure) {
    // The limit keeps the divisor below away from zero, which it would reach at -237.3 over water
    // and at -265.5 over ice.
    if (temperature < LowestTemperature) {
        return false;
    }
    const MagnusT magnus = Magnus(overWater);
    // At 0 degrees the first term vanishes and 10 to the power 0.7857 leaves about 6.1, the
    // saturation pressure in hPa. The air pressure has to be in hPa too.
    pressure = std::pow(10.0, magnus.a * temperature / (temperature + magnus.b) + 0.7857);
    return true;
}

bool SetsModelC::Calce(bool overWater, double pressure, double dry, double wet, double& vapour) {
    double saturation = 0.0;
    if (wet < LowestTemperature || dry < LowestTemperature || !CalcE(overWater, wet, saturation)) {
        return false;
    }
    // The drier the air, the further the wet thermometer falls below the dry one. With 20 dry, 15
    // wet and 1000 hPa over water this is about 17.04 - 3.31 = 13.73. A wet value far too low for
    // the dry one makes it negative.
    vapour = saturation - Magnus(overWater).psychrometer * (dry - wet) * pressure;
    return true;
}

bool SetsModelC::CalcN(double temperature, double pressure, double vapour, double standardIndex, double& index) {
    if (temperature < LowestTemperature) {
        return false;
    }
    const double kelvin = temperature + 273.16;
    // At 0 degrees, 1013.25 hPa and no vapour the factors cancel to 1 and the standard index comes
    // back. Warmer or thinner air brings the index closer to 1.
    index = 1.0 + (standardIndex - 1.0) / kelvin * pressure * 0.26958795953614606 -
            1.1269999999999999e-05 * vapour / kelvin;
    return true;
}

bool SetsModelC::F_t(bool overWater, double humidity, double pressure, double dry, double wet, double& residual) {
    double vapour = 0.0;
    double saturation = 0.0;
    if (wet < LowestTemperature || dry < LowestTemperature || !Calce(overWater, pressure, dry, wet, vapour) ||
        !CalcE(overWater, dry, saturation) || std::fabs(saturation) < SmallestDivisor) {
        return false;
    }
    // Zero when the trial wet temperature belongs to the wanted humidity, negative when it is too
    // high.
    residual = humidity - vapour / saturation * 100.0;
    return true;
}

bool SetsModelC::F_tf(bool overWater, double pressure, double dry, double wet, double& slope) {
    double saturationDry = 0.0;
    double saturationWet = 0.0;
    const MagnusT magnus = Magnus(overWater);
    if (wet < LowestTemperature || dry < LowestTemperature || !CalcE(overWater, dry, saturationDry) ||
        !CalcE(overWater, wet, saturationWet) || std::fabs(saturationDry) < SmallestDivisor ||
        std::fabs(dry + magnus.b) < SmallestDivisor) {
        return false;
    }
    const double denominator = (dry + magnus.b) * (dry + magnus.b);
    // 2.302585093 is the natural logarithm of 10. At the pressures that convDryRel2Wet admits,
    // both terms in the brackets are positive, so the slope is negative: a higher wet temperature
    // lowers the residual.
    slope = -100.0 *
            (2.302585093 * magnus.a * magnus.b * saturationWet / denominator + magnus.psychrometer * pressure) /
            saturationDry;
    return true;
}

bool SetsModelC::convDryRel2Wet(double pressure, double dry, double humidity, double& wet) {
    if (!Within(pressure, LowestPressure, HighestPressure) || !Within(dry, LowestDry, HighestDry) ||
        !Within(humidity, 0.0, 100.0)) {
        return false;
    }
    const bool overWater = dry >= 0.0;
    // Newton's method, started from saturated air. At 100 % humidity the first residual is already
    // 0 and the wet temperature equals the dry one. At 20 degrees, 50 % and 1000 hPa the residual
    // is -50 and the slope about -9.02, so the first step goes to about 14.5.
    double trial = dry;
    double next = dry;
    for (int step = 1;; ++step) {
        double residual = 0.0;
        double slope = 0.0;
        if (!F_t(overWater, humidity, pressure, dry, trial, residual) ||
            !F_tf(overWater, pressure, dry, trial, slope) || std::fabs(slope) < SmallestDivisor) {
            return false;
        }
        next = trial - residual / slope;
        // After MostSteps the last value is taken as it stands, so the loop ends even when the
        // steps don't settle.
        if (std::fabs(next - trial) <= Converged || step >= MostSteps) {
            break;
        }
        trial = next;
    }
    wet = next;
    return true;
}

// Mind the order: wet comes before dry here, but after it in Calce, F_t and F_tf. All are doubles,
// so the compiler won't notice a swap.
bool SetsModelC::convWetDry2Rel(double pressure, double wet, double dry, double& humidity) {
    double wetOfDryAir = 0.0;
    // The wet temperature at 0 % humidity is the lowest that this air can have. A reading may lie
    // up to one degree below it, and may not lie above the dry temperature.
    if (!convDryRel2Wet(pressure, dry, 0.0, wetOfDryAir)) {
        return false;
    }
    if (!Within(pressure, LowestPressure, HighestPressure) || wet < wetOfDryAir - 1.0 || wet > dry ||
        !Within(dry, LowestDry, HighestDry)) {
        return false;
    }
    const bool overWater = dry >= 0.0;
    double vapour = 0.0;
    double saturation = 0.0;
    if (!Calce(overWater, pressure, dry, wet, vapour) || !CalcE(overWater, dry, saturation)) {
        return false;
    }
    // The degree of tolerance lets through readings with a negative vapour pressure; they count as
    // 0 %.
    humidity = std::clamp(vapour / saturation * 100.0, 0.0, 100.0);
    return true;
}

} // namespace MRV
