// Power-on hours of a drive (default system, SAS drive 0): the self-test,
// its sense polling, the self-test results page and each failure text.
#include <memory>
#include <string>

#include "ctrldm/ctrldm_support.h"
#include "datamgr/drive_health_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"

using namespace ctrldm;
using drivehealth::setDriveField;

namespace {

// Runs PdDataZfi::getPDPowerOnHours against a simulated drive and checks its status, hours,
// message text and the time it spends waiting. A test first shapes the drive model with
// setDriveField or a fault rule, then calls poh(), which builds a fresh store for the same drive.
// Waiting goes through a pause hook that merely counts, so polls that would take minutes finish at
// once. The counters and the hook are shared by the tests, so SetUp clears and installs them and
// TearDown takes the hook out again.
unsigned gPauses = 0;
unsigned gPausedSeconds = 0;
// Adds up the requested seconds without sleeping, so a test can check both the number of pauses
// and their total length.
void countingPause(unsigned seconds)
{
    ++gPauses;
    gPausedSeconds += seconds;
}

class DrivePoh : public CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        // A fatal failure inside the base SetUp leaves that function but not this one, hence the
        // check before the fixture is started.
        if (HasFatalFailure())
            return;
        gPauses = gPausedSeconds = 0;
        PdDataZfi::setDelayPause(&countingPause);
        startFixture("default", faults());
        // 0x1234 is 4660 in decimal, the figure that the self-test case expects back.
        setDriveField(0, "powerOnHours", 0x1234);
    }
    void TearDown() override
    {
        // The hook is static and would otherwise still be the counting function when a later test
        // runs.
        PdDataZfi::setDelayPause(nullptr);
        CtrlDmTest::TearDown();
    }
    virtual std::vector<qvsim::Json> faults() { return {}; }
    // With ignore set, the hours come from the existing self-test log and no self-test is started;
    // without it, a self-test runs first and is polled.
    int poh(U64* hours, std::string* msg, bool ignore)
    {
        PdDataZfi pd(ctrl(), new PdIdZfi(0, 0, 0, 252));
        return pd.getPDPowerOnHours(hours, *msg, ignore);
    }
};

TEST_F(DrivePoh, ASelfTestPolledTwiceGivesTheHoursOfItsEntry)
{
    // Two unfinished polls must cost two pauses of 6 seconds together.
    setDriveField(0, "selfTestPolls", 2);
    U64 hours = 0;
    std::string msg;
    ASSERT_EQ(poh(&hours, &msg, false), 0) << msg;
    EXPECT_EQ(hours, 4660u);
    EXPECT_EQ(gPauses, 2u);
    EXPECT_EQ(gPausedSeconds, 6u);
    EXPECT_TRUE(msg.empty());
}

TEST_F(DrivePoh, WithoutTheSelfTestTheNewestEntryCounts)
{
    struct Case {
        const char* name;
        qvsim::Json log;
        int status;
        U64 hours;
        const char* msg;
    };
    // Zero hours count as a real reading when the entry's result is 0, but not when it is 3. With
    // two entries the first one wins: 256 is expected, not 7.
    const Case cases[] = {
        {"no entry", qvsim::Json::array(), -1, 0,
         "Unable to retrieve accumulated power on hours from the [STR_PD_OBJ]"},
        {"0 hours after a short background test", {{{"code", 1}, {"result", 0}, {"hours", 0}}}, 0, 0, ""},
        {"0 hours after a failed test", {{{"code", 1}, {"result", 3}, {"hours", 0}}}, -1, 0,
         "Unable to retrieve accumulated power on hours from the [STR_PD_OBJ]"},
        {"bytes 01 00", {{{"code", 2}, {"result", 0}, {"hours", 256}}, {{"code", 1}, {"hours", 7}}}, 0, 256, ""},
        {"bytes 00 05", {{{"code", 1}, {"result", 0}, {"hours", 5}}}, 0, 5, ""},
    };
    for (const Case& c : cases) {
        setDriveField(0, "selfTestLog", c.log);
        // A start value of 99 shows that a reading of 0 was really written and not just left over.
        U64 hours = 99;
        std::string msg;
        EXPECT_EQ(poh(&hours, &msg, true), c.status) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(hours, c.hours) << c.name;
        }
        EXPECT_EQ(msg, c.msg) << c.name;
    }
    EXPECT_EQ(gPauses, 0u);
    EXPECT_FALSE(drivehealth::driveModel(0).contains("selfTest")) << "no self-test was started";
}

