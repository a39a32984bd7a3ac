// The terminal log command end to end: pause, upload and resume of the log
// buffer, the fallback buffer type, and failures that never leave the
// buffer paused.
#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

class TermlogCmd : public MaintE2E {
protected:
    // The default buffers and a 0x20 buffer, with the 0x30 one refusing to
    // be managed when `refuse30`.
    void buffers(bool refuse30)
    {
        Json list = Json::array({{{"type", 1}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 1024}},
                                 {{"type", 2}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 2048}},
                                 {{"type", 0x30}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 8}},
                                 {{"type", 0x20}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 4}}});
        if (refuse30)
            list[2]["refuseManage"] = true;
        ASSERT_TRUE(sim({"set", "--new", "c0/hostDiagBuffers", list.dump()}));
    }
    // The manage requests (MPI 0x82) of the last run.
    std::vector<std::string> manages() const
    {
        std::vector<std::string> found;
        const std::string stats = e2e::readFile(statsFile());
        for (size_t p = stats.find("c0 mpi 0x82"); p != std::string::npos; p = stats.find("c0 mpi 0x82", p + 1))
            found.push_back(stats.substr(p, stats.find('"', p) - p));
        return found;
    }
    static std::string pattern(size_t bytes)
    {
        std::string s(bytes, '\0');
        for (size_t i = 0; i < bytes; ++i)
            s[i] = static_cast<char>(i & 0xFF);
        return s;
    }
};

TEST_F(TermlogCmd, AppendsTheLogAndLeavesTheBufferRunning)
{
    buffers(false);
    const std::string file = dir().file("T");
    for (int run = 0; run < 2; ++run) {
        RunResult r;
        const Json c = qvJson({"/c0", "show", "termlog", "file=" + file}, &r);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(description(c), "Show termlog success");
        EXPECT_EQ(manages().size(), 2u) << "one pause, one resume";
    }
    EXPECT_EQ(e2e::readFile(file), pattern(8192) + pattern(8192));
    EXPECT_EQ(model("c0/hostDiagBuffers/2/status"), 2);
}

TEST_F(TermlogCmd, RefusedLogTypeFallsBackForTheWholeRun)
{
    buffers(true);
    const std::string file = dir().file("T");
    RunResult r;
    const Json c = qvJson({"/c0", "show", "termlog", "file=" + file}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Show termlog success");
    EXPECT_EQ(e2e::readFile(file), pattern(4096));
    EXPECT_EQ(model("c0/hostDiagBuffers/3/status"), 2);
    EXPECT_EQ(manages().size(), 3u) << "refused pause, pause and resume";
}

TEST_F(TermlogCmd, FailuresNeverLeaveTheBufferPaused)
{
    buffers(false);
    // A path that cannot be opened: nothing is sent.
    RunResult r;
    Json c = qvJson({"/c0", "show", "termlog", "file=" + dir().file("missing/T")}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(c), "Cannot open file to write the termLog. The folder of the file does not exist.");
    EXPECT_TRUE(manages().empty());

    // A failed upload is reported and the buffer still resumed.
    ASSERT_TRUE(sim({"fault", "add", "--point", "mpi", "--value", "0x83", "--driver-status", "0x0BAD0004"}));
    c = qvJson({"/c0", "show", "termlog", "file=" + dir().file("T")}, &r);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(status(c), "Failure");
    EXPECT_EQ(manages().size(), 2u);
    EXPECT_EQ(model("c0/hostDiagBuffers/2/status"), 2);
}

} // namespace
