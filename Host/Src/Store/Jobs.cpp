/*
 * Finds the job files on the storage devices, opens them and keeps track of the current one. A
 * single StoreT holds the data folder, the jobs opened so far and the current job; the JobStore
 * functions change it, and the HFX classes at the end look into it. JobStore::Open has to come
 * first, because without a folder no device counts as present. A name passes IsJobName before
 * OpenJob, GetKeptJob or ListJobs uses it as a job's file. Refusals by OpenJob are thrown as
 * ODM::DbErrorC, while trouble with remembering the last job is ignored.
 */
#include "HFX_Jobs.h"
#include "Store/Devices.h"
#include "Store/Job.h"
#include "Store/JobStore.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace HOST::Store {

namespace {

using DeviceT = HFX::AppSystemInfoC::eDevicesT;

/// The storage devices, each a folder of the data folder with its jobs in `job/`.
struct DeviceRowT {
    DeviceT device;
    const char* folder;
    HFX::HostText name;
};
constexpr DeviceRowT Devices[] = {
    {DeviceT::Internal, "internal", HFX::HostText::DeviceInternal},
    {DeviceT::Card, "card", HFX::HostText::DeviceCard},
};
constexpr const char* JobsFolder = "job";
constexpr const char* JobExtension = ".sqlite";
/// In the configuration folder: the name of the current job, so that the observer goes on with it after a restart.
constexpr const char* KeptJobFile = "job";

struct StoreT {
    std::optional<std::filesystem::path> folder;
    // Weak, so that the map finds a job again without keeping it alive; `current`, a JobDatabaseC
    // or an object of the job does that.
    std::map<std::filesystem::path, std::weak_ptr<JobC>> jobs;
    std::shared_ptr<JobC> current;
    std::optional<std::string> vfs;
};

StoreT& GetStore() {
    static StoreT store;
    return store;
}

/// The folder of the device's jobs; none for a device that isn't there. The internal memory always is; a card only
/// when its folder exists.
std::optional<std::filesystem::path> JobsFolderOf(DeviceT device) {
    const StoreT& store = GetStore();
    if (!store.folder) {
        return std::nullopt;
    }
    for (const auto& row : Devices) {
        if (row.device == device) {
            const std::filesystem::path root = *store.folder / row.folder;
            std::error_code error;
            // The error_code overload makes a card folder that can't be examined count as absent
            // instead of throwing.
            if (device != DeviceT::Internal && !std::filesystem::is_directory(root, error)) {
                return std::nullopt;
            }
            // Only the device's own folder was checked, not `job` below it. With the data folder
            // /data and an existing /data/card, the card gives /data/card/job whether or not that
            // exists.
            return root / JobsFolder;
        }
    }
    return std::nullopt;
}

/// A job's name becomes a file's name: it must not lead out of the device's folder, nor hide in it.
bool IsJobName(const StringC& name) {
    const std::wstring& text = name.GetWide();
    if (text.empty() || text == L"." || text == L"..") {
        return false;
    }
    // Both separators are refused on every platform, as are the control characters 0x00 to 0x1F
    // and 0x7F to 0x9F. So "a/b" is refused, while "A.1" passes.
    return std::none_of(text.begin(), text.end(), [](wchar_t character) {
        return character == L'/' || character == L'\\' || character < 0x20 || (character >= 0x7F && character < 0xA0);
    });
}

// Hands out one JobC per file as long as that job is open, so that everyone who asks for the same
// path works on the same object and its kept rows.
std::shared_ptr<JobC> OpenJob(DeviceT device, const StringC& name, bool create) {
    if (!IsJobName(name)) {
        throw ODM::DbErrorC(StringC::Format(StringC(HFX::HostText::JobBadName), name).ToUtf8());
    }
    const auto folder = JobsFolderOf(device);
    if (!folder) {
        throw ODM::DbErrorC(StringC::Format(StringC(HFX::HostText::JobMissing), name).ToUtf8());
    }
    // The extension is appended, not replaced: "A.1" becomes "A.1.sqlite", from which stem() in
    // ListJobs gets "A.1" back.
    const std::filesystem::path file = *folder / (name.ToUtf8() + JobExtension);
    StoreT& store = GetStore();
    // For a new path the map adds an empty entry, whose lock() gives null, and the file is opened
    // below. A job that was closed while somebody still held it is not handed out again either; a
    // new one takes its entry.
    if (auto open = store.jobs[file].lock(); open && open->IsOpen()) {
        return open;
    }
    auto job = JobC::Open(file, name, create, store.vfs ? store.vfs->c_str() : nullptr);
    store.jobs[file] = job;
    return job;
}

} // namespace

