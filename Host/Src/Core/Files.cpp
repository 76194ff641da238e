/*
 * Flushes a folder with fsync on POSIX systems, passing over one that cannot be opened, and does
 * nothing on Windows.
 */
#include "Core/Services.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace HOST {

void SyncFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef _WIN32
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#endif
}

} // namespace HOST
