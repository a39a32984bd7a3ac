// The auto-configuration command.
#include "cli/CpMgmt/CmdPro/Configuration/AutoCfgCp.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr U32 kUGood = 1, kHostPd = 2, kAdvHostPd = 3, kR0 = 4, kR0WB = 5;
constexpr U32 kSecure = 0x80000000u;
constexpr U16 kNoEnclosure = 65535;
// The longest texts of one run.
constexpr size_t kOptionTextMax = 95;
constexpr size_t kDriveListMax = 2047;

const char* word(const char* Resource::*member, const char* fallback)
{
    Resource* res = Resource::getInstance();
    return (res && res->*member) ? res->*member : fallback;
}

// The option words in the order they are tested; JBOD's code depends on
// the controller's host-drive limits.
struct OptionRow {
    U16 token;
    U32 code;  // 0: the JBOD code
    bool secure;
    const char* text;  // null: the JBOD word, with "Secure" before it when secure
};
const OptionRow kOptions[] = {
    {TOKEN_UGOOD, kUGood, false, "UGood"},  {TOKEN_JBOD, 0, false, nullptr},
    {TOKEN_SEC_JBOD, 0, true, nullptr},     {TOKEN_RAID, kR0, false, "R0"},
    {TOKEN_SEC_RAID, kR0, true, "SecureR0"}, {TOKEN_WBR, kR0WB, false, "R0WB"},
    {TOKEN_SEC_WBR, kR0WB, true, "SecureR0WB"},
};

// Appends an entry, ", " between entries, when both fit in `max`.
void appendEntry(std::string& list, const std::string& entry, size_t max)
{
    const std::string add = list.empty() ? entry : ", " + entry;
    if (list.size() + add.size() <= max)
        list += add;
}

bool bitSet(const ZR8_BITMAP* bm, U32 id)
{
    return bm && id < bm->numberOfValidBits && ((bm->w[id / 32] >> (id % 32)) & 1u);
}

// A zeroed drive bitmap the caller frees with ZorLIBFacade::releaseAnswer.
ZR8_BITMAP* newBitmap(U32 bytes)
{
    OwnedRecord<ZR8_BITMAP> b;
    b.create(bytes < sizeof(ZR8_BITMAP) ? sizeof(ZR8_BITMAP) : bytes);
    return b.release();
}

struct BitmapFree {
    void operator()(ZR8_BITMAP* p) const { ZorLIBFacade::releaseAnswer(p); }
};
typedef std::unique_ptr<ZR8_BITMAP, BitmapFree> Bitmap;

} // namespace

AutoCfgCp* AutoCfgCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<AutoCfgCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* AutoCfgCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_CTRL_AUTOCFG);
}

void registerAutoCfgCp()
{
    CpRegistration<AutoCfgCp> registration;
}

void AutoCfgCp::formStat(std::string key, std::string msg, json::Object& objStat)
{
    objStat["Operation"] = json::String(key);
    objStat["Result"] = json::String(msg);
}

void AutoCfgCp::formImmStat(std::string key, std::string msg, json::Object& objStat)
{
    objStat["Operation"] = json::String(key);
    objStat["Value"] = json::String(msg);
}

std::string AutoCfgCp::getLegends()
{
    return "UGood-Unconfigured Good|R0-Single Drive Raid0|SecureR0-Secure Single Drive Raid0\n"
           "R0WB-Single Drive Raid0 WriteBack|SecureR0WB-Secure Single Drive Raid0 WriteBack";
}

int AutoCfgCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "AutoCfgCp::process Entering");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    if (!ctrlDm || !command)
        return -1;
    int status = 0;
    json::Array errors;
    if (command->getTokenId() == TOKEN_SHOW) {
        status = ctrlDm->getAutoConfigInfo();
        if (status == 0) {
            objObj["Legacy Message"] = json::String(getLegends());
        } else {
            errors.Insert(failureRow(status, "Auto-configure Behavior Info"));
        }
    } else {
        status = setAutoConfigInfo(controller, command);
    }
    if (!errors.Empty())
        arrStat = errors;
    DEBUG_LOG(3, "AutoCfgCp::process Exiting %d", status);
    return handleOutput(status, "");
}

