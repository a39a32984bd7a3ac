// Naming of the field that the controller rejected as an invalid parameter:
// the command's opcode tells which record the mailbox or buffer holds, and
// the record's offset table gives the field's name.
#include <cstring>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelError/FirmwareFailuresParser.h"
#include "libmods/KelError/StatusTables.h"
#include "wire/Opcodes.h"
#include "wire/ByteOrder.h"

namespace {

Resource* words()
{
    return gResStr != nullptr ? gResStr : Resource::getInstance();
}

// `text` with its one "%s" replaced by `word`.
std::string withWord(const char* text, const char* word)
{
    std::string out(text);
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, word);
    return out;
}

std::string nameAt(const OFFSET_VARNAME_MAPS* table, U32 offset)
{
    const char* name = lookupVarName(table, offset);
    return name != nullptr ? std::string(name) : std::string();
}

// Nearest named offset at or below the reported position: a byte position is
// its own nearest offset; a bit position steps down from its byte until a
// named field is met.
void nearestOffset(const OFFSET_VARNAME_MAPS* table, const InvParamPos& pos, U32& nearest, U16& bitOffset)
{
    if (pos.unit == 0) {
        nearest = pos.offset;
        bitOffset = 0;
        return;
    }
    U32 v = pos.offset / 8;
    while (v > 0 && lookupVarName(table, v) == nullptr)
        --v;
    nearest = v;
    bitOffset = static_cast<U16>(pos.offset - 8 * v);
}

struct Ctx {
    InvParamPos pos;
    U32 nearest;
    U16 bit;

    void near(const OFFSET_VARNAME_MAPS* table) { nearestOffset(table, pos, nearest, bit); }
    std::string header(const OFFSET_VARNAME_MAPS* table)
    {
        U32 n;
        U16 b;
        nearestOffset(table, pos, n, b);
        return nameAt(table, n);
    }
    bool mbox(U32 k) const { return pos.inMbox && pos.index == k; }
    bool buffer(U32 n) const { return !pos.inMbox && pos.index == n; }
    U8 mboxByte(U32 i) const { return pos.frame->mbox.b[i]; }
    U16 mboxWord(U32 byteOffset) const
    {
        return wire::loadLe16(pos.frame->mbox.b + byteOffset);
    }
    // Length of buffer n, that is descriptor n + 1 of the packet.
    U32 bufferLength(U32 n) const
    {
        if (pos.packet == nullptr || n + 1 >= pos.packet->numDataBufElements)
            return 0;
        return zlPacketDataBuf(pos.packet, n + 1)->length;
    }
    // Field of an element of the array in buffer n (8-byte header, then
    // elements of `size` bytes).
    std::string elem(U32 size, const OFFSET_VARNAME_MAPS* table, U32 n, U32 extraCount = 0)
    {
        const U32 len = bufferLength(n);
        const U64 count = (len >= 8 ? (len - 8) / size : 0) + extraCount;
        // The first element j (from 1) with offset < j * size holds the field.
        const U64 j = static_cast<U64>(pos.offset) / size + 1;
        if (j > count)
            return std::string();
        return nameAt(table, static_cast<U32>(pos.offset - (j - 1) * size));
    }
};

struct BitName {
    U16 bit;
    const char* name;
};

template <size_t N>
void applyBits(const BitName (&bits)[N], U16 bit, std::string& name)
{
    for (const BitName& b : bits) {
        if (b.bit == bit) {
            name = b.name;
            return;
        }
    }
}

enum WordKind { kNoWord, kDriveWord, kDeviceWord };

struct FlagText {
    const char* text;
    WordKind word;
};

