// Firmware-command transport of the controller-access library: the
// firmware-command pass-through (library command 0x202), the per-opcode
// timeouts and header-less buffers it applies, and the one sender of the
// firmware commands the library composes or issues on its own.
#pragma once

#include <string.h>

#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlmemory.h"

// Firmware command pass-through (zlcmdrender).
U32 sendDCMDPassthru(ZL8_LIB_CMD_PARAM_T* plcp);
U32 sendDCMD(ZL8_LIB_CMD_PARAM_T* plcp);
U32 issueRAIDMgmtPassthruCmd(MPI_REQUEST_PARAM* param);
U32 getDCMDTimeout(ZL8_CTRL* pCtrl, U16* timeout, U32 opcode);
U32 checkForHeader(U32 opcode, const ZL8_EXCEPTION_ENTRY** row);
void bitmapWordArrayClearBit(U32* words, U32 bit);
// Builds and sends one library-internal firmware command with the given
// opcode, mailbox (32 bytes, may be null) and payload buffers (each with its
// direction); returns the library status and the firmware status.
U32 sendInternalDCMD(U32 ctrlId, U32 opcode, const U8* mbox, U32 numPayload, void** bufs, const U32* lengths,
                     const U32* flags, U16* fwStatus, ZL8_RSP_STATUS_T* rspOut);

// An owned, zeroed library command packet of `descriptors` descriptors for
// a firmware command the library sends itself (buffer 0 the command record).
// ok() is false when the packet could not be allocated.
class ZlCommandPacket {
 public:
  explicit ZlCommandPacket(U32 descriptors)
      : packet_(zlAllocZeroed<ZL8_LIB_CMD_PARAM_T>(zlCmdPacketSize(descriptors))) {
    if (packet_) {
      packet_->cmdType = ZL8_PASSTHRU_CMD_TYPE;
      packet_->cmd = ZL8_DCMD_PASSTHRU;
      packet_->numDataBufElements = descriptors;
    }
  }
  bool ok() const { return packet_ != nullptr; }
  ZL8_LIB_CMD_PARAM_T* get() const { return packet_.get(); }
  ZL8_LIB_CMD_PARAM_T* operator->() const { return packet_.get(); }
  ZL8_DATA_BUF_T* buf(U32 index) const { return zlPacketDataBuf(packet_.get(), index); }
  void setBuf(U32 index, const void* address, U32 length, U32 flags) const {
    ZL8_DATA_BUF_T* d = buf(index);
    d->address = (U64)(uintptr_t)address;
    d->length = length;
    d->flags = flags;
  }
  // Sends the packet as it stands, its response cleared first; answers the
  // library status. fwStatus() is the firmware's status of the answer.
  U32 send() const {
    memset(&packet_->cmdRsp, 0, sizeof packet_->cmdRsp);
    return sendDCMD(packet_.get());
  }
  U16 fwStatus() const { return packet_->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus; }
  const ZL8_RSP_STATUS_T& response() const { return packet_->cmdRsp; }

 private:
  ZlHeld<ZL8_LIB_CMD_PARAM_T> packet_;
};

// A command packet with its own firmware-command record in buffer 0 (the
// opcode set, the mailbox empty until the caller fills it).
class ZlFirmwareCommand : public ZlCommandPacket {
 public:
  ZlFirmwareCommand(U32 ctrlId, U32 opcode, U32 descriptors, U64 oemBufferAddress = 0)
      : ZlCommandPacket(descriptors), record_(zlAllocZeroed<ZL8_DCMD_PASSTHRU_T>(sizeof(ZL8_DCMD_PASSTHRU_T))) {
    if (!ZlCommandPacket::ok() || !record_) return;
    record_->header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
    record_->header.availableSizeInBytes = sizeof(ZL8_DCMD_PASSTHRU_T);
    record_->opCode = opcode;
    get()->ctrlId = ctrlId;
    get()->oemBufferAddress = oemBufferAddress;
    setBuf(0, record_.get(), sizeof(ZL8_DCMD_PASSTHRU_T), ZL8_DIR_WRITE);
  }
  bool ok() const { return ZlCommandPacket::ok() && record_ != nullptr; }
  // Which of the two allocations failed, for the debug log.
  bool packetMissing() const { return !ZlCommandPacket::ok(); }
  DCMD_MBOX& mbox() const { return record_->mbox; }

 private:
  ZlHeld<ZL8_DCMD_PASSTHRU_T> record_;
};
