/*
 * Loads the shared libraries of a folder and finds exported start functions in them. The order of
 * loading is kept in `m_libraries`: lookups go through it forwards, unloading goes backwards.
 */
#include "Plugins.h"

#include <algorithm>
#include <dlfcn.h>
#include <stdexcept>

namespace HOST::Console {

namespace {

constexpr const char* LibraryExtension = ".so";

} // namespace

PluginsC::PluginsC(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == LibraryExtension) {
                files.push_back(entry.path());
            }
        }
    }
    // A directory is listed in no particular order; sorting makes the load order repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // `RTLD_NOW` makes an unresolved symbol fail here instead of at a later call.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            throw std::runtime_error(std::string("cannot load a plug-in: ") + dlerror());
        }
        m_libraries.push_back({file, {handle, dlclose}});
    }
}

PluginsC::~PluginsC() {
    // A vector doesn't promise to destroy its elements from the back, so they are popped singly,
    // each pop calling `dlclose`.
    while (!m_libraries.empty()) {
        m_libraries.pop_back();
    }
}

PluginsC::StartT PluginsC::FindStart(int id) const {
    const std::string name = "Start" + std::to_string(id);
    for (const auto& library : m_libraries) {
        if (void* symbol = dlsym(library.handle.get(), name.c_str())) {
            return reinterpret_cast<StartT>(symbol);
        }
    }
    return nullptr;
}

} // namespace HOST::Console
