// The shared output state and the command-status document.
#include "cli/CpMgmt/CmdPro/CLIHelper.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "cli/CpMgmt/CpCtMgmt/DiscoveryRows.h"
#include "cli/CpMgmt/CpCtMgmt/DriverSink.h"
#include "cli/CtUtil/CtError/CtError.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/CtrlMgmt/CtrlServices.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/System/System.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "source/common/inc/zlstatus.h"

namespace {

// The accumulators every CLIHelper shares; built before main runs.
struct SharedOutput {
    std::string errorDesc;
    std::string oprStr;
    std::string errTypeStr;
    std::string cmdDescription;
    // Rows for "Detailed Status"; handleOutput prints them only for a nonzero status or when
    // SplFlag is set.
    json::Array arrStat;
    // Used as "Response Data" only while objObj is empty; when both hold something, objObj is the
    // one printed.
    json::Array arrObjObj;
    json::Object objObj;
};

// Built at the first call and never deleted, so the references that CLIHelper objects hold stay
// valid until the process ends.
SharedOutput& shared()
{
    static SharedOutput* output = new SharedOutput();
    return *output;
}

// A firmware answer that needs a reboot or a controller reset raises the
// pending-change note of the next document.
void noteResetStatus(U32 status)
{
    CLIHelper::resetStatus = static_cast<U8>(status);
}

// The comma expression installs the sink as a side effect of initializing this constant, so no
// caller has to register it.
const bool kResetSinkInstalled = (ZorLIBIssuePath::setResetStatusSink(&noteResetStatus), true);

constexpr size_t kMaxDescription = 2047;

// The room includes the ending null, so at most room - 1 bytes are copied; a null source gives an
// empty string.
void copyCut(char* dst, size_t room, const char* src)
{
    if (!dst || room == 0)
        return;
    std::snprintf(dst, room, "%s", src ? src : "");
}

} // namespace

int CLIHelper::errorCode = 0;
// Set once a document has been written. The next handleOutput then returns its status without
// printing a second one, until resetSharedOutput or PrintOtcObj clears the flag.
bool CLIHelper::errorHandled = false;
bool CLIHelper::SplFlag = false;
// While set, handleOutput leaves version, controller, status and description out of the document,
// and it also passes over the early return for a document already printed.
bool CLIHelper::AliLogCmd = false;
U8 CLIHelper::resetStatus = RESET_STATUS_NONE;
U8 CLIHelper::ctrlId = 0;
bool CLIHelper::NoCtrlCase = false;
char CLIHelper::strSasAddr_[20] = "";
char CLIHelper::strCtrlIDOrSasAddr_[30] = "";
Controller* CLIHelper::controllerPtr_ = nullptr;
// Any value but zero makes handleOutput skip the safe mode query and the compatibility warning.
U32 CLIHelper::adapterStatus_ = 0;
bool CLIHelper::inSafeMode = false;
bool CLIHelper::compatibilityWarning = false;

// Returns its own copy, and an empty string when there is no resource or no text, so callers can
// join the results without checking.
std::string cliMessageText(int id)
{
    Resource* res = Resource::getInstance();
    const char* text = res ? res->getCliMessage(id, nullptr) : nullptr;
    return text ? std::string(text) : std::string();
}

std::string expandVocabulary(const std::string& text)
{
    Resource* res = Resource::getInstance();
    if (!res)
        return text;
    // The resource expands at most what its message buffer holds: expand the
    // text in pieces cut at blanks (a placeholder holds no blank).
    const size_t piece = sizeof(res->msgbuf) / 2;
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t len = std::min(piece, text.size() - pos);
        if (pos + len < text.size()) {
            // The cut falls before the blank, so the next piece starts with it and no character is
            // lost. With pieces of 8, "alpha beta gamma" splits into "alpha", " beta" and "
            // gamma". Requiring cut > pos keeps the loop moving: a blank at pos itself would give
            // a length of zero. A stretch without a usable blank is cut at full length.
            size_t cut = text.rfind(' ', pos + len);
            if (cut != std::string::npos && cut > pos)
                len = cut - pos;
        }
        const std::string part = text.substr(pos, len);
        const char* done = res->getCliMessage(0, part.c_str());
        out += done ? done : part;
        pos += len;
    }
    return out;
}

// The members are bound to the shared accumulators, so what one CLIHelper collects is printed by
// another; msgStr is not taken from there.
CLIHelper::CLIHelper()
    : errorDesc(shared().errorDesc), OprStr(shared().oprStr), errTypeStr(shared().errTypeStr),
      cmdDescription(shared().cmdDescription), msgStr(), arrStat(shared().arrStat), arrObjObj(shared().arrObjObj),
      objObj(shared().objObj)
{
    (void)kResetSinkInstalled;
}

