// Default policies, receptacles, compatibility, boot devices and the
// comparison with the factory defaults. The property tests fill the cached
// copies directly (the manager then reads nothing); the others run against
// the simulator.
#include "settings_fixture.h"

using namespace settings;

namespace {

class PropertyDefaults : public SettingsTest {
protected:
    // Cached copies: every field reported, current equal to default.
    CtrlDataManager* withCopies()
    {
        CtrlDataManager* m = start();
        cur = m->m_zrCtrlProperties_.create();
        pop = m->m_zrPopualtedCtrlProperties_.create();
        m->m_zrModifiableCtrlProperties_.create();
        def = m->m_zrFactoryDefaultProperties_.create();
        std::memset(reinterpret_cast<U8*>(pop) + 8, 0xFF, sizeof *pop - 8);
        return m;
    }
    ZR8_CTRL_PROPERTIES* cur = nullptr;
    ZR8_CTRL_PROPERTIES* pop = nullptr;
    ZR8_CTRL_PROPERTIES* def = nullptr;
};

TEST_F(PropertyDefaults, DefaultPoliciesPerDriveKind)
{
    CtrlDataManager* m = withCopies();
    struct Case {
        U8 cachePolicy, write, read;
    };
    for (const Case& c : {Case{3, 3, 2}, Case{1, 0, 2}, Case{2, 1, 2}, Case{5, 0, 0}, Case{4, 1, 0}}) {
        cur->ldDefaultSSD.cachePolicy = c.cachePolicy;
        U8 w = 9, r = 9;
        ASSERT_EQ(m->getDefaultWriteCachePol(1, w), 0);
        ASSERT_EQ(m->getDefaultReadCachePol(1, r), 0);
        EXPECT_EQ(w, c.write) << int(c.cachePolicy);
        EXPECT_EQ(r, c.read) << int(c.cachePolicy);
    }
    U8 w = 9, strip = 9;
    EXPECT_EQ(m->getDefaultWriteCachePol(7, w), 0);
    EXPECT_EQ(w, 1) << "another kind: the translation of no policy";
    EXPECT_EQ(m->getDefaultStripSize(7, strip), 0);
    EXPECT_EQ(strip, 9);
    cur->ldDefaultNVMe.stripSize = 9;
    EXPECT_EQ(m->getDefaultStripSize(2, strip), 0);
    EXPECT_EQ(strip, 9);
    pop->ldDefaultSSD.stripSize = 0;
    strip = 42;
    EXPECT_EQ(m->getDefaultStripSize(1, strip), -1) << "not reported";
    EXPECT_EQ(strip, 42);
    pop->ldDefaultHDD.cachePolicy = 0;
    cur->ldDefaultHDD.cachePolicy = 3;
    EXPECT_EQ(m->getDefaultWriteCachePol(0, w), -1);
    EXPECT_EQ(w, 1) << "written also when not reported";
}

TEST_F(PropertyDefaults, OnlyWhatDiffersFromTheDefaultsIsListed)
{
    CtrlDataManager* m = withCopies();
    json::Object out;
    ASSERT_EQ(m->compDefaultCtrlProps(out), 0);
    EXPECT_TRUE(out.Empty()) << "all equal: nothing";

    cur->OnOffProperties.flags.setEnableCopyBack(1);
    ASSERT_EQ(m->compDefaultCtrlProps(out), 0);
    ASSERT_EQ(out.Size(), 1u);
    ASSERT_EQ(rowsOf(out, "Controller properties"), 1u);
    json::Object& r = rowOf(out, "Controller properties", 0);
    EXPECT_EQ(text(r, "Ctrl Prop"), "Replace Drive");
    EXPECT_EQ(text(r, "Current Value"), "Yes");
    EXPECT_EQ(text(r, "Default Value"), "No");

    cur->OnOffProperties.flags.setEnableCopyBack(0);
    cur->OnOffProperties.flags.setDisableAllOnlineCtrlReset(1);
    cur->firstDevicePersistentId = 4;
    def->firstDevicePersistentId = 0xFFFF;
    cur->eccBucketLeakRate = 120;
    def->eccBucketLeakRate = 60;
    cur->cacheOffloadEncryptionType = 1;
    def->cacheOffloadEncryptionType = 2;
    cur->coercionMode = 3;
    cur->OnOffProperties.flags.setBaseEnclLevel(1);
    std::memcpy(cur->name, "ContosoArrayController-0123456789", 32);
    cur->name[5] = 0x07;
    pop->smartPollIntervalExternal = 0;
    cur->smartPollIntervalExternal = 9;
    json::Object out2;
    ASSERT_EQ(m->compDefaultCtrlProps(out2), 0);
    struct Row {
        const char *prop, *current, *dflt;
    };
    const Row rows[] = {
        {"Drive Coercion Mode", "", "32 MiB"},
        {"ECC Bucket Leak Rate (minute(s))", "120", "60"},
        {"All Online Controller Reset", "No", "Yes"},
        {"Base Enclosure Level", "Enclosure level enumeration start with One",
         "Enclosure level enumeration starts with Zero"},
        {"Name", "Conto oArrayController-012345678", ""},
        {"Cache Offload Encryption Type", "None", "256-bit"},
        {"First Reporting Device Persistent Id", "4", "None"},
    };
    ASSERT_EQ(rowsOf(out2, "Controller properties"), sizeof rows / sizeof rows[0]) << "unreported fields never listed";
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        json::Object& o = rowOf(out2, "Controller properties", i);
        EXPECT_EQ(text(o, "Ctrl Prop"), rows[i].prop);
        EXPECT_EQ(text(o, "Current Value"), rows[i].current) << rows[i].prop;
        EXPECT_EQ(text(o, "Default Value"), rows[i].dflt) << rows[i].prop;
    }
}

