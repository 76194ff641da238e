#pragma once

// The numbers below are stored in jobs and archives. A damaged one may hold any other value.

namespace MRV {

enum class MeasureClassT {
    Class1 = 1,
    Class2 = 2,
    Class3 = 3,
    Class4 = 4,
    OneSet = 5,
    TwoSets = 6,
    ThreeSets = 7,
    RLSet = 8,   ///< both faces of each target, one right after the other
    HalfSet = 9, ///< face I only; radial shots too
};

enum class MeasureModeT { HzVDistance = 1, HzV = 2, HzOnly = 3, VOnly = 4 };

enum class MeasureTypeT {
    Automatic = 1, ///< the instrument turns, aims and measures
    Guided = 2,    ///< the instrument turns, the observer measures by key
    Manual = 3,    ///< the observer does both
};

enum class MeasureStatusT { Observed = 1, Remeasured = 2 };

enum class DistMeasureT { Sets = 1, HalfSetRun = 2, RLSetRun = 3 };

enum class ReMeasSetT { AllSets = 1, Set1 = 2, Set2 = 3, Set3 = 4 };

enum class WeatherT { Fine = 1, Cloudy = 2, Rain = 3, Snow = 4 };

enum class WindT { Calm = 1, Light = 2, Moderate = 3, Fresh = 4, Strong = 5 };

enum class ZKTVersionT { Version1 = 1, Version2 = 2 };

namespace ApplicationType {
enum : int {
    OtherSets = 17000, ///< sets of angles from other field programs
    Station = 17387,
    Setup = 65000, ///< also a station that was given up
};
}

/// Ordinary sets count from 1.
namespace SetNumber {
enum : int { First = 1, HalfSet = 9, RLSet = 10 };
}

/// The target number of the back sight; the other targets follow it.
inline constexpr short BackSightNo = 1;

/// No class has more sets.
inline constexpr int MaxSets = 3;

/// Stands for a value that there is none of, such as the tolerance of a class that has none. Texts show "-----" for
/// it and for anything else that is not above InvalidBelow.
inline constexpr double NoValue = -99999.0;
inline constexpr double InvalidBelow = -99990.0;
inline constexpr bool IsValidValue(double value) { return value > InvalidBelow; }

} // namespace MRV
