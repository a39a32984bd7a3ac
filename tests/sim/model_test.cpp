// The simulated systems (default, fixtures, generator), model paths, the
// simulated clock and fault rule validation.
#include "SimHarness.h"

#include <set>

#include "sim/core/Faults.h"
#include "sim/core/SimClock.h"
#include "sim/model/LoadedController.h"
#include "sim/model/Model.h"
#include "sim/model/ModelPath.h"
#include "sim/rules/DriveStates.h"

using namespace simtest;
using qvsim::getA;
using qvsim::getS;
using qvsim::getU;

namespace {

// A loaded controller finds a drive as the list lookup does: the drive at
// its id's position first, else the first of that id.
TEST(SimModel, ALoadedControllerFindsADriveAsTheListLookupDoes) {
  // Id 2 stands at positions 0 and 2, so it has two candidates and the entry at position 2 wins.
  // Id 7 stands at position 3 and position 7 is past the end, so that one is found by searching
  // the list. The last entry has no id.
  Json ctrl{{"drives", Json::array({{{"pid", 2}}, {{"pid", 1}}, {{"pid", 2}}, {{"pid", 7}}, {{"name", "no id"}}})}};
  qvsim::LoadedController lc;
  lc.build(ctrl);
  // The results are compared as pointers: both lookups must give the same element of ctrl, not
  // merely an equal one. Id 1 stands at its own position, 3 and 9 belong to no drive, and position
  // 0 holds a drive with another id.
  for (uint32_t pid : {0u, 1u, 2u, 3u, 7u, 9u}) EXPECT_EQ(lc.drive(ctrl, pid), qvsim::findDrive(ctrl, pid)) << pid;
  // The loop above would also pass if both lookups were wrong in the same way, so two answers are
  // pinned to their positions.
  EXPECT_EQ(lc.drive(ctrl, 2), &ctrl["drives"][2]);
  EXPECT_EQ(lc.drive(ctrl, 7), &ctrl["drives"][3]);
}

TEST(SimModel, DefaultSystemIsARaidControllerAndAnHba) {
  Json s = qvsim::buildDefaultSystem();
  // Stops the test here on failure, because the checks below index controllers 0 and 1.
  ASSERT_EQ(s["controllers"].size(), 2u);
  const Json& raid = s["controllers"][0];
  EXPECT_EQ(getU(raid, "personality"), 2u);
  // The set folds the twelve drives into their distinct interface and media pairs, so the check
  // tells which kinds occur but not how many drives there are of each.
  std::set<std::string> interfaces;
  for (const auto& d : getA(raid, "drives")) interfaces.insert(getS(d, "interface") + "/" + getS(d, "media"));
  EXPECT_EQ(getA(raid, "drives").size(), 12u);
  EXPECT_EQ(interfaces, (std::set<std::string>{"SAS/HDD", "SATA/SSD", "NVMe/SSD"}));
  std::vector<uint64_t> levels;
  for (const auto& v : getA(raid, "virtualDrives")) levels.push_back(getU(v, "raidLevel"));
  EXPECT_EQ(levels, (std::vector<uint64_t>{1, 5}));
  // Fatal, because the next check reads the first spare.
  ASSERT_EQ(getA(raid, "spares").size(), 1u);
  EXPECT_EQ(getS(raid["spares"][0], "type"), "global");
  EXPECT_TRUE(raid["energyPack"].is_object());
  const Json& hba = s["controllers"][1];
  EXPECT_EQ(getU(hba, "personality"), 0u);
  // Without this the loop over the states would pass on an empty list.
  EXPECT_GE(getA(hba, "drives").size(), 2u);
  for (const auto& d : getA(hba, "drives")) EXPECT_EQ(getS(d, "state"), "jbod");
  // Every drive state names a row of the state table; persistent ids unique.
  for (const auto& c : getA(s, "controllers")) {
    // A fresh set for each controller: an id may occur again on another controller, but not twice
    // on the same one. The insert below reports false on a repeat.
    std::set<uint64_t> pids;
    for (const auto& d : getA(c, "drives")) {
      EXPECT_NE(qvsim::findDriveState(getS(d, "state")), nullptr);
      EXPECT_TRUE(pids.insert(getU(d, "pid")).second);
    }
  }
}

TEST(SimModel, FixturesAndGeneratorLimits) {
  // Ties the list of names to the builder: a name that is listed but cannot be built fails here.
  for (const std::string& name : qvsim::fixtureNames()) {
    Json s;
    EXPECT_TRUE(qvsim::buildFixture(name, &s)) << name;
    EXPECT_TRUE(s["controllers"].is_array()) << name;
  }
  Json s;
  EXPECT_FALSE(qvsim::buildFixture("nonesuch", &s));
  ASSERT_TRUE(qvsim::buildFixture("ctrl40", &s));
  EXPECT_EQ(s["controllers"].size(), 40u);
  // Instances count from 0, so the last of the 40 controllers has 39.
  EXPECT_EQ(getU(s["controllers"][39], "instance"), 39u);
  // The three refusals lie just outside the limits: 0 and 65 controllers, and 241 drives.
  // LargeSystem below shows that 64 controllers with 240 drives are still accepted.
  EXPECT_FALSE(qvsim::generateSystem(0, 10, &s));
  EXPECT_FALSE(qvsim::generateSystem(65, 10, &s));
  EXPECT_FALSE(qvsim::generateSystem(1, 241, &s));
}

// Adds nothing to SimTest, but gives the slow case a suite name of its own, which a test filter
// can select or leave out.
class LargeSystem : public SimTest {};

TEST_F(LargeSystem, SixtyFourControllersOf240DrivesLoadAndSave) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(64, 240, &s));
  size_t drives = 0;
  // Sums over the controllers, 15,360 drives in all, before anything is written, so a later
  // failure points at storing and not at generating.
  for (const auto& c : getA(s, "controllers")) drives += getA(c, "drives").size();
  EXPECT_EQ(drives, 64u * 240u);
  writeState(s);
  // The load and save times of such a system are measured by the benchmarks,
  // not here.
  qvsim::StateStore st;
  // Fatal, because the save and the count below work on the state this call loads from the file
  // just written.
  ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok);
  ASSERT_EQ(st.save(st.state()), qvsim::StoreStatus::Ok);
  // Counted after the save, so it also shows that saving leaves the loaded state in place.
  EXPECT_EQ(st.state()["controllers"].size(), 64u);
}

