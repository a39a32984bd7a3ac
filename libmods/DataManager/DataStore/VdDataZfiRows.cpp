// The virtual-drive data object's show rows: the summary row, the foreign
// row and the legend under both.
#include <cstdio>
#include <cstring>
#include <vector>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/DataManager/RecordView.h"

namespace {

// One abbreviation per code, with the text of the summary row and that of
// the foreign row.
struct CodeText {
    const char* summary;
    const char* foreign;
};

// ZR8_LD_STATE: offline, partially degraded, degraded, optimal.
const CodeText kStateTexts[] = {{"OfLn", "OfLn"}, {"Pdgd", "Pdgd"}, {"Dgrd", "Dgrd"}, {"Optl", "Optl"}};
// ZR8_LD_ACCESS: read-write, read-only, blocked.
const CodeText kAccessTexts[] = {{"RW", "RW"}, {"RO", "RO"}, {"B", "B"}};
// A code outside the tables, in both rows: the foreign row too says so
// rather than show an undefined state as optimal or an undefined access as
// read-write, which would vouch for a foreign drive nobody has examined.
const char kUnknown[] = "Unknown";

template <size_t N>
const char* codeText(const CodeText (&table)[N], U8 code, bool foreign)
{
    if (code >= N)
        return kUnknown;
    return foreign ? table[code].foreign : table[code].summary;
}

const char kLegend[] =
    "Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n"
    "Optl=Optimal|RO=Read Only|RW=Read Write|CurrentCache-Current Cache Status\n"
    "R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|\n"
    "AWB=Always WriteBack|WT=WriteThrough|Access-Access Policy\n";

// The controller's size unit: 1 (units of 1000) unless it reports 1024.
U8 sizeBaseUnits(Controller* controller)
{
    U8 base = 1;
    CtrlDataManager* cdm = controller ? CtrlDataManager::getInstance(controller) : nullptr;
    if (cdm)
        cdm->getSupportedSizeBaseUnits(&base);
    return base;
}

// The capacity text of the info record; "-" without one.
std::string sizeText(const ZR8_LD_INFO* info, U8 base)
{
    if (!info)
        return "-";
    const U64 blockSize = info->userDataBlockSize;
    // Blocks in KiB, exact for any block size.
    const U64 kib = blockSize == 512 ? info->sizeInBlocks / 2 : info->sizeInBlocks * blockSize / 1024;
    char text[32] = "";
    ConvertSizetoUnits(kib, text, base);
    return text;
}

}  // namespace

std::string VdDataZfi::dgVdText(U16 targetId)
{
    U8 dg = 0;
    bool matched = false;
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (cfg && cfg->getDgList()) {
        // 0xFF cannot be told from a match by value alone: look twice with
        // two presets.
        U8 a = 0xFF, b = 0xFE;
        if (getDgIndex(targetId, &a) == 0 && getDgIndex(targetId, &b) == 0 && a == b) {
            dg = a;
            matched = true;
        }
    }
    char text[24];
    if (matched)
        std::snprintf(text, sizeof text, "%d/%d", dg, targetId);
    else
        std::snprintf(text, sizeof text, "-/%d", targetId);
    return text;
}

int VdDataZfi::getVdInfo(json::Object& objVd)
{
    if (!vdIdZfiPtr_) {
        DEBUG_LOG(1, "VdDataZfi::getVdInfo vdIdZfiPtr_ is NULL. Exiting");
        return -1;
    }
    const U16 target = vdIdZfiPtr_->getTargetId();
    const U8 base = sizeBaseUnits(controllerPtr_);
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return 0;
    int status = getZrLdProperties();
    if (status != 0)
        return status;
    DEBUG_LOG(3, "VdDataZf::getVdInfo - Calling getDgIndex");
    objVd["DG/VD"] = json::String(dgVdText(target));
    char level[16] = "";
    objVd["TYPE"] = json::String(getRAIDLvl(level) == 0 ? std::string("RAID") + level : std::string("-"));
    U8 state = 0;
    objVd["State"] = json::String(getState(&state) == 0 ? codeText(kStateTexts, state, false) : "-");
    const ZR8_LD_PARAMETERS* params = zrLdParametersPtr_.get();
    objVd["Access"] = json::String(params ? codeText(kAccessTexts, params->currentAccessPolicy, false) : "-");
    char cache[16] = "-";
    if (params)
        getCachePolicyStr(params->currentCachePolicy, cache);
    objVd["CurrentCache"] = json::String(cache);
    std::strcpy(cache, "-");
    if (zrLdPopulatedPropertiesPtr_ && zrLdPopulatedPropertiesPtr_->cachePolicy != 0 && zrLdPropertiesPtr_)
        getCachePolicyStr(zrLdPropertiesPtr_->cachePolicy, cache);
    objVd["DefaultCache"] = json::String(cache);
    objVd["Size"] = json::String(sizeText(zrLdInfoPtr_.get(), base));
    char* name = nullptr;
    bool populated = false, modifiable = false;
    std::string nameText = "-";
    if (getName(&name, &populated, &modifiable) == 0 && populated && name) {
        char text[17];
        std::memset(text, 0, sizeof text);
        handleUT8CharArray(name, 16, text, 1);
        nameText = text;
    }
    objVd["Name"] = json::String(nameText);
    return 0;
}

