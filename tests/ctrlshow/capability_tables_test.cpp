// The capability sections of "/cx show all" through the controller data
// manager against the simulator: "Supported Controller operations",
// "Supported PD operations" and "Supported VD operations".
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "support/json_text.h"
#include "ctrldm/ctrldm_support.h"

using namespace ctrldm;

namespace {

using testjson::LeafText;

// Key and value of every member, in order.
std::vector<std::pair<std::string, std::string>> members(const json::Object& o)
{
    // Member order and repeated keys both survive in the returned list, so comparing two such
    // lists checks order, count and content at once. Numbers come out as "<number 128>" and
    // strings as their bare text, so a value that changes from number to string fails the tests.
    std::vector<std::pair<std::string, std::string>> out;
    for (json::Object::iterator it = o.Begin(); it != o.End(); ++it) {
        // A new visitor for each member, so that the text of one value cannot run into the next.
        LeafText t;
        it->element.Accept(t);
        out.emplace_back(it->name, t.out);
    }
    return out;
}

// Scans the ordered list from members(), so the first of two equal keys would win.
std::string text(const json::Object& o, const std::string& key)
{
    for (const auto& m : members(o))
        if (m.first == key)
            return m.second;
    // The marker keeps a missing key apart from a key whose text is empty; the table tests expect
    // both, such as "OCE 3" with "" and "LKM not reported" with "<absent>".
    return "<absent>";
}

// Compares whole texts: a value such as "Yes, Supports only Spin-Up" does not count as "Yes". The
// totals below rely on this.
int countOf(const json::Object& o, const std::string& value)
{
    int n = 0;
    for (const auto& m : members(o))
        n += m.second == value;
    return n;
}

// One reading of the three sections, kept by value so that a test can go on checking them whatever
// the manager does next.
struct Sections {
    json::Object adp, pd, vd;
};

class CapabilityTables : public CtrlDmTest {
protected:
    // Needs a started fixture. The checks are EXPECT because an ASSERT can only return from a void
    // function; after a failed call the section is still returned, and the checks in the test then
    // report it too.
    Sections sections()
    {
        Sections s;
        EXPECT_EQ(dm()->getShowSupportedAdpOperations(s.adp), 0);
        EXPECT_EQ(dm()->getShowSupportedPDOperations(s.pd), 0);
        EXPECT_EQ(dm()->getShowSupportedVDOperations(s.vd), 0);
        return s;
    }
};

} // namespace

TEST_F(CapabilityTables, NothingSupplied)
{
    startFixture("caps-none");
    const Sections s = sections();
    // The size and the count belong together: 66 members of which 66 are "No" leave no room for a
    // key with another text.
    EXPECT_EQ(members(s.adp).size(), 66u);
    EXPECT_EQ(countOf(s.adp, "No"), 66);
    // These eight keys are left out when their field is not supplied, unlike the plain ones, which
    // fall back to "No". The key is streamed into the message because each pass fails on the same
    // line.
    for (const char* absent : {"Support LKM", "Support EKM", "Support Dual FW Update", "Support limiting of SAS Link speed",
                               "Support limiting of SAS Link speed per Phy",
                               "Support limiting of PCIe Link Speed per Link", "Support Controller Function",
                               "Support LD size assistance"})
        EXPECT_EQ(text(s.adp, absent), "<absent>") << absent;
    // One fewer than the 18 of a fully supplied controller; the missing one is the power state key
    // checked below.
    EXPECT_EQ(members(s.pd).size(), 17u);
    EXPECT_EQ(countOf(s.pd, "No"), 17);
    EXPECT_EQ(text(s.pd, "Support Drive Power State Change"), "<absent>");
    // The virtual drive section has 15 keys here and also with everything supplied, so only its
    // values change between the two fixtures.
    EXPECT_EQ(members(s.vd).size(), 15u);
    EXPECT_EQ(countOf(s.vd, "No"), 15);
}

