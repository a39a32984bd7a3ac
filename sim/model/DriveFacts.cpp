// A drive's record, read from its model entry.
#include "sim/model/DriveFacts.h"

#include <algorithm>

namespace qvsim {

bool parseDriveState(std::string_view name, DriveState* out) {
  const DriveStateName* row = findDriveState(name);
  // On an unknown name out stays untouched, which driveState relies on to keep its default.
  if (!row) return false;
  *out = row->state;
  return true;
}

DriveState driveState(const Json& d) {
  DriveState s = DriveState::UGood;
  parseDriveState(getSv(d, "state", "ugood"), &s);
  return s;
}

namespace {

// The namespace object of unit i of an NVMe drive that lists its
// namespaces, or null.
const Json* namespaceOf(const Json& d, bool nvme, uint32_t unit) {
  // The namespaces member may be a list or a plain count; only an object in a list yields a
  // pointer. It points into d, so it lasts only while d stays unchanged.
  if (!nvme) return nullptr;
  const Json& list = getA(d, "namespaces");
  return unit < list.size() && list[unit].is_object() ? &list[unit] : nullptr;
}

}  // namespace

uint32_t driveUnitCount(const Json& d, bool nvme) {
  uint64_t n = 0;
  if (nvme) {
    const Json& list = getA(d, "namespaces");
    n = !list.empty() ? list.size() : getU(d, "namespaces", 1);
  } else {
    n = getU(d, "luns", 1);
  }
  // A stored 0 reads as 1 unit and 300 as 256, so a loop over the units runs at least once.
  return static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(n, 1), 256));
}

uint64_t driveUnitBlocks(const Json& d, bool nvme, uint32_t unit) {
  const Json* ns = namespaceOf(d, nvme, unit);
  return ns ? getU(*ns, "blocks", getU(d, "blocks")) : getU(d, "blocks");
}

uint32_t driveUnitBlockSize(const Json& d, bool nvme, uint32_t unit) {
  const Json* ns = namespaceOf(d, nvme, unit);
  return ns ? static_cast<uint32_t>(getU(*ns, "blockSize", driveBlockSize(d))) : driveBlockSize(d);
}

uint64_t coerceBlocks(const Json& ctrl, uint64_t blocks, uint32_t blockSize) {
  const uint64_t mode = getU(getO(ctrl, "properties"), "coercionMode", 0);
  const uint64_t unitBytes = mode == 1 ? (128ull << 20) : mode == 2 ? (1ull << 30) : 0;
  if (unitBytes == 0 || blockSize == 0) return blocks;
  // With mode 1 and 512-byte blocks a step is 262144 blocks, so 1000000 blocks become 3 * 262144 =
  // 786432. A unit smaller than one step comes out as 0.
  const uint64_t per = unitBytes / blockSize;
  return per == 0 ? blocks : blocks / per * per;
}

uint64_t driveUsableBlocks(const Json& ctrl, const Json& d) {
  const bool nvme = nvmeDrive(d);
  const uint32_t blockSize = driveBlockSize(d);
  const uint32_t units = driveUnitCount(d, nvme);
  uint64_t blocks = 0, bytes = 0;
  for (uint32_t u = 0; u < units; ++u) {
    const uint32_t size = driveUnitBlockSize(d, nvme, u);
    const uint64_t coerced = coerceBlocks(ctrl, driveUnitBlocks(d, nvme, u), size);
    // Units in the drive's own block size add up as blocks. The others are summed in bytes and
    // divided once at the end, so their remainders are joined before rounding down instead of
    // being lost unit by unit.
    if (size == blockSize)
      blocks += coerced;
    else
      bytes += coerced * size;
  }
  return blockSize == 0 ? blocks : blocks + bytes / blockSize;
}

DriveFacts driveFacts(const Json& ctrl, const Json& d) {
  DriveFacts f;
  f.state = driveState(d);
  f.pid = drivePid(d);
  f.blockSize = driveBlockSize(d);
  f.usableBlocks = driveUsableBlocks(ctrl, d);
  return f;
}

}  // namespace qvsim
