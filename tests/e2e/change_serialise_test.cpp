// Runs that change one controller never lose each other's changes: a
// changing run holds the host's change lock (in the simulated host's
// run-time folder, the state file's) from before its first request to its
// end; runs that only read take no lock and never wait for it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e_util.h"

using namespace e2e;

namespace {

const char* const kBusyText =
    "Description = Another run of the tool is changing the controllers of this host; nothing was changed: try "
    "again once it has ended.";

class ChangeSerialise : public Quorvex2Test {
protected:
    std::string lockFile() const { return dir().file("quorvex2-change.lock"); }

    // Holds the change lock as a run of the tool would; -1 when it could not.
    int holdLock() const
    {
        const int fd = ::open(lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // A member of the simulated state at `path` (qvsim show), null when unreadable.
    nlohmann::json stateAt(const std::string& path) const
    {
        const RunResult r = run(qvsimPath(), {"show", path}, baseEnv(), dir().path());
        return nlohmann::json::parse(r.out, nullptr, false);
    }

    // The start stamp of the one run whose statistics file is path (0 when none).
    static uint64_t startOf(const std::string& path)
    {
        std::istringstream lines(readFile(path));
        std::string line;
        uint64_t start = 0;
        while (std::getline(lines, line)) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.contains("run"))
                start = j["run"].value("startUs", uint64_t(0));
        }
        return start;
    }
};

// One change of a writer: its words, the member of the state it sets and
// the value it sets there.
struct Change {
    std::vector<std::string> words;
    std::string where, member;
    nlohmann::json value;
};

// Writer i of round r; two to four writers of a round set one member, each
// to a value of its own.
Change changeOf(int r, int i)
{
    const int rate = 10 + r * 16 + i;
    const std::string name = "w" + std::to_string(r) + "x" + std::to_string(i);
    const bool firstHalf = i < 8;
    switch (i % 8) {
    case 0: return {{"/c0", "set", "prrate=" + std::to_string(rate)}, "c0/properties", "patrolReadRate", rate};
    case 1: return {{"/c0", "set", "ccrate=" + std::to_string(rate)}, "c0/properties", "ccRate", rate};
    case 2: return {{"/c0", "set", "rebuildrate=" + std::to_string(rate)}, "c0/properties", "rebuildRate", rate};
    case 3: return {{"/c0", "set", "bgirate=" + std::to_string(rate)}, "c0/properties", "bgiRate", rate};
    case 5:
        return {{"/c0/v1", "set", firstHalf ? "rdcache=nora" : "rdcache=ra"}, "c0/virtualDrives/1", "readPolicy",
                firstHalf ? "nora" : "ra"};
    case 6:
        return {{"/c0/v1", "set", firstHalf ? "wrcache=wt" : "wrcache=wb"}, "c0/virtualDrives/1", "writePolicy",
                firstHalf ? "wt" : "wb"};
    default: return {{"/c0/v1", "set", "name=" + name}, "c0/virtualDrives/1", "name", name};
    }
}

// 16 writers a round, each changing one property of the controller or of
// one virtual drive (the record each reads whole and writes back), started
// while the test holds the lock: a report started then ends while they all
// still wait. Once the lock goes, every change answered Success is in the
// state, in the order the runs held the lock (their start stamps).
TEST_F(ChangeSerialise, SixteenWritersLoseNoChangeAndReadersDoNotWaitForThem)
{
    ASSERT_TRUE(sim({"init"}));
    constexpr int kRounds = 3, kWriters = 16;
    for (int r = 0; r < kRounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        const int lock = holdLock();
        ASSERT_GE(lock, 0) << lockFile();
        std::vector<Change> changes;
        std::vector<RunResult> results(kWriters);
        std::vector<std::string> stats;
        std::vector<std::thread> writers;
        std::atomic<int> ended{0};
        for (int i = 0; i < kWriters; ++i) {
            changes.push_back(changeOf(r, i));
            stats.push_back(dir().file("w" + std::to_string(r) + "-" + std::to_string(i) + ".stats"));
        }
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] {
                results[i] = runQv(changes[i].words, {{"QUORVEX2_SIM_STATS", stats[i]}});
                ++ended;
            });
        const RunResult report = runQv({"/c0/v1", "show"});
        const int endedBeforeReport = ended.load();
        const RunResult properties = runQv({"/c0", "show", "prrate"});
        EXPECT_EQ(endedBeforeReport, 0) << "no writer can end while the lock is held";
        EXPECT_EQ(ended.load(), 0);
        flock(lock, LOCK_UN);
        ::close(lock);
        for (std::thread& t : writers)
            t.join();
        EXPECT_EQ(report.exitCode, 0) << report.out << report.err;
        EXPECT_EQ(properties.exitCode, 0) << properties.out << properties.err;

