// CtrlDataManager "Properties" of "/cx show all": the controller's
// adjustable behaviour from the cached controller properties, one row per
// key in output order. A key is written only when the firmware supplied its
// field, bit or bit group (non-zero in the populated copy); its value comes
// from the current copy. "Name" is a named override (its gate is the first
// byte of the populated name).
#include <cstdio>
#include <cstring>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowRows.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

// Each row built in this file reads this record, for its value as well as its gate, so the offsets
// below are byte positions inside ZR8_CTRL_PROPERTIES.
constexpr ShowRecord P = ShowRecord::Properties;
constexpr ShowField kNoField = {0, 0, 0, 0};
// Rows find their data by byte position and not by member name, so these offsets must move with
// the record's layout. The two sets are four-byte flag words (bytes 12 to 15 and 16 to 19), the
// degraded-media field is a single byte shared by three keys, and the shutdown field is a two-byte
// bit set.
constexpr U16 kSet1 = 12, kSet2 = 16, kDegradedMedia = 92, kSpinDownAtShutdown = 142;
constexpr U16 kNameOffset = 94;
constexpr U8 kNameBytes = 32;

// A bit count of 0 stands for the whole field; a non-zero count selects that many bits starting at
// the given bit.
constexpr ShowField byteAt(U16 offset)
{
    return ShowField{offset, 1, 0, 0};
}
constexpr ShowField wordAt(U16 offset)
{
    return ShowField{offset, 2, 0, 0};
}
// Selects one bit of the first flag word. The value arrives as 0 or 1 whatever the bit's position,
// which lets an enumeration table match on it: bit 23 set is looked up as 1, not as 0x800000.
constexpr ShowField set1(U8 bit)
{
    return ShowField{kSet1, 4, bit, 1};
}
constexpr ShowField set2(U8 bit)
{
    return ShowField{kSet2, 4, bit, 1};
}
// A drive kind's bit of enableSpinDownConfiguredAtShutdown.
constexpr ShowField shutdownBit(U8 bit)
{
    return ShowField{kSpinDownAtShutdown, 2, bit, 1};
}

// The same field serves as gate and value: the populated copy decides whether the key appears, the
// current copy what it says. A rebuild rate of 0 is therefore still shown as 0 if its populated
// byte is non-zero, and the key is left out if that byte is 0. The empty gate field is not
// consulted under this gate.
constexpr ShowRow row(const char* key, ShowField f, ShowKind kind, ShowWord w = ShowWord::None)
{
    return ShowRow{key, w, P, f, kind, ShowGate::Populated, P, kNoField, nullptr, 0, nullptr};
}
constexpr ShowRow number(const char* key, ShowField f, ShowWord w = ShowWord::None)
{
    return row(key, f, ShowKind::Number, w);
}
// "No" means the firmware supplied the flag and it is clear; a flag that was not supplied gives no
// key at all.
constexpr ShowRow yesNo(const char* key, ShowField f, ShowWord w = ShowWord::None)
{
    return row(key, f, ShowKind::YesNo, w);
}
// The fields whose names begin with "disable".
constexpr ShowRow inverted(const char* key, ShowField f)
{
    // Swaps the texts so that the key can be worded positively: with bit 13 of the first set on,
    // "All Online Controller Reset" reads "No".
    return row(key, f, ShowKind::NoYes);
}
constexpr ShowRow onOff(const char* key, ShowField f)
{
    return row(key, f, ShowKind::OnOff);
}
// The entry count is deduced from the array, so it follows the table when entries are added, up to
// the 255 that a U8 holds. The row keeps only a pointer to the table, which must outlive it; the
// tables here have static storage. Without a fallback text, a value missing from the table leaves
// the key out.
template <size_t N>
constexpr ShowRow codes(const char* key, ShowField f, const ShowEnumText (&texts)[N], const char* other = nullptr)
{
    return ShowRow{key, ShowWord::None, P, f, ShowKind::Enum, ShowGate::Populated, P, kNoField, texts,
                   static_cast<U8>(N), other};
}
// For values that need more than a lookup. The engine passes the current value and the finished
// key, and the function itself must store the member, since the engine writes nothing for such a
// row.
constexpr ShowRow composed(const char* key, ShowField f, void (*compose)(U32, const std::string&, json::Object&))
{
    return ShowRow{key, ShowWord::None, P, f, ShowKind::Composed, ShowGate::Populated, P, kNoField, nullptr, 0,
                   nullptr, compose};
}

