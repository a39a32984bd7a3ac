// Firmware command, MPI message, SMP and NVMe pass-through against the
// simulated controller: status paths (success, IOC and firmware failures,
// driver fault states), time-outs, the hidden compatibility warning, the
// permitted MPI functions, SMP retries and NVMe completions.
#include "mpi_test_support.h"

using namespace mpitest;

namespace {

class Passthru : public MpiFixture {
 protected:
  // Watches MPI requests without answering them.
  void watch() {
    // The hook returns false, so each request still goes on to the simulator. It captures the
    // fixture and stays installed until it is replaced or TearDown resets it.
    libcore::hook().answer = [this](uint64_t cb, void* payload, int32_t*) {
      if (cb == DRV_CB_MPT_COMMAND) {
        MpiView v(payload);
        lastTimeout_ = v.cmd->timeout;
        lastWords_ = v.cmd->msg_length;
        const U8* m = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
        // The message length is in 4-byte words, so 24 words copy 96 bytes. The bytes are copied
        // because the tests look at them after the library call has returned. Each MPI request
        // overwrites the last, so the fields describe the most recent one.
        lastMsg_.assign(m, m + 4u * v.cmd->msg_length);
      }
      return false;
    };
  }
  U16 lastTimeout_ = 0;
  U16 lastWords_ = 0;
  std::vector<U8> lastMsg_;
};

// Builds a firmware command record. A timeout of 0 leaves the choice to the library, which then
// uses the controller's management time-out, as FirmwareCommandTimeouts checks.
ZL8_DCMD_PASSTHRU_T dcmd(U32 opcode, U16 timeout = 0) {
  ZL8_DCMD_PASSTHRU_T rec;
  memset(&rec, 0, sizeof rec);
  header(&rec, sizeof rec);
  rec.opCode = opcode;
  rec.timeout = timeout;
  return rec;
}

const U32 kCtrlInfoOpcode = 0x01020000;  // any firmware command the simulator answers

// Builds a fault rule. The point says what the value is compared with: "opcode" takes a firmware
// command's opcode, "mpi" an MPI function number.
qvsim::Json rule(const char* point, U32 value, qvsim::Json action) {
  return {{"match", {{"point", point}, {"value", value}}}, {"action", action}, {"remaining", -1}};
}

TEST_F(Passthru, FirmwareCommandStatusPaths) {
  struct Case {
    const char* name;
    qvsim::Json fault;
    // The return value and the extended status are separate channels. With the same driver status
    // 0x0BAD011F, the adapter state decides the result: 2 gives 0x10000031 and 3 gives 0x10000030.
    U32 result;
    U32 extStat;
  } cases[] = {
      {"IOC rejects", rule("opcode", kCtrlInfoOpcode, {{"iocStatus", 4}}), 0x40000004, ZL8_STAT_EXT_NO_TASK_STATUS},
      {"firmware rejects", rule("opcode", kCtrlInfoOpcode, {{"fwStatus", 3}}), 0, ZL8_STAT_EXT_DCMD},
      {"controller faulted", rule("mpi", 0x0A, {{"driverStatus", 0x0BAD011F}, {"adapterState", 2}}), 0x10000031, 0},
      {"reset in progress", rule("mpi", 0x0A, {{"driverStatus", 0x0BAD011F}, {"adapterState", 3}}), 0x10000030, 0},
      {"driver refuses", rule("mpi", 0x0A, {{"driverStatus", 0x0BAD0003}}), 0x1043, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start([&](qvsim::Json&, qvsim::Json& s) { s["faults"] = qvsim::Json::array({c.fault}); });
    ZL8_DCMD_PASSTHRU_T rec = dcmd(kCtrlInfoOpcode);
    std::vector<U8> data(512, 0);
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 2);
    p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    p.setBuf(1, data.data(), 512, ZL8_DIR_READ);
    EXPECT_EQ(p.run(), c.result);
    EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, c.extStat);
    // When the firmware rejects the command, the call still returns 0. Only the extended status
    // type and the firmware status in it, here 3, tell the caller, so checking the return value
    // alone is not enough.
    if (c.extStat == ZL8_STAT_EXT_DCMD) {
      EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus, 3);
    }
    // Each case needs its own fault in a newly written state, so the library is closed and the
    // fixture is rebuilt before the next one.
    exit();
    TearDown();
    SetUp();
  }
}

