// The firmware translator: dispatch on the extended-status kind, the IOC
// line, the firmware command status handlers and the SCSI sense decoding.
#include "libmods/KelError/FirmwareFailuresParser.h"

#include <cstring>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelError/StatusTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/SenseData.h"
#include "wire/ZrStatus.h"

namespace {

// Stays null until setDriveSlotLocator() is called. lookUpDrive() tests for that, and the handlers
// then name a drive by its persistent id instead of by enclosure and slot.
DriveSlotLocatorFn gDriveSlotLocator = nullptr;

// The trailing space is needed, because the sequence-number messages print this text through %s
// with the next word directly behind it.
const char* const kCheckRetry = "Check the configuration and retry the operation. ";

// Prefers the shared gResStr and falls back to the singleton when that pointer is null, so the
// parser can build texts before gResStr has been set.
Resource* words()
{
    return gResStr != nullptr ? gResStr : Resource::getInstance();
}

// Returns a reference into the packet that resp points to at this moment, and does not check the
// pointer. The packet must be attached before any parser runs. A drive look-up may move that
// pointer, so lookUpDrive() puts it back before the handlers read the answer again.
const ZL8_RSP_STATUS_T& rspOf(__RESP_PARAMS* resp)
{
    return resp->ptr_zl8_lib_cmd_params->cmdRsp;
}

// Reads the extended status as a firmware command status. That reading fits only an answer whose
// kind is ZL8_STAT_EXT_DCMD, which is the branch that leads to the HandleStat methods.
const ZL8_DCMD_STAT& dcmdOf(__RESP_PARAMS* resp)
{
    return rspOf(resp).status.fwStatus.extStatus.dcmdStat;
}

// Copies the extended bytes into a typed local instead of casting the raw buffer, which avoids
// alignment and aliasing trouble. The copy also keeps its values if a drive look-up runs library
// commands later in the same handler. fwExtStatus must hold at least sizeof(ext) bytes.
ZR8_DCMD_STAT_EXT_DATA extOf(__RESP_PARAMS* resp)
{
    ZR8_DCMD_STAT_EXT_DATA ext;
    std::memcpy(&ext, dcmdOf(resp).fwExtStatus, sizeof(ext));
    return ext;
}

U16 fwStatusOf(__RESP_PARAMS* resp)
{
    return dcmdOf(resp).fwStatus;
}

// True for a firmware command that the library itself completed. The IOC, SCSI and NVMe parsers
// then return at once, adding no line and leaving errorToReturn as it was, so that the firmware
// command status can decide the outcome.
bool isDcmdWithLibraryOk(__RESP_PARAMS* resp)
{
    const ZL8_LIB_CMD_PARAM_T* p = resp->ptr_zl8_lib_cmd_params;
    return p->cmd == ZL8_DCMD_PASSTHRU && p->cmdRsp.ZLStatus == 0;
}

// Catalogue text with its placeholders expanded, copied out of the resource buffer.
std::string catalogueText(int id)
{
    return words()->getCliMessage(id, nullptr);
}

// Pairs a firmware status with a sentence that needs no further data. kGenericSentences is walked
// with a range-based loop, so unlike the other tables it needs no closing row. A status listed
// there is explained by its sentence alone: HandleStatGeneric() returns before it looks at the
// extended status.
struct FixedSentence {
    U16 status;
    const char* sentence;
};

// Sentences of the statuses the generic handler explains by themselves.
const FixedSentence kGenericSentences[] = {
    {17, "The requested operation cannot be completed without 'force' option"},
    {134, "The requested operation cannot be completed because of unsupported query type"},
    {138, "The requested operation cannot be completed because of existing snapdump, clear all snapdump(s) and re-initiate the operation"},
    {139, "The requested operation cannot be completed because snapdump is not present"},
    {140, "The requested operation cannot be completed because ondemand snapdump is not allowed"},
    {141, "The requested operation cannot be performed because there is an ongoing ondemand snapdump request or a recent ondemand snapdump finished and the cooldown timer has not expired. Try again after some time"},
    {142, "The requested operation cannot be completed because combination of lane mapping is unsupported"},
    {143, "The requested operation cannot be completed because of a conflicting lane mapping request"},
    {18, "The requested operation cannot be completed because the operation is applicable only when no configuration is present"},
    {19, "The requested operation cannot be completed because Firmware is not responding"},
    {20, "The requested operation cannot be completed because the persistent ID is not available. Try again later."},
    {145, "The DPM data is not available."},
    {146, "The MPI3 SCSI IO request validation has failed."},
    {148, "The requested operation cannot be completed because Firmware is failed to authenticate the drive with the provided PSID."},
    {149, "Controller does not have any escrow key."},
    {150, "The requested operation is not possible because the current SED state of drive."},
    {147, "KEK HMAC rekey is not possible since there is no available slot."},
};

// Reason lines of answers that are OK with information.
const ERROR_CODE_TO_DESCRIPTION_MAPS kReasonCodeLines[] = {
    {1, "because learn is already in progress."},
    {2, "because a security key activation is pending."},
    {3, "because a drive mode page has been modified."},
    {4, "due to the personality change."},
    {5, "due to the set factory default operation. Please wait for some time."},
    {6, "due to a virtual drive unmap property change."},
    {7, "due to a virtual drive initialization operation is in progress on this drive group."},
    {8, "Some information could not be retrieved from the drive. Try again."},
    {9, "Some information could not be retrieved from the drive. Wait a few minutes and retry."},
    {10, "Some information could not be retrieved from the drive. Check the power state and retry."},
    {11, "Some information could not be retrieved from the drive. A retry is not expected to succeed. Manual intervention might be necessary."},
    {12, "due to the profile change."},
    {13, "due to the smart poll parameter change."},
    {0, ""},
};

// Fallback wording for a drive whose enclosure and slot could not be found.
std::string driveByIdText(U16 id)
{
    return respFormat("%s Persistent Id:%d", words()->STR_PD_OBJ, static_cast<int>(id));
}

// Wording for a drive that was located: enclosure 3 and slot 5 give "Enclosure Persistent Id:3,
// Slot Number:5". Both values are meaningful only after lookUpDrive() returned true.
std::string enclSlotText(U16 encl, U16 slot)
{
    return respFormat("Enclosure Persistent Id:%d, Slot Number:%d", static_cast<int>(encl), static_cast<int>(slot));
}

}  // namespace

