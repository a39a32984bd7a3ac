// The virtual-drive detail view: summary row, legend, drive table with its
// legend, and the properties object.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// A text by code; `fallback` for a code outside the table (null: none).
struct CodeName {
    int code;
    const char* text;
};

template <size_t N>
const char* nameOf(const CodeName (&table)[N], int code, const char* fallback)
{
    for (const CodeName& row : table)
        if (row.code == code)
            return row.text;
    return fallback;
}

const CodeName kAccessStatus[] = {{0, "VD has desired access"},
                                  {1, "VD access has been reduced due to preserved cache"},
                                  {4, "VD access has been reduced due to VD state Offline"},
                                  {8, "VD access has been reduced due to controller in safe mode"}};
const CodeName kPowerSave[] = {{1, "None"}, {2, "Default"}, {4, "T10"}};
const CodeName kInitState[] = {{0, "No Init"}, {1, "Quick Init"}, {2, "Full Init"}};
const CodeName kSecured[] = {{0, "No"}, {1, "Yes"}};
const CodeName kSglType[] = {{0, "None"}, {1, "PRP"}, {2, "SGL"}, {3, "None"}};
const CodeName kOperations[] = {{1, "Consistency Check"}, {2, "Background Initialization"}, {3, "Initialization"},
                                {4, "Online Capacity Expansion"}, {5, "Erase"}};
const CodeName kEraseTypes[] = {{0, "Simple"},
                                {1, "Normal"},
                                {2, "Thorough"},
                                {32, "Cryptographic"},
                                {33, "Sanitize Overwrite"},
                                {34, "Sanitize Block"},
                                {35, "Sanitize Freeze Lock"},
                                {36, "Sanitize Antifreeze Lock"}};
const CodeName kBypassMode[] = {{0, "Cachebypass Not Performed For Any IOs"},
                                {1, "Cachebypass Based on Cachebypass size"},
                                {2, "Cachebypass All Write IOs"}};
const CodeName kBypassSize[] = {{0, "Cachebypass-64k"},  {1, "Cachebypass-128k"}, {2, "Cachebypass-256k"},
                                {3, "Cachebypass-512k"}, {4, "Cachebypass-1024k"}};
constexpr U8 kBypassBySize = 1;
constexpr size_t kEraseTextMax = 199;

const char* yesNo(bool v) { return v ? "Yes" : "No"; }

// The background-operation text of a progress record.
std::string operationText(const ZR8_LD_PROGRESS& prog)
{
    if (prog.operation == 0)
        return "None";
    const char* name = nameOf(kOperations, prog.operation, nullptr);
    if (!name)
        return "Unknown";
    const ZR8_PROGRESS::zrProgress_t& p = prog.progress.zrProgress;
    const bool figure = p.info.status() == 1 || p.info.status() == 3;
    const int done = static_cast<int>(p.progress) * 100 / 65535;
    char text[96];
    if (p.info.suspended() && figure)
        std::snprintf(text, sizeof text, "%s (Suspended) (%d%%)", name, done);
    else if (p.info.suspended())
        std::snprintf(text, sizeof text, "%s (Suspended)", name);
    else if (figure)
        std::snprintf(text, sizeof text, "%s (%d%%)", name, done);
    else
        std::snprintf(text, sizeof text, "%s (Active)", name);
    return text;
}

}  // namespace

