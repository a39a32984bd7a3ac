// Helpers of the drive tests: firmware commands through the library entry
// with the buffers the adapter gives, and views of the records answered.
#pragma once

#include <cstring>
#include <vector>

#include "libcore_support.h"
#include "wire/ZrDrive.h"
#include "source/common/inc/zldrives.h"

namespace drives {

// One firmware command packet: buffer 0 the command record, then payload
// buffers of the given lengths (all read, except those listed as write).
struct DcmdPacket {
  libcore::Packet pk;
  ZL8_DCMD_PASSTHRU_T rec{};
  std::vector<std::vector<uint8_t>> bufs;
  DcmdPacket(U32 ctrl, U32 opcode, U16 pid, const std::vector<U32>& lengths, U8 mode = 0)
      : pk(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, static_cast<U32>(lengths.size()) + 1, ctrl) {
    rec.header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
    rec.header.availableSizeInBytes = sizeof rec;
    rec.opCode = opcode;
    rec.mbox.s[0] = pid;
    rec.mbox.b[2] = mode;
    pk.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    bufs.resize(lengths.size() + 1);
    for (size_t i = 0; i < lengths.size(); ++i) {
      bufs[i + 1].assign(lengths[i], 0);
      if (lengths[i]) pk.setBuf(static_cast<U32>(i + 1), bufs[i + 1].data(), lengths[i], ZL8_DIR_READ);
    }
  }
  template <typename T>
  T* as(U32 i) {
    return reinterpret_cast<T*>(bufs[i].data());
  }
  ZL8_RSP_STATUS_T& rsp() { return pk.p()->cmdRsp; }
};

inline std::vector<U32> pdInfoLengths() { return {0, 56, 16, 64, 16, 1024, 56, 64, 544}; }

// Sets a drive field of the state.
inline void setDrive(qvsim::Json& s, int ctrl, int pid, const char* key, const qvsim::Json& v) {
  for (auto& d : s["controllers"][ctrl]["drives"])
    if (d["pid"] == pid) d[key] = v;
}

}  // namespace drives
