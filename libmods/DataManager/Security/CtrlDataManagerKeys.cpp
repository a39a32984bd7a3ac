// CtrlDataManager: the controller lock key (create, rekey, destroy, unlock,
// key id, escrow keys, foreign-drive unlock, KEK HMAC rekey), the key
// management capabilities and the EKMS section of the full show. Keys, pass
// phrases and key ids travel only inside the firmware records; the debug log
// carries lengths, flags and statuses.
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Bindings of a lock key.
constexpr U8 kBindingNone = 0, kBindingController = 1, kBindingUser = 2, kBindingEkms = 3;
// EKMS status values: boot agent ready (2), key management client present (32).
constexpr U8 kEkmsAvailable = 0x22;

// The longest string a security record holds (the field ends with a NUL).
constexpr size_t kMaxSecurityString = sizeof(ZR8_SECURITY_STR::keyString) - 1;

bool fits(const std::string& s) { return s.size() <= kMaxSecurityString; }

// Copies a string with its length into a zeroed security record; true when
// it is not empty.
bool fill(ZR8_SECURITY_STR& rec, const std::string& s)
{
    rec.length = static_cast<U16>(s.size());
    if (s.empty())
        return false;
    std::memcpy(rec.keyString, s.data(), s.size());
    return true;
}

// Fills the three strings of a new controller lock key.
void fillCtrlLockKey(ZR8_CTRL_LOCK_KEY& k, U32 ref, const std::string& lockKey, const std::string& passPhrase,
                     const std::string& keyId)
{
    std::memset(&k, 0, sizeof k);
    k.ref.ref = ref;
    k.lockKey.isPortable = 0;
    if (fill(k.lockKey.key, lockKey))
        k.validValues.setLockKey(1);
    if (fill(k.secretKey.key, passPhrase))
        k.validValues.setSecretKey(1);
    if (fill(k.keyId, keyId))
        k.validValues.setKeyId(1);
}

void logLockKey(const char* op, const ZR8_CTRL_LOCK_KEY& k)
{
    DEBUG_LOG(4, "CtrlDataManager::%s - validValues:0x%x binding:%u lengths keyId:%u lockKey:%u secretKey:%u", op,
              static_cast<U32>(k.validValues.raw), static_cast<U32>(k.lockKey.lockKeyBinding),
              static_cast<U32>(k.keyId.length), static_cast<U32>(k.lockKey.key.length),
              static_cast<U32>(k.secretKey.key.length));
}

} // namespace

