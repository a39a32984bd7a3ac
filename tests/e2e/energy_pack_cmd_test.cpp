// The energy-pack commands end to end: the show with and without "all",
// support and presence, the learn start and the auto-learn mode with its
// checks in order.
#include <gtest/gtest.h>

#include <string>

#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

// Runs energy-pack commands against the simulator and checks the JSON or text answer, the exit
// code, and what reached the firmware or changed in the controller model. The steps of a test
// share one simulated system, so their order matters: each expectation rests on the init, set and
// learn steps before it. Loading the battery-pack fixture turns the supercapacitor cases into
// battery cases. Request counts and the model then tell a command that acted from one that was
// refused early.
class EnergyPackCmd : public MaintE2E {
protected:
    // The answer of "<words> J", with its exit code in *exitCode.
    Json answer(const Words& words, int* exitCode = nullptr)
    {
        RunResult r;
        Json c = qvJson(words, &r);
        // A null pointer means the caller wants the JSON alone, so the exit code is dropped.
        if (exitCode)
            *exitCode = r.exitCode;
        return c;
    }
    Json controllerModel() { return model("c0"); }
};

TEST_F(EnergyPackCmd, ShowGivesTheStatusAndWithAllThePropertiesAndVpd)
{
    int exitCode = -1;
    Json c = answer({"/c0/ep", "show"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // This reference points into c, so it must not be used once c is assigned the next answer.
    const Json& data = c["Response Data"];
    ASSERT_TRUE(data.contains("Energy Pack Info")) << c.dump();
    EXPECT_EQ(data["Energy Pack Info"][0]["Type"], "Supercap");
    EXPECT_FALSE(data.contains("Properties"));

    // A supercapacitor has capabilities but no learn properties.
    c = answer({"/c0/ep", "show", "all"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(c["Response Data"].contains("Energy Pack Info"));
    EXPECT_TRUE(c["Response Data"].contains("Capabilities")) << c.dump();
    EXPECT_TRUE(c["Response Data"].contains("VPD Information"));

    // A controller without energy-pack support is a failure with exit code 255, unlike a supported
    // pack that is merely absent, which exits 0.
    c = answer({"/c1/ep", "show"}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "Controller does not support Energy Pack.");

    ASSERT_TRUE(sim({"init", "--fixture", "battery-pack"}));
    c = answer({"/c0/ep", "show", "all"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(c["Response Data"]["Energy Pack Info"][0]["Type"], "Battery");
    EXPECT_EQ(c["Response Data"]["Properties"]["Auto Learn Mode"], "Auto") << c.dump();
    EXPECT_TRUE(c["Response Data"].contains("VPD Information"));
    // The battery's design capacity is a charge, not a supercap's farads.
    EXPECT_EQ(c["Response Data"]["VPD Information"]["Design Capacity(mAh)"], 1400) << c.dump();
    EXPECT_FALSE(c["Response Data"]["VPD Information"].contains("Design Capacity(mF)"));

    // A controller of OEM id 3 shows the detailed status alone.
    ASSERT_TRUE(sim({"set", "c0/identity/oem", "3"}));
    c = answer({"/c0/ep", "show", "all"}, &exitCode);
    EXPECT_FALSE(c["Response Data"].contains("Properties")) << c.dump();
    EXPECT_FALSE(c["Response Data"].contains("VPD Information"));
    // Missing sections alone could also come from a failed read; the zero count requires that this
    // request was not sent.
    EXPECT_EQ(fwCount("0x07020000"), 0);
}

TEST_F(EnergyPackCmd, AControllerWithoutAPackReportsNone)
{
    // The simulator's pack removed: every view says there is none.
    ASSERT_TRUE(sim({"set", "c0/energyPack", "null"}));
    int exitCode = -1;
    Json c = answer({"/c0/ep", "show"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Energy Pack is not present.");
    EXPECT_FALSE(c.contains("Response Data") && c["Response Data"].contains("Energy Pack Info")) << c.dump();
    // The energy-pack status request must not go out when there is no pack to ask about.
    EXPECT_EQ(fwCount("0x07010000"), 0);
    const RunResult all = qv({"/c0", "show", "all"});
    EXPECT_NE(all.out.find("\nEnergy Pack = Absent\n"), std::string::npos) << all.out;
    EXPECT_EQ(all.out.find("Energy Pack Info"), std::string::npos);
}

TEST_F(EnergyPackCmd, LearnStartsAndAutoLearnModeIsForBatteriesOnly)
{
    int exitCode = -1;
    Json c = answer({"/c0/ep", "start", "learn"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(c["Response Data"]["Energy Pack Property"],
              Json::array({Json{{"Prop", "Start Learn"}, {"Description", "Success"}}}));
    EXPECT_EQ(fwCount("0x07030000"), 1);
    EXPECT_EQ(controllerModel()["energyPack"]["learnCycle"]["state"], "inProgress");
    const Json ops = controllerModel()["operations"];
    // Stops the test unless exactly one operation exists, because indexing a const array past its
    // end is undefined.
    ASSERT_EQ(ops.size(), 1u) << ops.dump();
    EXPECT_EQ(ops[0]["kind"], "epackLearn");

    // The pack is still the supercapacitor here. Mode 1 lies within 0 to 2, so the refusal comes
    // from the pack type and not from the range check.
    c = answer({"/c0/ep", "set", "autolearnmode=1"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["ErrMsg"],
              "Setting of AutoLearnMode is not supported on this energy pack.");
    EXPECT_EQ(fwCount("0x07040200"), 0);

    ASSERT_TRUE(sim({"init", "--fixture", "battery-pack"}));
    // 3 is the first value above the range, and the pack is now a battery, so only the range check
    // can refuse it.
    c = answer({"/c0/ep", "set", "autolearnmode=3"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["ErrMsg"], "AutoLearnMode range should be between 0 and 2");
    EXPECT_EQ(fwCount("0x07040200"), 0);

    c = answer({"/c0/ep", "set", "autolearnmode=1"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(c["Response Data"]["Energy Pack Property"],
              Json::array({Json{{"Prop", "autolearnmode"}, {"Description", "Disabled"}}}));
    EXPECT_EQ(fwCount("0x07040200"), 1);
    // The answer gives the mode as text, so the model is read to confirm that the number 1 was
    // stored.
    EXPECT_EQ(controllerModel()["energyPack"]["learn"]["autoLearnMode"], 1);

    // Without a manual learn both commands are refused.
    ASSERT_TRUE(sim({"set", "c0/energyPack/manualLearn", "false", "--new"}));
    // Each entry is cut at its first space into verb and argument: "set autolearnmode=0" has its
    // space at index 3 and gives "set" and "autolearnmode=0". Mode 0 is in range and the pack is a
    // battery, so neither earlier refusal applies.
    for (const char* words : {"start learn", "set autolearnmode=0"}) {
        const std::string w = words;
        const size_t space = w.find(' ');
        c = answer({"/c0/ep", w.substr(0, space), w.substr(space + 1)}, &exitCode);
        EXPECT_EQ(exitCode, 255) << words;
        EXPECT_EQ(c["Command Status"]["Description"], "Controller does not support Energy Pack learn.") << words;
    }
}

} // namespace
