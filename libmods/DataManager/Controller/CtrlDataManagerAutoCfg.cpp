// CtrlDataManager: auto-configuration (capabilities, the settings section of
// the show, the settable-option check, the set) and the manual drive power
// state with its drive lists.
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

// Query lists of the drive lists.
constexpr U8 kQueryAutoCfgDrives = 25;
constexpr U8 kQueryPowerState = 27;

// Option values: bits 0-30 the behaviour, bit 31 auto-secure.
constexpr U32 kSecure = 0x80000000u;
constexpr U32 kBehaviour = 0x7FFFFFFFu;

// The text of an option: 1 "UGood", 2 and 3 the JBOD word, 4 "R0", 5 "R0WB",
// "Secure" before 2 to 5 when auto-secure is set; "Unknown" for a value
// without a text of its own.
std::string renderOption(U32 option)
{
    const U32 b = option & kBehaviour;
    std::string t;
    switch (b) {
    case 1:
        return "UGood";
    case 2:
    case 3:
        t = gResStr && gResStr->STR_JBOD_OBJ ? gResStr->STR_JBOD_OBJ : "JBOD";
        break;
    case 4:
        t = "R0";
        break;
    case 5:
        t = "R0WB";
        break;
    default:
        return "Unknown";
    }
    return (option & kSecure) ? "Secure" + t : t;
}

// One auto-configuration read: four records and the two support arrays.
struct AutoCfgRead {
    ZR8_AUTOCFG_PROPERTIES cur, pop, mod, def;
    OwnedRecord<ZR8_AUTOCFG_SUPPORT_ARRAY> supported, immediate;

    int load(int ctrlId)
    {
        std::memset(&cur, 0, sizeof cur);
        std::memset(&pop, 0, sizeof pop);
        std::memset(&mod, 0, sizeof mod);
        std::memset(&def, 0, sizeof def);
        ZR8_AUTOCFG_SUPPORT_ARRAY* s = nullptr;
        ZR8_AUTOCFG_SUPPORT_ARRAY* i = nullptr;
        const int status = static_cast<int>(ZorLIBFacade::getInstance()->getAutoConfigurationInfo(
            static_cast<U32>(ctrlId), &cur, &pop, &mod, &s, &i, &def));
        supported.adopt(status == 0 ? s : nullptr);
        immediate.adopt(status == 0 ? i : nullptr);
        if (status != 0) {
            if (s)
                ZorLIBFacade::releaseAnswer(s);
            if (i)
                ZorLIBFacade::releaseAnswer(i);
        }
        return status;
    }
};

// The texts of a support array's entries, primary and secondary apart, each
// list joined by ", "; entries of option 0 are left out.
void supportTexts(const ZR8_AUTOCFG_SUPPORT_ARRAY* arr, std::string& primary, std::string& secondary)
{
    if (!arr || arr->arrayHeader.availableNumberOfElements == 0)
        return;
    ZrArrayView v(arr, zrArrayBufferBytes(arr->arrayHeader.availableNumberOfElements,
                                          arr->arrayHeader.sizeOfEachElementInBytes));
    for (U32 k = 0; k < v.count(); ++k) {
        ZR8_AUTOCFG_SUPPORT e;
        v.read(k, e);
        if (e.autoCfgOption == 0)
            continue;
        std::string& list = e.flags.isSecondaryAutoCfgOption() ? secondary : primary;
        if (!list.empty())
            list += ", ";
        list += renderOption(e.autoCfgOption);
    }
}

// A query list handed to the caller.
int queryDrives(int ctrlId, U8 type, U32 value, ZR8_BITMAP** bitMap)
{
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = type;
    mbox.w[1] = value;
    ZR8_BITMAP* bm = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getQueryList(static_cast<U32>(ctrlId), mbox, &bm));
    if (bitMap)
        *bitMap = bm;
    else if (bm)
        ZorLIBFacade::releaseAnswer(bm);
    return status;
}

// A zeroed bitmap of `bytes` bytes handed to the caller.
ZR8_BITMAP* newBitmap(U32 bytes)
{
    OwnedRecord<ZR8_BITMAP> b;
    b.create(bytes);
    return b.release();
}

} // namespace

int CtrlDataManager::getManualPowerStatePdList(U32 powerStateType, ZR8_BITMAP** bitMap)
{
    return queryDrives(getQuellonCtrlId(), kQueryPowerState, powerStateType, bitMap);
}

int CtrlDataManager::getAutoConfigDriveList(U32 autoCfgType, ZR8_BITMAP** bitMap)
{
    return queryDrives(getQuellonCtrlId(), kQueryAutoCfgDrives, autoCfgType, bitMap);
}

