// Controller firmware flash, activation status and component image read-back
// end to end, with packages newer, equal to and older than the simulated
// controller's running one (package version 52.26.0-5014).
#include "maint_e2e.h"

#include "tests/lib/fwpkg_builder.h"

namespace {

using namespace maint_e2e;

// Supplies packages placed around the version the simulated controller runs, and reads the
// activation status back as a lookup table. The tests flash such a package with the tool, then
// check the answer, the exit code and what the controller reports afterwards. The state carries
// over between commands within a test, so later steps often depend on what an earlier one flashed.
class FlashCmds : public MaintE2E {
protected:
    // A package whose manifest carries the package version (genMinor 52,
    // phaseMajor `phase`, build `build`).
    std::string package(const std::string& name, int phase, int build, const std::string& versionText)
    {
        // The manifest is the last component of the typical set, which is why back() is the one
        // edited. The version is held twice, as a number and as text, and the two have to agree:
        // phase 27 and build 5100 go with "52.27.0-5100".
        std::vector<fwpkg::Component> cs = fwpkg::typical();
        cs.back().ver = fwpkg::version(0, 52, phase, 0, 0, build);
        cs.back().packageVersion = versionText;
        // The bytes are made only now, after the edits, because changing a component later would
        // not reach a sequence already built.
        const fwpkg::Bytes b = fwpkg::sequence(cs);
        const std::string path = dir().file(name);
        // The string is built from a pair of iterators so that zero bytes in the image are kept.
        e2e::writeFile(path, std::string(b.begin(), b.end()));
        return path;
    }
    // Above the running 52.26.0-5014 in both phase and build, just as older() is below it in both.
    // Each call writes the file again and returns its path.
    std::string newer() { return package("new.bin", 27, 5100, "52.27.0-5100"); }
    std::string older() { return package("old.bin", 25, 5000, "52.25.0-5000"); }

