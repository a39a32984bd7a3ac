// A simulated state the run may not write (its file or its folder without
// write permission, or another user's) is read as it stands: reports
// succeed, a change fails with the answer that names the read-only state,
// nothing advises a reset, and nothing is left beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e_util.h"

using namespace e2e;

namespace {

const char* const kReadOnlyText =
    "Description = The requested operation cannot be performed because the host keeps the state of the controller "
    "read-only; nothing was changed.";

class ReadOnlyState : public Quorvex2Test {
protected:
    int patrolReadRate() const
    {
        const RunResult r = run(qvsimPath(), {"show", "c0/properties/patrolReadRate"}, baseEnv(), dir().path());
        return r.exitCode == 0 ? std::stoi(r.out) : -1;
    }
};

// Without write permission for anyone (which also keeps the superuser from
// writing it), on the file or on its folder.
TEST_F(ReadOnlyState, ReportsWorkAndAChangeFailsNamingIt)
{
    struct Case {
        const char* what;
        bool folder;
        mode_t mode, restore;
    };
    const Case cases[] = {{"the file", false, 0444, 0644}, {"the folder", true, 0555, 0700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim({"init"}));
        const std::string target = c.folder ? dir().path() : simState();
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        const RunResult show = runQv({"/c0", "show"});
        const RunResult set = runQv({"/c0", "set", "prrate=22"});
        const int rate = patrolReadRate();
        chmod(target.c_str(), c.restore);
        EXPECT_EQ(show.exitCode, 0) << show.out << show.err;
        EXPECT_NE(show.out.find("Controller = 0\nStatus = Success\n"), std::string::npos) << show.out;
        EXPECT_NE(set.exitCode, 0);
        EXPECT_NE(set.out.find("Controller = 0\nStatus = Failure\n" + std::string(kReadOnlyText)), std::string::npos)
            << set.out;
        EXPECT_NE(set.err.find("' is read-only ("), std::string::npos) << set.err;
        for (const RunResult* r : {&show, &set})
            EXPECT_EQ(r->err.find("qvsim init"), std::string::npos) << "no reset advised:\n" << r->err;
        EXPECT_EQ(rate, 30) << "the state as it was";
        EXPECT_FALSE(fileExists(simState() + "-wal"));
        EXPECT_FALSE(fileExists(simState() + "-shm"));
    }
}

// Another user reads the owner's state in a folder both may write (as a
// shared temporary folder is): the report works, leaves no log or index of
// its own beside the state, and the owner's next change is made. A change
// by that user is refused and changes nothing.
TEST_F(ReadOnlyState, AnotherUsersReadLeavesTheOwnersStateWritable)
{
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs the superuser and setpriv to run as another user";
    ASSERT_TRUE(sim({"init"}));
    ASSERT_EQ(chmod(dir().path().c_str(), 01777), 0);
    ASSERT_EQ(chmod(simState().c_str(), 0644), 0);
    const auto asNobody = [&](const std::vector<std::string>& words) {
        std::vector<std::string> args = {"--reuid=65534", "--regid=65534", "--clear-groups", quorvex2Path()};
        args.insert(args.end(), words.begin(), words.end());
        return run("/usr/bin/setpriv", args, baseEnv(), dir().path());
    };
    const RunResult show = asNobody({"/c0", "show"});
    EXPECT_EQ(show.exitCode, 0) << show.out << show.err;
    EXPECT_NE(show.out.find("Controller = 0\nStatus = Success\n"), std::string::npos) << show.out;
    EXPECT_FALSE(fileExists(simState() + "-wal"));
    EXPECT_FALSE(fileExists(simState() + "-shm"));
    const RunResult mine = runQv({"/c0", "set", "prrate=22"});
    EXPECT_EQ(mine.exitCode, 0) << mine.out << mine.err;
    EXPECT_EQ(patrolReadRate(), 22);
    const RunResult theirs = asNobody({"/c0", "set", "prrate=11"});
    EXPECT_NE(theirs.exitCode, 0) << theirs.out;
    EXPECT_NE(theirs.out.find("Status = Failure"), std::string::npos) << theirs.out;
    EXPECT_EQ(theirs.err.find("qvsim init"), std::string::npos) << theirs.err;
    EXPECT_EQ(patrolReadRate(), 22);
}

// The host diagnostic buffer's driver calls refused for the read-only state
// are answered as every change is, not as an unknown error.
TEST_F(ReadOnlyState, DiagnosticBufferChangesNameIt)
{
    const std::vector<std::vector<std::string>> commands = {{"/c0", "db", "register", "type=trace"},
                                                            {"/c0", "db", "refresh", "region=current"}};
    for (const std::vector<std::string>& words : commands) {
        SCOPED_TRACE(words[2]);
        ASSERT_TRUE(sim({"init", "--fixture", "snapdumps"}));
        const std::string before = simStateText();
        ASSERT_EQ(chmod(simState().c_str(), 0444), 0);
        const RunResult r = runQv(words);
        chmod(simState().c_str(), 0644);
        EXPECT_EQ(r.exitCode, 0x40) << r.out << r.err;
        EXPECT_NE(r.out.find("Controller = 0\nStatus = Failure\n" + std::string(kReadOnlyText)), std::string::npos)
            << r.out;
        EXPECT_EQ(simStateText(), before);
    }
}

} // namespace
