// Persistence of the simulated system: creation on first use, refusal to
// touch a state that cannot be parsed, atomic replacement under concurrent
// runs and under runs killed in the middle of a write.
#include "SimHarness.h"

#include <dirent.h>
#include <functional>
#include <poll.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/core/Session.h"

using namespace simtest;

namespace {

class StateStore : public SimTest {
 protected:
  std::vector<std::string> dirEntries() {
    std::vector<std::string> out;
    std::string d = dir_ + "/state";
    DIR* dp = opendir(d.c_str());
    if (!dp) return out;
    while (dirent* e = readdir(dp))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(dp);
    return out;
  }
};

TEST_F(StateStore, FirstUseCreatesTheDefaultSystem) {
  EXPECT_EQ(qvsim::stateFilePath(), statePath_);
  ASSERT_NE(connect(0), 0u) << "the first driver call creates the state";
  Json s = readState();
  EXPECT_EQ(s["controllers"].size(), 2u);
  EXPECT_EQ(qvsim::getU(s, "formatVersion"), 1u);
}

TEST_F(StateStore, PathFollowsTheEnvironment) {
  unsetenv("QUORVEX2_SIM_STATE");
  setenv("XDG_STATE_HOME", "/x/state", 1);
  EXPECT_EQ(qvsim::stateFilePath(), "/x/state/quorvex2/sim-state.json");
  unsetenv("XDG_STATE_HOME");
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(qvsim::stateFilePath(), "/home/u/.local/state/quorvex2/sim-state.json");
  setenv("HOME", home.c_str(), 1);
  setenv("QUORVEX2_SIM_STATE", statePath_.c_str(), 1);
}

TEST_F(StateStore, AStateThatCannotBeParsedIsReportedAndLeftAlone) {
  ASSERT_TRUE(qvsim::makeParentDirs(statePath_));
  for (const char* text : {"{\"controllers\": [ {\"instance\": 0,", "[1, 2]", "{\"controllers\": 5}", ""}) {
    qvsim::simEndRun();
    {
      std::ofstream f(statePath_, std::ios::trunc);
      f << text;
    }
    qvsim::StateStore st;
    EXPECT_EQ(st.open(statePath_), qvsim::StoreStatus::ParseError) << text;
    EXPECT_NE(st.error().find(statePath_), std::string::npos) << "the message names the file";
    st.close();
    testing::internal::CaptureStderr();
    EXPECT_EQ(connect(0), 0u) << "no driver without a state";
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(), text) << "never overwritten";
  }
}

TEST_F(StateStore, ChangesAreWrittenWholeAndLeaveNoTemporaryFile) {
  useFixture("faulted");
  vmk_MgmtUserHandle h = connect(0);
  DRV_RESET rs{1, DRV_STATUS_NOT_FILLED};
  ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_RESET, 1, &rs), VMK_OK);
  // Written at once, while the run still holds the lock.
  Json now;
  ASSERT_TRUE(qvsim::parseJson(fileText(), &now, nullptr));
  EXPECT_EQ(qvsim::getU(now["controllers"][0], "adapterState"), 0u);
  ASSERT_EQ(vmk_MgmtUserDestroy(h), VMK_OK);
  std::vector<std::string> names = dirEntries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"sim-state.json", "sim-state.json.lock"}));
}

TEST_F(StateStore, ConcurrentRunsSerialise) {
  Json s = qvsim::buildDefaultSystem();
  s["counter"] = 0;
  writeState(s);
  const int kProcs = 6, kRounds = 15;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcs; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0; i < kRounds; ++i) {
        qvsim::StateStore st;
        if (st.open(statePath_, false) != qvsim::StoreStatus::Ok) _exit(2);
        st.state()["counter"] = qvsim::getU(st.state(), "counter") + 1;
        if (st.save(st.state()) != qvsim::StoreStatus::Ok) _exit(3);
      }
      _exit(0);
    }
    kids.push_back(pid);
  }
  for (pid_t k : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(k, &status, 0), k);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(qvsim::getU(readState(), "counter"), static_cast<uint64_t>(kProcs * kRounds)) << "no lost update";
}

