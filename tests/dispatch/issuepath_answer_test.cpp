// What the issue path does with an answer: the copied response status, the
// library entry's own result, reset-needed answers, the zero-fill of read
// buffers the firmware did not deliver, and the repeat of drive commands
// whose drive failed a SCSI command.
#include <gtest/gtest.h>

#include "issuepath_support.h"

namespace {

U32 gSunkReset = 0;
void sinkReset(U32 status)
{
    gSunkReset = status;
}

class IssuePathAnswer : public ::testing::Test {
protected:
    void SetUp() override { gResStr = Resource::getInstance(); }
    void TearDown() override
    {
        ZlIssuePath::setResetStatusSink(nullptr);
        ZlIssuePath::clearLastResetStatus();
    }
    FakeZorLibScope fake;
};

TEST_F(IssuePathAnswer, ResponseIsCopiedWhateverTheOutcome)
{
    fake->push(FakeZlAnswer::dcmd(99, 0x1234, 0x5678));
    TestDcmd cmd(0x01010000);
    EXPECT_EQ(cmd.issue(), 99);
    EXPECT_EQ(cmd.rsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_DCMD));
    EXPECT_EQ(cmd.rsp.status.fwStatus.extStatus.dcmdStat.fwStatus, 99);
    EXPECT_EQ(cmd.rsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[1], 0x5678u);
}

TEST_F(IssuePathAnswer, LibraryEntryResultIsNotIgnored)
{
    // The entry fails without writing a status: a failure, not a zeroed success.
    FakeZlAnswer silent;
    silent.ret = 0x1000000C;
    silent.writeStatus = false;
    fake->push(silent);
    TestDcmd cmd(0x01010000);
    EXPECT_EQ(cmd.issue(), 0x1000000C);
    EXPECT_EQ(lastOutcome().type, "Library");
    EXPECT_EQ(lastOutcome().message, "Memory allocation failed");

    // No library entry at all.
    zlSetLibEntry(nullptr);
    EXPECT_EQ(cmd.issue(), 1);
    EXPECT_EQ(lastOutcome().message, "Unknown error.");
    EXPECT_EQ(lastOutcome().type, "CLI");
}

TEST_F(IssuePathAnswer, GatewayIsUsedWhenInstalled)
{
    static int calls = 0;
    calls = 0;
    zlSetLibGateway([](ZL8_LIB_CMD_PARAM_T* p) -> U32 {
        ++calls;
        return zlCallLibEntry(p);
    });
    TestDcmd cmd(0x01010000);
    EXPECT_EQ(cmd.issue(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fake->packets.size(), 1u);
}

TEST_F(IssuePathAnswer, RebootOrResetNeededCountsAsSuccess)
{
    ZlIssuePath::setResetStatusSink(sinkReset);
    for (U32 ext : {2u, 3u}) {
        gSunkReset = 0;
        fake->push(FakeZlAnswer::dcmd(1, ext));
        TestDcmd cmd(0x01020200);
        EXPECT_EQ(cmd.issue(), 0);
        EXPECT_EQ(gSunkReset, ext);
        EXPECT_EQ(ZlIssuePath::lastResetStatus(), ext);
        __RESP_PARAMS out;
        out.errorToReturn = 77;
        ResponseHandler::getZl8ResponseData(&out);
        EXPECT_EQ(out.errorToReturn, 77u) << "a success hands out no failure";
    }
    // Other extended statuses of an OK-with-information answer keep their code.
    gSunkReset = 0;
    fake->push(FakeZlAnswer::dcmd(1, 5));
    TestDcmd cmd(0x01020200);
    EXPECT_EQ(cmd.issue(), 5);
    EXPECT_EQ(gSunkReset, 0u);
    // A failing status with extended status 2 is no reset note.
    fake->push(FakeZlAnswer::dcmd(2, 2));
    EXPECT_EQ(cmd.issue(), 2);
    EXPECT_EQ(gSunkReset, 0u);
}

struct ZeroFillCase {
    const char* name;
    FakeZlAnswer answer;
    bool zeroed;
};

TEST_F(IssuePathAnswer, UndeliveredReadBuffersAreZeroed)
{
    auto withStatuses = [](FakeZlAnswer a) {
        a.bufferStatus = {{2, 1}, {3, 1}, {4, 7}, {5, 2}, {6, 0}};
        return a;
    };
    const ZeroFillCase cases[] = {
        {"success", withStatuses(FakeZlAnswer::dcmd(0)), true},
        {"locked foreign configuration", withStatuses(FakeZlAnswer::dcmd(2, 4)), true},
        {"failure keeps what was written", withStatuses(FakeZlAnswer::dcmd(99)), false},
    };
    for (const ZeroFillCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake->push(c.answer);
        TestDcmd cmd(0x01010000);
        cmd.read(16, 0xAA).write(16, 0xBB).read(16, 0xCC).read(16, 0xDD).read(16, 0xEE);
        cmd.issue();
        const U8 zero = 0;
        EXPECT_EQ(cmd.payloads[0].bytes[15], c.zeroed ? zero : 0xAA) << "read, status 1";
        EXPECT_EQ(cmd.payloads[1].bytes[0], 0xBB) << "write buffers are never touched";
        EXPECT_EQ(cmd.payloads[2].bytes[0], 0xCC) << "delivered";
        EXPECT_EQ(cmd.payloads[3].bytes[0], c.zeroed ? zero : 0xDD) << "read, status 2";
        EXPECT_EQ(cmd.payloads[4].bytes[0], c.zeroed ? zero : 0xEE) << "read, status 0";
        EXPECT_EQ(cmd.frame.opCode, 0x01010000u) << "the frame is never touched";
    }

    // Only firmware commands are zero-filled.
    FakeZlAnswer plain;
    plain.bufferStatus = {{0, 1}, {2, 1}};
    fake->push(plain);
    ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
    std::vector<U8> b0(8, 0x11), b2(8, 0x22);
    ArrayList<ZL8_DATA_BUF_T> list(4);
    list.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(b0.data()), 8, ZL8_DIR_READ));
    list.add(facade.fillZLDataBuf(0, 0, ZL8_DIR_READ));
    list.add(facade.fillZLDataBuf(reinterpret_cast<uintptr_t>(b2.data()), 8, ZL8_DIR_READ));
    CMD_PARAM_0 param;
    param.cmdParam_8b = 0;
    ZL8_RSP_STATUS_T rsp;
    EXPECT_EQ(facade.issueZorlibCmd(0, 3, ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_LOG, rsp, &list, param), 0);
    EXPECT_EQ(b0[0], 0x11);
    EXPECT_EQ(b2[0], 0x22);
}