std::vector<DeviceT> PresentDevices() {
    std::vector<DeviceT> present;
    for (const auto& row : Devices) {
        if (JobsFolderOf(row.device)) {
            present.push_back(row.device);
        }
    }
    return present;
}

StringC DeviceName(DeviceT device) {
    for (const auto& row : Devices) {
        if (row.device == device) {
            return row.name;
        }
    }
    return {};
}

} // namespace HOST::Store

// ---- what the drivers do

namespace HOST {

using Store::GetStore;
using Store::StoreT;

void JobStore::Open(const std::filesystem::path& dataFolder) {
    // Closes the jobs of the previous folder first, so that `current` and the map never mix two
    // folders.
    Close();
    GetStore().folder = dataFolder;
}

const std::filesystem::path& JobStore::GetDataFolder() {
    // The function returns a reference, so there has to be a lasting empty path to refer to before
    // Open.
    static const std::filesystem::path none;
    return GetStore().folder ? *GetStore().folder : none;
}

void JobStore::Close() {
    StoreT& store = GetStore();
    for (const auto& [file, weak] : store.jobs) {
        if (const auto job = weak.lock()) {
            // Clearing the map and `current` would not close a job that a driver's reference still
            // holds, so each living one is closed explicitly first.
            job->Close();
        }
    }
    store.jobs.clear();
    store.current.reset();
}

namespace {

std::filesystem::path KeptJobPath() { return JobStore::GetDataFolder() / "config" / Store::KeptJobFile; }

/// A preference, not an observation: when it can't be written, the next start is on the job "default" again.
void KeepJob(const StringC& name) {
    const std::filesystem::path path = KeptJobPath();
    std::filesystem::path beside = path;
    beside += ".new";
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The name goes to job.new, and the old file stays until the rename. The stream is a temporary
    // that closes at the end of this statement, hence before the rename.
    std::ofstream(beside, std::ios::binary | std::ios::trunc) << name.ToUtf8() << '\n';
    std::filesystem::rename(beside, path, error);
}

} // namespace

void JobStore::SelectJob(const StringC& name) {
    // OpenJob comes first: when it throws, both the current job and the kept name stay as they
    // were.
    GetStore().current = Store::OpenJob(HFX::AppSystemInfoC::GetCurrentDevice(), name, true);
    KeepJob(name);
}

std::optional<StringC> JobStore::GetKeptJob() {
    std::ifstream in(KeptJobPath(), std::ios::binary);
    std::string name;
    // The text read becomes part of a path below, so it has to pass the same check as a name given
    // to OpenJob. An empty file ends here as well.
    if (!in || !std::getline(in, name) || !Store::IsJobName(StringC::FromUtf8(name))) {
        return std::nullopt;
    }
    // A job that was deleted since is not made anew under the observer's hands.
    const auto folder = Store::JobsFolderOf(HFX::AppSystemInfoC::GetCurrentDevice());
    std::error_code error;
    if (!folder || !std::filesystem::is_regular_file(*folder / (name + Store::JobExtension), error)) {
        return std::nullopt;
    }
    return StringC::FromUtf8(name);
}

// Reuses the point of this id but adds a technical point on every call: "P1" added twice gives one
// point with two control positions.
void JobStore::AddControlPoint(const StringC& id, const SDI::PositionC& position) {
    const auto& job = GetStore().current;
    if (!job) {
        throw ODM::DbErrorC(StringC(HFX::HostText::NoJob).ToUtf8());
    }
    ODM::DbDatabaseC& database = job->GetDatabase();
    ODM::DbTransactionC transaction;
    transaction.Begin();
    ODM::DbPointRefC point = HFX::FindPointById(database, id);
    if (point.IsNull()) {
        point = database.AddPoint();
        point->SetId(id);
    }
    const ODM::DbTechnicalPointRefC technicalPoint = database.AddTechnicalPoint();
    SDI::CoordinatesC coordinates;
    coordinates.SetClass(SDI::CoordinateClassT::Control);
    coordinates.SetPosition(position);
    technicalPoint->SetCoordinates(coordinates);
    technicalPoint->SetPoint(point);
    transaction.End();
}

void JobStore::SetVfs(const char* name) {
    GetStore().vfs = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

} // namespace HOST

// ---- what the plug-ins see

namespace HFX {

// Fixed to the internal memory, so SelectJob and GetKeptJob work there only; a job on the card is
// reached through JobDatabaseC::OpenJob.
AppSystemInfoC::eDevicesT AppSystemInfoC::GetCurrentDevice() { return eDevicesT::Internal; }

StringC AppSystemInfoC::GetDevicePath(eDevicesT device) {
    const auto folder = HOST::Store::JobsFolderOf(device);
    // Ends in a slash so that a file name can be appended directly; a device that isn't there
    // gives an empty string.
    return folder ? StringC::FromUtf8(folder->generic_string() + "/") : StringC();
}

std::vector<JobEntryT> ListJobs() {
    std::vector<JobEntryT> jobs;
    for (const auto device : HOST::Store::PresentDevices()) {
        const auto folder = HOST::Store::JobsFolderOf(device);
        std::error_code error;
        // A present device may have no `job` folder yet, which means no jobs and is no error.
        if (!std::filesystem::is_directory(*folder, error)) {
            continue;
        }
        std::vector<StringC> names;
        for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
            const StringC name = StringC::FromUtf8(entry.path().stem().string());
            // Lists only what OpenJob would accept by name. The extension must match exactly, so
            // "Site.sqlite-journal" is left out.
            if (entry.path().extension() == HOST::Store::JobExtension && HOST::Store::IsJobName(name)) {
                names.push_back(name);
            }
        }
        // The directory's order is unspecified. Names are sorted within a device, and the devices
        // keep the order of the table.
        std::sort(names.begin(), names.end());
        for (auto& name : names) {
            jobs.push_back({ODM::DbDatabaseInfoC(std::move(name)), device});
        }
    }
    return jobs;
}

ODM::DbDatabaseC* JobDatabaseC::Open() {
    // Opens no file but shares the current job, which then stays alive here even after another one
    // is selected. Without a current job the result is null, whereas OpenJob throws.
    m_job = HOST::Store::GetStore().current;
    m_device = AppSystemInfoC::GetCurrentDevice();
    return m_job ? &m_job->GetDatabase() : nullptr;
}

ODM::DbDatabaseC* JobDatabaseC::OpenJob(const ODM::DbDatabaseInfoC& info, AppSystemInfoC::eDevicesT device) {
    // Never creates a job. The members are set only after the open has succeeded, so a failure
    // leaves this object on its earlier job and device.
    m_job = HOST::Store::OpenJob(device, info.GetName(), false);
    m_device = device;
    return &m_job->GetDatabase();
}

ODM::DbDatabaseInfoC JobDatabaseC::GetDatabaseInfo() const {
    return m_job ? ODM::DbDatabaseInfoC(m_job->GetName()) : ODM::DbDatabaseInfoC();
}

AppSystemInfoC::eDevicesT JobDatabaseC::GetDevice() const { return m_device; }

DbErrorTextC::DbErrorTextC(const ODM::DbErrorC& error) : StringC(StringC::FromUtf8(error.what())) {}

} // namespace HFX
