// The controller information's capability table: one row per group and
// name, each found by its name, each inside the record and its word, and
// the places the firmware fixes where the table reads them from.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "wire/CtrlCapabilityFields.h"

namespace {

TEST(CapabilityFields, RowsAreUniqueFindableAndInsideTheRecord) {
  std::set<std::string> names;
  for (size_t i = 0; i < kZrCapabilityFieldCount; ++i) {
    const ZR8_CAP_FIELD& f = kZrCapabilityFields[i];
    const std::string name = std::string(f.group) + "." + f.name;
    SCOPED_TRACE(name);
    // The insert reports false for a name already seen. The group is part of the key, so two
    // groups may use the same field name.
    EXPECT_TRUE(names.insert(name).second);
    EXPECT_EQ(zrCapFieldIndex(f.group, f.name), i);
    EXPECT_TRUE(f.place.bytes == 1 || f.place.bytes == 2 || f.place.bytes == 4);
    EXPECT_LE(f.place.offset + f.place.bytes, sizeof(ZR8_CTRL_STATIC_INFO));
    // A bit field may reach the end of its word but not cross it: maxPdRaidLevel_00 starts at bit
    // 6 with 10 bits, which exactly fills its 2 bytes.
    EXPECT_LE(f.place.bit + f.place.bits, 8u * f.place.bytes);
  }
  // A failed lookup returns the row count, one past the last index, so a caller has to compare
  // before indexing.
  EXPECT_EQ(zrCapFieldIndex("hwPresent", "noSuchField"), kZrCapabilityFieldCount);
}

TEST(CapabilityFields, PlacesAreTheRecordsOwn) {
  struct Case {
    const char* group;
    const char* name;
    ZR8_FIELD_PLACE place;
  };
  // Each place is offset, word size in bytes, first bit and bit count, written as plain numbers so
  // that a row moved in the table fails here.
  const Case cases[] = {
      {"hwPresent", "energyPack", {88, 4, 0, 1}},
      {"raidLevels", "raidLevel_60", {116, 4, 7, 1}},
      {"adapterOperations", "supportPatrolRead", {124, 4, 30, 1}},
      {"adapterOperations", "supportEnergyPack", {128, 4, 21, 1}},
      {"adapterOperations", "supportMultiFunction", {132, 4, 17, 1}},
      {"pdsForRaidLevels", "maxPdRaidLevel_00", {204, 2, 6, 10}},
      {"supportedFWConfig", "maxLDs", {218, 2, 0, 0}},
      {"supportedFWConfig", "maxPhys", {238, 1, 0, 0}},
      {"", "maxPersistentId", {72, 4, 0, 0}},
      {"keyProvider", "secretKey", {177, 1, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + "." + c.name);
    const size_t i = zrCapFieldIndex(c.group, c.name);
    // A miss must stop the test, because the index is used on the table next.
    ASSERT_LT(i, kZrCapabilityFieldCount);
    const ZR8_FIELD_PLACE& p = kZrCapabilityFields[i].place;
    EXPECT_EQ(p.offset, c.place.offset);
    EXPECT_EQ(p.bytes, c.place.bytes);
    EXPECT_EQ(p.bit, c.place.bit);
    EXPECT_EQ(p.bits, c.place.bits);
  }
}

}  // namespace
