// Bounded writers of firmware answers.
#include "sim/fw/FwCommand.h"

#include <algorithm>

#include "sim/model/Model.h"

namespace qvsim {

bool FwCommand::wantsRead(uint32_t k) const {
  return valid(k) && bufs_[k - 1].dir == BufDir::ToHost && bufs_[k - 1].data && bufs_[k - 1].length > 0;
}

const uint8_t* FwCommand::input(uint32_t k, uint32_t* len) const {
  if (!valid(k) || bufs_[k - 1].dir != BufDir::ToController || !bufs_[k - 1].data) {
    if (len) *len = 0;
    return nullptr;
  }
  if (len) *len = bufs_[k - 1].length;
  return bufs_[k - 1].data;
}

uint32_t FwCommand::putRecord(uint32_t k, const void* rec, uint32_t size, uint8_t status) {
  if (!wantsRead(k) || size < sizeof(ZR8_API_HEADER)) return 0;
  FwBuffer& b = bufs_[k - 1];
  ZR8_API_HEADER h;
  std::memcpy(&h, rec, sizeof h);
  h.info.raw = 0;
  h.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
  h.info.setStatus(status);
  h.availableSizeInBytes = size;
  // The record as it stands, its header replaced, as far as the buffer goes.
  uint32_t n = std::min(size, b.length);
  std::memcpy(b.data, rec, n);
  std::memcpy(b.data, &h, std::min<uint32_t>(n, sizeof h));
  b.transferred = std::max(b.transferred, n);
  return n;
}

uint32_t FwCommand::putArray(uint32_t k, const void* elems, uint16_t count, uint16_t elemSize, uint8_t status) {
  if (!wantsRead(k)) return 0;
  FwBuffer& b = bufs_[k - 1];
  if (b.length < sizeof(ZR8_ARRAY_HEADER)) return 0;
  uint32_t room = elemSize ? (b.length - sizeof(ZR8_ARRAY_HEADER)) / elemSize : 0;
  uint16_t placed = static_cast<uint16_t>(std::min<uint32_t>(count, room));
  ZR8_ARRAY_HEADER h;
  std::memset(&h, 0, sizeof h);
  h.info.setType(ZR8_API_HEADER_TYPE_ARRAY);
  h.info.setStatus(status);
  h.availableNumberOfElements = count;
  h.numberOfArrayElements = placed;
  h.sizeOfEachElementInBytes = elemSize;
  std::memcpy(b.data, &h, sizeof h);
  uint32_t bytes = static_cast<uint32_t>(placed) * elemSize;
  if (bytes) std::memcpy(b.data + sizeof h, elems, bytes);
  uint32_t n = static_cast<uint32_t>(sizeof h) + bytes;
  b.transferred = std::max(b.transferred, n);
  return n;
}

uint32_t FwCommand::putRaw(uint32_t k, const void* data, uint32_t size) {
  if (!wantsRead(k)) return 0;
  FwBuffer& b = bufs_[k - 1];
  uint32_t n = std::min(size, b.length);
  if (n) std::memcpy(b.data, data, n);
  b.transferred = std::max(b.transferred, n);
  return n;
}

void FwCommand::failForDrive(uint16_t pid, uint16_t extCode, uint8_t ongoing) {
  ZR8_DCMD_STAT_EXT_DATA ext;
  std::memset(&ext, 0, sizeof ext);
  ext.unsupportedCmd.cmdExtStatus = extCode;
  ext.unsupportedCmd.ldPersistentId = 0xFFFF;
  ext.unsupportedCmd.pdPersistentId = pid;
  ext.unsupportedCmd.ongoingOperation = ongoing;
  fail(FW_CMD_UNSUPPORTED_FOR_PD, ext.w[0], ext.w[1]);
}

void FwCommand::failForVd(uint16_t tid, uint16_t extCode, uint8_t ongoing) {
  ZR8_DCMD_STAT_EXT_DATA ext;
  std::memset(&ext, 0, sizeof ext);
  ext.unsupportedCmd.cmdExtStatus = extCode;
  ext.unsupportedCmd.ldPersistentId = tid;
  ext.unsupportedCmd.pdPersistentId = 0xFFFF;
  ext.unsupportedCmd.ongoingOperation = ongoing;
  fail(FW_CMD_UNSUPPORTED_FOR_LD, ext.w[0], ext.w[1]);
}

Json* driveOfRef(FwCommand& c) {
  const uint32_t ref = c.w(0);
  const uint32_t pid = ref & 0xFFFFu;
  Json* d = findDrive(c.ctrl(), pid);
  if (!d) {
    c.fail(FW_DEVICE_NOT_FOUND, pid, 0);
    return nullptr;
  }
  const uint32_t seq = static_cast<uint32_t>(getU(*d, "seqNum", 1));
  if ((ref >> 16) != seq) {
    c.fail(FW_INVALID_SEQUENCE_NUMBER, seq | (pid << 16), 2);
    return nullptr;
  }
  return d;
}

}  // namespace qvsim
