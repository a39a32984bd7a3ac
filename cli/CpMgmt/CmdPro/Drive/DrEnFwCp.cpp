// The drive and enclosure firmware download command: its options and
// checks, the serial drive download, the enclosure download and the
// transfer of one mode to one target.
#include "cli/CpMgmt/CmdPro/Drive/DrEnFwCp.h"

#include <cstdio>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrEnFwModes.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclosureInfo.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

constexpr U8 kPrepare = 0;
constexpr U8 kComplete = 1;
constexpr U16 kPrepareTimeout = 60;
constexpr U32 kDefaultChunkBytes = 32768;
constexpr U16 kNoSesDevice = 0xFFFF;
constexpr U16 kAnyId = 0xFFFF;
constexpr U16 kNoInterface = 255;
constexpr int kTargetTextBytes = 256;
const char kDriveMember[] = "Drive Firmware Download ";
const char kEnclosureMember[] = "Enclosure Firmware Download ";

bool textWriter()
{
    return json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
}

// Prints a progress line at once, before the command's document.
void printProgress(int messageId)
{
    PRINT_MESSAGE(1, (cliMessageText(messageId) + "\n").c_str());
}

// The file is a regular file that holds something: the empty text, or the
// refusal.
std::string checkFile(const std::string& name)
{
    U64 length = 0;
    const UserFileStatus st = userFileLength(name, &length);
    if (!st.ok())
        return readRefusal(cliMessageText(CLI_STAT_FILE_READ_FAIL), st);
    return length == 0 ? cliMessageText(CLI_STAT_EMPTY_FILE) : std::string();
}

// "%d" of an enclosure or "%d:%d" of a drive.
void targetText(char (&text)[kTargetTextBytes], bool isEncl, U16 enclId, U16 slotId)
{
    if (isEncl)
        std::snprintf(text, sizeof text, "%d", enclId);
    else
        std::snprintf(text, sizeof text, "%d:%d", enclId, slotId);
}

} // namespace

DrvOrEncFWDwnldCp::DrvOrEncFWDwnldCp(U16 /*controllerType*/) : isPrepareDone(false), chunkSize(kDefaultChunkBytes)
{
    OprStr = "Firmware Download";
}

DrvOrEncFWDwnldCp* DrvOrEncFWDwnldCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<DrvOrEncFWDwnldCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* DrvOrEncFWDwnldCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_PD_FW_DOWNLOAD);
}

void DrvOrEncFWDwnldCp::completeFailureRow(const char* target, U16 pid, int status)
{
    char position[kTargetTextBytes];
    std::snprintf(position, sizeof position, "%s", target);
    char errText[kTargetTextBytes] = "";
    std::string errType;
    getFWErrorMsg(static_cast<U32>(status), errText, sizeof errText, errType);
    buildDrvCmdStatus(position, pid, errText, errType, status);
}

void DrvOrEncFWDwnldCp::targetFailureRow(const char* target, U16 pid, int status, int fallbackMessage)
{
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    std::string errType = errTypeStr;
    if (text.empty()) {
        text = cliMessageText(fallbackMessage);
        errType = "CLI";
    }
    char position[kTargetTextBytes];
    std::snprintf(position, sizeof position, "%s", target);
    std::vector<char> msg(text.begin(), text.end());
    msg.push_back('\0');
    buildDrvCmdStatus(position, pid, msg.data(), errType, status);
}

int DrvOrEncFWDwnldCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = controller->getController();
    if (!ConfigDataManager::getInstance(ctrl))
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    U32 maxTransfer = 0;
    if (cdm && cdm->getMaxDataTransferSize(&maxTransfer) == -1) {
        std::string text;
        getfwerrordescription(-1, text, errTypeStr);
        return handleOutput(-1, text);
    }
    KeyValueAdapter kva(cmd->getAttributeList());
    const bool parallel = kva.count(TOKEN_PARALLEL) > 0;

    // The chunk size in KiB; a product beyond 32 bits stays above any limit.
    const bool chunkTyped = kva.count(TOKEN_CHUNK_SIZE) > 0;
    if (chunkTyped) {
        const U64 bytes = static_cast<U64>(static_cast<unsigned int>(*kva.get(TOKEN_CHUNK_SIZE, 0))) * 1024u;
        chunkSize = bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<U32>(bytes);
        if (bytes > maxTransfer && !parallel)
            return handleOutput(-1, expandVocabulary(cliMessageText(CLI_CTRL_MAX_DATA_TRANSFER_SIZE_LIMIT)));
    }

    Options o;
    if (kva.count(TOKEN_FILEPATH) > 0) {
        o.fileName = kva.get(TOKEN_FILEPATH, 0)->getValue();
        const std::string refusal = checkFile(o.fileName);
        if (!refusal.empty())
            return handleOutput(-1, refusal);
    }

    // The mode: a number 5 or 7, or E or F with an empty number. The whole
    // number is compared, so a value such as 261 names no mode.
    if (kva.count(TOKEN_MODE) > 0) {
        const int typed = kva.get(TOKEN_MODE, 0)->getIntValue();
        if (typed == 0 && kva.count(TOKEN_MODE_E) > 0)
            o.mode = FW_MODE_E;
        else if (typed == 0 && kva.count(TOKEN_MODE_F) > 0)
            o.mode = FW_MODE_F;
        else if (typed == 5)
            o.mode = FW_MODE_5;
        else if (typed == 7)
            o.mode = FW_MODE_7;
        else
            return handleOutput(-1, cliMessageText(CLI_UNSUPPORTED_MODE));
    }
    const FwDownloadMode* mode = fwDownloadMode(o.mode);
    if (chunkTyped && mode && mode->transfer == FwTransfer::WholeFile)
        return handleOutput(-1, cliMessageText(CLI_CHUNKSIZE_UNSUPPORTED_MODE));
    if (mode && mode->transfer == FwTransfer::WholeFile) {
        U64 length = 0;
        if (!cdm || cdm->getFileLength(o.fileName, &length) != 0)
            return handleOutput(-1, cliMessageText(CLI_STAT_FILE_READ_FAIL));
        if (length > maxTransfer)
            return handleOutput(-1, expandVocabulary(cliMessageText(CLI_CTRL_MAX_DATA_TRANSFER_SIZE_LIMIT)));
    }
    o.activateNow = kva.count(TOKEN_ACTIVATENOW) > 0;
    if (o.activateNow && mode && mode->activateNowRefused)
        return handleOutput(-1, cliMessageText(CLI_INCORRECT_OPTION_ACTIVATENOW_PROVIDED_DOWNLOAD_MODE));

    const int refresh = ConfigDataManager::updateDriveList(ctrl);
    if (refresh != 0) {
        return configReadFailed(refresh, "Firmware Download", refresh);
    }
    o.doPrepare = kva.count(TOKEN_NOPREPARE) == 0;

    if (kva.count(TOKEN_OBJ_SLOT) == 0) {
        const int st = downloadEnclosures(ctrl, cmd, o);
        DEBUG_LOG(3, "DrvOrEncFWDwnldCp::process Exiting with %d", st);
        return st;
    }

    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    ArrayList<PhysicalDevice*> drives;
    json::Array failRows;
    const int sel = ddm ? ddm->extractDriveList(controller, cmd, &drives, failRows, false) : -1;
    if (sel != 0 || drives.getCount() == 0) {
        arrStat = failRows;
        int answered = 0;
        if (answerUnreadSelection(sel, failRows, &answered))
            return answered;
        if (sel != 0 && sel != 255 && failRows.Empty())
            addFailureRow(arrStat, sel, "FW Download", {expandVocabulary(cliMessageText(CLI_NO_PD_FOUND)), "CLI"});
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_NO_PD_FOUND)));
    }
    arrStat = failRows;
    const U8 startStatus = arrStat.Empty() ? 0 : 255;
    const int st = parallel ? downloadDrivesInParallel(ctrl, drives, o, startStatus)
                            : downloadDrivesSerially(ctrl, drives, o, startStatus);
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::process Exiting with %d", st);
    return st;
}

