// Drive-group security end to end: one make-secure request per group, the
// rows of groups that do not exist, the controller without drive security.
#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;

class DgSecurity : public e2e::JsonCommandTest {
protected:
    void selfEncrypting(std::initializer_list<const char*> drives)
    {
        for (const char* d : drives)
            ASSERT_TRUE(sim({"set", std::string("c0/drives/") + d + "/sed", "opal", "--new"}));
    }
};

// Without the controller's lock key the firmware secures nothing and says
// why; with it the group's virtual drive and its drives are secured, the
// drives under the controller's key id.
TEST_F(DgSecurity, SecuresTheGroupsFirstVirtualDrive)
{
    selfEncrypting({"2", "3", "4"});
    RunResult r;
    Json ctrl = qvJson({"/c0/d1", "set", "security=on"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"DG":1,"Property":"Security","Value":"On","Status":"Failed",
        "ErrType":"DCMD","ErrCd":130,
        "ErrMsg":"The requested operation cannot be completed because the Security key is not present."}])"));
    EXPECT_FALSE(model()["virtualDrives"][1].value("secured", false));
    EXPECT_FALSE(model("c0/e252/s2").value("securityEnabled", false));

    ctrl = qvJson({"/c0", "set", "security", "securitykey=Abcdef1+", "keyid=k1"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ctrl = qvJson({"/c0/d1", "set", "security=on"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Set Security succeeded.");
    EXPECT_EQ(model()["virtualDrives"][1]["secured"], true);
    EXPECT_FALSE(model()["virtualDrives"][0].value("secured", false));
    const RunResult vd = runQv({"/c0/v1", "show", "all"});
    EXPECT_NE(vd.out.find("Secured = Yes"), std::string::npos) << vd.out;
    for (const char* slot : {"2", "3", "4"}) {
        const RunResult pd = runQv({std::string("/c0/e252/s") + slot, "show", "all"});
        EXPECT_NE(pd.out.find("Secured = Yes"), std::string::npos) << slot << pd.out;
        EXPECT_EQ(model(std::string("c0/e252/s") + slot)["keyId"], "k1") << slot;
    }
    // A drive of another group stays as it was.
    EXPECT_FALSE(model("c0/e252/s0").value("securityEnabled", false));

    ctrl = qvJson({"/c0/d1,5", "set", "security=on"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"DG":1,"Property":"Security","Value":"On","Status":"Success",
                                          "ErrType":"-","ErrCd":"-","ErrMsg":"-"},
                                         {"DG":5,"Property":"Security","Value":"On","Status":"Failed",
                                          "ErrType":"CLI","ErrCd":255,"ErrMsg":"Not found"}])"));
    EXPECT_EQ(description(ctrl), "Some of the mentioned Drive Groups does not support specified property.");
}

TEST_F(DgSecurity, RefusalsOfTheFirmwareAndOfTheController)
{
    // No lock key (and drive group 0 is not on self-encrypting drives): the
    // firmware refuses.
    RunResult r;
    Json ctrl = qvJson({"/c0/dall", "set", "security=on"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 2u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");
    EXPECT_NE(rows(ctrl)[0]["ErrType"], "CLI");

    // A refusal injected on the make-secure request: the firmware's row.
    selfEncrypting({"2", "3", "4"});
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x030C0000", "--fw-status", "4", "--ext",
                     "12,0"}));
    ctrl = qvJson({"/c0/d1", "set", "security=on"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["ErrCd"], 4);
    EXPECT_EQ(rows(ctrl)[0]["ErrType"], "DCMD");
    EXPECT_FALSE(model()["virtualDrives"][1].value("secured", false));

    // Without drive security the first existing group ends the command;
    // a group named before it keeps its row.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportLockmer", "0"}));
    ctrl = qvJson({"/c0/d7,1", "set", "security=on"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Controller does not support Security.");
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["DG"], 7);
}

}  // namespace
