// The foreign configuration command (processor 30): registration, the
// command's frame (configuration read, verification, one variant, final
// status), the scan every variant relies on and the show entry that the
// controller summary embeds.
#include "cli/CpMgmt/CmdPro/Configuration/ForeignCp.h"

#include <cstring>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtySecrets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Scan answers: locked foreign drives present, nothing foreign.
constexpr int kScanLocked = 4;
constexpr int kScanNone = 5;

} // namespace

ForeignCp::ForeignCp(U16 /*controllerType*/) {}

ForeignCp::~ForeignCp()
{
    wipeSecrets();
    releaseScan();
    releaseLockedLists();
}

ForeignCp* ForeignCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<ForeignCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* ForeignCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_FOREIGN);
}

void registerForeignCp()
{
    CpRegistration<ForeignCp> registration;
}

// ---- reference arrays ----

U16 ForeignCp::refElementCount(const ZR8_REF_ARRAY* refs)
{
    if (!refs || refs->arrayHeader.sizeOfEachElementInBytes < 2)
        return 0;
    const U16 available = refs->arrayHeader.availableNumberOfElements;
    const U16 delivered = refs->arrayHeader.numberOfArrayElements;
    return available < delivered ? available : delivered;
}

U16 ForeignCp::refElementId(const ZR8_REF_ARRAY* refs, U16 i)
{
    const U8* at = reinterpret_cast<const U8*>(refs) + sizeof(refs->arrayHeader) +
                   static_cast<size_t>(i) * refs->arrayHeader.sizeOfEachElementInBytes;
    U16 id = 0;
    std::memcpy(&id, at, sizeof id);
    return id;
}

void ForeignCp::releaseScan()
{
    ZorLIBFacade::releaseAnswer(unlockedDriveRef);
    ZorLIBFacade::releaseAnswer(lockedDriveRef);
    unlockedDriveRef = nullptr;
    lockedDriveRef = nullptr;
}

void ForeignCp::releaseLockedLists()
{
    delete lockedDriveRefList;
    delete lkmLockedDriveRefList;
    lockedDriveRefList = nullptr;
    lkmLockedDriveRefList = nullptr;
    for (LockedPDKeyIdInfo& e : pdKeyIdVal)
        wipeSecret(e.keyId);
    pdKeyIdVal.clear();
    // The drive's own cache keeps the matching references it handed out.
    matchingDriveRef = nullptr;
    updatedLockedDrives = false;
}

void ForeignCp::wipeSecrets()
{
    wipeSecret(keyId);
    wipeSecret(passPhrase);
}

// ---- status ----

int ForeignCp::returnStatus(int retCode, std::string opStat)
{
    if (retCode == 0) {
        if (opStat.empty())
            opStat = cliMessageText(CLI_FRGN_SUCCEEDED);
    } else if (opStat.empty()) {
        opStat = cliMessageText(CLI_FRGN_FAILED);
    } else {
        std::string description, type;
        getfwerrordescription(retCode, description, type);
        if (!description.empty())
            opStat = description;
    }
    setError(retCode, opStat);
    return retCode;
}

// ---- scan ----

int ForeignCp::scanForeignConfiguration(Controller* controllerPtr)
{
    releaseScan();
    foreignCfgPresent = false;
    lockedForeignCfgPresent = false;
    unlockedForeignDriveCount = 0;
    lockedForeignDriveCount = 0;
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr);
    if (!cfg)
        return -1;
    const int status = cfg->scanForeignCfg(&unlockedDriveRef, &lockedDriveRef);
    DEBUG_LOG(4, "ForeignCp::scanForeignConfiguration status:%d", status);
    if (status == kScanNone) {
        releaseScan();
        return 0;
    }
    // Locked foreign drives come with the scan's lists; a failed scan whose
    // status merely reads 4 hands back none and is a failure like any other,
    // never "nothing foreign found".
    const bool lockedAnswer = status == kScanLocked && (unlockedDriveRef || lockedDriveRef);
    if (status != 0 && !lockedAnswer) {
        releaseScan();
        return status == kScanLocked ? -1 : status;
    }
    foreignCfgPresent = unlockedDriveRef != nullptr;
    unlockedForeignDriveCount = refElementCount(unlockedDriveRef);
    lockedForeignCfgPresent = lockedDriveRef != nullptr;
    lockedForeignDriveCount = refElementCount(lockedDriveRef);
    DEBUG_LOG(4, "ForeignCp::scanForeignConfiguration unlocked:%u locked:%u",
              static_cast<unsigned>(unlockedForeignDriveCount), static_cast<unsigned>(lockedForeignDriveCount));
    return status;
}

// ---- the command ----

int ForeignCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(4, "ForeignCp::process - ENTERING");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return -1;
    Controller* ctrl = cpControllerPtr->getController();
    KeyValueAdapter KeyValues(cmd->getAttributeList());
    if (!ConfigDataManager::getInstance(ctrl))
        return -1;

    int status = ConfigDataManager::updateConfig(ctrl);
    if (status != 0) {
        addFailureRow(status, "Foreign");
        return returnStatus(status, "");
    }

    status = verifySettings(ctrl, KeyValues);
    // The key and key id are not needed past the unlock.
    wipeSecrets();
    if (status != 0)
        return returnStatus(status, "");

    if (lockedForeignDriveCount == 0 && unlockedForeignDriveCount == 0) {
        const int msgId = drivesUnlocked ? CLI_FRGN_UNLOCKED_NOT_FOUND : CLI_FRGN_NOT_FOUND;
        int end = 0;
        // A preview finds nothing to show, like the show; only the import
        // itself fails.
        if (KeyValues(TOKEN_IMPORT) > 0 && KeyValues(TOKEN_PREVIEW) == 0 && !drivesUnlocked)
            end = -1;
        if (partialErr)
            end = -1;
        // The message is kept as it stands: the scan's own firmware text
        // ("no foreign configuration") must not replace it.
        setError(end, cliMessageText(msgId));
        return end;
    }

    if (KeyValues(TOKEN_SHOW) > 0)
        status = process_show(ctrl, KeyValues, false);
    else if (KeyValues(TOKEN_DEL) > 0)
        status = process_del(ctrl, KeyValues);
    else if (KeyValues(TOKEN_PREVIEW) > 0)
        status = process_preview(ctrl, KeyValues);
    else if (KeyValues(TOKEN_IMPORT) > 0)
        status = process_import(ctrl, KeyValues);

    if (partialErr || status != 0)
        status = -1;
    DEBUG_LOG(4, "ForeignCp::process - EXITING status:%d", status);
    return returnStatus(status, "");
}

int ForeignCp::process_show(Controller* ctrlPtr, KeyValueAdapter& KeyValues, bool show)
{
    foreignShow = show;
    if (KeyValues(TOKEN_ALL) > 0)
        return process_show_all(ctrlPtr, KeyValues);
    return showBasicForeignConfig(ctrlPtr, KeyValues);
}