TEST_F(CapabilityTables, EverythingSupplied)
{
    startFixture("caps-all");
    const Sections s = sections();
    // Thirteen more than the 66 keys of the bare controller, so a new row in the table changes
    // this number and perhaps the other one.
    EXPECT_EQ(members(s.adp).size(), 79u);
    EXPECT_EQ(text(s.adp, "Support LKM"), "Yes, Supported using both in-band and out-of-band command");
    EXPECT_EQ(text(s.adp, "Support EKM"), "Yes, Supported using both in-band and out-of-band command");
    EXPECT_EQ(text(s.adp, "Support limiting of SAS Link speed"),
              "Yes, Supports both max and min link speed limit control of a SAS phy");
    EXPECT_EQ(text(s.adp, "Support limiting of SAS Link speed per Phy"), "Yes");
    EXPECT_EQ(text(s.adp, "Support limiting of PCIe Link Speed per Link"), "Yes");
    EXPECT_EQ(text(s.adp, "Support Security Key Per PD"), "Yes");
    EXPECT_EQ(text(s.adp, "Support Multiple Security keys(One Per PD)"), "Yes");
    // 79 keys less the three with longer texts (LKM, EKM and SAS link speed) gives 76.
    EXPECT_EQ(countOf(s.adp, "Yes"), 76);
    // Output order is table order, not bit order.
    const auto adp = members(s.adp);
    // Positions count from 0. A row put into the table ahead of one of these keys shifts it, and
    // the index here has to follow.
    EXPECT_EQ(adp[6].first, "FW and Event Time in GMT");
    EXPECT_EQ(adp[28].first, "Support Drive Performance Monitoring");
    EXPECT_EQ(adp.back().first, "Support LD size assistance");
    EXPECT_EQ(members(s.pd).size(), 18u);
    EXPECT_EQ(text(s.pd, "Support Drive Power State Change"), "Yes, Supports Spin-Up and Spin-Down");
    EXPECT_EQ(text(s.pd, "Support SpinDown HotSpare"), "Yes");
    EXPECT_EQ(members(s.pd)[11].first, "Support SSD Wear Gauge");
    EXPECT_EQ(members(s.vd).size(), 15u);
    EXPECT_EQ(text(s.vd, "Support Online Capacity Expansion"), "Yes, with VD Expansion and addition of Drives only");
    EXPECT_EQ(text(s.vd, "Support Unmap for single drive RAID 0 VDs"), "Yes");
    // 15 keys less capacity expansion, whose text says more than "Yes".
    EXPECT_EQ(countOf(s.vd, "Yes"), 14);
}

