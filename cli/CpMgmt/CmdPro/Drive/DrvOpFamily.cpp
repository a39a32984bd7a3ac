// The shared frame of the per-drive commands.
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"

#include <cstdio>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr int kErrTextBytes = 256;

} // namespace

U8 drvStatusByte(int status)
{
    if (status == 0)
        return 0;
    const U8 low = static_cast<U8>(status & 0xFF);
    return low ? low : 255;
}

bool drvReadConfig(CLIHelper& out, CpController* controller, int* result)
{
    const int st = ConfigDataManager::updateDriveList(controller->getController());
    if (st == 0)
        return true;
    out.addFailureRow(st, "PhysicalDrive");
    *result = out.handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    return false;
}

bool drvSelect(CLIHelper& out, CpController* controller, CmdObject* cmd, ArrayList<PhysicalDevice*>& drives,
               U8* cmdStatus, int* result)
{
    DriveDataManager* ddm = DriveDataManager::getInstance(controller->getController());
    json::Array failRows;
    const int st = ddm ? ddm->extractDriveList(controller, cmd, &drives, failRows, false) : -1;
    if (st != 0 || drives.getCount() == 0) {
        out.arrStat = failRows;
        if (out.answerUnreadSelection(st, failRows, result)) {
            DEBUG_LOG(3, "drvSelect: no drive could be read (status %d)", st);
            return false;
        }
        if (st != 0 && failRows.Empty())
            out.addFailureRow(out.arrStat, st, "PhysicalDrive", {cliMessageText(CLI_NO_PD_FOUND), "CLI"});
        DEBUG_LOG(3, "drvSelect: no drive (status %d)", st);
        *result = out.handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
        return false;
    }
    out.arrStat = failRows;
    *cmdStatus = failRows.Empty() ? 0 : 255;
    return true;
}

bool drvIds(PhysicalDevice* pd, DriveIds* ids)
{
    if (!pd || pd->getEnclDeviceId(&ids->encl) != 0 || pd->getSlotNumber(&ids->slot) != 0 ||
        pd->getDeviceId(&ids->devId) != 0)
        return false;
    std::snprintf(ids->text, sizeof ids->text, "%d:%d", ids->encl, ids->slot);
    return true;
}

void drvResultRow(CLIHelper& out, const DriveIds& ids, int status, U8* cmdStatus)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s", ids.text);
    if (status == 0) {
        char dash[] = "-";
        out.buildDrvCmdStatus(text, ids.devId, dash, "-", 0);
        return;
    }
    *cmdStatus = drvStatusByte(status);
    char errText[kErrTextBytes] = "";
    std::string errType;
    out.getFWErrorMsg(static_cast<U32>(status), errText, sizeof errText, errType);
    out.buildDrvCmdStatus(text, ids.devId, errText, errType, status);
}

void drvCliRow(CLIHelper& out, const DriveIds& ids, const std::string& msg, U8* cmdStatus)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s", ids.text);
    char errText[kErrTextBytes];
    std::snprintf(errText, sizeof errText, "%s", msg.c_str());
    out.buildDrvCmdStatus(text, ids.devId, errText, "CLI", -1);
    *cmdStatus = 255;
}