// Names of the controller property flags (the 32-bit word at offset 12), by bit.
const FlagText kCtrlFlagTexts[31] = {
    {"Auto Rebuild", kNoWord},
    {"Missing energy-pack or missing hardware", kNoWord},
    {"For expose enclosure devices", kNoWord},
    {"For tracking of bad Drives across reboot for raid Drives", kNoWord},
    {"For tracking of bad adv-host Drives across reboot", kNoWord},
    {"For abort CC on detecting an inconsistency", kNoWord},
    {"Replace Drive", kNoWord},
    {"SMARTer on HDD ", kNoWord},
    {"SMARTer on SSD", kNoWord},
    {"For correct media errors during patrol read", kNoWord},
    {"For SSD Patrol Read", kNoWord},
    {"For spin down unconfigured %s(s)", kDriveWord},
    {"For automatic online controller resets", kNoWord},
    {"For all online controller resets", kNoWord},
    {"For allow controller to boot with pinned cache", kNoWord},
    {"For spin down hot spares", kNoWord},
    {"For drive write cache during rebuild", kNoWord},
    {"For use global spares for Emergency", kNoWord},
    {"For use unconfigured good %s(s) for Emergency", kDriveWord},
    {"For Use Emergency spares for SMARTer", kNoWord},
    {"For fail a %s that's reached SMART failure threshold", kDriveWord},
    {"For fail a Adv-Host drive that's reached SMART failure threshold", kNoWord},
    {"For %s management", kDeviceWord},
    {"For SES VPD association type in multiPath configuration", kNoWord},
    {"For Enclosure level enumeration start value", kNoWord},
    {"For polling of SMARTer, for raid %s", kDriveWord},
    {"For polling of SMARTer, for adv-host %s", kDriveWord},
    {"For polling of %s temperature", kDriveWord},
    {"For Firmware Managed Security on %s", kDeviceWord},
    {"For Host Managed Security on %s", kDeviceWord},
    {"For data loss warning", kNoWord},
};

std::string flagText(U16 bit)
{
    const FlagText& f = kCtrlFlagTexts[bit];
    if (f.word == kDriveWord)
        return withWord(f.text, words()->STR_PD_OBJ);
    if (f.word == kDeviceWord)
        return withWord(f.text, words()->STR_JBOD_OBJ);
    return f.text;
}

// A record field that holds the object reference (offset 8) is named by the
// reference's own table, counted from the start of the reference.
std::string refOrRecord(Ctx& c, const OFFSET_VARNAME_MAPS* refTable, const OFFSET_VARNAME_MAPS* record)
{
    if (c.nearest >= 9 && c.nearest <= 11)
        return nameAt(refTable, c.nearest - 8);
    return nameAt(record, c.nearest);
}

std::string InvParamNameForSetCtrlProp(Ctx& c)
{
    if (!c.buffer(1))
        return std::string();
    c.near(zr8_ctrl_properties_offset_name);
    if (c.nearest < 8)
        return c.header(zr8_api_header_offset_name);
    std::string name = refOrRecord(c, zr8_ref_ctrl_offset_name, zr8_ctrl_properties_offset_name);
    if (c.pos.unit == 1 && c.nearest == 12 && c.bit < 31)
        name = flagText(c.bit);
    if (c.pos.unit == 1 && c.nearest == 92) {
        if (c.bit == 2)
            name = "For corrective action based on SMARTer";
        else if (c.bit <= 1)
            name = withWord("For %s degraded media detection type", words()->STR_PD_OBJ);
        else if (c.bit == 4 || c.bit == 5)
            name = withWord("For %s degraded media threshold error", words()->STR_PD_OBJ);
    }
    return name;
}

std::string scheduleProp(Ctx& c, const OFFSET_VARNAME_MAPS* record)
{
    c.near(record);
    if (c.buffer(1)) {
        if (c.nearest <= 7)
            return c.header(zr8_api_header_offset_name);
        return refOrRecord(c, zr8_ref_ctrl_offset_name, record);
    }
    if (c.buffer(2)) {
        if (c.nearest > 7)
            return c.elem(4, zr8_bitmap_offset_name, 2, 1);
        return nameAt(zr8_bitmap_offset_name, c.nearest);
    }
    return std::string();
}

// A reference array in buffer n: the header, then elements of `size` bytes.
std::string refArray(Ctx& c, U32 n, U32 size, const OFFSET_VARNAME_MAPS* arrayTable,
                     const OFFSET_VARNAME_MAPS* elemTable, bool headerByNearest)
{
    c.near(arrayTable);
    if (c.nearest > 7)
        return c.elem(size, elemTable, n);
    return headerByNearest ? nameAt(zr8_array_header_offset_name, c.nearest) : c.header(zr8_array_header_offset_name);
}

