// SCSI commands to simulated drives through the MPI SCSI IO request: data,
// CHECK CONDITION with sense data, unknown device handles and injected
// drive-command faults.
#include "SimHarness.h"

#include "sim/driver/Driver.h"
#include "wire/AtaOps.h"
#include "wire/ScsiOps.h"

using namespace simtest;

namespace {

// Sends raw SCSI command blocks to drives picked by pid and checks the three places an answer can
// land: the reply frame, the data buffer and the sense buffer. start() stores the wanted system
// and opens the connection, so it has to precede send(). send() then builds the request, lists its
// buffers and gathers the results in one ScsiOutcome. It expects the driver call itself to succeed
// even when the drive or device handle is refused, since such refusals are reported inside the
// reply.
struct ScsiOutcome {
  uint8_t replyType = 0;
  MPI3_SCSI_IO_REPLY frame{};
  std::vector<uint8_t> data;
  std::vector<uint8_t> sense;
};

class ScsiIo : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
  }
  void start(const Json& s) {
    writeState(s);
    h_ = connect(0);
    ASSERT_NE(h_, 0u);
  }
  ScsiOutcome send(uint16_t pid, std::vector<uint8_t> cdb, uint32_t dataLength) {
    MPI3_SCSI_IO_REQUEST req = scsiIoRequest(pid, cdb, dataLength);
    ScsiOutcome o;
    // The data keeps its full requested length whatever the drive returns; TransferCount tells how
    // much of it was filled.
    o.data.assign(dataLength, 0);
    o.sense.assign(MPI3_SCSI_SENSE_BUFFER_BYTES, 0);
    std::vector<uint8_t> reply(MPI3_SCSI_REPLY_BUFFER_BYTES, 0);
    std::vector<DRV_BUF_ENTRY> e = {bufEntry(DRV_BUF_MPI_REPLY, static_cast<uint32_t>(reply.size()), reply.data()),
                                    bufEntry(DRV_BUF_ERROR_RESPONSE, MPI3_SCSI_SENSE_BUFFER_BYTES, o.sense.data())};
    // A command without data lists no data buffer at all, not an empty one.
    if (dataLength) e.push_back(bufEntry(DRV_BUF_DATA_IN, dataLength, o.data.data()));
    // The preset value makes a status that was never written fail the check for 0 below.
    uint32_t status = DRV_STATUS_NOT_FILLED;
    EXPECT_EQ(sendMpt(h_, &req, MPI3_SCSI_IO_REQUEST_WORDS, e, &status), VMK_OK);
    EXPECT_EQ(status, 0u);
    // Byte 0 holds the reply type and the frame starts at byte 4.
    o.replyType = reply[0];
    std::memcpy(&o.frame, reply.data() + 4, sizeof o.frame);
    return o;
  }
  vmk_MgmtUserHandle h_ = 0;
};

