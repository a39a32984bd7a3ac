// Firmware refusals about a drive end to end: the firmware names the drive
// by its persistent id, and the tool shows it by enclosure and slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using namespace e2e;

class DriveRefusalTexts : public JsonCommandTest {};

TEST_F(DriveRefusalTexts, TheRefusedDriveIsShownByEnclosureAndSlot)
{
    struct Case {
        Words fault;  // a qvsim fault that makes the refusal, or none
        Words command;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        // A refusal the firmware gives (status 11) naming drive 7.
        {{"fault", "add", "--point", "opcode", "--value", "0x02030100", "--fw-status", "11", "--ext",
          "0x00000000,0x00000007", "--always"},
         {"/c0/e252/s7", "set", "jbod"},
         11,
         "The requested command is not supported for the PD.  Enclosure Persistent Id:252, Slot Number:7"},
        // The firmware's own refusal of a drive that is no self-encrypting
        // drive names that drive.
        {{}, {"/c0/e252/s3", "start", "erase", "type=reprovision", "force"}, 11,
         "The requested command is not supported for the PD.  Enclosure Persistent Id:252, Slot Number:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(sim({"init"}));
        if (!c.fault.empty()) {
            ASSERT_TRUE(sim(c.fault));
        }
        RunResult text = qv(c.command);
        EXPECT_EQ(text.exitCode, c.exitCode);
        EXPECT_NE(text.out.find(" Failed DCMD      0xB " + c.message + " \n"), std::string::npos) << text.out;
        int rc = -1;
        Json j = qvJson(c.command, &rc);
        EXPECT_EQ(rc, c.exitCode);
        ASSERT_TRUE(hasRows(j)) << j.dump();
        EXPECT_EQ(rows(j)[0]["ErrMsg"], c.message) << j.dump();
    }
}

}  // namespace