TEST(SimModel, PathsReachObjectsByShortForm) {
  Json s = qvsim::buildDefaultSystem();
  std::string err;
  struct Case {
    const char* path;
    bool ok;
    const char* member;  // a member the node must have
  };
  // A slot is reached through its enclosure, so "c0/e252" alone gives nothing, and neither does an
  // enclosure the controller lacks. "c0/ep" works while "c1/ep" does not, as what a controller has
  // decides. The default system has two controllers, so "c2" and "/controllers/9" are past the
  // end.
  const Case cases[] = {
      {"c0", true, "instance"},          {"c0/e252/s3", true, "pid"},     {"c0/v1", true, "raidLevel"},
      {"c0/ep", true, "type"},           {"c1/ep", false, nullptr},       {"c2", false, nullptr},
      {"c0/e252", false, nullptr},       {"c0/e7/s0", false, nullptr},    {"/controllers/1/drives/0", true, "pid"},
      {"/controllers/9", false, nullptr}, {"drives", false, nullptr},     {"c0/e252/s3/nosuch", false, nullptr},
  };
  for (const Case& c : cases) {
    Json* n = qvsim::resolvePath(s, c.path, false, &err);
    EXPECT_EQ(n != nullptr, c.ok) << c.path << ": " << err;
    // A refused path leaves n null and its row has no member, so both are tested before the node
    // is read.
    if (n && c.member) {
      EXPECT_TRUE(n->contains(c.member)) << c.path;
    }
  }
  // A pid only shows that some drive was reached; the slot number shows that it is the one the
  // path names.
  EXPECT_EQ(getU(*qvsim::resolvePath(s, "c0/e252/s3", false, &err), "slot"), 3u);
  // With true as the third argument the last step may name a member that does not exist yet. With
  // false the same kind of path is refused, as the "nosuch" row shows.
  EXPECT_NE(qvsim::resolvePath(s, "c0/e252/s3/newField", true, &err), nullptr);
}

