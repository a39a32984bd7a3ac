// SMART and log-page commands of the drive data store (default system:
// drives 0-5 SAS, 6-9 SATA, 10-11 NVMe): the pass-through each operation
// sends as the library receives it, the answers of the simulated drives,
// and the operations an interface has no command for.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "datamgr/drive_health_support.h"
#include "wire/ByteOrder.h"

using namespace ctrldm;

namespace {

// One pass-through as the adapter hands it to the library.
struct PassThru {
    U16 cmd = 0;
    // A copy, not a pointer: the tests read it after the operation has returned, when the sender's
    // own buffer need no longer exist.
    std::vector<U8> request;  // the request record
    U32 dataLength = 0;
    // In the tests below this is 2 where the drive answers with data, 1 for the MODE SELECT that
    // sends data out, and 0 where no data moves.
    U32 dataFlags = 0;
};
// Filled in sending order by recordingEntry and shared by the tests of this file, so a test that
// counts entries clears it right before the operation it examines.
std::vector<PassThru> gPassThrus;

// Sits between the adapter and the library: it notes a SCSI or NVMe pass-through, then hands every
// packet on unchanged, so the simulated drives still answer and the operation's return value stays
// real.
U32 recordingEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    // The element count is checked because buffers 0 (request) and 1 (data) are both read below;
    // other library commands go through unrecorded.
    if (packet->cmdType == ZL8_PASSTHRU_CMD_TYPE && packet->numDataBufElements >= 2 &&
        (packet->cmd == ZL8_SCSI_PASSTHRU || packet->cmd == ZL8_NVME_ENCAP_PASSTHRU)) {
        const ZL8_DATA_BUF_T* req = zlPacketDataBuf(packet, 0);
        const ZL8_DATA_BUF_T* data = zlPacketDataBuf(packet, 1);
        PassThru p;
        p.cmd = packet->cmd;
        const U8* at = reinterpret_cast<const U8*>(static_cast<uintptr_t>(req->address));
        p.request.assign(at, at + req->length);
        p.dataLength = data->length;
        p.dataFlags = data->flags;
        gPassThrus.push_back(p);
    }
    return ProcessLibCommand8(packet);
}

// Gives the command bytes cut to cdbLength, so comparing with an expected vector checks the length
// as well as the contents. The request must hold at least a whole ZL8_SCSI_PASSTHRU_T; it is
// copied out because a byte vector promises no alignment for that record.
std::vector<U8> cdbOf(const PassThru& p)
{
    ZL8_SCSI_PASSTHRU_T r;
    std::memcpy(&r, p.request.data(), sizeof r);
    return std::vector<U8>(r.cdb, r.cdb + r.cdbLength);
}

class DriveSmart : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
        // tested here before a fixture is started on a broken set-up.
        if (HasFatalFailure())
            return;
        startFixture("default");
        // Installed after the fixture has started, so start-up traffic is not recorded.
        zlSetLibEntry(&recordingEntry);
    }
    void TearDown() override
    {
        // The entry is global to the process; left in place, the recorder would go on seeing the
        // packets of whatever test runs next.
        zlSetLibEntry(&ProcessLibCommand8);
        CtrlDmTest::TearDown();
    }
    // Each call makes a fresh store that has fetched nothing yet. The persistent id doubles as the
    // slot number here.
    std::unique_ptr<PdDataZfi> store(U16 pid) { return std::unique_ptr<PdDataZfi>(new PdDataZfi(ctrl(), new PdIdZfi(0, pid, pid, 252))); }
};

