// Helpers of the pass-through, page, topology and diagnostic buffer tests:
// a one-controller simulated system, input records, fault rules, and canned
// MPI replies a test installs in front of the simulated driver.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "libcore_support.h"
#include "source/common/inc/zlpassthru.h"

namespace mpitest {

using libcore::MpiView;
using libcore::Packet;

class MpiFixture : public libcore::SimFixture {
 protected:
  // Starts the library on a one-controller system, altered by `edit`.
  template <class F>
  void start(F edit) {
    // Twelve drives: pids 0, 3, 6, 9 SAS, 1, 4, 7, 10 SATA, 2, 5, 8, 11 NVMe.
    qvsim::Json s;
    ASSERT_TRUE(qvsim::generateSystem(1, 12, &s));
    edit(s["controllers"][0], s);
    writeState(s);
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
  }
  void start() {
    start([](qvsim::Json&, qvsim::Json&) {});
  }
  static ZL8_CTRL* ctrl0() {
    ZL8_CTRL* p = nullptr;
    getSystemCtrl(0, &p);
    return p;
  }
  // The first drive pid of controller 0 of the generated system.
  static U16 firstPid() { return 0; }
  // Answers every MPI request of function `function` with `reply`
  // (reply-buffer bytes from 0, reply type included) and counts them.
  void cannedReply(U8 function, const std::vector<U8>& reply, int* count = nullptr, U32 senseFill = 0,
                   const std::vector<U8>& sense = {}) {
    libcore::hook().answer = [=](uint64_t cb, void* payload, int32_t* rv) {
      if (cb != DRV_CB_MPT_COMMAND) return false;
      MpiView v(payload);
      if (v.function() != function) return false;
      if (count) ++*count;
      for (U32 i = 0; i < v.entries(); ++i) {
        if (v.type(i) == 5 && v.data(i)) memcpy(v.data(i), reply.data(), std::min<size_t>(reply.size(), v.length(i)));
        if (v.type(i) == 6 && v.data(i) && !sense.empty()) memcpy(v.data(i), sense.data(), sense.size());
        if (v.type(i) == 3 && v.data(i) && senseFill) memset(v.data(i), 0xAB, std::min(senseFill, v.length(i)));
      }
      v.cmd->status = 0;
      *rv = 0;
      return true;
    };
  }
};

inline void header(void* rec, U32 size) {
  ZL8_API_HEADER* h = static_cast<ZL8_API_HEADER*>(rec);
  h->info.setType(ZL8_API_HEADER_TYPE_REGULAR);
  h->availableSizeInBytes = size;
}

inline ZL8_SCSI_PASSTHRU_T scsiRecord(U16 pid, std::vector<U8> cdb, U8 dir) {
  ZL8_SCSI_PASSTHRU_T r;
  memset(&r, 0, sizeof r);
  header(&r, sizeof r);
  r.persistentId = pid;
  r.dir = dir;
  r.cdbLength = static_cast<U8>(cdb.size());
  memcpy(r.cdb, cdb.data(), cdb.size());
  return r;
}

// A SCSI IO reply frame in a reply buffer (type 2).
inline std::vector<U8> scsiReply(U16 ioc, U8 scsiStatus, U32 transfer, U32 senseCount, U8 state = 0) {
  std::vector<U8> b(60, 0);
  b[0] = 2;
  MPI3_SCSI_IO_REPLY f;
  memset(&f, 0, sizeof f);
  f.Header.IOCStatus = ioc;
  f.SCSIStatus = scsiStatus;
  f.SCSIState = state;
  f.TransferCount = transfer;
  f.SenseCount = senseCount;
  memcpy(b.data() + 4, &f, sizeof f);
  return b;
}

inline std::vector<U8> fixedSense(U8 key, U8 asc, U8 ascq) {
  std::vector<U8> s(18, 0);
  s[0] = 0x70;
  s[2] = key;
  s[7] = 10;
  s[12] = asc;
  s[13] = ascq;
  return s;
}

inline std::vector<U8> descriptorSense(U8 key, U8 asc, U8 ascq) {
  std::vector<U8> s(8, 0);
  s[0] = 0x72;
  s[1] = key;
  s[2] = asc;
  s[3] = ascq;
  return s;
}

inline std::string hex(const std::vector<U8>& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (U8 x : b) {
    s += d[x >> 4];
    s += d[x & 15];
  }
  return s;
}

// Status-descriptor reply bytes.
inline std::vector<U8> statusReply(U16 ioc, U32 log = 0) {
  std::vector<U8> b(20, 0);
  b[0] = 1;
  memcpy(b.data() + 4, &ioc, 2);
  memcpy(b.data() + 8, &log, 4);
  return b;
}

}  // namespace mpitest