int CtrlDataManager::setPdPowerState(U32 powerStateType, ZR8_BITMAP** requestedDrives, ZR8_BITMAP** tempSuccDrives)
{
    DEBUG_LOG(3, "CtrlDataManager::setPdPowerState Entering powerStateType=%u", powerStateType);
    U32 bytes = 8;
    getDriveBitmapSize(&bytes);
    ZR8_BITMAP* succ = newBitmap(bytes);
    if (tempSuccDrives)
        *tempSuccDrives = succ;
    if (!requestedDrives || !*requestedDrives) {
        if (!tempSuccDrives)
            ZorLIBFacade::releaseAnswer(succ);
        return -1;
    }
    ZR8_BITMAP* out = succ;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->setDrivePowerState(
        static_cast<U32>(getQuellonCtrlId()), powerStateType, *requestedDrives, &out, static_cast<int>(bytes)));
    if (!tempSuccDrives)
        ZorLIBFacade::releaseAnswer(succ);
    DEBUG_LOG(3, "CtrlDataManager::setPdPowerState Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getAutoConfigInfo()
{
    int status = getZrCtrlInfo(false);
    AutoCfgRead a;
    if (status == 0)
        status = a.load(getQuellonCtrlId());
    if (status != 0)
        return status;
    json::Array rows;
    json::Object row;
    auto add = [&](const char* name, const std::string& value) {
        row.Clear();
        formAutoCfgStat(name, value, row);
        rows.Insert(row);
    };
    if (a.pop.primaryAutoCfgOption != 0)
        add("Primary Auto-configure behavior", a.cur.primaryAutoCfgOption == 0 ? "" : renderOption(a.cur.primaryAutoCfgOption));
    if (a.pop.secondaryAutoCfgOption != 0)
        add("Secondary Auto-configure behavior",
            a.cur.secondaryAutoCfgOption == 0 ? "None" : renderOption(a.cur.secondaryAutoCfgOption));
    std::string p, s;
    supportTexts(a.supported.get(), p, s);
    if (!p.empty())
        add("Supported Primary Auto-configure behavior", p);
    if (!s.empty())
        add("Supported Secondary Auto-configure behavior", s);
    if (m_zrStaticCtrlInfo_->adapterOperations.supportAutoCfgExecuteOnce()) {
        std::string ip, is;
        supportTexts(a.immediate.get(), ip, is);
        if (!ip.empty())
            add("Supported Immediate Auto-configure behavior", ip);
        if (!is.empty())
            add("Supported Immediate Secondary Auto-configure behavior", is);
    }
    if (!rows.Empty())
        objObj["Auto-config Information"] = rows;
    return 0;
}

bool CtrlDataManager::isUsrAutoCfgSupp(U32& usrAutoCfgOpt, bool isPrimary, bool isImmediate, bool& notModifiable)
{
    notModifiable = true;
    AutoCfgRead a;
    if (a.load(getQuellonCtrlId()) != 0)
        return false;
    if (!isPrimary && isImmediate) {
        notModifiable = false;
        return true;
    }
    // The modifiable copy marks settable options by bit: bit n for
    // behaviour n, bit 31 for auto-secure. The option number itself ANDed
    // with the mask would pass options whose number shares a bit with a
    // settable one (R0WB, 5, through a mask allowing only 1 and 4) and could
    // never pass option 0 (a secondary behaviour of none).
    const U32 b = usrAutoCfgOpt & kBehaviour;
    U32 want = b < 31 ? (1u << b) : 0;
    if (usrAutoCfgOpt & kSecure)
        want |= kSecure;
    const U32 mask = isPrimary ? a.mod.primaryAutoCfgOption : a.mod.secondaryAutoCfgOption;
    if (want == 0 || (mask & want) != want)
        return false;
    notModifiable = false;
    return true;
}

int CtrlDataManager::setAutoConfigInfo(bool isDefaults, bool isImmediate, bool isSecondary,
                                       ZR8_AUTOCFG_PROPERTIES* cfgParams, ZR8_BITMAP** m_immDrives,
                                       ZR8_BITMAP** tempSuccDrives)
{
    DEBUG_LOG(3, "CtrlDataManager::setAutoConfigInfo Entering defaults=%d immediate=%d secondary=%d",
              isDefaults ? 1 : 0, isImmediate ? 1 : 0, isSecondary ? 1 : 0);
    U32 bytes = 8;
    getDriveBitmapSize(&bytes);
    ZR8_BITMAP* succ = newBitmap(bytes);
    if (tempSuccDrives)
        *tempSuccDrives = succ;
    AutoCfgRead a;
    int status = a.load(getQuellonCtrlId());
    if (status == 0 && !cfgParams)
        status = -1;
    if (status == 0) {
        ZR8_AUTOCFG_PROPERTIES rec = a.cur;
        if (isSecondary)
            rec.secondaryAutoCfgOption = cfgParams->secondaryAutoCfgOption;
        else
            rec.primaryAutoCfgOption = cfgParams->primaryAutoCfgOption;
        ZR8_BITMAP* out = succ;
        status = static_cast<int>(ZorLIBFacade::getInstance()->setAutoConfigurationInfo(
            static_cast<U32>(getQuellonCtrlId()), isDefaults, isImmediate, &rec,
            m_immDrives ? *m_immDrives : nullptr, &out, static_cast<int>(bytes)));
    }
    if (!tempSuccDrives)
        ZorLIBFacade::releaseAnswer(succ);
    DEBUG_LOG(3, "CtrlDataManager::setAutoConfigInfo Exiting retCode:%d", status);
    return status;
}
