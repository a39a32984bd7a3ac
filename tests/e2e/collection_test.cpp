// The data collection ("get otc") and the composite controller report
// ("/cx show alilog"), run against the simulator.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

// Tests name their output by relative paths: a run given folder=T leaves its files where
// exists("T/...") and read("T/...") look, under the test's own folder. JSON output is checked as
// parsed documents rather than as text, because one file or one run can hold several of them.
class CollectionTest : public e2e::JsonCommandTest {
protected:
    bool exists(const std::string& rel) const { return e2e::fileExists(dir().file(rel)); }
    std::string read(const std::string& rel) const { return e2e::readFile(dir().file(rel)); }

    // Every JSON document of a file of documents written one after another;
    // a test failure when the text is not such a sequence.
    static std::vector<Json> documents(const std::string& text)
    {
        // The documents follow one another with no separator, so one parse of the whole text would
        // be refused. Each turn of the outer loop takes one document off the front and moves pos
        // just past it.
        std::vector<Json> docs;
        size_t pos = 0;
        while (true) {
            pos = text.find_first_not_of(" \t\r\n", pos);
            if (pos == std::string::npos)
                break;
            // A document ends at one of the lines "}" that follow it.
            Json doc;
            // stop is kept apart from end because the loop's step moves end on once more before
            // the condition sees that the parse worked. After the loop, stop still marks the end
            // of the text that parsed.
            size_t stop = pos;
            bool parsed = false;
            for (size_t end = text.find("\n}", pos); end != std::string::npos && !parsed;
                 end = text.find("\n}", end + 1)) {
                // The 2 covers the line break and the brace, so the piece tried includes its
                // closing brace. Only a brace at the start of a line is a candidate; the indented
                // braces of inner objects are passed over.
                stop = end + 2;
                // With exceptions off, a piece cut too early comes back as a discarded value, and
                // the loop goes on to the next candidate brace.
                doc = Json::parse(text.substr(pos, stop - pos), nullptr, false);
                parsed = !doc.is_discarded();
            }
            // An ASSERT cannot be used in a function that returns a value, so the failure is
            // recorded here and the loop left by hand; the caller gets the documents read up to
            // that point.
            EXPECT_TRUE(parsed) << text.substr(pos, 200);
            if (!parsed)
                break;
            docs.push_back(doc);
            pos = stop;
        }
        return docs;
    }

    // The documents of a run's standard output (envelope undone).
    static std::vector<Json> outputDocuments(const RunResult& r)
    {
        std::string body = e2e::unescape(r.out);
        // Text before the first brace and after the last is dropped, since documents would report
        // it as a failed parse. Output with no opening brace gives an empty list and no test
        // failure, so a caller has to check the size itself.
        const size_t from = body.find('{');
        const size_t to = body.rfind('}');
        if (from == std::string::npos)
            return {};
        return documents(body.substr(from, to - from + 1) + "\n");
    }
};

// The files each collected controller's folder must hold. What step 5, the snapdump logs, writes
// is not among them.
const char* const kControllerFiles[] = {"show_all.txt", "phy_info.txt", "config_pages.txt", "htb.bin", "fw.bin"};