TEST_F(PropertyDefaults, PolicyTablesPerDriveKind)
{
    CtrlDataManager* m = withCopies();
    cur->ldDefaultSSD.stripSize = 7;
    def->ldDefaultSSD.stripSize = 9;
    cur->ldDefaultSSD.diskCachePolicy = 0;
    def->ldDefaultSSD.diskCachePolicy = 2;
    cur->ldDefaultHDD.cachePolicy = 4;  // only the read-ahead bit differs
    cur->ldDefaultNVMe.cacheBypassIOSize = 64;
    cur->pdDegradedMedia.pdDegradedMediaOptions.setErrorThreshold(2);
    json::Object out;
    ASSERT_EQ(m->compDefaultCtrlProps(out), 0);
    ASSERT_EQ(rowsOf(out, "HDD Policies"), 2u);
    EXPECT_EQ(text(rowOf(out, "HDD Policies", 0), "Ctrl Prop"), "Write Cache Policy");
    EXPECT_EQ(text(rowOf(out, "HDD Policies", 0), "Current Value"), "WriteThrough");
    EXPECT_EQ(text(rowOf(out, "HDD Policies", 0), "Default Value"), "WriteThrough");
    EXPECT_EQ(text(rowOf(out, "HDD Policies", 1), "Current Value"), "Read Ahead");
    ASSERT_EQ(rowsOf(out, "SSD Policies"), 2u);
    EXPECT_EQ(text(rowOf(out, "SSD Policies", 0), "Current Value"), "65 KB") << "64 KiB in decimal units";
    EXPECT_EQ(text(rowOf(out, "SSD Policies", 0), "Default Value"), "262 KB");
    EXPECT_EQ(text(rowOf(out, "SSD Policies", 1), "Current Value"), "Disk's Default");
    EXPECT_EQ(text(rowOf(out, "SSD Policies", 1), "Default Value"), "Disabled");
    ASSERT_EQ(rowsOf(out, "NVMe Policies"), 1u);
    EXPECT_EQ(text(rowOf(out, "NVMe Policies", 0), "Current Value"), "64");
    EXPECT_EQ(text(rowOf(out, "NVMe Policies", 0), "Default Value"), "0");
    ASSERT_EQ(rowsOf(out, "Drive Failure event options"), 1u);
    EXPECT_EQ(text(rowOf(out, "Drive Failure event options", 0), "Current Value"), "Every 15 minutes");
}

class Identity : public SettingsTest {};

TEST_F(Identity, ReceptaclesSharingAnIndexGiveTheLastOneWhole)
{
    c0()["receptacles"] = Json::array({{{"index", 1}, {"name", "Port-A"}, {"location", 1}, {"connectorType", 3}},
                                       {{"index", 1}, {"name", std::string("Po\x01rt-B")}, {"location", 2},
                                        {"connectorType", 4}, {"connectorId", 7}}});
    CtrlDataManager* m = start();
    bool found = false;
    char name[17] = {};
    U8 loc = 0, type = 0, id = 0;
    ASSERT_EQ(m->getReceptacleInfo(1, &found, name, &loc, &type, &id), 0);
    EXPECT_TRUE(found);
    EXPECT_STREQ(name, "Po rt-B") << "one name, printable";
    EXPECT_EQ(loc, 2);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(id, 7);
    found = false;
    ASSERT_EQ(m->getReceptacleInfo(5, &found, name, &loc, &type, &id), 0);
    EXPECT_FALSE(found);
    U64 sas = 0;
    ASSERT_EQ(m->getCtrlSASAddress(&sas), 0);
    EXPECT_EQ(sas, std::strtoull(c0()["identity"]["sasAddress"].get<std::string>().c_str(), nullptr, 16));
}

TEST_F(Identity, CompatibilityStopsAtTheFirstProblem)
{
    c0()["compatibility"] = {{"errors", Json::array({33})}, {"timeout520Warning", false}};
    CtrlDataManager* m = start();
    bool list = false, err = true, warn = false;
    ASSERT_EQ(m->isFWCompatible(&list, &err, &warn), 0);
    EXPECT_TRUE(list);
    EXPECT_FALSE(err) << "bit 33 lies in the second word";
    EXPECT_TRUE(warn) << "not asked";
    EXPECT_EQ(sent(0x00010000, "02"), 0);
}

TEST_F(Identity, AnObjectNotExposedToTheHostMayBeTheBootDevice)
{
    CtrlDataManager* m = start();
    U8 exposed = 9;
    EXPECT_EQ(m->isOSDriveOrLD(7, &exposed, 2), 1) << "no virtual drive 7";
    EXPECT_EQ(exposed, 2);
    exposed = 9;
    EXPECT_EQ(m->isOSDriveOrLD(6, &exposed, 3), 1) << "an unconfigured drive is not exposed";
    EXPECT_EQ(exposed, 2);
    // An exposed virtual drive without a boot image: the boot-device list
    // decides, and it names no boot device.
    exposed = 9;
    EXPECT_EQ(m->isOSDriveOrLD(1, &exposed, 2), 0);
    EXPECT_EQ(exposed, 0);
}

} // namespace
