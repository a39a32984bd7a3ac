// Auto-configuration end to end: the show on RAID and HBA controllers, the
// primary, secondary and factory settings, and the immediate run with its
// configured and failed drives.
#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;

// Each test runs the tool through qvJson or runQv and checks the answer from several sides: the
// exit code, the description or the rows of the answer, and often the simulator's model, which
// shows whether a setting or a drive really changed. Within one test the steps share one simulator
// state, so a later step sees what the earlier ones left behind, and their order matters.
class AutoConfig : public e2e::JsonCommandTest {
protected:
    static Json results(const Json& ctrl) { return e2e::listAt(ctrl, {"Response Data", "Set Auto-configure behavior"}); }
};

TEST_F(AutoConfig, ShowOnBothPersonalities)
{
    for (const char* c : {"/c0", "/c1"}) {
        RunResult r;
        Json ctrl = qvJson({c, "show", "autoconfig"}, &r);
        EXPECT_EQ(r.exitCode, 0) << c << r.out;
        EXPECT_FALSE(ctrl["Response Data"]["Auto-config Information"].empty()) << c << ctrl.dump();
    }
    RunResult text = runQv({"/c0", "show", "autoconfig"});
    EXPECT_NE(text.out.find("UGood-Unconfigured Good|R0-Single Drive Raid0"), std::string::npos) << text.out;
}

TEST_F(AutoConfig, BehavioursAreSet)
{
    struct Case {
        std::vector<std::string> words;
        const char* operation;
        uint64_t primary, secondary;
    };
    // The cases build on each other. Primary JBOD leaves primary at 2, and the next case sets only
    // the secondary, so it expects 2 and 2: the primary must survive. The factory case then has to
    // bring both back, to 1 and 0. Reordering the cases changes the expected numbers.
    const Case cases[] = {
        {{"/c0", "set", "autoconfig", "primary", "option=R0"}, "Primary-R0", 4, 0},
        {{"/c0", "set", "autoconfig", "primary", "option=JBOD"}, "Primary-JBOD", 2, 0},
        {{"/c0", "set", "autoconfig", "secondary", "option=JBOD"}, "Secondary-JBOD", 2, 2},
        {{"/c0", "set", "autoconfig", "factory"}, "Factory Defaults", 1, 0},
    };
    for (const Case& c : cases) {
        RunResult r;
        Json ctrl = qvJson(c.words, &r);
        EXPECT_EQ(r.exitCode, 0) << c.operation << r.out;
        // The whole list is compared, so an extra row fails as well as a wrong one.
        EXPECT_EQ(results(ctrl), Json::array({{{"Operation", c.operation}, {"Result", "Success"}}}))
            << ctrl.dump();
        EXPECT_EQ(model()["autoConfig"]["primary"], c.primary) << c.operation;
        EXPECT_EQ(model()["autoConfig"]["secondary"], c.secondary) << c.operation;
    }
    // A behaviour the controller does not offer as secondary.
    RunResult r;
    // R0 was accepted as primary in the first case, so the refusal here concerns the secondary
    // role and not the option itself.
    Json ctrl = qvJson({"/c0", "set", "autoconfig", "secondary", "option=R0"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Set Auto-config is not supported.");
}

TEST_F(AutoConfig, ImmediateReportsConfiguredAndFailedDrives)
{
    // Drive 7 is a JBOD before the command runs, so a request for slots 6 and 7 has one drive to
    // configure and one that fails. That single failure is enough for exit code 255.
    ASSERT_TRUE(sim({"set", "c0/drives/7/state", "jbod"}));
    RunResult r;
    Json ctrl = qvJson({"/c0", "set", "autoconfig", "immediate", "option=JBOD", "drives=252:6,252:7"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Autoconfig operation failed on at least one of the drives.");
    EXPECT_EQ(results(ctrl), Json::parse(R"([{"Operation":"Auto-configure behavior","Value":"Immediate-JBOD"},
                                             {"Operation":"Configured PDs","Value":"252:6"},
                                             {"Operation":"Failed PDs","Value":"252:7"}])"));
    // The part that worked is kept although the command as a whole reports a failure.
    EXPECT_EQ(model()["drives"][6]["state"], "jbod");

    // Every listed drive configured: no failed row.
    ctrl = qvJson({"/c0", "set", "autoconfig", "immediate", "option=JBOD", "drives=252:8"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The size is asserted first because the next line indexes row 1. The two rows are the
    // behaviour and the configured drives.
    ASSERT_EQ(results(ctrl).size(), 2u) << ctrl.dump();
    EXPECT_EQ(results(ctrl)[1]["Value"], "252:8");

    // A drive that does not exist: the request still goes, with its row.
    ctrl = qvJson({"/c0", "set", "autoconfig", "immediate", "option=JBOD", "drives=252:40"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    // Slot 40 counts neither as configured nor as failed, so both rows hold a dash, and the drive
    // is named only in the detailed status, by its full path.
    EXPECT_EQ(results(ctrl)[1], Json::parse(R"({"Operation":"Configured PDs","Value":"-"})"));
    EXPECT_EQ(results(ctrl)[2], Json::parse(R"({"Operation":"Failed PDs","Value":"-"})"));
    const Json detail = ctrl["Response Data"]["Detailed Status"];
    ASSERT_EQ(detail.size(), 1u) << ctrl.dump();
    EXPECT_EQ(detail[0]["EID:Slt"], "/c0/e252/s40");
    EXPECT_EQ(detail[0]["ErrMsg"], "Failed to access PD");

    // A refused apply: the firmware's row, and every listed drive failed.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x04080300", "--fw-status", "4"}));
    ctrl = qvJson({"/c0", "set", "autoconfig", "immediate", "option=JBOD", "drives=252:9"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["Prop"], "Operation");
    EXPECT_EQ(rows(ctrl)[0]["ErrCd"], 4);
    // The behaviour row is absent after a refused apply, so the configured drives stand at index 0
    // here and not at 1 as above.
    EXPECT_EQ(results(ctrl), Json::parse(R"([{"Operation":"Configured PDs","Value":"-"},
                                             {"Operation":"Failed PDs","Value":"252:9"}])"));

    // Without the capability nothing is decoded or sent.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportAutoCfgExecuteOnce", "0"}));
    ctrl = qvJson({"/c0", "set", "autoconfig", "immediate", "option=JBOD", "drives=252:9"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Set Auto-config Immediate is not supported.");
    // Slot 9 was also the target of the refused apply, so this state shows that neither attempt
    // configured it.
    EXPECT_EQ(model()["drives"][9]["state"], "ugood");
}

// The auto-configuration options are those the controller lists.
TEST_F(AutoConfig, AnAutoConfigurationOptionTheControllerLacksIsRefused)
{
    int rc = -1;
    Json c = qvJson({"/c0", "set", "autoconfig", "primary", "option=SecureJBOD"}, &rc);
    EXPECT_NE(rc, 0) << c.dump();
    EXPECT_EQ(c["Command Status"]["Status"], "Failure") << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    // The two spaces in the message are part of the expected text.
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Invalid parameter  PrimaryAutoCfgOption") << c.dump();
    RunResult r = runQv({"/c0", "show", "autoconfig"});
    // The refusal and the show must agree: an option that is refused is not offered in the list
    // either.
    EXPECT_EQ(r.out.find("SecureJBOD"), std::string::npos) << r.out;
    // The same command with a listed option succeeds, which pins the refusal above on the option.
    c = qvJson({"/c0", "set", "autoconfig", "primary", "option=R0"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
}

}  // namespace
