#pragma once

#include "HFX_Texts.h"

namespace ZKT {

/// Identifies the export application, its command and its texts.
inline constexpr int ApplicationId = 14058;

/// Worded in Texts/14058.txt.
enum class Text {
    ApplicationName = 2,
    ParametersTitle = 3,
    KeyExport = 4,
    KeyQuit = 5,
    Job = 6,
    Version = 7,
    Version1 = 8,
    Version2 = 9,
    Option = 10,
    CodeOnly = 11,      ///< version 2: the code in field 3, no prism constant behind the distances
    PrismConstant = 12, ///< version 1: the constant in place of the code; version 2: the constant behind the distance
    PointCode = 13,     ///< version 1: the code in field 3
    FileName = 14,
    ParametersHint = 15,
    ExportingTitle = 16,
    Exporting = 17,
    PleaseWait = 18,
    FileNameMissing = 20,
    Overwrite = 21,
    JobLabel = 22,
    LineLabel = 23,
    Device = 24,
    FileNameRefused = 25, ///< a format that takes the name
    NotWritten = 26,      ///< a format that takes the file name and the reason
    NoDevice = 27,
    KeptExisting = 28,       ///< a format that takes the file name
    CutNotWritten = 29,      ///< a format that takes the file name
    IdentifiersChanged = 30, ///< a question; a format that takes the list of ReadAs texts
    ReadAs = 31,             ///< a format that takes an identifier as typed and as the file reads it
    MoreIdentifiers = 32,    ///< a format that takes the number of identifiers not shown
};

constexpr int TextTableOf(Text /*token*/) { return ApplicationId; }

} // namespace ZKT
