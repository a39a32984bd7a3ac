// What one run of the tool sends, as the simulator's statistics record it:
// every MPI request once and in order, and a controller page the run needs
// twice read from the controller only once.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "e2e_util.h"
#include "sim/core/SimJson.h"

using namespace e2e;

namespace {

TEST(RunRequests, EachRequestRecordedOnceInOrderAndTheSasAddressPageReadOnce)
{
    TempDir dir;
    EnvList env = baseEnv(dir.file("state.json"));
    env.push_back({"QUORVEX2_SIM_STATS", dir.file("stats.jsonl")});
    ASSERT_EQ(run(qvsimPath(), {"init"}, env).exitCode, 0);
    // Controller selection and the controller's dispatch both need the
    // controller's SAS address (manufacturing page 5).
    run(quorvex2Path(), {"/c0", "show"}, env);

    std::istringstream lines(readFile(dir.file("stats.jsonl")));
    std::string line;
    ASSERT_TRUE(static_cast<bool>(std::getline(lines, line)));
    qvsim::Json j;
    ASSERT_TRUE(qvsim::parseJson(line, &j, nullptr)) << line;
    const qvsim::Json& requests = j["requests"];
    ASSERT_TRUE(requests.is_array());
    EXPECT_EQ(requests.size(), qvsim::getU(j, "mpiRequests")) << "firmware commands and other MPI requests";
    std::vector<std::string> texts;
    for (const auto& r : requests)
        texts.push_back(r.get<std::string>());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "c0 fw 0x01010000 mbox - bufs -0,R336") << "the library's first read of the controller";
    // The page's header and the page itself, each read once.
    std::map<std::string, int> page5;
    for (const std::string& t : texts)
        if (t.rfind("c0 mpi 0x10 page type 0x01 num 5 ", 0) == 0)
            ++page5[t];
    EXPECT_FALSE(page5.empty());
    for (const auto& kv : page5)
        EXPECT_EQ(kv.second, 1) << kv.first;
}

} // namespace
