// The preserved-cache command: show, and discard per virtual drive.
#include "cli/CpMgmt/CmdPro/Configuration/PrsvChCp.h"

#include <cctype>
#include <cstdlib>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Firmware state of an offline virtual drive.
constexpr U8 kVdOffline = 0;

const char* vdWord()
{
    Resource* res = Resource::getInstance();
    return (res && res->STR_VD_OBJ) ? res->STR_VD_OBJ : "VD";
}

// The ids whose bit is set, below numberOfValidBits.
void listIds(const ZR8_BITMAP* bm, std::vector<int>& out)
{
    const U32 bits = bm->numberOfValidBits;
    const U32 words = (bits + 31) / 32;
    for (U32 w = 0; w < words; ++w)
        for (U32 b = 0; b < 32; ++b) {
            const U32 id = w * 32 + b;
            if (id < bits && ((bm->w[w] >> b) & 1u))
                out.push_back(static_cast<int>(id));
        }
}

bool validBitsNone(const ZR8_BITMAP* bm) { return !bm || bm->numberOfValidBits == 0; }

VirtualDisk* findVd(VdList* vdList, int targetId)
{
    for (U16 i = 0; vdList && i < vdList->getCount(); ++i) {
        VirtualDisk* vd = vdList->get(i);
        VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id && id->getTargetId() == targetId)
            return vd;
    }
    return nullptr;
}

U16 seqOf(VirtualDisk* vd)
{
    VdIdZfi* id = vd ? dynamic_cast<VdIdZfi*>(vd->getId()) : nullptr;
    return id ? id->getSeqNumber() : 0;
}

} // namespace

PreservedCacheCp::~PreservedCacheCp()
{
    ZorLIBFacade::releaseAnswer(ldMissingBitmap);
    ZorLIBFacade::releaseAnswer(ldPinnedBitmap);
}

PreservedCacheCp* PreservedCacheCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<PreservedCacheCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* PreservedCacheCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_PRESERVED_CACHE);
}

void registerPreservedCacheCp()
{
    CpRegistration<PreservedCacheCp> registration;
}

void PreservedCacheCp::populateMissingLDIDList()
{
    if (ldMissingBitmap && !missingListBuilt_) {
        listIds(ldMissingBitmap, missingLdIdList);
        missingListBuilt_ = true;
    }
}

void PreservedCacheCp::populatePinnedLDIDList()
{
    if (ldPinnedBitmap && !pinnedListBuilt_) {
        listIds(ldPinnedBitmap, pinnedLdIdList);
        pinnedListBuilt_ = true;
    }
}

bool PreservedCacheCp::isLDinMissingBitMap(int targetId) const
{
    for (int id : missingLdIdList)
        if (id == targetId)
            return true;
    return false;
}

bool PreservedCacheCp::isLDinPinnedBitMap(int targetId) const
{
    for (int id : pinnedLdIdList)
        if (id == targetId)
            return true;
    return false;
}

int PreservedCacheCp::getPrsrvdCacheBitmap(Controller*)
{
    if (vdm_->getPreservedCacheVDBitmap(&ldMissingBitmap, 0) == 0)
        populateMissingLDIDList();
    const int status = vdm_->getPreservedCacheVDBitmap(&ldPinnedBitmap, 1);
    if (status == 0)
        populatePinnedLDIDList();
    return status;
}

void PreservedCacheCp::PartialOpStatus(U16 ldNumber, int retCode, std::string opStat, std::string errType,
                                       json::Object& objStat)
{
    objStat[vdWord()] = json::Number(ldNumber);
    objStat["Status"] = json::String(retCode != 0 ? "Failed" : "Success");
    objStat["ErrType"] = json::String(errType.empty() ? std::string("-") : errType);
    if (retCode != 0) {
        objStat["ErrCd"] = json::Number(retCode, json::HexDump);
        objStat["ErrMsg"] = json::String(opStat);
    } else {
        objStat["ErrCd"] = json::String("-");
        objStat["ErrMsg"] = json::String("-");
    }
}

int PreservedCacheCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "PreservedCacheCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    vdm_ = ctrl ? VolumeDataManager::getInstance(ctrl) : nullptr;
    if (!cmd || !cmd->getAttributeList() || !ctrlDm || !vdm_)
        return handleOutput(-1, "");
    KeyValueAdapter keyValues(cmd->getAttributeList());
    bool present = false;
    if (ctrlDm->isPreservedCachePresent(&present) != 0 || !present)
        return handleOutput(0, cliMessageText(CLI_NO_VD_PRESERVED_CACHE_DATA));
    const int bitmapStatus = getPrsrvdCacheBitmap(ctrl);
    if (bitmapStatus != 0) {
        std::string description;
        getfwerrordescription(bitmapStatus, description, errTypeStr);
        handleOutput(-1, description);
        return -1;
    }
    // Nothing to report only when neither bitmap has a valid bit: a missing
    // drive must not hide behind an empty pinned list.
    if (validBitsNone(ldMissingBitmap) && validBitsNone(ldPinnedBitmap))
        return handleOutput(0, cliMessageText(CLI_NO_VD_PRESERVED_CACHE_DATA));
    U8 baseUnits = 1;
    ctrlDm->getSupportedSizeBaseUnits(&baseUnits);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    const int readStatus = ConfigDataManager::updateConfig(ctrl);
    if (readStatus != 0) {
        return configReadFailed(readStatus, "PreservedCache", -1);
    }
    VdList* vdList = cdm->getVdList();
    if (command->getTokenId() == TOKEN_SHOW)
        return showCache(vdList, baseUnits);
    if (command->getTokenId() == TOKEN_DELETE)
        return discardCache(keyValues, vdList);
    return handleOutput(0, "");
}