std::string InvParamNameForExportSPDM(Ctx& c)
{
    if (c.mbox(0))
        return "SlotGroup number";
    if (c.mbox(1))
        return "Slot number";
    if (c.buffer(1))
        return refArray(c, 1, 4, zr8_ref_array_offset_name, zr8_ref_dev_offset_name, false);
    if (c.buffer(2))
        return "subject file data";
    return std::string();
}

std::string InvParamNameForLockKeyApply(Ctx& c)
{
    if (c.buffer(1) && c.pos.offset < 1568)
        return nameAt(zr8_ctrl_lock_key_name, c.pos.offset);
    return std::string();
}

std::string InvParamNameForSecurityKeyRekey(Ctx& c)
{
    if (c.buffer(1) && c.pos.offset < 1568)
        return nameAt(zr8_ctrl_lock_key_name, c.pos.offset);
    if (c.buffer(2) && c.pos.offset < 520)
        return nameAt(zr8_lock_key_offset_name, c.pos.offset);
    return std::string();
}

std::string InvParamNameForApplyCtrlSecretKey(Ctx& c)
{
    if (c.mbox(0))
        return nameAt(zr8_ref_ctrl_offset_name, 0);
    if (c.buffer(1))
        return c.header(zr8_security_str_offset_name);
    return std::string();
}

std::string InvParamNameForSetCtrPersonality(Ctx& c)
{
    if (c.mbox(0))
        return nameAt(zr8_ref_ctrl_offset_name, 0);
    if (c.mbox(4)) {
        const U16 v = c.mboxWord(4);
        return v == 0 ? "Personality EHBA" : v == 2 ? "Personality RAID" : "Personality ID";
    }
    if (c.mbox(6))
        return "Force personality change option";
    return std::string();
}

std::string InvParamNameForSetDriveState(Ctx& c)
{
    c.near(zr8_ref_dev_offset_name);
    if (c.mbox(0))
        return nameAt(zr8_ref_dev_offset_name, c.nearest);
    if (c.mbox(4)) {
        static const char* const states[] = {nullptr, "%s state unconfigured", "%s state configured",
                                             "%s state hot spare", "%s state host", "%s state advance host"};
        const U16 v = c.mboxWord(4);
        if (v >= 1 && v <= 5)
            return withWord(states[v], words()->STR_PD_OBJ);
    }
    return std::string();
}

std::string InvParamNameForPDMissingReplace(Ctx& c)
{
    if (c.mbox(0))
        return "PD reference";
    if (c.mbox(1))
        return "Array reference";
    return "Array row number";
}

std::string InvParamNameForSuspendResumePdOps(Ctx& c)
{
    if (c.mbox(0)) {
        c.near(zr8_ref_dev_offset_name);
        return nameAt(zr8_ref_dev_offset_name, c.nearest);
    }
    if (c.mbox(4))
        return withWord("%s operation", words()->STR_PD_OBJ);
    return std::string();
}

std::string InvParamNameForApplyPdLockKey(Ctx& c)
{
    if (c.buffer(1))
        return refArray(c, 1, 4, zr8_ref_array_offset_name, zr8_ref_dev_offset_name, false);
    if (c.buffer(2) || c.buffer(3)) {
        const U32 o = c.pos.offset;
        if (o <= 7)
            return c.header(zr8_api_header_offset_name);
        if (o >= 9 && o <= 519)
            return nameAt(zr8_security_str_offset_name, o - 8);
        if (o >= 521 && o <= 1039)
            return nameAt(zr8_lock_key_offset_name, o - 520);
    }
    return std::string();
}

std::string InvParamNameForDrivePrepare(Ctx& c)
{
    if (c.buffer(1))
        return refArray(c, 1, 4, zr8_ref_array_offset_name, zr8_ref_dev_offset_name, true);
    return std::string();
}

std::string InvParamNameForDriveReconfigureGet(Ctx& c)
{
    if (c.mbox(0))
        return "Persistent ID";
    if (c.mbox(2))
        return "Option type";
    return std::string();
}

std::string InvParamNameForDriveReconfigureStart(Ctx& c)
{
    c.near(zr8_ref_dev_offset_name);
    if (c.mbox(0))
        return nameAt(zr8_ref_dev_offset_name, c.nearest);
    if (c.mbox(4))
        return "Reconfigure type";
    if (c.buffer(1) && c.pos.offset < 24)
        return nameAt(zr8_pd_nvme_forrmat_info_name, c.pos.offset);
    return std::string();
}

