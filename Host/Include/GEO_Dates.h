#pragma once

#include "UTL_String.h"

// A date is a double: seconds of local time since the start of 1970. 0.0 stands for "never".

namespace GEO {

struct DateT {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

double MakeDate(const DateT& date);
/// A value outside the years 1970 to 9999 splits as 0.0 does.
DateT SplitDate(double date);

} // namespace GEO

namespace CRD {

/// The date as a count of seconds, for measuring a wait.
double GetTimeValue(double date);

} // namespace CRD

namespace GUI {

enum class DateFormatT {
    DateAndTime, ///< 2026/04/19 08:05:09
    Time,        ///< 08:05:09
    ShortTime,   ///< 08:05, or --:-- for "never"
};

double GetCurrentDateTime();
StringC DateTimeToText(double date, DateFormatT format);

} // namespace GUI
