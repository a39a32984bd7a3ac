// String and number conversions: size texts, nominal capacities, command-line
// sizes to 512-byte blocks, hexadecimal values, byte order, counters and
// device strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libmods/KelUtil/StrFunc.h"

namespace {

// The buffer starts as "untouched", so a base that ConvertSizetoUnits does not handle shows up as
// that word coming back.
std::string sizeText(U64 kib, U8 base)
{
    char buf[32] = "untouched";
    ConvertSizetoUnits(kib, buf, base);
    return buf;
}

// Returns the text for a drive of the given number of blocks; sector is the block size in bytes
// and is passed on unchecked, so tests can hand in 0 or negative values.
std::string capacity(U64 blocks, int sector)
{
    char buf[32] = "";
    ConvertSizeToGBTBUnit(blocks, buf, sector);
    return buf;
}

}  // namespace

TEST(StrFunc, SizeTextPowerOfTwo)
{
    // The unit changes at each power of 1024, and the three decimals are cut, not rounded: 1100 /
    // 1024 = 1.0742 gives 1.074, and 1048575 / 1024 = 1023.99902 stays 1023.999 MiB instead of
    // reaching 1024.
    const struct {
        U64 kib;
        const char* text;
    } cases[] = {
        {0, "0 KiB"},
        {512, "512 KiB"},
        {1023, "1023 KiB"},
        {1024, "1.000 MiB"},
        {1100, "1.074 MiB"},
        {1536, "1.500 MiB"},
        {1048575, "1023.999 MiB"},
        {1048576, "1.000 GiB"},
        {1073741824ULL, "1.000 TiB"},
        {1ULL << 40, "1.000 PiB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeText(c.kib, 0), c.text) << c.kib;
    }
    EXPECT_LE(std::strlen("1023.999 MiB"), 12u);
}

TEST(StrFunc, SizeTextPowerOfTen)
{
    // The input is still in KiB and is first turned into whole units of 1000 bytes: 976 x 1024 =
    // 999424 bytes gives 999 KB, while 977 x 1024 = 1000448 gives 1000 and so moves up to 1.0 MB.
    // Trailing zeros are dropped down to one decimal, hence 1.23 but 1.0.
    const struct {
        U64 kib;
        const char* text;
    } cases[] = {
        {976, "999 KB"},      // 999 KB
        {977, "1.0 MB"},      // 1,000 KB
        {1465, "1.5 MB"},     // 1,500 KB
        {1205, "1.233 MB"},   // 1,233 KB
        {1202, "1.23 MB"},    // 1,230 KB
        {976563, "1.0 GB"},   // 1,000,000 KB
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeText(c.kib, 1), c.text) << c.kib;
    }
    // Base 2 is neither binary (0) nor decimal (1), so nothing is written to the buffer.
    EXPECT_EQ(sizeText(1024, 2), "untouched");
}

TEST(StrFunc, ValueHelpersTruncate)
{
    char buf[32];
    // One step of 1024, cut to three decimals; the trailing blank leaves room for the unit name to
    // follow.
    GetValToString(1100.0f, buf);
    EXPECT_STREQ(buf, "1.074 ");
    const struct {
        U64 v;
        const char* text;
    } cases[] = {{1500, "1.5 "}, {1000, "1.0 "}, {1234, "1.234 "}, {1230, "1.23 "}, {999999, "999.999 "}};
    // The same with a step of 1000: 1230 becomes "1.23 " because end zeros go, yet 1000 keeps one
    // and becomes "1.0 ".
    for (const auto& c : cases) {
        GetValToStringInBase10Units(c.v, buf);
        EXPECT_STREQ(buf, c.text) << c.v;
    }
}

TEST(StrFunc, NominalCapacity)
{
    // The text is the nominal size, not the raw one: 143374738 x 512 bytes is about 73.4 GB but
    // reads 72.00 GB, and 71132960 blocks, about 36.4 GB, read 36.00 GB.
    EXPECT_EQ(capacity(143374738ULL, 512), "72.00 GB");
    EXPECT_EQ(capacity(585937500ULL, 512), "300.00 GB");
    EXPECT_EQ(capacity(71132960ULL, 512), "36.00 GB");
    EXPECT_EQ(capacity(1953525168ULL, 512), "1.00 TB");
    EXPECT_EQ(capacity(15628053168ULL, 512), "8.00 TB");
    EXPECT_EQ(capacity(0, 512), "0.00 GB");
    EXPECT_EQ(capacity(3907029168ULL, 512), "2.00 TB");
    // 4 KiB sectors: above 8 TB the plain decimal size.
    EXPECT_EQ(capacity(2929721344ULL, 4096), "12.00 TB");
    // 31251759104 x 512 bytes is about 16.0009 TB, which two decimals show as 16.00.
    EXPECT_EQ(capacity(31251759104ULL, 512), "16.00 TB");
}

