// The drive health decoders on made-up buffers: the progress row builder,
// the ATA identify, SMART data and self-test log decoders and the SCSI
// device identification and error counter page decoders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Drive/AtaSmartDecode.h"
#include "cli/CpMgmt/CmdPro/Drive/ScsiLogDecode.h"
#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

std::string text(json::Object& o, const char* name)
{
    if (o.Find(name) == o.End())
        return "<none>";
    return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
}

int64_t number(json::Object& o, const char* name)
{
    return json::UnknownElement(o[name]).ConvertTo<json::Number>().Value();
}

bool has(const json::Object& o, const char* name)
{
    return o.Find(name) != o.End();
}

// Builds one progress element with the same status, count and time in both pdProgress and
// auProgress, so a test gets the same numbers whichever of the two the decoder reads.
ZR8_PD_AU_PROGRESS element(U8 op, U16 status, U16 progress, U32 elapsed, const std::vector<U8>& lun = {},
                           U32 ns = 0)
{
    ZR8_PD_AU_PROGRESS e;
    // Fields that are not set below must read as zero and not as stack contents.
    std::memset(&e, 0, sizeof e);
    e.auOperation = op;
    for (ZR8_PROGRESS* p : {&e.pdProgress, &e.auProgress}) {
        p->zrProgress.info.setStatus(status);
        p->zrProgress.progress = progress;
        p->zrProgress.elapsedSecs = elapsed;
    }
    // Goes through a zeroed array of 8 bytes: a shorter lun is padded with zeros and a longer one
    // is cut, so the memcpy below has 8 bytes to read in each case.
    U8 bytes[8] = {0};
    for (size_t i = 0; i < lun.size() && i < 8; ++i)
        bytes[i] = lun[i];
    std::memcpy(&e.auRef.lun, bytes, 8);
    e.auRef.ns = ns;
    return e;
}

// Drives formProgressData with a single keyword and a single element and hands back the row. The
// shared output is emptied before and after each test so that rows do not leak between tests.
class ProgressRows : public ::testing::Test {
protected:
    void SetUp() override { CLIHelper::resetSharedOutput(); }
    void TearDown() override { CLIHelper::resetSharedOutput(); }

    // The row formProgressData appends for `e` with `keyword` present.
    json::Object row(int keyword, const ZR8_PD_AU_PROGRESS& e, U8 type = 0)
    {
        // attr is declared ahead of the list that is given its address, so it is destroyed after
        // the list.
        KeyValue attr(static_cast<unsigned short>(keyword), "");
        KeyValuePairList attrs;
        attrs.add(&attr);
        KeyValueAdapter kva(attrs);
        ShowDrvOpStatus cp(17);
        // Emptied first, so that the size check below counts only what this call appends.
        cp.arrObjObj.Clear();
        cp.formProgressData(kva, type, "252:3", 3, &e);
        // An EXPECT, since the ASSERT macros need a function that returns void.
        EXPECT_EQ(cp.arrObjObj.Size(), 1u);
        return json::UnknownElement(cp.arrObjObj[0]).ConvertTo<json::Object>();
    }
};

