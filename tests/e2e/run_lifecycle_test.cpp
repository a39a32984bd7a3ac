// End to end: the program entry and the command driver, run as the real binary.
// Envelope, parse failures, fan-out outcomes, help-mode detection, the debug log
// switch, secret masking in the log, normalisation and the exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/utsname.h>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "e2e_util.h"

namespace {

using e2e::Quorvex2Test;
using e2e::RunResult;

// The operating-system text of the status record: kernel name and release.
std::string osText()
{
    struct utsname u;
    if (uname(&u) != 0)
        return "Unknown";
    return std::string(u.sysname) + u.release;
}

// The text form of a driver status record.
std::string textRecord(const std::string& status, const std::string& description,
                       const std::string& controller = "")
{
    std::string out = "CLI Version = " QV_VERSION_TEXT "\nOperating system = " + osText() + "\n";
    if (!controller.empty())
        out += "Controller = " + controller + "\n";
    out += "Status = " + status + "\nDescription = " + description + "\n\n";
    return out;
}

std::string enveloped(const std::string& body)
{
    return e2e::envelopeHead() + body + e2e::envelopeTail();
}

// The command string the run wrote to the debug log.
std::string loggedCommand(const std::string& log)
{
    const std::string key = "CtMain::main processing for command=";
    size_t pos = log.find(key);
    if (pos == std::string::npos)
        return "<no command line in the log>";
    pos += key.size();
    size_t end = log.find('\n', pos);
    return log.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

class RunLifecycle : public Quorvex2Test {};

TEST_F(RunLifecycle, EveryAnswerIsWrappedInTheEnvelope)
{
    const std::vector<std::vector<std::string>> commands = {
        {}, {"show"}, {"/c0", "show"}, {"/c0", "show", "J"}, {"/c0", "bogus"}, {"/call", "show"}, {"nolog"},
    };
    for (const auto& args : commands) {
        RunResult r = runQv(args);
        ASSERT_EQ(r.signal, 0) << r.err;
        ASSERT_GE(r.out.size(), e2e::envelopeHead().size() + e2e::envelopeTail().size());
        EXPECT_EQ(r.out.substr(0, e2e::envelopeHead().size()), e2e::envelopeHead());
        EXPECT_EQ(r.out.substr(r.out.size() - e2e::envelopeTail().size()), e2e::envelopeTail());
    }
}

TEST_F(RunLifecycle, ParseFailureIsATextRecordWithExitOne)
{
    // A controller number past 255 is refused by the grammar's range check.
    const std::string expected = enveloped(textRecord("Failure", "Invalid object range or count "));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"/c256", "show"}, {"/c256", "show", "J"}, {"/c256", "show", "j"}}) {
        RunResult r = runQv(args);
        EXPECT_EQ(r.out, expected) << args.back();
        EXPECT_EQ(r.exitCode, 1) << r.err;
    }
}

TEST_F(RunLifecycle, SyntaxErrorIsATextRecordAlsoWithJson)
{
    RunResult text = runQv({"/c0", "show", "bogusword"});
    RunResult json = runQv({"/c0", "show", "bogusword", "J"});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(json.exitCode, 1);
    const std::string head = e2e::envelopeHead() + "CLI Version = " QV_VERSION_TEXT "\nOperating system = " + osText() +
                             "\nStatus = Failure\nDescription = syntax error";
    EXPECT_EQ(text.out.substr(0, head.size()), head) << text.out;
    EXPECT_EQ(json.out.substr(0, head.size()), head) << json.out;
    EXPECT_EQ(json.out.find("Controllers"), std::string::npos);
    EXPECT_EQ(text.out.substr(text.out.size() - 2 - e2e::envelopeTail().size()), "\n\n" + e2e::envelopeTail());
}

TEST_F(RunLifecycle, DispatchOutcomesAndTheirExitStatus)
{
    ASSERT_TRUE(sim({"init", "--fixture", "empty"}));
    struct Case {
        std::vector<std::string> args;
        std::string body;
        int exitCode;
    } cases[] = {
        // A command without a controller that its processor refuses: status
        // -1, which exits 255.
        {{"verify", "file=x"}, textRecord("Failure", "Un-supported command") + "\n", 255},
        // A controller that is not there: -1 exits 255.
        {{"/c0", "show"}, textRecord("Failure", "Controller 0 not found", "0"), 255},
        // One record per controller named, in the order named.
        {{"/c0,2,1", "show"},
         textRecord("Failure", "Controller 0 not found", "0") + textRecord("Failure", "Controller 2 not found", "2") +
             textRecord("Failure", "Controller 1 not found", "1"),
         255},
        // All controllers on a system without any: success.
        {{"/call", "show"}, textRecord("Success", "No Controller found"), 0},
    };
    for (const Case& c : cases) {
        RunResult r = runQv(c.args);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        EXPECT_EQ(r.out, enveloped(c.body)) << c.args[0];
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << r.err;
    }
}

