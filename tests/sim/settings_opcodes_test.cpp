// Controller settings of the simulated firmware: patrol-read and
// consistency-check schedules, personality, lock keys, auto-configuration,
// drive power states and factory defaults.
#include "SimHarness.h"

#include <fstream>
#include <sstream>

#include "wire/ZrConfig.h"
#include "wire/ZrController.h"
#include "sim/core/SimClock.h"

using namespace simtest;

namespace {

// Sends controller-setting commands to the simulated firmware and confirms their effect through a
// matching read command or in the stored JSON. Mbox and bitmap() build the inputs, put() fills a
// write buffer and as() copies a typed reply out. The fixture opens one connection on the default
// system; a test that reads or edits the stored state directly calls reconnect() before its next
// command. kRef holds the sequence number in its upper 16 bits and stays current only while the
// controller is not reset. The digest function is checked on its own at the end.
constexpr uint32_t kRef = 0x10000;  // sequence number 1

// A 32-byte mailbox filled by word, half-word or byte. Each index counts units of its own size, so
// w(1) covers bytes 4 to 7 and s(2) bytes 4 and 5; indices must stay below 8, 16 and 32. The
// setters return the mailbox so that calls can be chained.
struct Mbox {
  uint8_t b[32] = {};
  Mbox& w(unsigned i, uint32_t v) {
    std::memcpy(b + 4 * i, &v, 4);
    return *this;
  }
  Mbox& s(unsigned i, uint16_t v) {
    std::memcpy(b + 2 * i, &v, 2);
    return *this;
  }
  Mbox& byte(unsigned i, uint8_t v) {
    b[i] = v;
    return *this;
  }
};

// Copying avoids any demand on the buffer's alignment; the buffer must hold at least sizeof(T)
// bytes.
template <class T>
T as(Buf& b) {
  T t;
  std::memcpy(&t, b.data(), sizeof t);
  return t;
}

// T must begin with a ZR8_API_HEADER, because the header is written through a cast of the whole
// value. The value is taken by copy, so the caller's struct keeps its own header.
template <class T>
void put(Buf& b, T t, uint32_t size = sizeof(T)) {
  reinterpret_cast<ZR8_API_HEADER*>(&t)->info.raw = 1;
  reinterpret_cast<ZR8_API_HEADER*>(&t)->availableSizeInBytes = size;
  std::memcpy(b.data(), &t, sizeof t);
}

// The first two bytes hold the number of bits and the map starts at byte 4. Id 200 lands in byte 4
// + 25 = 29, bit 0; a 36-byte buffer therefore has room for ids 0 to 255.
std::vector<uint8_t> bitmap(uint16_t bits, std::vector<uint32_t> ids, uint32_t bytes) {
  std::vector<uint8_t> m(bytes, 0);
  std::memcpy(m.data(), &bits, 2);
  for (uint32_t id : ids) m[4 + id / 8] |= static_cast<uint8_t>(1u << (id % 8));
  return m;
}

class SettingsOpcodes : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    useFixture("default");
    h_ = connect(0);
    ASSERT_NE(h_, 0u);
  }
  void reconnect() { h_ = connect(0); }
  // The parsed result is dropped because the caller searches the raw file. Streaming it into a
  // string keeps the zero bytes a database file contains.
  std::string stateText() {
    readState();
    std::ifstream f(statePath_);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  ZR8_PR_STATUS prStatus() {
    Buf st(Buf::Read, 24);
    EXPECT_EQ(sendDcmd(h_, 0x01040100, nullptr, {&st}).fwStatus, 0);
    return as<ZR8_PR_STATUS>(st);
  }
  vmk_MgmtUserHandle h_ = 0;
};

