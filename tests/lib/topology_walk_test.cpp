// Controller topology of simulated systems: the size query, a controller with
// an expander on a wide port, a PCIe switch with NVMe drives, a drive reached
// through two expanders, a buffer too small, and a topology beyond what
// 16-bit offsets can describe.
#include <memory>

#include "mpi_test_support.h"

using namespace mpitest;

namespace {

// Controller phys 0-3: an expander of 24 phys (its phys 20-23); phy 4: a
// PCIe switch of 8 ports (uplink port 0). SAS and SATA drives on expander
// phys 0-7, NVMe drives on switch ports 1-4.
qvsim::Json expanderAndSwitch() {
  qvsim::Json t = {{"sasPhys", 8},
                   {"pciePhys", 8},
                   {"expanders",
                    {{{"phys", 24},
                      {"sasAddress", "5000C50000001000"},
                      {"uplink", "ctrl"},
                      {"uplinkPhys", {20, 21, 22, 23}},
                      {"parentPhys", {0, 1, 2, 3}}}}},
                   {"switches", {{{"ports", 8}, {"ctrlPhy", 4}, {"uplinkPort", 0}, {"wwid", "6000ABCD00000001"}}}}};
  qvsim::Json attach = qvsim::Json::array();
  const int sas[] = {0, 1, 3, 4, 6, 7, 9, 10};
  for (int i = 0; i < 8; ++i) attach.push_back({{"pid", sas[i]}, {"to", "exp"}, {"index", 0}, {"phy", i}});
  const int nvme[] = {2, 5, 8, 11};
  for (int i = 0; i < 4; ++i) attach.push_back({{"pid", nvme[i]}, {"to", "sw"}, {"index", 0}, {"port", i + 1}});
  t["attach"] = attach;
  return t;
}

class Topology : public MpiFixture {
 protected:
  U32 read(std::vector<U8>& buf, U32 len, Packet** keep = nullptr) {
    buf.assign(len, 0xEE);
    packet_.reset(new Packet(ZL8_CTRL_CMD_TYPE, ZL8_GET_TOPOLOGY_INFO, 1));
    packet_->setBuf(0, buf.data(), len, ZL8_DIR_READ);
    if (keep) *keep = packet_.get();
    return packet_->run();
  }
  static U16 u16(const std::vector<U8>& b, U32 off) {
    U16 v;
    memcpy(&v, b.data() + off, 2);
    return v;
  }
  static U32 u32(const std::vector<U8>& b, U32 off) {
    U32 v;
    memcpy(&v, b.data() + off, 4);
    return v;
  }
  static U64 u64(const std::vector<U8>& b, U32 off) {
    U64 v;
    memcpy(&v, b.data() + off, 8);
    return v;
  }
  std::unique_ptr<Packet> packet_;
};

TEST_F(Topology, SizeQueryThenTheWholeWalk) {
  start([](qvsim::Json& c, qvsim::Json&) { c["topology"] = expanderAndSwitch(); });
  std::vector<U8> buf;
  ASSERT_EQ(read(buf, 8), 0u);
  // 8 phys + 4, an expander (24 + 4), a switch (8 + 4), 12 end devices x 3.
  const U32 size = 8 * (8 + 4 + 28 + 12 + 36);
  EXPECT_EQ(buf[0], 0x39);
  ASSERT_EQ(u32(buf, 4), size);

  Packet* p = nullptr;
  ASSERT_EQ(read(buf, size, &p), 0u);
  EXPECT_EQ(p->bufLength(0), size);
  EXPECT_EQ(p->bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
  // Controller record and its phy list.
  EXPECT_EQ(buf[8], 0x39);
  EXPECT_EQ(buf[16], ZL8_CONTROLLER);
  EXPECT_EQ(u16(buf, 22), 24);
  EXPECT_EQ(buf[24], 0x3A);
  EXPECT_EQ(u16(buf, 26), 8);
  EXPECT_EQ(u16(buf, 30), 8);
  // Phys 0-3 reach the expander written once at 96, attached at its phy 20.
  for (U32 k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    U32 e = 32 + 8 * k;
    EXPECT_EQ(buf[e + 1], k);
    EXPECT_EQ(buf[e + 2], 20);
    EXPECT_EQ(buf[e + 4], ZL8_SAS_EXPANDER_DEVICE);
    EXPECT_EQ(u16(buf, e + 6), 96);
  }
  EXPECT_EQ(buf[96 + 8], ZL8_SAS_EXPANDER_DEVICE);
  EXPECT_EQ(u16(buf, 96 + 14), 120);
  EXPECT_EQ(u64(buf, 96 + 16), 0x5000C50000001000ull);
  EXPECT_EQ(u16(buf, 120 + 2), 24);
  // The phy facing the controller is pre-filled as the controller.
  EXPECT_EQ(buf[128 + 8 * 20 + 4], ZL8_CONTROLLER);
  EXPECT_EQ(buf[128 + 8 * 20 + 1], 20);
  // Expander phys 0-7 lead to 24-byte drive records from offset 320.
  for (U32 i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    U32 e = 128 + 8 * i;
    EXPECT_EQ(buf[e + 1], i);
    EXPECT_EQ(buf[e + 4], ZL8_SAS_SATA_DEVICE);
    U16 off = u16(buf, e + 6);
    EXPECT_EQ(off, 320 + 24 * i);
    if (off + 24u <= buf.size()) {
      EXPECT_EQ(buf[off + 8], ZL8_SAS_SATA_DEVICE);
    }
  }
  EXPECT_EQ(u16(buf, 320 + 12), 0);      // persistent id of the first drive
  EXPECT_EQ(u16(buf, 320 + 14), 0x20);   // SSP target
  EXPECT_EQ(u16(buf, 344 + 12), 1);
  EXPECT_EQ(u16(buf, 344 + 14), 0x10);   // STP/SATA target
  // Phy 4: the switch at 512 and its NVMe drives from 608.
  EXPECT_EQ(buf[32 + 8 * 4 + 4], ZL8_PCIE_SWITCH_DEVICE);
  EXPECT_EQ(u16(buf, 32 + 8 * 4 + 6), 512);
  EXPECT_EQ(buf[512 + 8], ZL8_PCIE_SWITCH_DEVICE);
  EXPECT_EQ(u64(buf, 512 + 16), 0x6000ABCD00000001ull);
  EXPECT_EQ(u16(buf, 536 + 2), 8);
  EXPECT_EQ(buf[544 + 3], ZL8_CONTROLLER);  // the uplink port
  for (U32 q = 1; q <= 4; ++q) {
    SCOPED_TRACE(q);
    U32 e = 544 + 8 * q;
    EXPECT_EQ(buf[e + 1], q);
    EXPECT_EQ(buf[e + 2], 0xFF);
    EXPECT_EQ(buf[e + 3], ZL8_PCIE_NVME_DEVICE);
    U16 off = u16(buf, e + 4);
    EXPECT_EQ(off, 608 + 24 * (q - 1));
    if (off + 24u <= buf.size()) {
      EXPECT_EQ(buf[off + 8], ZL8_PCIE_NVME_DEVICE);
      EXPECT_EQ(buf[off + 9], q);
    }
  }
  EXPECT_EQ(u16(buf, 608 + 10), 2);  // persistent id of the first NVMe drive
  // Phys 5-7: nothing attached.
  for (U32 k = 5; k < 8; ++k) {
    U32 e = 32 + 8 * k;
    EXPECT_EQ(buf[e + 2], 0);
    EXPECT_EQ(buf[e + 4], ZL8_NO_DEVICE);
    EXPECT_EQ(u16(buf, e + 6), 0);
  }
}

TEST_F(Topology, DriveBehindTwoExpandersIsWrittenOnce) {
  start([](qvsim::Json& c, qvsim::Json&) {
    qvsim::Json t = expanderAndSwitch();
    t["expanders"].push_back({{"phys", 24},
                              {"sasAddress", "5000C50000002000"},
                              {"uplink", "ctrl"},
                              {"uplinkPhys", {20, 21}},
                              {"parentPhys", {6, 7}}});
    t["attach"].push_back({{"pid", 0}, {"to", "exp"}, {"index", 1}, {"phy", 5}});
    c["topology"] = t;
  });
  std::vector<U8> buf;
  ASSERT_EQ(read(buf, 8), 0u);
  U32 size = u32(buf, 4);
  ASSERT_EQ(read(buf, size), 0u);
  U16 first = u16(buf, 32 + 6);
  U16 second = u16(buf, 32 + 8 * 6 + 6);
  ASSERT_NE(first, second);
  ASSERT_LT(second + 32u + 8u * 6, size);
  EXPECT_EQ(buf[second + 8], ZL8_SAS_EXPANDER_DEVICE);
  // Expander 0 phy 0 and expander 1 phy 5 both name pid 0's record.
  U16 viaFirst = u16(buf, first + 32 + 6);
  U16 viaSecond = u16(buf, second + 32 + 8 * 5 + 6);
  EXPECT_EQ(viaFirst, viaSecond);
  ASSERT_LT(viaFirst + 24u, size + 1);
  EXPECT_EQ(u16(buf, viaFirst + 12), 0);
}

TEST_F(Topology, ShortBufferAndWrongDirectionAreRefused) {
  start([](qvsim::Json& c, qvsim::Json&) { c["topology"] = expanderAndSwitch(); });
  std::vector<U8> buf;
  EXPECT_EQ(read(buf, 100), 0x1000000Au);
  EXPECT_EQ(buf[0] & 0x3F, 0x09);  // regular record, status error
  EXPECT_EQ(u32(buf, 4), 0u);
  buf.assign(16, 0);
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_GET_TOPOLOGY_INFO, 1);
  p.setBuf(0, buf.data(), 16, ZL8_DIR_WRITE);
  EXPECT_EQ(p.run(), 0x1000002Au);
}

TEST_F(Topology, TopologyBeyondSixteenBitOffsetsIsRefusedBeforeWriting) {
  start([](qvsim::Json& c, qvsim::Json&) {
    qvsim::Json t = {{"sasPhys", 8}, {"expanders", qvsim::Json::array()}};
    for (int i = 0; i < 16; ++i) t["expanders"].push_back({{"phys", 255}, {"uplink", "ctrl"}});
    c["topology"] = t;
  });
  std::vector<U8> buf;
  EXPECT_EQ(read(buf, 8), 0x1000000Au);
  EXPECT_EQ(u32(buf, 4), 0u);
}

TEST_F(Topology, DirectAttachedDrivesWithoutATopologyModel) {
  start();
  std::vector<U8> buf;
  ASSERT_EQ(read(buf, 8), 0u);
  U32 size = u32(buf, 4);
  ASSERT_EQ(read(buf, size), 0u);
  // Eight SAS/SATA drives on the first eight controller phys.
  for (U32 k = 0; k < 8; ++k) EXPECT_EQ(buf[32 + 8 * k + 4], ZL8_SAS_SATA_DEVICE);
}

}  // namespace
