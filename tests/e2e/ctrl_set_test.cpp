// "/cx set <property>=<value> ..." end to end: one read and one write of
// the property record per command, the rows of each kind of outcome, the
// write's answers, the spin-down mask, the value texts, the clock, and the
// cases where one attribute's sub-options or check must not leak into
// another's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::ordered_json;
// The words of one command line in typed order. The order matters, since a sub-option such as
// "type=" belongs to the option typed before it.
typedef std::vector<std::string> Words;

// The tests run a command against the simulator and then look at it from three sides: the rows of
// the answer, the firmware commands counted in the stats file, and the property record or model
// the simulator keeps. The record outlives a command, so later steps of a test see what earlier
// ones wrote.
class CtrlSet : public e2e::Quorvex2Test {
protected:
    // Each test begins with the default system, so changes do not carry over from one test to
    // another.
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    std::string statsFile() const { return dir().file("stats.jsonl"); }

    // Runs "/c0 <words> J" and parses the answer of controller 0.
    Json qvJson(Words words, RunResult* out = nullptr, const e2e::EnvList& env = {})
    {
        // The words are taken by value, so the controller and the "J" are added without changing
        // the caller's list.
        words.insert(words.begin(), "/c0");
        words.push_back("J");
        // The old stats are removed first, so the counts afterwards describe this run alone.
        std::remove(statsFile().c_str());
        e2e::EnvList all = env;
        all.push_back({"QUORVEX2_SIM_STATS", statsFile()});
        RunResult r = runQv(words, all);
        // Each run made through this helper is also checked for sanitizer reports, whatever the
        // test itself looks at.
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        if (out)
            *out = r;
        return e2e::firstControllerJson<Json>(r.out);
    }

    // "/c0 set <words>": the answer, with its exit code in *exitCode.
    Json set(Words words, int* exitCode = nullptr, const e2e::EnvList& env = {})
    {
        words.insert(words.begin(), "set");
        RunResult r;
        Json c = qvJson(words, &r, env);
        // The exit code is handed out only when asked for; several tests care just about the rows
        // or the record.
        if (exitCode)
            *exitCode = r.exitCode;
        return c;
    }

    // Firmware commands of the last run to controller 0 with this opcode.
    int opcodeCount(const std::string& opcode) const
    {
        const std::string stats = e2e::readFile(statsFile());
        // The leading quote and the closing space tie the key to controller 0 and to the full
        // opcode, so a longer entry that merely contains it does not match.
        const std::string key = "\"c0 fw " + opcode + " ";
        int n = 0;
        // Each search starts one character after the last hit. The file describes the last qvJson
        // run, and shown() is such a run too, so counts have to be checked before the next
        // command.
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1))
            ++n;
        return n;
    }

    Json controllerModel() const
    {
        // Parsing without exceptions gives a discarded value for broken text, which is turned into
        // null here; recordByte then answers -1 instead of throwing.
        Json state = Json::parse(simStateText(), nullptr, false);
        return state.is_discarded() ? Json() : state["controllers"][0];
    }

    // Byte `offset` of the property record the host last wrote (-1 when none).
    int recordByte(size_t offset) const
    {
        const Json c = controllerModel();
        if (!c.contains("propertiesRecord"))
            return -1;
        // The record is kept as hex text, two digits per byte. Byte 28 needs at least 58 digits
        // and is read from digits 56 and 57, so "1e" there gives 30.
        const std::string hex = c["propertiesRecord"].get<std::string>();
        if (hex.size() < 2 * (offset + 1))
            return -1;
        return std::stoi(hex.substr(2 * offset, 2), nullptr, 16);
    }

    // The low byte comes first: 0x83 at offset 142 and 0x03 at 143 give 0x0383.
    int recordU16(size_t offset) const { return recordByte(offset) | (recordByte(offset + 1) << 8); }

    // The "Value" of the one row of "/c0 show <keyword>".
    Json shown(const std::string& keyword, const e2e::EnvList& env = {})
    {
        RunResult r;
        Json c = qvJson({"show", keyword}, &r, env);
        // Since c is not const, a missing key gives null here instead of breaking the lookup, and
        // the check below then reports the whole answer.
        const Json& rows = c["Response Data"]["Controller Properties"];
        EXPECT_TRUE(rows.is_array() && !rows.empty()) << c.dump();
        // An empty table gives null, so the caller's comparison fails without indexing into
        // nothing.
        return rows.is_array() && !rows.empty() ? rows[0]["Value"] : Json();
    }
};

// Returns a reference into c, so c must stay alive while it is used. The lookup is on a const Json
// and needs the keys to exist; tests that expect no rows ask contains() instead.
const Json& properties(const Json& c)
{
    return c["Response Data"]["Controller Properties"];
}

