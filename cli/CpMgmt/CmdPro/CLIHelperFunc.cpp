// Output builders for diagnostic buffers, controller functions, function
// maps and profiles, and the signature-algorithm names.
#include <cstdio>
#include <cstring>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CtUtil/CtMesg/Resource.h"

namespace {

// Takes the word from the shared Resource object and falls back to "VD" when there is no object or
// its text is null, so callers can format the result without a null check. The pointer is either a
// literal or the Resource's own, so it must not be freed.
const char* vdWord()
{
    Resource* res = Resource::getInstance();
    return (res && res->STR_VD_OBJ) ? res->STR_VD_OBJ : "VD";
}

const char* yesNo(bool b)
{
    return b ? "Yes" : "No";
}

// Bit 0 is tested first and wins over bit 1: 0x03 gives "FWReleased", 0x02 "TraceReleased", and
// 0x04 "NotReleased" because higher bits are ignored.
const char* diagFlags(U8 flags)
{
    if (flags & 0x01)
        return "FWReleased";
    if (flags & 0x02)
        return "TraceReleased";
    return "NotReleased";
}

// The member's JSON type depends on the value: 0xFF becomes the string "All", while 0x29 becomes
// the number 41. Readers of the document must accept both.
json::UnknownElement byteOrAll(U8 v)
{
    if (v == 0xFF)
        return json::String("All");
    return json::Number(v);
}

// A fixed-size text field: at most n characters, ending at the first NUL.
std::string fixedText(const void* field, size_t n)
{
    const char* p = static_cast<const char*>(field);
    size_t len = 0;
    // The bound is tested before the character is read, so a field filled to its last byte without
    // a NUL is read no further than n.
    while (len < n && p[len] != '\0')
        ++len;
    return std::string(p, len);
}

} // namespace

// Codes without a case keep "Unknown". The buffer holds first the size text and then the trigger
// text, so "BufferSize" has to be stored before the trigger branches reuse it. Trigger type 2 is
// decoded as an element record; for other types the data is read as one 64-bit number.
void CLIHelper::formDiagBufferQueryObj(json::Object& objStat, U8 bufType, U8 bufStatus, U8 bufTriggerType,
                                       U16 bufSize, U8 trigFormat, ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA trigData)
{
    char buf[100] = {};
    objStat.Clear();
    const char* type = "Unknown";
    switch (bufType) {
    case 1: type = "Trace"; break;
    case 2: type = "Firmware"; break;
    case 3: type = "Reserved"; break;
    case 16: type = "Driver"; break;
    default: break;
    }
    const char* state = "Unknown";
    switch (bufStatus) {
    case 1: state = "NotAllocated"; break;
    case 2: state = "Resumed"; break;
    case 3: state = "Paused"; break;
    case 4: state = "Released"; break;
    default: break;
    }
    const char* trigger = "Unknown";
    switch (bufTriggerType) {
    case 1: trigger = "DiagnosticFault"; break;
    case 2: trigger = "Element"; break;
    case 3: trigger = "Global"; break;
    case 4: trigger = "SoftReset"; break;
    case 5: trigger = "FWReleased"; break;
    default: break;
    }
    objStat["BufferType"] = json::String(type);
    objStat["Status"] = json::String(state);
    objStat["TriggerType"] = json::String(trigger);
    std::snprintf(buf, sizeof(buf), "%d KiB", static_cast<int>(bufSize));
    objStat["BufferSize"] = json::String(buf);

    U8 raw[16];
    // The copy lets the branches below address the data by byte offset, whichever layout it holds.
    // It reads 16 bytes, so the trigger data type must be at least that large.
    std::memcpy(raw, &trigData, sizeof(raw));
    if (bufTriggerType != 2) {
        U64 global = 0;
        // Assembles the first eight bytes with the lowest byte first, whatever the host's byte
        // order: bytes 34 12 followed by six zeros give 0x1234.
        for (int i = 7; i >= 0; --i)
            global = (global << 8) | raw[i];
        std::snprintf(buf, sizeof(buf), "0x%llX", static_cast<unsigned long long>(global));
    } else if (trigFormat != 0) {
        // Only the low four bits select the layout, but the text prints the whole byte: 0x21
        // selects the sense layout and shows as Type=0x21.
        const unsigned kind = raw[0] & 0x0F;
        if (kind == 0) {
            std::snprintf(buf, sizeof(buf), "EventTrigger: Type=0x%x Flags=0x%x Event=0x%x", raw[0], raw[1], raw[3]);
        } else if (kind == 1) {
            std::snprintf(buf, sizeof(buf), "SCSISenseInfo: Type=0x%x Flags=0x%x ASCQ=0x%x ASC=0x%x SenseKey=0x%x",
                          raw[0], raw[1], raw[4], raw[5], raw[6]);
        } else if (kind == 2) {
            U16 iocStatus;
            U32 logInfo, logMask;
            // The fields lie at bytes 2-3, 4-7 and 8-11. They are copied out instead of read
            // through a cast pointer, which avoids alignment trouble, and they take the host's
            // byte order.
            std::memcpy(&iocStatus, raw + 2, sizeof(iocStatus));
            std::memcpy(&logInfo, raw + 4, sizeof(logInfo));
            std::memcpy(&logMask, raw + 8, sizeof(logMask));
            // With all fields at their widest this text is 96 characters, which just fits the
            // 100-byte buffer. A longer label would be cut short by snprintf.
            std::snprintf(buf, sizeof(buf),
                          "ReplyInfo: Type=0x%x Flags=0x%x IOCStatus=0x%x IOCLogInfo=0x%x IOCLogInfoMask=0x%x", raw[0],
                          raw[1], iocStatus, logInfo, logMask);
        }
        // Another element kind leaves the buffer as the size text left it.
    }
    objStat["TriggerData"] = json::String(buf);
}

