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

/// How a file came to the disk.
struct SavedT {
    enum class OutcomeT {
        Written,      ///< the file is in place, whole
        KeptExisting, ///< the content was incomplete and a file of that name existed: it is as it was
        Failed,       ///< nothing is in place; a file of that name is as it was
    };
    OutcomeT outcome = OutcomeT::Failed;
    /// What went wrong, for the observer; empty when written.
    StringC problem;
};

using LineSinkT = std::function<void(const std::string& bytes)>;

/// Makes the target's folder when missing, and writes a new file beside the target with `write`, which returns
/// whether the content is complete. Only when every byte is on the disk does the new file take the target's place, in
/// one step, so a lost write or a power cut never leaves half a file under the target's name. Incomplete content takes
/// the place only of no file at all.
SavedT SaveFile(const std::filesystem::path& target, const std::function<bool(const LineSinkT& sink)>& write);

} // namespace ZKT
