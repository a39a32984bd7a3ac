// CtrlDataManager: the controller's personalities. The list is read once per
// run and never refreshed, also not after a change is requested.
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

constexpr U8 kRaidPersonality = 2;
constexpr U8 kNoPersonality = 255;
constexpr U32 kNameBytes = sizeof(ZR8_CTRL_PERSONALITY_INFO::name);
const char kUnknown[] = "Unknown";

// The walkable entries of the cached list.
ZrArrayView entries(const ZR8_CTRL_PERSONALITY_INFO_ARRAY* arr)
{
    return recordView(arr);
}

// Appends the printable name of an entry (at most 32 bytes).
void appendPrintable(const ZR8_CTRL_PERSONALITY_INFO& e, char* out)
{
    handleUT8CharArray(reinterpret_cast<const char*>(e.name), kNameBytes, out, 0);
}

// The first entry whose flag bit is set, or false.
bool firstFlagged(const ZR8_CTRL_PERSONALITY_INFO_ARRAY* arr, U32 bit, ZR8_CTRL_PERSONALITY_INFO* out)
{
    ZrArrayView v = entries(arr);
    for (U32 i = 0; i < v.count(); ++i) {
        v.read(i, *out);
        if ((out->flags.raw >> bit) & 1u)
            return true;
    }
    return false;
}

constexpr U32 kBitMutable = 0, kBitMutableWithForce = 1, kBitCurrent = 2, kBitRequested = 3;

} // namespace

int CtrlDataManager::getPersonality()
{
    int status = getZrCtrlInfo(false);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getPersonality - Failed to get controller information retCode = %d", status);
        return status;
    }
    if (m_personalityInfoArray)
        return 0;
    ZR8_CTRL_PERSONALITY_INFO_ARRAY* arr = nullptr;
    status = static_cast<int>(
        ZorLIBFacade::getInstance()->getControllerPersonality(static_cast<U32>(getQuellonCtrlId()), &arr));
    if (status == 0)
        m_personalityInfoArray.adopt(arr);
    DEBUG_LOG(3, "CtrlDataManager::getPersonality Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getCtrlPersonalityInfo()
{
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getPersonality();
    if (status != 0)
        return status;
    json::Object row;
    json::Array info;
    U8 id = kNoPersonality;
    char name[kNameBytes + 1];
    std::memset(name, 0, sizeof name);
    getCurrentPersonality(&id, name);
    formOpStat(0, "Controller Personality", name, row, "", "", CLI_NO_PID);
    info.Insert(row);
    std::memset(name, 0, sizeof name);
    id = kNoPersonality;
    getRequestedPersonality(&id, name);
    if (id < kNoPersonality) {
        row.Clear();
        formOpStat(0, "Requested Personality", name, row, "", "", CLI_NO_PID);
        info.Insert(row);
    }
    if (!info.Empty())
        objObj["Personality Information"] = info;

    json::Array avail;
    ZrArrayView v = entries(m_personalityInfoArray.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_CTRL_PERSONALITY_INFO e;
        v.read(i, e);
        char n[kNameBytes + 1];
        std::memset(n, 0, sizeof n);
        appendPrintable(e, n);
        row.Clear();
        const U32 f = e.flags.raw;
        formPersonalityInfoOpStat(e.personality, n, (f >> kBitCurrent) & 1u, (f >> kBitRequested) & 1u,
                                  (f >> kBitMutable) & 1u, (f >> kBitMutableWithForce) & 1u, row);
        avail.Insert(row);
    }
    if (!avail.Empty())
        objObj["Available Personality Information"] = avail;
    return 0;
}

int CtrlDataManager::getPersonalityName(U8 userPersonalityId, char* personalityName)
{
    const int status = getPersonality();
    if (status != 0 || !personalityName)
        return status;
    ZrArrayView v = entries(m_personalityInfoArray.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_CTRL_PERSONALITY_INFO e;
        v.read(i, e);
        if (e.personality == userPersonalityId) {
            // Printable like every other name handed out: a name byte is
            // not necessarily text.
            personalityName[0] = '\0';
            appendPrintable(e, personalityName);
            return 0;
        }
    }
    std::strcpy(personalityName, kUnknown);
    return 0;
}

namespace {

int flaggedPersonality(CtrlDataManager& m, U32 bit, U8* personality, char* personalityName)
{
    const int status = m.getPersonality();
    if (status != 0)
        return status;
    ZR8_CTRL_PERSONALITY_INFO e;
    if (firstFlagged(m.m_personalityInfoArray.get(), bit, &e)) {
        if (personality)
            *personality = e.personality;
        if (personalityName)
            appendPrintable(e, personalityName);
    } else {
        if (personality)
            *personality = kNoPersonality;
        if (personalityName)
            std::strcpy(personalityName, kUnknown);
    }
    return 0;
}

} // namespace

int CtrlDataManager::getCurrentPersonality(U8* personality, char* personalityName)
{
    return flaggedPersonality(*this, kBitCurrent, personality, personalityName);
}

int CtrlDataManager::getRequestedPersonality(U8* personality, char* personalityName)
{
    return flaggedPersonality(*this, kBitRequested, personality, personalityName);
}

int CtrlDataManager::isPersonalityChangeSupported(U8 personalityRequested, bool* isSupportedWithForce,
                                                  bool* isSupportedWithoutForce, char* personalityNameStr)
{
    const int status = getPersonality();
    if (status != 0)
        return status;
    ZrArrayView v = entries(m_personalityInfoArray.get());
    bool named = false;
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_CTRL_PERSONALITY_INFO e;
        v.read(i, e);
        if (e.personality != personalityRequested)
            continue;
        if (((e.flags.raw >> kBitMutableWithForce) & 1u) && isSupportedWithForce)
            *isSupportedWithForce = true;
        if (((e.flags.raw >> kBitMutable) & 1u) && isSupportedWithoutForce)
            *isSupportedWithoutForce = true;
        // One name, that of the last matching entry: the caller's buffer
        // holds one name only.
        if (personalityNameStr) {
            if (named)
                personalityNameStr[0] = '\0';
            appendPrintable(e, personalityNameStr);
            named = true;
        }
    }
    return 0;
}

int CtrlDataManager::setPersonality(U32 personality, U8 forceOption)
{
    int status = getZrCtrlInfo(false);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::setPersonality - Failed to get controller information retCode = %d", status);
        return status;
    }
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_zrStaticCtrlInfo_->ref.ref;
    mbox.s[2] = static_cast<U16>(personality & 0xFFFF);
    mbox.b[6] = forceOption;
    status = ZorLIBFacade::getInstance()->setControllerPersonality(getQuellonCtrlId(), mbox);
    DEBUG_LOG(3, "CtrlDataManager::setPersonality Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::isRAIDPersonalitySupported(bool* isSupported)
{
    const int status = getPersonality();
    if (status != 0)
        return status;
    ZrArrayView v = entries(m_personalityInfoArray.get());
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_CTRL_PERSONALITY_INFO e;
        v.read(i, e);
        if (e.personality == kRaidPersonality && isSupported)
            *isSupported = true;
    }
    return 0;
}
