// The controller's SAS phys and PCIe lanes through the controller data
// manager against the simulator: the phy and lane objects, the selection of
// phys by number, the error counters, speed texts and codes, the capability
// queries and the PCIe link speed.
#include <memory>

#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "maint/maint_support.h"

namespace {

using maint::flat;

// An attribute list of the phy numbers typed (as texts).
class Attributes {
public:
    // Keeps the order and the repeats of the texts and checks none of them, so a test can pass
    // numbers that name no phy.
    explicit Attributes(std::initializer_list<const char*> phys)
    {
        for (const char* p : phys) {
            kept_.emplace_back(new KeyValue(TOKEN_OBJ_PHY, p));
            // The list gets a bare pointer; the object itself stays put when kept_ grows, so
            // earlier pointers remain good.
            list_.push_back(kept_.back().get());
        }
    }
    KeyValueAdapter adapter() { return KeyValueAdapter(list_); }

private:
    // Declared before list_ and so destroyed after it, which keeps the list's pointers valid to
    // its end.
    std::vector<std::unique_ptr<KeyValue>> kept_;
    KeyValuePairList list_;
};

class Phys : public maint::MaintTest {
protected:
    // Counts the config requests of one page type with page action 2, the same filter as
    // configAddresses.
    int configReads(U8 pageType) const
    {
        int n = 0;
        for (const ctrldm::SentRequest& r : sentOf(MPI3_FUNCTION_CONFIG))
            if (r.pageType == pageType && r.pageAction == 2)
                ++n;
        return n;
    }
    // Returns the addresses in the order they were sent, so a test can tell which phys or links
    // were asked for and which were skipped.
    std::vector<U32> configAddresses(U8 pageType) const
    {
        std::vector<U32> out;
        for (const ctrldm::SentRequest& r : sentOf(MPI3_FUNCTION_CONFIG))
            if (r.pageType == pageType && r.pageAction == 2)
                out.push_back(r.pageAddress);
        return out;
    }
};

// Phy 0 of the single-raid fixture in full; both passes of the loop below must produce it.
const char kPhy0[] =
    "{PhyNum:0,PortNum:0,LinkNum:0,State:\"On\",NegSpeed:\"12.0Gb/s\",MinSpeed:\"6.0Gb/s\",MaxSpeed:\"22.5Gb/s\","
    "SupportedSpeeds:\"6.0Gb/s,12.0Gb/s,22.5Gb/s\",ConnName:\"C0\",SASAddress:\"0x5025156000000080\","
    "DevType:\"Edge Expander\"}";

TEST_F(Phys, AllPhysInArrayOrderWithTheirMembers)
{
    startFixture("single-raid");
    // Two ways to ask for all phys: naming none, and giving 572 as the number. Both must give the
    // same result.
    for (const char* word : {"", "572"}) {
        Attributes attrs = word[0] ? Attributes{word} : Attributes{};
        KeyValueAdapter a = attrs.adapter();
        json::Array phys, failures;
        EXPECT_EQ(dm()->readSASPhyInfo(a, phys, failures), 0);
        ASSERT_EQ(phys.Size(), 16u) << word;
        EXPECT_TRUE(failures.Empty());
        json::Array::iterator it = phys.Begin();
        EXPECT_EQ(flat(static_cast<const json::Object&>(*it)), kPhy0);
        // Fifteen steps from the first of sixteen elements lead to the last one, phy 15.
        for (int i = 0; i < 15; ++i)
            ++it;
        // Phy 15 has no port and nothing attached: the port, address and device type read "-" and
        // the negotiated speed "Unknown", while its state and speed limits are still reported.
        EXPECT_EQ(flat(static_cast<const json::Object&>(*it)),
                  "{PhyNum:15,PortNum:\"-\",LinkNum:3,State:\"On\",NegSpeed:\"Unknown\",MinSpeed:\"6.0Gb/s\","
                  "MaxSpeed:\"22.5Gb/s\",SupportedSpeeds:\"6.0Gb/s,12.0Gb/s,22.5Gb/s\",ConnName:\"C1\","
                  "SASAddress:\"-\",DevType:\"-\"}");
    }
    // Both arrays and the page are read once for the run.
    EXPECT_EQ(sentCount(ZR8_OPC_SAS_PHY_CONNECTIONS), 1);
    // The SAS query needs the lane array as well on a controller with links; the lanes-profile3
    // test below expects no such request.
    EXPECT_EQ(sentCount(ZR8_OPC_PCIE_LANE_CONNECTIONS), 1);
}

TEST_F(Phys, RequestedNumbersInCommandOrderWithFailureRows)
{
    startFixture("single-raid");
    // Mixes a valid number named twice with two that name no phy, to show that good and bad ones
    // are sorted into separate arrays, each in command order.
    Attributes attrs{"1", "99", "256", "1"};
    KeyValueAdapter a = attrs.adapter();
    json::Array phys, failures;
    EXPECT_EQ(dm()->readSASPhyInfo(a, phys, failures), 0);
    ASSERT_EQ(phys.Size(), 2u);
    // The expected text is the first object written twice, so the repeat must be identical without
    // spelling out its members.
    EXPECT_EQ(flat(phys), "[" + flat(static_cast<const json::Object&>(*phys.Begin())) + "," +
                              flat(static_cast<const json::Object&>(*phys.Begin())) + "]");
    // 256 is not phy 0: numbers past the firmware's 8 bits name no phy.
    EXPECT_EQ(flat(failures),
              "[{PhyNum:99,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"SAS Phy number is invalid\"},"
              "{PhyNum:256,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"SAS Phy number is invalid\"}]");

    // The lane query splits its answers in the same way: lane 3 gives an object, lane 40 a failure
    // row with the PCIe wording.
    Attributes lanes{"3", "40"};
    KeyValueAdapter l = lanes.adapter();
    json::Array objs, rows;
    EXPECT_EQ(dm()->readPCIeLaneInfo(l, objs, rows), 0);
    EXPECT_EQ(objs.Size(), 1u);
    EXPECT_EQ(flat(rows),
              "[{PhyNum:40,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"PCIe Phy number is invalid\"}]");
}

TEST_F(Phys, LaneObjectsSpeedMasksAndProfileWithoutLinks)
{
    startFixture("lanes");
    Attributes one{"1"};
    KeyValueAdapter a = one.adapter();
    json::Array phys, failures;
    EXPECT_EQ(dm()->readSASPhyInfo(a, phys, failures), 0);
    // Phy 1 of this fixture lacks 12.0Gb/s, so the list must leave a gap in the middle and not run
    // from the lowest to the highest speed.
    EXPECT_NE(flat(phys).find("SupportedSpeeds:\"6.0Gb/s,22.5Gb/s\""), std::string::npos) << flat(phys);

    // Lane 0 has a device; lane 8 is off with none, which shows the placeholder texts.
    Attributes lanes{"0", "8"};
    KeyValueAdapter l = lanes.adapter();
    json::Array objs, rows;
    EXPECT_EQ(dm()->readPCIeLaneInfo(l, objs, rows), 0);
    EXPECT_EQ(flat(objs),
              "[{PhyNum:0,LinkNum:0,State:\"On\",NegSpeed:\"16.0GT/s\",MaxSpeed:\"16.0GT/s\","
              "SupportedSpeeds:\"2.5GT/s,5.0GT/s,8.0GT/s,16.0GT/s,32.0GT/s\",ConnName:\"C0\",CurrClkMode:\"Common\","
              "WWID:\"0x5025156000000a01\",DevType:\"NVME\"},"
              "{PhyNum:8,LinkNum:2,State:\"Off\",NegSpeed:\"Unknown\",MaxSpeed:\"16.0GT/s\","
              "SupportedSpeeds:\"2.5GT/s,5.0GT/s,8.0GT/s,16.0GT/s,32.0GT/s\",ConnName:\"C1\",CurrClkMode:\"Common\","
              "WWID:\"-\",DevType:\"Unknown\"}]");
    stop();

    startFixture("lanes-profile3");
    Attributes noPhysnone({});
    KeyValueAdapter none = noPhysnone.adapter();
    json::Array all, none2;
    EXPECT_EQ(dm()->readSASPhyInfo(none, all, none2), 0);
    EXPECT_EQ(all.Size(), 16u);
    // Without PCIe links the member is dropped altogether, not shown as "-", and the lane array is
    // never requested.
    EXPECT_EQ(flat(all).find("LinkNum"), std::string::npos);
    EXPECT_EQ(sentCount(ZR8_OPC_PCIE_LANE_CONNECTIONS), 0);
}

TEST_F(Phys, ArrayReadFailureAddsNothingAndIsTriedAgain)
{
    startFixture("single-raid", {firmwareFault(ZR8_OPC_SAS_PHY_CONNECTIONS, 4)});
    Attributes noPhysa({});
    KeyValueAdapter a = noPhysa.adapter();
    json::Array phys, failures;
    // The firmware's status comes back unchanged, and neither array gets a row, not even a failure
    // row.
    EXPECT_EQ(dm()->readSASPhyInfo(a, phys, failures), 4);
    EXPECT_TRUE(phys.Empty());
    EXPECT_TRUE(failures.Empty());
    EXPECT_TRUE(dm()->isSASPhyValid(0, nullptr));  // read again, then kept
    EXPECT_TRUE(dm()->isSASPhyValid(3, nullptr));
    // One failed request and one good one. The second isSASPhyValid call is answered from the
    // array kept by the first.
    EXPECT_EQ(sentCount(ZR8_OPC_SAS_PHY_CONNECTIONS), 2);
}

TEST_F(Phys, LinkLookups)
{
    startFixture("lanes");
    ArrayList<unsigned char> links(4);
    EXPECT_EQ(dm()->createPCIeLinknumberList(&links), 0);
    // Several lanes share a link, yet each link number is listed once: lanes 0 to 3 give 0, lanes
    // 4 to 7 give 1 and lane 8 gives 2.
    ASSERT_EQ(links.getCount(), 3);
    EXPECT_EQ(links[0], 0);
    EXPECT_EQ(links[1], 1);
    EXPECT_EQ(links[2], 2);
    ArrayList<unsigned char> lanes(4);
    EXPECT_EQ(dm()->getValidPhys(1, &lanes), 0);
    // Link 1 consists of lanes 4 to 7; the first and last entries are checked.
    ASSERT_EQ(lanes.getCount(), 4);
    EXPECT_EQ(lanes[0], 4);
    EXPECT_EQ(lanes[3], 7);
    EXPECT_EQ(dm()->getPCIeLinkNumForPhy(5), 1);
    // 255 is the answer when no link is found for the number.
    EXPECT_EQ(dm()->getPCIeLinkNumForPhy(12), 255);
    ZR8_PCIE_LANE_CONNECTION lane;
    EXPECT_TRUE(dm()->isPCIeLinkNumValid(2, &lane));
    // The record handed back is that of the link's first lane, which for link 2 is lane 8.
    EXPECT_EQ(lane.phyNumber, 8);
    EXPECT_FALSE(dm()->isPCIeLinkNumValid(3, &lane));
}

TEST_F(Phys, SasErrorCountersSkipDisabledPhys)
{
    startFixture("lanes");
    // One enabled phy, one that the fixture has disabled, and one number that doesn't exist.
    Attributes attrs{"0", "2", "77"};
    KeyValueAdapter a = attrs.adapter();
    json::Array counters, failures;
    EXPECT_EQ(dm()->readSASPhyerrorcounters(a, counters, failures), 0);
    EXPECT_EQ(flat(counters),
              "[{PhyNum:0,InvalDwdCnt:3,RungDispartyErrCnt:1,LosOfDwrdSynCnt:0,PhyResetPrbCnt:0}]");
    EXPECT_EQ(flat(failures),
              "[{PhyNum:2,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"SAS Phy is disabled\"},"
              "{PhyNum:77,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"SAS Phy number is invalid\"}]");
    // Only phy 0 is read: the disabled and the invalid number are turned down before a page is
    // requested.
    EXPECT_EQ(configAddresses(MPI3_CONFIG_PAGETYPE_SAS_PHY), std::vector<U32>{0});

    // All phys: one page per enabled phy, a fresh read on every call.
    Attributes noPhysall({});
    KeyValueAdapter all = noPhysall.adapter();
    json::Array c2, f2;
    EXPECT_EQ(dm()->readSASPhyerrorcounters(all, c2, f2), 0);
    // Sixteen phys less the disabled phy 2, which makes up the one failure row.
    EXPECT_EQ(c2.Size(), 15u);
    EXPECT_EQ(f2.Size(), 1u);
    // One read from the first call and 15 from this one. Phy 0 is read again, so counters are not
    // kept between calls.
    EXPECT_EQ(configReads(MPI3_CONFIG_PAGETYPE_SAS_PHY), 16);
}

TEST_F(Phys, PcieErrorCountersOnePagePerLink)
{
    startFixture("lanes");
    Attributes noPhysall({});
    KeyValueAdapter all = noPhysall.adapter();
    json::Array counters, failures;
    // With no lane named the walk goes by link, so there is one row per link and not one per lane.
    EXPECT_EQ(dm()->readPCIePhyerrorcounters(all, counters, failures), 0);
    EXPECT_EQ(flat(counters),
              "[{LinkNum:0,RecErrCnt:4,RecovCnt:0,CorrErrMsgCnt:0,NonFatalErrMsgCnt:0,FatalErrMsgCnt:0,"
              "NonFatalErrCnt:0,FatalErrCnt:0,BadDLLPCnt:0,BadTLPCnt:2},"
              "{LinkNum:1,RecErrCnt:0,RecovCnt:1,CorrErrMsgCnt:0,NonFatalErrMsgCnt:0,FatalErrMsgCnt:0,"
              "NonFatalErrCnt:0,FatalErrCnt:0,BadDLLPCnt:0,BadTLPCnt:0}]");
    // Link 2 speaks through its first lane, which is off.
    EXPECT_EQ(flat(failures),
              "[{PhyNum:8,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"PCIe Phy is disabled\"}]");
    // The address carries the link number in its low bits: 0 and 1 are read, and link 2 is never
    // asked for because its lane is off.
    EXPECT_EQ(configAddresses(MPI3_CONFIG_PAGETYPE_PCIE_LINK), (std::vector<U32>{0x10000000u, 0x10000001u}));

    // Two lanes of one link give that link twice.
    Attributes two{"0", "1"};
    KeyValueAdapter a = two.adapter();
    json::Array c2, f2;
    EXPECT_EQ(dm()->readPCIePhyerrorcounters(a, c2, f2), 0);
    ASSERT_EQ(c2.Size(), 2u);
    EXPECT_EQ(flat(static_cast<const json::Object&>(*c2.Begin())),
              flat(static_cast<const json::Object&>(*counters.Begin())));
    EXPECT_TRUE(f2.Empty());
}

TEST_F(Phys, FailedPageReadGivesItsRowAndTheWalkGoesOn)
{
    // The fault hits one config request, the page of phy 0; the read for phy 1 then gets through.
    startFixture("single-raid", {iocFault(MPI3_FUNCTION_CONFIG, 0x0022)});
    clearSent();
    Attributes attrs{"0", "1"};
    KeyValueAdapter a = attrs.adapter();
    json::Array counters, failures;
    EXPECT_EQ(dm()->readSASPhyerrorcounters(a, counters, failures), 0);  // the last read succeeded
    ASSERT_EQ(failures.Size(), 1u);
    // Position 1, because the array's opening bracket comes first. The error text after the status
    // is left open.
    EXPECT_EQ(flat(failures).find("{PhyNum:0,Status:\"Failed\""), 1u) << flat(failures);
    EXPECT_EQ(flat(counters), "[{PhyNum:1,InvalDwdCnt:0,RungDispartyErrCnt:0,LosOfDwrdSynCnt:0,PhyResetPrbCnt:0}]");
}

TEST_F(Phys, PageWithoutDataIsAFailedRead)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
    // Phy 1 stays enabled but has no counters, so the request is made and fails for want of data.
    s["controllers"][0]["phys"][1]["errors"] = nullptr;
    start(s);
    Attributes attrs{"0", "1"};
    KeyValueAdapter a = attrs.adapter();
    json::Array counters, failures;
    // Phy 1 is named last, so its failure decides the return value; in the test above the failure
    // came first and the call returned 0.
    EXPECT_EQ(dm()->readSASPhyerrorcounters(a, counters, failures), -1);
    EXPECT_EQ(counters.Size(), 1u);
    EXPECT_EQ(flat(failures),
              "[{PhyNum:1,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"Phy error counters are not available\"}]");
}