// The locator must return 0 on success and fill in the enclosure id and the slot; lookUpDrive()
// takes any other result as not found. Passing null switches the look-up off again.
void setDriveSlotLocator(DriveSlotLocatorFn locator)
{
    gDriveSlotLocator = locator;
}

// Returns null when no locator is set.
DriveSlotLocatorFn getDriveSlotLocator()
{
    return gDriveSlotLocator;
}

// Maps a firmware status to the method that explains it. The scan ends at the first null handler,
// not at status 0, so a null handler placed in the middle would hide the rows after it. The first
// matching row wins. A status without a row is not lost: DcmdStatusParser() reports it by number.
// Statuses sent to HandleStatGeneric get either a fixed sentence or the text of their extended
// status.
const FW_ZR8_DCMD_STAT_MAPS fw_zr8_dcmd_stat_maps[] = {
    {ZR8_DCMD_STAT_OK_WITH_INFO, &FirmwareFailuresParser::HandleStatOkWithInfo},
    {ZR8_DCMD_STAT_OK_WITH_ALERT, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_HW_ERROR, &FirmwareFailuresParser::HandleStatHwError},
    {ZR8_DCMD_STAT_FW_ERROR, &FirmwareFailuresParser::HandleStatFwError},
    {ZR8_DCMD_STAT_INSUFFICIENT_MEMORY, &FirmwareFailuresParser::HandleInsufficientMemory},
    {ZR8_DCMD_STAT_UNKNOWN_CMD, &FirmwareFailuresParser::HandleUnknownCmd},
    {ZR8_DCMD_STAT_INVALID_ID, &FirmwareFailuresParser::HandleStatInvalidId},
    {ZR8_DCMD_STAT_DEVICE_NOT_FOUND, &FirmwareFailuresParser::HandleStatDeviceNotFound},
    {ZR8_DCMD_STAT_INVALID_SEQUENCE_NUMBER, &FirmwareFailuresParser::HandleStatInvalidSeqNum},
    {ZR8_DCMD_STAT_INVALID_PARAMETER, &FirmwareFailuresParser::HandleStatInvalidParameter},
    {ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, &FirmwareFailuresParser::HandleStatPdUnsupportedCmd},
    {ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, &FirmwareFailuresParser::HandleStatLdUnsupportedCmd},
    {ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL, &FirmwareFailuresParser::HandleStatCtrlUnsupportedCmd},
    {ZR8_DCMD_STAT_FW_INIT_NOT_COMPLETE, &FirmwareFailuresParser::HandleStatFwInitNotComplete},
    {ZR8_DCMD_STAT_CMD_MAX_LIMIT_EXCEEDED, &FirmwareFailuresParser::HandleStatMaxLimitExceeded},
    {ZR8_DCMD_STAT_CMD_PD_MIX_NOT_ALLOWED, &FirmwareFailuresParser::HandleStatPdMixNotAllowed},
    {ZR8_DCMD_STAT_CMD_NEED_FORCE, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_FOREIGN_CONFIG_INCOMPLETE, &FirmwareFailuresParser::HandleStatForeignConfigIncomplete},
    {ZR8_DCMD_STAT_LOCK_KEY_ALREADY_PRESENT, &FirmwareFailuresParser::HandleStatLockKeyAlreadyPresent},
    {ZR8_DCMD_STAT_LOCK_KEY_NOT_PRESENT, &FirmwareFailuresParser::HandleStatLockKeyNotPresent},
    {ZR8_DCMD_STAT_INCORRECT_LOCK_KEY, &FirmwareFailuresParser::HandleStatInvalidLockKey},
    {ZR8_DCMD_STAT_INCORRECT_SECRET_KEY, &FirmwareFailuresParser::HandleStatInvalidSecretKey},
    {ZR8_DCMD_STAT_UNKNOWN_QUERY_TYPE, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_PSEC_INVALID_EXPORT, &FirmwareFailuresParser::HandleStatPsecExportError},
    {ZR8_DCMD_STAT_PSEC_INVALID_IMPORT, &FirmwareFailuresParser::HandleStatPsecImportError},
    {ZR8_DCMD_STAT_PSEC_INVALID_CERTIFICATE, &FirmwareFailuresParser::HandleStatPsecInvldCertError},
    {ZR8_DCMD_STAT_PSEC_SLOT_SEALED, &FirmwareFailuresParser::HandleStatPsecSlotSealedError},
    {ZR8_DCMD_STAT_SNAPDUMP_PRESENT, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_SNAPDUMP_NOT_PRESENT, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_SNAPDUMP_ONDEMAND_NOT_ALLOWED, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_SNAPDUMP_ONDEMAND_BUSY, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_LANE_MAPPING_UNSUPPORTED, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_LANE_MAPPING_CONFLICT, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_CMD_UNSUPPORTED_WITH_CONFIG, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_FW_NOT_RESPONDING, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_PERSISTENT_ID_NOT_AVAILABLE, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_ARRAY, &FirmwareFailuresParser::HandleStatDgUnsupportedCmd},
    {ZR8_DCMD_STAT_DPM_DATA_NOT_PRESENT, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_SCSI_IO_INVALID_REQUEST, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_INCORRECT_ADMIN_KEY, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_ESCROW_KEY_NOT_PRESENT, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_CTRL_KEK_HMAC_SLOT_FULL, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_PD_AUTH_LOCKED_OUT, &FirmwareFailuresParser::HandleStatGeneric},
    {ZR8_DCMD_STAT_SNAPDUMP_NOT_PREPARE_READY, &FirmwareFailuresParser::HandleStatGeneric},
    {0, nullptr},
};

// Entry point of the translation. The kind of extended status decides which part of the answer is
// valid, so each branch reads only its own part. errorType is set before the parser runs, and the
// parsers add their lines to messages and leave the code in errorToReturn. The return value is 0
// for the parsers defined here and does not tell whether the command failed; callers have to look
// at errorToReturn.
int FirmwareFailuresParser::GetErrorStrings(__RESP_PARAMS* resp, RespMessageList& messages)
{
    switch (rspOf(resp).ZLExtStat) {
    case ZL8_STAT_EXT_IGNORE:
        return IgnoreStatusParser(resp, messages);
    case ZL8_STAT_EXT_NO_TASK_STATUS:
        resp->errorType = "IOC";
        return NoTaskStatusParser(resp, messages);
    case ZL8_STAT_EXT_CONFIG_PAGE_INFO:
        resp->errorType = "IOC";
        return ConfigPageInfoParser(resp, messages);
    case ZL8_STAT_EXT_DCMD:
        resp->errorType = "DCMD";
        return DcmdStatusParser(resp, messages);
    case ZL8_STAT_EXT_SCSI:
        resp->errorType = "SCSI";
        return ScsiStatusParser(resp, messages);
    case ZL8_STAT_EXT_NVME:
        resp->errorType = "NVMe";
        return NvmeStatusParser(resp, messages);
    case ZL8_STAT_EXT_PEL:
        resp->errorType = "PEL";
        return PelStatusParser(resp, messages);
    case ZL8_STAT_EXT_CI_DOWNLOAD:
        resp->errorType = "DOWNLOAD";
        return DownloadCIStatusParser(resp, messages);
    // An unknown kind leaves errorType, errorToReturn and messages exactly as the caller passed
    // them in.
    default:
        return 0;
    }
}

