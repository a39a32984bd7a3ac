// Diagnostic triggers through the controller data manager against the
// simulator's driver page 2: the kinds shown with their per-kind indexes,
// deletion packing the kept elements, a new element in a cleared slot, a
// full page, values that do not parse, and a page whose count claims more
// elements than it holds.
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "maint/maint_support.h"

namespace {

using maint::flat;

class DiagTriggers : public maint::MaintTest {
protected:
    void TearDown() override
    {
        for (KeyValue* kv : owned_)
            delete kv;
        maint::MaintTest::TearDown();
    }
    KeyValueAdapter opts(std::vector<std::pair<int, std::string>> attrs)
    {
        lists_.emplace_back(new KeyValuePairList());
        for (auto& a : attrs) {
            owned_.push_back(new KeyValue(static_cast<unsigned short>(a.first), a.second));
            lists_.back()->add(owned_.back());
        }
        return KeyValueAdapter(*lists_.back());
    }
    static qvsim::Json sense(int key, int asc, int ascq)
    {
        return {{"type", 1}, {"senseKey", key}, {"asc", asc}, {"ascq", ascq}};
    }
    static qvsim::Json event(int code, int flags = 0) { return {{"type", 0}, {"event", code}, {"flags", flags}}; }
    static qvsim::Json reply(int ioc, U32 info) { return {{"type", 2}, {"iocStatus", ioc}, {"iocLogInfo", info}}; }
    void startWithPage(const qvsim::Json& page)
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        s["controllers"][0]["driverPage2"] = page;
        start(s);
    }
    // What a get of every kind shows.
    std::string shown(std::string* message = nullptr)
    {
        dm()->objObj.Clear();
        std::string msg;
        EXPECT_EQ(dm()->getDiagTriggerElementInfo(opts({{TOKEN_ALL, "ALL"}}), msg), 0);
        if (message)
            *message = msg;
        const std::string out = flat(dm()->objObj);
        dm()->objObj.Clear();
        return out;
    }

    std::vector<std::unique_ptr<KeyValuePairList>> lists_;
    std::vector<KeyValue*> owned_;
};

TEST_F(DiagTriggers, EventIndexesCountTheEventsAndTheGlobalIsAlwaysShown)
{
    startWithPage({{"triggers", {sense(3, 0x11, 0), event(0x21, 1), event(0x22, 2)}}});
    std::string msg;
    ASSERT_EQ(dm()->getDiagTriggerElementInfo(opts({{TOKEN_EVENT, "EVENT"}}), msg), 0);
    EXPECT_EQ(flat(dm()->objObj), "{Diagnostic Event Trigger Info:[{Index:0,Flags:\"FWReleased\",Event:33},"
                                  "{Index:1,Flags:\"TraceReleased\",Event:34}]}");
    EXPECT_EQ(msg, "");
    dm()->objObj.Clear();
    ASSERT_EQ(dm()->getDiagTriggerElementInfo(opts({{TOKEN_MASTER, ""}}), msg), 0);
    EXPECT_EQ(flat(dm()->objObj), "{Diagnostic Global Trigger Info:\"0x0\"}");
    EXPECT_EQ(msg, "");
    dm()->objObj.Clear();
    ASSERT_EQ(dm()->getDiagTriggerElementInfo(opts({{TOKEN_TYPE_MPI, "MPI"}}), msg), 0);
    EXPECT_EQ(msg, "No Triggers are set");
}

TEST_F(DiagTriggers, DeletePacksTheKeptElements)
{
    startWithPage({{"global", "ff"}, {"triggers", {sense(3, 0x11, 0), event(0x21), sense(4, 0x44, 0), reply(0x4A, 7)}}});
    std::string msg;
    ASSERT_EQ(dm()->deleteDiagTriggerElements(opts({{TOKEN_SCSI, "SCSI"}}), msg), 0);
    EXPECT_EQ(shown(), "{Diagnostic Global Trigger Info:\"0xff\",Diagnostic Event Trigger Info:[{Index:0,"
                       "Flags:\"NotReleased\",Event:33}],Diagnostic MPI Trigger Info:[{Index:0,Flags:\"NotReleased\","
                       "IOCLogInfo:7,IOCStatus:74}]}");
    const auto writes = sentOf(MPI3_FUNCTION_CONFIG);
    ASSERT_FALSE(writes.empty());
    ASSERT_EQ(dm()->deleteDiagTriggerElements(opts({{TOKEN_ALL, "ALL"}}), msg), 0);
    EXPECT_EQ(shown(), "{Diagnostic Global Trigger Info:\"0x0\"}");
}