TEST_F(CollectionTest, SkipsABusyControllerAndCollectsTheOthers)
{
    ASSERT_TRUE(sim({"init", "--generate", "3:4"}));
    // A busy controller is left out quietly: exit code 0, no folder and no mention in the output.
    // A controller whose discovery failed is treated otherwise, as the next test shows.
    ASSERT_TRUE(sim({"set", "c0/adapterState", "busy"}));
    RunResult r = qv({"get", "otc", "folder=T"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(exists("T/0-HBA"));
    for (const char* ctrl : {"T/1-HBA/", "T/2-HBA/"})
        for (const char* f : kControllerFiles)
            EXPECT_TRUE(exists(std::string(ctrl) + f)) << ctrl << f;
    EXPECT_TRUE(exists("T/driver_logs.txt"));
    const std::string out = e2e::unescape(r.out);
    EXPECT_EQ(out.find("Device Index 0"), std::string::npos);
    const char* const lines[] = {"\nExecuting the tasks for the Controller Device Index 1..\n"
                                 "1. Capturing Controller Information...\n"
                                 "2. Capturing Phy Information...\n"
                                 "3. Capturing Configuration Pages...\n"
                                 "4. Capturing the Host Trace Buffer...\n"
                                 "5. Capturing the snapdump logs...\n"
                                 "6. Capturing the flash image...\n",
                                 "\nExecuting the tasks for the Controller Device Index 2..\n",
                                 "\nCapturing the driver logs...\n\n"};
    // Each text is looked for from the start of the output, so this loop does not check the order
    // of the three. The order of the six steps is checked, because they stand in one unbroken
    // text.
    for (const char* l : lines)
        EXPECT_NE(out.find(l), std::string::npos) << l << out;
    EXPECT_NE(out.find("Status = Success\nDescription = OTC \n"), std::string::npos) << out;
    EXPECT_NE(read("T/1-HBA/show_all.txt").find("Controller = 1\nStatus = Success"), std::string::npos);
    // The trace buffer holds the size the query reports, in KiB.
    EXPECT_EQ(read("T/1-HBA/htb.bin").size() % 1024, 0u);
    // An empty file would pass the size check above as well, 0 being a multiple of 1024, so
    // emptiness is ruled out on its own.
    EXPECT_FALSE(read("T/1-HBA/htb.bin").empty());
    EXPECT_FALSE(read("T/1-HBA/fw.bin").empty());
}

// A controller whose discovery failed (here its query list, refused by the
// IOC) cannot be collected: it is named and fails the collection instead of
// being left out of a success; the others are still collected.
TEST_F(CollectionTest, AControllerWhoseDiscoveryFailedIsNamedAndFailsTheCollection)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x00010000", "--controller", "0", "--ioc-status",
                     "0x0004"}));
    RunResult r = qv({"get", "otc", "folder=T"});
    const std::string out = e2e::unescape(r.out);
    // The exit code is the IOC status the fault was given, 0x0004, and the message shows the same
    // number as 0x00000004. A step that fails with status -1 ends the run with 255 instead.
    EXPECT_EQ(r.exitCode, 4) << out;
    // The text runs on into the heading of controller 1, which proves that the collection
    // continues straight after the error.
    EXPECT_NE(out.find("\n    ERROR: Controller Device Index 0 was not collected: its discovery failed with status "
                       "0x00000004.\n\nExecuting the tasks for the Controller Device Index 1..\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Status = Failure\nDescription = OTC \n"), std::string::npos) << out;
    EXPECT_FALSE(exists("T/0-HBA"));
    for (const char* f : kControllerFiles)
        EXPECT_TRUE(exists(std::string("T/1-HBA/") + f)) << f;
}

TEST_F(CollectionTest, SecondRunAppendsReportsAndReplacesDumps)
{
    RunResult first = qv({"get", "otc", "folder=T", "J"});
    ASSERT_EQ(first.exitCode, 0) << first.out;
    // Taken before the second run as the measure for it: were the dump appended to, the text would
    // come back doubled and the comparison below would fail.
    const std::string pages = read("T/0-HBA/config_pages.txt");
    const size_t image = read("T/0-HBA/fw.bin").size();
    RunResult second = qv({"get", "otc", "folder=T", "J"});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(read("T/0-HBA/config_pages.txt"), pages);
    EXPECT_EQ(read("T/0-HBA/fw.bin").size(), image);
    for (const char* f : {"T/0-HBA/show_all.txt", "T/0-HBA/phy_info.txt"}) {
        // One document a run: the first run's is docs[0] and the second's docs[1]. The size is
        // asserted first because the next line indexes the second one.
        const std::vector<Json> docs = documents(read(f));
        ASSERT_EQ(docs.size(), 2u) << f;
        EXPECT_EQ(docs[1]["Controllers"][0]["Command Status"]["Status"], "Success") << f;
    }
    const Json report = documents(read("T/0-HBA/show_all.txt"))[0]["Controllers"][0];
    EXPECT_TRUE(report["Response Data"].contains("Basics"));
    // Each dump is its title, lines of 16 pairs and one shorter last line.
    EXPECT_EQ(pages.rfind("\nManufacturing Page 0\n", 0), 0u);
    EXPECT_NE(pages.find("\nSAS IO Unit Page 0\n"), std::string::npos);
}