// Forces the code to 0, so the answer counts as no error even though one line is added to
// messages.
int FirmwareFailuresParser::IgnoreStatusParser(__RESP_PARAMS* resp, RespMessageList& messages)
{
    messages.push_back("Ignore extented status");
    resp->errorToReturn = 0;
    return 0;
}

// Builds the second half of the IOC line. Both results bring their own separator, ". " before a
// known text and a space before the raw number, because NoTaskStatusParser() appends them directly
// to the status text.
std::string FirmwareFailuresParser::ioclogInfoPart(__RESP_PARAMS* resp)
{
    const U32 loginfo = rspOf(resp).status.fwStatus.IOCLoginfo;
    // The top four bits give the type of the log information, and the description table is keyed
    // by the remaining 28 bits. For example, 0x31120101 has type 3 and is looked up as 0x01120101.
    // Another type, or a key without a row, falls through to the full value in hex, so the type
    // digit stays visible.
    if ((loginfo >> 28) == 3) {
        const char* text = lookupErrorDescription(mpi3_iocloginfo_status_maps, static_cast<int>(loginfo & 0x0FFFFFFFu));
        if (text != nullptr)
            return std::string(". ") + text;
    }
    return respFormat(" IOCLogInfo:0x%x", loginfo);
}

// Adds exactly one line in every case, an empty one for status 0, because NoTaskStatusParser()
// pops one line without checking first. This is also where the IOC failure becomes the code to
// return.
int FirmwareFailuresParser::HandleIOCStatus(__RESP_PARAMS* resp, RespMessageList& messages)
{
    // Bit 15 only says that log information is present, so it is masked off before the look-up.
    // 0x8004 becomes status 4, and 0x8000 becomes 0, which is no failure. HandleIOCInfo() tests
    // that same bit.
    const int status = rspOf(resp).status.fwStatus.IOCStatus & 0x7FFF;
    const char* text = lookupErrorDescription(mpi3_iocstatus_maps, status);
    resp->errorToReturn = static_cast<U32>(status);
    if (status != 0)
        messages.push_back(text != nullptr ? std::string(text) : respFormat("The error returned is %d ", status));
    else
        messages.push_back(std::string());
    return 0;
}

// Like HandleIOCStatus(), adds exactly one line, empty when bit 15 is clear, so that the caller
// can pop it unconditionally.
int FirmwareFailuresParser::HandleIOCInfo(__RESP_PARAMS* resp, RespMessageList& messages)
{
    if (rspOf(resp).status.fwStatus.IOCStatus & 0x8000)
        messages.push_back(ioclogInfoPart(resp));
    else
        messages.push_back(std::string());
    return 0;
}

// The IOC line: the status part followed by the log-information part, as one line.
int FirmwareFailuresParser::NoTaskStatusParser(__RESP_PARAMS* resp, RespMessageList& messages)
{
    // Leaves both messages and errorToReturn alone here. DcmdStatusParser() depends on this to go
    // on to the firmware status when the library completed the command.
    if (isDcmdWithLibraryOk(resp))
        return 0;
    // The two halves are collected in a scratch list so that lines already in messages are neither
    // popped nor merged. The joined line is added even if both halves are empty; a caller that
    // does not want it has to filter it out.
    RespMessageList parts;
    HandleIOCStatus(resp, parts);
    std::string line = parts.pop_front();
    parts.clear();
    HandleIOCInfo(resp, parts);
    line += parts.pop_front();
    messages.push_back(line);
    return 0;
}

// The page details go to the log only. What the user gets is the ordinary IOC line.
int FirmwareFailuresParser::ConfigPageInfoParser(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZL8_CONFIG_PAGE_INFO& page = rspOf(resp).status.fwStatus.extStatus.configPageInfo;
    DEBUG_LOG(4, "FirmwareFailuresParser::ConfigPageInfoParser pageNumber:%u pageType:%u action:%u",
              static_cast<unsigned>(page.pageNumber), static_cast<unsigned>(page.pageType),
              static_cast<unsigned>(page.action));
    return NoTaskStatusParser(resp, messages);
}

// Judges the answer in two steps: first the transport, through the IOC status, then the firmware's
// own command status. An IOC failure ends the translation, so the firmware status is not
// interpreted on top of it. Otherwise the handler from the status table adds its lines and sets
// the final code.
int FirmwareFailuresParser::DcmdStatusParser(__RESP_PARAMS* resp, RespMessageList& messages)
{
    // The test uses the unmasked value, so log information without a failure also enters this
    // block. With 0x8000 the masked status is 0: the log line is kept, errorToReturn becomes 0,
    // and control goes on to the firmware status below.
    if (rspOf(resp).status.fwStatus.IOCStatus != 0) {
        RespMessageList ioc;
        NoTaskStatusParser(resp, ioc);
        // NoTaskStatusParser() may return without touching errorToReturn. A nonzero code left from
        // earlier would then count as an IOC failure here, so the field has to come in as 0 for
        // the firmware status to be read.
        const bool iocFailed = resp->errorToReturn != 0;
        for (RespMessageList::iterator it = ioc.begin(); it != ioc.end(); ++it) {
            // Without an IOC failure the joined line can be empty, and it is dropped so that the
            // user does not get a blank message.
            if (iocFailed || !(*it).empty())
                messages.push_back(*it);
        }
        // An IOC status that yields no error of its own (a firmware command
        // the library completed) leaves the firmware status to decide.
        if (iocFailed)
            return 0;
    }
    const U16 fwStatus = fwStatusOf(resp);
    if (fwStatus == ZR8_DCMD_STAT_OK)
        return 0;
    FwDcmdStatHandler handler = nullptr;
    GetFunctionHandle(resp, messages, handler);
    // A status without a table row still yields a message and a nonzero code, so a failure that
    // the table does not know is not taken for success.
    if (handler == nullptr) {
        messages.push_back(respFormat("Failed with dcmd status %d ", static_cast<int>(fwStatus)));
        resp->errorToReturn = fwStatus;
        return 0;
    }
    return (this->*handler)(resp, messages);
}

