// The system show: "show" (the system summary), "show ctrlcount",
// "show file=" (the components of a firmware package) and the refused
// "verify file=", run against the simulator.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"
#include "tests/lib/fwpkg_builder.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

// Ends in a blank: with no message to follow, the safe-mode text keeps its separating blank, and
// the tests compare the description for exact equality.
const char kSafeModeCount[] =
    "At least one Controller is in safe mode;only limited operations are supported.To exit safe mode,Correct the "
    "problem and reboot your computer. ";

class SystemShowTest : public e2e::JsonCommandTest {
protected:
    // The document must hold "Response Data": operator[] on a const Json does not add a missing
    // member, so this is not for refused answers, which leave it out. The result is a copy and
    // outlives the document.
    Json data(const Json& doc) { return doc["Response Data"]; }
    std::string writePackage(const std::string& name, const fwpkg::Bytes& bytes)
    {
        const std::string path = dir().file(name);
        // The string is built from the iterator range, so zero bytes in the package do not cut it
        // short.
        e2e::writeFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
};

TEST_F(SystemShowTest, SummaryListsHostAndEveryController)
{
    // Starting at -1 keeps the check for 0 from passing unless qvJson stored an exit code.
    int rc = -1;
    Json doc = qvJson({"show"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(status(doc), "Success");
    EXPECT_EQ(description(doc), "None");
    EXPECT_FALSE(doc["Command Status"].contains("Controller"));
    const Json d = data(doc);
    EXPECT_EQ(d["Number of Controllers"], 2);
    EXPECT_TRUE(d.contains("Host Name"));
    // The blank at the end belongs to the member's name; contains() matches the whole key.
    EXPECT_TRUE(d.contains("Operating System "));
    EXPECT_TRUE(d.contains("ZL8 Library Version"));
    // An ASSERT, because the lines below index both rows and must not run on a shorter array.
    ASSERT_EQ(d["System Overview"].size(), 2u);
    EXPECT_EQ(d["System Overview"][0]["Ctrl"], 0);
    EXPECT_EQ(d["System Overview"][1]["Ctrl"], 1);
    // Neither controller of the default state is multi-function, so the column is left out of the
    // row altogether instead of reading "N"; the "mf" fixture below shows both values.
    EXPECT_FALSE(d["System Overview"][0].contains("MF"));
    EXPECT_FALSE(d.contains("Legacy Message"));
    EXPECT_FALSE(d.contains("Controller Function IO Controllers"));

    // "all" changes nothing; the text output carries the legend.
    RunResult text = qv({"show", "all"});
    EXPECT_EQ(text.exitCode, 0);
    // The newline right after "Unkwn=Unknown" matters: with a multi-function controller the same
    // line goes on with "|MF-Controller Function".
    EXPECT_NE(text.out.find("Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)\n"
                            "VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown\n"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("MF-Controller Function"), std::string::npos);
}

TEST_F(SystemShowTest, BusyControllerHidesEveryControllerIndex)
{
    ASSERT_TRUE(sim({"set", "c1/adapterState", "busy"}));
    // The busy controller's page read fails and, being the last read,
    // decides the status; the rows are what this test is about.
    Json doc = qvJson({"show"});
    // Copied by value: data() returns a temporary, and a reference into it would dangle after this
    // statement.
    const Json rows = data(doc)["System Overview"];
    ASSERT_EQ(rows.size(), 2u);
    // Controller 0 is not the busy one and keeps its product name, yet its index is hidden too.
    EXPECT_EQ(rows[0]["Ctrl"], "-");
    EXPECT_EQ(rows[0]["ProductName"], "Quorvex QRX-R16");
    // The whole row is compared, so an added or missing column fails as well; the order of members
    // does not count.
    EXPECT_EQ(rows[1], Json::parse(R"J({"Ctrl":"-","ProductName":"Unknown","SASAddress":"-","Personality":"-",
        "Status":"Critical","PD(s)":"-","VD(s)":"-","VNOpt":"-","EPack":"-","SerialNumber":"-"})J"));
}

// A not-operational controller that runs one function is listed in the
// overview; its SAS address comes from manufacturing page 5.
TEST_F(SystemShowTest, NotOperationalControllerWithoutFunctionsIsListed)
{
    ASSERT_TRUE(sim({"set", "--new", "c1/compatibility", R"({"errors":[1]})"}));
    Json doc = qvJson({"show"});
    const Json rows = data(doc)["System Overview"];
    ASSERT_EQ(rows.size(), 2u);
    // Unlike a busy controller, this one leaves the index in place.
    EXPECT_EQ(rows[1]["Ctrl"], 1);
    EXPECT_EQ(rows[1]["ProductName"], "Unknown");
    EXPECT_EQ(rows[1]["SASAddress"], "0X5025156000010000");
    EXPECT_EQ(rows[1]["Status"], "Critical");
}

TEST_F(SystemShowTest, CurrentFunctionOfMultiFunctionController)
{
    ASSERT_TRUE(sim({"init", "--fixture", "mf"}));
    Json doc = qvJson({"show"});
    const Json d = data(doc);
    ASSERT_EQ(d["System Overview"].size(), 2u);
    EXPECT_EQ(d["System Overview"][0]["MF"], "N");
    EXPECT_EQ(d["System Overview"][1]["MF"], "Y");
    // The list holds the multi-function controller alone; comparing the whole array shows that
    // controller 0 adds no entry.
    EXPECT_EQ(d["Controller Function IO Controllers"],
              Json::parse(R"([{"Ctrl":1,"FunctionID":3,"Name":"QV Host IO","SerialNumber":"SKHF0003"}])"));
    RunResult text = qv({"show"});
    EXPECT_NE(text.out.find("Unkwn=Unknown|MF-Controller Function\n"), std::string::npos) << text.out;
}

// A controller whose summary cannot be read is reported even when a later
// controller answers.
TEST_F(SystemShowTest, FailedControllerSummaryIsNotHiddenByALaterOne)
{
    // The third controller-information read of controller 0 (the summary's,
    // after the two of discovery) fails.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01010000", "--controller", "0", "--skip",
                     "2", "--fw-status", "4"}));
    int rc = -1;
    Json doc = qvJson({"show"}, &rc);
    EXPECT_EQ(status(doc), "Failure");
    EXPECT_NE(rc, 0);
    // The 4 is the firmware status the fault was told to give, passed through as the command's
    // status code.
    EXPECT_EQ(doc["Command Status"]["Status Code"], 4);
    EXPECT_NE(description(doc), "None");
    // The failed controller gets no row at all, not even one of dashes, so row 0 is controller 1.
    ASSERT_EQ(data(doc)["System Overview"].size(), 1u);
    EXPECT_EQ(data(doc)["System Overview"][0]["Ctrl"], 1);
}

TEST_F(SystemShowTest, ControllerCount)
{
    // `setup` holds simulator commands run in order on a fresh state; an empty list tests the
    // default one.
    struct Case {
        const char* name;
        std::vector<Words> setup;
        int count;
        const char* description;
    } cases[] = {
        {"default", {}, 2, "None"},
        {"one in safe mode", {{"set", "--new", "c1/safeMode", "true"}}, 2, kSafeModeCount},
        {"no controller", {{"init", "--fixture", "empty"}}, 0, "None"},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, or the safe mode set for one case would carry over into the
        // next.
        ASSERT_TRUE(sim({"init"}));
        for (const Words& w : c.setup)
            ASSERT_TRUE(sim(w)) << c.name;
        int rc = -1;
        Json doc = qvJson({"show", "ctrlcount"}, &rc);
        EXPECT_EQ(rc, 0) << c.name;
        EXPECT_EQ(doc["Command Status"]["Status Code"], 0) << c.name;
        // Safe mode changes only the description: the command still succeeds, and the controller
        // in safe mode is still counted (2).
        EXPECT_EQ(status(doc), "Success") << c.name;
        EXPECT_EQ(description(doc), c.description) << c.name;
        // The inner pair of a string and a value makes an object of one member, so any further
        // member in the answer fails the comparison.
        EXPECT_EQ(data(doc), Json({{"Controller Count", c.count}})) << c.name;
    }
}

TEST_F(SystemShowTest, SummaryWithoutControllers)
{
    ASSERT_TRUE(sim({"init", "--fixture", "empty"}));
    int rc = -1;
    Json doc = qvJson({"show"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(doc), "None");
    EXPECT_EQ(data(doc)["Number of Controllers"], 0);
    // With nothing to list the overview is absent, not an empty array, while the count is still
    // given as 0.
    EXPECT_FALSE(data(doc).contains("System Overview"));
}

TEST_F(SystemShowTest, VerifyIsRefusedWithoutReadingTheFile)
{
    // The file is never created. Had the command tried to open it, a read error would be expected,
    // as "show file=" gives "Reading File failed." for the same name; the refusal must come first,
    // with or without a key.
    for (const Words& w : {Words{"verify", "file=" + dir().file("absent.bin")},
                           Words{"verify", "file=" + dir().file("absent.bin"), "key=" + dir().file("k")}}) {
        int rc = -1;
        Json doc = qvJson(w, &rc);
        EXPECT_EQ(rc, 255);
        EXPECT_EQ(status(doc), "Failure");
        EXPECT_EQ(description(doc), "Un-supported command");
    }
}

TEST_F(SystemShowTest, PackageComponents)
{
    fwpkg::Component app;
    app.size = 4096;
    // A copy of `app`, which is accepted on its own below, so only the signature can be the cause
    // of the refusal.
    fwpkg::Component unknown = app;
    unknown.sig = "ZZZZ";
    fwpkg::Component bareManifest = fwpkg::manifestFor(fwpkg::Ids());
    bareManifest.entries.clear();

    int rc = -1;
    Json doc = qvJson({"show", "file=" + writePackage("pkg.bin", fwpkg::sequence(fwpkg::typical()))}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(doc), "None");
    const Json rows = data(doc)["Image Overview"];
    ASSERT_EQ(rows.size(), 3u) << doc.dump();
    EXPECT_EQ(rows[0], Json::parse(R"({"Component":"MANF","Version":"52.27.0-5100","SecurityVersionNumber":"N/A"})"));
    EXPECT_EQ(rows[1]["Component"], "APP");
    EXPECT_EQ(rows[2]["Component"], "FMC");

    doc = qvJson({"show", "file=" + writePackage("single.bin", fwpkg::sequence({app}))}, &rc);
    EXPECT_EQ(rc, 0);
    // A package of a single component needs no manifest to be listed.
    EXPECT_EQ(data(doc)["Image Overview"],
              Json::parse(R"([{"Component":"APP","Version":"5.260.02-3997","SecurityVersionNumber":"00.00.00.00"}])"));

    // The packages are written while this array is initialised, before the first command runs. The
    // "empty name" case passes two literal quote characters, which count as no name.
    struct Refused {
        const char* name;
        Words words;
        const char* description;
    } refused[] = {
        {"unknown signature", {"show", "file=" + writePackage("unknown.bin", fwpkg::sequence({unknown}))},
         "Invalid image"},
        {"manifest without components",
         {"show", "file=" + writePackage("bare.bin", fwpkg::sequence({bareManifest}))}, "Invalid image"},
        {"empty name", {"show", "file=\"\""}, "File name is missing."},
        {"missing file", {"show", "file=" + dir().file("absent.bin")}, "Reading File failed."},
    };
    for (const Refused& c : refused) {
        doc = qvJson(c.words, &rc);
        EXPECT_EQ(rc, 255) << c.name;
        EXPECT_EQ(status(doc), "Failure") << c.name;
        EXPECT_EQ(description(doc), c.description) << c.name;
        // A refusal omits the member entirely, so data() must not be called on these answers.
        EXPECT_FALSE(doc.contains("Response Data")) << c.name;
    }
}

// A package the reader refuses shows the reader's status, and the command
// exits with that same status.
TEST_F(SystemShowTest, ReaderStatusIsShownAndReturned)
{
    int rc = -1;
    Json doc = qvJson({"show", "file=" + writePackage("garbage.bin", fwpkg::Bytes(100, 0x41))}, &rc);
    EXPECT_EQ(status(doc), "Failure");
    // The reader's own failure differs from the "Invalid image" cases above, which exit with 255.
    EXPECT_EQ(description(doc), "Component image validation failed");
    const long long code = doc["Command Status"]["Status Code"];
    EXPECT_EQ(code, 0x1000000F);
    // A process exit status keeps only the low 8 bits: 0x1000000F & 0xFF is 0x0F, that is 15.
    EXPECT_EQ(rc, 0x0F);
}

// The summary's requests grow with the controllers, by the same number
// for each.
TEST_F(SystemShowTest, SummaryCostGrowsLinearlyWithControllers)
{
    // Makes a state of the given controllers and drives ("2:8" is 2 controllers of 8 drives), runs
    // one summary and returns its count of firmware commands, or -1 when the statistics do not
    // parse. It uses EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value.
    auto firmwareCommands = [&](const std::string& generate) {
        EXPECT_TRUE(sim({"init", "--generate", generate}));
        RunResult r = qv({"show"});
        EXPECT_EQ(r.exitCode, 0);
        Json stats = Json::parse(e2e::readFile(statsFile()), nullptr, false);
        return stats.is_discarded() ? -1 : stats["firmwareCommands"].get<int>();
    };
    // The drives per controller stay at 8, so only the number of controllers varies.
    const int two = firmwareCommands("2:8");
    const int four = firmwareCommands("4:8");
    const int eight = firmwareCommands("8:8");
    ASSERT_GT(two, 0);
    // With a fixed cost a and a cost b per controller, the differences are 4b and 2b, and a drops
    // out. For a = 10 and b = 5 the counts are 20, 30 and 50, and 50 - 30 = 2 * (30 - 20). A cost
    // growing with the square of the controllers would break the equality.
    EXPECT_EQ(eight - four, 2 * (four - two));
}

}  // namespace