int PreservedCacheCp::showCache(VdList* vdList, U8 baseUnits)
{
    if (missingLdIdList.empty() && pinnedLdIdList.empty())
        return handleOutput(0, cliMessageText(CLI_NO_VD_PRESERVED_CACHE_DATA));
    for (int id : missingLdIdList) {
        json::Object row;
        row[vdWord()] = json::Number(id);
        row["Size"] = json::String("-");
        row["State"] = json::String("Missing");
        arrObjObj.Insert(row);
    }
    for (int id : pinnedLdIdList) {
        VirtualDisk* vd = findVd(vdList, id);
        if (!vd)
            continue;
        U64 units = 0;
        vd->getSize(&units);
        char size[32] = {0};
        ConvertSizetoUnits(units * 4, size, baseUnits);
        json::Object row;
        row[vdWord()] = json::Number(id);
        row["Size"] = json::String(size);
        row["State"] = json::String("Offline");
        arrObjObj.Insert(row);
    }
    return handleOutput(0, "");
}

void PreservedCacheCp::discardOne(U16 targetId, U16 seqNumber, VirtualDisk* vd, bool force)
{
    lastStatus_ = vdm_->clearPreservedCacheData(targetId, seqNumber);
    std::string description;
    json::Object row;
    if (lastStatus_ != 0) {
        getfwerrordescription(lastStatus_, description, errTypeStr);
        PartialOpStatus(targetId, -1, description, errTypeStr, row);
        arrStat.Insert(row);
        partialErr_ = true;
        return;
    }
    lastSuccessMsg_ = CLI_VD_PRESERVED_CACHE_DATA_CLEARED;
    // The cache is gone: the drive's success row says so even when another
    // drive of the command fails and the description cannot.
    PartialOpStatus(targetId, 0, "", "", row);
    arrStat.Insert(row);
    U8 state = 0xFF;
    if (!vd || !force || vd->getState(&state) != 0 || state != kVdOffline)
        return;
    const int deleted = vdm_->deleteVd(targetId, 0);
    if (deleted == 0) {
        lastSuccessMsg_ = CLI_PRESERVED_CACHE_DATA_CLEARED_OFFLINE_VD;
        return;
    }
    row = json::Object();
    getfwerrordescription(deleted, description, errTypeStr);
    PartialOpStatus(targetId, deleted, description, errTypeStr, row);
    arrStat.Insert(row);
    partialErr_ = true;
}

int PreservedCacheCp::discardCache(KeyValueAdapter& keyValues, VdList* vdList)
{
    if (vdList)
        VolumeDataManager::sortVdList(vdList);
    const bool force = keyValues.count(TOKEN_FORCE) > 0;
    unsigned held = 0;
    if (vdTargetsNameAll(keyValues)) {
        for (int id : missingLdIdList) {
            ++held;
            discardOne(static_cast<U16>(id), 0, nullptr, force);
        }
        for (int id : pinnedLdIdList) {
            ++held;
            VirtualDisk* vd = findVd(vdList, id);
            discardOne(static_cast<U16>(id), seqOf(vd), vd, force);
        }
    } else {
        const unsigned n = keyValues.count(TOKEN_OBJ_VD);
        for (unsigned i = 0; i < n; ++i) {
            KeyValue* kv = keyValues.get(TOKEN_OBJ_VD, i);
            const U16 id = static_cast<U16>(std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10));
            if (!isLDinMissingBitMap(id) && !isLDinPinnedBitMap(id)) {
                json::Object row;
                PartialOpStatus(id, -1, cliMessageText(CLI_VD_DOES_NOT_PRESERVED_CACHE_DATA), "CLI", row);
                arrStat.Insert(row);
                partialErr_ = true;
                continue;
            }
            ++held;
            VirtualDisk* vd = findVd(vdList, id);
            discardOne(id, seqOf(vd), vd, force);
        }
    }
    // A named drive without preserved cache is a failure even when no named
    // drive has any (its row names it): other drives may still hold some.
    if (held == 0 && !partialErr_)
        return handleOutput(0, cliMessageText(CLI_NO_VD_PRESERVED_CACHE_DATA));
    // One document for the whole command, written after the last drive.
    if (partialErr_)
        return handleOutput(1, "");
    return handleOutput(0, cliMessageText(lastSuccessMsg_));
}
