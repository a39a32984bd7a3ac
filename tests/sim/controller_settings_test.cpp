// Controller properties and command-timeout information of the simulated
// firmware: the four property copies, a write read back exactly, refused
// fields, the reset gate flags and the timeout table.
#include "SimHarness.h"

#include "wire/ZrController.h"
#include "wire/ZlTransport.h"

using namespace simtest;

namespace {

// Sends management commands to the simulated firmware and checks the answers as bytes copied into
// the wire records. Each test starts from the default fixture with a handle to controller 0 in h_,
// which readCurrent uses as well. A property write begins with a record just read, so that it
// differs from the current one in the fields under test alone, and its effect is looked for both
// in the firmware's next answer and in the stored state.
class ControllerSettings : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    useFixture("default");
    h_ = connect(0);
    ASSERT_NE(h_, 0u);
  }
  ZR8_CTRL_PROPERTIES readCurrent() {
    Buf cur(Buf::Read, 144);
    EXPECT_EQ(sendDcmd(h_, 0x01020100, nullptr, {&cur}).fwStatus, 0);
    ZR8_CTRL_PROPERTIES p;
    std::memcpy(&p, cur.data(), sizeof p);
    return p;
  }
  vmk_MgmtUserHandle h_ = 0;
};

TEST_F(ControllerSettings, PropertiesComeInFourCopies) {
  // The buffers are told apart by position: current, default-side copies and the modifiable mask
  // come back in the order they are passed, each in a full 144-byte record.
  Buf cur(Buf::Read, 144), pop(Buf::Read, 144), mod(Buf::Read, 144), def(Buf::Read, 144);
  DcmdResult r = sendDcmd(h_, 0x01020100, nullptr, {&cur, &pop, &mod, &def});
  ASSERT_EQ(r.fwStatus, 0);
  for (Buf* b : {&cur, &pop, &mod, &def}) EXPECT_EQ(b->data()[0], 0x39);
  ZR8_CTRL_PROPERTIES p, m;
  std::memcpy(&p, cur.data(), sizeof p);
  std::memcpy(&m, mod.data(), sizeof m);
  EXPECT_EQ(p.rebuildRate, 30);
  EXPECT_EQ(p.OnOffProperties.flags.disableAllOnlineCtrlReset(), 0u) << "online reset allowed";
  EXPECT_NE(m.rebuildRate, 0) << "modifiable";
  EXPECT_EQ(m.OnOffProperties.flags.disableAutoOnlineCtrlReset(), 1u);
}

TEST_F(ControllerSettings, AWrittenCopyIsReadBackAndRefusedFieldsAreNamed) {
  ZR8_CTRL_PROPERTIES p = readCurrent();
  p.rebuildRate = 60;
  p.OnOffProperties.flags.setDisableAllOnlineCtrlReset(1);
  p.smartPollIntervalExternal = 77;  // not a modelled field: kept as written
  Buf w(Buf::Write, 144);
  std::memcpy(w.data(), &p, sizeof p);
  ASSERT_EQ(sendDcmd(h_, 0x01020200, nullptr, {&w}).fwStatus, 0);
  ZR8_CTRL_PROPERTIES back = readCurrent();
  // Comparing the whole record also covers bytes the simulator gives no meaning to, such as the 77
  // above.
  EXPECT_EQ(std::memcmp(&back, &p, sizeof p), 0);
  Json s = readState();
  EXPECT_EQ(s["controllers"][0]["properties"]["rebuildRate"], 60);
  EXPECT_EQ(s["controllers"][0]["properties"]["disableAllOnlineReset"], true);

  h_ = connect(0);
  p.ccRate = 101;
  std::memcpy(w.data(), &p, sizeof p);
  DcmdResult r = sendDcmd(h_, 0x01020200, nullptr, {&w});
  EXPECT_EQ(r.fwStatus, 10);
  EXPECT_EQ(r.ext[0], 31u) << "offset of ccRate";
  EXPECT_EQ(r.ext[1] & 0xFFFF, 1u) << "one byte";
  // The low 16 bits hold the field's length and bits 16 to 23 its place: (32 + 1) << 1 is 66, with
  // the lowest bit 0 for a byte unit.
  EXPECT_EQ((r.ext[1] >> 16) & 0xFF, (32u + 1u) << 1) << "payload buffer 1, byte unit";
  // The rate goes back to 30 so that the header's size, 200 against a buffer of 144, is the one
  // reason left to refuse the write.
  p.ccRate = 30;
  p.header.availableSizeInBytes = 200;
  std::memcpy(w.data(), &p, sizeof p);
  EXPECT_EQ(sendDcmd(h_, 0x01020200, nullptr, {&w}).fwStatus, 10) << "a record larger than its buffer";
}

