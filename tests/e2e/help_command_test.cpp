// The help command of the real binary against the simulator: the general
// usage, the full listing, one command's page, controller selection and
// headers, the support filter per controller, the capability reads and the
// exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"
#include "e2e_util.h"

namespace {

using e2e::RunResult;

const std::string kBanner = std::string("\n      Quorvex2 SAS Customization Utility Ver ") + QV_VERSION_TEXT + "\n\n";

const std::string kGeneralUsage =
    "help - lists all the commands with their usage. E.g. quorvex2 help\n<command> help - gives details about a "
    "particular command. E.g. quorvex2 add help\n\nList of commands:\n\nCommands   "
    "Description\n-------------------------------------------------------------------\nadd        Adds/creates a new "
    "element to controller like VD,Spare..etc\ndelete     Deletes an element like VD,Spare\nshow       Displays "
    "information about an element\nset        Set a particular value to a property \nget        Get a particular "
    "value to a property \ncompare    Compares particular value to a property\nstart      Start background "
    "operation\nstop       Stop background operation\nsuspend    Suspend background operation\nresume     Resume "
    "background operation\ndownload   Downloads file to given device\nexpand     expands size of given "
    "drive\ninsert     inserts new drive for missing\n/cx        Controller specific commands\n/sasx      Controller "
    "specific commands(with SasAddress)\n/ex        Enclosure specific commands\n/sx        Slot/PD specific "
    "commands\n/vx        Virtual drive specific commands\n/dx        Drive group specific commands\n/fall      "
    "Foreign configuration specific commands\n/px        Phy specific commands\n/ep  \t\tEnergy-Pack "
    "commands\nlogfile\tLogs the output to user given file. If file name is not specified it logs to "
    "QuorSAS2.log\nOther aliases : freespace \n\nUse a combination of commands to filter the output of help "
    "further.\nE.g. 'quorvex2 cx show help' displays all the show operations on cx.\nUse verbose for detailed "
    "description E.g. 'quorvex2 add  verbose help'\nUse 'page[=x]' as the last option in all the commands to set the "
    "page break.\nX=lines per page. E.g. 'quorvex2 help page=10'\nUse J as the last option to print the command "
    "output in JSON format\nCommand options must be entered in the same order as displayed in the help of \nthe "
    "respective commands.\n";

const std::string kNotes =
    "\n\nNotes:\n1. Use 'page[=x]'as the last option in all the commands to set the page break.\n\tX=lines per page. "
    "Eg: 'quorvex2 help page=10'\n2. Commands can be addressed both via controller index and SAS Address.\n\tEg: "
    "Controller Index addressing - /cx , x = controller index\n\t    SAS Address addressing - /sas0xABC, ABC = SAS "
    "Address of the controller\n\n";

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class HelpCommand : public e2e::Quorvex2Test {
protected:
    // The answer between the envelope's head and tail, unescaped, without the
    // dispatcher's closing line end; "(no envelope)" when it is not framed.
    std::string help(const std::vector<std::string>& args, int* exitCode = nullptr, const e2e::EnvList& env = {})
    {
        RunResult r = runQv(args, env);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        if (exitCode)
            *exitCode = r.exitCode;
        const std::string& head = e2e::envelopeHead();
        const std::string& tail = e2e::envelopeTail();
        if (r.out.compare(0, head.size(), head) != 0 || r.out.size() < head.size() + tail.size() ||
            r.out.compare(r.out.size() - tail.size(), tail.size(), tail) != 0)
            return "(no envelope)";
        std::string body = r.out.substr(head.size(), r.out.size() - head.size() - tail.size());
        if (!body.empty() && body.back() == '\n')
            body.pop_back();
        return e2e::unescape(body);
    }

    // The number of lines of an answer that name the program.
    size_t commandLines(const std::string& text) { return countOf(text, "quorvex2 /"); }
};

TEST_F(HelpCommand, ProgramNameAlonePrintsTheGeneralUsage)
{
    int rc = 0;
    EXPECT_EQ(help({}, &rc), kBanner + "\n\n" + kGeneralUsage);
    EXPECT_EQ(rc, 255);
}

TEST_F(HelpCommand, HelpListsEveryUsageLineThenTheNotes)
{
    int rc = -1;
    const std::string all = help({"help"}, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(all.rfind(kBanner + "\n\nquorvex2 v | version \nquorvex2 h | help | ? \n", 0), 0u) << all.substr(0, 200);
    EXPECT_EQ(all.substr(all.size() - kNotes.size()), kNotes);
    // 323 usage lines: the first and three others (111, 115, 119) name three
    // commands each; the notes name the program once more.
    EXPECT_EQ(countOf(all, "quorvex2 "), 323u + 2 + 3 * 2 + 1);
    EXPECT_NE(all.find("quorvex2 /cx add vd r[0|1|5|6|10|50|60]\n\t[Size="), std::string::npos);
    EXPECT_NE(all.find("quorvex2 /cx show rebuildrate\nquorvex2 /cx set rebuildrate=<value> \n"), std::string::npos);
    EXPECT_NE(all.find("quorvex2 /cx show captureSODPLLogs\nquorvex2 /cx set captureSODPLLogs=<on|off>\n\n\nNotes:"),
              std::string::npos);
    EXPECT_EQ(all.find("NAME: "), std::string::npos);
    // Exactly the usage lines in database order, all placeholders in their
    // fullest form, then the notes.
    HelpCp db(0);
    size_t size = 0;
    const HelpCp::HelpNode* nodes = db.CreateHelpDB(size);
    std::string expected = kBanner + "\n\n";
    for (size_t i = 0; i < 323; ++i) {
        std::string line = nodes[i].isStrModNeeded ? db.getHelpMessage(nodes[i].str) : nodes[i].str;
        for (size_t at = line.find("%s"); at != std::string::npos; at = line.find("%s", at))
            line.replace(at, 2, "quorvex2");
        expected += line;
    }
    EXPECT_EQ(all, expected + kNotes);
    EXPECT_EQ(all.find("%"), std::string::npos);
    // Plain text whatever the output format.
    EXPECT_EQ(help({"help", "J"}), all);
}

TEST_F(HelpCommand, OneMatchingCommandShowsItsPage)
{
    int rc = -1;
    EXPECT_EQ(help({"show", "rebuildrate", "help"}, &rc),
              kBanner +
                  "\n\nNAME: show rebuild rate\n\nSYNTAX: quorvex2 /cx show rebuildrate\n        quorvex2 /sasx show "
                  "rebuildrate\n\nDESCRIPTION: Displays the rebuild rate of the controller.\nCONVENTION:\n/cx - "
                  "specifies the controller where X is the controller index\n/sasx - specifies the controller where "
                  "X is the SasAddress of the controller\n\n\n");
    EXPECT_EQ(rc, 0);
}

TEST_F(HelpCommand, VerboseListsThePagesOfTheMatchingCommands)
{
    const std::string usage = help({"show", "help"});
    const std::string pages = help({"show", "verbose", "help"});
    const size_t lines = countOf(usage, "\nquorvex2 ");
    EXPECT_GT(lines, 100u);
    // One page per usage line, each followed by "\n\n"; the notes name no
    // verb and close only the listings of all lines or all pages.
    EXPECT_EQ(countOf(pages, "NAME: "), lines);
    EXPECT_EQ(countOf(pages, "\n\n\nNAME: "), lines) << "the first after the header";
    EXPECT_EQ(pages.substr(pages.size() - 8), "oller\n\n\n");
    EXPECT_EQ(pages.find("Notes:"), std::string::npos);
    EXPECT_EQ(usage.find("Notes:"), std::string::npos);
}

TEST_F(HelpCommand, ControllerNumberOutOfRange)
{
    int rc = -1;
    const std::string out = help({"/c9", "help"}, &rc);
    EXPECT_EQ(out.rfind("Controller-9 not found\n" + kBanner + "\n\nquorvex2 /cx show \n", 0), 0u) << out.substr(0, 300);
    EXPECT_EQ(out.find("Controller :"), std::string::npos);
    EXPECT_EQ(rc, 0);
}

TEST_F(HelpCommand, EveryControllerGetsItsOwnPass)
{
    const std::string all = help({"/call", "help"});
    EXPECT_EQ(countOf(all, kBanner), 1u);
    const size_t first = all.find("\n\nController : 0\n");
    const size_t second = all.find("\n\nController : 1\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // Each pass with the support filter of its controller.
    const std::string raid = help({"/c0", "help"});
    const std::string hba = help({"/c1", "help"});
    EXPECT_EQ(raid.find("\n\nController : 0\n"), kBanner.size());
    EXPECT_EQ(all.substr(first, second - first), raid.substr(kBanner.size()));
    EXPECT_EQ(all.substr(second), hba.substr(kBanner.size()));
    EXPECT_LT(commandLines(hba), commandLines(raid));
    EXPECT_NE(raid.find("quorvex2 /cx add vd r[0|1|5|6|10|50|60]"), std::string::npos);
    EXPECT_EQ(hba.find("add vd r["), std::string::npos) << "an HBA has no virtual drives";
    // Nor patrol read and platform security.
    EXPECT_EQ(hba.find("pr|patrolread"), std::string::npos);
    EXPECT_EQ(hba.find("spdm"), std::string::npos);
    EXPECT_NE(raid.find("quorvex2 /cx start pr|patrolread\n"), std::string::npos);
    EXPECT_NE(raid.find("quorvex2 /cx show security spdm\n"), std::string::npos);
}

TEST_F(HelpCommand, ListedForTheControllerCapabilities)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile",
                     "{\"raidLevel_0\":0,\"raidLevel_6\":0,\"raidLevel_10\":0,\"raidLevel_50\":0,\"raidLevel_60\":0,"
                     "\"raidLevel_1E_RLQ0\":0,\"raidLevel_1E0_RLQ0\":0}"}));
    const std::string raid = help({"/c0", "help"});
    EXPECT_NE(raid.find("\nquorvex2 /cx add vd r[1|5]\n\t[Size="), std::string::npos);
    // A controller help lists every command shape, not only the controller's.
    EXPECT_NE(raid.find("\nquorvex2 /cx/vx show\n"), std::string::npos);
    EXPECT_NE(raid.find("\nquorvex2 /cx/ex/sx show \n"), std::string::npos);
    EXPECT_NE(raid.find("\nquorvex2 show \n"), std::string::npos);
    EXPECT_EQ(raid.substr(raid.size() - kNotes.size()), kNotes);
}

