// The hot spare add command.
#include "cli/CpMgmt/CmdPro/Drive/AddHSPCp.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

std::string dgWord()
{
    Resource* r = Resource::getInstance();
    return r && r->STR_DG_OBJ ? r->STR_DG_OBJ : "Drive Group";
}

} // namespace

AddHSPCp::AddHSPCp(U16 /*controllerType*/)
{
    Resource* r = Resource::getInstance();
    OprStr = std::string("Add ") + (r && r->STR_OBJ_SPARE ? r->STR_OBJ_SPARE : "Hot Spare");
}

AddHSPCp* AddHSPCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<AddHSPCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* AddHSPCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_ADD_HSP_DRIVE);
}

U8 AddHSPCp::getDedicatedArrayList(Controller* controller, CmdObject* cmd, ReArrayList** list)
{
    *list = nullptr;
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    if (!cfg)
        return 255;
    const int st = ConfigDataManager::updateConfig(controller);
    if (st != 0) {
        const std::string text = addFailureRow(st, "Hotspare");
        handleOutput(st, text);
        return 255;
    }
    KeyValueAdapter kva(cmd->getAttributeList());
    if (kva.count(TOKEN_DG) == 0 && (!cfg->getArrayList() || cfg->getArrayList()->getCount() == 0)) {
        handleOutput(-1, cliMessageText(CLI_NO_ARRAY_FOUND));
        return 255;
    }
    DgList* dgs = cfg->getDgList();
    if (!dgs || dgs->getCount() == 0) {
        handleOutput(-1, cliMessageText(CLI_NO_DG_FOUND));
        return 255;
    }
    std::unique_ptr<ReArrayList> out(new ReArrayList(4));
    const unsigned count = kva.count(TOKEN_ARRAYS);
    for (unsigned i = 0; i < count; ++i) {
        const U16 n = static_cast<U16>(kva.get(TOKEN_ARRAYS, i)->getIntValue());
        char text[128];
        if (n >= dgs->getCount()) {
            std::snprintf(text, sizeof text, "%s %d not found.", dgWord().c_str(), n);
            handleOutput(-1, text);
            return 255;
        }
        ReArrayList* arrays = nullptr;
        DiskGroup* dg = dgs->get(n);
        if (!dg || dg->getArrayList(&arrays) != 0 || !arrays) {
            std::snprintf(text, sizeof text, "ArrayList not found for %s %d.", dgWord().c_str(), n);
            handleOutput(-1, text);
            return 255;
        }
        for (U16 k = 0; k < arrays->getCount(); ++k)
            out->add(arrays->get(k));
    }
    *list = out.release();
    return 0;
}

int AddHSPCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "AddHSPCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = controller->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    KeyValueAdapter kva(cmd->getAttributeList());
    std::unique_ptr<ReArrayList> dedicated;
    if (kva.count(TOKEN_DG) > 0 || kva.count(TOKEN_ARRAYS) > 0) {
        const unsigned groups = kva.count(TOKEN_ARRAYS);
        bool limited = false;
        if (cdm && cdm->isLimitedDedicatedHSPSupported(&limited) == 0 && limited && groups >= 2)
            return handleOutput(-1, cliMessageText(CLI_SPARE_DEDICATED_ONE_MORE_ARRAYS_LONG));
        ReArrayList* list = nullptr;
        getDedicatedArrayList(ctrl, cmd, &list);
        if (!list)
            return -1;
        dedicated.reset(list);
    }
    const bool affinity = kva.count(TOKEN_ENCL_AFFINITY) > 0;
    if (affinity) {
        bool supported = false;
        if (cdm && cdm->isEnclosureAffinitySupported(&supported) == 0 && !supported)
            return handleOutput(-1, cliMessageText(CLI_CTRL_NO_ENCLOSURE_AFFINITY));
    }

    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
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
            addFailureRow(sel, "Hotspare");
        }
        return handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
    }
    arrStat = failRows;
    U8 cmdStatus = arrStat.Empty() ? 0 : 255;
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        if (!drvIds(pd, &ids)) {
            cmdStatus = 255;
            continue;
        }
        drvResultRow(*this, ids, pd->makeSpare(dedicated.get(), affinity), &cmdStatus);
    }
    DEBUG_LOG(3, "AddHSPCp::process Exiting with %u", static_cast<unsigned>(cmdStatus));
    return handleOutput(cmdStatus, "");
}

void registerAddHSPCp()
{
    CpRegistration<AddHSPCp> registration;
}
