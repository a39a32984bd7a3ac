// Test harness for the simulator: a private state file per test, connections
// through the platform calls, and firmware commands sent as the library
// sends them (MPI management pass-through with frame, response, reply and
// data buffers).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "wire/Mpi3.h"
#include "sim/SimControl.h"
#include "sim/driver/Driver.h"
#include "sim/core/StateStore.h"
#include "sim/fixtures/Systems.h"
#include "platform/drvmgmt.h"
#include "platform/vmkmgmt.h"

namespace simtest {

using qvsim::Json;

// A fresh directory and state file; QUORVEX2_SIM_STATE points at it.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qvsim-test-XXXXXX";
    char* d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    dir_ = d;
    statePath_ = dir_ + "/state/sim-state.json";
    setenv("QUORVEX2_SIM_STATE", statePath_.c_str(), 1);
    unsetenv("QUORVEX2_SIM_STATS");
    qvsim::simEndRun();
  }
  void TearDown() override {
    qvsim::simEndRun();
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
    unsetenv("QUORVEX2_SIM_STATE");
    unsetenv("QUORVEX2_SIM_STATS");
  }

  // Writes a state to the state file.
  void writeState(const Json& s) {
    qvsim::StateStore st;
    ASSERT_EQ(st.reset(statePath_, s, qvsim::simStoreModel()), qvsim::StoreStatus::Ok) << st.error();
  }
  void useFixture(const char* name) {
    Json s;
    ASSERT_TRUE(qvsim::buildFixture(name, &s));
    writeState(s);
  }
  // Reads the state file back, in its file form (outside any run).
  Json readState() {
    qvsim::simEndRun();
    qvsim::StateStore st;
    EXPECT_EQ(st.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << st.error();
    return st.fileState();
  }

  // The state file's text as it stands.
  std::string fileText() {
    std::ifstream f(statePath_);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  std::string dir_;
  std::string statePath_;
};

// The signature of driver instance n, as the library fills it.
struct Signature {
  vmk_MgmtCallbackInfo rows[DRV_MGMT_NUM_CALLBACKS];
  vmk_MgmtApiSignature sig;
  explicit Signature(uint32_t n) {
    static const uint32_t sizes[DRV_MGMT_NUM_CALLBACKS] = DRV_CB_PAYLOAD_SIZES;
    std::memset(rows, 0, sizeof rows);
    for (uint32_t i = 0; i < DRV_MGMT_NUM_CALLBACKS; ++i) {
      rows[i].callbackId = DRV_CB_FIRST + i;
      if (rows[i].callbackId == DRV_CB_EVENT_NOTICE) {
        rows[i].location = VMK_MGMT_CALLBACK_USER;
        rows[i].parmTypes[0] = VMK_MGMT_PARMTYPE_INOUT;
      } else {
        rows[i].location = VMK_MGMT_CALLBACK_KERNEL;
        rows[i].synchronous = 1;
        rows[i].numParms = 1;
        rows[i].parmSizes[0] = sizes[i];
        rows[i].parmTypes[0] = VMK_MGMT_PARMTYPE_INOUT;
      }
    }
    std::memset(&sig, 0, sizeof sig);
    sig.version = DRV_MGMT_VERSION(n);
    vmk_NameFormat(&sig.name, "%s%u", DRV_MGMT_BASE_NAME, n);
    vmk_NameInitialize(&sig.vendor, DRV_MGMT_VENDOR);
    sig.numCallbacks = DRV_MGMT_NUM_CALLBACKS;
    sig.callbacks = rows;
  }
};

// Opens and begins a connection to driver instance n; 0 when refused.
inline vmk_MgmtUserHandle connect(uint32_t n) {
  Signature s(n);
  vmk_MgmtUserHandle h = 0;
  if (vmk_MgmtUserInit(&s.sig, 0, &h) != VMK_OK) return 0;
  if (vmk_MgmtUserBegin(h) != VMK_OK) return 0;
  return h;
}

// Sends one MPI request of `words` 32-bit words with the buffers `entries`
// through the driver's MPT callback; returns the invoke status, the driver's
// status in *driverStatus when given.
inline int32_t sendMpt(vmk_MgmtUserHandle h, void* request, uint32_t words, const std::vector<DRV_BUF_ENTRY>& entries,
                       uint32_t* driverStatus = nullptr) {
  std::vector<uint8_t> list(DRV_BUF_ENTRY_LIST_SIZE(entries.size()), 0);
  list[0] = static_cast<uint8_t>(entries.size());
  std::memcpy(list.data() + 8, entries.data(), sizeof(DRV_BUF_ENTRY) * entries.size());
  DRV_MPT_COMMAND cmd;
  std::memset(&cmd, 0, sizeof cmd);
  cmd.msg_length = words;
  cmd.mpi_msg_buf = reinterpret_cast<uintptr_t>(request);
  cmd.buf_entry_list = reinterpret_cast<uintptr_t>(list.data());
  cmd.buf_entry_list_size = static_cast<uint32_t>(list.size());
  cmd.status = DRV_STATUS_NOT_FILLED;
  const int32_t rc = vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_MPT_COMMAND, 1, &cmd);
  if (driverStatus) *driverStatus = cmd.status;
  return rc;
}