void CLIHelper::formDiagEventObj(json::Object& objStat, int index, U8 flags, U8 event)
{
    objStat["Index"] = json::Number(index);
    objStat["Flags"] = json::String(diagFlags(flags));
    objStat["Event"] = json::Number(event);
}

// Each sense field has its own wildcard: key 3, ASC 0x11 and ASCQ 0xFF give 3, 17 and "All". The
// row is not cleared first, so members it already holds stay.
void CLIHelper::formDiagScsiObj(json::Object& objStat, int index, U8 flags, U8 senseKey, U8 asc, U8 ascq)
{
    objStat["Index"] = json::Number(index);
    objStat["Flags"] = json::String(diagFlags(flags));
    objStat["SenseKey"] = byteOrAll(senseKey);
    objStat["ASC"] = byteOrAll(asc);
    objStat["ASCQ"] = byteOrAll(ascq);
}

void CLIHelper::formDiagMpiObj(json::Object& objStat, int index, U8 flags, U32 iocLogInfo, U16 iocstatus)
{
    objStat["Index"] = json::Number(index);
    objStat["Flags"] = json::String(diagFlags(flags));
    // Widening to 64 bits keeps codes with the top bit set positive: 0x80000000 is written as
    // 2147483648.
    objStat["IOCLogInfo"] = json::Number(static_cast<int64_t>(iocLogInfo));
    // The wildcard here is the 16-bit 0xFFFF, so byteOrAll cannot be used: 0xFF is an ordinary
    // status and is written as 255.
    if (iocstatus == 0xFFFF)
        objStat["IOCStatus"] = json::String("All");
    else
        objStat["IOCStatus"] = json::Number(iocstatus);
}

// The second record acts as a mask: a nonzero or set field in pop means that the same field of cur
// is shown, otherwise the row gets "-". The values themselves come from cur. If either pointer is
// null the row is left untouched.
void CLIHelper::formFuncInfoOpStat(json::Object& objStat, const ZR8_CTRL_FUNC_INFO* cur,
                                   const ZR8_CTRL_FUNC_INFO* pop)
{
    if (!cur || !pop)
        return;
    char buf[100] = {};
    objStat["FuncID"] = json::Number(cur->ref.zrCtrlFuncRef.ctrlFuncId);
    // Only the segment depends on the mask. Segment 0, bus 0x41, device 0, function 1 gives
    // "0000:41:00:1" when the mask names the segment and "----:41:00:1" when it does not.
    if (pop->pciSegment != 0)
        std::snprintf(buf, sizeof(buf), "%04x:%02x:%02x:%0x", cur->pciSegment, cur->bdf.bus(), cur->bdf.device(),
                      cur->bdf.function());
    else
        std::snprintf(buf, sizeof(buf), "----:%02x:%02x:%0x", cur->bdf.bus(), cur->bdf.device(), cur->bdf.function());
    objStat["PCI-Info"] = json::String(buf);
    objStat["State"] =
        json::String(pop->status.isEnabled() ? (cur->status.isEnabled() ? "Enabled" : "Disabled") : "-");
    objStat["Supervisor"] = json::String(pop->status.isSupervisor() ? yesNo(cur->status.isSupervisor()) : "-");
    objStat["IsCurrent"] = json::String(pop->status.isCurrentCtrlFunc() ? yesNo(cur->status.isCurrentCtrlFunc()) : "-");
    objStat["FuncType"] = json::String(pop->ctrlFuncType != 0 ? (cur->ctrlFuncType == 2 ? "NVMe" : "MPI") : "-");
    objStat["Name"] = json::String(pop->name[0] != 0 ? fixedText(cur->name, sizeof(cur->name)) : std::string("-"));
    // The serial number needs both a set mask and a text that is not empty; an empty one is also
    // shown as "-".
    std::string serial = fixedText(cur->serialNumber, sizeof(cur->serialNumber));
    if (pop->serialNumber[0] == 0 || serial.empty())
        serial = "-";
    objStat["SerialNo"] = json::String(serial);
}