int VdDataZfi::getForeignVdInfo(json::Object& objVd)
{
    DEBUG_LOG(3, "ForeignCp::getForeignVdInfo - Entering\n");
    if (!vdIdZfiPtr_) {
        DEBUG_LOG(1, "VdDataZfi::getForeignVdInfo vdIdZfiPtr_ is NULL. Exiting");
        return -1;
    }
    const U8 base = sizeBaseUnits(controllerPtr_);
    const U16 target = vdIdZfiPtr_->getTargetId();
    objVd["DG/VD"] = json::String(dgVdText(target));
    char level[16] = "";
    objVd["TYPE"] = json::String(getRAIDLvl(level) == 0 ? std::string("RAID") + level : std::string(kUnknown));
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return -1;
    U8 state = 0;
    objVd["State"] = json::String(getState(&state) == 0 ? codeText(kStateTexts, state, true) : "-");
    const ZR8_LD_PARAMETERS* params = zrLdParametersPtr_.get();
    objVd["Access"] = json::String(params ? codeText(kAccessTexts, params->currentAccessPolicy, true) : "-");
    char cache[16] = "-";
    U8 ccp = 0;
    if (getCurrentCachePolicy(&ccp) == 0)
        getCachePolicyStr(ccp, cache);
    objVd["CurrentCache"] = json::String(cache);
    objVd["Size"] = json::String(sizeText(zrLdInfoPtr_.get(), base));
    return 0;
}

std::string VdDataZfi::getLegends(int)
{
    return kLegend;
}

int VdDataZfi::getVDLunInfo(json::Array& arrLun)
{
    DEBUG_LOG(3, "VdDataZfi::getVDLunInfo Entering");
    int status = getZrLdInfo();
    if (status != 0)
        return status;
    if (!pdAUArrayMapPtr_)
        return -1;
    if (!vdIdZfiPtr_) {
        DEBUG_LOG(1, "VdDataZfi::getVDLunInfo vdIdZfiPtr_ is NULL. Exiting");
        return -1;
    }
    const U16 target = vdIdZfiPtr_->getTargetId();
    const ZR8_ARRAY_HEADER& h = pdAUArrayMapPtr_->arrayHeader;
    std::vector<ZR8_PD_AU_REF> units;
    const U8* base = reinterpret_cast<const U8*>(pdAUArrayMapPtr_.get()) + sizeof(ZR8_ARRAY_HEADER);
    if (h.sizeOfEachElementInBytes >= sizeof(ZR8_PD_AU_REF)) {
        const U32 walkable = recordAvailableCount(pdAUArrayMapPtr_.get());
        for (U32 i = 0; i < walkable; ++i) {
            ZR8_PD_AU_REF ref;
            std::memcpy(&ref, base + static_cast<size_t>(i) * h.sizeOfEachElementInBytes, sizeof ref);
            units.push_back(ref);
        }
    }
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    PdList drives(32);
    status = cfg ? cfg->getPdListInLd(&drives, target) : -1;
    if (status != 0)
        return status;
    DEBUG_LOG(1, "VdDataZfi::getVDLunInfo pdInLdCount:%d", drives.getCount());
    bool multi = false;
    for (U16 i = 0; i < drives.getCount() && !multi; ++i) {
        PhysicalDevice* pd = drives.get(i);
        bool m = false;
        if (pd) {
            status = pd->isDriveMultiLUN(&m);
            multi = status == 0 && m;
        }
    }
    DEBUG_LOG(1, "VdDataZfi::getVDLunInfo vdHasMultiLunDrives:%d", multi ? 1 : 0);
    bool added = false;
    if (multi) {
        for (const ZR8_PD_AU_REF& unit : units) {
            for (U16 i = 0; i < drives.getCount(); ++i) {
                PhysicalDevice* pd = drives.get(i);
                if (!pd)
                    continue;
                json::Object row;
                U16 id = 0;
                status = pd->getDeviceId(&id);
                if (status == ZR8_DCMD_STAT_DEVICE_NOT_FOUND)
                    status = 0;
                if (status != 0 || id != unit.ref.zrDevRef.persistentId)
                    continue;
                U16 state = 0;
                status = pd->getFwState(&state);
                if (status != 0)
                    continue;
                status = pd->getSpecificLunInfo(unit, state, row);
                if (status == 0 && !row.Empty()) {
                    arrLun.Insert(row);
                    added = true;
                }
            }
        }
    }
    // Rows once added stand, whatever the last query answered.
    if (added)
        status = 0;
    DEBUG_LOG(3, "VdDataZfi::getVDLunInfo Exiting retCode:%d", status);
    return status;
}
