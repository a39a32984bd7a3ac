// Rows of the comparison with the factory defaults.
#include "libmods/DataManager/Controller/CtrlCompareRows.h"

namespace cmp {

namespace {

// Lists, as constant tables, where each compared property lies in its record and how its value
// becomes text. The helpers num, flag and choice build the common kinds of Row; rows that need
// more, such as a special value or a separate bit group to show, are written out in full. Rows
// point to the text arrays defined first, and the value taken from the record is the index into
// them. The order of rows is their numbering, and static_asserts guard the counts.
constexpr U16 kSet1 = 12;  // first on/off word
constexpr U16 kSet2 = 16;  // second on/off word

// Indexed by the bit itself, so the text for a clear bit comes first. flag() uses this pair unless
// a row passes its own.
const char* const kNoYes[] = {"No", "Yes"};
const char* const kYesNo[] = {"Yes", "No"};  // inverted flags: set means "No"

// Compares the whole field: two bytes give shift 0 and width 16. Without texts the value is shown
// as a decimal number.
constexpr Row num(const char* label, Words w, U16 offset, U8 bytes)
{
    return Row{label, w, offset, bytes, 0, static_cast<U8>(8 * bytes), Kind::Number, 0, 0, nullptr, 0, nullptr,
               false, 0, nullptr, nullptr};
}

// Reads the four bytes of the word but compares a single bit. Bit 11 of the word at 12, for
// example, lies in byte 13, as the word is little-endian.
constexpr Row flag(const char* label, Words w, U16 word, U8 bit, const char* const* texts = kNoYes,
                   const char* const* defaultTexts = nullptr)
{
    return Row{label, w, word, 4, bit, 1, Kind::Flag, 0, 0, texts, 2, nullptr, false, 0, nullptr, defaultTexts};
}

// Values below count pick a text and others show `other`, or the decimal number if that is null.
// Labels given here cannot hold a %s, since the words are fixed to None.
constexpr Row choice(const char* label, U16 offset, U8 bytes, U8 shift, U8 width, const char* const* texts, U8 count,
                     const char* other, const char* const* defaultTexts = nullptr)
{
    return Row{label, Words::None, offset, bytes, shift, width, Kind::Choice, 0, 0, texts, count, other, false, 0,
               nullptr, defaultTexts};
}

// Code 2 shows "1 GiB"; codes from 3 up show an empty text, the row's fallback.
const char* const kCoercion[] = {"32 MiB", "128 MiB", "1 GiB"};
const char* const kSesVpd[] = {"TargetPort", "LUN"};
const char* const kEnclLevel[] = {"Enclosure level enumeration start with Zero",
                                  "Enclosure level enumeration start with One"};
// Differs from kEnclLevel in wording only, so equal settings print different texts in the two
// columns; equality has to be judged on the values.
const char* const kEnclLevelDefault[] = {"Enclosure level enumeration starts with Zero",
                                         "Enclosure level enumeration starts with One"};
const char* const kBootMode[] = {"COE", "SMOE"};
// The record's codes: 2 is the 256-bit encryption (1 is not a code of it).
const char* const kOffloadEncryption[] = {"None", "None", "256-bit"};
// The %s is in the value's text here, not in the label, so it needs a word although the row's own
// words are None.
const char* const kReportingOrder[] = {"Logical drives are reported after %s devices",
                                       "Logical drives are reported prior to %s devices."};
const char* const kRebuildMode[] = {"-", "Rebuild", "Host I/O"};
const char* const kRefClk[] = {"Default (No Override)", "Enable", "Disable", "Enabled upon Backplane Failure"};
// Only the text of code 0 differs from kRefClk; keep both arrays the same length, since one count
// serves both.
const char* const kRefClkDefault[] = {"Default", "Enable", "Disable", "Enabled upon Backplane Failure"};
const char* const kPerst[] = {"Default (No Override)", "Deasserted", "Asserted", "Deasserted upon Backplane Failure."};

// The field is two bits wide, so these four texts cover each possible value.
const char* const kDetection[] = {"Disabled", "Enabled, High latency is OK", "Enabled, High latency is Not OK",
                                  "Enabled, Use NVDATA value"};
const char* const kCorrective[] = {"Only Log Events", "Take Corrective Action"};
const char* const kThreshold[] = {"Every 8 Hours", "Every 1 Hours", "Every 15 minutes", "Every 5 minutes"};

// Code 1 is "Enabled"; codes from 2 up are shown as "Disabled" through the row's fallback.
const char* const kDiskCache[] = {"Default", "Enabled"};
const char* const kWriteCache[] = {"WriteThrough", "WriteBack"};
const char* const kReadCache[] = {"No Read Ahead", "Read Ahead"};
const char* const kBypassMode[] = {"Cachebypass Not Performed For Any IOs", "Cachebypass Based on Cachebypass size",
                                   "Cachebypass All Write IOs"};

} // namespace

// The header's extern declaration gives this const array external linkage, so the include is
// needed for other files to link to it. In the persistent id row, 0xFFFF shows "None" and other
// values show as decimal.
const Row kControllerRows[] = {
    num("SmartPollInterval-For External %ss only(second(s))", Words::Pd, 24, 2),
    num("SmartPollInterval-For Internal %ss only(second(s))", Words::Pd, 26, 2),
    num("Rebuild Rate(%)", Words::None, 28, 1),
    num("Patrol Read Rate(%)", Words::None, 29, 1),
    num("BGI Rate(%)", Words::None, 30, 1),
    num("Consistency Check Rate(%)", Words::None, 31, 1),
    num("OCE Rate(%)", Words::None, 32, 1),
    choice("Drive Coercion Mode", 33, 1, 0, 8, kCoercion, 3, ""),
    num("ECC Bucket Size(Entries)", Words::None, 36, 1),
    num("ECC Bucket Leak Rate (minute(s))", Words::None, 34, 2),
    num("SpinDown Time (minute(s))", Words::None, 38, 2),
    num("Spinup Drive Count", Words::None, 40, 1),
    num("Spinup Delay", Words::None, 41, 1),
    num("Spinup Encl Drive Count", Words::None, 42, 1),
    num("Spinup Encl Delay", Words::None, 43, 1),
    flag("Auto Rebuild", Words::None, kSet1, 0),
    flag("Energy Pack Warning", Words::None, kSet1, 1),
    flag("Data Loss Warning", Words::None, kSet1, 30),
    flag("Expose Enclosure Devices", Words::None, kSet1, 2),
    flag("Maintain Drive Fail History", Words::None, kSet1, 3),
    flag("Maintain Drive Fail History-%s", Words::Jbod, kSet1, 4),
    flag("Abort CC On Error", Words::None, kSet1, 5),
    flag("All Online Controller Reset", Words::None, kSet1, 13, kYesNo),
    flag("Auto Online Controller Reset", Words::None, kSet1, 12, kYesNo),
    flag("Replace Drive", Words::None, kSet1, 6),
    flag("HDD SMARTer Enabled", Words::None, kSet1, 7),
    flag("SSD SMARTer Enabled", Words::None, kSet1, 8),
    flag("Patrol Read Correct UnConfigured Areas", Words::None, kSet1, 9),
    flag("Support SSD Patrol Read", Words::None, kSet1, 10),
    flag("SpinDown Unconfigured Drive", Words::None, kSet1, 11),
    flag("SpinDown %s", Words::HotSpare, kSet1, 15),
    flag("Boot With Preserved Cache", Words::None, kSet1, 14),
    flag("Emergency UG", Words::None, kSet1, 18),
    flag("Emergency GHS", Words::None, kSet1, 17),
    flag("Emergency SMARTer", Words::None, kSet1, 19),
    flag("Fail On Smart Error-RAID %ss", Words::Pd, kSet1, 20),
    flag("Fail On Smart Error-%s %ss", Words::JbodPd, kSet1, 21),
    flag("%s SES Management", Words::Jbod, kSet1, 22),
    flag("SES VPD Association", Words::None, kSet1, 23, kSesVpd),
    flag("SmartPoll-RAID %ss", Words::Pd, kSet1, 25),
    flag("SmartPoll-%s %ss", Words::JbodPd, kSet1, 26),
    flag("%s Temperature Poll", Words::Pd, kSet1, 27),
    flag("%s Temperature Poll - RAID", Words::Pd, kSet2, 3),
    flag("%s Temperature Poll - %s", Words::PdJbod, kSet2, 4),
    flag("FW Security on %s", Words::Jbod, kSet1, 28),
    flag("Lockmere On Unconfigured %s", Words::Jbod, kSet2, 2),
    flag("Host Managed Security on %s", Words::Jbod, kSet1, 29),
    flag("Base Enclosure Level", Words::None, kSet1, 24, kEnclLevel, kEnclLevelDefault),
    flag("Drive WCE For Rebuild", Words::None, kSet1, 16),
    flag("Capture start-of-day PL logs", Words::None, kSet2, 5),
    Row{"Name", Words::None, 94, 1, 0, 8, Kind::Name, 0, 0, nullptr, 0, nullptr, false, 0, nullptr, nullptr},
    choice("Boot Mode", 93, 1, 0, 8, kBootMode, 2, "Unknown"),
    choice("Cache Offload Encryption Type", 126, 1, 0, 8, kOffloadEncryption, 3, "None"),
    flag("Device Reporting Order", Words::None, kSet2, 0, kReportingOrder),
    Row{"First Reporting Device Persistent Id", Words::None, 128, 2, 0, 16, Kind::Choice, 0, 0, nullptr, 0, nullptr,
        true, 0xFFFF, "None", nullptr},
    choice("Rebuild Operating Mode Priority", 37, 1, 0, 8, kRebuildMode, 3, "-"),
    choice("PCIe Reference Clock", 130, 1, 0, 8, kRefClk, 4, "-", kRefClkDefault),
    choice("PERST", 131, 1, 0, 8, kPerst, 4, "-"),
};
// Counted here because the header declares the array without a size, so sizeof would not work
// there.
const size_t kControllerRowCount = sizeof(kControllerRows) / sizeof(kControllerRows[0]);
// The next table continues at 59, so adding a row here shifts its numbers too.
static_assert(sizeof(kControllerRows) / sizeof(kControllerRows[0]) == 58, "controller property rows 1 to 58");

// Three settings share byte 92: bits 0-1, bit 2 and bits 4-5. A value of 0x26 gives detection 2,
// corrective action 1 and threshold 2, which is "Every 15 minutes".
const Row kDriveFailureRows[] = {
    choice("Drive Detection Type", 92, 1, 0, 2, kDetection, 4, ""),
    Row{"Drive Corrective Action", Words::None, 92, 1, 2, 1, Kind::Flag, 0, 0, kCorrective, 2, nullptr, false, 0,
        nullptr, nullptr},
    choice("Drive Error Threshold", 92, 1, 4, 2, kThreshold, 4, ""),
};
const size_t kDriveFailureRowCount = sizeof(kDriveFailureRows) / sizeof(kDriveFailureRows[0]);
static_assert(sizeof(kDriveFailureRows) / sizeof(kDriveFailureRows[0]) == 3, "drive failure rows 59 to 61");

// With a current policy byte of 0x05 and a default of 0x01, the write row differs although both
// columns show "WriteBack", because the read-ahead bit is compared as well.
const Row kPolicyRows[] = {
    Row{"Strip Size", Words::None, 0, 1, 0, 8, Kind::Strip, 0, 0, nullptr, 0, nullptr, false, 0, nullptr, nullptr},
    choice("Drive Write Cache Policy", 1, 1, 0, 8, kDiskCache, 2, "Disabled"),
    // Rows c and d compare the whole cache-policy byte and show one bit each.
    Row{"Write Cache Policy", Words::None, 2, 1, 0, 8, Kind::Choice, 0, 1, kWriteCache, 2, nullptr, false, 0, nullptr,
        nullptr},
    Row{"Read Cache Policy", Words::None, 2, 1, 0, 8, Kind::Choice, 2, 1, kReadCache, 2, nullptr, false, 0, nullptr,
        nullptr},
    choice("Cache Bypass IOSize", 3, 1, 0, 8, nullptr, 0, nullptr),
    choice("Cache Bypass Mode", 4, 1, 0, 8, kBypassMode, 3, "None"),
};
const size_t kPolicyRowCount = sizeof(kPolicyRows) / sizeof(kPolicyRows[0]);
// Checks the count but not the order; the drive write cache row must stay second, because
// kPolicyDiskCacheRow is 1.
static_assert(sizeof(kPolicyRows) / sizeof(kPolicyRows[0]) == 6, "policy rows a to f");

} // namespace cmp
