// Event print-string tables: paged fetch from the persistent event log, the
// limit on event codes, the balanced tree and its lookups.
#include "libcore_support.h"

using namespace libcore;

namespace {

struct PageSource {
  // Codes served per request; the last request clears the more-flag.
  std::vector<std::vector<U16>> pages;
  std::vector<U16> starts;  // starting codes asked for
  bool fail = false;
};
PageSource& source() {
  // The hook function and the tests share this one object; it outlives a test, so SetUp replaces
  // its contents.
  static PageSource s;
  return s;
}

bool answerPel(uint64_t cb, void* payload, int32_t* rv) {
  if (cb != DRV_CB_MPT_COMMAND) return false;
  MpiView v(payload);
  if (v.function() != 0x09) return false;
  const U8* req = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
  EXPECT_EQ(req[10], 7);
  U16 start = 0;
  memcpy(&start, req + 16, 2);
  PageSource& s = source();
  // The number of requests seen so far picks the page, not the starting code; clearing starts
  // therefore rewinds to the first page.
  size_t index = s.starts.size();
  s.starts.push_back(start);
  U8* reply = v.data(0) + 4;
  if (s.fail) {
    // The failure sits in the reply's IOC status alone; the driver call and its status both still
    // report success.
    U16 ioc = 4;
    memcpy(reply + 10, &ioc, 2);
  } else if (index < s.pages.size()) {
    U8* page = v.data(1);
    const std::vector<U16>& codes = s.pages[index];
    U32 count = (U32)codes.size(), more = index + 1 < s.pages.size() ? 1u : 0u;
    memcpy(page, &count, 4);
    memcpy(page + 4, &more, 4);
    U32 off = 16;
    for (U16 c : codes) {
      char text[16];
      int len = snprintf(text, sizeof text, "event %u", c);
      U16 l = (U16)len;
      memcpy(page + off, &c, 2);
      memcpy(page + off + 2, &l, 2);
      page[off + 4] = 1;
      page[off + 8] = 3;  // one argument map item
      memcpy(page + off + 12, text, l);
      // Entries are packed without padding: "event 27" is 8 characters, so an entry at 16 is
      // followed by one at 16 + 12 + 8 = 36.
      off += 12 + l;
    }
  }
  v.cmd->status = 0;
  *rv = 0;
  return true;
}

class PrintStrings : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    source() = PageSource();
    // The hook has to be in place before a test calls init, because the tables are fetched during
    // initialisation.
    hook().answer = answerPel;
  }
  static ZL8_CTRL* ctrl0() {
    ZL8_CTRL* p = nullptr;
    getSystemCtrl(0, &p);
    return p;
  }
  static std::string textOf(U16 code) {
    U16 len = 0;
    U8 args = 0;
    const U8* map = nullptr;
    const U8* text = nullptr;
    EXPECT_EQ(lookUp(ctrl0(), code, &len, &args, &map, &text), 0u);
    // A code without a string is looked up with result 0 and length 0, which appears here as an
    // empty string.
    return len ? std::string(reinterpret_cast<const char*>(text), len) : std::string();
  }
};

std::vector<U16> codes(U16 from, U16 n) {
  std::vector<U16> v;
  // Codes are three apart, which leaves gaps for lookups that must miss: codes(0, 10) runs 0, 3
  // and so on up to 27.
  for (U16 i = 0; i < n; ++i) v.push_back((U16)(from + i * 3));
  return v;
}

TEST_F(PrintStrings, PagesAreFetchedFromAfterTheLastCode) {
  source().pages = {codes(0, 10), codes(100, 10), codes(200, 10)};
  writeState(generated(1));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  ASSERT_EQ(source().starts.size(), 3u);
  EXPECT_EQ(source().starts[0], 0);
  EXPECT_EQ(source().starts[1], 27 + 1);
  EXPECT_EQ(source().starts[2], 127 + 1);
  for (U16 c : {0, 27, 100, 127, 200, 227}) EXPECT_EQ(textOf(c), "event " + std::to_string(c)) << c;
  // Non-zero starting values prove that a miss on code 1, in the gap between 0 and 3, resets the
  // outputs.
  U16 len = 7;
  U8 args = 7;
  const U8* map = reinterpret_cast<const U8*>(1);
  const U8* text = nullptr;
  EXPECT_EQ(lookUp(ctrl0(), 1, &len, &args, &map, &text), 0u);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(args, 0);
  EXPECT_EQ(map, nullptr);
}

TEST_F(PrintStrings, CodesAbove1024AreNotKept) {
  std::vector<U16> page;
  // The page straddles the limit: 1024 is kept, 1025 is not, and the codes of the page before it
  // stay usable.
  for (U16 c = 1000; c <= 1100; ++c) page.push_back(c);
  source().pages = {codes(0, 5), page};
  writeState(generated(1));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  EXPECT_EQ(textOf(1024), "event 1024");
  EXPECT_EQ(textOf(1025), "");
  EXPECT_EQ(textOf(12), "event 12");
}

TEST_F(PrintStrings, AFailedFetchLeavesNoTableAndRefreshReportsIt) {
  source().fail = true;
  writeState(generated(1));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);  // initialisation only logs the failure
  EXPECT_EQ(ctrl0()->printStringTree, nullptr);
  Packet r(ZL8_CTRL_CMD_TYPE, ZL8_REFRESH_CTRL_CACHE, 0, 0);
  EXPECT_EQ(r.run(), 0x10000033u);
  source().fail = false;
  // Without this the next request would count as past the single page and get none.
  source().starts.clear();
  source().pages = {codes(1, 7)};
  EXPECT_EQ(r.run(), 0u);
  EXPECT_EQ(textOf(19), "event 19");
}

TEST_F(PrintStrings, OffAtInitialisationMeansNoFetch) {
  writeState(generated(1));
  std::vector<U8> list(1024, 0);
  Packet pk(ZL8_LIB_CMD_TYPE, ZL8_INIT_LIB, 2);
  pk.p()->cmdParam0.cmdParam_1b[0] = 1;
  pk.p()->cmdParam0.cmdParam_1b[1] = 1;
  pk.setBuf(1, list.data(), 1024, ZL8_DIR_READ);
  ASSERT_EQ(pk.run(), 0u);
  inited_ = true;
  EXPECT_TRUE(source().starts.empty());
  EXPECT_EQ(gEfiDisableEventPrintString, 1);
  // The switch is a global, so leaving it at 1 would carry over into later tests.
  gEfiDisableEventPrintString = 0;
}

}  // namespace