TEST_F(SettingsOpcodes, PatrolReadPropertiesComeInFourCopiesWithBitmapsAndAreStoredAsWritten) {
  // The reply buffers are matched by position, so their order in each call is fixed. The two of 8
  // bytes are deliberately smaller than a whole bitmap, to exercise the cut.
  Buf cur(Buf::Read, 40), ex(Buf::Read, 36), run(Buf::Read, 8), last(Buf::Read, 8), pop(Buf::Read, 40),
      mod(Buf::Read, 40), def(Buf::Read, 40);
  ASSERT_EQ(sendDcmd(h_, 0x01040200, nullptr, {&cur, &ex, &run, &last, &pop, &mod, &def}).fwStatus, 0);
  ZR8_PR_PROPERTIES p = as<ZR8_PR_PROPERTIES>(cur), m = as<ZR8_PR_PROPERTIES>(mod);
  EXPECT_EQ(p.opMode, 1) << "patrol read on by default";
  EXPECT_EQ(p.execFreq.unit, 2);
  EXPECT_EQ(p.execFreq.value, 168) << "every 168 hours";
  // 0x0E is 2 + 4 + 8, one bit per unit; the unit 2 read above is the hours bit.
  EXPECT_EQ(p.execFreq.supportedUnits, 0x0E) << "hours, days, weeks";
  EXPECT_NE(m.clearFreq.value, 0) << "the clear frequency is modifiable";
  EXPECT_EQ(m.maxFreq.value, 0) << "the maximum is not";
  EXPECT_EQ(as<ZR8_PR_PROPERTIES>(def).execFreq.value, 168);
  uint16_t exBits;
  std::memcpy(&exBits, ex.data(), 2);
  EXPECT_EQ(exBits, 240) << "one bit per possible virtual drive";
  EXPECT_TRUE(ex.guardIntact() && run.guardIntact() && last.guardIntact()) << "bitmaps cut to the caller's buffers";

  // The write starts from the values just read, so only these four fields differ from what the
  // firmware holds.
  p.opMode = 0;
  p.maxPD = 7;
  // This value needs more than 32 bits, so a cut anywhere between write and read would show.
  p.nextExec = 1900000000000ull;
  p.execFreq.value = 24;
  Buf w(Buf::Write, 40), bm(Buf::Write, 36);
  put(w, p);
  std::vector<uint8_t> excl = bitmap(240, {3, 200}, 36);
  std::memcpy(bm.data(), excl.data(), 36);
  ASSERT_EQ(sendDcmd(h_, 0x01040300, nullptr, {&w, &bm}).fwStatus, 0);
  ASSERT_EQ(sendDcmd(h_, 0x01040200, nullptr, {&cur, &ex, &run, &last, &pop, &mod, &def}).fwStatus, 0);
  ZR8_PR_PROPERTIES back = as<ZR8_PR_PROPERTIES>(cur);
  EXPECT_EQ(back.opMode, 0);
  EXPECT_EQ(back.maxPD, 7);
  EXPECT_EQ(back.nextExec, 1900000000000ull);
  EXPECT_EQ(back.execFreq.value, 24);
  // All 36 bytes are compared, the bit count included, not just the two ids set.
  EXPECT_EQ(std::memcmp(ex.data(), excl.data(), 36), 0) << "exclusions as written";

  Buf cc(Buf::Read, 40), ccx(Buf::Read, 36), c4(Buf::Read, 8), c5(Buf::Read, 8), c6(Buf::Read, 40),
      c7(Buf::Read, 40), c8(Buf::Read, 40);
  ASSERT_EQ(sendDcmd(h_, 0x01080200, nullptr, {&cc, &ccx, &c4, &c5, &c6, &c7, &c8}).fwStatus, 0);
  EXPECT_EQ(as<ZR8_CC_SCHEDULE_PROPERTIES>(cc).opMode, 0) << "the consistency-check schedule is off";
  EXPECT_EQ(ccx.data()[4 + 3 / 8], 0) << "patrol-read exclusions are not the consistency check's";

  // 16 lies outside the supported mask 0x0E, while the rest of the structure is what was accepted
  // before.
  p.execFreq.unit = 16;
  put(w, p);
  DcmdResult r = sendDcmd(h_, 0x01040300, nullptr, {&w, &bm});
  EXPECT_EQ(r.fwStatus, 10) << "an unsupported unit";
  EXPECT_EQ(r.ext[0], 25u);
}

