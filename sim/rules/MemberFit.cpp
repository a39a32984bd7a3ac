// The controller's rule for a drive that is to join an array.
#include "sim/rules/MemberFit.h"

#include <cstdint>
#include <string>

#include "sim/model/CapabilityFields.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/rules/GroupSecurity.h"
#include "wire/ZrDrive.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

bool isNvme(const Json& d) { return getS(d, "interface") == "NVMe"; }

// The mix type two drives make that the controller does not allow, or
// ZR8_PDMIX_TYPE_NONE.
uint8_t forbiddenMix(const Json& ctrl, const Json& a, const Json& b) {
  const std::string media = getS(a, "media", "HDD");
  if (media != getS(b, "media", "HDD") && controllerCapability(ctrl, "allowSSDHDDMixInLD") == 0)
    return ZR8_PDMIX_TYPE_HDD_SSD;
  if (isNvme(a) != isNvme(b)) return ZR8_PDMIX_TYPE_NVME;
  if (getS(a, "interface") != getS(b, "interface") && media == getS(b, "media", "HDD")) {
    if (media == "HDD" && controllerCapability(ctrl, "allowHDDMixInLD") == 0) return ZR8_PDMIX_TYPE_HDD_SAS_SATA;
    if (media == "SSD" && controllerCapability(ctrl, "allowSSDMixInLD") == 0) return ZR8_PDMIX_TYPE_SSD_SAS_SATA;
  }
  if (driveBlockSize(a) != driveBlockSize(b)) return ZR8_PDMIX_TYPE_4K_512;
  return ZR8_PDMIX_TYPE_NONE;
}

// The drive-mix refusal of `drive` beside the first member it does not mix
// with, or none.
FitRefusal mixFit(const Json& ctrl, const Json& drive, const std::vector<uint32_t>& members) {
  FitRefusal r;
  const uint32_t pid = drivePid(drive);
  for (uint32_t m : members) {
    const Json* member = findDrive(ctrl, m);
    if (!member || m == pid || driveState(*member) == DriveState::Missing) continue;
    const uint8_t mix = forbiddenMix(ctrl, drive, *member);
    if (mix != ZR8_PDMIX_TYPE_NONE) {
      r.status = ZR8_DCMD_STAT_CMD_PD_MIX_NOT_ALLOWED;
      r.ext0 = pid | m << 16;
      r.ext1 = mix;
      return r;
    }
  }
  return r;
}

}  // namespace

// A drive of a kind the array cannot take is refused for its kind, whatever
// its size: the mix alone rules it out, so its size is the last question.
FitRefusal memberFit(const Json& ctrl, const Json& drive, const std::vector<uint32_t>& members, uint64_t neededBytes,
                     const Json* array) {
  FitRefusal r = mixFit(ctrl, drive, members);
  if (r.fits() && array) r = securedFit(ctrl, *array, drive);
  if (r.fits() && driveFacts(ctrl, drive).usableBytes() < neededBytes) {
    r.status = ZR8_DCMD_STAT_OK_WITH_ALERT;
    r.ext0 = ZR8_DCMD_STAT_EXT_PD_TOO_SMALL;
  }
  return r;
}

FitRefusal memberFit(const Json& ctrl, const Json& array, const Json& drive) {
  std::vector<uint32_t> members;
  for (const auto& row : getA(array, "drives"))
    if (row.is_number_unsigned()) members.push_back(row.get<uint32_t>());
  return memberFit(ctrl, drive, members, getU(array, "blocksPerDrive") * getU(array, "blockSize", 512), &array);
}

FitRefusal securedFit(const Json& ctrl, const Json& array, const Json& drive) {
  FitRefusal r;
  if (selfEncrypting(drive) || !arraySecured(ctrl, array)) return r;
  // The drive-mix status of a drive that cannot encrypt beside a member
  // that does.
  const uint32_t pid = drivePid(drive);
  uint32_t other = 0xFFFF;
  for (const auto& row : getA(array, "drives"))
    if (row.is_number_unsigned() && row.get<uint32_t>() != pid && findDrive(ctrl, row.get<uint32_t>())) {
      other = row.get<uint32_t>();
      break;
    }
  r.status = ZR8_DCMD_STAT_CMD_PD_MIX_NOT_ALLOWED;
  r.ext0 = pid | other << 16;
  r.ext1 = ZR8_PDMIX_TYPE_SED;
  return r;
}

bool levelTakesDrives(uint8_t prl, uint32_t perSpan, uint32_t spanDepth) {
  switch (prl) {
    case 0: return perSpan >= 1;
    case 1: return perSpan == 2;
    case 0x11: return perSpan >= 3 || spanDepth > 1 || perSpan == 0;
    case 5: return perSpan >= 3;
    case 6: return perSpan >= 4;
    default: return false;
  }
}

}  // namespace qvsim