TEST_F(CapabilityTables, MultiBitFieldsAndTheirGates)
{
    // One row sets capability fields and names the single key to look at; the other keys of the
    // section are not checked here.
    struct Case {
        const char* name;
        qvsim::Json profile;
        const char* section;  // adp, pd or vd
        const char* key;
        // "<absent>" demands that the key is missing, while "" demands that it is there with an
        // empty text.
        const char* value;
    };
    // A field supplied as 0 and a field not supplied can differ: LKM gives "No" for the first and
    // no key for the second. Codes without a text also differ by key: SAS link speed 3 and power
    // state 3 drop their keys, but OCE 3 keeps its key with nothing in it. The PCIe mix is looked
    // at only when the set bit is on, so set 0 with mix 1 shows no key.
    const Case cases[] = {
        {"LKM supplied as 0", {{"supportLKM", 0}}, "adp", "Support LKM", "No"},
        {"LKM not reported", {{"supportLKM", "not reported"}}, "adp", "Support LKM", "<absent>"},
        {"SAS link speed set 3", {{"supportSASLinkSpeedSet", 3}, {"supportSASLinkSpeedMix", 0}}, "adp",
         "Support limiting of SAS Link speed", "<absent>"},
        {"SAS mix with set 3", {{"supportSASLinkSpeedSet", 3}, {"supportSASLinkSpeedMix", 0}}, "adp",
         "Support limiting of SAS Link speed per Phy", "No"},
        {"SAS set 1", {{"supportSASLinkSpeedSet", 1}}, "adp", "Support limiting of SAS Link speed",
         "Yes, Supports only max link speed limit control of a SAS Phy"},
        {"PCIe set clear", {{"supportPCIeLinkSpeedSet", 0}, {"supportPCIeLinkSpeedMix", 1}}, "adp",
         "Support limiting of PCIe Link Speed per Link", "<absent>"},
        {"PCIe set without mix", {{"supportPCIeLinkSpeedSet", 1}, {"supportPCIeLinkSpeedMix", 0}}, "adp",
         "Support limiting of PCIe Link Speed per Link", "No"},
        {"dual FW update", {{"supportDualFWUpdate", 1}}, "adp", "Support Dual FW Update", "Yes"},
        {"dual FW update clear", {{"supportDualFWUpdate", 0}}, "adp", "Support Dual FW Update", "<absent>"},
        {"function supplied clear", {{"supportMultiFunction", 0}}, "adp", "Support Controller Function", "No"},
        {"power state 1", {{"supportManualPDPowerState", 1}}, "pd", "Support Drive Power State Change",
         "Yes, Supports only Spin-Up"},
        {"power state 3", {{"supportManualPDPowerState", 3}}, "pd", "Support Drive Power State Change", "<absent>"},
        {"OCE 1", {{"supportOCE", 1}}, "vd", "Support Online Capacity Expansion", "Yes, with VD Expansion only"},
        {"OCE 3", {{"supportOCE", 3}}, "vd", "Support Online Capacity Expansion", ""},
        {"OCE 0", {{"supportOCE", 0}}, "vd", "Support Online Capacity Expansion", "No"},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, as the rows share the same check lines.
        SCOPED_TRACE(c.name);
        // Each row gets its own start and stop, so no capability data loaded for one row can
        // answer for the next.
        startWithProfile(c.profile);
        const Sections s = sections();
        // A section name other than "adp" or "pd" falls through to the virtual drive section, so a
        // misspelt one would look up the wrong object.
        const json::Object& o = std::string(c.section) == "adp" ? s.adp : std::string(c.section) == "pd" ? s.pd : s.vd;
        EXPECT_EQ(text(o, c.key), c.value);
        stop();
    }
}

TEST_F(CapabilityTables, FailedLoadsLeaveTheSectionEmpty)
{
    // Only the properties command is refused. This tells apart the sections that need it from
    // those that do not.
    startFixture("single-raid", {firmwareFault(ZR8_OPC_CTRL_PROPS, 4)});
    json::Object adp, pd;
    EXPECT_NE(dm()->getShowSupportedAdpOperations(adp), 0);
    // A failed load must be noticed before the first key is written, so that a caller never shows
    // half a section.
    EXPECT_TRUE(adp.Empty());
    // The drive section does not need the properties.
    EXPECT_EQ(dm()->getShowSupportedPDOperations(pd), 0);
    stop();
    // Now the information command is refused instead, and the virtual drive section has to fail
    // with it.
    startFixture("single-raid", {firmwareFault(ZR8_OPC_CTRL_INFO, 4)});
    json::Object vd;
    EXPECT_NE(dm()->getShowSupportedVDOperations(vd), 0);
    EXPECT_TRUE(vd.Empty());
}

