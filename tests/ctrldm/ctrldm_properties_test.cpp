// The controller property transaction and accessors against the simulator:
// one write carrying every change, nothing without a change, the accepted
// values back after a refused write, bit and field semantics, the exclusive
// security switches, all copybacks, the name and the spin-down mask.
#include "ctrldm_support.h"

using namespace ctrldm;

namespace {

constexpr U32 kSetProps = ZR8_OPC_CTRL_SET_PROPS;

class Properties : public CtrlDmTest {
protected:
    // The single-raid system, its controller's modifiable list replaced.
    void startWithModifiable(const qvsim::Json& modifiable)
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        s["controllers"][0]["propertiesModifiable"] = modifiable;
        start(s);
    }
    U32 set1(CtrlDataManager* m) { return m->m_zrCtrlProperties_->OnOffProperties.OnOffPropertiesSet.Set1; }
};

TEST_F(Properties, ThreeSettersOneWriteThenNothing)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);  // never loaded, nothing changed
    U8 rebuild = 40, cc = 55;
    U16 leak = 700;
    ASSERT_EQ(m->setRebuildRate(&rebuild), 0);
    ASSERT_EQ(m->setCCRate(&cc), 0);
    ASSERT_EQ(m->setECCBucketLeakRate(&leak), 0);
    EXPECT_EQ(sentCount(kSetProps), 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    ASSERT_EQ(sentCount(kSetProps), 1);
    ASSERT_FALSE(sentOf(MPI3_FUNCTION_MGMT_PASSTHROUGH).empty());
    for (const SentRequest& r : sent_)
        if (r.opcode == kSetProps) {
            ASSERT_GE(r.lengths.size(), 2u);
            EXPECT_EQ(r.lengths[1], 144u);  // packet buffer 2
        }

    // The getters answer the committed values; the simulator holds them.
    U8 v = 0;
    bool pop = false, mod = false;
    EXPECT_EQ(m->getRebuildRate(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 40);
    const qvsim::Json props = controllerModel()["properties"];
    EXPECT_EQ(props["rebuildRate"], 40);
    EXPECT_EQ(props["ccRate"], 55);
    ZR8_CTRL_PROPERTIES cur, cpop, cmod;
    ASSERT_EQ(m->getCtrlProp(&cur, &cpop, &cmod), 0);
    EXPECT_EQ(cur.eccBucketLeakRate, 700);
}

TEST_F(Properties, RefusedWriteKeepsTheAcceptedValues)
{
    startFixture("single-raid", {firmwareFault(kSetProps, 4)});
    CtrlDataManager* m = dm();
    U8 rebuild = 40;
    ASSERT_EQ(m->setRebuildRate(&rebuild), 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 4);
    U8 v = 0;
    bool pop = false, mod = false;
    EXPECT_EQ(m->getRebuildRate(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 30);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);  // not retried
    EXPECT_EQ(sentCount(kSetProps), 1);
    EXPECT_EQ(controllerModel()["properties"]["rebuildRate"], 30);

    // A later change is sent with the accepted values around it.
    rebuild = 45;
    ASSERT_EQ(m->setRebuildRate(&rebuild), 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(controllerModel()["properties"]["rebuildRate"], 45);
}

TEST_F(Properties, SettersStoreTheLowBitsOfTheirField)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    U8 two = 2, seven = 7, one = 1;
    U32 big = 70000;
    ASSERT_EQ(m->setAutoRebuildState(&two), 0);  // only bit 0 counts
    ASSERT_EQ(m->setPDDgdErrorThreshold(&one), 0);
    ASSERT_EQ(m->setPDDgdDetectionType(&seven), 0);
    ASSERT_EQ(m->setFirstDevicePersistentId(&big), 0);
    U8 v = 9;
    U32 w = 9;
    U16 h = 0;
    bool pop = false, mod = false;
    EXPECT_EQ(m->getAutoRebuildState(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(pop);
    EXPECT_EQ(m->getPDDgdDetectionType(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(m->getPDDgdErrorThreshold(&v, &pop, &mod), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(m->m_zrCtrlProperties_->pdDegradedMedia.pdDegradedMediaProperties, 0x13);
    EXPECT_EQ(m->getFirstDevicePersistentId(&h, &pop, &mod), 0);
    EXPECT_EQ(h, 70000 & 0xFFFF);
    EXPECT_EQ(m->getCopyBackState(&w, &pop, &mod), 0);
    EXPECT_EQ(w, 1u);  // the model's copyback is on, and untouched
}

TEST_F(Properties, SecuritySwitchesExcludeEachOther)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    U8 on = 1, off = 0, two = 2;
    const U32 lockAdv = 1u << 28, hostSec = 1u << 29;
    const U32 lockUncfg = 1u << 2;

    ASSERT_EQ(m->setLockmerOnAdvHostPD(&on), 0);
    ASSERT_EQ(m->setHostSecurityOnAdvHostPD(&on), 0);
    EXPECT_EQ(set1(m) & (lockAdv | hostSec), hostSec);
    bool enabled = false;
    U8 populated = 0;
    EXPECT_EQ(m->isHostSecurityOnAdvHostPDEnabled(&enabled, &populated), 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(populated, 1);

    // 2 has bit 0 clear: the switch goes off and the other stays.
    ASSERT_EQ(m->setLockmerOnAdvHostPD(&two), 0);
    EXPECT_EQ(set1(m) & (lockAdv | hostSec), hostSec);
    ASSERT_EQ(m->setLockmerOnAdvHostPD(&on), 0);
    EXPECT_EQ(set1(m) & (lockAdv | hostSec), lockAdv);
    ASSERT_EQ(m->setLockmerOnAdvHostPD(&off), 0);
    EXPECT_EQ(set1(m) & (lockAdv | hostSec), 0u);

    ASSERT_EQ(m->setHostSecurityOnAdvHostPD(&on), 0);
    ASSERT_EQ(m->setLockmerOnUnconfiguredPD(&on), 0);
    EXPECT_EQ(set1(m) & hostSec, 0u);
    EXPECT_EQ(m->m_zrCtrlProperties_->OnOffProperties.OnOffPropertiesSet.Set2 & lockUncfg, lockUncfg);
}

TEST_F(Properties, AllCopybackChangesWhatTheFirmwareAllows)
{
    startWithModifiable({{"enableCopyBack", false}, {"enableCopyBackOnSSDSMARTer", false}});
    CtrlDataManager* m = dm();
    U32 enable = 0;
    U8 copyback = 7, hdd = 7, ssd = 7;
    ASSERT_EQ(m->setAllCopyback(&enable, &copyback, &hdd, &ssd), 0);
    EXPECT_EQ(copyback, 7);
    EXPECT_EQ(hdd, 1);
    EXPECT_EQ(ssd, 7);
    const U32 bits = set1(m) & (7u << 6);
    EXPECT_EQ(bits, (1u << 6) | (1u << 8));  // copyback and SSD copyback kept on, HDD off
    enable = 2;
    ASSERT_EQ(m->setAllCopyback(&enable, &copyback, &hdd, &ssd), 0);
    EXPECT_EQ(set1(m) & (7u << 6), 7u << 6);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(sentCount(kSetProps), 1);
}

TEST_F(Properties, AllCopybackWithNothingModifiableStillCommits)
{
    startWithModifiable(
        {{"enableCopyBack", false}, {"enableCopyBackOnHDDSMARTer", false}, {"enableCopyBackOnSSDSMARTer", false}});
    CtrlDataManager* m = dm();
    ASSERT_EQ(m->getZrCtrlProp(), 0);
    const U32 before = set1(m);
    U32 enable = 0;
    U8 copyback = 0, hdd = 0, ssd = 0;
    ASSERT_EQ(m->setAllCopyback(&enable, &copyback, &hdd, &ssd), 0);
    EXPECT_EQ(set1(m), before);
    EXPECT_EQ(copyback + hdd + ssd, 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(sentCount(kSetProps), 1);
}

TEST_F(Properties, NameIsBoundedAndPrintable)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    ASSERT_EQ(m->setName("Lab\x01" "Ctrl"), 0);
    char name[40] = {};
    bool pop = false, mod = false;
    EXPECT_EQ(m->getName(name, &pop, &mod), 0);
    EXPECT_STREQ(name, "Lab Ctrl");
    EXPECT_TRUE(pop);
    EXPECT_TRUE(mod);
    EXPECT_EQ(m->setName(std::string(31, 'n').c_str()), 0);
    EXPECT_EQ(m->setName(std::string(32, 'n').c_str()), -1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->m_zrCtrlProperties_->name), 31), std::string(31, 'n'));
    EXPECT_EQ(m->m_zrCtrlProperties_->name[31], 0);

    // Not reported: the caller's buffer stays as it was.
    m->m_zrPopualtedCtrlProperties_->name[0] = 0;
    char untouched[40] = {};
    EXPECT_EQ(m->getName(untouched, &pop, &mod), 0);
    EXPECT_STREQ(untouched, "");
    EXPECT_FALSE(pop);
}

TEST_F(Properties, SpinDownMaskAndEndpointRetention)
{
    startWithModifiable({{"enableSpinDownConfiguredAtShutdown", 0x40}, {"EIDRetentionInSec.pcieTransport", false}});
    CtrlDataManager* m = dm();
    U16 cur = 1, pop = 0, mod = 0;
    ASSERT_EQ(m->getEnableSpinDownConfiguredAtShutdown(&cur, &pop, &mod), 0);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(pop, 0xFFFF);
    EXPECT_EQ(mod, 0x40);
    EXPECT_TRUE(CtrlDataManager::isControllerPropertyNonModifiable(false, 0x40, false, 0x80, mod));
    ASSERT_EQ(m->setEnableSpinDownConfiguredAtShutdown(0x40), 0);
    ASSERT_EQ(m->setEIDRetentionInSec(5, 6), 0);
    ASSERT_EQ(m->endCtrlPropUpdate(), 0);
    ZR8_CTRL_PROPERTIES c, p, md;
    ASSERT_EQ(m->getCtrlProp(&c, &p, &md), 0);
    EXPECT_EQ(c.enableSpinDownConfiguredAtShutdown, 0x40);
    U8 i2c = 0, pcie = 0, i2cMod = 0, pcieMod = 9, i2cPop = 0, pciePop = 0;
    ASSERT_EQ(m->getEIDRetentionInSec(&i2c, &pcie, &i2cMod, &pcieMod, &i2cPop, &pciePop), 0);
    EXPECT_EQ(i2c, 5);
    EXPECT_EQ(pcie, 6);
    EXPECT_EQ(i2cMod, 0xFF);
    EXPECT_EQ(pcieMod, 0);
    EXPECT_EQ(pciePop, 0xFF);
}

TEST(PropertyRules, SpinDownChangeTouchesALockedBit)
{
    struct Case {
        bool direct;
        U16 directBit;
        bool nonDirect;
        U16 nonDirectBit;
        U16 modifiable;
        bool locked;
    };
    const Case cases[] = {
        {true, 0x40, false, 0x80, 0x40, false},   // direct SAS HDD named and modifiable
        {false, 0x40, false, 0x80, 0x40, true},   // both change, the expander bit is locked
        {false, 0x40, false, 0x80, 0xC0, false},
        {false, 0x40, true, 0x80, 0x40, true},    // expander-attached named, locked
        {true, 0x40, true, 0x80, 0x40, true},     // both named, one locked
        {true, 0x10, false, 0x20, 0x20, true},    // direct NVMe locked
        {false, 0x1, true, 0x2, 0x2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtrlDataManager::isControllerPropertyNonModifiable(c.direct, c.directBit, c.nonDirect, c.nonDirectBit,
                                                                     c.modifiable),
                  c.locked)
            << c.direct << " " << c.directBit << " " << c.nonDirect << " " << c.nonDirectBit << " " << c.modifiable;
}

} // namespace

namespace {

TEST_F(Properties, EnergyPackCommitOnlyWhenChanged)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    const U32 setEPack = ZR8_OPC_EPACK_SET_PROPS;
    EXPECT_EQ(m->endEPackPropUpdate(), 0);
    m->m_ePackPropertiesChanged = true;
    EXPECT_EQ(m->endEPackPropUpdate(), -1);  // no record cached
    EXPECT_FALSE(m->m_ePackPropertiesChanged);
    m->ePackProperties.create();
    m->m_ePackPropertiesChanged = true;
    m->setEPackProperties();
    EXPECT_EQ(m->setEPackProperties(), 0);
    EXPECT_EQ(sentCount(setEPack), 1);
}

} // namespace