TEST(SimModel, FieldValuesAreChecked) {
  Json s = qvsim::buildDefaultSystem();
  // Both references point into s, so s must outlive them and its lists must not grow while they
  // are in use.
  Json& drive = s["controllers"][0]["drives"][3];
  Json& ctrl = s["controllers"][0];
  std::string err;
  // The value is passed by address because a check may rewrite it, as the adapter state below
  // shows.
  Json v = "offline";
  EXPECT_TRUE(qvsim::checkFieldValue(drive, "state", &v, false, &err));
  v = "sleepy";
  EXPECT_FALSE(qvsim::checkFieldValue(drive, "state", &v, false, &err));
  v = "fault";
  EXPECT_TRUE(qvsim::checkFieldValue(ctrl, "adapterState", &v, false, &err));
  // The name has been replaced by its number: "fault" goes in and 2 comes out, so the caller must
  // store v after the check and not the text it started from.
  EXPECT_EQ(v, Json(2u));
  v = 9u;
  // Numbers are held to the known states as well, so giving one is no way round the names.
  EXPECT_FALSE(qvsim::checkFieldValue(ctrl, "adapterState", &v, false, &err));
  v = 4u;
  EXPECT_FALSE(qvsim::checkFieldValue(drive, "pid", &v, false, &err)) << "identities are fixed";
  // Every member keeps the kind of value it holds, or the kind the
  // simulator reads an absent one as; null passes, and so does any kind
  // when asked.
  const struct {
    const Json* parent;
    const char* key;
    Json value;
    bool ok;
  } kinds[] = {
      {&drive, "blocks", 5u, true},           {&drive, "blocks", "many", false},
      {&ctrl, "statusFlags", Json::array({1}), false},
      {&ctrl, "statusFlags", Json::object(), true},
      {&ctrl["properties"], "autoRebuild", 0u, false},
      {&ctrl["properties"], "autoRebuild", false, true},
      {&ctrl, "energyPack", nullptr, true},   {&ctrl, "someNewMember", Json::array(), true},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(std::string(k.key) + " = " + k.value.dump());
    // v is set again before each of the two calls, since the first may have changed it.
    v = k.value;
    err.clear();
    EXPECT_EQ(qvsim::checkFieldValue(*k.parent, k.key, &v, false, &err), k.ok) << err;
    v = k.value;
    // With true as the fourth argument the kind is not compared, so the rows refused above must
    // pass here too.
    EXPECT_TRUE(qvsim::checkFieldValue(*k.parent, k.key, &v, true, &err));
  }
  // The table has already shown the refusal, so the result is dropped and only the wording is
  // checked: it names the member, both kinds and the option that overrides the check.
  v = Json::array({1});
  qvsim::checkFieldValue(ctrl, "statusFlags", &v, false, &err);
  EXPECT_EQ(err, "'statusFlags' holds an object, not an array: give an object (or --retype to store it all the same)");
  // Values on a command line: JSON, or a plain word as text; what begins
  // like JSON and does not parse is a typo, refused.
  const struct {
    const char* text;
    bool ok;
    Json value;
  } values[] = {{"12", true, Json(12u)},
                {"online", true, Json("online")},
                {"failed", true, Json("failed")},
                {"{\"a\":1}", true, Json{{"a", 1u}}},
                {"\"quoted\"", true, Json("quoted")},
                {"{\"status\": 2,", false, Json()},
                {" [1, 2", false, Json()},
                {"\"open", false, Json()}};
  for (const auto& c : values) {
    SCOPED_TRACE(c.text);
    Json out;
    std::string why;
    EXPECT_EQ(qvsim::parseValueText(c.text, &out, &why), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, c.value);
    } else {
      // The refusal has to name the option it points the user to.
      EXPECT_NE(why.find("--text"), std::string::npos);
    }
  }
}

