// The simulated firmware's drive-state model: each state's unit status as
// the addressable-unit answer reports it, and what a state change does to
// the array, the spares, the operations and the virtual drives.
#include "SimHarness.h"

#include <cstring>
#include <memory>

#include "sim/core/StateStore.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Events.h"
#include "sim/model/EventStore.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/GroupSecurity.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrDrive.h"

using namespace simtest;

namespace {

// Every row of the drive-state table: the unit status the addressable-unit
// information reports for a drive in that state, in RAID personality.
class SimDriveStateUnits : public SimTest {};

TEST_F(SimDriveStateUnits, EachStateReportsItsUnitStatus) {
  const struct {
    const char* state;
    uint16_t auStatus;
  } rows[] = {{"ugood", 3},  {"ubad", 4},   {"online", 9},   {"offline", 7}, {"failed", 8},   {"rebuild", 5},
              {"copyback", 6}, {"missing", 2}, {"hotspare", 3}, {"jbod", 3},    {"advhost", 3}, {"unusable", 1}};
  static_assert(sizeof rows / sizeof rows[0] == 12, "one row per drive state");
  ASSERT_EQ(qvsim::kDriveStateCount, 12u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.state);
    Json s = qvsim::buildDefaultSystem();
    s["controllers"][0]["drives"][7]["state"] = r.state;
    EXPECT_EQ(qvsim::unitStatusOf(s["controllers"][0]["drives"][7]), r.auStatus);
    qvsim::simEndRun();  // the previous row's run lets go of the state
    writeState(s);
    vmk_MgmtUserHandle h = connect(0);
    Buf refs(Buf::Read, 1024), info(Buf::Read, 1024), count(Buf::Read, 64), inq(Buf::Read, 1024),
        ident(Buf::Read, 1024), vpd(Buf::Read, 1024), pop(Buf::Read, 1024);
    uint8_t mbox[32] = {0};
    mbox[0] = 7;  // s[0]: the persistent id
    DcmdResult res = sendDcmd(h, ZR8_OPC_PD_AU_INFO, mbox, {&refs, &info, &count, &inq, &ident, &vpd, &pop});
    ASSERT_EQ(res.fwStatus, 0);
    ZR8_PD_AU_INFO_ARRAY a;
    std::memcpy(&a, info.data(), sizeof a);
    ASSERT_GE(a.arrayHeader.availableNumberOfElements, 1u);
    EXPECT_EQ(a._pdAuInfoArray.auStatus, r.auStatus);
  }
}

Json* driveAt(Json& ctrl, uint32_t pid) { return qvsim::findDrive(ctrl, pid); }

// Default system: RAID 5 on drives 2, 3, 4 (array 1, target 1), global
// spare 5.
// A failed member whose row a spare takes has left the configuration: it is
// unconfigured bad at once, and stays so when the rebuild ends.
TEST(SimDriveStates, AFailedMemberLeavesAsTheSpareTakesItsRow) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  (*driveAt(ctrl, 3))["state"] = "failed";
  qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 3), qvsim::DriveState::Online, 1000);
  EXPECT_EQ(ctrl["arrays"][1]["drives"], Json::array({2, 5, 4})) << "the spare took the row";
  EXPECT_EQ((*driveAt(ctrl, 5))["state"], "rebuild");
  EXPECT_EQ((*driveAt(ctrl, 3))["state"], "ubad");
  EXPECT_TRUE(ctrl["spares"].empty());
  EXPECT_EQ(qvsim::findVirtualDrive(ctrl, 1)->at("state"), "degraded");
  Json* op = qvsim::findOperation(ctrl, "rebuild", Json{{"pid", 5}});
  ASSERT_NE(op, nullptr);
  EXPECT_EQ((*op)["replaces"], 3);

  ASSERT_EQ(qvsim::settleOperations(ctrl, 1000 + (*op)["durationMs"].get<uint64_t>(), nullptr), 1u);
  EXPECT_EQ((*driveAt(ctrl, 5))["state"], "online");
  EXPECT_EQ((*driveAt(ctrl, 3))["state"], "ubad") << "a failed drive stays unconfigured bad";
  EXPECT_EQ(qvsim::findVirtualDrive(ctrl, 1)->at("state"), "optimal");
}

TEST(SimDriveStates, WithoutASpareTheMemberStaysInItsRow) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  ctrl["spares"] = Json::array();
  (*driveAt(ctrl, 5))["state"] = "ugood";
  for (qvsim::DriveState st : {qvsim::DriveState::Offline, qvsim::DriveState::Missing}) {
    SCOPED_TRACE(qvsim::driveStateName(st));
    qvsim::storeDriveState(*driveAt(ctrl, 0), st);
    qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 0), qvsim::DriveState::Online, 1000);
    EXPECT_EQ(ctrl["arrays"][0]["drives"], Json::array({0, 1}));
    EXPECT_EQ(qvsim::findVirtualDrive(ctrl, 0)->at("state"), "degraded");
    EXPECT_TRUE(qvsim::getA(ctrl, "operations").empty());
    (*driveAt(ctrl, 0))["state"] = "online";
    qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 0), st, 1000);
    EXPECT_EQ(qvsim::findVirtualDrive(ctrl, 0)->at("state"), "optimal");
  }
}

