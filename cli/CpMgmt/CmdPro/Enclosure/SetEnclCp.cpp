// The enclosure time set command: SET TIMESTAMP with the host time to the
// SES device of each named enclosure, one row per enclosure.
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CpMgmt/CmdPro/Enclosure/SetEnclCp.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclosureInfo.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Value of enclSesDeviceId that stands for "no SES device"; such an enclosure gets a failure row.
constexpr U16 kNoSesDevice = 0xFFFF;


} // namespace

SetEnclCp* SetEnclCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<SetEnclCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* SetEnclCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SET_ENCL_INFO);
}

// Works through the enclosures one by one and lets a failure stop neither the loop nor the later
// rows. The status handed to handleOutput is that of the latest failure; a later success does not
// clear it.
int SetEnclCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "SetEnclCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = cpControllerPtr->getController();
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    // This exit returns -1 without going through handleOutput.
    if (!ddm || !CtrlDataManager::getInstance(ctrl) || !ConfigDataManager::getInstance(ctrl))
        return -1;

    // The nothrow form returns null on failure, which the next test needs. The list has to live
    // until the loop ends, because encl points to what its find returns.
    std::unique_ptr<OwnedEnclList> encls(new (std::nothrow) OwnedEnclList);
    if (!encls)
        return handleOutput(-1, cliMessageText(CLI_STAT_MEM_ALLOC_FAIL));
    if (ddm->getAllEnclosureList(&encls->list) != 0)
        return handleOutput(-1, cliMessageText(CLI_CANNOT_RETRIEVE_ENCLOSURE_LIST));

    KeyValueAdapter kv(cmd->getAttributeList());
    std::vector<U16> ids;  // in the order typed
    // With "all", the ids follow the order of the list and null entries are left out. An empty
    // list is reported with status 0, not as an error.
    if (DriveDataManager::firstEnclIsAll(kv)) {
        for (unsigned i = 0; i < encls->list.getCount(); ++i)
            if (encls->list.get(i))
                ids.push_back(encls->list.get(i)->deviceId);
        if (ids.empty())
            return handleOutput(0, cliMessageText(CLI_NO_ENCLOSURE_FOUND));
    } else {
        // Reads the typed ids by index until the adapter returns null. An id typed twice is
        // handled twice.
        for (unsigned n = 0; KeyValue* v = kv.get(TOKEN_OBJ_ENCLOSURE, n); ++n)
            ids.push_back(static_cast<unsigned short>(*v));
    }

    // If 62, 63 and 64 are named and 63 is not found, this becomes -1 and stays so after 64
    // succeeds.
    int commandStatus = 0;
    for (U16 id : ids) {
        json::Object row;
        CLI_ENCL_INFO* encl = encls->find(id);
        if (!encl) {
            enclDetailedErrStatus(id, -1, cliMessageText(CLI_ENCLOSURE_NOT_FOUND), row, "CLI");
            arrStat.Insert(row);
            commandStatus = -1;
            continue;
        }
        // Without an SES device there is nothing to address the command to.
        if (encl->enclSesDeviceId == kNoSesDevice) {
            enclDetailedErrStatus(id, -1, CtMessage(MSGID_ENCL_NO_SES).getMessageString(), row, "CLI");
            arrStat.Insert(row);
            commandStatus = -1;
            continue;
        }
        const int st = ddm->setEnclosureTime(encl->enclSesDeviceId);
        if (st != 0) {
            // The firmware's own description and error type go into the row, together with the raw
            // status.
            std::string msg, errType;
            getfwerrordescription(st, msg, errType);
            enclDetailedErrStatus(id, st, msg, row, errType);
            commandStatus = st;
        } else {
            enclDetailedErrStatus(id, 0, "", row, "");
            SplFlag = true;  // success rows are shown too
        }
        arrStat.Insert(row);
    }
    // The success text is given only when no enclosure failed; otherwise the rows carry the
    // reasons and the message is empty.
    const int status = handleOutput(commandStatus, commandStatus == 0 ? CtMessage(MSGID_ENCL_TIME_SET_OK).getMessageString() : std::string());
    DEBUG_LOG(3, "SetEnclCp::process Exiting with %d", status);
    return status;
}

void registerSetEnclCp()
{
    CpRegistration<SetEnclCp> registration;
}