TEST_F(HelpCommand, NoEntryForTheCombination)
{
    int rc = 0;
    EXPECT_EQ(help({"/c0/v1", "add", "help"}, &rc),
              kBanner + "\n\nController : 0\n\nCould not find help for the given combination of commands\n\n" +
                  kGeneralUsage);
    EXPECT_EQ(rc, 255);
}

// A failed capability read counts everything as supported; only the
// properties read says so. A controller without platform security refuses
// that read, and help still succeeds.
TEST_F(HelpCommand, FailedReadsShowEverything)
{
    int rc = -1;
    const std::string hba = help({"/c1", "help"}, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01020100", "--fw-status", "4", "--always"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01010000", "--fw-status", "4", "--always"}));
    const std::string failed = help({"help"}, &rc);
    ASSERT_EQ(rc, 0);
    const std::string opened = help({"/c1", "help"}, &rc);
    EXPECT_EQ(opened.rfind("Failed reading Controller-1 information\n\n" + kBanner + "\n\nController : 1\n", 0), 0u)
        << opened.substr(0, 200);
    EXPECT_GT(commandLines(opened), commandLines(hba));
    EXPECT_NE(opened.find("quorvex2 /cx add vd r[0|1|5|6|10|50|60]"), std::string::npos);
}

// A controller named by its SAS address (manufacturing page 5) gets a header
// with the address and the support filter of that controller.
TEST_F(HelpCommand, ControllerBySasAddress)
{
    const std::string hba = help({"/c1", "help"});
    const std::string bySas = help({"/sas0x5025156000010000", "help"});
    const std::string header = "\n\nController : 0X5025156000010000\n\n\n";
    ASSERT_EQ(bySas.rfind(kBanner + header, 0), 0u) << bySas.substr(0, 200);
    EXPECT_EQ(bySas.substr(kBanner.size() + header.size()), hba.substr(hba.find("\nquorvex2 ") + 1));
    // Case and leading zeros of the typed address do not matter.
    EXPECT_EQ(help({"/sas0x05025156000010000", "help"}), bySas);
    const std::string all = help({"/sasall", "help"});
    EXPECT_LT(all.find("\n\nController : 0X5025156000000000\n\n\n"), all.find(header));
}

