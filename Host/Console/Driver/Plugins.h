#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace HOST::Console {

/// The plug-ins of one host. Loading a library registers its command; unloading it unregisters the command.
class PluginsC {
public:
    using StartT = int (*)(int, int);

    /// Loads every shared library of the folder, in the order of their names; a missing folder holds none. Throws
    /// std::runtime_error, with what the loader says, for a library that doesn't load.
    explicit PluginsC(const std::filesystem::path& folder);
    PluginsC(const PluginsC&) = delete;
    PluginsC& operator=(const PluginsC&) = delete;
    /// Unloads them in the reverse order. No object of theirs may be left.
    ~PluginsC();

    /// The start function `Start<id>` that a plug-in exports; null when none does.
    StartT FindStart(int id) const;

private:
    struct LibraryT {
        std::filesystem::path file;
        std::unique_ptr<void, int (*)(void*)> handle;
    };

    std::vector<LibraryT> m_libraries;
};

} // namespace HOST::Console