TEST_F(SettingsOpcodes, PatrolReadRunsOnTheClockAndIsSuspendedAndResumed) {
  Mbox ref;
  ref.w(0, kRef);
  EXPECT_EQ(prStatus().state, 0) << "stopped";
  DcmdResult r = sendDcmd(h_, 0x01030100, ref.b, {});
  EXPECT_EQ(r.fwStatus, 1);
  // The code is in the low 16 bits of the first extended status word; the upper bits can carry
  // other details and are masked off.
  EXPECT_EQ(r.ext[0] & 0xFFFF, 27u) << "nothing to suspend";
  ASSERT_EQ(sendDcmd(h_, 0x01040400, ref.b, {}).fwStatus, 0);
  // Across this test the state reads 0 when stopped, 2 when running and 3 when suspended.
  EXPECT_EQ(prStatus().state, 2);
  EXPECT_EQ(prStatus().numPdDone, 0);

  Json s = readState();
  // Time is moved by editing the stored clock, so the test does not wait. The new connection then
  // works out progress from the later time.
  qvsim::simAdvanceMs(s, 30 * 60 * 1000);
  writeState(s);
  reconnect();
  EXPECT_EQ(prStatus().numPdDone, 3) << "three drives in half an hour";
  ASSERT_EQ(sendDcmd(h_, 0x01030100, ref.b, {}).fwStatus, 0);
  EXPECT_EQ(prStatus().state, 3);
  s = readState();
  qvsim::simAdvanceMs(s, 60 * 60 * 1000);
  writeState(s);
  reconnect();
  EXPECT_EQ(prStatus().numPdDone, 3) << "no progress while suspended";
  ASSERT_EQ(sendDcmd(h_, 0x01030200, ref.b, {}).fwStatus, 0);
  EXPECT_EQ(prStatus().state, 2);
  ASSERT_EQ(sendDcmd(h_, 0x01040500, ref.b, {}).fwStatus, 0);
  EXPECT_EQ(prStatus().state, 0);
  // An empty mailbox leaves the reference word 0, which does not match sequence number 1.
  EXPECT_EQ(sendDcmd(h_, 0x01040400, Mbox().b, {}).fwStatus, 9) << "a stale reference";
}

TEST_F(SettingsOpcodes, PersonalityRequestIsPendingUntilTheNextStart) {
  Buf list(Buf::Read, 1024);
  ASSERT_EQ(sendDcmd(h_, 0x010A0100, nullptr, {&list}).fwStatus, 0);
  ZR8_ARRAY_HEADER hd;
  std::memcpy(&hd, list.data(), sizeof hd);
  ASSERT_EQ(hd.availableNumberOfElements, 2);
  ZR8_CTRL_PERSONALITY_INFO raid, hba;
  std::memcpy(&raid, list.data() + 8, 48);
  // The entries follow an 8-byte array header, and the second is found by the element size the
  // reply itself states.
  std::memcpy(&hba, list.data() + 8 + hd.sizeOfEachElementInBytes, 48);
  EXPECT_EQ(raid.personality, 2);
  EXPECT_STREQ(reinterpret_cast<char*>(raid.name), "RAID");
  EXPECT_EQ(raid.flags.currentPersonality(), 1u);
  EXPECT_EQ(hba.flags.currentPersonality(), 0u);

  Mbox m;
  // The reference fills bytes 0 to 3, the personality id bytes 4 and 5, and byte 6 is set apart
  // from both. Id 0 selects the second list entry, as the check of its requested flag shows.
  m.w(0, kRef).s(2, 0).byte(6, 1);
  DcmdResult r = sendDcmd(h_, 0x010A0200, m.b, {});
  // Status 1 here does not mean that nothing happened: the request is recorded as pending and the
  // extended code says what is still needed.
  EXPECT_EQ(r.fwStatus, 1);
  EXPECT_EQ(r.ext[0] & 0xFFFF, 2u) << "reboot needed";
  ASSERT_EQ(sendDcmd(h_, 0x010A0100, nullptr, {&list}).fwStatus, 0);
  std::memcpy(&hba, list.data() + 8 + 48, 48);
  EXPECT_EQ(hba.flags.requestedPersonality(), 1u);
  EXPECT_EQ(readState()["controllers"][0]["personalityChangePending"], true);
  reconnect();
  m.s(2, 7);
  EXPECT_EQ(sendDcmd(h_, 0x010A0200, m.b, {}).fwStatus, 10) << "no such personality";
}

