// The library entry: what is accepted before and after initialisation, the
// packet checks, base-address rebasing, library parameters, and that key
// material never reaches the library's debug log.
#include <fstream>
#include <sstream>

#include "libcore_support.h"

using namespace libcore;

namespace {

class Entry : public SimFixture {
 protected:
  // An ASSERT in a helper returns from the helper alone: if init fails, the calling test is marked
  // failed but its body still runs on.
  void initOne() {
    writeState(generated(1));
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
  }
};

// The refusal differs by code: 11 and the list and exit commands give 0x10000002, while
// ZL8_OOB_PARAMS_GET and ZL8_SET_DEBUG_LOG_MODE give 0x10000005 already. Code 11 turns into
// 0x10000005 once the library is up, as the next test shows, so for it the initialisation check
// comes before the table check.
TEST_F(Entry, BeforeInitialisation) {
  EXPECT_EQ(ProcessLibCommand8(nullptr), 0x10000007u);
  struct Case {
    U8 type;
    U16 cmd;
    U32 want;
  } cases[] = {
      {0, ZL8_GET_CTRL_LIST, 0x10000002u}, {0, 11, 0x10000002u},          {0, ZL8_EXIT_LIB, 0x10000002u},
      {0, ZL8_OOB_PARAMS_GET, 0x10000005u}, {0, ZL8_SET_DEBUG_LOG_MODE, 0x10000005u},
      {1, ZL8_GET_PCI_INFO, 0x10000002u},   {2, ZL8_DCMD_PASSTHRU, 0x10000002u},
  };
  for (const Case& c : cases) {
    Packet p(c.type, c.cmd, 0);
    EXPECT_EQ(p.run(), c.want) << c.cmd;
    EXPECT_EQ(p.p()->cmdRsp.ZLStatus, c.want) << c.cmd;
  }
  // Library parameters are answered before initialisation.
  std::vector<U8> rec(16, 0);
  Packet get(0, ZL8_GET_LIB_PARAMETERS, 1);
  get.setBuf(0, rec.data(), 16, ZL8_DIR_READ);
  EXPECT_EQ(get.run(), 0u);
  EXPECT_EQ(get.bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
  // The length tells the full record size, 24, though the caller offered 16 bytes; a caller must
  // not take it as the number of bytes written.
  EXPECT_EQ(get.bufLength(0), 24u);
  EXPECT_EQ(rec[0], 0x39);
}

TEST_F(Entry, AfterInitialisation) {
  initOne();
  struct Case {
    U8 type;
    U16 cmd;
    U32 ctrlId;
    U32 want;
  } cases[] = {
      {0, 11, 0, 0x10000005u},                        // library code outside the table
      {4, 0x400, 0, 0x10000005u},                     // command type above 3
      {1, ZL8_LOG_MSG_TO_DIAG_BUFFER, 0, 0x10000003u},
      {1, ZL8_CLEAR_CTRL_FLASH, 0, 0x10000005u},
      {1, ZL8_RTTRACE_ALL, 0, 0x10000005u},
      {2, ZL8_IPAL_PASSTHRU, 0, 0x10000005u},
      {3, ZL8_EVENT_REFRESH_PRINT_STRINGS, 0, 0x10000005u},
      {1, ZL8_GET_PCI_INFO, 5, 0x10000003u},
      {0, ZL8_OOB_PARAMS_GET, 0, 0x10000005u},
  };
  for (const Case& c : cases) {
    Packet p(c.type, c.cmd, 0, c.ctrlId);
    EXPECT_EQ(p.run(), c.want) << std::hex << c.cmd;
  }
  Packet exitPk(0, ZL8_EXIT_LIB, 0);
  // A marker value in the status field shows that a successful exit leaves the response untouched,
  // unlike the refusals in the test above, which store their code there.
  exitPk.p()->cmdRsp.ZLStatus = 0x1234;
  EXPECT_EQ(exitPk.run(), 0u);
  EXPECT_EQ(exitPk.p()->cmdRsp.ZLStatus, 0x1234u);
  inited_ = false;
  Packet after(0, ZL8_GET_CTRL_LIST, 0);
  EXPECT_EQ(after.run(), 0x10000002u);
}

TEST_F(Entry, BaseAddressRebasing) {
  initOne();
  std::vector<U8> pci(120, 0);
  Packet zeroLen(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 1, 0);
  zeroLen.buf(0)->address = 0x1000;
  zeroLen.buf(0)->length = 0;
  EXPECT_EQ(zeroLen.run(), 0x10000014u);

  const U64 base = 0x100;
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 2, 0);
  p.p()->baseAddr = base;
  // The packet holds the address less the base, and the library adds the base back: with pci at
  // 0x7000 and base 0x100 the field holds 0x6F00. After the run the field must read 0x6F00 again,
  // so the same packet could be sent twice.
  p.buf(0)->address = reinterpret_cast<uintptr_t>(pci.data()) - base;
  p.buf(0)->length = 120;
  p.buf(0)->flags = ZL8_DIR_READ;
  p.buf(1)->address = 0x1000;
  p.buf(1)->length = 0;
  ASSERT_EQ(p.run(), 0u);
  EXPECT_EQ(pci[8], 0x3B);
  EXPECT_EQ(p.buf(0)->address, reinterpret_cast<uintptr_t>(pci.data()) - base);
  EXPECT_EQ(p.buf(1)->address, 0u);
}

std::string readFile(const std::string& path) {
  // A file that cannot be opened yields an empty string and no error, so a caller that checks for
  // absent text must also check for some text that is present.
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The record of the library-parameters commands (24 bytes).
std::vector<U8> paramRecord(U8 level, U8 overwrite, U8 count, U32 sizeKiB) {
  std::vector<U8> r(24, 0);
  r[0] = 0x01;
  U32 avail = 24;
  memcpy(&r[4], &avail, 4);
  r[12] = level;
  r[13] = overwrite;
  r[14] = 1;
  r[15] = count;
  memcpy(&r[16], &sizeKiB, 4);
  return r;
}
std::vector<U8> textRecord(const std::string& text) {
  // The text follows the 8-byte head without a closing zero, so the reader has to derive its
  // length from the record size: "zl.txt" makes a record of 14 bytes.
  std::vector<U8> r(8 + text.size(), 0);
  r[0] = 0x01;
  U32 avail = (U32)r.size();
  memcpy(&r[4], &avail, 4);
  memcpy(&r[8], text.data(), text.size());
  return r;
}

// The steps build on each other through the library's global log settings: a lone buffer 0 is
// refused while nothing is configured and accepted once the full set went through, and the final
// read returns the directory and name which that set stored.
TEST_F(Entry, LibraryParametersConfigureTheLog) {
  std::vector<U8> params = paramRecord(2, 1, 3, 64);
  Packet only(0, ZL8_SET_LIB_PARAMETERS, 1);
  only.setBuf(0, params.data(), 24, ZL8_DIR_WRITE);
  EXPECT_EQ(only.run(), 0x10000014u);  // the first set brings all three

  std::vector<U8> dirRec = textRecord(dir_), nameRec = textRecord("zl.txt");
  Packet set(0, ZL8_SET_LIB_PARAMETERS, 3);
  set.setBuf(0, params.data(), 24, ZL8_DIR_WRITE);
  set.setBuf(1, dirRec.data(), (U32)dirRec.size(), ZL8_DIR_WRITE);
  set.setBuf(2, nameRec.data(), (U32)nameRec.size(), ZL8_DIR_WRITE);
  ASSERT_EQ(set.run(), 0u);
  EXPECT_EQ(getDebugLevel(), 2u);
  EXPECT_EQ(std::string(getDebugFilePath()), dir_ + "/zl.txt");

  std::vector<U8> level3 = paramRecord(3, 1, 3, 64);
  Packet bad(0, ZL8_SET_LIB_PARAMETERS, 1);
  bad.setBuf(0, level3.data(), 24, ZL8_DIR_WRITE);
  EXPECT_EQ(bad.run(), 0x1000000Au);

  // Once configured, buffer 0 alone changes only the level and the mask.
  std::vector<U8> level1 = paramRecord(1, 0, 50, 1);
  Packet lvl(0, ZL8_SET_LIB_PARAMETERS, 1);
  lvl.setBuf(0, level1.data(), 24, ZL8_DIR_WRITE);
  EXPECT_EQ(lvl.run(), 0u);
  EXPECT_EQ(getDebugLevel(), 1u);
  // The record asked for 50 files and 1 KiB; the values of the first set, 3 and 64, must survive.
  EXPECT_EQ(getDebugFileCount(), 3u);
  EXPECT_EQ(getDebugLogSize(), 64u);

  // A name with a directory part is refused and switches the log off.
  std::vector<U8> sneaky = textRecord("../zl.txt");
  EXPECT_EQ(setDebugFileName(reinterpret_cast<const char*>(&sneaky[8]), (U32)sneaky.size() - 8), 0x1000000Au);

  // A record claiming more bytes than its buffer holds is refused.
  std::vector<U8> liar = textRecord(dir_);
  U32 huge = 4096;
  memcpy(&liar[4], &huge, 4);
  // Clearing the flag takes the library back to the state before the first set, in which the
  // directory and name records count as well as buffer 0.
  gZL8Debug.configured = 0;
  Packet lie(0, ZL8_SET_LIB_PARAMETERS, 3);
  lie.setBuf(0, params.data(), 24, ZL8_DIR_WRITE);
  lie.setBuf(1, liar.data(), (U32)liar.size(), ZL8_DIR_WRITE);
  lie.setBuf(2, nameRec.data(), (U32)nameRec.size(), ZL8_DIR_WRITE);
  EXPECT_EQ(lie.run(), 0x10000009u);

  std::vector<U8> got(24, 0), gotDir(300, 0), gotName(300, 0);
  Packet get(0, ZL8_GET_LIB_PARAMETERS, 3);
  get.setBuf(0, got.data(), 24, ZL8_DIR_READ);
  get.setBuf(1, gotDir.data(), 300, ZL8_DIR_READ);
  get.setBuf(2, gotName.data(), 300, ZL8_DIR_READ);
  ASSERT_EQ(get.run(), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&gotDir[8])), dir_);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&gotName[8])), "zl.txt");
  // These settings are process-wide and outlive the fixture, so the configured flag is cleared
  // here; a later test would otherwise start with a log that counts as configured.
  initializeDebug();
  gZL8Debug.configured = 0;
  destroyDebugMutex();
}

