// The parallel drive firmware download: each WRITE BUFFER sent once to all
// selected drives over the controller's replicated drive IO, with the
// controller's limits checked first and one result row per drive.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/CpMgmt/CmdPro/Drive/DrEnFwCp.h"
#include "cli/CpMgmt/CmdPro/Drive/DrEnFwModes.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr U8 kPrepare = 0;
constexpr U8 kComplete = 1;
constexpr U16 kTimeout = 60;
constexpr U32 kAllDrives = 0xFFFFFFFFu;
constexpr U32 kAllDrivesShort = 0xFFFF;
constexpr U16 kArrayStatusValid = 7;
constexpr U16 kAnyEnclosure = 0xFFFF;
constexpr U8 kScsiCheckCondition = 2;
constexpr U16 kIocUnderrun = 0x45;  // the device took less data than sent: not a failure
const char kDescription[] = "Parallel Drive Firmware Download";
const char kTableMember[] = "Drive Firmware Download status";

// A zero-filled reference list with room for `drives` references.
std::vector<U8> newRefList(unsigned drives)
{
    return std::vector<U8>((static_cast<size_t>(drives) + 2) * 4, 0);
}

U16 refCount(const ZR8_REF_ARRAY* refs)
{
    return refs ? refs->arrayHeader.availableNumberOfElements : 0;
}

ZR8_REF refAt(const ZR8_REF_ARRAY* refs, U32 i)
{
    ZR8_REF r;
    std::memcpy(&r, reinterpret_cast<const U8*>(refs) + sizeof(ZR8_ARRAY_HEADER) + 4u * i, sizeof r);
    return r;
}

// A zero-filled status list of one element per reference, references in.
std::vector<U8> newStatusList(const ZR8_REF_ARRAY* refs)
{
    const U16 n = refCount(refs);
    std::vector<U8> bytes(static_cast<size_t>(n) * sizeof(ZR8_PD_IO_STATUS) + 24, 0);
    ZR8_ARRAY_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.availableNumberOfElements = n;
    h.numberOfArrayElements = n;
    h.sizeOfEachElementInBytes = sizeof(ZR8_PD_IO_STATUS);
    std::memcpy(bytes.data(), &h, sizeof h);
    for (U16 i = 0; i < n; ++i) {
        const ZR8_REF r = refAt(refs, i);
        std::memcpy(bytes.data() + sizeof h + sizeof(ZR8_PD_IO_STATUS) * i, &r, sizeof r);
    }
    return bytes;
}

// Statuses a list holds: those it placed (the library checked that they fit
// the bytes received); none when its elements are shorter than the record.
U32 statusCount(const ZR8_PD_IO_STATUS_ARRAY* list)
{
    if (!list || list->arrayHeader.sizeOfEachElementInBytes < sizeof(ZR8_PD_IO_STATUS))
        return 0;
    return std::min(list->arrayHeader.availableNumberOfElements, list->arrayHeader.numberOfArrayElements);
}

// Element i (below statusCount) of a status list, stepping by the header's
// element size.
U8* statusSlot(ZR8_PD_IO_STATUS_ARRAY* list, U32 i)
{
    const U32 stride = list->arrayHeader.sizeOfEachElementInBytes;
    return reinterpret_cast<U8*>(list) + sizeof(ZR8_ARRAY_HEADER) + static_cast<size_t>(i) * stride;
}

ZR8_PD_IO_STATUS statusAt(ZR8_PD_IO_STATUS_ARRAY* list, U32 i)
{
    ZR8_PD_IO_STATUS s;
    std::memcpy(&s, statusSlot(list, i), sizeof s);
    return s;
}

// A status list the caller made, and the answer the transfer may have put
// in its place (the adapter's, released with releaseAnswer).
struct StatusList {
    std::vector<U8> own;
    ZR8_PD_IO_STATUS_ARRAY* list = nullptr;
    explicit StatusList(const ZR8_REF_ARRAY* refs) : own(newStatusList(refs))
    {
        list = reinterpret_cast<ZR8_PD_IO_STATUS_ARRAY*>(own.data());
    }
    ~StatusList()
    {
        if (list && reinterpret_cast<U8*>(list) != own.data())
            ZorLIBFacade::releaseAnswer(list);
    }
    StatusList(const StatusList&) = delete;
    StatusList& operator=(const StatusList&) = delete;
};

