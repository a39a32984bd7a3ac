// Platform security (SPDM) through the controller data manager against the
// simulator: the summary and the detailed report, one slot's status and
// the algorithm name lists.
#include "maint/maint_support.h"

namespace {

using maint::flat;

// Checks the security report, the status of single slots and the algorithm name lists. Its
// startWith replaces the platformSecurity section of controller 0 and starts the simulator, after
// which a test calls getPlatformSecurityInfo or getPSecSlotStaus and compares the flattened
// result. The asym, hash and meas helpers need no simulator: they call the static name functions,
// which append to the string they get, and so hand each one an empty string.
class PlatformSecurity : public maint::MaintTest {
protected:
    void startWith(const qvsim::Json& psec, const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        // Members a test leaves out come from the simulator's defaults: a section without versions
        // still reports 1.1.0 and 1.2.0.
        s["controllers"][0]["platformSecurity"] = psec;
        start(s, faults);
    }
    static std::string asym(U32 v)
    {
        std::string s;
        CtrlDataManager::getAsymmetricAlgorithmName(v, s);
        return s;
    }
    static std::string hash(U32 v)
    {
        std::string s;
        CtrlDataManager::getHashAlgorithmName(v, s);
        return s;
    }
    static std::string meas(U8 v)
    {
        std::string s;
        CtrlDataManager::getMeasurementAlgorithmName(v, s);
        return s;
    }
};

TEST_F(PlatformSecurity, AlgorithmNameLists)
{
    // 0x90 sets bits 4 and 7, named from the lowest bit up.
    EXPECT_EQ(asym(0x90), "TPM_ALG_ECDSA_ECC_NIST_P256, TPM_ALG_ECDSA_ECC_NIST_P384");
    // Bit 9 has no name but is still looked at and reads "Unknown"; bit 10 lies past the range and
    // adds nothing. For hashes the same holds for bit 6 and bit 8.
    EXPECT_EQ(asym(0x200), "Unknown");
    EXPECT_EQ(asym(0x400), "");
    EXPECT_EQ(hash(0x41), "TPM_ALG_SHA_256, Unknown");
    EXPECT_EQ(hash(0x100), "");
    EXPECT_EQ(meas(0x03), "Raw Bit Stream, TPM_ALG_SHA_256");
    std::string s = "X";
    CtrlDataManager::getHashAlgorithmName(1, s);
    EXPECT_EQ(s, "X, TPM_ALG_SHA_256");  // appended to the caller's text
}

TEST_F(PlatformSecurity, SummaryOfTheDefaultController)
{
    startFixture("default");
    json::Object obj;
    ASSERT_EQ(dm()->getPlatformSecurityInfo(obj, false), 0);
    // With the second argument false, only the protocol and the provisioning mode appear.
    EXPECT_EQ(flat(obj), "{Security Protocol:\"SPDM-1.1.0,1.2.0\",Certificate provisioning mode:\"Fully configured\"}");
}

TEST_F(PlatformSecurity, DetailedReport)
{
    // Slot 0 of group 0 and slot 1 of group 1 are in use, but only group 0 has an algorithm
    // record, so the report has to cope with a used slot whose algorithms are unknown.
    startWith({{"slotGroupCount", 2},
               {"slotCount", 2},
               {"authSessionsRequired", true},
               {"certificateProvisioned", 3},
               {"versions", {{1, 2, 0}}},
               {"slotsInUse", {{0, 0}, {1, 1}}},
               {"slotsWriteOnce", {{0, 0}}},
               {"certificateAlgorithms", {{{"group", 0}, {"baseAsymAlgo", 0x90}, {"baseHashAlgo", 0x41}}}},
               {"measurementAlgorithms", {{{"specification", 1}, {"algorithm", 0x104}},
                                          {{"specification", 2}, {"algorithm", 0x1}}}}});
    json::Object obj;
    ASSERT_EQ(dm()->getPlatformSecurityInfo(obj, true), 0);
    // The same pair of texts is expected twice, in the certificate record of group 0 and in the
    // row of its used slot.
    const std::string algos =
        "Base Algorithm:\"TPM_ALG_ECDSA_ECC_NIST_P256, TPM_ALG_ECDSA_ECC_NIST_P384\","
        "Hash Algorithm:\"TPM_ALG_SHA_256, Unknown\"";
    // Two groups of two slots give four rows, group by group. Empty slots show "-" for the
    // algorithms, while the used slot 1/1 has no algorithm members at all. Of measurement
    // algorithm 0x104 only bit 2 is named; bit 8 leaves no trace.
    EXPECT_EQ(flat(obj),
              "{Security Protocol:\"SPDM-1.2.0\",Certificate provisioning mode:\"Not Fully configured\","
              "SlotGroup Count:2,Slot Count:2,Authentication Sessions Required:\"Yes\","
              "Number of Measurement Algorithm Records:2,Measurement Algorithms:["
              "{ID:0,Specification:\"DMTF\",Algorithm:\"TPM_ALG_SHA_384\"},"
              "{ID:1,Specification:\"-\",Algorithm:\"Raw Bit Stream\"}],"
              "Algorithm Records:1,Certificate Algorithms:[{SlotGroup No:0," + algos + "}],"
              "Slot Status Details:["
              "{SlotGroup No:0,Slot No:0,Empty:\"No\",WriteOnce:\"Yes\"," + algos + "},"
              "{SlotGroup No:0,Slot No:1,Empty:\"Yes\",WriteOnce:\"No\",Base Algorithm:\"-\",Hash Algorithm:\"-\"},"
              "{SlotGroup No:1,Slot No:0,Empty:\"Yes\",WriteOnce:\"No\",Base Algorithm:\"-\",Hash Algorithm:\"-\"},"
              "{SlotGroup No:1,Slot No:1,Empty:\"No\",WriteOnce:\"No\"}]}");
}

TEST_F(PlatformSecurity, NoProtocolGivesTheSummaryEvenWhenDetailed)
{
    // Value 0 reads "None", yet the versions still follow it. A certificateProvisioned of 0 drops
    // the provisioning line, and the detail asked for is left out.
    startWith({{"authenticationAPI", 0}, {"certificateProvisioned", 0}});
    json::Object obj;
    ASSERT_EQ(dm()->getPlatformSecurityInfo(obj, true), 0);
    EXPECT_EQ(flat(obj), "{Security Protocol:\"None-1.1.0,1.2.0\"}");
    stop();
    // An empty version list also drops the dash after the protocol name.
    startWith({{"authenticationAPI", 1}, {"versions", qvsim::Json::array()}, {"certificateProvisioned", 0}});
    json::Object cerberus;
    ASSERT_EQ(dm()->getPlatformSecurityInfo(cerberus, false), 0);
    EXPECT_EQ(flat(cerberus), "{Security Protocol:\"Cerberus\"}");
}

TEST_F(PlatformSecurity, OneSlotsStatus)
{
    startWith({{"slotGroupCount", 2},
               {"slotCount", 8},
               {"slotsInUse", {{1, 3}}},
               {"certificateAlgorithms", {{{"group", 1}, {"baseAsymAlgo", 0x1}, {"baseHashAlgo", 0x2}}}}});
    struct Case {
        U8 group, slot;
        int status;
        const char* err;
        const char* rows;
    };
    // Two groups and eight slots make 1/7 the highest valid pair, so slot 8 and group 2 are the
    // first to fail. With both wrong, the group is reported, so it is checked first. An empty slot
    // has no algorithm members here, unlike in the detailed report.
    const Case cases[] = {
        {1, 3, 0, "", "[{SlotGroup:1,Slot:3,Is Empty:\"No\",Write Once:\"No\","
                      "Base Algorithm:\"TPM_ALG_RSASSA_2048\",Hash Algorithm:\"TPM_ALG_SHA_384\"}]"},
        {0, 7, 0, "", "[{SlotGroup:0,Slot:7,Is Empty:\"Yes\",Write Once:\"No\"}]"},
        {0, 8, -1, "Invalid Slot", "[]"},
        {2, 0, -1, "Invalid Slotgroup", "[]"},
        {2, 8, -1, "Invalid Slotgroup", "[]"},
    };
    for (const Case& c : cases) {
        json::Array rows;
        std::string err;
        EXPECT_EQ(dm()->getPSecSlotStaus(rows, c.group, c.slot, err), c.status);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(flat(rows), c.rows) << int(c.group) << "/" << int(c.slot);
    }
}

TEST_F(PlatformSecurity, AFailedReadAddsNothing)
{
    // The last argument makes the fault last for two requests, so both calls below fail with 3.
    startWith(qvsim::Json::object(), {firmwareFault(ZR8_OPC_CTRL_PSEC_INFO, 3, 2)});
    json::Object obj;
    EXPECT_EQ(dm()->getPlatformSecurityInfo(obj, true), 3);
    EXPECT_TRUE(obj.Empty());
    json::Array rows;
    std::string err;
    EXPECT_EQ(dm()->getPSecSlotStaus(rows, 0, 0, err), 3);
    EXPECT_EQ(rows.Size(), 0u);
    // The error text is for numbers out of range; a failed read shows only in the return value.
    EXPECT_EQ(err, "");
}

} // namespace