// Shows the raw code along with its meaning, so an unlisted code can still be read: 1 gives "1
// (128 MiB)" and 5 gives "5 (Unknown)".
void coercionMode(U32 v, const std::string& key, json::Object& obj)
{
    const char* size = v == 0 ? "32 MiB" : v == 1 ? "128 MiB" : v == 2 ? "1 GiB" : "Unknown";
    char text[32] = {};
    std::snprintf(text, sizeof text, "%u (%s)", static_cast<unsigned>(v), size);
    obj[key] = json::String(text);
}

// 0xFFFF names no device: the text "None"; any other id is a number.
void firstDevicePersistentId(U32 v, const std::string& key, json::Object& obj)
{
    // The row reads a two-byte field, so 0xFFFF is its highest possible value. An id of 0 is an
    // ordinary id here and is written as the number 0.
    if (v == 0xFFFF)
        obj[key] = json::String("None");
    else
        obj[key] = json::Number(static_cast<int64_t>(v));
}

// Serves both the i2c and the pcie row; only the key differs. The ends of the byte's range are
// special and the values between are seconds, so 30 gives "EID retention upon a MPI soft reset for
// 30 seconds". The longest result, with a three-digit count, fits the 64-byte buffer.
void eidRetention(U32 v, const std::string& key, json::Object& obj)
{
    char text[64] = {};
    if (v == 0)
        std::snprintf(text, sizeof text, "No EID Retention across MPI soft reset");
    else if (v == 255)
        std::snprintf(text, sizeof text, "Always retain EID across MPI soft reset");
    else
        std::snprintf(text, sizeof text, "EID retention upon a MPI soft reset for %u seconds", static_cast<unsigned>(v));
    obj[key] = json::String(text);
}

// The JBOD word sits inside the text; only the "prior to" text ends with a
// full stop.
void deviceReportingOrder(U32 v, const std::string& key, json::Object& obj)
{
    // A throwaway row that exists only to get the current JBOD word out of the key formatter. The
    // formatter looks at the key and the word alone, so the kind, gate and fields here have no
    // effect.
    const ShowRow word = {"%s", ShowWord::Jbod, P, kNoField, ShowKind::YesNo, ShowGate::Always, P, kNoField,
                          nullptr, 0, nullptr};
    const std::string jbod = showRowKey(word);
    obj[key] = json::String(v ? "Logical drives are reported prior to " + jbod + " devices."
                              : "Logical drives are reported after " + jbod + " devices");
}

// The row that uses this table reads a single bit, so two entries cover every value and no
// fallback is needed.
const ShowEnumText kSesVpdAssociation[] = {{0, "TargetPort"}, {1, "LUN"}};
const ShowEnumText kBaseEnclLevel[] = {{0, "Enclosure level enumeration start with Zero"},
                                       {1, "Enclosure level enumeration start with One"}};
// Read from two bits, so the four entries are exhaustive. Widening the field in the row would need
// more entries or a fallback, or the key would vanish for the new values.
const ShowEnumText kDetectionType[] = {{0, "Disabled"},
                                       {1, "Enabled, High latency is OK"},
                                       {2, "Enabled, High latency is Not OK"},
                                       {3, "Enabled, Use NVDATA value"}};
const ShowEnumText kCorrectiveAction[] = {{0, "Only Log Events"}, {1, "Take Corrective Action"}};
const ShowEnumText kErrorThreshold[] = {
    {0, "Every 8 Hours"}, {1, "Every 1 Hours"}, {2, "Every 15 minutes"}, {3, "Every 5 minutes"}};
// Read from a whole byte, so codes from 2 upward are possible; the row's fallback turns them into
// "Unknown".
const ShowEnumText kBootMode[] = {{0, "COE"}, {1, "SMOE"}};
// The record's codes: 1 none, 2 AES-XTS-256 (the codes the NV-cache rekey
// sets and compares).
const ShowEnumText kCacheOffloadEncryption[] = {{2, "256-bit"}};
// There is no entry for 0, so a field that was supplied but currently holds 0 shows as "-" through
// the row's fallback.
const ShowEnumText kRebuildOperatingMode[] = {{1, "Rebuild"}, {2, "Host I/O"}};
// Here 0 has its own text, and the fallback "-" is reached only from 4 upward.
const ShowEnumText kPcieRefClk[] = {
    {0, "Default (No Override)"}, {1, "Enable"}, {2, "Disable"}, {3, "Enabled upon Backplane Failure"}};
const ShowEnumText kPciePerst[] = {
    {0, "Default (No Override)"}, {1, "Deasserted"}, {2, "Asserted"}, {3, "Deasserted upon Backplane Failure."}};