        // The last run (by its start) of each member that answered Success sets it.
        std::map<std::string, std::pair<uint64_t, nlohmann::json>> last;
        for (int i = 0; i < kWriters; ++i) {
            const bool success = results[i].exitCode == 0 &&
                                 results[i].out.find("Status = Success") != std::string::npos;
            EXPECT_TRUE(success) << commandLine("quorvex2", changes[i].words) << "\n" << results[i].out << results[i].err;
            if (!success)
                continue;
            const uint64_t start = startOf(stats[i]);
            ASSERT_NE(start, 0u) << stats[i];
            auto& slot = last[changes[i].where + "/" + changes[i].member];
            if (start > slot.first)
                slot = {start, changes[i].value};
        }
        for (const Change& c : changes) {
            const nlohmann::json at = stateAt(c.where);
            ASSERT_TRUE(at.is_object()) << c.where;
            const auto want = last.find(c.where + "/" + c.member);
            if (want != last.end()) {
                EXPECT_EQ(at[c.member], want->second.second) << c.where << "/" << c.member;
            }
        }
    }
}

// The smallest forms of the lost change: two properties of the controller,
// and two of one virtual drive, set at once; both are kept every time.
TEST_F(ChangeSerialise, TwoChangesOfOneRecordAtOnceAreBothKept)
{
    struct Pair {
        std::vector<std::string> a, b;
        std::string where, memberA, memberB;
        nlohmann::json valueA, valueB;
    };
    const Pair pairs[] = {
        {{"/c0", "set", "prrate=22"}, {"/c0", "set", "ccrate=11"}, "c0/properties", "patrolReadRate", "ccRate", 22,
         11},
        {{"/c0/v1", "set", "name=paired"}, {"/c0/v1", "set", "rdcache=nora"}, "c0/virtualDrives/1", "name",
         "readPolicy", "paired", "nora"},
    };
    for (const Pair& p : pairs) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            SCOPED_TRACE(p.where + " attempt " + std::to_string(attempt));
            ASSERT_TRUE(sim({"init"}));
            RunResult ra, rb;
            std::thread other([&] { rb = runQv(p.b); });
            ra = runQv(p.a);
            other.join();
            EXPECT_EQ(ra.exitCode, 0) << ra.out << ra.err;
            EXPECT_EQ(rb.exitCode, 0) << rb.out << rb.err;
            const nlohmann::json at = stateAt(p.where);
            ASSERT_TRUE(at.is_object());
            EXPECT_EQ(at[p.memberA], p.valueA);
            EXPECT_EQ(at[p.memberB], p.valueB);
        }
    }
}

