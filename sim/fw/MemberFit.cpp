// The size and media checks of a drive that is to join an array.
#include "sim/fw/MemberFit.h"

#include <cstdint>
#include <string>

#include "sim/fw/CapabilityFields.h"
#include "sim/model/Model.h"
#include "wire/ZrDrive.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// A drive's usable bytes: its coerced blocks when firmware coerced it.
uint64_t bytesOf(const Json& drive) {
  return getU(drive, "coercedBlocks", getU(drive, "blocks")) * getU(drive, "blockSize", 512);
}

}  // namespace

bool driveFitsArray(FwCommand& c, const Json& array, const Json& drive) {
  const uint32_t pid = static_cast<uint32_t>(getU(drive, "pid"));
  const uint64_t needed = getU(array, "blocksPerDrive") * getU(array, "blockSize", 512);
  if (bytesOf(drive) < needed) {
    c.fail(FW_OK_WITH_ALERT, ZR8_DCMD_STAT_EXT_PD_TOO_SMALL, 0);
    return false;
  }
  if (controllerCapability(c.ctrl(), "allowSSDHDDMixInLD") != 0) return true;
  const std::string media = getS(drive, "media", "HDD");
  for (const auto& row : getA(array, "drives")) {
    if (!row.is_number_unsigned()) continue;  // a missing row
    const Json* member = findDrive(c.ctrl(), row.get<uint32_t>());
    if (!member || getS(*member, "state") == "missing") continue;
    if (getS(*member, "media", "HDD") != media) {
      const uint32_t other = static_cast<uint32_t>(getU(*member, "pid"));
      c.fail(ZR8_DCMD_STAT_CMD_PD_MIX_NOT_ALLOWED, pid | other << 16, ZR8_PDMIX_TYPE_HDD_SSD);
      return false;
    }
  }
  return true;
}

}  // namespace qvsim