    // Keys the status rows by their Prop, so a test can ask for one by name whatever its position.
    // It runs the command on every call and so shows the state at that moment; a Prop listed twice
    // would keep its last Description.
    Json activationRows()
    {
        const Json c = qvJson({"/c0", "get", "activation", "status"});
        Json v = Json::object();
        for (const Json& row : c["Response Data"]["Activation Status Information"])
            v[row["Prop"].get<std::string>()] = row["Description"];
        return v;
    }
};

// Flashes the same package twice, first for the text answer and then for the JSON one. The second
// run meets a controller that already has this version, which is allowed without noverchk.
TEST_F(FlashCmds, NewerPackageIsDownloadedActivatedAndRuns)
{
    const std::string pkg = newer();
    RunResult text = qv({"/c0", "download", "file=" + pkg});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    const std::string body = e2e::unescape(text.out);
    // The waiting line has to come before the banner. If it is missing, find() gives npos, the
    // largest value, and the comparison fails too.
    EXPECT_LT(body.find("Downloading image. Please wait..."), body.find("CLI Version")) << body;
    EXPECT_NE(body.find("Component Image download successfully completed."), std::string::npos);

    RunResult r;
    const Json c = qvJson({"/c0", "download", "file=" + pkg}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Looks at the raw output and not at the parsed document, since a line printed outside the
    // JSON would be visible only there.
    EXPECT_EQ(r.out.find("Downloading image"), std::string::npos) << "no waiting line in JSON";
    EXPECT_EQ(description(c), "Component Image download successfully completed.");
    const Json rowsOut = c["Response Data"]["Expected Flash Details Post Activation"];
    // Guards the two index accesses below; the manifest is expected first and the real components
    // after it.
    ASSERT_GE(rowsOut.size(), 2u) << c.dump();
    EXPECT_EQ(rowsOut[0], Json::parse(R"({"ComponentName":"Package Manifest","ComponentVersion":"52.27.0-5100",
                                          "SecurityVersionNumber":"N/A","Status":"Success"})"));
    EXPECT_EQ(rowsOut[1]["Status"], "Success");

    // The new images are primary; nothing waits for activation.
    const Json flash = model("c0/flash");
    EXPECT_TRUE(flash["staged"].empty());
    EXPECT_EQ(activationRows()["Activation Status"], "No Component Images need activation");
    const Json st = qvJson({"/c0", "get", "activation", "status"});
    // Shows that the new package is the running one without a reset, not merely stored.
    EXPECT_EQ(st["Response Data"]["Current Component Version Information"]["Package Version"], "52.27.0-5100");
}

// Tries the older package without and then with the confirming option. The refused attempt must
// leave the controller as it was, as the second message still gives 52.26.0-5014 as the current
// version.
TEST_F(FlashCmds, DowngradeNeedsNoverchkAndThenNamesBothVersions)
{
    const std::string pkg = older();
    RunResult r;
    Json c = qvJson({"/c0", "download", "file=" + pkg}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Firmware is being downgraded. Use option 'noverchk' to confirm downgrade.");
    // The statistics file records the requests sent, so the absence of this one shows that the
    // versions were compared before any of the image went out.
    EXPECT_EQ(e2e::readFile(statsFile()).find("\"0x06\""), std::string::npos) << "no download request";

    c = qvJson({"/c0", "download", "file=" + pkg, "noverchk"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Component Image download successfully completed. Current FW version:52.26.0-5014. "
                              "New FW version:52.25.0-5000");
    // An equal package is no downgrade.
    c = qvJson({"/c0", "download", "file=" + package("same.bin", 25, 5000, "52.25.0-5000")}, &r);
    // The controller now runs 52.25.0-5000 from the flash above, so that is what this package is
    // compared with, not the 52.26.0-5014 it began with. Equal versions pass without noverchk.
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST_F(FlashCmds, RefusalsBeforeTheFile)
{
    struct Case {
        Words words;
        // Null where the expected text contains the path and can only be put together when it is
        // checked.
        const char* text;
    };
    const std::string missing = dir().file("nothing.bin");
    // The first path does not exist; the second exists but is the test's own directory, so it gets
    // past the existence check and fails on its kind.
    for (const Case& k : {Case{{"/c0", "download", "file=" + missing}, nullptr},
                          Case{{"/c0", "download", "file=" + dir().path()},
                               "Reading File failed. The file is not a regular file."}}) {
        RunResult r;
        const Json c = qvJson(k.words, &r);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(description(c), k.text ? std::string(k.text) : "Source file not found. Name " + missing);
    }
    // Preserved cache refuses before the file is looked at.
    ASSERT_TRUE(sim({"set", "--new", "c0/statusFlags", R"({"isCachePreserved": true})"}));
    RunResult r;
    // Uses the missing path again on purpose: if the file were looked at first, the answer would
    // be "Source file not found". The blank at the end of the expected text is part of it.
    const Json c = qvJson({"/c0", "download", "file=" + missing}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Controller has Preserved cache. Cannot download/activate the image. ");
}

// First sets the flash status the controller reports and checks how each one is worded, then
// follows a real offline activation from download to reset.
TEST_F(FlashCmds, ActivationOutcomes)
{
    const std::string pkg = newer();
    struct Case {
        const char* status;
        Words extra;
        std::string text;
        // Only whether the exit code is zero is compared, not its value. The pending key update is
        // the case that gives a special text and still succeeds.
        bool fails;
    };
    // The texts are compared in full, including the blank that ends the first and the dot that
    // begins the last.
    const std::vector<Case> cases = {
        {R"({"offlineRequired": true})", {},
         "Component Image download failed. Need offline activation to activate the Component Images. ", true},
        {R"({"compatible": false})", {}, "Component Image download complete. Downloaded images are not compatible.",
         true},
        {R"({"keyUpdatePending": true})", {},
         ".Key Update Pending. A Complete reset is required to update the Public Key.", false},
    };
    for (const Case& k : cases) {
        // Starts each case from a new state, so that neither the status set for the previous case
        // nor its flashed package affects this one.
        ASSERT_TRUE(sim({"init"}));
        // The flash record exists once a command has read it.
        qvJson({"/c0", "get", "activation", "status"});
        ASSERT_TRUE(sim({"set", "--new", "c0/flash/status", k.status}));
        RunResult r;
        Words w = {"/c0", "download", "file=" + pkg};
        const Json c = qvJson(w, &r);
        EXPECT_EQ(description(c), k.text) << k.status;
        EXPECT_EQ(r.exitCode != 0, k.fails) << k.status << " " << r.exitCode;
    }

    // Drops the key update status of the last case, which would otherwise change the answer to the
    // offline download.
    ASSERT_TRUE(sim({"init"}));
    RunResult r;
    Json c = qvJson({"/c0", "download", "file=" + pkg, "activationtype=OFFLINE"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c),
              "Component Image download complete. A Complete Reset is required to activate Component Images.");
    // The download succeeded, but with OFFLINE the images wait: the status must say that a reset
    // is needed and count at least one pending image.
    const Json v = activationRows();
    EXPECT_EQ(v["Activation Status"], "Complete reset is required to activate Component Images");
    // The count comes as text, hence stoi, which throws and fails the test if it is not a number.
    EXPECT_GE(std::stoi(v["Pending Count"].get<std::string>()), 1);
    // The legend explaining the count belongs to the text answer only; the JSON run below checks
    // that it is left out there.
    RunResult text = qv({"/c0", "get", "activation", "status"});
    EXPECT_NE(e2e::unescape(text.out).find("Pending Count - Number of Component Images"), std::string::npos);
    c = qvJson({"/c0", "get", "activation", "status"}, &r);
    EXPECT_EQ(r.out.find("Pending Count - Number"), std::string::npos);

    // A restart makes the pending images current.
    qvJson({"/c0", "reset"}, &r);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(activationRows()["Activation Status"], "No Component Images need activation");
}

// Gives the FMC component a version of its own and expects it to be passed over while the rest of
// the package is still flashed.
TEST_F(FlashCmds, AnFmcOtherThanTheRunningOneIsSkipped)
{
    std::vector<fwpkg::Component> cs = fwpkg::typical();
    cs[1].ver = fwpkg::version(1, 2, 3, 5, 0, 101);
    cs[1].versionText = "1.2.3.5";
    // The manifest lists the version of each component, so its entry for the FMC has to follow the
    // change; otherwise the package would contradict itself and the test would no longer be about
    // skipping.
    cs.back().entries[1].second = cs[1].ver;
    const fwpkg::Bytes b = fwpkg::sequence(cs);
    const std::string pkg = dir().file("fmc.bin");
    e2e::writeFile(pkg, std::string(b.begin(), b.end()));
    RunResult r;
    const Json c = qvJson({"/c0", "download", "file=" + pkg}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Both stay empty if their row is absent, so a missing component fails the checks below
    // instead of passing unnoticed.
    std::string fmc, app;
    for (const Json& row : c["Response Data"]["Expected Flash Details Post Activation"]) {
        if (row["ComponentName"] == "FMC")
            fmc = row["Status"];
        if (row["ComponentName"] == "APP")
            app = row["Status"];
    }
    EXPECT_EQ(fmc, "Skipped") << c.dump();
    EXPECT_EQ(app, "Success");
}

// Makes the status request itself fail, so the answer is a single failed operation. The next test
// lets this request through and fails the version read after it.
TEST_F(FlashCmds, ActivationStatusFailureRow)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "mpi", "--value", "0x06", "--ioc-status", "0x0003"}));
    RunResult r;
    const Json c = qvJson({"/c0", "get", "activation", "status"}, &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(status(c), "Failure");
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Operation"], "Activation Status");
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
}

// The status rows were read but the versions were not: the command fails
// with a row naming the version read, and its exit code is that read's.
TEST_F(FlashCmds, AFailedVersionReadFailsTheCommandBesideTheStatusRows)
{
    // The fault is limited to one page of this request, so the activation status is still read and
    // only the versions are lost.
    ASSERT_TRUE(sim({"fault", "add", "--point", "mpi", "--value", "0x10", "--page", "0:0", "--ioc-status", "0x22",
                     "--always"}));
    RunResult r;
    const Json c = qvJson({"/c0", "get", "activation", "status"}, &r);
    // The status injected above comes out unchanged as the exit code, 0x22 or 34, and again as
    // ErrCd in the row.
    EXPECT_EQ(r.exitCode, 0x22);
    EXPECT_EQ(status(c), "Failure");
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Operation"], "Current Component Versions");
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    EXPECT_EQ(rows(c)[0]["ErrCd"], 0x22);
    EXPECT_EQ(description(c), rows(c)[0]["ErrMsg"]);
    EXPECT_EQ(c["Response Data"]["Activation Status Information"].size(), 6u);
    // The section is left out altogether, so a reader cannot take an empty one for a controller
    // without versions.
    EXPECT_FALSE(c["Response Data"].contains("Current Component Version Information"));

    // The text answer has to fail in the same way and still print what was read; this run must
    // therefore meet the same fault as the JSON one.
    const RunResult t = qv({"/c0", "get", "activation", "status"});
    EXPECT_EQ(t.exitCode, 0x22);
    EXPECT_NE(t.out.find("Status = Failure\n"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("Pending Count - Number of Component Images"), std::string::npos) << t.out;
}

TEST_F(FlashCmds, ARefusedActivationCarriesTheComponentImageStatusAndItsReason)
{
    // Nothing is pending: the firmware refuses the cancel as out of
    // sequence and says why in its log information.
    RunResult r;
    const Json c = qvJson({"/c0", "delete", "activation", "offline"}, &r);
    EXPECT_EQ(r.exitCode, 0xB1) << r.out;
    EXPECT_EQ(status(c), "Failure");
    const Json& row = c["Response Data"]["Activation"][0];
    EXPECT_EQ(row["Prop"], "Delete Offline Activation");
    EXPECT_EQ(row["ErrType"], "IOC");
    // One message joined from three parts: the prefix, the sentence for the status, and the reason
    // taken from the log information.
    EXPECT_EQ(row["ErrMsg"], "IOC Status: The IOC has detected an invalid Component Image update sequence error. "
                             "A request to cancel an offline activation was received but no offline activation "
                             "was pending")
        << c.dump();
}

// Reads the APP image in its primary and secondary copy, then checks wrong arguments and a failed
// upload. All of them use the same output file, so the order of the steps matters.
TEST_F(FlashCmds, ComponentImageReadBack)
{
    const std::string out = dir().file("app.bin");
    RunResult r;
    Json c = qvJson({"/c0", "get", "component", "type=1", "file=" + out}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Component Image Upload Successful.");
    // Kept in memory because the next read overwrites the file, and the secondary copy is compared
    // with it after the flash.
    const std::string primary = e2e::readFile(out);
    EXPECT_EQ(primary.size(), 1024u);
    // The component's kind stands at byte 16 of its header, so this shows that the right image was
    // read and not just one of the right size.
    EXPECT_EQ(primary.substr(16, 4), "APP ");

    // Flash a newer package: the secondary copy is then the old primary.
    qvJson({"/c0", "download", "file=" + newer()}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    c = qvJson({"/c0", "get", "component", "type=1", "location=1", "file=" + out}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(e2e::readFile(out), primary);

    struct Case {
        Words words;
        const char* text;
    };
    // The first case has both values wrong and must name the type, so the type is checked before
    // the location; the second has a valid type and gets as far as the location.
    for (const Case& k : {Case{{"type=9", "location=2"}, "Invalid Component Image Type"},
                          Case{{"type=1", "location=2"}, "Invalid Component location"}}) {
        Words w = {"/c0", "get", "component"};
        w.insert(w.end(), k.words.begin(), k.words.end());
        w.push_back("file=" + out);
        c = qvJson(w, &r);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(description(c), k.text);
    }

    // A failed upload leaves an existing file as it was and no other file.
    e2e::writeFile(out, "keep");
    // Fails the upload request after the file has been given known contents, so that any write to
    // it would show.
    ASSERT_TRUE(sim({"fault", "add", "--point", "mpi", "--value", "0x07", "--ioc-status", "0x0003"}));
    c = qvJson({"/c0", "get", "component", "type=1", "file=" + out}, &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(e2e::readFile(out), "keep");
    int files = 0;
    // Counts the names that begin with app.bin, since rfind from position 0 matches only at the
    // start. A partial file left beside the target under a longer name would make it two; the
    // package files have other names and are not counted.
    for (const auto& e : std::filesystem::directory_iterator(dir().path()))
        files += e.path().filename().string().rfind("app.bin", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1);
}

} // namespace