int AutoCfgCp::setAutoConfigInfo(CpController* controller, ParsedObject* command)
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    if (!cmd || !cmd->getAttributeList() || !ctrlDm)
        return handleOutput(-1, "");
    KeyValueAdapter kv(cmd->getAttributeList());
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    if (!ddm)
        return handleOutput(-1, cliMessageText(CLI_STAT_PD_DM_FAIL));
    const int readStatus = ConfigDataManager::updateConfig(ctrl);
    if (readStatus != 0) {
        return configReadFailed(readStatus, "Auto-Configure", -1);
    }

    U16 maxPdAllowed = 0, maxAdvHost = 0, maxHost = 0;
    ctrlDm->getMaxPersistentId(&maxPdAllowed);
    ctrlDm->getMaxAdvHostPDs(&maxAdvHost);
    ctrlDm->getMaxHostPDs(&maxHost);
    bool immediateSupported = false;
    ctrlDm->isAutoCfgExecuteOnceSupported(&immediateSupported);
    // Whole words of bits for the limit, after the 4-byte count; the
    // allocation also covers the size the controller data manager sends.
    const U32 words = (static_cast<U32>(maxPdAllowed) + 31u) / 32u;
    U32 pdmapSize = (words + 1u) * 4u;
    U32 sendBytes = 0;
    if (ctrlDm->getDriveBitmapSize(&sendBytes) == 0 && sendBytes > pdmapSize)
        pdmapSize = sendBytes;
    const U32 idLimit = words * 32u;

    const bool defaults = kv.count(TOKEN_FACTORY) > 0;
    const bool immediate = kv.count(TOKEN_IMMEDIATE) > 0;
    const bool primary = kv.count(TOKEN_PRIMARY) > 0;
    const bool secondary = kv.count(TOKEN_SECONDARY) > 0;
    std::string optionText = defaults ? "Factory Defaults" : "";
    if (immediate && !immediateSupported)
        return handleOutput(-1, cliMessageText(CLI_SET_AUTO_CONFIG_IMMEDIATE_UNSUPPORTED));

    U32 code = 0;
    for (const OptionRow& o : kOptions) {
        if (kv.count(o.token) == 0)
            continue;
        code = o.code != 0 ? o.code : (maxAdvHost != 0 ? kAdvHostPd : maxHost != 0 ? kHostPd : kAdvHostPd);
        if (o.secure)
            code |= kSecure;
        const std::string jbod = word(&Resource::STR_JBOD_OBJ, "JBOD");
        optionText = o.text ? o.text : (o.secure ? "Secure" + jbod : jbod);
        if (optionText.size() > kOptionTextMax)
            optionText.resize(kOptionTextMax);
        break;
    }
    ZR8_AUTOCFG_PROPERTIES props;
    std::memset(&props, 0, sizeof props);
    if (primary || immediate)
        props.primaryAutoCfgOption = code;
    else if (secondary)
        props.secondaryAutoCfgOption = code;
    if (!defaults) {
        bool notModifiable = false;
        if (!ctrlDm->isUsrAutoCfgSupp(code, primary, immediate, notModifiable))
            return handleOutput(-1, cliMessageText(CLI_SET_AUTO_CONFIG_UNSUPPORTED));
    }
    Bitmap drives(newBitmap(pdmapSize));

    std::vector<PhysicalDevice*> list;
    json::Array errors;
    const KeyValue* firstPd = kv.get(TOKEN_OBJ_PD, 0);
    const bool allDrives = firstPd && static_cast<int>(*firstPd) == TOKEN_OBJ_ALL;
    unsigned driveCount = 0;
    if (immediate) {
        KeyValue* countKv = kv.get(TOKEN_DG, 0);
        if (countKv && !allDrives) {
            driveCount = static_cast<unsigned>(*countKv);
            for (unsigned i = 0; i < driveCount; ++i) {
                KeyValue* slotKv = kv.get(TOKEN_OBJ_PD, i);
                KeyValue* enclKv = kv.get(TOKEN_OBJ_ENCLOSURE, i);
                const U16 slot = slotKv ? static_cast<U16>(*slotKv) : 0;
                const U16 encl = enclKv ? static_cast<U16>(*enclKv) : kNoEnclosure;
                PhysicalDevice* pd = cdm->getPd(EnclSlotId(encl, slot));
                if (pd) {
                    list.push_back(pd);
                    continue;
                }
                char text[96];
                if (encl == kNoEnclosure)
                    std::snprintf(text, sizeof text, "/%s/s%d", getCtrlIDorSasAddr(), slot);
                else
                    std::snprintf(text, sizeof text, "/%s/e%d/s%d", getCtrlIDorSasAddr(), encl, slot);
                json::Object row;
                formOpStat(-1, "Operation", cliMessageText(CLI_FAIL_ACCESS_PD), row, "CLI", text, CLI_NO_PID);
                errors.Insert(row);
            }
        }
        bool fromFirmware = false;
        if (allDrives) {
            ZR8_BITMAP* fw = nullptr;
            if (ctrlDm->getAutoConfigDriveList(code, &fw) == 0 && fw) {
                drives.reset(fw);
                fromFirmware = true;
            } else {
                ZorLIBFacade::releaseAnswer(fw);
                PdList* uncfg = nullptr;
                if (ddm->getUncfgPdList(&uncfg) != 0 || !uncfg)
                    return handleOutput(-1, cliMessageText(CLI_CANNOT_FIND_CONFIGURABLE_PDS));
                for (U16 i = 0; i < uncfg->getCount(); ++i)
                    list.push_back(uncfg->get(i));
                driveCount = uncfg->getCount();
                delete uncfg;
            }
        }
        if (!fromFirmware) {
            drives.reset(newBitmap(pdmapSize));
            drives->numberOfValidBits = maxPdAllowed;
            for (PhysicalDevice* pd : list) {
                U16 id = 0xFFFF;
                if (!pd)
                    return handleOutput(-1, cliMessageText(CLI_FAIL_ACCESS_PD));
                if (pd->getDeviceId(&id) == 0 && id < idLimit)
                    drives->w[id / 32] |= 1u << (id % 32);
            }
        }
        if (drives->numberOfValidBits == 0 && driveCount == 0)
            return handleOutput(-1, cliMessageText(CLI_CANNOT_FIND_CONFIGURABLE_PDS));
    }

    ZR8_BITMAP* configuredRaw = nullptr;
    ZR8_BITMAP* drivesRaw = drives.get();
    int status = ctrlDm->setAutoConfigInfo(defaults, immediate, secondary, &props, &drivesRaw, &configuredRaw);
    Bitmap configured(configuredRaw);
    json::Array results;
    json::Object row;
    if (status != 0) {
        addFailureRow(status, "Operation");
    } else if (defaults) {
        formStat(optionText, "Success", row);
        results.Insert(row);
    } else if (immediate) {
        formImmStat("Auto-configure behavior", "Immediate-" + optionText, row);
        results.Insert(row);
    } else {
        formStat(std::string(primary ? "Primary" : "Secondary") + "-" + optionText, "Success", row);
        results.Insert(row);
    }

    std::string description;
    if (immediate) {
        const std::string pdWord = word(&Resource::STR_PD_OBJ, "PD");
        std::string done;
        unsigned doneCount = 0;
        const U32 validBits = configured ? configured->numberOfValidBits : 0;
        for (U32 d = 0; d < validBits && d < 65535; ++d) {
            if (!bitSet(configured.get(), d))
                continue;
            PhysicalDevice* pd = cdm->searchPd(static_cast<U16>(d), kNoEnclosure);
            if (!pd)
                continue;
            ++doneCount;
            U16 encl = kNoEnclosure, slot = kNoEnclosure;
            pd->getEnclDeviceId(&encl);
            pd->getSlotNumber(&slot);
            if (encl != kNoEnclosure && slot != kNoEnclosure)
                appendEntry(done, std::to_string(encl) + ":" + std::to_string(slot), kDriveListMax);
        }
        row.Clear();
        formImmStat("Configured " + pdWord + "s", done.empty() ? "-" : done, row);
        results.Insert(row);
        if (driveCount != doneCount && !allDrives) {
            status = -1;
            description = CtMessage(MSGID_AUTOCFG_PARTLY_FAILED).getMessageString();
            std::string failedList;
            for (PhysicalDevice* pd : list) {
                U16 id = 0xFFFF, encl = kNoEnclosure, slot = kNoEnclosure;
                pd->getDeviceId(&id);
                if (bitSet(configured.get(), id))
                    continue;
                pd->getEnclDeviceId(&encl);
                pd->getSlotNumber(&slot);
                if (encl != kNoEnclosure && slot != kNoEnclosure)
                    appendEntry(failedList, std::to_string(encl) + ":" + std::to_string(slot), kDriveListMax);
            }
            row.Clear();
            formImmStat("Failed " + pdWord + "s", failedList.empty() ? "-" : failedList, row);
            results.Insert(row);
        }
    }
    if (!results.Empty())
        objObj["Set Auto-configure behavior"] = results;
    if (!errors.Empty()) {
        objObj["Detailed Status"] = errors;
        status = -1;
    }
    return handleOutput(status, description);
}
