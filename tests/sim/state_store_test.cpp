// The simulated system's database: creation on first use, import of a JSON
// state, refusal to touch a state that cannot be used, changes committed
// whole by concurrent runs, by runs killed at any moment and by a run whose
// snapshot another run's commit has overtaken.
#include "SimHarness.h"

#include <dirent.h>
#include <functional>
#include <poll.h>
#include <sqlite3.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/core/Session.h"
#include "wire/ZrController.h"

using namespace simtest;

namespace {

ZR8_CTRL_PROPERTIES propertiesOf(Buf& b) {
  ZR8_CTRL_PROPERTIES p;
  std::memcpy(&p, b.data(), sizeof p);
  return p;
}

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
    std::sort(out.begin(), out.end());
    return out;
  }
  // One controller reset through the platform calls on connection h; true
  // when it was answered as done.
  static bool reset(vmk_MgmtUserHandle h) {
    DRV_RESET rs{1, DRV_STATUS_NOT_FILLED};
    return vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_RESET, 1, &rs) == VMK_OK && rs.ret_val == 0;
  }
  void writeText(const std::string& text) {
    ASSERT_TRUE(qvsim::makeParentDirs(statePath_));
    std::ofstream f(statePath_, std::ios::trunc);
    f << text;
  }
};

TEST_F(StateStore, FirstUseCreatesTheDefaultSystemInOneFile) {
  EXPECT_EQ(qvsim::stateFilePath(), statePath_);
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u) << "the first driver call creates the state";
  ASSERT_TRUE(reset(h));
  ASSERT_EQ(vmk_MgmtUserDestroy(h), VMK_OK);
  EXPECT_EQ(dirEntries(), std::vector<std::string>{"sim-state.json"}) << "no log or index left beside it";
  EXPECT_EQ(fileText().compare(0, 15, "SQLite format 3"), 0);
  Json s = readState();
  EXPECT_EQ(s["controllers"].size(), 2u);
  EXPECT_EQ(qvsim::getU(s["controllers"][0], "resetCount"), 1u);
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

TEST_F(StateStore, AJsonStateIsImportedOnFirstUse) {
  // The older layout's own members go; a hand-written state is taken as it is.
  Json s = qvsim::buildDefaultSystem();
  s["mark"] = "by hand";
  Json old = s;
  old["stateLayout"] = 2;
  old["controllerIndex"] = Json::array();
  for (const Json& text : {s, old}) {
    qvsim::simEndRun();
    writeText(text.dump(2));
    Json back = readState();
    EXPECT_EQ(back, s);
    EXPECT_EQ(fileText().compare(0, 15, "SQLite format 3"), 0) << "the database took its place";
  }
}

TEST_F(StateStore, AStateThatCannotBeParsedIsReportedAndLeftAlone) {
  for (const char* text : {"{\"controllers\": [ {\"instance\": 0,", "[1, 2]", "{\"controllers\": 5}", "",
                           "SQLite format 3"}) {
    qvsim::simEndRun();
    writeText(text);
    qvsim::StateStore st;
    EXPECT_EQ(st.open(statePath_, qvsim::simStoreModel()), qvsim::StoreStatus::ParseError) << text;
    EXPECT_NE(st.error().find("'" + statePath_ + "' cannot be parsed"), std::string::npos) << st.error();
    st.close();
    testing::internal::CaptureStderr();
    EXPECT_EQ(connect(0), 0u) << "no driver without a state";
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(), text) << "never overwritten";
  }
}

// A damaged database is refused by what is wrong with it, never by SQLite's
// text for no error.
TEST_F(StateStore, ADamagedStateIsRefusedByWhatIsWrongWithIt) {
  const struct {
    const char* damage;
    const char* why;
  } cases[] = {
      {"UPDATE controllers SET view = x'c1' WHERE pos = 0", "a controller's row holds no controller"},
      {"DELETE FROM controllers WHERE pos = 0", "a controller's row is missing"},
      {"UPDATE system SET members = x'c1'", "its system row holds no system"},
      {"DELETE FROM system", "it holds no system row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    qvsim::simEndRun();
    ASSERT_EQ(qvsim::StateStore().reset(statePath_, qvsim::buildDefaultSystem(), qvsim::simStoreModel()), qvsim::StoreStatus::Ok);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(statePath_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, c.damage, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel()), qvsim::StoreStatus::ParseError);
    EXPECT_NE(st.error().find("' cannot be parsed (" + std::string(c.why) + ")"), std::string::npos) << st.error();
  }
}

