// The drive performance monitoring data show: histogram, long-time
// commands, running averages or extended counters of each drive of the
// path, with the legends of the two tables.
#include <cctype>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Drive/DPMStatCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

const char kOperation[] = "Show DPM Data";

enum class DpmType { None, Hist, Lct, Ra, Ext };

// The data types by their keyword (compared in upper case) and the text of
// a failure the library gives no description for.
struct DpmTypeRow {
    const char* keyword;
    DpmType type;
    unsigned fallback;
};
const DpmTypeRow kTypes[] = {
    {"HIST", DpmType::Hist, MSGID_DPM_HIST_FAILED},
    {"LCT", DpmType::Lct, MSGID_DPM_LCT_FAILED},
    {"RA", DpmType::Ra, MSGID_DPM_RA_FAILED},
    {"EXT", DpmType::Ext, MSGID_DPM_EXT_FAILED},
};
static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == 4, "four data types");

const DpmTypeRow* typeOf(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const DpmTypeRow& r : kTypes)
        if (text == r.keyword)
            return &r;
    return nullptr;
}

} // namespace

std::string DPMStatCp::getLegendsRA()
{
    return "EID=Enclosure Device ID| Slt=Slot No/Drive Bay No| PID=Persistent ID|IOPs=IO per second\n"
           "Xfer Rate=Transfer Rate|Read RT=Average Read Response Time| us=micro seconds\n"
           "Write RT=Average Write Response Time|Total RT=Average Total Response Time";
}

std::string DPMStatCp::getLegendsEXT()
{
    return "EID=Enclosure Device ID| Slt=Slot No/Drive Bay No| PID=Persistent ID| SR=Sectors Read| SW=Sectors "
           "written\n"
           "FUA=Force Unit Access| SW-FUA= Sectors written with FUA| RC=Read Commands|WC=Write Commands\n"
           "WC-FUA=Write Commands with FUA| FC=Flush Commands";
}

int DPMStatCp::showDPMData(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "DPMStatCp::showDPMData Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    Controller* ctrl = cpControllerPtr->getController();
    ConfigDataManager* config = ConfigDataManager::getInstance(ctrl);
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    if (!cmd || !config || !ddm || !cdm)
        return -1;
    if (ConfigDataManager::updateConfig(ctrl) != 0)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    KeyValueAdapter kva(cmd->getAttributeList());
    KeyValue* typeText = kva.get(TOKEN_CLI_TYPE, 0);
    const DpmTypeRow* type = typeText ? typeOf(typeText->getValue()) : nullptr;

    ArrayList<PhysicalDevice*>* drives = new (std::nothrow) ArrayList<PhysicalDevice*>(4);
    if (!drives)
        return handleOutput(-1, cliMessageText(CLI_STAT_MEM_ALLOC_FAIL));
    std::unique_ptr<ArrayList<PhysicalDevice*>> owned(drives);
    json::Array failRows;
    const int sel = ddm->extractDriveList(cpControllerPtr, cmd, drives, failRows, false);
    if (!failRows.Empty())
        arrStat = failRows;
    if (sel != 0 || drives->getCount() == 0) {
        partialErr = 1;
        int answered = 0;
        if (answerUnreadSelection(sel, failRows, &answered))
            return answered;
        return handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
    }
    if (!arrStat.Empty())
        partialErr = 1;

    json::Object objShow;
    json::Array objResp;
    bool printLegendsRA = false, printLegendsEXT = false;
    int status = 0;
    for (unsigned i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        if (!pd) {
            json::Object errObj;
            formOpStat(-1, kOperation, cliMessageText(CLI_FAIL_ACCESS_PD), errObj, errTypeStr);
            arrStat.Insert(errObj);
            partialErr = 1;
            continue;
        }
        U16 encl = 0, slot = 0, drivePID = 0;
        if ((status = pd->getEnclDeviceId(&encl)) != 0 || (status = pd->getSlotNumber(&slot)) != 0 ||
            (status = pd->getDeviceId(&drivePID)) != 0)
            continue;
        char drvStr[75];
        std::snprintf(drvStr, sizeof drvStr, "%d:%d", encl, slot);
        if (!config->getPd(EnclSlotId(encl, slot))) {
            json::Object errObj;
            formOpStat(-1, drvStr, cliMessageText(CLI_FAIL_ACCESS_PD), errObj, errTypeStr);
            arrStat.Insert(errObj);
            partialErr = 1;
            continue;
        }
        if (!type)
            continue;
        json::Array objDpmData;
        json::Object objData;
        switch (type->type) {
        case DpmType::Hist:
            status = cdm->getShowDpmHISTData(drivePID, objDpmData);
            break;
        case DpmType::Lct:
            status = cdm->getShowDpmLCTData(drivePID, objDpmData);
            break;
        case DpmType::Ra:
            status = cdm->getShowDpmRAData(drvStr, drivePID, objData);
            break;
        case DpmType::Ext:
            status = cdm->getShowDpmEXTData(drvStr, drivePID, objData);
            break;
        case DpmType::None:
            break;
        }
        if (status != 0) {
            std::string desc;
            getfwerrordescription(status, desc, errTypeStr);
            if (desc.empty())
                desc = CtMessage(type->fallback).getMessageString();
            std::vector<char> msg(desc.begin(), desc.end());
            msg.push_back('\0');
            buildDrvCmdStatus(drvStr, drivePID, msg.data(), errTypeStr, status);
            partialErr = 1;
            continue;
        }
        if (type->type == DpmType::Hist || type->type == DpmType::Lct) {
            if (!objDpmData.Empty())
                objShow[drvStr] = objDpmData;
        } else {
            objResp.Insert(objData);
            (type->type == DpmType::Ra ? printLegendsRA : printLegendsEXT) = true;
        }
    }
    if (!objResp.Empty()) {
        objObj["DPM Info"] = objResp;
        if (printLegendsEXT)
            objObj["Legacy Message"] = json::String(getLegendsEXT());
        else if (printLegendsRA)
            objObj["Legacy Message"] = json::String(getLegendsRA());
    }
    if (objShow.Begin() != objShow.End())
        objObj["DPM Info"] = objShow;
    DEBUG_LOG(3, "DPMStatCp::showDPMData Exiting with %d", status);
    return status;
}
