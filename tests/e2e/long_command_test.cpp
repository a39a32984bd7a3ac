// A command line with more tokens than one parse holds is refused whole, and
// nothing of it is lost or leaked on the way.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

namespace {

using e2e::RunResult;

std::string driveList(int items)
{
    std::string list = "drives=";
    for (int i = 0; i < items; ++i)
        list += (i ? "," : "") + std::string("252:") + std::to_string(i % 240);
    return list;
}

class LongCommand : public e2e::Quorvex2Test {};

TEST_F(LongCommand, MoreTokensThanAParseHoldsIsAParseFailure)
{
    ASSERT_TRUE(sim({"init"}));
    // Each item is three tokens and a comma: 16,383 items pass 65,535 tokens.
    RunResult r = runQv({"/c0", "spinup", driveList(16383)});
    EXPECT_NE(r.out.find("Status = Failure\nDescription = The command has more than 65535 words and values.\n"),
              std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(e2e::sanitizerErrors(r), "");
    EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err.substr(0, 2000);

    // Below the limit the same command reaches dispatch.
    r = runQv({"/c0", "spinup", driveList(16000)});
    EXPECT_EQ(r.out.find("more than 65535"), std::string::npos);
    EXPECT_NE(r.exitCode, 1) << r.out.substr(0, 2000);
    EXPECT_EQ(e2e::sanitizerErrors(r), "");
}

} // namespace
