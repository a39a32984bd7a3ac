// A controller's event log in the state: kept in rows of its own, held by
// the store's row of the controller and never a member of it, read only as
// far as a request asks, bounded to the controller's capacity with the
// oldest dropped, and the events a run logs written beside the ones kept.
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
  // The sequence numbers of controller 0's events from `from` on, read as
  // an event request reads them (the first `limit` of them).
  std::vector<uint64_t> keptSeqs(uint32_t from = 0, size_t limit = SIZE_MAX) {
    qvsim::StateStore st;
    EXPECT_EQ(st.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << st.error();
    std::vector<uint64_t> seqs;
    Json* c = st.load(0, true);
    if (!c) return ADD_FAILURE() << "no controller", seqs;
    EXPECT_TRUE(qvsim::readEvents(*c, from, [&](const Json& e) {
      seqs.push_back(e["seq"].get<uint64_t>());
      return seqs.size() < limit;
    }));
    return seqs;
  }
};

TEST_F(EventLogStore, TheStoreHoldsTheEventsAndReadsOnlyWhatIsAsked) {
  writeEvents(50);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << st.error();
  std::vector<uint16_t> codes;
  for (const Json& e : qvsim::generatedEvents(50, 0)) codes.push_back(e["code"].get<uint16_t>());
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  // The view, the body and the whole controller: none holds the events;
  // the row gives their ends and codes.
  Json& view = st.lazyState()["controllers"][0];
  EXPECT_EQ(qvsim::readLevelOf(view), qvsim::Reads::View);
  for (int level = 0; level < 3; ++level) {
    Json* c = level == 0 ? &view : st.load(0, level == 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(qvsim::readLevelOf(*c), static_cast<qvsim::Reads>(level));
    EXPECT_FALSE(c->contains("events")) << "level " << level;
    EXPECT_EQ(qvsim::newestEventSeq(*c), 50u);
    EXPECT_EQ(qvsim::oldestEventSeq(*c), 1u);
    EXPECT_EQ(qvsim::eventCodes(*c), codes);
  }
  // A read from a sequence number starts there and ends where it is told.
  EXPECT_EQ(keptSeqs(48), (std::vector<uint64_t>{48, 49, 50}));
  EXPECT_EQ(keptSeqs(10, 2), (std::vector<uint64_t>{10, 11}));
  EXPECT_EQ(keptSeqs(51), std::vector<uint64_t>());
  // The file form lists them.
  const Json file = st.fileState();
  ASSERT_EQ(file["controllers"][0]["events"].size(), 50u);
  EXPECT_EQ(file["controllers"][0]["events"][49]["seq"], 50);
  // A controller no store holds has no log.
  EXPECT_EQ(qvsim::newestEventSeq(file["controllers"][0]), 0u);
  EXPECT_EQ(qvsim::readLevelOf(file["controllers"][0]), qvsim::Reads::Whole);
}

TEST_F(EventLogStore, TheLogKeepsItsCapacityAndDropsTheOldest) {
  const uint32_t cap = static_cast<uint32_t>(qvsim::kEventLogCapacity);
  // A log written longer than the capacity keeps its newest.
  writeEvents(cap + 3);
  std::vector<uint64_t> seqs = keptSeqs();
  ASSERT_EQ(seqs.size(), cap);
  EXPECT_EQ(seqs.front(), 4u);
  EXPECT_EQ(seqs.back(), cap + 3u);
  // Two events logged by a run: the newest numbers follow on, the two
  // oldest go once written, and the ends tell the log as it stands.
  {
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel(), false, true), qvsim::StoreStatus::Ok) << st.error();
    Json* c = st.load(0, true);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 2; ++i)
      qvsim::logEvent(*c, 1797100000000ull, qvsim::FwEvent::CtrlPropertyChange, qvsim::noArgs(), 0, "changed");
    EXPECT_EQ(qvsim::newestEventSeq(*c), cap + 5u);
    ASSERT_EQ(st.commit(), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_EQ(qvsim::oldestEventSeq(*c), 6u);
    EXPECT_EQ(qvsim::newestEventSeq(*c), cap + 5u);
  }
  seqs = keptSeqs();
  ASSERT_EQ(seqs.size(), cap);
  EXPECT_EQ(seqs.front(), 6u);
  EXPECT_EQ(seqs.back(), cap + 5u);
  // A log cleared and logged into again by one run keeps only the new one.
  {
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel(), false, true), qvsim::StoreStatus::Ok) << st.error();
    Json* c = st.load(0, true);
    ASSERT_NE(c, nullptr);
    qvsim::clearEvents(*c);
    EXPECT_EQ(qvsim::newestEventSeq(*c), 0u);
    qvsim::appendEvent(*c, Json{{"seq", cap + 9}, {"code", 7}});
    ASSERT_EQ(st.commit(), qvsim::StoreStatus::Ok) << st.error();
  }
  EXPECT_EQ(keptSeqs(), std::vector<uint64_t>{cap + 9u});
}

}  // namespace
