// The NVMe drive reconfiguration command end to end (fixture "unusable",
// NVMe drive 252:10): the three tables and the legend of the show, the
// option checks of the start, the request the drive receives and its
// completion on the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

// Tests of the reconfiguration commands on the one NVMe drive. They check the tool's reply, the
// firmware requests it sent (fwRequests and fwCount) and the operation the simulator then runs.
// Opcode 0x02120100 reads the information and 0x02120200 starts the change.
class DriveReconfig : public e2e::JsonCommandTest {
protected:
    // A failure here keeps the test body from running on the wrong system. A test that resets the
    // simulator itself has to name the same fixture again.
    void SetUp() override { ASSERT_TRUE(sim({"init", "--fixture", "unusable"})); }

    // The format change running on drive pid 6, or null.
    Json reconfigOp()
    {
        // value() returns a copy, so the loop stays valid although the object from model() is gone
        // by then. The keys are read without defaults, so a listed operation must have a kind, and
        // a reconfigure one also a target.
        for (const Json& op : model().value("operations", Json::array()))
            if (op["kind"] == "reconfigure" && op["target"]["pid"] == 6)
                return op;
        return Json();
    }
};

TEST_F(DriveReconfig, ShowGivesTheThreeTablesAndTheLegend)
{
    int rc = -1;
    const Json c = qvJson({"/c0/e252/s10", "show", "reconfiginfo", "type=raid"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Show PD Reconfig Status Succeeded.");
    const Json& d = c["Response Data"];
    ASSERT_EQ(d["Reconfiguration Information"].size(), 1u) << d.dump();
    EXPECT_EQ(d["Reconfiguration Information"][0]["EID:Slt"], "252:10");
    // The drive's id is 6 although it sits in slot 10. That id is what the requests carry and what
    // reconfigOp looks for.
    EXPECT_EQ(d["Reconfiguration Information"][0]["PID"], 6);
    EXPECT_FALSE(d["Drive Current Format information"].empty());
    EXPECT_FALSE(d["Supported Reconfiguration Format Information"].empty());
    EXPECT_FALSE(d.contains("Legacy Message"));  // text only
    // Exactly one request is sent. Its mailbox starts with the drive id, 06, and shows no view
    // byte for type=raid.
    EXPECT_EQ(fwRequests("0x02120100"), std::vector<std::string>{"c0 fw 0x02120100 mbox 06 bufs -0,R32,R1024,R1024,R32"});

    const e2e::RunResult t = qv({"/c0/e252/s10", "show", "reconfiginfo", "type=raid"});
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_NE(t.out.find("MaxSupNS-Maximum Supported Namespaces|UnfrmFmtReq-Uniform Format Required"),
              std::string::npos)
        << t.out;
}

TEST_F(DriveReconfig, JbodAsksForTheHostDriveViewTheControllerHas)
{
    struct Case {
        const char* maxAdvHost;
        const char* maxHost;
        const char* mbox;
    };
    // Advanced host (1) before host (2); without either the RAID view (0).
    const Case cases[] = {{"8", "8", "060001"}, {"0", "8", "060002"}, {"0", "0", "06"}};
    // Both limits are set in every pass, so no case depends on the one before it. In the mailbox
    // 060001, 06 is the drive id and the last byte is the view, 1; view 0 shows as plain 06.
    for (const Case& k : cases) {
        ASSERT_TRUE(sim({"set", "c0/capabilityProfile/maxAdvHostPDs", k.maxAdvHost, "--new"}));
        ASSERT_TRUE(sim({"set", "c0/capabilityProfile/maxHostPDs", k.maxHost, "--new"}));
        int rc = -1;
        qvJson({"/c0/e252/s10", "show", "reconfiginfo", "type=jbod"}, &rc);
        EXPECT_EQ(rc, 0) << k.mbox;
        const std::vector<std::string> sent = fwRequests("0x02120100");
        ASSERT_EQ(sent.size(), 1u);
        // Cut before the buffer list, which the first test already compares in full; only the
        // mailbox matters here.
        EXPECT_EQ(sent[0].substr(0, sent[0].find(" bufs")), std::string("c0 fw 0x02120100 mbox ") + k.mbox);
    }
}

// One drive without the information must not cost the other its table: the overall status is a
// failure, while the rows tell which drive failed.
TEST_F(DriveReconfig, AFailingDriveKeepsTheOthersTablesAndTheLegend)
{
    // 252:3 is a SAS drive, which has no reconfiguration information.
    int rc = -1;
    const Json c = qvJson({"/c0/e252/s3,10", "show", "reconfiginfo", "type=raid"}, &rc);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(status(c), "Failure");
    EXPECT_EQ(c["Response Data"]["Reconfiguration Information"].size(), 1u);
    ASSERT_EQ(rows(c).size(), 2u) << c.dump();
    EXPECT_EQ(rows(c)[0]["EID:Slt"], "252:3");
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    EXPECT_EQ(rows(c)[1]["Status"], "Success");
}

TEST_F(DriveReconfig, OptionsAreCheckedBeforeAnythingIsSent)
{
    struct Case {
        Words options;
        const char* description;
    };
    // 257 is 0x101, whose low byte is 1, so cutting it to a byte would silently ask for type 1.
    const Case cases[] = {
        {{"ns=1", "option=2"}, "Unsupported blocksize option"},
        // A type above a byte would reach the drive as another type.
        {{"ns=1", "option=1", "metadatatype=257"}, "Unsupported metadata type option"},
    };
    for (const Case& k : cases) {
        Words w = {"/c0/e252/s10", "start", "reconfig"};
        w.insert(w.end(), k.options.begin(), k.options.end());
        int rc = -1;
        const Json c = qvJson(w, &rc);
        EXPECT_EQ(rc, 255) << k.description;
        EXPECT_EQ(description(c), k.description);
        // The refusal must come from the tool itself, with no start request sent.
        EXPECT_EQ(fwCount("0x02120200"), 0) << k.description;
    }
}

TEST_F(DriveReconfig, AMetadataTypeOfOneByteGoesToTheDriveWhichJudgesIt)
{
    // The drive takes types 1 to 4; 0 and 7 are sent as typed and refused by
    // the drive, whose refusal is the drive's row.
    for (const char* type : {"metadatatype=7", "metadatatype=0"}) {
        // Reset for each type, so that the second one is judged by a drive the first did not
        // touch.
        ASSERT_TRUE(sim({"init", "--fixture", "unusable"}));
        int rc = -1;
        const Json c = qvJson({"/c0/e252/s10", "start", "reconfig", "ns=1", "option=1", type}, &rc);
        EXPECT_NE(rc, 0) << type;
        // Sent once: the tool checks only that the type fits a byte and leaves the rest to the
        // drive.
        EXPECT_EQ(fwCount("0x02120200"), 1) << type;
        EXPECT_EQ(description(c), "Start PD Reconfig Failed.") << c.dump();
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["Status"], "Failed");
        EXPECT_FALSE(reconfigOp().is_object()) << type;
    }
}

TEST_F(DriveReconfig, StartSendsTheFormatAndTheNamespaceTakesItWhenDone)
{
    struct Case {
        Words options;
        int configuration;
        int metadataType;
    };
    // The option typed is not the value sent: option 1 goes out as configuration 4 and option 0 as
    // configuration 1. Without a metadatatype the type sent is 1.
    const Case cases[] = {
        {{"ns=1", "option=1"}, 4, 1},
        {{"ns=1", "option=0", "metadatatype=3"}, 1, 3},
    };
    // There is no reset between the cases, so the second start has to replace the first:
    // reconfigOp returns the first match, which must then show 1 and 3 and no longer 4 and 1.
    for (const Case& k : cases) {
        Words w = {"/c0/e252/s10", "start", "reconfig"};
        w.insert(w.end(), k.options.begin(), k.options.end());
        int rc = -1;
        const Json c = qvJson(w, &rc);
        EXPECT_EQ(rc, 0) << c.dump();
        EXPECT_EQ(description(c), "Start PD Reconfig Succeeded.");
        const Json op = reconfigOp();
        // Stops before the fields are read, as indexing a const null value throws.
        ASSERT_TRUE(op.is_object()) << model().dump();
        EXPECT_EQ(op["request"]["ns"], 1);
        EXPECT_EQ(op["request"]["configuration"], k.configuration);
        EXPECT_EQ(op["request"]["metadataType"], k.metadataType);
    }
    // The progress show names the operation; when done the format shows.
    const e2e::RunResult p = qv({"/c0/e252/s10", "show", "reconfig"});
    EXPECT_EQ(p.exitCode, 0) << p.out;
    EXPECT_NE(p.out.find("In Progress"), std::string::npos) << p.out;
    ASSERT_TRUE(sim({"clock", "advance", "10m"}));
    int rc = -1;
    // Also the command that lets the simulator settle the finished change, so the checks on the
    // operation and the format come after it.
    const Json c = qvJson({"/c0/e252/s10", "show", "reconfiginfo", "type=raid"}, &rc);
    EXPECT_TRUE(reconfigOp().is_null());
    const Json& cur = c["Response Data"]["Drive Current Format information"][0];
    EXPECT_EQ(cur["NSID"], 1);
    // The format of the last case: the metadata type 3 sent there is listed as PIType-2.
    EXPECT_EQ(cur["MetaDataType"], "PIType-2");
}

TEST_F(DriveReconfig, CapabilityAndFailingStatuses)
{
    // Makes the start request fail with status 1 and an extended code of 256. The low byte of 256
    // is zero, so an exit code taken from it alone would look like success; 255 is expected
    // instead.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x02120200", "--fw-status", "1", "--ext",
                     "256,0"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s10", "start", "reconfig", "ns=1", "option=0"}, &rc);
    // No low bits, still a failure.
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Start PD Reconfig Failed.");

    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportNVMeReconfigure", "0"}));
    c = qvJson({"/c0/e252/s10", "show", "reconfiginfo", "type=raid"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "NVMe Drive Reconfigure feature is not supported.");
    // Refused before the information is read. The fault added above plays no part, since it is
    // tied to the opcode of the start request.
    EXPECT_EQ(fwCount("0x02120100"), 0);
}

}  // namespace