TEST_F(Phys, SpeedTextsAndCodes)
{
    struct Case {
        const char* typed;
        U8 sas, pcie;
    };
    // Texts must match in full: "6.0" is known but "6" is not. Each code is a single bit, and
    // "22.5" and "24.0" share code 4. A speed of the other bus gives 255, as does an empty text.
    const Case cases[] = {
        {"6.0", 1, 255},  {"12.0", 2, 255}, {"22.5", 4, 255}, {"24.0", 4, 255}, {"6", 255, 255},
        {"3.0", 255, 255}, {"", 255, 255},  {"2.5", 255, 1},  {"5.0", 255, 2},  {"8.0", 255, 4},
        {"16.0", 255, 8}, {"16", 255, 255}, {"32.0", 255, 16},
    };
    for (const Case& c : cases) {
        // Both start at 0, so a result of 255 proves that the function writes its answer for an
        // unknown text too.
        U8 sas = 0, pcie = 0;
        CtrlDataManager::getSASPhyLinkspeedVal(c.typed, sas);
        CtrlDataManager::getPCIePhyLanespeedVal(c.typed, pcie);
        EXPECT_EQ(sas, c.sas) << c.typed;
        EXPECT_EQ(pcie, c.pcie) << c.typed;
    }
    char buf[16];
    // Code 8 is no SAS speed and reads "-", while the PCIe function gives "Unknown" for 0.
    CtrlDataManager::getSASSpeedStr(8, buf);
    EXPECT_STREQ(buf, "-");
    CtrlDataManager::getPCIeSpeedStr(16, buf);
    EXPECT_STREQ(buf, "32.0GT/s");
    CtrlDataManager::getPCIeSpeedStr(0, buf);
    EXPECT_STREQ(buf, "Unknown");
}

