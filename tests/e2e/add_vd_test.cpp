// The add virtual drive command end to end against the simulated controller:
// a virtual drive on new drives, the option refusals, further sizes on the
// free space behind the first, dedicated hot spares, "REMAINING" on existing
// drive groups of 512- and 4096-byte drives, and one RAID 0 per drive.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_json_member.h"
#include "e2e_util.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

// Drives the command as a separate process against a simulated controller whose state lasts from
// one run to the next within a test. The starting model holds virtual drives 0 (slots 0 and 1) and
// 1 (slots 2 to 4), so the first one a test adds normally gets target id 2. A test follows the
// same path throughout: add() runs the command and returns its JSON answer, sent() tells which
// firmware commands that run issued, and model() shows what the controller holds afterwards. Loops
// whose cases change the model call init again first.
class AddVd : public e2e::Quorvex2Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on a controller that
    // was not set up.
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    std::string statsFile() const { return dir().file("stats.jsonl"); }

    // Runs the command with J (and the statistics file) and parses the answer
    // of the first controller.
    Json add(Words words, RunResult* out = nullptr)
    {
        // The words arrive by value, so the prefix and the J go into a copy and a caller may pass
        // the same list again.
        words.insert(words.begin(), {"/c0", "add", "vd"});
        words.push_back("J");
        // The statistics variable is handed over for this run only. The show commands that tests
        // start through runQv directly do not pass it, so sent() is meant to be read after add().
        RunResult r = runQv(words, {{"QUORVEX2_SIM_STATS", statsFile()}});
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        if (out)
            *out = r;
        // Parsing comes last, after the sanitizer check and the copy to out, so the caller has the
        // exit code and the raw text whatever the output looks like.
        return e2e::firstControllerJson<Json>(r.out);
    }

    // Firmware commands of that opcode sent by the last run.
    int sent(const std::string& opcode) const
    {
        // The file holds one JSON record per line and the last line belongs to the latest run. The
        // search for a line break starts at the second last character to step over the closing
        // one: in "A\nB\n" (4 characters) it starts at index 2, finds the break at 1 and leaves
        // "B\n". With a single record nothing is found and the text is taken from 0.
        const std::string all = e2e::readFile(statsFile());
        const size_t from = all.rfind('\n', all.size() >= 2 ? all.size() - 2 : 0);
        // The false turns exceptions off: text that is no JSON gives a discarded value, which
        // counts as 0 below, as does an opcode the record does not list.
        const Json last = Json::parse(all.substr(from == std::string::npos ? 0 : from + 1), nullptr, false);
        if (last.is_discarded() || !last["opcodes"].contains(opcode))
            return 0;
        return last["opcodes"][opcode]["count"].get<int>();
    }

    // Takes away virtual drive 0 and its array, so the next one made gets
    // target id 0; its two drives become unconfigured good.
    void freeTargetIdZero()
    {
        // The lists are filtered and written back whole, so virtual drive 1 and its array keep
        // their entries unchanged. Array 0 is the one virtual drive 0 lies on, and its members are
        // slots 0 and 1, which have to be set free separately because the state is kept with the
        // drive.
        const Json m = model();
        Json vds = Json::array(), arrays = Json::array();
        for (const Json& v : m["virtualDrives"])
            if (v["targetId"] != 0)
                vds.push_back(v);
        for (const Json& a : m["arrays"])
            if (a["index"] != 0)
                arrays.push_back(a);
        ASSERT_TRUE(sim({"set", "c0/virtualDrives", vds.dump()}));
        ASSERT_TRUE(sim({"set", "c0/arrays", arrays.dump()}));
        ASSERT_TRUE(sim({"set", "c0/e252/s0/state", "ugood"}));
        ASSERT_TRUE(sim({"set", "c0/e252/s1/state", "ugood"}));
    }

    // Asks the simulator afresh on every call, so the result is a snapshot: take a new one after
    // another add().
    Json model() const
    {
        RunResult r = e2e::run(e2e::qvsimPath(), {"show", "c0"}, baseEnv(), dir().path());
        return Json::parse(r.out, nullptr, false);
    }

    // The pointer leads into ctrl and lives no longer than it does. Tests therefore keep model()
    // in a local variable first; a pointer into a temporary would dangle. Null means that no
    // virtual drive has this id.
    static const Json* vdOf(const Json& ctrl, unsigned targetId)
    {
        for (const Json& v : ctrl["virtualDrives"])
            if (v["targetId"] == targetId)
                return &v;
        return nullptr;
    }

    // An unknown slot gives an empty text, which fails a comparison with a real state instead of
    // ending the test.
    static std::string state(const Json& ctrl, unsigned slot)
    {
        for (const Json& d : ctrl["drives"])
            if (d["slot"] == slot)
                return d["state"];
        return "";
    }

    // The size text of a virtual drive of the model, as the command shows it.
    static std::string sizeOf(const Json& vd, unsigned char baseUnits = 1)
    {
        char buf[32] = {};
        // The multiplication comes first, in 64 bits: 2048 blocks of 512 bytes are 1048576 bytes,
        // 1024 KiB. Dividing the block size first would give 512 / 1024 = 0. The default baseUnits
        // of 1 goes with a controller that shows base 10 units; the base 2 test passes 0.
        const unsigned long long kib = vd["blocks"].get<unsigned long long>() * vd["blockSize"].get<unsigned>() / 1024;
        ConvertSizetoUnits(kib, buf, baseUnits);
        return buf;
    }

    static Json rows(const Json& ctrl) { return e2e::listAt(ctrl, {"Response Data", "VD Information"}); }
    static std::string description(const Json& ctrl) { return e2e::textAt(ctrl, {"Command Status", "Description"}); }

    // Tests compare whole rows with this, so a member too many or too few fails as well as a wrong
    // value. The id is a Json because a number and the text "-" are different answers.
    static Json successRow(const Json& vdid, const std::string& size, const std::string& msg = "-")
    {
        return Json{{"VDID", vdid}, {"VDSize", size}, {"Status", "Success"}, {"ErrType", "-"}, {"ErrCd", "-"},
                    {"Msg", msg}};
    }
};