// What the refusal above advises works: a reset replaces a state that cannot
// be parsed, a database SQLite finds broken (a stale log beside it) included.
TEST_F(StateStore, AResetReplacesAStateThatCannotBeParsed) {
  const Json fresh = qvsim::buildDefaultSystem();
  for (const char* broken : {"json", "database"}) {
    SCOPED_TRACE(broken);
    qvsim::simEndRun();
    if (std::string(broken) == "json") {
      writeText("{\"controllers\": [");
    } else {
      ASSERT_EQ(qvsim::StateStore().reset(statePath_, fresh, qvsim::simStoreModel()), qvsim::StoreStatus::Ok);
      std::fstream f(statePath_, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(100);
      f << std::string(3000, '\xff');
      f.close();
      std::ofstream(statePath_ + "-wal") << "not a log";
    }
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel()), qvsim::StoreStatus::ParseError);
    EXPECT_NE(st.error().find("reset it with 'qvsim init'"), std::string::npos) << st.error();
    Json edited = fresh;
    edited["mark"] = "after the reset";
    ASSERT_EQ(st.reset(statePath_, edited, qvsim::simStoreModel()), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_EQ(readState(), edited);
    EXPECT_EQ(dirEntries(), std::vector<std::string>{"sim-state.json"}) << "nothing left beside it";
  }
}

TEST_F(StateStore, APathThatIsNotARegularFileIsRefusedBeforeAnythingIsMade) {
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
    std::string cmd = "rm -rf '" + statePath_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    c.make(statePath_);
    qvsim::StateStore st;
    EXPECT_EQ(st.open(statePath_, qvsim::simStoreModel(), true), qvsim::StoreStatus::IoError) << c.name;
    EXPECT_NE(st.error().find(statePath_), std::string::npos) << st.error();
    EXPECT_FALSE(st.isOpen());
    EXPECT_EQ(dirEntries(), std::vector<std::string>{"sim-state.json"}) << c.name << ": nothing made beside it";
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

// Every change a run reports done is in the state, made against every
// change committed before it, however the runs interleave: 16 processes,
// each a run of resets.
TEST_F(StateStore, SixteenWritersLoseNoChange) {
  useFixture("default");
  const int kProcs = 16, kRuns = 3;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcs; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int done = 0;
      for (int i = 0; i < kRuns; ++i) {
        vmk_MgmtUserHandle h = connect(0);
        if (!h) _exit(100);
        done += reset(h) ? 1 : 0;
        done += reset(h) ? 1 : 0;
        if (vmk_MgmtUserDestroy(h) != VMK_OK) _exit(101);
      }
      _exit(done);
    }
    kids.push_back(pid);
  }
  int done = 0;
  for (pid_t k : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(k, &status, 0), k);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 2 * kRuns) << "status " << status;
    done += WEXITSTATUS(status);
  }
  EXPECT_EQ(done, 2 * kProcs * kRuns) << "every reset answered done";
  Json s = readState();
  EXPECT_EQ(qvsim::getU(s["controllers"][0], "resetCount"), static_cast<uint64_t>(done));
  EXPECT_EQ(qvsim::getU(s["controllers"][0], "seqNum"), static_cast<uint64_t>(1 + done));
}