// Help for a list of controllers gives the usage lines of the /cx shape for
// the first controller listed, by number or by SAS address.
TEST_F(HelpCommand, AControllerListGetsTheUsageOfItsFirstController)
{
    const struct {
        std::vector<std::string> list;
        std::vector<std::string> single;
    } cases[] = {
        {{"/c0,1", "show", "help"}, {"/c0", "show", "help"}},
        {{"/c1,0", "show", "help"}, {"/c1", "show", "help"}},
        {{"/sas0x5025156000000000,0x5025156000010000", "show", "help"}, {"/sas0x5025156000000000", "show", "help"}},
    };
    for (const auto& c : cases) {
        int rc = -1;
        const std::string out = help(c.list, &rc);
        EXPECT_EQ(rc, 0) << c.list[0] << "\n" << out.substr(0, 300);
        EXPECT_NE(out.find("\nquorvex2 /cx show \n"), std::string::npos) << c.list[0];
        EXPECT_EQ(out, help(c.single)) << c.list[0];
    }
}

TEST_F(HelpCommand, SasAddressThatNoControllerHas)
{
    const std::string out = help({"/sas0x1234", "help"});
    EXPECT_EQ(out.rfind("Controller-1234 not found\n" + kBanner + "\n\n", 0), 0u) << out.substr(0, 200);
    EXPECT_EQ(out.find("Controller :"), std::string::npos);
}

