// The snapdump commands (processor 65): support check, then show, set, get
// and delete by the verb, each reporting through the shared output.
#include "cli/CpMgmt/CmdPro/Maintenance/SnapdumpCp.h"

#include <cstdio>
#include <cstring>

#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

std::string message(int id)
{
    return expandVocabulary(cliMessageText(id));
}

KeyValueAdapter attributesOf(ParsedObject* parsed)
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsed);
    return KeyValueAdapter(cmd ? cmd->getAttributeList() : nullptr);
}

} // namespace

SnapdumpCp::SnapdumpCp(U16 controllerType) : CtrlCpPattern(controllerType)
{
    std::memset(errorBuf, 0, sizeof(errorBuf));
}

void registerSnapdumpCp()
{
    registerCtrlCp<SnapdumpCp>();
}

void SnapdumpCp::formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType)
{
    objStat["Property"] = json::String(key);
    objStat["Status"] = json::String(retCode == 0 ? "Success" : "Failed");
    objStat["ErrType"] = json::String(errType.empty() ? std::string("-") : errType);
    if (retCode == 0) {
        objStat["ErrCd"] = json::String("-");
        objStat["ErrMsg"] = json::String("-");
    } else {
        objStat["ErrCd"] = json::Number(retCode, json::HexDump);
        objStat["ErrMsg"] = json::String(msg);
    }
}

void SnapdumpCp::addStatusRow(const std::string& key, int status)
{
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    json::Object row;
    formOpStat(status, key, text, row, errTypeStr);
    arrStat.Insert(row);
}

int SnapdumpCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "SnapdumpCp::process Entering");
    isDriverDumpReq = true;
    opStat.clear();
    CtrlDataManager* dm = ctrlDataManagerOf(cpControllerPtr);
    if (!parsedObjectPtr || !dm)
        return -1;
    const U16 verb = parsedObjectPtr->getTokenId();

    bool supported = false;
    dm->isSnapdumpSupported(&supported);
    if (!supported)
        return handleOutput(-1, message(CLI_SNAPDUMP_UNSUPPORTED));

    int status = 0;
    bool failed = false;
    switch (verb) {
    case TOKEN_SHOW:
        status = handleShowSnapdump(cpControllerPtr);
        if (status != 0) {
            opStat = message(CLI_FAIL_GET_SNAPDUMP_INFO);
            failed = true;
        }
        break;
    case TOKEN_SET:
        status = handleSetSnapdump(cpControllerPtr, parsedObjectPtr);
        if (status != 0) {
            opStat = message(CLI_FAIL_SET_SNAPDUMP_DATA);
            failed = true;
        }
        break;
    case TOKEN_GET: {
        std::string text;
        status = handleGetSnapdump(cpControllerPtr, parsedObjectPtr, text);
        if (status == 0 || status == 1) {
            opStat = text;
        } else {
            opStat = text.empty() ? message(CLI_FAIL_GET_SNAPDUMP_DATA) : text;
            failed = true;
        }
        if (status == 1)
            return handleOutput(0, opStat);
        return handleOutput(status == 0 ? 0 : -1, opStat);
    }
    case TOKEN_DELETE:
        return handleDelete(cpControllerPtr, parsedObjectPtr);
    default:
        break;
    }
    DEBUG_LOG(3, "SnapdumpCp::process Exiting retCode:%d", status);
    return handleOutput(failed ? status : 0, opStat);
}