TEST_F(DiagTriggers, AddFillsTheNextSlotUntilThePageIsFull)
{
    startWithPage({{"slots", 2}, {"triggers", {event(0x21, 3)}}});
    std::string msg;
    ASSERT_EQ(dm()->addDiagTriggerElement(opts({{TOKEN_TYPE_MPI, "MPI"}, {TOKEN_IOCLOGINFO, "0x31120303"},
                                                 {TOKEN_IOCSTATUS, "4a"}}),
                                           msg),
              0);
    EXPECT_EQ(shown(), "{Diagnostic Global Trigger Info:\"0x0\",Diagnostic Event Trigger Info:[{Index:0,"
                       "Flags:\"FWReleased\",Event:33}],Diagnostic MPI Trigger Info:[{Index:0,Flags:\"NotReleased\","
                       "IOCLogInfo:823264003,IOCStatus:74}]}");
    const auto configs = sentOf(MPI3_FUNCTION_CONFIG);
    ASSERT_FALSE(configs.empty());
    // Full: an element is refused and nothing written; the global trigger
    // is still taken.
    clearSent();
    EXPECT_EQ(dm()->addDiagTriggerElement(opts({{TOKEN_EVENT, "EVENT"}, {TOKEN_EVENTVALUE, "5"}}), msg), -1);
    EXPECT_EQ(msg, "Max trigger elements reached");
    for (const auto& r : sentOf(MPI3_FUNCTION_CONFIG))
        EXPECT_NE(r.pageAction, 3);
    msg.clear();
    ASSERT_EQ(dm()->addDiagTriggerElement(opts({{TOKEN_MASTER, "0x8000000000000001"}}), msg), 0);
    EXPECT_EQ(shown().substr(0, 52), "{Diagnostic Global Trigger Info:\"0x8000000000000001\"");
}

TEST_F(DiagTriggers, ValuesThatDoNotParseAreRefusedWithTheirMessage)
{
    startWithPage({{"slots", 4}});
    const struct {
        std::vector<std::pair<int, std::string>> attrs;
        const char* text;
    } cases[] = {
        {{{TOKEN_MASTER, "12345678901234567"}},
         "User specified Global trigger value is invalid. Should be maximum 16 digit hex value."},
        {{{TOKEN_EVENT, "EVENT"}, {TOKEN_EVENTVALUE, "1g"}},
         "User specified Event value is invalid. Should be maximum 2 digit hex value."},
        {{{TOKEN_SCSI, "SCSI"}, {TOKEN_SENSEKEY, "3"}, {TOKEN_ASC, "111"}, {TOKEN_ASCQ, "0"}},
         "User specified ASC value is invalid. Should be maximum 2 digit hex value."},
        {{{TOKEN_TYPE_MPI, "MPI"}, {TOKEN_IOCLOGINFO, "1"}, {TOKEN_IOCSTATUS, "12345"}},
         "User specified IOCStatus value is invalid. Should be maximum 4 digit hex value."},
    };
    for (const auto& c : cases) {
        std::string msg;
        EXPECT_EQ(dm()->addDiagTriggerElement(opts(c.attrs), msg), -1) << c.text;
        EXPECT_EQ(msg, c.text);
    }
    std::string msg;
    EXPECT_EQ(shown(&msg), "{Diagnostic Global Trigger Info:\"0x0\"}");
}

TEST_F(DiagTriggers, ACountBeyondTheSlotsWalksOnlyTheSlots)
{
    const struct {
        int slots;
        const char* shown;
    } cases[] = {
        {1, "{Diagnostic Global Trigger Info:\"0x0\",Diagnostic Event Trigger Info:[{Index:0,Flags:\"NotReleased\","
            "Event:33}]}"},
        // A page too short for one element offers no slot.
        {0, "{Diagnostic Global Trigger Info:\"0x0\"}"},
    };
    for (const auto& c : cases) {
        startWithPage({{"slots", c.slots}, {"triggers", {event(0x21)}}, {"numTriggers", 9}});
        EXPECT_EQ(shown(), c.shown) << c.slots;
        std::string msg;
        EXPECT_EQ(dm()->addDiagTriggerElement(opts({{TOKEN_EVENT, "EVENT"}, {TOKEN_EVENTVALUE, "5"}}), msg), -1);
        EXPECT_EQ(msg, "Max trigger elements reached");
        stop();
    }
}

} // namespace