// Linear search that leaves handler null and returns -1 when the status has no row.
// DcmdStatusParser() ignores the return value and tests the pointer, so handler must be cleared
// before the search.
int FirmwareFailuresParser::GetFunctionHandle(__RESP_PARAMS* resp, RespMessageList&, FwDcmdStatHandler& handler)
{
    const int fwStatus = fwStatusOf(resp);
    handler = nullptr;
    for (const FW_ZR8_DCMD_STAT_MAPS* row = fw_zr8_dcmd_stat_maps; row->ptrFuncHandle != nullptr; ++row) {
        if (row->enumValue == fwStatus) {
            handler = row->ptrFuncHandle;
            return 0;
        }
    }
    return -1;
}

// Translates the code held in resp->dcmd_stat_ext_error, so callers must store it there first. A
// nonzero code replaces errorToReturn, which means the firmware status must be written before this
// call, not after it. A code without a text is reported by number. Code 0 with a text adds nothing
// and keeps the caller's errorToReturn.
int FirmwareFailuresParser::HandleStatRaidStatusExt(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const U32 code = resp->dcmd_stat_ext_error;
    const char* text = lookupErrorDescription(fw_zr8_dcmd_stat_ext_maps, static_cast<int>(code));
    if (text == nullptr) {
        resp->errorToReturn = code;
        messages.push_back(respFormat(" extended status  %d ", static_cast<int>(code)));
    } else if (code != 0) {
        resp->errorToReturn = code;
        messages.push_back(text);
    }
    return 0;
}

// Tries the explanations from the most specific to the most general: the fixed sentence of the
// status, the per-unit failure mask, the snapdump readiness text, and last the extended status.
// The first three keep the firmware status as the code to return and leave dcmd_stat_ext_error
// untouched. Only the last one may replace the code with the extended status.
int FirmwareFailuresParser::HandleStatGeneric(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const U16 fwStatus = fwStatusOf(resp);
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    resp->errorToReturn = fwStatus;
    for (const FixedSentence& s : kGenericSentences) {
        if (s.status == fwStatus) {
            messages.push_back(s.sentence);
            return 0;
        }
    }
    if (ext.cmdExtStatus == ZR8_DCMD_STAT_EXT_AU_CMD_STATUS) {
        // The upper half of the first word is a bit mask with one bit per logical unit or
        // namespace. A mask of 0x0005 has bits 0 and 2 set, so indexes 0 and 2 are named. With an
        // empty mask the sentence is given without indexes.
        const U16 bits = static_cast<U16>(ext.w[0] >> 16);
        std::string indexes;
        for (int bit = 0; bit < 16; ++bit) {
            if (bits & (1u << bit))
                indexes += respFormat(", %d", bit);
        }
        std::string line = "An individual logical unit or namespace command has failed";
        if (!indexes.empty())
            line += " for index " + indexes;
        messages.push_back(line);
        return 0;
    }
    if (fwStatus == ZR8_DCMD_STAT_SNAPDUMP_NOT_PREPARE_READY) {
        messages.push_back("Controller is not in prepare ready state for snapdump");
        return 0;
    }
    // HandleStatRaidStatusExt() takes its input from this field, so the assignment has to come
    // before the call.
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(ext.cmdExtStatus);
    return HandleStatRaidStatusExt(resp, messages);
}

// Lets the generic handler write the text and then decides where the reason goes. For a failed
// SCSI command the reason is stored in reasonCodeDesc; otherwise it becomes a further line in
// messages.
int FirmwareFailuresParser::HandleStatOkWithInfo(__RESP_PARAMS* resp, RespMessageList& messages)
{
    HandleStatGeneric(resp, messages);
    // The command itself was OK, so the firmware status that the generic handler stored must not
    // stay as the error. With extended status 0 the code becomes 0, and otherwise it is the
    // extended status.
    resp->errorToReturn = resp->dcmd_stat_ext_error;
    if (extOf(resp).cmdExtStatus != ZR8_DCMD_STAT_EXT_SCSI_CMD_FAILED)
        return GetReasonCodeDescription(resp, messages);
    return GetScsiFailReasonCodeDesc(resp);
}

// Reason 0 adds no line. A reason without a row, such as 14, adds an empty line rather than
// passing a null text on.
int FirmwareFailuresParser::GetReasonCodeDescription(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const U8 reason = extOf(resp).okWithInfo.reasonCode;
    if (reason == 0)
        return 0;
    const char* text = lookupErrorDescription(kReasonCodeLines, reason);
    messages.push_back(text != nullptr ? text : "");
    return 0;
}

// Accepts only reasons 8 to 11, the rows of kReasonCodeLines that are full sentences about
// information missing from the drive, and their rows guarantee that the look-up finds a text.
// Reason 0 gets the general note. Any other reason, such as 5, leaves reasonCodeDesc unchanged.
// Nothing is added to messages.
int FirmwareFailuresParser::GetScsiFailReasonCodeDesc(__RESP_PARAMS* resp)
{
    const U8 reason = extOf(resp).okWithInfo.reasonCode;
    if (reason == 0)
        resp->reasonCodeDesc = ResponseHandler::kScsiCommandFailedNote;
    else if (reason >= 8 && reason <= 11)
        resp->reasonCodeDesc = lookupErrorDescription(kReasonCodeLines, reason);
    return 0;
}

// Common body for statuses whose text needs no data from the answer. The extended status is not
// read, so the code to return stays the firmware status.
int FirmwareFailuresParser::fixedSentence(__RESP_PARAMS* resp, RespMessageList& messages, const char* sentence)
{
    resp->errorToReturn = fwStatusOf(resp);
    messages.push_back(sentence);
    return 0;
}

int FirmwareFailuresParser::HandleInsufficientMemory(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(resp, messages, "Insufficient memory to process the operation. Try again later.");
}

int FirmwareFailuresParser::HandleStatFwInitNotComplete(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(resp, messages,
                         "The requested command is not supported because firmware initialization is not complete.");
}