std::string InvParamNameForSetLdProp(Ctx& c)
{
    c.near(zr8_ld_properties_offset_name);
    if (c.mbox(0))
        return "Invalid targetID";
    if (!c.buffer(1))
        return std::string();
    // The property bits live in the 32-bit word at offset 36, which the
    // offset table does not name; a bit position inside it is named by bit.
    if (c.pos.unit == 1 && c.pos.offset / 8 >= 36 && c.pos.offset / 8 <= 39) {
        const U32 bit = c.pos.offset - 36 * 8;
        static const BitName bits[] = {{0, "UnmapEnabled"}, {1, "WsUnmapEnabled"}, {2, "AtomicWriteT10Enabled"}};
        std::string name;
        applyBits(bits, static_cast<U16>(bit), name);
        if (name.empty() && bit >= 3 && bit <= 6)
            name = "CacheBypassIOSize";
        if (name.empty() && bit >= 7 && bit <= 10)
            name = "CacheBypassMode";
        return name;
    }
    if (c.nearest <= 7)
        return c.header(zr8_api_header_offset_name);
    return refOrRecord(c, zr8_ref_ld_offset_name, zr8_ld_properties_offset_name);
}

std::string InvParamNameForStartOce(Ctx& c)
{
    if (c.buffer(1)) {
        c.near(zr8_oce_offset_name);
        if (c.nearest > 7)
            return refOrRecord(c, zr8_ref_ld_offset_name, zr8_oce_offset_name);
        return c.header(zr8_api_header_offset_name);
    }
    if (c.buffer(2))
        return refArray(c, 2, 4, zr8_ref_array_offset_name, zr8_ref_ctrl_offset_name, true);
    return std::string();
}

std::string InvParamNameForDeleteLd(Ctx& c)
{
    if (c.mbox(0)) {
        c.near(zr8_ref_dev_offset_name);
        return nameAt(zr8_ref_dev_offset_name, c.nearest);
    }
    if (c.mbox(4))
        return withWord("Option Cache purge before deleting %s", words()->STR_VD_OBJ);
    return std::string();
}

std::string InvParamNameForClearPinnedCache(Ctx& c)
{
    if (c.buffer(1))
        return refArray(c, 1, 4, zr8_ref_array_offset_name, zr8_ref_ld_offset_name, false);
    return std::string();
}

std::string InvParamNameForCfgAdd(Ctx& c)
{
    if (c.pos.inMbox || c.pos.index < 1 || c.pos.index > 8)
        return std::string();
    const U32 o = c.pos.offset;
    if (o <= 7)
        return c.header(zr8_array_header_offset_name);
    switch (c.pos.index) {
    case 1:
        return o < 32 ? nameAt(zr8_zrarray_offset_name, o) : std::string();
    case 2:
        return o < 16 ? nameAt(zr8_zrarray_pd_map_offset_name, o) : std::string();
    case 3:
        return o < 24 ? nameAt(zr8_ld_info_offset_name, o) : std::string();
    case 4:
        return o < 40 ? nameAt(zr8_ld_properties_offset_name, o) : std::string();
    case 5:
        return o < 64 ? nameAt(zr8_ld_parameters_offset_name, o) : std::string();
    case 7:
        return o < 16 ? nameAt(zr8_spare_offset_name, o) : std::string();
    default:
        return std::string();
    }
}

std::string InvParamNameForCfgMakeSpare(Ctx& c)
{
    if (c.mbox(0)) {
        const U8 v = c.mboxByte(0);
        if (v == 0)
            return "Make spare";
        if (v == 1)
            return withWord("Validation of the %s to be used as a spare", words()->STR_PD_OBJ);
        return respFormat("Wrong value %d for mbox", static_cast<int>(v));
    }
    if (c.buffer(1)) {
        c.near(zr8_spare_offset_name);
        if (c.nearest > 3) {
            static const BitName bits[] = {{0, "IsDedicated"}, {1, "IsEnclAffinity"}};
            std::string name;
            applyBits(bits, c.bit, name);
            return name;
        }
        return nameAt(zr8_ref_dev_offset_name, c.nearest);
    }
    if (c.buffer(2)) {
        if (c.pos.offset > 7)
            return c.elem(8, zr8_spare_zrarray_map_array_offset_name, 2);
        return c.header(zr8_array_header_offset_name);
    }
    return std::string();
}