// Keys 1 to 24: rates, coercion, rebuild, copyback, patrol read, resets.
const ShowRow kRatesAndPolicies[] = {
    number("Rebuild Rate(%)", byteAt(28)),
    number("Patrol Read Rate(%)", byteAt(29)),
    number("BGI Rate(%)", byteAt(30)),
    number("Consistency Check Rate(%)", byteAt(31)),
    number("OCE Rate(%)", byteAt(32)),
    composed("Drive Coercion Mode", byteAt(33), &coercionMode),
    yesNo("Auto Rebuild", set1(0)),
    yesNo("Energy Pack Warning", set1(1)),
    // Third among the flags although it is bit 30.
    yesNo("Data Loss Warning", set1(30)),
    number("Ecc Bucket Size(Entries)", byteAt(36)),
    number("ECC Bucket Leak Rate(minute(s))", wordAt(34)),
    yesNo("Expose Enclosure Devices", set1(2)),
    yesNo("Maintain Drive Fail History", set1(3)),
    yesNo("Maintain Drive Fail History - %s", set1(4), ShowWord::Jbod),
    inverted("All Online Controller Reset", set1(13)),
    inverted("Auto Online Controller Reset", set1(12)),
    yesNo("Abort CC on Error", set1(5)),
    yesNo("Replace Drive", set1(6)),
    yesNo("HDD SMARTer Enabled", set1(7)),
    yesNo("SSD SMARTer Enabled", set1(8)),
    yesNo("PR Correct UnConfigured Areas", set1(9)),
    yesNo("Support SSD Patrol Read", set1(10)),
    yesNo("SpinDown Unconfigured Drive", set1(11)),
    yesNo("Boot With Preserved Cache", set1(14)),
};
// Catches a row that was added or dropped, but not two that were swapped; the order of the rows is
// the order of the output.
static_assert(sizeof kRatesAndPolicies / sizeof kRatesAndPolicies[0] == 24, "keys 1 to 24");

// Keys 25 to 43: spares, enclosures, polling, spin-up, degraded media, boot.
const ShowRow kSparesAndMedia[] = {
    yesNo("SpinDown %s", set1(15), ShowWord::HotSpare),
    yesNo("Emergency GHS", set1(17)),
    yesNo("Emergency UG", set1(18)),
    yesNo("Emergency SMARTer", set1(19)),
    yesNo("Fail On SMARTer", set1(20)),
    yesNo("LED management for %s", set1(22), ShowWord::Jbod),
    codes("SES VPD Association", set1(23), kSesVpdAssociation),
    codes("Base Enclosure Level", set1(24), kBaseEnclLevel),
    number("SMART/Temperature PollInterval-For External %ss only(second(s))", wordAt(24), ShowWord::Pd),
    number("SMART/Temperature PollInterval-For Internal %ss only(second(s))", wordAt(26), ShowWord::Pd),
    number("SpinDown Time(minute(s))", wordAt(38)),
    number("Spinup Drive Count", byteAt(40)),
    number("Spinup Delay(second(s))", byteAt(41)),
    number("Spinup Encl Drive Count", byteAt(42)),
    number("Spinup Enclosure Delay(second(s))", byteAt(43)),
    // The one byte pdDegradedMedia, each key gated by its own bits.
    codes("Drive Detection Type", ShowField{kDegradedMedia, 1, 0, 2}, kDetectionType),
    codes("Drive Corrective Action", ShowField{kDegradedMedia, 1, 2, 1}, kCorrectiveAction),
    codes("Drive Error Threshold", ShowField{kDegradedMedia, 1, 4, 2}, kErrorThreshold),
    codes("Boot Mode", byteAt(93), kBootMode, "Unknown"),
};
// 24 rows before and 19 here make 43, which leaves 44 for the name.
static_assert(sizeof kSparesAndMedia / sizeof kSparesAndMedia[0] == 19, "keys 25 to 43");