TEST_F(Passthru, FirmwareCommandTimeouts) {
  start();
  watch();
  ZL8_DCMD_PASSTHRU_T rec = dcmd(kCtrlInfoOpcode);
  std::vector<U8> data(512, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 2);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  p.setBuf(1, data.data(), 512, ZL8_DIR_READ);
  ASSERT_EQ(p.run(), 0u);
  // The record asked for 0, so the driver must see the controller's default.
  EXPECT_EQ(lastTimeout_, ctrl0()->cmdTimeout.mpi3MgmtTimeout);
  // The descriptor points at rec, so the change reaches the next run of the same packet. A
  // non-zero value is passed to the driver as it is.
  rec.timeout = 30;
  ASSERT_EQ(p.run(), 0u);
  EXPECT_EQ(lastTimeout_, 30);
}

TEST_F(Passthru, Timeout520WarningStaysHidden) {
  // The controller warns that the 520-second time-out is unsupported (bit 2)
  // next to another warning (bit 0): only the other one reaches the caller.
  std::vector<U8> bitmap = {32, 0, 0, 0, 0x05, 0, 0, 0};
  start([&](qvsim::Json&, qvsim::Json& s) {
    qvsim::Json r = rule("opcode", 0x00010000, {{"buffers", {{"2", hex(bitmap)}}}});
    // Narrows the rule to commands whose first mailbox byte is 2. The record below sets that byte;
    // without it the rule would not match and the warning bits would not be planted.
    r["match"]["mboxByte"] = {{"index", 0}, {"value", 2}};
    s["faults"] = qvsim::Json::array({r});
  });
  ZL8_DCMD_PASSTHRU_T rec = dcmd(0x00010000);
  rec.mbox.b[0] = 2;
  std::vector<U8> b1(8, 0), b2(8, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 3);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  p.setBuf(1, b1.data(), 8, ZL8_DIR_READ);
  p.setBuf(2, b2.data(), 8, ZL8_DIR_READ);
  ASSERT_EQ(p.run(), 0u);
  // The warning bits start after the four leading bytes. The planted 0x05 has bits 0 and 2 set,
  // and with bit 2 cleared 0x01 remains.
  EXPECT_EQ(b2[4], 0x01);
}

TEST_F(Passthru, MpiMessageFunctionsAndLengths) {
  start();
  watch();
  std::vector<U8> reply(64, 0);
  {  // configuration requests are not permitted here
    std::vector<U8> req(48, 0);
    // Byte 3 of an MPI message holds its function number, the same byte that MpiView::function
    // reads.
    req[3] = MPI3_FUNCTION_CONFIG;
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU, 2);
    p.setBuf(0, req.data(), 48, ZL8_DIR_WRITE);
    p.setBuf(1, reply.data(), 64, ZL8_DIR_READ);
    EXPECT_EQ(p.run(), 0x10000019u);
  }
  {  // IO unit control is sent whole; its reply frame lands in buffer 1
    MPI3_IOUNIT_CONTROL_REQUEST req;
    memset(&req, 0, sizeof req);
    req.Header.Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
    req.Operation = MPI3_IOUCTL_OP_UPDATE_TIMESTAMP;
    req.Param64[0] = 1234567;
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU, 2);
    p.setBuf(0, &req, sizeof req, ZL8_DIR_WRITE);
    p.setBuf(1, reply.data(), 64, ZL8_DIR_READ);
    ASSERT_EQ(p.run(), 0u);
    // 16 words of 4 bytes are 64 bytes, so nothing was cut from the end of the request.
    EXPECT_EQ(lastWords_, 16);
    // The packet refers to req, so changing the operation is enough for a second request. The
    // update has to run first, because the range checked below starts at the value it set.
    req.Operation = MPI3_IOUCTL_OP_GET_TIMESTAMP;
    ASSERT_EQ(p.run(), 0u);
    MPI3_IOUNIT_CONTROL_REPLY f;
    memcpy(&f, reply.data(), sizeof f);
    // The set clock runs on with the simulated clock.
    EXPECT_GE(f.Value64[0], 1234567u);
    EXPECT_LT(f.Value64[0], 1234567u + 60000u);
    EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  {  // IOC facts goes without its trailing scatter-gather entry
    std::vector<U8> req(32, 0), facts(112, 0);
    req[3] = MPI3_FUNCTION_IOC_FACTS;
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU, 3);
    p.setBuf(0, req.data(), 32, ZL8_DIR_WRITE);
    p.setBuf(1, reply.data(), 16, ZL8_DIR_READ);
    p.setBuf(2, facts.data(), 112, ZL8_DIR_READ);
    ASSERT_EQ(p.run(), 0u);
    // The caller passed 32 bytes, or 8 words, but only 4 words are sent: the last 16 bytes are the
    // scatter-gather entry left off.
    EXPECT_EQ(lastWords_, 4);
    EXPECT_EQ(p.bufStatus(2), ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  {  // a request too short for its scatter-gather entry
    // Eight bytes cannot hold even one 16-byte scatter-gather entry, so the length check fails
    // with the same code as a configuration record that is too short.
    std::vector<U8> req(8, 0);
    req[3] = MPI3_FUNCTION_TOOLBOX;
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU, 2);
    p.setBuf(0, req.data(), 8, ZL8_DIR_WRITE);
    p.setBuf(1, reply.data(), 16, ZL8_DIR_READ);
    EXPECT_EQ(p.run(), 0x1000000Bu);
  }
}