// The basic case: three free drives become a new group and a virtual drive, with a single commit,
// and the model, the answer and a later show have to agree.
TEST_F(AddVd, Raid5OnNewDrivesInOneCommitAfterOneConfigurationRead)
{
    RunResult r;
    const Json ctrl = add({"r5", "size=100GB", "drives=252:6-8"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Add VD succeeded.");
    EXPECT_EQ(sent("0x04020000"), 1);
    // The adapter reads the configuration in two passes (its size, then the
    // records): one read before the commit.
    EXPECT_EQ(sent("0x04010000"), 2);

    const Json m = model();
    const Json* vd = vdOf(m, 2);
    ASSERT_NE(vd, nullptr) << m["virtualDrives"].dump();
    EXPECT_EQ((*vd)["primaryLevel"], 5);
    EXPECT_EQ((*vd)["spanDepth"], 1);
    EXPECT_EQ((*vd)["drivesPerSpan"], 3);
    EXPECT_EQ((*vd)["stripCode"], 9);
    for (unsigned slot : {6u, 7u, 8u})
        EXPECT_EQ(state(m, slot), "online") << slot;
    // The size is worked out from the blocks in the model and not from the typed 100GB, since the
    // size made can differ from the one asked for. Comparing the whole array also proves that
    // there is just one row.
    EXPECT_EQ(rows(ctrl), Json::array({successRow(2, sizeOf(*vd))}));
    EXPECT_FALSE(ctrl["Command Status"].contains("Detailed Status"));

    RunResult show = runQv({"/c0/v2", "show"});
    EXPECT_EQ(show.exitCode, 0) << show.out;
    // The blanks are part of the expected text, so a change of the column widths in the show table
    // fails here too.
    EXPECT_NE(show.out.find("2/2   RAID5"), std::string::npos) << show.out;
}

// No size is typed here, and the group has to consist of exactly the two named drives.
TEST_F(AddVd, Raid1OnTwoNewDrives)
{
    RunResult r;
    add({"r1", "drives=252:6,7"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(sent("0x04020000"), 1);
    const Json m = model();
    const Json* vd = vdOf(m, 2);
    ASSERT_NE(vd, nullptr);
    // The model links a virtual drive to its drives through the array index, so the array has to
    // be found by that index before its members can be compared. The members 6 and 7 are drive
    // ids, which equal the slot numbers here.
    unsigned arrayIndex = (*vd)["arrays"][0];
    for (const Json& a : m["arrays"]) {
        if (a["index"] == arrayIndex) {
            EXPECT_EQ(a["drives"], Json::array({6, 7}));
        }
    }
    EXPECT_EQ(state(m, 6), "online");
    EXPECT_EQ(state(m, 7), "online");
    EXPECT_EQ(runQv({"/c0/v2", "show"}).exitCode, 0);
}

// Target id 0 is a virtual drive like any other: its row shows its number.
TEST_F(AddVd, VirtualDriveOfTargetIdZeroShowsItsNumber)
{
    freeTargetIdZero();
    RunResult r;
    const Json ctrl = add({"r1", "drives=252:6,7", "hotspare=252:8"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json m = model();
    const Json* vd = vdOf(m, 0);
    ASSERT_NE(vd, nullptr) << m["virtualDrives"].dump();
    // The spare's row repeats the id and the size of the virtual drive it was assigned to. Both
    // rows have to show the number 0, not the "-" that stands for no id.
    EXPECT_EQ(rows(ctrl), Json::array({successRow(0, sizeOf(*vd)),
                                       successRow(0, sizeOf(*vd), "Hot Spare assignment successful, Eid:Sid(252:8).")}));
}

// One RAID 0 per drive: the drive that receives target id 0 shows its number
// and its size like the other one of the same model.
TEST_F(AddVd, EachR0VirtualDriveOfTargetIdZeroShowsItsNumberAndSize)
{
    freeTargetIdZero();
    RunResult r;
    const Json ctrl = add({"each", "r0", "drives=252:6,7"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 2u) << ctrl.dump();
    const Json m = model();
    const Json first = rows(ctrl)[0], second = rows(ctrl)[1];
    EXPECT_EQ(first["VDID"], 0) << ctrl.dump();
    EXPECT_EQ(first["Drive"], "252:6");
    ASSERT_NE(vdOf(m, 0), nullptr) << m["virtualDrives"].dump();
    // Target id 1 is still taken, so the second id does not simply follow the first; the test asks
    // only for a number.
    EXPECT_TRUE(second["VDID"].is_number()) << ctrl.dump();
    EXPECT_NE(first["VDSize"], "-");
    EXPECT_EQ(first["VDSize"], second["VDSize"]);
}

// One RAID 0 per drive: an answer that lists fewer new virtual drives than
// drives planned fails the command, and each drive the answer leaves out gets
// a failed row naming it (an answer of a single byte, an answer the firmware
// never wrote, an answer of one virtual drive for two drives).
TEST_F(AddVd, EachR0DriveLeftOutOfTheAnswerIsAFailedRow)
{
    // The complete row expected for a drive the answer leaves out, written for 252:9, which is
    // missing in all three cases. The cases that list nothing use a copy with the drive changed to
    // 252:8.
    const Json missing = Json::parse(R"({"VDID":"-","VDSize":"-","Drive":"252:9","Status":"Failed",
                                         "ErrType":"CLI","ErrCd":2316,"Msg":"Failed to retrieve configuration."})");
    struct Case {
        const char* reply;
        unsigned listed;
    };
    for (const Case& c : {Case{"2=00", 0}, Case{"7=00", 0}, Case{"8=3a00010001000400" "05000000", 1}}) {
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x04020000", "--controller", "0",
                         "--reply", c.reply, "--always"}));
        RunResult r;
        const Json ctrl = add({"each", "r0", "drives=252:8-9"}, &r);
        EXPECT_EQ(r.exitCode, 58) << c.reply << r.out;
        EXPECT_EQ(description(ctrl), "VD creation failed.") << c.reply;
        // This has to stop the test before the rows are indexed: on a non-const Json array, an
        // index past the end appends nulls instead of failing.
        ASSERT_EQ(rows(ctrl).size(), 2u) << c.reply << ctrl.dump();
        EXPECT_EQ(rows(ctrl)[1], missing) << c.reply;
        if (c.listed == 0) {
            Json first = missing;
            first["Drive"] = "252:8";
            EXPECT_EQ(rows(ctrl)[0], first) << c.reply;
        } else {
            // The id 5 comes from the planted answer. On a fresh model the next free one would be
            // 2, so this shows that the row's id is taken from what the firmware answered.
            EXPECT_EQ(rows(ctrl)[0]["VDID"], 5) << ctrl.dump();
            EXPECT_EQ(rows(ctrl)[0]["Status"], "Success");
        }
    }
}

// An NVMe drive of two namespaces offers both to a RAID 0, alone or one per
// drive.
TEST_F(AddVd, Raid0OnAnNvmeDriveOfTwoNamespaces)
{
    for (const Words& w : {Words{"r0", "drives=252:1"}, Words{"each", "r0", "drives=252:1"}}) {
        // The first pass uses up the drive, so the second form of the command needs the fixture
        // set up again.
        ASSERT_TRUE(sim({"init", "--fixture", "drives"}));
        RunResult r;
        const Json ctrl = add(w, &r);
        EXPECT_EQ(r.exitCode, 0) << w[0] << r.out;
        EXPECT_EQ(description(ctrl), "Add VD succeeded.") << w[0];
        // Two namespaces still make one virtual drive, and both forms of the command have to give
        // it the same size.
        ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
        EXPECT_EQ(rows(ctrl)[0]["VDSize"], "1.022 GB") << w[0];
        EXPECT_EQ(model()["virtualDrives"].size(), 3u) << w[0];  // beside the fixture's two
    }
}

// The read fails before anything is planned, so there is no virtual drive to report on: the answer
// has a Detailed Status row and no Response Data, and no commit is sent. The firmware status 3
// becomes both the exit code and ErrCd.
TEST_F(AddVd, FailedConfigurationReadGivesOneDetailedStatusRow)
{
    ASSERT_TRUE(
        sim({"fault", "add", "--point", "opcode", "--value", "0x04010000", "--fw-status", "3", "--ext", "0x00060000,0"}));
    RunResult r;
    const Json ctrl = add({"r1", "drives=252:6,7"}, &r);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(description(ctrl), "Enclosure Persistent Id:252, Slot Number:6");
    const Json detail = ctrl["Command Status"]["Detailed Status"];
    ASSERT_EQ(detail.size(), 1u) << ctrl.dump();
    EXPECT_EQ(detail[0]["Prop"], "Add VD");
    EXPECT_EQ(detail[0]["Status"], "Failed");
    EXPECT_EQ(detail[0]["ErrCd"], 3);
    EXPECT_EQ(detail[0]["ErrMsg"], description(ctrl));
    EXPECT_FALSE(ctrl.contains("Response Data"));
    EXPECT_EQ(sent("0x04020000"), 0);
}

TEST_F(AddVd, InitialisationOfTheNewVirtualDrive)
{
    struct Case {
        Words options;
        const char* operation;  // the operation the new VD runs, "" for none
    };
    // Leaving the option out and init=0 have the same effect: the background operation starts.
    // Both init=1 and noautobgi have to leave the new virtual drive without an operation.
    const Case cases[] = {
        {{}, "bgi"}, {{"init=0"}, "bgi"}, {{"init=1"}, ""}, {{"init=2"}, "fgi"}, {{"noautobgi"}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        Words words = {"r1", "drives=252:6,7"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        RunResult r;
        add(words, &r);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        // Stays empty when no operation belongs to virtual drive 2, which is the expected result
        // for two of the cases. The default of -1 passes over operations whose target carries no
        // targetId.
        std::string running;
        const Json m = model();
        for (const Json& op : m["operations"])
            if (op["target"].value("targetId", -1) == 2)
                running = op["kind"];
        EXPECT_EQ(running, c.operation) << (c.options.empty() ? "no option" : c.options[0]);
    }
}

TEST_F(AddVd, OptionRefusalsChangeNothing)
{
    struct Case {
        Words words;
        const char* text;
        int exitCode;
    };
    // The text identifies the refusal, as exit codes are not unique: 21 stands twice here, and 24
    // is also the code of the unmap refusal in the next test. The long name has 16 characters, one
    // over the limit. Slot 0 belongs to virtual drive 0 and slot 6 is free, hence the mix.
    const Case cases[] = {
        {{"r1", "drives=252:6-8"}, "Cannot create RAID1 with more than 2 PDs", 19},
        {{"each", "r1", "drives=252:6-8"}, "Invalid attributes specified with option each", 20},
        {{"r10", "drives=252:6-9", "pdperarray=2"}, "Invalid pdperarray option for this raid level", 18},
        {{"r10", "drives=252:6-7"}, "Invalid PD Count", 24},
        {{"r0", "drives=252:6", "strip=96"}, "Un-supported strip size", 21},
        {{"r0", "drives=252:6", "strip=512"}, "Un-supported strip size", 21},
        {{"r0", "name=ABCDEFGHIJKLMNOP", "drives=252:6"}, "VD name cannot exceed 15 characters.", 56},
        {{"r0", "drives=252:6", "init=3"}, "Invalid VD Init state", 60},
        {{"r0", "drives=252:6", "cachebypass=32"}, "Invalid CacheByPass value.", 11},
        {{"r0", "drives=252:0,6"}, "Mix of configured and unconfigured PDs are provided.", 59},
        {{"r0", "size=remaining", "drives=252:6"}, "First VD size cannot be remaining.", 37},
        // Drives of the lists beyond the groups' size are refused, not left out.
        {{"r0", "drives=252:6,7", "drives=252:8,9,10"}, "PD per array does not match with the specified arrays", 16},
        {{"r0", "drives=252:6-8", "pdperarray=2"}, "PD per array does not match with the specified arrays", 16},
    };
    // There is no new init between the cases: a refusal must leave the model as it was, and the
    // count of two after the loop checks that for all of them together.
    for (const Case& c : cases) {
        RunResult r;
        const Json ctrl = add(c.words, &r);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.text;
        EXPECT_EQ(description(ctrl), c.text);
        EXPECT_FALSE(ctrl.contains("Response Data")) << c.text << ctrl.dump();
        EXPECT_EQ(sent("0x04020000"), 0) << c.text;
    }
    EXPECT_EQ(model()["virtualDrives"].size(), 2u);
}

TEST_F(AddVd, OptionsTheControllerDoesNotSupportAreRefused)
{
    // All three features are off at once, so each command below carries just one of the options
    // and its text shows which check refused it.
    for (const char* bit : {"supportCacheBypassModes", "supportLdUnmap", "supportLdWSUnmap"})
        ASSERT_TRUE(sim({"set", std::string("c0/capabilityProfile/") + bit, "0", "--new"}));
    struct Case {
        Words words;
        const char* text;
        int exitCode;
    };
    // The last case repeats unmap with "each", since one RAID 0 per drive has to be refused in the
    // same way.
    const Case cases[] = {
        {{"r0", "drives=252:6", "cachebypass=all"}, "Controller does not support Cachebypass on a VD", 22},
        {{"r0", "drives=252:6", "unmap"}, "Controller does not support Unmap feature", 24},
        {{"r0", "drives=252:6", "wsunmap"}, "Controller does not support WriteSame Unmap feature", 25},
        {{"each", "r0", "drives=252:6", "unmap"}, "Controller does not support Unmap feature", 24},
    };
    for (const Case& c : cases) {
        RunResult r;
        const Json ctrl = add(c.words, &r);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.text;
        EXPECT_EQ(description(ctrl), c.text);
        EXPECT_EQ(sent("0x04020000"), 0) << c.text;
    }
}

TEST_F(AddVd, SizeUnitsOfTheOtherBaseAreRefused)
{
    // With base 10 units switched off, the same command that passes in the first test is refused
    // for its GB, and the GiB spelling is accepted.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/sizeInBase10units", "0", "--new"}));
    RunResult r;
    Json ctrl = add({"r5", "size=100GB", "drives=252:6-8"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(ctrl), "Controller does not support the size in base10 units presentation");
    EXPECT_FALSE(ctrl.contains("Response Data"));
    EXPECT_EQ(sent("0x04020000"), 0);

    ctrl = add({"r5", "size=100GiB", "drives=252:6-8"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json m = model();
    const Json* vd = vdOf(m, 2);
    ASSERT_NE(vd, nullptr);
    // The 0 asks for the base 2 text, matching the switched profile.
    EXPECT_EQ(rows(ctrl)[0]["VDSize"], sizeOf(*vd, 0));
}

TEST_F(AddVd, StripAndPlannerChecks)
{
    RunResult r;
    // 192 KiB passes the option check and is refused once a group is planned.
    Json ctrl = add({"r0", "drives=252:6", "strip=192"}, &r);
    EXPECT_EQ(r.exitCode, 21);
    EXPECT_EQ(description(ctrl), "Un-supported strip size");
    EXPECT_EQ(sent("0x04020000"), 0);
    // A name of 15 characters and a 128 KiB strip.
    ctrl = add({"r0", "name=ABCDEFGHIJKLMNO", "drives=252:6", "strip=128"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json m = model();
    const Json* vd = vdOf(m, 2);
    ASSERT_NE(vd, nullptr);
    // 128 KiB are 256 blocks of 512 bytes, 2 to the power of 8.
    EXPECT_EQ((*vd)["stripCode"], 8);
    EXPECT_EQ((*vd)["name"], "ABCDEFGHIJKLMNO");
}

TEST_F(AddVd, Raid10SpanLayoutComesFromTheFirmware)
{
    RunResult r;
    // Neither the number of spans nor the drives per span is typed, so the command has to ask the
    // firmware once how to split the four drives; the answer is two spans of two.
    Json ctrl = add({"r10", "drives=252:6-9"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(sent("0x04060000"), 1);
    const Json m = model();
    const Json* vd = vdOf(m, 2);
    ASSERT_NE(vd, nullptr);
    EXPECT_EQ((*vd)["spanDepth"], 2);
    EXPECT_EQ((*vd)["drivesPerSpan"], 2);

    // A layout of no drives per span is refused before anything is planned.
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"set", "c0/spanLayoutPdPerSpan", "0", "--new"}));
    ctrl = add({"r10", "drives=252:6-9"}, &r);
    EXPECT_EQ(r.exitCode, 43);
    EXPECT_EQ(description(ctrl), "Invalid number of PD specified for RAID Volume creation");
    EXPECT_EQ(sent("0x04020000"), 0);
}

// Here the firmware refuses the commit itself, unlike the option refusals: the virtual drive was
// already planned, so the answer has a failed row, with "-" for the id that was never given.
TEST_F(AddVd, FirmwareRefusalGivesAFailedRowAndNoVirtualDrive)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x04020000", "--fw-status", "15"}));
    RunResult r;
    const Json ctrl = add({"r1", "drives=252:6,7"}, &r);
    EXPECT_NE(r.exitCode, 0);
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    const Json row = rows(ctrl)[0];
    EXPECT_EQ(row["VDID"], "-");
    EXPECT_EQ(row["Status"], "Failed");
    EXPECT_EQ(row["ErrCd"], 15);
    // The row has to carry the text for the firmware's status, the same one as the description,
    // and not the general one.
    EXPECT_NE(row["Msg"], "Add VD failed.");
    EXPECT_EQ(row["Msg"], description(ctrl));
    EXPECT_EQ(model()["virtualDrives"].size(), 2u);
}

TEST_F(AddVd, TwoSizesWithADedicatedHotSpare)
{
    RunResult r;
    const Json ctrl = add({"r1", "size=10GB,20GB", "drives=252:6-7", "hotspare=252:8"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Add VD succeeded.");
    // Each size is a commit of its own, since the second is placed on the space the first leaves
    // free. The spare is assigned once, although two virtual drives share the group.
    EXPECT_EQ(sent("0x04020000"), 2);
    EXPECT_EQ(sent("0x04040000"), 1);
    const Json m = model();
    const Json* first = vdOf(m, 2);
    const Json* second = vdOf(m, 3);
    ASSERT_TRUE(first && second) << m["virtualDrives"].dump();
    EXPECT_EQ((*second)["arrays"], (*first)["arrays"]);
    EXPECT_GT((*second)["startBlock"].get<unsigned long long>(), 0u);
    // The row order follows the steps: first size, its spare, second size.
    EXPECT_EQ(rows(ctrl), Json::array({successRow(2, sizeOf(*first)),
                                       successRow(2, sizeOf(*first), "Hot Spare assignment successful, Eid:Sid(252:8)."),
                                       successRow(3, sizeOf(*second))}));
    // Starts as false so that a missing spare fails as well as one that is global or bound to
    // another array.
    bool dedicated = false;
    for (const Json& s : m["spares"])
        if (s["pid"] == 8)
            dedicated = s["type"] == "dedicated" && s["arrays"] == (*first)["arrays"];
    EXPECT_TRUE(dedicated) << m["spares"].dump();
    EXPECT_EQ(state(m, 8), "hotspare");
}

TEST_F(AddVd, SecondSizeThatDoesNotFitFailsAndTheFirstStays)
{
    RunResult r;
    const Json ctrl = add({"r1", "size=10GB,2000GB", "drives=252:6-7"}, &r);
    // The exit code is what 8220, the ErrCd of the failed row, leaves in eight bits: 8220 - 32 *
    // 256 = 28.
    EXPECT_EQ(r.exitCode, 28);
    EXPECT_EQ(description(ctrl), "Insufficient space");
    ASSERT_EQ(rows(ctrl).size(), 2u) << ctrl.dump();
    const Json m = model();
    const Json* first = vdOf(m, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rows(ctrl)[0], successRow(2, sizeOf(*first)));
    // The size text of the failed row is not pinned down here, so it is taken out before the
    // comparison.
    Json failed = rows(ctrl)[1];
    failed.erase("VDSize");
    EXPECT_EQ(failed, (Json{{"VDID", "-"}, {"Status", "Failed"}, {"ErrType", "CLI"}, {"ErrCd", 8220},
                            {"Msg", "Insufficient space"}}));
    // Only the first size reached the firmware: the second was refused while it was being planned.
    // The first virtual drive is kept, two from the start plus one.
    EXPECT_EQ(sent("0x04020000"), 1);
    EXPECT_EQ(model()["virtualDrives"].size(), 3u);
}

TEST_F(AddVd, HotSpareFailureIsTheStatusAlthoughALaterSizeSucceeds)
{
    RunResult r;
    // 252:3 is online: it cannot become a spare.
    const Json ctrl = add({"r1", "size=10GB,20GB", "drives=252:6-7", "hotspare=252:3"}, &r);
    EXPECT_NE(r.exitCode, 0) << r.out;
    // Virtual drive, failed spare, virtual drive: the failure in the middle does not stop the
    // second size, and the success after it must not overwrite the failed status.
    ASSERT_EQ(rows(ctrl).size(), 3u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[1]["Status"], "Failed");
    const std::string msg = rows(ctrl)[1]["Msg"];
    EXPECT_NE(msg.find("Failed assigning Hot Spare, Eid:Sid(252:3)."), std::string::npos) << msg;
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Success");
    EXPECT_EQ(rows(ctrl)[2]["Status"], "Success");
    EXPECT_EQ(ctrl["Command Status"]["Status"], "Failure");
    EXPECT_EQ(description(ctrl), "Add VD succeeded, but the hot spare was not assigned.");
    EXPECT_EQ(model()["virtualDrives"].size(), 4u);

    // One size: the same answer.
    ASSERT_TRUE(sim({"init"}));
    const Json one = add({"r1", "size=10GB", "drives=252:6-7", "hotspare=252:3"}, &r);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(one["Command Status"]["Status"], "Failure");
    EXPECT_EQ(description(one), "Add VD succeeded, but the hot spare was not assigned.");
}

TEST_F(AddVd, HotSpareThatIsNotPresent)
{
    RunResult r;
    // Slot 8 is free and slot 20 holds no drive. The spares are handled one by one, so the good
    // one stays assigned and gets its own row, while the missing one decides the exit code.
    const Json ctrl = add({"r1", "drives=252:6-7", "hotspare=252:8,20"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    ASSERT_EQ(rows(ctrl).size(), 3u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[1]["Msg"], "Hot Spare assignment successful, Eid:Sid(252:8).");
    EXPECT_EQ(rows(ctrl)[2]["Status"], "Failed");
    EXPECT_EQ(rows(ctrl)[2]["ErrType"], "CLI");
    EXPECT_EQ(rows(ctrl)[2]["Msg"], "Failed to access the drive Eid:Sid(252:20).");
}

// The size check counts the drives of the VD only: a size of a strip on each
// of the two data drives passes, which counting the spare as a third data
// drive would refuse.
TEST_F(AddVd, SizeCheckLeavesTheHotSparesOut)
{
    RunResult r;
    // 600 KB on two data drives is 300 KB each. Counted over three it would be 200 KB, which is
    // also the share of the 400 KB case below, and that one is refused.
    Json ctrl = add({"r5", "size=600KB", "drives=252:6-8", "hotspare=252:9"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(sim({"init"}));
    ctrl = add({"r5", "size=400KB", "drives=252:6-8", "hotspare=252:9"}, &r);
    EXPECT_EQ(r.exitCode, 29);
    EXPECT_EQ(description(ctrl), "Operation add VD failed due to invalid VD size");
    EXPECT_EQ(sent("0x04020000"), 0);
}

TEST_F(AddVd, RemainingOnAnExisting512ByteGroup)
{
    RunResult r;
    // Slots 2 to 4 already carry virtual drive 1, so no new group is made: the new virtual drive
    // has to use the same array and start where the first one ends.
    Json ctrl = add({"r5", "size=remaining", "drives=252:2-4"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json m = model();
    const Json* vd1 = vdOf(m, 1);
    const Json* vd = vdOf(m, 2);
    ASSERT_TRUE(vd && vd1);
    EXPECT_EQ((*vd)["arrays"], (*vd1)["arrays"]);
    EXPECT_EQ((*vd)["startBlock"], (*vd1)["blocksPerDrive"]);
    // The free half of each drive, short of whole strips at most.
    const unsigned long long free = 3516328368ull - (*vd1)["blocksPerDrive"].get<unsigned long long>();
    const unsigned long long used = (*vd)["blocksPerDrive"];
    EXPECT_LE(used, free);
    EXPECT_GT(used, free - free / 1000);
    EXPECT_EQ(rows(ctrl), Json::array({successRow(2, sizeOf(*vd))}));

    // Nothing is left: the next one is refused.
    ctrl = add({"r5", "drives=252:2-4"}, &r);
    EXPECT_EQ(r.exitCode, 28);
    EXPECT_EQ(description(ctrl), "Insufficient space");
    EXPECT_EQ(sent("0x04020000"), 0);
}

// On free space each drive's share is rounded up to whole strips (4096
// blocks here): 10 GB on the three drives of DG 1 is a share of 10,000,000
// blocks, 10,002,432 in whole strips; 64 GB is 64,000,000 blocks, whole
// strips already.
TEST_F(AddVd, AShareOnFreeSpaceIsRoundedUpToWholeStrips)
{
    // In numbers: 10 GB taken as 10,000,000 KiB is 5,000,000 KiB on each of the two data drives,
    // 10,000,000 blocks of 512 bytes. That is 2441.4 strips of 4096 blocks, so 2442 * 4096 =
    // 10,002,432. The 64 GB share is exactly 15625 strips and must not grow by one.
    const struct {
        const char* size;
        unsigned long long blocksPerDrive;
    } cases[] = {{"size=10GB", 10002432ull}, {"size=64GB", 64000000ull}};
    for (const auto& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        RunResult r;
        add({"r5", c.size, "drives=252:2-4"}, &r);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Json m = model();
        const Json* vd = vdOf(m, 2);
        ASSERT_TRUE(vd) << c.size;
        EXPECT_EQ((*vd)["blocksPerDrive"], c.blocksPerDrive) << c.size;
    }
}

TEST_F(AddVd, RemainingOnAnExisting4096ByteGroup)
{
    // Three SATA SSDs made 4096-byte drives (NVMe drives would not mix with
    // them).
    for (const char* slot : {"7", "8", "9"}) {
        const std::string path = std::string("c0/e252/s") + slot;
        // The count of 512-byte blocks is read before the block size is changed. One block of 4096
        // bytes replaces eight of 512, so dividing by 8 keeps the capacity.
        RunResult b = e2e::run(e2e::qvsimPath(), {"show", path + "/blocks"}, baseEnv(), dir().path());
        ASSERT_TRUE(sim({"set", path + "/blockSize", "4096"}));
        ASSERT_TRUE(sim({"set", path + "/blocks", std::to_string(std::stoull(b.out) / 8)}));
    }
    RunResult r;
    // The first command creates the group, and the second one has to find and fill the space
    // behind it.
    add({"r5", "size=10GB", "drives=252:7-9"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Json ctrl = add({"r5", "size=remaining", "drives=252:7-9"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json m = model();
    const Json* first = vdOf(m, 2);
    const Json* vd = vdOf(m, 3);
    ASSERT_TRUE(first && vd);
    EXPECT_EQ((*vd)["blockSize"], 4096);
    // Remains 0 if the array is not found, and the sum below then cannot match.
    unsigned long long arrayBlocks = 0;
    for (const Json& a : m["arrays"])
        if (a["index"] == (*first)["arrays"][0])
            arrayBlocks = a["blocksPerDrive"];
    EXPECT_EQ((*vd)["startBlock"], (*first)["blocksPerDrive"]);
    // Unlike the 512-byte case this allows no rest: start and length together have to reach the
    // end of the array exactly. Counting in 512-byte blocks anywhere on the way would be wrong by
    // a factor of 8.
    EXPECT_EQ((*vd)["startBlock"].get<unsigned long long>() + (*vd)["blocksPerDrive"].get<unsigned long long>(),
              arrayBlocks);
    EXPECT_EQ(rows(ctrl), Json::array({successRow(3, sizeOf(*vd))}));
}

TEST_F(AddVd, AfterVdPlacesBehindTheNamedVirtualDrive)
{
    RunResult r;
    add({"r1", "size=10GB,20GB", "drives=252:6-7"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // VD 2 is followed by VD 3: nothing free right behind it.
    Json ctrl = add({"r1", "size=5GB", "drives=252:6-7", "aftervd=2"}, &r);
    EXPECT_EQ(r.exitCode, 57);
    EXPECT_EQ(description(ctrl), "Insufficient space after specified VD.");
    // VD 3 owns the last extent before the free space.
    ctrl = add({"r1", "size=5GB", "drives=252:6-7", "aftervd=3"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json m = model();
    const Json* vd = vdOf(m, 4);
    const Json* third = vdOf(m, 3);
    ASSERT_TRUE(vd && third);
    // Directly behind means no gap: the start is the third one's start plus its length on each
    // drive.
    EXPECT_EQ((*vd)["startBlock"].get<unsigned long long>(),
              (*third)["startBlock"].get<unsigned long long>() + (*third)["blocksPerDrive"].get<unsigned long long>());
}

TEST_F(AddVd, EachR0LeavesOutTheDriveThatIsNotConfigurable)
{
    // A drive in the jbod state cannot be configured. It sits in the middle of the range, so the
    // test also shows that the drives after it are still used.
    ASSERT_TRUE(sim({"set", "c0/e252/s10/state", "jbod"}));
    RunResult r;
    const Json ctrl = add({"each", "r0", "drives=252:9-11"}, &r);
    // The command counts as failed although two virtual drives are made: the drive left out is
    // reported in Detailed Status, and the rows list only the drives that were used.
    EXPECT_EQ(r.exitCode, 58);
    EXPECT_EQ(description(ctrl), "VD creation failed.");
    // A negative code is written as the writer writes every negative number.
    EXPECT_EQ(ctrl["Command Status"]["Detailed Status"],
              Json::parse(R"([{"Drive":"252:10","Status":"Failed","ErrType":"CLI","ErrCd":255,
                              "Msg":"Not Configurable"}])"));
    // Both virtual drives travel in one commit.
    EXPECT_EQ(sent("0x04020000"), 1);
    const Json m = model();
    ASSERT_EQ(rows(ctrl).size(), 2u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["Drive"], "252:9");
    EXPECT_EQ(rows(ctrl)[1]["Drive"], "252:11");
    for (unsigned i = 0; i < 2; ++i) {
        const Json* vd = vdOf(m, rows(ctrl)[i]["VDID"].get<unsigned>());
        ASSERT_NE(vd, nullptr);
        EXPECT_EQ((*vd)["primaryLevel"], 0);
    }
    EXPECT_EQ(state(m, 10), "jbod");
}

TEST_F(AddVd, EachR0NamesFollowTheUsableDrivesPositions)
{
    RunResult r;
    // Slot 0 is in use and is left out, but it keeps its place in the list: N1 goes to slot 6, N2
    // is dropped with slot 0, N3 goes to slot 7 and N4 to slot 8. Handing out names by counting
    // usable drives would give slot 7 the name N2.
    const Json ctrl = add({"each", "r0", "names=N1,N2,N3,N4", "drives=252:6,0,7,8"}, &r);
    EXPECT_EQ(r.exitCode, 58);
    ASSERT_EQ(rows(ctrl).size(), 3u) << ctrl.dump();
    EXPECT_EQ(ctrl["Command Status"]["Detailed Status"][0]["Drive"], "252:0");
    const Json m = model();
    const char* names[] = {"N1", "N3", "N4"};
    for (unsigned i = 0; i < 3; ++i) {
        const Json* vd = vdOf(m, rows(ctrl)[i]["VDID"].get<unsigned>());
        ASSERT_NE(vd, nullptr);
        EXPECT_EQ((*vd)["name"], names[i]);
    }
}

TEST_F(AddVd, EachR0OnTwoDriveListsCommitsEveryDriveOnce)
{
    RunResult r;
    const Json ctrl = add({"each", "r0", "names=A,B", "drives=252:6,7", "drives=252:8,9"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Four drives from two lists share one commit, so a commit per list would show as 2, and a
    // drive planned twice would show in the row and model counts.
    EXPECT_EQ(sent("0x04020000"), 1);
    ASSERT_EQ(rows(ctrl).size(), 4u) << ctrl.dump();
    const char* drives[] = {"252:6", "252:7", "252:8", "252:9"};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(rows(ctrl)[i]["Drive"], drives[i]);
    const Json m = model();
    // Two were there from the start and four are new; a RAID 0 per drive also means a new array
    // per drive.
    EXPECT_EQ(m["virtualDrives"].size(), 6u);
    EXPECT_EQ(m["arrays"].size(), 6u);
}

TEST_F(AddVd, EachR0ChecksPersistentIdReuseBeforeErasingDrives)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportPersistentIdReuse", "0", "--new"}));
    for (const char* slot : {"6", "7"})
        ASSERT_TRUE(sim({"set", std::string("c0/e252/s") + slot + "/sed", "opal", "--new"}));
    RunResult r;
    const Json ctrl = add({"each", "r0", "drives=252:6,7", "secure", "cryptoerase", "reusepersistentid"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Reuse Persistent Id feature is not supported");
    // A cryptographic erase cannot be undone, so the unsupported option has to be refused before
    // the first drive is erased and not just before the commit. Moving that check behind the erase
    // would destroy the drives' data for a command that then fails.
    EXPECT_EQ(sent("0x020D0600"), 0);
    EXPECT_EQ(sent("0x04020000"), 0);
}

} // namespace