void VdDataZfi::addDetailProperties(json::Object& props, bool osDriveName)
{
    // Copies: the creation time and the serial number read the VD
    // information again, which replaces the records.
    const ZR8_LD_PARAMETERS prm = *zrLdParametersPtr_.get();
    ZR8_LD_PROPERTIES curCopy, popCopy;
    const ZR8_LD_PROPERTIES* cur = nullptr;
    const ZR8_LD_PROPERTIES* pop = nullptr;
    if (zrLdPropertiesPtr_) {
        curCopy = *zrLdPropertiesPtr_.get();
        cur = &curCopy;
    }
    if (zrLdPopulatedPropertiesPtr_) {
        popCopy = *zrLdPopulatedPropertiesPtr_.get();
        pop = &popCopy;
    }
    CtrlDataManager* cdm = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr;
    const U16 target = vdIdZfiPtr_->getTargetId();
    U8 v = 0;
    bool isPop = false, isMod = false;

    U8 strip = 0;
    if (getStripeSize(&strip) == 0) {
        char text[32] = "-";
        if (strip >= 7 && strip < 64)
            ConvertSizetoUnits(1ull << (strip - 1), text, 0);
        props["Strip Size"] = json::String(text);
    }
    if (zrLdInfoPtr_) {
        props["Block Size"] = json::RealNumber(zrLdInfoPtr_->userDataBlockSize, json::NoDecimal);
        props["Number of Blocks"] = json::RealNumber(zrLdInfoPtr_->sizeInBlocks, json::NoDecimal);
    }
    if (cdm && cdm->isEmulatedDrivesSupported()) {
        U16 emulated = 0;
        isVdEmulated(&emulated);
        props["VD has Emulated PD"] = json::String(yesNo(emulated != 0));
    }
    U8 depth = 0, drives = 0;
    const bool haveDepth = getSpanDepth(&depth) == 0;
    if (haveDepth)
        props["Span Depth"] = json::Number(depth);
    if (getNumDrivesPerSpan(&drives) == 0 && haveDepth)
        props["Number of Drives"] = json::Number(static_cast<int64_t>(drives) * depth);
    if (getDiskCachePolicy(&v, &isPop, &isMod) == 0 && isPop)
        props["Drive Write Cache Policy"] = json::String(v == 0 ? "Default" : v == 1 ? "Enabled" : "Disabled");
    if (cur && pop && pop->psPolicy != 0) {
        const char* t = nameOf(kPowerSave, cur->psPolicy, nullptr);
        if (t)
            props["Default Power Save Policy"] = json::String(t);
    }
    if (const char* t = nameOf(kPowerSave, prm.currentPSPolicy, nullptr))
        props["Current Power Save Policy"] = json::String(t);
    props["Access Policy Status"] = json::String(nameOf(kAccessStatus, prm.accessPolicyStatus, "Unknown"));
    if (cur && pop && pop->noBGI != 0)
        props["Auto BGI"] = json::String(cur->noBGI ? "Off" : "On");
    U8 enc = 0;
    if (getEncryptionType(&enc) == 0)
        props["Secured"] = json::String(nameOf(kSecured, enc, ""));
    if (const char* t = nameOf(kInitState, static_cast<int>(prm.status.initState()), nullptr))
        props["Init State"] = json::String(t);
    props["Consistent"] = json::String(yesNo(prm.status.isConsistent()));
    props["Morphing"] = json::String(yesNo(prm.status.isMorphing()));
    props["Cache Preserved"] = json::String(yesNo(prm.status.isCachePreserved()));
    props["Bad Block Exists"] = json::String(yesNo(prm.status.badBlocksExist()));
    props["VD Ready for OS Requests"] = json::String(yesNo(!prm.status.notReady()));
    props["Reached LD BBM failure threshold"] = json::String(yesNo(prm.status.ldbbmThresholdExceed()));

    DEBUG_LOG(4, "VdDataZf::getVdDetldInfo - Getting LD progress");
    ZR8_LD_PROGRESS* prog = nullptr;
    int status = getProgress(&prog);
    DEBUG_LOG(4, "VdDataZf::getVdDetldInfo - Getting LD progress - retCode:%d", status);
    if (status == 0 && prog)
        props["Background Operations"] = json::String(operationText(*prog));

    U32 ctrl = 0;
    const bool haveCtrl = ctrlId(&ctrl);
    bool eraseSupported = false;
    if (haveCtrl && cdm && cdm->isVDEraseSupported(&eraseSupported) == 0 && eraseSupported) {
        DEBUG_LOG(3, "VdDataZfi::getVdDetldInfo - Calling getDriveSecureEraseInfo");
        ZR8_SECURE_ERASE_INFO_ARRAY* list = nullptr;
        status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getVDSecureEraseInfo(ctrl, target, &list));
        DEBUG_LOG(3, "VdDataZfi::getVdDetldInfo - getDriveSecureEraseInfo retCode:%d", status);
        OwnedRecord<ZR8_SECURE_ERASE_INFO_ARRAY> owned;
        owned.adopt(list);
        if (status == 0 && list) {
            const ZrArrayView view = recordView(list);
            DEBUG_LOG(3, "VdDataZfi::getVdDetldInfo - eraseTypeCount:%u", view.count());
            std::string text;
            for (U32 i = 0; i < view.count(); ++i) {
                ZR8_SECURE_ERASE_INFO element;
                view.read(i, element);
                const U8 type = element.eraseType;
                const char* name = nameOf(kEraseTypes, type, nullptr);
                if (!name)
                    continue;
                const size_t add = std::strlen(name) + (text.empty() ? 0 : 2);
                if (text.size() + add > kEraseTextMax)
                    continue;
                if (!text.empty())
                    text += ", ";
                text += name;
            }
            if (!text.empty())
                props["Supported Erase Types"] = json::String(text);
        }
    }

    // The host-exposed list is the volume manager's, read once per run.
    VolumeDataManager* vdm = haveCtrl && controllerPtr_ ? VolumeDataManager::getInstance(controllerPtr_) : nullptr;
    if (vdm) {
        bool exposed = false;
        status = vdm->isLDExposedToHost(target, exposed);
        if (status == 0)
            props["Exposed to OS"] = json::String(yesNo(exposed));
    }

    char created[64] = "";
    status = getVdCreatedDateTime(created);
    DEBUG_LOG(4, "VdDataZfi::getVdDetldInfo retCode:%d", status);
    if (status == 0)
        props["Creation Time(LocalTime yyyy/mm/dd hh:mm:sec)"] = json::String(created);

    bool cb = false;
    if (cdm)
        cdm->isCbsupported(&cb);
    if (cb) {
        U8 mode = 0;
        if (getCachebypassMode(&mode, &isPop, &isMod) == 0 && isPop) {
            props["Default Cachebypass Mode"] = json::String(nameOf(kBypassMode, mode, "Unknown"));
            U8 size = 0;
            if (mode == kBypassBySize && getCachebypassSize(&size, &isPop, &isMod) == 0 && isPop)
                props["Default Cachebypass size"] = json::String(nameOf(kBypassSize, size, "Unknown"));
        }
        const U32 curMode = prm.characteristics.cacheBypassMode();
        props["Current Cachebypass Mode"] = json::String(nameOf(kBypassMode, static_cast<int>(curMode), "Unknown"));
        if (curMode == kBypassBySize)
            props["Current Cachebypass size"] = json::String(
                nameOf(kBypassSize, static_cast<int>(prm.characteristics.cacheBypassIOSize()), "Unknown"));
    }

    if (zrLdVpdInfoPtr_) {
        U8 naa[16];
        std::memset(naa, 0, sizeof naa);
        const U32 have = recordGenericDataBytes(zrLdVpdInfoPtr_.get());
        for (U32 i = 0; i < 16 && 8 + i < have; ++i)
            naa[i] = reinterpret_cast<const U8*>(zrLdVpdInfoPtr_.get())[offsetof(ZR8_GENERIC_DATA, data) + 8 + i];
        char hex[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", naa[i]);
        props["SCSI NAA Id"] = json::String(hex);
    }

    if (osDriveName) {
        VolumeDataManager* vol = VolumeDataManager::getInstance(controllerPtr_);
        char name[100] = "N/A";
        U32 ns = 0;
        if (vol && vol->getVDOSDriveName(target, name, &ns) == 0 && name[0] != '\0')
            props["OS Drive Name"] = json::String(name);
    }

    U8 unmap = 0;
    if (cdm)
        cdm->isUnmapVDSupported(&unmap);
    if (unmap) {
        if (cur && pop && pop->unmapEnabled())
            props["Default Unmap Policy"] = json::String(yesNo(cur->unmapEnabled()));
        props["Current Unmap Status"] = json::String(yesNo(prm.characteristics.unmapEnabled()));
    }
    U8 wsUnmap = 0;
    if (cdm)
        cdm->isWSUnmapVDSupported(&wsUnmap);
    if (wsUnmap) {
        if (cur && pop && pop->wsUnmapEnabled())
            props["Default WriteSame Unmap Policy"] = json::String(yesNo(cur->wsUnmapEnabled()));
        props["Current WriteSame Unmap Status"] = json::String(yesNo(prm.characteristics.wsUnmapEnabled()));
    }
    props["LU/NS Count used per PD"] = json::Number(prm.numAUs);
    props["Data Format for I/O"] = json::String(nameOf(kSglType, static_cast<int>(prm.characteristics.pdSGLType()), "None"));
    char serial[1024];
    std::memset(serial, 0, sizeof serial);
    if (getVDSerialNo(serial) == 0 && serial[0])
        props["Serial Number"] = json::String(serial);
    bool multi = false;
    if (cdm && cdm->isMultiFunctionSupported(&multi) == 0 && multi && prm.ctrlFuncId != 0xFF)
        props["Mapped Function ID"] = json::Number(prm.ctrlFuncId);
}

