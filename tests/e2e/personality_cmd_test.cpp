// The personality commands end to end: the current, requested and offered
// personalities, a change request with the firmware's reboot-needed answer,
// the local id limit, a firmware failure and the name of an id beyond a
// byte.
#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

// Checks the personality commands three ways at once: by the JSON answer, by the exit code and by
// what the simulator's model or its firmware call count holds afterwards. No test runs init
// itself, so all count on the starting model, where controller 0 has RAID (id 2) current and HBA
// (id 0) offered. Within a test the steps build on each other, and a requested id stays in the
// model for the next show.
typedef MaintE2E PersonalityCmd;

// The one-row table expected after an accepted change; the description is the id followed by its
// name in brackets, as in "0 (HBA)".
Json propertyRow(const std::string& description)
{
    return Json::array({{{"Prop", "Personality"}, {"Description", description}}});
}

TEST_F(PersonalityCmd, ShowListsCurrentAndOffered)
{
    RunResult r;
    Json c = qvJson({"/c0", "show", "personality"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The whole array is compared, so an extra "Requested Personality" row would fail here as
    // well.
    EXPECT_EQ(c["Response Data"]["Personality Information"],
              (Json::array({{{"Prop", "Controller Personality"}, {"Description", "RAID"}}})));
    const Json avail = c["Response Data"]["Available Personality Information"];
    ASSERT_EQ(avail.size(), 2u) << c.dump();
    EXPECT_EQ(avail[0], (Json{{"ID", 2}, {"Name", "RAID"}, {"IsCurrent", "Yes"}, {"IsRequested", "No"},
                              {"IsMutable", "Yes"}, {"IsMutableWithForce", "Yes"}}));
    EXPECT_EQ(avail[1]["Name"], "HBA");
    EXPECT_EQ(avail[1]["IsCurrent"], "No");

    // No personality flagged current: "Unknown", no requested row.
    ASSERT_TRUE(sim({"set", "c0/personalities", R"([{"id": 7, "name": "Other"}])", "--new"}));
    c = qvJson({"/c0", "show", "personality"}, &r);
    EXPECT_EQ(c["Response Data"]["Personality Information"],
              (Json::array({{{"Prop", "Controller Personality"}, {"Description", "Unknown"}}})));
}

TEST_F(PersonalityCmd, ChangeRequestAndItsLimits)
{
    RunResult r;
    // 65536 is one more than 16 bits can hold (65535).
    Json c = qvJson({"/c0", "set", "personality", "id=65536"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(rows(c), (Json::array({{{"Prop", "Personality"}, {"Status", "Failed"}, {"ErrType", "CLI"},
                                       {"ErrCd", 255}, {"ErrMsg", "Invalid parameter"}}})));
    // Zero calls of the change opcode show that the id was refused before a request went out.
    EXPECT_EQ(fwCount("0x010A0200"), 0);

    // Id 0 is a valid id, not an absent one, and a needed reboot still counts as success.
    c = qvJson({"/c0", "set", "personality", "id=0"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["Controller Properties"], propertyRow("0 (HBA)"));
    EXPECT_EQ(description(c), "Please reboot the system for the changes to take effect. ");
    EXPECT_EQ(model("c0/requestedPersonality"), 0);

    c = qvJson({"/c0", "show", "personality"}, &r);
    EXPECT_EQ(c["Response Data"]["Personality Information"][1],
              (Json{{"Prop", "Requested Personality"}, {"Description", "HBA"}}));
}

TEST_F(PersonalityCmd, FailuresAndIdsBeyondAByte)
{
    // A plain failure numbered like a reset-needed answer still fails.
    for (const char* fw : {"3", "4"}) {
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x010A0200", "--fw-status", fw}));
        RunResult r;
        const Json c = qvJson({"/c0", "set", "personality", "id=0"}, &r);
        EXPECT_NE(r.exitCode, 0) << fw;
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["Prop"], "Personality");
        EXPECT_EQ(rows(c)[0]["Status"], "Failed");
        // The first test guards the second, since a const Json must not be indexed with a key it
        // lacks.
        EXPECT_FALSE(c.contains("Response Data") && c["Response Data"].contains("Controller Properties"));
        // Keeps the fault away from the next round and from the id 258 request below.
        ASSERT_TRUE(sim({"fault", "clear"}));
    }

    // Id 258 goes to the firmware whole; its name is not that of id 2.
    ASSERT_TRUE(sim({"set", "c0/personalities",
                     R"([{"id": 2, "name": "RAID"}, {"id": 258, "name": "Wide"}])", "--new"}));
    RunResult r;
    const Json c = qvJson({"/c0", "set", "personality", "id=258"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // 258 is 0x102, whose low byte is 2, so a lookup cut to one byte would answer "RAID".
    EXPECT_EQ(c["Response Data"]["Controller Properties"], propertyRow("258 (Unknown)"));
    EXPECT_EQ(model("c0/requestedPersonality"), 258);
}

TEST_F(PersonalityCmd, HbaWithoutPersonalitySupport)
{
    RunResult r = qv({"/c1", "show", "personality", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Controller personality not supported."), std::string::npos) << r.out;
}

} // namespace
