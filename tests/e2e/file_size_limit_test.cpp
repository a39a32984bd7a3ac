// A run under a file-size limit that the state's write reaches answers, and
// truthfully: a change answered Success is in the state, one that failed is not.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

using namespace e2e;

namespace {

class FileSizeLimit : public Quorvex2Test {};

TEST_F(FileSizeLimit, ARunPastTheLimitAnswersWhatItDid)
{
    ASSERT_TRUE(sim({"init"}));
    const RunResult r = run("/bin/sh", {"-c", "ulimit -f 48; exec \"$0\" /c0 add vd r1 drives=252:6,7 nolog",
                                        quorvex2Path()},
                            baseEnv(), dir().path());
    EXPECT_EQ(r.signal, 0) << "the run is not ended by the limit";
    ASSERT_NE(r.out.find(envelopeTail()), std::string::npos) << r.out << r.err;
    const bool success = r.exitCode == 0 && r.out.find("Status = Success") != std::string::npos;
    const std::string state = simStateText();
    ASSERT_FALSE(state.empty());
    size_t vds = 0;
    for (size_t at = state.find("\"raidLevel\""); at != std::string::npos; at = state.find("\"raidLevel\"", at + 1))
        ++vds;
    EXPECT_EQ(vds, success ? 3u : 2u) << r.out;
}

} // namespace
