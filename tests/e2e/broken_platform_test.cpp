// A platform that fails is answered as a failure, never as an empty system:
// adapter information that cannot be read, a simulator state that cannot be
// used, a state that cannot be written back; a controller left out of the
// numbering is named in every answer, and changes are refused on the
// controllers whose number it may have moved.
#include <gtest/gtest.h>

#include <cstring>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;

// The exit code these tests expect when discovery fails, or when a read or a change is refused
// because the numbering may have moved.
constexpr int kRefused = 255;
// Matched as one piece, line breaks included, so the description has to follow the failure status
// directly.
const std::string kDiscoveryFailed = "Status = Failure\nDescription = Controller discovery failed.\n";

// The tests damage something beneath the tool, such as the driver callback, the state file or the
// room to write it, then run a command and look at the text, the exit code and what became of the
// state. Snapshots of the state are taken after the damage is set up, because adding a fault rule
// itself changes the state.
class BrokenPlatform : public e2e::Quorvex2Test {
protected:
    // Hides nothing of the run: a sanitizer report fails the test, but the result is still
    // returned so that the caller's own checks run too.
    RunResult qv(const std::vector<std::string>& args, const e2e::EnvList& env = {})
    {
        RunResult r = runQv(args, env);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        return r;
    }

    // A count of one statistics line, -1 when it has none.
    static long countOf(const std::string& line, const std::string& name)
    {
        // The quotes and the colon belong to the key, so a name that is only part of a longer one
        // does not match. The number is read up to the first character that is not a digit:
        // "driverCalls":12, gives 12.
        const std::string key = "\"" + name + "\":";
        size_t at = line.find(key);
        return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
    }

