// The hot spare delete command.
#include "cli/CpMgmt/CmdPro/Drive/DelHSPCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {
} // namespace

DeleteHSPCp::DeleteHSPCp(U16 /*controllerType*/)
{
    Resource* r = Resource::getInstance();
    OprStr = std::string("Delete ") + (r && r->STR_OBJ_SPARE ? r->STR_OBJ_SPARE : "Hot Spare");
}

DeleteHSPCp* DeleteHSPCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<DeleteHSPCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* DeleteHSPCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_DELETE_HSP_DRIVE);
}

int DeleteHSPCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "DeleteHSPCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    DriveDataManager* ddm = DriveDataManager::getInstance(controller->getController());
    ArrayList<PhysicalDevice*> drives;
    json::Array failRows;
    const int sel = ddm ? ddm->extractDriveList(controller, cmd, &drives, failRows, false) : -1;
    if (sel != 0 || drives.getCount() == 0) {
        arrStat = failRows;
        int answered = 0;
        if (answerUnreadSelection(sel, failRows, &answered))
            return answered;
        const U8 low = drvStatusByte(sel);
        if (low != 0 && low != 255 && failRows.Empty()) {
            Resource* r = Resource::getInstance();
            addFailureRow(sel, r && r->STR_OBJ_HOTSPARE ? r->STR_OBJ_HOTSPARE : "HotSpare");
        }
        return handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
    }
    arrStat = failRows;
    U8 cmdStatus = arrStat.Empty() ? 0 : 255;
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        // A drive whose identity cannot be read is not acted on.
        if (!drvIds(pd, &ids)) {
            cmdStatus = 255;
            continue;
        }
        drvResultRow(*this, ids, pd->removeSpare(), &cmdStatus);
    }
    DEBUG_LOG(3, "DeleteHSPCp::process Exiting with %u", static_cast<unsigned>(cmdStatus));
    return handleOutput(cmdStatus, "");
}

void registerDeleteHSPCp()
{
    CpRegistration<DeleteHSPCp> registration;
}
