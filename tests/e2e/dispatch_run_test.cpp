// The dispatch of the real binary against the simulator: the version banner,
// controllers not found, state refusals, compatibility and safe-mode texts,
// unsupported commands and the JSON framing of several controller documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;

// The tests give the binary one command line at a time and compare its output and exit code,
// mostly with commands that end in a refusal, so that the text placed before or instead of the
// command's own answer can be seen. Simulator state carries over from run to run within a test,
// and init or another set replaces it. Text answers are searched for whole lines, while JSON
// answers go through python3, a parser independent of the binary, and come back as one short
// string.
const std::string kSafeModeText =
    "The Controller is running in safe mode;only limited operations are supported.To exit safe mode,Correct the "
    "problem and reboot your computer.";
// The warning goes directly before the command's description with no blank between, so the tests
// join the two strings as they are.
const std::string kCompatWarning = "CLI and Firmware are not compatible. For best results, Use the compatible versions.";
const std::string kCompatError = "CLI and Firmware are not compatible. Use the compatible versions to proceed.";

class DispatchRun : public e2e::Quorvex2Test {
protected:
    RunResult qv(const std::vector<std::string>& args)
    {
        RunResult r = runQv(args);
        // A sanitizer report fails the test without ending it, so the caller still gets the result
        // and its own checks still run.
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        return r;
    }

    // The documents of a JSON answer, parsed by python3's json: the number of
    // entries of "Controllers" and, per entry, its "Controller" and
    // "Description" joined by '|'; "invalid" when it is not one JSON object.
    std::string controllersOf(const std::string& out)
    {
        const std::string file = dir().file("answer.txt");
        e2e::writeFile(file, out);
        const std::string script = dir().file("parse.py");
        // The slice starts 8 characters after the opening tag's position, the length of
        // "<string>", and the unescape undoes the markup's escaping before the JSON is parsed. Two
        // documents one after the other make json.loads raise a ValueError, which prints
        // "invalid". The tags are looked up outside the try, so an answer without them does not
        // give "invalid".
        e2e::writeFile(script,
                       "import sys, json, html\n"
                       "t = open(sys.argv[1]).read()\n"
                       "t = t[t.index('<string>') + 8:t.index('</string>')]\n"
                       "try:\n"
                       "    d = json.loads(html.unescape(t))\n"
                       "except ValueError:\n"
                       "    print('invalid'); sys.exit(0)\n"
                       "docs = d['Controllers']\n"
                       "parts = [str(len(docs))]\n"
                       "for doc in docs:\n"
                       "    s = doc['Command Status']\n"
                       "    parts.append(str(s.get('Controller', '-')) + ':' + s['Description'])\n"
                       "print('|'.join(parts))\n");
        RunResult r = e2e::run("/usr/bin/python3", {script, file});
        std::string text = r.out;
        // print ends its line with a newline, which would spoil the exact comparisons of the
        // callers.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
};

// The low 8 bits of status -1: the exit code of a refused command.
constexpr int kRefused = 255;

// The banner is the whole output: it ends with its own two newlines.
TEST_F(DispatchRun, VersionBannerInEveryFormWithoutCommandStatus)
{
    const std::string banner = e2e::envelopeHead() + "\n      Quorvex2 SAS Customization Utility Ver " +
                               QV_VERSION_TEXT + "\n\n" + e2e::envelopeTail();
    // Upper and lower case give the same banner, and J does not turn it into JSON: the last form
    // must match the same text.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"v"}, {"version"}, {"VERSION"}, {"V"}, {"v", "J"}}) {
        RunResult r = qv(words);
        EXPECT_EQ(r.out, banner) << words[0];
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out.find("Command Status"), std::string::npos);
    }
}