TEST_F(CapabilityTables, ScheduledTasks)
{
    // TZ=UTC for the calendar case.
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned. Afterwards the
    // pointer serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take over the new zone before a time is converted.
    tzset();
    // The patrol fields go into the model as they are; the expected list is the whole object in
    // order, and an empty list means that no key may be written.
    struct Case {
        qvsim::Json patrol;
        std::vector<std::pair<std::string, std::string>> expect;
    };
    // The start time is text in one of two forms. 3600000 shows as 0x36ee80 milliseconds after
    // boot, and so does 946079999999, while 1741876641000 is taken as a calendar time. The unit
    // picks the key: 2 is hours, 8 is weeks, and unit 1 with value 0 reads "Continuous" with no
    // unit in the key. Unit 1 with value 5 and no next start writes nothing.
    const Case cases[] = {
        {{{"opMode", 1}, {"execFreq", {{"unit", 2}, {"value", 168}}}, {"nextExecMs", 3600000}},
         {{"Patrol Read Execution Frequency(hours)", "168"},
          {"Next Patrol Read Start time(Milliseconds after boot)", "0x36ee80"}}},
        {{{"opMode", 1}, {"execFreq", {{"unit", 8}, {"value", 1}}}, {"nextExecMs", 946079999999ull}},
         {{"Patrol Read Execution Frequency(weeks)", "1"},
          {"Next Patrol Read Start time(Milliseconds after boot)", "0xdc46c327ff"}}},
        // 2025-03-13 14:37:21 UTC: the hour only.
        {{{"opMode", 1}, {"execFreq", {{"unit", 1}, {"value", 0}}}, {"nextExecMs", 1741876641000ull}},
         {{"Patrol Read Execution Frequency", "Continuous"},
          {"Next Patrol Read Start time(LocalTime yyyy/mm/dd hh:mm:sec)", "2025/03/13 14:00:00"}}},
        {{{"opMode", 1}, {"execFreq", {{"unit", 1}, {"value", 5}}}, {"nextExecMs", 0}}, {}},
    };
    for (const Case& c : cases) {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        // Field by field, so that patrol read settings of single-raid which the row does not name
        // stay as they are.
        for (auto it = c.patrol.begin(); it != c.patrol.end(); ++it)
            s["controllers"][0]["patrolRead"][it.key()] = it.value();
        start(s);
        json::Object o;
        // The status is 0 for the last row too: having nothing to show is not an error.
        EXPECT_EQ(dm()->getShowNextSchdTask(o), 0);
        EXPECT_EQ(members(o), c.expect);
        stop();
    }
    // A variable that was not set before is removed again instead of being left behind with a
    // value, so later tests in this process find the zone they would have had.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(CapabilityTables, HardwareConfiguration)
{
    startFixture("single-raid");
    json::Object o;
    ASSERT_EQ(dm()->getShowHwConfig(o), 0);
    // The full section in output order. One comparison covers the keys, their sequence, the texts
    // and the number type of the sizes.
    const std::vector<std::pair<std::string, std::string>> expect = {
        {"NVRAM", "Present"},
        {"NVRAM Size(KiB)", "<number 128>"},
        {"DDR Memory Size(MiB)", "<number 8192>"},
        {"Flash", "Present"},
        {"NOR Flash Size(MiB)", "<number 16>"},
        {"Gildvane Flash Size(MiB)", "<number 0>"},
        {"OCM Memory", "Present"},
        {"OCM Memory Size(MiB)", "<number 2>"},
        {"Current Size of FW Cache(MiB)", "<number 8192>"},
        {"DDR Width", "72-bit"},
        {"Energy Pack", "Absent"},
        {"On Board Expander", "Absent"},
        {"Temperature Sensor for Chip", "Present"},
        {"Temperature Sensor for Board", "Present"},
        {"Upgradable Board Logic", "Absent"},
        {"PCI Switch", "Absent"},
        {"Serial Debugger", "Absent"},
        {"Chip temperature(C)", "<number 47>"},
        {"Board temperature(C)", "<number 39>"},
        {"Controller Fan", "Absent"},
    };
    EXPECT_EQ(members(o), expect);
    stop();

    // Two columns suffice because only the chip temperature varies; the rest of single-raid stays.
    struct Case {
        // Signed and wider than a byte on purpose. 255 and -1 have the same low byte, 0xFF, and
        // both read "Unavailable"; -10 has the low byte 0xF6 and comes back as -10.
        long temperature;
        const char* chip;
    };
    // The low byte as a signed number; 0xFF is no reading.
    const Case cases[] = {{45, "<number 45>"}, {255, "Unavailable"}, {-10, "<number -10>"}, {-1, "Unavailable"}};
    for (const Case& c : cases) {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        s["controllers"][0]["temperatureC"] = c.temperature;
        start(s);
        json::Object h;
        ASSERT_EQ(dm()->getShowHwConfig(h), 0);
        // The temperature in the message identifies the row, since this loop has no trace.
        EXPECT_EQ(text(h, "Chip temperature(C)"), c.chip) << c.temperature;
        stop();
    }

    startFixture("caps-none");
    json::Object none;
    ASSERT_EQ(dm()->getShowHwConfig(none), 0);
    // With nothing supplied the presence keys turn to "Absent", but the sizes keep their keys and
    // show 0.
    EXPECT_EQ(text(none, "NVRAM"), "Absent");
    EXPECT_EQ(text(none, "NVRAM Size(KiB)"), "<number 0>");
    EXPECT_EQ(text(none, "DDR Memory Size(MiB)"), "<number 0>");
    EXPECT_EQ(text(none, "DDR Width"), "Unknown");
    // A missing sensor drops the key, whereas a sensor without a reading keeps it with
    // "Unavailable", as in the table above.
    EXPECT_EQ(text(none, "Chip temperature(C)"), "<absent>");
    // The board sensor bit of the value copy alone shows the board reading.
    EXPECT_EQ(text(none, "Board temperature(C)"), "<number 39>");
}

TEST_F(CapabilityTables, MaximumConfiguration)
{
    startFixture("caps-none");
    json::Object none;
    ASSERT_EQ(dm()->getShowMaxConfig(none), 0);
    // A single key remains when no limit is supplied, and its value is 0. The comparison of the
    // whole list also rules out any other key.
    EXPECT_EQ(members(none), (std::vector<std::pair<std::string, std::string>>{
                                 {"Max VD's per Array in configuration", "<number 0>"}}));
    stop();
    // Host-drive limits summed without wrapping at 65535.
    startWithProfile({{"maxHostPDs", 65535}, {"maxAdvHostPDs", 65535}, {"maxPDPerArray", 0}});
    json::Object o;
    ASSERT_EQ(dm()->getShowMaxConfig(o), 0);
    // 65535 + 65535 = 131070; a sum held in 16 bits would show 65534.
    EXPECT_EQ(text(o, "Max JBODs"), "<number 131070>");
    // A limit supplied as 0 still has its key. What hides a key is that its field was not
    // supplied, as with the dedicated hot spare limit two lines down.
    EXPECT_EQ(text(o, "Max PD Per Array"), "<number 0>");
    EXPECT_EQ(text(o, "Max Number of VDs"), "<number 240>");
    EXPECT_EQ(text(o, "Max Arrays Per DedicatedHSPs"), "<absent>");
    const auto m = members(o);
    // The first key and the one at index 11 pin the order in which the limits are written.
    EXPECT_EQ(m.front().first, "Max Number of VDs");
    EXPECT_EQ(m[11].first, "Max JBODs");
}

TEST_F(CapabilityTables, CapabilitiesSection)
{
    startFixture("default");
    json::Object o;
    ASSERT_EQ(dm()->getShowCapabilities(o), 0);
    EXPECT_EQ(text(o, "Supported Drive Interfaces"), "SAS, SATA, NVMe");
    // The levels are listed in a fixed order with ", " between them, so the check covers the order
    // as well.
    EXPECT_EQ(text(o, "Supported RAID Levels"), "RAID0, RAID00, RAID1, RAID5, RAID6, RAID10, RAID50, RAID60");
    EXPECT_EQ(text(o, "Mix of SSD/HDD in VD"), "Not Allowed");
    EXPECT_EQ(text(o, "Supported Drive Media Types"), "HDD, SSD");
    stop();
    // Switches off one item of each list and turns on the drive mix. RAID 10 is the odd one: its
    // own bit is cleared while the RLQ0 bit of level 1E is set.
    startWithProfile({{"ctrlSupportsSAS", 0}, {"raidLevel_10", 0}, {"raidLevel_1E_RLQ0", 1}, {"ctrlSupportsHDD", 0},
                      {"allowSSDHDDMixInLD", 1}});
    json::Object p;
    ASSERT_EQ(dm()->getShowCapabilities(p), 0);
    EXPECT_EQ(text(p, "Supported Drive Interfaces"), "SATA, NVMe");
    // The name is still listed although raidLevel_10 is 0, so the other bit alone is enough to
    // show it. Only a part of the text is compared because the remaining levels do not matter
    // here.
    EXPECT_NE(text(p, "Supported RAID Levels").find("RAID10"), std::string::npos);
    EXPECT_EQ(text(p, "Mix of SSD/HDD in VD"), "Allowed");
    EXPECT_EQ(text(p, "Supported Drive Media Types"), "SSD");
    stop();
    startFixture("caps-none");
    json::Object n;
    ASSERT_EQ(dm()->getShowCapabilities(n), 0);
    // An empty interface or level list is spelt out as "None", while the media types further down
    // stay an empty text.
    EXPECT_EQ(text(n, "Supported Drive Interfaces"), "None");
    EXPECT_EQ(text(n, "Supported RAID Levels"), "None");
    EXPECT_EQ(countOf(n, "Not Allowed"), 6);
    // The value copy names media types; none is supplied.
    EXPECT_EQ(text(n, "Supported Drive Media Types"), "");
}

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

class PropertySection : public CtrlDmTest {
protected:
    // The properties section of single-raid with `current` in the model's
    // properties and only the fields of `populated` supplied.
    Members propertiesWith(const qvsim::Json& current, const qvsim::Json& populated)
    {
        // A fresh copy of the fixture on each call, so changes from an earlier row cannot leak
        // into this one.
        qvsim::Json s;
        EXPECT_TRUE(qvsim::buildFixture("single-raid", &s));
        for (auto it = current.begin(); it != current.end(); ++it)
            s["controllers"][0]["properties"][it.key()] = it.value();
        // Replaces the whole set of supplied fields, so that what the fixture supplied itself does
        // not add keys to the result.
        s["controllers"][0]["propertiesPopulated"] = populated;
        // Has to follow the assignment above, which would otherwise wipe the flag out.
        s["controllers"][0]["propertiesPopulated"]["reportOnlyListed"] = true;
        start(s);
        json::Object o;
        EXPECT_EQ(dm()->getShowProperties(o), 0);
        stop();
        return members(o);
    }
};

} // namespace

