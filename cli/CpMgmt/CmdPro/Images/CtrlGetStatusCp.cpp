// The firmware activation status command.
#include "cli/CpMgmt/CmdPro/Images/CtrlGetStatusCp.h"

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

std::string CtrlGetStatusCp::getLegends()
{
    return "Cache Dirty - Percentage of the write cache that is dirty (0 to 100)\n"
           "Pending Count - Number of Component Images that have been downloaded and require activation\n";
}

int CtrlGetStatusCp::process(CpController* controller, ParsedObject* /*command*/)
{
    DEBUG_LOG(3, "CtrlGetStatusCp::process Entering adapterStatus:0x%x", getCtrlStatus());
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm)
        return handleOutput(-1, "");
    json::Array rows;
    int status = dm->getActivationStatus(rows);
    if (status != 0) {
        std::string message;
        getfwerrordescription(status, message, errTypeStr);
        json::Object row;
        row["Operation"] = json::String("Activation Status");
        failureFields(row, status, dashIfEmpty(errTypeStr), message);
        arrStat.Insert(row);
        handleOutput(status, message);
        return status;
    }
    objObj["Activation Status Information"] = rows;
    json::Object versions;
    status = dm->getVersion(versions);
    if (status == 0 && !versions.Empty())
        objObj["Current Component Version Information"] = versions;
    objObj["Legacy Message"] = json::String(getLegends());
    handleOutput(0, "");
    DEBUG_LOG(3, "CtrlGetStatusCp::process Exiting status:%d", status);
    return status;
}

void registerCtrlGetStatusCp() { registerCtrlCp<CtrlGetStatusCp>(); }