int CtrlDataManager::createLockKey(const std::string& securityKey, const std::string& passPhrase,
                                   const std::string& keyID, bool useEkms)
{
    DEBUG_LOG(3, "CtrlDataManager::createLockKey Entering useEkms=%d", useEkms ? 1 : 0);
    if (!fits(securityKey) || !fits(passPhrase) || !fits(keyID)) {
        DEBUG_LOG(1, "CtrlDataManager::createLockKey - a string exceeds %u bytes",
                  static_cast<U32>(kMaxSecurityString));
        return -1;
    }
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    ZR8_CTRL_LOCK_KEY k;
    fillCtrlLockKey(k, m_zrStaticCtrlInfo_->ref.ref, securityKey, passPhrase, keyID);
    if (useEkms)
        k.lockKey.lockKeyBinding = kBindingEkms;
    else if (!securityKey.empty())
        k.lockKey.lockKeyBinding = passPhrase.empty() ? kBindingController : kBindingUser;
    else
        k.lockKey.lockKeyBinding = kBindingNone;
    logLockKey("createLockKey", k);
    status = static_cast<int>(ZorLIBFacadeZR::getInstance()->createCtrlLockKey(static_cast<U32>(getQuellonCtrlId()), &k));
    std::memset(&k, 0, sizeof k);
    DEBUG_LOG(3, "CtrlDataManager::createLockKey Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::rekeyLock(const std::string& existingSecurityKey, const std::string& passPhrase,
                               const std::string& securityKey, const std::string& keyId, bool useEkms)
{
    DEBUG_LOG(3, "CtrlDataManager::rekeyLock Entering useEkms=%d", useEkms ? 1 : 0);
    if (!fits(existingSecurityKey) || !fits(passPhrase) || !fits(securityKey) || !fits(keyId)) {
        DEBUG_LOG(1, "CtrlDataManager::rekeyLock - a string exceeds %u bytes", static_cast<U32>(kMaxSecurityString));
        return -1;
    }
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    U8 binding = kBindingNone;
    getlockKeyBinding(&binding);
    ZR8_LOCK_KEY existing;
    std::memset(&existing, 0, sizeof existing);
    existing.lockKeyBinding = binding;
    existing.isPortable = 0;
    fill(existing.key, existingSecurityKey);
    ZR8_CTRL_LOCK_KEY k;
    fillCtrlLockKey(k, m_zrStaticCtrlInfo_->ref.ref, securityKey, passPhrase, keyId);
    // A pass phrase makes the key the user's whether or not a new lock key
    // comes with it (creating a key without a lock key leaves no binding).
    if (useEkms)
        k.lockKey.lockKeyBinding = kBindingEkms;
    else
        k.lockKey.lockKeyBinding = passPhrase.empty() ? kBindingController : kBindingUser;
    logLockKey("rekeyLock", k);
    DEBUG_LOG(4, "CtrlDataManager::rekeyLock - current binding:%u current key length:%u",
              static_cast<U32>(binding), static_cast<U32>(existing.key.length));
    status = static_cast<int>(
        ZorLIBFacadeZR::getInstance()->rekeyController(static_cast<U32>(getQuellonCtrlId()), &existing, &k));
    std::memset(&k, 0, sizeof k);
    std::memset(&existing, 0, sizeof existing);
    DEBUG_LOG(3, "CtrlDataManager::rekeyLock Exiting retCode:%d", status);
    return status;
}

namespace {

typedef U32 (ZorLIBFacadeZR::*RefCommand)(U32, DCMD_MBOX);

int sendWithRef(CtrlDataManager& m, const char* name, RefCommand cmd)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = m.getZrCtrlInfo(false);
    if (status == 0) {
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        mbox.w[0] = m.m_zrStaticCtrlInfo_->ref.ref;
        status = static_cast<int>((ZorLIBFacadeZR::getInstance()->*cmd)(static_cast<U32>(m.getQuellonCtrlId()), mbox));
    }
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
    return status;
}

} // namespace

int CtrlDataManager::destroyLockKey() { return sendWithRef(*this, "destroyLockKey", &ZorLIBFacadeZR::destroyCtrlLockKey); }

int CtrlDataManager::clearEscrowKey() { return sendWithRef(*this, "clearEscrowKey", &ZorLIBFacadeZR::clearCtrlEscrowKey); }

