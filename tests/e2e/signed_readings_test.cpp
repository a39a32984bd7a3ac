// Readings below zero end to end: temperatures and currents print their
// signed value in text and in J, where other negative numbers print 255.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using namespace e2e;

class SignedReadings : public JsonCommandTest {};

TEST_F(SignedReadings, ReadingsBelowZeroPrintTheirSignedValue)
{
    struct Case {
        Words setup;         // the qvsim command that makes the reading
        Words command;       // the show that prints it
        std::string line;    // a text the show prints
        std::string member;  // the J member holding the reading
        int value;
    };
    const std::vector<Case> cases = {
        {{"set", "c0/ep/temperatureC", "-5"}, {"/c0/ep", "show"}, "Supercap QVEP-05        9412             -5 Optimal",
         "Temperature(C)", -5},
        {{"set", "c0/ep/vpd/criticalTemperature", "-10"}, {"/c0/ep", "show", "all"},
         "Critical Temperature(C) = -10\n", "Critical Temperature(C)", -10},
        {{"set", "c0/temperatureC", "-3"}, {"/c0", "show", "all"}, "Chip temperature(C) = -3\n",
         "Chip temperature(C)", -3},
        // An SES temperature byte of 5 is -15 degrees Celsius (the byte less 20).
        {{"set", "/controllers/0/enclosures/0/ses/types/3/elements/0/bytes/1", "5"}, {"/c0/e252", "show", "status"},
         "                 0            -15 OK", "Temperature(C)", -15},
        // The battery fixture is discharging.
        {{"init", "--fixture", "battery-pack"}, {"/c0/ep", "show", "all"}, "Current(mA) = -120\n", "Current(mA)", -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim(c.setup));
        RunResult text = qv(c.command);
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_NE(text.out.find(c.line), std::string::npos) << text.out;
        RunResult j;
        qvJson(c.command, &j);
        const std::string member = "&quot;" + c.member + "&quot; : " + std::to_string(c.value);
        const size_t at = j.out.find(member);
        ASSERT_NE(at, std::string::npos) << j.out;
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(j.out[at + member.size()]))) << j.out;
    }
}

}  // namespace
