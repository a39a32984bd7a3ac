// CtrlDataManager "Status" section of "/cx show all": the rating with its
// reasons, the drive and virtual-drive counts, memory errors, boot and
// security flags, key providers, cache-offload encryption, NVMe
// reconfiguration, personality and function-profile flags. The rows are
// tables walked in output order; the rating, the key providers, the
// reconfiguration list and the personality are named overrides between
// them.
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowRows.h"
#include "libmods/DataManager/ControllerShow/CtrlStatusRules.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr ShowRecord D = ShowRecord::DynamicInfo;
constexpr ShowRecord S = ShowRecord::StaticInfo;
constexpr ShowField kNoField = {0, 0, 0, 0};

// adapterStatus (dynamic, the word at 172) bit n.
constexpr ShowField status(U8 bit)
{
    return ShowField{172, 4, bit, 1};
}
constexpr ShowField u16(U16 offset)
{
    return ShowField{offset, 2, 0, 0};
}

constexpr ShowRow count(const char* key, ShowWord w, U16 offset, ShowGate g = ShowGate::Always)
{
    return ShowRow{key, w, D, u16(offset), ShowKind::Number, g, D, kNoField, nullptr, 0, nullptr};
}
constexpr ShowRow flag(const char* key, U8 bit)
{
    return ShowRow{key, ShowWord::None, D, status(bit), ShowKind::YesNo, ShowGate::Always, D, kNoField, nullptr, 0,
                   nullptr};
}

const ShowEnumText kSecurityTypes[] = {{0, "None"}, {1, "LKM"}, {2, "LKM(Passphrase enabled)"}, {3, "EKM"}};
const ShowEnumText kOffloadTypes[] = {{1, "None"}, {2, "AES XTS 256"}};

// Rows 3 to 20 (the key providers follow).
const ShowRow kCountsAndFlags[] = {
    count("%s Count", ShowWord::Vd, 22),
    count("%s Degraded Count", ShowWord::Vd, 24),
    count("%s Offline Count", ShowWord::Vd, 26),
    count("PD Count", ShowWord::None, 28),
    count("PD Drive Count", ShowWord::None, 30),
    count("Critical Predictive Failure PD Drive Count", ShowWord::None, 32, ShowGate::Populated),
    count("Failed PD Drive Count", ShowWord::None, 34),
    count("Memory Correctable Errors", ShowWord::None, 38),
    count("Memory Uncorrectable Errors", ShowWord::None, 40),
    count("ECC Bucket Count", ShowWord::None, 42),
    flag("Preserved Cache Present", 3),
    flag("System Reboot Required", 8),
    flag("System Shutdown Required", 9),
    flag("Controller Reset Required", 13),
    flag("Security Key Assigned", 0),
    {"Security Type", ShowWord::None, D, {18, 1, 0, 0}, ShowKind::Enum, ShowGate::Always, D, kNoField,
     kSecurityTypes, 4, "Unknown"},
    flag("Failed to get Security key on bootup", 1),
    flag("Bios was not detected during boot", 2),
};
static_assert(sizeof kCountsAndFlags / sizeof kCountsAndFlags[0] == 18, "rows 3 to 20");

// Rows 23 to 28 (the reconfiguration list follows).
const ShowRow kBootAndOffload[] = {
    flag("Controller must be rebooted to complete security operation", 4),
    flag("Controller has booted into safe mode", 5),
    flag("Personality Change Pending", 11),
    flag("Security Key Rekey Pending", 12),
    {"Escrow Key Count", ShowWord::None, D, {208, 1, 0, 0}, ShowKind::Number, ShowGate::Populated, D, kNoField,
     nullptr, 0, nullptr},
    // Shown when supportCacheOffloadEncryption (static 128:7) is set.
    {"CacheOffload Encrypt Types", ShowWord::None, S, {296, 1, 0, 0}, ShowKind::Enum, ShowGate::CapabilityBoth, S,
     {128, 4, 7, 1}, kOffloadTypes, 2, "Unknown"},
};
static_assert(sizeof kBootAndOffload / sizeof kBootAndOffload[0] == 6, "rows 23 to 28");