// Firmware that answers every enclosure walk with the same enclosure: the
// walk ends after that enclosure instead of running for ever.
TEST_F(CollectionTest, RepeatingWalkEnds)
{
    ASSERT_TRUE(sim({"init", "--fixture", "single-raid"}));
    // Runs a whole collection into the same folder each time and returns the enclosure titles of
    // the page dump. That works because config_pages.txt is replaced by each run; if it were
    // appended to, the second call would also see the first call's title.
    auto enclosureDumps = [&]() {
        RunResult r = qv({"get", "otc", "folder=T"});
        EXPECT_EQ(r.exitCode, 0);
        const std::string pages = read("T/0-HBA/config_pages.txt");
        // The search text begins with a line break, so a title starts at p + 1 and runs to the
        // next line break, which is not included.
        std::vector<std::string> titles;
        for (size_t p = pages.find("\nEnclosure Page 0 / "); p != std::string::npos;
             p = pages.find("\nEnclosure Page 0 / ", p + 1))
            titles.push_back(pages.substr(p + 1, pages.find('\n', p + 1) - p - 1));
        return titles;
    };
    EXPECT_EQ(enclosureDumps(), std::vector<std::string>{"Enclosure Page 0 / 0001"});
    ASSERT_TRUE(sim({"set", "--new", "c0/enclosureWalkRepeats", "true"}));
    // The whole list is compared, so a second copy of the enclosure fails the test just as a
    // missing one does.
    EXPECT_EQ(enclosureDumps(), std::vector<std::string>{"Enclosure Page 0 / 0001"});
}

// One folder per supported expander, with its family's files in order;
// an enclosure of another kind gets none.
TEST_F(CollectionTest, EnclosureFoldersByExpanderFamily)
{
    ASSERT_TRUE(sim({"init", "--fixture", "expanders"}));
    // The exit code is left unchecked on purpose: with this fixture the trace of enclosure 253
    // cannot be decoded and the run ends with 255, which AFailedStepNamesItself covers.
    RunResult r = qv({"get", "otc", "folder=T"});
    const std::string out = e2e::unescape(r.out);
    const size_t heading = out.find("7. Capturing the Enclosure Information..\n");
    ASSERT_NE(heading, std::string::npos) << out;
    // The heading is printed once for the controller, not once for each enclosure.
    EXPECT_EQ(out.find("7. Capturing the Enclosure Information..\n", heading + 1), std::string::npos);
    const std::vector<std::string> korax = {"fwtrace.txt", "phy_error_counters.txt", "phy_edfb.txt", "phy_da.txt",
                                            "phy_speed.txt", "route.txt", "show_ftbl.txt", "fwlogs.txt",
                                            "show.txt", "config_pages.txt"};
    std::vector<std::string> tavrin = korax;
    // Index 6 is show_ftbl.txt, so the two UBM files go in right after route.txt. The loop below
    // checks only that the files exist; their order is checked through the output text.
    tavrin.insert(tavrin.begin() + 6, {"ubm_info.txt", "phy_ubm_info.txt"});
    const struct {
        const char* folder;
        const std::vector<std::string>* files;
    } cases[] = {{"T/0-HBA/252-Enclosure/", &korax}, {"T/0-HBA/253-Enclosure/", &tavrin}};
    for (const auto& c : cases)
        for (const std::string& f : *c.files)
            EXPECT_TRUE(exists(c.folder + f)) << c.folder << f;
    EXPECT_FALSE(exists("T/0-HBA/254-Enclosure"));
    EXPECT_NE(out.find("   252-Enclosure:\n     Capturing the firmware traces...\n"), std::string::npos) << out;
    // The Tavrin order: route, the two UBM files, then the flash table.
    const size_t tav = out.find("   253-Enclosure:\n");
    // The searches below start here because enclosure 252 prints some of the same step lines
    // earlier; from the start of the output they would find those instead.
    ASSERT_NE(tav, std::string::npos);
    EXPECT_LT(out.find("     Capturing route information...\n", tav),
              out.find("     Capturing UBM information...\n", tav));
    EXPECT_LT(out.find("     Capturing phy UBM information...\n", tav),
              out.find("     Capturing firmware flash table information...\n", tav));
    // The flash table of the Tavrin expander is read after the 10 s wait,
    // the host's one pause of the run.
    const std::string stats = e2e::readFile(statsFile());
    // The statistics file holds one JSON object a line, and the first line is enough because this
    // test runs the tool once.
    const Json run = Json::parse(stats.substr(0, stats.find('\n')));
    // The whole object is compared, so a further pause would fail the test by its count as well as
    // by its total time.
    EXPECT_EQ(run["pauses"], Json::parse(R"({"count":1,"ms":10000})")) << stats;
}