// Each capability record is read once per controller pass: the records no
// other part of the run reads exactly once, the controller information once
// more than a run that reads no controller, and manufacturing page 5 (two
// configuration requests: header and page) once, also when the controller
// was looked up by it.
TEST_F(HelpCommand, EachCapabilityRecordReadOnce)
{
    const std::string stats = dir().file("stats.jsonl");
    help({"help"}, nullptr, {{"QUORVEX2_SIM_STATS", stats}});
    help({"/c0", "help"}, nullptr, {{"QUORVEX2_SIM_STATS", stats}});
    help({"/sas0x5025156000000000", "help"}, nullptr, {{"QUORVEX2_SIM_STATS", stats}});
    const std::string script = dir().file("count.py");
    e2e::writeFile(script,
                   "import sys, json\n"
                   "runs = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]\n"
                   "for run in runs[1:]:\n"
                   "    for op in ['0x01010000', '0x01020100', '0x04080100', '0x010E0100', '0x01060100']:\n"
                   "        a, b = (r.get('opcodes', {}).get(op, {}).get('count', 0) for r in (runs[0], run))\n"
                   "        print(op, b - a)\n"
                   "    a, b = (r.get('mpiFunctions', {}).get('0x10', 0) for r in (runs[0], run))\n"
                   "    print('config', b - a)\n");
    RunResult r = e2e::run("/usr/bin/python3", {script, stats}, {}, dir().path());
    const std::string once = "0x01010000 1\n0x01020100 1\n0x04080100 1\n0x010E0100 1\n0x01060100 1\nconfig 2\n";
    EXPECT_EQ(r.out, once + once);
}

} // namespace