// Runs each operation against a drive of the interface named by its id and requires exactly one
// pass-through with the listed command, data length and direction.
TEST_F(DriveSmart, EachOperationSendsItsCommandForTheDrivesInterface)
{
    U8 buf[512];
    struct Case {
        const char* name;
        U16 pid;
        std::function<int(PdDataZfi&)> op;
        // In the rows starting with 85h the SCSI command wraps an ATA one: byte 14 is the ATA
        // command (B0h SMART, ECh IDENTIFY DEVICE), byte 4 the SMART subcommand, and 4Fh and C2h
        // in bytes 10 and 12 are the signature SMART commands carry.
        std::vector<U8> cdb;
        // The data buffer's size, which may differ from the allocation length inside the command.
        // The self-test results page asks for 0194h = 404 bytes in command bytes 7 and 8 but
        // supplies 512.
        U32 length;
        U32 flags;
    };
    // In the LOG SENSE rows (4Dh) byte 2 joins the page-control bits 40h with the page code: 4Dh
    // is 40h + page 0Dh, 55h is 40h + page 15h. One method can appear twice with different
    // commands, as getSmartDataInfo does: MODE SENSE for SAS drive 0, IDENTIFY DEVICE for SATA
    // drive 7, which ignores the page byte 48h.
    const Case cases[] = {
        {"ATA SMART READ DATA", 6, [&](PdDataZfi& p) { return p.getATASmartReadValues(buf); },
         {0x85, 0x08, 0x0E, 0x00, 0xD0, 0x00, 0x01, 0x00, 0x00, 0x00, 0x4F, 0x00, 0xC2, 0x00, 0xB0, 0x00}, 512, 2},
        {"MODE SENSE with the caller's page byte", 0, [&](PdDataZfi& p) { return p.getSmartDataInfo(buf, 0x48); },
         {0x1A, 0x00, 0x48, 0x00, 0x40, 0x00}, 64, 2},
        {"IDENTIFY DEVICE", 7, [&](PdDataZfi& p) { return p.getSmartDataInfo(buf, 0x48); },
         {0x85, 0x08, 0x0E, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x00}, 512, 2},
        {"SEND DIAGNOSTIC (SAS)", 1, [&](PdDataZfi& p) { return p.startstopSmartSelftest(0x20); },
         {0x1D, 0x20, 0x00, 0x00, 0x00, 0x00}, 0, 0},
        {"SEND DIAGNOSTIC (NVMe)", 10, [&](PdDataZfi& p) { return p.startstopSmartSelftest(0x80); },
         {0x1D, 0x80, 0x00, 0x00, 0x00, 0x00}, 0, 0},
        {"EXECUTE OFF-LINE IMMEDIATE", 8, [&](PdDataZfi& p) { return p.startstopSmartSelftest(0x01); },
         {0x85, 0x06, 0x0C, 0x00, 0xD4, 0x00, 0x00, 0x00, 0x01, 0x00, 0x4F, 0x00, 0xC2, 0x00, 0xB0, 0x00}, 0, 0},
        {"temperature page", 2, [&](PdDataZfi& p) { return p.getSmartTemperature(buf); },
         {0x4D, 0x00, 0x4D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00}, 252, 2},
        {"background scan page", 2, [&](PdDataZfi& p) { return p.getSmartAccumulatePower(buf); },
         {0x4D, 0x00, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00}, 252, 2},
        {"start-stop cycle page", 2, [&](PdDataZfi& p) { return p.getSmartStartStopCycleCounterLog(buf); },
         {0x4D, 0x00, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x00}, 252, 2},
        {"SMART READ LOG", 6, [&](PdDataZfi& p) { return p.getSmartSelfTestLogInfo(buf, 0x06); },
         {0x85, 0x08, 0x0E, 0x00, 0xD5, 0x00, 0x01, 0x00, 0x06, 0x00, 0x4F, 0x00, 0xC2, 0x00, 0xB0, 0x00}, 512, 2},
        {"self-test results page", 3, [&](PdDataZfi& p) { return p.getSmartSelfTestLogInfo(buf, 0x06); },
         {0x4D, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x01, 0x94, 0x00}, 512, 2},
        {"LOG SENSE with the caller's page and length", 3,
         [&](PdDataZfi& p) { return p.getSmartErrorCounterLog(buf, 0x58, 0x40, 100); },
         {0x4D, 0x00, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00}, 100, 2},
        {"SMART ENABLE OPERATIONS", 9, [&](PdDataZfi& p) { return p.setSmartState(buf, 0xD8); },
         {0x85, 0x06, 0x0C, 0x00, 0xD8, 0x00, 0x01, 0x00, 0x00, 0x00, 0x4F, 0x00, 0xC2, 0x00, 0xB0, 0x00}, 0, 0},
        {"MODE SELECT", 4, [&](PdDataZfi& p) { return p.setSmartState(buf, 0xD8); },
         {0x15, 0x10, 0x00, 0x00, 0x18, 0x00}, 24, 1},
        {"standard INQUIRY", 4, [&](PdDataZfi& p) { return p.getSmartParamsCompliance(buf); },
         {0x12, 0x00, 0x00, 0x00, 0x24, 0x00}, 64, 2},
        {"block device characteristics", 4, [&](PdDataZfi& p) { return p.getSmartFormFactor(buf); },
         {0x12, 0x01, 0xB1, 0x00, 0x40, 0x00}, 64, 2},
        {"device identification", 5, [&](PdDataZfi& p) { return p.getSmartTransportProtocol(buf); },
         {0x12, 0x01, 0x83, 0x00, 0xFC, 0x00}, 252, 2},
    };
    for (const Case& c : cases) {
        std::memset(buf, 0, sizeof buf);
        auto pd = store(c.pid);
        // The drive records are fetched before the clear, so whatever this fetch sends cannot be
        // counted as part of the operation.
        ASSERT_EQ(pd->getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead), 0) << c.name;
        gPassThrus.clear();
        EXPECT_EQ(c.op(*pd), 0) << c.name;
        // Fatal, because the first element is read right after it.
        ASSERT_EQ(gPassThrus.size(), 1u) << c.name;
        const PassThru& p = gPassThrus[0];
        EXPECT_EQ(p.cmd, ZL8_SCSI_PASSTHRU) << c.name;
        EXPECT_EQ(cdbOf(p), c.cdb) << c.name;
        EXPECT_EQ(p.dataLength, c.length) << c.name;
        EXPECT_EQ(p.dataFlags, c.flags) << c.name;
        ZL8_SCSI_PASSTHRU_T r;
        std::memcpy(&r, p.request.data(), sizeof r);
        EXPECT_EQ(r.persistentId, c.pid) << c.name;
        EXPECT_EQ(r.lun, 0u) << c.name;
        EXPECT_EQ(r.timeout, 0u) << c.name;
    }
}

