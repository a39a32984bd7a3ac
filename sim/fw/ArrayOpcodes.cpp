// Array commands of the simulated firmware: resize array (0x04090000), which
// sets an array's size per drive within its members and its virtual drives.
#include <cstring>

#include "wire/ZrConfig.h"
#include "sim/model/CapabilityFields.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

// Extended status type of an array in invalidSeqNum (byte 4).
constexpr uint32_t kSeqTypeArray = 3;
// invalidParameter location of payload buffer 1 (packet buffer 2), byte 6 bits 1-7.
constexpr uint32_t kLocPayload1 = 32 + 1;
// Offset and length of sizeInBlocksPerAu in ZR8_ZRARRAY.
constexpr uint32_t kSizeOffset = 16;
constexpr uint32_t kSizeLength = 8;

// The resize capability bit of the controller's information (its capability profile).
bool resizeSupported(const Json& ctrl) {
  ZR8_CTRL_STATIC_INFO st, pop;
  std::memset(&st, 0, sizeof st);
  std::memset(&pop, 0, sizeof pop);
  applyCapabilityProfile(ctrl, st, pop);
  uint32_t bit = 0;
  return capabilityFieldValue(st, "supportResizeArray", &bit) && bit != 0;
}

// Smallest coerced size among the array's drives that are present.
uint64_t smallestMember(const Json& ctrl, const Json& array) {
  uint64_t smallest = 0;
  for (const auto& pid : getA(array, "drives")) {
    if (!pid.is_number_unsigned()) continue;
    for (const auto& d : getA(ctrl, "drives")) {
      if (drivePid(d) != pid.get<uint64_t>() || driveState(d) == DriveState::Missing) continue;
      uint64_t b = driveUsableBlocks(ctrl, d);
      if (smallest == 0 || b < smallest) smallest = b;
    }
  }
  return smallest;
}

// The end, per drive, of the last virtual drive on the array.
uint64_t endOfLastVd(const Json& ctrl, uint32_t index) {
  uint64_t end = 0;
  for (const auto& v : getA(ctrl, "virtualDrives")) {
    bool onArray = false;
    for (const auto& a : getA(v, "arrays"))
      onArray = onArray || (a.is_number_unsigned() && a.get<uint64_t>() == index);
    if (!onArray) continue;
    uint64_t e = getU(v, "startBlock") + getU(v, "blocksPerDrive");
    if (e > end) end = e;
  }
  return end;
}

void resizeArray(FwCommand& c) {
  Json& ctrl = c.ctrl();
  const uint32_t ref = c.w(0);
  const uint32_t index = ref & 0xFFFF;
  const uint32_t seq = ref >> 16;
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_ZRARRAY)) {
    c.fail(FW_INVALID_PARAMETER, 0, (kLocPayload1 << 1) << 16);
    return;
  }
  if (!resizeSupported(ctrl)) {
    c.fail(FW_CMD_UNSUPPORTED_FOR_CTRL);
    return;
  }
  Json* array = findArray(ctrl, index);
  if (!array) {
    c.fail(FW_DEVICE_NOT_FOUND, index);
    return;
  }
  const uint32_t current = static_cast<uint32_t>(getU(*array, "seqNum", 1) & 0xFFFF);
  if (seq != current) {
    c.fail(FW_INVALID_SEQUENCE_NUMBER, current | (index << 16), kSeqTypeArray);
    return;
  }
  ZR8_ZRARRAY rec;
  std::memcpy(&rec, in, sizeof rec);
  const uint64_t size = rec.sizeInBlocksPerAu;
  if (size > smallestMember(ctrl, *array) || size < endOfLastVd(ctrl, index)) {
    c.fail(FW_INVALID_PARAMETER, kSizeOffset, kSizeLength | ((kLocPayload1 << 1) << 16));
    return;
  }
  (*array)["blocksPerDrive"] = size;
  c.changed();
}

}  // namespace

void registerArrayOpcodes(Registry& r) { r.add(ZR8_OPC_CFG_RESIZE_ARRAY, resizeArray, "resize array"); }

}  // namespace qvsim