// A SCSI IO request for the drive (or SES device) of persistent id pid that
// reads dataLength bytes (none when 0).
inline MPI3_SCSI_IO_REQUEST scsiIoRequest(uint32_t pid, const std::vector<uint8_t>& cdb, uint32_t dataLength) {
  MPI3_SCSI_IO_REQUEST req;
  std::memset(&req, 0, sizeof req);
  req.Header.Function = MPI3_FUNCTION_SCSI_IO;
  req.DevHandle = qvsim::driveDevHandle(pid);
  req.Flags = dataLength ? MPI3_SCSIIO_FLAGS_DATADIRECTION_READ : 0;
  req.DataLength = dataLength;
  std::memcpy(req.CDB, cdb.data(), std::min(cdb.size(), sizeof req.CDB));
  return req;
}

// One buffer entry of an MPI request.
inline DRV_BUF_ENTRY bufEntry(uint8_t type, uint32_t length, void* data) {
  DRV_BUF_ENTRY e;
  std::memset(&e, 0, sizeof e);
  e.buf_type = type;
  e.length = length;
  e.address = reinterpret_cast<uintptr_t>(data);
  return e;
}

// One payload buffer of a firmware command: packet buffer direction and
// length; guard bytes after the buffer catch writes past its end.
struct Buf {
  enum Dir { Empty, Read, Write } dir;
  std::vector<uint8_t> bytes;  // length + guard
  uint32_t length;
  static constexpr uint32_t kGuard = 32;
  static constexpr uint8_t kGuardByte = 0xA5;
  Buf(Dir d, uint32_t len, uint8_t fill = 0) : dir(d), bytes(len + kGuard, fill), length(len) {
    std::memset(bytes.data() + len, kGuardByte, kGuard);
  }
  uint8_t* data() { return bytes.data(); }
  bool guardIntact() const {
    for (uint32_t i = 0; i < kGuard; ++i)
      if (bytes[length + i] != kGuardByte) return false;
    return true;
  }
};

// Outcome of one firmware command as the driver left it.
struct DcmdResult {
  int32_t invoke = -1;
  uint32_t driverStatus = 0xFFFFFFFF;
  uint8_t replyType = 0;
  uint16_t iocStatus = 0xFFFF;
  uint32_t iocLogInfo = 0;
  uint16_t fwStatus = 0xFFFF;
  uint32_t ext[2] = {0, 0};
  uint8_t reported = 0;                 // m
  std::vector<uint32_t> transferred;    // per packet buffer 1..m
};

