// The drive spin-up command: one power-state request (spin up) for a bitmap
// of the named drives, then the drives that spun up, those that did not and
// those that are not there.
#include "cli/CpMgmt/CmdPro/Drive/DrvPowerStateCp.h"

#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveBitmap.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr U16 kNoEnclosure = 65535;
constexpr U32 kSpinUp = 0;
const char kRowName[] = "Drive Spinup";
const char kOperation[] = "Spin Up Drive";

// A drive bitmap of `bytes` bytes: its bit capacity and bit access
// (bit n is bit n % 8 of byte n / 8 after the 4-byte count).
U32 bitCapacity(U32 bytes) { return bytes > 4 ? (bytes - 4) * 8 : 0; }
bool testBit(const ZR8_BITMAP* b, U32 n) { return (reinterpret_cast<const U8*>(b)[4 + n / 8] >> (n % 8)) & 1u; }
void setBit(ZR8_BITMAP* b, U32 n) { reinterpret_cast<U8*>(b)[4 + n / 8] |= static_cast<U8>(1u << (n % 8)); }

void appendDrive(std::string& list, PhysicalDevice* pd)
{
    U16 encl = 0, slot = 0;
    if (!pd || pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0)
        return;
    if (!list.empty())
        list += ", ";
    list += std::to_string(encl) + ":" + std::to_string(slot);
}

} // namespace

DrvPowerStateCp* DrvPowerStateCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<DrvPowerStateCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* DrvPowerStateCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_DRV_SPINUP);
}

void DrvPowerStateCp::formStat(std::string key, std::string msg, json::Object& objStat)
{
    objStat["Operation"] = json::String(key);
    objStat["Value"] = json::String(msg);
}

int DrvPowerStateCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "DrvPowerStateCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = cpControllerPtr->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_FAIL_CREATE_CTRL_DATAMANAGER_INSTANCE));
    if (!DriveDataManager::getInstance(ctrl))
        return handleOutput(-1, cliMessageText(CLI_STAT_PD_DM_FAIL));
    ConfigDataManager* config = ConfigDataManager::getInstance(ctrl);
    if (!config)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));

    const int cfgStatus = ConfigDataManager::updateDriveList(ctrl);
    if (cfgStatus != 0) {
        return configReadFailed(cfgStatus, "PhysicalDrive", -1);
    }

    KeyValueAdapter kva(cmd->getAttributeList());
    ArrayList<PhysicalDevice*> drives(4);
    U16 maxPdAllowed = 0;
    cdm->getMaxPersistentId(&maxPdAllowed);

    bool supported = false;
    if (cdm->isManualPDPowerStateSupported(&supported) != 0 || !supported)
        return handleOutput(-1, cliMessageText(CLI_MANUAL_POWER_STATE_CHANGE_UNSUPPORTED));

    // The request has the size the controller's bitmaps have (one bit per
    // persistent id up to its maximum, both ends included), so every id up
    // to the maximum fits and the request is as long as the result.
    U32 bytes = driveBitmapBytes(maxPdAllowed);
    cdm->getDriveBitmapSize(&bytes);
    OwnedRecord<ZR8_BITMAP> request;
    request.create(bytes);
    const U32 capacity = bitCapacity(bytes);

    bool partialErr = false;
    json::Array arrErr;
    KeyValue* count = kva.get(TOKEN_DG, 0);
    const unsigned named = count ? static_cast<unsigned>(*count) : 0;
    for (unsigned i = 0; i < named; ++i) {
        KeyValue* e = kva.get(TOKEN_OBJ_ENCLOSURE, i);
        KeyValue* s = kva.get(TOKEN_OBJ_PD, i);
        if (!e || !s)
            break;
        const U16 encl = static_cast<unsigned short>(*e), slot = static_cast<unsigned short>(*s);
        PhysicalDevice* pd = config->getPd(EnclSlotId(encl, slot));
        if (pd) {
            drives.add(pd);
            continue;
        }
        char path[96];
        if (encl == kNoEnclosure)
            std::snprintf(path, sizeof path, "/%s/s%d", getCtrlIDorSasAddr(), slot);
        else
            std::snprintf(path, sizeof path, "/%s/e%d/s%d", getCtrlIDorSasAddr(), encl, slot);
        json::Object row;
        formOpStat(-1, kRowName, cliMessageText(CLI_FAIL_ACCESS_PD), row, "CLI", path, CLI_NO_PID);
        arrErr.Insert(row);
        partialErr = true;
    }

    KeyValue* firstPd = kva.get(TOKEN_OBJ_PD, 0);
    const bool all = firstPd && static_cast<int>(*firstPd) == TOKEN_OBJ_ALL;
    unsigned driveCount = 0;
    if (all) {
        // The controller's own list of drives in a manual power state,
        // copied into the request so that it has the request's length.
        OwnedRecord<ZR8_BITMAP> listed;
        ZR8_BITMAP* answer = nullptr;
        const int st = cdm->getManualPowerStatePdList(kSpinUp, &answer);
        listed.adopt(answer);
        if (st != 0 || !listed)
            return handleOutput(-1, CtMessage(MSGID_SPINUP_LIST_FAILED).getMessageString());
        const U32 bits = listed->numberOfValidBits < capacity ? listed->numberOfValidBits : capacity;
        request->numberOfValidBits = static_cast<U16>(bits);
        for (U32 n = 0; n < bits; ++n)
            if (testBit(listed.get(), n))
                setBit(request.get(), n);
    } else {
        U32 bits = maxPdAllowed ? static_cast<U32>(maxPdAllowed) + 1 : 0;
        if (bits > capacity)
            bits = capacity;
        request->numberOfValidBits = static_cast<U16>(bits);
        driveCount = drives.getCount();
        for (unsigned i = 0; i < driveCount; ++i) {
            PhysicalDevice* pd = drives.get(i);
            if (!pd)
                return handleOutput(-1, cliMessageText(CLI_FAIL_ACCESS_PD));
            U16 id = CLI_NO_PID;
            // An id beyond the bitmap is not asked for; it ends among the
            // drives that did not spin up.
            if (pd->getDeviceId(&id) == 0 && id < bits)
                setBit(request.get(), id);
        }
    }
    if (request->numberOfValidBits == 0 && driveCount == 0)
        return handleOutput(-1, cliMessageText(CLI_NO_SUPPORTED_PDS_PRESENT));

    int retCode = 0;
    std::string opStat;
    ZR8_BITMAP* requestPtr = request.get();
    ZR8_BITMAP* resultPtr = nullptr;
    const int st = cdm->setPdPowerState(kSpinUp, &requestPtr, &resultPtr);
    OwnedRecord<ZR8_BITMAP> result;
    result.adopt(resultPtr);
    if (st != 0) {
        retCode = st;
        addFailureRow(st, kRowName);
        partialErr = true;
    }

    std::string succDrives, failDrives;
    unsigned succCount = 0;
    U32 resultBits = 0;
    if (result && st == 0) {
        resultBits = result->numberOfValidBits < capacity ? result->numberOfValidBits : capacity;
        for (U32 n = 0; n < resultBits; ++n) {
            if (!testBit(result.get(), n))
                continue;
            PhysicalDevice* pd = config->searchPd(static_cast<U16>(n), CLI_NO_PID);
            if (!pd)
                continue;
            appendDrive(succDrives, pd);
            ++succCount;
        }
    }
    json::Array arrSuccess, arrErrorMsg;
    if (succCount > 0) {
        json::Object o;
        formStat(kOperation, succDrives, o);
        arrSuccess.Insert(o);
    }
    if (!all && succCount != driveCount) {
        for (unsigned i = 0; i < driveCount; ++i) {
            PhysicalDevice* pd = drives.get(i);
            U16 id = CLI_NO_PID;
            if (pd->getDeviceId(&id) == 0 && id < resultBits && testBit(result.get(), id))
                continue;
            appendDrive(failDrives, pd);
        }
        if (!failDrives.empty()) {
            retCode = -1;
            opStat = cliMessageText(CLI_SPINUP_OP_FAIL_LEAST_ONE_PD);
            json::Object o;
            formStat(kOperation, failDrives, o);
            arrErrorMsg.Insert(o);
        }
    }
    if (!arrSuccess.Empty())
        objObj["Spin up Drives"] = arrSuccess;
    if (!arrErrorMsg.Empty())
        objObj["Failed Drives"] = arrErrorMsg;
    if (!arrErr.Empty())
        objObj["Detailed Status"] = arrErr;
    if (retCode == 0 && partialErr)
        retCode = -1;
    DEBUG_LOG(3, "DrvPowerStateCp::process Exiting with %d", retCode);
    return handleOutput(retCode, opStat);
}

void registerDrvPowerStateCp()
{
    CpRegistration<DrvPowerStateCp> registration;
}