CLIHelper::~CLIHelper() {}

CLIHelper* CLIHelper::getInstance()
{
    static CLIHelper* instance = new CLIHelper();
    return instance;
}

// Clears what was gathered for one document but keeps the operation text, the description and the
// controller fields, which resetRunState clears.
void CLIHelper::resetSharedOutput()
{
    SharedOutput& s = shared();
    errorCode = 0;
    s.errorDesc.clear();
    SplFlag = false;
    s.arrStat.Clear();
    s.objObj.Clear();
    s.arrObjObj.Clear();
    errorHandled = false;
}

// Brings the state back to that of a fresh process before another command. The last call is made
// for its side effect: it drops an unreadable-answer status nobody fetched. A recorded output file
// failure stays until takeOutputFileFailure fetches it.
void CLIHelper::resetRunState()
{
    resetSharedOutput();
    SharedOutput& s = shared();
    s.oprStr.clear();
    s.errTypeStr.clear();
    s.cmdDescription.clear();
    AliLogCmd = false;
    resetStatus = RESET_STATUS_NONE;
    ctrlId = 0;
    NoCtrlCase = false;
    strSasAddr_[0] = '\0';
    strCtrlIDOrSasAddr_[0] = '\0';
    controllerPtr_ = nullptr;
    adapterStatus_ = 0;
    inSafeMode = false;
    compatibilityWarning = false;
    takeUnreadableAnswerStatus();
}

// The code is replaced on every call, but an empty text leaves the earlier description in place.
void CLIHelper::setError(int code, std::string text)
{
    errorCode = code;
    if (!text.empty())
        errorDesc = text;
}

// A null id marks the command as having no controller, which drops the "Controller" field; ctrlId
// then keeps its value. A later call with an id does not clear that mark, resetRunState does.
void CLIHelper::setctrlId(ControllerId* id)
{
    if (id)
        ctrlId = id->getDisplayId();
    else
        NoCtrlCase = true;
    std::snprintf(strSasAddr_, sizeof(strSasAddr_), "%d", ctrlId);
}

// Call this after setctrlId: that function overwrites strSasAddr_ with the number, and the "c%d"
// form here needs the current ctrlId. For controller 3 without SAS addressing the result is "c3",
// and strSasAddr_ keeps "3".
void CLIHelper::setCtrlSasAddr(const char* sasText)
{
    if (driverSasAddressed()) {
        copyCut(strSasAddr_, sizeof(strSasAddr_), sasText);
        // The limit of 26 fits the 30-byte buffer exactly: 3 for "sas", 26 of text and the ending
        // null.
        std::snprintf(strCtrlIDOrSasAddr_, sizeof(strCtrlIDOrSasAddr_), "sas%.26s", sasText ? sasText : "");
    } else {
        std::snprintf(strCtrlIDOrSasAddr_, sizeof(strCtrlIDOrSasAddr_), "c%d", ctrlId);
    }
}

// Every obstacle reads as "not in safe mode": no controller, no data manager for it, or a failed
// query. Output can therefore go on without an answer.
bool CLIHelper::getSafeModeStatus()
{
    if (!controllerPtr_)
        return false;
    CtrlDataServices* services = getCtrlDataServices();
    if (!services->hasDataManager(controllerPtr_))
        return false;
    bool safe = false;
    if (services->getUpdatedSafeModeStatus(controllerPtr_, &safe) != 0)
        return false;
    return safe;
}

// The file handle is closed and cleared after each document, also after a failed write, so the
// next one cannot use a stale handle. Any writer error becomes -1.
int CLIHelper::write(json::Object& doc)
{
    int rc = json::Writer::Write(doc);
    if (json::Writer::fh) {
        if (json::Writer::FileObj)
            json::Writer::FileObj->fclose(json::Writer::fh);
        json::Writer::fh = nullptr;
    }
    return rc != 0 ? -1 : 0;
}

namespace {
int gUnreadableAnswerStatus = 0;
bool gOutputFileFailed = false;
}  // namespace

// Reading clears the flag, so a failure is reported to one caller only.
bool CLIHelper::takeOutputFileFailure()
{
    const bool failed = gOutputFileFailed;
    gOutputFileFailed = false;
    return failed;
}

int CLIHelper::takeUnreadableAnswerStatus()
{
    const int status = gUnreadableAnswerStatus;
    gUnreadableAnswerStatus = 0;
    return status;
}

