// A failure is never answered as success: a step that fails is named, the
// status, the description and the exit code agree, and a command that
// changes something answers success only once the change was made.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "sim_drive_image.h"

namespace {

using e2e::RunResult;

class NoFalseSuccess : public e2e::Quorvex2Test {
protected:
    RunResult qv(const std::vector<std::string>& args, const e2e::EnvList& env = {})
    {
        RunResult r = runQv(args, env);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        EXPECT_EQ(r.signal, 0) << "ended by a signal";
        return r;
    }

    // The simulator's model at a JSON pointer.
    std::string model(const std::string& path)
    {
        return e2e::run(e2e::qvsimPath(), {"show", path}, baseEnv(), dir().path()).out;
    }
};

bool has(const RunResult& r, const std::string& text)
{
    return r.out.find(text) != std::string::npos;
}

// A drive whose state cannot be read is not changed and its row says so.
TEST_F(NoFalseSuccess, ADriveWhoseStateCannotBeReadFailsItsRow)
{
    for (const char* state : {"offline", "failed", "bad", "jbod", "missing"}) {
        ASSERT_TRUE(sim({"init"}));
        const std::string before = model("c0/e252/s0");
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x02020000", "--controller", "0",
                         "--fw-status", "0x03", "--always"}));
        RunResult r = qv({"/c0/e252/s0", "set", state});
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << state << "\n" << r.out;
        EXPECT_TRUE(has(r, "\n252:0     0 Failed DCMD      0x3 ")) << state << "\n" << r.out;
        EXPECT_EQ(r.exitCode, 3) << state;
        EXPECT_EQ(model("c0/e252/s0"), before) << state;
    }
}

// An injected firmware failure names no drive unless it is given one.
TEST_F(NoFalseSuccess, AnEnergyPackStepThatFailsFailsTheShow)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x07040100", "--controller", "0",
                     "--fw-status", "0x03", "--always"}));
    RunResult r = qv({"/c0/ep", "show", "all"});
    EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\nDescription = None\n")) << r.out;
    EXPECT_TRUE(has(r, "Energy-Pack Properties Information Failed DCMD      0x3 ")) << r.out;
    EXPECT_FALSE(has(r, "Persistent Id")) << r.out;
    EXPECT_EQ(r.exitCode, 3);

    ASSERT_TRUE(sim({"fault", "clear"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x07040100", "--controller", "0",
                     "--fw-status", "0x03", "--ext", "0x00070000,0", "--always"}));
    r = qv({"/c0/ep", "show", "all"});
    EXPECT_TRUE(has(r, "Failed DCMD      0x3 Enclosure Persistent Id:252, Slot Number:7 \n")) << r.out;
    EXPECT_EQ(r.exitCode, 3);
}

// A drive whose information cannot be read is never shown or counted as
// missing: the report fails with the read, whether the drive is configured
// (persistent id 1) or not (persistent id 6).
TEST_F(NoFalseSuccess, ADriveThatCannotBeReadIsNotCalledMissing)
{
    for (const char* opcode : {"0x02010000", "0x02020000"}) {
        for (const char* pid : {"1", "6"}) {
            ASSERT_TRUE(sim({"init"}));
            ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", opcode, "--controller", "0",
                             "--mbox-byte", std::string("0=") + pid, "--fw-status", "3", "--always"}));
            RunResult r = qv({"/c0", "show", "all"});
            const std::string where = std::string(opcode) + " drive " + pid + "\n" + r.out;
            EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << where;
            EXPECT_TRUE(has(r, "\nDetailed Status :\n")) << where;
            EXPECT_TRUE(has(r, " 0x3 Failed to get Physical PD information. \n")) << where;
            EXPECT_FALSE(has(r, "Missing Drives Count")) << where;
            EXPECT_FALSE(has(r, " DRIVE Msng ")) << where;
            EXPECT_EQ(r.exitCode, 3) << where;
        }
    }
}

std::string simImage(const std::string& revision, unsigned length)
{
    return e2e::simDriveImage(revision, length);
}

// A drive download is made only once its closing complete succeeded.
TEST_F(NoFalseSuccess, ADriveDownloadWhoseCompleteFailsFails)
{
    ASSERT_TRUE(sim({"init"}));
    const std::string fw = dir().file("fw.bin");
    e2e::writeFile(fw, simImage("QS01", 2000));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x020F0200", "--controller", "0", "--fw-status",
                     "3"}));
    RunResult r = qv({"/c0/e252/s0", "download", "file=" + fw, "mode=5"});
    EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\nDescription = Firmware Download Failed.\n")) << r.out;
    EXPECT_TRUE(has(r, "\n252:0     0 Failed DCMD      0x3 ")) << r.out;
    EXPECT_FALSE(has(r, "Succeeded")) << r.out;
    EXPECT_EQ(r.exitCode, 3);
}

// A diagnostic-buffer call the driver never received fails its command with
// the invocation's status and writes no file: the payload's own status,
// never filled, is not a success.
TEST_F(NoFalseSuccess, AnUndeliveredDiagnosticBufferCallFails)
{
    struct Case {
        const char* callback;
        std::vector<std::string> words;
    } cases[] = {
        {"0x1D", {"/c0", "db", "get", "type=trace", "offset=0x0", "size=4096", "file=out.bin"}},
        {"0x1B", {"/c0", "db", "query"}},
        {"0x1C", {"/c0", "db", "register", "type=trace"}},
        {"0x1E", {"/c0", "db", "refresh", "region=default"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "callback", "--value", c.callback, "--invoke-failure",
                         "0x0BAD0001", "--always"}));
        RunResult r = qv(c.words);
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\nDescription = Unknown error.\n")) << c.callback << "\n"
                                                                                              << r.out;
        EXPECT_FALSE(has(r, "successful")) << c.callback << "\n" << r.out;
        EXPECT_EQ(r.exitCode, 1) << c.callback;
        EXPECT_FALSE(e2e::fileExists(dir().file("out.bin"))) << c.callback;
    }
}