TEST_F(ProgressRows, PercentStatusAndTimeLeft)
{
    // Status 3 shows both the percent and the time left, 1 the percent alone, and 0 neither. A
    // count of 65535 reads as completed even with status 0. The percent is cut, not rounded: 30000
    // * 100 / 65535 = 45.8 gives 45. The elapsed times lie just above a unit's limit, so that 61 s
    // leaves 60 s, which is the first value shown as "1 Minutes".
    struct Case {
        ZR8_PD_AU_PROGRESS e;
        int percent;  // -1: "-"
        const char* status;
        const char* left;
    } cases[] = {
        // At 32768 the share done is a little above one half: the estimate
        // is a little below the elapsed time (599 s after 600 s).
        {element(1, 3, 32768, 600), 50, "In Progress", "9 Minutes"},
        {element(1, 3, 32768, 61), 50, "In Progress", "1 Minutes"},
        {element(1, 3, 32768, 3601), 50, "In Progress", "1 Hours 0 Minutes"},
        {element(1, 3, 32768, 86403), 50, "In Progress", "1 Days 0 Hours 0 Minutes"},
        {element(1, 1, 65535, 100), 100, "Completed", "-"},
        {element(1, 0, 65535, 100), -1, "Completed", "-"},
        {element(1, 1, 30000, 100), 45, "In Progress", "-"},
        {element(1, 0, 30000, 100), -1, "In Progress", "-"},
        // Nothing done yet: no estimate (not the "0 Seconds" of a division by zero).
        {element(1, 3, 0, 100), 0, "In Progress", "-"},
    };
    for (Case& c : cases) {
        json::Object r = row(TOKEN_REBUILD, c.e);
        // The member changes its type: a number when the percent is known, the string "-" when it
        // is not. Each needs its own reader.
        if (c.percent < 0)
            EXPECT_EQ(text(r, "Progress%"), "-");
        else
            EXPECT_EQ(number(r, "Progress%"), c.percent);
        EXPECT_EQ(text(r, "Status"), c.status);
        EXPECT_EQ(text(r, "Estimated Time Left"), c.left) << c.e.pdProgress.zrProgress.elapsedSecs;
        // The member must be left out of these rows, not filled with "-".
        EXPECT_FALSE(has(r, "LUN/NSID"));
    }
}

TEST_F(ProgressRows, KeywordsMatchTheirOperationsOnly)
{
    // Erase answers to two operations, 5 and 6; the other keywords are matched here by one each.
    // The two false cases pair a keyword with the operation of another one.
    struct Case {
        int keyword;
        U8 op;
        bool match;
    } cases[] = {{TOKEN_CLEAR, 1, false},       {TOKEN_CLEAR, 3, true},      {TOKEN_ERASE, 5, true},
                 {TOKEN_ERASE, 6, true},        {TOKEN_REPLACE_DRIVE, 4, true}, {TOKEN_PATROLREAD, 2, true},
                 {TOKEN_RECONFIG, 7, true},     {TOKEN_REBUILD, 7, false}};
    for (const Case& c : cases) {
        json::Object r = row(c.keyword, element(c.op, 1, 100, 10));
        // A keyword whose operation is not running still gets its row, with the status "Not in
        // progress"; row() has already checked that there is exactly one.
        EXPECT_EQ(text(r, "Status") == "Not in progress", !c.match) << c.keyword << "/" << int(c.op);
    }
}

TEST(ProgressCount, TheSixteenBitCountBoundedByTheBuffer)
{
    ZR8_PD_AU_PROGRESS_ARRAY a;
    std::memset(&a, 0, sizeof a);
    // Has to be set before counting, because an element size smaller than the structure makes the
    // count 0.
    a.arrayHeader.sizeOfEachElementInBytes = sizeof(ZR8_PD_AU_PROGRESS);
    struct Case {
        // The count is the smaller of the two header fields: 300 placed with 256 available gives
        // 256. A count kept in 8 bits would turn that 256 into 0.
        U16 available, placed, count;
    } cases[] = {{256, 300, 256}, {256, 2, 2}, {3, 3, 3}, {0, 5, 0}};
    for (const Case& c : cases) {
        a.arrayHeader.availableNumberOfElements = c.available;
        a.arrayHeader.numberOfArrayElements = c.placed;
        EXPECT_EQ(ShowDrvOpStatus::progressElementCount(&a), c.count) << c.available << "/" << c.placed;
    }
    a.arrayHeader.sizeOfEachElementInBytes = 8;  // shorter than an element
    EXPECT_EQ(ShowDrvOpStatus::progressElementCount(&a), 0);
}