// A spare that leaves the rebuild state ends its rebuild, and the member it
// was to replace leaves the array; a dedicated spare goes before a global.
TEST(SimDriveStates, ARebuildEndsWithItsStateAndDedicatedSparesComeFirst) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  // Drive 6 made a drive of the members' kind, so that it fits the array.
  for (const char* k : {"media", "interface", "blocks", "blockSize"}) (*driveAt(ctrl, 6))[k] = (*driveAt(ctrl, 5))[k];
  (*driveAt(ctrl, 6))["state"] = "hotspare";
  ctrl["spares"].push_back({{"pid", 6}, {"type", "dedicated"}, {"arrays", Json::array({1})}, {"enclAffinity", false}});
  (*driveAt(ctrl, 2))["state"] = "offline";
  qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 2), qvsim::DriveState::Online, 1000);
  EXPECT_EQ(ctrl["arrays"][1]["drives"], Json::array({6, 3, 4}));
  EXPECT_EQ((*driveAt(ctrl, 5))["state"], "hotspare") << "the global spare stays";

  (*driveAt(ctrl, 6))["state"] = "failed";
  qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 6), qvsim::DriveState::Rebuild, 2000);
  EXPECT_EQ(qvsim::findOperation(ctrl, "rebuild", Json{{"pid", 6}}), nullptr);
  const Json* replaced = driveAt(ctrl, 2);
  const Json* spare = driveAt(ctrl, 5);
  const Json* rebuild = qvsim::findOperation(ctrl, "rebuild", Json{{"pid", 5}});
  ASSERT_NE(replaced, nullptr);
  ASSERT_NE(spare, nullptr);
  ASSERT_NE(rebuild, nullptr) << "the global spare rebuilds";
  EXPECT_EQ((*replaced)["state"], "ugood") << "the offline member it replaced leaves";
  EXPECT_EQ(ctrl["arrays"][1]["drives"], Json::array({5, 3, 4})) << "the global spare takes the row next";
  EXPECT_EQ((*spare)["state"], "rebuild");
  EXPECT_EQ((*rebuild)["replaces"], 6);
}

// A hot spare that cannot hold the array's data (too small, or of the other
// media) never takes a row; with auto rebuild off no spare takes one.
TEST(SimDriveStates, OnlyAFittingSpareTakesARowAndOnlyWithAutoRebuild) {
  const struct {
    const char* what;
    uint32_t sparePid;  // the only hot spare
    bool autoRebuild;
    bool takesOver;
  } rows[] = {{"a 960 GB SSD for the HDD array", 6, true, false},
              {"an HDD of the members' kind", 5, true, true},
              {"auto rebuild off", 5, false, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Json s = qvsim::buildDefaultSystem();
    Json& ctrl = s["controllers"][0];
    (*driveAt(ctrl, 5))["state"] = "ugood";
    (*driveAt(ctrl, r.sparePid))["state"] = "hotspare";
    ctrl["spares"] = Json::array({{{"pid", r.sparePid}, {"type", "global"}, {"arrays", Json::array()}}});
    ctrl["properties"]["autoRebuild"] = r.autoRebuild;
    (*driveAt(ctrl, 2))["state"] = "offline";
    qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 2), qvsim::DriveState::Online, 1000);
    EXPECT_EQ(ctrl["arrays"][1]["drives"][0], r.takesOver ? r.sparePid : 2u);
    EXPECT_EQ((*driveAt(ctrl, r.sparePid))["state"], r.takesOver ? "rebuild" : "hotspare");
    EXPECT_EQ(qvsim::findOperation(ctrl, "rebuild", Json{{"pid", r.sparePid}}) != nullptr, r.takesOver);
  }
}

// A copyback target that fails before the copy is done leaves the row with
// its source, which held it all along.
TEST(SimDriveStates, AnInterruptedCopyGivesTheRowBack) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  (*driveAt(ctrl, 6))["state"] = "copyback";
  qvsim::startOperation(ctrl, "copyback", Json{{"pid", 6}}, 1000, 100000)["source"] = 0;
  (*driveAt(ctrl, 6))["state"] = "failed";
  qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 6), qvsim::DriveState::Copyback, 2000);
  EXPECT_EQ(ctrl["arrays"][0]["drives"], Json::array({0, 1}));
  EXPECT_EQ((*driveAt(ctrl, 0))["state"], "online");
  EXPECT_EQ((*driveAt(ctrl, 6))["state"], "ubad");
  EXPECT_EQ(qvsim::findOperation(ctrl, "copyback", Json{{"pid", 6}}), nullptr);
  EXPECT_EQ(qvsim::findVirtualDrive(ctrl, 0)->at("state"), "optimal");
  EXPECT_EQ((*driveAt(ctrl, 5))["state"], "hotspare") << "no spare takes a row the source holds";
}

