// Secure erase of virtual drives end to end (patterns checked before any
// drive, the types a drive offers, the operation the firmware keeps, the
// drive deleted when asked), and firmware refusals of the operations and of
// the progress read.
#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;

class VdErase : public e2e::JsonCommandTest {
protected:
    // Returns the first erase operation, or null when none is there, which lets tests check that
    // nothing was started or that a stop removed it.
    Json eraseOp()
    {
        // The model is held in a local because the loop walks a reference into it; a temporary
        // could be destroyed before the first step.
        const Json ctrl = model();
        for (const Json& op : ctrl["operations"])
            if (op["kind"] == "erase")
                return op;
        return Json();
    }
};

TEST_F(VdErase, MalformedPatternsEndTheCommandBeforeAnyDrive)
{
    struct Case {
        const char* pattern;
        const char* message;
    };
    // Nine digits are too many, while 102 and 12 are short enough but contain a digit other than 0
    // and 1.
    for (const Case& c : {Case{"patternA=101010101", "Erase pattern exceeds 8 bits"},
                          Case{"patternA=102", "Invalid binary pattern"},
                          Case{"patternB=12", "Invalid binary pattern"}}) {
        RunResult r;
        // Drive 7 does not exist, yet no row reports it: the pattern is judged before the targets
        // are looked at.
        Json ctrl = qvJson({"/c0/v1,7", "start", "erase", "type=simple", c.pattern}, &r);
        EXPECT_EQ(r.exitCode, 255) << c.pattern << r.out;
        EXPECT_EQ(description(ctrl), c.message);
        EXPECT_FALSE(ctrl["Command Status"].contains("Detailed Status")) << ctrl.dump();
        EXPECT_TRUE(eraseOp().is_null());
    }
}

TEST_F(VdErase, TheOperationKeepsTypeAndPatterns)
{
    RunResult r;
    // The mixed case shows that the type is matched without regard to case. The pattern 10000001
    // is binary for 0x81, and patternB, not given, is kept as 0x55.
    Json ctrl = qvJson({"/c0/v1", "start", "erase", "type=NorMal", "patternA=10000001"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Start ERASE operation success");
    Json op = eraseOp();
    EXPECT_EQ(op["eraseType"], 1);
    EXPECT_EQ(op["patternA"], 0x81);
    EXPECT_EQ(op["patternB"], 0x55);
    EXPECT_EQ(op["deleteVd"], false);

    // All zeros go as the default, as no pattern does.
    ASSERT_TRUE(sim({"init"}));
    ctrl = qvJson({"/c0/v1", "start", "erase", "type=simple", "patternA=00000000"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(eraseOp()["patternA"], 0xAA);

    ctrl = qvJson({"/c0/v1", "stop", "erase"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(eraseOp().is_null());
}

TEST_F(VdErase, DeleteVdRemovesTheDriveWhenTheEraseIsDone)
{
    RunResult r;
    qvJson({"/c0/v1", "start", "erase", "type=simple", "deletevd"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Both drives are still there right after the start, since deletevd takes effect only when the
    // erase has finished. The simulated clock is then moved 30 days ahead to let it end.
    EXPECT_EQ(model()["virtualDrives"].size(), 2u);
    ASSERT_TRUE(sim({"clock", "advance", "30d"}));
    Json ctrl = qvJson({"/c0/vall", "show"}, &r);
    EXPECT_EQ(ctrl["Response Data"]["Virtual Drives"].size(), 1u) << ctrl.dump();
}

TEST_F(VdErase, RefusalsPerDriveAndForTheController)
{
    // Only type 0 is left on offer. Normal is kept as eraseType 1, as the test above shows, so
    // this drive refuses it with a row and exit code 1.
    ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/eraseTypes", "[0]", "--new"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "start", "erase", "type=normal"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":1,"Operation":"ERASE","Status":"Failed","ErrType":"CLI",
                                          "ErrCd":255,"ErrMsg":"Erase type is not supported"}])"));

    // Without the capability the whole command is refused in the description, with exit code 255
    // instead of a row.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportLDSecureErase", "0"}));
    ctrl = qvJson({"/c0/v1", "start", "erase", "type=simple"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "VD Erase is not supported");
    EXPECT_TRUE(eraseOp().is_null());
}

TEST_F(VdErase, FirmwareRefusalsCarryTheFirmwaresText)
{
    // The status 4 comes back as ErrCd, and the pair 12,0 fills the error and sub error code of
    // the message. ErrType is DCMD here, where refusals made by the program itself say CLI.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x03050100", "--fw-status", "4", "--ext",
                     "12,0"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "start", "cc", "force"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":1,"Operation":"CC","Status":"Failed","ErrType":"DCMD","ErrCd":4,
        "ErrMsg":"The requested operation cannot be completed because of a firmware error 12 and sub error code 0"}])"));

    // A failed progress read: the row, and no progress entry.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x03080100", "--fw-status", "255"}));
    ctrl = qvJson({"/c0/v1", "show", "cc"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");
    // No extended pair is injected this time, so the text names just the status. The trailing
    // space is part of the expected string.
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "Failed with dcmd status 255 ");
    EXPECT_FALSE(ctrl.contains("Response Data") && ctrl["Response Data"].contains("VD Operation Status"));
}

}  // namespace
