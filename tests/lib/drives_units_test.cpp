// Addressable-unit information composed by the library: RAID personality
// with units beyond the firmware's count, HBA personality built from
// probes, the inquiry data per unit, and the supervisor-only fallback.
#include "drives_support.h"

#include "sim/model/Model.h"

using namespace libcore;
using namespace drives;

namespace {

class Units : public SimFixture {
 protected:
  void start(qvsim::Json s) {
    writeState(s);
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
  }
  // Buffers 2..8 as the adapter gives them; buffer 4 the element sizes.
  DcmdPacket units(U32 ctrl, U16 pid, U32 e5 = 128, U32 e6 = 528, U32 e7 = 64) {
    DcmdPacket p(ctrl, 0x02020000, pid, {0, 1024, 1024, 20, 1024, 1024, 1024, 1024});
    U8* nums = p.bufs[4].data();
    U16 three = 3, four = 4;
    nums[0] = 0x02;
    memcpy(nums + 2, &three, 2);
    memcpy(nums + 4, &three, 2);
    memcpy(nums + 6, &four, 2);
    memcpy(nums + 8, &e5, 4);
    memcpy(nums + 12, &e6, 4);
    memcpy(nums + 16, &e7, 4);
    p.pk.setBuf(4, nums, 20, ZL8_DIR_WRITE);
    return p;
  }
  static const ZR8_PD_AU_INFO* au(DcmdPacket& p, U32 buf, U32 i) {
    return reinterpret_cast<const ZR8_PD_AU_INFO*>(p.bufs[buf].data() + 8 + 88 * i);
  }
  static U16 count(DcmdPacket& p, U32 buf) {
    U16 v;
    memcpy(&v, p.bufs[buf].data() + 4, 2);
    return v;
  }
};

TEST_F(Units, RaidUnitsBeyondTheFirmwaresCountAreUnusable) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  s["controllers"][0]["maxUnitsPerDrive"] = 2;
  setDrive(s, 0, 7, "luns", 3);
  setDrive(s, 0, 7, "writeCache", false);
  start(s);
  DcmdPacket p = units(0, 7);
  ASSERT_EQ(p.pk.run(), 0u);
  EXPECT_EQ(p.rsp().ZLExtStat, 0u);
  ASSERT_EQ(count(p, 3), 3u);
  for (U32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ZR8_PD_AU_INFO* v = au(p, 3, i);
    const ZR8_PD_AU_INFO* pop = au(p, 8, i);
    EXPECT_EQ(v->ref.ref.zrDevRef.persistentId, 7);
    EXPECT_EQ(v->properties.WCE(), 0u);
    EXPECT_EQ(pop->properties.WCE(), 1u);
    EXPECT_EQ(v->rawSize, s["controllers"][0]["drives"][7]["blocks"].get<U64>());
  }
  EXPECT_EQ(au(p, 3, 0)->auStatus, ZR8_PD_AU_STATUS_GOOD);
  EXPECT_EQ(au(p, 3, 2)->auStatus, ZR8_PD_AU_STATUS_UNUSABLE);
  EXPECT_EQ(au(p, 3, 2)->auUnusableReason, ZR8_PD_AU_UNUSABLE_LIMIT_EXCEEDED);
  EXPECT_EQ(au(p, 3, 2)->auIndex, 2);
  const ZR8_PD_AU_REF* r2 = reinterpret_cast<const ZR8_PD_AU_REF*>(p.bufs[2].data() + 8 + 32);
  EXPECT_EQ(r2->ref.zrDevRef.persistentId, 7);  // the drive asked for
}

TEST_F(Units, HbaUnitsFromProbesWithInquiryData) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 1, 0, "luns", 3);
  start(s);
  DcmdPacket p = units(1, 0);
  ASSERT_EQ(p.pk.run(), 0u);
  ASSERT_EQ(count(p, 3), 3u);
  ASSERT_EQ(count(p, 2), 3u);
  for (U32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ZR8_PD_AU_INFO* v = au(p, 3, i);
    EXPECT_EQ(v->auStatus, ZR8_PD_AU_STATUS_GOOD);
    EXPECT_EQ(v->reducedInfoType, 1);
    EXPECT_EQ(v->auIndex, i);
    EXPECT_EQ(v->interfaceType, ZR8_PD_INTERFACE_TYPE_SAS);
    EXPECT_EQ(au(p, 8, i)->auStatus, 0xFFFF);
  }
  // Standard INQUIRY per unit, 96 bytes of data cut to the element.
  const U8* e0 = p.bufs[5].data() + 8;
  U32 full;
  memcpy(&full, e0 + 4, 4);
  EXPECT_EQ(full, 104u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e0 + 8 + 8), 7), "QVFLASH");
  EXPECT_EQ(p.pk.bufStatus(5), ZL8_API_BUFFER_STATUS_SUCCESS);
  // Identify data of a SAS drive reuses the INQUIRY data.
  EXPECT_EQ(count(p, 6), 2u);  // one whole 528-byte element and a partial one
}

