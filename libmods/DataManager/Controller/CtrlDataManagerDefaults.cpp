// CtrlDataManager: the default policies of a new virtual drive per drive
// kind, the SAS address, expander and platform-security bits, the boot-device
// test of a virtual drive or drive, receptacles and the firmware
// compatibility check on three query lists.
#include <cstddef>
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

// The fields of a default block, by offset within the 16-byte block.
enum DefaultField : U8 {
    kStripSize = offsetof(ZR8_CTRL_PROPERTIES::ldDefault_t, stripSize),
    kDiskCache = offsetof(ZR8_CTRL_PROPERTIES::ldDefault_t, diskCachePolicy),
    kCachePolicy = offsetof(ZR8_CTRL_PROPERTIES::ldDefault_t, cachePolicy),
    kBypassSize = offsetof(ZR8_CTRL_PROPERTIES::ldDefault_t, cacheBypassIOSize),
    kBypassMode = offsetof(ZR8_CTRL_PROPERTIES::ldDefault_t, cacheBypassMode),
};

// The default block of a drive kind (0 HDD, 1 SSD, 2 NVMe), or null.
const ZR8_CTRL_PROPERTIES::ldDefault_t* block(const ZR8_CTRL_PROPERTIES* p, U8 drvType)
{
    switch (drvType) {
    case 0:
        return &p->ldDefaultHDD;
    case 1:
        return &p->ldDefaultSSD;
    case 2:
        return &p->ldDefaultNVMe;
    default:
        return nullptr;
    }
}

U8 fieldOf(const ZR8_CTRL_PROPERTIES::ldDefault_t* b, DefaultField f)
{
    return reinterpret_cast<const U8*>(b)[f];
}

// Cache-policy bits of a default block.
constexpr U8 kWriteBack = 1, kWriteCacheAlways = 2, kReadAhead = 4;
// Policy codes of the add-VD command.
constexpr U8 kPolWriteBack = 0, kPolWriteThrough = 1, kPolAlwaysWriteBack = 3;
constexpr U8 kPolReadAhead = 0, kPolNoReadAhead = 2;

// Boot-device answers and object kinds.
constexpr U8 kNotBootable = 0, kBootable = 1, kBootUnknown = 2;
constexpr U8 kObjVd = 2, kObjPd = 3;
constexpr U8 kBootIndicatorBoot = 1, kBootIndicatorUnknown = 15;

// Query lists of the compatibility check.
constexpr U8 kQueryTypes = 0, kQueryCompatErrors = 1, kQueryCompatWarnings = 2;


} // namespace