int FirmwareFailuresParser::HandleStatForeignConfigIncomplete(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(resp, messages,
                         "The foreign configuration cannot be imported because the configuration is not complete.");
}

int FirmwareFailuresParser::HandleStatLockKeyAlreadyPresent(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(
        resp, messages,
        "The requested operation cannot be completed because the controller already has the Security key.");
}

int FirmwareFailuresParser::HandleStatLockKeyNotPresent(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(resp, messages,
                         "The requested operation cannot be completed because the Security key is not present.");
}

int FirmwareFailuresParser::HandleStatPsecExportError(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(
        resp, messages,
        "The requested operation cannot be performed because another export operation is in progress.");
}

int FirmwareFailuresParser::HandleStatPsecImportError(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(resp, messages,
                         "The requested operation cannot be performed because another import is in progress or "
                         "another import was initiated without the export.");
}

int FirmwareFailuresParser::HandleStatPsecInvldCertError(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(resp, messages,
                         "The requested operation cannot be performed because the controller firmware validation has "
                         "failed due to an invalid certificate.");
}

int FirmwareFailuresParser::HandleStatPsecSlotSealedError(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return fixedSentence(
        resp, messages,
        "The requested operation cannot be performed because contents of the specified slot cannot be altered.");
}

// The error and sub error numbers appear only in the text; errorToReturn carries the firmware
// status, so a caller cannot tell two firmware errors apart by the code.
int FirmwareFailuresParser::HandleStatFwError(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    resp->errorToReturn = fwStatusOf(resp);
    messages.push_back(respFormat(
        "The requested operation cannot be completed because of a firmware error %u and sub error code %u",
        ext.fwError.errorCode, ext.fwError.errorSubCode));
    return 0;
}

// For this status the first extended word is the rejected opcode, not an extended status, so it is
// printed in hex and not looked up.
int FirmwareFailuresParser::HandleUnknownCmd(__RESP_PARAMS* resp, RespMessageList& messages)
{
    resp->errorToReturn = fwStatusOf(resp);
    messages.push_back(
        respFormat("The command is unknown and not supported at this time. Dcmd opcode 0x%x", extOf(resp).w[0]));
    return 0;
}

int FirmwareFailuresParser::HandleStatInvalidId(__RESP_PARAMS* resp, RespMessageList& messages)
{
    resp->errorToReturn = fwStatusOf(resp);
    messages.push_back(respFormat("The requested operation cannot be completed because the ID is invalid %d",
                                  static_cast<int>(extOf(resp).invalidId.value)));
    return 0;
}

int FirmwareFailuresParser::HandleStatDeviceNotFound(__RESP_PARAMS* resp, RespMessageList& messages)
{
    resp->errorToReturn = fwStatusOf(resp);
    messages.push_back(respFormat("The requested operation cannot be completed because the device is not found - %d.",
                                  static_cast<int>(extOf(resp).deviceNotFound.value)));
    return 0;
}

// Finds the drive's enclosure and slot. The look-up may run library commands
// that refill the shared record, so afterwards the record is pointed back at
// this packet and its message emptied; the caller sets its code again.
bool FirmwareFailuresParser::lookUpDrive(__RESP_PARAMS* resp, RespMessageList& messages, U16 persistentId,
                                         U16& enclId, U16& slot)
{
    // The pointer is remembered before the locator runs, since the commands it issues may attach
    // another packet to the record.
    ZL8_LIB_CMD_PARAM_T* kept = resp->ptr_zl8_lib_cmd_params;
    bool found = false;
    // 0xFFFF means that the answer names no drive. enclId and slot may be used only when this
    // function returns true; otherwise the caller has to fall back to the persistent id.
    if (persistentId < 0xFFFF && gDriveSlotLocator != nullptr)
        found = gDriveSlotLocator(kept->ctrlId, persistentId, &enclId, &slot) == 0;
    // The lists are emptied even when no locator ran. Handlers must therefore call this before
    // they add their own lines, or those lines are lost.
    messages.clear();
    resp->messageToReturn.clear();
    resp->ptr_zl8_lib_cmd_params = kept;
    resp->errorType = "DCMD";
    return found;
}

// Produces a single line: the text of the extended status with the drive's location behind it. An
// id of 0xFFFF leaves the location out. Lines that were already in messages, such as IOC log
// information, are dropped.
int FirmwareFailuresParser::HandleStatHwError(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(ext.hwError.cmdExtStatus);
    resp->errorToReturn = fwStatusOf(resp);
    // The text goes to a separate list because the drive look-up further down empties messages.
    RespMessageList extLines;
    HandleStatRaidStatusExt(resp, extLines);
    std::string result = extLines.isEmpty() ? std::string() : extLines.pop_front();
    messages.clear();
    if (ext.hwError.persistentId < 0xFFFF) {
        // Both codes are kept across the look-up, which may overwrite them in the shared record.
        // The saved code is the one HandleStatRaidStatusExt() left, so a nonzero extended status
        // survives here and is not replaced by the firmware status again.
        const U32 code = resp->errorToReturn;
        const ZR8_DCMD_STAT_EXT extCode = resp->dcmd_stat_ext_error;
        U16 encl = 0, slot = 0;
        const bool found = lookUpDrive(resp, messages, ext.hwError.persistentId, encl, slot);
        resp->errorToReturn = code;
        resp->dcmd_stat_ext_error = extCode;
        result += found ? enclSlotText(encl, slot) : driveByIdText(ext.hwError.persistentId);
    }
    messages.push_back(result);
    return 0;
}

// The type in the answer tells what the stale sequence number belongs to: 0 the controller, 1 a
// virtual drive, 2 a physical drive, 3 an array. The wording and the meaning of id follow from it.
// An unknown type still adds a line, but an empty one.
int FirmwareFailuresParser::HandleStatInvalidSeqNum(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    const int seq = ext.invalidSeqNum.value;
    const U16 id = ext.invalidSeqNum.id;
    std::string line;
    switch (ext.invalidSeqNum.type()) {
    case 0:
        line = respFormat("%sInvalid Controller sequence number:%d", kCheckRetry, seq);
        break;
    case 1:
        line = respFormat("%s%s Persistent Id:%d, sequence number:%d", kCheckRetry, words()->STR_VD_OBJ,
                          static_cast<int>(id), seq);
        break;
    case 2: {
        U16 encl = 0, slot = 0;
        // The id is tested first, so for 0xFFFF the look-up does not run and messages is not
        // emptied. The text then falls back to the persistent id.
        const bool found = id < 0xFFFF && lookUpDrive(resp, messages, id, encl, slot);
        if (found)
            line = respFormat("%sEnclosure Persistent Id:%d, Slot Number:%d, Sequence Number:%d", kCheckRetry,
                              static_cast<int>(encl), static_cast<int>(slot), seq);
        else
            line = respFormat("%s%s Persistent Id:%d, sequence number:%d", kCheckRetry, words()->STR_PD_OBJ,
                              static_cast<int>(id), seq);
        break;
    }
    case 3:
        line = respFormat("%sArray Index:%d, sequence number:%d", kCheckRetry, static_cast<int>(id), seq);
        break;
    default:
        break;
    }
    // Set after the switch because the drive look-up in case 2 may have changed the record's code.
    resp->errorToReturn = ZR8_DCMD_STAT_INVALID_SEQUENCE_NUMBER;
    resp->errorType = "DCMD";
    messages.push_back(line);
    return 0;
}

