#pragma once

/// What the fault tests share.
namespace Faults {

/// True when FAULTS_LONG is set to anything but 0: the long form, with hundreds of power cuts and a million keys.
bool IsLong();

} // namespace Faults