// A failed step names itself (and, for an enclosure file, the enclosure and
// the file) before the final "Failure": the Tavrin expander of the fixture
// keeps a trace of version 2, which the decoder does not read; with a trace
// of version 1 every step succeeds. A configuration-page file that cannot be
// written fails its controller step by name.
TEST_F(CollectionTest, AFailedStepNamesItself)
{
    // The last line is the heading of the following step: it shows that a failed trace does not
    // stop the remaining steps of that enclosure.
    const std::string traceFailed =
        "     Capturing the firmware traces...\n"
        "     ERROR: Capturing the firmware traces failed for the 253-Enclosure with status -1 (fwtrace.txt).\n"
        "     Capturing phy error counters...\n";
    ASSERT_TRUE(sim({"init", "--fixture", "expanders"}));
    RunResult r = qv({"get", "otc", "folder=T"});
    std::string out = e2e::unescape(r.out);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(out.find("   253-Enclosure:\n" + traceFailed), std::string::npos) << out;
    EXPECT_NE(out.find("Status = Failure\nDescription = OTC \n"), std::string::npos) << out;
    // Counting every error line proves that nothing else failed; finding the expected line alone
    // would not.
    size_t errors = 0;
    for (size_t p = out.find("ERROR:"); p != std::string::npos; p = out.find("ERROR:", p + 1))
        ++errors;
    EXPECT_EQ(errors, 1u) << "only the trace failed" << out;
    // The file of the failed step is still written and holds the decoder's own message.
    EXPECT_NE(read("T/0-HBA/253-Enclosure/fwtrace.txt").find("\nError decoding Trace buffer.\n"), std::string::npos);

    // Index 1 in the state is the enclosure shown as 253. Only its trace version changes, so the
    // success that follows shows that the version was the sole cause of the failure.
    ASSERT_TRUE(sim({"set", "--new", "c0/enclosures/1/ses/chip/trace/version", "1"}));
    r = qv({"get", "otc", "folder=T"});
    out = e2e::unescape(r.out);
    EXPECT_EQ(r.exitCode, 0) << out;
    EXPECT_EQ(out.find("ERROR:"), std::string::npos) << out;
    EXPECT_NE(out.find("Status = Success\nDescription = OTC \n"), std::string::npos) << out;

    ASSERT_TRUE(sim({"init"}));
    // mkdir makes one level at a time, so the parents come first. The last entry is a folder
    // standing where the file should go, which cannot be opened for writing even by root, whom
    // permission bits would not stop.
    for (const char* folder : {"P", "P/0-HBA", "P/0-HBA/config_pages.txt"})
        ASSERT_EQ(::mkdir(dir().file(folder).c_str(), 0755), 0) << folder;
    r = qv({"get", "otc", "folder=P"});
    out = e2e::unescape(r.out);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(out.find("3. Capturing Configuration Pages...\n"
                       "    ERROR: Capturing Configuration Pages failed with status -1.\n"
                       "4. Capturing the Host Trace Buffer...\n"),
              std::string::npos)
        << out;
    // The final description says why the step's file was refused.
    EXPECT_NE(out.find("Status = Failure\nDescription = OTC The file is not a regular file.\n"), std::string::npos)
        << out;
}

TEST_F(CollectionTest, RefusalsCreateNothing)
{
    struct Case {
        const char* name;
        Words words;
        const char* description;
    } cases[] = {
        {"empty folder", {"get", "otc", "folder=\"\""}, "Folder Name is not valid"},
        {"rttdump", {"get", "rttdump"}, "Un-supported command"},
    };
    // Both commands must be turned down before any step begins: no folder is made and no
    // "Executing" heading is printed.
    for (const Case& c : cases) {
        RunResult r = qv(c.words);
        EXPECT_EQ(r.exitCode, 255) << c.name;
        EXPECT_NE(e2e::unescape(r.out).find(std::string("Status = Failure\nDescription = ") + c.description + "\n"),
                  std::string::npos)
            << c.name << r.out;
        // cli_logs is where a collection goes when no folder is named, so an empty name must not
        // fall back to it.
        EXPECT_FALSE(exists("cli_logs")) << c.name;
        EXPECT_EQ(e2e::unescape(r.out).find("Executing"), std::string::npos) << c.name;
    }
}

TEST_F(CollectionTest, RefusedImageUploadLeavesNoImage)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "mpi", "--value", "0x07", "--controller", "1", "--ioc-status", "0x0004",
                     "--always"}));
    // No folder is given, so the files land in the default cli_logs.
    RunResult r = qv({"get", "otc"});
    EXPECT_NE(r.exitCode, 0);
    const std::string out = e2e::unescape(r.out);
    EXPECT_NE(out.find("6. Capturing the flash image...\n    Firmware data not available\n"), std::string::npos)
        << out;
    // The fault is set on controller 1 alone; controller 0 keeps its image although the run as a
    // whole fails.
    EXPECT_TRUE(exists("cli_logs/0-HBA/fw.bin"));
    // The file must be absent altogether, not left empty or cut short, so that nobody takes it for
    // a real image.
    EXPECT_FALSE(exists("cli_logs/1-HBA/fw.bin"));
    EXPECT_NE(out.find("Status = Failure\nDescription = OTC \n"), std::string::npos);
}

