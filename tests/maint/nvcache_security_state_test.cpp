// NV cache bad blocks, KEK/HMAC slots and the debug state through the
// controller data manager against the simulator.
#include "maint/maint_support.h"

namespace {

using maint::flat;

// Checks the NV cache, key slot, debug state and support queries of the data manager against a
// simulated controller. The fixture's startWith plants one member in the model of controller 0,
// together with scripted firmware faults where a test wants them; the support queries go through
// startWithProfile instead. A test then calls dm() and compares the return code and the flattened
// output object, and in one case the number of requests sent. Tests that run more than one model
// call stop() before the next start.
class MaintRecords : public maint::MaintTest {
protected:
    // The single-raid system with one model member of controller 0 set.
    void startWith(const char* member, const qvsim::Json& value, const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        // ASSERT_TRUE returns from the enclosing function, so this helper has to be void; when the
        // fixture can't be built, no simulator is started.
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        // Replaces the whole member. Fields a test leaves out fall to the simulator's defaults:
        // the first debug state case sets no populatedDbgMethod and still gets its method text.
        s["controllers"][0][member] = value;
        start(s, faults);
    }
};

TEST_F(MaintRecords, NvCacheCapacitiesInMiB)
{
    struct Case {
        U64 units;
        const char* expected;
    };
    // The unit scales both capacities by a power of two: 1 leaves 2048 and 3 as they are, 3
    // multiplies by 4 and gives 8192 and 12. A unit of 0 gives the same result as 1.
    const Case cases[] = {
        {0, "{NVCache Flash Capacity(MiB):2048,Bad Block Capacity(MiB):3,Allowable bad blocks consumed(%):0}"},
        {1, "{NVCache Flash Capacity(MiB):2048,Bad Block Capacity(MiB):3,Allowable bad blocks consumed(%):0}"},
        {3, "{NVCache Flash Capacity(MiB):8192,Bad Block Capacity(MiB):12,Allowable bad blocks consumed(%):0}"},
        // A capacity past what a number holds (2048 << 63 would wrap to 0,
        // 3 << 63 to 2^63), and a unit of 2^64 MiB or more: no capacity, the
        // percentage still.
        {63, "{Allowable bad blocks consumed(%):0}"},
        {64, "{Allowable bad blocks consumed(%):0}"},
        {65, "{Allowable bad blocks consumed(%):0}"},
        {255, "{Allowable bad blocks consumed(%):0}"},
    };
    for (const Case& c : cases) {
        startWith("nvCache", {{"totalCapacity", 2048},
                              {"badBlockCapacity", 3},
                              {"capacityUnits", c.units},
                              {"badBlockConsumptionPercentage", 0}});
        json::Object obj;
        EXPECT_EQ(dm()->getBadBlockCount(obj), 0) << c.units;
        EXPECT_EQ(flat(obj), c.expected) << c.units;
        // Ends this run so that the next case starts with its own model.
        stop();
    }
}

TEST_F(MaintRecords, NvCacheIsReadOnEveryCallAndAFailureAddsNothing)
{
    // The fault answers the first request only, so the three calls below see one failure and two
    // successes.
    startWith("nvCache", qvsim::Json::object(), {firmwareFault(ZR8_OPC_CTRL_NVCACHE_INFO, 3)});
    json::Object obj;
    EXPECT_EQ(dm()->getBadBlockCount(obj), 3);
    EXPECT_TRUE(obj.Empty());
    EXPECT_EQ(dm()->getBadBlockCount(obj), 0);
    EXPECT_EQ(dm()->getBadBlockCount(obj), 0);
    // Three calls, three requests: neither the failure nor a good answer is kept for the next
    // call.
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_NVCACHE_INFO), 3);
}

TEST_F(MaintRecords, KekSlots)
{
    startWith("kekHmac", {{"slotCount", 16}, {"usedSlotCount", 3}},
              {firmwareFault(ZR8_OPC_CTRL_KEK_HMAC_INFO, 3)});
    json::Object obj;
    EXPECT_EQ(dm()->getKekHmacDetails(obj), 3);
    // The failed first call must leave the object untouched, because the same object is filled by
    // the second call and compared as a whole.
    EXPECT_TRUE(obj.Empty());
    EXPECT_EQ(dm()->getKekHmacDetails(obj), 0);
    EXPECT_EQ(flat(obj), "{Total Number of Key Slots:16,Number of Key Slots Used:3}");
}

