// The data collection (processor 66): the folder tree, the controller loop
// with its six numbered steps, the driver's kernel-log lines and the final
// "OTC " document. The configuration-page dump is in SysGetCfgDump.cpp, the
// enclosure loop in SysGetEncl.cpp.
//
// Decisions: the final status is the first step status that was not 0 (a
// code that names a real failure); every report step writes its document
// and resets the shared output after itself, also when it failed, so the
// next file starts clean; "htb.bin" holds bufferSize x 1024 bytes, the
// buffer size the query reports in KiB; every document written into a file
// (and the final one) is a complete JSON document of its own; a step that
// fails without a line of its own (the two reports, the configuration
// pages, the driver log, an enclosure file) prints one naming the step, and
// the enclosure and file for an enclosure step, with its status, so that a
// "Failure" at the end can be traced to what failed.
#include "cli/CpMgmt/CmdPro/Maintenance/SysGetCp.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/stat.h>
#include <cerrno>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/Phy/CtPhyCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/System/KernelLog.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

const char kUnsupportedText[] = "Un-supported command";
const char kBadFolderText[] = "Folder Name is not valid";
const char kDefaultRoot[] = "cli_logs";
const char kFinalText[] = "OTC ";
// The driver's lines name its interface.
const char kDriverLogKeyword[] = "mpi3";
// The host trace buffer and the application firmware image, primary copy.
constexpr unsigned char kTraceBufferType = 1;
constexpr unsigned kKiB = 1024;
constexpr U8 kApplicationImage = 1;
constexpr U8 kPrimaryCopy = 0;

void progress(const std::string& text)
{
    PRINT_MESSAGE(MSGID_STRING, text.c_str());
}

// A step that failed without a line of its own says so, with its status.
void reportFailedStep(const char* step, int status)
{
    if (status != 0)
        PRINT_MESSAGE(MSGID_OTC_STEP_FAILED, step, status);
}

QuellonCtrlId* identityOf(CpController* w)
{
    Controller* c = w ? w->getController() : nullptr;
    return c ? dynamic_cast<QuellonCtrlId*>(c->getControllerId()) : nullptr;
}

// The shared output's controller context, as dispatch sets it before a
// command on a controller, so that the reports name their controller.
void bindController(CpController* w)
{
    CLIHelper::resetSharedOutput();
    Controller* c = w->getController();
    CLIHelper* shared = w;
    CLIHelper::NoCtrlCase = false;
    shared->setctrlId(c->getControllerId());
    shared->setController(c);
    if (QuellonCtrlId* id = dynamic_cast<QuellonCtrlId*>(c->getControllerId())) {
        shared->setCtrlSafeModeStatus(id->getSafeModeStatus());
        shared->setCtrlStatus(id->getAdapterStatus());
        shared->setCtrlCompatibilityWarningCondition(id->getCompatibilityWarningCondition());
    }
    shared->setCtrlSasAddr("");
}

U16 controllerTypeOf(CpController* w)
{
    Controller* c = w ? w->getController() : nullptr;
    return c ? static_cast<U16>(c->getControllerType()) : CP_CTRL_TYPE_NONE;
}

} // namespace

std::string kernelLogLineText(long long timeSec, const std::string& text)
{
    const time_t t = static_cast<time_t>(timeSec);
    struct tm local;
    char stamp[64] = "";
    if (localtime_r(&t, &local) == nullptr || std::strftime(stamp, sizeof(stamp), "%a %b %d %H:%M:%S %Y", &local) == 0)
        std::snprintf(stamp, sizeof(stamp), "%lld", timeSec);
    return std::string("[") + stamp + "] " + text;
}

