// The diagnostic buffer and trigger commands.
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CpMgmt/CmdPro/Maintenance/DiagBufferCp.h"

#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

// The first of the keys present gives its code; `none` when none is.
U8 firstCodeOf(KeyValueAdapter& kva, std::initializer_list<std::pair<int, U8>> keys, U8 none)
{
    for (const auto& k : keys)
        if (kva.count(k.first) > 0)
            return k.second;
    return none;
}

enum class DiagOp { Register, Query, Read, Manage, Refresh, TriggerGet, TriggerDelete, TriggerSet, None };

DiagOp opOf(KeyValueAdapter& kva)
{
    const bool trigger = kva.count(TOKEN_TRIGGER) > 0;
    if (kva.count(TOKEN_DB_REGISTER) > 0)
        return DiagOp::Register;
    if (kva.count(TOKEN_DB_QUERY) > 0)
        return DiagOp::Query;
    if (kva.count(TOKEN_GET) > 0 && !trigger)
        return DiagOp::Read;
    if (kva.count(TOKEN_DB_MANAGE) > 0)
        return DiagOp::Manage;
    if (kva.count(TOKEN_DB_REFRESH) > 0)
        return DiagOp::Refresh;
    if (trigger && kva.count(TOKEN_GET) > 0)
        return DiagOp::TriggerGet;
    if (trigger && kva.count(TOKEN_DELETE) > 0)
        return DiagOp::TriggerDelete;
    if (trigger && kva.count(TOKEN_SET) > 0)
        return DiagOp::TriggerSet;
    return DiagOp::None;
}

} // namespace

int DiagBufferCp::parseArguements(ParsedObject* command)
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter kva(cmd->getAttributeList());
    diagType = firstCodeOf(kva, {{TOKEN_TRACE, 1}, {TOKEN_FW, 2}}, diagType);
    diagAction = firstCodeOf(kva, {{TOKEN_RELEASE, 1}, {TOKEN_PAUSE, 2}, {TOKEN_RESUME, 3}}, diagAction);
    diagRegion = firstCodeOf(kva, {{TOKEN_CURRENT, 1}, {TOKEN_DEFAULT, 2}, {TOKEN_NVSRAM, 3}}, diagRegion);
    if (KeyValue* size = kva.get(TOKEN_SIZE, 0)) {
        diagBufSize = static_cast<unsigned int>(*size);
        // A read of no bytes is refused before anything is sent.
        if (diagBufSize == 0)
            return handleOutput(-1, CtMessage(MSGID_DIAG_SIZE_INVALID).getMessageString());
        if (diagBufSize % 4 != 0)
            return handleOutput(-1, CtMessage(MSGID_DIAG_SIZE_NOT_ALIGNED).getMessageString());
    }
    if (KeyValue* offset = kva.get(TOKEN_OFFSET, 0)) {
        if (convStrU32(offset->getstringref().c_str(), &bufOffset) != 0)
            return handleOutput(-1, CtMessage(MSGID_DIAG_OFFSET_INVALID).getMessageString());
        DEBUG_LOG(3, "DiagBufferCp::parseArguements offset:0x%x", bufOffset);
    }
    if (KeyValue* file = kva.get(TOKEN_FILEPATH, 0)) {
        fileName = file->getValue();
        if (fileName.empty())
            return handleOutput(-1, CtMessage(MSGID_DIAG_FILE_NAME_INVALID).getMessageString());
    }
    return 0;
}

int DiagBufferCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "DiagBufferCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    if (parseArguements(command) != 0)
        return -1;
    KeyValueAdapter kva(cmd->getAttributeList());
    const DiagOp op = opOf(kva);
    if ((op == DiagOp::Register || op == DiagOp::Read) && !dm->isDiagBufferAllocated(diagType))
        return handleOutput(-1, cliMessageText(CLI_HOST_DIAGNOSTIC_BUFFER_NOT_ALLOCATED_DRIVER));

    std::string description;
    std::string error;
    int status = 0;
    // Operations whose -1 carries their own text.
    bool reportsText = false;
    switch (op) {
    case DiagOp::Register:
        description = CtMessage(MSGID_DIAG_REGISTER_OK).getMessageString();
        status = dm->issueDiagBufferRegister(diagType);
        break;
    case DiagOp::Query:
        description = CtMessage(MSGID_DIAG_QUERY_OK).getMessageString();
        status = dm->getDiagBufferQuery(objObj, description);
        break;
    case DiagOp::Read:
        description = CtMessage(MSGID_DIAG_GET_OK).getMessageString();
        status = dm->getDiagBufferRead(diagType, bufOffset, diagBufSize, fileName, error);
        reportsText = true;
        break;
    case DiagOp::Manage:
        description = CtMessage(MSGID_DIAG_MANAGE_OK).getMessageString();
        status = dm->issueDiagBufferManage(diagType, diagAction, error);
        reportsText = true;
        break;
    case DiagOp::Refresh:
        description = CtMessage(MSGID_DIAG_REFRESH_OK).getMessageString();
        status = dm->issueDiagBufferRefresh(diagRegion);
        break;
    case DiagOp::TriggerGet:
        description = CtMessage(MSGID_DIAG_TRIGGER_GET_OK).getMessageString();
        status = dm->getDiagTriggerElementInfo(kva, error);
        reportsText = true;
        if (status == 0 && !error.empty())
            description = error;
        break;
    case DiagOp::TriggerDelete:
        description = CtMessage(MSGID_DIAG_TRIGGER_DELETE_OK).getMessageString();
        status = dm->deleteDiagTriggerElements(kva, error);
        reportsText = true;
        break;
    case DiagOp::TriggerSet:
        description = CtMessage(MSGID_DIAG_TRIGGER_SET_OK).getMessageString();
        status = dm->addDiagTriggerElement(kva, error);
        reportsText = true;
        break;
    case DiagOp::None:
        break;
    }
    if (status == -1 && reportsText)
        return handleOutput(-1, error);
    if (status != 0) {
        std::string errType;
        description.clear();
        getfwerrordescription(status, description, errType);
    }
    DEBUG_LOG(3, "DiagBufferCp::process Exiting status:%d", status);
    return handleOutput(status, description);
}

void registerDiagBufferCp() { registerCtrlCp<DiagBufferCp>(); }