TEST(ProgressLun, AddressMethodsAndNamespaces)
{
    // The top two bits of the first byte select the address method. With 01 the other 14 bits are
    // the number: 0x4012 gives 0x12 = 18 and 0x4102 gives 0x102 = 258. With 00 the second byte is
    // the number, 3 here. A method without a number shows "-" beside its namespace, and the last
    // case, with namespace 0 as well, gives an empty text.
    struct Case {
        std::vector<U8> lun;
        U32 ns;
        const char* text;
    } cases[] = {{{0x40, 0x12}, 0, "18/-"}, {{0x41, 0x02}, 0, "258/-"}, {{0xC0, 0x00}, 1, "-/1"},
                 {{0x00, 0x03}, 2, "3/2"},   {{0x80, 0x00}, 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ShowDrvOpStatus::lunNsText(element(1, 1, 1, 1, c.lun, c.ns)), c.text);
}

// ---- ATA ----

void putWord(std::vector<U8>& id, unsigned w, U16 v)
{
    id[2 * w] = static_cast<U8>(v);
    id[2 * w + 1] = static_cast<U8>(v >> 8);
}

TEST(AtaDecode, ExecutionStatusSentences)
{
    // The high four bits are the status and the low four the tenths remaining: 0xF3 is status 15
    // with 3 * 10 = 30%. Status 15 with 0 remaining has a sentence of its own, and for status 2
    // the low bits are ignored. The decimal value is padded to four places.
    struct Case {
        U8 status;
        const char* text;
    } cases[] = {
        {0xF3, "( 243) Self-test routine in progress...30% of test remaining."},
        {0x25, "(  37) The self-test routine was interrupted by the host with a hard or soft reset."},
        {0xF0, "( 240) The previous self-test routine completed with unknown result or self-test in progress with "
               "less than 10% remaining."},
        {0x90, "( 144) Reserved"},
    };
    for (const Case& c : cases) {
        atasmart::SmartValues v{};
        v.self_test_exec_status = c.status;
        json::Object o;
        atasmart::printSmartSelfExecStatus(v, o);
        EXPECT_EQ(text(o, "Self-test execution status"), c.text);
    }
}

TEST(AtaDecode, CodeTables)
{
    // Bit 7 cannot simply be masked off: 0x82 reads as completed, but 0x03 is in progress while
    // 0x83 is reserved.
    EXPECT_STREQ(atasmart::getOfflineDataCollectionStatus(0x83), "is in a Reserved state");
    EXPECT_STREQ(atasmart::getOfflineDataCollectionStatus(0x03), "is in progress");
    EXPECT_STREQ(atasmart::getOfflineDataCollectionStatus(0x45), "is in a Vendor Specific state");
    EXPECT_STREQ(atasmart::getOfflineDataCollectionStatus(0x01), "is in a Reserved state");
    EXPECT_STREQ(atasmart::getOfflineDataCollectionStatus(0x82), "was completed without error");
    EXPECT_STREQ(atasmart::getATAFormFactor(0x0003), "2.5 inches");
    // Codes outside the table give null and no text, so a caller has to test the pointer before
    // printing it.
    EXPECT_EQ(atasmart::getATAFormFactor(0x000A), nullptr);
    EXPECT_STREQ(atasmart::calculateFormFactor(5), "< 1.8");
    EXPECT_EQ(atasmart::calculateFormFactor(6), nullptr);
    EXPECT_STREQ(atasmart::getSATASpeed(9), ">6.0 Gb/s (7)");
    EXPECT_EQ(atasmart::getSATASpeed(0), nullptr);

    std::vector<U8> id(512, 0);
    // The highest bit set in word 80 names the version: 0x03F0 has bit 9 on top, which is ACS-2,
    // and 0xFFFF has bit 15, which is past the known names and shows its number. Bit 0 alone, or
    // no bit, gives null.
    struct Major {
        U16 word;
        const char* text;
    } majors[] = {{0x03F0, "ACS-2"}, {0x0001, nullptr}, {0x0000, nullptr}, {0xFFFF, "ACS >5 (15)"}};
    for (const Major& m : majors) {
        putWord(id, 80, m.word);
        const char* t = atasmart::getATAMajorVersion(id.data());
        if (m.text)
            EXPECT_STREQ(t, m.text);
        else
            EXPECT_EQ(t, nullptr) << m.word;
    }
    putWord(id, 81, 0x011B);
    EXPECT_STREQ(atasmart::getATAMinorVersion(id.data()), "ACS-3 T13/2161-D revision 4");
    // A minor version code that the table does not list gives null.
    putWord(id, 81, 0x0020);
    EXPECT_EQ(atasmart::getATAMinorVersion(id.data()), nullptr);
}

TEST(AtaDecode, SataVersionAndSpeeds)
{
    // The highest bit of w222 gives the version: bit 7 is 3.2 and bit 5 is 3.0. Bits 1 to 3 of w76
    // give the top speed, and its upper byte has no effect; with bit 0 set, as in 0x000F, that
    // speed is left out. Bits 1 to 3 of w77 hold the current speed as a number: 0x0006 is 3, for
    // 6.0 Gb/s. A w222 of 0 yields "Unknown" alone.
    struct Case {
        U16 w222, w76, w77;
        const char* text;
    } cases[] = {
        {0x00FF, 0x000E, 0x0006, "SATA 3.2, 6.0 Gb/s (current: 6.0 Gb/s)"},
        {0x00FF, 0x070E, 0x0006, "SATA 3.2, 6.0 Gb/s (current: 6.0 Gb/s)"},
        {0x00FF, 0x000F, 0x0006, "SATA 3.2 (current: 6.0 Gb/s)"},
        {0x0000, 0x0000, 0x0001, "Unknown"},
        {0x0020, 0x0006, 0x0004, "SATA 3.0, 3.0 Gb/s (current: 3.0 Gb/s)"},
    };
    for (const Case& c : cases) {
        json::Object o;
        atasmart::getSATAVersionandSpeed(c.w222, c.w76, c.w77, o);
        EXPECT_EQ(text(o, "SATA Version"), c.text);
    }
}

TEST(AtaDecode, FirmwareRevisionIsSwappedAndTrimmed)
{
    // ATA strings hold the two characters of each word in swapped order, so "1A3B" reads "A1B3".
    // Trailing blanks are dropped, and a field of blanks gives an empty text.
    const U8 fw[] = {'1', 'A', '3', 'B', ' ', ' ', ' ', ' '};
    EXPECT_EQ(atasmart::getATAFWVerString(fw, sizeof fw), "A1B3");
    const U8 blank[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(atasmart::getATAFWVerString(blank, sizeof blank), "");
}

TEST(AtaDecode, SelfTestLogVisitsNewestFirst)
{
    // The log is a ring of 21 entries. With 3 as the position the newest entry has index 2; the
    // walk goes down to 0, wraps to 20 and ends at 3, the oldest.
    int order[21];
    atasmart::selfTestVisitOrder(3, order);
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[1], 1);
    EXPECT_EQ(order[2], 0);
    EXPECT_EQ(order[3], 20);
    EXPECT_EQ(order[20], 3);
}

TEST(AtaDecode, SelfTestEntries)
{
    json::Object failed;
    // Bit 7 of 0x81 makes the short test a captive one. In 0x75 the high four bits, 7, mean a read
    // failure and the low four, 5, mean 50% remaining.
    atasmart::ataPrintSmartSelfTestEntries(1, 0x81, 0x75, 1200, 4096, failed);
    EXPECT_EQ(number(failed, "TestNum"), 1);
    EXPECT_EQ(text(failed, "TestDescription"), "Short captive");
    EXPECT_EQ(text(failed, "Status"), "Completed: read failure");
    EXPECT_EQ(text(failed, "Remaining"), "50%");
    // The blank at the start belongs to the member name.
    EXPECT_EQ(number(failed, " LifeTime(hours)"), 1200);
    EXPECT_EQ(text(failed, "LBAofFirstError"), "4096");
    struct Case {
        U8 number;
        const char* text;
    } kinds[] = {{0x80, "Reserved (0x80)"}, {0x90, "Vendor (0x90)"}, {0x40, "Vendor (0x40)"}, {0x05, "Reserved (0x05)"}};
    // These entries completed without error, so the address 7 passed in must not be shown as a
    // first error.
    for (const Case& k : kinds) {
        json::Object o;
        atasmart::ataPrintSmartSelfTestEntries(2, k.number, 0x00, 0, 7, o);
        EXPECT_EQ(text(o, "TestDescription"), k.text);
        EXPECT_EQ(text(o, "LBAofFirstError"), "-");
    }
}

TEST(AtaDecode, SelectiveSpanShowsItsFullRange)
{
    std::vector<U8> log(512, 0);
    // Needs 33 bits, so a decoder that kept only 32 would return 0x23456789.
    const U64 start = 0x123456789ull;
    // Spans start at byte 2 and take 16 bytes each, beginning with the start address, low byte
    // first. Span index 1 therefore starts at byte 18.
    for (int i = 0; i < 8; ++i)
        log[2 + 16 + i] = static_cast<U8>(start >> (8 * i));
    // The log counts spans from 1 while the last argument below counts from 0, so 2 here means
    // index 1.
    log[500] = 2;  // current span
    atasmart::SmartValues v{};
    v.self_test_exec_status = 0xF4;
    json::Object span;
    atasmart::ataPrintSmartSelectiveSelfTestEntries(v, log.data(), span, 1);
    EXPECT_EQ(json::UnknownElement(span["MIN_LBA"]).ConvertTo<json::RealNumber>().Value(), start);
    EXPECT_EQ(text(span, "CURRENT_TEST_STATUS"), "Self_test_in_progress");
    json::Object other;
    // The routine is still running, but index 0 is not the current span and must not be reported
    // as under test.
    atasmart::ataPrintSmartSelectiveSelfTestEntries(v, log.data(), other, 0);
    EXPECT_EQ(text(other, "CURRENT_TEST_STATUS"), "Not_testing");
}

TEST(AtaDecode, LogCapabilityFromIdentifyWords)
{
    std::vector<U8> id(512, 0);
    atasmart::SmartValues v{};
    EXPECT_FALSE(atasmart::isSmartTestLogCapable(v, id.data()));
    // This flag alone is enough, with all the identify words still zero.
    v.errorlog_capability = 1;
    EXPECT_TRUE(atasmart::isSmartTestLogCapable(v, id.data()));
    v.errorlog_capability = 0;
    // The other way to qualify: word 80 has bit 6 set, and word 84 is valid because bit 14 is set
    // and bit 15 clear. Bit 1 of word 84 stands for the self-test log and bit 0 for the error log,
    // so 0x4002 grants the first and not the second.
    putWord(id, 80, 0x0040);
    putWord(id, 84, 0x4002);
    EXPECT_TRUE(atasmart::isSmartTestLogCapable(v, id.data()));
    EXPECT_FALSE(atasmart::isSmartErrorLogCapable(v, id.data()));
    // Without bit 14 none of the bits of word 84 count, neither bit 5 nor the self-test bit 1.
    // Word 87 is valid and has bit 5, which grants general purpose logging only.
    putWord(id, 84, 0x0022);  // not valid: word 87 decides
    putWord(id, 87, 0x4020);
    EXPECT_TRUE(atasmart::isGeneralPurposeLoggingCapable(id.data()));
    EXPECT_FALSE(atasmart::isSmartTestLogCapable(v, id.data()));
}

// ---- SCSI ----

TEST(ScsiDecode, TransportProtocolFromTheTargetPortDescriptor)
{
    // A logical-unit descriptor, then a target-port one with PIV and SAS.
    const U8 page[] = {0x01, 0x03, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8,
                       0x61, 0x93, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8};
    char textBuf[256];
    int protocol = 0;
    EXPECT_EQ(scsilog::getSCSIDecodeludevid(page, sizeof page, textBuf, sizeof textBuf, &protocol), 0);
    // The protocol is the high half of the descriptor's first byte: 0x61 gives 6. It counts only
    // when bit 7 of the second byte, PIV, is set.
    EXPECT_EQ(protocol, 6);
    U8 noPiv[sizeof page];
    std::memcpy(noPiv, page, sizeof page);
    // The first descriptor takes 4 + 8 = 12 bytes, so byte 13 is the second byte of the other one.
    // Turning 0x93 into 0x13 clears PIV alone, and the protocol becomes -1.
    noPiv[13] = 0x13;
    EXPECT_EQ(scsilog::getSCSIDecodeludevid(noPiv, sizeof noPiv, textBuf, sizeof textBuf, &protocol), 0);
    EXPECT_EQ(protocol, -1);
    // The last designator runs past the page: the iterator returns it, the
    // finder refuses it.
    EXPECT_EQ(scsilog::getSCSIDecodeludevid(page, 20, textBuf, sizeof textBuf, &protocol), -1);
    // The second designator starts at 12 and needs bytes up to 24, but only 20 are given.
    EXPECT_STREQ(textBuf, "error: designator length");
    // An offset of -1 starts the walk, and each call moves it to the next descriptor: first 0,
    // then 12. The three -1 arguments set no filter.
    int offset = -1;
    EXPECT_EQ(scsilog::scsiVPDDevIdIter(page, 20, offset, -1, -1, -1), 0);
    EXPECT_EQ(scsilog::scsiVPDDevIdIter(page, 20, offset, -1, -1, -1), 0);
    EXPECT_EQ(offset, 12);
    // A page ending inside a descriptor header.
    offset = -1;
    EXPECT_EQ(scsilog::scsiVPDDevIdIter(page, 14, offset, -1, -1, -1), 0);
    // A descriptor header takes 4 bytes and only 2 are left after byte 12, hence -2. The finder
    // still returns 0 for the same 14 bytes.
    EXPECT_EQ(scsilog::scsiVPDDevIdIter(page, 14, offset, -1, -1, -1), -2);
    EXPECT_EQ(scsilog::getSCSIDecodeludevid(page, 14, textBuf, sizeof textBuf, &protocol), 0);
    // The page is complete here; the call fails because 16 characters are too few for the text.
    EXPECT_EQ(scsilog::getSCSIDecodeludevid(page, sizeof page, textBuf, 16, &protocol), -1);
}

// Builds a log page from pairs of parameter code and value: a header of 4 bytes, then for each
// pair the code with its high byte first, a control byte, the length and the value. The length is
// one byte, so a value can have at most 255.
std::vector<U8> logPage(const std::vector<std::pair<U16, std::vector<U8>>>& params)
{
    std::vector<U8> p = {0x03, 0, 0, 0};
    for (const auto& prm : params) {
        p.push_back(static_cast<U8>(prm.first >> 8));
        p.push_back(static_cast<U8>(prm.first));
        p.push_back(0x02);
        p.push_back(static_cast<U8>(prm.second.size()));
        p.insert(p.end(), prm.second.begin(), prm.second.end());
    }
    // The page length can be filled in only after all parameters are in place, and it does not
    // count the 4 header bytes.
    p[2] = static_cast<U8>((p.size() - 4) >> 8);
    p[3] = static_cast<U8>(p.size() - 4);
    return p;
}

TEST(ScsiDecode, ErrorCounterPages)
{
    std::vector<std::pair<U16, std::vector<U8>>> params;
    // Each counter gets a different value, its code plus 1, so counters stored in the wrong place
    // would show.
    for (U16 c = 0; c <= 6; ++c)
        params.push_back({c, {0, 0, 0, static_cast<U8>(c + 1)}});
    // Code 0x8000 lies outside the counters 0 to 6 and is kept apart, in gotExtraPC and
    // counter[7]. Its value has only 2 bytes.
    params.push_back({0x8000, {0, 9}});
    std::vector<U8> page = logPage(params);
    scsilog::scsiErrorCounter rec;
    scsilog::getSmartDecodeErrorCounterPage(page.data(), &rec, page.size());
    for (int c = 0; c <= 6; ++c) {
        EXPECT_EQ(rec.gotPC[c], 1);
        EXPECT_EQ(rec.counter[c], static_cast<U64>(c + 1));
    }
    EXPECT_EQ(rec.gotExtraPC, 1);
    EXPECT_EQ(rec.counter[7], 9u);

    // A 12-byte value keeps its last 8 bytes; a 3-byte value is 24 bits.
    page = logPage({{0, {0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 0, 0, 0, 1, 2}}, {1, {1, 2, 3}}});
    scsilog::getSmartDecodeErrorCounterPage(page.data(), &rec, page.size());
    // The last 8 of the 12 bytes are six zeros, 1 and 2, which gives 0x0102; the leading 0xAA to
    // 0xDD are dropped.
    EXPECT_EQ(rec.counter[0], 0x0102u);
    EXPECT_EQ(rec.counter[1], 0x010203u);
    // The buffer bounds the walk; a buffer of 4 bytes decodes nothing.
    scsilog::getSmartDecodeErrorCounterPage(page.data(), &rec, 4 + 16);
    // 4 + 16 bytes hold the page header and the first parameter, although the page's own length
    // still covers both. rec is used again, so the decoder must also clear the flag that the call
    // before set for counter 1.
    EXPECT_EQ(rec.gotPC[0], 1);
    EXPECT_EQ(rec.gotPC[1], 0);
    scsilog::getSmartDecodeErrorCounterPage(page.data(), &rec, 4);
    EXPECT_EQ(rec.gotPC[0], 0);

    // Code 0 is the error count itself; a code from 0x8000 up only sets the extra flag here.
    page = logPage({{0, {0, 0, 0, 5}}, {0x8001, {1}}});
    scsilog::scsiNonMediumError nm;
    scsilog::getSmartscsiDecodeNonMediumErrPage(page.data(), &nm, page.size());
    EXPECT_EQ(nm.gotPC0, 1);
    EXPECT_EQ(nm.counterPC0, 5u);
    EXPECT_EQ(nm.gotExtraPC, 1);
}

TEST(DriveStatusByte, AFailureWhoseLowByteIsZeroStillFails)
{
    EXPECT_EQ(drvOpStatusByte(0), 0);
    // Cutting the code to its low byte would turn 0x100 into 0, which means success, so 255 is
    // used instead. Other codes keep their low byte: 0x10C gives 0x0C.
    EXPECT_EQ(drvOpStatusByte(0x100), 255);
    EXPECT_EQ(drvOpStatusByte(-1), 255);
    EXPECT_EQ(drvOpStatusByte(0x10C), 0x0C);
}

TEST(PhyEvents, DescriptionsByTheLowTwelveBits)
{
    EXPECT_STREQ(ShowDrvOpStatus::find_phy_desc(0x000A), "Signature device-to-host register FISes due to COMRESET");
    // The top four bits are ignored: 0x3C02 is looked up as 0xC02. An id that is not in the table
    // gives null.
    EXPECT_STREQ(ShowDrvOpStatus::find_phy_desc(0x3C02), "PM: corrupts CRC propagation of device-to-host FISes");
    EXPECT_EQ(ShowDrvOpStatus::find_phy_desc(0x0001), nullptr);
}

}  // namespace
