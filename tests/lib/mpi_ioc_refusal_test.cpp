// An MPI function refused by the IOC (a fault rule on the function) reaches
// the library as a failure of that function, in the reply form each caller
// reads: SCSI IO, event log, SMP, NVMe, component download and IO unit
// control. None of them may read as success with zeroed data.
#include <functional>

#include "mpi_test_support.h"
#include "source/common/inc/zlevtlog.h"
#include "source/common/inc/zlfwimage.h"

using namespace mpitest;

namespace {

// Both injected values are non-zero and are compared exactly with the response, so a response left
// zeroed cannot pass.
constexpr U16 kRefusal = 0x0047;
constexpr U32 kLogInfo = 0x31120303;

// Builds a fault rule that matches one MPI function number and answers it with the refusal status
// and log info.
qvsim::Json refuse(U8 function) {
  return {{"match", {{"point", "mpi"}, {"value", function}}},
          {"action", {{"iocStatus", kRefusal}, {"iocLogInfo", kLogInfo}}},
          {"remaining", -1}};
}

class IocRefusal : public MpiFixture {};

// Each command is built fresh inside the case so that its buffers live as
// long as the packet.
struct Case {
  const char* name;
  U8 function;
  // The library's return value when this function is refused. The six codes share the prefix
  // 0x40000000 and differ in the low digit, for example 2 for SCSI IO and 9 for SMP.
  U32 result;
  // Returns the library's status and copies the packet's response to rsp, because the packet is
  // gone by the time the test looks at it.
  std::function<U32(ZL8_RSP_STATUS_T* rsp)> run;
};

U32 scsiInquiry(ZL8_RSP_STATUS_T* rsp) {
  // Opcode 0x12 is INQUIRY, and byte 4 of the six-byte command is the allocation length. Its 96
  // matches the data buffer below.
  ZL8_SCSI_PASSTHRU_T rec = scsiRecord(0, {0x12, 0, 0, 0, 96, 0}, 2);
  std::vector<U8> data(96, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  p.setBuf(1, data.data(), 96, ZL8_DIR_READ);
  U32 r = p.run();
  *rsp = p.p()->cmdRsp;
  return r;
}

U32 eventSequenceNumbers(ZL8_RSP_STATUS_T* rsp) {
  ZL8_EVENT_SEQ_NUM seq;
  memset(&seq, 0, sizeof seq);
  Packet p(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_SEQNUM, 1);
  p.setBuf(0, &seq, sizeof seq, ZL8_DIR_READ);
  U32 r = p.run();
  *rsp = p.p()->cmdRsp;
  return r;
}

U32 smpReportGeneral(ZL8_RSP_STATUS_T* rsp) {
  ZL8_SMP_PASSTHRU_T rec;
  memset(&rec, 0, sizeof rec);
  header(&rec, sizeof rec);
  // Must equal the sasAddress that both tests give the expander in their topology, since the
  // request is addressed by it.
  rec.SASAddress = 0x5025156000001000ull;
  std::vector<U8> frame = {0x40, 0x00, 0, 0, 0, 0, 0, 0}, resp(64, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SMP_PASSTHRU, 3);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  p.setBuf(1, frame.data(), 8, ZL8_DIR_WRITE);
  p.setBuf(2, resp.data(), 64, ZL8_DIR_READ);
  U32 r = p.run();
  *rsp = p.p()->cmdRsp;
  return r;
}

U32 nvmeIdentify(ZL8_RSP_STATUS_T* rsp) {
  ZL8_NVME_ENCAPSULATION_T rec;
  memset(&rec, 0, sizeof rec);
  header(&rec, sizeof rec);
  rec.persistentId = 2;  // an NVMe drive
  rec.dir = 2;
  rec.encapsulatedCmdLength = 64;
  // Opcode 0x06 is Identify. Byte 40 is the low byte of command dword 10, where 1 selects the
  // controller data structure, which is 4096 bytes long like the buffer below.
  rec.encapsulatedNVMeCmd[0] = 0x06;
  rec.encapsulatedNVMeCmd[40] = 1;
  std::vector<U8> data(4096, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_NVME_ENCAP_PASSTHRU, 2);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  p.setBuf(1, data.data(), 4096, ZL8_DIR_READ);
  U32 r = p.run();
  *rsp = p.p()->cmdRsp;
  return r;
}

U32 downloadStatus(ZL8_RSP_STATUS_T* rsp) {
  ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info;
  memset(&info, 0, sizeof info);
  zlSetHdr(&info, ZL8_API_HEADER_TYPE_REGULAR, 0);
  info.header.availableSizeInBytes = sizeof info;
  // Only the status is asked for, so the packet carries no image buffer. The request still travels
  // as the component download function, which is the one the rule refuses.
  info.action = ZL8_CI_GET_STATUS;
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_DOWNLOAD_COMPONENT_IMAGE, 1);
  p.setBuf(0, &info, sizeof info, ZL8_DIR_WRITE);
  U32 r = p.run();
  *rsp = p.p()->cmdRsp;
  return r;
}

// Unlike the other commands, this one checks the reply frame itself and expects the refusal in it,
// so it can run only with the fault rule in place.
U32 ioUnitTimestamp(ZL8_RSP_STATUS_T* rsp) {
  MPI3_IOUNIT_CONTROL_REQUEST req;
  memset(&req, 0, sizeof req);
  req.Header.Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
  req.Operation = MPI3_IOUCTL_OP_GET_TIMESTAMP;
  std::vector<U8> reply(64, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU, 2);
  p.setBuf(0, &req, sizeof req, ZL8_DIR_WRITE);
  p.setBuf(1, reply.data(), 64, ZL8_DIR_READ);
  U32 r = p.run();
  *rsp = p.p()->cmdRsp;
  // The reply frame reaches the caller with the refusal in its header.
  MPI3_IOUNIT_CONTROL_REPLY f;
  memcpy(&f, reply.data(), sizeof f);
  EXPECT_EQ(f.Header.Function, MPI3_FUNCTION_IO_UNIT_CONTROL);
  EXPECT_EQ(f.Header.IOCStatus, kRefusal);
  EXPECT_EQ(f.Value64[0], 0u);
  return r;
}

TEST_F(IocRefusal, EachFunctionFailsInItsOwnReplyForm) {
  const Case cases[] = {
      {"SCSI IO", MPI3_FUNCTION_SCSI_IO, 0x40000002, scsiInquiry},
      {"persistent event log", MPI3_FUNCTION_PERSISTENT_EVENT_LOG, 0x40000007, eventSequenceNumbers},
      {"SMP pass-through", MPI3_FUNCTION_SMP_PASSTHROUGH, 0x40000009, smpReportGeneral},
      {"NVMe encapsulated", MPI3_FUNCTION_NVME_ENCAPSULATED, 0x40000003, nvmeIdentify},
      {"component image download", MPI3_FUNCTION_CI_DOWNLOAD, 0x40000005, downloadStatus},
      {"IO unit control", MPI3_FUNCTION_IO_UNIT_CONTROL, 0x40000008, ioUnitTimestamp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expander serves the SMP case, and the fault list holds just the rule of the current
    // case.
    start([&](qvsim::Json& ctrl, qvsim::Json& s) {
      ctrl["topology"] = {{"expanders", {{{"phys", 36}, {"sasAddress", "5025156000001000"}}}}};
      s["faults"] = qvsim::Json::array({refuse(c.function)});
    });
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    EXPECT_EQ(c.run(&rsp), c.result);
    EXPECT_EQ(rsp.status.fwStatus.IOCStatus, kRefusal);
    // The refusal status is required of all six functions, but the log info is not required of the
    // component download.
    if (c.function != MPI3_FUNCTION_CI_DOWNLOAD) {
      EXPECT_EQ(rsp.status.fwStatus.IOCLoginfo, kLogInfo);
    }
    // Closes the library and swaps the state directory for a new one, so no rule carries over to
    // the next case. The last SetUp also leaves a directory for the TearDown that the test
    // framework runs at the end.
    exit();
    TearDown();
    SetUp();
  }
}

// The counterpart of the test above: the same commands on the same topology return 0, which ties
// the failures there to the rule.
TEST_F(IocRefusal, WithoutTheRuleTheSameCommandsSucceed) {
  start([](qvsim::Json& ctrl, qvsim::Json&) {
    ctrl["topology"] = {{"expanders", {{{"phys", 36}, {"sasAddress", "5025156000001000"}}}}};
  });
  ZL8_RSP_STATUS_T rsp;
  // The list compiles because all five functions have the same signature. ioUnitTimestamp is left
  // out because it expects a refusal. One started system serves all five in turn.
  for (auto run : {scsiInquiry, eventSequenceNumbers, smpReportGeneral, nvmeIdentify, downloadStatus}) {
    memset(&rsp, 0, sizeof rsp);
    EXPECT_EQ(run(&rsp), 0u);
  }
}

}  // namespace
