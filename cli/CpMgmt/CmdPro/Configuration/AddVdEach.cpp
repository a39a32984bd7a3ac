// "add vd each r0": one RAID 0 virtual drive on each usable drive of the
// command, in one configuration command, with a row per drive left out.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli/CpMgmt/CmdPro/Configuration/addvdcp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/AddVdEachProps.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/UcvNewPd.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/ByteOrder.h"
#include "wire/ZrCommon.h"

namespace {

const char* const kNoPidReuse = "Reuse Persistent Id feature is not supported";

std::string driveText(PhysicalDevice* pd)
{
    U16 encl = 0, slot = 0;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%d", encl, slot);
    return buf;
}

// Owns the reference answer of the commit.
struct RefsAnswer {
    ZR8_REF_ARRAY* refs = nullptr;
    ~RefsAnswer() { ZorLIBFacade::releaseAnswer(refs); }
};

} // namespace

int AddVDCp::processR0each(CpController* ctrl, CmdObject* cmd)
{
    Controller* controller = ctrl->getController();
    KeyValueAdapter kv(cmd->getAttributeList());
    const std::string tokenAttr = expandVocabulary("[STR_VD_OBJ] Information");
    if (!ConfigDataManager::getInstance(controller))
        return returnStatus(CLI_STAT_CONFIG_INSTANCE_FAIL, "");
    if (!DriveDataManager::getInstance(controller))
        return returnStatus(CLI_STAT_PD_DM_FAIL, "");
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controller);
    U8 baseUnits = 1;
    if (cdm)
        cdm->getSupportedSizeBaseUnits(&baseUnits);

    bool unmapOk = false, wsUnmapOk = false;
    if (cdm && cdm->doesCtrlSupportUnmap(&unmapOk, &wsUnmapOk) == 0) {
        if (kv.count(TOKEN_UNMAP) > 0 && !unmapOk)
            return returnStatus(CLI_CTRL_NO_UNMAP_FEATURE, "");
        if (kv.count(TOKEN_WSUNMAP) > 0 && !wsUnmapOk)
            return returnStatus(CLI_CTRL_NO_WRITESAME_UNMAP_FEATURE, "");
    }
    if (strpSize_retCode != 0)
        return returnStatus(CLI_UNSUPPORTED_STRIP_SIZE, "");
    // Every option is checked before a drive is erased.
    if (kv.count(TOKEN_REUSEPERSISTENTID) > 0) {
        bool ok = false;
        if (cdm)
            cdm->isPersistentIdReuseSupported(&ok);
        if (!ok)
            return returnStatus(-1, kNoPidReuse);
    }

    bool partial = false;
    ArrayList<PhysicalDevice*>* usable = new ArrayList<PhysicalDevice*>(4);
    std::unique_ptr<ArrayList<PhysicalDevice*>> usableOwner(usable);
    for (U16 g = 0; userPdListListPtr_ && g < userPdListListPtr_->getCount(); ++g) {
        ArrayList<PhysicalDevice*>* group = userPdListListPtr_->get(g);
        for (U16 j = 0; j < group->getCount(); ++j) {
            PhysicalDevice* pd = group->get(j);
            U16 encl = 0, slot = 0;
            bool configurable = false;
            const bool read = pd->getEnclDeviceId(&encl) == 0 && pd->getSlotNumber(&slot) == 0 &&
                              pd->isConfigurable(&configurable, nullptr) == 0;
            char drv[32];
            std::snprintf(drv, sizeof drv, "%d:%d", encl, slot);
            if (read && configurable) {
                if (optCryptoErase != 0) {
                    const int s = pd->setUGoodSecure(optCryptoErase);
                    if (s != 0) {
                        std::string d, e;
                        getfwerrordescription(s, d, e);
                        json::Object row;
                        row["Drive"] = json::String(drv);
                        failureFields(row, s, e, d, "Msg");
                        arrStat.Insert(row);
                        partial = true;
                        continue;
                    }
                }
                usable->add(pd);
                if (KeyValue* name = kv.get(TOKEN_NAME, j))
                    vdNames.add(const_cast<char*>(name->getstringref().c_str()));
                continue;
            }
            json::Object row;
            row["Drive"] = json::String(drv);
            failureFields(row, -1, "CLI", "Not Configurable", "Msg");
            arrStat.Insert(row);
            partial = true;
        }
    }
    // The usable drives take the place of every drive group, so that each
    // drive is committed once.
    freeUserPdList();
    userPdListListPtr_ = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    userPdListListPtr_->add(usableOwner.release());

    json::Array rows;
    if (usable->getCount() > 0) {
        RefsAnswer answer;
        const int s = cfgR0each(ctrl, cmd, &answer.refs);
        if (s != 0)
            return returnStatus(s, "");
        // The answer's entries, as far as the answer buffer holds them and
        // never more than the drives planned.
        const ZR8_REF_ARRAY* refs = answer.refs;
        U16 count = refs ? wire::loadLe16(&refs->arrayHeader.numberOfArrayElements) : 0;
        const U16 stride = refs ? wire::loadLe16(&refs->arrayHeader.sizeOfEachElementInBytes) : 0;
        if (stride < sizeof(U16))
            count = 0;
        else if (count > (zla::kFirstGuess - sizeof(ZR8_ARRAY_HEADER)) / stride)
            count = static_cast<U16>((zla::kFirstGuess - sizeof(ZR8_ARRAY_HEADER)) / stride);
        if (count > usable->getCount())
            count = usable->getCount();
        const U8* base = reinterpret_cast<const U8*>(refs) + sizeof(ZR8_ARRAY_HEADER);
        for (U16 i = 0; i < count; ++i) {
            PhysicalDevice* pd = usable->get(i);
            U64 coerced = 0;
            U16 block = 0;
            pd->getCoercedSize(&coerced);
            pd->getBlockSize(&block);
            const U64 units = block == 4096 ? coerced : coerced / 8;
            char size[32];
            std::memset(size, 0, sizeof size);
            ConvertSizetoUnits(units * 4, size, baseUnits);
            const U16 targetId = wire::loadLe16(base + static_cast<size_t>(i) * stride);
            // Target id 0 is a virtual drive like any other: its row shows
            // its number and size, never "-", so that the drive that got it
            // can be found.
            json::Object row;
            row["VDID"] = json::Number(targetId);
            row["VDSize"] = json::String(size);
            row["Drive"] = json::String(driveText(pd));
            row["Status"] = json::String("Success");
            row["ErrType"] = json::String("-");
            row["ErrCd"] = json::String("-");
            row["Msg"] = json::String("-");
            rows.Insert(row);
        }
        // An answer that lists fewer new virtual drives than drives planned
        // leaves those drives without one: each gets a failed row naming it
        // and the command fails, as a single virtual drive whose creation the
        // answer does not show does. Reading the answer's rows alone would
        // answer success with nothing created.
        for (U16 i = count; i < usable->getCount(); ++i) {
            json::Object row;
            row["VDID"] = json::String("-");
            row["VDSize"] = json::String("-");
            row["Drive"] = json::String(driveText(usable->get(i)));
            failureFields(row, CLI_STAT_CONFIG_READ_FAIL, "CLI", cliMessageText(CLI_STAT_CONFIG_READ_FAIL), "Msg");
            rows.Insert(row);
            partial = true;
        }
    }
    if (!rows.Empty())
        objObj[tokenAttr] = rows;
    if (partial)
        return returnStatus(CLI_VD_CREATION_FAIL, "");
    return 0;
}