std::string InvParamNameForSpanListGet(Ctx& c)
{
    if (c.mbox(0))
        return "PRL";
    if (c.pos.inMbox && c.pos.index >= 1 && c.pos.index <= 3)
        return withWord("Total %s count", words()->STR_PD_OBJ);
    return std::string();
}

std::string autoCfg(Ctx& c, const OFFSET_VARNAME_MAPS* table)
{
    if (c.mbox(0))
        return "Autoconfig Defaults";
    if (c.buffer(1))
        return c.header(table);
    return std::string();
}

std::string InvParamNameForLdQueryList(Ctx& c)
{
    c.near(zr8_ref_dev_offset_name);
    if (c.mbox(0)) {
        switch (c.mboxByte(0)) {
        case 0x40:
            return "Query type list";
        case 0x41:
            return "Query type state";
        case 0x42:
            return "Query type expose to host";
        case 0x43:
            return "Query type pinned";
        default:
            return std::string();
        }
    }
    if (c.mbox(4))
        return "Query type";
    return std::string();
}

std::string InvParamNameForFuncPropSet(Ctx& c)
{
    if (c.mbox(0)) {
        c.near(zr8_ref_ctrl_func_offset_name);
        return nameAt(zr8_ref_ctrl_func_offset_name, c.nearest);
    }
    if (c.buffer(1)) {
        // The buffer holds the function's property record: its own table
        // gives the nearest named field.
        c.near(zr8_ctrl_func_properties_offset_name);
        std::string name = nameAt(zr8_ctrl_func_properties_offset_name, c.nearest);
        if (c.pos.unit == 1 && c.nearest == 16) {
            static const BitName bits[] = {{0, "IsEnabled"}, {1, "IsIOCapable"}};
            applyBits(bits, c.bit, name);
        }
        return name;
    }
    return std::string();
}

std::string InvParamNameForFuncPdMapSet(Ctx& c)
{
    if (c.mbox(0)) {
        c.near(zr8_ref_ctrl_func_offset_name);
        return nameAt(zr8_ref_ctrl_func_offset_name, c.nearest);
    }
    if (c.buffer(1))
        return refArray(c, 1, 16, zr8_pd_ref_array_offset_name, zr8_pd_ref_offset_name, true);
    return std::string();
}

std::string InvParamNameForFuncLdMapSet(Ctx& c)
{
    if (c.mbox(0)) {
        c.near(zr8_ref_ctrl_func_offset_name);
        return nameAt(zr8_ref_ctrl_func_offset_name, c.nearest);
    }
    return std::string();
}

std::string InvParamNameForLinkSpeedSet(Ctx& c)
{
    if (c.mbox(0)) {
        c.near(zr8_ref_ctrl_offset_name);
        return nameAt(zr8_ref_ctrl_offset_name, c.nearest);
    }
    if (c.buffer(1) && c.pos.offset <= 7)
        return c.header(zr8_array_header_offset_name);
    return std::string();
}

std::string InvParamNameForDpmPropSet(Ctx& c)
{
    return c.buffer(1) ? c.header(zr8_dpm_properties_offset_name) : std::string();
}

std::string InvParamNameForDpmStart(Ctx& c)
{
    if (c.mbox(0))
        return "Delay";
    if (c.mbox(2))
        return "Max concurrent Drives";
    return std::string();
}

std::string fixed(Ctx& c, U32 mbox, const char* name)
{
    return c.mbox(mbox) ? std::string(name) : std::string();
}

std::string InvParamNameForSetPrProp(Ctx& c)
{
    return scheduleProp(c, zr8_pr_properties_offset_name);
}

std::string InvParamNameForSetCcProp(Ctx& c)
{
    return scheduleProp(c, zr8_cc_schedule_properties_offset_name);
}

std::string InvParamNameForAutoCfgSet(Ctx& c)
{
    return autoCfg(c, zr8_autocfg_parameter_offset_name);
}