// Copies into `into` the results of `from` for the drives both name.
void mergeByPersistentId(ZR8_PD_IO_STATUS_ARRAY* into, ZR8_PD_IO_STATUS_ARRAY* from)
{
    if (!into || !from)
        return;
    const U32 fromCount = statusCount(from);
    for (U32 i = 0; i < statusCount(into); ++i) {
        ZR8_PD_IO_STATUS a = statusAt(into, i);
        for (U32 k = 0; k < fromCount; ++k) {
            const ZR8_PD_IO_STATUS b = statusAt(from, k);
            if (a.ref.zrDevRef.persistentId != b.ref.zrDevRef.persistentId)
                continue;
            a.IOCLogInfo = b.IOCLogInfo;
            a.IOCStatus = b.IOCStatus;
            a.SCSIStatus = b.SCSIStatus;
            a.senseKey = b.senseKey;
            a.asc = b.asc;
            a.ascq = b.ascq;
            std::memcpy(statusSlot(into, i), &a, sizeof a);
        }
    }
}

} // namespace

int DrvOrEncFWDwnldCp::downloadDrivesInParallel(Controller* controller, ArrayList<PhysicalDevice*>& drives,
                                                const Options& o, U8 commandStatus)
{
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::downloadDrivesInParallel Entering");
    std::string description = kDescription;
    if (drives.getCount() == 0)
        return handleOutput(-1, cliMessageText(CLI_STAT_MEM_ALLOC_FAIL));
    if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter)
        PRINT_MESSAGE(1, (cliMessageText(CLI_STARTING_PARALLEL_MICROCODE_UPDATE_WAIT) + "\n").c_str());
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controller);
    DriveDataManager* ddm = DriveDataManager::getInstance(controller);
    if (!cdm || !ddm)
        return handleOutput(-1, "");
    const bool replicate = cdm->isParallelScsiIoDcmdSupported();
    if (!o.doPrepare && !replicate)
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_CTRL_NO_REPLICATE_SCSI_IO_S)));
    if (!replicate && !cdm->isParallelPdFwDownloadSupported())
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_CTRL_NO_REPLICATE_SCSI_IO_S)));
    U16 lengthKiB = 0;
    cdm->getMaxReplicateIODataLength(&lengthKiB);
    if (chunkSize > static_cast<U32>(lengthKiB) * 1024u) {
        std::snprintf(msgStr, sizeof msgStr, expandVocabulary(cliMessageText(CLI_CTRL_MAXIMUM_SCSI_IO_DATA_TRANSFER)).c_str(),
                      static_cast<long>(lengthKiB));
        return handleOutput(-1, msgStr);
    }
    // Both drive-count limits at their full width.
    U16 maxParallel = 0, maxReplicate = 0;
    cdm->getMaxParallelFwDwlndDrives(&maxParallel);
    cdm->getMaxReplicateIOPDs(&maxReplicate);

    std::vector<U8> refBytes = newRefList(drives.getCount());
    ZR8_REF_ARRAY* const original = reinterpret_cast<ZR8_REF_ARRAY*>(refBytes.data());
    U16 n = 0;
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        if (!drvIds(pd, &ids))
            continue;
        U32 ref = 0;
        const int st = pd->getDeviceRef(&ref);
        if (st != 0) {
            commandStatus = 255;
            targetFailureRow(ids.text, ids.devId, st, CLI_FAIL_GET_DEVICE_ID);
            continue;
        }
        std::memcpy(refBytes.data() + sizeof(ZR8_ARRAY_HEADER) + 4u * n, &ref, sizeof ref);
        ++n;
    }
    // Without prepare only the replicated IO limit applies; with it both,
    // and the message names the one exceeded.
    const U16 applied = o.doPrepare ? std::min(maxParallel, maxReplicate) : maxReplicate;
    if (n > applied) {
        std::snprintf(msgStr, sizeof msgStr, expandVocabulary(cliMessageText(CLI_CTRL_SUPPORTS_MAXIMUM_PDS_PARALLEL_FW)).c_str(),
                      static_cast<int>(applied));
        return handleOutput(-1, msgStr);
    }
    // No drive could be named: nothing is sent.
    if (n == 0)
        return handleOutput(commandStatus, "");
    original->arrayHeader.availableNumberOfElements = n;
    original->arrayHeader.numberOfArrayElements = n;
    original->arrayHeader.sizeOfEachElementInBytes = 4;
    original->arrayHeader.info.setStatus(kArrayStatusValid);

    const FwDownloadMode* mode = fwDownloadMode(o.mode);
    if (o.mode != FW_MODE_E && o.doPrepare) {
        isPrepareDone = false;
        const int st = ddm->issueDriveFWDownloadCommand(kPrepare, kAllDrives, kTimeout, original);
        if (st != 0) {
            std::string text;
            getfwerrordescription(st, text, errTypeStr);
            return handleOutput(st, text);
        }
        isPrepareDone = true;
    }
    ZR8_REF_ARRAY* refs = original;
    const int result = issueParallelDriveFWDownload(controller, &refs, o.mode, o.doPrepare, o.fileName, description,
                                                    o.activateNow, kTimeout);
    if (refs != original)
        ZorLIBFacade::releaseAnswer(refs);
    if (result != 0) {
        commandStatus = drvStatusByte(result);
        if (result != -1)
            getfwerrordescription(commandStatus, description, errTypeStr);
    }
    if (isPrepareDone && (!mode || !mode->completeNeedsActivateNow || o.activateNow)) {
        const int done = ddm->issueDriveFWDownloadCommand(kComplete, kAllDrivesShort, 0, nullptr);
        DEBUG_LOG(4, "DrvOrEncFWDwnldCp: complete for all drives answered %d", done);
        // The downloads are made only once they are closed.
        if (done != 0 && commandStatus == 0) {
            commandStatus = drvStatusByte(done);
            description.clear();
            if (done != -1)
                getfwerrordescription(commandStatus, description, errTypeStr);
        }
    }
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::downloadDrivesInParallel Exiting with %u", static_cast<unsigned>(commandStatus));
    return handleOutput(commandStatus, description);
}