TEST_F(StateStore, RunsKilledMidWriteNeverTearTheState) {
  Json big;
  ASSERT_TRUE(qvsim::generateSystem(8, 240, &big));
  writeState(big);
  for (int round = 0; round < 8; ++round) {
    // Each writer tells of every write it finished; the writers are killed
    // once a number of writes that grows with the round is done, wherever
    // each of them then is, however busy the machine.
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    std::vector<pid_t> kids;
    for (int p = 0; p < 3; ++p) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(done[0]);
        for (uint64_t i = 0;; ++i) {
          qvsim::StateStore st;
          if (st.open(statePath_, false) != qvsim::StoreStatus::Ok) _exit(2);
          st.state()["writer"] = {{"pid", getpid()}, {"round", i}};
          st.save(st.state());
          if (write(done[1], "w", 1) != 1) _exit(4);
        }
      }
      kids.push_back(pid);
    }
    close(done[1]);
    int writes = 0;
    for (char c; writes < 1 + 2 * round; ++writes) {
      struct pollfd p = {done[0], POLLIN, 0};
      if (poll(&p, 1, 60000) != 1 || read(done[0], &c, 1) != 1) break;
    }
    for (pid_t k : kids) kill(k, SIGKILL);
    close(done[0]);
    EXPECT_EQ(writes, 1 + 2 * round) << "the writers stopped or took over a minute per write";
    for (pid_t k : kids) {
      int status = 0;
      waitpid(k, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status)) << "a writer stopped on its own";
    }
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_EQ(st.state()["controllers"].size(), 8u);
    EXPECT_EQ(st.state()["controllers"][7]["drives"].size(), 240u);
    ASSERT_EQ(st.save(st.state()), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_EQ(dirEntries().size(), 2u) << "temporaries of killed writers are removed by the next write";
  }
}

TEST_F(StateStore, TheStatisticsOfARunAreAppendedWithItsRequestsInOrder) {
  std::string statsPath = dir_ + "/stats.jsonl";
  setenv("QUORVEX2_SIM_STATS", statsPath.c_str(), 1);
  useFixture("default");
  for (int run = 0; run < 2; ++run) {
    vmk_MgmtUserHandle h = connect(0);
    Buf st(Buf::Read, 336);
    sendDcmd(h, 0x01010000, nullptr, {&st});
    uint8_t mbox[32] = {16};
    Buf bm(Buf::Read, 1024);
    sendDcmd(h, 0x00010000, mbox, {&bm});
    sendDcmd(h, 0x00010000, mbox, {&bm});
    ASSERT_EQ(vmk_MgmtUserDestroy(h), VMK_OK) << "the last connection ends the run";
  }
  std::ifstream f(statsPath);
  std::string line;
  int lines = 0;
  while (std::getline(f, line)) {
    Json j;
    ASSERT_TRUE(qvsim::parseJson(line, &j, nullptr)) << line;
    ++lines;
    EXPECT_EQ(qvsim::getU(j, "driverCalls"), 3u);
    EXPECT_EQ(qvsim::getU(j, "mpiRequests"), 3u);
    EXPECT_EQ(qvsim::getU(j, "firmwareCommands"), 3u);
    const Json& ops = qvsim::getO(j, "opcodes");
    EXPECT_EQ(qvsim::getU(qvsim::getO(ops, "0x01010000"), "count"), 1u);
    EXPECT_EQ(qvsim::getU(qvsim::getO(qvsim::getO(ops, "0x00010000"), "mailboxes"), "10"), 2u)
        << "per mailbox, trailing zero bytes left out";
    // Each request in order, repeats and all, with its packet buffers.
    EXPECT_EQ(j["requests"], Json::array({"c0 fw 0x01010000 mbox - bufs -0,R336", "c0 fw 0x00010000 mbox 10 bufs -0,R1024",
                                          "c0 fw 0x00010000 mbox 10 bufs -0,R1024"}));
  }
  EXPECT_EQ(lines, 2);
}

