// Preserved cache of virtual drives and the operating system's names of
// drives, virtual drives and LUNs.
#include <cstring>

#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "libmods/DataManager/RecordView.h"

namespace {

// Passes preserved-cache queries and clears on to the controller library, and finds the
// operating-system name of a drive, virtual drive or LUN. The three name getters work on one
// shared list: getOSDriveNameDetails fetches it when osDeviceNameList_ is empty, findOsName scans
// it, and copyName writes the first match to the caller's buffers. The getters return the status
// of the fetch, not of the search, so an unknown id gives 0 and leaves the buffers as the caller
// filled them.
const U8 kQueryPreservedCache = 67;
const size_t kOsNameMax = 99;  // callers pass 100 zeroed bytes

// Copies the entry's name (at most kOsNameMax bytes, within the entry) and
// namespace.
void copyName(const U8* entry, U32 stride, char* osDiskName, U32* namespaceID)
{
    ZL8_OS_DEVICE_NAME_T e;
    // Working on a copy puts no alignment demand on the entry, whose address depends on a stride
    // taken from the answer.
    std::memcpy(&e, entry, sizeof e);
    const U32 nameAt = static_cast<U32>(offsetof(ZL8_OS_DEVICE_NAME_T, osName) + offsetof(ZL8_OS_NAME, name));
    size_t n = e.osName.length;
    if (n > kOsNameMax)
        n = kOsNameMax;
    // The name must end inside its own entry, whatever its length field says. If the name began at
    // offset 24 of a 64-byte entry, a length of 60 would be cut to 40.
    if (stride > nameAt && n > stride - nameAt)
        n = stride - nameAt;
    if (osDiskName) {
        std::memcpy(osDiskName, entry + nameAt, n);
        // n is at most 99 here, so the terminator lands at index 99 at the latest, the last of the
        // caller's 100 bytes.
        osDiskName[n] = '\0';
    }
    if (namespaceID)
        *namespaceID = e.ns;
}

} // namespace

int VolumeDataManager::getPreservedCacheVDBitmap(ZR8_BITMAP** preserveCacheVD, U8 queryValue)
{
    DEBUG_LOG(3, "VolumeDataManager::getPreservedCacheVDBitmap - Entering");
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = kQueryPreservedCache;
    // Widened to 32 bits so that the copy fills mailbox bytes 4 to 7 as one number.
    const U32 value = queryValue;
    std::memcpy(&mbox.b[4], &value, sizeof value);
    const int st = static_cast<int>(
        ZorLIBFacade::getInstance()->getQueryList(static_cast<U32>(m_QuellonCtrlId), mbox, preserveCacheVD));
    DEBUG_LOG(3, "VolumeDataManager::getPreservedCacheVDBitmap - Exiting with retCode:%d", st);
    return st;
}

// Sends a reference list with a single element, built from the target id and its sequence number.
// Returns -1 when there is no ZorLIBFacadeZR instance, otherwise the library's status.
int VolumeDataManager::clearPreservedCacheData(U16 targetId, U16 seqNumber)
{
    DEBUG_LOG(3, "VolumeDataManager::clearPreservedCacheData - Entering");
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    ZR8_REF_ARRAY list;
    std::memset(&list, 0, sizeof list);
    list.arrayHeader.availableNumberOfElements = 1;
    list.arrayHeader.numberOfArrayElements = 1;
    list.arrayHeader.sizeOfEachElementInBytes = sizeof(ZR8_REF);
    list.refArray[0].zrDevRef.persistentId = targetId;
    list.refArray[0].zrDevRef.seqNum = seqNumber;
    DEBUG_LOG(4, "VdDataZfi::clearPreservedCacheData - targetId:%d SeqNumber:%d", targetId, seqNumber);
    const int st = static_cast<int>(zr->clearPinnedCache(static_cast<U32>(m_QuellonCtrlId), &list));
    DEBUG_LOG(3, "VolumeDataManager::clearPreservedCacheData - Exiting with retCode:%d", st);
    return st;
}

