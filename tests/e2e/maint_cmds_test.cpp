// The controller maintenance commands end to end: offline-activation cancel,
// self diagnostics, controller reset, NV cache erase and rekey, factory
// defaults and repurpose with the firmware's reset-needed answers, and the
// comparison with the factory defaults.
#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

// Drives the maintenance commands against the simulated controller and checks four things of a
// run: exit status, answer, the controller's stored state, and what was sent to firmware or
// driver. Each test changes simulator state with sim, runs a command through qvJson or a text run,
// then reads the model and the counts. State carries over from step to step within a test, so the
// steps cannot be reordered. The counts cover the last run alone, so they must be read before the
// next command.
class MaintCmds : public MaintE2E {
protected:
    // Driver callbacks of the last run with that code ("0x14" the reset).
    int callbackCount(const std::string& code) const
    {
        // The count is read from the first line of the statistics; without a newline, find gives
        // npos and substr takes the whole text. Text that does not parse is discarded instead of
        // throwing and counts as 0, as does a code that is not listed. An object on that line must
        // have "callbacks", because a const Json cannot add a missing key.
        const std::string stats = e2e::readFile(statsFile());
        const Json line = Json::parse(stats.substr(0, stats.find('\n')), nullptr, false);
        return line.is_object() && line["callbacks"].contains(code) ? line["callbacks"][code].get<int>() : 0;
    }
};

