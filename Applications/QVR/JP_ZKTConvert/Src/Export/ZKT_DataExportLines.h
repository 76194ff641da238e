#pragma once

#include "MRV_Types.h"
#include "SDI_Records.h"
#include "UTL_String.h"
#include "ZKT_ConfigModel.h"

#include <string>
#include <string_view>

// The lines of a ZKT observation file, as plain functions from values to the narrow text of one line. Every line is
// its fields, each closed by a comma, then its check character, a comma and a line feed. Office software checks
// every line by its check character, so each byte counts.

namespace ZKT {

/// The sum of the bytes, each taken as signed (-128..127), as office software adds them on every platform.
int CheckSum(std::string_view narrow);

/// The check character of the bytes before it: the sum's remainder by 64, keeping the sum's sign, plus 32. It lies in
/// 32..95 for 7-bit text; bytes above 127 may take it below 32.
char CheckCharacter(std::string_view before);

/// Closes the fields, which end in a comma, with their check character.
std::string CloseLine(std::string fields);

/// A typed text as one field: narrow (CP932), with a comma or a control character written as a blank, since either
/// would shift the fields or break the line.
std::string FieldText(const StringC& text);

/// A typed text as a reader of the file gets it back: '?' for a character that CP932 lacks, a blank for a comma or a
/// control character (as FieldText writes them).
StringC AsRead(const StringC& text);

/// Whether the file gives the text back as typed.
bool IsHeldAsTyped(const StringC& text);

/// Group C holds weather, wind, temperature, pressure and ppm behind commas of its own; they stay, only control
/// characters become blanks.
std::string GroupText(const StringC& text);

/// "A,01,Z," or "A,02,OstrelQVR,MAJOR.MINOR,C,".
std::string ALine(MRV::ZKTVersionT version, unsigned short major, unsigned short minor);

/// The B line without its check character: the text that tells whether the group changed.
std::string BText(const StringC& job, const StringC& backSight, const StringC& foreSight, const StringC& observer,
                  const StringC& date);
std::string BLine(const std::string& text);

std::string CLine(const StringC& group);

/// The number field of a D line: sets of Hz, V and distances, distance code, then the number of targets with the
/// back sight.
struct DNumberT {
    int hzSets = 0;
    int vSets = 0;
    int distanceSets = 0;
    int distanceCode = 0;
    int targets = 0;
};

/// Of a station measured as sets of angles, by class and mode.
DNumberT SetsNumber(MRV::MeasureClassT measureClass, MRV::MeasureModeT mode, int hzSets, int vSets, int distanceSets,
                    int targets);
/// Of a station of radial shots and half sets: always half sets with one distance set, and the shots per target.
DNumberT ShotsNumber(int shots, int targets);

struct DLineT {
    StringC stationId;
    StringC comment;
    double instrumentHeight = 0.0; ///< metres
    bool stationOffset = false;
    DNumberT number;
    StringC startTime; ///< "hh:mm"
    StringC endTime;
};
std::string DLine(const DLineT& station);

/// E status 0 opens the first sets, 1 a re-measurement.
enum class EStatusT { Observed = 0, Remeasured = 1 };
std::string ELine(EStatusT status);

std::string ZLine();

/// One observation as the F line writes it: the texts are already those of the file (angles and distances by
/// ConfigModelC), empty where nothing was measured.
struct FLineT {
    StringC pointId;
    StringC code;
    std::string prismConstant; ///< millimetres with one decimal; see PrismConstantText
    float targetHeight = 0.0F; ///< metres
    SDI::QVRMeasDataC::FaceKindT face = SDI::QVRMeasDataC::FaceKindT::FaceI;
    int setNumber = 0;
    int targetNumber = 0; ///< 1 is the back sight
    std::string hz;
    std::string v;
    std::string slopeDistance;
    std::string firstDistance; ///< the first of two distance shots
    bool typedDistance = false;
};

/// The layouts of the four pairs of version and option.
std::string FLine(MRV::ZKTVersionT version, SelectionT option, const FLineT& observation);

/// The prism constant as the file gives it: metres times 1000 in single precision, with one decimal.
std::string PrismConstantText(float metres);

} // namespace ZKT
