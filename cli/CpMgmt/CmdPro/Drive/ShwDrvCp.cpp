// The drive show command.
#include "cli/CpMgmt/CmdPro/Drive/ShwDrvCp.h"

#include <cstdio>
#include <string>
#include <utility>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

constexpr U8 kSequentialAccessDevice = 1;

} // namespace

ShowDriveCp* ShowDriveCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<ShowDriveCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* ShowDriveCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SHOW_DRIVE_INFO);
}

int ShowDriveCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "ShowDriveCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList()) {
        DEBUG_LOG(3, "ShowDriveCp::process Exiting: no command");
        return handleOutput(-1, "");
    }
    DriveDataManager* ddm = DriveDataManager::getInstance(controller->getController());
    // The reason kept from an earlier command (of this process, or for
    // another controller) is not this one's.
    ResponseHandler::clearScsiFailReasonCodeDesc();
    arrStat.Clear();
    ArrayList<PhysicalDevice*> drives;
    json::Array failRows;
    U8 cmdStatus = ddm ? drvStatusByte(ddm->extractDriveList(controller, cmd, &drives, failRows, true)) : 255;

    if (cmdStatus != 0 || drives.getCount() == 0) {
        if (!failRows.Empty())
            arrStat = failRows;
        if (cmdStatus != 0 && cmdStatus != 255 && failRows.Empty()) {
            addFailureRow(cmdStatus, "PhysicalDrive");
        }
        DEBUG_LOG(3, "ShowDriveCp::process Exiting: no drive (status %u)", static_cast<unsigned>(cmdStatus));
        // Drives that could not be read (a read's status, not the -1 of a
        // selection that found nothing) were found: their rows say why.
        const bool unread = cmdStatus != 0 && cmdStatus != 255 && !failRows.Empty();
        if (!unread)
            return handleOutput(cmdStatus, cliMessageText(CLI_NO_PD_FOUND));
        describeShow();
        return handleOutput(cmdStatus, "");
    }
    if (!failRows.Empty())
        arrStat = failRows;
    cmdStatus = arrStat.Empty() ? 0 : 255;

    KeyValueAdapter kva(cmd->getAttributeList());
    const bool detail = kva.get(TOKEN_ALL, 0) != nullptr;
    const bool osName = kva.get(TOKEN_NO_OSDRIVENAME, 0) == nullptr;
    const bool textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    json::Array rows;
    json::Array luns;
    std::string legends;

    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(i);
        if (!pd)
            continue;
        U16 encl = 0, slot = 0, devId = 0;
        U8 devType = 0;
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0 || pd->getDeviceId(&devId) != 0)
            continue;
        pd->getDeviceType(&devType);
        char driveText[64];
        std::snprintf(driveText, sizeof(driveText), "%d:%d", encl, slot);
        int st = 0;
        if (!detail) {
            if (devType == kSequentialAccessDevice)
                continue;
            json::Object row;
            const int infoSt = pd->PdInfo(row);
            if (!row.Empty())
                rows.Insert(std::move(row));
            const int lunSt = pd->getAllLunInfo(luns);
            st = infoSt != 0 ? infoSt : lunSt;
            const std::string lg = pd->getLegends();
            if (legends.empty())
                legends = lg;
        } else if (textWriter) {
            st = pd->PdInfoDetail(objObj, getCtrlIDorSasAddr(), osName);
        } else {
            json::Object one;
            st = pd->PdInfoDetail(one, getCtrlIDorSasAddr(), osName);
            rows.Insert(std::move(one));
        }
        char dash[] = "-";
        buildDrvCmdStatus(driveText, devId, dash, "-", st);
        if (st != 0)
            cmdStatus = drvStatusByte(st);
    }

    if (!detail && !rows.Empty()) {
        objObj["Drive Information"] = std::move(rows);
        if (!luns.Empty())
            objObj["LU/NS Information"] = std::move(luns);
        objObj["Legacy Message"] = json::String(legends);
    } else if (detail && !textWriter && !rows.Empty()) {
        objObj["Drives List"] = std::move(rows);
    }

    describeShow();
    DEBUG_LOG(3, "ShowDriveCp::process Exiting with %u", static_cast<unsigned>(cmdStatus));
    return handleOutput(cmdStatus, "");
}

void ShowDriveCp::describeShow()
{
    // The reason a drive's SCSI command failed is the description whenever
    // there is one, also when every drive was shown: it says why some of
    // their values are missing. Otherwise "Show Drive Information" with
    // "Succeeded." or "Failed.", also when no named drive could be read.
    char reason[512] = "";
    getReasonCodeMsg(reason, sizeof(reason));
    // Both shared texts are set, so that neither keeps the value an earlier
    // controller of the command left in it.
    if (reason[0]) {
        OprStr.clear();
        cmdDescription = reason;
    } else {
        cmdDescription.clear();
        OprStr = "Show Drive Information";
    }
}

void registerShowDriveCp()
{
    CpRegistration<ShowDriveCp> registration;
}
