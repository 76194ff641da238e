/*
 * Keeps the choices of the export and turns angles, distances and dates into the texts its file
 * carries. GetStrDegMinSec and GetStrDistance look up the host's unit settings at each call and
 * leave the work to FormatAngle and FormatDistance, which depend on their arguments alone. The
 * choices live in m_data, which the constructor creates and the accessors use without a test. An
 * angle is split first, then rounded, then carried upwards from seconds to degrees.
 */
#include "ZKT_ConfigModel.h"

#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "UTL_Units.h"
#include "ZKT_Printed.h"
#include "ZKT_Texts.h"

#include <cmath>

namespace ZKT {
namespace {

/// What the configuration base is told about the plug-in.
constexpr unsigned short VersionMajor = 1;
constexpr unsigned short VersionMinor = 2;
constexpr GEO::DateT VersionDate{2005, 12, 8, 0, 0, 0};
constexpr int AppNumber = 123456;

constexpr int MostDistanceDecimals = 4;
constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerDegree = 60;
constexpr int DegreesPerCircle = 360;
constexpr int TenthsPerMinute = 600;
/// A hair above a half, so that a tenth that the conversion left at .4999999 still rounds up.
constexpr double HalfUp = 0.500001;

} // namespace

// PrismConstant exists in both versions and stays; the other two stand for each other, so CodeOnly
// becomes PointCode under version 1 and PointCode becomes CodeOnly under version 2. Any version
// but Version1 is treated as version 2.
SelectionT OptionOfVersion(MRV::ZKTVersionT version, SelectionT option) {
    if (version == MRV::ZKTVersionT::Version1) {
        return option == SelectionT::PrismConstant ? SelectionT::PrismConstant : SelectionT::PointCode;
    }
    return option == SelectionT::PrismConstant ? SelectionT::PrismConstant : SelectionT::CodeOnly;
}

ConfigModelC::ConfigModelC() {
    SetFlag(true);
    SetTitle(Text::ApplicationName);
    SDI::VersionInfoC version;
    version.Set(VersionMajor, VersionMinor, 3, 4, 5, L"0");
    SetVersion(version);
    SetDate(GEO::MakeDate(VersionDate));
    SetNumber(AppNumber);
    SetAppId(ApplicationId);
    m_data = std::make_unique<ConfigModelDataC>();
}

ConfigModelC::~ConfigModelC() = default;

void ConfigModelC::SetDisplayMask(const StringC& mask) {
    // Compares with the mask the base class still holds, so the test has to come before the base
    // call.
    if (mask != GetDisplayMask()) {
        m_data->m_Subject.Notify(DisplayMaskChanged, 0);
    }
    HFX::AppConfigModelC::SetDisplayMask(mask);
}

std::string ConfigModelC::GetStrDegMinSec(double radians) const {
    return FormatAngle(radians, UTL::UnitSettingsC::Instance().GetAngleResolution());
}

std::string ConfigModelC::GetStrDistance(double metres) const {
    return FormatDistance(metres, UTL::UnitSettingsC::Instance().GetDistDecimals());
}

StringC ConfigModelC::ConvertDataTime(double date) const {
    const GEO::DateT parts = GEO::SplitDate(date);
    const StringC year = StringC::Format(L"%d", parts.year);
    return StringC::Format(L"%s/%02d/%02d", year.Mid(year.GetLength() - 2, 2), parts.month, parts.day);
}

int ConfigModelC::GetDegMinSec(double radians, int& degrees, int& minutes, int& seconds) {
    const GEO::DegMinSecT split =
        GEO::SplitDegrees(GEO::ConvertRadiansToUnit(GEO::NormalizeAngle(radians), GEO::UnitT::Degrees));
    degrees = split.degrees;
    minutes = split.minutes;
    seconds = static_cast<int>(std::trunc(split.seconds + 0.5));
    // Works upwards, since one carry can cause the next: 359°59'59.6" rounds to 60 seconds, which
    // become 0 and make 60 minutes, which become 0 and make 360°, given back as 0°.
    if (seconds == SecondsPerMinute) {
        seconds = 0;
        if (++minutes == MinutesPerDegree) {
            minutes = 0;
            ++degrees;
        }
    }
    if (degrees == DegreesPerCircle && minutes == 0 && seconds == 0) {
        degrees = 0;
    }
    return seconds;
}

std::string FormatAngle(double radians, int resolution) {
    if (resolution < UTL::AngleResolution::Seconds || resolution > UTL::AngleResolution::RoundedSeconds) {
        return {};
    }
    const double degrees = GEO::ConvertRadiansToUnit(GEO::NormalizeAngle(radians), GEO::UnitT::Degrees);
    const GEO::DegMinSecT split = GEO::SplitDegreesRounded(degrees, resolution);
    int wholeDegrees = split.degrees;
    int minutes = split.minutes;
    // The seconds in the units the text shows: tenths for code 5, whole seconds for the others.
    const bool tenths = resolution == UTL::AngleResolution::Tenths;
    int units = 0;
    if (tenths) {
        // Split seconds of 59.96 give 599.6 + 0.500001, cut to 600 tenths, which the carry below
        // turns into a full minute.
        units = static_cast<int>(std::trunc(split.seconds * 10.0 + HalfUp));
    } else if (resolution == UTL::AngleResolution::RoundedSeconds) {
        units = static_cast<int>(std::trunc(split.seconds + HalfUp));
    } else {
        // A half goes to the even neighbour in the default rounding mode: 12.5 gives 12 here, but
        // 13 under code 6.
        units = static_cast<int>(std::nearbyint(split.seconds)); // as the C runtime prints "%.f"
    }
    if (units >= (tenths ? TenthsPerMinute : SecondsPerMinute)) {
        units = 0;
        ++minutes;
    }
    if (minutes >= MinutesPerDegree) {
        minutes = 0;
        ++wholeDegrees;
    }
    if (wholeDegrees >= DegreesPerCircle) {
        wholeDegrees = 0;
    }
    return tenths ? Printed("%d.%02d%03d", wholeDegrees, minutes, units)
                  : Printed("%d.%02d%02d", wholeDegrees, minutes, units);
}

std::string FormatDistance(double metres, int decimals) {
    if (decimals < 0 || decimals > MostDistanceDecimals) {
        return {};
    }
    // The precision is taken from the argument: 12.3 with 3 decimals gives "12.300".
    return Printed("%.*f", decimals, metres);
}

StringC CutTime(const StringC& time) {
    constexpr int Kept = 5;
    return time.Mid(0, Kept);
}

} // namespace ZKT