// Appends what the object is busy with. Operation 0 means none and adds nothing.
int FirmwareFailuresParser::GetOperationDescription(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const U8 op = extOf(resp).unsupportedCmd.ongoingOperation;
    if (op == 0)
        return 0;
    std::string text;
    // Operations 1 to 15 map to consecutive catalogue ids: operation 3 reads CLI_OP_TYPE_BASE + 3.
    // Inserting an id into that range would shift the texts after it. Operations 16 to 18 have ids
    // of their own, and a higher value, such as 20, is shown as a number.
    if (op >= 1 && op <= 15)
        text = catalogueText(CLI_OP_TYPE_BASE + op);
    else if (op == 16)
        text = catalogueText(CLI_OP_TYPE_FW_ACTIVATION);
    else if (op == 17)
        text = catalogueText(CLI_OP_TYPE_FORMAT);
    else if (op == 18)
        text = catalogueText(CLI_OP_TYPE_SECURITY);
    else
        text = respFormat(" %d ", static_cast<int>(op));
    messages.push_back(" Operation type " + text);
    return 0;
}

// Builds the whole sentence, with the allowed value, the attempted value and the name of the
// limit, as one line. Types 0 to 12 count up from CLI_LIMIT_TYPE_NONE, so those catalogue ids must
// stay consecutive. Types 13 and 14 have separate ids, and a higher type is printed as a number.
int FirmwareFailuresParser::GetMaxLimitTypeDescription(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    const U8 type = ext.maxExceed.maxLimitType;
    std::string text;
    if (type <= 12)
        text = catalogueText(CLI_LIMIT_TYPE_NONE + type);
    else if (type == 13)
        text = catalogueText(CLI_LIMIT_TYPE_MAX_TIMEOUT);
    else if (type == 14)
        text = catalogueText(CLI_LIMIT_TYPE_ESCROW_KEYS);
    else
        text = respFormat("Limit type %d ", static_cast<int>(type));
    messages.push_back(respFormat("The requested command cannot be completed because the maximum limit is "
                                  "exceeded.MaxValue %d, TryValue %d, MaxLimitType %s",
                                  static_cast<int>(ext.maxExceed.maxValue), static_cast<int>(ext.maxExceed.tryValue),
                                  text.c_str()));
    return 0;
}

// Types 0 to 12 count up from CLI_PDMIX_TYPE_UNKNOWN, so type 0 also yields a text. A higher type
// is given by number.
int FirmwareFailuresParser::GetPdMixTypeDescription(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const U8 type = extOf(resp).pdMix.pdMixType;
    if (type <= 12)
        messages.push_back(catalogueText(CLI_PDMIX_TYPE_UNKNOWN + type));
    else
        messages.push_back(respFormat("Operation performed is type %d ", static_cast<int>(type)));
    return 0;
}

// Lines are added in a fixed order: the extended status, the general sentence, the drive, and last
// the operation in progress. The general sentence comes early when the extended status is 0. If
// that status is nonzero, it is added only when no drive can be named.
int FirmwareFailuresParser::HandleStatPdUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    const U16 pdId = ext.unsupportedCmd.pdPersistentId;
    const U16 extCode = ext.unsupportedCmd.cmdExtStatus;
    U16 encl = 0, slot = 0;
    // Runs before the first line is added and before the codes are set, because the look-up
    // empties messages and may change the codes.
    const bool found = pdId < 0xFFFF && lookUpDrive(resp, messages, pdId, encl, slot);
    // The firmware status is only the starting value. HandleStatRaidStatusExt() replaces it when
    // the extended status is nonzero.
    resp->errorToReturn = fwStatusOf(resp);
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(extCode);
    HandleStatRaidStatusExt(resp, messages);
    const char* pd = words()->STR_PD_OBJ;
    if (extCode == 0)
        messages.push_back(respFormat("The requested command is not supported for the %s. ", pd));
    if (pdId < 0xFFFF)
        messages.push_back(found ? enclSlotText(encl, slot) : driveByIdText(pdId));
    else if (extCode != 0)
        messages.push_back(respFormat("The requested command is not supported for the %s ", pd));
    if (ext.unsupportedCmd.ongoingOperation != 0)
        GetOperationDescription(resp, messages);
    resp->errorType = "DCMD";
    return 0;
}

// Works like the physical drive handler, including the look-up before anything is written, but
// names one object by priority. A physical drive in the answer wins, and the virtual drive is
// named only if there is none. If both ids are 0xFFFF, only the general sentence is left.
int FirmwareFailuresParser::HandleStatLdUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    const U16 pdId = ext.unsupportedCmd.pdPersistentId;
    const U16 ldId = ext.unsupportedCmd.ldPersistentId;
    const U16 extCode = ext.unsupportedCmd.cmdExtStatus;
    const bool ongoing = ext.unsupportedCmd.ongoingOperation != 0;
    U16 encl = 0, slot = 0;
    const bool found = pdId < 0xFFFF && lookUpDrive(resp, messages, pdId, encl, slot);
    resp->errorToReturn = fwStatusOf(resp);
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(extCode);
    HandleStatRaidStatusExt(resp, messages);
    Resource* w = words();
    if (extCode == 0)
        messages.push_back(respFormat("The requested command is not supported for the %s. ", w->STR_VD_DET_OBJ));
    if (pdId < 0xFFFF) {
        // The ending depends on what follows: a comma when GetOperationDescription() will add the
        // operation in progress, a full stop otherwise.
        if (found)
            messages.push_back(respFormat("Enclosure Persistent Id:%d Slot Number:%d%s", static_cast<int>(encl),
                                          static_cast<int>(slot), ongoing ? ", " : "."));
        else
            messages.push_back(respFormat("%s Persistent Id:%d ", w->STR_PD_OBJ, static_cast<int>(pdId)));
    } else if (ldId < 0xFFFF) {
        messages.push_back(respFormat("%s Persistent Id:%d ", w->STR_VD_OBJ, static_cast<int>(ldId)));
    } else if (extCode != 0) {
        messages.push_back(respFormat("The requested command is not supported for the %s.", w->STR_VD_DET_OBJ));
    }
    if (ongoing)
        GetOperationDescription(resp, messages);
    resp->errorType = "DCMD";
    return 0;
}