// The rows of refused properties, under the same conditions as properties(): c must outlive the
// reference and the keys must be there.
const Json& details(const Json& c)
{
    return c["Command Status"]["Detailed Status"];
}

// The defaults fit a refusal made by the tool itself. An answer from the firmware brings its own
// code, such as 2, and for a status without a text of its own the type "DCMD". Json keeps
// insertion order here, so the keys must be listed in the order they are printed.
Json failureRow(const std::string& label, const std::string& msg, int code = 255, const std::string& type = "CLI")
{
    // The writers print a negative status as 255.
    return Json{{"Ctrl_Prop", label}, {"Status", "Failed"}, {"ErrType", type}, {"ErrCd", code}, {"ErrMsg", msg}};
}

// The value keeps its JSON type, so a rate printed as the number 30 does not equal "30", while the
// leak rate is expected as the text "65535".
Json row(const std::string& label, const Json& value)
{
    return Json{{"Ctrl_Prop", label}, {"Value", value}};
}

// Two rates in one command share one read and one write of the record. A refused rate keeps its
// old value and does not hold back the other.
TEST_F(CtrlSet, RatesAreCheckedTogetherAndWrittenInOneCommand)
{
    int exitCode = -1;
    Json c = set({"rebuildrate=30", "prrate=40"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(properties(c), Json::array({row("Rebuild Rate(%)", 30), row("Patrol Read Rate(%)", 40)}));
    // Both properties are staged on one copy of the record, so a second read or write here would
    // mean they are handled one by one.
    EXPECT_EQ(opcodeCount("0x01020100"), 1);
    EXPECT_EQ(opcodeCount("0x01020200"), 1);
    // The two rates sit next to each other in the record, so a value written to the wrong one
    // would show.
    EXPECT_EQ(recordByte(28), 30);
    EXPECT_EQ(recordByte(29), 40);
    EXPECT_EQ(shown("prrate"), 40);

    // One refused rate: its row, the other still written, status 1.
    c = set({"rebuildrate=0", "prrate=30"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(c["Command Status"]["Status"], "Failure");
    EXPECT_EQ(details(c), Json::array({failureRow("Rebuild Rate(%)", "Valid range for Rebuild Rate is from 1 to 100.")}));
    EXPECT_EQ(properties(c), Json::array({row("Patrol Read Rate(%)", 30)}));
    EXPECT_EQ(recordByte(29), 30);
    // The refused 0 left the 30 of the first command in place.
    EXPECT_EQ(recordByte(28), 30);

    // Both ends of the range and the first value outside each: 1 and 100 are taken, 101 and -1 are
    // refused.
    struct Case {
        const char* value;
        int exitCode;
    } cases[] = {{"1", 0}, {"100", 0}, {"101", 1}, {"-1", 1}};
    for (const Case& k : cases) {
        RunResult r = runQv({"/c0", "set", std::string("rebuildrate=") + k.value});
        EXPECT_EQ(r.exitCode, k.exitCode) << k.value << r.out;
    }
    // The last accepted value stays; neither 101 nor -1 changed it.
    EXPECT_EQ(recordByte(28), 100);
}

// The value 300 is out of range in both runs. First the range text is given, then, with the
// property marked unchangeable, the other text; this shows which test comes first.
TEST_F(CtrlSet, ModifiableIsTestedBeforeTheRangeAndNothingIsWrittenWhenAllFail)
{
    int exitCode = -1;
    Json c = set({"eccbucketsize=300"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(details(c),
              Json::array({failureRow("Ecc Bucket Size(Entries)", "Valid range for ECC Bucket size is from 0 to 255.")}));
    // When no property passes, the table is left out entirely and the write is not sent.
    EXPECT_FALSE(c["Response Data"].contains("Controller Properties"));
    EXPECT_EQ(opcodeCount("0x01020200"), 0);

    // "--new" goes with the path here because the setting is added to the model.
    ASSERT_TRUE(sim({"set", "c0/propertiesModifiable", "{\"eccBucketSize\":false}", "--new"}));
    c = set({"eccbucketsize=300"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(details(c), Json::array({failureRow("Ecc Bucket Size(Entries)", "Non-Modifiable property")}));
    EXPECT_EQ(opcodeCount("0x01020200"), 0);

    // The same key twice: two rows, the last value written.
    c = set({"rebuildrate=20", "rebuildrate=40"}, &exitCode);
    // Each occurrence gets its own row, but both change the same staged byte, so 40 is what the
    // write carries.
    EXPECT_EQ(properties(c), Json::array({row("Rebuild Rate(%)", 20), row("Rebuild Rate(%)", 40)}));
    EXPECT_EQ(recordByte(28), 40);
}

// A staged property is reported as set only if the write succeeds. Status 1 with an extended code
// is a success with a note, so the rows stay; any other injected status turns the staged row into
// a failure row.
TEST_F(CtrlSet, TheWritesAnswerDecidesTheRowsAndTheDescription)
{
    // In each case failure is null when the command succeeds, and then no detailed status is
    // expected.
    struct Case {
        std::vector<std::string> fault;
        int exitCode;
        const char* description;
        bool rowsShown;
        Json failure;
    };
    // The number 34 is used twice: as an extended code beside status 1 it means success with the
    // halted text, as the status itself it fails with a DCMD row.
    const Case cases[] = {
        {{"--fw-status", "2"}, 1, "Failed to set Controller properties.", false,
         failureRow("Rebuild Rate(%)", "Failed to set Controller properties.", 2)},
        {{"--fw-status", "1", "--ext", "2,0"}, 0, "Please reboot the system for the changes to take effect. ", true,
         Json()},
        {{"--fw-status", "1", "--ext", "3,0"}, 0, "Please reset the Controller for the changes to take effect.", true,
         Json()},
        {{"--fw-status", "1", "--ext", "34,0"}, 0, "The Controller firmware is halted", true, Json()},
        {{"--fw-status", "34"}, 1, "Failed with dcmd status 34 ", false,
         failureRow("Rebuild Rate(%)", "Failed with dcmd status 34 ", 34, "DCMD")},
    };
    for (const Case& k : cases) {
        // Names the case in the messages of failed checks, as the loop body is the same for all of
        // them.
        SCOPED_TRACE(k.description);
        std::vector<std::string> add = {"fault", "add", "--point", "opcode", "--value", "0x01020200"};
        add.insert(add.end(), k.fault.begin(), k.fault.end());
        ASSERT_TRUE(sim(add));
        int exitCode = -1;
        Json c = set({"rebuildrate=45"}, &exitCode);
        EXPECT_EQ(exitCode, k.exitCode);
        EXPECT_EQ(c["Command Status"]["Description"], k.description);
        // A failed write must leave no table of new values, because none of them took effect.
        EXPECT_EQ(c["Response Data"].contains("Controller Properties"), k.rowsShown) << c.dump();
        if (!k.failure.is_null())
            EXPECT_EQ(details(c), Json::array({k.failure}));
        else
            EXPECT_FALSE(c["Command Status"].contains("Detailed Status"));
    }
    // The injected answers stood in for the write: the controller kept its rate.
    EXPECT_EQ(shown("rebuildrate"), 30);
}

// The starting mask 0x03C3 has bits 0, 1 and 6 to 9 set, so a write that rebuilt the mask instead
// of changing single bits would lose some of them.
TEST_F(CtrlSet, SpinDownAtShutdownChangesTheBitsOfTheNamedClassesOnly)
{
    ASSERT_TRUE(sim({"set", "c0/properties/enableSpinDownConfiguredAtShutdown", "963", "--new"}));  // 0x03C3
    int exitCode = -1;
    Json c = set({"pdspindownatshutdown", "type=direct", "sashdd=off"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(properties(c), Json::array({row("Spindown direct attached SAS HDD at shutdown", "OFF")}));
    // 0x03C3 without 0x40 is 0x0383: just the bit for direct attached SAS hard disks went away.
    EXPECT_EQ(recordU16(142), 0x0383);

    c = set({"pdspindownatshutdown", "sashdd=on"});
    // Without a type the option covers direct and expander attached drives and gives a row for
    // each. Only 0x40 was off, so the mask returns to 0x03C3.
    EXPECT_EQ(properties(c), Json::array({row("Spindown direct attached SAS HDD at shutdown", "ON"),
                                          row("Spindown expander attached SAS HDD at shutdown", "ON")}));
    EXPECT_EQ(recordU16(142), 0x03C3);

    // The type of the replace-drive option before it is not this option's type.
    c = set({"replacedrive=on", "type=ctrl", "pdspindownatshutdown", "type=direct", "sashdd=off"});
    // "type=ctrl" stays with the replace-drive option and "type=direct" with the spin-down option,
    // so one spin-down row appears, not two.
    EXPECT_EQ(properties(c), Json::array({row("Replace Drive", "CTRL"),
                                          row("Spindown direct attached SAS HDD at shutdown", "OFF")}));
    EXPECT_EQ(recordU16(142), 0x0383);

    // A class refused after a permitted one: no row for a mask never written.
    ASSERT_TRUE(sim({"set", "c0/propertiesModifiable", "{\"enableSpinDownConfiguredAtShutdown\":64}", "--new"}));
    // The modifiable mask 64 is 0x40, which permits direct SAS hard disks only. The permitted
    // class comes first and would set that bit, but the refusal of the second class drops the
    // whole option.
    c = set({"pdspindownatshutdown", "type=direct", "sashdd=on", "satassd=on"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(details(c), Json::array({failureRow("Spin Down PDs At Shutdown", "Non-Modifiable property")}));
    EXPECT_FALSE(c["Response Data"].contains("Controller Properties"));
    // Bit 0x40 is still off, so the permitted half was not written either.
    EXPECT_EQ(recordU16(142), 0x0383);

    ASSERT_TRUE(sim({"set", "c0/propertiesModifiable", "{\"enableSpinDownConfiguredAtShutdown\":0}", "--new"}));
    c = set({"pdspindownatshutdown", "sashdd=on"}, &exitCode);
    // With a modifiable mask of 0 no class can be changed, and the single row is named after the
    // option, not after a class.
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(details(c), Json::array({failureRow("Spin Down PDs At Shutdown", "Non-Modifiable property")}));
}

// Covers two failures of the same option: one found before the write, where the row names the
// setting, and one from the write itself, where the row names the command.
TEST_F(CtrlSet, PowerSavingFollowsTheControllersSupportAndAFailedWriteIsNamedPs)
{
    // The default controller cannot spin down unconfigured drives.
    int rc = -1;
    Json c = set({"ps=on", "type=ug"}, &rc);
    EXPECT_EQ(rc, 1) << c.dump();
    // This row uses the key "Prop" where failureRow has "Ctrl_Prop", so it is spelled out here.
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              Json::parse(R"([{"Prop":"SpinDown Unconfigured Drive","Status":"Failed","ErrType":"CLI","ErrCd":255,
                              "ErrMsg":"Non-Modifiable property"}])"));
    // The refusal comes before the record is written.
    EXPECT_EQ(opcodeCount("0x01020200"), 0);
    ASSERT_TRUE(sim({"set", "--new", "c0/capabilityProfile/supportSpinDownUnconfigured", "1"}));
    // The same words succeed once the controller reports the support, so the refusal depended on
    // that capability alone.
    c = set({"ps=on", "type=ug"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();

    // The write of the staged settings refused: its row names the command.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01020200", "--fw-status", "3"}));
    c = set({"ps", "spindowntime=60"}, &rc);
    EXPECT_NE(rc, 0);
    // Fatal, since the next check reads the first row.
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << c.dump();
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["Ctrl_Prop"], "PS");
}

// One command mixes many kinds of value to compare the text each row shows with the code the
// record holds. Refused values go to the details and do not disturb the rows around them.
TEST_F(CtrlSet, SuccessRowsShowTheValueTexts)
{
    // The I2C retention time is set beforehand so that a write meant for PCIe can be seen to leave
    // it alone: bytes 134 and 135 must end as 7 and 255.
    ASSERT_TRUE(sim({"set", "c0/properties/EIDRetentionInSec.i2cTransport", "7", "--new"}));
    int exitCode = -1;
    Json c = set({"deviceReportingOrder=0", "deviceReportingOrder=1", "deviceReportingOrder=2", "coercionmode=1",
                  "perst=3", "eidretentiontime=255", "transport=pcie", "bootmode=smoe", "eccbucketleakrate=65535",
                  "firstdeviceid=65536", "autorebuild=oFF"},
                 &exitCode);
    // Two of the values are refused, which makes the exit code 1 although the other eight rows
    // succeed.
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(properties(c), Json::array({row("Device Reporting Order", "Logical drives are reported after JBOD devices"),
                                          row("Device Reporting Order", "Logical drives are reported prior to JBOD devices."),
                                          row("Drive Coercion Mode", "1 (128 MiB)"),
                                          row("PERST", "Deasserted upon Backplane Failure."),
                                          row("PCIe Transport", "255 (Always retain EID across MPI soft reset)"),
                                          row("Boot Mode", "SMOE"), row("Ecc Bucket Leak Rate(minute(s))", "65535"),
                                          row("Auto Rebuild", "Off")}));
    EXPECT_EQ(details(c), Json::array({failureRow("Device Reporting Order", "Accepted values are 0 or 1"),
                                       failureRow("First Reporting Device Persistent Id",
                                                  "Valid range is from 0 to 65535.")}));
    // The order was given as 0, 1 and 2. The 2 is refused, so the 1 before it is what remains in
    // this bit.
    EXPECT_EQ(recordByte(16) & 1, 1);
    EXPECT_EQ(recordByte(33), 1);
    EXPECT_EQ(recordByte(131), 3);
    EXPECT_EQ(recordByte(134), 7);
    EXPECT_EQ(recordByte(135), 255);
    EXPECT_EQ(recordByte(93), 1);
    // "oFF" is read without regard to case: the bit is cleared and the row shows "Off".
    EXPECT_EQ(recordByte(12) & 1, 0);
}

TEST_F(CtrlSet, NumericValuesAtAndPastTheirBounds)
{
    // Each value just past its bound is refused by its own text; the bound
    // itself is written. One command, rows in typed order.
    int exitCode = -1;
    // Each poll interval is judged with the drive type typed after it, so the three occurrences
    // are an out-of-range value, an accepted one and one with a type the option does not take.
    Json c = set({"rebuildrate=0", "rebuildrate=100", "rebuildoperatingmode=3", "rebuildoperatingmode=2",
                  "smartpollinterval=4", "pdtype=internal", "smartpollinterval=1800", "pdtype=external",
                  "smartpollinterval=60", "pdtype=raid", "coercionmode=3", "coercionmode=2", "spinupdelay=256",
                  "spinupdelay=255", "refclk=4", "refclk=3", "eidretentiontime=256", "transport=pcie",
                  "cacheoffloadenctype=2"},
                 &exitCode);
    EXPECT_EQ(exitCode, 1);
    // Refusals are listed in typed order, apart from the accepted values. The retention time and
    // the encryption type appear only here, as no valid value follows them.
    EXPECT_EQ(details(c),
              Json::array({failureRow("Rebuild Rate(%)", "Valid range for Rebuild Rate is from 1 to 100."),
                           failureRow("Rebuild Operating Mode Priority", "Accepted values are 1 or 2."),
                           failureRow("SMART/Temperature Poll Interval-For Internal PDs only(second(s))",
                                      "Valid range for Smart Poll Interval is from 5 to 1800."),
                           failureRow("SmartPollInterval", "Invalid Drive Type"),
                           failureRow("Drive Coercion Mode", "Valid range for Coercion Mode is from 0 to 2."),
                           failureRow("Spinup Delay(second(s))", "Valid range for Spinup delay is from 0 to 255."),
                           failureRow("PCIe Reference Clock", "Accepted values are 0,1,2, or 3."),
                           failureRow("PCIe Transport", "Valid range for EID Retention time is from 0 to 255."),
                           failureRow("Cache Offload Encryption Type",
                                      "Valid range for CacheOffload Encryption Type is from 0 to 1.")}));
    // The accepted value typed after a refused one is still taken, so a refusal does not block
    // later uses of the same option.
    EXPECT_EQ(properties(c),
              Json::array({row("Rebuild Rate(%)", 100), row("Rebuild Operating Mode Priority", "Host I/O"),
                           row("SMART/Temperature Poll Interval-For External PDs only(second(s))", 1800),
                           row("Drive Coercion Mode", "2 (1 GiB)"), row("Spinup Delay(second(s))", 255),
                           row("PCIe Reference Clock", "Enabled upon Backplane Failure")}));
    // Read from the record to show that the bounds fit their bytes, such as 255 for the spin-up
    // delay.
    EXPECT_EQ(recordByte(28), 100);
    EXPECT_EQ(recordByte(33), 2);
    EXPECT_EQ(recordByte(41), 255);
    EXPECT_EQ(recordByte(130), 3);
}

// The time set must lie between two readings of the host's clock taken around the command, so the
// test does not depend on how long the run takes.
TEST_F(CtrlSet, TheClockIsSetToTheHostsLocalTime)
{
    // The tool prints local time; with UTC as its zone the text can be compared with what gmtime_r
    // gives in this process.
    const e2e::EnvList utc = {{"TZ", "UTC"}};
    const time_t before = std::time(nullptr);
    int exitCode = -1;
    Json c = set({"time=systemtime"}, &exitCode, utc);
    const time_t after = std::time(nullptr);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(properties(c).size(), 1u) << c.dump();
    EXPECT_EQ(properties(c)[0]["Ctrl_Prop"], "System Time(Local Time yyyy/mm/dd hh:mm:sec)");
    const std::string text = properties(c)[0]["Value"].get<std::string>();
    // The fields go from year to second with fixed widths, so comparing two of these texts as
    // strings compares the times.
    auto formatted = [](time_t t) {
        struct tm u = {};
        gmtime_r(&t, &u);
        char buf[32];
        std::strftime(buf, sizeof(buf), "%Y/%m/%d %H:%M:%S", &u);
        return std::string(buf);
    };
    EXPECT_TRUE(text >= formatted(before) && text <= formatted(after)) << text;
    // The clock has its own path to the controller: setting it alone writes no property record.
    EXPECT_EQ(opcodeCount("0x01020200"), 0);
    // The controller's clock then reads the same time (it runs on from there).
    const std::string back = shown("time", utc).get<std::string>();
    // The clock was set earlier and keeps running, so the time read back can be equal or later,
    // but not past the host's time now.
    EXPECT_GE(back, text);
    EXPECT_LE(back, formatted(std::time(nullptr)));
}

TEST_F(CtrlSet, MendedCasesStayCorrect)
{
    int exitCode = -1;
    // The cache-offload encryption types are written as the record's codes.
    Json c = set({"cacheoffloadenctype=1"});
    EXPECT_EQ(properties(c), Json::array({row("Cache Offload Encryption Type", "256-bit")}));
    // The typed 1 is stored as 2 and the typed 0 as 1, so the stored code is one higher than the
    // option's value; the show has to map it back.
    EXPECT_EQ(recordByte(126), 2);
    EXPECT_EQ(shown("cacheoffloadenctype"), "256-bit");
    set({"cacheoffloadenctype=0"});
    EXPECT_EQ(recordByte(126), 1);
    EXPECT_EQ(shown("cacheoffloadenctype"), "None");

    // Power saving takes its type from its own sub-options, not from the
    // selector of the emergency-spare option after it.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportEmergencySpares", "1", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSpinDownHS", "1", "--new"}));
    // "type=hs" belongs to power saving and "ug" to the emergency spares. If they were mixed up,
    // the spin-down flag for unconfigured drives would be on as well.
    c = set({"ps=on", "type=hs", "es=on", "ug"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << c.dump();
    const Json props = controllerModel()["properties"];
    EXPECT_EQ(props["enableSpinDownHS"], true);
    EXPECT_EQ(props["enableSpinDownUnconfigured"], false);
    EXPECT_EQ(props["useUnconfGoodForEmergency"], true);

    // A spin-up count is one byte, however many drives the controller takes.
    ASSERT_TRUE(sim({"set", "c0/limits/maxPhysicalDrives", "300"}));
    // With a limit of 300 drives, 256 would pass a test against the controller's limit alone; it
    // is refused because the field holds at most 255.
    c = set({"spinupdrivecount=256"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(details(c), Json::array({failureRow("Spinup Drive Count", "Valid range for Spinup PD Count is from 0 to 255.")}));
    c = set({"spinupdrivecount=255"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(recordByte(40), 255);

    // Both drive-security switches turned on: two success rows, and the one
    // turned on last, host-managed security, is the one that stays on.
    c = set({"fwjbodsecurity=on", "hostjbodsecurity=on"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(properties(c),
              Json::array({row("FW Security on JBOD", "On"), row("Host Managed Security on JBOD", "On")}));
    // The switches are neighbouring bits of byte 15. The value 2 means that the upper one is set
    // and the lower one, turned on first, is clear again.
    EXPECT_EQ((recordByte(15) >> 4) & 3, 2);

    // The clock is set at once: its row stays when the record's write fails.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01020200", "--fw-status", "2"}));
    c = set({"time=systemtime", "rebuildrate=40"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    // Both properties were accepted at first, but only the rate depended on the record's write, so
    // it alone moves to the failures and the exit code is 1.
    ASSERT_EQ(properties(c).size(), 1u) << c.dump();
    EXPECT_EQ(properties(c)[0]["Ctrl_Prop"], "System Time(Local Time yyyy/mm/dd hh:mm:sec)");
    EXPECT_EQ(details(c), Json::array({failureRow("Rebuild Rate(%)", "Failed to set Controller properties.", 2)}));

    // The enclosure spin-up delay of power saving is one byte.
    c = set({"ps", "spinupencldelay=256"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    // The shape is tested before the first row is read, so a missing row is reported with the
    // whole answer.
    ASSERT_TRUE(details(c).is_array() && details(c).size() == 1u) << c.dump();
    EXPECT_EQ(details(c)[0]["ErrMsg"], "SpinUpEnclDelay value range is from 0 to 255");
    c = set({"ps", "spinupencldelay=255"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // The bound itself, 255, is accepted and fills the byte.
    EXPECT_EQ(recordByte(43), 255);
}

// Options with and without sub-options are mixed in one command, so a handler that looked for its
// sub-option in the wrong place would pick up a neighbour's value.
TEST_F(CtrlSet, SubOptionHandlersReadTheirOwnAttributes)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportDegradedMedia", "1", "--new"}));
    int exitCode = -1;
    // "pdtype=raid" is typed twice: it is valid for the SMART error option and refused for the
    // poll interval, which shows that each option judges its own.
    Json c = set({"failonsmarterror=on", "pdtype=raid", "ccrate=30", "smartpollinterval=60", "pdtype=raid",
                  "pdfaileventoptions", "errorthreshold=2", "detectiontype=1", "ocr=off", "type=auto"},
                 &exitCode);
    EXPECT_EQ(exitCode, 1);
    // The rows of the failure event options come in a fixed order, detection type before error
    // threshold, although the threshold was typed first.
    EXPECT_EQ(properties(c), Json::array({row("Fail On Smart Error-RAID PDs", "On"), row("Consistency Check Rate(%)", 30),
                                          row("Drive Detection Type", "Enabled, High latency is OK"),
                                          row("Drive Error Threshold", "Every 15 minutes"),
                                          row("Auto Online Controller Reset", "Off")}));
    EXPECT_EQ(details(c), Json::array({failureRow("SmartPollInterval", "Invalid Drive Type")}));
    EXPECT_EQ((recordByte(14) >> 4) & 1, 1);  // failRaidPdOnSMARTer, bit 20
    // Both settings share one byte: the threshold in the upper half and the detection type in the
    // lower, so 2 and 1 give 0x21.
    EXPECT_EQ(recordByte(92), 0x21);          // threshold 2, detection 1
    // The record stores the opposite sense: turning the automatic reset off sets the bit.
    EXPECT_EQ((recordByte(13) >> 4) & 1, 1);  // disableAutoOnlineCtrlReset, bit 12

    // Names are checked for length before anything else; each endpoint-id
    // retention time takes the transport typed with it.
    c = set({"name=abcdefghijklmnopqrstuvwxyz012345", "eidretentiontime=30", "transport=i2c", "eidretentiontime=3",
             "transport=usb"},
            &exitCode);
    // The first name has 32 characters, one too many; the name set further down has 31 and is
    // accepted.
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(properties(c),
              Json::array({row("I2C Transport", "30 (EID retention upon a MPI soft reset for 30 seconds)")}));
    EXPECT_EQ(details(c), Json::array({failureRow("Name", "Controller name cannot exceed 31 characters."),
                                       failureRow("EID retention time(second(s))",
                                                  "Possible values for type are i2c|pcie.")}));
    // The 30 typed with "transport=i2c" is stored; the 3 typed with the unknown transport is
    // refused and does not overwrite it.
    EXPECT_EQ(recordByte(134), 30);
    c = set({"name=abcdefghijklmnopqrstuvwxyz01234"});
    EXPECT_EQ(properties(c), Json::array({row("Name", "abcdefghijklmnopqrstuvwxyz01234")}));

    // Replace drive for SMART SSDs needs the controller-level switch on.
    c = set({"replacedrive=off", "type=ctrl", "replacedrive=on", "type=smartssd"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(details(c), Json::array({failureRow("Replace Drive", "Replace PD is in disabled state.")}));
    c = set({"replacedrive=on", "type=ctrl", "replacedrive=on", "type=smartssd"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(properties(c), Json::array({row("Replace Drive", "CTRL"), row("Replace Drive", "SMARTSSD")}));
}

// An option given twice uses the values of each occurrence: the drive class
// and state typed with it, the sub-options typed with it.
TEST_F(CtrlSet, AnOptionGivenTwiceTakesEachOccurrencesOwnValues)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportDegradedMedia", "1", "--new"}));
    int exitCode = -1;
    // The two occurrences differ in both state and drive class, so if either took the other's
    // values, the rows or the two model flags below would be wrong.
    Json c = set({"pdtemppoll", "state=on", "pdtype=jbod", "pdtemppoll", "state=off", "pdtype=raid"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << c.dump();
    EXPECT_EQ(properties(c),
              Json::array({row("PD Temperature Poll - JBOD", "On"), row("PD Temperature Poll - RAID", "Off")}));
    EXPECT_EQ(controllerModel()["properties"]["enableTempPollAdvHostPds"], true);
    EXPECT_EQ(controllerModel()["properties"]["enableTempPollRaidPds"], false);

    c = set({"pdfaileventoptions", "detectiontype=1", "pdfaileventoptions", "detectiontype=2", "correctiveaction=1"},
            &exitCode);
    EXPECT_EQ(exitCode, 0) << c.dump();
    EXPECT_EQ(properties(c), Json::array({row("Drive Detection Type", "Enabled, High latency is OK"),
                                          row("Drive Detection Type", "Enabled, High latency is Not OK"),
                                          row("Drive Corrective Action", "Take Corrective Action")}));
    // The detection type is in the low two bits of the byte. Both occurrences write it, so the
    // later 2 replaces the 1.
    EXPECT_EQ(recordByte(92) & 0x3, 2);

    // The second occurrence lacks a sub-option the first has: it sets only
    // its own, never the first's.
    c = set({"pdfaileventoptions", "detectiontype=1", "correctiveaction=1", "pdfaileventoptions", "detectiontype=2"},
            &exitCode);
    EXPECT_EQ(exitCode, 0) << c.dump();
    // The corrective action has one row, between the two detection rows, because the second
    // occurrence did not name it.
    EXPECT_EQ(properties(c), Json::array({row("Drive Detection Type", "Enabled, High latency is OK"),
                                          row("Drive Corrective Action", "Take Corrective Action"),
                                          row("Drive Detection Type", "Enabled, High latency is Not OK")}));
}

// Puts a long list of property options into one command that must succeed as a whole. It checks
// the label and place of each row, and that the number of options does not change the number of
// firmware commands.
TEST_F(CtrlSet, EveryPropertyKeyAnswersInOneTransaction)
{
    // These capabilities are switched on first, since some of the options, such as power saving
    // for unconfigured drives, are refused without them.
    for (const char* cap : {"supportEmergencySpares", "supportDegradedMedia", "supportSESCtrlInMultipathCfg",
                            "supportSpinDownUnconfigured"})
        ASSERT_TRUE(sim({"set", std::string("c0/capabilityProfile/") + cap, "1", "--new"}));
    // Sub-options must directly follow the option they belong to. The drive temperature poll is
    // given both alone and with a state and drive class, and the two forms have different labels.
    const Words all = {"ps=on", "type=ug", "rebuildrate=30", "prrate=30", "ccrate=30", "bgirate=30", "ocerate=30",
                       "autorebuild=on", "rebuildoperatingmode=1", "pdfaileventoptions", "detectiontype=1",
                       "failonsmarterror=on", "pdtype=raid", "essmarter=on", "smartpollinterval=60",
                       "pdtype=internal", "pdtemppoll=on", "smartpoll=on", "pdtype=jbod", "pdtemppoll", "state=on",
                       "pdtype=raid", "replacedrive=on", "type=ctrl", "es=on", "ghs", "maintainpdfailhistory=on",
                       "maintainjbodfailhistory=on", "prcorrectunconfiguredareas=on", "supportssdpatrolread=on",
                       "abortcconerror=on", "drivewceforrebuild=on", "eccbucketsize=10", "eccbucketleakrate=100",
                       "spinupdrivecount=4", "spinupdelay=2", "coercionmode=0", "pdspindownatshutdown", "sashdd=on",
                       "exposeencldevice=on", "sesvpdassociation=lun", "jbodsesmgmt=on", "baseencllevel=0",
                       "devicereportingorder=0", "firstdeviceid=3", "bootwithpreservedcache=on", "bootmode=coe",
                       "cacheoffloadenctype=0", "fwjbodsecurity=off", "hostjbodsecurity=off", "datalosswarning=on",
                       "energypackwarning=on", "name=qv1", "time=systemtime", "ocr=on", "type=all",
                       "capturesodpllogs=on", "refclk=0", "perst=0", "eidretentiontime=0", "transport=i2c"};
    int exitCode = -1;
    Json c = set(all, &exitCode);
    EXPECT_EQ(exitCode, 0) << c.dump();
    std::vector<std::string> labels;
    // The power saving row carries its label under "Prop" and others under "Ctrl_Prop", so both
    // keys are accepted.
    for (const Json& r : properties(c))
        labels.push_back(r.contains("Ctrl_Prop") ? r["Ctrl_Prop"].get<std::string>() : r["Prop"].get<std::string>());
    // The labels follow the typed order. There is no one-to-one match with the words: sub-options
    // have no row of their own, and "pdspindownatshutdown" without a type gives two.
    const std::vector<std::string> expected = {
        "SpinDown Unconfigured Drive", "Rebuild Rate(%)", "Patrol Read Rate(%)", "Consistency Check Rate(%)",
        "BGI Rate(%)", "OCE Rate(%)", "Auto Rebuild", "Rebuild Operating Mode Priority", "Drive Detection Type",
        "Fail On Smart Error-RAID PDs", "Emergency SMARTer",
        "SMART/Temperature Poll Interval-For Internal PDs only(second(s))", "PD Temperature Poll",
        "SmartPoll-JBOD PDs", "PD Temperature Poll - RAID", "Replace Drive", "Emergency GHS",
        "Maintain Drive Fail History", "Maintain PD Fail History - JBOD", "Patrol Read Correct UnConfigured Areas",
        "Support SSD Patrol Read", "Abort CC On Error", "Drive WCE For Rebuild", "Ecc Bucket Size(Entries)",
        "Ecc Bucket Leak Rate(minute(s))", "Spinup Drive Count", "Spinup Delay(second(s))", "Drive Coercion Mode",
        "Spindown direct attached SAS HDD at shutdown", "Spindown expander attached SAS HDD at shutdown",
        "Expose Enclosure Device", "SES VPD Association", "JBOD SES Management", "Base Enclosure Level",
        "Device Reporting Order", "First Reporting Device Persistent Id", "Boot With Preserved Cache", "Boot Mode",
        "Cache Offload Encryption Type", "FW Security on JBOD", "Host Managed Security on JBOD", "Data Loss Warning",
        "Energy Pack Warning", "Name", "System Time(Local Time yyyy/mm/dd hh:mm:sec)", "All Online Controller Reset",
        "Capture start of the day PL logs", "PCIe Reference Clock", "PERST", "I2C Transport"};
    EXPECT_EQ(labels, expected);
    // One read and one write for all of the properties; setting the clock in the same command does
    // not add to either count.
    EXPECT_EQ(opcodeCount("0x01020100"), 1);
    EXPECT_EQ(opcodeCount("0x01020200"), 1);
}

} // namespace