TEST_F(Units, SataIdentifyElementsCutToTheBuffer) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 1, 2, "luns", 3);
  start(s);
  DcmdPacket p = units(1, 2);
  ASSERT_EQ(p.pk.run(), 0u);
  EXPECT_EQ(count(p, 6), 2u);
  const U8* second = p.bufs[6].data() + 8 + 528;
  U32 full;
  memcpy(&full, second + 4, 4);
  EXPECT_EQ(full, 520u);
}

TEST_F(Units, SupervisorOnlyFallsBackToProbesForASupervisor) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 0, 6, "unitsSupervisorOnly", true);
  start(s);
  DcmdPacket refused = units(0, 6);
  ASSERT_EQ(refused.pk.run(), 0u);
  EXPECT_EQ(refused.rsp().status.fwStatus.extStatus.dcmdStat.fwStatus, 11);
  const U8 kind = gZL8System.m_utilityType;
  gZL8System.m_utilityType = 2;
  DcmdPacket p = units(0, 6);
  U32 r = p.pk.run();
  gZL8System.m_utilityType = kind;
  ASSERT_EQ(r, 0u);
  EXPECT_EQ(p.rsp().status.fwStatus.extStatus.dcmdStat.fwStatus, 0);
  ASSERT_EQ(count(p, 3), 1u);
  EXPECT_EQ(au(p, 3, 0)->rawSize, s["controllers"][0]["drives"][6]["blocks"].get<U64>());
}

TEST_F(Units, ZeroUnitsAndUnknownDrive) {
  start(qvsim::buildDefaultSystem());
  DcmdPacket missing = units(0, 99);
  EXPECT_EQ(missing.pk.run(), 0u);
  EXPECT_EQ(missing.rsp().status.fwStatus.extStatus.dcmdStat.fwStatus, 8);
}

// A drive's LUN list, asked for by the unit count and again for the units
// themselves, is sent once; it is kept for the next read, and asked for
// again once a command that may change the drive has been sent.
TEST_F(Units, LunListKeptUntilACommandThatMayChangeTheDrive) {
  start(qvsim::buildDefaultSystem());
  int reportLuns = 0;
  hook().answer = [&](uint64_t cb, void* payload, int32_t*) {
    if (cb == DRV_CB_MPT_COMMAND) {
      MpiView v(payload);
      const U8* msg = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
      if (v.function() == 0x20 && msg[32] == 0xA0) ++reportLuns;
    }
    return false;
  };
  // The HBA's drive 0: its units come from probes.
  DcmdPacket first = units(1, 0);
  ASSERT_EQ(first.pk.run(), 0u);
  EXPECT_EQ(reportLuns, 1);
  DcmdPacket second = units(1, 0);
  ASSERT_EQ(second.pk.run(), 0u);
  EXPECT_EQ(reportLuns, 1);
  DcmdPacket locate(1, 0x02070100, 0, {0});  // start locate
  ASSERT_EQ(locate.pk.run(), 0u);
  DcmdPacket again = units(1, 0);
  ASSERT_EQ(again.pk.run(), 0u);
  EXPECT_EQ(reportLuns, 2);
  EXPECT_EQ(count(again, 3), count(first, 3));
  EXPECT_EQ(count(first, 3), 1u);
}

// A RAID drive's unit information read twice sends its static and dynamic
// information and its mode pages once, with the same answer; a command that
// may change the drive drops them, and the next read asks again.
TEST_F(Units, DriveRecordsAndModePagesKeptUntilACommandThatMayChangeTheDrive) {
  start(qvsim::buildDefaultSystem());
  int records = 0, modePages = 0;
  hook().answer = [&](uint64_t cb, void* payload, int32_t*) {
    if (cb != DRV_CB_MPT_COMMAND) return false;
    MpiView v(payload);
    const U8* msg = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
    if (v.function() == 0x0A && v.opcode() == 0x02010000 && v.data(0)[36] == 1 && v.data(0)[37] == 0) ++records;
    if (v.function() == 0x20 && msg[32] == 0x1A) ++modePages;
    return false;
  };
  DcmdPacket first = units(0, 1);
  ASSERT_EQ(first.pk.run(), 0u);
  EXPECT_EQ(records, 1);
  EXPECT_EQ(modePages, 3);  // current, changeable and default caching pages
  DcmdPacket second = units(0, 1);
  ASSERT_EQ(second.pk.run(), 0u);
  EXPECT_EQ(records, 1);
  EXPECT_EQ(modePages, 3);
  for (U32 i : {2u, 3u, 5u, 8u}) EXPECT_EQ(second.bufs[i], first.bufs[i]) << i;
  DcmdPacket locate(0, 0x02070100, 1, {0});  // start locate
  ASSERT_EQ(locate.pk.run(), 0u);
  DcmdPacket again = units(0, 1);
  ASSERT_EQ(again.pk.run(), 0u);
  EXPECT_EQ(records, 2);
  EXPECT_EQ(modePages, 6);
  EXPECT_EQ(again.bufs[3], first.bufs[3]);
}