TEST_F(RunLifecycle, JsonRecordOfAControllerNotFound)
{
    RunResult r = runQv({"/c3", "show", "J"});
    const std::string q = "&quot;";
    const std::string body = "{\n\"Controllers\":[\n{\n\t" + q + "Command Status" + q + " : {\n\t\t" + q +
                             "CLI Version" + q + " : " + q + QV_VERSION_TEXT + q + ",\n\t\t" + q +
                             "Operating system" + q + " : " + q + osText() + q + ",\n\t\t" + q + "Controller" + q +
                             " : 3,\n\t\t" + q + "Status" + q + " : " + q + "Failure" + q + ",\n\t\t" + q +
                             "Description" + q + " : " + q + "Controller 3 not found" + q + "\n\t}\n}\n]\n}";
    EXPECT_EQ(r.out.substr(0, e2e::envelopeHead().size() + body.size()), e2e::envelopeHead() + body) << r.out;
    EXPECT_EQ(r.exitCode, 255);
}

TEST_F(RunLifecycle, TheLoggedCommandStringIsNormalised)
{
    struct Case {
        std::vector<std::string> args;
        std::string logged;
    } cases[] = {
        {{"/c0/v1", "show", "all", "J"}, " / c0 / v1 show all J "},
        {{"/c0", "download", "file=/tmp/fw/image.rom"}, " / c0 download file=/tmp/fw/image.rom "},
        {{"/c0/v0", "set", "name=a/b"}, " / c0 / v0 set name=a/b "},
        {{"\\c0", "show"}, " \\ c0 show "},
        {{}, "pleh ? "},
        // Help mode: a help word after the first word, any case, no legacy.
        {{"/c0/v1", "show", "help"}, "/ cx / vx show help "},
        {{"/c3/e252/s10", "show", "HeLp"}, "/ cx / ex / sx show HeLp "},
        {{"/c0/pf1", "show", "H", "j"}, "/ cx / pfx show H json "},
        {{"/sas0x50251ab000002a10", "show", "?"}, "/ sasx show ? "},
        {{"/c0", "show", "help", "legacy"}, " / c0 show help legacy "},
        {{"/c0", "show", "help", "LeGaCy"}, " / c0 show help LeGaCy "},
        // The first word is never a help word.
        {{"help", "/c0", "show"}, "help  / c0 show "},
        // "-?" is read as "??" and is no help word.
        {{"-?"}, "?? "},
        {{"/c0", "show", "-?"}, " / c0 show ?? "},
        // " -f " leaves the text as typed, also in help mode.
        {{"/c0", "-f", "/x/y", "help"}, "/c0 -f /x/y help "},
    };
    for (const Case& c : cases) {
        e2e::TempDir dir;
        RunResult r = e2e::run(e2e::quorvex2Path(), c.args, e2e::baseEnv(dir.file("sim.json")),
                               dir.path());
        ASSERT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(loggedCommand(e2e::readFile(dir.file("quorvex2.log"))), c.logged)
            << (c.args.empty() ? "(no words)" : c.args[0]);
    }
}

TEST_F(RunLifecycle, NologInAnyCaseAnywhereWritesNoLog)
{
    const std::vector<std::vector<std::string>> commands = {
        {"/c0", "show", "nolog"}, {"/c0", "show", "NOLOG"}, {"NoLog"}, {"/c0", "show", "J", "nOlOg"},
    };
    for (const auto& args : commands) {
        e2e::TempDir dir;
        RunResult r = e2e::run(e2e::quorvex2Path(), args, e2e::baseEnv(dir.file("sim.json")),
                               dir.path());
        EXPECT_EQ(r.signal, 0);
        EXPECT_FALSE(e2e::fileExists(dir.file("quorvex2.log"))) << args.back();
    }
    // The program name itself counts.
    e2e::TempDir dir;
    e2e::run(e2e::quorvex2Path(), {"/c0", "show"}, e2e::baseEnv(dir.file("sim.json")), dir.path(), "", "nolog");
    EXPECT_FALSE(e2e::fileExists(dir.file("quorvex2.log")));
    // Without the word the log is written.
    RunResult r = runQv({"/c0", "show"});
    EXPECT_TRUE(debugLogExists());
}