// Sends opcode with mailbox and payload buffers (packet buffers 2...; packet
// buffer 1 is the adapter's empty write descriptor) over handle.
inline DcmdResult sendDcmd(vmk_MgmtUserHandle h, uint32_t opcode, const uint8_t* mbox, std::vector<Buf*> payload,
                           uint32_t instance = 0) {
  MPI3_MGMT_PASSTHROUGH_REQUEST req;
  std::memset(&req, 0, sizeof req);
  req.Header.Function = MPI3_FUNCTION_MGMT_PASSTHROUGH;
  MPI3_DCMD_FRAME frame;
  std::memset(&frame, 0, sizeof frame);
  frame.FrameType = MPI3_DCMD_FRAME_TYPE;
  frame.FrameLength = sizeof frame;
  frame.Timeout = 520;
  frame.FrameFlags = MPI3_DCMD_FRAME_FLAGS;
  frame.OpCode = opcode;
  if (mbox) std::memcpy(frame.Mbox, mbox, 32);
  uint32_t n = static_cast<uint32_t>(payload.size()) + 2;  // packet buffers incl. frame and empty descriptor
  std::vector<uint8_t> resp(mpi3DcmdResponseBytes(n), 0);
  std::vector<uint8_t> reply(MPI3_DCMD_REPLY_BUFFER_BYTES, 0);
  uint32_t entries = n + 2;
  std::vector<uint8_t> list(DRV_BUF_ENTRY_LIST_SIZE(entries), 0);
  list[0] = static_cast<uint8_t>(entries);
  auto put = [&](uint32_t i, uint8_t type, uint32_t len, void* p) {
    DRV_BUF_ENTRY e;
    std::memset(&e, 0, sizeof e);
    e.buf_type = type;
    e.length = len;
    e.address = reinterpret_cast<uintptr_t>(p);
    std::memcpy(list.data() + 8 + 20 * i, &e, sizeof e);
  };
  put(0, DRV_BUF_FW_FRAME, sizeof frame, &frame);
  put(1, DRV_BUF_FW_RESPONSE, static_cast<uint32_t>(resp.size()), resp.data());
  put(2, DRV_BUF_MPI_REPLY, static_cast<uint32_t>(reply.size()), reply.data());
  put(3, DRV_BUF_DATA_OUT, 0, nullptr);  // packet buffer 1
  for (size_t i = 0; i < payload.size(); ++i) {
    Buf* b = payload[i];
    uint8_t type = b->dir == Buf::Read ? DRV_BUF_DATA_IN : b->dir == Buf::Write ? DRV_BUF_DATA_OUT : DRV_BUF_EMPTY;
    put(static_cast<uint32_t>(4 + i), type, b->dir == Buf::Empty ? 0 : b->length,
        b->dir == Buf::Empty ? nullptr : b->data());
  }
  DRV_MPT_COMMAND cmd;
  std::memset(&cmd, 0, sizeof cmd);
  cmd.instance = static_cast<uint8_t>(instance);
  cmd.timeout = 520;
  cmd.msg_length = MPI3_MGMT_PASSTHROUGH_REQUEST_WORDS;
  cmd.mpi_msg_buf = reinterpret_cast<uintptr_t>(&req);
  cmd.buf_entry_list = reinterpret_cast<uintptr_t>(list.data());
  cmd.buf_entry_list_size = static_cast<uint32_t>(list.size());
  cmd.status = DRV_STATUS_NOT_FILLED;
  DcmdResult r;
  r.invoke = vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_MPT_COMMAND, 1, &cmd);
  r.driverStatus = cmd.status;
  r.replyType = reply[0];
  std::memcpy(&r.iocStatus, reply.data() + 4, 2);
  std::memcpy(&r.iocLogInfo, reply.data() + 8, 4);
  MPI3_DCMD_RESPONSE rf;
  std::memcpy(&rf, resp.data(), sizeof rf - 4);
  r.fwStatus = rf.FwStatus;
  r.ext[0] = rf.ExtStatus[0];
  r.ext[1] = rf.ExtStatus[1];
  r.reported = rf.NumBuffers;
  for (uint32_t k = 1; k <= rf.NumBuffers && 28 + 4 * k <= resp.size(); ++k) {
    uint32_t t;
    std::memcpy(&t, resp.data() + 28 + 4 * (k - 1), 4);
    r.transferred.push_back(t);
  }
  return r;
}

// Header byte 0 of a record: type in bits 0-2, status in bits 3-5.
inline uint8_t headerType(const uint8_t* p) { return p[0] & 7; }
inline uint8_t headerStatus(const uint8_t* p) { return (p[0] >> 3) & 7; }

}  // namespace simtest