int SnapdumpCp::handleDelete(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    CtrlDataManager* dm = ctrlDataManagerOf(cpControllerPtr);
    KeyValueAdapter attrs = attributesOf(parsedObjectPtr);
    if (attrs(TOKEN_ENHANCED) > 0) {
        const int status = dm->clearEnhancedSnapdump();
        if (status == 0)
            return handleOutput(0, message(CLI_ENHANCED_SNAPDUMP_DELETE_SUCCESSFUL));
        addStatusRow("Enhanced Snapdump delete", status);
        return handleOutput(status, "");
    }
    // A failed support query does not stop the delete: the firmware answers
    // for itself.
    bool clearAll = false;
    const int query = dm->isClearAllSnapdumpSupported(&clearAll);
    if (query == 0 && !clearAll) {
        json::Object row;
        formOpStat(-1, "Snapdump delete", message(CLI_DELETE_SNAPDUMP_UNSUPPORTED), row, "CLI");
        arrStat.Insert(row);
        return handleOutput(-1, "");
    }
    if (attrs(TOKEN_FORCE) == 0)
        return handleOutput(-1, message(CLI_COMMAND_DELETES_SNAPDUMPS_CTRL_USE_FORCE));
    const int status = dm->clearAllSnapdump();
    if (status == 0)
        return handleOutput(0, message(CLI_SNAPDUMP_DELETED_SUCCESSFULLY));
    addStatusRow("Snapdump delete", status);
    return handleOutput(status, "");
}

int SnapdumpCp::handleShowSnapdump(CpController* cpControllerPtr)
{
    CtrlDataManager* dm = ctrlDataManagerOf(cpControllerPtr);
    if (!dm)
        return handleOutput(-1, message(CLI_FAIL_CREATE_CTRL_DATAMANAGER_INSTANCE));
    json::Array list;
    U32 count = 0;
    const int status = dm->getSnapdumpInfo(&list, &count);
    if (status == 0 && count == 0)
        return handleOutput(0, message(CLI_NO_SNAPDUMPS_PRESENT));
    if (status == 0 && !list.Empty()) {
        objObj["SnapDump Details"] = list;
        return 0;
    }
    addStatusRow("Snapdump Details", status);
    return status;
}

int SnapdumpCp::handleSetSnapdump(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    CtrlDataManager* dm = ctrlDataManagerOf(cpControllerPtr);
    KeyValueAdapter attrs = attributesOf(parsedObjectPtr);
    bool supported = false;
    const int query = dm->isSnapdumpSupported(&supported);
    if (query != 0) {
        std::string text;
        getfwerrordescription(query, text, errTypeStr);
        return handleOutput(query, text);
    }
    if (!supported) {
        json::Object row;
        formOpStat(-1, "Set Snapdump", message(CLI_SNAPDUMP_UNSUPPORTED), row, "CLI");
        arrStat.Insert(row);
        return -1;
    }
    const KeyValue* fault = attrs(TOKEN_FAULT_CODE, 0);
    if (!fault)
        return 0;
    const U32 faultCode = static_cast<U32>(atoh(fault->getValue().c_str()));
    const KeyValue* file = attrs(TOKEN_DEBUG_FILE, 0);
    if (!file || file->getValue().empty()) {
        std::snprintf(errorBuf, sizeof(errorBuf), "%s", message(CLI_STAT_FILE_NOT_GIVEN).c_str());
        return handleOutput(-1, errorBuf);
    }
    json::Array list;
    const int status = dm->setEnhancedSnapdump(faultCode, file->getValue(), &list);
    if (status == 0)
        return handleOutput(0, message(CLI_ENHANCED_SNAPDUMP_PARAMETERS_SET_SUCCESSFUL));
    if (list.Empty()) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        json::Object row;
        formOpStat(status, "Enhanced Snapdump Info", text, row, errTypeStr);
        list.Insert(row);
    }
    objObj["Enhanced Snapdump Status"] = list;
    return 1;
}