std::string InvParamNameForAutoCfgSetImm(Ctx& c)
{
    return autoCfg(c, zr8_autocfg_imm_parameter_offset_name);
}

std::string InvParamNameForImportForeignConfig(Ctx& c)
{
    return fixed(c, 0, "SeqNum");
}

std::string InvParamNameForFuncPropGet(Ctx& c)
{
    return fixed(c, 0, "Function number");
}

}  // namespace

std::string invalidParameterFieldName(U32 opcode, const InvParamPos& pos, bool& oneBlank)
{
    Ctx c{pos, 0, 0};
    oneBlank = false;
    switch (opcode) {
    case ZR8_OPC_CTRL_SET_PROPS: return InvParamNameForSetCtrlProp(c);
    case ZR8_OPC_CTRL_SET_PR_PROPS: return InvParamNameForSetPrProp(c);
    case ZR8_OPC_CTRL_SET_CC_PROPS: return InvParamNameForSetCcProp(c);
    case ZR8_OPC_CTRL_PSEC_EXPORT_CSR: return InvParamNameForExportSPDM(c);
    case ZR8_OPC_CTRL_CREATE_LOCK_KEY: return InvParamNameForLockKeyApply(c);
    case ZR8_OPC_CTRL_REKEY: return InvParamNameForSecurityKeyRekey(c);
    case ZR8_OPC_CTRL_SET_SECRET_KEY: return InvParamNameForApplyCtrlSecretKey(c);
    case ZR8_OPC_CTRL_SET_PERSONALITY: return InvParamNameForSetCtrPersonality(c);
    case ZR8_OPC_PD_SET_STATE: return InvParamNameForSetDriveState(c);
    case ZR8_OPC_PD_REPLACE_MISSING: return InvParamNameForPDMissingReplace(c);
    case ZR8_OPC_PD_SUSPEND_OP:
    case ZR8_OPC_PD_RESUME_OP: return InvParamNameForSuspendResumePdOps(c);
    case ZR8_OPC_PD_UNLOCK: return InvParamNameForApplyPdLockKey(c);
    case ZR8_OPC_PD_FW_DOWNLOAD_PREPARE: return InvParamNameForDrivePrepare(c);
    case ZR8_OPC_PD_RECONFIG_INFO: return InvParamNameForDriveReconfigureGet(c);
    case ZR8_OPC_PD_START_RECONFIG: return InvParamNameForDriveReconfigureStart(c);
    case ZR8_OPC_LD_SET_PROPS: return InvParamNameForSetLdProp(c);
    case ZR8_OPC_LD_START_OCE: return InvParamNameForStartOce(c);
    case ZR8_OPC_LD_DELETE: return InvParamNameForDeleteLd(c);
    case ZR8_OPC_LD_DISCARD_PINNED_CACHE: return InvParamNameForClearPinnedCache(c);
    case ZR8_OPC_CFG_ADD: oneBlank = true; return InvParamNameForCfgAdd(c);
    case ZR8_OPC_CFG_CREATE_HOT_SPARE: return InvParamNameForCfgMakeSpare(c);
    case ZR8_OPC_CFG_SPAN_LIST: return InvParamNameForSpanListGet(c);
    case ZR8_OPC_CFG_SET_AUTOCFG: return InvParamNameForAutoCfgSet(c);
    case ZR8_OPC_CFG_APPLY_AUTOCFG: return InvParamNameForAutoCfgSetImm(c);
    case ZR8_OPC_CFG_IMPORT_FOREIGN: return InvParamNameForImportForeignConfig(c);
    // Only the virtual-drive query list has named positions; any other
    // query type gives the plain line.
    case ZR8_OPC_QUERY_LIST: return pos.frame->mbox.b[0] == 0x40 ? InvParamNameForLdQueryList(c) : std::string();
    case ZR8_OPC_FUNC_PROPS: return InvParamNameForFuncPropGet(c);
    case ZR8_OPC_FUNC_SET_PROPS: return InvParamNameForFuncPropSet(c);
    case ZR8_OPC_FUNC_SET_PD_MAP: return InvParamNameForFuncPdMapSet(c);
    case ZR8_OPC_FUNC_SET_LD_MAP: return InvParamNameForFuncLdMapSet(c);
    case ZR8_OPC_SAS_SET_LINK_SPEED: return InvParamNameForLinkSpeedSet(c);
    case ZR8_OPC_DPM_SET_PROPS: return InvParamNameForDpmPropSet(c);
    case ZR8_OPC_DPM_START: return InvParamNameForDpmStart(c);
    default: return std::string();
    }
}

