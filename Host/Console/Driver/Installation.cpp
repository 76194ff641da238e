/*
 * Locates the plug-in, text and example folders from the path of the running executable.
 */
#include "Installation.h"

namespace HOST::Console {

namespace {

std::filesystem::path FindProjectFolder(const std::filesystem::path& start) {
    for (std::filesystem::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "Texts")) {
            return folder;
        }
        // The parent of the root is the root itself, so without this stop the climb would never
        // end.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return SOURCE_FOLDER;
}

} // namespace

InstallationT FindInstallation() {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path project = FindProjectFolder(program.parent_path());
    // For a program `/b/bin/host` the two steps up give `/b`, which holds the plug-in folder.
    return {program.parent_path().parent_path() / PLUGIN_FOLDER, project / "Texts", project / "Examples"};
}

} // namespace HOST::Console
