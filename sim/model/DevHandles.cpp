// The device handles and target ids of the driver's target list.
#include "sim/model/DevHandles.h"

namespace qvsim {

uint16_t driveDevHandle(uint32_t pid) { return static_cast<uint16_t>(0x0011 + pid); }
uint16_t vdDevHandle(uint32_t targetId) { return static_cast<uint16_t>(0x0800 + targetId); }
uint32_t vdTargetId(uint32_t targetId) { return 0x400 + targetId; }

}  // namespace qvsim
