// Limiting the link speed of SAS phys and PCIe links through the controller
// data manager against the simulator: typed speeds, speed mixing, whole
// links and the rows of each request.
#include <memory>

#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "maint/maint_support.h"

namespace {

using maint::flat;

// Sends speed limits to the data manager as typed text and checks them in three ways: the result
// rows, the error rows and the speed stored in the simulator's model. Attributes builds a command
// from one speed and the phys it applies to. LinkSpeed starts the "lanes" fixture with speed
// mixing switched on or off, which decides whether single phys may be named. The number of
// requests sent shows what was refused before it reached the controller.
class Attributes {
public:
    // The speed comes first in the list, followed by the phys in the order given.
    Attributes(U16 speedToken, const char* speed, std::initializer_list<const char*> phys)
    {
        add(speedToken, speed);
        for (const char* p : phys)
            add(TOKEN_OBJ_PHY, p);
    }
    KeyValueAdapter adapter() { return KeyValueAdapter(list_); }

private:
    // The pair is owned by kept_ and the list points at it, so the object has to live as long as
    // its adapter is used.
    void add(U16 key, const char* value)
    {
        kept_.emplace_back(new KeyValue(key, value));
        list_.push_back(kept_.back().get());
    }
    std::vector<std::unique_ptr<KeyValue>> kept_;
    KeyValuePairList list_;
};

class LinkSpeed : public maint::MaintTest {
protected:
    // The mix settings are part of the controller's capabilities, so they are written into the
    // state before the start.
    void startWithMix(bool sasMix, bool pcieMix)
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("lanes", &s));
        s["controllers"][0]["capabilityProfile"]["supportSASLinkSpeedMix"] = sasMix ? 1 : 0;
        s["controllers"][0]["capabilityProfile"]["supportPCIeLinkSpeedMix"] = pcieMix ? 1 : 0;
        start(s);
    }
};

TEST_F(LinkSpeed, SasSpeedTextsPerPhy)
{
    startWithMix(true, true);
    struct Case {
        const char* typed;
        const char* phy;
        int maxSpeed;  // stored by the simulator, -1: refused
    };
    // "22.5" and "24" are two spellings of one speed, stored as 4. "12.00" shows that zeros after
    // the point are accepted, whereas "6.01" and a bare point as in "6." are refused.
    const Case cases[] = {{"22.5", "0", 4}, {"24", "1", 4}, {"12.00", "3", 2}, {"6.01", "4", -1}, {"6.", "4", -1}};
    for (const Case& c : cases) {
        Attributes attrs(TOKEN_PHY_LINK_SPEED, c.typed, {c.phy});
        KeyValueAdapter a = attrs.adapter();
        // Fresh for each case, so rows from an earlier speed cannot satisfy the search.
        json::Array rows, errs;
        const int st = dm()->setSASPhyLinkSpeed(a, rows, errs);
        if (c.maxSpeed < 0) {
            EXPECT_EQ(st, -1) << c.typed;
            EXPECT_TRUE(rows.Empty());
            EXPECT_NE(flat(errs).find("ErrMsg:\"SAS Phy linkspeed is invalid\""), std::string::npos) << flat(errs);
            continue;
        }
        EXPECT_EQ(st, 0) << c.typed;
        EXPECT_EQ(controllerModel()["phys"][std::stoi(c.phy)]["maxSpeed"], c.maxSpeed) << c.typed;
        // The row repeats the text as typed, for instance "12.00Gb/s", and not a name made from
        // the stored value.
        EXPECT_NE(flat(rows).find(std::string("Speed:\"") + c.typed + "Gb/s\""), std::string::npos) << flat(rows);
    }
    // One request for each of the three accepted speeds; the two refused ones sent none.
    EXPECT_EQ(sentCount(ZR8_OPC_SAS_SET_LINK_SPEED), 3);
}

