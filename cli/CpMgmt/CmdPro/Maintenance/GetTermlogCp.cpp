// The terminal log command.
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CpMgmt/CmdPro/Maintenance/GetTermlogCp.h"

#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"

int GetTermlogCp::reportFailure(int status, std::string error)
{
    if (error.empty())
        getfwerrordescription(status, error, errTypeStr);
    if (error.empty())
        error = CtMessage(MSGID_TERMLOG_FAILED).getMessageString();
    return handleOutput(status, error);
}

int GetTermlogCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "GetTermlogCp::process Entering");
    OprStr = "Show Termlog";
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter kva(cmd->getAttributeList());
    if (KeyValue* file = kva.get(TOKEN_FILEPATH, 0))
        fileName = file->getValue();
    if (fileName.empty())
        return handleOutput(-1, "File Name is not valid");

    // The file must take the log before the buffer is paused, so that a
    // path that cannot be written never leaves the firmware's log stopped.
    {
        UserFileWriter probe;
        const UserFileStatus opened = probe.append(fileName, true);
        if (!opened.ok())
            return handleOutput(-1, withUserFileReason(CtMessage(MSGID_TERMLOG_FILE).getMessageString(), opened));
        if (!probe.commit().ok())
            return handleOutput(-1, withUserFileReason(CtMessage(MSGID_TERMLOG_FILE).getMessageString(), probe.status()));
    }

    std::string error;
    diagType = kTypeTermlog;
    diagAction = kActionPause;
    int status = dm->issueDiagBufferManage(diagType, diagAction, error);
    if (status != 0) {
        DEBUG_LOG(3, "GetTermlogCp::process pause of type 0x%x failed status:0x%X", diagType,
                  static_cast<U32>(status));
        diagType = kTypeFallback;
        error.clear();
        status = dm->issueDiagBufferManage(diagType, diagAction, error);
        if (status != 0)
            return reportFailure(status, error);
    }

    std::string uploadError;
    const int upload = dm->issueDiagBufferUpload(diagType, fileName, uploadError);

    // A paused buffer is always resumed, also after a failed upload, with
    // the type that paused it.
    diagAction = kActionResume;
    error.clear();
    status = dm->issueDiagBufferManage(diagType, diagAction, error);
    if (upload != 0)
        return reportFailure(upload, uploadError);
    if (status != 0)
        return reportFailure(status, error);
    DEBUG_LOG(3, "GetTermlogCp::process Exiting type:0x%x", diagType);
    return handleOutput(0, CtMessage(MSGID_TERMLOG_OK).getMessageString());
}

void registerGetTermlogCp() { registerCtrlCp<GetTermlogCp>(); }