// The lookups find by id in any list order, answer null for an unknown id
// or a controller without the list, and never add a member while looking.
TEST(SimModel, LookupsFindByIdAndAddNothing) {
  using qvsim::Json;
  // Id 7 is at position 0 and id 0 at position 1, so a lookup that took the id for a position
  // would return the wrong drive. The array and the enclosure also have an index that differs from
  // their position.
  Json ctrl = {{"drives", Json::array({{{"pid", 7}}, {{"pid", 0}}})},
               {"arrays", Json::array({{{"index", 3}, {"drives", {0, 7}}}})},
               {"enclosures", Json::array({{{"index", 1}, {"deviceId", 252}}})},
               {"virtualDrives", Json::array({{{"targetId", 2}}})}};
  // Taken before the first lookup and compared at the end. Reading an absent member through [] on
  // a Json that is not const would add it as null, and this comparison would show that.
  const Json before = ctrl;
  ASSERT_NE(qvsim::findDrive(ctrl, 0), nullptr);
  ASSERT_NE(qvsim::findDrive(ctrl, 7), nullptr);
  EXPECT_EQ(getU(*qvsim::findDrive(ctrl, 7), "pid"), 7u);
  EXPECT_EQ(qvsim::findDrive(ctrl, 1), nullptr);
  ASSERT_NE(qvsim::findArray(ctrl, 3), nullptr);
  EXPECT_EQ(getU(*qvsim::findArray(ctrl, 3), "index"), 3u);
  EXPECT_EQ(qvsim::findArray(ctrl, 0), nullptr);
  // The array is found through its list of drives, 0 and 7, and must be the very element that the
  // lookup by index gives.
  EXPECT_EQ(qvsim::findArrayOfDrive(ctrl, 7), qvsim::findArray(ctrl, 3));
  EXPECT_EQ(qvsim::findArrayOfDrive(ctrl, 5), nullptr);
  EXPECT_EQ(qvsim::enclosureDeviceId(ctrl, 1), 252u);
  // 0xFFFF stands for no such enclosure, so callers must test for it before using the result as an
  // id.
  EXPECT_EQ(qvsim::enclosureDeviceId(ctrl, 0), 0xFFFFu);
  EXPECT_NE(qvsim::findVirtualDrive(ctrl, 2), nullptr);
  EXPECT_EQ(qvsim::findVirtualDrive(ctrl, 0xFFFF), nullptr);
  EXPECT_EQ(ctrl, before);

  // With none of the lists present, the two functions that change state must also do nothing: the
  // removal returns an empty result and the refresh leaves the object empty.
  Json bare = Json::object();
  EXPECT_EQ(qvsim::findDrive(bare, 0), nullptr);
  EXPECT_EQ(qvsim::findArray(bare, 0), nullptr);
  EXPECT_EQ(qvsim::findArrayOfDrive(bare, 0), nullptr);
  EXPECT_EQ(qvsim::findVirtualDrive(bare, 0), nullptr);
  EXPECT_EQ(qvsim::enclosureDeviceId(bare, 0), 0xFFFFu);
  EXPECT_TRUE(qvsim::removeVirtualDrive(bare, 0).empty());
  qvsim::refreshVdStatesOfDrive(bare, 0, 0);
  EXPECT_EQ(bare, Json::object());
}

