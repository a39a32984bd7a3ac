// SCSI pass-through retries: which CHECK CONDITION answers are sent again,
// how often, and that no other command is ever repeated.
#include <gtest/gtest.h>

#include "issuepath_support.h"

namespace {

unsigned gPauses = 0;
void countPause(unsigned seconds)
{
    EXPECT_EQ(seconds, 1u);
    ++gPauses;
}

class ScsiRetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPauses = 0;
        ZlIssuePath::setRetryPause(countPause);
    }
    void TearDown() override { ZlIssuePath::setRetryPause(nullptr); }
    FakeZorLibScope fake;

    int sendScsi()
    {
        ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
        U8 cdb[56] = {};
        U8 data[32] = {};
        ArrayList<ZL8_DATA_BUF_T> list(4);
        list.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(cdb), sizeof(cdb), ZL8_DIR_WRITE));
        list.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(data), sizeof(data), ZL8_DIR_READ));
        CMD_PARAM_0 param;
        param.cmdParam_8b = 0;
        ZL8_RSP_STATUS_T rsp;
        return facade.issueZorlibCmd(0, list.getCount(), ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU, rsp, &list, param);
    }
};

TEST_F(ScsiRetry, RetryableSenseIsSentUpToThirtyOneTimes)
{
    const std::vector<U8> retryable[] = {
        FakeZlAnswer::fixedSense(6, 0x29, 0),        // unit attention
        FakeZlAnswer::descriptorSense(6, 0x29, 0),   // key from byte 1
        FakeZlAnswer::fixedSense(0x0B, 0x47, 0),     // aborted command
    };
    for (const std::vector<U8>& sense : retryable) {
        fake->packets.clear();
        gPauses = 0;
        fake->byDefault = FakeZlAnswer::scsi(2, 0, sense);
        EXPECT_EQ(sendScsi(), 2);
        EXPECT_EQ(fake->packets.size(), 31u);
        EXPECT_EQ(gPauses, 30u);
    }
}

TEST_F(ScsiRetry, NotRetried)
{
    struct Case {
        const char* name;
        FakeZlAnswer answer;
    } cases[] = {
        {"aborted command 0B/13", FakeZlAnswer::scsi(2, 0, FakeZlAnswer::fixedSense(0x0B, 0x0B, 0x13))},
        {"no sense data", FakeZlAnswer::scsi(2, 0, {})},
        {"unknown sense format", FakeZlAnswer::scsi(2, 0, std::vector<U8>{0x05, 6, 0, 0})},
        {"not ready", FakeZlAnswer::scsi(2, 0, FakeZlAnswer::fixedSense(2, 4, 1))},
        {"busy", FakeZlAnswer::scsi(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->packets.clear();
        gPauses = 0;
        fake->byDefault = c.answer;
        EXPECT_NE(sendScsi(), 0);
        EXPECT_EQ(fake->packets.size(), 1u);
        EXPECT_EQ(gPauses, 0u);
    }
}

TEST_F(ScsiRetry, StopsWhenTheDeviceRecovers)
{
    fake->push(FakeZlAnswer::scsi(2, 0, FakeZlAnswer::fixedSense(6, 0x29, 0)));
    fake->push(FakeZlAnswer::scsi(2, 0, FakeZlAnswer::fixedSense(6, 0x29, 0)));
    fake->push(FakeZlAnswer::ok());
    EXPECT_EQ(sendScsi(), 0);
    EXPECT_EQ(fake->packets.size(), 3u);
    EXPECT_EQ(gPauses, 2u);
}

TEST_F(ScsiRetry, OtherCommandsAreNeverRepeated)
{
    // A firmware command whose answer has CHECK CONDITION at the SCSI status position.
    FakeZlAnswer dcmd = FakeZlAnswer::dcmd(99);
    dcmd.rsp.status.fwStatus.extStatus.scsiStat.scsiStatus = 2;
    dcmd.rsp.status.fwStatus.extStatus.scsiStat.senseDataLength = 18;
    std::vector<U8> sense = FakeZlAnswer::fixedSense(6, 0, 0);
    std::memcpy(dcmd.rsp.status.fwStatus.extStatus.scsiStat.senseData, sense.data(), sense.size());
    fake->byDefault = dcmd;
    TestDcmd cmd(0x02010000);
    EXPECT_EQ(cmd.issue(), 99);
    EXPECT_EQ(fake->packets.size(), 1u);

    FakeZlAnswer smp = FakeZlAnswer::scsi(2, 0, FakeZlAnswer::fixedSense(6, 0, 0));
    fake->byDefault = smp;
    fake->packets.clear();
    issuePlain(ZL8_PASSTHRU_CMD_TYPE, ZL8_SMP_PASSTHRU);
    EXPECT_EQ(fake->packets.size(), 1u);
    EXPECT_EQ(gPauses, 0u);
}

TEST(ScsiRetryDecision, SenseDecoding)
{
    ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
    auto answer = [](U16 status, const std::vector<U8>& sense) { return FakeZlAnswer::scsi(status, 0, sense).rsp; };
    EXPECT_TRUE(facade.isSCSIRetryNeeded(answer(2, FakeZlAnswer::fixedSense(6, 0, 0))));
    EXPECT_TRUE(facade.isSCSIRetryNeeded(answer(2, {0x71, 0, 0x06})));
    EXPECT_TRUE(facade.isSCSIRetryNeeded(answer(2, {0x73, 0x0B, 0x0B, 0x12})));
    EXPECT_FALSE(facade.isSCSIRetryNeeded(answer(2, {0x72, 0x0B, 0x0B, 0x13})));
    EXPECT_FALSE(facade.isSCSIRetryNeeded(answer(2, FakeZlAnswer::fixedSense(3, 0x11, 0))));
    EXPECT_FALSE(facade.isSCSIRetryNeeded(answer(0, FakeZlAnswer::fixedSense(6, 0, 0))));
}

}  // namespace
