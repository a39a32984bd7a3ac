// The firmware activation status command.
#include "cli/CpMgmt/CmdPro/Images/CtrlGetStatusCp.h"

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

std::string CtrlGetStatusCp::getLegends()
{
    return "Cache Dirty - Percentage of the write cache that is dirty (0 to 100)\n"
           "Pending Count - Number of Component Images that have been downloaded and require activation\n";
}

namespace {
// The operation names of the two reads the command makes.
const char* const kStatusOperation = "Activation Status";
const char* const kVersionOperation = "Current Component Versions";
} // namespace

void CtrlGetStatusCp::addFailure(int status, const char* operation)
{
    std::string message;
    getfwerrordescription(status, message, errTypeStr);
    json::Object row;
    row["Operation"] = json::String(operation);
    failureFields(row, status, dashIfEmpty(errTypeStr), message);
    arrStat.Insert(row);
    handleOutput(status, message);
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
        addFailure(status, kStatusOperation);
        return status;
    }
    objObj["Activation Status Information"] = rows;
    json::Object versions;
    status = dm->getVersion(versions);
    if (status == 0 && !versions.Empty())
        objObj["Current Component Version Information"] = versions;
    objObj["Legacy Message"] = json::String(getLegends());
    // A failed version read fails the command: the status rows stay, and a
    // row names the read, so the status, its description and the exit code
    // tell the same story.
    if (status != 0)
        addFailure(status, kVersionOperation);
    else
        handleOutput(0, "");
    DEBUG_LOG(3, "CtrlGetStatusCp::process Exiting status:%d", status);
    return status;
}

void registerCtrlGetStatusCp() { registerCtrlCp<CtrlGetStatusCp>(); }
