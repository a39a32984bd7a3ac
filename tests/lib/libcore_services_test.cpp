// Controller services against the simulator: PCI information, driver and
// library versions, the reset gate, command timeouts, the change counter and
// the cache refresh.
#include "wire/ZrController.h"
#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zlctrltable.h"
#include "libcore_support.h"

using namespace libcore;

namespace {

class Services : public SimFixture {
 protected:
  void initOne() {
    writeState(generated(1));
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
  }
  static ZL8_CTRL* ctrl0() {
    ZL8_CTRL* p = nullptr;
    getSystemCtrl(0, &p);
    return p;
  }
};

// Gives a record with a valid header: type 1 and a size equal to the structure. With timeout left
// at 0 the library picks the timeout itself, from the controller's table or the management
// timeout; a non-zero value wins over both.
ZL8_DCMD_PASSTHRU_T dcmdRecord(U32 opcode, U16 timeout = 0) {
  ZL8_DCMD_PASSTHRU_T rec;
  memset(&rec, 0, sizeof rec);
  rec.header.info.setType(1);
  rec.header.availableSizeInBytes = sizeof rec;
  rec.opCode = opcode;
  rec.timeout = timeout;
  return rec;
}

// A firmware read (opcode 0x01040100) as a three-buffer packet `d`: the
// frame, an empty second buffer and a returned buffer of `bytes`.
struct ReadCommand {
  explicit ReadCommand(size_t bytes) : data(bytes, 0) {
    d.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    d.setBuf(1, nullptr, 0, ZL8_DIR_WRITE);
    d.setBuf(2, data.data(), static_cast<U32>(bytes), ZL8_DIR_READ);
  }
  // The packet points into rec and data of this same object, so a copy would still refer to the
  // buffers of the original.
  ReadCommand(const ReadCommand&) = delete;
  ReadCommand& operator=(const ReadCommand&) = delete;

  ZL8_DCMD_PASSTHRU_T rec = dcmdRecord(0x01040100);
  std::vector<U8> data;
  Packet d{ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 3, 0};
};

TEST_F(Services, PciInformationFromTheConfigurationSpace) {
  initOne();
  std::vector<U8> buf(120, 0xEE);
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 1, 0);
  p.setBuf(0, buf.data(), 120, ZL8_DIR_READ);
  ASSERT_EQ(p.run(), 0u);
  const ZL8_PCI_INFORMATION* info = reinterpret_cast<const ZL8_PCI_INFORMATION*>(buf.data());
  EXPECT_EQ(buf[0], 0x39);  // regular record, status 7
  EXPECT_EQ(info->header.availableSizeInBytes, 120u);
  EXPECT_EQ(info->busNumber, 0x3Bu);
  EXPECT_EQ(info->deviceNumber, 0);
  EXPECT_EQ(info->functionNumber, 0);
  EXPECT_EQ(info->interruptVector, 11);
  EXPECT_EQ(info->pciHeaderInfo.vendorID, 0x5156);
  U32 link = 0;
  memcpy(&link, &info->capability, 4);
  // Bits 4 to 9 of the word are the link width: a status word of 0x0080 shifted right by four
  // gives 8 lanes.
  EXPECT_EQ((link >> 4) & 0x3F, 8u);  // negotiated width from the link status
  EXPECT_EQ(info->domainID, 0u);
  EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(p.bufLength(0), 120u);

  // A buffer shorter than the record is no error: it receives the first 64 bytes and the length
  // says 64. Those bytes include the header, so the available size there still reads 120 and tells
  // the caller how much it missed.
  std::vector<U8> small(64, 0);
  Packet q(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 1, 0);
  q.setBuf(0, small.data(), 64, ZL8_DIR_READ);
  ASSERT_EQ(q.run(), 0u);
  EXPECT_EQ(q.bufLength(0), 64u);
  EXPECT_EQ(memcmp(small.data(), buf.data(), 64), 0);

  Packet bad(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 1, 77);
  bad.setBuf(0, small.data(), 64, ZL8_DIR_READ);
  EXPECT_EQ(bad.run(), 0x10000003u);
}

