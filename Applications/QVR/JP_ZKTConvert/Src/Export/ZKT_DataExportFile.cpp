#include "ZKT_DataExportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ZKT {
namespace {

constexpr wchar_t LastControl = 0x1F;
constexpr wchar_t Delete = 0x7F;
/// The second block of control characters, which a name typed on a keyboard never holds either.
constexpr wchar_t FirstC1Control = 0x80;
constexpr wchar_t LastC1Control = 0x9F;
constexpr wchar_t Separators[] = L"/\\:";
/// The device path names its job folder; the data folder stands beside it.
constexpr int JobFolderLength = 4; // "job/"

StringC ErrnoText(int error) { return StringC::FromUtf8(std::strerror(error)); }

StringC ErrorText(const std::error_code& error) { return StringC::FromUtf8(error.message()); }

/// Makes the new file lasting before it replaces the old one.
bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

/// So that the new name survives a power cut too.
void FlushFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef _WIN32
    const int descriptor = open(folder.c_str(), O_RDONLY);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
#endif
}

struct CloseFileT {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool IsFileNameAllowed(const StringC& name) {
    if (name.IsEmpty()) {
        return false;
    }
    for (const wchar_t character : name.GetWide()) {
        const bool control = character <= LastControl || character == Delete ||
                             (character >= FirstC1Control && character <= LastC1Control);
        if (control || std::wcschr(Separators, character) != nullptr) {
            return false;
        }
    }
    return true;
}

StringC FullFileName(const StringC& devicePath, const StringC& name) {
    if (devicePath.GetLength() < JobFolderLength) {
        return {};
    }
    return devicePath.Mid(0, devicePath.GetLength() - JobFolderLength) + L"data/" + name + L".ZKT";
}

std::filesystem::path ToPath(const StringC& name) {
#ifdef _WIN32
    return std::filesystem::path(name.GetWide());
#else
    return std::filesystem::path(name.ToUtf8());
#endif
}

SavedT SaveFile(const std::filesystem::path& target, const std::function<ContentT(const LineSinkT& sink)>& write) {
    using OutcomeT = SavedT::OutcomeT;
    const std::filesystem::path folder = target.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {OutcomeT::Failed, ErrorText(error)};
    }
    std::filesystem::path beside = target;
    beside += L".part";
    // What an export cut off before its end left under this name: never a file of the job, and in the way of this one.
    std::filesystem::remove(beside, error);
    // Binary, so that every platform writes the same bytes: a line feed alone ends a line.
#ifdef _WIN32
    std::unique_ptr<std::FILE, CloseFileT> file(_wfopen(beside.c_str(), L"wb"));
#else
    std::unique_ptr<std::FILE, CloseFileT> file(std::fopen(beside.c_str(), "wb"));
#endif
    if (!file) {
        return {OutcomeT::Failed, ErrnoText(errno)};
    }
    int writeError = 0;
    const LineSinkT sink = [&](const std::string& bytes) {
        if (writeError == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
            writeError = errno != 0 ? errno : EIO;
        }
    };
    const ContentT content = write(sink);
    if (writeError == 0 && !FlushToDisk(file.get())) {
        writeError = errno != 0 ? errno : EIO;
    }
    if (std::fclose(file.release()) != 0 && writeError == 0) {
        writeError = errno != 0 ? errno : EIO;
    }
    std::error_code ignored;
    if (writeError != 0) {
        std::filesystem::remove(beside, ignored);
        return {OutcomeT::Failed, ErrnoText(writeError)};
    }
    if (content != ContentT::Whole) {
        std::filesystem::remove(beside, ignored);
        return {content == ContentT::Cut ? OutcomeT::Cut : OutcomeT::Withdrawn, {}};
    }
    std::filesystem::rename(beside, target, error);
    if (error) {
        std::filesystem::remove(beside, ignored);
        return {OutcomeT::Failed, ErrorText(error)};
    }
    FlushFolder(folder);
    return {OutcomeT::Written, {}};
}

} // namespace ZKT
