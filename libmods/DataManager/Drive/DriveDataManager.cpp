// DriveDataManager instances, identity, the host-exposure query and the
// drive orderings.
#include "libmods/DataManager/Drive/DriveDataManager.h"

#include <cstring>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/InstanceTable.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ZrCommon.h"

namespace {

// The table is built on the first call, so it does not depend on the order in which other files'
// static objects are initialized.
InstanceTable<DriveDataManager>& instances()
{
    static InstanceTable<DriveDataManager> all;
    return all;
}

json::Array& sharedDriveStatus()
{
    // The array is reached through a global pointer that may still be null here; gConstructor has
    // to set it before the dereference below.
    if (!g__arrDriveStatus)
        gConstructor();
    return *g__arrDriveStatus;
}

} // namespace

// The reference member binds once, so all managers append to the same status array. The identity
// fields stay 0 until getInstance runs refreshIdentity.
DriveDataManager::DriveDataManager(Controller* ctrl)
    : CLIHelper(), arrDriveStatus(sharedDriveStatus()), controllerPtr_(ctrl)
{
}

DriveDataManager::~DriveDataManager()
{
    delete pdExposedToHostDevices;
    delete enclPdPathInfoArrList;
    // The path arrays are owned by this cache; enclPdPathInfoArrList only points into them, so
    // they are released here and nowhere else in the destructor.
    for (auto& e : m_pathInfoCache)
        ZorLIBFacade::releaseAnswer(e.second);
    ZorLIBFacade::releaseAnswer(m_topologyInfo);
}

DriveDataManager* DriveDataManager::getInstance(Controller* ctrl)
{
    DEBUG_LOG(3, "DriveDataManager getInstance Entering\n");
    bool created = false;
    DriveDataManager* mgr = instances().get(ctrl, [ctrl, &created] {
        created = true;
        return new DriveDataManager(ctrl);
    });
    // Without a manager there is no identity to refresh, so callers must check for null.
    if (!mgr)
        return nullptr;
    if (created)
        DEBUG_LOG(4, "DriveDataManager::getInstance - Creating new instance and returning");
    else
        DEBUG_LOG(4, "DriveDataManager::getInstance - Returning already configured instance");
    mgr->refreshIdentity();
    return mgr;
}

// Pointers obtained earlier from getInstance must not be used after this call.
void DriveDataManager::releaseInstances()
{
    instances().clear();
}

void DriveDataManager::refreshIdentity()
{
    ControllerId* id = controllerPtr_ ? controllerPtr_->getControllerId() : nullptr;
    // A null id or one of another type makes the cast yield null, and all three identity fields
    // then fall back to 0.
    QuellonCtrlId* q = dynamic_cast<QuellonCtrlId*>(id);
    m_QuellonCtrlId = q ? static_cast<int>(q->getCtrlId()) : 0;
    m_ctrlPersonality = q ? q->getCtrlMode() : 0;
    m_ctrlOEM = q ? q->getCtrlOEM() : 0;
}

int DriveDataManager::getPDExposedToHostList()
{
    DEBUG_LOG(3, "DriveDataManager::getPDExposedToHostList Entering");
    // A non-null list means the query has succeeded, even if the list is empty. After a failure
    // the pointer stays null, so the next call asks again.
    if (pdExposedToHostDevices)
        return 0;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = ZR8_QUERY_TYPE_PD_EXPOSED_TO_HOST;
    ZR8_BITMAP* bm = nullptr;
    const int status =
        static_cast<int>(ZorLIBFacade::getInstance()->getQueryList(static_cast<U32>(getQuellonCtrlId()), mbox, &bm));
    if (status != 0) {
        ZorLIBFacade::releaseAnswer(bm);
        DEBUG_LOG(3, "DriveDataManager::getPDExposedToHostList Exiting retCode:%d", status);
        return status;
    }
    pdExposedToHostDevices = new ArrayList<U16>(4);
    if (bm && bm->numberOfValidBits) {
        // Rounds up to whole 32-bit words: 241 valid bits give 8 words, so 32 bytes are scanned.
        const U32 words = (bm->numberOfValidBits + 31u) / 32u;
        // Reading bytes instead of words keeps the numbering independent of host byte order: bit 3
        // of byte 2 is persistent id 19.
        const U8* bytes = reinterpret_cast<const U8*>(bm->w);
        for (U32 k = 0; k < words * 4; ++k)
            for (U32 b = 0; b < 8; ++b)
                if (bytes[k] & (1u << b))
                    pdExposedToHostDevices->add(static_cast<U16>(8 * k + b));
    }
    ZorLIBFacade::releaseAnswer(bm);
    DEBUG_LOG(3, "DriveDataManager::getPDExposedToHostList Exiting retCode:0");
    return 0;
}

int DriveDataManager::isPDExposedToHost(U16 persistentId, bool& isExposed)
{
    isExposed = false;
    const int status = getPDExposedToHostList();
    if (status != 0 || !pdExposedToHostDevices)
        return status;
    for (U16 i = 0; i < pdExposedToHostDevices->getCount(); ++i)
        if ((*pdExposedToHostDevices)[i] == persistentId)
            isExposed = true;
    DEBUG_LOG(4, "DriveDataManager::isPDExposedToHost pid %u exposed %d", persistentId, isExposed ? 1 : 0);
    return status;
}

namespace {

// One key of a drive: read (true) or not; unread keys sort first and equal.
int compareKey(bool firstRead, U16 first, bool secondRead, U16 second)
{
    // One unread key gives -1 or 1, placing the unread side first; two unread keys give 0.
    if (!firstRead || !secondRead)
        return (firstRead ? 1 : 0) - (secondRead ? 1 : 0);
    // Both values widen to int before subtracting, so even 0 against 65535 gives -65535 without
    // wrapping.
    return static_cast<int>(first) - static_cast<int>(second);
}

int compareByEnclosureThenSlot(const void* a, const void* b)
{
    PhysicalDevice* first = *static_cast<PhysicalDevice* const*>(a);
    PhysicalDevice* second = *static_cast<PhysicalDevice* const*>(b);
    U16 e1 = 0, e2 = 0;
    // A null drive counts as unread, just like one whose getter fails.
    const bool r1 = first && first->getEnclDeviceId(&e1) == 0;
    const bool r2 = second && second->getEnclDeviceId(&e2) == 0;
    int c = compareKey(r1, e1, r2, e2);
    // Slots matter only within one enclosure. Returning when either id is unread also keeps a null
    // drive from being dereferenced below.
    if (c != 0 || !r1 || !r2)
        return c;
    U16 s1 = 0, s2 = 0;
    const bool t1 = first->getSlotNumber(&s1) == 0;
    const bool t2 = second->getSlotNumber(&s2) == 0;
    return compareKey(t1, s1, t2, s2);
}

} // namespace

int sortPhysicalDrives(const void* first, const void* second)
{
    return compareByEnclosureThenSlot(first, second);
}

int sortDrives(const void* first, const void* second)
{
    return compareByEnclosureThenSlot(first, second);
}
