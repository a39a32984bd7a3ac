// The firmware's refusal of a busy drive for a new use.
#include "sim/fw/DriveJoin.h"

#include "sim/model/DriveFacts.h"
#include "sim/rules/DriveActivity.h"
#include "wire/ZrStatus.h"

namespace qvsim {

bool driveFreeForUse(FwCommand& c, const Json& drive) {
  const uint16_t pid = static_cast<uint16_t>(drivePid(drive));
  if (const uint8_t ongoing = driveEraseRunning(c.ctrl(), pid)) {
    c.failForDrive(pid, ZR8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS, ongoing);
    return false;
  }
  if (preparedForRemoval(drive)) {
    c.failForDrive(pid, ZR8_DCMD_STAT_EXT_PD_READY_FOR_REMOVAL);
    return false;
  }
  return true;
}

}  // namespace qvsim