TEST_F(LinkSpeed, SasRefusalsOfNamedPhys)
{
    startWithMix(true, true);
    Attributes attrs(TOKEN_PHY_LINK_SPEED, "12", {"2", "40"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setSASPhyLinkSpeed(a, rows, errs), 0);  // no request made
    // Each phy gets its own reason: 2 exists but is disabled, 40 is outside the range.
    EXPECT_EQ(flat(errs),
              "[{PhyNum:2,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"SAS Phy is disabled\"},"
              "{PhyNum:40,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"SAS Phy number is invalid\"}]");
    EXPECT_EQ(sentCount(ZR8_OPC_SAS_SET_LINK_SPEED), 0);
}

TEST_F(LinkSpeed, WithoutMixingOnlyAllInOneArray)
{
    startWithMix(false, false);
    // The speed is invalid on purpose, so the error returned tells which of the two checks comes
    // first.
    Attributes named(TOKEN_PHY_LINK_SPEED, "bogus", {"1"});
    KeyValueAdapter n = named.adapter();
    json::Array rows, errs;
    // Refused for mixing before the speed is looked at.
    EXPECT_EQ(dm()->setSASPhyLinkSpeed(n, rows, errs), -1);
    EXPECT_NE(flat(errs).find("Limiting of SAS Phy Linkspeed on individual phy basis is not supported"),
              std::string::npos);
    Attributes all(TOKEN_PHY_LINK_SPEED, "6", {"572"});
    KeyValueAdapter a = all.adapter();
    json::Array r2, e2;
    EXPECT_EQ(dm()->setSASPhyLinkSpeed(a, r2, e2), 0);
    // Setting the whole array gives one row for all phys, not one for each.
    EXPECT_EQ(flat(r2), "[{PhyNum:\"PALL\",Status:\"Succeeded\",Speed:\"6Gb/s\",ErrType:\"-\",ErrCd:\"-\",ErrMsg:\"-\"}]");
    EXPECT_EQ(sentCount(ZR8_OPC_SAS_SET_LINK_SPEED), 1);
    // The disabled phy 2 is in the array as well.
    EXPECT_EQ(controllerModel()["phys"][2]["maxSpeed"], 1);

    Attributes lanes(TOKEN_PCI_LANE_SPEED, "8", {"572"});
    KeyValueAdapter l = lanes.adapter();
    json::Array r3, e3;
    EXPECT_EQ(dm()->setPCIePhyLaneSpeed(l, r3, e3), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_PCIE_SET_LINK_SPEED), 1);
    // The stored numbers differ between the two kinds of link: here 4 stands for a lane speed of
    // 8, while for a SAS phy it came from 24.
    EXPECT_EQ(controllerModel()["lanes"][9]["maxSpeed"], 4);
}

TEST_F(LinkSpeed, PcieWholeLinksOnly)
{
    startWithMix(true, true);
    // Lane 3 is missing from the first link, so each of the three lanes named is refused and no
    // request goes out.
    Attributes part(TOKEN_PCI_LANE_SPEED, "16.00", {"0", "1", "2"});
    KeyValueAdapter p = part.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setPCIePhyLaneSpeed(p, rows, errs), 0);
    EXPECT_EQ(errs.Size(), 3u);
    EXPECT_EQ(sentCount(ZR8_OPC_PCIE_SET_LINK_SPEED), 0);

    // Four lanes form a link: 4 to 7 are link 1, and 8 to 11 are link 2. Both are named in full,
    // so only a disabled lane can stand in the way.
    Attributes whole(TOKEN_PCI_LANE_SPEED, "16.00", {"4", "5", "6", "7", "8", "9", "10", "11"});
    KeyValueAdapter w = whole.adapter();
    json::Array r2, e2;
    EXPECT_EQ(dm()->setPCIePhyLaneSpeed(w, r2, e2), 0);
    // Success is reported once for the link, while an error names the lane at fault.
    EXPECT_EQ(flat(r2),
              "[{LinkNum:1,Status:\"Succeeded\",Speed:\"16.00GT/s\",ErrType:\"-\",ErrCd:\"-\",ErrMsg:\"-\"}]");
    // Link 2's first lane is off.
    EXPECT_EQ(flat(e2), "[{PhyNum:8,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"PCIe Phy is disabled\"}]");
    // Link 1 alone was sent; the disabled lane 8 held back the whole of link 2 and did not stop
    // the other.
    EXPECT_EQ(sentCount(ZR8_OPC_PCIE_SET_LINK_SPEED), 1);
}

} // namespace