// A controller reset the driver refuses is a failed reset.
TEST_F(NoFalseSuccess, ARefusedControllerResetFails)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "callback", "--value", "0x14", "--driver-status", "0x0BAD0001"}));
    RunResult r = qv({"/c0", "reset"});
    EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\nDescription = Unknown error.\n")) << r.out;
    EXPECT_TRUE(has(r, "\nController Reset Failed CLI     0xBAD0001 Unknown error. \n")) << r.out;
    EXPECT_FALSE(has(r, "successful")) << r.out;
    EXPECT_EQ(r.exitCode, 1);
}

// Each collection step that fails fails the collection with its status.
TEST_F(NoFalseSuccess, AFailedCollectionStepFailsTheCollection)
{
    struct Case {
        const char* step;
        std::vector<std::string> fault;
        int exitCode;
    } cases[] = {
        {"controller information", {"--point", "mpi", "--value", "0x10", "--controller", "0", "--ioc-status", "0x0004"}, 4},
        {"host trace buffer", {"--point", "callback", "--value", "0x1D", "--invoke-failure", "0x0BAD0001"}, 1},
        {"snapdump list", {"--point", "opcode", "--value", "0x010E0300", "--controller", "0", "--fw-status", "0x03"}, 3},
        {"snapdump data", {"--point", "opcode", "--value", "0x010E0400", "--controller", "0", "--fw-status", "0x03"}, 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init", "--fixture", "single-raid"}));
        std::vector<std::string> f = {"fault", "add"};
        f.insert(f.end(), c.fault.begin(), c.fault.end());
        f.push_back("--always");
        ASSERT_TRUE(sim(f));
        RunResult r = qv({"get", "otc", "folder=T" + std::string(c.step).substr(0, 4)});
        EXPECT_TRUE(has(r, "Status = Failure\n")) << c.step << "\n" << r.out;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.step << "\n" << r.out;
    }
}

// "type=automatic" is the grammar's synonym of "type=auto": it sets the
// automatic online controller reset.
TEST_F(NoFalseSuccess, OnlineResetTypeAutomaticSetsTheAutomaticReset)
{
    ASSERT_TRUE(sim({"init"}));
    RunResult r = qv({"/c0", "set", "ocr=off", "type=automatic"});
    EXPECT_TRUE(has(r, "Status = Success\n")) << r.out;
    EXPECT_TRUE(has(r, "\nAuto Online Controller Reset Off   \n")) << r.out;
    EXPECT_EQ(r.exitCode, 0);
    r = qv({"/c0", "show", "ocr"});
    EXPECT_TRUE(has(r, "\nAuto Online Controller Reset Off   \nAll Online Controller Reset  On    \n")) << r.out;
}

// A busy PCI-information callback: the summary keeps every line it could
// read, names the PCI information it could not with the driver's reason and
// fails; the read (with its retries) is sent once, as "show pci" sends it.
TEST_F(NoFalseSuccess, PciLinesThatCannotBeReadFailTheSummary)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "callback", "--value", "0x11", "--controller", "0",
                     "--driver-status", "0x0BAD0004", "--always"}));
    const std::string statsFile = dir().file("stats.json");
    auto pciCallbacks = [&]() {
        const std::string stats = e2e::readFile(statsFile);
        const size_t at = stats.find("\"0x11\":");
        return at == std::string::npos ? std::string() : stats.substr(at, stats.find_first_of(",}", at) - at);
    };
    RunResult r = qv({"/c0", "show"}, {{"QUORVEX2_SIM_STATS", statsFile}});
    const std::string summaryReads = pciCallbacks();
    EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\nDescription = None\n")) << r.out;
    EXPECT_TRUE(has(r, "\nPCI Information Failed Communication 0x1043 Communication failure \n")) << r.out;
    EXPECT_TRUE(has(r, "\nMax PCIe Port Width = 8\nCurrent Max PCI Link Speed = 16GT/s\n")) << r.out;
    EXPECT_TRUE(has(r, "\nVirtual Drives = 2\n")) << r.out;
    EXPECT_FALSE(has(r, "PCI Address")) << r.out;
    EXPECT_EQ(r.exitCode, 0x43);  // the read's 0x1043
    std::remove(statsFile.c_str());
    r = qv({"/c0", "show", "pci"}, {{"QUORVEX2_SIM_STATS", statsFile}});
    EXPECT_TRUE(has(r, "Status = Failure\nDescription = Communication failure\n")) << r.out;
    EXPECT_NE(summaryReads, "");
    EXPECT_EQ(summaryReads, pciCallbacks());
}

// A controller whose information cannot be read is refused saying why,
// alone and among the others.
TEST_F(NoFalseSuccess, AControllerThatCannotBeReadSaysWhy)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01010000", "--controller", "0",
                     "--fw-status", "0x03", "--always"}));
    const std::string refused =
        "Controller = 0\nStatus = Failure\nDescription = Failed to get Controller information.\n";
    RunResult r = qv({"/c0", "show"});
    EXPECT_TRUE(has(r, refused)) << r.out;
    EXPECT_EQ(r.exitCode, 255);
    r = qv({"/call", "show"});
    EXPECT_TRUE(has(r, refused)) << r.out;
    EXPECT_TRUE(has(r, "Controller = 1\nStatus = Success\n")) << r.out;
    EXPECT_NE(r.exitCode, 0);
}

} // namespace