// Builds the status object, adds the collected response data, writes the document and, if that
// fails, writes a short failure document to the console. Returns the status, which may have been
// raised on the way, or -1 when only the writing failed.
int CLIHelper::handleOutput(int status, std::string opStat)
{
    DEBUG_LOG(3, "CLIHelper::handleOutput Entering");
    DEBUG_LOG(3, "CLIHelper::handleOutput status:%d opStat:%s", status, opStat.c_str());
    // A controller answer the tool could not believe is a failed read, also
    // where the command went on without the record: a row names it (a
    // command that failed on an answer the library refused already names it
    // in its own rows; one a reader of the tool refused does not).
    if (!errorHandled) {
        bool byReader = false;
        // Taking the record also consumes it, even when the test below then adds no row.
        const std::string unreadable = ZlIssuePath::takeUnreadableAnswer(&byReader);
        if (!unreadable.empty() && (status == 0 || byReader)) {
            if (status == 0)
                status = static_cast<int>(ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
            arrStat.Insert(unreadAnswerRow(static_cast<int>(ZL8_STATUS_INVALID_DATA_BUF_LENGTH), unreadable));
            gUnreadableAnswerStatus = status;
        }
    }
    CtPrint::getInstance()->print("", true);

    json::Object statusObj;
    json::Object doc;
    std::string description;

    // The preset text remains if the call writes nothing, and the last byte is forced to null
    // afterwards.
    char osText[256] = "Unknown";
    System::getInstance()->getOSVersion(osText);
    osText[sizeof(osText) - 1] = '\0';

    bool writeFailed = false;
    if (!AliLogCmd) {
        statusObj["CLI Version"] = json::String(QV_VERSION_TEXT);
        statusObj["Operating system"] = json::String(osText);
        if (errorHandled) {
            DEBUG_LOG(3, "CLIHelper::handleOutput Exiting: document already printed");
            return status;
        }
        if (!NoCtrlCase)
            statusObj["Controller"] = json::String(strSasAddr_);

        bool safe = false, compat = false;
        if (adapterStatus_ == 0) {
            safe = getSafeModeStatus();
            compat = compatibilityWarning;
        }
        DEBUG_LOG(4, "CLIHelper::handleOutput adapterStatus:%u errorCase:%d safe:%d compat:%d", adapterStatus_,
                  errorCase ? 1 : 0, safe ? 1 : 0, compat ? 1 : 0);
        std::string pending;
        if (resetStatus == RESET_STATUS_CTRL_RESET)
            pending = cliMessageText(CLI_MSG_RESET_NEEDED);
        else if (resetStatus == RESET_STATUS_REBOOT)
            pending = cliMessageText(CLI_MSG_REBOOT_NEEDED);
        const std::string safeText = safe ? cliMessageText(CLI_STAT_CTRL_SAFE_MODE) : std::string();
        const std::string compatText = compat ? cliMessageText(CLI_MSG_COMPAT_WARNING) : std::string();

        // An output file problem was already known before writing. Clearing errorCase here lets
        // the later test see only one raised during the write, and switching the file option off
        // sends this document to the console.
        if (errorCase) {
            errorCase = false;
            json::Writer::is_log_file_option_selected = false;
            writeFailed = true;
            statusObj["Status"] = json::String("Failure");
            description = safeText + compatText + pending +
                          withUserFileReason(cliMessageText(CLI_MSG_NO_LOG_FILE), outputFileStatus);
        } else {
            statusObj["Status"] = json::String(status != 0 ? "Failure" : "Success");
            // The caller's text wins over the shared operation text. With opStat empty and OprStr
            // "Show", status 0 gives "Show Succeeded." and any other status "Show Failed."; notes
            // on safe mode, reset and compatibility go in front.
            if (!opStat.empty())
                description = safeText + pending + compatText + opStat;
            else if (!OprStr.empty())
                description = safeText + pending + compatText + OprStr + (status != 0 ? " Failed." : " Succeeded.");
            if (!cmdDescription.empty())
                description += cmdDescription;
            if (description.empty())
                description = safeText + pending;
        }
        if (description.size() > kMaxDescription)
            description.resize(kMaxDescription);
        statusObj["Description"] = json::String(description.empty() ? std::string("None") : description);
    }

    if (!arrStat.Empty() && (status != 0 || SplFlag))
        statusObj["Detailed Status"] = arrStat;
    // The rows must be added before the move below, which takes the contents out of statusObj.
    addDiscoveryRows(statusObj);
    doc["Command Status"] = std::move(statusObj);
    // The response data is lent to the document for the write and taken
    // back after it: the shared accumulators keep what they held, without a
    // copy of the whole response.
    json::Object* lentObject = nullptr;
    json::Array* lentArray = nullptr;
    if (!objObj.Empty()) {
        json::UnknownElement& slot = doc["Response Data"];
        slot = json::UnknownElement(std::move(objObj));
        // The pointer refers to the element inside doc, so doc must stay unchanged until the data
        // is moved back after the write.
        lentObject = &slot.ConvertTo<json::Object>();
    } else if (!arrObjObj.Empty()) {
        json::UnknownElement& slot = doc["Response Data"];
        slot = json::UnknownElement(std::move(arrObjObj));
        lentArray = &slot.ConvertTo<json::Array>();
    }
    // A document the output file could not take (a full file system) is
    // said on the console with the system's reason.
    const bool toFile = json::Writer::is_log_file_option_selected;
    bool fileWriteFailed = false;
    if (write(doc) != 0) {
        writeFailed = true;
        fileWriteFailed = toFile && !errorCase;
    }
    if (lentObject)
        objObj = std::move(*lentObject);
    if (lentArray)
        arrObjObj = std::move(*lentArray);

    if (errorCase || fileWriteFailed) {
        // A composite report could not write its file: say so on the console.
        json::Writer::is_log_file_option_selected = false;
        writeFailed = true;
        // A separate document carries only the failure, so the response data is not sent to the
        // console.
        json::Object replacement;
        json::Object replacementStatus;
        if (!NoCtrlCase)
            replacementStatus["Controller"] = json::String(strCtrlIDOrSasAddr_);
        replacementStatus["Status"] = json::String("Failure");
        const std::string badPath = errorCase ? cliMessageText(CLI_MSG_BAD_PATH)
                                              : withUserFileReason(cliMessageText(CLI_MSG_NO_LOG_FILE), outputFileStatus);
        replacementStatus["Description"] =
            json::String(inSafeMode ? cliMessageText(CLI_STAT_CTRL_SAFE_MODE) + " " + badPath : badPath);
        replacement["Command Status"] = replacementStatus;
        write(replacement);
        // A collection writing report after report goes on into its files.
        if (fileWriteFailed)
            json::Writer::is_log_file_option_selected = toFile;
    }

    errorHandled = true;
    resetStatus = RESET_STATUS_NONE;
    // A document that did not reach its output file is a failed command.
    if (writeFailed)
        gOutputFileFailed = true;
    // A failed write turns success into -1, but a status that already names an error is kept: 0
    // becomes -1, while 5 stays 5.
    const int ret = (writeFailed && status == 0) ? -1 : status;
    DEBUG_LOG(3, "CLIHelper::handleOutput Exiting with %d", ret);
    return ret;
}

// Writes a status and response the caller built, bypassing the shared accumulators. The caller's
// commandStatus is changed: discovery rows are added, and a failed file write turns it into a
// failure.
int CLIHelper::buildnPrintObj(json::Object& commandStatus, json::Object& responseData)
{
    json::Object doc;
    addDiscoveryRows(commandStatus);
    doc["Command Status"] = commandStatus;
    if (!responseData.Empty())
        doc["Response Data"] = responseData;
    const bool toFile = json::Writer::is_log_file_option_selected;
    int rc = write(doc);
    if (rc != 0 && toFile) {
        // The document did not reach the output file: the console gets it as
        // a failure that says why, and the command fails.
        json::Writer::is_log_file_option_selected = false;
        // The code is replaced only where the caller had one, so the document keeps its set of
        // fields.
        if (commandStatus.Find("Status Code") != commandStatus.End())
            commandStatus["Status Code"] = json::Number(static_cast<int64_t>(-1));
        commandStatus["Status"] = json::String("Failure");
        commandStatus["Description"] =
            json::String(withUserFileReason(cliMessageText(CLI_MSG_NO_LOG_FILE), outputFileStatus));
        // doc holds a copy of the status, so the changed one has to be assigned again before the
        // second write.
        doc["Command Status"] = commandStatus;
        write(doc);
        gOutputFileFailed = true;
        rc = -1;
    }
    // Also set after a failure, so a following handleOutput does not print another document for
    // the same command.
    errorHandled = true;
    return rc;
}

int CLIHelper::BuildJsonResponse(int status, char* text, json::Object& objectInfo, json::Object& statusObj)
{
    CtError::getInstance()->buildStatusJson(status, text ? std::string(text) : std::string(), objectInfo, statusObj,
                                            false);
    return 0;
}

// Writes through the json writer directly, so errorHandled stays as it was and the result of the
// write is not returned; the caller gets back the status it passed.
int CLIHelper::BuildnPrntJsonResponse(int status, char* text, json::Object& objectInfo, json::Object& statusObj)
{
    BuildJsonResponse(status, text, objectInfo, statusObj);
    json::Writer::Write(statusObj);
    return status;
}

// Prints nothing: it empties the response object and the detail rows, allows a new document and
// forgets the output file name. The array form of the response and the error text are kept.
void CLIHelper::PrintOtcObj()
{
    objObj.Clear();
    arrStat.Clear();
    errorHandled = false;
    SplFlag = false;
    json::Writer::fileName.clear();
}
