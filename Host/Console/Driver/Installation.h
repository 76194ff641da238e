#pragma once

#include <filesystem>

namespace HOST::Console {

/// Where a build keeps what the host reads at start, found from the running program so that any working folder will
/// do.
struct InstallationT {
    std::filesystem::path plugins;  ///< every shared library here is loaded
    std::filesystem::path texts;    ///< `ID.txt` for each application id
    std::filesystem::path examples; ///< the scenes that come with the project
};

/// The plug-ins stand beside the program's `bin/` folder; texts and examples in the nearest folder above it that has
/// `Texts/`, else in the sources the build was made from.
InstallationT FindInstallation();

} // namespace HOST::Console