TEST_F(RunLifecycle, SecretValuesNeverReachTheLog)
{
    const std::vector<std::vector<std::string>> commands = {
        {"/c0", "set", "security", "securitykey=Abc!123x", "passphrase=Pp1", "keyid=K9"},
        {"/c0", "set", "security", "SecurityKey", "=", "Abc!123x", "PASSPHRASE=", "Pp1", "keyid", "=K9"},
        {"/c0 set security securitykey=Abc!123x passphrase=Pp1 keyid=K9"},
        {"/c0", "set", "security", "rekey", "oldsecuritykey=Abc!123x", "securitykey=Pp1", "keyid=K9", "help"},
    };
    for (const auto& args : commands) {
        e2e::TempDir dir;
        RunResult r = e2e::run(e2e::quorvex2Path(), args, e2e::baseEnv(dir.file("sim.json")),
                               dir.path());
        const std::string log = e2e::readFile(dir.file("quorvex2.log"));
        ASSERT_NE(log.find("CtMain::main processing for command="), std::string::npos) << args[0];
        for (const char* secret : {"Abc!123x", "Pp1", "K9"})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in the log of " << args[0] << ":\n" << log;
        EXPECT_NE(loggedCommand(log).find("security"), std::string::npos);
        EXPECT_NE(loggedCommand(log).find(SECRET_MASK), std::string::npos);
    }
}

TEST_F(RunLifecycle, LogfileSendsTheDocumentsToTheFile)
{
    ASSERT_TRUE(sim({"init", "--fixture", "empty"}));
    RunResult named = runQv({"/c0", "show", "logfile=out.txt"});
    EXPECT_EQ(named.out, enveloped(""));
    EXPECT_EQ(named.exitCode, 255);
    EXPECT_EQ(e2e::readFile(dir().file("out.txt")), textRecord("Failure", "Controller 0 not found", "0"));

    RunResult unnamed = runQv({"/c1", "show", "logfile"});
    EXPECT_EQ(unnamed.out, enveloped(""));
    EXPECT_EQ(e2e::readFile(dir().file("QuorSAS2.log")), textRecord("Failure", "Controller 1 not found", "1"));
}

// A message ends its line; only the messages whose documented text itself
// ends in a newline leave an empty line after them. With a configuration file
// every line goes to the file at once, so no buffer flush adds an empty line.
TEST_F(RunLifecycle, OnlyMessagesEndingInANewlineLeaveAnEmptyLogLine)
{
    ASSERT_TRUE(sim({"init"}));
    e2e::writeFile(dir().file("quorvex2conf.ini"), "DEBUGLEVEL = 4\n");
    RunResult r = runQv({"/c0", "show", "all"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The messages of such a run whose text ends in a newline, by their start.
    const std::vector<std::string> endInNewline = {
        "CLI8 : ZorLIBFacade::fireZorlibCommand Entering",
        "CLI8 : ZorLIBFacade::fireZorlibCommand Exiting with retCode:",
        "CLI8 : DriveDataManager::readBasicDriveInfo - Entering",
        "CtrlDataManager getZrCtrlInfo - Entering",
        "CtrlDataManager getZrCtrlInfo - Exiting with retCode:",
        "CtrlDataManager::getShowProperties Entering",
        "CtrlDataManager::getShowProperties Exit",
        "DEBUG_LOG_HEXDUMP: Entered with dataLength:",
        "DEBUG_LOG_HEXDUMP: Exiting ",
        "DriveDataManager getInstance Entering",
        "VolumeDataManager getInstance Entering",
    };
    std::istringstream lines(debugLog());
    std::string line, previous;
    size_t count = 0, empty = 0;
    while (std::getline(lines, line)) {
        ++count;
        if (line.empty()) {
            ++empty;
            const size_t at = previous.find(" : ");
            const std::string message = at == std::string::npos ? previous : previous.substr(at + 3);
            bool documented = false;
            for (const std::string& start : endInNewline)
                documented = documented || message.compare(0, start.size(), start) == 0;
            EXPECT_TRUE(documented) << "an empty line after: " << previous;
        }
        previous = line;
    }
    // The run logged its work, and some of it with the documented empty lines.
    EXPECT_GT(count, 1000u);
    EXPECT_GT(empty, 0u);
    EXPECT_LT(empty * 4, count);
}

TEST(ExitStatus, StatusToExitCode)
{
    struct {
        int status;
        bool parsed;
        int exitCode;
    } cases[] = {
        {0, true, 0},      {0, false, 0},     {-1, false, 1},   {-1, true, 255}, {2306, true, 2},
        {2305, true, 1},   {4096, true, 255}, {8192, true, 255}, {12288, true, 255}, {16384, true, 255},
        {20480, true, 255}, {0x100, true, 255}, {0x10000028, true, 0x28}, {-9, true, 247}, {1, false, 1},
        {20932, true, 20932 & 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exitStatusFor(c.status, c.parsed), c.exitCode) << c.status;
}

} // namespace