int AddVDCp::cfgR0each(CpController* ctrl, CmdObject* cmd, ZR8_REF_ARRAY** refs)
{
    Controller* controller = ctrl->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controller);
    if (!cdm || !userPdListListPtr_)
        return -1;
    KeyValueAdapter kv(cmd->getAttributeList());
    std::unique_ptr<UnCfgdVdOnFreshPd> planner(UnCfgdVdOnFreshPd::create(controller));
    if (!planner)
        return returnStatus(CLI_CANNOT_CREATE_CONFIG_CURRENT_RAID_SETTINGS, "");
    vdOnFrshPd = planner.get();
    planner->setRaidLevel(userRl_);
    planner->setPdPerSpan(1);
    planner->setUnmap(kv.count(TOKEN_UNMAP) > 0 ? 1 : 0);
    planner->setWSUnmap(kv.count(TOKEN_WSUNMAP) > 0 ? 1 : 0);

    ADD_VD_EACH_PROPS props;
    props.strpSz = strpSz_;
    props.isStrpSzGiven = kv.count(TOKEN_STRPSZ) > 0 && strpSz_ != 0xFF;
    props.wrPolicy = wPolicy_;
    props.isWrPolicyGiven = kv.count(TOKEN_WT) > 0 || kv.count(TOKEN_WB) > 0 || kv.count(TOKEN_AWB) > 0;
    props.rdPolicy = rPolicy_;
    props.isRdPolicyGiven = kv.count(TOKEN_RA) > 0 || kv.count(TOKEN_RAN) > 0;
    props.pdCache = pdCache_;
    props.isPdCacheGiven = kv.count(TOKEN_PDCACHE) > 0;
    props.cbsizevalue = cbsizevalue_;
    props.cbmodevalue = cbmodevalue_;
    props.isCbGiven = kv.count(TOKEN_CACHEBYPASS) > 0;

    planner->setEncryptionType(kv.count(TOKEN_SECURE) > 0 ? 1 : 0);
    planner->setInitState(initState_);
    planner->setNoAutoBgi(noAutoBgi_);
    planner->setPowerSavingPolicy(DSType_);

    PdListList lists(1);
    for (U16 g = 0; g < userPdListListPtr_->getCount(); ++g) {
        ArrayList<PhysicalDevice*>* group = userPdListListPtr_->get(g);
        PdList* copy = new PdList(4);
        for (U16 i = 0; i < group->getCount(); ++i)
            copy->add(group->get(i));
        lists.add(copy);
    }
    *planner->getPdListList() = &lists;
    if (kv.count(TOKEN_NAME) > 0)
        planner->setR0EachNameList(&vdNames);
    // Support was checked before any drive was erased.
    if (kv.count(TOKEN_REUSEPERSISTENTID) > 0)
        planner->setReusePersistentId(1);

    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    const int s = cfg ? cfg->commitR0EachConfig(*planner, props, refs) : -1;
    *planner->getPdListList() = nullptr;
    for (U16 g = 0; g < lists.getCount(); ++g)
        delete lists.get(g);
    planner.reset();
    vdOnFrshPd = nullptr;
    return returnStatus(s, "");
}