int DrvOrEncFWDwnldCp::issueParallelDriveFWDownload(Controller* controller, ZR8_REF_ARRAY** refs, U8 downloadMode,
                                                    bool doPrepare, const std::string& fileName, std::string errorStr,
                                                    bool activateNow, U16 timeout)
{
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::issueParallelDriveFWDownload Entering mode %u", downloadMode);
    DriveDataManager* ddm = DriveDataManager::getInstance(controller);
    if (!ddm || !refs || !*refs)
        return -1;
    StatusList status(*refs);
    const char* file = fileName.c_str();
    const FwDownloadMode* mode = fwDownloadMode(downloadMode);
    const U8 writeBufferMode = mode ? mode->writeBufferMode : 0;
    int result = 0;
    switch (downloadMode) {
    case FW_MODE_7:
        result = ddm->issue_Mode_7_E_Parallel_Download(file, writeBufferMode, doPrepare, refs, errorStr, &status.list,
                                                       chunkSize);
        break;
    case FW_MODE_5:
        result = ddm->issue_Mode5_Parallel_Download(doPrepare, file, *refs, errorStr, &status.list);
        break;
    case FW_MODE_E:
        result = ddm->issue_Mode_7_E_Parallel_Download(file, writeBufferMode, false, refs, errorStr, &status.list,
                                                       chunkSize);
        if ((result == 0 || result == 2) && activateNow && refCount(*refs) > 0) {
            if (doPrepare) {
                const int st = ddm->issueDriveFWDownloadCommand(kPrepare, kAllDrives, timeout, *refs);
                if (st != 0) {
                    getfwerrordescription(st, errorStr, errTypeStr);
                    result = st;
                    break;
                }
                isPrepareDone = true;
            }
            // The activation answers for the drives still in the download.
            StatusList activation(*refs);
            ddm->issue_ModeF_Parallel_Download(doPrepare, *refs, &activation.list);
            mergeByPersistentId(status.list, activation.list);
        }
        break;
    case FW_MODE_F:
        result = ddm->issue_ModeF_Parallel_Download(doPrepare, *refs, &status.list);
        break;
    default:
        break;
    }
    if (result == 0 || result == 2) {
        const int table = status.list ? displayParallelErrorTable(controller, status.list) : 0;
        DEBUG_LOG(3, "DrvOrEncFWDwnldCp::issueParallelDriveFWDownload Exiting retCode:%d", table);
        return table;
    }
    if (arrStat.Empty()) {
        std::string errType = "CLI";
        if (result != -1) {
            getfwerrordescription(result, errorStr, errTypeStr);
            errType = errTypeStr;
        }
        char dash[] = "-";
        std::vector<char> msg(errorStr.begin(), errorStr.end());
        msg.push_back('\0');
        buildDrvCmdStatus(dash, CLI_NO_PID, msg.data(), errType, result);
    }
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::issueParallelDriveFWDownload Exiting retCode:%d", result);
    return result;
}