TEST_F(DispatchRun, VersionBannerWithoutControllers)
{
    ASSERT_TRUE(sim({"init", "--fixture", "empty"}));
    RunResult r = qv({"version"});
    // The macro has to be a string literal, since it is joined to the text before it at compile
    // time.
    EXPECT_NE(r.out.find("Quorvex2 SAS Customization Utility Ver " QV_VERSION_TEXT), std::string::npos);
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(DispatchRun, NamedControllerThatDoesNotExistFails)
{
    RunResult r = qv({"/c5", "show"});
    EXPECT_NE(r.out.find("Controller = 5\nStatus = Failure\nDescription = Controller 5 not found\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.exitCode, kRefused);

    // Numbering both controllers for /c1 leaves /c0 of the same line found.
    r = qv({"/c1,0", "show"});
    EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
}

TEST_F(DispatchRun, NoControllerFoundOnlyForAllControllers)
{
    ASSERT_TRUE(sim({"init", "--fixture", "empty"}));
    // Asking for all controllers when there are none is a success without a controller line;
    // naming one that is absent, as /c0 below, is a failure.
    RunResult r = qv({"/call", "show"});
    EXPECT_NE(r.out.find("Status = Success\nDescription = No Controller found\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Controller = "), std::string::npos);
    EXPECT_EQ(r.exitCode, 0);

    r = qv({"/c0", "show"});
    EXPECT_NE(r.out.find("Description = Controller 0 not found\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, kRefused);
}

TEST_F(DispatchRun, UnusableStatesAreRefusedWithTheirTexts)
{
    struct {
        const char* fixture;
        const char* text;
    } cases[] = {
        {"faulted", "Controller 0 is in unknown fault state. Please flash the firmware."},
        {"unrecoverable", "Controller 0 is in fault state and is unrecoverable."},
        {"resetting", "Controller 0 is in reset state."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sim({"init", "--fixture", c.fixture}));
        // The refusal is the same whether the controller is named or reached through /call.
        for (const char* path : {"/c0", "/call"}) {
            RunResult r = qv({path, "show"});
            EXPECT_NE(r.out.find(std::string("Status = Failure\nDescription = ") + c.text + "\n"), std::string::npos)
                << c.fixture << " " << path << "\n" << r.out;
            EXPECT_EQ(r.exitCode, kRefused) << c.fixture << " " << path;
        }
    }
}

TEST_F(DispatchRun, CompatibilityErrorRefusesAndWarningPrefixesTheDescription)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"set", "c0/compatibility", "{\"errors\":[3]}", "--new"}));
    // This command is unsupported on both default controllers, so its own description is known.
    // Here that text must not appear, as the compatibility error takes its place and ends the
    // line.
    RunResult r = qv({"/c0", "set", "pcilinkspeed=3"});
    EXPECT_NE(r.out.find("Description = " + kCompatError + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.exitCode, kRefused);

    // The new value replaces the whole object, and the errors list goes with it; with the list
    // still there the run would be refused as before.
    ASSERT_TRUE(sim({"set", "c0/compatibility", "{\"warnings\":[5]}"}));
    r = qv({"/c0", "set", "pcilinkspeed=3"});
    EXPECT_NE(r.out.find("Description = " + kCompatWarning + "Un-supported command.\n"), std::string::npos) << r.out;

    // Bits 0 and 1 of the warning list are no warning.
    ASSERT_TRUE(sim({"set", "c0/compatibility", "{\"warnings\":[0,1]}"}));
    r = qv({"/c0", "set", "pcilinkspeed=3"});
    // The expected text starts at "Description = ", so a warning put before it would make the
    // search fail.
    EXPECT_NE(r.out.find("Description = Un-supported command.\n"), std::string::npos) << r.out;
}

TEST_F(DispatchRun, SafeModeNoteLeadsTheDescription)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"set", "c0/safeMode", "true", "--new"}));
    RunResult r = qv({"/c0", "set", "pcilinkspeed=3"});
    // The note ends in a full stop and the command's text follows at once, giving
    // "computer.Un-supported command."
    EXPECT_NE(r.out.find("Description = " + kSafeModeText + "Un-supported command.\n"), std::string::npos) << r.out;
}

TEST_F(DispatchRun, UnsupportedCommands)
{
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"/c0", "set", "pcilinkspeed=3"}, {"/c1/v0", "show"}, {"/c1", "set", "pcilinkspeed=3"}}) {
        RunResult r = qv(words);
        EXPECT_NE(r.out.find("Status = Failure\nDescription = Un-supported command.\n"), std::string::npos)
            << words[0] << "\n" << r.out;
        EXPECT_EQ(r.exitCode, kRefused);
    }
}

TEST_F(DispatchRun, AllControllersInJsonIsOneObjectWithOneDocumentEach)
{
    RunResult r = qv({"/call", "set", "pcilinkspeed=3", "J"});
    // The string reads as the count, then number and description for each controller: two
    // documents, for 0 and 1, in that order.
    EXPECT_EQ(controllersOf(r.out), "2|0:Un-supported command.|1:Un-supported command.") << r.out;
    EXPECT_EQ(r.exitCode, kRefused);

    // A refused controller keeps its place in the list.
    ASSERT_TRUE(sim({"set", "c0/adapterState", "fault"}));
    r = qv({"/call", "set", "pcilinkspeed=3", "J"});
    EXPECT_EQ(controllersOf(r.out),
              "2|0:Controller 0 is in unknown fault state. Please flash the firmware.|1:Un-supported command.")
        << r.out;

    // Several named controllers, one of them unknown.
    ASSERT_TRUE(sim({"init"}));
    // The init just before clears the fault of controller 0, which would otherwise answer with the
    // fault text again.
    r = qv({"/c0,7", "set", "pcilinkspeed=3", "J"});
    // The unknown controller 7 gets a document of its own and does not keep controller 0 from
    // answering.
    EXPECT_EQ(controllersOf(r.out), "2|0:Un-supported command.|7:Controller 7 not found") << r.out;
}

} // namespace