// A run whose snapshot is older than another run's commit makes its change
// against that commit, and reads it from then on.
TEST_F(StateStore, AChangeCommittedByAnotherRunIsSeenByALaterChange) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  Buf before(Buf::Read, 144);
  ASSERT_EQ(sendDcmd(h, 0x01020100, nullptr, {&before}).fwStatus, 0);  // this run has read controller 0
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    qvsim::simEndRun();  // the child is a run of its own
    vmk_MgmtUserHandle c = connect(0);
    _exit(c && reset(c) && vmk_MgmtUserDestroy(c) == VMK_OK ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(reset(h));
  ASSERT_EQ(vmk_MgmtUserDestroy(h), VMK_OK);
  EXPECT_EQ(qvsim::getU(readState()["controllers"][0], "resetCount"), 2u) << "both resets kept";
}

// Runs killed at random moments of their changes leave the state the result
// of whole changes: every drive list whole, the counts a change moves
// together moved together, a change to two controllers in both or neither.
TEST_F(StateStore, RunsKilledAtAnyMomentLeaveWholeChanges) {
  Json big;
  ASSERT_TRUE(qvsim::generateSystem(4, 240, &big));
  writeState(big);
  for (int round = 0; round < 6; ++round) {
    // Each writer tells of every change it finished; the writers are killed
    // once a number of changes that grows with the round is done, wherever
    // each of them then is, however busy the machine.
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    std::vector<pid_t> kids;
    for (int p = 0; p < 3; ++p) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(done[0]);
        qvsim::simEndRun();
        for (uint64_t i = 1;; ++i) {
          if (p < 2) {
            vmk_MgmtUserHandle h = connect(0);
            if (!h || !reset(h)) _exit(2);
            if (write(done[1], "w", 1) != 1) _exit(4);
            vmk_MgmtUserDestroy(h);
            continue;
          }
          qvsim::StateStore st;
          if (st.open(statePath_, qvsim::simStoreModel(), false) != qvsim::StoreStatus::Ok) _exit(3);
          qvsim::StoreStatus committed;
          do {
            Json* c2 = st.load(2);
            Json* c3 = st.load(3);
            if (!c2 || !c3) _exit(5);
            (*c2)["mark"] = (*c3)["mark"] = static_cast<uint64_t>(getpid()) * 100000 + i;
          } while ((committed = st.commit()) == qvsim::StoreStatus::Stale);
          if (committed != qvsim::StoreStatus::Ok || write(done[1], "w", 1) != 1) _exit(4);
        }
      }
      kids.push_back(pid);
    }
    close(done[1]);
    int changes = 0;
    for (char c; changes < 1 + 2 * round; ++changes) {
      struct pollfd p = {done[0], POLLIN, 0};
      if (poll(&p, 1, 60000) != 1 || read(done[0], &c, 1) != 1) break;
    }
    for (pid_t k : kids) kill(k, SIGKILL);
    close(done[0]);
    EXPECT_EQ(changes, 1 + 2 * round) << "the writers stopped or took over a minute per change";
    for (pid_t k : kids) {
      int status = 0;
      waitpid(k, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status)) << "a writer stopped on its own: " << status;
    }
    Json s = readState();
    ASSERT_EQ(s["controllers"].size(), 4u);
    EXPECT_EQ(s["controllers"][0]["drives"].size(), 240u);
    const Json& c = s["controllers"][0];
    EXPECT_EQ(qvsim::getU(c, "seqNum", 1), 1 + qvsim::getU(c, "resetCount")) << "one command's two members";
    EXPECT_EQ(s["controllers"][2]["mark"], s["controllers"][3]["mark"]) << "one change's two controllers";
  }
  qvsim::simEndRun();
  EXPECT_EQ(dirEntries(), std::vector<std::string>{"sim-state.json"}) << "the last run folds the log back";
}

