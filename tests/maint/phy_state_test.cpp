// Switching the controller's phys and lanes on and off through the
// controller data manager against the simulator's IO unit pages: whole
// links only for named lanes, one page per link, the all-phys form and the
// SAS rules for persistently disabled phys and controllers without links.
#include <memory>

#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "maint/maint_support.h"

namespace {

using maint::flat;

// Switches lanes and phys through setPCIePhyState and setSASPhyState and checks the outcome from
// three sides: the result and error rows, the number of config pages written, and the simulator's
// model afterwards. Attributes builds the command's attribute list, the state first and then the
// phys, and owns the KeyValue objects the list points to, so the tests keep it in scope while its
// adapter is used. To see a change in a later run, a test takes stateAfterRun, stops, and starts
// again from that state.
class Attributes {
public:
    Attributes(const char* state, std::initializer_list<const char*> phys)
    {
        add(TOKEN_STATE, state);
        for (const char* p : phys)
            add(TOKEN_OBJ_PHY, p);
    }
    KeyValueAdapter adapter() { return KeyValueAdapter(list_); }

private:
    void add(U16 key, const char* value)
    {
        // The list holds bare pointers into objects owned here. Growth of kept_ moves the
        // unique_ptrs but not the KeyValues, so pointers already in list_ stay valid.
        kept_.emplace_back(new KeyValue(key, value));
        list_.push_back(kept_.back().get());
    }
    // Declared before list_, so it is destroyed after it and the list never outlives what it
    // points to.
    std::vector<std::unique_ptr<KeyValue>> kept_;
    KeyValuePairList list_;
};

class PhyState : public maint::MaintTest {
protected:
    int pageWrites() const
    {
        int n = 0;
        for (const ctrldm::SentRequest& r : sentOf(MPI3_FUNCTION_CONFIG))
            if (r.pageAction == 3)
                ++n;
        return n;
    }
    // Gives the flags of the first n entries; an entry without the member counts as enabled. The
    // list must have at least n entries, as the loop indexes it without a check.
    static std::vector<bool> disabled(const qvsim::Json& list, size_t n)
    {
        std::vector<bool> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(list[i].value("disabled", false));
        return out;
    }
};

TEST_F(PhyState, WholeLinkOffInOneWrite)
{
    startFixture("lanes");
    // Lanes 0 to 3 are the whole of link 0, so the change is accepted and one page write covers
    // all four.
    Attributes attrs("off", {"0", "1", "2", "3"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setPCIePhyState(a, rows, errs), 0);
    EXPECT_EQ(pageWrites(), 1);
    EXPECT_TRUE(errs.Empty());
    ASSERT_EQ(rows.Size(), 4u);
    EXPECT_EQ(flat(static_cast<const json::Object&>(*rows.Begin())),
              "{PhyNum:0,LinkNum:0,Status:\"Success\",State:\"OFF\",ErrType:\"-\",ErrCd:\"-\",ErrMsg:\"-\"}");
    // The fifth flag is lane 4, the first of link 1, which must stay on.
    EXPECT_EQ(disabled(controllerModel()["lanes"], 5), (std::vector<bool>{true, true, true, true, false}));

    // A later run sees the lanes off in the connection array.
    qvsim::Json after = stateAfterRun();
    stop();
    start(after);
    // With no phy named, the lane query returns all lanes, so the first object is lane 0.
    Attributes noPhys("", {});
    KeyValueAdapter all = noPhys.adapter();
    json::Array lanes, none;
    EXPECT_EQ(dm()->readPCIeLaneInfo(all, lanes, none), 0);
    // Position 0 means the text begins with these members; the rest of the lane object is left
    // open.
    EXPECT_EQ(flat(static_cast<const json::Object&>(*lanes.Begin())).find("{PhyNum:0,LinkNum:0,State:\"Off\","), 0u)
        << flat(lanes);
}

TEST_F(PhyState, IncompleteLinkIsRefused)
{
    startFixture("lanes");
    // Lane 3 of link 0 is missing, so nothing is written and each of the three named lanes gets
    // its own error row.
    Attributes attrs("off", {"0", "1", "2"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    // A refusal doesn't show in the return value, which is still 0; callers have to look at errs.
    EXPECT_EQ(dm()->setPCIePhyState(a, rows, errs), 0);
    EXPECT_EQ(pageWrites(), 0);
    EXPECT_TRUE(rows.Empty());
    ASSERT_EQ(errs.Size(), 3u);
    EXPECT_EQ(flat(static_cast<const json::Object&>(*errs.Begin())),
              "{PhyNum:0,PortNum:\"-\",Status:\"Failed\",State:\"-\",ErrType:\"CLI\",ErrCd:#-1,"
              "ErrMsg:\"PCIe Phy number is either invalid or not all phys in a link are provided\"}");
}

TEST_F(PhyState, TwoLinksEachOnAFreshPage)
{
    startFixture("lanes");
    // The mixed case of "oFf" must work like "off".
    Attributes attrs("oFf", {"0", "1", "2", "3", "4", "5", "6", "7", "7"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setPCIePhyState(a, rows, errs), 0);
    EXPECT_EQ(pageWrites(), 2);
    EXPECT_EQ(rows.Size(), 8u);  // the lane named twice gives one row
    // The ninth flag is lane 8 of link 2, which wasn't named; it is already off in this fixture.
    EXPECT_EQ(disabled(controllerModel()["lanes"], 9),
              (std::vector<bool>{true, true, true, true, true, true, true, true, true}));
    // Back on: any state other than "off" switches on.
    Attributes on("enable", {"4", "5", "6", "7"});
    KeyValueAdapter o = on.adapter();
    json::Array r2, e2;
    EXPECT_EQ(dm()->setPCIePhyState(o, r2, e2), 0);
    // Link 0 stays off because only the lanes of link 1 were named in the second command.
    EXPECT_EQ(disabled(controllerModel()["lanes"], 8),
              (std::vector<bool>{true, true, true, true, false, false, false, false}));
}

TEST_F(PhyState, AllLanesInOneRow)
{
    startFixture("lanes");
    // Given as the phy, 572 selects all lanes at once. The answer is a single row without a
    // PhyNum, and one write does it where two named links took two.
    Attributes attrs("off", {"572"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setPCIePhyState(a, rows, errs), 0);
    EXPECT_EQ(flat(rows), "[{PortNum:\"PALL\",Status:\"Success\",State:\"OFF\",ErrType:\"-\",ErrCd:\"-\",ErrMsg:\"-\"}]");
    EXPECT_EQ(pageWrites(), 1);
}

TEST_F(PhyState, SasAllLeavesPersistentlyDisabledPhys)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("lanes-profile3", &s));
    // Phy 5 is made both persistently disabled and off, so switching all phys on has something it
    // must pass over.
    s["controllers"][0]["phys"][5]["persistentDisabled"] = true;
    s["controllers"][0]["phys"][5]["disabled"] = true;
    start(s);
    Attributes attrs("on", {"572"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setSASPhyState(a, rows, errs), 0);
    const qvsim::Json c = controllerModel();
    EXPECT_EQ(c["phys"][2]["disabled"], false);  // switched on
    EXPECT_EQ(c["phys"][5]["disabled"], true);   // left alone
    EXPECT_EQ(rows.Size(), 1u);
}

TEST_F(PhyState, SasNamedPhysWithoutPcieLinks)
{
    startFixture("lanes-profile3");
    // Phy 1 is valid and named twice, phy 99 doesn't exist. The bad number doesn't stop the good
    // one from being switched.
    Attributes attrs("off", {"1", "99", "1"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setSASPhyState(a, rows, errs), 0);
    EXPECT_EQ(pageWrites(), 1);
    // Unlike a repeated lane, a repeated SAS phy gives a row for each mention, though the page is
    // written once.
    EXPECT_EQ(flat(rows),
              "[{PhyNum:1,PortNum:0,Status:\"Success\",State:\"OFF\",ErrType:\"-\",ErrCd:\"-\",ErrMsg:\"-\"},"
              "{PhyNum:1,PortNum:0,Status:\"Success\",State:\"OFF\",ErrType:\"-\",ErrCd:\"-\",ErrMsg:\"-\"}]");
    EXPECT_EQ(flat(errs), "[{PhyNum:99,PortNum:\"-\",Status:\"Failed\",State:\"-\",ErrType:\"CLI\",ErrCd:#-1,"
                          "ErrMsg:\"SAS Phy number is invalid\"}]");
    EXPECT_EQ(controllerModel()["phys"][1]["disabled"], true);
}

TEST_F(PhyState, SasNamedPhysChangeInWholeLinksOnly)
{
    startFixture("lanes");
    // This fixture has PCIe links, so the whole-link rule holds for SAS phys too: two phys of a
    // link are refused and nothing is written.
    Attributes attrs("off", {"0", "1"});
    KeyValueAdapter a = attrs.adapter();
    json::Array rows, errs;
    EXPECT_EQ(dm()->setSASPhyState(a, rows, errs), 0);
    EXPECT_EQ(pageWrites(), 0);
    EXPECT_EQ(errs.Size(), 2u);
    EXPECT_NE(flat(errs).find("SAS Phy number is either invalid or not all phys in a link are provided"),
              std::string::npos);
}

} // namespace
