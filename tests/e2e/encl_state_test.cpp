// The enclosure record as the SES device of the enclosure gives it, end to
// end: the element counts and logical id the enclosure views show equal
// what the SES device reports, a failed or warning element shows in the
// enclosure's state, and the enclosure table stays aligned when a row has
// no state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

class EnclState : public e2e::JsonCommandTest {
protected:
    // The one row of "/c0/e252 show J".
    Json row252()
    {
        int rc = -1;
        Json c = qvJson({"/c0/e252", "show"}, &rc);
        EXPECT_EQ(rc, 0) << c.dump();
        return c["Response Data"]["Properties"][0];
    }
    // Sets a member of an element of the default backplane's SES device
    // (type descriptor `type` of its list, element `element`).
    bool setSesElement(int type, int element, const std::string& member, const std::string& value)
    {
        return sim({"set",
                    "/controllers/0/enclosures/0/ses/types/" + std::to_string(type) + "/elements/" +
                        std::to_string(element) + "/" + member,
                    value});
    }
};

TEST_F(EnclState, CountsAndLogicalIdAreTheSesDevicesOwn)
{
    const Json row = row252();
    // The status page of the same device, as the enclosure status command reads it.
    int rc = -1;
    Json st = qvJson({"/c0/e252", "show", "status"}, &rc);
    ASSERT_EQ(rc, 0) << st.dump();
    const Json& pages = st["Response Data"]["Enclosure /c0/e252 "];
    const std::vector<std::pair<const char*, const char*>> counts = {{"PS", "Power Supply Info"},
                                                                     {"Fans", "Fan Info"},
                                                                     {"TSs", "Temperature Sensor Info"},
                                                                     {"Alms", "Alarm Info"},
                                                                     {"SIM", "SES Ctrl Elec Info"}};
    for (const auto& c : counts) {
        ASSERT_TRUE(pages.contains(c.second)) << st.dump();
        EXPECT_EQ(row[c.first], pages[c.second].size()) << c.first;
    }
    EXPECT_EQ(row["PS"], 2);
    EXPECT_EQ(row["Fans"], 2);
    EXPECT_EQ(row["TSs"], 2);
    EXPECT_EQ(row["Alms"], 1);
    EXPECT_EQ(row["SIM"], 1);
    EXPECT_EQ(row["State"], "OK");

    Json all = qvJson({"/c0/e252", "show", "all"}, &rc);
    ASSERT_EQ(rc, 0);
    const std::string logical = model()["enclosures"][0]["ses"]["logicalId"];
    EXPECT_EQ(all["Response Data"]["Enclosures"][0]["Enclosure /c0/e252 Properties"]["Information"]["Logical ID"],
              "0x" + logical);
}

TEST_F(EnclState, AFailedOrWarningElementShowsInTheState)
{
    // Type descriptors of the default backplane: 1 power supplies, 2 fans,
    // 3 temperature sensors.
    struct Case {
        const char* what;
        int type;
        const char* member;
        const char* value;
        const char* state;
    };
    const Case cases[] = {
        {"fan critical", 2, "status", "2", "Faulty"},
        {"power supply unrecoverable", 1, "status", "4", "Faulty"},
        {"power supply FAIL bit", 1, "bytes", "[0, 0, 96]", "Faulty"},
        {"temperature over-temperature failure", 3, "bytes", "[0, 80, 8]", "Faulty"},
        {"temperature over-temperature warning", 3, "bytes", "[0, 60, 4]", "Need Attention"},
        {"fan noncritical", 2, "status", "3", "Need Attention"},
        {"fan not installed", 2, "status", "5", "OK"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(setSesElement(c.type, 0, c.member, c.value)) << c.what;
        const Json row = row252();
        EXPECT_EQ(row["State"], c.state) << c.what;
        // A faulty enclosure's counts are read from its SES page: the same.
        EXPECT_EQ(row["Fans"], 2) << c.what;
        EXPECT_EQ(row["PS"], 2) << c.what;
    }

    // The status command shows the same fan as critical.
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(setSesElement(2, 1, "status", "2"));
    const e2e::RunResult t = qv({"/c0/e252", "show", "status"});
    EXPECT_NE(t.out.find("  1 Medium Speed Critical \n"), std::string::npos) << t.out;
    EXPECT_EQ(row252()["State"], "Faulty");
}

TEST_F(EnclState, TableOfTheEnclosuresFixtureIsAligned)
{
    // Enclosure 30 reports state code 4 and has no "State": its cells stay
    // under their headings. Enclosure 252's SES device reports a power
    // supply in AC FAIL: faulty, with the SES page's counts.
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    const e2e::RunResult r = qv({"/c0/eall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    const std::string rule(91, '-');
    const std::string table = rule +
                              "\n"
                              "EID State  DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           \n" +
                              rule +
                              "\n"
                              "  2 OK     Enclosure      8  4 1           Yes        2    2   2    1   1 QRX BP8-2P       \n"
                              "252 Faulty Enclosure    240  - -           No         2    2   2    0   1 QRX BP4          \n"
                              " 30        Enclosure      4  0 -           No         0    0   1    0   0 NA               \n"
                              " 31 OK     Enclosure      2  0 -           No         0    0   1    0   0 -                \n"
                              " 40 OK     Unknown        2  0 -           No         0    0   1    0   0 NA               \n" +
                              rule + "\n";
    EXPECT_NE(r.out.find(table), std::string::npos) << r.out;
    // The controller's own list shows the same rows.
    const e2e::RunResult c = qv({"/c0", "show"});
    EXPECT_NE(c.out.find(table), std::string::npos) << c.out;
}

}  // namespace