int VolumeDataManager::getOSDriveNameDetails()
{
    DEBUG_LOG(3, "VolumeDataManager::getOSDriveNameDetails Entering");
    // A list already held is reused, so later look-ups cost no further query and see the names as
    // first read.
    if (osDeviceNameList_)
        return 0;
    ZL8_OS_DEVICE_NAME_LIST_T* list = nullptr;
    const int st =
        ZorLIBFacade::getInstance()->getOSDeviceNameList(static_cast<U32>(m_QuellonCtrlId), 0xFFFF, &list);
    // The member takes only the list of a successful call. After a failure it stays null, so the
    // next look-up asks again.
    if (st == 0)
        osDeviceNameList_ = list;
    else if (list)
        ZorLIBFacade::releaseAnswer(list);
    DEBUG_LOG(3, "VolumeDataManager::getOSDriveNameDetails Exiting with retCode:%d", st);
    return st;
}

// Target 5 with persistent id 5 is a drive entry; target 240 with persistent id 5 belongs to a
// virtual drive.
bool VolumeDataManager::isDriveEntry(const ZL8_OS_DEVICE_NAME_T& e)
{
    return e.target == e.persistentId;
}

int VolumeDataManager::findOsName(const ZL8_OS_DEVICE_NAME_LIST_T* list, OsNameOf kind, int persistentId,
                                  bool matchLun, U64 lun, char* osDiskName, U32* namespaceID)
{
    if (!list)
        return 0;
    const U32 count = recordAvailableCount(list);
    const U32 stride = list->arrayHeader.sizeOfEachElementInBytes;
    // A shorter stride would let the copy below read past the entry, and a stride of 0 would test
    // the same entry again and again. A longer one is fine, because the loop steps by the reported
    // size.
    if (stride < sizeof(ZL8_OS_DEVICE_NAME_T))
        return 0;
    const U8* base = reinterpret_cast<const U8*>(list) + offsetof(ZL8_OS_DEVICE_NAME_LIST_T, _osDeviceNameArray);
    for (U32 i = 0; i < count; ++i) {
        const U8* entry = base + static_cast<size_t>(i) * stride;
        ZL8_OS_DEVICE_NAME_T e;
        std::memcpy(&e, entry, sizeof e);
        // A drive and a virtual drive may carry the same persistent id, so the kind has to agree
        // as well. The LUN counts only when the caller asks for it.
        if (e.persistentId != persistentId || (matchLun && e.lun != lun) ||
            isDriveEntry(e) != (kind == OsNameOf::Drive))
            continue;
        copyName(entry, stride, osDiskName, namespaceID);
        return 1;
    }
    return 0;
}

int VolumeDataManager::getOSDriveName(int persistentId, char* osDiskName, U32* namespaceID)
{
    DEBUG_LOG(3, "int VolumeDataManager::getOSDriveName Entering");
    const int st = getOSDriveNameDetails();
    if (st != 0)
        return st;
    findOsName(osDeviceNameList_, OsNameOf::Drive, persistentId, false, 0, osDiskName, namespaceID);
    DEBUG_LOG(3, "VolumeDataManager::getOSDriveName - Exiting retCode:%d", st);
    return st;
}

int VolumeDataManager::getVDOSDriveName(int targetId, char* osDiskName, U32* namespaceID)
{
    DEBUG_LOG(3, "int VolumeDataManager::getVDOSDriveName Entering");
    const int st = getOSDriveNameDetails();
    if (st != 0)
        return st;
    findOsName(osDeviceNameList_, OsNameOf::VirtualDrive, targetId, false, 0, osDiskName, namespaceID);
    DEBUG_LOG(3, "VolumeDataManager::getVDOSDriveName - Exiting retCode:%d", st);
    return st;
}

// Differs from getOSDriveName in that the LUN must match too, which tells apart several entries of
// one drive.
int VolumeDataManager::getLunOSDriveName(int persistentId, char* osDiskName, U32* namespaceID, U64 lun)
{
    DEBUG_LOG(3, "int VolumeDataManager::getLunOSDriveName Entering");
    const int st = getOSDriveNameDetails();
    if (st != 0)
        return st;
    findOsName(osDeviceNameList_, OsNameOf::Drive, persistentId, true, lun, osDiskName, namespaceID);
    DEBUG_LOG(3, "VolumeDataManager::getLunOSDriveName - Exiting retCode:%d", st);
    return st;
}

VolumeDataManager::~VolumeDataManager()
{
    // The list came from the library, so it goes back through releaseAnswer and not through
    // delete.
    if (osDeviceNameList_)
        ZorLIBFacade::releaseAnswer(osDeviceNameList_);
    delete ldExposedToHostDevices;
}