TEST_F(Services, DriverAndLibraryVersions) {
  initOne();
  std::vector<U8> comps(1884, 0), drv(72, 0), lib(20, 0);
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET, 3, 0);
  p.setBuf(0, comps.data(), 1884, ZL8_DIR_READ);
  p.setBuf(1, drv.data(), 72, ZL8_DIR_READ);
  p.setBuf(2, lib.data(), 20, ZL8_DIR_READ);
  ASSERT_EQ(p.run(), 0u);
  const ZL8_DRIVER_VERSION_T* d = reinterpret_cast<const ZL8_DRIVER_VERSION_T*>(drv.data());
  EXPECT_STREQ(reinterpret_cast<const char*>(d->driverName), "qvraid");
  EXPECT_STREQ(reinterpret_cast<const char*>(d->driverVersion), "8.1.0.0.0-1OEM");
  EXPECT_STREQ(reinterpret_cast<const char*>(d->driverReleaseDate), "Dec 21, 2026");
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(p.bufLength(1), 72u);
  const char* v = reinterpret_cast<const char*>(lib.data());
  EXPECT_STREQ(v, "08.");
  // Each short text ends with its own zero, so the 20 bytes form a row of separate strings;
  // reading from offset 0 alone stops after the first one.
  EXPECT_STREQ(v + 8, "00.");
  EXPECT_EQ(p.bufStatus(2), ZL8_API_BUFFER_STATUS_SUCCESS);

  // Only the library version: absent buffers are skipped.
  Packet only(ZL8_CTRL_CMD_TYPE, ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET, 3, 0);
  only.setBuf(0, nullptr, 0, ZL8_DIR_READ);
  only.setBuf(1, nullptr, 0, ZL8_DIR_READ);
  only.setBuf(2, lib.data(), 20, ZL8_DIR_READ);
  ASSERT_EQ(only.run(), 0u);
  EXPECT_EQ(only.bufStatus(0), ZL8_API_BUFFER_STATUS_SKIPPED);
  EXPECT_EQ(only.bufStatus(1), ZL8_API_BUFFER_STATUS_SKIPPED);
  EXPECT_EQ(only.bufStatus(2), ZL8_API_BUFFER_STATUS_SUCCESS);

  // A component buffer below one entry is refused, the command succeeds.
  Packet shortComp(ZL8_CTRL_CMD_TYPE, ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET, 1, 0);
  // Refusals in this command are reported per buffer: the return value stays 0, while the buffer
  // gets an error status and length 0. A caller that looks at the return value alone misses them.
  shortComp.setBuf(0, comps.data(), 395, ZL8_DIR_READ);
  EXPECT_EQ(shortComp.run(), 0u);
  EXPECT_EQ(shortComp.bufStatus(0), ZL8_API_BUFFER_STATUS_ERROR);
  EXPECT_EQ(shortComp.bufLength(0), 0u);
}

TEST_F(Services, VersionsForAnUnknownControllerIdNeverReachTheDriver) {
  initOne();
  std::vector<U8> drv(72, 0), lib(20, 0);
  // Controller 0 is the only one in this state, so the three ids are all unknown. The id is
  // checked before the driver is asked, and the counter is cleared for each id to show it. The
  // library version needs no controller and still succeeds in buffer 2.
  for (U32 id : {1u, 1024u, 0x00FFFFFFu}) {
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET, 3, id);
    p.setBuf(0, nullptr, 0, ZL8_DIR_READ);
    p.setBuf(1, drv.data(), 72, ZL8_DIR_READ);
    p.setBuf(2, lib.data(), 20, ZL8_DIR_READ);
    hook().calls[DRV_CB_ADAPTER_INFO] = 0;
    EXPECT_EQ(p.run(), 0u) << id;
    EXPECT_EQ(hook().calls[DRV_CB_ADAPTER_INFO], 0) << id;
    EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_ERROR) << id;
    EXPECT_EQ(p.bufStatus(2), ZL8_API_BUFFER_STATUS_SUCCESS) << id;
  }
}

// Answers the controller-properties command with the given reset flags.
struct ResetPlan {
  // The test sets these values through the returned reference, and answerProperties reads them
  // when the library calls in. They persist between cases, so each case sets both.
  static U32& flags() {
    static U32 f;
    return f;
  }
  static U32& resetRet() {
    static U32 r;
    return r;
  }
};

bool answerProperties(uint64_t cb, void* payload, int32_t* rv) {
  if (cb == DRV_CB_RESET) {
    // Two results travel back: rv says the call reached the driver, ret_val is the driver's own
    // verdict. The test varies the second while the first stays 0.
    static_cast<DRV_RESET*>(payload)->ret_val = ResetPlan::resetRet();
    *rv = 0;
    return true;
  }
  if (cb != DRV_CB_MPT_COMMAND) return false;
  MpiView v(payload);
  if (v.function() != 0x0A || v.opcode() != 0x01020100) return false;
  ZR8_CTRL_PROPERTIES props;
  memset(&props, 0, sizeof props);
  props.header.info.setType(1);
  props.header.info.setStatus(7);
  props.OnOffProperties.flags.raw0 = ResetPlan::flags();
  memcpy(v.packetBuf(2), &props, sizeof props);
  // The list gives the transferred bytes from packet buffer 1 onwards, so the leading 0 is for the
  // empty buffer 1 and the second value for buffer 2.
  v.complete({0, (U32)sizeof props});
  *rv = 0;
  return true;
}