// The counterpart of the table above: an operation that works on one interface must answer -1 on
// another without reaching the library, as with getSmartTemperature, which serves SAS drive 2 but
// not SATA drive 6.
TEST_F(DriveSmart, AnInterfaceWithoutACommandSendsNothing)
{
    U8 buf[512] = {0};
    struct Case {
        const char* name;
        U16 pid;
        std::function<int(PdDataZfi&)> op;
    };
    const Case cases[] = {
        {"temperature of a SATA drive", 6, [&](PdDataZfi& p) { return p.getSmartTemperature(buf); }},
        {"ATA SMART data of a SAS drive", 0, [&](PdDataZfi& p) { return p.getATASmartReadValues(buf); }},
        {"SMART state of an NVMe drive", 10, [&](PdDataZfi& p) { return p.setSmartState(buf, 0xD8); }},
        {"mode page of an NVMe drive", 11, [&](PdDataZfi& p) { return p.getSmartDataInfo(buf, 0x08); }},
        {"a drive the firmware does not know", 40, [&](PdDataZfi& p) { return p.getSmartFormFactor(buf); }},
    };
    for (const Case& c : cases) {
        auto pd = store(c.pid);
        // The result is left unchecked on purpose: for drive 40, which the firmware does not know,
        // this fetch cannot succeed, and the operation must still answer -1.
        pd->getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
        gPassThrus.clear();
        EXPECT_EQ(c.op(*pd), -1) << c.name;
        EXPECT_TRUE(gPassThrus.empty()) << c.name;
    }
}

