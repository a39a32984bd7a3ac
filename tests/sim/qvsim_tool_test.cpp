// The qvsim tool as a user runs it: exit statuses, messages and the state
// it leaves. Skipped when the tool has not been built.
#include "SimHarness.h"

#include <array>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include "TestPaths.h"

using namespace simtest;

namespace {

// Drives the built command-line binary through a shell and then inspects the stored state from the
// test process, so both the printed text and the lasting effect are checked. run() hands back the
// exit status and the combined output, while readState() loads what the commands left behind.
// Commands within a test build on one another through the state file, so their order matters.
// Expected failures come in two kinds: status 1 for a refused request, and 2 for a state or import
// file that cannot be used.
class QvsimTool : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    tool_ = std::string(QV_BINARY_DIR) + "/qvsim";
    struct stat st;
    // Skipping inside SetUp also keeps the test body from running, so a missing binary does not
    // show up as a failed run().
    if (stat(tool_.c_str(), &st) != 0) GTEST_SKIP() << "qvsim not built";
  }
  // Runs qvsim with args (shell-quoted by the caller); output has stdout and stderr.
  int run(const std::string& args, std::string* output = nullptr) {
    // popen passes on only standard output, so without 2>&1 the message checks would miss whatever
    // is printed as an error. The tool path is quoted in case the build directory holds spaces.
    std::string cmd = "'" + tool_ + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // pclose gives a wait status, not the exit code, hence the two macros. Anything but a normal
    // exit becomes -1, a value no test expects.
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string tool_;
};

TEST_F(QvsimTool, InitThenShowGivesTheDefaultSystem) {
  std::string out;
  ASSERT_EQ(run("init", &out), 0) << out;
  EXPECT_NE(out.find("the default system, 2 controller(s), 16 drive(s)"), std::string::npos) << out;
  ASSERT_EQ(run("show", &out), 0);
  Json shown;
  ASSERT_TRUE(qvsim::parseJson(out, &shown, nullptr));
  EXPECT_EQ(shown, qvsim::buildDefaultSystem());
  ASSERT_EQ(run("show c0/v1/raidLevel", &out), 0);
  EXPECT_EQ(out, "5\n");
}

TEST_F(QvsimTool, SetChangesOneFieldAndRefusesBadInput) {
  ASSERT_EQ(run("init"), 0);
  std::string out;
  EXPECT_EQ(run("set c0/e252/s6/state ubad", &out), 0) << out;
  EXPECT_EQ(run("set c0/adapterState fault"), 0);
  // Taken after the two accepted changes, this copy is what the state must still equal once all
  // the bad commands have run.
  Json s = readState();
  EXPECT_EQ(s["controllers"][0]["drives"][6]["state"], "ubad");
  // The word from the command line is stored as a number: fault becomes 2.
  EXPECT_EQ(s["controllers"][0]["adapterState"], 2);
  struct Case {
    const char* args;
    const char* message;
  };
  // Each message is a fragment that must appear somewhere in the output. Near misses are used
  // where there is a limit: 65 controllers is one too many.
  const Case bad[] = {
      {"set c0/e252/s3/state sleepy", "a drive state is one of"},
      {"set c0/e252/s99/state online", "no drive in enclosure 252 slot 99"},
      {"set c0/e252/s3/colour blue", "add --new"},
      {"set c0/adapterState 9", "an adapter state is"},
      {"set c0", "set takes PATH VALUE"},
      {"frobnicate", "unknown command 'frobnicate'"},
      {"init --generate 65:10", "1-64 controllers"},
      {"init --fixture nonesuch", "unknown fixture"},
      {"clock advance soon", "a duration is"},
      {"fault add --point callback --value 0x13", "the action needs"},
      {"set c0/enclosures/0/ses/types/1 '{\"type\": 2,'", "begins like JSON but is not valid JSON"},
      {"set c0/properties/name '\"unclosed'", "give --text to store it as text"},
  };
  for (const Case& c : bad) {
    EXPECT_EQ(run(c.args, &out), 1) << c.args;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
  }
  EXPECT_EQ(readState(), s) << "refused commands change nothing";
  // A plain word stays a string; --text stores a JSON-looking text as it stands.
  EXPECT_EQ(run("set c0/e252/s7/state jbod", &out), 0) << out;
  EXPECT_EQ(run("set c0/properties/name --text '{braces}'", &out), 0) << out;
  s = readState();
  EXPECT_EQ(s["controllers"][0]["drives"][7]["state"], "jbod");
  EXPECT_EQ(s["controllers"][0]["properties"]["name"], "{braces}");
}

