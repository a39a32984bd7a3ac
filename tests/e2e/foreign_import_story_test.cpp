// What an import of foreign configurations logs and leaves, through the
// tool: the drives in their states, each spare created, each virtual drive
// in the state it arrives in (no alarm for one that did not exist yet), and
// a group that was secured on its old system secured again under the
// controller's own key, or refused where the controller cannot secure it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_array_views.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class ForeignImportStory : public e2e::ArrayViewTest {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"})); }
    static Json data(const Json& c) { return c["Response Data"]; }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// The keyless import takes the unlocked mirror and its spare and answers
// as a partial import (the locked group stays foreign: the command fails
// while its row says the import succeeded); the keyed one takes the locked
// stripe, re-keyed to the controller's key, and answers success.
TEST_F(ForeignImportStory, AnImportLogsWhatArrivesAndResecuresALockedGroup)
{
    int rc = -1;
    Json c = qvJson({"/c0/fall", "import"}, &rc);
    EXPECT_EQ(rc, 255) << c.dump();
    EXPECT_EQ(description(c), "Operation on foreign configuration failed");
    EXPECT_EQ(data(c), Json::parse(R"({"Foreign Import status":[{"Prop":"Foreign Import",
        "Description":"Foreign import successful"}],"Total remaining foreign PDs":2})"));
    std::string ev = expectEvents(6, {
                                         "State change on PD 00(e0xfc/s0) from Unconfigured Good to Online",
                                         "State change on PD 01(e0xfc/s1) from Unconfigured Good to Online",
                                         "State change on PD 04(e0xfc/s4) from Unconfigured Good to Hot Spare",
                                         "Hot spare created on PD 04(e0xfc/s4) (global)",
                                         "VD 00/0 is now OPTIMAL",
                                         "Foreign configuration imported: 3 drive(s)",
                                     });
    EXPECT_TRUE(has(ev, "Class: Informational\nLocale: 1\nEvent Description: VD 00/0 is now OPTIMAL\nEvent Data:\n"
                        "===========\nTarget Id: 0\nPrevious state: 0\nNew state: 3\n"))
        << ev;
    EXPECT_EQ(vdState(0), "Optl");
    EXPECT_EQ(driveRow("252:4"), "GHS Good");

    c = qvJson({"/c0/fall", "import", "securitykey=Abc123Secret"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(data(c), Json::parse(R"({"Foreign Import status":[{"Prop":"Foreign Import",
        "Description":"PD are unlocked. Foreign import successful"}],"Total remaining foreign PDs":0})"));
    ev = expectEvents(11, {
                              "Foreign configuration imported: 3 drive(s)",
                              "State change on PD 02(e0xfc/s2) from Unconfigured Good to Online",
                              "State change on PD 03(e0xfc/s3) from Unconfigured Good to Online",
                              "VD 01/1 is now OPTIMAL",
                              "Drive group 1 secured",
                              "Foreign configuration imported: 2 drive(s)",
                          });
    // No virtual drive that was not there yet is ever degraded or offline.
    EXPECT_FALSE(has(ev, "DEGRADED")) << ev;
    EXPECT_FALSE(has(ev, "OFFLINE")) << ev;

    // The stripe is secured under the controller's key, its drives are
    // self-encrypting ones, and the controller holds that key.
    EXPECT_EQ(vdState(1), "Optl");
    const RunResult vd = runQv({"/c0/v1", "show", "all"});
    EXPECT_TRUE(has(vd.out, "Secured = Yes")) << vd.out;
    for (const char* slot : {"2", "3"}) {
        const RunResult pd = runQv({std::string("/c0/e252/s") + slot, "show", "all"});
        EXPECT_TRUE(has(pd.out, "Secured = Yes")) << slot << pd.out;
        EXPECT_EQ(model(std::string("c0/e252/s") + slot)["keyId"], "QVK-LOCAL") << slot;
    }
    Json list = qvJson({"/c0/eall/sall", "show"});
    for (const Json& d : list["Response Data"]["Drive Information"])
        if (d["EID:Slt"] == "252:2" || d["EID:Slt"] == "252:3")
            EXPECT_EQ(d["SED_Type"], "Enterprise") << d.dump();
    const RunResult ctrl = runQv({"/c0", "show", "all"});
    EXPECT_TRUE(has(ctrl.out, "Security Key Assigned = Yes")) << ctrl.out;
}

// A controller without a lock key cannot secure the locked group: the
// import that would take it is refused as securing a group without the key
// is (status 130), and nothing is imported.
TEST_F(ForeignImportStory, WithoutTheControllersKeyALockedGroupIsNotImported)
{
    ASSERT_TRUE(sim({"set", "c0/lockKey/binding", "0"}));
    int rc = -1;
    Json c = qvJson({"/c0/fall", "import", "securitykey=Abc123Secret"}, &rc);
    EXPECT_EQ(rc, 255) << c.dump();
    const Json row = data(c)["Foreign Import status"][0];
    EXPECT_EQ(row["ErrCd"], 130) << c.dump();
    EXPECT_EQ(row["ErrMsg"],
              "Drives Unlocked. The requested operation cannot be completed because the Security key is not present.");
    EXPECT_TRUE(model("c0")["virtualDrives"].empty());
    EXPECT_EQ(model("c0")["foreignConfigs"].size(), 2u);
    EXPECT_EQ(driveRow("252:0"), "UConf Good");
}

}  // namespace