// An argument passed as "" leaves its string zeroed and its valid bit clear, so one helper serves
// both creating a key and changing to a passphrase. Strings are stored with a length and no
// terminator of their own; the memset supplies the zeros after them.
ZR8_CTRL_LOCK_KEY lockKey(const char* key, const char* pass, const char* id, uint8_t binding) {
  ZR8_CTRL_LOCK_KEY k;
  std::memset(&k, 0, sizeof k);
  k.ref.ref = kRef;
  auto setStr = [](ZR8_SECURITY_STR& s, const char* t) {
    s.length = static_cast<U16>(std::strlen(t));
    std::memcpy(s.keyString, t, s.length);
  };
  if (*key) {
    setStr(k.lockKey.key, key);
    k.validValues.setLockKey(1);
  }
  if (*pass) {
    setStr(k.secretKey.key, pass);
    k.validValues.setSecretKey(1);
  }
  if (*id) {
    setStr(k.keyId, id);
    k.validValues.setKeyId(1);
  }
  k.lockKey.lockKeyBinding = binding;
  return k;
}

TEST_F(SettingsOpcodes, LockKeysAreKeptAsDigestsAndChecked) {
  Buf w(Buf::Write, 1568);
  put(w, lockKey("Zebra-Cobalt-91", "", "ContosoKey01", 1));
  ASSERT_EQ(sendDcmd(h_, 0x01090100, nullptr, {&w}).fwStatus, 0);
  // The same buffer is sent again, so the existing key is the only thing that changed between the
  // two answers.
  EXPECT_EQ(sendDcmd(h_, 0x01090100, nullptr, {&w}).fwStatus, 129) << "a key exists";
  Buf id(Buf::Read, 512);
  ASSERT_EQ(sendDcmd(h_, 0x01090301, nullptr, {&id}).fwStatus, 0);
  ZR8_SECURITY_STR s = as<ZR8_SECURITY_STR>(id);
  EXPECT_EQ(s.length, 12);
  EXPECT_STREQ(reinterpret_cast<char*>(s.keyString), "ContosoKey01");

  ZR8_LOCK_KEY old;
  std::memset(&old, 0, sizeof old);
  old.lockKeyBinding = 1;
  old.key.length = 5;
  std::memcpy(old.key.keyString, "wrong", 5);
  Buf o(Buf::Write, 520);
  std::memcpy(o.data(), &old, sizeof old);
  // The replacement carries only a passphrase and binding 2, while the second buffer has to prove
  // knowledge of the current key.
  put(w, lockKey("", "Maple-Hollow-27", "", 2));
  DcmdResult r = sendDcmd(h_, 0x01090400, nullptr, {&w, &o});
  EXPECT_EQ(r.fwStatus, 131);
  // The top byte of the extended status counts failed tries: 0x01 in bits 24 to 31 reads as 1.
  EXPECT_EQ((r.ext[0] >> 24) & 0xFF, 1u) << "one try counted";
  // The length has to change along with the text, from 5 to 15, because it alone says how much of
  // keyString counts.
  old.key.length = 15;
  std::memcpy(old.key.keyString, "Zebra-Cobalt-91", 15);
  std::memcpy(o.data(), &old, sizeof old);
  ASSERT_EQ(sendDcmd(h_, 0x01090400, nullptr, {&w, &o}).fwStatus, 0);

  Mbox ref;
  ref.w(0, kRef);
  ZR8_SECURITY_STR pass;
  std::memset(&pass, 0, sizeof pass);
  pass.length = 6;
  std::memcpy(pass.keyString, "bad-pp", 6);
  Buf pp(Buf::Write, 512);
  std::memcpy(pp.data(), &pass, sizeof pass);
  EXPECT_EQ(sendDcmd(h_, 0x01090500, ref.b, {&pp}).fwStatus, 132);
  pass.length = 15;
  std::memcpy(pass.keyString, "Maple-Hollow-27", 15);
  std::memcpy(pp.data(), &pass, sizeof pass);
  EXPECT_EQ(sendDcmd(h_, 0x01090500, ref.b, {&pp}).fwStatus, 0);

  Json st = readState();
  EXPECT_EQ(st["controllers"][0]["lockKey"]["binding"], 2);
  // Both secrets were accepted by the commands above, so a copy kept as plain text would be in
  // this file. Searching the raw bytes covers every member, whatever its name.
  std::string text = stateText();
  EXPECT_EQ(text.find("Zebra-Cobalt-91"), std::string::npos);
  EXPECT_EQ(text.find("Maple-Hollow-27"), std::string::npos);
  reconnect();
  ASSERT_EQ(sendDcmd(h_, 0x01090600, ref.b, {}).fwStatus, 0);
  EXPECT_EQ(sendDcmd(h_, 0x01090600, ref.b, {}).fwStatus, 130) << "no key left";
}