// A change that cannot be committed (the state file has no write
// permission for anyone, which keeps the superuser from writing it too) is
// refused by the driver channel as read-only, names the read-only state on
// standard error without advising a reset, and leaves the model as it was.
TEST_F(StateStore, AChangeThatCannotBeCommittedFailsAndChangesNothing) {
  useFixture("default");
  ASSERT_EQ(chmod(statePath_.c_str(), 0444), 0);
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  Buf cur(Buf::Read, 144);
  ASSERT_EQ(sendDcmd(h, 0x01020100, nullptr, {&cur}).fwStatus, 0) << "a read-only state is read";
  ZR8_CTRL_PROPERTIES p = propertiesOf(cur);
  const uint8_t rate = p.rebuildRate;
  p.rebuildRate = static_cast<uint8_t>(rate == 77 ? 78 : 77);
  p.header.info.raw = 1;
  p.header.availableSizeInBytes = sizeof p;
  Buf w(Buf::Write, 144);
  std::memcpy(w.data(), &p, sizeof p);
  testing::internal::CaptureStderr();
  const DcmdResult refused = sendDcmd(h, 0x01020200, nullptr, {&w});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(static_cast<uint32_t>(refused.invoke), static_cast<uint32_t>(VMK_READ_ONLY));
  EXPECT_NE(err.find("' is read-only (the file is read-only): the change was not made; the state is left as it is"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("qvsim init"), std::string::npos) << "no reset advised: " << err;
  ASSERT_EQ(sendDcmd(h, 0x01020100, nullptr, {&cur}).fwStatus, 0);
  EXPECT_EQ(propertiesOf(cur).rebuildRate, rate) << "the model as it was";
  vmk_MgmtUserDestroy(h);
  chmod(statePath_.c_str(), 0644);
}

// The state's readers build the very value the model's own parser builds
// from the text (the kinds of numbers included), and refuse what it refuses.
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
    ASSERT_TRUE(qvsim::parseJson(text, &got));
    EXPECT_EQ(got.type(), want.type());
    EXPECT_EQ(got.dump(), want.dump());
    // The database's rows: the packed form reads back as the text does.
    const std::vector<uint8_t> packed = qvsim::packJson(want);
    Json back;
    ASSERT_TRUE(qvsim::unpackJson(packed, &back));
    EXPECT_EQ(back.dump(), want.dump());
    EXPECT_EQ(back.type(), Json::parse(want.dump()).type()) << "a number of the kind its text reads as";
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
    EXPECT_FALSE(qvsim::parseJson(text, &got));
    EXPECT_EQ(got, Json(5)) << "left unchanged";
  }
}

// The packed rows' reader refuses what is not one whole packed value (a
// count beyond the bytes left, a key that is no text, a name twice, a type
// the model never packs, a short or an overlong input), and one nested far
// deeper than any state before its nesting could exhaust the stack.
TEST(StateReader, RefusesBrokenPackedValues) {
  typedef std::vector<uint8_t> Bytes;
  const Bytes bad[] = {{},
                       {0x92, 0x01},
                       {0xdd, 0xff, 0xff, 0xff, 0xff, 0x01},
                       {0xdf, 0x00, 0x00, 0x00, 0x02, 0xa1, 'a', 0x01},
                       {0x81, 0x01, 0x02},
                       {0x82, 0xa1, 'a', 0x01, 0xa1, 'a', 0x02},
                       {0xc4, 0x01, 0x00},
                       {0xd4, 0x01, 0x00},
                       {0xc1},
                       {0x01, 0x02},
                       {0xd9, 0x05, 'a'},
                       {0xcb, 0x00},
                       {0xcd, 0x01}};
  for (const Bytes& b : bad) {
    SCOPED_TRACE(testing::PrintToString(b));
    Json got = 5;
    EXPECT_FALSE(qvsim::unpackJson(b, &got));
    EXPECT_EQ(got, Json(5)) << "left unchanged";
  }
  Bytes deep(100000, 0x91);
  deep.push_back(0xc0);
  Json got = 5;
  EXPECT_FALSE(qvsim::unpackJson(deep, &got));
  EXPECT_EQ(got, Json(5));
  const Bytes negative = {0x93, 0xd0, 0x80, 0xd1, 0xff, 0xfe, 0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(qvsim::unpackJson(negative, &got));
  EXPECT_EQ(got.dump(), "[-128,-2,-9223372036854775808]");
}

}  // namespace