int DrvOrEncFWDwnldCp::downloadDrivesSerially(Controller* controller, ArrayList<PhysicalDevice*>& drives,
                                              const Options& o, U8 commandStatus)
{
    DriveDataManager* ddm = DriveDataManager::getInstance(controller);
    const FwDownloadMode* mode = fwDownloadMode(o.mode);
    if (textWriter())
        printProgress(CLI_STARTING_MICROCODE_UPDATE_WAIT);
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        if (!drvIds(pd, &ids))
            continue;
        std::string errorStr;
        U32 ref = 0;
        int st = pd->getDeviceRef(&ref);
        if (st != 0) {
            commandStatus = 255;
            targetFailureRow(ids.text, ids.devId, st, CLI_FAIL_GET_DEVICE_ID);
            continue;
        }
        U8 interfaceType = 0;
        st = pd->getDeviceInterface(&interfaceType);
        if (st != 0) {
            commandStatus = 255;
            targetFailureRow(ids.text, ids.devId, st, CLI_FAIL_GET_DEVICE_INTERFACE_TYPE);
            continue;
        }
        if (mode && mode->prepareAt == FwPrepareAt::BeforeTransfer && o.doPrepare) {
            isPrepareDone = false;
            st = ddm->issueDriveFWDownloadCommand(kPrepare, ref, kPrepareTimeout, nullptr);
            if (st != 0) {
                commandStatus = 255;
                targetFailureRow(ids.text, ids.devId, st, CLI_PREPARE_DOWNLOAD_FAIL);
                continue;
            }
            isPrepareDone = true;
        }
        st = issueDriveOrEnclosureFWDownload(controller, o.mode, kPrepareTimeout, o.fileName, ids.encl, ids.slot,
                                             ids.devId, ref, false, interfaceType, errorStr, o.activateNow,
                                             o.doPrepare, 0);
        // Once a prepare was made every following drive is completed too.
        // The drive succeeds only once its download is closed: a complete
        // that fails leaves the download open, and that is the drive's row.
        int done = 0;
        if (isPrepareDone && mode && (!mode->completeNeedsActivateNow || o.activateNow)) {
            done = ddm->issueDriveFWDownloadCommand(kComplete, ref, 0, nullptr);
            DEBUG_LOG(4, "DrvOrEncFWDwnldCp: complete of %s answered %d", ids.text, done);
        }
        if (st != 0) {
            commandStatus = 255;
        } else if (done != 0) {
            commandStatus = drvStatusByte(done);
            completeFailureRow(ids.text, ids.devId, done);
        } else {
            char dash[] = "-";
            buildDrvCmdStatus(ids.text, ids.devId, dash, "-", 0);
        }
    }
    if (commandStatus == 0 && !arrStat.Empty())
        objObj[kDriveMember] = arrStat;
    return handleOutput(commandStatus, "");
}

int DrvOrEncFWDwnldCp::downloadEnclosures(Controller* controller, CmdObject* cmd, const Options& o)
{
    DriveDataManager* ddm = DriveDataManager::getInstance(controller);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    const FwDownloadMode* mode = fwDownloadMode(o.mode);
    KeyValueAdapter kva(cmd->getAttributeList());
    Options eo = o;
    eo.bufferId = kva.count(TOKEN_BUFFERID) > 0 ? static_cast<unsigned char>(*kva.get(TOKEN_BUFFERID, 0)) : 0;

    OwnedEnclList encls;
    const int listed = ddm ? ddm->getAllEnclosureList(&encls.list) : -1;
    if (listed != 0) {
        std::string text;
        getfwerrordescription(listed, text, errTypeStr);
        return handleOutput(listed, text);
    }
    U8 commandStatus = 0;
    // Every named id is served: the index is as wide as the list.
    const unsigned named = kva.count(TOKEN_OBJ_ENCLOSURE);
    for (unsigned n = 0; n < named; ++n) {
        const U16 id = static_cast<unsigned short>(*kva.get(TOKEN_OBJ_ENCLOSURE, n));
        char text[kTargetTextBytes];
        targetText(text, true, id, 0);
        std::string errorStr;
        char cliText[kTargetTextBytes];
        CLI_ENCL_INFO* encl = encls.find(id);
        if (!encl) {
            commandStatus = 255;
            std::snprintf(cliText, sizeof cliText, "%s", cliMessageText(CLI_INVALID_ENCLOSURE_DEVICE_ID).c_str());
            buildDrvCmdStatus(text, CLI_NO_PID, cliText, "CLI", -1);
            continue;
        }
        if (encl->enclSesDeviceId == kNoSesDevice) {
            commandStatus = 255;
            std::snprintf(cliText, sizeof cliText, "%s", CtMessage(MSGID_ENCL_NO_SES).getMessageString().c_str());
            buildDrvCmdStatus(text, CLI_NO_PID, cliText, "CLI", -1);
            continue;
        }
        const U16 sesId = encl->enclSesDeviceId;
        PhysicalDevice* ses = cfg ? cfg->getPd(sesId, kAnyId, kAnyId) : nullptr;
        std::snprintf(cliText, sizeof cliText, "%s", cliMessageText(CLI_FAIL_GET_DEVICE_ID).c_str());
        if (!ses) {
            commandStatus = 255;
            buildDrvCmdStatus(text, CLI_NO_PID, cliText, "CLI", -1);
            continue;
        }
        U32 ref = 0;
        const int refStatus = ses->getDeviceRef(&ref);
        if (refStatus != 0) {
            commandStatus = 255;
            buildDrvCmdStatus(text, CLI_NO_PID, cliText, "CLI", refStatus);
            continue;
        }
        // An enclosure is always prepared for the modes that prepare first.
        if (mode && mode->prepareAt == FwPrepareAt::BeforeTransfer) {
            isPrepareDone = false;
            const int st = ddm->issueDriveFWDownloadCommand(kPrepare, ref, kPrepareTimeout, nullptr);
            if (st != 0) {
                commandStatus = 255;
                targetFailureRow(text, CLI_NO_PID, st, CLI_PREPARE_DOWNLOAD_FAIL);
                continue;
            }
            isPrepareDone = true;
        }
        if (textWriter())
            printProgress(CLI_STARTING_MICROCODE_UPDATE_WAIT);
        const int st = issueDriveOrEnclosureFWDownload(controller, eo.mode, kPrepareTimeout, eo.fileName, id, kAnyId,
                                                       sesId, ref, true, kNoInterface, errorStr, eo.activateNow,
                                                       eo.doPrepare, eo.bufferId);
        if (st == 0) {
            std::snprintf(cliText, sizeof cliText, "%s", cliMessageText(CLI_ENCLOSURE_EXPANDER_FW_UPDATE_PROGRESS_WAIT).c_str());
            buildDrvCmdStatus(text, CLI_NO_PID, cliText, "CLI", 0);
        } else {
            commandStatus = 255;
        }
        if (isPrepareDone && mode && (!mode->completeNeedsActivateNow || eo.activateNow)) {
            const int done = ddm->issueDriveFWDownloadCommand(kComplete, ref, 0, nullptr);
            if (done != 0) {
                commandStatus = drvStatusByte(done);
                completeFailureRow(text, CLI_NO_PID, done);
            }
        }
    }
    if (commandStatus == 0 && !arrStat.Empty())
        objObj[kEnclosureMember] = arrStat;
    return handleOutput(commandStatus, "");
}