TEST_F(DrivePoh, FailureTexts)
{
    struct Case {
        const char* name;
        const char* key;
        qvsim::Json value;
        const char* msg;
    };
    const Case cases[] = {
        {"no self-test results page", "unsupportedLogPages", {16}, "Unsupported [STR_PD_OBJ] option"},
        {"a stopped drive", "powerState", "stopped",
         "Drive is in a low-power state. The operation requires the drive to be in an active power state to run. "
         "Spin up the drive and retry the command.(Key/ASC/ASCQ:0x2/0x4/0x1)"},
        {"a self-test that never ends", "selfTestPolls", 100000, "Self test failed on the [STR_PD_OBJ]"},
    };
    for (const Case& c : cases) {
        // Starting over for each case keeps the field set by the previous one, such as the stopped
        // power state, from leaking into the next.
        stop();
        startFixture("default");
        // The in-process host's pauses leave the simulated clock as it is:
        // the drive's short self-test takes no time.
        setDriveField(0, "shortSelfTestSeconds", 0);
        setDriveField(0, c.key, c.value);
        // Cleared per case, so after the loop the sum belongs to the last case alone. The endless
        // self-test must therefore stay last in the table.
        gPausedSeconds = 0;
        // The caller's value has to survive a failure, so 77 must still be there afterwards.
        U64 hours = 77;
        std::string msg;
        EXPECT_EQ(poh(&hours, &msg, false), -1) << c.name;
        EXPECT_EQ(hours, 77u) << c.name;
        EXPECT_EQ(msg, c.msg) << c.name;
    }
    // The endless self-test is given up after about ten minutes of waiting.
    EXPECT_GE(gPausedSeconds, 540u);
    // The window is 600 seconds plus or minus 60. At the 3 seconds a pause averages in the
    // two-poll test, that is about 200 pauses.
    EXPECT_LE(gPausedSeconds, 660u);
}

TEST_F(DrivePoh, FailedDriveCommands)
{
    struct Case {
        const char* name;
        U32 opcode;
        const char* msg;
    };
    const Case cases[] = {
        {"SEND DIAGNOSTIC", 0x1D, "Self test failed on the [STR_PD_OBJ]"},
        {"the first REQUEST SENSE", 0x03, "Unable to retrieve the sense data from the [STR_PD_OBJ]"},
        {"the supported log pages", 0x4D, "Unsupported [STR_PD_OBJ] option"},
    };
    for (const Case& c : cases) {
        stop();
        // The rule hits a single opcode on drive 0 and answers it with sense data, so the commands
        // sent before it still succeed and the failure falls on the intended step.
        startFixture("default", {qvsim::Json{{"match", {{"point", "drive"}, {"value", c.opcode}, {"pid", 0}}},
                                             {"action", {{"sense", "70000400000000000a00000044000000"}}}}});
        setDriveField(0, "shortSelfTestSeconds", 0);
        U64 hours = 77;
        std::string msg;
        EXPECT_NE(poh(&hours, &msg, false), 0) << c.name;
        EXPECT_EQ(hours, 77u) << c.name;
        EXPECT_EQ(msg, c.msg) << c.name;
    }
}

TEST(DrivePohBytes, BigEndianHours)
{
    // The hours are the two bytes at the given offset, high byte first: 0x12 * 256 + 0x34 = 4660.
    // The 0x20 at index 8 lies outside them and must not count.
    U8 page[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0x12, 0x34};
    EXPECT_EQ(PdDataZfi::extractPOHFromInquiryData(page, 10), 4660u);
    // Bytes 01 00 give 256; read in the wrong order they would give 1.
    page[10] = 1;
    page[11] = 0;
    EXPECT_EQ(PdDataZfi::extractPOHFromInquiryData(page, 10), 256u);
}

}  // namespace
