/*
 * Fills two list controls, one with the storage devices that are present and one with the jobs
 * found on them, and turns the selection back into a device or a job entry. Both controls work
 * through the integer key of a list item: the device's enum value in the first, the index into
 * m_jobs in the second. The job list is read once, in the constructor, so the keys and m_jobs
 * belong together and must not be changed separately.
 */
#include "HFX_Controls.h"
#include "HFX_Texts.h"
#include "Store/Devices.h"

namespace HFX {

DeviceCtrlC::DeviceCtrlC() : ModelLineCtrlC(std::make_unique<GUI::ListValueC>()) {
    GUI::ListValueC& list = GetListValue();
    for (const auto device : HOST::Store::PresentDevices()) {
        list.AddItem(HOST::Store::DeviceName(device), static_cast<int>(device));
    }
    SetDevice(AppSystemInfoC::GetCurrentDevice());
}

void DeviceCtrlC::SetDevice(AppSystemInfoC::eDevicesT device) { GetListValue().SetSelected(static_cast<int>(device)); }

AppSystemInfoC::eDevicesT DeviceCtrlC::GetDevice() const {
    const int selected = GetListValue().GetSelected();
    // NoSelection is no device value and must not reach the cast, so the current device stands in
    // for it.
    return selected == GUI::ListValueC::NoSelection ? AppSystemInfoC::GetCurrentDevice()
                                                    : static_cast<AppSystemInfoC::eDevicesT>(selected);
}

JobComboBoxC::JobComboBoxC() : ModelLineCtrlC(std::make_unique<GUI::ListValueC>()), m_jobs(ListJobs()) {
    JobDatabaseC current;
    current.Open();
    const AppSystemInfoC::eDevicesT here = AppSystemInfoC::GetCurrentDevice();
    GUI::ListValueC& list = GetListValue();
    for (std::size_t key = 0; key < m_jobs.size(); ++key) {
        const JobEntryT& job = m_jobs[key];
        const StringC& name = job.info.GetName();
        list.AddItem(job.device == here
                         ? name
                         : StringC::Format(HostText::JobOnDevice, name, HOST::Store::DeviceName(job.device)),
                     static_cast<int>(key));
    }
    for (std::size_t key = 0; key < m_jobs.size(); ++key) {
        // The name alone does not settle it: the internal memory and the card can each hold a job
        // of the same name.
        if (m_jobs[key].device == here && m_jobs[key].info.GetName() == current.GetDatabaseInfo().GetName()) {
            list.SetSelected(static_cast<int>(key));
        }
    }
}

JobEntryT JobComboBoxC::GetCurrentEntry() const {
    const int selected = GetListValue().GetSelected();
    // No selection, or a key past the end, gives an empty entry instead of an access outside
    // m_jobs.
    return selected >= 0 && static_cast<std::size_t>(selected) < m_jobs.size() ? m_jobs[selected] : JobEntryT{};
}

} // namespace HFX