// Rows 31 and 32 (after the personality).
const ShowRow kFunctionRows[] = {
    // Shown when supportFunctionProfileMgmt (static 132:18) is set.
    {"Profile Change Pending", ShowWord::None, D, status(15), ShowKind::YesNo, ShowGate::CapabilityBoth, S,
     {132, 4, 18, 1}, nullptr, 0, nullptr},
    // "No" when only the firmware assigns devices; shown when reported.
    {"Support Controller Function Device assignment", ShowWord::None, D, {215, 1, 0, 1}, ShowKind::NoYes,
     ShowGate::Populated, D, kNoField, nullptr, 0, nullptr},
};

template <size_t N>
void writeRows(const CtrlDataManager& dm, const ShowRow (&rows)[N], json::Object& obj)
{
    for (const ShowRow& r : rows)
        writeShowRow(dm, r, obj);
}

// Override of rows 1 and 2: the rating, and for ratings 0 and 1 its reasons
// joined by ", ".
void writeRating(CtrlDataManager& dm, json::Object& obj)
{
    ArrayList<std::string> reasons(4);
    U8 rating = 255;
    const int status = dm.getControllerStatus(&rating, &reasons);
    DEBUG_LOG(3, "CtrlDataManager::getShowStatus - getControllerStatus:0x%X rating:%u", static_cast<U32>(status),
              rating);
    if (status != 0)
        return;
    DEBUG_LOG(3, "CtrlDataManager::getShowStatus - reasons:%u", reasons.getCount());
    std::string text;
    for (U16 i = 0; i < reasons.getCount(); ++i) {
        if (i != 0)
            text += ", ";
        text += reasons.get(i);
    }
    const char* ratingText = ctrlRatingText(rating);
    obj["Controller Status"] = json::String(ratingText ? ratingText : "");
    if (rating == CTRL_RATING_CRITICAL || rating == CTRL_RATING_ATTENTION)
        obj["Status Reason"] = json::String(text);
}

// Override of rows 21 and 22: a key provider, written when its bits are
// populated: 0 "None", bit 0 "OOB", bit 1 "In-band" (joined by ",").
std::string providerText(U8 value, U8 populated)
{
    std::string text;
    if (populated == 0)
        return text;
    if (value == 0)
        return "None";
    if (value & 0x01)
        text = "OOB";
    if (value & 0x02) {
        if (!text.empty())
            text += ",";
        text += "In-band";
    }
    return text;
}

// Override of row 29: the NVMe reconfiguration types in bit order.
std::string reconfigureText(U8 value, U8 populated)
{
    static const char* const kTexts[] = {
        "Full list of NVMe configuration, All existing name-spaces will be deleted first.",
        "Change the format option only for existing name-spaces",
        "Add to existing NVMe configuration",
        "Delete selective name-spaces",
    };
    if (value == 0 || populated == 0)
        return "NVMe reconfigure is not supported";
    std::string text;
    for (unsigned bit = 0; bit < 4; ++bit) {
        if (!(value & (1u << bit)))
            continue;
        if (!text.empty())
            text += ", ";
        text += kTexts[bit];
    }
    return text;
}

} // namespace

int CtrlDataManager::getShowStatus(json::Object& objResp)
{
    DEBUG_LOG(3, "CtrlDataManager::getShowStatus Entering");
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    writeRating(*this, objResp);
    writeRows(*this, kCountsAndFlags, objResp);
    const ZR8_CTRL_STATIC_INFO& st = *m_zrStaticCtrlInfo_;
    const ZR8_CTRL_STATIC_INFO& pop = *m_zrPopulatedStaticCtrlInfo_;
    objResp["Boot Time Secret Key Provider"] =
        json::String(providerText(st.keyProvider.secretKey(), pop.keyProvider.secretKey()));
    objResp["EKM Key Provider"] = json::String(providerText(st.keyProvider.ekmKey(), pop.keyProvider.ekmKey()));
    writeRows(*this, kBootAndOffload, objResp);
    objResp["Reconfigure types"] = json::String(reconfigureText(st.reconfigureTypes, pop.reconfigureTypes));
    U8 id = 255;
    char name[64] = {};
    status = getCurrentPersonality(&id, name);
    objResp["Controller Personality"] = json::String(status == 0 ? name : "Unknown");
    writeRows(*this, kFunctionRows, objResp);
    DEBUG_LOG(3, "CtrlDataManager::getShowStatus Exiting retCode:0x%X", static_cast<U32>(status));
    return status;
}
