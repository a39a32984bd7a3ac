// The foreign configuration command end to end: show, show all, preview,
// import and delete against the simulated controller, unlocking locked
// foreign drives with a typed key or a key file, and the foreign section
// the controller summary embeds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Configuration/ForeignCp.h"
#include "e2e_json_member.h"
#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class Foreign : public e2e::Quorvex2Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"})); }

    Json qvJson(Words words, RunResult* out = nullptr, const e2e::EnvList& env = {})
    {
        words.push_back("J");
        RunResult r = runQv(words, env);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        if (out)
            *out = r;
        return e2e::firstControllerJson<Json>(r.out);
    }

    static Json data(const Json& ctrl)
    {
        return ctrl.contains("Response Data") ? ctrl["Response Data"] : Json::object();
    }
    static std::string description(const Json& ctrl) { return e2e::textAt(ctrl, {"Command Status", "Description"}); }

    std::string keyFile(const std::string& name, const std::string& text)
    {
        const std::string path = dir().file(name);
        e2e::writeFile(path, text);
        return path;
    }

    static std::vector<std::string> eidSlots(const Json& rows, const char* column)
    {
        std::vector<std::string> out;
        for (const Json& r : rows)
            out.push_back(r[column]);
        return out;
    }
};

TEST_F(Foreign, DefaultSystemHasNoForeignConfiguration)
{
    ASSERT_TRUE(sim({"init"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Could not find any foreign Configuration.");

    ctrl = qvJson({"/c0/fall", "import"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Could not find any foreign Configuration.");

    // A preview finds nothing to show, as the show.
    ctrl = qvJson({"/c0/fall", "import", "preview"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Could not find any foreign Configuration.");

    // The HBA answers the same.
    ctrl = qvJson({"/c1/fall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Could not find any foreign Configuration.");
}

TEST_F(Foreign, ShowListsTheUnlockedGroupAndTheLockedDrivesAsNotImportable)
{
    RunResult r;
    const std::string stats = dir().file("stats.json");
    const Json ctrl = qvJson({"/c0/fall", "show"}, &r, {{"QUORVEX2_SIM_STATS", stats}});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Operation on foreign configuration Succeeded");
    const Json& d = data(ctrl);
    EXPECT_EQ(d["Total foreign drive groups"], 1) << d.dump();
    ASSERT_EQ(d["Foreign Configuration"].size(), 1u);
    Json row = d["Foreign Configuration"][0];
    EXPECT_FALSE(row["Size"].get<std::string>().empty());
    row.erase("Size");
    EXPECT_EQ(row, Json::parse(R"({"DG":0,"EID:Slot":"-","PID":"-","Type":"RAID1","State":"Frgn","Status":"-",
                                  "KeyId":"-","NumVDs":1})"));
    EXPECT_EQ(d["Total Non Importable Foreign PDs"], 2);
    EXPECT_EQ(eidSlots(d["Non Importable Drives"], "EID:Slt"), (std::vector<std::string>{"252:2", "252:3"}));
    EXPECT_EQ(d["Non Importable Drives"][0]["Locked"], "Yes");
    EXPECT_EQ(d["Non Importable Drives"][0]["KeyId"], "KID-7731");
    EXPECT_EQ(eidSlots(d["Importable Drives"], "EID:Slt"), (std::vector<std::string>{"252:0", "252:1", "252:4"}));
    EXPECT_FALSE(d.contains("Foreign Topology"));

    // One scan, one foreign configuration read (its size, then the records).
    const Json counts = Json::parse(e2e::readFile(stats))["opcodes"];
    EXPECT_EQ(counts["0x04090100"]["count"], 1) << counts.dump();
    EXPECT_LE(counts["0x04090200"]["count"].get<int>(), 2) << counts.dump();
}

TEST_F(Foreign, ShowAllAddsTheTopologyWithTheForeignSpare)
{
    RunResult r;
    const Json ctrl = qvJson({"/c0/fall", "show", "all"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json& d = data(ctrl);
    EXPECT_EQ(d["Total Foreign Drive Groups"], 1) << d.dump();
    ASSERT_TRUE(d.contains("Foreign Topology")) << d.dump();
    const Json& topo = d["Foreign Topology"];
    const Json& spare = topo.back();
    EXPECT_EQ(spare["EID:Slot"], "252:4");
    EXPECT_EQ(spare["Type"], "DRIVE");
    EXPECT_EQ(spare["State"], "Frgn");
    EXPECT_EQ(spare["DG"], "-");

    // The text writer prints both legends: the one after the drive groups and
    // the one after the topology.
    r = runQv({"/c0/fall", "show", "all"});
    EXPECT_NE(r.out.find("NumVDs=Number of VD in Drive Group"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Foreign Topology"), std::string::npos) << r.out;
}

TEST_F(Foreign, TypedKeyUnlocksTheLockedGroupWithoutLoggingTheKey)
{
    RunResult r;
    const Json ctrl = qvJson({"/c0/fall", "show", "securitykey=Abc123Secret", "keyid=KID-7731"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json& d = data(ctrl);
    EXPECT_EQ(d["Unlocked Drive Information"],
              Json::parse(R"([{"EID:Slot":"252:2","PID":2,"KeyId":"KID-7731","State":"Unlocked"},
                              {"EID:Slot":"252:3","PID":3,"KeyId":"KID-7731","State":"Unlocked"}])"))
        << d.dump();
    EXPECT_EQ(d["Total foreign drive groups"], 2);
    EXPECT_EQ(d["Foreign Configuration"][1]["Type"], "RAID0");
    EXPECT_FALSE(d.contains("Non Importable Drives"));

    // Nor does the simulator's trace or its statistics.
    const std::string trace = dir().file("trace.txt"), stats = dir().file("stats.json");
    runQv({"/c0/fall", "import", "securitykey=Abc123Secret", "keyid=KID-7731"},
          {{"QUORVEX2_SIM_TRACE", trace}, {"QUORVEX2_SIM_STATS", stats}});
    for (const std::string& file : {trace, stats, simState()}) {
        const std::string text = e2e::readFile(file);
        EXPECT_EQ(text.find("Abc123Secret"), std::string::npos) << file;
    }
    EXPECT_EQ(e2e::readFile(trace).find("KID-7731"), std::string::npos);

    const std::string log = debugLog();
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find("Abc123Secret"), std::string::npos);
    EXPECT_EQ(log.find("KID-7731"), std::string::npos);
}

// Locked drives of two key ids: a typed key without a key id unlocks
// nothing; a typed key id picks its drives.
TEST_F(Foreign, DifferentKeyIdsNeedATypedKeyId)
{
    const Json differ = Json::parse(R"({"Prop":"Unlock Drive","Status":"Failed","ErrType":"CLI","ErrCd":255,
        "ErrMsg":"Multiple different keyid present. Cannot unlock the PD without 'keyid' option. "})");
    ASSERT_TRUE(sim({"set", "c0/e252/s3/keyId", "KID-0042"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "show", "securitykey=Abc123Secret"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(data(ctrl)["Unlock drive status"], Json::array({differ})) << ctrl.dump();
    EXPECT_FALSE(data(ctrl).contains("Unlocked Drive Information"));

    ctrl = qvJson({"/c0/fall", "show", "securitykey=Abc123Secret", "keyid=KID-7731"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(eidSlots(data(ctrl)["Unlocked Drive Information"], "EID:Slot"), (std::vector<std::string>{"252:2"}))
        << ctrl.dump();
}

// With a key file every drive locked by a controller key is sent in one
// unlock, under the key id the drives report (the file's KEYID line does not
// choose); the rows are the drives the firmware's answer marks unlocked, and
// a refusal is the firmware's one row.
TEST_F(Foreign, KeyFileUnlocksWhatTheKeyOpens)
{
    const std::string file = keyFile("keys", "SECURITYKEY Abc123Secret\nKEYID KID-0000\n");
    const std::string wrong = keyFile("wrong", "SECURITYKEY Wrong-Key-1\n");
    struct Case {
        const char* name;
        std::vector<Words> setup;  // qvsim set commands
        std::string keyFile;
        int exit;
        const char* unlocked;  // the rows of "Unlocked Drive Information", or null
        const char* refusal;   // the "Unlock drive status" row, or null
    };
    const Case cases[] = {
        {"all", {}, file, 0,
         R"([{"EID:Slot":"252:2","PID":2,"KeyId":"KID-7731","State":"Unlocked"},
             {"EID:Slot":"252:3","PID":3,"KeyId":"KID-7731","State":"Unlocked"}])",
         nullptr},
        // The last drive's key id is sent; the drive under another key id
        // stays locked.
        {"other key id", {{"set", "c0/e252/s3/keyId", "KID-0042"}}, file, 0,
         R"([{"EID:Slot":"252:3","PID":3,"KeyId":"KID-0042","State":"Unlocked"}])", nullptr},
        // One key id, but drive 252:2 was locked with another key.
        {"other key", {{"set", "c0/e252/s2/lockKeyDigest", "00"}}, file, 0,
         R"([{"EID:Slot":"252:3","PID":3,"KeyId":"KID-7731","State":"Unlocked"}])", nullptr},
        {"wrong key", {}, wrong, 255, nullptr,
         R"({"Prop":"Unlock Drive","Status":"Failed","ErrType":"DCMD","ErrCd":131,
             "ErrMsg":"The requested operation cannot be completed because the Security key is incorrect."})"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
        for (const Words& w : c.setup)
            ASSERT_TRUE(sim(w)) << c.name;
        const std::string stats = dir().file("unlock-stats.jsonl");
        std::remove(stats.c_str());
        RunResult r;
        const Json ctrl = qvJson({"/c0/fall", "show", "file=" + c.keyFile}, &r, {{"QUORVEX2_SIM_STATS", stats}});
        EXPECT_EQ(r.exitCode, c.exit) << c.name << r.out;
        EXPECT_EQ(ctrl["Command Status"]["Status"], c.exit == 0 ? "Success" : "Failure") << c.name;
        const Json& d = data(ctrl);
        if (c.unlocked)
            EXPECT_EQ(d["Unlocked Drive Information"], Json::parse(c.unlocked)) << c.name << d.dump();
        else
            EXPECT_FALSE(d.contains("Unlocked Drive Information")) << c.name << d.dump();
        if (c.refusal)
            EXPECT_EQ(d["Unlock drive status"], Json::array({Json::parse(c.refusal)})) << c.name << d.dump();
        else
            EXPECT_FALSE(d.contains("Unlock drive status")) << c.name << d.dump();
        // One unlock request, whatever the key ids.
        const std::string sent = e2e::readFile(stats);
        const size_t first = sent.find("c0 fw 0x020D0400 ");
        EXPECT_NE(first, std::string::npos) << c.name;
        EXPECT_EQ(sent.find("c0 fw 0x020D0400 ", first + 1), std::string::npos) << c.name;
    }
}

// The scan after the unlock is refused by the IOC: its failure (whose status
// reads 4, as a locked answer would) fails the import and the delete instead
// of reading as "nothing foreign found" beside a success.
TEST_F(Foreign, AFailedScanAfterTheUnlockFailsTheCommand)
{
    for (const char* verb : {"import", "del"}) {
        ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x04090100", "--controller", "0", "--skip",
                         "1", "--ioc-status", "0x0004"}));
        RunResult r;
        const Json ctrl = qvJson({"/c0/fall", verb, "securitykey=Abc123Secret"}, &r);
        EXPECT_EQ(r.exitCode, 255) << verb << r.out;
        EXPECT_EQ(ctrl["Command Status"]["Status"], "Failure") << verb;
        EXPECT_EQ(description(ctrl), "Operation on foreign configuration failed") << verb;
    }
}

// A foreign drive that cannot be read at all fails the show instead of
// leaving its drive group (252:3, of the offline mirror) or its row (252:12,
// not importable) out of a success.
TEST_F(Foreign, AnUnreadableForeignDriveFailsTheShow)
{
    struct Case {
        const char* mbox;
        const char* statusRow;  // "Foreign Configuration Status", or null
    };
    const Case cases[] = {
        {"0=0x03", R"([{"Prop":"Foreign Configuration","Status":"Failed","ErrType":"-","ErrCd":3,
                       "ErrMsg":"Failed to read foreign configuration."}])"},
        {"0=0x0c", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init", "--fixture", "foreign"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x02010000", "--controller", "0",
                         "--mbox-byte", c.mbox, "--fw-status", "0x03", "--always"}));
        RunResult r;
        const Json ctrl = qvJson({"/c0/fall", "show"}, &r);
        EXPECT_EQ(r.exitCode, 255) << c.mbox << r.out;
        EXPECT_EQ(ctrl["Command Status"]["Status"], "Failure") << c.mbox;
        EXPECT_EQ(description(ctrl), "Operation on foreign configuration failed") << c.mbox;
        if (c.statusRow) {
            EXPECT_EQ(data(ctrl)["Foreign Configuration Status"], Json::parse(c.statusRow)) << ctrl.dump();
        }
        EXPECT_FALSE(data(ctrl).contains("Foreign Configuration")) << c.mbox << ctrl.dump();
    }
}

TEST_F(Foreign, UnlockRefusalsGiveOneRowAndFailTheCommand)
{
    struct Case {
        Words words;
        const char* row;
    };
    const Case cases[] = {
        {{"securitykey=Abc123Secret", "keyid=K9"},
         R"({"Prop":"Unlock Drive","Status":"Failed","ErrType":"CLI","ErrCd":255,
             "ErrMsg":"Could not find PD with matching keyid"})"},
        {{"securitykey=Wrong-Key-1"}, nullptr},
        {{"securitykey=Abc123Secret", "keyid=" + std::string(65, 'k')},
         R"({"Prop":"Unlock Drive","Status":"Failed","ErrType":"CLI","ErrCd":255,
             "ErrMsg":"Maximum keyid length is 64."})"},
        {{"securitykey=" + std::string(33, 'k')},
         R"({"Prop":"Unlock Drive","Status":"Failed","ErrType":"CLI","ErrCd":255,
             "ErrMsg":"Maximum key length is 32."})"},
    };
    for (const Case& c : cases) {
        Words words = {"/c0/fall", "show"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        RunResult r;
        const Json ctrl = qvJson(words, &r);
        EXPECT_EQ(r.exitCode, 255) << c.words[0] << r.out;
        const Json rows = data(ctrl)["Unlock drive status"];
        ASSERT_EQ(rows.size(), 1u) << ctrl.dump();
        if (c.row)
            EXPECT_EQ(rows[0], Json::parse(c.row));
        else
            EXPECT_EQ(rows[0]["Status"], "Failed") << rows.dump();
        EXPECT_FALSE(data(ctrl).contains("Unlocked Drive Information"));
    }
}

// A controller that reports no key id limit takes the longest text the
// firmware carries (509), and refuses a longer one instead of cutting it.
TEST_F(Foreign, KeyIdLimitWithoutAReportedMaximum)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/maxKeyIdLength", "0", "--new"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "show", "securitykey=Abc123Secret", "keyid=" + std::string(510, 'k')}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(data(ctrl)["Unlock drive status"][0]["ErrMsg"], "Maximum keyid length is 509.") << ctrl.dump();
    ctrl = qvJson({"/c0/fall", "show", "securitykey=Abc123Secret", "keyid=" + std::string(509, 'k')}, &r);
    EXPECT_FALSE(data(ctrl).contains("Unlock drive status")) << ctrl.dump();
    EXPECT_EQ(description(ctrl), "Could not find any foreign Configuration.");
}

TEST_F(Foreign, ImportAdoptsEverythingOnceUnlocked)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "import", "securitykey=Abc123Secret"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(data(ctrl), Json::parse(R"({"Foreign Import status":[{"Prop":"Foreign Import",
        "Description":"PD are unlocked. Foreign import successful"}],"Total remaining foreign PDs":0})"));

    RunResult shown = e2e::run(e2e::qvsimPath(), {"show", "c0"}, baseEnv(), dir().path());
    const Json c0 = Json::parse(shown.out);
    EXPECT_EQ(c0["virtualDrives"].size(), 2u);
    EXPECT_EQ(c0["arrays"].size(), 2u);
    EXPECT_EQ(c0["foreignConfigs"].size(), 0u);

    // The imported virtual drives are listed once each.
    ctrl = qvJson({"/c0/vall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(eidSlots(data(ctrl)["Virtual Drives"], "Name"), (std::vector<std::string>{"far-mirror", "far-stripe"}));

    ctrl = qvJson({"/c0/fall", "show"}, &r);
    EXPECT_EQ(description(ctrl), "Could not find any foreign Configuration.");
}

// Foreign target ids and array indexes taken by the own configuration move
// to free ones on import; the mirror of the two drives the scan called
// non-importable stays foreign.
TEST_F(Foreign, ImportBesideAnOwnConfigurationTakesFreeTargetIds)
{
    ASSERT_TRUE(sim({"init", "--fixture", "foreign"}));
    RunResult r;
    qvJson({"/c0/fall", "import"}, &r);
    const Json ctrl = qvJson({"/c0/vall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json vds = data(ctrl)["Virtual Drives"];
    EXPECT_EQ(eidSlots(vds, "Name"), (std::vector<std::string>{"own", "far-single"}));
    EXPECT_EQ(eidSlots(vds, "DG/VD"), (std::vector<std::string>{"0/0", "1/1"}));
    // The imported VD's state follows its member, online now.
    EXPECT_EQ(eidSlots(vds, "State"), (std::vector<std::string>{"Optl", "Optl"}));
    for (const char* slot : {"3", "12"}) {
        RunResult shown = e2e::run(e2e::qvsimPath(), {"show", std::string("c0/e252/s") + slot}, baseEnv(), dir().path());
        const Json d = Json::parse(shown.out);
        EXPECT_EQ(d["state"], "ugood") << slot;
        EXPECT_EQ(d["foreign"], true) << slot;
    }
}

// Delete clears the configurations an import leaves behind for a drive the
// scan called non-importable: only the locked drive stays foreign.
TEST_F(Foreign, DeleteClearsAConfigurationOfNonImportableDrives)
{
    ASSERT_TRUE(sim({"init", "--fixture", "foreign"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "del"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(data(ctrl)["Foreign Delete status"][0]["Description"], "Delete foreign configuration successful");
    EXPECT_EQ(data(ctrl)["Total remaining foreign PDs"], 1) << ctrl.dump();
    auto drive = [&](const std::string& slot) {
        const RunResult shown = e2e::run(e2e::qvsimPath(), {"show", "c0/e252/s" + slot}, baseEnv(), dir().path());
        return Json::parse(shown.out, nullptr, false);
    };
    for (const char* slot : {"3", "12"}) {
        const Json d = drive(slot);
        EXPECT_EQ(d["state"], "ugood") << slot;
        EXPECT_EQ(d["foreign"], false) << slot;
    }
    EXPECT_EQ(drive("14")["foreign"], true) << "the locked drive stays";
    ctrl = qvJson({"/c0/fall", "show"}, &r);
    EXPECT_EQ(data(ctrl)["Total Non Importable Foreign PDs"], 1) << ctrl.dump();
}

TEST_F(Foreign, ImportAndDeleteWithoutKeyLeaveTheLockedDrives)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "import"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(data(ctrl)["Foreign Import status"][0]["Description"], "Foreign import successful");
    EXPECT_EQ(data(ctrl)["Total remaining foreign PDs"], 2);

    ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
    ctrl = qvJson({"/c0/fall", "del"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(data(ctrl)["Foreign Delete status"][0]["Description"], "Delete foreign configuration successful");
    EXPECT_EQ(data(ctrl)["Total remaining foreign PDs"], 2);

    // Only the locked drives are left: delete has nothing visible to clear.
    ctrl = qvJson({"/c0/fall", "del"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(data(ctrl)["Foreign Delete status"][0],
              Json::parse(R"({"Prop":"Foreign Delete","Description":"Could not find any foreign Configuration."})"));
}

TEST_F(Foreign, ALockedDriveOfAnImportedConfigurationStaysForeignAndIsCounted)
{
    // 252:5 is locked and belongs to the unlocked configuration without
    // being one of its members: the import takes the configuration over and
    // leaves the drive locked, foreign and unconfigured.
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s5/foreign", "true"}));
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s5/locked", "true"}));
    ASSERT_TRUE(sim({"set", "/controllers/0/foreignConfigs/0/locked", "[5]"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "import"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Operation on foreign configuration failed");
    EXPECT_EQ(data(ctrl), Json::parse(R"({"Foreign Import status":[{"Prop":"Foreign Import",
        "Description":"Foreign import successful"}],"Total remaining foreign PDs":3})"));

    RunResult shown = e2e::run(e2e::qvsimPath(), {"show", "c0/e252/s5"}, baseEnv(), dir().path());
    const Json drive = Json::parse(shown.out);
    EXPECT_EQ(drive["state"], "ugood");
    EXPECT_EQ(drive["foreign"], true);
    ctrl = qvJson({"/c0/e252/s5", "show"}, &r);
    EXPECT_EQ(data(ctrl)["Drive Information"][0]["State"], "UConf") << ctrl.dump();
    EXPECT_EQ(data(ctrl)["Drive Information"][0]["DG"], "F");

    // The scan still finds it beside the locked group.
    ctrl = qvJson({"/c0/fall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(data(ctrl)["Total Non Importable Foreign PDs"], 3) << ctrl.dump();
    EXPECT_EQ(eidSlots(data(ctrl)["Non Importable Drives"], "EID:Slt"),
              (std::vector<std::string>{"252:5", "252:2", "252:3"}));
}

TEST_F(Foreign, RefusedImportAndDeleteShowTheFirmwareText)
{
    for (const char* op : {"0x04090300", "0x04090400"}) {
        ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", op, "--fw-status", "3", "--ext", "0x00040000,0"}));
        const bool import = std::string(op) == "0x04090300";
        RunResult r;
        const Json ctrl = qvJson({"/c0/fall", import ? "import" : "del", "securitykey=Abc123Secret"}, &r);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        const Json row = data(ctrl)[import ? "Foreign Import status" : "Foreign Delete status"][0];
        EXPECT_EQ(row["Status"], "Failed") << row.dump();
        const std::string msg = row["ErrMsg"];
        EXPECT_EQ(msg.rfind("Drives Unlocked. ", 0), 0u) << msg;
        EXPECT_GT(msg.size(), std::string("Drives Unlocked. ").size());
    }

    ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x020D0400", "--fw-status", "3"}));
    RunResult r;
    const Json ctrl = qvJson({"/c0/fall", "show", "securitykey=Abc123Secret"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(data(ctrl)["Unlock drive status"][0]["Status"], "Failed") << ctrl.dump();
}

TEST_F(Foreign, KeyFiles)
{
    struct Case {
        const char* name;
        std::string text;
        int exit;
        const char* description;  // null: the unlock ran
    };
    const Case cases[] = {
        {"lower", "# foreign keys\n\nsecuritykey Abc123Secret\nkeyid KID-7731\n", 0, nullptr},
        {"crlf", "SECURITYKEY Abc123Secret\r\nKEYID KID-7731\r\n", 0, nullptr},
        {"nokeyid", "SECURITYKEY Abc123Secret\n", 0, nullptr},
        {"idonly", "KEYID x\n", 255, "Invalid options present in the file"},
        {"unknown", "FOO bar\n", 255, "Invalid input"},
        {"longword", std::string(120, 'K') + " v\n", 255, "Invalid input"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
        RunResult r;
        const Json ctrl = qvJson({"/c0/fall", "show", "file=" + keyFile(c.name, c.text)}, &r);
        EXPECT_EQ(r.exitCode, c.exit) << c.name << r.out;
        if (c.description) {
            EXPECT_EQ(description(ctrl), c.description) << c.name;
        } else {
            EXPECT_EQ(data(ctrl)["Unlocked Drive Information"].size(), 2u) << c.name << ctrl.dump();
        }
    }

    RunResult r;
    Json ctrl = qvJson({"/c0/fall", "show", "file=" + dir().file("absent")}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(ctrl), "Source file not found");
    ctrl = qvJson({"/c0/fall", "show", "file=\"\""}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(ctrl), "File name is missing.");
}

TEST_F(Foreign, PreviewShowsTheGroupsAsTheyWouldBeImported)
{
    RunResult r;
    const Json ctrl = qvJson({"/c0/fall", "import", "preview", "securitykey=Abc123Secret"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json& d = data(ctrl);
    EXPECT_EQ(d["Total Foreign Drive Groups"], 2) << d.dump();
    EXPECT_EQ(d["Total Foreign Virtual Drives"], 2);
    const Json& vds = d["Foreign VD List"];
    ASSERT_EQ(vds.size(), 2u);
    EXPECT_EQ(vds[0]["DG"], 0);
    EXPECT_EQ(vds[1]["DG"], 1);
    EXPECT_EQ(vds[0]["Type"], "RAID1");
    EXPECT_EQ(d["Foreign Preview"].back()["EID:Slot"], "252:4");
    EXPECT_NE(d["Foreign Preview"].back()["State"], "Frgn");
    EXPECT_EQ(d["Total remaining foreign PDs"], 5);
    EXPECT_FALSE(d.contains("Unlocked Drive Information"));

    // Nothing changed.
    RunResult shown = e2e::run(e2e::qvsimPath(), {"show", "c0"}, baseEnv(), dir().path());
    EXPECT_EQ(Json::parse(shown.out)["virtualDrives"].size(), 0u);

    // Without the key only the locked drives hold the second group back.
    ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
    const Json plain = qvJson({"/c0/fall", "import", "preview"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(data(plain)["Total Foreign Drive Groups"], 1);
    EXPECT_EQ(data(plain)["Total remaining foreign PDs"], 5);
}

// A preview shows what the import does: the drive group on 252:3 and 252:12,
// which the controller marks non-importable and the import leaves foreign,
// is not in it; the one on 252:7 is, and the import takes exactly that.
TEST_F(Foreign, PreviewLeavesOutWhatTheImportLeavesForeign)
{
    ASSERT_TRUE(sim({"init", "--fixture", "foreign"}));
    RunResult r;
    const Json preview = qvJson({"/c0/fall", "import", "preview"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json& d = data(preview);
    EXPECT_EQ(d["Total Foreign Drive Groups"], 1) << d.dump();
    EXPECT_EQ(eidSlots(d["Foreign Preview"], "EID:Slot"), (std::vector<std::string>{"-", "-", "252:7"})) << d.dump();
    ASSERT_EQ(d["Foreign VD List"].size(), 1u) << d.dump();
    EXPECT_EQ(d["Foreign VD List"][0]["Type"], "RAID0");
    EXPECT_EQ(d["Total Importable Foreign PDs"], 1);

    // (The import itself fails the command: foreign drives remain.)
    qvJson({"/c0/fall", "import"}, &r);
    const Json vds = data(qvJson({"/c0/vall", "show"}, &r))["Virtual Drives"];
    EXPECT_EQ(eidSlots(vds, "Name"), (std::vector<std::string>{"own", "far-single"})) << vds.dump();
    EXPECT_EQ(eidSlots(vds, "TYPE"), (std::vector<std::string>{"RAID1", "RAID0"})) << vds.dump();
}

// The references a firmware answer holds are counted from its header
// alone: never more than were delivered, none for a stride that cannot hold
// a device id; elements are read a stride apart.
TEST(ForeignRefs, CountIsBoundedByTheHeader)
{
    struct Case {
        U16 available, delivered, stride, want;
    };
    const Case cases[] = {{3, 3, 4, 3}, {9, 3, 4, 3}, {2, 5, 4, 2}, {3, 3, 1, 0}, {3, 3, 0, 0}, {0, 0, 4, 0}};
    for (const Case& c : cases) {
        std::vector<U8> buf(8 + 16 * 8, 0);
        ZR8_REF_ARRAY* refs = reinterpret_cast<ZR8_REF_ARRAY*>(buf.data());
        refs->arrayHeader.availableNumberOfElements = c.available;
        refs->arrayHeader.numberOfArrayElements = c.delivered;
        refs->arrayHeader.sizeOfEachElementInBytes = c.stride;
        EXPECT_EQ(ForeignCp::refElementCount(refs), c.want) << c.available << " " << c.delivered << " " << c.stride;
    }
    EXPECT_EQ(ForeignCp::refElementCount(nullptr), 0);

    std::vector<U8> buf(8 + 3 * 8, 0);
    ZR8_REF_ARRAY* refs = reinterpret_cast<ZR8_REF_ARRAY*>(buf.data());
    refs->arrayHeader.availableNumberOfElements = 3;
    refs->arrayHeader.numberOfArrayElements = 3;
    refs->arrayHeader.sizeOfEachElementInBytes = 8;
    for (U16 i = 0; i < 3; ++i) {
        const U16 id = static_cast<U16>(40 + i);
        std::memcpy(buf.data() + 8 + i * 8, &id, sizeof id);
    }
    EXPECT_EQ(ForeignCp::refElementId(refs, 0), 40);
    EXPECT_EQ(ForeignCp::refElementId(refs, 2), 42);
}

// The foreign VD list names each state by its own abbreviation.
TEST_F(Foreign, ForeignVirtualDrivesShowTheirStates)
{
    ASSERT_TRUE(sim({"init", "--fixture", "foreign"}));
    // Both configurations importable, so that the preview shows both.
    ASSERT_TRUE(sim({"set", "c0/foreignConfigs/0/nonImportable", "[]"}));
    ASSERT_TRUE(sim({"set", "c0/foreignConfigs/0/virtualDrives/0/state", "\"partially-degraded\""}));
    ASSERT_TRUE(sim({"set", "c0/foreignConfigs/1/virtualDrives/0/state", "\"degraded\""}));
    RunResult r;
    const Json ctrl = qvJson({"/c0/fall", "import", "preview"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(eidSlots(data(ctrl)["Foreign VD List"], "State"), (std::vector<std::string>{"Pdgd", "Dgrd"}))
        << ctrl.dump();
}

} // namespace