TEST_F(PropertySection, DefaultControllerAndNothingSupplied)
{
    startFixture("single-raid");
    json::Object o;
    ASSERT_EQ(dm()->getShowProperties(o), 0);
    const Members m = members(o);
    // ASSERT, since the lines below index the list as far as 67 and must not run on a shorter one.
    ASSERT_EQ(m.size(), 72u);
    EXPECT_EQ(m.front(), (std::pair<std::string, std::string>{"Rebuild Rate(%)", "<number 30>"}));
    // The text carries the raw code first and its meaning in brackets, so an unknown code stays
    // readable, as "7 (Unknown)" in the decoder table.
    EXPECT_EQ(m[5], (std::pair<std::string, std::string>{"Drive Coercion Mode", "0 (32 MiB)"}));
    EXPECT_EQ(m[8].first, "Data Loss Warning");
    EXPECT_EQ(m[13].first, "Maintain Drive Fail History - JBOD");
    EXPECT_EQ(m[24].first, "SpinDown HotSpare");
    EXPECT_EQ(m[32].first, "SMART/Temperature PollInterval-For External PDs only(second(s))");
    EXPECT_EQ(m[43], (std::pair<std::string, std::string>{"Name", "QRX-R16 Array"}));
    EXPECT_EQ(m[44], (std::pair<std::string, std::string>{"Cache Offload Encryption Type", "256-bit"}));
    EXPECT_EQ(m[46].first, "SmartPoll - JBOD PDs");
    EXPECT_EQ(m[49].first, "PD Temperature Poll - JBOD");
    EXPECT_EQ(m[53], (std::pair<std::string, std::string>{"Device Reporting Order",
                                                          "Logical drives are reported after JBOD devices"}));
    EXPECT_EQ(m[54], (std::pair<std::string, std::string>{"First Reporting Device Persistent Id", "None"}));
    EXPECT_EQ(m[58].first, "Spindown direct attached SAS HDD at shutdown");
    EXPECT_EQ(m[67].first, "Spindown Switch attached NVME SSD at shutdown");
    EXPECT_EQ(m.back(), (std::pair<std::string, std::string>{"Capture start-of-day PL logs", "No"}));
    stop();

    // Nothing supplied: no key at all, "Name" included.
    startFixture("caps-none");
    json::Object none;
    // Succeeds with an empty object; the failed loads further down leave the object empty too, so
    // only the status tells the two apart.
    EXPECT_EQ(dm()->getShowProperties(none), 0);
    EXPECT_TRUE(none.Empty());
}