// The library reads the controller properties before it resets: bit 12 or bit 13 alone stops the
// command with 0x1000002D, and the driver sees no reset. With both clear, exactly one reset goes
// out, and the driver's refusal 0x0BAD0001 comes back both as the return value and in comStatus.
TEST_F(Services, ResetGate) {
  initOne();
  hook().answer = answerProperties;
  struct Case {
    U32 flags;
    U32 resetRet;
    U32 want;
    int resets;
  } cases[] = {
      {1u << 12, 0, 0x1000002Du, 0},          // automatic online resets disabled
      {1u << 13, 0, 0x1000002Du, 0},          // every online reset disabled
      {0, 0, 0, 1},                           // allowed
      {0, 0x0BAD0001u, 0x0BAD0001u, 1},       // the driver refuses: its status, not success
  };
  for (const Case& c : cases) {
    ResetPlan::flags() = c.flags;
    ResetPlan::resetRet() = c.resetRet;
    hook().calls[DRV_CB_RESET] = 0;
    Packet r(ZL8_CTRL_CMD_TYPE, ZL8_RESET_ADAPTER, 0, 0);
    EXPECT_EQ(r.run(), c.want) << c.flags;
    EXPECT_EQ(hook().calls[DRV_CB_RESET], c.resets) << c.flags;
    if (c.resets) {
      EXPECT_EQ(r.p()->cmdRsp.comStatus, c.resetRet);
    }
  }
}

// The controller's command timeout information as the hook supplies it.
struct TimeoutPlan {
  bool supported = true;
  bool infoFails = false;
  ZL8_CMD_TIMEOUT values{};
  // A value counts only when the same field is set here; otherwise the controller is taken not to
  // supply that timeout.
  ZL8_CMD_TIMEOUT bitmap{};
  std::vector<std::pair<U32, U16>> table;
  std::vector<std::pair<U32, U16>> sent;  // opcode and frame timeout of other commands
};
TimeoutPlan& plan() {
  static TimeoutPlan p;
  return p;
}

// Stands in for the firmware on function 0x0A and leaves other functions to the simulator. It
// tells the library whether timeout information exists, then hands it out or fails, and records
// other commands in sent with the timeout that reached the frame. Commands of the initialisation
// may land there too, so a test has to clear sent before it looks at its own.
bool answerTimeouts(uint64_t cb, void* payload, int32_t* rv) {
  if (cb != DRV_CB_MPT_COMMAND) return false;
  MpiView v(payload);
  if (v.function() != 0x0A) return false;
  TimeoutPlan& p = plan();
  *rv = 0;
  if (v.opcode() == 0x01010000) {
    ZR8_CTRL_STATIC_INFO si;
    memset(&si, 0, sizeof si);
    si.header.info.setType(1);
    si.header.info.setStatus(7);
    si.adapterOperations.setSupportCMDTimeoutInfo(p.supported ? 1 : 0);
    memcpy(v.packetBuf(2), &si, sizeof si);
    v.complete({0, (U32)sizeof si});
    return true;
  }
  if (v.opcode() == 0x0C010000) {
    if (p.infoFails) {
      v.complete({}, 6);
      return true;
    }
    auto fillTable = [&](U8* out) {
      ZL8_ARRAY_HEADER_T h;
      memset(&h, 0, sizeof h);
      h.info.setType(2);
      h.info.setStatus(7);
      h.availableNumberOfElements = (U16)p.table.size();
      // The frame and the response come first in the transfer list, so packet buffer 4 is entry 6.
      // The table has an 8-byte head and 16-byte elements: a 24-byte buffer holds (24 - 8) / 16 =
      // 1 element. With two opcodes in the plan the header then says 2 available and 1 present,
      // which tells the library to read again with more room.
      U32 room = (v.length(2 + 4) - 8) / 16;
      h.numberOfArrayElements = (U16)(p.table.size() < room ? p.table.size() : room);
      h.sizeOfEachElementInBytes = 16;
      memcpy(out, &h, 8);
      for (U32 i = 0; i < h.numberOfArrayElements; ++i) {
        memcpy(out + 8 + 16 * i + 8, &p.table[i].first, 4);
        memcpy(out + 8 + 16 * i + 12, &p.table[i].second, 2);
      }
    };
    if (v.length(2 + 2) == 0) {  // second read: the table alone in buffer 4
      fillTable(v.packetBuf(4));
      v.complete({0, 0, 0, v.length(2 + 4)});
      return true;
    }
    ZL8_CMD_TIMEOUT vals = p.values, bits = p.bitmap;
    zlSetHdr(&vals.header, 1, 7);
    zlSetHdr(&bits.header, 1, 7);
    memcpy(v.packetBuf(2), &vals, 24);
    memcpy(v.packetBuf(3), &bits, 24);
    fillTable(v.packetBuf(4));
    v.complete({0, 24, 24, 24});
    return true;
  }
  p.sent.push_back({v.opcode(), v.frameTimeout()});
  v.complete({0});
  return true;
}

class Timeouts : public Services {
 protected:
  // The plan and the hook must be in place before initOne, since the library reads the timeouts
  // while it initialises; a test that changes the plan has to do so before that call.
  void SetUp() override {
    Services::SetUp();
    plan() = TimeoutPlan();
    hook().answer = answerTimeouts;
  }
};