void FirmwareFailuresParser::GetUnitLocationString(__RESP_PARAMS* resp, U32& index, std::string& unitText,
                                                   std::string& locationText)
{
    ZR8_DCMD_STAT_EXT_DATA ext;
    std::memcpy(&ext, resp->ptr_zl8_lib_cmd_params->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus,
                sizeof(ext));
    unitText = ext.invalidParameter.unit() == 1 ? "bit(s)" : "byte(s)";
    const U8 location = ext.invalidParameter.location();
    if (location >= 32) {
        locationText = "buffer";
        index = location - 32u;
    } else {
        locationText = "mbox";
        index = location;
    }
}

int FirmwareFailuresParser::GetElementDescription(const OFFSET_VARNAME_MAPS* table, U32 offset, std::string& name)
{
    const char* found = lookupVarName(table, offset);
    name = found != nullptr ? found : "";
    return found != nullptr ? 1 : 0;
}

namespace {

InvParamPos positionOf(__RESP_PARAMS* resp)
{
    ZL8_LIB_CMD_PARAM_T* packet = resp->ptr_zl8_lib_cmd_params;
    ZR8_DCMD_STAT_EXT_DATA ext;
    std::memcpy(&ext, packet->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus, sizeof(ext));
    InvParamPos pos{};
    pos.offset = ext.invalidParameter.offset;
    pos.length = ext.invalidParameter.length;
    pos.unit = ext.invalidParameter.unit();
    pos.location = ext.invalidParameter.location();
    pos.inMbox = pos.location < 32;
    pos.index = pos.inMbox ? pos.location : pos.location - 32u;
    pos.packet = packet;
    const ZL8_DATA_BUF_T* frameBuf = packet->numDataBufElements > 0 ? zlPacketDataBuf(packet, 0) : nullptr;
    if (frameBuf != nullptr && frameBuf->address != 0 && frameBuf->length >= sizeof(ZL8_DCMD_PASSTHRU_T))
        pos.frame = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frameBuf->address));
    return pos;
}

}  // namespace

void FirmwareFailuresParser::GetNearestOffset(__RESP_PARAMS* resp, const OFFSET_VARNAME_MAPS* table, U32 offset,
                                              U32& nearest, U16& bitOffset)
{
    InvParamPos pos = positionOf(resp);
    pos.offset = offset;
    nearestOffset(table, pos, nearest, bitOffset);
}

void FirmwareFailuresParser::GetElementNameForHeader(__RESP_PARAMS* resp, const OFFSET_VARNAME_MAPS* table,
                                                     std::string& name)
{
    const InvParamPos pos = positionOf(resp);
    U32 nearest;
    U16 bit;
    nearestOffset(table, pos, nearest, bit);
    GetElementDescription(table, nearest, name);
}

int FirmwareFailuresParser::HandleStatInvalidParameter(__RESP_PARAMS* resp, RespMessageList& messages)
{
    U32 index = 0;
    std::string unitText, locationText;
    GetUnitLocationString(resp, index, unitText, locationText);
    resp->errorToReturn = resp->ptr_zl8_lib_cmd_params->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;

    const InvParamPos pos = positionOf(resp);
    if (pos.frame == nullptr) {
        messages.push_back(respFormat("The requested command has invalid arguments, %s[%u] at offset %u of length "
                                      "%u in %s",
                                      locationText.c_str(), index, pos.offset, static_cast<unsigned>(pos.length),
                                      unitText.c_str()));
        return 0;
    }
    bool oneBlank = false;
    const std::string name = invalidParameterFieldName(pos.frame->opCode, pos, oneBlank);
    if (name.empty())
        messages.push_back("Invalid parameter");
    else
        messages.push_back((oneBlank ? "Invalid parameter " : "Invalid parameter  ") + name);
    return 0;
}