TEST_F(Passthru, MpiMessageRejectedByTheIocIsAFailure) {
  start([](qvsim::Json&, qvsim::Json& s) {
    s["faults"] = qvsim::Json::array({rule("mpi", MPI3_FUNCTION_TOOLBOX, {{"iocStatus", 4}, {"iocLogInfo", 9}})});
  });
  std::vector<U8> req(32, 0), reply(16, 0);
  req[3] = MPI3_FUNCTION_TOOLBOX;
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU, 2);
  p.setBuf(0, req.data(), 32, ZL8_DIR_WRITE);
  p.setBuf(1, reply.data(), 16, ZL8_DIR_READ);
  // The code depends on the kind of request, not just on the IOC status: status 4 gives 0x40000008
  // here but 0x40000004 for a firmware command.
  EXPECT_EQ(p.run(), 0x40000008u);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_NO_TASK_STATUS));
  EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.mpiFunction, MPI3_FUNCTION_TOOLBOX);
  EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.IOCStatus, 4);
  EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.IOCLoginfo, 9u);
}

ZL8_SMP_PASSTHRU_T smpRecord(U64 sas) {
  ZL8_SMP_PASSTHRU_T r;
  memset(&r, 0, sizeof r);
  header(&r, sizeof r);
  r.SASAddress = sas;
  return r;
}

