/*
 * Keeps an application's configuration in an archive file named after its id, and handles the keys
 * of the configuration page. Saving writes a neighbouring file, flushes it, renames it over the
 * old one and then syncs the folder, so an interrupted save does not leave a half-written archive
 * under the real name. Loading hands RestoreConfig the archive, or null when there is none to use.
 * Failures are traced and shown to the user.
 */
#include "HFX_Config.h"

#include "HFX_Controls.h"
#include "RMZ_SurveyModel.h"

#include "Core/Services.h"
#include "GUI_Messages.h"
#include "HFX_Texts.h"
#include "Store/JobStore.h"
#include "UTL_Diagnostics.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace HFX {

namespace {

std::filesystem::path ArchivePath(int appId) {
    return HOST::JobStore::GetDataFolder() / "config" / (std::to_string(appId) + ".archive");
}

void Tell(const StringC& text) { ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::General, text); }

// Returns a descriptor, negative on failure, and empties a file left over from an earlier save.
int OpenToWrite(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
#endif
}

// A finished write may still sit in the system's cache; the rename in SaveConfig must not come
// before the bytes are on the medium.
int FlushToMedium(int file) {
#ifdef _WIN32
    return ::_commit(file);
#else
    return ::fsync(file);
#endif
}

/// Writes the whole file and forces it onto the medium; false with errno set when that fails.
bool WriteDurably(const std::filesystem::path& path, const std::string& bytes) {
    const int file = OpenToWrite(path);
    if (file < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from where it stopped.
        const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
        // A signal arrived before a byte was written; this is no failure, and the same step is
        // tried again.
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            // close may change errno, which SaveConfig turns into the message for the user.
            const int error = errno;
            ::close(file);
            errno = error;
            return false;
        }
        written += static_cast<std::size_t>(step);
    }
    if (FlushToMedium(file) != 0) {
        const int error = errno;
        ::close(file);
        errno = error;
        return false;
    }
    // Some file systems report a failed write as late as close, so its result counts too.
    return ::close(file) == 0;
}

} // namespace

AppConfigControllerC::AppConfigControllerC(AppConfigModelC* configuration) : m_configuration(configuration) {
    SetFunctionKey(GUI::Key::F1, {HostText::KeyOk});
}

void AppConfigControllerC::LoadConfig() {
    // Without a configuration there is no id to build a path from.
    if (m_configuration.Get() == nullptr) {
        RestoreConfig(nullptr);
        return;
    }
    std::ifstream file(ArchivePath(m_configuration->GetAppId()), std::ios::binary);
    // A missing file is not reported, as nothing has been saved before the first use.
    if (!file) {
        RestoreConfig(nullptr);
        return;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    ARC::ArchiveC archive(bytes.str());
    try {
        RestoreConfig(&archive);
    } catch (const ARC::ArchiveErrorC& error) {
        UTL::Trace(UTL::TraceLevelT::Error, StringC(error.what()));
        Tell(HostText::ConfigDamaged);
        // The exception can come after part of the archive has been restored, so the restoring is
        // done again without one.
        RestoreConfig(nullptr);
    }
}

void AppConfigControllerC::SaveConfig() {
    if (m_configuration.Get() == nullptr) {
        return;
    }
    ARC::ArchiveC archive;
    StoreConfig(&archive);
    const std::filesystem::path path = ArchivePath(m_configuration->GetAppId());
    // The new file lies in the same folder, as in "12.archive.new", because a rename replaces a
    // file in one step only within a file system.
    std::filesystem::path beside = path;
    beside += ".new";
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    if (!failure && !WriteDurably(beside, archive.GetBytes())) {
        // errno must be read straight after WriteDurably, before another call can change it.
        failure = std::error_code(errno, std::generic_category());
    }
    if (!failure) {
        std::filesystem::rename(beside, path, failure);
    }
    if (failure) {
        // A failed removal must not replace the failure that is about to be reported.
        std::error_code ignored;
        std::filesystem::remove(beside, ignored);
        UTL::Trace(UTL::TraceLevelT::Error, StringC((path.string() + ": " + failure.message()).c_str()));
        Tell(StringC::Format(HostText::ConfigNotSaved, StringC(failure.message().c_str())));
        return;
    }
    // The rename changes the folder and not the file, so flushing the file did not cover it.
    HOST::SyncFolder(path.parent_path());
}

void AppConfigControllerC::OnDialogEvent(int /*pageId*/, int event) {
    if (event == GUI::PageEvent::Left) {
        CloseController(GUI::HostExit::Accepted);
    }
}

void AppConfigControllerC::OnF1Pressed() {
    // The page learns of its acceptance while the controller is still open; without a page the key
    // just closes.
    if (GUI::DialogC* page = GetActiveDialog()) {
        page->OnDialogAccepted();
    }
    CloseController(GUI::HostExit::Accepted);
}

void AppConfigControllerC::OnF3Pressed() {
    if (m_configuration.Get() == nullptr) {
        return;
    }
    // The configuration knows its mask by name, while the page is built from an index, hence the
    // search. A name not in the list shows nothing.
    const StringC& mask = m_configuration->GetDisplayMask();
    for (int index = 0; index < DisplayMaskListC::Count; ++index) {
        if (DisplayMaskListC::GetMaskName(index) == mask) {
            // The mask's own page names its lines.
            const UTL::RefPtrC<RMZ::SurveyModelC> readings(new RMZ::SurveyModelC);
            // This page is never shown; it exists to have its labels read and goes away with the
            // block.
            const DisplayMaskDialogC page(index, readings.Get());
            StringC lines;
            for (const GUI::CtrlC* line : page.GetCtrls()) {
                if (const auto* caption = dynamic_cast<const GUI::ComboLineCtrlC*>(line)) {
                    lines += (lines.IsEmpty() ? StringC() : StringC(L", ")) + caption->GetLabel();
                }
            }
            Tell(StringC::Format(HostText::MaskContents, mask, lines));
            return;
        }
    }
}

} // namespace HFX
