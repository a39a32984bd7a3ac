// Drive-state changes the firmware refuses, end to end: a state change that
// needs force is refused without it (status 17) and made with it; a change
// the drive's state does not allow is refused with the wrong-state extended
// status (9) whatever force says. A refused change leaves the drive as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using Json = nlohmann::json;
using e2e::RunResult;

const char* const kNeedsForce = "The requested operation cannot be completed without 'force' option";
const char* const kWrongState =
    "The requested operation cannot be completed because of a firmware error 9 and sub error code 0";

class DriveStateRefusals : public e2e::Quorvex2Test {
protected:
    // The simulator's state of drive 252:slot.
    std::string stateOf(int slot)
    {
        RunResult r = e2e::run(e2e::qvsimPath(), {"show", "c0/e252/s" + std::to_string(slot) + "/state"}, baseEnv(),
                               dir().path());
        const Json j = Json::parse(r.out, nullptr, false);
        return j.is_string() ? j.get<std::string>() : "(" + r.out + ")";
    }
};

TEST_F(DriveStateRefusals, EachRefusedTransitionByItsStatusText)
{
    // The default system: 252:0-4 members of the two arrays, 252:5 a
    // global spare, 252:6 an unconfigured SATA drive.
    const struct {
        int slot;
        const char* from;     // the drive's state before (qvsim set)
        const char* command;  // after "/c0/e252/sN"
        const char* refusal;  // the row's text, null for a success
        int errCd;            // the row's error code
        const char* after;    // the drive's state after the command
    } cases[] = {
        // A failed member goes online only with force.
        {1, "failed", "set online", kNeedsForce, 17, "failed"},
        {1, "failed", "set online force", nullptr, 0, "online"},
        // Online, offline and failed are states of array members only.
        {6, "ugood", "set online", kWrongState, 4, "ugood"},
        {6, "ugood", "set online force", kWrongState, 4, "ugood"},
        {6, "ugood", "set offline", kWrongState, 4, "ugood"},
        {6, "ugood", "set failed", kWrongState, 4, "ugood"},
        {6, "ubad", "set online", kWrongState, 4, "ubad"},
        {6, "jbod", "set online", kWrongState, 4, "jbod"},
        {5, "hotspare", "set offline", kWrongState, 4, "hotspare"},
        // A host drive is made from an unconfigured drive, not from a member.
        {0, "online", "set jbod", kWrongState, 4, "online"},
        // Good and bad keep the drive's state: a member can be neither.
        {0, "online", "set good", kWrongState, 4, "online"},
        {0, "online", "set good force", kWrongState, 4, "online"},
        {0, "online", "set bad", kWrongState, 4, "online"},
        {1, "offline", "set bad force", kWrongState, 4, "offline"},
    };
    for (const auto& c : cases) {
        const std::string path = "/c0/e252/s" + std::to_string(c.slot);
        SCOPED_TRACE(std::string(c.from) + ": " + path + " " + c.command);
        ASSERT_TRUE(sim({"init"}));
        // A member failing or going offline hands its row to a usable
        // spare: without one it stays a member.
        if (std::string(c.from) == "failed" || std::string(c.from) == "offline") {
            ASSERT_TRUE(sim({"set", "c0/e252/s5/state", "ugood"}));
        }
        ASSERT_TRUE(sim({"set", "c0/e252/s" + std::to_string(c.slot) + "/state", c.from}));
        std::vector<std::string> words = {path};
        std::istringstream command(c.command);
        for (std::string w; command >> w;)
            words.push_back(w);
        words.push_back("J");
        RunResult r = runQv(words);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        const Json status = e2e::firstControllerJson<Json>(r.out)["Command Status"];
        if (c.refusal == nullptr) {
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_EQ(status.value("Status", ""), "Success") << status.dump();
        } else {
            EXPECT_EQ(r.exitCode, c.errCd) << r.out;
            EXPECT_EQ(status.value("Status", ""), "Failure") << status.dump();
            const Json row = status.contains("Detailed Status") ? status["Detailed Status"][0] : Json::object();
            EXPECT_EQ(row.value("EID:Slt", ""), "252:" + std::to_string(c.slot));
            EXPECT_EQ(row.value("Status", ""), "Failed");
            EXPECT_EQ(row.value("ErrType", ""), "DCMD");
            EXPECT_EQ(row.value("ErrCd", -1), c.errCd);
            EXPECT_EQ(row.value("ErrMsg", ""), c.refusal);
        }
        EXPECT_EQ(stateOf(c.slot), c.after);
    }
}

} // namespace
