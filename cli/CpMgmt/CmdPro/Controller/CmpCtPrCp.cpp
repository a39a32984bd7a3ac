// The comparison with the factory defaults; the data manager writes the
// tables into "Response Data".
#include "cli/CpMgmt/CmdPro/Controller/CmpCtPrCp.h"

#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

// Lets the data manager compare the properties and write its findings straight into the response
// object. A nonzero status is turned into one failure row with the firmware's description before
// handleOutput closes the command. The command's attributes are not read, and without a data
// manager the answer is -1.
int CmpCtPrCp::process(CpController* controller, ParsedObject* /*command*/)
{
    DEBUG_LOG(3, "CmpCtPrCp::process Entering");
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm)
        return handleOutput(-1, "Compare Factory defaults");
    DEBUG_LOG(4, "CmpCtPrCp::process Issuing controller compareDefaultProps");
    const int status = dm->compDefaultCtrlProps(objObj);
    DEBUG_LOG(4, "CmpCtPrCp::process Issuing controller compareDefaultProps - retCode:%d", status);
    if (status != 0) {
        std::string message;
        getfwerrordescription(status, message, errTypeStr);
        json::Object row;
        row["Ctrl_Oper"] = json::String("Compare Controller Properties");
        failureFields(row, status, dashIfEmpty(errTypeStr), message);
        json::Array rows;
        rows.Insert(row);
        // Assigned, not appended, so this row replaces whatever the status array held.
        arrStat = rows;
    }
    return handleOutput(status, "Compare Factory defaults");
}

void registerCmpCtPrCp() { registerCtrlCp<CmpCtPrCp>(); }