// Uses the same masking as formFuncInfoOpStat, but clears the row before the null test, so a null
// pointer yields an empty row instead of the old content.
void CLIHelper::formFuncDetInfoOpStat(json::Object& objStat, const ZR8_CTRL_FUNC_INFO* cur,
                                      const ZR8_CTRL_FUNC_INFO* pop, ZR8_CTRL_FUNC_PROPERTIES funcProp,
                                      ZR8_CTRL_FUNC_PROPERTIES popFuncProp, ZR8_CTRL_FUNC_PROPERTIES /*modFuncProp*/)
{
    objStat.Clear();
    if (!cur || !pop)
        return;
    char buf[32];
    objStat["IOCapable"] = json::String(pop->status.isIOCapable() ? yesNo(cur->status.isIOCapable()) : "-");
    objStat["AUAssignCapable"] =
        json::String(pop->status.supportAUAssignment() ? yesNo(cur->status.supportAUAssignment()) : "-");
    // The number is formatted before the mask is checked, and the ternary copies it into its own
    // string. That is why the same buffer can serve the next member.
    std::snprintf(buf, sizeof(buf), "%d", cur->maxQueues);
    objStat["MaxQueues"] = json::String(pop->maxQueues != 0 ? std::string(buf) : std::string("-"));
    std::snprintf(buf, sizeof(buf), "%d", cur->maxMsixVectors);
    objStat["MaxMSIXVector"] = json::String(pop->maxMsixVectors != 0 ? std::string(buf) : std::string("-"));
    std::string first;
    // The mask is tested before the value: a zero in popFuncProp gives "-" even if funcProp holds
    // 0xFFFF, which otherwise reads "None".
    if (popFuncProp.firstDevicePersistentId == 0) {
        first = "-";
    } else if (funcProp.firstDevicePersistentId == 0xFFFF) {
        first = "None";
    } else {
        std::snprintf(buf, sizeof(buf), "%d", funcProp.firstDevicePersistentId);
        first = buf;
    }
    objStat["First Reporting Device Persistent Id"] = json::String(first);
}

// Function id 255 stands for no function here: both "FuncID" and "Mapped" become "-", and mgmt is
// then ignored.
void CLIHelper::formLDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, U16 ldid, std::string ldstate,
                                    bool mgmt)
{
    if (funcId == 255)
        objStat["FuncID"] = json::String("-");
    else
        objStat["FuncID"] = json::Number(funcId);
    objStat["FuncState"] = json::String(state ? "Enabled" : "Disabled");
    // The member name is built at run time, "VD-ID" with the fallback word. This overwrites the
    // shared msgStr, so a caller must not expect text it left there to survive.
    std::snprintf(msgStr, sizeof(msgStr), "%s-ID", vdWord());
    objStat[msgStr] = json::Number(ldid);
    objStat["State"] = json::String(ldstate);
    // "Mapped" is the inverse of mgmt: true gives "No", false gives "Yes".
    objStat["Mapped"] = json::String(funcId == 255 ? "-" : (mgmt ? "No" : "Yes"));
}

// Follows the id 255 and mgmt rules of formLDFuncMapOpStat, but names a drive by position and
// device id, so the member names are fixed.
void CLIHelper::formPDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, std::string drv, U16 pdid,
                                    std::string pdstate, bool mgmt)
{
    if (funcId == 255)
        objStat["FuncID"] = json::String("-");
    else
        objStat["FuncID"] = json::Number(funcId);
    objStat["FuncState"] = json::String(state ? "Enabled" : "Disabled");
    objStat["EID:Slt"] = json::String(drv);
    objStat["PID"] = json::Number(pdid);
    objStat["State"] = json::String(pdstate);
    objStat["Mapped"] = json::String(funcId == 255 ? "-" : (mgmt ? "No" : "Yes"));
}