TEST_F(ScsiIo, InquiryAndCapacityFromTheDriveModel) {
  start(qvsim::buildDefaultSystem());
  ScsiOutcome o = send(0, {scsi::OP_INQUIRY, 0, 0, 0, 96, 0}, 96);
  ASSERT_EQ(o.replyType, 2);
  // The unary plus passes gtest a promoted copy, so a byte field prints as a number and no
  // reference to the struct member is taken.
  EXPECT_EQ(+o.frame.Header.IOCStatus, 0);
  EXPECT_EQ(+o.frame.SCSIStatus, 0);
  EXPECT_EQ(+o.frame.TransferCount, 96u);
  EXPECT_EQ(std::string(o.data.begin() + 8, o.data.begin() + 16), "QVDISK  ");
  // The buffer has room for 255 bytes but the command block asks for 36, so the count shows which
  // limit the drive obeys.
  o = send(6, {scsi::OP_INQUIRY, 0, 0, 0, 36, 0}, 255);
  EXPECT_EQ(+o.frame.TransferCount, 36u) << "cut to the allocation length";
  EXPECT_EQ(std::string(o.data.begin() + 8, o.data.begin() + 16), "ATA     ") << "SATA behind translation";

  o = send(0, {scsi::OP_INQUIRY, scsi::INQUIRY_EVPD, scsi::VPD_DEVICE_IDENTIFICATION, 0, 255, 0}, 255);
  ASSERT_EQ(+o.frame.SCSIStatus, 0);
  EXPECT_EQ(o.data[1], 0x83);
  EXPECT_EQ(o.data[4] >> 4, 6) << "protocol identifier SAS";

  o = send(10, {scsi::OP_SERVICE_ACTION_IN_16, scsi::SA_READ_CAPACITY_16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, 32);
  ASSERT_EQ(+o.frame.SCSIStatus, 0);
  // The block length is big-endian in bytes 8 to 11: 00 00 10 00 gives 4096.
  uint32_t blockSize = (o.data[8] << 24) | (o.data[9] << 16) | (o.data[10] << 8) | o.data[11];
  EXPECT_EQ(blockSize, 4096u) << "NVMe drive of 4 KiB blocks";
}

// What a drive's answers read of its entry is found once in a run; a
// command of the same run that changes the drive is seen by the next one.
TEST_F(ScsiIo, AnswersFollowAChangeOfTheRun) {
  start(qvsim::buildDefaultSystem());
  const uint16_t sata = 6;
  // DEXCPT of the Informational Exceptions Control page: set while SMART
  // reporting is off.
  auto dexcpt = [&] {
    ScsiOutcome o = send(sata, {scsi::OP_MODE_SENSE_6, 0, scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL, 0, 255, 0}, 255);
    EXPECT_EQ(+o.frame.SCSIStatus, 0);
    // The page follows the 4-byte header and the block descriptors, whose length is in byte 3.
    // With 8 descriptor bytes, the flag is read from byte 14.
    return (o.data[4u + o.data[3] + 2] & 0x08) != 0;
  };
  ASSERT_FALSE(dexcpt());
  ASSERT_FALSE(dexcpt());
  std::vector<uint8_t> disable(16, 0);
  // In the 16-byte pass-through block, byte 4 carries the ATA features, 10 and 12 the LBA mid and
  // high values, and 14 the command.
  disable[0] = scsi::OP_ATA_PASS_THROUGH_16;
  disable[4] = ata::SMART_DISABLE_OPERATIONS;
  disable[10] = ata::SMART_LBA_MID;
  disable[12] = ata::SMART_LBA_HIGH;
  disable[14] = ata::CMD_SMART;
  ASSERT_EQ(+send(sata, disable, 0).frame.SCSIStatus, 0);
  EXPECT_TRUE(dexcpt()) << "SMART switched off in this run";
}

TEST_F(ScsiIo, RefusalsCarrySenseData) {
  Json s = qvsim::buildDefaultSystem();
  // The rule matches INQUIRY (0x12) to pid 3 only and has a single use. Bytes 2 and 12 of its
  // sense text, 06 and 29, are the ones checked below.
  s["faults"].push_back({{"id", 1},
                         {"match", {{"point", "drive"}, {"value", 0x12}, {"pid", 3}}},
                         {"action", {{"sense", "70000600000000000A000000290000000000"}}},
                         {"remaining", 1}});
  start(s);
  ScsiOutcome o = send(0, {0x5F, 0, 0, 0, 0, 0}, 0);
  ASSERT_EQ(o.replyType, 2);
  EXPECT_EQ(+o.frame.SCSIStatus, 2);
  EXPECT_EQ(+o.frame.SCSIState & 3, 0) << "sense valid";
  EXPECT_EQ(+o.frame.SenseCount, 18u);
  EXPECT_EQ(o.sense[2] & 0x0F, 5);
  EXPECT_EQ(o.sense[12], 0x20) << "invalid command operation code";

  // Asking another drive first also shows that a command that does not match leaves the rule's
  // single use unspent.
  o = send(2, {scsi::OP_INQUIRY, 0, 0, 0, 36, 0}, 36);
  EXPECT_EQ(+o.frame.SCSIStatus, 0) << "the fault names another drive";
  o = send(3, {scsi::OP_INQUIRY, 0, 0, 0, 36, 0}, 36);
  EXPECT_EQ(+o.frame.SCSIStatus, 2);
  EXPECT_EQ(o.sense[2], 0x06) << "unit attention from the rule";
  EXPECT_EQ(o.sense[12], 0x29);
  EXPECT_EQ(+send(3, {scsi::OP_INQUIRY, 0, 0, 0, 36, 0}, 36).frame.SCSIStatus, 0) << "once";

  // No drive has pid 200, so the error is in IOCStatus and no SCSI status is looked at.
  o = send(200, {scsi::OP_TEST_UNIT_READY, 0, 0, 0, 0, 0}, 0);
  EXPECT_EQ(+o.frame.Header.IOCStatus, MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE);
}

}  // namespace
