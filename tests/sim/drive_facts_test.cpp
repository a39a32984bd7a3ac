// A drive's record: its state as a row of the drive-state table, its
// persistent id, block size and the blocks it offers an array, measured as
// the firmware reports its units.
#include <gtest/gtest.h>

#include "sim/model/DriveFacts.h"
#include "sim/model/LoadedController.h"

using qvsim::DriveState;
using qvsim::Json;

namespace {

TEST(SimDriveFacts, EachStateIsItsTableRowAndItsStoredName) {
  for (size_t i = 0; i < qvsim::kDriveStateCount; ++i) {
    const qvsim::DriveStateName& row = qvsim::kDriveStates[i];
    SCOPED_TRACE(row.name);
    DriveState s = DriveState::Unusable;
    ASSERT_TRUE(qvsim::parseDriveState(row.name, &s));
    EXPECT_EQ(static_cast<size_t>(s), i);
    EXPECT_STREQ(qvsim::driveStateName(s), row.name);
    Json d = Json::object();
    qvsim::storeDriveState(d, s);
    EXPECT_EQ(qvsim::driveState(d), s) << "read back as stored";
  }
  DriveState s = DriveState::Online;
  EXPECT_FALSE(qvsim::parseDriveState("optimal", &s));
  EXPECT_EQ(s, DriveState::Online) << "left as it was";
  EXPECT_EQ(qvsim::driveState(Json::object()), DriveState::UGood) << "no state";
  EXPECT_EQ(qvsim::driveState(Json{{"state", 3}}), DriveState::UGood) << "not a name";
}

TEST(SimDriveFacts, ARecordWithoutAnIdNamesNoDevice) {
  EXPECT_EQ(qvsim::drivePid(Json::object()), 0xFFFFu);
  EXPECT_EQ(qvsim::drivePid(Json{{"pid", 0}}), 0u);
  EXPECT_EQ(qvsim::driveFacts(Json::object(), Json::object()).pid, 0xFFFFu);
}

// The usable size is the coerced sizes of the drive's units together, as
// the addressable-unit answer reports them: an NVMe drive's listed
// namespaces, not its own "blocks"; 128 MiB (262,144 blocks of 512 bytes,
// 32,768 of 4 KiB) or 1 GiB units in coercion modes 1 and 2.
TEST(SimDriveFacts, ADriveMeasuresTheCoercedSizesOfItsUnits) {
  const Json twoNamespaces = {{"interface", "NVMe"},
                              {"blocks", 1000000},
                              {"namespaces", Json::array({{{"blocks", 1000000}}, {{"blocks", 999000}}})}};
  const struct {
    const char* what;
    Json drive;
    uint64_t mode;
    uint64_t usable;
  } rows[] = {
      {"one unit, no coercion", {{"blocks", 1000000}}, 0, 1000000},
      {"128 MiB units", {{"blocks", 1000000}}, 1, 786432},
      {"1 GiB units", {{"blocks", 5000000}}, 2, 4194304},
      {"4 KiB blocks, 128 MiB units", {{"blocks", 100000}, {"blockSize", 4096}}, 1, 98304},
      {"listed namespaces", twoNamespaces, 0, 1999000},
      {"listed namespaces, each coerced", twoNamespaces, 1, 2 * 786432},
      {"namespaces counted, each the drive's size",
       {{"interface", "NVMe"}, {"blocks", 1000}, {"namespaces", 3}},
       0,
       3000},
      {"namespaces of another block size, in the drive's blocks",
       {{"interface", "NVMe"}, {"blocks", 64}, {"namespaces", Json::array({{{"blocks", 10}, {"blockSize", 4096}}, Json::object()})}},
       0,
       80 + 64},
      {"a SAS drive's luns", {{"blocks", 700}, {"luns", 2}, {"namespaces", Json::array({{{"blocks", 1}}})}}, 0, 1400},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const Json ctrl = {{"properties", {{"coercionMode", r.mode}}}};
    EXPECT_EQ(qvsim::driveUsableBlocks(ctrl, r.drive), r.usable);
    const qvsim::DriveFacts f = qvsim::driveFacts(ctrl, r.drive);
    EXPECT_EQ(f.usableBlocks, r.usable);
    EXPECT_EQ(f.usableBytes(), r.usable * qvsim::driveBlockSize(r.drive));
  }
}

// A loaded controller reads a drive's record once and keeps it.
TEST(SimDriveFacts, ALoadedControllerKeepsEachDrivesRecord) {
  Json ctrl = {{"drives", Json::array({{{"pid", 0}, {"state", "online"}, {"blocks", 100}},
                                       {{"pid", 1}, {"state", "hotspare"}, {"blocks", 200}, {"blockSize", 4096}}})}};
  qvsim::LoadedController lc;
  lc.build(ctrl);
  const qvsim::DriveFacts& f = lc.facts(ctrl["drives"][1]);
  EXPECT_EQ(f.pid, 1u);
  EXPECT_EQ(f.state, DriveState::HotSpare);
  EXPECT_EQ(f.blockSize, 4096u);
  EXPECT_EQ(f.usableBlocks, 200u);
  EXPECT_EQ(&lc.facts(ctrl["drives"][1]), &f) << "kept";
  EXPECT_EQ(lc.facts(ctrl["drives"][0]).state, DriveState::Online);
  lc.build(ctrl);
  ctrl["drives"][1]["state"] = "ugood";
  EXPECT_EQ(lc.facts(ctrl["drives"][1]).state, DriveState::UGood) << "found again";
}

}  // namespace