// Keys 45 to 72 ("Name", key 44, is written before them).
const ShowRow kSecurityAndShutdown[] = {
    codes("Cache Offload Encryption Type", byteAt(126), kCacheOffloadEncryption, "None"),
    yesNo("SmartPoll - RAID %ss", set1(25), ShowWord::Pd),
    yesNo("SmartPoll - %s %ss", set1(26), ShowWord::JbodPd),
    yesNo("%s Temperature Poll", set1(27), ShowWord::Pd),
    yesNo("%s Temperature Poll - RAID", set2(3), ShowWord::Pd),
    yesNo("%s Temperature Poll - %s", set2(4), ShowWord::PdJbod),
    yesNo("Security on %s", set1(28), ShowWord::Jbod),
    yesNo("Host Managed Security on %s", set1(29), ShowWord::Jbod),
    yesNo("ATA Security Commands on %s", set2(1), ShowWord::Jbod),
    composed("Device Reporting Order", set2(0), &deviceReportingOrder),
    composed("First Reporting Device Persistent Id", wordAt(128), &firstDevicePersistentId),
    codes("Rebuild Operating Mode Priority", byteAt(37), kRebuildOperatingMode, "-"),
    codes("PCIe Reference Clock", byteAt(130), kPcieRefClk, "-"),
    codes("PERST", byteAt(131), kPciePerst, "-"),
    // HDD before SSD for each attachment; the key order is not the bit order.
    onOff("Spindown direct attached SAS HDD at shutdown", shutdownBit(6)),
    onOff("Spindown expander attached SAS HDD at shutdown", shutdownBit(7)),
    onOff("Spindown direct attached SAS SSD at shutdown", shutdownBit(0)),
    onOff("Spindown expander attached SAS SSD at shutdown", shutdownBit(1)),
    onOff("Spindown direct attached SATA HDD at shutdown", shutdownBit(8)),
    onOff("Spindown expander attached SATA HDD at shutdown", shutdownBit(9)),
    onOff("Spindown direct attached SATA SSD at shutdown", shutdownBit(2)),
    onOff("Spindown expander attached SATA SSD at shutdown", shutdownBit(3)),
    onOff("Spindown direct attached NVME SSD at shutdown", shutdownBit(4)),
    onOff("Spindown Switch attached NVME SSD at shutdown", shutdownBit(5)),
    composed("EID retention with i2c transport", byteAt(134), &eidRetention),
    composed("EID retention with pcie transport", byteAt(135), &eidRetention),
    yesNo("Security on Unconfigured %s", set2(2), ShowWord::Jbod),
    yesNo("Capture start-of-day PL logs", set2(5)),
};
static_assert(sizeof kSecurityAndShutdown / sizeof kSecurityAndShutdown[0] == 28, "keys 45 to 72");

// The answer of the row writer is ignored on purpose of the gates: a row that is not written is a
// normal result, and the walk goes on with the next one.
template <size_t N>
void writeRows(const CtrlDataManager& dm, const ShowRow (&rows)[N], json::Object& obj)
{
    for (const ShowRow& r : rows)
        writeShowRow(dm, r, obj);
}

// Key 44: written when the first byte of the populated name is set; the
// current name up to its first zero byte (at most 32 bytes), every byte
// outside printable ASCII as a blank.
void writeName(const ZR8_CTRL_PROPERTIES& cur, const ZR8_CTRL_PROPERTIES& pop, json::Object& obj)
{
    // Only the populated copy is tested, so a name the firmware reported but that is now blank
    // still gets its key.
    const U8* popName = reinterpret_cast<const U8*>(&pop) + kNameOffset;
    if (popName[0] == 0)
        return;
    // One byte more than the field, all zero, so that a name using all 32 bytes still ends in a
    // zero byte.
    char name[kNameBytes + 1] = {};
    handleUT8CharArray(reinterpret_cast<const char*>(&cur) + kNameOffset, kNameBytes, name, 0);
    obj["Name"] = json::String(name);
}

} // namespace

// Loads the cached records, then fills the section from three tables with the name between the
// second and the third. On a failed load the status is returned before the section is touched.
int CtrlDataManager::getShowProperties(json::Object& section)
{
    DEBUG_LOG(3, "CtrlDataManager::getShowProperties Entering\n");
    // The properties are requested only after the controller information has loaded, so the first
    // failure is the one returned.
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getZrCtrlProp();
    // The pointers are tested apart from the status because the name writer below dereferences
    // both copies. If the loads answer 0 but a copy is absent, the return value is 0 and the
    // section stays as it was.
    if (status != 0 || !m_zrCtrlProperties_ || !m_zrPopualtedCtrlProperties_) {
        DEBUG_LOG(3, "CtrlDataManager::getShowProperties Exit retCode:0x%X", static_cast<U32>(status));
        return status;
    }
    // These four calls fix the key order: 1 to 24, 25 to 43, the name as 44, then 45 to 72. Moving
    // one moves its keys in the output.
    writeRows(*this, kRatesAndPolicies, section);
    writeRows(*this, kSparesAndMedia, section);
    writeName(*m_zrCtrlProperties_, *m_zrPopualtedCtrlProperties_, section);
    writeRows(*this, kSecurityAndShutdown, section);
    DEBUG_LOG(3, "CtrlDataManager::getShowProperties Exit\n");
    return 0;
}

// Both members are written in every case; a null argument becomes an empty text. The buffers are
// only read and remain the caller's to release.
void CtrlDataManager::formatPolicyObject(char* policy, char* current, json::Object& out)
{
    out["Policy"] = json::String(policy ? policy : "");
    out["Current"] = json::String(current ? current : "");
}