// Stops the process between writing the temporary file and the rename.
void killBeforeReplace(const std::string&) { raise(SIGKILL); }

TEST_F(StateStore, ARunKilledBeforeTheReplaceLeavesTheOldStateWhole) {
  Json s = qvsim::buildDefaultSystem();
  s["generation"] = 1;
  writeState(s);
  const std::string old = fileText();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    qvsim::setBeforeReplaceHook(&killBeforeReplace);
    qvsim::StateStore st;
    if (st.open(statePath_, false) != qvsim::StoreStatus::Ok) _exit(2);
    st.state()["generation"] = 2;
    st.state()["controllers"] = Json::array();
    st.save(st.state());
    _exit(3);  // the hook never returns
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at the hook";
  EXPECT_EQ(fileText(), old) << "the state file is the old one, byte for byte";
  EXPECT_EQ(dirEntries().size(), 3u) << "the killed run's temporary file is still there";

  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  EXPECT_EQ(qvsim::getU(st.state(), "generation"), 1u);
  EXPECT_EQ(dirEntries().size(), 3u) << "a run that only reads leaves the directory alone";
  ASSERT_EQ(st.save(st.state()), qvsim::StoreStatus::Ok) << st.error();
  EXPECT_EQ(dirEntries().size(), 2u) << "and the next run that writes, under the lock, removes it";
}

TEST_F(StateStore, APathThatIsNotARegularFileIsRefusedBeforeAnyLock) {
  ASSERT_TRUE(qvsim::makeParentDirs(statePath_));
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"directory", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
      {"link loop", [](const std::string& p) { ASSERT_EQ(symlink(p.c_str(), p.c_str()), 0); }},
  };
  for (const Case& c : cases) {
    std::string cmd = "rm -rf '" + statePath_ + "' '" + statePath_ + ".lock'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    c.make(statePath_);
    qvsim::StateStore st;
    EXPECT_EQ(st.open(statePath_, true), qvsim::StoreStatus::IoError) << c.name;
    EXPECT_NE(st.error().find(statePath_), std::string::npos) << st.error();
    EXPECT_FALSE(st.isOpen());
    EXPECT_NE(access((statePath_ + ".lock").c_str(), F_OK), 0) << c.name << ": no lock file is created";
  }
}

TEST_F(StateStore, AStateFileLargerThanTheBoundIsRefusedUnread) {
  ASSERT_TRUE(qvsim::makeParentDirs(statePath_));
  {
    std::ofstream f(statePath_);
    f << "{\"controllers\": []}";
  }
  ASSERT_EQ(truncate(statePath_.c_str(), static_cast<off_t>(qvsim::kMaxStateFileBytes) + 1), 0);  // sparse
  qvsim::StateStore st;
  EXPECT_EQ(st.open(statePath_, false), qvsim::StoreStatus::IoError);
  EXPECT_NE(st.error().find("larger than 512 MiB"), std::string::npos) << st.error();
}

