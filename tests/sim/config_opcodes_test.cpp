// The own-configuration read (0x04010000) on "config-mixed": the probe of
// one-element buffers reports the full counts without writing past any
// buffer, and the exact read carries the arrays, drive map, virtual drives,
// spans and the dedicated spare.
#include <cstring>

#include "SimHarness.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"

using namespace simtest;

namespace {

constexpr int kArrays = 11;
// Element sizes of the eleven arrays, in packet-buffer order.
const uint16_t kStride[kArrays] = {32, 16, 24, 40, 64, 8, 16, 8, 24, 24, 32};

ZR8_ARRAY_HEADER headerOf(Buf& b) {
  ZR8_ARRAY_HEADER h;
  std::memcpy(&h, b.data(), sizeof h);
  return h;
}

class ConfigOpcodes : public SimTest {};

TEST_F(ConfigOpcodes, ProbeCountsThenExactRecords) {
  useFixture("config-mixed");
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  uint8_t mbox[32] = {0};
  const uint16_t counts[kArrays] = {3, 7, 4, 4, 4, 4, 1, 2, 7, 2, 4};
  std::vector<Buf> probe;
  for (int i = 0; i < kArrays; ++i) probe.emplace_back(Buf::Read, 8 + kStride[i]);
  std::vector<Buf*> ptrs;
  for (Buf& b : probe) ptrs.push_back(&b);
  ASSERT_EQ(sendDcmd(h, ZR8_OPC_CFG_INFO, mbox, ptrs).fwStatus, 0);
  for (int i = 0; i < kArrays; ++i) {
    SCOPED_TRACE(i);
    const ZR8_ARRAY_HEADER hd = headerOf(probe[i]);
    EXPECT_EQ(hd.availableNumberOfElements, counts[i]);
    EXPECT_EQ(hd.numberOfArrayElements, 1);
    EXPECT_EQ(hd.sizeOfEachElementInBytes, kStride[i]);
    EXPECT_TRUE(probe[i].guardIntact());
  }

  std::vector<Buf> exact;
  for (int i = 0; i < kArrays; ++i) exact.emplace_back(Buf::Read, 8 + kStride[i] * counts[i]);
  ptrs.clear();
  for (Buf& b : exact) ptrs.push_back(&b);
  ASSERT_EQ(sendDcmd(h, ZR8_OPC_CFG_INFO, mbox, ptrs).fwStatus, 0);
  // Drive map entry 3: the missing member of array 1 (slot 3 of 252).
  ZR8_ZRARRAY_PD_MAP m;
  std::memcpy(&m, exact[1].data() + 8 + 3 * 16, sizeof m);
  EXPECT_EQ(m.arrayRef.zrArrRef.index, 1);
  EXPECT_EQ(m.pdRef.zrDevRef.persistentId, 0xFFFF);
  EXPECT_EQ(m.enclPersistentId, 252);
  EXPECT_EQ(m.slot, 3);
  EXPECT_EQ(m.pdState, 2);
  // Spans in virtual-drive order: targets 0, 3, 1, 2 on arrays 0, 1, 2, 2.
  const uint16_t spanArray[4] = {0, 1, 2, 2}, spanLd[4] = {0, 3, 1, 2};
  for (int i = 0; i < 4; ++i) {
    ZR8_SPAN sp;
    std::memcpy(&sp, exact[5].data() + 8 + 8 * i, sizeof sp);
    EXPECT_EQ(sp.arrayRef.zrArrRef.index, spanArray[i]) << i;
    EXPECT_EQ(sp.ldRef.zrDevRef.persistentId, spanLd[i]) << i;
  }
  ZR8_SPARE sp;
  std::memcpy(&sp, exact[6].data() + 8, sizeof sp);
  EXPECT_EQ(sp.pdRef.zrDevRef.persistentId, 7);
  EXPECT_EQ(sp.spareType.zrSpareType.isDedicated(), 1);
  for (int i = 0; i < 2; ++i) {
    ZR8_SPARE_ZRARRAY_MAP sm;
    std::memcpy(&sm, exact[7].data() + 8 + 8 * i, sizeof sm);
    EXPECT_EQ(sm.pdRef.zrDevRef.persistentId, 7);
    EXPECT_EQ(sm.associatedArrayRef.zrArrRef.index, i == 0 ? 0 : 2);
  }
  for (Buf& b : exact) EXPECT_TRUE(b.guardIntact());
}

}  // namespace

