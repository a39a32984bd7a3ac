// The phy and lane commands end to end: show with its tables, error
// counters and legend; state changes of phys and lanes; link speeds.
#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

// Runs the phy and lane commands against the simulator and compares the parsed answer with the
// simulator's model, the raw output and the run's statistics. A command without a phytype handles
// SAS phys first and PCIe lanes second, and many checks rest on that split. Changes made to the
// model last through a test, so later steps often depend on earlier ones. The helpers cover what
// the parsed answer cannot show: how many page writes were sent and in which order the tables were
// printed.
class PhyCmds : public MaintE2E {
protected:
    // Writes of the current configuration page of that type ("0x30" the
    // PCIe IO unit) in the last run.
    int pageWrites(const std::string& type) const
    {
        const std::string stats = e2e::readFile(statsFile());
        const std::string key = "page type " + type + " num 1 ";
        int n = 0;
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1)) {
            // Each record ends at its closing quote; cutting there keeps the action of a later
            // record from being counted for this one.
            const size_t end = stats.find('"', p);
            if (stats.substr(p, end - p).find(" action 3 ") != std::string::npos)
                ++n;
        }
        return n;
    }
    static Json response(const Json& ctrl) { return e2e::member(ctrl, "Response Data"); }
    // The texts stand in the output in this order (the parsed answer does
    // not keep its members' order).
    static bool inOrder(const std::string& out, const std::vector<std::string>& texts)
    {
        size_t at = 0;
        for (const std::string& t : texts) {
            // Each search starts at the previous hit, so a text that occurs only before it is not
            // found and the order fails.
            at = out.find("&quot;" + t + "&quot;", at);
            if (at == std::string::npos)
                return false;
        }
        return true;
    }
};

// Each entry is one whole output line, in printed order; neighbouring literals without a comma
// between them join into one line. A changed legend must be changed here to the letter, because
// the test looks for the entry followed by a newline.
const char* const kLegendLines[] = {
    "PhyNum-Phy Number|PortNum-Port Number|LinkNum-Link Number|NegSpeed-Negotiated Speed|DevType-Device Type",
    "MinSpeed-Minimum Speed|MaxSpeed-Maximum Speed|SupportedSpeeds-Supported Link Speeds|ConnName-Connector Name",
    "CurrClkMode-Current Clock Mode|InvalDwdCnt-Invalid dword count|RungDispartyErrCnt-Running Disparity error count",
    "LosOfDwrdSynCnt-Loss of dword synchronization count|PhyResetPrbCnt-Phy reset problem count|RecErrCnt-Receiver "
    "Error count",
    "RecovCnt-Recovery Count|CorrErrMsgCnt-Correctable error message count|NonFatalErrMsgCnt-Non fatal error message "
    "count",
    "FatalErrMsgCnt-Fatal error message count|NonFatalErrCnt-Non fatal error count|FatalErrCnt-Fatal error count",
    "BadDLLPCnt-Bad data link layer packet count|BadTLPCnt-Bad transaction layer packet count",
};

