// Expander memory access and chip identification against fixture
// "expanders": access sizes and the commands sent, the family decision,
// region sizes with boot flash ECC.
#include <set>

#include "datamgr/expander_support.h"
#include "libmods/DataManager/Enclosure/ExpanderTables.h"
#include "wire/ExpanderRegisters.h"

using namespace exptest;

namespace {

// Checks the low-level side of the expander code: memory reads and writes with their exact command
// bytes, the choice of the chip family, region sizes, SMP access by port, the name tables and the
// register address rules. The fixture tests start the simulated expanders and look at results and
// sent commands. The last two tests need no simulator, as they call static tables and address
// functions directly. The dumps build on these functions, so a wrong address or table row here
// would show up there as wrong text.
TEST_F(ExpanderDiag, MemoryAccessSizesAndCommands)
{
    startExpanders();
    U32 v[2] = {0x11111111, 0x22222222};
    // Lengths 6 and 3 are not whole 32-bit words and are refused before a command is built.
    EXPECT_EQ(drives()->corvantaScsiMemoryRead(kKoraxSes, expreg::KOR_COMPONENT_ID, v, 6), -1);
    EXPECT_EQ(drives()->corvantaScsiMemoryRead(kKoraxSes, expreg::KOR_COMPONENT_ID, v, 3), -1);
    EXPECT_TRUE(scsi_.empty()) << "a refused size sends nothing";
    EXPECT_EQ(v[0], 0x11111111u);
    ASSERT_EQ(drives()->corvantaScsiMemoryRead(kKoraxSes, expreg::KOR_COMPONENT_ID, v, 4), 0);
    EXPECT_EQ(v[0], 0x02380100u);
    ASSERT_EQ(scsiOf(0x3C).size(), 1u);
    // The address 0xC380002C fills bytes 3 to 6, high byte first; the length 4 follows in bytes 7
    // and 8.
    EXPECT_EQ(scsiOf(0x3C)[0].cdb, (std::vector<U8>{0x3C, 0x01, 0xC2, 0xC3, 0x80, 0x00, 0x2C, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0}));
    // Eight bytes are split into two commands, since one command carries one word; the second
    // address is 4 higher.
    ASSERT_EQ(drives()->corvantaScsiMemoryWrite(kKoraxSes, expreg::KOR_ROUTE_INDEX, v, 8), 0);
    const std::vector<SentScsi> w = scsiOf(0x3B);
    ASSERT_EQ(w.size(), 2u) << "one word per command";
    EXPECT_EQ(std::vector<U8>(w[0].cdb.begin(), w[0].cdb.begin() + 10),
              (std::vector<U8>{0x3B, 0x01, 0xC2, 0xA0, 0x00, 0x00, 0x08, 0x00, 0x04, 0}));
    EXPECT_EQ(std::vector<U8>(w[1].cdb.begin() + 3, w[1].cdb.begin() + 7), (std::vector<U8>{0xA0, 0x00, 0x00, 0x0C}));
    EXPECT_EQ(drives()->expMemoryRead16(kKoraxSes, 0, v, 2), -1);
    EXPECT_EQ(drives()->expMemoryWrite8(kKoraxSes, 0, v, 1), -1);
}

TEST_F(ExpanderDiag, ChipFamilies)
{
    startExpanders();
    struct Case {
        U16 encl, ses;
        U8 type, subType;
        int result;
        U8 gen4, gen35;
    } cases[] = {
        {kKorax, kKoraxSes, 2, 0, 0, 0, 1},       // Korax gen 3.5 over SMP
        {kTavrin, kTavrinSes, 2, 0, 0, 1, 0},     // Tavrin over SMP
        {kNeither, kNeitherSes, 2, 0, -1, 0, 2},  // a Korax register with id 0x250
        {kKorax, kKoraxSes, 3, 0, 0, 0, 1},
        {kKorax, kKoraxSes, 1, 23, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Fresh zeros for each case, so a flag left over from the case before cannot satisfy the
        // checks.
        U8 gen4 = 0, gen35 = 0;
        EXPECT_EQ(drives()->isEnclSupported(c.encl, c.type, c.subType, c.ses, &gen4, &gen35), c.result) << c.encl;
        EXPECT_EQ(gen4, c.gen4) << c.encl;
        EXPECT_EQ(gen35, c.gen35) << c.encl;
    }
    // The supported cases above send commands, so the log is emptied before the check that the
    // refused types send none.
    clearSentScsi();
    U8 gen4 = 0, gen35 = 0;
    EXPECT_EQ(drives()->isEnclSupported(kKorax, 1, 22, kKoraxSes, &gen4, &gen35), -1);
    EXPECT_EQ(drives()->isEnclSupported(kKorax, 0, 0, kKoraxSes, &gen4, &gen35), -1);
    EXPECT_TRUE(scsi_.empty());
    U32 id = 0;
    U8 rev = 0;
    EXPECT_EQ(drives()->getExpComponentIDonSMPInterface(kTavrin, &id, &rev), 0);
    EXPECT_EQ(id, 0x240u);
    EXPECT_EQ(rev, 1);
    EXPECT_EQ(drives()->getExpComponentIDonSMPInterface(999, &id, &rev), -1);
}

TEST_F(ExpanderDiag, KoraxRegisterDecidesWhenSmpFails)
{
    startExpanders([](qvsim::Json& c) {
        // The key is the SMP function and the value its result, so identification over SMP fails
        // and the component id register has to decide.
        c["topology"]["expanders"][0]["functionResult"] = {{"1", 2}};  // REPORT MANUFACTURER refused
    });
    U8 gen4 = 9, gen35 = 0;
    EXPECT_EQ(drives()->isEnclSupported(kKorax, 2, 0, kKoraxSes, &gen4, &gen35), 0);
    EXPECT_EQ(gen4, 0);
    EXPECT_EQ(gen35, 1);
}

TEST_F(ExpanderDiag, EccHalvesTheProtectedRegionsOnly)
{
    // Keys are region ids in decimal, 225 for 0xE1 and 231 for 0xE7. With the gen 4 flag, 0x200000
    // becomes 0x100000 for 0xE1, while 0xE7 keeps its full size.
    startExpanders([](qvsim::Json& c) { chip(c, 1)["regionSize"] = {{"225", 0x200000}, {"231", 0x200000}}; });
    U32 size = 0;
    ASSERT_EQ(drives()->getRegionSize(kTavrinSes, &size, 0xE1, 1), 0);
    EXPECT_EQ(size, 0x100000u);
    ASSERT_EQ(drives()->getRegionSize(kTavrinSes, &size, 0xE7, 1), 0);
    EXPECT_EQ(size, 0x200000u);
    ASSERT_EQ(drives()->getRegionSize(kTavrinSes, &size, 0xE1, 0), 0) << "not gen 4";
    EXPECT_EQ(size, 0x200000u);
    U64 sas = 0;
    U32 phys = 0;
    EXPECT_EQ(drives()->getExpSasAddress(999, &sas), -1);
    EXPECT_EQ(drives()->getNumberOfPhysCount(kKorax, &phys), 0);
    EXPECT_EQ(phys, 28u);
}

TEST_F(ExpanderDiag, AZonedExpanderAnswersThroughItsOwnPort)
{
    startExpanders();
    json::Array rows;
    std::string msg;
    EXPECT_EQ(drives()->getExpanderPhyErrorCounters(rows, &msg, kTavrin), 0);
    EXPECT_EQ(rows.Size(), 12u) << "through controller port 4";
    // The first simulator and the instances tied to it have to go before a second start with other
    // data.
    DriveDataManager::releaseInstances();
    stop();
    startExpanders([](qvsim::Json& c) {
        c["phys"][4]["port"] = 1;  // the controller reports another port for it
        c["phys"][5]["port"] = 1;
    });
    json::Array none;
    // The return value is left unchecked; what matters is that no row was added.
    drives()->getExpanderPhyErrorCounters(none, &msg, kTavrin);
    EXPECT_TRUE(none.Empty()) << "requests through port 1 are not answered";
}

TEST(ExpanderNameTables, EveryRow)
{
    std::set<U32> ids;
    // The loop stops one short of the row count, because the last row has no name and marks the
    // end for lookups.
    for (U32 i = 0; i + 1 < expander::EXPANDER_CONFIG_PAGE_ROWS; ++i) {
        ASSERT_NE(expander::sExpanderConfigPages[i].name, nullptr) << i;
        // insert reports false for an id already present, so a duplicate page type fails here. A
        // duplicate would hide the later row from a lookup by type.
        EXPECT_TRUE(ids.insert(expander::sExpanderConfigPages[i].type).second) << std::hex << expander::sExpanderConfigPages[i].type;
    }
    EXPECT_EQ(expander::sExpanderConfigPages[expander::EXPANDER_CONFIG_PAGE_ROWS - 1].name, nullptr) << "the end row";
    EXPECT_STREQ(expander::getConstSting(expander::sExpanderConfigPages, 0xFF15, "x"),
                 "End Device Frame Buffering Configuration Page");
    // An id without a row gives back the caller's default text.
    EXPECT_STREQ(expander::getConstSting(expander::sExpanderConfigPages, 0x1234, "x"), "x");
    for (const expander::ExpanderDevice& d : expander::sExpanderDeviceTable) {
        EXPECT_STREQ(expander::expanderProductName(d.componentId, d.revision), d.name);
        // These checks return 0 for a supported id, so each device in the table must belong to at
        // least one of the two families.
        EXPECT_TRUE(DriveDataManager::isTavrinDeviceIdSupported(d.componentId) == 0 ||
                    DriveDataManager::isKorDeviceIdSupported(d.componentId) == 0)
            << std::hex << d.componentId;
    }
    const char* regions[] = {"Bootloader", "Firmware Copy 1", "Firmware Copy 2", "Manufacturing", "Config 1", "Config 2",
                             "Log 1", "Log 2", "OEM 1", "OEM 2", "Core Dump", "Unknown"};
    for (U32 t = 0; t < 12; ++t)
        EXPECT_STREQ(expander::koriGetRegionTypeAsString(t), regions[t]) << t;
    const char* rates[] = {"Unknown", "1.5 Gpbs", "3.0 Gpbs", "6.0 Gpbs", "12.0 Gpbs", "22.5 Gpbs", "Unknown"};
    // Codes 8 to 12 have names; 7 and 13 lie just outside and must give "Unknown". The array
    // starts at code 7, so code 11 is entry 4, "12.0 Gpbs".
    for (U32 r = 7; r <= 13; ++r)
        EXPECT_STREQ(expander::korGetHardwareLinkRate(r), rates[r - 7]) << r;
    EXPECT_EQ(DriveDataManager::SWAB4(0x11223344), 0x44332211u);
    EXPECT_EQ(DriveDataManager::isKorDeviceIdisGen3_5(0x238), 0);
    EXPECT_EQ(DriveDataManager::isKorDeviceIdisGen3_5(0x236), -1);
}

TEST(ExpanderRegisterMap, AddressRules)
{
    EXPECT_EQ(expreg::koriGetBaseAddress(0), 0x50008000u);
    // For phy 5 the sum is 0x50008000 + 0x10000 + 0x400 = 0x50018400, and its programmed rate
    // register sits 8 bytes further on.
    EXPECT_EQ(expreg::koriGetBaseAddress(5), 0x50008000u + (4u << 14) + (1u << 10));
    EXPECT_EQ(expreg::programmedRateRegister(5), expreg::koriGetBaseAddress(5) + 8) << "the same phy block";
    U32 a = 0;
    ASSERT_TRUE(expreg::koriGetCubBaseAddress(0, &a));
    EXPECT_EQ(a, 0x50080000u + (3u << 20) + (4u << 14));
    // 51 is the last accepted index. 52 returns false, so callers have to test the result before
    // they use the address.
    ASSERT_TRUE(expreg::koriGetCubBaseAddress(51, &a));
    EXPECT_EQ(a, 0x50080000u + (3u << 14));
    EXPECT_FALSE(expreg::koriGetCubBaseAddress(52, &a));
    // An ordinary phy gets 0xC0000000 plus its number shifted left by 20, so phy 3 gives
    // 0xC0300000. The virtual phy 25 is placed in the 0xB0000000 range instead.
    EXPECT_EQ(expreg::koriGetPhyLinkBaseAddress(3, 28), 0xC0300000u);
    EXPECT_EQ(expreg::koriGetPhyLinkBaseAddress(25, 28), 0xB0100000u);
    const U32 sxp[] = {0xB0000000u, 0xB0100000u, 0xB0200000u};
    for (U32 p = 25; p < 28; ++p) {
        ASSERT_TRUE(expreg::koriGetSxpGenRegsAddrFromPhy(p, 28, &a));
        // The SXP blocks lie 0x100000 apart, counted from the first virtual phy. Phy 25 maps to
        // 0xB0000000 here but to 0xB0100000 as a link base, so the two functions are not
        // interchangeable.
        EXPECT_EQ(a, sxp[p - 25]);
    }
    // Phy 24 is the last one that is not virtual, so it has no SXP block and the call returns
    // false.
    EXPECT_FALSE(expreg::koriGetSxpGenRegsAddrFromPhy(24, 28, &a));
    EXPECT_TRUE(expreg::koriIsVirtualPhy(25, 28));
    EXPECT_FALSE(expreg::koriIsVirtualPhy(24, 28));
}

} // namespace
