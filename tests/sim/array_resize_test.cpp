// Resize array (0x04090000) on the default system: the per-drive size it
// stores, the static capability bit, and each refusal with its status.
#include <cstring>

#include "SimHarness.h"
#include "wire/ZrConfig.h"
#include "wire/ZrController.h"
#include "wire/Opcodes.h"

using namespace simtest;

namespace {

// Array 0 of the default system: two drives of this many blocks, its
// virtual drive using half of each.
constexpr uint64_t kDriveBlocks = 3516328368ull;
// The virtual drive starts at block 0, so this is also where it ends on each drive, and the
// smallest size a resize may store.
constexpr uint64_t kVdEnd = kDriveBlocks / 2;

class ArrayResize : public SimTest {
 protected:
  void SetUp() override {
    // The base set-up must run first, because it chooses the state file path that the fixture is
    // written to.
    SimTest::SetUp();
    useFixture("default");
  }
  // Opens a new connection on each call, since storedSize() ends the current run. The array
  // reference goes into both the mailbox and the record; without a record, the command carries no
  // payload buffer.
  DcmdResult resize(uint32_t ref, uint64_t size, bool withRecord = true) {
    vmk_MgmtUserHandle h = connect(0);
    EXPECT_NE(h, 0u);
    uint8_t mbox[32] = {0};
    std::memcpy(mbox, &ref, 4);
    Buf rec(Buf::Write, 32);
    ZR8_ZRARRAY r;
    std::memset(&r, 0, sizeof r);
    r.header.info.setType(1);
    r.header.availableSizeInBytes = 32;
    r.ref.ref = ref;
    r.userDataBlockSize = 512;
    r.sizeInBlocksPerAu = size;
    std::memcpy(rec.data(), &r, sizeof r);
    return withRecord ? sendDcmd(h, ZR8_OPC_CFG_RESIZE_ARRAY, mbox, {&rec}) : sendDcmd(h, ZR8_OPC_CFG_RESIZE_ARRAY, mbox, {});
  }
  // Reads the state file after ending the run, so it shows what was saved.
  uint64_t storedSize() { return readState()["controllers"][0]["arrays"][0]["blocksPerDrive"].get<uint64_t>(); }
};

TEST_F(ArrayResize, StoresTheSizeWithinItsBounds) {
  EXPECT_EQ(storedSize(), kDriveBlocks);
  // Both bounds are inclusive. The array shrinks to the end of its virtual drive and then grows
  // back. The same reference is accepted each time, so a resize leaves the array's sequence number
  // at 1.
  for (uint64_t size : {kVdEnd, kDriveBlocks - 8, kDriveBlocks}) {
    DcmdResult r = resize(0x00010000, size);
    EXPECT_EQ(r.fwStatus, 0) << size;
    EXPECT_EQ(storedSize(), size);
  }
}

TEST_F(ArrayResize, RefusalsLeaveTheArray) {
  struct Case {
    const char* what;
    // The low half is the array index and the upper half its sequence number: 0x00020000 is array
    // 0 with sequence 2, and 0x00010007 is index 7 with sequence 1.
    uint32_t ref;
    uint64_t size;
    bool withRecord;
    uint16_t status;
    // For a refused size, ext0 is the field's offset in the record, 16. The upper half of ext1 is
    // 66, whose location part is 66 >> 1 = 33, or 32 plus payload buffer 1.
    uint32_t ext0, ext1;
  } cases[] = {
      {"stale sequence", 0x00020000, kDriveBlocks - 8, true, 9, 1, 3},
      {"unknown array", 0x00010007, kDriveBlocks - 8, true, 8, 7, 0},
      {"above the smallest member", 0x00010000, kDriveBlocks + 1, true, 10, 16, 8 | (66u << 16)},
      {"below the last virtual drive", 0x00010000, kVdEnd - 1, true, 10, 16, 8 | (66u << 16)},
      {"no record", 0x00010000, 0, false, 10, 0, 66u << 16},
  };
  for (const Case& k : cases) {
    DcmdResult r = resize(k.ref, k.size, k.withRecord);
    EXPECT_EQ(r.fwStatus, k.status) << k.what;
    EXPECT_EQ(r.ext[0], k.ext0) << k.what;
    EXPECT_EQ(r.ext[1], k.ext1) << k.what;
    EXPECT_EQ(storedSize(), kDriveBlocks) << k.what;
  }
}

TEST_F(ArrayResize, OffWithoutTheCapability) {
  Json s = readState();
  s["controllers"][0]["capabilityProfile"]["supportResizeArray"] = 0;
  writeState(s);
  // The first test has this same request accepted, so the refusal comes from the cleared
  // capability alone.
  EXPECT_EQ(resize(0x00010000, kDriveBlocks - 8).fwStatus, 13);
  EXPECT_EQ(storedSize(), kDriveBlocks);

  // The earlier handle belongs to a run that storedSize() has ended, so the query needs a new
  // connection.
  vmk_MgmtUserHandle h = connect(0);
  Buf st(Buf::Read, 336);
  ASSERT_EQ(sendDcmd(h, ZR8_OPC_CTRL_INFO, nullptr, {&st}).fwStatus, 0);
  ZR8_CTRL_STATIC_INFO info;
  std::memcpy(&info, st.data(), sizeof info);
  EXPECT_EQ(info.adapterOperations.supportResizeArray(), 0u);
}

TEST_F(ArrayResize, DefaultRaidControllerReportsTheCapability) {
  vmk_MgmtUserHandle h = connect(0);
  // The order of the buffers selects the records: the first and the fifth receive static
  // information, and both must show the bit.
  Buf st(Buf::Read, 336), dy(Buf::Read, 216), rec(Buf::Read, 1024), oem(Buf::Read, 48), stp(Buf::Read, 336),
      dyp(Buf::Read, 216);
  ASSERT_EQ(sendDcmd(h, ZR8_OPC_CTRL_INFO, nullptr, {&st, &dy, &rec, &oem, &stp, &dyp}).fwStatus, 0);
  ZR8_CTRL_STATIC_INFO info, pop;
  std::memcpy(&info, st.data(), sizeof info);
  std::memcpy(&pop, stp.data(), sizeof pop);
  EXPECT_EQ(info.adapterOperations.supportResizeArray(), 1u);
  EXPECT_EQ(pop.adapterOperations.supportResizeArray(), 1u);
}

TEST_F(ArrayResize, DefaultLayoutLeavesHalfOfEachDriveFree) {
  // Copies the controller out, because readState() returns a temporary and a reference into it
  // would dangle.
  Json c = readState()["controllers"][0];
  for (int a = 0; a < 2; ++a) {
    EXPECT_EQ(c["arrays"][a]["blockSize"].get<uint64_t>(), 512u);
    EXPECT_EQ(c["arrays"][a]["blocksPerDrive"].get<uint64_t>(), kDriveBlocks);
  }
  // One row per virtual drive in order: two drives at level 1, then three at level 5.
  const struct {
    uint64_t drives, level;
  } want[] = {{2, 1}, {3, 5}};
  for (int v = 0; v < 2; ++v) {
    const Json& vd = c["virtualDrives"][v];
    EXPECT_EQ(vd["startBlock"].get<uint64_t>(), 0u);
    EXPECT_EQ(vd["blocksPerDrive"].get<uint64_t>(), kVdEnd);
    EXPECT_EQ(vd["drivesPerSpan"].get<uint64_t>(), want[v].drives);
    EXPECT_EQ(vd["spanDepth"].get<uint64_t>(), 1u);
    EXPECT_EQ(vd["primaryLevel"].get<uint64_t>(), want[v].level);
  }
}

}  // namespace