TEST_F(PhyCmds, InvalidPhyTypePrintsOnlyThatText)
{
    // The second command also carries a valid state change, so a wrong type must stop the whole
    // command and not just its own option.
    for (const Words& w : {Words{"/c0/p0", "show", "phytype=nvme"}, Words{"/c0/p0", "set", "state=off", "phytype=x"}}) {
        RunResult r;
        const Json c = qvJson(w, &r);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_EQ(description(c), "Invalid Phy type");
        EXPECT_FALSE(c.contains("Response Data")) << c.dump();
        EXPECT_FALSE(hasRows(c));
    }
    // The word is matched without regard to case.
    RunResult r;
    const Json c = qvJson({"/c0/p0", "show", "phytype=PciE"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(response(c).contains("PCIe Lane Information")) << c.dump();
    EXPECT_FALSE(response(c).contains("SAS Phy Information"));
}

TEST_F(PhyCmds, ShowAllTablesAndLegendInTextOnly)
{
    RunResult text = qv({"/c0/pall", "show", "all"});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    for (const char* key : {"SAS Phy Information", "SAS Phyerrorcounters Information", "PCIe Lane Information",
                            "PCIe Phyerrorcounters Information"})
        EXPECT_NE(text.out.find(key), std::string::npos) << key;
    // Carries the position of the previous legend line through the loop, so each line must stand
    // further down than the one before.
    size_t last = 0;
    for (const char* line : kLegendLines) {
        const size_t at = text.out.find(std::string(line) + "\n");
        ASSERT_NE(at, std::string::npos) << line << "\n" << text.out;
        EXPECT_GT(at, last) << "legend lines in order, after the tables";
        last = at;
    }
    // Testing the first legend line against the last table is enough, as the loop has already put
    // the other lines after the first.
    EXPECT_GT(text.out.find(kLegendLines[0]), text.out.find("PCIe Phyerrorcounters Information"));

    RunResult r;
    const Json c = qvJson({"/c0/pall", "show", "all"}, &r);
    EXPECT_EQ(r.exitCode, 0);
    const Json data = response(c);
    EXPECT_TRUE(inOrder(r.out, {"SAS Phy Information", "SAS Phyerrorcounters Information", "PCIe Lane Information",
                                "PCIe Phyerrorcounters Information"}))
        << r.out;
    EXPECT_EQ(r.out.find("PhyNum-Phy Number"), std::string::npos) << "no legend in JSON";
    // "pall" covers the 16 SAS phys of the starting model; phy 0 there has an invalid dword count
    // of 3.
    EXPECT_EQ(data["SAS Phy Information"].size(), 16u);
    EXPECT_EQ(data["SAS Phyerrorcounters Information"][0]["InvalDwdCnt"], 3);

    // Without "all" no counters are read.
    const Json plain = qvJson({"/c0/pall", "show"});
    EXPECT_FALSE(response(plain).contains("SAS Phyerrorcounters Information"));
    EXPECT_FALSE(response(plain).contains("PCIe Phyerrorcounters Information"));
}

TEST_F(PhyCmds, DisabledPhyListedOffWithCounterFailureRow)
{
    ASSERT_TRUE(sim({"set", "--new", "c0/phys/3/disabled", "true"}));
    RunResult r;
    const Json c = qvJson({"/c0/p3", "show", "all", "phytype=sas"}, &r);
    // The phy itself is still listed, but the counters that could not be read make the whole
    // command fail with 255.
    EXPECT_EQ(r.exitCode, 255) << r.out;
    const Json data = response(c);
    ASSERT_EQ(data["SAS Phy Information"].size(), 1u) << data.dump();
    EXPECT_EQ(data["SAS Phy Information"][0]["State"], "Off");
    const Json fail = data["SAS Phyerrorcounters Failure Information"];
    ASSERT_EQ(fail.size(), 1u) << data.dump();
    EXPECT_EQ(fail[0]["PhyNum"], 3);
    EXPECT_EQ(fail[0]["ErrMsg"], "SAS Phy is disabled");
    EXPECT_FALSE(data.contains("PCIe Lane Information"));
}

TEST_F(PhyCmds, MissingPhyNumbersGetFailureRowsFirst)
{
    RunResult r;
    // Number 40 lies beyond the 16 phys while 0 exists. The good phy is still shown, yet one bad
    // number is enough to fail the command.
    const Json c = qvJson({"/c0/p0,40", "show"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(status(c), "Failure");
    const Json data = response(c);
    ASSERT_EQ(data["SAS Phy Information"].size(), 1u) << data.dump();
    EXPECT_EQ(data["SAS Phy Information"][0]["PhyNum"], 0);
    const Json fail = data["SAS Phy Failure Information"];
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_EQ(fail[0]["PhyNum"], 40);
    EXPECT_EQ(fail[0]["ErrMsg"], "SAS Phy number is invalid");
    // The order is checked in the raw text: for each kind the failure table comes before the
    // normal one, and both SAS tables come before the PCIe ones.
    EXPECT_TRUE(inOrder(r.out, {"SAS Phy Failure Information", "SAS Phy Information", "PCIe Lane Failure Information",
                                "PCIe Lane Information"}))
        << r.out;
    EXPECT_EQ(data["PCIe Lane Failure Information"][0]["ErrMsg"], "PCIe Phy number is invalid");
}

TEST_F(PhyCmds, UnsupportedKindNamedOrSkipped)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportPCIeConfig", "0"}));
    RunResult r;
    // Lanes asked for by name on a controller without PCIe configuration are an error, reported as
    // a row and not as a table.
    Json c = qvJson({"/c0/p0", "show", "phytype=pcie"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Prop"], "PCIe Lane Information");
    EXPECT_EQ(rows(c)[0]["ErrType"], "CLI");
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Not supported");
    EXPECT_FALSE(c.contains("Response Data")) << c.dump();

    // With no type given the unsupported kind is left out silently, and the SAS table alone makes
    // a success.
    c = qvJson({"/c0/p0", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(response(c).contains("SAS Phy Information"));
    EXPECT_FALSE(response(c).contains("PCIe Lane Information"));
}

TEST_F(PhyCmds, ADisabledPhyOrLaneHasNoNegotiatedRate)
{
    // SAS phy 2 and lane 8 of the fixture are disabled.
    ASSERT_TRUE(sim({"init", "--fixture", "lanes"}));
    RunResult r;
    const Json c = qvJson({"/c0/pall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json sas = response(c)["SAS Phy Information"];
    ASSERT_GT(sas.size(), 3u) << c.dump();
    // Rows follow phy numbers from 0 under "pall", so index 2 is the disabled phy 2 and index 3
    // its linked neighbour, which shows that the rate is lost for the disabled phy only.
    EXPECT_EQ(sas[2]["State"], "Off");
    EXPECT_EQ(sas[2]["NegSpeed"], "Unknown");
    EXPECT_EQ(sas[3]["NegSpeed"], "12.0Gb/s");
    // Disabling a linked phy ends its link.
    ASSERT_TRUE(sim({"set", "c0/phys/0/disabled", "true", "--new"}));
    EXPECT_EQ(response(qvJson({"/c0/pall", "show"}, &r))["SAS Phy Information"][0]["NegSpeed"], "Unknown");
}

TEST_F(PhyCmds, LaneStateCoversWholeLinksWithOneWrite)
{
    ASSERT_TRUE(sim({"init", "--fixture", "lanes"}));
    RunResult r;
    // Lanes 0 to 3 form one link in this fixture. Naming only 0 to 2 leaves lane 3 out, so all
    // three lanes are refused and the page is not written.
    Json c = qvJson({"/c0/p0-2", "set", "state=off", "phytype=pcie"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(pageWrites("0x30"), 0);
    ASSERT_EQ(rows(c).size(), 3u) << c.dump();
    for (const Json& row : rows(c))
        EXPECT_EQ(row["ErrMsg"], "PCIe Phy number is either invalid or not all phys in a link are provided");
    EXPECT_FALSE(c.contains("Response Data")) << c.dump();

    c = qvJson({"/c0/p0-3", "set", "state=off", "phytype=pcie"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Four lanes change with a single page write; one write per lane would count 4 here.
    EXPECT_EQ(pageWrites("0x30"), 1);
    EXPECT_EQ(pageWrites("0x20"), 0) << "no SAS step for phytype=pcie";
    const Json changed = response(c)["Change PCIe Phy state"];
    ASSERT_EQ(changed.size(), 4u) << c.dump();
    for (const Json& row : changed) {
        EXPECT_EQ(row["Status"], "Success");
        EXPECT_EQ(row["State"], "OFF");
    }
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ(model("c0/lanes/" + std::to_string(lane) + "/disabled"), true) << lane;
    // Lane 4 is the first one past the range and must not be switched off along with the link.
    EXPECT_NE(model("c0/lanes/4/disabled"), true);
}

TEST_F(PhyCmds, SasLinkSpeedNormalisedStoredAndShownAsTyped)
{
    struct Case {
        const char* speed;
        unsigned code;
        const char* shown;
    };
    // The stored code is 1 for 6, 2 for 12 and 4 for 24, while the answer repeats the speed as
    // typed: "12.00" is stored as 2 but shown as "12.00Gb/s". Speed 6 has to stay last, because
    // the refusals below expect the model to hold code 1.
    for (const Case& k : {Case{"12.00", 2, "12.00Gb/s"}, Case{"24", 4, "24Gb/s"}, Case{"6", 1, "6Gb/s"}}) {
        RunResult r;
        const Json c = qvJson({"/c0/p0", "set", std::string("saslinkspeed=") + k.speed}, &r);
        EXPECT_EQ(r.exitCode, 0) << k.speed << r.out;
        const Json speed = response(c)["SAS Phy Linkspeed"];
        ASSERT_EQ(speed.size(), 1u) << c.dump();
        EXPECT_EQ(speed[0]["Status"], "Succeeded");
        EXPECT_EQ(speed[0]["Speed"], k.shown);
        EXPECT_EQ(model("c0/phys/0/maxSpeed"), k.code) << k.speed;
    }
    // 12.05 must not be rounded to 12, and 3 is not an accepted speed.
    for (const char* bad : {"12.05", "3"}) {
        RunResult r;
        const Json c = qvJson({"/c0/p0", "set", std::string("saslinkspeed=") + bad}, &r);
        EXPECT_EQ(r.exitCode, 255) << bad << r.out;
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["ErrMsg"], "SAS Phy linkspeed is invalid");
        EXPECT_EQ(model("c0/phys/0/maxSpeed"), 1u) << "unchanged";
    }
}

// A link that ran faster than its new maximum renegotiates within it; one
// already within it keeps its rate.
TEST_F(PhyCmds, ALowerMaximumCapsTheNegotiatedRate)
{
    // Each case lowers the maximum and then reads the first row of phy or lane 0. The SAS case
    // also leaves the phys at 6.0Gb/s, which the step after the loop starts from.
    const struct {
        Words set;
        const char* table;
        const char* negotiated;
        const char* maximum;
    } cases[] = {
        {{"/c0/pall", "set", "saslinkspeed=6"}, "SAS Phy Information", "6.0Gb/s", "6.0Gb/s"},
        {{"/c0/p0-3", "set", "pcielinkspeed=8"}, "PCIe Lane Information", "8.0GT/s", "8.0GT/s"},
    };
    for (const auto& k : cases) {
        RunResult r;
        qvJson(k.set, &r);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Json data = response(qvJson({"/c0/p0", "show"}, &r));
        const Json& row = data[k.table][0];
        EXPECT_EQ(row["NegSpeed"], k.negotiated) << k.table << data.dump();
        EXPECT_EQ(row["MaxSpeed"], k.maximum) << k.table;
    }
    RunResult r;
    // Raising the maximum to 24 does not speed up a running link: phy 0 was capped at 6.0Gb/s
    // above and keeps that rate.
    qvJson({"/c0/pall", "set", "saslinkspeed=24"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Json data = response(qvJson({"/c0/p0", "show"}, &r));
    EXPECT_EQ(data["SAS Phy Information"][0]["NegSpeed"], "6.0Gb/s");
}

TEST_F(PhyCmds, StateWithoutTypeChangesSasThenPcieAndUnsupportedSpeedIsARow)
{
    RunResult r;
    // The same numbers 4 to 7 are taken once as SAS phys and once as lanes, so the model is
    // checked for both kinds with number 5.
    Json c = qvJson({"/c0/p4-7", "set", "state=off"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(inOrder(r.out, {"Change SAS Phy state", "Change PCIe Phy state"})) << r.out;
    EXPECT_EQ(model("c0/phys/5/disabled"), true);
    EXPECT_EQ(model("c0/lanes/5/disabled"), true);

    // Only the setting of lane speeds is switched off here, and the request then ends as a failed
    // "PCIe Linkspeed" row.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportPCIeLinkSpeedSet", "0"}));
    c = qvJson({"/c0/p0", "set", "pcielinkspeed=8"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Prop"], "PCIe Linkspeed");
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Not supported");
}

} // namespace