TEST_F(MaintCmds, OfflineActivationCancelWithAndWithoutOnePending)
{
    // Gives the first cancel something to cancel; the model check after it shows that the flag
    // itself was cleared, not just that success was reported.
    ASSERT_TRUE(sim({"set", "--new", "c0/flash", R"({"pendingOffline": true})"}));
    RunResult r;
    Json c = qvJson({"/c0", "delete", "activation", "offline"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Offline activation cancelled successfully");
    EXPECT_FALSE(c.contains("Response Data"));
    EXPECT_EQ(model("c0/flash/pendingOffline"), false);

    // The first run cleared the flag, so the same words now find nothing pending and must fail.
    c = qvJson({"/c0", "delete", "activation", "offline"}, &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(status(c), "Failure");
    EXPECT_FALSE(hasRows(c));
    // This failure is reported in a table under "Response Data", so hasRows is false although
    // there is a row to read. A missing table reads as null with size 0, and the ASSERT stops the
    // test before rowsOut[0] is reached.
    const Json rowsOut = c["Response Data"]["Activation"];
    ASSERT_EQ(rowsOut.size(), 1u) << c.dump();
    EXPECT_EQ(rowsOut[0]["Prop"], "Delete Offline Activation");
    EXPECT_EQ(rowsOut[0]["Status"], "Failed");
    EXPECT_EQ(rowsOut[0]["ErrType"], "IOC");
}

TEST_F(MaintCmds, SelfDiagnosticsDurationAndRows)
{
    struct Case {
        const char* option;
        const char* text;
    };
    // The two values lie just outside the accepted range, 121 above and 0 below, and each has its
    // own text. Both must be refused before the diagnostic command goes to the firmware.
    for (const Case& k : {Case{"duration=121", "Invalid diagnostic test duration."},
                          Case{"duration=0", "Invalid duration provided."}}) {
        RunResult r;
        const Json c = qvJson({"/c0", "start", "diag", k.option}, &r);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(description(c), k.text);
        EXPECT_EQ(fwCount("0x010B0100"), 0);
    }

    RunResult text = qv({"/c0", "start", "diag"});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    const std::string wait =
        "Performing Diagnostics on Controller. It will take 20 seconds to complete. Please wait...";
    // The waiting line must come before the answer. If it is absent, find returns npos, the
    // largest value, and the comparison fails as well.
    EXPECT_LT(text.out.find(wait), text.out.find("CLI Version")) << text.out;
    const std::vector<std::string> sent = fwRequests("0x010B0100");
    // Eleven characters are compared: ten hex digits for five bytes, the last being 14 hex for 20
    // seconds, and the space after them. That space shows that no further nonzero byte follows the
    // duration.
    ASSERT_EQ(sent.size(), 1u);
    // Mailbox word 0 the reference, word 1 the duration, 20 seconds
    // (little-endian, trailing zero bytes not shown).
    EXPECT_EQ(sent[0].substr(sent[0].find("mbox ") + 5, 11), "0000010014 ") << sent[0];

    RunResult r;
    // 120 is the largest duration accepted, next to the refused 121.
    const Json c = qvJson({"/c0", "start", "diag", "duration=120"}, &r);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("Performing Diagnostics"), std::string::npos) << "no waiting line in JSON";
    EXPECT_EQ(description(c), "Diagnostic Completed on Controller.");
    ASSERT_EQ(rows(c).size(), 6u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Type"], "DMA");
    EXPECT_EQ(rows(c)[0]["Status"], "Success");
    EXPECT_EQ(rows(c)[5]["Type"], "LINK");

    // The duration of 0 is kept on purpose: the missing support must be reported ahead of the
    // invalid duration.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSelfDiagCheck", "0"}));
    const Json none = qvJson({"/c0", "start", "diag", "duration=0"}, &r);
    EXPECT_EQ(description(none), "Controller does not support Self Diagnostics Check.");
}

TEST_F(MaintCmds, ControllerResetWhenAllowedOnly)
{
    // The sequence number is kept for comparison, since a reset that really took place changes it.
    const Json before = model("c0/seqNum");
    RunResult r;
    Json c = qvJson({"/c0", "reset"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Controller Reset successful.");
    EXPECT_FALSE(hasRows(c));
    EXPECT_EQ(callbackCount("0x14"), 1);
    EXPECT_NE(model("c0/seqNum"), before);

    // With online resets disabled the command must be refused by the tool itself, so the driver
    // sees no reset callback.
    ASSERT_TRUE(sim({"set", "--new", "c0/properties/disableAllOnlineReset", "true"}));
    c = qvJson({"/c0", "reset"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c), Json::parse(R"([{"Ctrl_Oper":"Controller Reset","Status":"Failed","ErrType":"CLI",
                                        "ErrCd":255,"ErrMsg":"Controller Reset is not allowed"}])"));
    EXPECT_EQ(callbackCount("0x14"), 0);
}

// The capacities are whole numbers of MiB in both forms; a unit code whose
// MiB value a number cannot hold leaves them out, in the show and in the
// erase's table alike.
TEST_F(MaintCmds, NvCacheCapacitiesInOneFormAndAUnitCodePastTheRange)
{
    const RunResult text = runQv({"/c0", "show", "all"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("NVCache Information :\n===================\nNVCache Flash Capacity(MiB) = 8192\n"
                            "Bad Block Capacity(MiB) = 12\nAllowable bad blocks consumed(%) = 1\n"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(qvJson({"/c0", "show", "all"})["Response Data"]["NVCache Information"],
              Json::parse(R"x({"NVCache Flash Capacity(MiB)":8192,"Bad Block Capacity(MiB)":12,
                               "Allowable bad blocks consumed(%)":1})x"));
    // With unit code 64 the unit is 2^63 MiB, so 2048 units make 2^74 and 3 units make 3 * 2^63,
    // both past 64 bits. The percentage does not depend on the unit and stays.
    ASSERT_TRUE(sim({"set", "--new", "c0/nvCache", R"({"totalCapacity":2048,"badBlockCapacity":3,"capacityUnits":64})"}));
    EXPECT_EQ(qvJson({"/c0", "show", "all"})["Response Data"]["NVCache Information"],
              Json::parse(R"x({"Allowable bad blocks consumed(%)":1})x"));
    RunResult r;
    const Json erase = qvJson({"/c0", "start", "nvcacheerase"}, &r);
    // Capacities that cannot be shown do not make the erase fail.
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(erase["Response Data"]["NVCache Information"],
              Json::parse(R"x([{"Property":"Allowable bad blocks consumed(%)","Value":1}])x"));
}

TEST_F(MaintCmds, NvCacheEraseFiguresAndRekeyByEncryptionType)
{
    RunResult r;
    Json c = qvJson({"/c0", "start", "nvcacheerase"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // 2048 and 3 in units of 2^(3-1) MiB.
    EXPECT_EQ(c["Response Data"]["NVCache Information"],
              Json::parse(R"x([{"Property":"NVCache Flash Capacity(MiB)","Value":8192},
                               {"Property":"Bad Block Capacity(MiB)","Value":12},
                               {"Property":"Allowable bad blocks consumed(%)","Value":1}])x"));
    EXPECT_EQ(fwCount("0x01070100"), 1);

    c = qvJson({"/c0", "set", "nvcacherekey"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "NVCache Rekey Completed on Controller.");
    EXPECT_EQ(fwCount("0x01070200"), 1);

    // Type 1 means no encryption, so there is no key to renew and the rekey command must not be
    // sent.
    ASSERT_TRUE(sim({"set", "--new", "c0/properties/cacheOffloadEncryptionType", "1"}));
    c = qvJson({"/c0", "set", "nvcacherekey"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Cache Offload Encryption type is none.");
    EXPECT_EQ(fwCount("0x01070200"), 0);

    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportNVCacheErase", "0"}));
    c = qvJson({"/c0", "start", "nvcacheerase"}, &r);
    EXPECT_EQ(description(c), "Controller does not support NVCache Erase.");
    EXPECT_EQ(fwCount("0x01070100"), 0);
}

TEST_F(MaintCmds, FactoryDefaultsAndRepurposeWithResetNeededAnswers)
{
    // Moves a property off its default, so that the later check of the model can tell that the
    // defaults were really restored.
    ASSERT_TRUE(sim({"set", "c0/properties/rebuildRate", "60"}));
    RunResult r;
    Json c = qvJson({"/c0", "set", "factory", "defaults"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(description(c).find("Set Factory Defaults Successful."), std::string::npos) << c.dump();
    EXPECT_FALSE(hasRows(c));
    // Four bytes print as at most 8 hex digits before the space; a nonzero byte 4 would make it
    // 10.
    const std::vector<std::string> sent = fwRequests("0x01050000");
    ASSERT_EQ(sent.size(), 1u);
    // Byte 4 of the mailbox stays 0: only the reference is in it.
    EXPECT_LE(sent[0].substr(sent[0].find("mbox ") + 5).find(' '), 8u) << sent[0];
    EXPECT_NE(model("c0/properties").value("rebuildRate", 0), 60);

    // The profile reset is refused without sending the plain factory defaults in its place.
    c = qvJson({"/c0", "set", "factory", "defaults", "reset", "profile"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c), Json::parse(R"([{"Prop":"Factory Defaults","Description":
        "Controller does not support setting of factory defaults with profile reset."}])"));
    EXPECT_EQ(fwCount("0x01050000"), 0);

    // OK with information and a host shutdown: defaults succeed with the
    // firmware's text in a row, repurpose fails with it.
    for (const char* op : {"0x01050000", "0x01050100"})
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", op, "--fw-status", "1", "--ext", "64,0"}));
    c = qvJson({"/c0", "set", "factory", "defaults"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(status(c), "Success");
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Prop"], "Factory Defaults");
    EXPECT_TRUE(rows(c)[0].contains("Description"));
    // The same firmware answer counts as a failure here, and the 64 given to --ext becomes both
    // the exit status and ErrCd.
    c = qvJson({"/c0", "set", "factory", "repurpose"}, &r);
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    EXPECT_EQ(rows(c)[0]["ErrCd"], 64);

    // A plain failure numbered 34 is no reset-needed answer.
    ASSERT_TRUE(sim({"fault", "clear"}));
    // Here 34 is the firmware status itself, not extended information beside status 1, so the
    // command fails and exits with it.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01050000", "--fw-status", "34"}));
    c = qvJson({"/c0", "set", "factory", "defaults"}, &r);
    EXPECT_EQ(r.exitCode, 34) << r.out;
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
}

TEST_F(MaintCmds, CompareShowsOnlyTheChangedProperty)
{
    RunResult r;
    // On an untouched controller nothing differs, and the answer leaves out "Response Data"
    // altogether instead of showing an empty table.
    Json c = qvJson({"/c0", "compare", "factory", "defaults"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Compare Factory defaults");
    EXPECT_FALSE(c.contains("Response Data")) << c.dump();

    ASSERT_TRUE(sim({"set", "c0/properties/rebuildRate", "60"}));
    c = qvJson({"/c0", "compare", "factory", "defaults"}, &r);
    EXPECT_EQ(r.exitCode, 0);
    // A reference into c, valid only until c is assigned again.
    const Json& data = c["Response Data"];
    // One section holding one row shows that unchanged properties are left out; the current value
    // is text, "60", not a number.
    ASSERT_EQ(data.size(), 1u) << c.dump();
    ASSERT_EQ(data["Controller properties"].size(), 1u) << c.dump();
    EXPECT_EQ(data["Controller properties"][0]["Ctrl Prop"], "Rebuild Rate(%)");
    EXPECT_EQ(data["Controller properties"][0]["Current Value"], "60");
}

} // namespace