    // Returns 0 when the path cannot be examined. Comparing inodes catches a file that was
    // replaced by a new one with the same bytes, which comparing contents would miss.
    ino_t inodeOf(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

// The leading blanks are part of the expected table layout, and the instance number appears twice,
// in its column and in the sentence. For instance 0 the row reads "0 Failure Driver instance 0",
// then the given phrase, then the ending about the numbering.
std::string instanceRow(unsigned instance, const std::string& what)
{
    return "              " + std::to_string(instance) + " Failure Driver instance " + std::to_string(instance) +
           " " + what + "; it was left out of the controller numbering.";
}

TEST_F(BrokenPlatform, AdapterInformationFailingOnEveryControllerIsAFailure)
{
    // Each case pairs the words added to the fault rule with the phrase the answer must contain.
    // The value 0x0BAD0003 occurs with both kinds of fault: as a driver status it must read "did
    // not answer", as an invoke failure "was not reached". The wording has to follow the kind of
    // fault, not the number.
    struct {
        std::vector<std::string> action;
        std::string what;
    } cases[] = {
        {{"--driver-status", "0x0BAD0003"}, "did not answer the adapter information (driver status 0x0BAD0003)"},
        {{"--driver-status", "0x0BAD0004"}, "did not answer the adapter information (driver status 0x0BAD0004)"},
        {{"--driver-status", "0x0BAD0039"}, "did not answer the adapter information (driver status 0x0BAD0039)"},
        {{"--driver-status", "0x0BAD000F"}, "did not answer the adapter information (driver status 0x0BAD000F)"},
        {{"--driver-status", "0x0BAD011F"}, "did not answer the adapter information (driver status 0x0BAD011F)"},
        {{"--driver-status", "0xFFFFFFFF"}, "did not answer the adapter information (driver status 0xFFFFFFFF)"},
        {{"--invoke-failure", "0x0BAD0001"}, "was not reached for the adapter information (call status 0x0BAD0001)"},
        {{"--invoke-failure", "0x0BAD0002"}, "was not reached for the adapter information (call status 0x0BAD0002)"},
        {{"--invoke-failure", "0x0BAD0003"}, "was not reached for the adapter information (call status 0x0BAD0003)"},
        {{"--invoke-failure", "0x0BAD0005"}, "was not reached for the adapter information (call status 0x0BAD0005)"},
    };
    for (const auto& c : cases) {
        // Every case starts from a new state, so the lasting rule of the case before does not mix
        // with its own.
        ASSERT_TRUE(sim({"init"}));
        // No controller is named, so the rule meets both instances. It has to be a lasting one: a
        // rule used up by the run would change the state, and the comparison of bytes below would
        // fail.
        std::vector<std::string> add = {"fault", "add", "--point", "callback", "--value", "0x10", "--always"};
        add.insert(add.end(), c.action.begin(), c.action.end());
        ASSERT_TRUE(sim(add));
        const std::string before = e2e::readFile(simState());
        const ino_t inode = inodeOf(simState());

        RunResult r = qv({"/call", "show"});
        EXPECT_NE(r.out.find(kDiscoveryFailed), std::string::npos) << c.action[1] << "\n" << r.out;
        EXPECT_EQ(r.out.find("No Controller found"), std::string::npos);
        EXPECT_NE(r.out.find(instanceRow(0, c.what)), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(instanceRow(1, c.what)), std::string::npos) << r.out;
        EXPECT_EQ(r.exitCode, kRefused) << c.action[1];
        // Contents and inode are both compared, since either one alone could miss a write: the
        // bytes a rewrite with equal content, the inode a change made in place.
        EXPECT_EQ(e2e::readFile(simState()), before) << "the state is left as it was";
        EXPECT_EQ(inodeOf(simState()), inode) << "and is not rewritten";
    }
}

TEST_F(BrokenPlatform, AnEmptySystemStillAnswersNoControllerFound)
{
    // The counterpart of the failures above: with no instance there is nothing to report as left
    // out, so the answer is a success, has no detailed status and exits with 0.
    ASSERT_TRUE(sim({"init", "--fixture", "empty"}));
    RunResult r = qv({"/call", "show"});
    EXPECT_NE(r.out.find("Status = Success\nDescription = No Controller found\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Detailed Status"), std::string::npos);
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(BrokenPlatform, AStateTheSimulatorCannotUseIsAFailure)
{
    const std::string good = dir().file("good.json");
    ASSERT_TRUE(sim({"init"}));
    // The usable state is moved away from its default path, so each run below depends on the path
    // given in its environment. Its content remains the source for the truncated and the
    // unreadable case.
    ASSERT_EQ(rename(simState().c_str(), good.c_str()), 0);
    const std::string goodText = e2e::readFile(good);

    // The name selects the way the path is prepared and also forms the file name. The text is the
    // part of the simulator's message that tells this cause from the others.
    struct Case {
        const char* name;
        const char* stderrText;
    };
    const std::vector<Case> cases = {
        {"directory", "cannot be used (it is not a regular file)"},
        {"fifo", "cannot be used (it is not a regular file)"},
        {"truncated", "cannot be parsed"},
        {"empty", "cannot be parsed"},
        {"not json", "cannot be parsed"},
        {"unreadable", "cannot read the simulator state file"},
        {"device", "cannot be used (its link names '/dev/zero', which is not a regular file)"},
        // A state is made only at the path named, never through a link.
        {"dangling link", "which does not exist); it was left unchanged"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        if (name == "unreadable" && geteuid() == 0)
            continue;  // the superuser reads any file
        // Each case has a path of its own, so nothing has to be cleaned up between them. A case
        // added to the table without a branch below creates nothing and stops at the lstat
        // assertion.
        const std::string path = dir().file(name + ".json");
        if (name == "directory") {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else if (name == "fifo") {
            // A plain open of a FIFO for reading blocks until a writer appears, and there is none
            // here, so the type has to be found out before such an open or the run would hang.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (name == "truncated") {
            // The first half is kept, so the file still begins like a usable state and the damage
            // shows only further on.
            e2e::writeFile(path, goodText.substr(0, goodText.size() / 2));
        } else if (name == "empty") {
            e2e::writeFile(path, "");
        } else if (name == "not json") {
            e2e::writeFile(path, "controllers: none\n");
        } else if (name == "unreadable") {
            e2e::writeFile(path, goodText);
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
        } else if (name == "device") {
            // Reading this device never reaches an end, so the link's target has to be recognised
            // by its type and not by its content.
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
        } else if (name == "dangling link") {
            ASSERT_EQ(symlink(dir().file("nowhere.json").c_str(), path.c_str()), 0);
        }
        struct stat before;
        // lstat looks at the link itself. With stat the dangling link would fail here, and the
        // device case would be judged by its target.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        // Only regular files are read: the FIFO would block this process and the device would
        // never end.
        const std::string text = S_ISREG(before.st_mode) ? e2e::readFile(path) : "";

        RunResult r = qv({"/call", "show"}, {{"QUORVEX2_SIM_STATE", path}});
        EXPECT_NE(r.out.find(kDiscoveryFailed), std::string::npos) << name << "\n" << r.out;
        EXPECT_EQ(r.exitCode, kRefused) << name;
        EXPECT_NE(r.err.find("quorvex2 simulator: "), std::string::npos) << name;
        EXPECT_NE(r.err.find(c.stderrText), std::string::npos) << name << ": " << r.err;
        // The last place where the closing part occurs must be the very end of the output, so even
        // a failed discovery prints a complete answer.
        EXPECT_EQ(r.out.rfind(e2e::envelopeTail()), r.out.size() - e2e::envelopeTail().size()) << name;
        // A channel that answers every instance alike is named once.
        EXPECT_NE(r.out.find("Driver instance 0 could not be connected (status 0x0BAD0001)."), std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("Driver instance 1 "), std::string::npos) << r.out;

        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // The mode includes the file type, so a link, FIFO or directory replaced by a regular file
        // is noticed as well.
        EXPECT_EQ(after.st_mode, before.st_mode) << name;
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(e2e::readFile(path), text) << name << ": left untouched";
        }
        if (name == "dangling link") {
            EXPECT_FALSE(e2e::fileExists(dir().file("nowhere.json"))) << "the link's target was made";
        }
        if (name == "directory" || name == "fifo" || name == "device") {
            // SQLite names its write-ahead log after the database path with this suffix, so such a
            // file would show that a database had been opened there.
            EXPECT_FALSE(e2e::fileExists(path + "-wal")) << name << ": no log is made beside it";
        }
    }
}

// A packed row of the state that names a member twice is not believed:
// the state cannot be parsed and is left as it was.
TEST_F(BrokenPlatform, AStateRowThatNamesAMemberTwiceCannotBeParsed)
{
    ASSERT_TRUE(sim({"init"}));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(simState().c_str(), &db), SQLITE_OK);
    // The system's members (a map) once more with "faults": [] at its end.
    std::vector<unsigned char> members;
    {
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT members FROM system", -1, &q, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(q, 0));
        // The bytes are copied before the statement is finalized, because SQLite frees the
        // column's memory at that point.
        members.assign(b, b + sqlite3_column_bytes(q, 0));
        sqlite3_finalize(q);
    }
    ASSERT_FALSE(members.empty());
    // The low four bits of the first byte hold the number of members, and the increment below
    // relies on room there. From 14 members 0x8E becomes 0x8F, still a map; from 15 the carry
    // would reach the high bits and turn 0x8F into 0x90.
    ASSERT_EQ(members[0] & 0xF0, 0x80) << "a map of fewer than 15 members";
    ASSERT_LT(members[0] & 0x0F, 15);
    // The count is raised to match the pair appended next, so the row is well formed apart from
    // the repeated name, and the failure to parse can come only from that.
    ++members[0];
    const unsigned char again[] = {0xA6, 'f', 'a', 'u', 'l', 't', 's', 0x90};
    members.insert(members.end(), again, again + sizeof again);
    sqlite3_stmt* u = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE system SET members = ?1", -1, &u, nullptr), SQLITE_OK);
    sqlite3_bind_blob(u, 1, members.data(), static_cast<int>(members.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(u), SQLITE_DONE);
    sqlite3_finalize(u);
    // Both statements are finalized by now; otherwise the close would report the database as busy.
    // Closing before the snapshot also makes sure that the edit is in the file when its bytes are
    // read.
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
    const std::string before = e2e::readFile(simState());

    RunResult r = qv({"/call", "show"});
    EXPECT_NE(r.out.find(kDiscoveryFailed), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, kRefused);
    EXPECT_NE(r.err.find("cannot be parsed"), std::string::npos) << r.err;
    EXPECT_EQ(e2e::readFile(simState()), before) << "left untouched";
}

TEST_F(BrokenPlatform, AStateThatCannotBeWrittenBackFailsTheRun)
{
    // A one-use rule is consumed by the run, so the run has a change to
    // commit; a file size limit below what a commit writes makes it fail as
    // a full disk would.
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "callback", "--value", "0x10", "--adapter-state", "0"}));
    const std::string before = simStateText();
    // Guards the comparison at the end, which would also hold between two empty texts.
    ASSERT_NE(before, "");

    e2e::EnvList env = baseEnv();
    // The program's path travels in the environment, so spaces or quotes in it need no escaping
    // inside the script.
    env.push_back({"QV_PROGRAM", e2e::quorvex2Path()});
    // By default a write past the size limit kills the process with SIGXFSZ. With the signal
    // ignored, the write fails with an error the program can report. Bash counts the limit in
    // blocks of 1024 bytes, so 4 allows 4096 bytes. Both the limit and the ignored signal survive
    // the exec.
    RunResult r = e2e::run("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$QV_PROGRAM\" /call show nolog"},
                           env, dir().path());
    // This run goes through bash and not through qv, so the sanitizer check is repeated here.
    EXPECT_EQ(e2e::sanitizerErrors(r), "");
    EXPECT_NE(r.err.find("quorvex2 simulator: cannot write the simulator state '" + simState() + "'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind(e2e::envelopeTail()), r.out.size() - e2e::envelopeTail().size()) << r.out;
    EXPECT_EQ(simStateText(), before) << "the state stays as it was, the rule with it";
}

TEST_F(BrokenPlatform, AnInstanceLeftOutIsNamedAndReadsAndChangesAfterItAreRefused)
{
    ASSERT_TRUE(sim({"init"}));
    // Only instance 0 fails, so instance 1 moves up and answers as controller 0. The rule lasts
    // because every run below has to meet the same failure.
    ASSERT_TRUE(sim({"fault", "add", "--point", "callback", "--value", "0x10", "--controller", "0", "--driver-status",
                     "0x0BAD0003", "--always"}));
    const std::string row = instanceRow(0, "did not answer the adapter information (driver status 0x0BAD0003)");

    // The second controller answers as /c0; every answer names instance 0.
    RunResult r = qv({"/call", "show"});
    EXPECT_NE(r.out.find("Controller = 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Controller = 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Detailed Status :"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(row), std::string::npos) << r.out;

    r = qv({"/c0", "show", "J"});
    EXPECT_NE(r.out.find("&quot;Driver Instance&quot; : 0"), std::string::npos) << r.out;

    // A read of a number that may have moved is refused too: its answer
    // could be another controller's.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"/c0", "show"}, {"/c0", "show", "all"}, {"/c0/eall/sall", "show", "all"}, {"/c0/e252/s0", "show", "all"},
             {"/c0", "show", "events"}, {"/c0", "show", "rebuildrate"}}) {
        r = qv(words);
        // The two zeros mean different things: the controller number that was asked for, and the
        // driver instance that could not be read. The controller now holding number 0 is instance
        // 1.
        EXPECT_NE(r.out.find("Controller = 0\nStatus = Failure\nDescription = Controller 0 was not read: driver "
                             "instance 0 before it could not be read, so the controller numbers of this run may have "
                             "moved.\n"),
                  std::string::npos)
            << words[0] << " " << words[1] << "\n" << r.out;
        // No data of the controller that moved up may appear beside the refusal.
        EXPECT_EQ(r.out.find("Quorvex QHX-H16"), std::string::npos) << r.out;
        EXPECT_EQ(r.exitCode, kRefused);
    }

    // What a command that only reads sends; a refused change sends no more.
    const std::string statsFile = dir().file("stats.jsonl");
    // This read is itself refused under the same fault, so its counts are what discovery alone
    // costs and serve as the upper bound for the refused changes.
    qv({"/c0", "show"}, {{"QUORVEX2_SIM_STATS", statsFile}});
    const std::string readOnly = e2e::readFile(statsFile);
    // The bound has to be a real count: if it were missing it would be -1, and the comparisons
    // below would mean nothing.
    ASSERT_GT(countOf(readOnly, "firmwareCommands"), 0);
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"/c0/v0", "delete"}, {"/c0", "set", "patrolread=off"}, {"/c0", "start", "patrolread"}}) {
        // Removed before each run, so the counts read afterwards belong to this command alone.
        std::remove(statsFile.c_str());
        r = qv(words, {{"QUORVEX2_SIM_STATS", statsFile}});
        EXPECT_NE(r.out.find("Controller = 0\nStatus = Failure\nDescription = Controller 0 was not changed: driver "
                             "instance 0 before it could not be read, so the controller numbers of this run may have "
                             "moved.\n"),
                  std::string::npos)
            << words[0] << " " << words[1] << "\n" << r.out;
        EXPECT_NE(r.out.find(row), std::string::npos) << r.out;
        EXPECT_EQ(r.exitCode, kRefused);
        const std::string stats = e2e::readFile(statsFile);
        for (const char* count : {"driverCalls", "mpiRequests", "firmwareCommands"}) {
            // A missing count is -1 and would pass the upper bound unnoticed, so its presence is
            // checked first.
            EXPECT_GE(countOf(stats, count), 0) << count;
            EXPECT_LE(countOf(stats, count), countOf(readOnly, count)) << count;
        }
    }
}