TEST(StrFunc, NominalCapacityOfSmallDrivesAndBadSectorSize)
{
    // Below the capacity formula's 50 GB base: the exact decimal size, never
    // a wrapped-around huge value.
    EXPECT_EQ(capacity(62500000ULL, 512), "32.00 GB");
    // 1000000 x 512 bytes is 0.512 GB, shown with two decimals as 0.51; a single 4096-byte sector
    // is too small to show and gives 0.00, still in GB.
    EXPECT_EQ(capacity(1000000ULL, 512), "0.51 GB");
    EXPECT_EQ(capacity(1ULL, 4096), "0.00 GB");
    // A sector size of 0 (or below) counts as 512 bytes instead of dividing by zero.
    EXPECT_EQ(capacity(1953525168ULL, 0), "1.00 TB");
    EXPECT_EQ(capacity(62500000ULL, -1), "32.00 GB");
    // A sector size so large that the formula's step is 0 bytes.
    EXPECT_EQ(capacity(100ULL, 2000000000), "200.00 GB");
}

TEST(StrFunc, DecimalSplit)
{
    // The fraction is counted in thousandths, so the position of a digit matters: "1.5" gives 500,
    // "1.05" gives 50 and "1.005" gives 5. Digits after the third are cut, not rounded, so
    // "2.0005" gives 0 and "3.99999" gives 999. A point with nothing after it counts as zero.
    const struct {
        const char* text;
        U64 whole;
        U32 thousandths;
    } cases[] = {
        {"10", 10, 0},   {"1.10", 1, 100}, {"1.09", 1, 90},  {"1.5", 1, 500},  {"7.", 7, 0},
        {"1.25", 1, 250}, {"1.05", 1, 50}, {"1.125", 1, 125}, {"1.005", 1, 5},  {"1.050", 1, 50},
        {"1.2345", 1, 234}, {"2.0005", 2, 0}, {"3.99999", 3, 999}, {"0.0", 0, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start at 99, so an expected 0 proves that the function really wrote it.
        U64 whole = 99;
        U32 frac = 99;
        EXPECT_EQ(ConvertDecimaltoInt(c.text, &whole, &frac), 0);
        EXPECT_EQ(whole, c.whole) << c.text;
        EXPECT_EQ(frac, c.thousandths) << c.text;
    }
}

TEST(StrFunc, SizesToBlocks)
{
    // From id 2 on, even ids step by 1000 and odd ids by 1024, both starting from 2 blocks. So id
    // 4 is 2 x 1000 x 1000 = 2000000 blocks, slightly more than the 1953125 blocks that exactly
    // 10^9 bytes would take.
    const struct {
        U16 tid;
        U64 blocksPerUnit;
    } units[] = {{0, 2},       {1, 2},          {2, 2000},          {3, 2048},
                 {4, 2000000}, {5, 2097152},    {6, 2000000000ULL}, {7, 2147483648ULL}};
    for (const auto& u : units) {
        U64 v = 0;
        ConvertSztoBlocks(u.tid, 1, 0, false, &v);
        EXPECT_EQ(v, u.blocksPerUnit) << u.tid;
        EXPECT_EQ(getBlocksPerUnit(u.tid), u.blocksPerUnit);
    }
    U64 v = 0;
    // The third argument is in thousandths of the unit, as ConvertDecimaltoInt delivers it:
    // 2000000 + 2000000 x 500 / 1000 = 3000000.
    ConvertSztoBlocks(4, 1, 500, true, &v);
    EXPECT_EQ(v, 3000000ULL) << "1.5 GB";
    ConvertSztoBlocks(1, 1, 500, true, &v);
    EXPECT_EQ(v, 3ULL) << "1.5 KiB";
    ConvertSztoBlocks(7, 2, 0, false, &v);
    EXPECT_EQ(v, 4294967296ULL) << "2 TiB";
    // The fraction is 2147483648 x 999 / 1000 = 2145336164, cut to whole blocks. The product
    // before the division is far beyond 32 bits, so it has to be formed in 64 bits.
    ConvertSztoBlocks(7, 1, 999, true, &v);
    EXPECT_EQ(v, 2147483648ULL + 2145336164ULL) << "1.999 TiB, no 32-bit wrap";
    ConvertSztoBlocks(4, 1, 500, false, &v);
    EXPECT_EQ(v, 2000000ULL) << "fraction ignored without dec";
    // A recognisable value goes in, so that an unknown id can be seen to leave it alone.
    v = 12345;
    ConvertSztoBlocks(8, 1, 0, false, &v);
    EXPECT_EQ(v, 12345ULL) << "unknown unit leaves the value";
}

TEST(StrFunc, HexParsing)
{
    // The result code is 0 for success, 1 for more digits than the type holds and 2 for a
    // character that is not hexadecimal. The limit is two digits per byte, not counting the
    // prefix, so "0x1ff" is too long for a U8.
    U8 b = 0;
    EXPECT_EQ(convStrU8("ff", &b), 0);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(convStrU8("0x1ff", &b), 1);
    EXPECT_EQ(convStrU8("fg", &b), 2);
    // No digits at all, with or without the prefix, is accepted and reads as 0; a caller that
    // needs a value has to check for empty text itself.
    EXPECT_EQ(convStrU8("", &b), 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(convStrU8("0x", &b), 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(convStrU8("10", &b), 0);
    EXPECT_EQ(b, 16) << "hexadecimal without the prefix too";
    U16 w = 0;
    EXPECT_EQ(convStrU16("0XAbCd", &w), 0);
    EXPECT_EQ(w, 43981);
    EXPECT_EQ(convStrU16("12345", &w), 1);
    U32 d = 0;
    EXPECT_EQ(convStrU32("0xDEADBEEF", &d), 0);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(convStrU32("123456789", &d), 1);
    U64 q = 0;
    EXPECT_EQ(convStr2U64("0x50251ab0000272ff", &q), 0);
    EXPECT_EQ(q, 0x50251ab0000272ffULL);
    // Seventeen digits are one too many for 64 bits. In the next case the trailing blank counts as
    // a bad character, so callers must trim first.
    EXPECT_EQ(convStr2U64("11112222333344445", &q), 1);
    EXPECT_EQ(convStr2U64("12 ", &q), 2);
}

TEST(StrFunc, ByteOrderReads)
{
    // Offset by one byte so the reads are unaligned.
    const U8 raw[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF};
    const U8* p = raw + 1;
    EXPECT_EQ(getSwapBytesinBE16bitValue(p), 0x0102);
    EXPECT_EQ(getSwapBytesin16bitValue(p), 0x0102);
    EXPECT_EQ(getSwapBytesinLE16bitValue(p), 0x0201);
    EXPECT_EQ(getSwapBytesinBE32bitValue(p), 0x01020304);
    EXPECT_EQ(getSwapBytesinBE64bitValue(p), 0x0102030405060708ULL);
    // Three bytes read high byte first: 0x010203 = 65536 + 512 + 3 = 66051. Lengths outside 1 to 8
    // cannot fill a 64-bit value and give 0.
    EXPECT_EQ(getSwapBytesinBEValue(3, p), 66051ULL);
    EXPECT_EQ(getSwapBytesinBEValue(0, p), 0ULL);
    EXPECT_EQ(getSwapBytesinBEValue(9, p), 0ULL);
    // Each byte has its top bit set, so widening one as a signed value would spoil the bits above
    // it.
    const U8 high[] = {0xFF, 0xFE, 0xFD, 0xFC};
    EXPECT_EQ(static_cast<U32>(getSwapBytesinBE32bitValue(high)), 0xFFFEFDFCu) << "all 32 bits";
    EXPECT_EQ(getSwapBytesinBE16bitValue(high), 0xFFFE);
}

TEST(StrFunc, AllOnes)
{
    U8 ff[8];
    std::memset(ff, 0xFF, sizeof ff);
    EXPECT_TRUE(getAllffs(ff, 8));
    ff[5] = 0xFE;
    EXPECT_FALSE(getAllffs(ff, 8));
    // A zero length or a null pointer answers false, so "no data" is not mistaken for "all ones".
    EXPECT_FALSE(getAllffs(ff, 0));
    EXPECT_FALSE(getAllffs(nullptr, 8));
}

TEST(StrFunc, ThousandsAndSiPrefixes)
{
    char buf[64];
    EXPECT_STREQ(getIntegerwithThousandSep(buf, sizeof buf, 1234567, nullptr), "1,234,567");
    EXPECT_STREQ(getIntegerwithThousandSep(buf, sizeof buf, 0, nullptr), "0");
    EXPECT_STREQ(getIntegerwithThousandSep(buf, sizeof buf, 999, nullptr), "999");
    EXPECT_STREQ(getIntegerwithThousandSep(buf, sizeof buf, 1000, "."), "1.000");
    // Six bytes hold five characters and the terminator, so 1,234,567 is cut to "1,234", which
    // looks like a complete smaller number.
    EXPECT_STREQ(getIntegerwithThousandSep(buf, 6, 1234567, nullptr), "1,234") << "cut to strsize - 1";

    // Three significant digits are kept and the rest is cut: 12345 gives 12.3KB and 123456 gives
    // 123KB. There is no step above PB, so 10^18 reads 1000PB.
    const struct {
        U64 v;
        const char* text;
    } cases[] = {
        {999, "999B"},
        {1000, "1.00KB"},
        {12345, "12.3KB"},
        {123456, "123KB"},
        {632098765432ULL, "632GB"},
        {1000000000000000ULL, "1.00PB"},
        {1000000000000000000ULL, "1000PB"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(getFormatinSIPrefixes(buf, sizeof buf, c.v, nullptr), c.text) << c.v;
    }
    // The last argument replaces the decimal point, whereas in getIntegerwithThousandSep it
    // replaces the grouping comma.
    EXPECT_STREQ(getFormatinSIPrefixes(buf, sizeof buf, 1500, ","), "1,50KB");
}

TEST(StrFunc, Counters128Bit)
{
    char buf[64];
    // A zero counter prints as a bare "0", with no size in brackets, although a unit size is
    // given.
    U8 zero[16] = {};
    EXPECT_STREQ(getFormatin128bitLEtoString(buf, zero, 512000), "0");

    U8 le[16] = {};
    // 1,234,567 little-endian
    le[0] = 0x87;
    le[1] = 0xD6;
    le[2] = 0x12;
    // The bracket is the counter times the unit size: 1234567 x 512000 = 632098304000 bytes, shown
    // as 632GB. A unit size of 0 leaves the bracket out.
    EXPECT_STREQ(getFormatin128bitLEtoString(buf, le, 512000), "1,234,567 [632GB]");
    EXPECT_STREQ(getFormatin128bitLEtoString(buf, le, 0), "1,234,567");

    U8 big[16] = {};
    // Byte 8 is the lowest byte of the upper half. Once that half is not zero, the text gets a
    // leading "~" and has neither grouping commas nor a bracket.
    big[8] = 1;  // 2^64
    EXPECT_STREQ(getFormatin128bitLEtoString(buf, big, 512), "~18446744073709551616");

    EXPECT_STREQ(getFormatin128bittoString(buf, 0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL, 1),
                 "~340282366920938463463374607431768211455");
    EXPECT_STREQ(getFormatin128bittoString(buf, 0, 0xFFFFFFFFFFFFFFFFULL, 2), "18,446,744,073,709,551,615")
        << "no bracket when the product would overflow";

    // A zero-sized buffer is refused with -1; otherwise the result is the length of the text, 5
    // for 12345.
    EXPECT_EQ(convert128BitIntergertoString(buf, 0, 5), -1);
    EXPECT_EQ(convert128BitIntergertoString(buf, sizeof buf, 12345), 5);
    EXPECT_STREQ(buf, "12345");
    EXPECT_STREQ(converttwo64BithalvestoString(buf, sizeof buf, 0, 42), "42");
}

TEST(StrFunc, DeviceStrings)
{
    char out[64] = "";
    // The source is longer than the field, as with fixed-width device data, so the copy must stop
    // at 8 characters and add its own terminator.
    handleUT8CharArray("ABCDEFGHIJKLMNOPQRST", 8, out, 0);
    EXPECT_STREQ(out, "ABCDEFGH");
    char tabbed[64] = "x:";
    handleUT8CharArray("a\tb\xC3\xA9z", 16, tabbed, 1);
    EXPECT_STREQ(tabbed, "x:a b  z") << "tab and both bytes of a multi-byte character become blanks";
    // Mode 3 is neither 0 nor 1, so the output keeps what it held.
    char none[16] = "keep";
    handleUT8CharArray("text", 4, none, 3);
    EXPECT_STREQ(none, "keep");

    char t[32];
    trimSpaces(t, "   ");
    EXPECT_STREQ(t, "");
    // Blanks and tabs go at both ends, while the blank between the words stays.
    trimSpaces(t, "  Acme Widgets \t");
    EXPECT_STREQ(t, "Acme Widgets");
    trimSpaces(t, "");
    EXPECT_STREQ(t, "");

    // The answer is the zero-based position of the highest set bit: 32768 is 2^15, and 0x0300 has
    // bits 8 and 9 set, so 9. Zero has no set bit and gives -1.
    EXPECT_EQ(findMSB(32768), 15);
    EXPECT_EQ(findMSB(1), 0);
    EXPECT_EQ(findMSB(0), -1);
    EXPECT_EQ(findMSB(0x0300), 9);

    // The largest 32-bit value must be printed as unsigned; read as signed it would come out as
    // -1.
    EXPECT_EQ(Convertitoa(4294967295u, t), 0);
    EXPECT_STREQ(t, "4294967295");
    EXPECT_EQ(Calcstrlen("abc"), 3);
    EXPECT_EQ(Calcstrlen(""), 0);
}
