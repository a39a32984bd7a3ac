// Status translation of answers from the real library and the simulated
// controller: a fault rule makes the firmware or the driver answer with a
// chosen status, and the issue path reports its code, type and message.
#include "issuepath_support.h"
#include "lib/libcore_support.h"
#include "source/common/inc/zorlib.h"

using namespace libcore;

namespace {

// Sends commands through the issue path into the real library entry, with a simulated controller
// behind it. A test first calls startWith(), which writes a state of one controller with one fault
// rule and then initialises the library; after that it issues a command and reads status, outcome
// or reset note. The library entry and gateway are settings of the whole process, so SetUp() saves
// them and TearDown() restores them before the simulator is taken down.
class SimulatorStatus : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        gResStr = Resource::getInstance();
        prevEntry_ = zlGetLibEntry();
        prevGateway_ = zlGetLibGateway();
        zlSetLibGateway(nullptr);
        zlSetLibEntry(&ProcessLibCommand8);
    }
    void TearDown() override
    {
        zlSetLibEntry(prevEntry_);
        zlSetLibGateway(prevGateway_);
        SimFixture::TearDown();
    }
    // One controller whose firmware meets `rule` (a fault rule).
    void startWith(const qvsim::Json& rule)
    {
        qvsim::Json state = generated(1);
        // The rule is part of the state written before init(), so the controller has it from the
        // start.
        state["faults"] = qvsim::Json::array({rule});
        writeState(state);
        std::vector<U8> list;
        ASSERT_EQ(init(list), 0u);
    }
    // The rule matches on the opcode, so a test has to issue the same opcode to meet it. The two
    // extended words stay 0 unless given.
    static qvsim::Json firmwareFault(U32 opcode, U16 fwStatus, U32 ext0 = 0, U32 ext1 = 0)
    {
        return qvsim::Json{{"match", {{"point", "opcode"}, {"value", opcode}}},
                           {"action", {{"fwStatus", fwStatus}, {"ext", {ext0, ext1}}}}};
    }
    // A written controller-properties record: a regular record header.
    static void asRecord(TestPayload& p)
    {
        ZR8_API_HEADER h;
        std::memset(&h, 0, sizeof(h));
        h.info.setType(1);
        h.availableSizeInBytes = static_cast<U32>(p.bytes.size());
        // Overwrites the start of the payload, which must be at least as long as the header.
        std::memcpy(p.bytes.data(), &h, sizeof(h));
    }
    ZlLibEntryFn prevEntry_ = nullptr;
    ZlLibGatewayFn prevGateway_ = nullptr;
};

TEST_F(SimulatorStatus, FirmwareStatusWithoutText)
{
    startWith(firmwareFault(0x01020100, 99));
    TestDcmd cmd(0x01020100);
    cmd.read(144).read(144).read(144).read(144);
    EXPECT_EQ(cmd.issue(0), 99);
    const TestOutcome o = lastOutcome();
    EXPECT_EQ(o.code, 99u);
    EXPECT_EQ(o.type, "DCMD");
    EXPECT_EQ(o.message, "Failed with dcmd status 99 ");
}

TEST_F(SimulatorStatus, InvalidParameterIsNamed)
{
    U32 ext0, ext1;
    invalidParamExt(28, 1, 33, false, ext0, ext1);
    startWith(firmwareFault(0x01020200, 10, ext0, ext1));
    TestDcmd cmd(0x01020200);
    cmd.write(144);
    asRecord(cmd.payloads[0]);
    EXPECT_EQ(cmd.issue(0), 10);
    EXPECT_EQ(lastOutcome().message, "Invalid parameter  RebuildRate");
}

TEST_F(SimulatorStatus, RebootRequiredIsSuccessWithANote)
{
    startWith(firmwareFault(0x01020200, 1, 2));
    // The reset status outlives a command, so it is cleared before the test and again after it, to
    // keep the value 2 from reaching other tests.
    ZlIssuePath::clearLastResetStatus();
    TestDcmd cmd(0x01020200);
    cmd.write(144);
    asRecord(cmd.payloads[0]);
    EXPECT_EQ(cmd.issue(0), 0);
    EXPECT_EQ(ZlIssuePath::lastResetStatus(), 2u);
    ZlIssuePath::clearLastResetStatus();
}

TEST_F(SimulatorStatus, UnknownControllerIsALibraryFailure)
{
    startWith(firmwareFault(0x01020100, 99));
    TestDcmd cmd(0x01020100);
    cmd.read(144);
    // The state has one controller, so id 77 fails in the library before the rule for status 99
    // can apply.
    EXPECT_EQ(cmd.issue(77), 0x10000003);
    const TestOutcome o = lastOutcome();
    EXPECT_EQ(o.type, "Library");
    EXPECT_EQ(o.message, "Incorrect Controller ID");
}

}  // namespace