int DrvOrEncFWDwnldCp::issueDriveOrEnclosureFWDownload(Controller* controller, U8 downloadMode, U16 timeout,
                                                       const std::string& fileName, U16 enclId, U16 slotId,
                                                       U16 devicePid, U32 deviceRef, bool isEncl, U16 interfaceType,
                                                       std::string& errorStr, bool activateNow, bool doPrepare,
                                                       U8 bufferId)
{
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::issueDriveOrEnclosureFWDownload Entering mode %u", downloadMode);
    const FwDownloadMode* mode = fwDownloadMode(downloadMode);
    if (!mode)
        return 0;
    DriveDataManager* ddm = DriveDataManager::getInstance(controller);
    if (!ddm)
        return -1;
    char text[kTargetTextBytes];
    targetText(text, isEncl, enclId, slotId);
    const U16 rowPid = isEncl ? CLI_NO_PID : devicePid;
    const char* file = fileName.c_str();
    const U8 iface = static_cast<U8>(interfaceType);

    // A failed transfer: the transfer's own text ("CLI"), else the
    // description of the status, else the mode's text.
    auto transferFailed = [&](int status) {
        if (!errorStr.empty()) {
            std::vector<char> msg(errorStr.begin(), errorStr.end());
            msg.push_back('\0');
            buildDrvCmdStatus(text, rowPid, msg.data(), "CLI", status);
        } else {
            targetFailureRow(text, rowPid, status, mode->fallbackMessage);
        }
    };

    int st = 0;
    switch (downloadMode) {
    case FW_MODE_F:
        st = ddm->issue_ModeF_PDFWDownload(devicePid, bufferId);
        if (st != 0)
            targetFailureRow(text, rowPid, st, mode->fallbackMessage);
        break;
    case FW_MODE_E:
        st = ddm->issue_ModeE_PDFWDownload(file, devicePid, errorStr, bufferId, chunkSize);
        if (st != 0) {
            transferFailed(st);
            break;
        }
        if (!activateNow)
            break;
        if (doPrepare) {
            st = ddm->issueDriveFWDownloadCommand(kPrepare, deviceRef, timeout, nullptr);
            if (st != 0) {
                targetFailureRow(text, rowPid, st, CLI_PREPARE_DOWNLOAD_FAIL);
                break;
            }
            isPrepareDone = true;
        }
        st = ddm->issue_ModeF_PDFWDownload(devicePid, bufferId);
        if (st != 0)
            targetFailureRow(text, rowPid, st, CLI_MODE_F_ACTIVATE_FAIL);
        break;
    case FW_MODE_5:
        st = ddm->issue_Mode5_PDFWDownload(file, devicePid, iface, errorStr, bufferId);
        if (st != 0)
            transferFailed(st);
        break;
    case FW_MODE_7:
        st = ddm->issue_Mode7_PDFWDownload(file, devicePid, iface, errorStr, deviceRef, timeout, doPrepare, bufferId,
                                           chunkSize);
        if (st == 0 && doPrepare)
            isPrepareDone = true;
        if (st != 0)
            transferFailed(st);
        break;
    default:
        break;
    }
    DEBUG_LOG(3, "DrvOrEncFWDwnldCp::issueDriveOrEnclosureFWDownload Exiting retCode:%d", st);
    return st;
}

void registerDrvOrEncFWDwnldCp()
{
    CpRegistration<DrvOrEncFWDwnldCp> registration;
}
