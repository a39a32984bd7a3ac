// One firmware command as the simulated firmware sees it: opcode, mailbox
// and the data buffers of the request, and the writers that answer it under
// the response discipline (every record with its header and status 7,
// nothing written past a buffer's length, buffers to the controller never
// written).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "wire/ZlCmdPacket.h"
#include "wire/ZrCommon.h"
#include "wire/ZrStatus.h"
#include "sim/core/SimJson.h"

namespace qvsim {

// Firmware command statuses the simulator answers (response frame @8), by
// the firmware's own names.
enum FwStatus : uint16_t {
  FW_OK = ZR8_DCMD_STAT_OK,
  FW_OK_WITH_INFO = ZR8_DCMD_STAT_OK_WITH_INFO,
  FW_OK_WITH_ALERT = ZR8_DCMD_STAT_OK_WITH_ALERT,  // a refusal whose extended code says why
  FW_HW_ERROR = ZR8_DCMD_STAT_HW_ERROR,
  FW_ERROR = ZR8_DCMD_STAT_FW_ERROR,
  FW_UNKNOWN_CMD = ZR8_DCMD_STAT_UNKNOWN_CMD,
  FW_INVALID_ID = ZR8_DCMD_STAT_INVALID_ID,
  FW_DEVICE_NOT_FOUND = ZR8_DCMD_STAT_DEVICE_NOT_FOUND,
  FW_INVALID_SEQUENCE_NUMBER = ZR8_DCMD_STAT_INVALID_SEQUENCE_NUMBER,
  FW_INVALID_PARAMETER = ZR8_DCMD_STAT_INVALID_PARAMETER,
  FW_CMD_UNSUPPORTED_FOR_PD = ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD,
  FW_CMD_UNSUPPORTED_FOR_LD = ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD,
  FW_CMD_UNSUPPORTED_FOR_CTRL = ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL,
  FW_INIT_NOT_COMPLETE = ZR8_DCMD_STAT_FW_INIT_NOT_COMPLETE,
  FW_CMD_NEED_FORCE = ZR8_DCMD_STAT_CMD_NEED_FORCE,
  FW_UNKNOWN_QUERY_TYPE = ZR8_DCMD_STAT_UNKNOWN_QUERY_TYPE,
};

// Direction of a data buffer as the driver list gives it.
enum class BufDir : uint8_t { Empty, ToHost, ToController };

// One payload buffer of the command (packet buffer k >= 1).
struct FwBuffer {
  BufDir dir = BufDir::Empty;
  uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t transferred = 0;  // bytes delivered (to host) or consumed (to controller)
};

class FwCommand {
 public:
  FwCommand(uint32_t opcode, const uint8_t* mbox, Json& state, Json& ctrl, uint32_t instance,
            std::vector<FwBuffer> buffers)
      : opcode_(opcode), state_(state), ctrl_(ctrl), instance_(instance), bufs_(std::move(buffers)) {
    std::memcpy(&mbox_, mbox, sizeof mbox_);
  }

  uint32_t opcode() const { return opcode_; }
  const uint8_t* mbox() const { return mbox_.b; }
  uint8_t b(unsigned i) const { return i < sizeof mbox_.b ? mbox_.b[i] : 0; }
  uint16_t s(unsigned i) const {
    return i < sizeof mbox_.s / sizeof mbox_.s[0] ? mbox_.s[i] : 0;
  }
  uint32_t w(unsigned i) const {
    return i < sizeof mbox_.w / sizeof mbox_.w[0] ? mbox_.w[i] : 0;
  }

  Json& state() { return state_; }
  Json& ctrl() { return ctrl_; }
  uint32_t instance() const { return instance_; }
  // Marks the state changed so that it is written back.
  void changed() { changed_ = true; }
  bool isChanged() const { return changed_; }

  // Number of packet buffers (the frame counts as buffer 0).
  uint32_t packetBuffers() const { return static_cast<uint32_t>(bufs_.size()) + 1; }
  // True when packet buffer k is present and goes to the host with room.
  bool wantsRead(uint32_t k) const;
  uint32_t length(uint32_t k) const { return valid(k) ? bufs_[k - 1].length : 0; }
  // The bytes of packet buffer k when it is a buffer to the controller; null
  // otherwise. *len receives its length.
  const uint8_t* input(uint32_t k, uint32_t* len) const;

  // Writes a regular record (rec starts with its 8-byte header) into packet
  // buffer k: header type 1 and status, availableSizeInBytes = size; only as
  // many bytes as fit. Returns the bytes written (0 when k cannot take it).
  uint32_t putRecord(uint32_t k, const void* rec, uint32_t size,
                     uint8_t status = ZR8_API_BUFFER_STATUS_SUCCESS);
  // Writes an array: header type 2 and status, availableNumberOfElements =
  // count, numberOfArrayElements = the elements that fit, stride elemSize;
  // elems holds count elements of elemSize bytes. Returns the bytes written.
  uint32_t putArray(uint32_t k, const void* elems, uint16_t count, uint16_t elemSize,
                    uint8_t status = ZR8_API_BUFFER_STATUS_SUCCESS);
  // Writes raw bytes without a header (the header-less buffers). Returns the
  // bytes written.
  uint32_t putRaw(uint32_t k, const void* data, uint32_t size);

  // Refuses the command: firmware status and the two extended status words.
  void fail(uint16_t status, uint32_t ext0 = 0, uint32_t ext1 = 0) {
    fwStatus_ = status;
    ext_[0] = ext0;
    ext_[1] = ext1;
  }
  // Refuses a command the drive with persistent id `pid` cannot take
  // (CMD_UNSUPPORTED_FOR_PD); the extended status carries `extCode`, no
  // virtual drive, the drive's id and the operation it runs (0 none).
  void failForDrive(uint16_t pid, uint16_t extCode = 0, uint8_t ongoing = 0);
  // Refuses a command the virtual drive with target id `tid` cannot take
  // now (CMD_UNSUPPORTED_FOR_LD); the extended status carries `extCode`,
  // the virtual drive's id, no drive and the operation it runs (0 none).
  void failForVd(uint16_t tid, uint16_t extCode, uint8_t ongoing = 0);
  uint16_t fwStatus() const { return fwStatus_; }
  uint32_t ext(unsigned i) const { return i < 2 ? ext_[i] : 0; }

  std::vector<FwBuffer>& buffers() { return bufs_; }

 private:
  bool valid(uint32_t k) const { return k >= 1 && k <= bufs_.size(); }

  uint32_t opcode_;
  DCMD_MBOX mbox_;
  Json& state_;
  Json& ctrl_;
  uint32_t instance_;
  std::vector<FwBuffer> bufs_;
  uint16_t fwStatus_ = FW_OK;
  uint32_t ext_[2] = {0, 0};
  bool changed_ = false;
};

// The drive of the reference in w[0]; refuses the command (not found, stale
// sequence number) and answers null when it cannot be used.
Json* driveOfRef(FwCommand& c);

}  // namespace qvsim