TEST_F(ControllerSettings, TimeoutInformationWhereTheModelSuppliesIt) {
  Buf st(Buf::Read, 336);
  sendDcmd(h_, 0x01010000, nullptr, {&st});
  ZR8_CTRL_STATIC_INFO s;
  std::memcpy(&s, st.data(), sizeof s);
  EXPECT_EQ(s.adapterOperations.supportCMDTimeoutInfo(), 1u);

  // The table opens with an 8-byte header and has 16-byte entries, so 24 bytes hold one entry
  // although the header reports two available.
  Buf t(Buf::Read, 24), b(Buf::Read, 24), tab(Buf::Read, 24);
  DcmdResult r = sendDcmd(h_, 0x0C010000, nullptr, {&t, &b, &tab});
  ASSERT_EQ(r.fwStatus, 0);
  ZL8_CMD_TIMEOUT v, sup;
  std::memcpy(&v, t.data(), sizeof v);
  std::memcpy(&sup, b.data(), sizeof sup);
  EXPECT_EQ(v.mpi3MgmtTimeout, 520);
  EXPECT_EQ(v.mpi3FunctionTimeout, 180);
  EXPECT_NE(sup.mpi3NVMeTimeout, 0);
  uint16_t avail;
  std::memcpy(&avail, tab.data() + 2, 2);
  ASSERT_EQ(avail, 2);
  EXPECT_EQ(tab.data()[4], 1) << "one entry fits 24 bytes";
  // Read again with the table alone, in its own place.
  Buf none2(Buf::Empty, 0), none3(Buf::Empty, 0), full(Buf::Read, 8 + 16 * avail);
  ASSERT_EQ(sendDcmd(h_, 0x0C010000, nullptr, {&none2, &none3, &full}).fwStatus, 0);
  uint32_t op;
  uint16_t secs;
  // The second entry starts at 8 + 16 = 24; its opcode lies 8 bytes in, at 32, and its seconds at
  // 36.
  std::memcpy(&op, full.data() + 8 + 16 + 8, 4);
  std::memcpy(&secs, full.data() + 8 + 16 + 12, 2);
  EXPECT_EQ(op, 0x04030000u);
  EXPECT_EQ(secs, 600);

  // Controller 1 does not announce the support, and the command must agree by failing with 13.
  vmk_MgmtUserHandle hba = connect(1);
  sendDcmd(hba, 0x01010000, nullptr, {&st});
  std::memcpy(&s, st.data(), sizeof s);
  EXPECT_EQ(s.adapterOperations.supportCMDTimeoutInfo(), 0u);
  EXPECT_EQ(sendDcmd(hba, 0x0C010000, nullptr, {&t, &b, &tab}).fwStatus, 13);
}

}  // namespace

namespace {

TEST_F(ControllerSettings, OneCurrentControllerFunction) {
  Buf list(Buf::Read, 1024), pop(Buf::Read, 1024);
  DcmdResult r = sendDcmd(h_, 0x06010000, nullptr, {&list, &pop});
  ASSERT_EQ(r.fwStatus, 0);
  EXPECT_EQ(list.data()[0], 0x3A);
  uint16_t avail, stride;
  std::memcpy(&avail, list.data() + 2, 2);
  std::memcpy(&stride, list.data() + 6, 2);
  ASSERT_EQ(avail, 1);
  EXPECT_EQ(stride, 96);
  // The count covers what was filled, a header of 8 and one entry of 96, so 104 bytes of the 1,024
  // offered.
  EXPECT_EQ(r.transferred[1], 8u + 96u);
  EXPECT_EQ(list.data()[8 + 24] & 1, 1) << "the current function";
  // The string ends at the first zero byte, so the name has to be stored with a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.data() + 8 + 64)), "SKC0A1B2C00");
}

}  // namespace