namespace {

// One array record of `count` elements of T, as the host sends it.
template <class T>
Buf arrayOf(const std::vector<T>& elems) {
  Buf b(Buf::Write, static_cast<uint32_t>(8 + sizeof(T) * elems.size()));
  ZR8_ARRAY_HEADER h;
  std::memset(&h, 0, sizeof h);
  h.info.setType(ZR8_API_HEADER_TYPE_ARRAY);
  h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(elems.size());
  h.sizeOfEachElementInBytes = sizeof(T);
  std::memcpy(b.data(), &h, sizeof h);
  if (!elems.empty()) std::memcpy(b.data() + 8, elems.data(), sizeof(T) * elems.size());
  return b;
}

}  // namespace

// A refused field of an element is named by its offset in the element, and
// a drive offers an array the blocks of all its units.
TEST_F(ConfigOpcodes, AddConfigurationRefusesAFieldByItsOffsetInTheElement) {
  useFixture("drives");
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  // RAID 0 on 252:1, an NVMe drive of two namespaces (1000000 and 999000
  // blocks of 512 bytes).
  auto request = [&](U64 numBlocks) {
    ZR8_ZRARRAY a;
    std::memset(&a, 0, sizeof a);
    a.userDataBlockSize = 512;
    a.state = 3;
    ZR8_ZRARRAY_PD_MAP m;
    std::memset(&m, 0, sizeof m);
    m.pdRef.zrDevRef.persistentId = 1;
    m.pdRef.zrDevRef.seqNum = 1;
    ZR8_LD_INFO info;
    std::memset(&info, 0, sizeof info);
    info.userDataBlockSize = 4096;
    ZR8_LD_PROPERTIES props;
    std::memset(&props, 0, sizeof props);
    ZR8_LD_PARAMETERS p;
    std::memset(&p, 0, sizeof p);
    p.stripSize = 7;
    p.numBlocks = numBlocks;
    p.numDrivesPerSpan = 1;
    p.spanDepth = 1;
    p.state = 3;
    ZR8_SPAN s;
    std::memset(&s, 0, sizeof s);
    std::vector<Buf> bufs = {arrayOf<ZR8_ZRARRAY>({a}),         arrayOf<ZR8_ZRARRAY_PD_MAP>({m}),
                             arrayOf<ZR8_LD_INFO>({info}),      arrayOf<ZR8_LD_PROPERTIES>({props}),
                             arrayOf<ZR8_LD_PARAMETERS>({p}),   arrayOf<ZR8_SPAN>({s, s}),
                             Buf(Buf::Read, 1024)};
    bufs[5].data()[4] = 1;  // one span placed
    std::vector<Buf*> ptrs;
    for (Buf& b : bufs) ptrs.push_back(&b);
    uint8_t mbox[32] = {0};
    return sendDcmd(h, ZR8_OPC_CFG_ADD, mbox, ptrs);
  };
  const DcmdResult refused = request(1999001);
  EXPECT_EQ(refused.fwStatus, 10);
  EXPECT_EQ(refused.ext[0], offsetof(ZR8_LD_PARAMETERS, numBlocks));
  EXPECT_EQ((refused.ext[1] >> 17) & 0x7F, 32u + 5u);  // payload buffer 5, the parameters
  EXPECT_EQ(request(1999000).fwStatus, 0);
}
