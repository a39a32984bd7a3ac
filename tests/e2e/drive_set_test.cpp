// The drive set command end to end: state changes by the simulator's state
// table, a member going offline degrading its virtual drive and handing its
// row to a spare, the capability checks, the host-OS check of uconf, host
// drives on a controller without host drives, and the SMART switch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class DriveSet : public e2e::JsonCommandTest {
protected:
};

TEST_F(DriveSet, JbodThenUconfOfADriveHoldingAnOperatingSystemNeedsForce)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "set", "jbod"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Set PD JBOD Succeeded.");
    EXPECT_EQ(model("c0/e252/s6")["state"], "jbod");

    ASSERT_TRUE(sim({"set", "c0/e252/s6/bootImage", "mbr", "--new"}));
    c = qvJson({"/c0/e252/s6", "set", "uconf"}, &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Its a JBOD PD with OS/FS! Use 'force' option to confirm.");
    EXPECT_EQ(rows(c)[0]["ErrType"], "CLI");
    EXPECT_EQ(model("c0/e252/s6")["state"], "jbod");

    c = qvJson({"/c0/e252/s6", "set", "uconf", "force"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Set PD Unconfigured Succeeded.");
    EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");
}

TEST_F(DriveSet, OfflineMemberDegradesItsVirtualDriveAndItsSpareRebuilds)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0", "set", "offline"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Set PD Offline Succeeded.");
    EXPECT_EQ(model("c0/v0")["state"], "degraded");
    // The global spare took the row and rebuilds it on the clock; the
    // member has left the array.
    EXPECT_EQ(model("c0/e252/s5")["state"], "rebuild");
    EXPECT_EQ(model("c0/e252/s0")["state"], "ugood");
    EXPECT_EQ(model("c0/arrays/0/drives"), Json::array({5, 1}));
    ASSERT_TRUE(sim({"clock", "advance", "6h"}));
    qvJson({"/c0/e252/s5", "show"});
    EXPECT_EQ(model("c0/e252/s5")["state"], "online");
    EXPECT_EQ(model("c0/e252/s0")["state"], "ugood");
    EXPECT_EQ(model("c0/v0")["state"], "optimal");
}

TEST_F(DriveSet, InvalidTransitionsAreRefusedByTheFirmware)
{
    int rc = -1;
    // An unconfigured drive is no member: it cannot go offline.
    Json c = qvJson({"/c0/e252/s6,7", "set", "offline"}, &rc);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(description(c), "Set PD Offline Failed.");
    ASSERT_EQ(rows(c).size(), 2u);
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    EXPECT_NE(rows(c)[0]["ErrMsg"], "");
    EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");
}

TEST_F(DriveSet, MissingCapabilitiesEndTheCommand)
{
    struct Case {
        const char* capability;
        Words words;
        const char* text;
    } cases[] = {
        {"supportForceOnline", {"/c0/e252/s0", "set", "online", "force"},
         "Controller does not support forcing a PD online."},
        {"supportMakeOffline", {"/c0/e252/s0", "set", "offline"}, "Controller does not support setting a PD offline."},
        {"supportMakeFailed", {"/c0/e252/s0", "set", "failed"}, "Controller does not support setting a PD failed."},
        {"supportMarkMissing", {"/c0/e252/s0", "set", "missing"}, "Marking a PD as missing is not supported"},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(sim({"set", std::string("c0/capabilityProfile/") + k.capability, "0", "--new"}));
        int rc = -1;
        Json c = qvJson(k.words, &rc);
        EXPECT_EQ(rc, 255) << k.capability;
        EXPECT_EQ(description(c), k.text) << k.capability;
    }
    EXPECT_EQ(model("c0/e252/s0")["state"], "online");
    // Online without force is still sent (and the firmware answers).
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0", "set", "online"}, &rc);
    EXPECT_EQ(description(c), "Set PD Online Succeeded.") << c.dump();
}

TEST_F(DriveSet, JbodOnAControllerWithoutHostDrivesSendsNothing)
{
    ASSERT_TRUE(sim({"set", "c0/limits/maxHostDrives", "0"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "set", "jbod"}, &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrType"], "CLI");
    EXPECT_EQ(rows(c)[0]["ErrCd"], 255);
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Un-supported command.");
    EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");
}

TEST_F(DriveSet, SmartSwitchByInterface)
{
    int rc = -1;
    // SAS, already on: nothing is sent.
    Json c = qvJson({"/c0/e252/s0", "set", "smartstate=on"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Set Drive Smart State on PD Succeeded.");
    EXPECT_FALSE(model("c0/e252/s0").contains("modeSelects"));
    // SAS off, then on: DEXCPT and EWASC alone change.
    ASSERT_TRUE(sim({"set", "c0/e252/s1/iecOtherFlags", "4", "--new"}));
    qvJson({"/c0/e252/s1", "set", "smartstate=off"}, &rc);
    EXPECT_EQ(rc, 0);
    Json d = model("c0/e252/s1");
    EXPECT_EQ(d["smartEnabled"], false);
    EXPECT_EQ(d["iecOtherFlags"], 4);
    EXPECT_EQ(d["modeSelects"], 1);
    // SATA: SMART DISABLE OPERATIONS.
    qvJson({"/c0/e252/s6", "set", "smartstate=off"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(model("c0/e252/s6")["smartEnabled"], false);
    // NVMe: not supported.
    c = qvJson({"/c0/e252/s10", "set", "smartstate=on"}, &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows(c).size(), 1u);
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Set Smart State operation on PD not supported");
}

TEST_F(DriveSet, SmartSwitchOnADriveWithoutBlockDescriptorKeepsItsPage)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s1/modeBlockDescriptor", "false", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s1/iecOtherFlags", "4", "--new"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s1", "set", "smartstate=off"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    Json d = model("c0/e252/s1");
    EXPECT_EQ(d["smartEnabled"], false);
    EXPECT_EQ(d["iecOtherFlags"], 4);
}

TEST_F(DriveSet, AFailedSmartReadSendsNothing)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x1A", "--pid", "1", "--sense", "700005000000000a000000002400000000", "--always"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s1", "set", "smartstate=off"}, &rc);
    EXPECT_NE(rc, 0);
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    EXPECT_EQ(rows(c)[0]["ErrType"], "SCSI");
    EXPECT_FALSE(model("c0/e252/s1").contains("modeSelects"));
}

} // namespace
