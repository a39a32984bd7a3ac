// ATA IDENTIFY, SMART data and self-test log decoders (ATA/ACS).
#include "cli/CpMgmt/CmdPro/Drive/AtaSmartDecode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include "wire/ByteOrder.h"

namespace atasmart {

namespace {

// Only bits 15-14 are compared, and they must read 01. A word of all zeros or all ones therefore
// fails, while 0x4020 passes because 0x4020 & 0xC000 is 0x4000.
bool wordValid(U16 w) { return (w & 0xC000) == 0x4000; }

struct CodeText {
    unsigned code;
    const char* text;
};

// Scans in row order and returns the first match, so the tables may have gaps in their codes. A
// code without a row gives null, which callers either pass on or replace with a text of their own.
const char* lookup(const CodeText* rows, size_t n, unsigned code)
{
    for (size_t i = 0; i < n; ++i)
        if (rows[i].code == code)
            return rows[i].text;
    return nullptr;
}

// The row count comes from sizeof, so the argument must be the array itself. A pointer to the rows
// would compile and give a wrong count.
#define QV_LOOKUP(table, code) lookup(table, sizeof table / sizeof table[0], code)

const CodeText kScsiFormFactors[] = {{1, "5.25"}, {2, "3.5"}, {3, "2.5"}, {4, "1.8"}, {5, "< 1.8"}};

const CodeText kAtaFormFactors[] = {{1, "5.25 inches"}, {2, "3.5 inches"}, {3, "2.5 inches"},
                                    {4, "1.8 inches"},  {5, "< 1.8 inches"}, {6, "mSATA"},
                                    {7, "M.2"},         {8, "MicroSSD"},    {9, "CFast"}};

// Code 3 has no row because its text depends on bit 7 as well; getOfflineDataCollectionStatus
// handles it before the lookup. Other codes without a row get a range text there.
const CodeText kOfflineStatus[] = {{0, "was never started"},
                                   {2, "was completed without error"},
                                   {4, "was suspended by an interrupting command from host"},
                                   {5, "was aborted by an interrupting command from host"},
                                   {6, "was aborted by the device with a fatal error"}};

// Indexed by bit number, not by a code value: the highest bit set in the low 12 bits of word 222
// picks the text.
const char* const kSataVersions[] = {"ATA8-AST", "SATA 1.0a", "SATA II Ext", "SATA 2.5",
                                     "SATA 2.6", "SATA 3.0",  "SATA 3.1",    "SATA 3.2",
                                     "SATA 3.3", "SATA 3.4",  "SATA 3.5",    "SATA >3.5 (11)"};
// getSATAVersion masks its word to 12 bits and indexes without a further check, so a shorter table
// would be read past its end.
static_assert(sizeof kSataVersions / sizeof kSataVersions[0] == 12, "one text per transport major version bit");

// Indexed by the 3-bit speed code. Slot 0 is null so that a missing speed can be left out of the
// text.
const char* const kSataSpeeds[] = {nullptr,         "1.5 Gb/s",      "3.0 Gb/s",      "6.0 Gb/s",
                                   ">6.0 Gb/s (4)", ">6.0 Gb/s (5)", ">6.0 Gb/s (6)", ">6.0 Gb/s (7)"};

// Indexed by the highest bit set in word 80. Bit 0 names no version, hence the null, which
// getATAMajorVersion never reaches because it stops below bit 1.
const char* const kMajorVersions[] = {nullptr,      "ATA-1",       "ATA-2",       "ATA-3",
                                      "ATA/ATAPI-4", "ATA/ATAPI-5", "ATA/ATAPI-6", "ATA/ATAPI-7",
                                      "ATA8-ACS",    "ACS-2",       "ACS-3",       "ACS-4",
                                      "ACS-5",       "ACS >5 (13)", "ACS >5 (14)", "ACS >5 (15)"};
static_assert(sizeof kMajorVersions / sizeof kMajorVersions[0] == 16, "one text per major version bit");

// Matched on the whole of word 81. The codes 0x0000 and 0xFFFF have no row, so such a word yields
// null and not a version.
const CodeText kMinorVersions[] = {
    {0x0001, "ATA-1 X3T9.2/781D prior to revision 4"},
    {0x0002, "ATA-1 published, ANSI X3.221-1994"},
    {0x0003, "ATA-1 X3T9.2/781D revision 4"},
    {0x0004, "ATA-2 published, ANSI X3.279-1996"},
    {0x0005, "ATA-2 X3T10/948D prior to revision 2k"},
    {0x0006, "ATA-3 X3T10/2008D revision 1"},
    {0x0007, "ATA-2 X3T10/948D revision 2k"},
    {0x0008, "ATA-3 X3T10/2008D revision 0"},
    {0x0009, "ATA-2 X3T10/948D revision 3"},
    {0x000A, "ATA-3 published, ANSI X3.298-1997"},
    {0x000B, "ATA-3 X3T10/2008D revision 6"},
    {0x000C, "ATA-3 X3T13/2008D revision 7 and 7a"},
    {0x000D, "ATA/ATAPI-4 X3T13/1153D revision 6"},
    {0x000E, "ATA/ATAPI-4 T13/1153D revision 13"},
    {0x000F, "ATA/ATAPI-4 X3T13/1153D revision 7"},
    {0x0010, "ATA/ATAPI-4 T13/1153D revision 18"},
    {0x0011, "ATA/ATAPI-4 T13/1153D revision 15"},
    {0x0012, "ATA/ATAPI-4 published, ANSI NCITS 317-1998"},
    {0x0013, "ATA/ATAPI-5 T13/1321D revision 3"},
    {0x0014, "ATA/ATAPI-4 T13/1153D revision 14"},
    {0x0015, "ATA/ATAPI-5 T13/1321D revision 1"},
    {0x0016, "ATA/ATAPI-5 published, ANSI NCITS 340-2000"},
    {0x0017, "ATA/ATAPI-4 T13/1153D revision 17"},
    {0x0018, "ATA/ATAPI-6 T13/1410D revision 0"},
    {0x0019, "ATA/ATAPI-6 T13/1410D revision 3a"},
    {0x001A, "ATA/ATAPI-7 T13/1532D revision 1"},
    {0x001B, "ATA/ATAPI-6 T13/1410D revision 2"},
    {0x001C, "ATA/ATAPI-6 T13/1410D revision 1"},
    {0x001D, "ATA/ATAPI-7 published, ANSI INCITS 397-2005"},
    {0x001E, "ATA/ATAPI-7 T13/1532D revision 0"},
    {0x001F, "ACS-3 T13/2161-D revision 3b"},
    {0x0021, "ATA/ATAPI-7 T13/1532D revision 4a"},
    {0x0022, "ATA/ATAPI-6 published, ANSI INCITS 361-2002"},
    {0x0027, "ATA8-ACS T13/1699-D revision 3c"},
    {0x0028, "ATA8-ACS T13/1699-D revision 6"},
    {0x0029, "ATA8-ACS T13/1699-D revision 4"},
    {0x0030, "ACS-5 T13/BSR INCITS 558 revision 10"},
    {0x0031, "ACS-2 T13/2015-D revision 2"},
    {0x0033, "ATA8-ACS T13/1699-D revision 3e"},
    {0x0039, "ATA8-ACS T13/1699-D revision 4c"},
    {0x0042, "ATA8-ACS T13/1699-D revision 3f"},
    {0x0052, "ATA8-ACS T13/1699-D revision 3b"},
    {0x005E, "ACS-4 T13/BSR INCITS 529 revision 5"},
    {0x006D, "ACS-3 T13/2161-D revision 5"},
    {0x0073, "ACS-6 T13/BSR INCITS 558 revision 2"},
    {0x0082, "ACS-2 published, ANSI INCITS 482-2012"},
    {0x009C, "ACS-4 published, ANSI INCITS 529-2018"},
    {0x0107, "ATA8-ACS T13/1699-D revision 2d"},
    {0x010A, "ACS-3 published, ANSI INCITS 522-2014"},
    {0x0110, "ACS-2 T13/2015-D revision 3"},
    {0x011B, "ACS-3 T13/2161-D revision 4"},
};
static_assert(sizeof kMinorVersions / sizeof kMinorVersions[0] == 51, "the minor version table");

// Self-test execution status sentences by the high 4 bits (0-8).
const char* const kExecStatus[] = {
    "The previous self-test routine completed without error or no self-test has ever been run.",
    "The self-test routine was aborted by the host.",
    "The self-test routine was interrupted by the host with a hard or soft reset.",
    "A fatal error or unknown test error occurred while the device was executing its self-test routine and the "
    "device was unable to complete the self-test routine.",
    "The previous self-test completed having a test element that failed and the test element that failed is not "
    "known.",
    "The previous self-test completed having the electrical element of the test failed.",
    "The previous self-test completed having the servo (and/or seek) element of the test failed.",
    "The previous self-test completed having the read element of the test failed.",
    "The previous self-test completed having a test element that failed and the device is suspected of having "
    "handling damage.",
};

// Offline collection capability members: {name, bit, set text, clear text}.
const struct {
    // The name becomes the JSON member, and bit is a position in the capability byte, not a mask.
    // One of the two texts is written for each row, so both must be filled in.
    const char* name;
    U8 bit;
    const char* set;
    const char* clear;
} kOfflineCaps[] = {
    {"Capability1", 0, "SMART execute Offline immediate.", "No SMART execute Offline immediate."},
    {"Capability2", 1, "Auto Offline data collection on/off support.", "No Auto Offline data collection support."},
    {"Capability3", 2, "Abort Offline collection upon new command.", "Suspend Offline collection upon new command."},
    {"Capability4", 3, "Offline surface scan supported.", "No Offline surface scan supported."},
    {"Capability5", 4, "Self-test supported.", "No Self-test supported."},
    {"Capability6", 5, "Conveyance Self-test supported.", "No Conveyance Self-test supported."},
    {"Capability7", 6, "Selective Self-test supported.", "No Selective Self-test supported."},
};

// The captive kinds are the offline codes plus 128: 2 is extended offline and 130 is extended
// captive. Codes without a row are named by range in ataPrintSmartSelfTestEntries.
const CodeText kSelfTestKinds[] = {{0, "Offline"},
                                   {1, "Short offline"},
                                   {2, "Extended offline"},
                                   {3, "Conveyance offline"},
                                   {4, "Selective offline"},
                                   {127, "Abort offline test"},
                                   {129, "Short captive"},
                                   {130, "Extended captive"},
                                   {131, "Conveyance captive"},
                                   {132, "Selective captive"}};

// Keyed by the high 4 bits of a log entry's status byte. Values 9 to 14 have no row and are
// printed as an unknown status with their number.
const CodeText kSelfTestStatus[] = {{0, "Completed without error"},   {1, "Aborted by host"},
                                    {2, "Interrupted (host reset)"},  {3, "Fatal or unknown error"},
                                    {4, "Completed: unknown failure"}, {5, "Completed: electrical failure"},
                                    {6, "Completed: servo/seek failure"}, {7, "Completed: read failure"},
                                    {8, "Completed: handling damage??"}, {15, "Self-test routine in progress"}};

// The same codes as kSelfTestStatus, but worded with underscores for the CURRENT_TEST_STATUS
// member of the selective log.
const CodeText kSpanStatus[] = {{0, "Completed"},
                                {1, "Aborted_by_host"},
                                {2, "Interrupted"},
                                {3, "Fatal_error"},
                                {4, "Completed_unknown_failure"},
                                {5, "Completed_electrical_failure"},
                                {6, "Completed_servo/seek_failure"},
                                {7, "Completed_read_failure"},
                                {8, "Completed_handling_damage??"},
                                {15, "Self_test_in_progress"}};

// The bits 0 or 1 of words 84 and 87 decide where they are valid.
bool logBitOfWords84or87(const U8* identify, unsigned bit)
{
    const U16 w84 = identifyWord(identify, 84), w87 = identifyWord(identify, 87);
    // Each word is judged on its own, and one valid word with the bit set is enough. With word 84
    // at 0x4000 and word 87 at 0x4002, bit 1 is found in word 87.
    return (wordValid(w84) && (w84 >> bit & 1)) || (wordValid(w87) && (w87 >> bit & 1));
}

}  // namespace

U16 identifyWord(const U8* identify, unsigned w)
{
    // Word 255 ends at byte 511, so a larger index would read past the sector. The 0 returned
    // instead also fails wordValid.
    return w < 256 ? wire::loadLe16(identify + 2 * w) : 0;
}

SmartValues smartValues(const U8* sector, size_t length)
{
    // The zeroed full-size copy lets the fixed offsets below be read without a length check each.
    // A 364-byte input, for example, still gives its status bytes at 362 and 363, and zeros for
    // the later fields.
    U8 s[kSectorBytes] = {0};
    std::memcpy(s, sector, length < kSectorBytes ? length : kSectorBytes);
    SmartValues v;
    v.revnumber = wire::loadLe16(s);
    v.offline_data_collection_status = s[362];
    v.self_test_exec_status = s[363];
    v.total_time_to_complete_off_line = wire::loadLe16(s + 364);
    v.offline_data_collection_capability = s[367];
    v.smart_capability = wire::loadLe16(s + 368);
    v.errorlog_capability = s[370];
    v.short_test_completion_time = s[372];
    // The extended test time is present twice, as this byte and as the word at 375. Both are
    // handed out unchanged, and the choice between them is left to the user of the struct.
    v.extend_test_completion_time_b = s[373];
    v.conveyance_test_completion_time = s[374];
    v.extend_test_completion_time_w = wire::loadLe16(s + 375);
    return v;
}

// These seven tests each isolate one bit of the same byte, in the bit order of kOfflineCaps. The
// masked value converts to bool, so 0x40 becomes true and not a number.
bool isSupportExecuteOfflineImmediate(const SmartValues& v) { return v.offline_data_collection_capability & 0x01; }
bool isSupportAutomaticTimer(const SmartValues& v) { return v.offline_data_collection_capability & 0x02; }
bool isSupportOfflineAbort(const SmartValues& v) { return v.offline_data_collection_capability & 0x04; }
bool isSupportOfflineSurfaceScan(const SmartValues& v) { return v.offline_data_collection_capability & 0x08; }
bool isSupportSelfTest(const SmartValues& v) { return v.offline_data_collection_capability & 0x10; }
bool isSupportConveyanceSelfTest(const SmartValues& v) { return v.offline_data_collection_capability & 0x20; }
bool isSupportSelectiveSelfTest(const SmartValues& v) { return v.offline_data_collection_capability & 0x40; }

// Bit 0 of word 206 is taken as it stands; unlike words 84 and 87, this word is not put through
// wordValid.
bool isSCTCapable(const U8* identify) { return identifyWord(identify, 206) & 0x01; }

bool isGeneralPurposeLoggingCapable(const U8* identify)
{
    const U16 w84 = identifyWord(identify, 84), w87 = identifyWord(identify, 87);
    // Word 84 decides alone when it is valid, even if its bit 5 is clear; word 87 is asked only
    // otherwise. With 0x4000 in word 84 and 0x4020 in word 87 the result is false, where
    // logBitOfWords84or87 would accept either word.
    if (wordValid(w84))
        return w84 & 0x20;
    if (wordValid(w87))
        return w87 & 0x20;
    return false;
}

bool isSmartTestLogCapable(const SmartValues& v, const U8* identify)
{
    const U16 major = identifyWord(identify, 80);
    // 0xC0 keeps bits 6 and 7 of the major version word, the ATA/ATAPI-6 and ATA/ATAPI-7 entries
    // of kMajorVersions. A word such as 0x01F0 passes because the lower versions are listed too.
    // Without either bit, words 84 and 87 are not consulted.
    if ((major & 0xC0) && logBitOfWords84or87(identify, 1))
        return true;
    // The fallback reads the SMART data itself. It also applies when the version bits are present
    // but neither IDENTIFY word confirms the log.
    return v.errorlog_capability & 0x01;
}

bool isSmartErrorLogCapable(const SmartValues& v, const U8* identify)
{
    const U16 major = identifyWord(identify, 80);
    // The same path as isSmartTestLogCapable, but with bit 0 of words 84 and 87. Both functions
    // share the fallback bit, so they can differ only through the IDENTIFY words.
    if ((major & 0xC0) && logBitOfWords84or87(identify, 0))
        return true;
    return v.errorlog_capability & 0x01;
}

// True means the entry holds data and should be shown, the reverse of what the name suggests. An
// empty range gives false.
bool skipUnusedEntries(const U8* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (bytes[i])
            return true;
    return false;
}

const char* calculateFormFactor(unsigned code) { return QV_LOOKUP(kScsiFormFactors, code); }

// Only the low 4 bits carry the code, so 0x0103 and 0x0003 both give "2.5 inches".
// calculateFormFactor, in contrast, compares its whole argument.
const char* getATAFormFactor(U16 word168) { return QV_LOOKUP(kAtaFormFactors, word168 & 0x0F); }

const char* getOfflineDataCollectionStatus(U8 status)
{
    // Bit 7 is dropped for the table, so 0x02 and 0x82 both read as completed without error.
    const unsigned low = status & 0x7F;
    // Code 3 is the one place where bit 7 matters: 0x03 is in progress, while 0x83 is reserved.
    if (low == 3)
        return status == 3 ? "is in progress" : "is in a Reserved state";
    if (const char* t = QV_LOOKUP(kOfflineStatus, low))
        return t;
    // What remains is split by range: 64 to 127 is vendor specific and the rest reserved. Status
    // 0xC1 becomes 0x41, or 65, and so is vendor specific.
    return low > 63 ? "is in a Vendor Specific state" : "is in a Reserved state";
}

// Scans down from bit 15 and stops at the first bit set, so 0x0078 gives 6. Callers that use the
// result as an index must first deal with the -1 of a zero word.
int highestBit(U16 v)
{
    for (int b = 15; b >= 0; --b)
        if (v >> b & 1)
            return b;
    return -1;
}

const char* getSATAVersion(U16 word222)
{
    // The top 4 bits are not version bits and would otherwise win the search. 0x107F becomes
    // 0x007F, whose highest bit 6 selects "SATA 3.1".
    const int b = highestBit(word222 & 0x0FFF);
    return b < 0 ? nullptr : kSataVersions[b];
}

const char* getSATASpeed(int code)
{
    if (code < 1)
        return nullptr;
    // Codes above 7 share the last text, which keeps the index inside the eight entries.
    return kSataSpeeds[code > 7 ? 7 : code];
}

const char* getATAMajorVersion(const U8* identify)
{
    // The word has one bit per version supported, so the highest one names the newest. 0x01F0
    // gives bit 8, "ATA8-ACS"; a word of 0x0001 or 0 gives null.
    const int b = highestBit(identifyWord(identify, 80));
    return b < 1 ? nullptr : kMajorVersions[b];
}

const char* getATAMinorVersion(const U8* identify) { return QV_LOOKUP(kMinorVersions, identifyWord(identify, 81)); }

std::string getATAFWVerString(const U8* fwrev, size_t n)
{
    // The limit leaves room for the terminator at text[64] in the 65-byte buffer.
    if (n > 64)
        n = 64;
    char text[65] = {0};
    // ATA strings hold the two characters of each word in reverse order. The bytes "1C04" come out
    // as "C140". The i + 1 < n test keeps the loop from reading beyond an odd length.
    for (size_t i = 0; i + 1 < n; i += 2) {
        text[i] = static_cast<char>(fwrev[i + 1]);
        text[i + 1] = static_cast<char>(fwrev[i]);
    }
    // The last byte of an odd length has no partner and is copied to its own place.
    if (n % 2)
        text[n - 1] = static_cast<char>(fwrev[n - 1]);
    text[n] = '\0';
    // Building from a C string ends the text at the first zero byte, so anything after an embedded
    // zero is dropped before trimming.
    std::string s(text);
    const size_t first = s.find_first_not_of(" \t\r\n\v\f");
    // A text of white space alone, or an empty one, has no first character to cut from and must
    // return before substr.
    if (first == std::string::npos)
        return std::string();
    const size_t last = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(first, last - first + 1);
}

void getSATAVersionandSpeed(U16 word222, U16 word76, U16 word77, json::Object& object)
{
    int maxCode = 0;
    // A set bit 0, as in a word of all ones, means the word carries no speeds. maxCode then stays
    // 0 and the maximum speed is left out.
    if (!(word76 & 0x0001)) {
        // Here each speed has its own bit, and the bit number equals the speed code. 0x000E gives
        // bit 3, which is "6.0 Gb/s".
        const int b = highestBit(word76 & 0x00FE);
        maxCode = b > 0 ? b : 0;
    }
    // Word 77 holds the current speed as a number in bits 1-3, not as one bit per speed. 0x0006
    // shifted right by one is 3, again "6.0 Gb/s".
    const int curCode = (word77 & 0x0001) ? 0 : (word77 >> 1) & 7;
    const char* version = getSATAVersion(word222);
    const char* maxSpeed = getSATASpeed(maxCode);
    const char* curSpeed = getSATASpeed(curCode);
    // Only the version has a placeholder; an unknown speed leaves out its part with the
    // punctuation. The examples above give "SATA 3.1, 6.0 Gb/s (current: 6.0 Gb/s)".
    std::string text = version ? version : "Unknown";
    if (maxSpeed)
        text += std::string(", ") + maxSpeed;
    if (curSpeed)
        text += std::string(" (current: ") + curSpeed + ")";
    object["SATA Version"] = json::String(text);
}

void printSmartSelfExecStatus(const SmartValues& v, json::Object& object)
{
    const U8 b = v.self_test_exec_status;
    // The high 4 bits are the outcome and the low 4 the tenths of the test still to run. The test
    // against 8 keeps the index within the nine sentences; 9 to 14 become "Reserved".
    const unsigned high = b >> 4;
    char sentence[256];
    if (high <= 8)
        std::snprintf(sentence, sizeof sentence, "%s", kExecStatus[high]);
    else if (high == 15 && b == 0xF0)
        std::snprintf(sentence, sizeof sentence,
                      "The previous self-test routine completed with unknown result or self-test in progress with "
                      "less than 10%% remaining.");
    else if (high == 15)
        std::snprintf(sentence, sizeof sentence, "Self-test routine in progress...%1d0%% of test remaining.", b & 0x0F);
    else
        std::snprintf(sentence, sizeof sentence, "Reserved");
    char text[320];
    // The whole status byte is printed in decimal before the sentence. For 0xF3 the text starts
    // with "( 243)" and reports 30% of the test remaining.
    std::snprintf(text, sizeof text, "(%4d) %s", b, sentence);
    object["Self-test execution status"] = json::String(text);
}

void printSmartOfflineCollectCap(const SmartValues& v, json::Object& object)
{
    const U8 cap = v.offline_data_collection_capability;
    // A zero byte replaces the whole list with one member. Any other value writes all seven, so a
    // reader must not expect Capability2 to 7 to be there each time.
    if (cap == 0) {
        object["Capability1"] = json::String("Offline data collection not supported.");
        return;
    }
    for (const auto& c : kOfflineCaps)
        object[c.name] = json::String((cap >> c.bit & 1) ? c.set : c.clear);
}

void printSmartCapability(const SmartValues& v, json::Object& object)
{
    if (v.smart_capability == 0) {
        object["Capability1"] = json::String("Automatic saving of SMART data is not implemented.");
        return;
    }
    object["Capability1"] = json::String((v.smart_capability & 1)
                                             ? "Saves SMART data before entering power-saving mode."
                                             : "Does not save SMART data before entering power-saving mode.");
    // Written only when bit 1 is set; there is no text for the opposite case, so a missing member
    // is the answer.
    if (v.smart_capability & 2)
        object["Capability2"] = json::String("Supports SMART auto save timer.");
}

void printSmartErrorLogCapability(const SmartValues& v, const U8* identify, json::Object& object)
{
    char text[64];
    std::snprintf(text, sizeof text, "Error logging %s supported.", isSmartErrorLogCapable(v, identify) ? "" : "NOT ");
    object["Capability1"] = json::String(text);
    // The member is written in both cases and depends only on IDENTIFY words 84 and 87, not on the
    // SMART data used for Capability1.
    object["Capability2"] = json::String(isGeneralPurposeLoggingCapable(identify)
                                             ? "General Purpose Logging supported."
                                             : "No General Purpose Logging support.");
}

void printSCTCapability(U16 word206, json::Object& object)
{
    // Without bit 0 the object is left untouched, not even given a status, whatever the other bits
    // say.
    if (!(word206 & 1))
        return;
    char status[16];
    std::snprintf(status, sizeof status, "(0x%04x)", word206);
    object["status"] = json::String(status);
    object["Capability1"] = json::String("SCT Status supported.");
    // Members keep their number whether or not the earlier ones exist. 0x0021 gives Capability1
    // and Capability4 with nothing between them.
    if (word206 & 0x08)
        object["Capability2"] = json::String("SCT Error Recovery Control supported.");
    if (word206 & 0x10)
        object["Capability3"] = json::String("SCT Feature Control supported.");
    if (word206 & 0x20)
        object["Capability4"] = json::String("SCT Data Table supported.");
}

void ataPrintSmartSelfTestEntries(int n, U8 selftestnumber, U8 selfteststatus, U16 timestamp, U32 lbafirstfailure,
                                  json::Object& object)
{
    object["TestNum"] = json::Number(n);
    char text[48];
    // The table comes first so that 127, which lies between the two vendor ranges, keeps its own
    // text. After it, 64-126 and 144-255 are vendor codes and the rest, such as 133, is reserved.
    if (const char* kind = QV_LOOKUP(kSelfTestKinds, selftestnumber))
        std::snprintf(text, sizeof text, "%s", kind);
    else if ((selftestnumber >= 64 && selftestnumber <= 126) || selftestnumber >= 144)
        std::snprintf(text, sizeof text, "Vendor (0x%02x)", selftestnumber);
    else
        std::snprintf(text, sizeof text, "Reserved (0x%02x)", selftestnumber);
    object["TestDescription"] = json::String(text);
    const unsigned high = selfteststatus >> 4;
    if (const char* st = QV_LOOKUP(kSelfTestStatus, high))
        std::snprintf(text, sizeof text, "%s", st);
    else
        std::snprintf(text, sizeof text, "Unknown status (0x%x)", high);
    object["Status"] = json::String(text);
    // The digit is followed by a literal 0, turning tenths into percent: a status byte of 0x73 is
    // a read failure with "30%" left. Zero tenths print as "00%".
    std::snprintf(text, sizeof text, "%d0%%", selfteststatus & 0x0F);
    object["Remaining"] = json::String(text);
    object[" LifeTime(hours)"] = json::Number(timestamp);
    // Only outcomes 3 to 8 report a failed test, so only they show the address. For the others the
    // field is replaced by "-" whatever the entry holds.
    if (high >= 3 && high <= 8) {
        std::snprintf(text, sizeof text, "%u", lbafirstfailure);
        object["LBAofFirstError"] = json::String(text);
    } else {
        object["LBAofFirstError"] = json::String("-");
    }
}

void ataPrintSmartSelectiveSelfTestEntries(const SmartValues& v, const U8* selectiveLog, json::Object& object, int i)
{
    // The spans start after the 2-byte revision, and each takes 16 bytes: the first LBA, then the
    // last. Span 1 begins at byte 18. The index is not checked here, so the caller must keep it
    // within 0-4.
    const U8* span = selectiveLog + 2 + 16 * i;
    object["SPAN"] = json::Number(i + 1);
    object["MIN_LBA"] = json::RealNumber(wire::loadLe64(span), json::NoDecimal);
    object["MAX_LBA"] = json::RealNumber(wire::loadLe64(span + 8), json::NoDecimal);
    // The log counts the span under test from 1, hence the comparison with i + 1. A value of 0
    // matches none, and each span then reads "Not_testing".
    const U16 currentSpan = wire::loadLe16(selectiveLog + 500);
    if (i + 1 == currentSpan) {
        // The log names the active span, but its state comes from the SMART data. The two sectors
        // should therefore be read close together.
        const char* st = QV_LOOKUP(kSpanStatus, v.self_test_exec_status >> 4);
        object["CURRENT_TEST_STATUS"] = json::String(st ? st : "Unknown_status ");
    } else {
        object["CURRENT_TEST_STATUS"] = json::String("Not_testing");
    }
}

void selfTestVisitOrder(U8 mostRecent, int order[21])
{
    // The index counts from 1, so the newest entry is at index - 1 and the walk goes backwards
    // around the ring. Index 3 gives 2, 1, 0, 20, 19 and so on, ending at 3, the oldest.
    for (int k = 0, i = 20; i >= 0; --i, ++k)
        order[k] = (mostRecent + i) % 21;
}

}  // namespace atasmart
