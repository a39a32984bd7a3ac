// The command driver: envelope, parse, output options, controller fan-out and
// dispatch of one command string; and the driver's own status document.
#include "cli/Ctm/Ctm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "cli/Ctm/ChangeSerialiser.h"
#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"
#include "cli/CpMgmt/CpCtMgmt/DiscoveryRows.h"
#include "cli/CtUtil/CtError/CtError.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"
#include "cli/TknZer/Tokenizer.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/ArListIt.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/System/System.h"

const char* const ENVELOPE_HEAD =
    "<?xml version=\"1.0\"?><output xmlns:esxcli=\"quorvex\">\n"
    "<list type=\"string\">\n"
    "<string>\n";
const char* const ENVELOPE_TAIL = "</string></list></output>";

namespace {

// The catalogue's text for a run in which a controller is in safe mode. The
// driver's own status document names the object in lower case, where the
// processors' status blocks use the vocabulary word.
std::string safeModeText()
{
    static const std::string kPlaceholder = "[STR_CTRL_OBJ]";
    const char* raw = Resource::findCliText(CLI_STAT_ANY_CTRL_SAFE_MODE);
    std::string text = raw != nullptr ? raw : "";
    const std::string::size_type at = text.find(kPlaceholder);
    if (at != std::string::npos)
        text.replace(at, kPlaceholder.size(), "controller");
    return text;
}

// True from the envelope's head to its tail.
bool envelopeOpen = false;

void printEnvelopeHead()
{
    envelopeOpen = true;
    std::fputs(ENVELOPE_HEAD, stdout);
    std::fflush(stdout);
}

void printEnvelopeTail()
{
    envelopeOpen = false;
    std::fputs("</string></list>", stdout);
    std::fputs("</output>", stdout);
    std::fflush(stdout);
}

// The integer of a TOKEN_NUMBER token, 0 for a token of any other value kind.
int tokenInt(Token* token)
{
    TokenValueInt* v = dynamic_cast<TokenValueInt*>(token->getTokenValue());
    return v ? v->getValue() : 0;
}

std::string tokenText(Token* token)
{
    TokenValue* v = token->getTokenValue();
    return v ? v->toString() : std::string();
}

// One command object per controller the command names, in the order named; the
// command object itself when it names none. Sets the all-controllers and
// SAS-address flags.
ParsedObjectList* fanOut(CmdObject* cmd)
{
    ParsedObjectList* list = new ParsedObjectList(4);
    KeyValuePairList* attrs = cmd->getAttributeList();
    if (!attrs) {
        list->add(cmd);
        return list;
    }
    KeyValueAdapter kva(*attrs);
    const unsigned nCtrl = kva.count(TOKEN_OBJ_CONTROLLER);
    const unsigned nSas = kva.count(TOKEN_OBJ_SAS);
    if (nCtrl == 0 && nSas == 0) {
        list->add(cmd);
        return list;
    }
    for (unsigned i = 0; i < nCtrl || i < nSas; ++i) {
        unsigned char displayId = 0;
        std::string sasText;
        if (nSas > 0 && static_cast<unsigned int>(*kva.get(TOKEN_OBJ_SAS, 0)) == TOKEN_OBJ_ALL) {
            displayId = DISPLAY_ID_ALL_CONTROLLERS;
            token_C_All = true;
            isSASObjController = true;
        } else if (nSas > 0) {
            KeyValue* kv = kva.get(TOKEN_OBJ_SAS, i);
            if (!kv)
                break;
            sasText = kv->getValue();
            isSASObjController = true;
        } else if (static_cast<unsigned int>(*kva.get(TOKEN_OBJ_CONTROLLER, 0)) == TOKEN_OBJ_ALL) {
            displayId = DISPLAY_ID_ALL_CONTROLLERS;
            token_C_All = true;
        } else {
            displayId = static_cast<unsigned char>(static_cast<unsigned int>(*kva.get(TOKEN_OBJ_CONTROLLER, i)));
        }
        if (nCtrl > 0)
            list->add(new CmdObject(*cmd, displayId));
        else
            list->add(new CmdObject(*cmd, sasText.c_str()));
    }
    return list;
}

// Deletes the attribute entries of the parsed command (shared by all its
// copies), the per-controller copies and, when the driver made it, the parsed
// command object itself.
void releaseCommand(CmdObject* cmd, bool ownCmd, const std::vector<ParsedObject*>& copies)
{
    if (KeyValuePairList* attrs = cmd->getAttributeList()) {
        for (KeyValuePairList::iterator it = attrs->first(); !it.isPastEnd(); ++it)
            delete *it;
    }
    for (ParsedObject* obj : copies)
        if (obj != cmd)
            delete obj;
    if (ownCmd)
        delete cmd;
}

} // namespace

int CmdToolManager::process(const std::string& cliOption, CmdObject* cmdObjPtr)
{
    // Nothing that escapes a command ends the run unanswered: the failure is
    // logged, answered in a closed envelope and exits 255.
    try {
        return processCommand(cliOption, cmdObjPtr);
    } catch (const std::exception& e) {
        return abortRun(e.what());
    } catch (...) {
        return abortRun("unknown error");
    }
}