// Drive 1 and virtual drive 1 share a number, not their answers: a kept
// probe of one is never the other's. Their capacities differ, read either
// way round in one run.
TEST_F(Units, ADriveAndAVirtualDriveOfOneNumberKeepTheirOwnAnswers) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  qvsim::Json& c = s["controllers"][0];
  qvsim::findVirtualDrive(c, 1)->at("blocks") = 2 * qvsim::findDrive(c, 1)->at("blocks").get<U64>();
  start(s);
  const U64 driveLast = qvsim::findDrive(c, 1)->at("blocks").get<U64>() - 1;
  const qvsim::Json* vd = qvsim::findVirtualDrive(c, 1);
  ASSERT_NE(vd, nullptr);
  const U64 vdLast = vd->at("blocks").get<U64>() - 1;
  ASSERT_NE(driveLast, vdLast);
  const auto lastBlock = [](bool toVolume) {
    const U8 cdb[16] = {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0};  // READ CAPACITY (16)
    U8 answer[32] = {0};
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    EXPECT_EQ(sendProbe(0, 1, 0, cdb, sizeof cdb, answer, sizeof answer, 0, &rsp, toVolume), 0u);
    U64 last = 0;
    for (int i = 0; i < 8; ++i) last = last << 8 | answer[i];
    return last;
  };
  for (bool volumeFirst : {false, true}) {
    SCOPED_TRACE(volumeFirst ? "the virtual drive first" : "the drive first");
    zlKeptAnswersDropAll();
    for (int round = 0; round < 2; ++round) {
      if (volumeFirst) {
        EXPECT_EQ(lastBlock(true), vdLast);
      }
      EXPECT_EQ(lastBlock(false), driveLast);
      if (!volumeFirst) {
        EXPECT_EQ(lastBlock(true), vdLast);
      }
    }
  }
  zlKeptAnswersDropAll();
}

// A kept answer comes back byte for byte whatever its runs of zeros: none,
// all, runs of seven and eight zeros (eight end a stored segment), non-zero
// runs past the longest stored segment, and lengths off a word's size.
TEST(KeptAnswers, ComeBackByteForByte) {
  std::vector<std::vector<U8>> blocks;
  blocks.push_back({});
  blocks.push_back(std::vector<U8>(1328, 0));
  blocks.push_back(std::vector<U8>(70001, 0xA5));
  std::vector<U8> runs;
  for (U32 k = 0; k < 400; ++k) {
    const U32 zeros = k % 11, ones = 1 + k % 13;
    runs.insert(runs.end(), zeros, 0);
    for (U32 j = 0; j < ones; ++j) runs.push_back(static_cast<U8>(1 + (k + j) % 255));
  }
  blocks.push_back(runs);
  std::vector<U8> sparse(1029, 0);
  for (size_t j = 3; j < sparse.size(); j += 97) sparse[j] = 0x80;
  blocks.push_back(sparse);
  std::vector<U8> edges(17, 0);
  edges.front() = 1;
  edges.back() = 0xFF;
  blocks.push_back(edges);
  zlKeptAnswersDropAll();
  for (size_t n = 0; n < blocks.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<U8>& b = blocks[n];
    const U8 question = static_cast<U8>(n);
    zlKeepAnswer(0, ZL_KEPT_PROBE, 7, &question, 1, b.data(), static_cast<U32>(b.size()), nullptr);
    std::vector<U8> back(b.size(), 0x5A);
    ASSERT_TRUE(zlKeptAnswer(0, ZL_KEPT_PROBE, 7, &question, 1, back.data(), static_cast<U32>(back.size()), nullptr));
    EXPECT_EQ(back, b);
  }
  zlKeptAnswersDropAll();
}

}  // namespace
