// SCSI pass-through against the simulated drives and against canned replies:
// completion and CHECK CONDITION reports, data underrun, unknown drives,
// short records, and the internal-mode sense classification with retries.
#include <cstdlib>

#include "mpi_test_support.h"
#include "wire/ScsiOps.h"

using namespace mpitest;

namespace {

class ScsiPassthru : public MpiFixture {
 protected:
  // Runs a pass-through packet for rec (with an optional data buffer).
  U32 run(Packet& p, ZL8_SCSI_PASSTHRU_T& rec, std::vector<U8>* data) {
    p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    if (data) p.setBuf(1, data->data(), static_cast<U32>(data->size()), rec.dir == 1 ? ZL8_DIR_WRITE : ZL8_DIR_READ);
    return p.run();
  }
  // Internal-mode send of rec; returns the result, attempts and retry flag.
  U32 internal(ZL8_SCSI_PASSTHRU_T& rec, std::vector<U8>& data, ZL8_RSP_STATUS_T* rsp, U8* retry) {
    MPI_REQUEST_PARAM* param = allocMpiRequestParam(2);
    param->ctrlId = 0;
    param->numDataBufElements = 2;
    param->pRspStatus = rsp;
    param->databuf[0] = ZL8_DATA_BUF_T{};
    param->databuf[0].address = reinterpret_cast<uintptr_t>(&rec);
    param->databuf[0].length = sizeof rec;
    param->databuf[1].address = reinterpret_cast<uintptr_t>(data.data());
    param->databuf[1].length = static_cast<U32>(data.size());
    U32 r = issueSCSIPassthruCmd(param, retry, 1, 0);
    free(param);
    return r;
  }
};

const std::vector<U8> kInquiry = {0x12, 0, 0, 0, 96, 0};

TEST_F(ScsiPassthru, InquiryOfASimulatedDriveReportsTheTransferredData) {
  start();
  ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
  std::vector<U8> data(96, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
  ASSERT_EQ(run(p, rec, &data), 0u);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_IGNORE));
  EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_GT(p.bufLength(1), 36u);
  EXPECT_EQ(data[0] & 0x1F, 0);  // a direct-access device
  EXPECT_EQ(p.p()->cmdRsp.dataBufStatus.dataBufStat.numberOfElements, 2u);
}

TEST_F(ScsiPassthru, CheckConditionWithFixedSenseIsReportedRawAndNotRetried) {
  std::vector<U8> sense = fixedSense(6, 0x29, 0);
  start([&](qvsim::Json&, qvsim::Json& s) {
    s["faults"] = qvsim::Json::array({{{"match", {{"point", "drive"}, {"value", 0x12}}},
                                       {"action", {{"sense", hex(sense)}}},
                                       {"remaining", -1}}});
  });
  ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
  std::vector<U8> data(96, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
  libcore::hook().calls[DRV_CB_MPT_COMMAND] = 0;
  ASSERT_EQ(run(p, rec, &data), 0u);
  const ZL8_RSP_STATUS_T& r = p.p()->cmdRsp;
  EXPECT_EQ(r.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_SCSI));
  const ZL8_SCSI_STAT& ss = r.status.fwStatus.extStatus.scsiStat;
  EXPECT_EQ(ss.scsiStatus, 2);
  EXPECT_EQ(ss.senseDataLength, sense.size());
  EXPECT_EQ(0, memcmp(ss.senseData, sense.data(), sense.size()));
  EXPECT_EQ(0, memcmp(ss.cdb, kInquiry.data(), kInquiry.size()));
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_ERROR);
  EXPECT_EQ(libcore::hook().calls[DRV_CB_MPT_COMMAND], 1);
}

TEST_F(ScsiPassthru, UnderrunWithDataIsASuccessWithoutScsiFields) {
  start();
  cannedReply(MPI3_FUNCTION_SCSI_IO, scsiReply(MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN, 0, 512, 0));
  ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), {scsi::OP_READ_10, 0, 0, 0, 0, 0, 0, 0, 8, 0}, 2);
  std::vector<U8> data(4096, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
  ASSERT_EQ(run(p, rec, &data), 0u);
  EXPECT_EQ(p.bufLength(1), 512u);
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.IOCStatus, 0);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, 0u);
}

TEST_F(ScsiPassthru, IocFailureOutsideInternalModeGivesTheScsiIocStatus) {
  start();
  cannedReply(MPI3_FUNCTION_SCSI_IO, scsiReply(0x0047, 0, 0, 0));
  ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
  std::vector<U8> data(96, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
  EXPECT_EQ(run(p, rec, &data), 0x40000002u);
  EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.IOCStatus, 0x0047);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_NO_TASK_STATUS));
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_ERROR);
}

