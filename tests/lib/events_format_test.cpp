// Event descriptions: argument extraction by the argument maps and the
// library's own formatter over controller print strings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "source/common/inc/zlevtfmt.h"
#include "source/common/inc/zlevtlog.h"

namespace {

// The buffer holds ZL8_EVENT_DESC_MAX characters and a closing zero, and the returned string ends
// at the first zero, so the size checks below count visible characters only. The argument count is
// passed as one byte, so args must hold fewer than 256 items.
std::string format(const std::string& print, const std::vector<ZL8_EVENT_ARG>& args) {
  char out[ZL8_EVENT_DESC_MAX + 1];
  fillDescriptionBuffer(out, print.data(), static_cast<U32>(print.size()), static_cast<U8>(args.size()), args.data());
  return out;
}

// The first field tells the formatter which of the other two to use: 0 for the integer, 1 for the
// text pointer. The mixed cases, a number given to %s or a text to %d, rest on this mark. The text
// is not copied here, so it must outlive the format() call.
ZL8_EVENT_ARG num(U64 v) { return ZL8_EVENT_ARG{0, v, nullptr}; }
ZL8_EVENT_ARG txt(const char* t) { return ZL8_EVENT_ARG{1, 0, t}; }

// The first argSize bytes of data are the argument data and the rest are the fixed-format strings,
// each ended by a zero. An argSize of 0 therefore makes the whole of data string area. argSize
// must not exceed data.size(), or the subtraction wraps to a huge length.
std::string extract(const std::string& print, const std::vector<ZL8_PEL_ARG_MAP>& maps, const std::vector<U8>& data,
                    U32 argSize) {
  char out[ZL8_EVENT_DESC_MAX + 1];
  ZL8_EVENT_DATA_VIEW ev{1, data.data(), argSize, static_cast<U32>(data.size()) - argSize};
  EXPECT_EQ(extractArgs(static_cast<U8>(maps.size()), maps.data(), &ev, out, print.data(),
                        static_cast<U32>(print.size())),
            0u);
  return out;
}

TEST(EventFormat, ConversionsFlagsWidthAndPrecision) {
  struct Case {
    const char* print;
    std::vector<ZL8_EVENT_ARG> args;
    const char* text;
  };
  // Length modifiers cut the 64-bit value before the sign is applied: 0x1FF under %hhd keeps 0xFF
  // and gives -1, and 0x18000 under %hd keeps 0x8000 and gives -32768. Precision fills with zeros
  // before width fills with spaces, so 10 under %8.3x becomes 00a and then gets five spaces. Zero
  // gets no 0x prefix under %#x and prints nothing under %.0d.
  const Case cases[] = {
      {"PD %d failed", {num(7)}, "PD 7 failed"},
      {"%d", {num(0xFFFFFFFFu)}, "-1"},
      {"%u", {num(0xFFFFFFFFu)}, "4294967295"},
      {"%hhd %hhu", {num(0x1FF), num(0x1FF)}, "-1 255"},
      {"%hd %hx", {num(0x18000), num(0x12345)}, "-32768 2345"},
      {"%lld %llx", {num(~0ull), num(0x123456789ABull)}, "-1 123456789ab"},
      {"%lu %ju %zu %tu", {num(1ull << 40), num(2), num(3), num(4)}, "1099511627776 2 3 4"},
      {"%x %X %o", {num(0xbeef), num(0xbeef), num(8)}, "beef BEEF 10"},
      {"%#x %#X %#o %#x", {num(255), num(255), num(8), num(0)}, "0xff 0XFF 010 0"},
      {"[%5d] [%-5d] [%05d] [%+d] [% d]", {num(42), num(42), num(42), num(42), num(42)},
       "[   42] [42   ] [00042] [+42] [ 42]"},
      {"[%.3d] [%8.3x] [%.0d]", {num(5), num(10), num(0)}, "[005] [     00a] []"},
      {"[%-6s] [%6s] [%.2s]", {txt("ab"), txt("ab"), txt("abcdef")}, "[ab    ] [    ab] [ab]"},
      {"%c%c", {num('o'), num('k')}, "ok"},
      {"100%% done", {}, "100% done"},
      {"%d and %d", {num(1)}, "1 and "},                      // no argument left: nothing
      {"%n%p%f%*d%.*d", {num(1)}, "%n%p%f%*d%.*d"},           // copied, taking no argument
      {"%s", {num(12)}, "12"},                                // an integer given to %s
      {"%d", {txt("12")}, "0"},                                // a text given to %d
      {"%s", {txt(nullptr)}, ""},                              // absent fixed-format string
      {"tail %", {num(1)}, "tail %"},
      {"tail %-0", {num(1)}, "tail %-0"},
  };
  // The print string is added to the message because all cases fail on this same line; EXPECT lets
  // the later cases run after a failure.
  for (const Case& c : cases) EXPECT_EQ(format(c.print, c.args), c.text) << c.print;
}

TEST(EventFormat, ThirteenArgumentsCannotBeFormatted) {
  // The print string uses just one argument, so it is the number handed in, not the number of
  // conversions, that brings the fixed text.
  std::vector<ZL8_EVENT_ARG> args(13, num(1));
  EXPECT_EQ(format("%d", args), "Cannot format event, Upgrade Application.");
}

TEST(EventFormat, OutputIsCutAt1023Characters) {
  std::string print(2000, 'a');
  // The three calls reach the limit by different ways: plain text, padding to a width, and zeros
  // from a precision. Each has to stop at the end of the buffer on its own.
  EXPECT_EQ(format(print, {}).size(), 1023u);
  EXPECT_EQ(format("%2000d", {num(1)}).size(), 1023u);
  EXPECT_EQ(format("%.2000d", {num(1)}).size(), 1023u);
}

// Each map reads as kind, length, offset: {1, 2, 4} takes the two bytes EF BE at offset 4 and
// gives 0xBEEF. In {1, 4, 6} the four bytes would end at 10 in an event of 8, so the value is 0.
// For kind 0 the last number picks a string by its index, not by a byte offset.
TEST(EventFormat, ArgumentKindsFromTheEventData) {
  // Integer of one byte at 0.
  EXPECT_EQ(extract("%d", {{1, 1, 0}}, {0xFF, 0, 0, 0}, 4), "255");
  // Two bytes little-endian at 4.
  EXPECT_EQ(extract("%x", {{1, 2, 4}}, {0, 0, 0, 0, 0xEF, 0xBE, 0, 0}, 8), "beef");
  // Eight bytes.
  EXPECT_EQ(extract("%llx", {{1, 8, 0}}, {1, 2, 3, 4, 5, 6, 7, 8}, 8), "807060504030201");
  // A length other than 1, 2, 4 or 8 gives 0; so does data outside the event.
  EXPECT_EQ(extract("%d %d", {{1, 3, 0}, {1, 4, 6}}, {9, 9, 9, 9, 9, 9, 9, 9}, 8), "0 0");
  // Text: at most Length characters, ending at a zero byte, inside the event.
  EXPECT_EQ(extract("[%s]", {{2, 3, 0}}, {'a', 'b', 'c', 'd'}, 4), "[abc]");
  // Here the zero byte ends the text well before the length of 9. In the next case the length of
  // 200 is cut to the two bytes left from offset 2.
  EXPECT_EQ(extract("[%s]", {{2, 9, 0}}, {'a', 'b', 0, 'd'}, 4), "[ab]");
  EXPECT_EQ(extract("[%s]", {{2, 200, 2}}, {'a', 'b', 'c', 'd'}, 4), "[cd]");
  // Fixed-format string number 1 of "abc", "def".
  EXPECT_EQ(extract("%s", {{0, 0, 1}}, {'a', 'b', 'c', 0, 'd', 'e', 'f', 0}, 0), "def");
  EXPECT_EQ(extract("[%s]", {{0, 0, 5}}, {'a', 'b', 'c', 0}, 0), "[]");  // beyond the strings
  // Bit fields are not formatted; unknown kinds give 0.
  EXPECT_EQ(extract("%d %d", {{3, 4, 0}, {9, 4, 0}}, {1, 1, 1, 1}, 4), "0 0");
  // A print string with a conversion n is copied and writes nothing.
  EXPECT_EQ(extract("x%ny", {{1, 1, 0}}, {5, 0, 0, 0}, 4), "x%ny");
}

// Descriptions through the controller's print-string tree.
class EventDescription : public ::testing::Test {
 protected:
  // Zeroing leaves the tree pointer null, which the first describe() of a test relies on, and it
  // means build() and TearDown() are never handed a garbage pointer.
  void SetUp() override { memset(&ctrl_, 0, sizeof ctrl_); }
  void TearDown() override { freePrintStrings(&ctrl_); }
  // Maps are given as raw bytes, four to a map, so the count passed on is the size divided by 4.
  // The text is copied without a closing zero, since its length travels separately; empty maps or
  // text are passed as null. The copies come from malloc and are not freed here. A failed ASSERT
  // leaves only this helper, not the calling test.
  void add(U16 code, const std::string& text, std::vector<U8> maps) {
    U8* m = nullptr;
    if (!maps.empty()) {
      m = static_cast<U8*>(malloc(maps.size()));
      memcpy(m, maps.data(), maps.size());
    }
    char* t = nullptr;
    if (!text.empty()) {
      t = static_cast<char*>(malloc(text.size()));
      memcpy(t, text.data(), text.size());
    }
    ASSERT_EQ(insertPrintString(&list_, code, static_cast<U8>(maps.size() / 4), m, static_cast<U16>(text.size()), t), 0u);
  }
  // The old tree is released before its pointer is overwritten, and the list is released only
  // after the new tree has been built from it. Resetting list_ lets a later add() begin a new
  // list. The list is converted as it stands, and the tests add their codes in ascending order.
  void build() {
    pelTableCleanUp(ctrl_.printStringTree);
    ctrl_.printStringTree = convertSortedListtoBTree(list_);
    pelListCleanUp(list_);
    list_ = nullptr;
  }
  // An entry is a two-byte length, two more bytes, then the text at offset 4. The length includes
  // the closing zero, and the reported size is 4 plus the length even when there is no text. The
  // length is copied out with memcpy because a byte array promises no alignment.
  std::pair<U16, std::string> describe(U16 code, const std::vector<U8>& data, U32 argSize) {
    U8 entry[4 + ZL8_EVENT_DESC_MAX + 1];
    U32 size = 0;
    ZL8_EVENT_DATA_VIEW ev{code, data.data(), argSize, static_cast<U32>(data.size()) - argSize};
    EXPECT_EQ(fillEventDescription(&ctrl_, &ev, entry, &size), 0u);
    U16 length;
    memcpy(&length, entry, 2);
    EXPECT_EQ(size, 4u + length);
    return {length, length ? std::string(reinterpret_cast<char*>(entry + 4)) : std::string()};
  }
  ZL8_CTRL ctrl_;
  ZL8_PRINT_STRING_NODE* list_ = nullptr;
};

TEST_F(EventDescription, TextsLengthsAndAbsentCodes) {
  // Without a tree nothing is described.
  EXPECT_EQ(describe(1, {}, 0).first, 0);
  // These four bytes form one map: an integer of one byte at offset 0.
  add(1, "Temperature %d C", {1, 1, 0, 0});
  add(2, "Plain text with 50%% and %d", {});
  add(3, "", {});
  // The explicit length of 8 keeps the zero byte inside the string; a plain literal would end at
  // "cut" before reaching add().
  add(4, std::string("cut\0here", 8), {});
  // Fifty-two bytes make thirteen maps, which leads to the same fixed text as thirteen arguments
  // given to the formatter directly.
  add(5, "%d", std::vector<U8>(13 * 4, 0));
  build();
  // The 17 visible characters and the closing zero make 18.
  EXPECT_EQ(describe(1, {0xFF, 0, 0, 0}, 4), std::make_pair(U16(18), std::string("Temperature 255 C")));
  // Without arguments the print string is taken as it stands.
  EXPECT_EQ(describe(2, {}, 0).second, "Plain text with 50%% and %d");
  EXPECT_EQ(describe(3, {}, 0).first, 0);
  EXPECT_EQ(describe(4, {}, 0).second, "cut");
  EXPECT_EQ(describe(5, {}, 0), std::make_pair(U16(42), std::string("Cannot format event, Upgrade Application.")));
  EXPECT_EQ(describe(99, {}, 0).first, 0);
}

TEST_F(EventDescription, TreeIsBalancedAndLookupsFindEveryCode) {
  for (U16 c = 1; c <= 7; ++c) add(c, "x", {});
  build();
  ASSERT_NE(ctrl_.printStringTree, nullptr);
  // The middle of the seven codes becomes the root, and the middle of each half, 1 to 3 and 5 to
  // 7, becomes its child.
  EXPECT_EQ(ctrl_.printStringTree->eventCode, 4);
  EXPECT_EQ(ctrl_.printStringTree->left->eventCode, 2);
  EXPECT_EQ(ctrl_.printStringTree->right->eventCode, 6);
  for (U16 c = 1; c <= 7; ++c) {
    U16 len = 0;
    U8 n = 9;
    const U8* map = nullptr;
    const char* text = nullptr;
    lookUp(&ctrl_, c, &len, &n, &map, &text);
    EXPECT_EQ(len, 1) << c;
  }
  // The outputs start with values that a failed lookup would not produce, so the checks show which
  // ones it resets. An absent code still returns 0 and leaves the text pointer as it was, so a
  // caller has to test the length before using the text.
  U16 len = 9;
  U8 n = 9;
  const U8* map = reinterpret_cast<const U8*>(1);
  const char* text = "kept";
  EXPECT_EQ(lookUp(&ctrl_, 8, &len, &n, &map, &text), 0u);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(map, nullptr);
  EXPECT_STREQ(text, "kept");
}

TEST(PrintStringPage, EntriesAreReadWithinThePage) {
  std::vector<U8> page(4096, 0);
  // An entry has its code at 0, text length at 2, map count at 4, maps of four bytes from 8, and
  // then the text. The return value is where the next entry begins: 16 + 8 + 4 + 3 = 31 for the
  // first. Entries may start at odd offsets, hence memcpy.
  auto put = [&](size_t at, U16 code, const std::string& text, U8 maps) {
    memcpy(&page[at], &code, 2);
    U16 len = static_cast<U16>(text.size());
    memcpy(&page[at + 2], &len, 2);
    page[at + 4] = maps;
    memcpy(&page[at + 8 + 4 * maps], text.data(), text.size());
    return at + 8 + 4 * maps + text.size();
  };
  size_t next = put(16, 10, "ten", 1);
  next = put(next, 20, "twenty", 0);
  // The third entry claims more text than the page holds.
  U16 code = 30, len = 5000;
  // Only the head of this entry is written, at offset 45. With 5000 bytes of text it would end at
  // 5053, past the 4096 of the page.
  memcpy(&page[next], &code, 2);
  memcpy(&page[next + 2], &len, 2);
  U32 count = 1000000;  // far more than the page holds
  memcpy(&page[0], &count, 4);
  ZL8_PRINT_STRING_NODE* list = nullptr;
  U16 last = 0;
  U32 appended = 0;
  U8 stop = 0;
  ASSERT_EQ(parsePrintStringPage(page.data(), 4096, &list, &last, &appended, &stop), 0u);
  EXPECT_EQ(appended, 2u);
  EXPECT_EQ(last, 20);
  EXPECT_EQ(countNumofListElem(list), 2u);
  pelListCleanUp(list);
  // A code above 1024 ends the table there.
  list = nullptr;
  std::vector<U8> p2(4096, 0);
  // The lambda refers to page itself, so swapping in zeroed contents lets put() go on working and
  // leaves nothing of the first table behind.
  page.swap(p2);
  next = put(16, 1024, "a", 0);
  put(next, 1025, "b", 0);
  count = 2;
  memcpy(&page[0], &count, 4);
  ASSERT_EQ(parsePrintStringPage(page.data(), 4096, &list, &last, &appended, &stop), 0u);
  // Reaching the end of the table is reported through stop while the call still returns 0, so it
  // is not an error. The entry with code 1024 is kept.
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(countNumofListElem(list), 1u);
  pelListCleanUp(list);
}

}  // namespace