TEST_F(IssuePathAnswer, FailureDumpStaysInsideThePacket)
{
    FakeZlAnswer a = FakeZlAnswer::dcmd(99);
    a.custom = [](ZL8_LIB_CMD_PARAM_T* p) { p->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = 0xFFFFFFFFu; };
    fake->push(a);
    TestDcmd cmd(0x01010000);
    EXPECT_EQ(cmd.issue(), 99);
    a.custom = [](ZL8_LIB_CMD_PARAM_T* p) { p->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = 0; };
    fake->push(a);
    EXPECT_EQ(cmd.issue(), 99);
}

TEST_F(IssuePathAnswer, ReadBuffersReceiveTheAnswerWithinTheirLength)
{
    fake->responder = [](const FakeZlPacket& sent, FakeZlAnswer& a) {
        if (sent.opcode() != 0x01030000)
            return false;
        a = FakeZlAnswer::dcmd(0).withFill(2, std::vector<U8>(64, 0x5C));
        return true;
    };
    TestDcmd cmd(0x01030000);
    cmd.read(16);
    EXPECT_EQ(cmd.issue(), 0);
    EXPECT_EQ(cmd.payloads[0].bytes, std::vector<U8>(16, 0x5C));
    fake->push(FakeZlAnswer::dcmd(7));
    TestDcmd other(0x01010000);
    EXPECT_EQ(other.issue(), 7) << "packets the responder declines take the queue";
}

// Drive commands answered with extended status 53 (a SCSI command to the
// drive failed).
class ScsiFailRepeat : public IssuePathAnswer {
protected:
    int send(bool clearReason = true)
    {
        ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
        TestDcmd cmd(0x02010000);
        cmd.read(56);
        ArrayList<ZL8_DATA_BUF_T>* list = cmd.list();
        CMD_PARAM_0 param;
        param.cmdParam_8b = 0;
        const int status =
            ZlIssuePath::issueWithScsiFailRepeat(&facade, 0, cmd.rsp, list, param, clearReason, "getDriveInfo");
        delete list;
        return status;
    }
};

TEST_F(ScsiFailRepeat, RepeatsAtMostTwiceAndUsesThePartialAnswer)
{
    fake->byDefault = FakeZlAnswer::dcmd(1, 53 | (8u << 16));
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(fake->packets.size(), 3u);
}

TEST_F(ScsiFailRepeat, OtherReasonIsNotRepeated)
{
    fake->byDefault = FakeZlAnswer::dcmd(1, 53 | (5u << 16));
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(fake->packets.size(), 1u);
}

TEST_F(ScsiFailRepeat, LaterFailureIsNotSuccess)
{
    fake->push(FakeZlAnswer::dcmd(1, 53 | (8u << 16)));
    fake->push(FakeZlAnswer::lib(0x1041, 16));
    EXPECT_EQ(send(), 16);
    EXPECT_EQ(fake->packets.size(), 2u);
    EXPECT_EQ(lastOutcome().message, "Device or resource busy");
}

TEST_F(ScsiFailRepeat, RecoveryClearsTheReasonText)
{
    fake->push(FakeZlAnswer::dcmd(1, 53 | (8u << 16)));
    fake->push(FakeZlAnswer::dcmd(0));
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(ResponseHandler::PtrRespData->reasonCodeDesc, "");

    fake->push(FakeZlAnswer::dcmd(1, 53 | (8u << 16)));
    fake->push(FakeZlAnswer::dcmd(0));
    EXPECT_EQ(send(false), 0);
    EXPECT_EQ(ResponseHandler::PtrRespData->reasonCodeDesc,
              "Some information could not be retrieved from the drive. Try again.");
    ResponseHandler::clearScsiFailReasonCodeDesc();
}

TEST_F(ScsiFailRepeat, OtherAnswersPassThrough)
{
    fake->push(FakeZlAnswer::dcmd(99));
    EXPECT_EQ(send(), 99);
    fake->push(FakeZlAnswer::dcmd(0));
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(fake->packets.size(), 2u);
}

}  // namespace