TEST_F(Timeouts, WithoutTimeoutInformationTheDefaultsStay) {
  plan().supported = false;
  initOne();
  const ZL8_CMD_TIMEOUT& t = ctrl0()->cmdTimeout;
  EXPECT_EQ(t.mpi3FunctionTimeout, 180);
  EXPECT_EQ(t.mpi3TaskMgmtTimeout, 180);
  EXPECT_EQ(t.mpi3SCSIIOTimeout, 180);
  EXPECT_EQ(t.mpi3SMPTimeout, 180);
  EXPECT_EQ(t.mpi3NVMeTimeout, 180);
  EXPECT_EQ(t.mpi3MgmtTimeout, 520);
}

// Function and SMP timeouts are supplied; the others take the 60 seconds of the function timeout
// instead of their own defaults. For the management timeout this means 60 and not 520.
TEST_F(Timeouts, ATimeoutTheControllerDoesNotSupplyFallsBackToTheFunctionTimeout) {
  plan().values.mpi3FunctionTimeout = 60;
  plan().values.mpi3SMPTimeout = 90;
  plan().bitmap.mpi3FunctionTimeout = 1;
  plan().bitmap.mpi3SMPTimeout = 1;
  initOne();
  const ZL8_CMD_TIMEOUT& t = ctrl0()->cmdTimeout;
  EXPECT_EQ(t.mpi3FunctionTimeout, 60);
  EXPECT_EQ(t.mpi3SMPTimeout, 90);
  EXPECT_EQ(t.mpi3SCSIIOTimeout, 60);
  EXPECT_EQ(t.mpi3TaskMgmtTimeout, 60);
  EXPECT_EQ(t.mpi3NVMeTimeout, 60);
  EXPECT_EQ(t.mpi3MgmtTimeout, 60);  // the management timeout included
}

TEST_F(Timeouts, WithoutAFunctionTimeoutTheOthersFallBackToItsDefault) {
  plan().values.mpi3MgmtTimeout = 600;
  plan().bitmap.mpi3MgmtTimeout = 1;
  initOne();
  const ZL8_CMD_TIMEOUT& t = ctrl0()->cmdTimeout;
  EXPECT_EQ(t.mpi3FunctionTimeout, 180);
  EXPECT_EQ(t.mpi3MgmtTimeout, 600);
  EXPECT_EQ(t.mpi3SCSIIOTimeout, 180);
}

TEST_F(Timeouts, FailedTimeoutInformationGivesTheDefaults) {
  plan().infoFails = true;
  initOne();
  EXPECT_EQ(ctrl0()->cmdTimeout.mpi3FunctionTimeout, 180);
  EXPECT_EQ(ctrl0()->cmdTimeout.mpi3MgmtTimeout, 520);
  EXPECT_EQ(ctrl0()->pDcmdCmdTimeoutArry, nullptr);
}

TEST_F(Timeouts, FirmwareCommandsTakeTheirTableTimeout) {
  // Two entries exceed the one that the first read can hold, so the 700 of the second entry
  // reaches a frame only if the second read worked.
  plan().table = {{0x01040100, 30}, {0x02030000, 700}};
  plan().values.mpi3MgmtTimeout = 600;
  plan().bitmap.mpi3MgmtTimeout = 1;
  initOne();
  // In order, the cases are an opcode found first in the table, one found second, one absent from
  // it that takes the management timeout of 600, and a record timeout of 45 that overrides the
  // table's 30.
  struct Case {
    U32 opcode;
    U16 recordTimeout;
    U16 want;
  } cases[] = {{0x01040100, 0, 30}, {0x02030000, 0, 700}, {0x03010000, 0, 600}, {0x01040100, 45, 45}};
  for (const Case& c : cases) {
    plan().sent.clear();
    ZL8_DCMD_PASSTHRU_T rec = dcmdRecord(c.opcode, c.recordTimeout);
    Packet d(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 2, 0);
    d.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    d.setBuf(1, nullptr, 0, ZL8_DIR_WRITE);
    ASSERT_EQ(d.run(), 0u);
    ASSERT_EQ(plan().sent.size(), 1u);
    EXPECT_EQ(plan().sent[0].second, c.want) << std::hex << c.opcode;
  }
}

// The IOC facts request fails at the driver call while the rest still goes to answerTimeouts. The
// caller gets 0x10000034, and the driver's 0x0BAD0001 does not show up in comStatus, in contrast
// to the reset command.
TEST_F(Timeouts, CacheRefreshReportsTheFirstFailure) {
  initOne();
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    if (cb == DRV_CB_MPT_COMMAND && MpiView(payload).function() == 0x01) {
      *rv = 0x0BAD0001;  // IOC facts request not delivered
      return true;
    }
    return answerTimeouts(cb, payload, rv);
  };
  Packet r(ZL8_CTRL_CMD_TYPE, ZL8_REFRESH_CTRL_CACHE, 0, 0);
  EXPECT_EQ(r.run(), 0x10000034u);
  EXPECT_EQ(r.p()->cmdRsp.comStatus, 0u);  // the response is cleared
}

