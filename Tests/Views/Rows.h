#pragma once

#include "Book.h"
#include "MRV_Model.h"

#include <vector>

// The rows of a field book as the views read them, and the class-1 station that most of their tests look at.

constexpr short FaceI = 1;
constexpr short FaceII = 2;

/// One reading of a target; distances in metres, 0 where none was taken.
inline MRV::MeasDataInfo Row(const wchar_t* id, short target, int set, short face, double hz, double v, double sd = 0.0,
                             double sd2 = 0.0) {
    MRV::MeasDataInfo row;
    row.PointId = id;
    row.ForsightNo = target;
    row.SetNumber = set;
    row.Face = face;
    row.Hz = hz;
    row.V = v;
    row.SD = sd;
    row.SD1 = sd2;
    return row;
}

/// The same, the target named by its letter: 1 is A, the back sight.
inline MRV::MeasDataInfo Reading(short target, int set, short face, double hz, double v, double sd = 0.0,
                                 double sd2 = 0.0) {
    const wchar_t letter[] = {static_cast<wchar_t>(L'A' + target - 1), L'\0'};
    return Row(letter, target, set, face, hz, v, sd, sd2);
}

// Class 1, two sets of back sight A and targets B and C, the circle turned 90° for set 2, both sets with zenith
// angles, the distances in set 1.
//
//            face I (R)     face II (L)    reduced R    reduced L    double  diff
//  set 1  A    0°00'10"     180°00'15"
//         B   45°10'25"     225°10'30"    45°10'15"    45°10'15"      30      0
//         C  120°30'40"     300°30'50"   120°30'30"   120°30'35"      65     -5
//  set 2  A   90°00'20"     270°00'25"
//         B  135°10'38"     315°10'41"    45°10'18"    45°10'16"      34      2
//         C  210°30'47"      30°30'59"   120°30'27"   120°30'34"      61     -7
//  double-angle difference max(34 - 30, 65 - 61) = 4, observation difference max(2 - 0, -5 - -7) = 2
//
//  zenith totals: A 360°00'12" (set 2 360°00'13"), B 360°00'16", C 360°00'10": vertical difference 6
//  shots (m): A 123.456 123.458 | 123.459 123.457   spreads 2 2, means 123.457 123.458: 1 mm
//             B  45.012  45.013 |  45.015  45.013   spreads 1 2, means  45.013  45.014: 1 mm
//             C  80.100  80.101 |  80.102  80.101   spreads 1 1, means  80.101  80.102: 1 mm
inline std::vector<MRV::MeasDataInfo> ClassOneBook() {
    return {
        Reading(1, 1, FaceI, Dms(0, 0, 10), Dms(88, 58, 3), 123.456, 123.458),
        Reading(2, 1, FaceI, Dms(45, 10, 25), Dms(90, 30, 6), 45.012, 45.013),
        Reading(3, 1, FaceI, Dms(120, 30, 40), Dms(85, 12, 30), 80.100, 80.101),
        Reading(3, 1, FaceII, Dms(300, 30, 50), Dms(274, 47, 40), 80.102, 80.101),
        Reading(2, 1, FaceII, Dms(225, 10, 30), Dms(269, 30, 10), 45.015, 45.013),
        Reading(1, 1, FaceII, Dms(180, 0, 15), Dms(271, 2, 9), 123.459, 123.457),
        Reading(1, 2, FaceII, Dms(270, 0, 25), Dms(271, 2, 9)),
        Reading(2, 2, FaceII, Dms(315, 10, 41), Dms(269, 30, 10)),
        Reading(3, 2, FaceII, Dms(30, 30, 59), Dms(274, 47, 40)),
        Reading(3, 2, FaceI, Dms(210, 30, 47), Dms(85, 12, 30)),
        Reading(2, 2, FaceI, Dms(135, 10, 38), Dms(90, 30, 6)),
        Reading(1, 2, FaceI, Dms(90, 0, 20), Dms(88, 58, 4)),
    };
}
