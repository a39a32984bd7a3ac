// CtrlDataManager "Supported Controller operations", "Supported PD
// operations" and "Supported VD operations" of "/cx show all": the
// capability bits of the static information as row tables, in output
// order. A bit the firmware did not supply never reads "Yes". The link-speed
// rows 54 and 57 of the controller table and the capacity-expansion row of
// the virtual-drive table are named overrides.
#include <cstdio>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowRows.h"

namespace {

// Turns capability bits of the controller's static information into "Yes", "No" or descriptive
// texts in three JSON sections. Each table row pairs a key with a bit field and a rule for when it
// is written, and writeRows hands the rows one by one to writeShowRow. Rows whose rule needs a
// second field or special wording are functions, called between the tables so that they land in
// their place in the output. The public methods load the controller records first and write
// nothing if that fails.
constexpr ShowRecord S = ShowRecord::StaticInfo;
// Fills the second field slot of a row, since the rows built here test a single field.
constexpr ShowField kNoField = {0, 0, 0, 0};

// Bits [bit, bit + bits) of the 32-bit word at `word`.
constexpr ShowField bits(U16 word, U8 bit, U8 count = 1)
{
    // `word` is a byte offset and 4 the word size in bytes. bits(128, 24, 2) reads bits 24 and 25
    // of the word at byte 128, giving a code from 0 to 3.
    return ShowField{word, 4, bit, count};
}

// Always written: "Yes" when set in both copies.
constexpr ShowRow both(const char* key, ShowField f, ShowWord w = ShowWord::None)
{
    // With the Always gate a bit that was not supplied still gives a row, reading "No". A key
    // containing %s needs `w` to name the object word that goes there.
    return ShowRow{key, w, S, f, ShowKind::Both, ShowGate::Always, S, kNoField, nullptr, 0, nullptr};
}
// Written when supplied: "Yes" or "No" by the value.
constexpr ShowRow populated(const char* key, ShowField f)
{
    // Unlike both(), a bit that was not supplied leaves the row out, so "No" here means the
    // firmware really reported it as off.
    return ShowRow{key, ShowWord::None, S, f, ShowKind::YesNo, ShowGate::Populated, S, kNoField, nullptr, 0, nullptr};
}
// Written, "Yes", only when set in both copies.
constexpr ShowRow yesOnly(const char* key, ShowField f)
{
    // The gate lets the row through only with the bit set in both copies, so the YesNo kind can
    // never come out as "No".
    return ShowRow{key, ShowWord::None, S, f, ShowKind::YesNo, ShowGate::BothSet, S, kNoField, nullptr, 0, nullptr};
}
// Written when supplied and the value has a text.
template <size_t N>
constexpr ShowRow codes(const char* key, ShowField f, const ShowEnumText (&texts)[N])
{
    // N comes from the array, so a text added to a table is counted without further change. The
    // count is kept in a U8, which limits a table to 255 texts. The row refers to the table
    // instead of holding the texts, so the table must outlive it.
    return ShowRow{key, ShowWord::None, S, f, ShowKind::Enum, ShowGate::Populated, S, kNoField, texts,
                   static_cast<U8>(N), nullptr};
}

// Shared by the LKM and EKM rows. Both read two-bit fields and all four codes have a text, so a
// supplied field always gives a row.
const ShowEnumText kKeyManagement[] = {
    {0, "No"},
    {1, "Yes, Supported only using in-band command"},
    {2, "Yes, Supported only using out-of-band command"},
    {3, "Yes, Supported using both in-band and out-of-band command"},
};
// Value 3 has no text: the row is left out.
const ShowEnumText kSasLinkSpeedSet[] = {
    {0, "No"},
    {1, "Yes, Supports only max link speed limit control of a SAS Phy"},
    {2, "Yes, Supports both max and min link speed limit control of a SAS phy"},
};
// Read through a two-bit field as well, so a code of 3 finds no text and its row is left out.
const ShowEnumText kManualPowerState[] = {
    {0, "No"},
    {1, "Yes, Supports only Spin-Up"},
    {2, "Yes, Supports Spin-Up and Spin-Down"},
};

// Byte offsets of three adjacent 32-bit words in the static information. They are plain numbers,
// so they must be kept in step with the layout of that record.
constexpr U16 kOps0 = 124, kOps1 = 128, kOps2 = 132;
// These fields have names because the override functions read them; the two set fields also serve
// table rows, and both uses must see the same bits. A word of 0x21000000 at kOps1 has bits 24 and
// 29 set: the SAS set field is 1 and the SAS mix bit is 1.
constexpr ShowField kSasLinkSpeedSetField = bits(kOps1, 24, 2);
constexpr ShowField kSasLinkSpeedMix = bits(kOps1, 29);
constexpr ShowField kPcieLinkSpeedSet = bits(kOps1, 27);
constexpr ShowField kPcieLinkSpeedMix = bits(kOps1, 30);

// Rows 1 to 53 of the controller table (row 54 follows as an override).
const ShowRow kAdapterRowsA[] = {
    both("Support Enclosure Affinity", bits(kOps0, 0)),
    both("Support Foreign Config Import", bits(kOps0, 1)),
    both("Support Foreign Config Clear", bits(kOps0, 2)),
    both("Support Self Diagnostic Check", bits(kOps0, 3)),
    both("Support Diag Retention Test", bits(kOps0, 4)),
    both("Support Cache Offload Info", bits(kOps0, 5)),
    both("FW and Event Time in GMT", bits(120, 0)),
    both("Support Abort CC on Error", bits(kOps0, 6)),
    both("Support Multipath", bits(kOps0, 7)),
    both("Support Security", bits(kOps0, 8)),
    both("Support Security Suggest", bits(kOps0, 9)),
    both("Support Portable Security Key", bits(kOps0, 11)),
    both("Support Security Key Per %s", bits(kOps0, 10), ShowWord::Pd),
    both("Support Persistent Id Reuse", bits(kOps0, 12)),
    codes("Support LKM", bits(kOps0, 14, 2), kKeyManagement),
    codes("Support EKM", bits(kOps0, 16, 2), kKeyManagement),
    both("Support LKM to EKM", bits(kOps0, 18)),
    both("Support EKM to LKM", bits(kOps0, 19)),
    both("Support Ldbbm", bits(kOps0, 22)),
    both("Support Shield State", bits(kOps0, 23)),
    both("Support SSD Ld Disk Cache Change", bits(kOps0, 24)),
    both("Support Operation Suspend Resume", bits(kOps0, 25)),
    both("Support Emergency Spares", bits(kOps0, 26)),
    both("Support Device Mgmt PEL", bits(kOps0, 27)),
    both("Support CC Schedule", bits(kOps0, 29)),
    both("Support PatrolRead", bits(kOps0, 30)),
    both("Support SSD PatrolRead", bits(kOps0, 31)),
    both("Support Resize Array", bits(kOps1, 0)),
    both("Support Drive Performance Monitoring", bits(kOps2, 9)),
    both("Support Emulated Drives", bits(kOps1, 1)),
    both("Support Limited Dedicated HotSpares", bits(kOps1, 2)),
    both("Support Factory Defaults set", bits(kOps1, 3)),
    both("Support Personality", bits(kOps1, 4)),
    both("Support NVCache Info Get", bits(kOps1, 5)),
    both("Support NVCache Erase", bits(kOps1, 6)),
    both("Support Cache Offload Encryption", bits(kOps1, 7)),
    both("Support CacheBypass Modes", bits(kOps1, 8)),
    both("Support Purge Cache During %s Delete", bits(kOps1, 9), ShowWord::Vd),
    both("Support BoardLogic Update", bits(kOps1, 10)),
    yesOnly("Support Dual FW Update", bits(kOps1, 14)),
    both("Support Host Info", bits(kOps1, 15)),
    both("Support Gildvane Health Info", bits(kOps1, 16)),
    both("Support PCIe Devices", bits(kOps1, 17)),
    both("Support Extended MPB VPD pages", bits(kOps1, 18)),
    both("Support Snapdump", bits(kOps1, 19)),
    both("Support Energy Pack", bits(kOps1, 21)),
    both("Support Energy Pack VPD", bits(kOps1, 22)),
    // The same bit as "Support Security Key Per %s".
    both("Support Multiple Security keys(One Per %s)", bits(kOps0, 10), ShowWord::Pd),
    both("Support Platform Security", bits(kOps0, 28)),
    both("Support SESCtrl In Multipath Config", bits(kOps1, 13)),
    both("Support R6 Individual %s Suspend/Resume", bits(kOps1, 12), ShowWord::Pd),
    both("Support SAS Config", bits(kOps1, 23)),
    codes("Support limiting of SAS Link speed", kSasLinkSpeedSetField, kSasLinkSpeedSet),
};
// The table is split where the row 54 function has to write. A row added or removed here moves
// every later row number, so the count and the numbered comments change together.
static_assert(sizeof kAdapterRowsA / sizeof kAdapterRowsA[0] == 53, "rows 1 to 53");

// Rows 55 and 56 (row 57 follows as an override).
const ShowRow kAdapterRowsB[] = {
    both("Support PCIe Config", bits(kOps1, 26)),
    both("Support limiting of PCIe Link Speed", kPcieLinkSpeedSet),
};

// Rows 58 to 79.
const ShowRow kAdapterRowsC[] = {
    both("Support PCIe Config Lane Mapping", bits(kOps1, 28)),
    both("Support Immediate Auto-configure", bits(kOps2, 0)),
    both("Support NVMe Recover", bits(kOps2, 1)),
    both("Support PCIe Clock mode", bits(kOps2, 3)),
    both("Support Enhanced Scheduling", bits(kOps1, 31)),
    both("Support Parallel Drive FW Download", bits(kOps2, 11)),
    both("Support Replicate IO", bits(kOps2, 12)),
    both("Support Drive Makers Authority", bits(kOps2, 13)),
    both("Support Drive FW download management", bits(kOps2, 14)),
    both("Support Escrow Clear", bits(kOps2, 19)),
    both("Support non-printable characters for keyid", ShowField{83, 1, 0, 1}),
    both("Support non-printable characters for securityKey", ShowField{83, 1, 1, 1}),
    both("Support non-printable characters for Passphrase", ShowField{83, 1, 2, 1}),
    both("Support Reprovision With PSID", bits(kOps0, 13)),
    both("Support SID Ownership", bits(kOps2, 20)),
    populated("Support Controller Function", bits(kOps2, 17)),
    populated("Support Function Profile management", bits(kOps2, 18)),
    populated("Support KEK and HMAC salt management", bits(kOps2, 16)),
    populated("Support Current Debug State settings", bits(kOps2, 15)),
    populated("Support Factory Repurpose", bits(kOps2, 22)),
    populated("Support Factory Defaults Reset Profile", bits(kOps2, 24)),
    populated("Support LD size assistance", bits(kOps2, 6)),
};
// Completes the controller numbering: 53 rows, one override, 2 rows, one override and these 22
// make 79.
static_assert(sizeof kAdapterRowsC / sizeof kAdapterRowsC[0] == 22, "rows 58 to 79");

// All drive rows read this one word. Their order is the output order, not the bit order: bit 14
// stands before bits 11 to 13.
constexpr U16 kPdOps = 152;
const ShowRow kPdRows[] = {
    both("Support Force Online", bits(kPdOps, 0)),
    both("Support Make Offline", bits(kPdOps, 1)),
    both("Support Make Failed", bits(kPdOps, 2)),
    both("Support SpinDown Unconfigured", bits(kPdOps, 3)),
    both("Support SpinDown %s", bits(kPdOps, 4), ShowWord::HotSpare),
    both("Support SpinDown Configured", bits(kPdOps, 5)),
    both("Support T10 Power State", bits(kPdOps, 6)),
    both("Support Temperature Monitoring", bits(kPdOps, 7)),
    both("Support WCE", bits(kPdOps, 8)),
    both("Support Degraded Media Detection", bits(kPdOps, 9)),
    both("Support %s Secure Erase", bits(kPdOps, 10), ShowWord::Pd),
    both("Support SSD Wear Gauge", bits(kPdOps, 14)),
    both("Support Mark Missing", bits(kPdOps, 11)),
    both("Support Replace Missing", bits(kPdOps, 12)),
    both("Support Prepare For Removal", bits(kPdOps, 13)),
    codes("Support Drive Power State Change", bits(kPdOps, 15, 2), kManualPowerState),
    both("Support NVMe Reconfigure", bits(kPdOps, 17)),
    both("Support Drive FIPS Compliance Descriptor", bits(kPdOps, 18)),
};
static_assert(sizeof kPdRows / sizeof kPdRows[0] == 18, "one row per drive operation");

// The virtual-drive rows and the expansion code share this word. Row order again differs from bit
// order, with bit 16 placed ahead of bit 7.
constexpr U16 kLdOps = 144;
// Two bits hold one code, so it must be compared as a number from 0 to 3 and not tested as
// separate flags.
constexpr ShowField kOce = bits(kLdOps, 4, 2);
// Rows 1 to 3 (row 4, the capacity expansion, follows as an override).
const ShowRow kVdRowsA[] = {
    both("Support Changing Read Policy", bits(kLdOps, 0)),
    both("Support Changing Write Policy", bits(kLdOps, 1)),
    both("Support Changing Disk Cache Policy", bits(kLdOps, 3)),
};
// Rows 5 to 15.
const ShowRow kVdRowsB[] = {
    both("Support LDBBM", bits(kLdOps, 6)),
    both("Support Secure Erase", bits(kLdOps, 16)),
    both("Support Unmap for single drive RAID 0 %ss", bits(kLdOps, 7), ShowWord::Vd),
    both("Support Unmap for RAID 0 %ss", bits(kLdOps, 8), ShowWord::Vd),
    both("Support Unmap for RAID 1/10 %ss", bits(kLdOps, 9), ShowWord::Vd),
    both("Support Unmap for RAID 5/50/6/60 %ss", bits(kLdOps, 10), ShowWord::Vd),
    both("Support Writesame Unmap for single drive RAID 0 %ss", bits(kLdOps, 11), ShowWord::Vd),
    both("Support Writesame Unmap for RAID 0 %ss", bits(kLdOps, 12), ShowWord::Vd),
    both("Support Writesame Unmap for RAID 1/10 %ss", bits(kLdOps, 13), ShowWord::Vd),
    both("Support Writesame Unmap for RAID 5/50/6/60 %ss", bits(kLdOps, 14), ShowWord::Vd),
    both("Support T10 Atomicity", bits(kLdOps, 15)),
};
// The 1 stands for the expansion row that writeOce adds between the tables: 3 + 1 + 11 = 15.
static_assert(sizeof kVdRowsA / sizeof kVdRowsA[0] + 1 + sizeof kVdRowsB / sizeof kVdRowsB[0] == 15,
              "one row per virtual-drive operation");

// Rows are written in array order, so moving an entry in a table moves it in the output. The array
// is taken by reference to keep its length, which the loop needs.
template <size_t N>
void writeRows(const CtrlDataManager& dm, const ShowRow (&rows)[N], json::Object& obj)
{
    for (const ShowRow& r : rows)
        writeShowRow(dm, r, obj);
}

// Reads the value copy, which holds what the firmware reported. Alone it cannot tell a reported 0
// from a field that was not supplied.
U32 value(const CtrlDataManager& dm, const ShowField& f)
{
    return showFieldValue(dm, S, f, false);
}
// Reads the same bits from the populated copy. Non-zero means supplied; for a two-bit field one
// set bit is enough.
U32 supplied(const CtrlDataManager& dm, const ShowField& f)
{
    return showFieldValue(dm, S, f, true);
}

// Row 54: written when the mix bit is supplied and the link-speed set field
// is non-zero in the value copy (its populated copy is not consulted).
void writeSasLinkSpeedMix(const CtrlDataManager& dm, json::Object& obj)
{
    // With the mix bit supplied but clear and a set field of 2, the row reads "No"; with a set
    // field of 0 there is no row at all.
    if (supplied(dm, kSasLinkSpeedMix) && value(dm, kSasLinkSpeedSetField))
        obj["Support limiting of SAS Link speed per Phy"] = json::String(value(dm, kSasLinkSpeedMix) ? "Yes" : "No");
}

// Row 57: written when the PCIe link-speed set bit is set in both copies.
void writePcieLinkSpeedMix(const CtrlDataManager& dm, json::Object& obj)
{
    if (value(dm, kPcieLinkSpeedSet) && supplied(dm, kPcieLinkSpeedSet)) {
        // A mix bit that was not supplied reads "No" here, whereas the SAS row above is left out
        // in that case.
        const bool mix = value(dm, kPcieLinkSpeedMix) && supplied(dm, kPcieLinkSpeedMix);
        obj["Support limiting of PCIe Link Speed per Link"] = json::String(mix ? "Yes" : "No");
    }
}

// Row 4 of the virtual-drive table: always written, the first case that
// applies winning; the empty text when none does.
void writeOce(const CtrlDataManager& dm, json::Object& obj)
{
    // Zero-filled so that the text is empty when no case below applies. The longest wording takes
    // 48 characters besides the object word, leaving room for a word of 21; snprintf cuts a longer
    // one.
    char text[70] = {};
    const U32 oce = value(dm, kOce);
    // The object word comes from the loaded resource strings, with "VD" standing in when there are
    // none.
    const char* word = gResStr ? gResStr->STR_VD_OBJ : "VD";
    // Codes 1 and 2 count only when supplied, but 0 reads "No" either way. A supplied 3, or a 1
    // that was not supplied, matches no case and leaves the text empty.
    if (supplied(dm, kOce) && oce == 1)
        std::snprintf(text, sizeof text, "Yes, with %s Expansion only", word);
    else if (supplied(dm, kOce) && oce == 2)
        std::snprintf(text, sizeof text, "Yes, with %s Expansion and addition of Drives only", word);
    else if (oce == 0)
        std::snprintf(text, sizeof text, "No");
    obj["Support Online Capacity Expansion"] = json::String(text);
}

} // namespace

// Both loads must succeed before the first row is written, so on failure the section stays as it
// was and the status goes back to the caller. A failed property read also stops the table,
// although its rows read only the static information.
int CtrlDataManager::getShowSupportedAdpOperations(json::Object& section)
{
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getZrCtrlProp();
    if (status != 0)
        return status;
    // The five calls must stay in this order: each override writes the row that belongs between
    // the tables around it, 54 after the first and 57 after the second.
    writeRows(*this, kAdapterRowsA, section);
    writeSasLinkSpeedMix(*this, section);
    writeRows(*this, kAdapterRowsB, section);
    writePcieLinkSpeedMix(*this, section);
    writeRows(*this, kAdapterRowsC, section);
    return 0;
}

// Needs only the controller information, not the properties. A failed load returns its status with
// the section untouched.
int CtrlDataManager::getShowSupportedPDOperations(json::Object& section)
{
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    writeRows(*this, kPdRows, section);
    return 0;
}

int CtrlDataManager::getShowSupportedVDOperations(json::Object& section)
{
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    writeRows(*this, kVdRowsA, section);
    // Has to run between the two tables to come out as row 4.
    writeOce(*this, section);
    writeRows(*this, kVdRowsB, section);
    return 0;
}