// Removing a virtual drive frees its array's drives on a controller that
// has no spares list, and adds none.
TEST(SimModel, RemovingAVirtualDriveAddsNoList) {
  using qvsim::Json;
  // One drive in one array under one virtual drive. With the virtual drive gone nothing uses array
  // 0, so the array goes too and its drive turns from online to ugood. Both lists stay, but empty.
  Json ctrl = {{"drives", Json::array({{{"pid", 0}, {"state", "online"}}})},
               {"arrays", Json::array({{{"index", 0}, {"drives", {0}}}})},
               {"virtualDrives", Json::array({{{"targetId", 0}, {"arrays", {0}}}})}};
  qvsim::deleteVirtualDrive(ctrl, 0, 1000);
  EXPECT_EQ(getS(ctrl["drives"][0], "state"), "ugood");
  EXPECT_TRUE(ctrl["arrays"].empty());
  EXPECT_TRUE(ctrl["virtualDrives"].empty());
  // Asked with contains, since reading ctrl["spares"] would itself add the member.
  EXPECT_FALSE(ctrl.contains("spares"));
}

TEST(SimClock, AdvancesByTheOffsetInTheState) {
  Json s = qvsim::buildDefaultSystem();
  uint64_t before = qvsim::simNowMs(s);
  qvsim::simAdvanceMs(s, 3600000);
  qvsim::simAdvanceMs(s, 1000);
  // Advances add up: 3,600,000 and 1,000 give 3,601,000 in the state itself, so the offset is kept
  // wherever the state is stored.
  EXPECT_EQ(getU(s["clock"], "offsetMs"), 3601000u);
  uint64_t after = qvsim::simNowMs(s);
  // The difference may exceed the offset by less than 60,000 ms, which leaves room for time that
  // passes between the two readings.
  EXPECT_GE(after - before, 3601000u);
  EXPECT_LT(after - before, 3601000u + 60000u);
}

TEST(SimFaults, RulesAreValidated) {
  struct Case {
    const char* rule;
    bool ok;
  };
  // A rule needs a known point and at least one known action. The remaining count may be absent,
  // positive or -1, but not 0. A mailbox byte and buffers go with an opcode, not a callback. 70000
  // does not fit in 16 bits, "7G" is not hex, and "3" is half a byte. Buffer "2" is accepted where
  // "1" is refused.
  const Case cases[] = {
      {R"({"match":{"point":"callback","value":19},"action":{"driverStatus":195887108},"remaining":2})", true},
      {R"({"match":{"point":"opcode","value":65536,"mboxByte":{"index":0,"value":2}},"action":{"fwStatus":4,"ext":[1,2]}})", true},
      {R"({"match":{"point":"drive","value":18,"pid":3},"action":{"sense":"70000500000000000000000024"},"remaining":-1})", true},
      {R"({"match":{"point":"callback","value":19},"action":{}})", false},
      {R"({"match":{"point":"nowhere","value":19},"action":{"driverStatus":1}})", false},
      {R"({"match":{"point":"callback","value":19,"mboxByte":{"index":0,"value":1}},"action":{"driverStatus":1}})", false},
      {R"({"match":{"point":"opcode","value":65536},"action":{"fwStatus":70000}})", false},
      {R"({"match":{"point":"opcode","value":65536},"action":{"sense":"7G"}})", false},
      {R"({"match":{"point":"opcode","value":65536},"action":{"invokeFailure":0}})", false},
      {R"({"match":{"point":"opcode","value":65536},"action":{"fwStatus":4},"remaining":0})", false},
      {R"({"match":{"point":"opcode","value":65536},"action":{"bogus":4}})", false},
      {R"({"match":{"point":"opcode","value":65536},"action":{"buffers":{"2":"39000000"}}})", true},
      {R"({"match":{"point":"opcode","value":65536},"action":{"buffers":{"1":"39"}}})", false},
      {R"({"match":{"point":"opcode","value":65536},"action":{"buffers":{"2":"3"}}})", false},
      {R"({"match":{"point":"callback","value":19},"action":{"buffers":{"2":"39"}}})", false},
  };
  for (const Case& c : cases) {
    Json rule;
    // Fatal, so that a refusal below is about the rule's content and not about text that failed to
    // parse.
    ASSERT_TRUE(qvsim::parseJson(c.rule, &rule, nullptr)) << c.rule;
    std::string err;
    EXPECT_EQ(qvsim::validateFault(rule, &err), c.ok) << c.rule << " " << err;
  }
}

}  // namespace