TEST_F(BrokenPlatform, ARunThatChangesNothingDoesNotRewriteTheStateAndReportsItsShare)
{
    ASSERT_TRUE(sim({"init"}));
    const std::string statsFile = dir().file("stats.jsonl");
    const std::string bytes = e2e::readFile(simState());
    RunResult r = qv({"/call", "show"}, {{"QUORVEX2_SIM_STATS", statsFile}});
    EXPECT_EQ(e2e::readFile(simState()), bytes) << "not a byte written";
    EXPECT_FALSE(e2e::fileExists(simState() + "-wal")) << "no log left beside it";
    const std::string stats = e2e::readFile(statsFile);
    // The statistics carry a part on the state itself, with the time spent loading it and whether
    // it was written. That flag has to agree with the bytes compared above.
    EXPECT_NE(stats.find("\"simState\":{\"loadUs\":"), std::string::npos) << stats;
    EXPECT_NE(stats.find("\"written\":false"), std::string::npos) << stats;

    // A run that uses up a rule changes the model and commits it.
    ASSERT_TRUE(sim({"fault", "add", "--point", "callback", "--value", "0x10", "--adapter-state", "0"}));
    // Without this the "written":false of the first run could still be in the file beside the new
    // answer.
    std::remove(statsFile.c_str());
    r = qv({"/call", "show"}, {{"QUORVEX2_SIM_STATS", statsFile}});
    EXPECT_NE(e2e::readFile(statsFile).find("\"written\":true"), std::string::npos);
    // The searched text is how a list with at least one rule begins in the state's text form, so
    // its absence means that no rule is left.
    EXPECT_EQ(simStateText().find("\"faults\": [\n    {"), std::string::npos) << "the rule is used up";
    EXPECT_FALSE(e2e::fileExists(simState() + "-wal")) << "the log folded into the one file";
}

} // namespace
