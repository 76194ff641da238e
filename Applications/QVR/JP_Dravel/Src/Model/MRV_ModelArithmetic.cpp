/*
 * Adds, subtracts and averages directions and zenith angles in degrees, minutes and whole seconds.
 * Angles come as radians or as packed numbers, with degrees before the decimal point and two
 * digits each for minutes and seconds behind it. The double angle and the observation difference
 * split or convert radians, while the packed sums and quotients pass through Unpack and Pack or
 * through GetDegMinSec. The arithmetic works on its arguments alone, but SearchAngle looks a
 * target up in Rows, which must have been filled beforehand.
 */
#include "GEO_Angles.h"
#include "MRV_Model.h"
#include "MRV_Texts.h"
#include "RMZ_Measurement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The reduction of a set of angles as the field book does it: each face's direction reduced to the back sight, and
// the seconds of the two faces summed (double angle) and subtracted (observation difference) once their degrees and
// minutes have been brought to one base.

namespace MRV {
namespace {

constexpr double Turn = GEO::FullCircle;
constexpr double OneDegree = GEO::ArcDegree;
constexpr long long SecondsPerTurn = 1296000;
/// Below this two directions count as one, and are not brought into a turn.
constexpr double SameDirection = 0.0001;
/// Packed results carry it, so that readers which truncate recover the digits.
constexpr double PackBias = 5e-7;

int Whole(double value) { return static_cast<int>(value); }

struct SplitT {
    int sign;
    int degrees;
    int minutes;
    double seconds;
};

SplitT Split(double radians) {
    const GEO::DegMinSecT split = GEO::SplitDegrees(GEO::ConvertRadiansToUnit(radians, GEO::UnitT::Degrees));
    return {split.sign, split.degrees, split.minutes, split.seconds};
}

/// Seconds rounded half up, with the carry of a full minute.
void RoundSeconds(SplitT& angle) {
    // The added half stays in the seconds, so callers must cut them with Whole: 12.4 is held as
    // 12.9 and reads 12, while 12.6 is held as 13.1 and reads 13.
    angle.seconds += 0.5;
    if (Whole(angle.seconds) == 60) {
        angle.seconds = 0.0;
        if (angle.minutes == 59) {
            angle.minutes = 0;
            ++angle.degrees;
        } else {
            ++angle.minutes;
        }
    }
}

/// Brings the degrees, then the minutes, of the larger to those of the smaller.
void AlignOnSmaller(int& deg1, int& min1, double& sec1, int& deg2, int& min2, double& sec2) {
    // The excess is moved into the minutes and then the seconds of the larger angle, whose own
    // degrees are not lowered. For 10°00'05" and 9°59'58" the first gets 60 minutes, then 65
    // seconds, against 58: the sum is 123 and the difference 7.
    if (deg1 > deg2) {
        min1 += 60 * (deg1 - deg2);
    } else if (deg2 > deg1) {
        min2 += 60 * (deg2 - deg1);
    }
    if (min1 > min2) {
        sec1 += 60 * (min1 - min2);
    } else if (min2 > min1) {
        sec2 += 60 * (min2 - min1);
    }
}

/// A packed value: degrees, minutes, and the whole count of ten-thousandths.
struct PackedT {
    int degrees;
    int minutes;
    long long units;
    // What is left of the units once degrees and minutes are taken out: 12.3045 has 123045 units,
    // less 120000 and 3000, which gives 45.
    long long Seconds() const { return units - degrees * 10000LL - minutes * 100LL; }
};

PackedT Unpack(double packed) {
    const int degrees = Whole(packed);
    // The bias keeps a value stored a hair too low, such as 12.30449999999999, from losing its
    // last second when it is cut.
    return {degrees, Whole((packed - degrees) * 100.0 + PackBias), static_cast<long long>(packed * 10000.0 + PackBias)};
}

// Expects a count that is not negative: 3725 seconds are 1°02'05" and give 1.0205. The bias is not
// included, so callers add it.
double Pack(long long seconds) {
    const long long degrees = seconds / 3600;
    const long long minutes = seconds % 3600 / 60;
    return static_cast<double>(minutes) * 0.01 + static_cast<double>(seconds % 60) * 0.0001 +
           static_cast<double>(degrees);
}

} // namespace

// Adds one turn at most, so both angles must lie in the same turn for the result to fall between 0
// and a full turn.
double SetsModelC::substract(double a, double b) {
    const double difference = a - b;
    return difference < 0.0 ? difference + Turn : difference;
}

// Corrects by a single turn, which is enough from minus one turn up to just under two. Exactly one
// turn becomes 0.
double SetsModelC::ValideAngle(double angle) {
    if (angle >= Turn) {
        angle -= Turn;
    }
    if (angle < 0.0) {
        angle += Turn;
    }
    return angle;
}

namespace {

/// Steps 1 to 5 shared by the double angle and the difference of two reduced directions.
std::pair<SplitT, SplitT> AlignReduced(double a, double b) {
    if (std::fabs(a - b) > SameDirection) {
        for (double* angle : {&b, &a}) {
            if (*angle < 0.0) {
                *angle += Turn;
            }
            if (*angle > Turn) {
                *angle -= Turn;
            }
        }
    }
    SplitT first = Split(a);
    SplitT second = Split(b);
    // Rounding comes before the alignment, because a carry such as 59.6" to the next full minute
    // can change which angle has the smaller minutes, and with them the base.
    RoundSeconds(first);
    RoundSeconds(second);
    AlignOnSmaller(first.degrees, first.minutes, first.seconds, second.degrees, second.minutes, second.seconds);
    return {first, second};
}

} // namespace

// The sum refers to the smaller minutes of the two: 45°10'58" and 45°11'02" count as 58 and 62
// seconds over 45°10', which gives 120.
int SetsModelC::CalcBaikaku(double a, double b) {
    const auto [first, second] = AlignReduced(a, b);
    return Whole(first.seconds) + Whole(second.seconds);
}

// Signed, first minus second: 45°10'12" and 45°10'18" give -6. Aligned as for the double angle, so
// both figures come from the same seconds.
int SetsModelC::CalcKakusa(double a, double b) {
    const auto [first, second] = AlignReduced(a, b);
    return Whole(first.seconds) - Whole(second.seconds);
}

// Subtracts in place, borrowing from minutes and degrees: 10°20'05" less 3°30'10" leaves 6°49'55".
// The signs are not used, so the first angle must be the larger, or the degrees turn negative.
void SetsModelC::SubstractDegMinSec(int /*sign1*/, int /*sign2*/, int& deg1, int& min1, double& sec1, int deg2,
                                    int min2, double sec2) {
    // Each side is rounded before the subtraction, so the result follows from the whole seconds
    // that are written down, not from their fractions.
    const int seconds = Whole(sec1 + 0.5) - Whole(sec2 + 0.5);
    if (seconds < 0) {
        sec1 = seconds + 60;
        if (--min1 < 0) {
            min1 += 60;
            --deg1;
        }
    } else {
        sec1 = seconds;
    }
    const int minutes = min1 - min2;
    if (minutes >= 0) {
        min1 = minutes;
    } else {
        min1 = minutes + 60;
        --deg1;
    }
    deg1 -= deg2;
}

// Works from the raw target and back sight readings of the two faces and returns the sum of the
// reduced seconds. That sum can be read only together with minutes, which receives the base both
// faces were brought to.
int SetsModelC::CalcBaikaku1(double t1, double r1, double t2, double r2, int& minutes) {
    // Each face reduced forwards, into [0, 2π): a target a few seconds short of the back sight reads just under a
    // full turn, and the degree rule below brings it next to the other face.
    const double x1 = t1 < r1 ? t1 + Turn : t1;
    const double x3 = t2 < r2 ? t2 + Turn : t2;
    SplitT a = Split(x1);
    SplitT b = Split(x3);
    const SplitT back1 = Split(r1);
    const SplitT back2 = Split(r2);
    SubstractDegMinSec(a.sign, back1.sign, a.degrees, a.minutes, a.seconds, back1.degrees, back1.minutes,
                       back1.seconds);
    SubstractDegMinSec(b.sign, back2.sign, b.degrees, b.minutes, b.seconds, back2.degrees, back2.minutes,
                       back2.seconds);
    // One face reads just under a full turn and the other just over 0. With 359°59'58" and
    // 0°00'03" the second becomes 360°00'03", so the seconds are 58 and 63 over 59 minutes and the
    // sum is 121; without this step they would lie a turn apart.
    if (std::abs(a.degrees - b.degrees) > 180) {
        (a.degrees < b.degrees ? a.degrees : b.degrees) += 360;
    }
    AlignOnSmaller(a.degrees, a.minutes, a.seconds, b.degrees, b.minutes, b.seconds);
    minutes = std::min(a.minutes, b.minutes);
    return Whole(a.seconds) + Whole(b.seconds);
}

// Gives the reduced direction of the first face less that of the second, in seconds. The rules
// before the subtraction deal with a target close to its back sight, where the two readings may
// lie on either side of north.
int SetsModelC::CalcKakusa1(double t1, double r1, double t2, double r2) {
    constexpr double NearlyTurn = Turn - OneDegree;
    // Target and reference are turned together, so their difference stays the same but for whole
    // turns. A target at 0°00'03" with its back sight at 359°59'58" becomes 180°00'03" and
    // 179°59'58", 5 seconds apart.
    const auto halfTurned = [](double& target, double& reference) {
        target = std::fmod(target + GEO::Pi, Turn);
        reference = std::fmod(reference + GEO::Pi, Turn);
    };
    const double w = std::fabs(t2 - r2);
    const double s = std::fabs(t1 - r1);
    if (w < OneDegree) {
        if (s > NearlyTurn) {
            halfTurned(t1, r1);
        }
    } else if (s >= OneDegree) {
        if (t1 < r1) {
            t1 += Turn;
        }
        if (t2 < r2) {
            t2 += Turn;
        }
    } else if (w > NearlyTurn) {
        halfTurned(t2, r2);
    }
    long long difference = (static_cast<long long>(GetSec_of_Rad(t1)) - GetSec_of_Rad(r1)) -
                           (static_cast<long long>(GetSec_of_Rad(t2)) - GetSec_of_Rad(r2));
    // The two faces of one target differ by seconds: what the wrap rules above leave a turn off is brought back.
    difference %= SecondsPerTurn;
    // The remainder keeps the sign of the difference, so both ends need a correction. The result
    // lies above minus half a turn and up to half a turn: -1295998 becomes 2.
    if (difference > SecondsPerTurn / 2) {
        difference -= SecondsPerTurn;
    } else if (difference <= -SecondsPerTurn / 2) {
        difference += SecondsPerTurn;
    }
    return static_cast<int>(difference);
}

// Takes packed values and returns the first less the second in seconds: 359.5958 and 360.0003 give
// -5, since the second counts as 359 degrees and 60 minutes.
int SetsModelC::CalcVAnglediference(double a, double b) {
    struct PartsT {
        int degrees;
        int minutes;
        int seconds;
    };
    const auto parts = [](double value) {
        const int degrees = Whole(value);
        const double hundreds = value * 100.0;
        // The minutes are cut without rounding, so the value must already carry a small bias: a
        // bare 90.30 is stored slightly low and would give 29 minutes.
        return PartsT{degrees, Whole((value - degrees) * 100.0), Whole((hundreds - Whole(hundreds)) * 100.0 + 0.5)};
    };
    PartsT first = parts(a);
    PartsT second = parts(b);
    if (first.degrees > second.degrees) {
        first.minutes += 60 * (first.degrees - second.degrees);
    } else if (second.degrees > first.degrees) {
        second.minutes += 60 * (second.degrees - first.degrees);
    }
    return (first.minutes - second.minutes) * 60 + first.seconds - second.seconds;
}

namespace {

struct SumT {
    int degrees;
    int minutes;
    int seconds;
};

/// Two zenith angles of one target add up to about 360°, which stays.
SumT SumOfVerticals(double v1, double v2) {
    int d1 = 0, m1 = 0, s1 = 0, d2 = 0, m2 = 0, s2 = 0;
    SetsModelC::GetDegMinSec(v1, d1, m1, s1);
    SetsModelC::GetDegMinSec(v2, d2, m2, s2);
    // Minutes and seconds are each below 60, so one carry is enough, seconds first as they can
    // push the minutes over. 89°59'40" and 270°00'30" add up to 359°59'70", which becomes
    // 360°00'10".
    SumT sum{d1 + d2, m1 + m2, s1 + s2};
    if (sum.seconds >= 60) {
        sum.seconds -= 60;
        ++sum.minutes;
    }
    if (sum.minutes >= 60) {
        sum.minutes -= 60;
        ++sum.degrees;
    }
    return sum;
}

} // namespace

StringC SetsModelC::CalcVTotal(double v1, double v2) {
    const SumT sum = SumOfVerticals(v1, v2);
    return StringC::Format(L"%3d%s%02d'%02d\"", sum.degrees, Text::DegreeSign, sum.minutes, sum.seconds);
}

// The packed number is built as text and read back, which gives the double closest to those
// digits. The zero padding matters: without it, 5 seconds would land in the place of the tens.
double SetsModelC::CalcVTotal1(double v1, double v2) {
    const SumT sum = SumOfVerticals(v1, v2);
    const std::string text = StringC::Format(L"%d.%02d%02d", sum.degrees, sum.minutes, sum.seconds).ToUtf8();
    return std::strtod(text.c_str(), nullptr) + 5e-9;
}

// Returns the packed sum of both angles; nothing is halved here, and a sum above 360 degrees is
// not brought into one turn.
double SetsModelC::CalcTotalAve(double a, double b) {
    int d1 = 0, m1 = 0, s1 = 0, d2 = 0, m2 = 0, s2 = 0;
    GetDegMinSec(a, d1, m1, s1);
    GetDegMinSec(b, d2, m2, s2);
    int seconds = s1 + s2;
    int minutes = m1 + m2;
    int degrees = d1 + d2;
    if (seconds > 59) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    return minutes * 0.01 + seconds * 0.0001 + degrees + PackBias;
}

// The packed counterpart of CalcTotalAve: the arguments are taken apart by their digits.
double SetsModelC::CalcTotalAve1(double a, double b) {
    const PackedT first = Unpack(a);
    const PackedT second = Unpack(b);
    long long seconds = first.Seconds() + second.Seconds();
    int minutes = first.minutes + second.minutes;
    int degrees = first.degrees + second.degrees;
    int borrow = 0;
    if (seconds > 59) {
        seconds -= 60;
        ++minutes;
    }
    // Unpack cuts minutes and units separately, so a value a hair below a full minute can give the
    // higher minute with -1 seconds. The borrow takes that minute back.
    if (seconds < 0) {
        seconds += 60;
        borrow = 1;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    minutes -= borrow;
    if (minutes < 0) {
        minutes += 60;
        --degrees;
    }
    return minutes * 0.01 + static_cast<double>(seconds) * 0.0001 + degrees + PackBias;
}

double SetsModelC::CalcSubstractAve(double a, double b) {
    const PackedT first = Unpack(a);
    const PackedT second = Unpack(b);
    // A degree holds 10000 units but 3600 seconds, and a minute 100 units but 60 seconds, so 6400
    // and 40 come off. For 10.0005 and 9.5958 that is 4047 - 6400 + 2360, or 7 seconds.
    const long long seconds = std::llabs((first.units - second.units) - 6400LL * (first.degrees - second.degrees) -
                                         40LL * (first.minutes - second.minutes));
    const double packed = Pack(seconds);
    return a > b ? packed + PackBias : PackBias - packed;
}

double SetsModelC::CalcSubstractAve1(double a, double b) {
    int d1 = 0, m1 = 0, s1 = 0, d2 = 0, m2 = 0, s2 = 0;
    GetDegMinSec(a, d1, m1, s1);
    GetDegMinSec(b, d2, m2, s2);
    const long long seconds = std::llabs(((d1 - d2) * 60LL + m1 - m2) * 60LL + s1 - s2);
    const double packed = Pack(seconds);
    return a > b ? packed + PackBias : -(packed + PackBias);
}

// Divides in seconds, since a packed number can't be divided as a decimal. 12.3045 is 45045
// seconds; halved and rounded they are 22523, which gives 6.1523 plus the bias. A divisor below 1
// returns the value unchanged.
double SetsModelC::CalcDivideAve(double a, int n) {
    if (!Verify(n >= 1, "n >= 1")) {
        return a;
    }
    const PackedT packed = Unpack(a);
    const long long seconds = packed.units - 40LL * packed.minutes - 6400LL * packed.degrees;
    const auto quotient = std::llround(static_cast<double>(seconds) / n);
    const double result = Pack(quotient);
    return a > 0.0 ? result + PackBias : -(result + PackBias);
}

// Expects directions within one turn. An empty span gives 0.0, which can't be told from a mean
// that points north.
double SetsModelC::MeanDirection(std::span<const double> directions) {
    if (!Verify(!directions.empty(), "!directions.empty()")) {
        return 0.0;
    }
    const auto [smallest, largest] = std::ranges::minmax(directions);
    const double count = static_cast<double>(directions.size());
    double sum = 0.0;
    // A spread of more than half a turn is taken as a group lying around north. A plain mean of
    // 359°59'50" and 0°00'10" would be 180°; turned, they average 180° and come back to 0.
    if (largest - smallest > GEO::Pi) {
        // Across north: the mean is taken half a turn away, where the directions lie together.
        for (const double direction : directions) {
            sum += std::fmod(direction + GEO::Pi, Turn);
        }
        return GetRad_Unit_Sec(std::fmod(sum / count + GEO::Pi, Turn));
    }
    for (const double direction : directions) {
        sum += direction;
    }
    return GetRad_Unit_Sec(sum / count);
}

// The last two arguments are the highest indexes, not counts: 2 and 1 average six values. A row
// has two columns, so lastColumn can't exceed 1.
double SetsModelC::Calc_Average_Hz(double (*directions)[2], unsigned short lastRow, unsigned short lastColumn) {
    if (!Verify(directions != nullptr && lastColumn <= 1, "directions != 0 && lastColumn <= 1")) {
        return 0.0;
    }
    std::vector<double> values;
    // The counter is wider than lastRow on purpose: a 16-bit one would wrap at 65535 and the loop
    // would not end.
    for (int row = 0; row <= lastRow; ++row) {
        for (int column = 0; column <= lastColumn; ++column) {
            values.push_back(directions[row][column]);
        }
    }
    return MeanDirection(values);
}

// A zenith angle of exactly half a turn counts as face II. The conversions below rest on this one
// limit.
FaceKindT FaceOfZenith(double v) { return v < GEO::Pi ? FaceKindT::FaceI : FaceKindT::FaceII; }

double FaceIDirection(double hz, double v) {
    return FaceOfZenith(v) == FaceKindT::FaceI ? GEO::NormalizeAngle(hz) : GEO::NormalizeAngle(hz - GEO::Pi);
}

// Face II counts the zenith angle from the other side: 270° stands for 90°, and 269°59'50" for
// 90°00'10".
double FaceIZenith(double v) { return FaceOfZenith(v) == FaceKindT::FaceI ? v : Turn - v; }

double CircleReadingIn(FaceKindT face, double direction) {
    return face == FaceKindT::FaceI ? GEO::NormalizeAngle(direction) : GEO::NormalizeAngle(direction + GEO::Pi);
}

// Predicts the circle readings for the current point from its readings in set 1. If no row
// matches, the values passed in are used as the start, so the caller must have set them.
void SetsModelC::SearchAngle(double& hz, double& v) const {
    const StringC id = vecPoints_GetId();
    // An RL station observes both faces of a target together, so either face of set 1 will do.
    const bool eitherFace = GetDistMeas() == DistMeasureT::RLSetRun ||
                            (GetDistMeas() == DistMeasureT::Sets && GetMeasClass() == MeasureClassT::RLSet);
    const auto row = std::ranges::find_if(Rows, [&](const MeasDataInfo& candidate) {
        return candidate.SetNumber == SetNumber::First && candidate.PointId == id &&
               (eitherFace || candidate.V < GEO::Pi);
    });
    if (row != Rows.end()) {
        hz = row->Hz;
        v = row->V;
    }
    // The circle is advanced by the back sight angle once per measured set: with 2 sets and 60°, a
    // direction of 300° becomes 420° and is brought back to 60°. This comes before the change of
    // face, which works on the final direction.
    hz = ValideAngle(GetMeasuredSetNb() * GetBackSightAngle() + hz);
    RMZ::ConvertToFace(RMZ::GetCurrentFace(), hz, v);
}

} // namespace MRV