TEST_F(Services, ChangeCountNeedsAFilledPayload) {
  initOne();
  static U32 retVal;
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    if (cb != DRV_CB_CHANGE_COUNT) return false;
    auto* c = static_cast<DRV_CHANGE_COUNT*>(payload);
    // The count is filled in even when ret_val reports an error; the caller's count staying 0 then
    // shows that the library judges by ret_val and does not hand on the value.
    c->change_count = 0x1234;
    c->ret_val = retVal;
    *rv = 0;
    return true;
  };
  U16 count = 0;
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_GET_IOC_CHANGE_COUNT, 1, 0);
  p.setBuf(0, &count, 2, ZL8_DIR_READ);
  retVal = 0;
  ASSERT_EQ(p.run(), 0u);
  EXPECT_EQ(count, 0x1234);
  count = 0;
  retVal = 0x0BAD0001;
  EXPECT_EQ(p.run(), 0x1000002Cu);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_ERROR);
}

TEST_F(Services, FirmwareCommandOutcomes) {
  initOne();
  static U16 fwStatus;
  static U16 iocStatus;
  static U32 logInfo;
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    if (cb != DRV_CB_MPT_COMMAND) return false;
    MpiView v(payload);
    if (v.function() != 0x0A) return false;
    U8* reply = v.data(2);
    reply[0] = 1;
    memcpy(reply + 4, &iocStatus, 2);
    memcpy(reply + 8, &logInfo, 4);
    U8* data = v.packetBuf(2);
    zlSetHdr(data, 1, 7);
    v.complete({0, 16}, fwStatus);
    *rv = 0;
    return true;
  };
  // The firmware status does not fail the call: status 3 returns 0, with 3 in the extended status.
  // Log info alone also returns 0, with extended status 1. The IOC status does fail it: 4 is added
  // to 0x40000000 and comes back as 0x40000004.
  struct Case {
    U16 fw, ioc;
    U32 log;
    U32 want, wantExt;
  } cases[] = {{0, 0, 0, 0, 0}, {3, 0, 0, 0, 3}, {0, 0, 0x1234, 0, 1}, {0, 4, 0, 0x40000004, 1}};
  for (const Case& c : cases) {
    fwStatus = c.fw;
    iocStatus = c.ioc;
    logInfo = c.log;
    ReadCommand cmd(64);
    Packet& d = cmd.d;
    EXPECT_EQ(d.run(), c.want);
    EXPECT_EQ(d.p()->cmdRsp.ZLExtStat, c.wantExt);
    if (c.want == 0) {
      EXPECT_EQ(d.p()->cmdRsp.dataBufStatus.dataBufStat.numberOfElements, 3u);
      EXPECT_EQ(d.bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
      EXPECT_EQ(d.bufStatus(2), ZL8_API_BUFFER_STATUS_SUCCESS);
      EXPECT_EQ(d.bufLength(2), 16u);
    }
    if (c.fw) {
      EXPECT_EQ(d.p()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus, c.fw);
    }
  }
  // An outgoing array whose counts disagree is refused before anything is sent.
  ZL8_DCMD_PASSTHRU_T rec = dcmdRecord(0x04020000);
  ZL8_ARRAY_HEADER_T arr;
  memset(&arr, 0, sizeof arr);
  arr.info.setType(2);
  arr.availableNumberOfElements = 2;
  arr.numberOfArrayElements = 1;
  arr.sizeOfEachElementInBytes = 4;
  Packet d(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 3, 0);
  d.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  d.setBuf(1, nullptr, 0, ZL8_DIR_WRITE);
  d.setBuf(2, &arr, sizeof arr, ZL8_DIR_WRITE);
  // Cleared right before the run, because the four commands above were counted as well.
  hook().calls[DRV_CB_MPT_COMMAND] = 0;
  EXPECT_EQ(d.run(), 0x1000000Au);
  EXPECT_EQ(hook().calls[DRV_CB_MPT_COMMAND], 0);
}