TEST_F(StateStore, ALinkedStateIsReadLockedAndReplacedAtItsTarget) {
  const std::string target = dir_ + "/real/state.json";
  ASSERT_TRUE(qvsim::makeParentDirs(target));
  ASSERT_TRUE(qvsim::makeParentDirs(statePath_));
  Json s = qvsim::buildDefaultSystem();
  s["mark"] = "target";
  {
    std::ofstream f(target);
    f << s.dump();
  }
  ASSERT_EQ(symlink("../real/state.json", statePath_.c_str()), 0);  // relative to the link
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  EXPECT_EQ(qvsim::getS(st.state(), "mark"), "target");
  EXPECT_EQ(st.filePath(), dir_ + "/state/../real/state.json");
  EXPECT_EQ(access((target + ".lock").c_str(), F_OK), 0) << "the target is locked";
  EXPECT_NE(access((statePath_ + ".lock").c_str(), F_OK), 0);
  st.state()["mark"] = "written";
  ASSERT_EQ(st.save(st.state()), qvsim::StoreStatus::Ok) << st.error();
  st.close();
  struct stat link;
  ASSERT_EQ(lstat(statePath_.c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
  std::ifstream f(target);
  std::stringstream text;
  text << f.rdbuf();
  Json back;
  ASSERT_TRUE(qvsim::parseJson(text.str(), &back, nullptr));
  EXPECT_EQ(qvsim::getS(back, "mark"), "written");
}

TEST_F(StateStore, AnUnchangedStateIsNotRewritten) {
  writeState(qvsim::buildDefaultSystem());
  struct stat before;
  ASSERT_EQ(stat(statePath_.c_str(), &before), 0);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok);
  bool written = true;
  ASSERT_EQ(st.saveIfChanged(st.state(), &written), qvsim::StoreStatus::Ok);
  EXPECT_FALSE(written);
  struct stat after;
  ASSERT_EQ(stat(statePath_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  st.state()["changed"] = true;
  ASSERT_EQ(st.saveIfChanged(st.state(), &written), qvsim::StoreStatus::Ok);
  EXPECT_TRUE(written);
  ASSERT_EQ(st.saveIfChanged(st.state(), &written), qvsim::StoreStatus::Ok);
  EXPECT_FALSE(written) << "compared with what it wrote last";
}

// The state file's reader builds the very value the model's own parser
// builds (the kinds of numbers included), and refuses what it refuses.
TEST(StateReader, BuildsWhatTheModelsParserBuilds) {
  // Deep enough to matter to a reader that recursed, shallow enough for the
  // model's own (recursive) writer under the sanitizers.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  const std::string good[] = {
      "0", "-0", "7", "-7", "4294967296", "18446744073709551615", "18446744073709551616",
      "-9223372036854775808", "-9223372036854775809", "1.5", "1e3", "-1.25e-7", "0.1",
      "123456789012345678901234567890", "true", "false", "null", "\"\"", "\"a\\u0000b\"",
      "\"\\ud83d\\ude00\\n\\t\\\"\\\\\\/\"", "\"caf\xc3\xa9\"", "{\"b\":1,\"a\":2,\"b\":3}",
      "{\"z\":{\"y\":[1,{\"x\":null}]},\"a\":[]}", "[[],{},[{}]]", " {\"x\" : [ 1 , 2.0 ] }\n", deep,
      "\"a plain run longer than sixteen\\tbytes, then more of it\\u0041\x7f\"",
      "[\"caf\xc3\xa9 and a plain run longer than sixteen bytes\"]"};
  for (const std::string& text : good) {
    SCOPED_TRACE(text.substr(0, 40));
    const Json want = Json::parse(text);
    Json got;
    ASSERT_TRUE(qvsim::parseJsonFast(text.data(), text.size(), &got));
    EXPECT_EQ(got.type(), want.type());
    EXPECT_EQ(got.dump(), want.dump());
  }
  const std::string bad[] = {"",        "{",          "[1,]",         "{\"a\":1}x", "\"\xff\"", "\"\\ud800\"",
                             "01",      "NaN",        "[1] [2]",      "'a'",         "{a:1}",     "[1,2",
                             "\"a\nb\"", "1.",         "-",            "{\"a\"}",     std::string(5000, '['),
                             std::string("\"a\0b\"", 5),
                             "\"a plain run longer than sixteen bytes\x01\""};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded()) << "the model's parser refuses it too";
    Json got = 5;
    EXPECT_FALSE(qvsim::parseJsonFast(text.data(), text.size(), &got));
    EXPECT_EQ(got, Json(5)) << "left unchanged";
  }
}

}  // namespace