TEST_F(PropertySection, Decoders)
{
    // The model holds the value and, separately, whether the firmware supplies it. Keeping the two
    // apart lets a row test a value of 0 that is supplied as well as a value that is set but not
    // supplied.
    struct Case {
        const char* name;
        qvsim::Json current;
        // true for a simple field, or a bit mask where one field feeds several keys.
        qvsim::Json populated;
        // The whole section is compared, so a row also proves that no other key shows up.
        Members expect;
    };
    // 26 letters and 6 digits fill the 32 bytes exactly; the name must come back without losing
    // its last character.
    const std::string name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // The masks decide which part of a shared field is shown. Degraded media 0x33 with mask 0x01
    // gives only the detection key, and 0x20 with mask 0x30 only the threshold key. In the
    // shutdown row 0x0041 has two bits set, but mask 0x0040 supplies one, so one key appears. The
    // online reset key is the inverse of its field: disable true reads "No".
    const Case cases[] = {
        {"coercion 1", {{"coercionMode", 1}}, {{"coercionMode", true}}, {{"Drive Coercion Mode", "1 (128 MiB)"}}},
        {"coercion 7", {{"coercionMode", 7}}, {{"coercionMode", true}}, {{"Drive Coercion Mode", "7 (Unknown)"}}},
        {"reset disabled", {{"disableAllOnlineCtrlReset", true}}, {{"disableAllOnlineCtrlReset", true}},
         {{"All Online Controller Reset", "No"}}},
        {"reset enabled", {{"disableAllOnlineCtrlReset", false}}, {{"disableAllOnlineCtrlReset", true}},
         {{"All Online Controller Reset", "Yes"}}},
        // The gate is the populated copy, never the value.
        {"rate 0", {{"rebuildRate", 0}}, {{"rebuildRate", true}}, {{"Rebuild Rate(%)", "<number 0>"}}},
        {"supplied bit clear", {{"enableAutoRebuild", false}}, {{"enableAutoRebuild", true}}, {{"Auto Rebuild", "No"}}},
        {"no device", {{"firstDevicePersistentId", 0xFFFF}}, {{"firstDevicePersistentId", true}},
         {{"First Reporting Device Persistent Id", "None"}}},
        {"device 5", {{"firstDevicePersistentId", 5}}, {{"firstDevicePersistentId", true}},
         {{"First Reporting Device Persistent Id", "<number 5>"}}},
        {"EID 30", {{"EIDRetentionInSec.i2cTransport", 30}}, {{"EIDRetentionInSec.i2cTransport", true}},
         {{"EID retention with i2c transport", "EID retention upon a MPI soft reset for 30 seconds"}}},
        {"EID always", {{"EIDRetentionInSec.pcieTransport", 255}}, {{"EIDRetentionInSec.pcieTransport", true}},
         {{"EID retention with pcie transport", "Always retain EID across MPI soft reset"}}},
        {"EID none", {{"EIDRetentionInSec.i2cTransport", 0}}, {{"EIDRetentionInSec.i2cTransport", true}},
         {{"EID retention with i2c transport", "No EID Retention across MPI soft reset"}}},
        {"detection bits only", {{"pdDegradedMedia", 0x33}}, {{"pdDegradedMedia", 0x01}},
         {{"Drive Detection Type", "Enabled, Use NVDATA value"}}},
        {"threshold bits only", {{"pdDegradedMedia", 0x20}}, {{"pdDegradedMedia", 0x30}},
         {{"Drive Error Threshold", "Every 15 minutes"}}},
        {"boot mode 2", {{"bootMode", 2}}, {{"bootMode", true}}, {{"Boot Mode", "Unknown"}}},
        // The record's codes: 2 is AES-XTS-256, 1 none.
        {"encryption 2", {{"cacheOffloadEncryptionType", 2}}, {{"cacheOffloadEncryptionType", true}},
         {{"Cache Offload Encryption Type", "256-bit"}}},
        {"encryption 1", {{"cacheOffloadEncryptionType", 1}}, {{"cacheOffloadEncryptionType", true}},
         {{"Cache Offload Encryption Type", "None"}}},
        {"rebuild mode 0", {{"rebuildOperatingMode", 0}}, {{"rebuildOperatingMode", true}},
         {{"Rebuild Operating Mode Priority", "-"}}},
        {"ref clock 4", {{"pcieRefClkOverride", 4}}, {{"pcieRefClkOverride", true}}, {{"PCIe Reference Clock", "-"}}},
        {"PERST 3", {{"pciePERSTOverride", 3}}, {{"pciePERSTOverride", true}},
         {{"PERST", "Deasserted upon Backplane Failure."}}},
        {"SES VPD clear", {{"SESVPDAssociationTypeInMultiPathCfg", false}},
         {{"SESVPDAssociationTypeInMultiPathCfg", true}}, {{"SES VPD Association", "TargetPort"}}},
        {"reporting order set", {{"deviceReportingOrder", true}}, {{"deviceReportingOrder", true}},
         {{"Device Reporting Order", "Logical drives are reported prior to JBOD devices."}}},
        {"shutdown SAS HDD", {{"enableSpinDownConfiguredAtShutdown", 0x0041}},
         {{"enableSpinDownConfiguredAtShutdown", 0x0040}},
         {{"Spindown direct attached SAS HDD at shutdown", "On"}}},
        {"name not supplied", {{"name", "Kept"}}, {{"name", false}}, {}},
        {"name of 32 bytes", {{"name", name32}}, {{"name", true}}, {{"Name", name32}}},
        // A byte outside printable ASCII (here the two bytes of U+00E9) shows as a blank.
        {"name bytes", {{"name", "Qv\xC3\xA9x"}}, {{"name", true}}, {{"Name", "Qv  x"}}},
        {"two words", {{"enableSMartPollAdvHostPds", true}, {"enableTempPollAdvHostPds", false}},
         {{"enableSMartPollAdvHostPds", true}, {"enableTempPollAdvHostPds", true}},
         {{"SmartPoll - JBOD PDs", "Yes"}, {"PD Temperature Poll - JBOD", "No"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call starts and stops its own simulated controller, so rows can be added or moved
        // freely.
        EXPECT_EQ(propertiesWith(c.current, c.populated), c.expect);
    }
}

TEST_F(PropertySection, FailedLoads)
{
    // The information load fails first: its status, nothing written, the
    // properties never asked for.
    startFixture("single-raid", {firmwareFault(ZR8_OPC_CTRL_INFO, 4)});
    json::Object o;
    EXPECT_NE(dm()->getShowProperties(o), 0);
    EXPECT_TRUE(o.Empty());
    // The count proves the order of the two loads, which the returned status alone would not show.
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_PROPS), 0);
    stop();
    // Here the information load succeeds and the second load fails, and the object must still be
    // empty: keys may be written only once both records are in.
    startFixture("single-raid", {firmwareFault(ZR8_OPC_CTRL_PROPS, 4)});
    json::Object p;
    EXPECT_NE(dm()->getShowProperties(p), 0);
    EXPECT_TRUE(p.Empty());
}

// Runs without a fixture because the function is static and needs neither a controller nor the
// simulator.
TEST(CtrlPolicyObject, PolicyThenCurrent)
{
    json::Object o;
    char policy[] = "Rebuild Rate", current[] = "30";
    CtrlDataManager::formatPolicyObject(policy, current, o);
    // "Policy" has to come first; the list comparison would fail if the two members were swapped.
    EXPECT_EQ(members(o), (Members{{"Policy", "Rebuild Rate"}, {"Current", "30"}}));
}