bool isDriverLogLine(const std::string& text)
{
    const size_t n = sizeof(kDriverLogKeyword) - 1;
    for (size_t i = 0; i + n <= text.size(); ++i) {
        size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == kDriverLogKeyword[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

SystemGetCp::SystemGetCp(U16 controllerType)
    : CtrlCpPattern(controllerType), overallStat(0), CpCtrlMgmtPtr(nullptr), cpControllerListPtr(nullptr)
{
}

SystemGetCp::~SystemGetCp()
{
    if (cpControllerListPtr) {
        for (U16 i = 0; i < cpControllerListPtr->getCount(); ++i)
            delete cpControllerListPtr->get(i);
        delete cpControllerListPtr;
    }
}

void SystemGetCp::addStatus(int status)
{
    if (collectionStatus_ == 0 && status != 0)
        collectionStatus_ = status;
}

int SystemGetCp::addFileStatus(const UserFileStatus& status)
{
    if (status.ok())
        return 0;
    if (fileFailure_.ok())
        fileFailure_ = status;
    return -1;
}

std::string SystemGetCp::fileOf(const char* name) const
{
    if (folderName.empty())
        return std::string();
    const std::string path = folderName + name;
    return path.size() < PATH_MAX ? path : std::string();
}

int SystemGetCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "SystemGetCp::process Entering");
    overallStat = 0;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList())
        return handleOutput(-1, kUnsupportedText);
    KeyValueAdapter keyValues(cmd->getAttributeList());
    if (keyValues(TOKEN_RTTDUMP) > 0)
        return handleOutput(-1, kUnsupportedText);
    if (keyValues(TOKEN_OTC) > 0)
        overallStat = collectOtc(controller, command);
    else
        overallStat = handleOutput(-1, kUnsupportedText);
    DEBUG_LOG(3, "SystemGetCp::process Exiting with %d", overallStat);
    return overallStat;
}

int SystemGetCp::createFolderWithIndexPrefix(int index, const std::string& root, bool enclosure, U16 enclPid)
{
    folderName.clear();
    // The folders made inside the named root are never entered through a
    // link; a folder that cannot be made leaves folderName empty, so that
    // nothing is written for it, and says why.
    const std::string controllerFolder = root + "/" + std::to_string(index) + "-HBA";
    UserFileStatus st = makeUserFolder(controllerFolder, false);
    std::string path = controllerFolder + "/";
    if (st.ok() && enclosure) {
        path += std::to_string(enclPid) + "-Enclosure";
        st = makeUserFolder(path, false);
    }
    if (!st.ok()) {
        progress("    " + withUserFileReason(kBadFolderText, st) + "\n");
        return addFileStatus(st);
    }
    folderName = path;
    return 0;
}