TEST_F(Services, SerialNumberFromTheVitalProductData) {
  initOne();
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    if (cb != DRV_CB_MPT_COMMAND) return false;
    MpiView v(payload);
    if (v.function() != 0x10) return false;
    const MPI3_CONFIG_REQUEST* req = reinterpret_cast<const MPI3_CONFIG_REQUEST*>(
        reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf)));
    EXPECT_EQ(req->PageType, 1);
    EXPECT_EQ(req->PageNumber, 1);
    EXPECT_EQ(req->Action, 2);
    U8* page = v.data(1);
    memset(page, 0, v.length(1));
    MPI3_MAN_PAGE1* mp1 = reinterpret_cast<MPI3_MAN_PAGE1*>(page);
    mp1->Header.PageLength = 132;
    U8* vpd = mp1->VPD;
    // Vital product data is a row of tagged items with a two-byte length, low byte first: a 3-byte
    // name, then a read-only block of 50 bytes, made of the part number (3 + 4 = 7) and the serial
    // number (3 + 40 = 43), then the end tag 0x78. The parser has to step over the name and the
    // part number to reach SN.
    size_t i = 0;
    vpd[i++] = 0x82; vpd[i++] = 3; vpd[i++] = 0; vpd[i++] = 'Q'; vpd[i++] = 'R'; vpd[i++] = 'X';
    vpd[i++] = 0x90; vpd[i++] = 7 + 43; vpd[i++] = 0;
    vpd[i++] = 'P'; vpd[i++] = 'N'; vpd[i++] = 4; memcpy(vpd + i, "1234", 4); i += 4;
    vpd[i++] = 'S'; vpd[i++] = 'N'; vpd[i++] = 40;
    for (int k = 0; k < 40; ++k) vpd[i++] = static_cast<U8>('A' + k % 26);
    vpd[i++] = 0x78;
    v.data(0)[0] = 1;  // status descriptor, IOC status 0
    v.cmd->status = 0;
    *rv = 0;
    return true;
  };
  ZR8_CTRL_STATIC_INFO si, pop;
  memset(&si, 0, sizeof si);
  memset(&pop, 0, sizeof pop);
  ASSERT_EQ(getControllerSerialNumber(0, &si, nullptr, &pop, 0), 0u);
  // The serial field holds 32 characters, so of the 40 supplied the last eight are cut: A to Z
  // remain, then A to F. The second structure marks filled bytes with 1, checked here at both
  // ends.
  EXPECT_EQ(memcmp(si.serialNumber, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF", 32), 0);
  EXPECT_EQ(pop.serialNumber[0], 1);
  EXPECT_EQ(pop.serialNumber[31], 1);
}

TEST(PldmHeader, SizeFromTheIdentifiedHeaderOnly) {
  U8 pkg[32] = {0x12, 0x44, 0xD2, 0x64, 0x8D, 0x7D, 0x47, 0x18, 0xA0, 0x30, 0xFC, 0x8A, 0x56, 0x58, 0x7D, 0x5A};
  // Bytes 17 and 18 are the header size with the low byte first: 0x34 + 0x01 * 256 = 0x134. It
  // counts only if the leading identifier matches; one changed byte gives size 0 with return value
  // 0, so a caller must look at the size to tell the two apart.
  pkg[17] = 0x34;
  pkg[18] = 0x01;
  U32 size = 99;
  EXPECT_EQ(SkipPLDMheader(pkg, &size), 0u);
  EXPECT_EQ(size, 0x134u);
  pkg[0] = 0x13;
  EXPECT_EQ(SkipPLDMheader(pkg, &size), 0u);
  EXPECT_EQ(size, 0u);
}

// What the driver sees of a firmware command, and the query-list rule.
struct WireSeen {
  U32 entries = 0;
  U32 respLength = 0;
  U8 frame[80] = {};
  std::vector<U8> types;
  U32 warningWord = 0xFFFFFFFF;  // bit word the firmware returns for query lists
};
WireSeen& seen() {
  static WireSeen w;
  return w;
}

bool answerWire(uint64_t cb, void* payload, int32_t* rv) {
  if (cb != DRV_CB_MPT_COMMAND) return false;
  MpiView v(payload);
  if (v.function() != 0x0A) return false;
  WireSeen& w = seen();
  w.entries = v.entries();
  w.respLength = v.length(1);
  memcpy(w.frame, v.data(0), 80);
  w.types.clear();
  for (U32 i = 0; i < v.entries(); ++i) w.types.push_back(v.type(i));
  std::vector<U32> transferred;
  // Reports each packet buffer after the first as filled to its full length. Entry 2 + k is packet
  // buffer k, so a packet of one buffer yields an empty list.
  for (U32 k = 1; k + 2 < v.entries(); ++k) transferred.push_back(v.length(2 + k));
  // The query answer needs packet buffer 2, which exists from five entries on. Its 8 bytes are a
  // 4-byte head with the bit count 32 and one word of bits; transferred[1] is the slot of buffer
  // 2.
  if (v.opcode() == 0x00010000 && v.entries() > 4) {
    U8* bm = v.packetBuf(2);
    U16 bits = 32;
    memcpy(bm, &bits, 2);
    memcpy(bm + 4, &w.warningWord, 4);
    transferred[1] = 8;
  }
  v.complete(transferred);
  *rv = 0;
  return true;
}

TEST_F(Services, FirmwareCommandOnTheWire) {
  initOne();
  seen() = WireSeen();
  hook().answer = answerWire;
  ZL8_DCMD_PASSTHRU_T rec = dcmdRecord(0x01040100);
  // The first and last mailbox bytes are marked: they turn up at frame offsets 36 and 36 + 31 =
  // 67, just behind the opcode at 32.
  rec.mbox.b[0] = 0xA5;
  rec.mbox.b[31] = 0x5A;
  Packet one(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 1, 0);
  one.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  ASSERT_EQ(one.run(), 0u);
  EXPECT_EQ(seen().entries, 3u);
  EXPECT_EQ(seen().respLength, 28u);
  EXPECT_EQ(seen().types, (std::vector<U8>{1, 2, 5}));
  EXPECT_EQ(seen().frame[0], 1);
  EXPECT_EQ(seen().frame[1], 80);
  EXPECT_EQ(seen().frame[8], 5);
  U16 t = 0;
  memcpy(&t, seen().frame + 6, 2);
  EXPECT_EQ(t, 520);
  U32 op = 0;
  memcpy(&op, seen().frame + 32, 4);
  EXPECT_EQ(op, 0x01040100u);
  EXPECT_EQ(seen().frame[36], 0xA5);
  EXPECT_EQ(seen().frame[67], 0x5A);
  EXPECT_EQ(one.p()->cmdRsp.dataBufStatus.dataBufStat.numberOfElements, 1u);
  EXPECT_EQ(one.bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(one.bufLength(0), (U32)sizeof rec);

  // The controller's 520-second timeout warning is never passed on.
  for (U8 queryType : {2, 1}) {
    ZL8_DCMD_PASSTHRU_T q = dcmdRecord(0x00010000);
    q.mbox.b[0] = queryType;
    std::vector<U8> bitmap(16, 0);
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 3, 0);
    p.setBuf(0, &q, sizeof q, ZL8_DIR_WRITE);
    p.setBuf(1, nullptr, 0, ZL8_DIR_WRITE);
    p.setBuf(2, bitmap.data(), 16, ZL8_DIR_READ);
    // With bits 0, 1 and 2 set by the firmware, query type 2 must come back as 0x3, bit 2 cleared,
    // while type 1 keeps 0x7: of these two query types the library edits the answer of one.
    seen().warningWord = 0x7;
    ASSERT_EQ(p.run(), 0u);
    U32 word = 0;
    memcpy(&word, bitmap.data() + 4, 4);
    EXPECT_EQ(word, queryType == 2 ? 0x3u : 0x7u) << (int)queryType;
  }

  // Header-less payload buffers travel unchecked; the others are checked.
  ZL8_DCMD_PASSTHRU_T sixRec = dcmdRecord(0x010C0100);
  std::vector<U8> raw(32, 0xFF), good(16, 0), bad(16, 0);
  good[0] = 0x01;
  U32 sixteen = 16;
  memcpy(&good[4], &sixteen, 4);
  bad[0] = 0x05;  // no such record type
  Packet six(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 6, 0);
  six.setBuf(0, &sixRec, sizeof sixRec, ZL8_DIR_WRITE);
  six.setBuf(1, nullptr, 0, ZL8_DIR_WRITE);
  six.setBuf(2, good.data(), 16, ZL8_DIR_WRITE);
  six.setBuf(3, good.data(), 16, ZL8_DIR_WRITE);
  six.setBuf(4, good.data(), 16, ZL8_DIR_WRITE);
  six.setBuf(5, raw.data(), 32, ZL8_DIR_WRITE);
  EXPECT_EQ(six.run(), 0u);
  // Eight entries are the frame, the response and the six packet buffers, so the header-less
  // buffer 5 went out too. The reused packet then fails because buffer 4, unlike buffer 5, is
  // checked for its record type.
  EXPECT_EQ(seen().entries, 8u);
  six.setBuf(4, bad.data(), 16, ZL8_DIR_WRITE);
  EXPECT_EQ(six.run(), 0x1000000Au);
}

// An answer's own header is checked against the bytes that reached the
// buffer: the fewer of what the firmware says it transferred and the
// buffer's length. An array of four 8-byte elements needs 40 bytes.
struct ShortAnswer {
  U32 transferred = 0;
  U16 available = 4;  // the elements the header says are available
};
ShortAnswer& shortAnswer() {
  static ShortAnswer a;
  return a;
}

bool answerArrayOfFour(uint64_t cb, void* payload, int32_t* rv) {
  if (cb != DRV_CB_MPT_COMMAND) return false;
  MpiView v(payload);
  if (v.function() != 0x0A) return false;
  ZL8_ARRAY_HEADER_T h;
  memset(&h, 0, sizeof h);
  h.info.setType(ZL8_API_HEADER_TYPE_ARRAY);
  h.info.setStatus(ZL8_API_BUFFER_STATUS_SUCCESS);  // the firmware's own status of the buffer
  h.availableNumberOfElements = shortAnswer().available;
  h.numberOfArrayElements = 4;
  h.sizeOfEachElementInBytes = 8;
  const U32 room = v.length(2 + 2);
  memcpy(v.packetBuf(2), &h, sizeof h < room ? sizeof h : room);
  v.complete({0, shortAnswer().transferred});
  *rv = 0;
  return true;
}

TEST_F(Services, AnAnswerShorterThanItsHeaderSaysIsABufferError) {
  initOne();
  hook().answer = answerArrayOfFour;
  const struct {
    U32 bufferLength, transferred, want, wantBuf;
  } cases[] = {
      {64, 40, 0, ZL8_API_BUFFER_STATUS_SUCCESS},
      {64, 64, 0, ZL8_API_BUFFER_STATUS_SUCCESS},
      {40, 64, 0, ZL8_API_BUFFER_STATUS_SUCCESS},
      // The firmware transferred one byte fewer than the array needs.
      {64, 39, ZL8_STATUS_INVALID_DATA_BUF_LENGTH, ZL8_API_BUFFER_STATUS_ERROR},
      {64, 8, ZL8_STATUS_INVALID_DATA_BUF_LENGTH, ZL8_API_BUFFER_STATUS_ERROR},
      // Less than a header.
      {64, 7, ZL8_STATUS_INVALID_DATA_BUF_LENGTH, ZL8_API_BUFFER_STATUS_ERROR},
      // It says it transferred enough, but the buffer holds one byte fewer.
      {39, 40, ZL8_STATUS_INVALID_DATA_BUF_LENGTH, ZL8_API_BUFFER_STATUS_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "buffer " << c.bufferLength << ", transferred " << c.transferred);
    shortAnswer().transferred = c.transferred;
    ReadCommand cmd(c.bufferLength);
    Packet& d = cmd.d;
    // A rejected buffer shows in both places, the return value and the buffer's own status,
    // although the firmware's header carried a success status.
    EXPECT_EQ(d.run(), c.want);
    EXPECT_EQ(d.bufStatus(2), c.wantBuf);
  }
}

// An array that claims more elements than it says are available is not
// believed even when every byte of it arrived: the library refuses the
// buffer itself, before any reader walks it.
TEST_F(Services, AnArrayOfMoreElementsThanAvailableIsABufferError) {
  initOne();
  hook().answer = answerArrayOfFour;
  const struct {
    U16 available;
    U32 want, wantBuf;
  } cases[] = {
      {4, 0, ZL8_API_BUFFER_STATUS_SUCCESS},
      {5, 0, ZL8_API_BUFFER_STATUS_SUCCESS},
      {3, ZL8_STATUS_INVALID_DATA_BUF_LENGTH, ZL8_API_BUFFER_STATUS_ERROR},  // one past what is available
      {0, ZL8_STATUS_INVALID_DATA_BUF_LENGTH, ZL8_API_BUFFER_STATUS_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.available << " available of 4");
    // Transferred and buffer length are both 64, above the 40 bytes needed, so only the element
    // counts can cause a refusal.
    shortAnswer().transferred = 64;
    shortAnswer().available = c.available;
    ReadCommand cmd(64);
    Packet& d = cmd.d;
    EXPECT_EQ(d.run(), c.want);
    EXPECT_EQ(d.bufStatus(2), c.wantBuf);
  }
  // The answer is shared by the tests, and the one above relies on 4 available elements without
  // setting them.
  shortAnswer().available = 4;
}

}  // namespace