TEST_F(CollectionTest, DriverLogLinesWithTheirTimes)
{
    ASSERT_TRUE(sim({"set", "--new", "/kernelLog",
                     R"([{"time":1798362000,"text":"x MPI3 y"},{"time":1798362061,"text":"unrelated line"},
                         {"time":1798362122,"text":"drv: Mpi3 z"}])"}));
    // A blank, a semicolon and a quote would each mean something to a shell; the folder must be
    // created under exactly this name.
    const std::string folder = "a b;'c";
    // The times are printed as local time, so the zone is fixed to make the text the same on every
    // machine.
    RunResult r = qv({"get", "otc", "folder=\"" + folder + "\""}, {{"TZ", "UTC"}});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The kept lines contain "MPI3" and "Mpi3", so the match ignores case, and the unrelated line
    // is dropped. The last entry is 122 seconds after the first, hence 09:00:00 and 09:02:02.
    EXPECT_EQ(read(folder + "/driver_logs.txt"),
              "[Sun Dec 27 09:00:00 2026] x MPI3 y\n[Sun Dec 27 09:02:02 2026] drv: Mpi3 z\n");

    // A log that cannot be read leaves the file empty and the status alone.
    ASSERT_TRUE(sim({"set", "/kernelLog", "\"unreadable\"", "--retype"}));
    r = qv({"get", "otc", "folder=L"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(exists("L/driver_logs.txt"));
    EXPECT_EQ(read("L/driver_logs.txt"), "");
}

TEST_F(CollectionTest, CompositeReportSectionsInOrder)
{
    RunResult r = qv({"/c0", "show", "alilog"});
    EXPECT_EQ(r.exitCode, 0);
    const std::string out = e2e::unescape(r.out);
    // The report with its status block, then the sections.
    const char* const order[] = {"Status = Success",         "Basics :",
                                 "Physical Drive Information :", "Virtual Drive Information :",
                                 "Enclosure Information :",  "Enclosure /c0/e252  :",
                                 "Energy Pack Information :", "SAS Phy Information :",
                                 "SAS Phyerrorcounters Information :", "PCIe Lane Information :",
                                 "PCIe Phyerrorcounters :",  "SnapDump Details :"};
    // Each search starts where the last section was found, so a section out of order counts as
    // missing. On a miss the position stays put, and the sections after it are still judged
    // fairly.
    size_t at = 0;
    for (const char* s : order) {
        const size_t p = out.find(s, at);
        EXPECT_NE(p, std::string::npos) << s;
        if (p != std::string::npos)
            at = p;
    }
    EXPECT_LT(out.find("PDs for VD 0 :"), out.find("PDs for VD 1 :"));
    // The command header may stand before the first section only; the sections after it must not
    // repeat it.
    EXPECT_EQ(out.find("CLI Version", out.find("Basics :")), std::string::npos);
}

TEST_F(CollectionTest, CompositeReportAsJsonDocuments)
{
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    RunResult r = qv({"/c0", "show", "alilog", "J"});
    const std::vector<Json> docs = outputDocuments(r);
    // Asserted before docs[0] is read, since outputDocuments can return an empty list.
    ASSERT_GE(docs.size(), 3u) << r.out;
    EXPECT_TRUE(docs[0]["Controllers"][0]["Command Status"].contains("Status"));
    bool found = false;
    for (const Json& d : docs) {
        const Json& c = d["Controllers"][0];
        // Not every document has this section. The key is checked before it is read because [] on
        // a const JSON value must not be given a key that is absent.
        if (!c.contains("Response Data") || !c["Response Data"].is_object() ||
            !c["Response Data"].contains("Enclosure Information"))
            continue;
        found = true;
        EXPECT_GE(c["Response Data"]["Enclosure Information"].size(), 2u) << c.dump();
        // A section's document leaves its command status empty; the filled one is in the first
        // document, checked above.
        EXPECT_TRUE(c["Command Status"].empty());
    }
    // Without this the test would pass even if the loop had skipped every document.
    EXPECT_TRUE(found);
}

TEST_F(CollectionTest, FailedControllerReportFailsTheCompositeReport)
{
    // The controller properties cannot be read: a section of the report fails.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01020100", "--controller", "0", "--fw-status",
                     "4", "--always"}));
    RunResult r = qv({"/c0", "show", "alilog"});
    EXPECT_NE(r.exitCode, 0);
    // This is the last section of the report, so finding it shows that a failed section changes
    // the exit code but does not cut the report short.
    EXPECT_NE(e2e::unescape(r.out).find("SnapDump Details :"), std::string::npos);
}

}  // namespace
