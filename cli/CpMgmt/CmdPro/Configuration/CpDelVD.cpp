// The delete verb of virtual drives and of the whole configuration.
#include "cli/CpMgmt/CmdPro/Configuration/CpDelVD.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Object type of a virtual drive for the boot-device test; its exposed
// type 1 means an operating system or file system, 2 an unreadable boot
// partition.
constexpr U8 kObjTypeVd = 2;
constexpr U8 kExposedOs = 1;
constexpr U8 kExposedUnknown = 255;

bool inList(const int* list, U16 count, U16 id)
{
    for (U16 i = 0; list && i < count; ++i)
        if (list[i] == id)
            return true;
    return false;
}

} // namespace

CpDelVD::~CpDelVD()
{
    if (ldIdBitmap)
        ZorLIBFacade::releaseAnswer(ldIdBitmap);
    delete[] ldIdList;
}

CpDelVD* CpDelVD::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<CpDelVD>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* CpDelVD::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_DEL_VD);
}

void registerCpDelVD()
{
    CpRegistration<CpDelVD> registration;
}

void CpDelVD::populateLDIDList()
{
    if (!ldIdBitmap || ldIdList)
        return;
    const U32 valid = ldIdBitmap->numberOfValidBits;
    ldIdList = new int[valid ? valid : 1];
    ldCount = 0;
    const U8* bytes = reinterpret_cast<const U8*>(ldIdBitmap->w);
    const U32 words = (valid + 31) / 32;
    for (U32 i = 0; i < words * 4; ++i) {
        for (U32 b = 0; b < 8; ++b) {
            const U32 id = 8 * i + b;
            if (id < valid && (bytes[i] >> b) & 1u)
                ldIdList[ldCount++] = static_cast<int>(id);
        }
    }
}

void CpDelVD::crtDtldStatus(U16 vdId, int status, std::string errMsg, json::Object& row, std::string errType)
{
    CLIHelper::formIdStatusRow("VD", vdId, status, errMsg, errType, row);
}

int CpDelVD::returnStatus(int status, std::string message)
{
    if (status != 0) {
        std::string looked;
        getfwerrordescription(status, looked, errTypeStr);
        if (!message.empty()) {
            if (!looked.empty())
                message = looked;
        } else {
            message = looked.empty() ? cliMessageText(CLI_DELETE_VD_FAIL) : looked;
        }
    } else if (message.empty()) {
        message = cliMessageText(CLI_DELETE_VD_SUCCEEDED);
    }
    setError(status, message);
    handleOutput(status, message);
    return status;
}

int CpDelVD::deleteConfig(Controller* ctrl, KeyValueAdapter& keyValues)
{
    DEBUG_LOG(3, "CpDelVD::deleteConfig Entering");
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrl);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!ctrlDm || !cdm)
        return -1;
    const bool force = keyValues.count(TOKEN_FORCE) > 0;
    if (!force) {
        for (U16 i = 0; i < ldCount; ++i) {
            U8 exposedType = kExposedUnknown;
            if (ctrlDm->isOSDriveOrLD(static_cast<U16>(ldIdList[i]), &exposedType, kObjTypeVd) != 0) {
                const int msg = exposedType == kExposedOs ? CLI_VD_HAS_OS_FS_FORCE_DELETE : CLI_VD_BOOT_UNREADABLE_FORCE_DELETE;
                return returnStatus(-1, cliMessageText(msg));
            }
        }
    }
    const int st = cdm->clearConfiguration(force);
    std::string message;
    if (st == 0) {
        message = cliMessageText(CLI_CONFIG_CLEARED);
    } else {
        std::string type;
        getfwerrordescription(st, message, type);
        if (message.empty())
            message = cliMessageText(CLI_FAIL_CLEAR_CONFIG);
    }
    DEBUG_LOG(3, "CpDelVD::deleteConfig Exiting status:%d", st);
    return returnStatus(st, message);
}

int CpDelVD::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "CpDelVD::process Entering");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    VolumeDataManager* vdm = ctrl ? VolumeDataManager::getInstance(ctrl) : nullptr;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!ctrlDm || !vdm || !cmd || !cmd->getAttributeList())
        return -1;
    KeyValueAdapter keyValues(cmd->getAttributeList());

    const int st = vdm->getLDIDBitmap(&ldIdBitmap);
    if (st != 0) {
        std::string message, type;
        getfwerrordescription(st, message, type);
        return returnStatus(st, message);
    }
    populateLDIDList();
    if (keyValues.count(TOKEN_CONFIG) > 0)
        return deleteConfig(ctrl, keyValues);

    const bool all = vdTargetsNameAll(keyValues);
    if (all && ldCount == 0) {
        handleOutput(0, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));
        return 0;
    }
    std::vector<U16> targets;
    if (all) {
        for (U16 i = 0; i < ldCount; ++i)
            targets.push_back(static_cast<U16>(ldIdList[i]));
    } else {
        for (unsigned i = 0; i < keyValues.count(TOKEN_OBJ_VD); ++i) {
            KeyValue* kv = keyValues.get(TOKEN_OBJ_VD, i);
            targets.push_back(static_cast<U16>(std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10)));
        }
    }

    const bool force = keyValues.count(TOKEN_FORCE) > 0;
    const bool discard = keyValues.count(TOKEN_DISCARDCACHE) > 0;
    bool failed = false;
    for (U16 id : targets) {
        json::Object row;
        if (!all && !inList(ldIdList, ldCount, id)) {
            crtDtldStatus(id, -1, cliMessageText(CLI_INVALID_VD_NUMBER), row, "CLI");
            arrStat.Insert(row);
            failed = true;
            continue;
        }
        if (discard) {
            bool supported = false;
            if (ctrlDm->isDiscardcacheSupported(&supported) != 0 || !supported)
                return returnStatus(-1, cliMessageText(CLI_DISCARDCACHE_UNSUPPORTED_VD));
        }
        if (!force) {
            U8 exposedType = kExposedUnknown;
            if (ctrlDm->isOSDriveOrLD(id, &exposedType, kObjTypeVd) != 0) {
                std::string message, type;
                getfwerrordescription(exposedType == kExposedOs ? CLI_VD_HAS_OS_FS_FORCE_DELETE : CLI_VD_BOOT_UNREADABLE_FORCE_DELETE, message, type);
                crtDtldStatus(id, -1, message, row, type);
                arrStat.Insert(row);
                failed = true;
                continue;
            }
        }
        const int ds = vdm->deleteVd(id, discard ? 1 : 0);
        if (ds != 0) {
            std::string message, type;
            getfwerrordescription(ds, message, type);
            if (message.empty())
                message = cliMessageText(CLI_DELETE_VD_FAIL);
            crtDtldStatus(id, ds, message, row, type);
            failed = true;
        } else {
            crtDtldStatus(id, 0, "", row, "");
        }
        arrStat.Insert(row);
    }
    DEBUG_LOG(3, "CpDelVD::process Exiting failed:%d", failed ? 1 : 0);
    return returnStatus(failed ? -1 : 0, "");
}