TEST_F(Passthru, SmpReportGeneralAndRetriesOnAStatusDescriptor) {
  start([](qvsim::Json& c, qvsim::Json&) {
    c["topology"] = {{"expanders", {{{"phys", 36}, {"sasAddress", "5000C50000001000"}}}}};
  });
  ZL8_SMP_PASSTHRU_T rec = smpRecord(0x5000C50000001000ull);
  // An SMP request frame: 0x40 marks a request, and function 0x00 is REPORT GENERAL.
  std::vector<U8> frame = {0x40, 0x00, 0, 0, 0, 0, 0, 0};
  std::vector<U8> resp(64, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SMP_PASSTHRU, 3);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  p.setBuf(1, frame.data(), 8, ZL8_DIR_WRITE);
  p.setBuf(2, resp.data(), 64, ZL8_DIR_READ);
  ASSERT_EQ(p.run(), 0u);
  EXPECT_EQ(p.bufLength(2), 64u);  // the 80-byte answer cut to the buffer
  EXPECT_EQ(p.bufStatus(2), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(p.bufLength(1), 8u);
  // Byte 9 of the REPORT GENERAL response is the number of phys, here the 36 set in the topology.
  EXPECT_EQ(resp[9], 36);

  int calls = 0;
  // From here on, each SMP request gets a bare status descriptor with status 0 instead of an SMP
  // reply frame. Even with a good status that is not accepted as an answer: the library sends the
  // request three times in all and then reports 0x10000010.
  cannedReply(MPI3_FUNCTION_SMP_PASSTHROUGH, statusReply(0), &calls);
  EXPECT_EQ(p.run(), 0x10000010u);
  EXPECT_EQ(calls, 3);
}

// Builds a 64-byte NVMe command, the size of a submission queue entry. Byte 40 is set to 1 for
// Identify, where it selects the controller data.
ZL8_NVME_ENCAPSULATION_T nvmeRecord(U16 pid, U8 opcode) {
  ZL8_NVME_ENCAPSULATION_T r;
  memset(&r, 0, sizeof r);
  header(&r, sizeof r);
  r.persistentId = pid;
  r.dir = 2;
  r.encapsulatedCmdLength = 64;
  r.encapsulatedNVMeCmd[0] = opcode;
  r.encapsulatedNVMeCmd[40] = 1;
  return r;
}

TEST_F(Passthru, NvmeIdentifyAndAnErrorCompletion) {
  start();
  watch();
  ZL8_NVME_ENCAPSULATION_T rec = nvmeRecord(2, 0x06);
  std::vector<U8> data(4096, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_NVME_ENCAP_PASSTHRU, 2);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  p.setBuf(1, data.data(), 4096, ZL8_DIR_READ);
  ASSERT_EQ(p.run(), 0u);
  EXPECT_EQ(p.bufLength(1), 4096u);
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(p.bufLength(0), 160u);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_NO_TASK_STATUS));
  // The message is 24 words long, and the word at offset 16 carries the size of the caller's data
  // buffer.
  ASSERT_EQ(lastMsg_.size(), 96u);
  U32 dataLength;
  memcpy(&dataLength, lastMsg_.data() + 16, 4);
  EXPECT_EQ(dataLength, 4096u);
  EXPECT_NE(data[24], 0);  // the model name

  rec.encapsulatedNVMeCmd[0] = 0x7F;  // not a command the drive knows
  // A command that the drive itself rejects still returns 0, because the request was carried out
  // and the drive completed it with an error. A caller has to look at the error response count to
  // notice.
  ASSERT_EQ(p.run(), 0u);
  const ZL8_NVME_STAT& ns = p.p()->cmdRsp.status.fwStatus.extStatus.nvmeStat;
  // An NVMe completion queue entry is 16 bytes long.
  EXPECT_EQ(ns.errorResponseCount, 16);
  EXPECT_EQ(ns.encapsulatedNVMeCmd[0], 0x7F);
  U32 dw3;
  memcpy(&dw3, ns.errorResponseData + 12, 4);
  // In the last dword of the completion, bit 16 is the phase tag and the status starts at bit 17.
  // Shifted down, 1 is the generic status for an invalid opcode, and equality also requires the
  // flag bits above it to be clear.
  EXPECT_EQ(dw3 >> 17, 1u);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_NO_TASK_STATUS));

  ZL8_NVME_ENCAPSULATION_T sas = nvmeRecord(0, 0x06);  // pid 0 is a SAS drive
  // Points descriptor 0 at another record and keeps the data buffer. A drive that is not NVMe
  // makes the whole command fail, unlike the error completion above.
  p.setBuf(0, &sas, sizeof sas, ZL8_DIR_WRITE);
  EXPECT_EQ(p.run(), 0x40000003u);
}

TEST_F(Passthru, AnalyzerRequestsAreNotSupported) {
  start();
  std::vector<U8> b(16, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_IPAL_PASSTHRU, 1);
  p.setBuf(0, b.data(), 16, ZL8_DIR_WRITE);
  EXPECT_EQ(p.run(), 0x10000005u);
}

}  // namespace

// The interface type of a drive comes from its device page 0; the page
// read's IOC status and log info are those of its status descriptor.
TEST_F(Passthru, DriveInterfaceTypeReadsThePageStatusDescriptor) {
  struct Case {
    const char* name;
    U16 iocStatus;
    // An invalid page counts as having no answer rather than as a failure, so a return of 0 does
    // not prove that the type was set.
    U32 result;
  } cases[] = {{"invalid page: nothing set", 0x22, 0}, {"other IOC status: a page failure", 4, 0x40000001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start([&](qvsim::Json&, qvsim::Json& s) {
      s["faults"] =
          qvsim::Json::array({rule("mpi", MPI3_FUNCTION_CONFIG, {{"iocStatus", c.iocStatus}, {"iocLogInfo", 9}})});
    });
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    // A marker value: finding it unchanged after the call shows that the output was not written in
    // either case.
    U8 ifType = 0x7F;
    EXPECT_EQ(getDriveInterfaceType(0, firstPid(), &rsp, 0, &ifType), c.result);
    EXPECT_EQ(ifType, 0x7F) << "the type is left alone";
    if (c.result != 0) {
      EXPECT_EQ(rsp.ZLStatus, c.result);
      EXPECT_EQ(rsp.status.fwStatus.IOCStatus, c.iocStatus);
      EXPECT_EQ(rsp.status.fwStatus.IOCLoginfo, 9u);
    }
    // Closing the library is enough here: the next start() brings in its own fault list, and this
    // test installs no hook that would need resetting.
    exit();
  }
}