int VdDataZfi::getVdDetldInfo(json::Object& objVd, char* ctrlID, bool osDriveName)
{
    DEBUG_LOG(3, "VdDataZfi::getVdDetldInfo Entering osDriveName=%d\n", osDriveName ? 1 : 0);
    int status = getZrLdProperties();
    if (status != 0)
        return status;
    json::Object row;
    status = getVdInfo(row);
    if (status != 0)
        return status;
    if (!vdIdZfiPtr_) {
        DEBUG_LOG(1, "VdDataZfi::getVdDetldInfo vdIdZfiPtr_ is NULL. Exiting");
        return -1;
    }
    const U16 target = vdIdZfiPtr_->getTargetId();
    const bool text = json::WriterFactory::getWriterType() != json::WriterFactory::JSONWriter;
    char title[128];
    if (text) {
        json::Array rows;
        rows.Insert(row);
        std::snprintf(title, sizeof title, "/%s/v%d", ctrlID ? ctrlID : "", target);
        objVd[title] = rows;
    } else {
        objVd["VD Info"] = row;
    }
    objVd["Legacy Message"] = json::String(getLegends(0));
    status = getZrLdInfo();
    if (status != 0)
        return status;
    if (!zrLdParametersPtr_)
        return -1;

    PdList drives(32);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (cfg)
        cfg->getPdListInLd(&drives, target);
    json::Array pdRows;
    PhysicalDevice* last = nullptr;
    for (U16 i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(i);
        if (!pd)
            continue;
        bool missing = false;
        status = pd->isPdMissing(&missing);
        if (status != 0)
            return status;
        if (missing)
            continue;
        json::Object pdRow;
        status = pd->PdInfo(pdRow);
        if (status != 0)
            return status;
        last = pd;
        if (!pdRow.Empty())
            pdRows.Insert(pdRow);
    }
    if (text) {
        std::snprintf(title, sizeof title, "PDs for VD %d", target);
        objVd[title] = pdRows;
    } else {
        objVd["PDs"] = pdRows;
    }
    if (last)
        objVd["Legacy Message"] = json::String(last->getLegends());

    json::Array units;
    if (getVDLunInfo(units) == 0 && !units.Empty()) {
        if (text) {
            std::snprintf(title, sizeof title, "LU/NS Details for %s %d", gResStr ? gResStr->STR_VD_OBJ : "VD", target);
            objVd[title] = units;
        } else {
            objVd["LU/NS Details for VD"] = units;
        }
    }

    json::Object props;
    addDetailProperties(props, osDriveName);
    if (text) {
        std::snprintf(title, sizeof title, "VD%d Properties", target);
        objVd[title] = props;
    } else {
        objVd["VD Properties"] = props;
    }
    return 0;
}
