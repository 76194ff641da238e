#pragma once

#include "UTL_String.h"

#include <filesystem>
#include <functional>
#include <string>

namespace ZKT {

/// A name that stays in the data folder: not empty, and without a path separator ("/", "\", ":") or a control
/// character (U+0000 to U+001F, U+007F, U+0080 to U+009F).
bool IsFileNameAllowed(const StringC& name);

/// Where an export of that name goes: the data folder beside the device's job folder (`devicePath`, which ends in
/// "job/"), then the name and ".ZKT". Empty for a device without a path.
StringC FullFileName(const StringC& devicePath, const StringC& name);

std::filesystem::path ToPath(const StringC& name);

/// What the writer made of a file's content.
enum class ContentT {
    Whole,     ///< every line of the job, closed by the Z line
    Cut,       ///< the job could not be read to its end
    Withdrawn, ///< the observer chose to have no file
};

/// How a file came to the disk.
struct SavedT {
    enum class OutcomeT {
        Written,   ///< the file is in place, whole
        Cut,       ///< the job could not be read to its end: nothing is in place; a file of that name is as it was
        Withdrawn, ///< the observer withdrew the file: nothing is in place; a file of that name is as it was
        Failed,    ///< nothing is in place; a file of that name is as it was
    };
    OutcomeT outcome = OutcomeT::Failed;
    /// What went wrong, for the observer; empty unless failed.
    StringC problem;
};

using LineSinkT = std::function<void(const std::string& bytes)>;

/// Makes the target's folder when missing, and writes a new file beside the target with `write`, which says what the
/// content came to. Only whole content, with every byte on the disk, takes the target's place, in one step: a job cut
/// off part-way, a lost write or a power cut never leaves a file under the target's name, since a reader takes every
/// file closed by its Z line for the whole job.
SavedT SaveFile(const std::filesystem::path& target, const std::function<ContentT(const LineSinkT& sink)>& write);

} // namespace ZKT