int CtrlDataManager::unlockController(const std::string& unlockKey)
{
    DEBUG_LOG(3, "CtrlDataManager::unlockController Entering length:%u", static_cast<U32>(unlockKey.size()));
    if (!fits(unlockKey))
        return -1;
    ZR8_SECURITY_STR s;
    std::memset(&s, 0, sizeof s);
    fill(s, unlockKey);
    s.length = static_cast<U16>(unlockKey.size());
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_zrDynamicCtrlInfo_ ? m_zrDynamicCtrlInfo_->ref.ref : 0;
    const int status = static_cast<int>(
        ZorLIBFacadeZR::getInstance()->setControllerSecretKey(static_cast<U32>(getQuellonCtrlId()), mbox, &s));
    std::memset(&s, 0, sizeof s);
    DEBUG_LOG(3, "CtrlDataManager::unlockController Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getKeyID(std::string& keyID)
{
    ZR8_SECURITY_STR* rec = nullptr;
    const int status = static_cast<int>(
        ZorLIBFacadeZR::getInstance()->getControllerKeyID(static_cast<U32>(getQuellonCtrlId()), &rec));
    if (status == 0 && rec && rec->length != 0) {
        char buf[1024];
        std::memset(buf, 0, sizeof buf);
        handleUT8CharArray(reinterpret_cast<const char*>(rec->keyString), sizeof rec->keyString, buf, 1);
        keyID = buf;
        std::memset(buf, 0, sizeof buf);
    }
    if (rec) {
        std::memset(rec, 0, sizeof *rec);
        ZorLIBFacade::releaseAnswer(rec);
    }
    DEBUG_LOG(3, "CtrlDataManager::getKeyID Exiting retCode:%d length:%u", status, static_cast<U32>(keyID.size()));
    return status;
}

int CtrlDataManager::unlockForeignDrives(const std::string& passPhrase, const std::string& keyId,
                                         ArrayList<U32>& pdRefList, ZR8_BITMAP** unlockedDriveBitmap)
{
    DEBUG_LOG(3, "CtrlDataManager::unlockForeignDrives Entering drives:%u", static_cast<U32>(pdRefList.getCount()));
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    U32 bitmapBytes = 8;
    getDriveBitmapSize(&bitmapBytes);
    OwnedRecord<ZR8_BITMAP> result;
    result.create(bitmapBytes);
    ZR8_BITMAP* bm = result.release();
    if (unlockedDriveBitmap)
        *unlockedDriveBitmap = bm;
    if (!fits(passPhrase) || !fits(keyId)) {
        if (!unlockedDriveBitmap)
            ZorLIBFacade::releaseAnswer(bm);
        return -1;
    }
    ZR8_PD_LOCK_KEY key;
    std::memset(&key, 0, sizeof key);
    key.lockKey.lockKeyBinding = kBindingController;
    key.lockKey.isPortable = 0;
    fill(key.lockKey.key, passPhrase);
    fill(key.keyId, keyId);
    const U16 count = pdRefList.getCount();
    OwnedRecord<ZR8_REF_ARRAY> refs;
    ZR8_REF_ARRAY* ra = refs.create((static_cast<size_t>(count) + 2) * 4);
    ra->arrayHeader.availableNumberOfElements = count;
    ra->arrayHeader.numberOfArrayElements = count;
    ra->arrayHeader.sizeOfEachElementInBytes = 4;
    for (U16 i = 0; i < count; ++i)
        ra->refArray[i].ref = pdRefList.get(i);
    ZR8_BITMAP* out = bm;
    status = static_cast<int>(ZorLIBFacadeZR::getInstance()->setDriveLockKey(
        static_cast<U32>(getQuellonCtrlId()), ra, &key, nullptr, &out, bitmapBytes));
    std::memset(&key, 0, sizeof key);
    if (!unlockedDriveBitmap)
        ZorLIBFacade::releaseAnswer(bm);
    DEBUG_LOG(3, "CtrlDataManager::unlockForeignDrives Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::setHmacRekey()
{
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = static_cast<int>(ZorLIBFacade::getInstance()->setKekHmacRekey(static_cast<U32>(getQuellonCtrlId())));
    DEBUG_LOG(3, "CtrlDataManager::setHmacRekey Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getSecureEKMSDetails(json::Object& objResp)
{
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const auto& cur = m_zrStaticCtrlInfo_->adapterOperations;
    const auto& pop = m_zrPopulatedStaticCtrlInfo_->adapterOperations;
    if (!cur.supportLockmer() || !pop.supportLockmer())
        return 0;
    const bool ekm = cur.supportEKM() != 0;
    objResp["Capability"] = json::String(ekm && pop.supportEKM() ? "Supported" : "Not Supported");
    if (!ekm)
        return 0;
    status = getZrCtrlProp();
    if (status != 0)
        return status;
    const ZR8_HOST_INFO* h = nullptr;
    status = getHostInformation(&h);
    if (status == 0 && h)
        objResp["Boot Agent Status"] =
            json::String((h->EKMStatus & kEkmsAvailable) ? "Available" : "Not Available");
    objResp["Configured"] =
        json::String(m_zrDynamicCtrlInfo_->lockKeyBinding == kBindingEkms ? "Yes" : "No");
    return status;
}