// A run that cannot have the lock within its wait (here 200 ms, by the
// setting) fails with the text, changes nothing, and a report still runs.
// The lock file is made owner-only; one that is a link is never used.
TEST_F(ChangeSerialise, ARunThatCannotHaveTheLockFailsAndChangesNothing)
{
    ASSERT_TRUE(sim({"init"}));
    const std::string before = simStateText();
    ASSERT_FALSE(before.empty());
    const int lock = holdLock();
    ASSERT_GE(lock, 0);
    const RunResult r = runQv({"/c0", "set", "prrate=22"}, {{"QUORVEX2_CHANGE_WAIT_MS", "200"}});
    const RunResult report = runQv({"/c0", "show", "prrate"});
    ::close(lock);
    EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    EXPECT_NE(r.out.find("Controller = 0\nStatus = Failure\n" + std::string(kBusyText)), std::string::npos) << r.out;
    EXPECT_EQ(simStateText(), before) << "nothing changed";
    EXPECT_EQ(report.exitCode, 0) << report.out;
    struct stat st;
    ASSERT_EQ(stat(lockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A link in the lock file's place is not followed.
    ASSERT_EQ(unlink(lockFile().c_str()), 0);
    writeFile(dir().file("elsewhere"), "");
    ASSERT_EQ(symlink(dir().file("elsewhere").c_str(), lockFile().c_str()), 0);
    const RunResult linked = runQv({"/c0", "set", "prrate=22"});
    EXPECT_NE(linked.exitCode, 0);
    EXPECT_NE(unescape(linked.out).find("Description = The lock that keeps changes of two runs apart, '" + lockFile() +
                              "', cannot be used (it is a symbolic link); nothing was changed."),
              std::string::npos)
        << linked.out;
    EXPECT_EQ(simStateText(), before);
}

// qvsim's changes hold the same lock: one that cannot have it within its
// wait is refused and changes nothing while its reads go on, and a change
// of qvsim made beside a changing run of the tool is kept with the tool's
// every time.
TEST_F(ChangeSerialise, QvsimChangesHoldTheLockToo)
{
    ASSERT_TRUE(sim({"init"}));
    const std::string before = simStateText();
    const int lock = holdLock();
    ASSERT_GE(lock, 0);
    EnvList env = baseEnv();
    env.push_back({"QUORVEX2_CHANGE_WAIT_MS", "200"});
    const std::vector<std::vector<std::string>> changes = {
        {"set", "c0/properties/ccRate", "11"}, {"clock", "advance", "1h"}, {"fault", "clear"}, {"init"}};
    for (const auto& words : changes) {
        const RunResult r = run(qvsimPath(), words, env, dir().path());
        EXPECT_EQ(r.exitCode, 2) << words[0] << ": " << r.out << r.err;
        EXPECT_EQ(r.err, "qvsim: a run of the tool is changing this simulated system; nothing was changed: try again "
                         "once it has ended\n")
            << words[0];
    }
    const RunResult shown = run(qvsimPath(), {"show", "c0/properties/ccRate"}, env, dir().path());
    ::close(lock);
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "30\n");
    EXPECT_EQ(simStateText(), before) << "nothing changed";

    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ASSERT_TRUE(sim({"init"}));
        RunResult tool;
        std::thread other([&] { tool = runQv({"/c0", "set", "prrate=22"}); });
        const RunResult set = run(qvsimPath(), {"set", "c0/properties/ccRate", "11"}, baseEnv(), dir().path());
        other.join();
        EXPECT_EQ(tool.exitCode, 0) << tool.out << tool.err;
        EXPECT_EQ(set.exitCode, 0) << set.err;
        EXPECT_EQ(set.out, "c0/properties/ccRate = 11\n");
        const nlohmann::json at = stateAt("c0/properties");
        ASSERT_TRUE(at.is_object());
        EXPECT_EQ(at["patrolReadRate"], 22);
        EXPECT_EQ(at["ccRate"], 11);
    }
}

// Which commands take the lock is decided by what they do, not by their
// verb alone: while another run holds it, the commands that change nothing
// on the controller run at once and leave the simulated state as it was;
// those that change something (show termLog pauses and resumes the log
// buffer) wait and fail.
TEST_F(ChangeSerialise, ReadsOfEveryVerbNeverWaitForTheLock)
{
    struct Case {
        std::string words;
        bool changes;
    };
    const std::string f = dir().file("out");
    const Case cases[] = {
        {"get otc folder=" + dir().file("otc"), false},
        {"/c0 get component type=1 file=" + f + "1", false},
        {"/c0 db get type=trace offset=0x0 size=16 file=" + f + "2", false},
        {"/c0 get security spdm slotgroup=0 slot=0 file=" + f + "3", false},
        {"/c0 db query", false},
        {"/c0 trigger get type=all", false},
        {"/c0 show", false},
        {"/c0 show termLog file=" + f + "4", true},
        {"/c0 db register type=trace", true},
        {"/c0 trigger delete type=all", true},
        {"/c0 get snapdump ondemand", true},
    };
    ASSERT_TRUE(sim({"init", "--fixture", "snapdumps"}));
    const std::string before = simStateText();
    const int lock = holdLock();
    ASSERT_GE(lock, 0);
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::istringstream in(c.words);
        for (std::string w; in >> w;)
            words.push_back(w);
        const RunResult r = runQv(words, {{"QUORVEX2_CHANGE_WAIT_MS", "200"}});
        const bool refused = r.out.find(kBusyText) != std::string::npos;
        EXPECT_EQ(refused, c.changes) << c.words << "\n" << r.out;
        EXPECT_EQ(r.exitCode == 0, !c.changes) << c.words << "\n" << r.out;
        EXPECT_EQ(simStateText(), before) << c.words;
    }
    ::close(lock);
}