namespace {

// The same services against the simulated firmware alone (no hook).
class SimServices : public Services {};

TEST_F(SimServices, TimeoutsFromTheSimulatedController) {
  // Two controllers, with timeouts set on the first alone, show that the values and the table
  // belong to a controller and not to the library as a whole.
  qvsim::Json s = generated(2);
  s["controllers"][0]["commandTimeouts"] = {{"function", 60}, {"smp", 90}, {"opcodes", {{"0x01040100", 30}}}};
  writeState(s);
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  ZL8_CTRL* c0 = ctrl0();
  ASSERT_NE(c0, nullptr);
  EXPECT_EQ(c0->cmdTimeout.mpi3FunctionTimeout, 60);
  EXPECT_EQ(c0->cmdTimeout.mpi3SMPTimeout, 90);
  EXPECT_EQ(c0->cmdTimeout.mpi3SCSIIOTimeout, 60);  // not supplied: the function timeout
  EXPECT_EQ(c0->cmdTimeout.mpi3MgmtTimeout, 60);
  U16 t = 0;
  getDCMDTimeout(c0, &t, 0x01040100);
  EXPECT_EQ(t, 30);
  getDCMDTimeout(c0, &t, 0x01040200);
  // 0x01040200 is not in the table, so it takes the management timeout, which itself fell back to
  // the function timeout of 60.
  EXPECT_EQ(t, 60);
  ZL8_CTRL* c1 = nullptr;
  getSystemCtrl(1, &c1);
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->cmdTimeout.mpi3FunctionTimeout, 180);
  getDCMDTimeout(c1, &t, 0x01040100);
  EXPECT_NE(t, 30);
}

TEST_F(SimServices, ResetGateAndPersonalityFromTheSimulatedController) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  s["controllers"][1]["properties"]["disableAutoOnlineReset"] = true;
  writeState(s);
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  ASSERT_EQ(listOf(list)->arrayHeader.numberOfArrayElements, 2);
  for (U32 i = 0; i < 2; ++i) {
    const ZL8_CTRL_INFO_T* e = entry(list, i);
    EXPECT_EQ(e->personality, e->uID.ctrlId == 0 ? 2u : 0u);
  }
  Packet r0(ZL8_CTRL_CMD_TYPE, ZL8_RESET_ADAPTER, 0, 0);
  EXPECT_EQ(r0.run(), 0u);
  Packet r1(ZL8_CTRL_CMD_TYPE, ZL8_RESET_ADAPTER, 0, 1);
  EXPECT_EQ(r1.run(), 0x1000002Du);
}

}  // namespace
