// The drive recovery command: the unusable drives the controller reports,
// with their recovery details, and the start and stop of a drive's
// recovery.
#include "cli/CpMgmt/CmdPro/Drive/DrvRecoveryCp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr U16 kNoEnclosure = 65535;

// The device ids of the set bits among the first numberOfValidBits bits,
// ascending (byte by byte from the lowest of each word, bit 0 first).
std::vector<int> decodeBitmap(const ZR8_BITMAP* bitmap)
{
    std::vector<int> ids;
    if (!bitmap)
        return ids;
    const U32 bits = bitmap->numberOfValidBits;
    const U8* bytes = reinterpret_cast<const U8*>(bitmap) + 4;
    for (U32 n = 0; n < bits; ++n)
        if (bytes[n / 8] & (1u << (n % 8)))
            ids.push_back(static_cast<int>(n));
    return ids;
}

} // namespace

DrvRecoveryCp* DrvRecoveryCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<DrvRecoveryCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* DrvRecoveryCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_DRIVE_RECOVERY);
}

int DrvRecoveryCp::showUnusableDriveDetails(const int* unusblPdIdList, int pdCount,
                                            ArrayList<PhysicalDevice*>* pdListPtr, json::Object& objDriveDet)
{
    if (!pdListPtr)
        return -1;
    pdListPtr->sort(sortPhysicalDrives);
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    json::Array rows;
    int status = 0;
    for (int k = 0; k < pdCount; ++k) {
        for (unsigned i = 0; i < pdListPtr->getCount(); ++i) {
            PhysicalDevice* pd = pdListPtr->get(i);
            PdIdZfi* id = pd ? pd->getPdIdZfiObject() : nullptr;
            if (!id || id->getDeviceId() != unusblPdIdList[k])
                continue;
            U16 encl = 0, slot = 0;
            if ((status = pd->getEnclDeviceId(&encl)) != 0 || (status = pd->getSlotNumber(&slot)) != 0)
                continue;
            json::Object drive;
            char name[96];
            if (!text) {
                if (encl == kNoEnclosure)
                    std::snprintf(name, sizeof name, " :%d", slot);
                else
                    std::snprintf(name, sizeof name, "%d:%d", encl, slot);
                drive["EID:Slt"] = json::String(name);
                pd->getUnusableDriveDetails(drive);
                rows.Insert(drive);
                objDriveDet["Drive Information"] = rows;
            } else {
                if (encl == kNoEnclosure)
                    std::snprintf(name, sizeof name, "/%s/s%d", getCtrlIDorSasAddr(), slot);
                else
                    std::snprintf(name, sizeof name, "/%s/e%d/s%d", getCtrlIDorSasAddr(), encl, slot);
                pd->getUnusableDriveDetails(drive);
                objDriveDet[name] = drive;
            }
            break;
        }
    }
    return status;
}

int DrvRecoveryCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "DrvRecoveryCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = cpControllerPtr->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_FAIL_CREATE_CTRL_DATAMANAGER_INSTANCE));
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    if (!ddm)
        return handleOutput(-1, cliMessageText(CLI_STAT_PD_DM_FAIL));
    ConfigDataManager* config = ConfigDataManager::getInstance(ctrl);
    if (!config)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));

    const U16 verb = cmd->getTokenId();
    if (verb != TOKEN_SHOW) {
        bool supported = false;
        if (cdm->isNVMeRecoverySupported(&supported) != 0 || !supported)
            return handleOutput(-1, cliMessageText(CLI_PD_RECOVERY_FEATURE_UNSUPPORTED));
    }
    KeyValueAdapter kva(cmd->getAttributeList());

    ZR8_BITMAP* bitmap = nullptr;
    const int listStatus = ddm->getUnusableDriveList(&bitmap);
    if (listStatus != 0) {
        ZorLIBFacade::releaseAnswer(bitmap);
        return handleOutput(listStatus, cliMessageText(CLI_FAIL_GET_UNUSABLE_PD_LIST));
    }
    const std::vector<int> ids = decodeBitmap(bitmap);
    ZorLIBFacade::releaseAnswer(bitmap);
    if (ids.empty())
        return handleOutput(0, cliMessageText(CLI_NO_UNUSABLE_PDS_FOUND));

    U8 overall = 0;
    if (verb == TOKEN_SHOW) {
        const int st = ConfigDataManager::updateConfig(ctrl);
        if (st != 0) {
            return configReadFailed(st, "UnusableDrive", -1);
        }
        PdList* pds = config->getPdList();
        if (!pds)
            return handleOutput(-1, cliMessageText(CLI_NO_UNUSABLE_PDS_FOUND));
        json::Object details;
        const int st2 = showUnusableDriveDetails(ids.data(), static_cast<int>(ids.size()), pds, details);
        if (details.Begin() != details.End())
            objObj["Unusable Drives"] = details;
        if (st2 != 0)
            overall = drvStatusByte(st2);
        DEBUG_LOG(3, "DrvRecoveryCp::process Exiting with %u", static_cast<unsigned>(overall));
        return handleOutput(overall, "");
    }

    ArrayList<PhysicalDevice*> drives(4);
    int result = 0;
    if (!drvSelect(*this, cpControllerPtr, cmd, drives, &overall, &result))
        return result;
    const bool force = kva.count(TOKEN_FORCE) != 0;
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(i);
        DriveIds idsOf;
        if (!drvIds(pd, &idsOf))
            continue;
        bool required = false;
        if (pd->isDriveRecoverRequired(&required) != 0 || !required) {
            drvCliRow(*this, idsOf, cliMessageText(CLI_RECOVERY_UNSUPPORTED_REQUESTED_PD), &overall);
            continue;
        }
        int st = 0;
        if (verb == TOKEN_START) {
            OprStr = cliMessageText(CLI_START_PD_RECOVERY);
            // Recovery overwrites the drive: it needs the confirmation.
            if (!force)
                return handleOutput(-1, cliMessageText(CLI_IF_YOU_EXISTING_DATA_PD_DATA));
            st = pd->startDriveRecovery();
        } else {
            OprStr = cliMessageText(CLI_STOP_PD_RECOVERY);
            st = pd->stopDriveRecovery();
        }
        drvResultRow(*this, idsOf, st, &overall);
    }
    DEBUG_LOG(3, "DrvRecoveryCp::process Exiting with %u", static_cast<unsigned>(overall));
    return handleOutput(overall, "");
}

void registerDrvRecoveryCp()
{
    CpRegistration<DrvRecoveryCp> registration;
}