TEST_F(Entry, KeyMaterialIsNeverDumped) {
  initOne();
  ASSERT_EQ(setDebugDirPath(dir_.c_str(), (U32)dir_.size()), 0u);
  ASSERT_EQ(setDebugFileName("zl.txt", 6), 0u);
  setDebugLevel(2);
  setDebugLevelMask(0);
  // A drive reprovision carries the PSID in its payload.
  ZL8_DCMD_PASSTHRU_T rec;
  memset(&rec, 0, sizeof rec);
  rec.header.info.setType(1);
  rec.header.availableSizeInBytes = sizeof rec;
  rec.opCode = 0x020D0300;
  std::vector<U8> psid(32, 0x5A);
  Packet d(ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU, 3, 0);
  d.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  d.setBuf(1, nullptr, 0, ZL8_DIR_WRITE);
  d.setBuf(2, psid.data(), 32, ZL8_DIR_WRITE);
  EXPECT_EQ(d.run(), 0u);
  std::vector<U8> pci(120, 0);
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO, 1, 0);
  p.setBuf(0, pci.data(), 120, ZL8_DIR_READ);
  EXPECT_EQ(p.run(), 0u);
  std::string log = readFile(dir_ + "/zl.txt");
  // Text that must be present guards the check after it: an empty or missing log would also
  // contain no 5A bytes.
  EXPECT_NE(log.find("plcp->databuf[i].u.address"), std::string::npos);
  EXPECT_EQ(log.find("5A 5A 5A 5A"), std::string::npos);
  EXPECT_NE(log.find("payload not dumped"), std::string::npos);
  setDebugLevel(0);
}

}  // namespace
