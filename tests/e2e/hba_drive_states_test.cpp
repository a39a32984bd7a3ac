// The drives behind the HBA read as what they are, through the tool: the
// HBA firmware gives every drive its supported bit, and a drive it holds as
// bad has no capacity, which is how the host's unit report learns that the
// drive is bad.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class HbaDriveStates : public e2e::JsonCommandTest {
protected:
    // The drive's "State Status" in /c1/eall/sall show, and its unit's
    // status in the same answer.
    std::string row(const std::string& eidSlot, std::string* unit)
    {
        Json c = qvJson({"/c1/eall/sall", "show"});
        const Json data = c["Response Data"];
        for (const Json& d : data["Drive Information"])
            if (d["EID:Slt"] == eidSlot) {
                for (const Json& u : data["LU/NS Information"])
                    if (u["PID"] == d["PID"])
                        *unit = u["Status"];
                return d["State"].get<std::string>() + " " + d["Status"].get<std::string>();
            }
        return "";
    }
};

// A host drive that fails is unconfigured bad, logged so, and every view
// says so; an unconfigured good drive is a supported one.
TEST_F(HbaDriveStates, AFailedDriveReadsBadAndAGoodOneSupported)
{
    ASSERT_TRUE(sim({"set", "c1/e252/s1/state", "failed"}));
    ASSERT_TRUE(sim({"set", "c1/e252/s2/state", "ugood"}));
    std::string unit;
    EXPECT_EQ(row("252:1", &unit), "UConf Bad");
    EXPECT_EQ(unit, "Bad");
    EXPECT_EQ(row("252:2", &unit), "UConf Good");
    EXPECT_EQ(unit, "Good");
    EXPECT_EQ(row("252:0", &unit), "JBOD Good");
    EXPECT_EQ(unit, "Good");
    const RunResult ev = runQv({"/c1", "show", "events", "type=latest=2"});
    ASSERT_EQ(ev.exitCode, 0) << ev.out;
    const size_t bad = ev.out.find("Event Description: State change on PD 01(e0xfc/s1) from JBOD to Unconfigured Bad\n");
    const size_t good = ev.out.find("Event Description: State change on PD 02(e0xfc/s2) from JBOD to Unconfigured Good\n");
    EXPECT_NE(bad, std::string::npos) << ev.out;
    EXPECT_NE(good, std::string::npos) << ev.out;
    EXPECT_LT(bad, good) << ev.out;
}

}  // namespace