TEST_F(SettingsOpcodes, AnImmediateAutoConfigurationTakesOnlyUnconfiguredGoodDrives) {
  Buf cur(Buf::Read, 24), pop(Buf::Read, 24), mod(Buf::Read, 24), sup(Buf::Read, 1024), imm(Buf::Read, 1024),
      def(Buf::Read, 24);
  ASSERT_EQ(sendDcmd(h_, 0x04080100, nullptr, {&cur, &pop, &mod, &sup, &imm, &def}).fwStatus, 0);
  EXPECT_EQ(as<ZR8_AUTOCFG_PROPERTIES>(cur).primaryAutoCfgOption, 1u);
  EXPECT_EQ(as<ZR8_AUTOCFG_PROPERTIES>(mod).primaryAutoCfgOption & (1u << 4), 1u << 4) << "R0 may be set";
  ZR8_ARRAY_HEADER sh;
  std::memcpy(&sh, imm.data(), sizeof sh);
  EXPECT_GT(sh.availableNumberOfElements, 0);

  Json s = readState();
  // Only drive 6 is made self-encrypting, so drives 6 and 7 can show the secure option with and
  // without that ability.
  s["controllers"][0]["drives"][6]["sed"] = true;
  writeState(s);
  reconnect();
  ZR8_AUTOCFG_PROPERTIES p = as<ZR8_AUTOCFG_PROPERTIES>(cur);
  // The low part, 4, is the option whose bit 4 was set in the modifiable mask above; the top bit
  // adds the request to secure.
  p.primaryAutoCfgOption = 0x80000004u;  // secure single-drive RAID 0
  Buf w(Buf::Write, 24), want(Buf::Write, 36), got(Buf::Read, 36);
  put(w, p);
  std::vector<uint8_t> ids = bitmap(256, {0, 6, 7}, 36);  // 0 is online
  std::memcpy(want.data(), ids.data(), 36);
  ASSERT_EQ(sendDcmd(h_, 0x04080300, nullptr, {&w, &want, &got}).fwStatus, 0);
  // Ids 0, 6 and 7 were asked for, 0xC1 in this byte; dropping the online drive 0 leaves 0xC0.
  EXPECT_EQ(got.data()[4], (1 << 6) | (1 << 7)) << "the two unconfigured-good drives";
  Json after = readState();
  const Json& c = after["controllers"][0];
  EXPECT_EQ(c["drives"][0]["state"], "online");
  EXPECT_EQ(c["drives"][6]["state"], "online");
  EXPECT_EQ(c["drives"][6]["secured"], true) << "self-encrypting: secured";
  // The member is absent, not stored as false, on a drive that cannot be secured.
  EXPECT_FALSE(c["drives"][7].contains("secured"));
  EXPECT_EQ(c["virtualDrives"].size(), 4u) << "two single-drive RAID 0 drives";
  EXPECT_EQ(c["autoConfig"]["primary"], 0x80000004u);
}

