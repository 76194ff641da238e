#pragma once

#include "HFX_Jobs.h"

#include <vector>

namespace HOST::Store {

/// The storage devices that are there, in the order the observer sees them.
std::vector<HFX::AppSystemInfoC::eDevicesT> PresentDevices();
/// As the observer knows the device.
StringC DeviceName(HFX::AppSystemInfoC::eDevicesT device);

} // namespace HOST::Store