TEST_F(Phys, CapabilityQueriesKeepTheCallersValueWhenUnreported)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
    // Not only 1 means supported: the value 2 must give true as well.
    s["controllers"][0]["capabilityProfile"]["supportSASLinkSpeedSet"] = 2;
    s["controllers"][0]["capabilityProfile"]["supportPCIeLinkSpeedMix"] = "not reported";
    start(s);
    // The start values make a write visible: set and config have to change to true, while mix has
    // to keep the true it came with.
    bool set = false, mix = true, config = false;
    EXPECT_EQ(dm()->isSASLinkSpeedSetSupported(&set), 0);
    EXPECT_TRUE(set);
    EXPECT_EQ(dm()->isPCIeLinkSpeedMixSupported(&mix), 0);
    EXPECT_TRUE(mix);
    EXPECT_EQ(dm()->isPCIeConfigSupported(&config), 0);
    EXPECT_TRUE(config);
}

TEST_F(Phys, PcieLinkSpeedSetReachesTheLinksLanes)
{
    startFixture("lanes");
    // Code 4 stands for 8.0GT/s, as in the speed table test above.
    EXPECT_EQ(dm()->setPCIeLinkSpeed(1, 4), 0);
    // One request covers the whole link, although four lanes belong to it.
    EXPECT_EQ(sentCount(ZR8_OPC_PCIE_SET_LINK_SPEED), 1);
    // A link no lane carries is refused.
    EXPECT_NE(dm()->setPCIeLinkSpeed(9, 4), 0);
    // The next run sees the new maximum on every lane of link 1.
    qvsim::Json after = stateAfterRun();
    stop();
    start(after);
    // Lanes 4 and 7 are the ends of link 1; lane 0 belongs to link 0 and must keep its old
    // maximum.
    Attributes lanes{"4", "7", "0"};
    KeyValueAdapter a = lanes.adapter();
    json::Array objs, rows;
    EXPECT_EQ(dm()->readPCIeLaneInfo(a, objs, rows), 0);
    const std::string f = flat(objs);
    // Counts how often a text occurs in f, moving the search on by one character after each hit.
    auto count = [&f](const std::string& what) {
        size_t n = 0;
        for (size_t at = f.find(what); at != std::string::npos; at = f.find(what, at + 1))
            ++n;
        return n;
    };
    // The member name is part of the search text, so the same speed in the list of supported
    // speeds or as the negotiated speed isn't counted.
    EXPECT_EQ(count("MaxSpeed:\"8.0GT/s\""), 2u) << f;
    EXPECT_EQ(count("MaxSpeed:\"16.0GT/s\""), 1u) << f;
}

} // namespace