TEST_F(ScsiPassthru, PacketsThatCannotBeSentAreRefusedFirst) {
  start();
  std::vector<U8> data(96, 0);
  {  // a drive the driver does not know
    ZL8_SCSI_PASSTHRU_T rec = scsiRecord(999, kInquiry, 2);
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
    EXPECT_EQ(run(p, rec, &data), 0x1000001Au);
  }
  {  // a record shorter than its layout, though its header claims that size
    ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 0);
    rec.header.availableSizeInBytes = 24;
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 1);
    p.setBuf(0, &rec, 24, ZL8_DIR_WRITE);
    EXPECT_EQ(p.run(), 0x1000000Bu);
  }
  {  // a read without a data buffer
    ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 1);
    EXPECT_EQ(run(p, rec, nullptr), 0x1000002Eu);
  }
  {  // a record sent in the wrong direction
    ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
    p.setBuf(0, &rec, sizeof rec, ZL8_DIR_READ);
    p.setBuf(1, data.data(), 96, ZL8_DIR_READ);
    EXPECT_EQ(p.run(), 0x1000002Au);
  }
}

struct SenseCase {
  const char* name;
  std::vector<U8> sense;
  U32 result;
  int attempts;
};

TEST_F(ScsiPassthru, InternalModeClassifiesSenseAndRetriesWhereTheKeyAsks) {
  const SenseCase cases[] = {
      {"no sense", fixedSense(0, 0, 0), 0, 1},
      {"recovered", fixedSense(1, 0x17, 0), 0, 1},
      {"not ready, becoming ready", fixedSense(2, 0x04, 0x01), 0xF0000003, 1},
      {"not ready, notify required", fixedSense(2, 0x04, 0x11), 0xF0000003, 1},
      {"not ready, other", fixedSense(2, 0x3A, 0), 0xF0000001, 1},
      {"medium error", fixedSense(3, 0x11, 0), 0xF0000004, 1},
      {"hardware error", fixedSense(4, 0x44, 0), 0xF0000004, 3},
      {"hardware error, persistent reservation", fixedSense(4, 0x32, 0), 0xF0000004, 1},
      {"illegal request", fixedSense(5, 0x24, 0), 0xF0000004, 1},
      {"unit attention", fixedSense(6, 0x29, 0), 0xF0000001, 3},
      {"data protect, write protected", fixedSense(7, 0x20, 0), 0xF0000001, 1},
      {"data protect", fixedSense(7, 0x27, 0), 0xF0000004, 1},
      {"aborted, descriptor format", descriptorSense(0x0B, 0x47, 0), 0xF0000002, 3},
      {"aborted, guard check", fixedSense(0x0B, 0x10, 0x01), 0xF0000004, 3},
      {"aborted, other", fixedSense(0x0B, 0x00, 0), 0xF0000001, 3},
      {"miscompare", fixedSense(0x0E, 0x1D, 0), 0xF0000001, 1},
      {"unknown response code", {0x00, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xF0000004, 1},
  };
  start();
  for (const SenseCase& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    cannedReply(MPI3_FUNCTION_SCSI_IO, scsiReply(0, 2, 0, static_cast<U32>(c.sense.size())), &calls, 0, c.sense);
    ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
    std::vector<U8> data(96, 0);
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    U8 retry = 9;
    EXPECT_EQ(internal(rec, data, &rsp, &retry), c.result);
    EXPECT_EQ(calls, c.attempts);
    EXPECT_EQ(rsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_SCSI));
    EXPECT_EQ(rsp.ZLStatus, c.result);
  }
}

TEST_F(ScsiPassthru, InternalModeDeviceNotThereFailsAtOnce) {
  start();
  int calls = 0;
  // Sense asking for a retry, but the device is gone: one attempt.
  cannedReply(MPI3_FUNCTION_SCSI_IO, scsiReply(MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE, 2, 0, 18), &calls, 0,
              fixedSense(6, 0x29, 0));
  ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
  std::vector<U8> data(96, 0);
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U8 retry = 9;
  EXPECT_EQ(internal(rec, data, &rsp, &retry), 0xF0000001u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(retry, 0);

  // Without CHECK CONDITION the IOC failure itself is the outcome, never a
  // zeroed success.
  calls = 0;
  cannedReply(MPI3_FUNCTION_SCSI_IO, scsiReply(MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE, 0, 0, 0), &calls);
  memset(&rsp, 0, sizeof rsp);
  EXPECT_EQ(internal(rec, data, &rsp, &retry), 0x40000002u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rsp.status.fwStatus.IOCStatus, MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE);
}

TEST_F(ScsiPassthru, StatusDescriptorReplyCompletesTheWholeBuffer) {
  start();
  cannedReply(MPI3_FUNCTION_SCSI_IO, statusReply(0));
  ZL8_SCSI_PASSTHRU_T rec = scsiRecord(firstPid(), kInquiry, 2);
  std::vector<U8> data(96, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, 2);
  ASSERT_EQ(run(p, rec, &data), 0u);
  EXPECT_EQ(p.bufLength(1), 96u);
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, 0u);
}

}  // namespace