TEST_F(QvsimTool, FaultsAndClock) {
  ASSERT_EQ(run("init --fixture single-raid"), 0);
  std::string out;
  ASSERT_EQ(run("fault add --point opcode --value 0x01010000 --fw-status 4 --ext 1,2 --count 2", &out), 0) << out;
  ASSERT_EQ(run("fault add --point callback --value 0x11 --driver-status 0x0BAD0039 --always", &out), 0) << out;
  ASSERT_EQ(run("fault add --point opcode --value 0x00010000 --reply 2=2000000004000000", &out), 0) << out;
  ASSERT_EQ(run("fault list", &out), 0);
  EXPECT_NE(out.find("\"fwStatus\":4"), std::string::npos) << out;
  Json s = readState();
  ASSERT_EQ(s["faults"].size(), 3u);
  EXPECT_EQ(s["faults"][2]["action"]["buffers"]["2"], "2000000004000000");
  // --count 2 is stored as two remaining uses, and --always as -1.
  EXPECT_EQ(s["faults"][0]["remaining"], 2);
  EXPECT_EQ(s["faults"][1]["remaining"], -1);
  ASSERT_EQ(run("fault clear 1", &out), 0) << out;
  EXPECT_EQ(readState()["faults"].size(), 2u);
  EXPECT_EQ(run("fault clear 7"), 1);
  ASSERT_EQ(run("fault clear"), 0);
  EXPECT_TRUE(readState()["faults"].empty());
  ASSERT_EQ(run("clock advance 2h", &out), 0);
  ASSERT_EQ(run("clock advance 90", &out), 0);
  // 2h is 7,200,000 ms and a bare 90 counts as seconds, 90,000 ms; the two advances add up to
  // 7,290,000.
  EXPECT_EQ(qvsim::getU(readState()["clock"], "offsetMs"), 7290000u);
}

// A state goes to a JSON file and back whole; a file that is no state is
// refused and the state kept.
TEST_F(QvsimTool, ExportAndImportMoveAWholeState) {
  ASSERT_EQ(run("init --fixture faulted"), 0);
  const Json faulted = readState();
  const std::string file = dir_ + "/saved.json";
  std::string out;
  ASSERT_EQ(run("export '" + file + "'", &out), 0) << out;
  // Resetting in between means the faulted state can only come back from the exported file.
  ASSERT_EQ(run("init"), 0);
  ASSERT_EQ(run("import '" + file + "'", &out), 0) << out;
  EXPECT_NE(out.find("imported '" + file + "'"), std::string::npos) << out;
  EXPECT_EQ(readState(), faulted);
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // This is valid JSON of the wrong shape, so the refusal must rest on the missing list and not on
  // syntax.
  fputs("[1, 2]", f);
  fclose(f);
  EXPECT_EQ(run("import '" + file + "'", &out), 2);
  EXPECT_NE(out.find("is not a state (it holds no \"controllers\" list)"), std::string::npos) << out;
  EXPECT_EQ(readState(), faulted);
}

TEST_F(QvsimTool, AStateThatCannotBeParsedIsNamedAndKept) {
  ASSERT_TRUE(qvsim::makeParentDirs(statePath_));
  FILE* f = fopen(statePath_.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("{\"controllers\": [", f);
  fclose(f);
  std::string out;
  EXPECT_EQ(run("show", &out), 2);
  EXPECT_NE(out.find(statePath_), std::string::npos) << out;
  EXPECT_EQ(run("set c0/adapterState 1", &out), 2);
  // The file is read as raw text because readState() would need a state that parses.
  f = fopen(statePath_.c_str(), "r");
  char buf[64] = {0};
  ASSERT_NE(fgets(buf, sizeof buf, f), nullptr);
  fclose(f);
  EXPECT_STREQ(buf, "{\"controllers\": [");
  EXPECT_EQ(run("init"), 0) << "an explicit reset replaces it";
}

}  // namespace
