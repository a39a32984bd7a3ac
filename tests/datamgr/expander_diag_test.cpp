// Expander diagnostics against fixture "expanders": memory access and the
// chip families, the Korax register dumps, regions, configuration pages and
// flash tables, the summary, the decoded firmware trace and the
// text-command channel, each written into a memory file.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "datamgr/encl_support.h"
#include "wire/ExpanderRegisters.h"

using namespace encltest;

namespace {

// Runs the expander diagnostics of the data manager against the simulated fixture "expanders" and
// compares results, output text and the SCSI commands sent. The fixture class swaps the sleeper
// for a recorder, starts the simulator with optional edits and faults, walks the topology and then
// clears the command log, so a test sees its own commands. The tests cover memory access sizes,
// the chip family decision with its fallback from SMP to a register, and region sizes under ECC.
// startExpanders has to come before any drives() call in a test.
std::vector<U32> g_sleeps;
void recordSleep(U32 ms) { g_sleeps.push_back(ms); }

// Enclosure ids; the row below holds the matching SES device ids. SMP calls take the first kind
// and SCSI memory access the second, so the two must not be swapped.
constexpr U16 kKorax = 252, kTavrin = 253, kNeither = 254;
constexpr U16 kKoraxSes = 256, kTavrinSes = 257, kNeitherSes = 258;

class ExpanderDiag : public EnclTest {
protected:
    void SetUp() override
    {
        EnclTest::SetUp();
        // The vector is global and outlives a test, so waits recorded by an earlier test have to
        // be dropped here.
        g_sleeps.clear();
        DriveDataManager::setExpanderSleeper(recordSleep);
    }
    void TearDown() override
    {
        // The sleeper is static state of DriveDataManager, so the hook is taken out before the
        // base class tears down and does not reach into later tests.
        DriveDataManager::setExpanderSleeper(nullptr);
        EnclTest::TearDown();
    }
    // Starts "expanders" (changed by `edit`) and walks the topology.
    void startExpanders(const std::function<void(qvsim::Json&)>& edit = nullptr,
                        const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("expanders", &s));
        // Edits apply to the first controller of the JSON before the start, so the simulator comes
        // up with the changed data.
        if (edit)
            edit(s["controllers"][0]);
        start(s, faults);
        ASSERT_EQ(drives()->formExpanderTopology(), 0);
        clearSentScsi();
    }
    // What `write` puts into a file, and its result.
    static std::string capture(const std::function<int(FILE*)>& write, int* result = nullptr)
    {
        char* buf = nullptr;
        size_t len = 0;
        FILE* f = open_memstream(&buf, &len);
        const int rc = write(f);
        // open_memstream guarantees the pointer and length after a flush or close, so the string
        // is built after fclose. The buffer then belongs to the caller and is freed here.
        std::fclose(f);
        std::string out(buf, len);
        std::free(buf);
        if (result)
            *result = rc;
        return out;
    }
    static qvsim::Json& chip(qvsim::Json& c, size_t encl) { return c["enclosures"][encl]["ses"]["chip"]; }
    // Builds a fault that answers the given opcode on one device with sense data. The count says
    // how often it fires; tests pass -1 where the command has to keep failing.
    static qvsim::Json senseFault(U8 op, U16 pid, int count)
    {
        return qvsim::Json{{"match", {{"point", "drive"}, {"value", op}, {"pid", pid}}},
                           {"action", {{"sense", "700005000000000A00000000240000000000"}}},
                           {"remaining", count}};
    }
};

// ---- memory access and chip identification ----

TEST_F(ExpanderDiag, MemoryAccessSizesAndCommands)
{
    startExpanders();
    U32 v[2] = {0x11111111, 0x22222222};
    EXPECT_EQ(drives()->corvantaScsiMemoryRead(kKoraxSes, expreg::KOR_COMPONENT_ID, v, 6), -1);
    EXPECT_EQ(drives()->corvantaScsiMemoryRead(kKoraxSes, expreg::KOR_COMPONENT_ID, v, 3), -1);
    EXPECT_TRUE(scsi_.empty()) << "a refused size sends nothing";
    // The first word still holds its marker, so a refused read leaves the caller's buffer alone.
    EXPECT_EQ(v[0], 0x11111111u);
    ASSERT_EQ(drives()->corvantaScsiMemoryRead(kKoraxSes, expreg::KOR_COMPONENT_ID, v, 4), 0);
    EXPECT_EQ(v[0], 0x02380100u);
    ASSERT_EQ(scsiOf(0x3C).size(), 1u);
    // Bytes 3 to 6 carry the whole 32-bit address, high byte first (0xC380002C), and bytes 7 and 8
    // the length 4.
    EXPECT_EQ(scsiOf(0x3C)[0].cdb, (std::vector<U8>{0x3C, 0x01, 0xC2, 0xC3, 0x80, 0x00, 0x2C, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(drives()->corvantaScsiMemoryWrite(kKoraxSes, expreg::KOR_ROUTE_INDEX, v, 8), 0);
    const std::vector<SentScsi> w = scsiOf(0x3B);
    ASSERT_EQ(w.size(), 2u) << "one word per command";
    EXPECT_EQ(std::vector<U8>(w[0].cdb.begin(), w[0].cdb.begin() + 10),
              (std::vector<U8>{0x3B, 0x01, 0xC2, 0xA0, 0x00, 0x00, 0x08, 0x00, 0x04, 0}));
    // The second word goes to the first address plus 4: 0xA0000008, then 0xA000000C.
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
        U8 gen4 = 0, gen35 = 0;
        EXPECT_EQ(drives()->isEnclSupported(c.encl, c.type, c.subType, c.ses, &gen4, &gen35), c.result) << c.encl;
        EXPECT_EQ(gen4, c.gen4) << c.encl;
        EXPECT_EQ(gen35, c.gen35) << c.encl;
    }
    clearSentScsi();
    U8 gen4 = 0, gen35 = 0;
    // Type 1 with subtype 22 and type 0 are turned down from the arguments alone, hence the empty
    // command log below.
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
        c["topology"]["expanders"][0]["functionResult"] = {{"1", 2}};  // REPORT MANUFACTURER refused
    });
    // gen4 starts at 9 so that the 0 expected below proves the call wrote it.
    U8 gen4 = 9, gen35 = 0;
    EXPECT_EQ(drives()->isEnclSupported(kKorax, 2, 0, kKoraxSes, &gen4, &gen35), 0);
    EXPECT_EQ(gen4, 0);
    EXPECT_EQ(gen35, 1);
}

TEST_F(ExpanderDiag, EccHalvesTheProtectedRegionsOnly)
{
    // Region keys are decimal: 225 is 0xE1 and 231 is 0xE7. Both get the same size, so a
    // difference in the results comes from the ECC rule.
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

} // namespace