int CmdToolManager::abortRun(const char* what)
{
    DEBUG_LOG(1, "CmdToolManager::process command ended by an exception: %s", what);
    if (!envelopeOpen)
        printEnvelopeHead();
    // The answer goes to the console, whatever output file was chosen.
    json::Writer::is_log_file_option_selected = false;
    const std::string format = CtMessage(MSGID_COMMAND_ABORTED).getMessageString();
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), what);
    try {
        handleOutput(-1, text, DISPLAY_ID_NO_CONTROLLER, nullptr, false);
    } catch (...) {
        DEBUG_LOG(1, "CmdToolManager::process the failure could not be answered");
    }
    printEnvelopeTail();
    return 255;
}

int CmdToolManager::processCommand(const std::string& cliOption, CmdObject* cmdObjPtr)
{
    DEBUG_LOG(3, "CmdToolManager::process Entering");
    DISABLE_FILE_OUTPUT();
    isMWCLI_ = false;

    printEnvelopeHead();

    auto tokenizerPtr = std::make_unique<Tokenizer>();
    CmdObject* cmd = cmdObjPtr ? cmdObjPtr : new CmdObject();

    char* message = nullptr;
    TokenList* tokens = tokenizerPtr->tokenize(cliOption.c_str(), cmd, &message);
    if (message) {
        // A failed parse is answered as text: the command's own writer choice
        // has not been applied yet.
        DEBUG_LOG(1, "CmdToolManager::process parse failed: %s", message);
        handleOutput(-1, message, DISPLAY_ID_NO_CONTROLLER, nullptr, false);
        std::free(message);
        tokenizerPtr.reset();
        releaseCommand(cmd, cmdObjPtr == nullptr, {});
        printEnvelopeTail();
        DEBUG_LOG(3, "CmdToolManager::process Exiting with -1");
        return -1;
    }

    handleTokens(tokens);

    isMWCLI_ = true;
    const bool dummyParse = tokenizerPtr->isDummyParse();
    tokenizerPtr.reset();

    json::WriterFactory::setWriterType(cmd->getPrinterType());
    // A processor that prints some commands as text (the event listing) has
    // the writer chosen before the first document of the run, so that a run
    // over several controllers stays one well-formed answer.
    initCmdSubPro();
    if (CpFactory::getInstance()->printsText(cmd))
        json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    json::Writer::lines_done = 0;
    json::Writer::lines_per_page = cmd->getprinterpagesize();

    if (KeyValuePairList* attrs = cmd->getAttributeList()) {
        KeyValueAdapter kva(*attrs);
        if (kva.count(TOKEN_LOG_FILE) > 0) {
            const std::string fileName = kva.get(TOKEN_LOG_FILE, 0)->getValue();
            ENABLE_FILE_OUTPUT();
            json::Writer::fileName = fileName;
            CtPrint::getInstance()->setFileName(fileName);
            json::Writer::is_log_file_option_selected = true;
            DISABLE_SCREEN_OUTPUT();
        }
    }

    // Controller numbers 252 to 255 are the display ids that mean all
    // controllers, a SAS address and no controller; a command that names one
    // as a number must not be widened to every controller or run without one.
    if (KeyValuePairList* attrs = cmd->getAttributeList()) {
        KeyValueAdapter kva(*attrs);
        for (unsigned i = 0; i < kva.count(TOKEN_OBJ_CONTROLLER); ++i) {
            KeyValue* kv = kva.get(TOKEN_OBJ_CONTROLLER, i);
            unsigned int n = static_cast<unsigned int>(*kv);
            if (n == TOKEN_OBJ_ALL || n < DISPLAY_ID_ALL_CONTROLLERS)
                continue;
            char text[64];
            std::snprintf(text, sizeof(text), "Controller %u not found", n);
            g_lCtMgmtCtrlCnt = 1;
            g_lCtMgmtCtrlCntIndex = 1;
            handleOutput(-1, text, static_cast<U8>(n), nullptr, false);
            releaseCommand(cmd, cmdObjPtr == nullptr, {});
            printEnvelopeTail();
            DEBUG_LOG(3, "CmdToolManager::process Exiting with -1");
            return -1;
        }
    }

    ParsedObjectList* list;
    if (dummyParse) {
        list = new ParsedObjectList(4);
        list->add(cmd);
    } else {
        list = fanOut(cmd);
    }

    // Dispatch deletes the list container; the driver keeps the objects.
    std::vector<ParsedObject*> objects;
    for (U16 i = 0; i < list->getCount(); ++i)
        objects.push_back(list->get(i));

    // A run that changes a controller holds the host's change lock from
    // before its first request (the controllers are found by then) until its
    // changes are committed: two such runs never interleave their reads and
    // the writes made from them. A run that only reads takes no lock.
    std::string refusal;
    if (!dummyParse && !_gmwcliHelp && commandChangesState(cmd) && !holdChangeLock(&refusal)) {
        DEBUG_LOG(1, "CmdToolManager::process the change lock was not had: %s", refusal.c_str());
        const unsigned char displayId = list->getCount() == 1 ? list->get(0)->getDisplayControllerId()
                                                               : DISPLAY_ID_NO_CONTROLLER;
        g_lCtMgmtCtrlCnt = 1;
        g_lCtMgmtCtrlCntIndex = 1;
        handleOutput(-1, refusal,
                     displayId == DISPLAY_ID_ALL_CONTROLLERS || isSASObjController ? DISPLAY_ID_NO_CONTROLLER
                                                                                   : displayId,
                     nullptr, false);
        delete list;
        releaseCommand(cmd, cmdObjPtr == nullptr, objects);
        printEnvelopeTail();
        return -1;
    }

    int status = CpControllerMgmt::getInstance()->process(list);
    releaseChangeLock();

    releaseCommand(cmd, cmdObjPtr == nullptr, objects);
    printEnvelopeTail();
    DEBUG_LOG(3, "CmdToolManager::process Exiting with %d", status);
    return status;
}