// Shared by the controller and drive group answers, which name no drive and so need no look-up.
// The lines of an earlier step stay in messages.
int FirmwareFailuresParser::unsupportedCmdCommon(__RESP_PARAMS* resp, RespMessageList& messages,
                                                 const std::string& sentence, bool functionIdRule)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    resp->errorToReturn = fwStatusOf(resp);
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(ext.unsupportedCmd.cmdExtStatus);
    HandleStatRaidStatusExt(resp, messages);
    if (messages.isEmpty())
        messages.push_back(sentence);
    if (ext.unsupportedCmd.ongoingOperation != 0)
        GetOperationDescription(resp, messages);
    // The function id is added for one extended status only, and only for the controller answer,
    // which passes true for functionIdRule.
    if (functionIdRule && resp->dcmd_stat_ext_error == ZR8_DCMD_STAT_EXT_CTRL_FUNC_NO_DEV_MGM)
        messages.push_back(respFormat(", Function Id:%d,", static_cast<int>(ext.unsupportedCmd.ctrlFuncId)));
    return 0;
}

int FirmwareFailuresParser::HandleStatCtrlUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return unsupportedCmdCommon(resp, messages, "The requested command is not supported on the controller.", true);
}

// Passes false, so a drive group answer does not report a function id.
int FirmwareFailuresParser::HandleStatDgUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return unsupportedCmdCommon(resp, messages,
                                respFormat("The requested command is not supported on the %s.", words()->STR_DG_OBJ),
                                false);
}

// The extended status is stored for the caller but not translated, so errorToReturn keeps the
// firmware status. The explanation comes entirely from the limit type and its values.
int FirmwareFailuresParser::HandleStatMaxLimitExceeded(__RESP_PARAMS* resp, RespMessageList& messages)
{
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(extOf(resp).maxExceed.cmdExtStatus);
    resp->errorToReturn = fwStatusOf(resp);
    return GetMaxLimitTypeDescription(resp, messages);
}

// The first word of a drive-mix answer is the first drive's persistent id,
// not an extended status, so it is never looked up as one: the handler
// explains the mix, names the drives that were given and the kind of mix.
int FirmwareFailuresParser::HandleStatPdMixNotAllowed(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    resp->errorToReturn = fwStatusOf(resp);
    // Stored in the record only. Since HandleStatRaidStatusExt() is not called, the value neither
    // adds a text nor replaces the firmware status as the code to return.
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(ext.cmdExtStatus);
    const char* pd = words()->STR_PD_OBJ;
    const std::string mixing = respFormat(
        "Mixing of the %s type is not supported. Add the same type of %s(s) to perform the operation.", pd, pd);
    const U16 id1 = ext.pdMix.pdPersistentId1;
    const U16 id2 = ext.pdMix.pdPersistentId2;
    // An id of 0xFFFF means that this drive was not given, and each of the two may be absent on
    // its own.
    const bool has1 = id1 <= 0xFFFE;
    const bool has2 = id2 <= 0xFFFE;
    // The mixing sentence appears exactly once on either path: here, ahead of the drives, or in
    // the final else when no drive was given.
    if (has1 || has2)
        messages.push_back(mixing);
    if (has1 && has2)
        messages.push_back(respFormat("First %s Persistent Id : %d, Second %s Persistent Id : %d.", pd,
                                      static_cast<int>(id1), pd, static_cast<int>(id2)));
    else if (has1)
        messages.push_back(respFormat("First %s Persistent Id : %d.", pd, static_cast<int>(id1)));
    else if (has2)
        messages.push_back(respFormat("Second %s Persistent Id : %d.", pd, static_cast<int>(id2)));
    else
        messages.push_back(mixing);
    return GetPdMixTypeDescription(resp, messages);
}

// With a nonzero extended status, that status gives the text and the code, and the try counters
// follow, for example "MaxTryCount:5, TryCount:2". With 0 the caller's sentence is used, the
// counters are left out, and the firmware status stays the code.
int FirmwareFailuresParser::incorrectKey(__RESP_PARAMS* resp, RespMessageList& messages, const char* sentence)
{
    const ZR8_DCMD_STAT_EXT_DATA ext = extOf(resp);
    resp->errorToReturn = fwStatusOf(resp);
    resp->dcmd_stat_ext_error = static_cast<ZR8_DCMD_STAT_EXT>(ext.incorrectKey.cmdExtStatus);
    if (ext.incorrectKey.cmdExtStatus != 0) {
        HandleStatRaidStatusExt(resp, messages);
        messages.push_back(respFormat("MaxTryCount:%d, TryCount:%d", static_cast<int>(ext.incorrectKey.maxTryCount),
                                      static_cast<int>(ext.incorrectKey.tryCount)));
    } else {
        messages.push_back(sentence);
    }
    return 0;
}

int FirmwareFailuresParser::HandleStatInvalidLockKey(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return incorrectKey(resp, messages,
                        "The requested operation cannot be completed because the Security key is incorrect.");
}

int FirmwareFailuresParser::HandleStatInvalidSecretKey(__RESP_PARAMS* resp, RespMessageList& messages)
{
    return incorrectKey(resp, messages,
                        "The requested operation cannot be completed because the passphrase is incorrect.");
}