TEST_F(MaintRecords, DebugStateReportsOnlyPopulatedFields)
{
    struct Case {
        qvsim::Json model;
        const char* expected;
    };
    // Ports are bit masks: 0xA has bits 1 and 3 set, 0xB reports bits 0, 1 and 3, so bit 0 shows
    // as disabled and bit 2 is left out. Bit 0 of debugState gives the "since last reset" line and
    // bit 1 the "lifetime" line, each only if populatedDebugState has that bit. The Debug Status
    // line goes with the ports and is missing when none is reported.
    const Case cases[] = {
        // Methods 0 and 2, ports 1 and 3 of the populated 0, 1, 3.
        {{{"debugState", 1}, {"dbgMethod", 0x5}, {"hwDebugPort", 0xA}, {"populatedHwDebugPort", 0xB}},
         "{Debug Status:\"Enabled\",Debug enabled since last reset:\"Yes\",Debug enabled in this device lifetime:\"No\","
         "Debug authorization method:\"Disabled, Secure debug\",Hardware Debug Port States:{MDIO Port:\"Disabled\","
         "SRK JTAG Port:\"Enabled\",Serial Debug Port:\"Enabled\"}}"},
        // No known method; ports all off but reported.
        {{{"dbgMethod", 0x40}, {"hwDebugPort", 0}, {"populatedHwDebugPort", 0x4001}, {"populatedDebugState", 0}},
         "{Debug Status:\"Disabled\",Debug authorization method:\"Unknown\",Hardware Debug Port States:"
         "{MDIO Port:\"Disabled\",Global PTRACE Buffer Read:\"Disabled\"}}"},
        // Nothing of the ports reported; methods not reported either.
        {{{"dbgMethod", 0x3F}, {"populatedDbgMethod", 0}, {"populatedHwDebugPort", 0}, {"populatedDebugState", 2},
          {"debugState", 2}},
         "{Debug enabled in this device lifetime:\"Yes\"}"},
    };
    for (const Case& c : cases) {
        startWith("debugState", c.model);
        json::Object obj;
        EXPECT_EQ(dm()->getDebugPortStateDetails(obj), 0);
        EXPECT_EQ(flat(obj), c.expected) << c.model.dump();
        stop();
    }
    // An empty mask reads "Unknown", as 0x40 does above. 0x3F sets bits 0 to 5 and gives their six
    // names, lowest bit first.
    EXPECT_EQ(CtrlDataManager::debugMethodText(0), "Unknown");
    EXPECT_EQ(CtrlDataManager::debugMethodText(0x3F),
              "Disabled, Configurable secure, Secure debug, Node-locked debug authorization, SPDM encrypted session, "
              "Token based debug");
}

TEST_F(MaintRecords, DebugStateFailureAddsNothing)
{
    startWith("debugState", qvsim::Json::object(), {firmwareFault(ZR8_OPC_CTRL_DEBUG_PORT_INFO, 4)});
    json::Object obj;
    EXPECT_EQ(dm()->getDebugPortStateDetails(obj), 4);
    EXPECT_TRUE(obj.Empty());
}

TEST_F(MaintRecords, SupportQueriesKeepTheCallersValueWhenNotReported)
{
    startWithProfile({{"supportKekHmacKeyMgmt", "not reported"}, {"supportDebugStateInfo", 0}});
    // The start values are the opposite of what a wrong write would leave: kek must stay false
    // because nothing is reported, debug must turn false because a 0 is reported.
    bool kek = false, debug = true;
    EXPECT_EQ(dm()->isKekHmacInfoSupported(&kek), 0);
    EXPECT_FALSE(kek);
    EXPECT_EQ(dm()->isDebugStateInfoSupported(&debug), 0);
    EXPECT_FALSE(debug);
    stop();
    startWithProfile({{"supportKekHmacKeyMgmt", 1}});
    EXPECT_EQ(dm()->isKekHmacInfoSupported(&kek), 0);
    EXPECT_TRUE(kek);
}

} // namespace