TEST_F(DriveSmart, RepliesHoldWhatTheDriveRecords)
{
    drivehealth::setDriveField(2, "temperatureC", 41);
    drivehealth::setDriveField(2, "powerOnHours", 9000);
    drivehealth::setDriveField(6, "powerOnHours", 4660);
    drivehealth::setDriveField(6, "errors", {{"media", 3}, {"other", 0}, {"predictiveFailure", 0}});
    U8 buf[512] = {0};
    // SCSI temperature page: parameter 0000h, temperature in its byte 5.
    ASSERT_EQ(store(2)->getSmartTemperature(buf), 0);
    EXPECT_EQ(buf[0], 0x0D);
    // Byte 9 is the 4-byte page header plus byte 5 of the first parameter.
    EXPECT_EQ(buf[9], 41);
    // Background scan results: accumulated power-on minutes.
    std::memset(buf, 0, sizeof buf);
    ASSERT_EQ(store(2)->getSmartAccumulatePower(buf), 0);
    // The count is big-endian after the 4-byte page header and the 4-byte parameter header; 9000
    // hours are 540000 minutes.
    EXPECT_EQ((U32(buf[8]) << 24) | (U32(buf[9]) << 16) | (U32(buf[10]) << 8) | buf[11], 9000u * 60);
    // ATA SMART attributes: 9 power-on hours and 5 reallocated sectors.
    std::memset(buf, 0, sizeof buf);
    ASSERT_EQ(store(6)->getATASmartReadValues(buf), 0);
    // The last byte of the sector is chosen so that all 512 bytes add up to 0 modulo 256; the U8
    // sum wraps accordingly.
    U8 sum = 0;
    for (U8 b : buf)
        sum = static_cast<U8>(sum + b);
    EXPECT_EQ(sum, 0) << "checksum";
    bool sawHours = false, sawMedia = false;
    // The attribute table starts at byte 2 and has 30 entries of 12 bytes, so it ends at 2 + 30 *
    // 12 = 362. The raw value begins at byte 5 of an entry, low byte first: 4660 is 1234h, stored
    // as 34h 12h.
    for (int at = 2; at < 362; at += 12) {
        const U32 raw = buf[at + 5] | (U32(buf[at + 6]) << 8);
        if (buf[at] == 9)
            sawHours = raw == 4660;
        if (buf[at] == 5)
            sawMedia = raw == 3;
    }
    EXPECT_TRUE(sawHours);
    EXPECT_TRUE(sawMedia);
}

