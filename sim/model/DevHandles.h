// How the driver's target list addresses the controller's devices: the
// device handle of each drive and virtual drive, and a virtual drive's
// target id. The driver lists them; MPI requests address them.
#pragma once

#include <cstdint>

namespace qvsim {

// Device handle of a drive / virtual drive in the driver's target list.
uint16_t driveDevHandle(uint32_t pid);
uint16_t vdDevHandle(uint32_t targetId);
// Target id of a virtual drive in the target list (drives use their pid).
uint32_t vdTargetId(uint32_t targetId);

}  // namespace qvsim