int CmdToolManager::handleTokens(ArrayList<Token*>* tokenListPtr)
{
    DEBUG_LOG(3, "CmdToolManager::handleTokens Entering");
    if (!tokenListPtr)
        return 0;
    int result = 0;
    CtPrint* printer = CtPrint::getInstance();
    ArrayListIterator<Token*> it(tokenListPtr);
    while (!it.isDone()) {
        Token* token = it.getCurrentItem();
        switch (token->getTokenId()) {
        case TOKEN_PAGE: {
            token->setProcessedFlag(true);
            it.next();
            if (it.isDone()) {
                printer->setPageBreakLineCount(24);
                return result;
            }
            Token* next = it.getCurrentItem();
            next->setProcessedFlag(true);
            if (next->getTokenId() == TOKEN_EQUAL) {
                it.next();
                if (it.isDone())
                    return -1;
                Token* value = it.getCurrentItem();
                value->setProcessedFlag(true);
                printer->setPageBreakLineCount(static_cast<U8>(tokenInt(value) & 0xFF));
            } else if (next->getTokenId() == TOKEN_NUMBER) {
                printer->setPageBreakLineCount(static_cast<U8>(tokenInt(next) & 0xFF));
            } else {
                result = -1;
            }
            break;
        }
        case TOKEN_SET_LOG_FILE_NAME: {
            token->setProcessedFlag(true);
            it.next();
            if (it.isDone()) {
                DISABLE_SCREEN_OUTPUT();
                return result;
            }
            Token* next = it.getCurrentItem();
            next->setProcessedFlag(true);
            if (next->getTokenId() == TOKEN_ALPHANUM_CONSTANT) {
                printer->setFileName(tokenText(next));
                DISABLE_SCREEN_OUTPUT();
            } else {
                result = -1;
            }
            break;
        }
        case TOKEN_NOLOG:
            token->setProcessedFlag(true);
            DISABLE_FILE_OUTPUT();
            break;
        default:
            break;
        }
        it.next();
    }
    DEBUG_LOG(3, "CmdToolManager::handleTokens Exiting with %d", result);
    return result;
}

int CmdToolManager::handleOutput(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode)
{
    DEBUG_LOG(3, "CmdToolManager::handleOutput Entering with status %d", retCode);
    json::Object status;
    json::Object outer;

    char osText[256] = "Unknown";
    System::getInstance()->getOSVersion(osText);
    osText[sizeof(osText) - 1] = '\0';

    status["CLI Version"] = json::String(QV_VERSION_TEXT);
    status["Operating system"] = json::String(osText);
    if (adpDisplayId != DISPLAY_ID_NO_CONTROLLER) {
        if (isSASObjController)
            status["Controller"] = json::String(strSAS ? strSAS : "");
        else
            status["Controller"] = json::Number(adpDisplayId);
    }
    status["Status"] = json::String(retCode == 0 ? STATUS_SUCCESS_TEXT : STATUS_FAILURE_TEXT);

    std::string description;
    if (opStat.empty())
        description = inSafeMode ? safeModeText() : std::string(STATUS_NONE_TEXT);
    else
        description = inSafeMode ? joinSafeModeText(safeModeText(), opStat) : opStat;
    status["Description"] = json::String(description);
    addDiscoveryRows(status);

    outer["Command Status"] = status;
    if (json::Writer::Write(outer) != 0 && json::Writer::is_log_file_option_selected) {
        // The document did not reach the output file: the console says so.
        json::Writer::is_log_file_option_selected = false;
        status["Status"] = json::String(STATUS_FAILURE_TEXT);
        status["Description"] = json::String(withUserFileReason(cliMessageText(CLI_MSG_NO_LOG_FILE), outputFileStatus));
        outer["Command Status"] = status;
        json::Writer::Write(outer);
        if (retCode == 0)
            retCode = -1;
    }
    DEBUG_LOG(3, "CmdToolManager::handleOutput Exiting");
    return retCode;
}