int SystemGetCp::collectOtc(CpController* /*controller*/, ParsedObject* command)
{
    DEBUG_LOG(3, "SystemGetCp::collectOtc Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    KeyValueAdapter keyValues(cmd->getAttributeList());
    std::string root = kDefaultRoot;
    if (KeyValue* folder = keyValues.get(TOKEN_FOLDER, 0)) {
        DEBUG_LOG(4, "SystemGetCp::collectOtc - folder token provided.");
        root = folder->getValue();
        if (root.empty())
            return handleOutput(-1, kBadFolderText);
    }

    // A root that is no folder and cannot be made one (an existing file, a
    // missing parent, no permission) collects nothing: every file below it
    // would fail.
    const UserFileStatus rootStatus = makeUserFolder(root);
    if (!rootStatus.ok())
        return handleOutput(-1, withUserFileReason(kBadFolderText, rootStatus));

    CpCtrlMgmtPtr = CpControllerMgmt::getInstance();
    ParsedObject* copy = command->clone();
    cpControllerListPtr = CpCtrlMgmtPtr->getAllCpControllers(copy);
    delete copy;

    json::Writer::is_log_file_option_selected = true;
    collectionStatus_ = 0;
    const U16 count = cpControllerListPtr ? cpControllerListPtr->getCount() : 0;
    for (U16 i = 0; i < count; ++i) {
        CpController* w = cpControllerListPtr->get(i);
        QuellonCtrlId* id = identityOf(w);
        if (!id || id->getAdapterStatus() == CTRL_STATE_BUSY)
            continue;
        // A controller whose discovery failed cannot be collected; it is
        // named and fails the collection rather than being left out of a
        // success.
        if (id->getInitRetCode() != 0) {
            const U32 failed = static_cast<U32>(id->getInitRetCode());
            PRINT_MESSAGE(MSGID_OTC_CTRL_NOT_COLLECTED, static_cast<unsigned>(i), failed);
            addStatus(failed != 0 ? static_cast<int>(failed) : -1);
            continue;
        }
        progress("\nExecuting the tasks for the Controller Device Index " + std::to_string(i) + "..\n");
        bindController(w);
        // A controller whose folder cannot be made collects nothing.
        const int folder = createFolderWithIndexPrefix(i, root, false, 0);
        addStatus(folder);
        if (folder != 0)
            continue;
        progress("1. Capturing Controller Information...\n");
        const int showAll = processShowAll(w, w->getParsedObject());
        reportFailedStep("Capturing Controller Information", showAll);
        addStatus(showAll);
        progress("2. Capturing Phy Information...\n");
        const int phys = processPhyInfo(w, w->getParsedObject());
        reportFailedStep("Capturing Phy Information", phys);
        addStatus(phys);
        progress("3. Capturing Configuration Pages...\n");
        const int pages = processCfgDumpAll(w);
        reportFailedStep("Capturing Configuration Pages", pages);
        addStatus(pages);
        progress("4. Capturing the Host Trace Buffer...\n");
        addStatus(processHTB(w));
        progress("5. Capturing the snapdump logs...\n");
        addStatus(processSnapdump(w));
        if (collectionStatus_ != 0)
            progress("\n");
        progress("6. Capturing the flash image...\n");
        addStatus(processImageUpload(w));
        DEBUG_LOG(4, "Controller Overall OTC Collection status is '%d'\n", collectionStatus_);
        processEnclosures(w, i, root);
    }
    progress("\nCapturing the driver logs...\n\n");
    const int driverLogs = processEventsLogs(root);
    reportFailedStep("Capturing the driver logs", driverLogs);
    addStatus(driverLogs);

    json::Writer::is_log_file_option_selected = false;
    json::Writer::fileName.clear();
    resetSharedOutput();
    setctrlId(nullptr);
    setController(nullptr);
    setCtrlStatus(0);
    setNextDocumentStandalone();
    // A file or folder that could not be written says why.
    return handleOutput(collectionStatus_, std::string(kFinalText) + userFileMessage(fileFailure_));
}

int SystemGetCp::processShowAll(CpController* controller, ParsedObject* command)
{
    json::Writer::fileName = fileOf("show_all.txt");
    if (json::Writer::fileName.empty())
        return -1;
    CommandProcessor* showAll = CpFactory::getInstance()->create(TOKEN_CPID_CTRL_SWALL, controllerTypeOf(controller));
    int status = -1;
    outputFileStatus = UserFileStatus();
    setNextDocumentStandalone();
    if (showAll) {
        status = showAll->process(controller, command);
        delete showAll;
    }
    // A report that did not print itself (or a controller without the
    // report) is written now.
    setNextDocumentStandalone();
    handleOutput(status, "");
    return reportWritten(status);
}

int SystemGetCp::processPhyInfo(CpController* controller, ParsedObject* command)
{
    json::Writer::fileName = fileOf("phy_info.txt");
    if (json::Writer::fileName.empty())
        return -1;
    CtPhyCp* phy = CtPhyCp::create(controllerTypeOf(controller));
    int status = -1;
    outputFileStatus = UserFileStatus();
    if (phy) {
        status = phy->handleShowCommand(controller, command);
        delete phy;
    }
    setNextDocumentStandalone();
    handleOutput(status, "");
    return reportWritten(status);
}

int SystemGetCp::reportWritten(int status)
{
    // A report its file could not take is a failed step, and the part of
    // it that reached the file is removed.
    const std::string path = json::Writer::fileName;
    PrintOtcObj();
    if (addFileStatus(outputFileStatus) == 0)
        return status;
    FileIO::getInstance()->remove(path.c_str());
    return status != 0 ? status : -1;
}

int SystemGetCp::processHTB(CpController* controller)
{
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    QuellonCtrlId* id = identityOf(controller);
    unsigned bufferSize = 0;
    if (id) {
        ZL8_HOST_DIAG_BUFFER_STATUS* query = nullptr;
        if (ZorLIBFacade::getInstance()->getDiagBufferQuery(id->getCtrlId(), &query) == 0 && query) {
            // The entries the answer placed, as far as its buffer holds them.
            const size_t held = (zla::answerBytes(query, sizeof *query) - offsetof(ZL8_HOST_DIAG_BUFFER_STATUS, buffers)) /
                                sizeof(ZL8_HOST_DIAG_BUFFERS);
            const size_t entries = std::min<size_t>(
                std::min(query->arrayHeader.availableNumberOfElements, query->arrayHeader.numberOfArrayElements), held);
            for (size_t k = 0; k < entries; ++k) {
                if (query->buffers[k].bufferType == kTraceBufferType) {
                    bufferSize = query->buffers[k].bufferSize;
                    break;
                }
            }
        }
        ZorLIBFacade::releaseAnswer(query);
    }
    const std::string path = fileOf("htb.bin");
    std::string message;
    int status = -1;
    if (dm && !path.empty())
        status = dm->getDiagBufferRead(kTraceBufferType, 0, bufferSize * kKiB, path, message);
    if (status != 0)
        progress("    Host trace Buffer not available\n");
    return status;
}

int SystemGetCp::processSnapdump(CpController* controller)
{
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    json::Array rows;
    int status = -1;
    if (dm && !folderName.empty()) {
        std::vector<char> folder(folderName.begin(), folderName.end());
        folder.push_back('\0');
        status = dm->getAllSnapdumps(&rows, folder.data());
    }
    if (status == 0 && rows.Empty()) {
        progress("    No Snapdumps present.\n");
    } else if (status != 0) {
        std::string description, errType;
        getfwerrordescription(status, description, errType);
        progress(description);
    }
    PrintOtcObj();
    return status;
}

int SystemGetCp::processImageUpload(CpController* controller)
{
    const std::string path = fileOf("fw.bin");
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    UserFileWriter out;
    if (path.empty() || addFileStatus(out.create(path)) != 0)
        return -1;
    bool written = false;
    int status = dm ? dm->getComponentImage(kApplicationImage, kPrimaryCopy, out.handle(), &written) : -1;
    if (status == 0 && !(written && addFileStatus(out.commit()) == 0))
        status = -1;
    if (status != 0) {
        progress("    Firmware data not available\n");
        out.abandon();
        FileIO::getInstance()->remove(path.c_str());
    }
    return status;
}

int SystemGetCp::processEventsLogs(const std::string& root)
{
    DEBUG_LOG(3, "Entering SystemGetCp::processEventsLogs");
    const std::string path = root + "/driver_logs.txt";
    UserFileWriter out;
    int status = addFileStatus(out.create(path));
    if (status == 0) {
        std::vector<KernelLogLine> lines;
        if (readKernelLog(lines) == 0) {
            for (const KernelLogLine& l : lines) {
                if (!isDriverLogLine(l.text))
                    continue;
                const std::string text = kernelLogLineText(l.timeSec, l.text) + "\n";
                out.write(text.data(), text.size());
            }
        }
        status = addFileStatus(out.commit());
    }
    DEBUG_LOG(3, "Exiting SystemGetCp::processEventsLogs");
    return status;
}

void registerSystemGetCp()
{
    registerCtrlCp<SystemGetCp>();
}