TEST_F(SettingsOpcodes, DrivePowerStateChangesAndQuery27Follows) {
  Mbox m;
  m.byte(0, 1);
  Buf want(Buf::Write, 36), got(Buf::Read, 36);
  // Ids 6 and 8 fall in different bytes of the map: 6 is bit 6 of byte 4, and 8 is bit 0 of byte
  // 5.
  std::vector<uint8_t> ids = bitmap(256, {6, 8}, 36);
  std::memcpy(want.data(), ids.data(), 36);
  ASSERT_EQ(sendDcmd(h_, 0x02130000, m.b, {&want, &got}).fwStatus, 0);
  EXPECT_EQ(got.data()[4], 1 << 6);
  EXPECT_EQ(got.data()[5], 1 << 0);
  Buf q(Buf::Read, 1024);
  Mbox qm;
  // Byte 0 selects the query and word 1 fills bytes 4 to 7, so the two do not overlap.
  qm.byte(0, 27).w(1, 1);
  ASSERT_EQ(sendDcmd(h_, 0x00010000, qm.b, {&q}).fwStatus, 0);
  EXPECT_EQ(q.data()[4], 1 << 6);
  EXPECT_EQ(q.data()[5], 1 << 0);
  ASSERT_EQ(sendDcmd(h_, 0x02130000, m.b, {&want, &got}).fwStatus, 0);
  // Already stopped: the drives are answered as done.
  EXPECT_EQ(got.data()[4], 1 << 6);
  EXPECT_EQ(got.data()[5], 1 << 0);
}

TEST_F(SettingsOpcodes, FactoryDefaultsReplaceTheCurrentProperties) {
  Buf cur(Buf::Read, 144);
  ASSERT_EQ(sendDcmd(h_, 0x01020100, nullptr, {&cur}).fwStatus, 0);
  ZR8_CTRL_PROPERTIES p = as<ZR8_CTRL_PROPERTIES>(cur);
  // 77 differs from the default of 30, so reading 30 at the end proves the value was really
  // replaced.
  p.rebuildRate = 77;
  Buf w(Buf::Write, 144);
  put(w, p);
  ASSERT_EQ(sendDcmd(h_, 0x01020200, nullptr, {&w}).fwStatus, 0);
  Mbox ref;
  ref.w(0, kRef);
  for (uint32_t op : {0x01050000u, 0x01050100u}) {
    DcmdResult r = sendDcmd(h_, op, ref.b, {});
    EXPECT_EQ(r.fwStatus, 1) << std::hex << op;
    EXPECT_EQ(r.ext[0] & 0xFFFF, 2u) << "reboot needed";
  }
  // The read uses the same connection with no restart between, so the defaults are already current
  // although a reboot was asked for.
  ASSERT_EQ(sendDcmd(h_, 0x01020100, nullptr, {&cur}).fwStatus, 0);
  EXPECT_EQ(as<ZR8_CTRL_PROPERTIES>(cur).rebuildRate, 30);
}

}  // namespace

#include "sim/core/Digest.h"

namespace {

// The inputs cover a short message, a null pointer with length 0, and 56 bytes. The last needs a
// second 64-byte block, since 56 bytes plus one padding byte and an 8-byte length make 65.
TEST(SimDigest, Sha256KnownAnswers) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(qvsim::sha256Hex(abc, 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(qvsim::sha256Hex(nullptr, 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(qvsim::sha256Hex(reinterpret_cast<const uint8_t*>(two.data()), two.size()),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