void CLIHelper::formVDFuncRefOpStat(json::Object& objStat, U16 ldid, std::string ldstate)
{
    std::snprintf(msgStr, sizeof(msgStr), "%s-ID", vdWord());
    objStat[msgStr] = json::Number(ldid);
    objStat["State"] = json::String(ldstate);
}

void CLIHelper::formPDFuncRefOpStat(json::Object& objStat, std::string drv, U16 pdid, std::string pdstate)
{
    objStat["EID:Slt"] = json::String(drv);
    objStat["PID"] = json::Number(pdid);
    objStat["State"] = json::String(pdstate);
}

// Id 255 leaves "FunctionID" out instead of writing a dash. The message goes under "ErrMsg" on
// failure and under "Description" on success, so the two rows differ in their members.
void CLIHelper::formFuncStat(U16 ctrlFuncID, int retCode, std::string key, std::string msg, json::Object& objStat,
                             std::string errType)
{
    if (ctrlFuncID != 255)
        objStat["FunctionID"] = json::Number(ctrlFuncID);
    objStat["Prop"] = json::String(key);
    if (retCode != 0) {
        failureFields(objStat, retCode, dashIfEmpty(errType), msg);
    } else {
        objStat["Status"] = json::String("Success");
        objStat["Description"] = json::String(msg);
    }
}

// retCode is not tested: the row reads "Failed" whatever it holds, so call this for failures only.
// An empty driveStr makes pid the number shown under the virtual drive word.
void CLIHelper::formFuncMapStat(int retCode, std::string key, std::string msg, json::Object& objStat,
                                std::string errType, std::string driveStr, U16 pid)
{
    objStat["Prop"] = json::String(key);
    if (!driveStr.empty())
        objStat["EID:Slt"] = json::String(driveStr);
    else
        objStat[vdWord()] = json::Number(pid);
    failureFields(objStat, retCode, dashIfEmpty(errType), msg);
}

void CLIHelper::formProfInfoOpStat(U16 profId, bool isCurrent, bool isReq, bool isSelect, bool isSelectFrc, U8 dmhi,
                                   U8 funcType, U8 minFunc, U8 maxFunc, U16 queue, U8 strtFuncID,
                                   json::Object& objStat)
{
    objStat["ProfileID "] = json::Number(profId);
    objStat["IsCurrent"] = json::String(yesNo(isCurrent));
    objStat["IsRequested"] = json::String(yesNo(isReq));
    objStat["Selectable"] = json::String(yesNo(isSelect));
    objStat["SelectableWithForce"] = json::String(yesNo(isSelectFrc));
    objStat["DMHI"] = json::Number(dmhi);
    objStat["FuncType"] = json::String(funcType == 1 ? "MPI" : (funcType == 2 ? "NVMe" : "None"));
    objStat["MinCtrlFuncs"] = json::Number(minFunc);
    objStat["MaxCtrlFuncs"] = json::Number(maxFunc);
    objStat["StartFuncID"] = json::Number(strtFuncID);
    objStat["MaxQueues/Vector"] = json::Number(queue);
}

// *keySize is written only for entries with a key length, so the caller must set it beforehand.
// Index 4 gives "RSA2048" and 256 bytes (2048 / 8); index 10 gives "LMS_HSS" and leaves it alone.
const char* CLIHelper::getEncAlgorithmName(U8 encAlgo, int* keySize)
{
    struct Algo {
        const char* name;
        int keyBytes;  // 0: no key length
    };
    // The algorithm code is the index into this table, so the order of the entries must not change
    // and new ones go at the end.
    static const Algo kAlgos[] = {
        {"Unused", 0},     {"RSA256", 32},     {"RSA512", 64},     {"RSA1024", 128},   {"RSA2048", 256},
        {"RSA4096", 512},  {"RSA3072", 384},   {"ECDSA_P256", 32}, {"ECDSA_P384", 48}, {"ECDSA_P521", 66},
        {"LMS_HSS", 0},    {"ML_DSA_87", 0},   {"ML_DSA_65", 0},   {"ML_DSA_44", 0},
    };
    // The limit follows the table's size: with 14 entries, codes 14 and up give "-" and leave
    // *keySize untouched.
    if (encAlgo >= sizeof(kAlgos) / sizeof(kAlgos[0]))
        return "-";
    if (kAlgos[encAlgo].keyBytes != 0 && keySize)
        *keySize = kAlgos[encAlgo].keyBytes;
    return kAlgos[encAlgo].name;
}