namespace {

int passThroughDefault(CtrlDataManager& m, const char* name, U8 drvType, DefaultField f, U8& out)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering drvType=%u", name, drvType);
    int status = m.getZrCtrlProp();
    if (status == 0) {
        const ZR8_CTRL_PROPERTIES::ldDefault_t* cur = block(m.m_zrCtrlProperties_.get(), drvType);
        const ZR8_CTRL_PROPERTIES::ldDefault_t* pop = block(m.m_zrPopualtedCtrlProperties_.get(), drvType);
        if (cur) {
            if (fieldOf(pop, f) != 0)
                out = fieldOf(cur, f);
            else
                status = -1;
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
    return status;
}

// The cache-policy bits of a drive kind: 0 and -1 when not reported (also
// for a kind without a block, where the status stays 0).
int cachePolicyOf(CtrlDataManager& m, U8 drvType, U8& c)
{
    c = 0;
    int status = m.getZrCtrlProp();
    if (status != 0)
        return status;
    const ZR8_CTRL_PROPERTIES::ldDefault_t* cur = block(m.m_zrCtrlProperties_.get(), drvType);
    const ZR8_CTRL_PROPERTIES::ldDefault_t* pop = block(m.m_zrPopualtedCtrlProperties_.get(), drvType);
    if (!cur)
        return 0;
    if (fieldOf(pop, kCachePolicy) == 0)
        return -1;
    c = fieldOf(cur, kCachePolicy);
    return 0;
}

} // namespace

int CtrlDataManager::getDefaultStripSize(U8 drvType, U8& stripSz)
{
    return passThroughDefault(*this, "getDefaultStripSize", drvType, kStripSize, stripSz);
}

int CtrlDataManager::getDefaultPDCache(U8 drvType, U8& pdCache)
{
    return passThroughDefault(*this, "getDefaultPDCache", drvType, kDiskCache, pdCache);
}

int CtrlDataManager::getDefaultCacheBypassSize(U8 drvType, U8& cbsize)
{
    return passThroughDefault(*this, "getDefaultCacheBypassSize", drvType, kBypassSize, cbsize);
}

int CtrlDataManager::getDefaultCacheBypassMode(U8 drvType, U8& cbmode)
{
    return passThroughDefault(*this, "getDefaultCacheBypassMode", drvType, kBypassMode, cbmode);
}

int CtrlDataManager::getDefaultWriteCachePol(U8 drvType, U8& wrCache)
{
    DEBUG_LOG(3, "CtrlDataManager::getDefaultWriteCachePol Entering drvType=%u", drvType);
    U8 c = 0;
    const int status = cachePolicyOf(*this, drvType, c);
    if (status == 0 || status == -1) {
        if ((c & kWriteBack) && (c & kWriteCacheAlways))
            wrCache = kPolAlwaysWriteBack;
        else if (c & kWriteBack)
            wrCache = kPolWriteBack;
        else
            wrCache = kPolWriteThrough;
    }
    DEBUG_LOG(3, "CtrlDataManager::getDefaultWriteCachePol Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getDefaultReadCachePol(U8 drvType, U8& rdCache)
{
    DEBUG_LOG(3, "CtrlDataManager::getDefaultReadCachePol Entering drvType=%u", drvType);
    U8 c = 0;
    const int status = cachePolicyOf(*this, drvType, c);
    if (status == 0 || status == -1)
        rdCache = (c & kReadAhead) ? kPolReadAhead : kPolNoReadAhead;
    DEBUG_LOG(3, "CtrlDataManager::getDefaultReadCachePol Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getCtrlSASAddress(U64* sasAddr)
{
    const int status = getZrCtrlInfo(false);
    if (status == 0 && sasAddr)
        *sasAddr = m_zrStaticCtrlInfo_->sasAddr;
    DEBUG_LOG(3, "CtrlDataManager::getCtrlSASAddress Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::isOSDriveOrLD(U16 persistentID, U8* exposedType, U8 objType)
{
    DEBUG_LOG(3, "CtrlDataManager::isOSDriveOrLD Entering persistentID=%u objType=%u", persistentID, objType);
    U8 answer = kBootUnknown;
    int result = 1;
    bool decided = false;
    if (objType == kObjVd || objType == kObjPd) {
        bool exposed = false;
        int st = -1;
        if (objType == kObjVd) {
            VolumeDataManager* v = VolumeDataManager::getInstance(controllerPtr_);
            if (v)
                st = v->isLDExposedToHost(persistentID, exposed);
        } else {
            DriveDataManager* d = DriveDataManager::getInstance(controllerPtr_);
            if (d)
                st = d->isPDExposedToHost(persistentID, exposed);
        }
        // Not exposed, or not known to be: its boot state is unknown.
        if (st != 0 || !exposed)
            decided = true;
    }
    if (!decided) {
        ZL8_BOOT_DEVICE_INFO_INPUT input;
        ZL8_BOOT_DEVICE_INFO_LIST_T list;
        std::memset(&input, 0, sizeof input);
        std::memset(&list, 0, sizeof list);
        input.persistentId = persistentID;
        ZL8_BOOT_DEVICE_INFO_INPUT* in = &input;
        ZL8_BOOT_DEVICE_INFO_LIST_T* out = &list;
        // The kind goes with the number: a virtual drive and a drive may
        // share one, and each has its own first blocks.
        const U8 kind = objType == kObjVd ? ZL8_BOOT_DEVICE_VOLUME : ZL8_BOOT_DEVICE_DRIVE;
        const U32 st =
            ZorLIBFacade::getInstance()->getBootDeviceInfo(static_cast<U32>(getQuellonCtrlId()), &in, &out, kind);
        if (st == 0) {
            // Only the entries the 24-byte answer holds are read.
            ZrArrayView view(&list, sizeof list);
            answer = kNotBootable;
            result = 0;
            for (U32 i = 0; i < view.count(); ++i) {
                ZL8_BOOT_DEVICE_INFO_T e;
                view.read(i, e);
                if (e.bootIndicator == kBootIndicatorBoot || e.bootIndicator == kBootIndicatorUnknown) {
                    answer = e.bootIndicator == kBootIndicatorBoot ? kBootable : kBootUnknown;
                    result = 1;
                    break;
                }
            }
        }
    }
    if (exposedType)
        *exposedType = answer;
    DEBUG_LOG(3, "CtrlDataManager::isOSDriveOrLD Exiting exposedType=%u result=%d", answer, result);
    return result;
}

int CtrlDataManager::getReceptacleInfo(U8 receptacleIndex, bool* found, char* receptacleName,
                                       U8* receptacleLocation, U8* connectorType, U8* connectorId)
{
    const int status = getZrCtrlInfo(false);
    if (status != 0 || !m_zrCtrlReceptacleInfoArray_)
        return status;
    const ZR8_CTRL_RECEPTACLE_INFO_ARRAY* arr = m_zrCtrlReceptacleInfoArray_.get();
    const U32 count = arr->arrayHeader.availableNumberOfElements & 0xFF;
    const U32 stride = arr->arrayHeader.sizeOfEachElementInBytes;
    const U32 bytes = static_cast<U32>(zrArrayBufferBytes(count, stride));
    ZrArrayView view(arr, bytes);
    const ZR8_CTRL_RECEPTACLE_INFO* last = nullptr;
    ZR8_CTRL_RECEPTACLE_INFO e;
    ZR8_CTRL_RECEPTACLE_INFO match;
    for (U32 i = 0; i < view.count(); ++i) {
        view.read(i, e);
        if (e.receptacleIndex == receptacleIndex) {
            match = e;
            last = &match;
        }
    }
    // The last matching entry stands; its name alone is handed out: the
    // names of every match after one another would run past the caller's
    // buffer, which holds one name.
    if (last) {
        if (found)
            *found = true;
        if (receptacleName) {
            receptacleName[0] = '\0';
            handleUT8CharArray(reinterpret_cast<const char*>(last->name), sizeof last->name, receptacleName, 0);
        }
        if (receptacleLocation)
            *receptacleLocation = last->location;
        if (connectorType)
            *connectorType = last->connectorType;
        if (connectorId)
            *connectorId = last->connectorId;
    }
    return 0;
}

namespace {

// Reads one query list; *problem becomes true when any of its valid bits is
// set.
int queryHasBit(U32 ctrlId, U8 type, bool* problem)
{
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = type;
    ZR8_BITMAP* bm = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getQueryList(ctrlId, mbox, &bm));
    *problem = false;
    if (status == 0 && bm) {
        const U32 words = recordBitmapWords(bm);
        for (U32 k = 0; k < words && !*problem; ++k)
            *problem = bm->w[k] != 0;
    }
    if (bm)
        ZorLIBFacade::releaseAnswer(bm);
    return status;
}

} // namespace

int CtrlDataManager::isFWCompatible(bool* queryListComptability, bool* featureCompatibilityError,
                                    bool* featureCompatibilityWarning)
{
    DEBUG_LOG(3, "CtrlDataManager::isFWCompatible Entering");
    bool dummy[3];
    bool* out[3] = {queryListComptability ? queryListComptability : &dummy[0],
                    featureCompatibilityError ? featureCompatibilityError : &dummy[1],
                    featureCompatibilityWarning ? featureCompatibilityWarning : &dummy[2]};
    for (bool* o : out)
        *o = true;
    const U32 ctrlId = static_cast<U32>(getQuellonCtrlId());
    bool problem = false;
    int status = queryHasBit(ctrlId, kQueryTypes, &problem);
    if (status != 0) {
        *out[0] = false;
    } else {
        const U8 types[2] = {kQueryCompatErrors, kQueryCompatWarnings};
        for (int i = 0; i < 2; ++i) {
            status = queryHasBit(ctrlId, types[i], &problem);
            if (status != 0 || problem) {
                *out[i + 1] = false;
                break;
            }
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::isFWCompatible Exiting retCode:%d", status);
    return status;
}