// Each lock file the run will not use, refused with its reason in the
// catalogue's text before anything is changed.
TEST_F(ChangeSerialise, EachUnusableLockFileIsRefusedWithItsReason)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;  // puts it in the lock file's place
        const char* reason;
    };
    const auto plain = [](mode_t mode, uid_t owner) {
        return [mode, owner](const std::string& f) {
            const int fd = ::open(f.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const bool ok = fd >= 0 && fchmod(fd, mode) == 0 && (owner == geteuid() || fchown(fd, owner, -1) == 0);
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
    };
    const std::string elsewhere = dir().file("elsewhere");
    const Case cases[] = {
        {"group-writable", plain(0620, geteuid()), "others may write it"},
        {"world-writable", plain(0602, geteuid()), "others may write it"},
        {"readable by others", plain(0644, geteuid()), "others may open it"},
        {"a FIFO", [](const std::string& f) { return mkfifo(f.c_str(), 0600) == 0; }, "it is not a regular file"},
        {"a directory", [](const std::string& f) { return mkdir(f.c_str(), 0700) == 0; }, "Is a directory"},
        {"a link", [&](const std::string& f) { writeFile(elsewhere, ""); return symlink(elsewhere.c_str(), f.c_str()) == 0; },
         "it is a symbolic link"},
        {"another user's", plain(0600, geteuid() == 0 ? 65534 : geteuid()), "it belongs to another user"},
    };
    ASSERT_TRUE(sim({"init"}));
    const std::string before = simStateText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's" && geteuid() != 0) {
            continue;  // only root gives a file away
        }
        std::error_code ec;
        std::filesystem::remove_all(lockFile(), ec);
        ASSERT_TRUE(c.make(lockFile()));
        const RunResult r = runQv({"/c0", "set", "prrate=22"}, {{"QUORVEX2_CHANGE_WAIT_MS", "0"}});
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_NE(unescape(r.out).find("Description = The lock that keeps changes of two runs apart, '" + lockFile() +
                                       "', cannot be used (" + c.reason + "); nothing was changed."),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(simStateText(), before);
    }
}

// The wait setting, in milliseconds up to an hour: a wait of 0 on a held
// lock fails at once; a setting that is no number of milliseconds, or one
// above an hour, is not read at all and the run waits its 60 s default, so
// it has the lock once the holder lets it go a little later.
TEST_F(ChangeSerialise, TheWaitSettingIsReadWhole)
{
    ASSERT_TRUE(sim({"init"}));
    {
        const int lock = holdLock();
        ASSERT_GE(lock, 0);
        const auto t0 = std::chrono::steady_clock::now();
        const RunResult r = runQv({"/c0", "set", "prrate=22"}, {{"QUORVEX2_CHANGE_WAIT_MS", "0"}});
        const auto took = std::chrono::steady_clock::now() - t0;
        ::close(lock);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_NE(r.out.find(kBusyText), std::string::npos) << r.out;
        EXPECT_LT(took, std::chrono::seconds(20)) << "a wait of 0 waits not";
    }
    for (const char* setting : {"4294967296", "3600001", "12x", "-5", "abc"}) {
        SCOPED_TRACE(setting);
        const int lock = holdLock();
        ASSERT_GE(lock, 0);
        std::thread letGo([lock] {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            ::close(lock);
        });
        const RunResult r = runQv({"/c0", "set", "prrate=23"}, {{"QUORVEX2_CHANGE_WAIT_MS", setting}});
        letGo.join();
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out.find(kBusyText), std::string::npos) << r.out;
    }
}

} // namespace