// SCSI status and state lines. The state is a bit mask: bits 0-1 carry the
// sense state (0 valid), bits 2 to 4 single conditions; each part set gives its line.
void FirmwareFailuresParser::setSCSIStatusErrorMsg(U16 scsiStatus, U16 scsiState, RespMessageList& messages)
{
    // A status outside 1 to 64 gives no line, and 0 is good status. The loop does not stop at a
    // match, so each row with that value would add its text.
    if (scsiStatus >= 1 && scsiStatus <= 64) {
        for (const ERROR_CODE_TO_DESCRIPTION_MAPS* row = mpi3_scsiStatus_maps; row->description[0] != '\0'; ++row) {
            if (row->enumValue == scsiStatus)
                messages.push_back(row->description);
        }
    }
    if (scsiState == 0)
        return;
    // The two low bits are a number from 0 to 3 and not two flags, so they are separated out for
    // the comparison below.
    const int sense = scsiState & 0x3;
    // Row 0 names the two-bit sense field itself and is not a state.
    for (const ERROR_CODE_TO_DESCRIPTION_MAPS* row = mpi3_scsiState_maps + 1; row->description[0] != '\0'; ++row) {
        // Rows up to 3 are compared as a whole value, while higher rows are tested as single bits.
        // State 6 has sense value 2 and bit 2 set, so the rows for 2 and 4 match. A bit test on
        // the low rows would wrongly match row 3 as well, since 3 & 2 is not 0. Sense value 0 is
        // the normal case and gives no line.
        if (row->enumValue <= 3) {
            if (row->enumValue != 0 && row->enumValue == sense)
                messages.push_back(row->description);
        } else if (scsiState & row->enumValue) {
            messages.push_back(row->description);
        }
    }
}

// Lines come in the order IOC, SCSI status, SCSI state, sense data. The low-power case further
// down rewrites the front of that list, so it depends on this order.
int FirmwareFailuresParser::ScsiStatusParser(__RESP_PARAMS* resp, RespMessageList& messages)
{
    if (isDcmdWithLibraryOk(resp))
        return 0;
    const ZL8_RSP_STATUS_T& rsp = rspOf(resp);
    const ZL8_SCSI_STAT& scsi = rsp.status.fwStatus.extStatus.scsiStat;
    if (rsp.status.fwStatus.IOCStatus != 0) {
        // This raw value may still contain bit 15. NoTaskStatusParser() on the next line replaces
        // it with the masked status.
        resp->errorToReturn = rsp.status.fwStatus.IOCStatus;
        NoTaskStatusParser(resp, messages);
    } else {
        resp->errorToReturn = scsi.scsiStatus;
    }
    if (scsi.scsiStatus != 0 || scsi.scsiState != 0)
        setSCSIStatusErrorMsg(scsi.scsiStatus, scsi.scsiState, messages);

    // Status 2 is CHECK CONDITION, the SCSI status that comes with sense data. The length is
    // checked too, because without it the sense buffer would be decoded although the device
    // returned nothing.
    if (scsi.scsiStatus == 2 && scsi.senseDataLength != 0) {
        const SenseCodes sense = decodeSense(scsi.senseData);
        const U8 key = sense.key, asc = sense.asc, ascq = sense.ascq;
        // Sense key 2 is NOT READY. With ASC 4 and one of these three ASCQ values, the bare
        // numbers are replaced by advice to spin up the drive; other combinations get only the
        // three codes.
        if (key == 2 && asc == 4 && (ascq == 1 || ascq == 2 || ascq == 0x0B)) {
            // Takes up to two lines off the front and keeps the last one taken to put inside the
            // new sentence. With a status line and a state line, both are removed and the state
            // text is kept. With one line, that line is kept, and with none the text is empty.
            std::string last = messages.isEmpty() ? std::string() : messages.pop_front();
            if (!messages.isEmpty())
                last = messages.pop_front();
            messages.push_back(respFormat("Drive is in a low-power state. The operation requires the drive to be in "
                                          "an active power state to run. Spin up the drive and retry the command. "
                                          "%s(Key/ASC/ASCQ:0x%x/0x%x/0x%x)",
                                          last.c_str(), key, asc, ascq));
        } else {
            messages.push_back(respFormat("(Key/ASC/ASCQ:0x%x/0x%x/0x%x)", key, asc, ascq));
        }
    }
    return 0;
}

// Only an IOC failure or its log information can add a line. The NVMe details go to the log, so
// with IOC status 0 both messages and errorToReturn stay as they were.
int FirmwareFailuresParser::NvmeStatusParser(__RESP_PARAMS* resp, RespMessageList& messages)
{
    if (isDcmdWithLibraryOk(resp))
        return 0;
    const ZL8_RSP_STATUS_T& rsp = rspOf(resp);
    if (rsp.status.fwStatus.IOCStatus != 0)
        NoTaskStatusParser(resp, messages);
    const ZL8_NVME_STAT& nvme = rsp.status.fwStatus.extStatus.nvmeStat;
    DEBUG_LOG(4, "NVMe opcode %d, errorResponseCount %d", static_cast<int>(nvme.encapsulatedNVMeCmd[0]),
              static_cast<int>(nvme.errorResponseCount));
    return 0;
}

// The event log status becomes the code to return as it stands, but no line is added to messages;
// its meaning appears only in the log. Status 0 therefore means success for the caller.
int FirmwareFailuresParser::PelStatusParser(__RESP_PARAMS* resp, RespMessageList&)
{
    const U16 status = rspOf(resp).status.fwStatus.extStatus.pelStat.PELogStatus;
    resp->errorToReturn = status;
    if (status == 1)
        DEBUG_LOG(4, "Event not found");
    else
        DEBUG_LOG(4, "PELogStatus %d", static_cast<int>(status));
    return 0;
}

// A library failure gives the full IOC line and its code. On success only the log information is
// reported, if bit 15 announces it, and errorToReturn is not touched. The state of the download is
// written to the log and does not affect the result.
int FirmwareFailuresParser::DownloadCIStatusParser(__RESP_PARAMS* resp, RespMessageList& messages)
{
    const ZL8_RSP_STATUS_T& rsp = rspOf(resp);
    if (rsp.ZLStatus != 0)
        NoTaskStatusParser(resp, messages);
    else if (rsp.status.fwStatus.IOCStatus & 0x8000)
        messages.push_back(ioclogInfoPart(resp));
    const ZL8_CI_DOWNLOAD_STAT& ci = rsp.status.fwStatus.extStatus.cImageDownload;
    DEBUG_LOG(4, "compatible %d, activationStatus %d, downloadInProgress %d, cacheDirty %d, pendingCount %d",
              static_cast<int>(ci.flags.compatible()), static_cast<int>(ci.flags.activationStatus()),
              static_cast<int>(ci.flags.downloadInProgress()), static_cast<int>(ci.cacheDirty),
              static_cast<int>(ci.pendingCount));
    return 0;
}
