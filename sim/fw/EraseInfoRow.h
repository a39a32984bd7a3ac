// One row of a secure-erase information answer, shared by the drive and the
// virtual-drive reads.
#pragma once

#include <cstdint>
#include <cstring>

#include "wire/ZrDrive.h"

namespace qvsim {

// The row of erase type `type` of the device persistentId (sequence number
// seqNum): header, reference and type set, every capability bit clear for
// the caller to set.
inline ZR8_SECURE_ERASE_INFO eraseInfoRow(uint16_t persistentId, uint16_t seqNum, uint8_t type) {
  ZR8_SECURE_ERASE_INFO e;
  std::memset(&e, 0, sizeof e);
  e.header.info.setType(1);
  e.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  e.header.availableSizeInBytes = sizeof e;
  e.ref.zrDevRef.persistentId = persistentId;
  e.ref.zrDevRef.seqNum = seqNum;
  e.eraseType = type;
  return e;
}

}  // namespace qvsim