TEST_F(DriveSmart, TheNvmeHealthLogGoesOutWhateverTheInterface)
{
    drivehealth::setDriveField(10, "powerOnHours", 12345);
    U8 buf[512] = {0};
    gPassThrus.clear();
    ASSERT_EQ(store(10)->getnvmeSmartStateInfo(buf), 0);
    ASSERT_EQ(gPassThrus.size(), 1u);
    const PassThru& p = gPassThrus[0];
    EXPECT_EQ(p.cmd, ZL8_NVME_ENCAP_PASSTHRU);
    EXPECT_EQ(p.dataLength, 512u);
    EXPECT_EQ(p.dataFlags, 2u);
    ZL8_NVME_ENCAPSULATION_T r;
    std::memcpy(&r, p.request.data(), sizeof r);
    EXPECT_EQ(r.persistentId, 10);
    EXPECT_EQ(r.timeout, 10);
    EXPECT_EQ(r.encapsulatedNVMeFlags, 1);
    EXPECT_EQ(r.errorResponseAllocationLength, 1024);
    EXPECT_EQ(r.encapsulatedCmdLength, 64);
    // Opcode 02h is Get Log Page; the namespace FFFFFFFFh asks for the log of the whole
    // controller.
    const U8 cmd[] = {0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(r.encapsulatedNVMeCmd, cmd, sizeof cmd), 0);
    // Command dword 10 sits at byte 40, low byte first: log page 02h and a dword count of 7Fh.
    // That count is zero-based, so it means 128 dwords, the 512 bytes of the data buffer.
    const U8 cdw10[] = {0x02, 0x00, 0x7F, 0x00};
    EXPECT_EQ(std::memcmp(r.encapsulatedNVMeCmd + 40, cdw10, sizeof cdw10), 0);
    U64 hours = 0;
    // The power-on hours are a 16-byte little-endian field at byte 128 of the health log; its
    // lower 8 bytes are enough here.
    std::memcpy(&hours, buf + 128, 8);
    EXPECT_EQ(hours, 12345u);

    // A SAS drive gets the same request, which the drive refuses.
    gPassThrus.clear();
    EXPECT_NE(store(0)->getnvmeSmartStateInfo(buf), 0);
    ASSERT_EQ(gPassThrus.size(), 1u);
    EXPECT_EQ(gPassThrus[0].cmd, ZL8_NVME_ENCAP_PASSTHRU);
}

TEST_F(DriveSmart, ErrorCountersAndTheirReset)
{
    drivehealth::setDriveField(2, "errors", {{"media", 0}, {"predictiveFailure", 1}, {"invalidDword", 7}, {"phyReset", 2}});
    drivehealth::setDriveField(6, "errors", {{"media", 0}, {"crc", 5}});
    // SAS: protocol-specific port page, the phy's counters at 32 and 44 of
    // its descriptor (page header, parameter header and port bytes first).
    U8* counters = nullptr;
    ASSERT_EQ(store(2)->getDrvErrCounters(&counters), 0);
    // The method hands over an array the caller must free with delete[]; the unique_ptr does so
    // even when a later assertion ends the test.
    std::unique_ptr<U8[]> own(counters);
    EXPECT_EQ(counters[0], 0x18);
    EXPECT_EQ(wire::loadBe32(counters + 12 + 32), 7u);
    EXPECT_EQ(wire::loadBe32(counters + 12 + 44), 2u);
    EXPECT_EQ(store(2)->resetDrvErrCounters(), 0);
    // Read from the simulator's model, not from a reply, so this shows that the drive itself was
    // reset.
    EXPECT_EQ(drivehealth::driveModel(2)["errors"]["invalidDword"], 0);
    EXPECT_EQ(drivehealth::driveModel(2)["errors"]["media"], 0) << "only the phy counters are reset";
    // Informational exceptions: a predicted failure.
    U8 buf[512] = {0};
    ASSERT_EQ(store(2)->getDriveSmartInfo(buf), 0);
    EXPECT_EQ(buf[0], 0x2F);
    // Byte 8 follows the page and parameter headers of 4 bytes each and holds the additional sense
    // code; 5Dh reports that a failure is predicted.
    EXPECT_EQ(buf[8], 0x5D);
    // SATA: phy event counters, the first a 32-bit count.
    counters = nullptr;
    ASSERT_EQ(store(6)->getDrvErrCounters(&counters), 0);
    std::unique_ptr<U8[]> own6(counters);
    // After a 4-byte header come the identifier and its count, both low byte first. Bits 12 to 14
    // of 2001h hold 2, a counter of two 16-bit words; the low word is compared here.
    EXPECT_EQ(counters[4] | (counters[5] << 8), 0x2001);
    EXPECT_EQ(counters[6] | (counters[7] << 8), 5);
    EXPECT_EQ(store(6)->resetDrvErrCounters(), 0);
    EXPECT_EQ(drivehealth::driveModel(6)["errors"]["crc"], 0);
}

}  // namespace
