// A controller's event log in the state: kept in rows of its own, read only
// for the requests that read events (every other read sees its summary),
// bounded to the controller's capacity with the oldest dropped, and the
// events a run logs without reading the log written beside the ones kept.
#include "SimHarness.h"

#include "sim/core/StateStore.h"
#include "sim/model/EventStore.h"
#include "sim/model/Events.h"
#include "sim/rules/ControllerEvents.h"

using namespace simtest;

namespace {

class EventLogStore : public SimTest {
 protected:
  // The default system with `count` generated events on controller 0.
  void writeEvents(uint32_t count) {
    Json s;
    ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
    s["controllers"][0]["events"] = qvsim::generatedEvents(count, 1797000000000ull);
    writeState(s);
  }
  // The sequence numbers of controller 0's events, read as an event
  // request reads them.
  std::vector<uint64_t> keptSeqs() {
    qvsim::StateStore st;
    EXPECT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
    std::vector<uint64_t> seqs;
    Json* c = st.loadEvents(0);
    if (!c || !(*c)["events"].is_array()) return ADD_FAILURE() << "no event list", seqs;
    for (const Json& e : (*c)["events"]) seqs.push_back(e["seq"].get<uint64_t>());
    return seqs;
  }
};

TEST_F(EventLogStore, OnlyAnEventReadReadsTheEvents) {
  writeEvents(50);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  // The view, the body and the whole controller hold the summary alone.
  const Json& view = st.lazyState()["controllers"][0]["events"];
  ASSERT_TRUE(qvsim::isEventSummary(view)) << view.dump().substr(0, 200);
  EXPECT_EQ(view["oldest"], 1);
  EXPECT_EQ(view["newest"], 50);
  for (bool whole : {false, true}) {
    Json* c = st.load(0, whole);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(qvsim::isEventSummary((*c)["events"])) << "whole " << whole;
    EXPECT_EQ(qvsim::newestEventSeq(*c), 50u);
    EXPECT_EQ(qvsim::oldestEventSeq(*c), 1u);
    EXPECT_EQ(qvsim::eventCodes(*c), qvsim::eventCodes(Json{{"events", qvsim::generatedEvents(50, 0)}}));
  }
  Json* c = st.loadEvents(0);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE((*c)["events"].is_array());
  EXPECT_EQ((*c)["events"].size(), 50u);
  EXPECT_EQ((*c)["events"][49]["seq"], 50);
}

TEST_F(EventLogStore, TheLogKeepsItsCapacityAndDropsTheOldest) {
  const uint32_t cap = static_cast<uint32_t>(qvsim::kEventLogCapacity);
  // A log written longer than the capacity keeps its newest.
  writeEvents(cap + 3);
  std::vector<uint64_t> seqs = keptSeqs();
  ASSERT_EQ(seqs.size(), cap);
  EXPECT_EQ(seqs.front(), 4u);
  EXPECT_EQ(seqs.back(), cap + 3u);
  // Two events logged by a run that never read the log: the newest numbers
  // follow on, the two oldest go, and the summary tells the log as it stands.
  {
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, false, true), qvsim::StoreStatus::Ok) << st.error();
    Json* c = st.load(0, true);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 2; ++i)
      qvsim::logEvent(*c, 1797100000000ull, qvsim::FwEvent::CtrlPropertyChange, qvsim::noArgs(), 0, "changed");
    ASSERT_TRUE(qvsim::isEventSummary((*c)["events"]));
    ASSERT_EQ(st.commit(), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_EQ(qvsim::oldestEventSeq(*c), 6u);
    EXPECT_EQ(qvsim::newestEventSeq(*c), cap + 5u);
    EXPECT_EQ(qvsim::getA((*c)["events"], "appended").size(), 0u);
  }
  seqs = keptSeqs();
  ASSERT_EQ(seqs.size(), cap);
  EXPECT_EQ(seqs.front(), 6u);
  EXPECT_EQ(seqs.back(), cap + 5u);
  // A run that read the list logs into it and drops the oldest at once.
  {
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, false, true), qvsim::StoreStatus::Ok) << st.error();
    Json* c = st.loadEvents(0);
    ASSERT_NE(c, nullptr);
    qvsim::logEvent(*c, 1797100000000ull, qvsim::FwEvent::CtrlPropertyChange, qvsim::noArgs(), 0, "changed");
    EXPECT_EQ((*c)["events"].size(), cap);
    EXPECT_EQ((*c)["events"][0]["seq"], 7);
    ASSERT_EQ(st.commit(), qvsim::StoreStatus::Ok) << st.error();
  }
  seqs = keptSeqs();
  ASSERT_EQ(seqs.size(), cap);
  EXPECT_EQ(seqs.front(), 7u);
  EXPECT_EQ(seqs.back(), cap + 6u);
}

}  // namespace