int DrvOrEncFWDwnldCp::displayParallelErrorTable(Controller* controller, ZR8_PD_IO_STATUS_ARRAY* status)
{
    SplFlag = true;
    int result = 0;
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    json::Array table;
    for (U32 i = 0; i < statusCount(status); ++i) {
        const ZR8_PD_IO_STATUS s = statusAt(status, i);
        json::Object row;
        PhysicalDevice* pd = cfg ? cfg->searchPd(s.ref.zrDevRef.persistentId, kAnyEnclosure) : nullptr;
        U16 encl = 0, slot = 0;
        char drive[32] = "-";
        if (pd && pd->getEnclDeviceId(&encl) == 0 && pd->getSlotNumber(&slot) == 0)
            std::snprintf(drive, sizeof drive, "%d:%d", encl, slot);
        row["Drive"] = json::String(drive);
        const bool failed = (s.SCSIStatus != 0 || s.IOCStatus != 0) && !(s.SCSIStatus == 0 && s.IOCStatus == kIocUnderrun);
        if (!failed) {
            row["Status"] = json::String("Success");
            row["ErrType"] = json::String("-");
            row["ErrCd"] = json::String("-");
            row["ErrMsg"] = json::String("-");
        } else if (s.SCSIStatus != 0) {
            result = s.SCSIStatus;
            std::string text = ResponseHandler::getSCSIStatusMsg(s.SCSIStatus);
            if (s.SCSIStatus == kScsiCheckCondition) {
                char buf[256];
                std::snprintf(buf, sizeof buf, "%s (Key/ASC/ASCQ:0x%x/0x%x/0x%x)", text.c_str(), s.senseKey, s.asc,
                              s.ascq);
                text = buf;
            }
            row["Status"] = json::String("Failure");
            row["ErrType"] = json::String("SCSI");
            row["ErrCd"] = json::Number(s.SCSIStatus, json::HexDump);
            row["ErrMsg"] = json::String(text);
        } else {
            result = s.IOCStatus;
            std::string text = ResponseHandler::getIOCLogStatusText(s.IOCStatus);
            if (s.IOCLogInfo != 0) {
                char buf[256];
                std::snprintf(buf, sizeof buf, "%s IOC LogInfo:0x%x", text.c_str(), s.IOCLogInfo);
                text = buf;
            }
            row["Status"] = json::String("Failure");
            row["ErrType"] = json::String("IOC");
            row["ErrCd"] = json::Number(s.IOCStatus, json::HexDump);
            row["ErrMsg"] = json::String(text);
        }
        table.Insert(row);
    }
    objObj[kTableMember] = table;
    return result;
}
