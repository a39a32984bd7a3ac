// Shared helpers of the library tests: a simulated system in a private state
// file, command packets, and a hook in front of the driver callbacks that a
// test uses to answer or alter single callbacks.
#pragma once

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/SimControl.h"
#include "sim/core/StateStore.h"
#include "sim/fixtures/Systems.h"
#include "platform/drvmgmt.h"
#include "platform/vmkmgmt.h"
#include "source/common/inc/zlhandlers.h"
#include "source/vmware/inc/zlvmware.h"

namespace libcore {

// A library command packet with n descriptors.
class Packet {
 public:
  Packet(U8 type, U16 cmd, U32 n, U32 ctrlId = 0) : mem_((zlCmdPacketSize(n ? n : 1) + 7) / 8, 0) {
    p()->cmdType = type;
    p()->cmd = cmd;
    p()->numDataBufElements = n;
    p()->ctrlId = ctrlId;
  }
  ZL8_LIB_CMD_PARAM_T* p() { return reinterpret_cast<ZL8_LIB_CMD_PARAM_T*>(mem_.data()); }
  ZL8_DATA_BUF_T* buf(U32 i) { return zlPacketDataBuf(p(), i); }
  void setBuf(U32 i, void* addr, U32 len, U32 flags) {
    buf(i)->address = reinterpret_cast<uintptr_t>(addr);
    buf(i)->length = len;
    buf(i)->flags = flags;
  }
  U32 run() { return ProcessLibCommand8(p()); }
  U32 bufStatus(U32 i) { return p()->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i].info.status(); }
  U32 bufLength(U32 i) { return p()->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i].bufferLength; }

 private:
  std::vector<uint64_t> mem_;
};

// The hook in front of every driver callback. A test sets `answer`; it
// returns true when it answered the callback itself (result in *rv).
struct DriverHook {
  std::function<bool(uint64_t cb, void* payload, int32_t* rv)> answer;
  int calls[0x20] = {};
};
inline DriverHook& hook() {
  static DriverHook h;
  return h;
}
inline int32_t hookedInvoke(uint64_t handle, uint64_t inst, uint64_t cb, uint32_t n, void* payload) {
  if (cb < 0x20) hook().calls[cb]++;
  int32_t rv = 0;
  if (hook().answer && hook().answer(cb, payload, &rv)) return rv;
  return vmk_MgmtUserCallbackInvokeInt(handle, inst, cb, n, payload);
}

// A view of an MPI request of callback 0x13.
struct MpiView {
  DRV_MPT_COMMAND* cmd;
  U8* list;
  explicit MpiView(void* payload) : cmd(static_cast<DRV_MPT_COMMAND*>(payload)) {
    list = reinterpret_cast<U8*>(static_cast<uintptr_t>(cmd->buf_entry_list));
  }
  U8 function() const { return reinterpret_cast<const U8*>(static_cast<uintptr_t>(cmd->mpi_msg_buf))[3]; }
  U32 entries() const { return list[0]; }
  U8 type(U32 i) const { return list[8 + 20 * i]; }
  U32 length(U32 i) const {
    U32 v;
    memcpy(&v, list + 8 + 20 * i + 4, 4);
    return v;
  }
  U8* data(U32 i) const {
    U64 a;
    memcpy(&a, list + 8 + 20 * i + 8, 8);
    return reinterpret_cast<U8*>(static_cast<uintptr_t>(a));
  }
  // Firmware commands: the opcode of the frame, packet buffer k.
  U32 opcode() const {
    U32 op;
    memcpy(&op, data(0) + 32, 4);
    return op;
  }
  U16 frameTimeout() const {
    U16 t;
    memcpy(&t, data(0) + 6, 2);
    return t;
  }
  U8* packetBuf(U32 k) const { return data(2 + k); }
  // Completes a firmware command: bytes transferred per packet buffer.
  void complete(const std::vector<U32>& transferred, U16 fwStatus = 0) {
    U8* resp = data(1);
    memcpy(resp + 8, &fwStatus, 2);
    resp[27] = static_cast<U8>(transferred.size());
    for (size_t k = 0; k < transferred.size(); ++k) memcpy(resp + 28 + 4 * k, &transferred[k], 4);
    cmd->status = 0;
  }
};

// A simulated system written to a private state file for one test.
class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/libcoreXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("QUORVEX2_SIM_STATE", (dir_ + "/state.json").c_str(), 1);
    setenv("QUORVEX2_SIM_STATS", (dir_ + "/stats.json").c_str(), 1);
    hook() = DriverHook();
    zlSetDriverInvoke(hookedInvoke);
  }
  void TearDown() override {
    exit();
    zlSetDriverInvoke(nullptr);
    hook() = DriverHook();
    qvsim::simEndRun();
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup of " << dir_;
  }
  void writeState(const qvsim::Json& state) {
    qvsim::simEndRun();
    qvsim::StateStore s;
    ASSERT_EQ(s.reset(dir_ + "/state.json", state, qvsim::simStoreModel()), qvsim::StoreStatus::Ok) << s.error();
    s.close();
  }
  qvsim::Json generated(int controllers) {
    qvsim::Json j;
    EXPECT_TRUE(qvsim::generateSystem(controllers, 0, &j));
    return j;
  }
  // Initialises the library with a list buffer of `len` bytes.
  U32 init(std::vector<U8>& list, U32 len = 1024) {
    list.assign(len, 0);
    Packet pk(ZL8_LIB_CMD_TYPE, ZL8_INIT_LIB, 2);
    pk.p()->cmdParam0.cmdParam_1b[0] = 1;
    pk.setBuf(1, list.data(), len, ZL8_DIR_READ);
    U32 r = pk.run();
    if (r == 0) inited_ = true;
    return r;
  }
  void exit() {
    if (!inited_) return;
    Packet pk(ZL8_LIB_CMD_TYPE, ZL8_EXIT_LIB, 0);
    pk.run();
    inited_ = false;
  }
  static const ZL8_CTRL_LIST_T* listOf(const std::vector<U8>& list) {
    return reinterpret_cast<const ZL8_CTRL_LIST_T*>(list.data());
  }
  static const ZL8_CTRL_INFO_T* entry(const std::vector<U8>& list, U32 i) {
    return reinterpret_cast<const ZL8_CTRL_INFO_T*>(list.data() + 8 + 32 * i);
  }
  std::string dir_;
  bool inited_ = false;
};

}  // namespace libcore