int SnapdumpCp::handleGetSnapdump(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr, std::string& errMsg)
{
    CtrlDataManager* dm = ctrlDataManagerOf(cpControllerPtr);
    if (!dm) {
        errMsg = message(CLI_FAIL_CREATE_CTRL_DATAMANAGER_INSTANCE);
        return -1;
    }
    KeyValueAdapter attrs = attributesOf(parsedObjectPtr);
    int status = 0;
    for (unsigned i = attrs(TOKEN_OBJ_CONTROLLER); i < attrs.count(); ++i) {
        const KeyValue* kv = attrs.get(i);
        if (!kv)
            continue;
        switch (kv->getKey()) {
        case TOKEN_NORTTDUMP:
            isDriverDumpReq = false;
            break;
        case TOKEN_ALL: {
            json::Array list;
            status = dm->getAllSnapdumps(&list, nullptr);
            if (status == 0 && list.Empty()) {
                errMsg = message(CLI_NO_SNAPDUMPS_PRESENT);
                return 1;
            }
            if (!list.Empty())
                objObj["Snapdump Info"] = list;
            else
                addStatusRow("Snapdump Info", status);
            break;
        }
        case TOKEN_ID: {
            const U32 id = static_cast<U32>(kv->getIntValue());
            if (id > 255) {
                std::snprintf(errorBuf, sizeof(errorBuf), "%s", message(CLI_SNAPDUMP_ID_OUT_RANGE).c_str());
                handleOutput(-1, errorBuf);
                return -1;
            }
            json::Array list;
            status = dm->getSnapdumpById(static_cast<U8>(id), &list);
            if (!list.Empty())
                objObj["Snapdump Info"] = list;
            else
                addStatusRow("Snapdump Info", status);
            break;
        }
        case TOKEN_ONDEMAND: {
            const KeyValue* file = attrs(TOKEN_DEBUG_FILE, 0);
            if (file) {
                if (file->getValue().empty()) {
                    std::snprintf(errorBuf, sizeof(errorBuf), "%s", message(CLI_STAT_FILE_NOT_GIVEN).c_str());
                    handleOutput(-1, errorBuf);
                    return -1;
                }
                json::Array list;
                status = dm->getEnhancedOndemandSnapdump(file->getValue(), &list);
                if (!list.Empty())
                    objObj["Enhanced OnDemand Snapdump Info"] = list;
                else
                    addStatusRow("Enhanced OnDemand Snapdump Info", status);
                break;
            }
            if (attrs(TOKEN_FORCE) == 0) {
                isDriverDumpReq = false;
                errMsg = message(CLI_OP_IMPACTS_HOST_I_OS_USE);
                return -1;
            }
            U8 funcSpecific = 0, extTty = 0;
            dm->isFuncSpecificSnapdumpSupported(&funcSpecific);
            const int query = dm->isExtTTYSnapdumpSupported(&extTty);
            if (query == 0 && attrs(TOKEN_OBJ_FUNC) > 0 && !funcSpecific) {
                json::Object row;
                formOpStat(-1, "OnDemand SnapdumpInfo", message(CLI_FUNCTION_SPECIFIC_SNAPDUMP_UNSUPPORTED), row, "CLI");
                arrStat.Insert(row);
                return -1;
            }
            if (query == 0 && attrs(TOKEN_EXT_TTY) > 0 && !extTty) {
                json::Object row;
                formOpStat(-1, "OnDemand SnapdumpInfo", message(CLI_EXTENDED_TTY_SNAPDUMP_UNSUPPORTED), row, "CLI");
                arrStat.Insert(row);
                return -1;
            }
            if (attrs(TOKEN_OBJ_FUNC) > 0) {
                if (!dm->isMultiFunctionSupported()) {
                    errMsg = message(CLI_INVALID_PFID_OPTION_PROVIDED);
                    return -1;
                }
                U16 functions = 0;
                dm->getCtrlFunctionCount(&functions);
                for (unsigned n = 0; n < attrs(TOKEN_OBJ_FUNC); ++n) {
                    const KeyValue* f = attrs(TOKEN_OBJ_FUNC, n);
                    const int id = f ? f->getIntValue() : 0;
                    if (id < 0 || id >= functions) {
                        char text[256];
                        std::snprintf(text, sizeof(text), "%s %d", message(CLI_INVALID_PF_ID_VALUE).c_str(), id);
                        errMsg = text;
                        return -1;
                    }
                }
            }
            json::Array list;
            status = dm->getDefaultOndemandSnapdump(&list, attrs);
            if (list.Empty()) {
                std::string text;
                getfwerrordescription(status, text, errTypeStr);
                json::Object row;
                formOpStat(status, "OnDemand SnapdumpInfo", text, row, errTypeStr);
                list.Insert(row);
            }
            objObj["OnDemand Snapdump Info"] = list;
            break;
        }
        default:
            break;
        }
    }
    return status;
}