// A state with its event log in a store, as a run has it.
class SimDriveStateEvents : public SimTest {
 protected:
  Json* open(Json s) {
    writeState(s);
    store_ = std::make_unique<qvsim::StateStore>();
    EXPECT_EQ(store_->open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << store_->error();
    return store_->load(0, true);
  }
  // The descriptions of the events ctrl keeps that start with prefix.
  static std::vector<std::string> eventsStartingWith(const Json& ctrl, const std::string& prefix) {
    std::vector<std::string> out;
    EXPECT_TRUE(qvsim::readEvents(ctrl, 0, [&](const Json& e) {
      const std::string d = qvsim::getS(e, "description");
      if (d.rfind(prefix, 0) == 0) out.push_back(d);
      return true;
    }));
    return out;
  }
  std::unique_ptr<qvsim::StateStore> store_;
};

// A copy ends without completing whenever its target leaves the copyback
// state for any state but online, and the log says so each time.
TEST_F(SimDriveStateEvents, ACopyThatEndsUndoneIsLoggedAbortedWhateverTheTargetBecomes) {
  const struct {
    const char* now;
    bool aborted;
  } rows[] = {{"failed", true}, {"offline", true}, {"ugood", true}, {"missing", true}, {"online", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.now);
    Json* c = open(qvsim::buildDefaultSystem());
    ASSERT_NE(c, nullptr);
    Json& ctrl = *c;
    (*driveAt(ctrl, 6))["state"] = "copyback";
    qvsim::startOperation(ctrl, "copyback", Json{{"pid", 6}}, 1000, 100000)["source"] = 0;
    (*driveAt(ctrl, 6))["state"] = r.now;
    qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 6), qvsim::DriveState::Copyback, 2000);
    EXPECT_EQ(qvsim::findOperation(ctrl, "copyback", Json{{"pid", 6}}), nullptr);
    EXPECT_EQ(eventsStartingWith(ctrl, "Copyback aborted on ").size(), r.aborted ? 1u : 0u);
  }
}

// After the log is cleared the numbering goes on past the clear, not from 1,
// and past the newest event kept when that is higher.
TEST_F(SimDriveStateEvents, EventsAreNumberedPastTheLastClear) {
  const struct {
    uint32_t clear, kept;  // kept: events 1..kept in the log
    uint32_t next;
  } rows[] = {{40, 0, 41}, {40, 50, 51}, {0, 0, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE("clear " + std::to_string(r.clear) + ", kept " + std::to_string(r.kept));
    Json s = qvsim::buildDefaultSystem();
    s["controllers"][0]["events"] = qvsim::generatedEvents(r.kept, 1797000000000ull);
    s["controllers"][0]["pel"]["clear"] = r.clear;
    Json* c = open(s);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(qvsim::newestEventSeq(*c), r.kept);
    EXPECT_EQ(qvsim::logEvent(*c, 5000, qvsim::FwEvent::CtrlReset, qvsim::noArgs(), 0, "reset"), r.next);
  }
}

// A spare takes the row of an array that can be rebuilt only: a RAID 5 that
// lost a second member keeps its spare.
TEST(SimDriveStates, NoSpareTakesTheRowOfAnArrayBeyondRebuilding) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  (*driveAt(ctrl, 3))["state"] = "failed";  // lost before the spare came
  (*driveAt(ctrl, 2))["state"] = "failed";
  qvsim::driveStateChanged(ctrl, *driveAt(ctrl, 2), qvsim::DriveState::Online, 1000);
  EXPECT_EQ((*driveAt(ctrl, 5))["state"], "hotspare");
  EXPECT_EQ(qvsim::findOperation(ctrl, "rebuild", Json{{"pid", 5}}), nullptr);
  for (const Json& p : ctrl["arrays"][1]["drives"]) EXPECT_NE(p, 5) << "the spare took no row";
}

// The key destroy is refused while a drive of the controller's own is
// secured; a foreign drive locked under another system's key is no reason.
TEST(SimDriveStates, OnlyTheControllersOwnSecuredDrivesHoldItsKey) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  for (Json& d : ctrl["drives"]) d["securityEnabled"] = false;
  EXPECT_FALSE(qvsim::holdsSecuredDrive(ctrl));
  (*driveAt(ctrl, 7))["securityEnabled"] = true;
  (*driveAt(ctrl, 7))["foreign"] = true;
  EXPECT_FALSE(qvsim::holdsSecuredDrive(ctrl)) << "a foreign secured drive";
  (*driveAt(ctrl, 7))["foreign"] = false;
  EXPECT_TRUE(qvsim::holdsSecuredDrive(ctrl));
}

}  // namespace
