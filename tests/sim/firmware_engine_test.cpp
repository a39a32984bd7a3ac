// The simulated firmware's response discipline at the packet level: record
// headers, buffer statuses and lengths, truncation, header-less buffers,
// unknown opcodes and stale controller references.
#include "SimHarness.h"

#include "wire/ZrController.h"
#include "sim/core/Session.h"
#include "sim/fw/Registry.h"

using namespace simtest;

namespace {

// Sends firmware commands and checks the answers byte by byte: headers, lengths, statuses and what
// is left untouched. The fixture loads the default system and keeps a connection to controller 0
// in h_, which most of its tests send through. Packet buffer 1 precedes the data buffers, so the
// first data buffer a test passes is packet buffer 2 and entry 1 of transferred. The executor and
// registry tests at the end need no connection; they build registries and commands directly.
class FirmwareEngine : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    useFixture("default");
    h_ = connect(0);
    ASSERT_NE(h_, 0u);
  }
  vmk_MgmtUserHandle h_ = 0;
};

// Copies the bytes out because a field inside an answer buffer need not be aligned for a direct
// 32-bit read.
uint32_t u32at(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t u16at(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

TEST_F(FirmwareEngine, ControllerInformationFullFormCarriesHeadersAndLengths) {
  Buf st(Buf::Read, 336), dy(Buf::Read, 216), rec(Buf::Read, 1024), oem(Buf::Read, 48), stp(Buf::Read, 336),
      dyp(Buf::Read, 216);
  DcmdResult r = sendDcmd(h_, 0x01010000, nullptr, {&st, &dy, &rec, &oem, &stp, &dyp});
  ASSERT_EQ(r.invoke, 0);
  EXPECT_EQ(r.driverStatus, 0u);
  EXPECT_EQ(r.replyType, 1);
  EXPECT_EQ(r.iocStatus, 0);
  EXPECT_EQ(r.fwStatus, 0);
  ASSERT_EQ(r.reported, 7);  // packet buffers 1..7
  // Entry 0 is packet buffer 1, which carries no data here. The third data buffer has room for
  // 1024 bytes but receives an 8-byte header and two 24-byte elements, 56 in all.
  std::vector<uint32_t> want = {0, 336, 216, 8 + 2 * 24, 48, 336, 216};
  EXPECT_EQ(r.transferred, want);
  for (Buf* b : {&st, &dy, &oem, &stp, &dyp}) {
    // Bits 3 to 5 hold the status and the low three bits the kind of record: 0x39 is 7 << 3 | 1,
    // and the array's 0x3A below is 7 << 3 | 2.
    EXPECT_EQ(b->data()[0], 0x39) << "regular record, status 7";
    EXPECT_EQ(u32at(b->data() + 4), b->length);
    EXPECT_TRUE(b->guardIntact());
  }
  EXPECT_EQ(rec.data()[0], 0x3A) << "array, status 7";
  EXPECT_EQ(u16at(rec.data() + 2), 2);   // available
  EXPECT_EQ(u16at(rec.data() + 4), 2);   // placed
  EXPECT_EQ(u16at(rec.data() + 6), 24);  // stride

  ZR8_CTRL_STATIC_INFO s;
  std::memcpy(&s, st.data(), sizeof s);
  EXPECT_EQ(s.ref.zrCtrlRef.seqNum, 1);
  EXPECT_EQ(s.ref.zrCtrlRef.reserved, 0);
  EXPECT_EQ(s.pci.vendorId, 0x5156);
  EXPECT_EQ(s.supportedFWConfig.maxLDs, 240) << "a RAID personality reports virtual drives";
  EXPECT_STREQ(reinterpret_cast<const char*>(s.serialNumber), "SKC0A1B2C00");
  // The companion has the same layout as the record it belongs to, but a non-zero field in it
  // means that the field is populated, not that it has this value.
  ZR8_CTRL_STATIC_INFO p;
  std::memcpy(&p, stp.data(), sizeof p);
  EXPECT_NE(p.supportedFWConfig.maxLDs, 0) << "populated companion marks the field";
  EXPECT_NE(p.serialNumber[0], 0);
  ZR8_CTRL_DYNAMIC_INFO d;
  std::memcpy(&d, dy.data(), sizeof d);
  EXPECT_EQ(d.ldPresentCount, 2);
  EXPECT_EQ(d.pdDiskPresentCount, 12);
}

TEST_F(FirmwareEngine, ControllerInformationShortFormAndHbaPersonality) {
  vmk_MgmtUserHandle hba = connect(1);
  ASSERT_NE(hba, 0u);
  Buf st(Buf::Read, 336);
  DcmdResult r = sendDcmd(hba, 0x01010000, nullptr, {&st});
  EXPECT_EQ(r.fwStatus, 0);
  // One data buffer gives two reported entries, because packet buffer 1 is counted as well.
  ASSERT_EQ(r.reported, 2);
  EXPECT_EQ(r.transferred[1], 336u);
  ZR8_CTRL_STATIC_INFO s;
  std::memcpy(&s, st.data(), sizeof s);
  EXPECT_EQ(s.supportedFWConfig.maxLDs, 0) << "HBA personality";
  EXPECT_NE(s.supportedFWConfig.maxAdvHostPDs, 0);
}

TEST_F(FirmwareEngine, AnswersStayWithinShortBuffers) {
  // A record buffer shorter than the record, and an array buffer with room
  // for one of two elements: the header still reports the full size / count.
  Buf st(Buf::Read, 100), dy(Buf::Read, 0), rec(Buf::Read, 8 + 24);
  DcmdResult r = sendDcmd(h_, 0x01010000, nullptr, {&st, &dy, &rec});
  ASSERT_EQ(r.fwStatus, 0);
  ASSERT_EQ(r.reported, 4);
  EXPECT_EQ(r.transferred[1], 100u);
  EXPECT_EQ(r.transferred[2], 0u);
  // 8 bytes of header and one 24-byte element fill the buffer exactly. The header then says 2
  // available and 1 placed, which tells the caller that the list is incomplete.
  EXPECT_EQ(r.transferred[3], 32u);
  EXPECT_EQ(u32at(st.data() + 4), 336u);
  EXPECT_EQ(u16at(rec.data() + 2), 2);
  EXPECT_EQ(u16at(rec.data() + 4), 1);
  EXPECT_TRUE(st.guardIntact());
  EXPECT_TRUE(dy.guardIntact());
  EXPECT_TRUE(rec.guardIntact());
}

TEST_F(FirmwareEngine, UnknownOpcodeIsRefusedAndCounted) {
  Buf out(Buf::Read, 64);
  DcmdResult r = sendDcmd(h_, 0x7F010000, nullptr, {&out});
  EXPECT_EQ(r.driverStatus, 0u);
  EXPECT_EQ(r.iocStatus, 0);
  // The refusal comes from the firmware level alone: the driver and IOC statuses stay 0 because
  // the command was delivered normally.
  EXPECT_EQ(r.fwStatus, 6);
  EXPECT_EQ(r.ext[0], 0x7F010000u) << "extended word 0 carries the opcode";
  ASSERT_EQ(r.reported, 2);
  EXPECT_EQ(r.transferred[1], 0u);
  for (uint32_t i = 0; i < out.length; ++i) ASSERT_EQ(out.data()[i], 0) << "untouched at " << i;
  Json stats = qvsim::Session::instance().stats().toJson();
  EXPECT_EQ(qvsim::getU(qvsim::getO(stats, "unsupported"), "0x7F010000"), 1u);
}

TEST_F(FirmwareEngine, QueryListAnswersARawBitmap) {
  struct Case {
    uint8_t type;
    uint32_t value;
    std::vector<uint32_t> bits;
  };
  const Case cases[] = {
      {16, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // drives present
      {17, 3, {5}},                                      // hot spare state
      {64, 0, {0, 1}},                                   // virtual drives
      {2, 0, {2}},                                       // compatibility warning
      {1, 0, {}},                                        // no compatibility error
  };
  for (const Case& c : cases) {
    uint8_t mbox[32] = {0};
    mbox[0] = c.type;
    // The value that qualifies the query type goes into mailbox bytes 4 to 7; the type itself is
    // byte 0.
    std::memcpy(mbox + 4, &c.value, 4);
    Buf out(Buf::Read, 1024);
    DcmdResult r = sendDcmd(h_, 0x00010000, mbox, {&out});
    ASSERT_EQ(r.fwStatus, 0) << int(c.type);
    uint16_t valid = u16at(out.data());
    ASSERT_GE(valid, 32) << "no header: the bit count comes first";
    // Four bytes lead, then whole 32-bit words follow. With 240 valid bits that is (240 + 31) / 32
    // = 8 words, so 36 bytes.
    EXPECT_EQ(r.transferred[1], 4u + 4u * ((valid + 31u) / 32u));
    // Turns the bitmap back into numbers: bit n is bit n % 32 of word n / 32, so number 33 would
    // be bit 1 of the word at byte 8.
    std::vector<uint32_t> set;
    for (uint32_t n = 0; n < valid; ++n)
      if (u32at(out.data() + 4 + 4 * (n / 32)) & (1u << (n % 32))) set.push_back(n);
    EXPECT_EQ(set, c.bits) << "query type " << int(c.type);
  }
  uint8_t mbox[32] = {99};
  Buf out(Buf::Read, 64);
  EXPECT_EQ(sendDcmd(h_, 0x00010000, mbox, {&out}).fwStatus, 134) << "unknown query type";
}

TEST_F(FirmwareEngine, BuffersToTheControllerAreNeverWritten) {
  // The outgoing buffer takes the second place, where the full form puts the dynamic information,
  // so an answer written without regard to direction would destroy the 0x5C fill.
  Buf in(Buf::Write, 40, 0x5C), st(Buf::Read, 336);
  DcmdResult r = sendDcmd(h_, 0x01010000, nullptr, {&st, &in});
  ASSERT_EQ(r.fwStatus, 0);
  for (uint32_t i = 0; i < in.length; ++i) ASSERT_EQ(in.data()[i], 0x5C);
  EXPECT_EQ(r.transferred[2], 40u) << "consumed";
}

// Executor rules, on a registry of test handlers.
void answerOk(qvsim::FwCommand& c) {
  uint8_t one = 1;
  c.putRaw(2, &one, 1);
}

TEST(FirmwareExecutor, StaleControllerReferenceIsRefused) {
  qvsim::Registry reg;
  ASSERT_TRUE(reg.add(0x01030100, answerOk, "suspend background operation"));
  Json state = qvsim::buildDefaultSystem();
  Json& ctrl = state["controllers"][0];
  ctrl["seqNum"] = 7;
  struct Case {
    uint32_t w0;
    uint16_t status;
  };
  // The upper 16 bits of the word are the sequence number, compared with the current 7. A 6 is
  // stale, the low bits 0x1234 are ignored, and an all-zero word is no wildcard but sequence
  // number 0, so it is refused too.
  for (Case c : {Case{7u << 16, 0}, Case{6u << 16, 9}, Case{(7u << 16) | 0x1234, 0}, Case{0, 9}}) {
    uint8_t mbox[32] = {0};
    std::memcpy(mbox, &c.w0, 4);
    uint8_t data[4] = {0};
    std::vector<qvsim::FwBuffer> bufs(2);
    bufs[1].dir = qvsim::BufDir::ToHost;
    bufs[1].data = data;
    bufs[1].length = sizeof data;
    qvsim::FwCommand cmd(0x01030100, mbox, state, ctrl, 0, bufs);
    qvsim::executeFirmwareCommand(reg, cmd);
    EXPECT_EQ(cmd.fwStatus(), c.status) << std::hex << c.w0;
    if (c.status == 9) {
      EXPECT_EQ(cmd.ext(0), 7u) << "invalidSeqNum.value is the current sequence number, type controller";
      EXPECT_EQ(data[0], 0) << "a refused command answers nothing";
    }
  }
}

TEST(FirmwareRegistry, OneHandlerPerOpcodeAndRuleTables) {
  const qvsim::Registry& reg = qvsim::firmwareRegistry();
  EXPECT_EQ(reg.duplicates(), 0u);
  ASSERT_FALSE(reg.entries().empty());
  // Strictly rising opcodes prove both the order of the table and that no opcode appears twice.
  for (size_t i = 1; i < reg.entries().size(); ++i)
    EXPECT_LT(reg.entries()[i - 1].opcode, reg.entries()[i].opcode);
  for (const auto& e : reg.entries()) EXPECT_NE(e.name, nullptr);
  qvsim::Registry r;
  EXPECT_TRUE(r.add(0x00010000, answerOk, "a"));
  // A second handler for an opcode is refused and counted, and the first one stays in place, as
  // the lookup of the name shows.
  EXPECT_FALSE(r.add(0x00010000, answerOk, "b"));
  EXPECT_EQ(r.duplicates(), 1u);
  EXPECT_EQ(r.find(0x00010000)->name, std::string("a"));

  // Whether a buffer has a header depends on the opcode and the packet buffer number together:
  // 0x0B010000 has none in buffer 6 but does in buffer 2.
  EXPECT_TRUE(qvsim::isHeaderlessBuffer(0x00010000, 2));
  EXPECT_FALSE(qvsim::isHeaderlessBuffer(0x01010000, 2));
  EXPECT_TRUE(qvsim::isHeaderlessBuffer(0x0B010000, 6));
  EXPECT_FALSE(qvsim::isHeaderlessBuffer(0x0B010000, 2));
  // The result is the index of the mailbox word that holds the controller reference, or -1 if the
  // command carries none. Since 0 is a valid index, it must not be read as "no reference".
  EXPECT_EQ(qvsim::ctrlRefWord(0x01060300), 1);
  EXPECT_EQ(qvsim::ctrlRefWord(0x01050000), 0);
  EXPECT_EQ(qvsim::ctrlRefWord(0x01010000), -1);
}

}  // namespace
