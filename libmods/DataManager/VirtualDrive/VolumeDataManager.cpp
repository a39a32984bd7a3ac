// VolumeDataManager instances, the virtual-drive ordering and the
// host-exposure query.
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"

#include <cstring>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/InstanceTable.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ZrCommon.h"

namespace {

// Keeps one manager per controller in a static table built on first use, orders virtual drives by
// display id and answers whether the host sees a drive. isLDExposedToHost relies on
// getLDExposedToHostList, which turns the firmware's bitmap into a list of ids on the first
// successful query; later calls use that list without asking the firmware again. Sorting runs from
// sortVdList through vdSortFunc to displayKey, which reads the id of each drive.
InstanceTable<VolumeDataManager>& instances()
{
    static InstanceTable<VolumeDataManager> all;
    return all;
}

// The display id as a sort key; drives without identity after all others.
unsigned displayKey(const void* slot)
{
    // The sort passes the address of a list slot, so one dereference yields the drive pointer. A
    // null drive or an id of another type gets 0x10000, one above the largest 16-bit id.
    const VirtualDisk* vd = *static_cast<VirtualDisk* const*>(slot);
    const VdId* id = vd ? dynamic_cast<const VdId*>(vd->getId()) : nullptr;
    return id ? id->getDisplayId() : 0x10000u;
}

} // namespace

VolumeDataManager* VolumeDataManager::getInstance(Controller* ctrl)
{
    DEBUG_LOG(3, "VolumeDataManager getInstance Entering\n");
    return instances().get(
        ctrl, [ctrl] { return new VolumeDataManager(ctrl); }, [](VolumeDataManager& m) { m.refreshIdentity(); });
}

void VolumeDataManager::refreshIdentity()
{
    // Without a controller, or with an id of another type, the previous number stays; it is 0 in a
    // new manager.
    QuellonCtrlId* q = controllerPtr_ ? dynamic_cast<QuellonCtrlId*>(controllerPtr_->getControllerId()) : nullptr;
    if (q)
        m_QuellonCtrlId = static_cast<int>(q->getCtrlId());
}

void VolumeDataManager::releaseInstances()
{
    instances().clear();
}

int VolumeDataManager::getLDExposedToHostList()
{
    // The test is on the pointer, not the count, so a list that came back empty also counts as
    // read.
    if (ldExposedToHostDevices)
        return 0;
    DEBUG_LOG(3, "VolumeDataManager::getLDExposedToHostList Entering");
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = ZR8_QUERY_TYPE_LD_EXPOSED_TO_HOST;
    ZR8_BITMAP* bm = nullptr;
    const int st =
        static_cast<int>(ZorLIBFacade::getInstance()->getQueryList(static_cast<U32>(m_QuellonCtrlId), mbox, &bm));
    DEBUG_LOG(3, "VolumeDataManager::getLDExposedToHostList retCode:%d", st);
    // The list stays null on failure, which is what makes the next call query again.
    if (st != 0) {
        ZorLIBFacade::releaseAnswer(bm);
        return st;
    }
    ldExposedToHostDevices = new ArrayList<U16>(4);
    const U32 bits = bm ? bm->numberOfValidBits : 0;
    DEBUG_LOG(4, "VolumeDataManager::getLDExposedToHostList - LD Exposed to OS Count:%d", bits);
    const U8* bytes = bm ? reinterpret_cast<const U8*>(bm->w) : nullptr;
    // Bits run from the lowest of each byte: id 10 is mask 0x04 in byte 1. The 0x10000 bound keeps
    // the cast to U16 from wrapping to a low id, and a null answer gives zero bits, so bytes is
    // not dereferenced then.
    for (U32 n = 0; n < bits && n < 0x10000; ++n)
        if (bytes[n / 8] & (1u << (n % 8)))
            ldExposedToHostDevices->add(static_cast<U16>(n));
    DEBUG_LOG(3, "VolumeDataManager::getLDExposedToHostList - ldExposedToHostDevices->getCount(): %d",
              ldExposedToHostDevices->getCount());
    ZorLIBFacade::releaseAnswer(bm);
    return 0;
}

int VolumeDataManager::isLDExposedToHost(U16 persistentId, bool& isExposed)
{
    DEBUG_LOG(4, "VolumeDataManager::isExposedToHost Entering persistentId:%d", persistentId);
    const int st = getLDExposedToHostList();
    // Cleared whatever the read returned, so a failed query cannot leave the caller's old value
    // standing.
    isExposed = false;
    if (st == 0 && ldExposedToHostDevices)
        for (U16 i = 0; i < ldExposedToHostDevices->getCount() && !isExposed; ++i)
            isExposed = ldExposedToHostDevices->get(i) == persistentId;
    DEBUG_LOG(3, "VolumeDataManager::isExposedToHost Exiting retCode:%d persistenId:%d isExposed:%d", st,
              persistentId, isExposed ? 1 : 0);
    return st;
}

int vdSortFunc(const void* first, const void* second)
{
    const unsigned a = displayKey(first);
    const unsigned b = displayKey(second);
    // Compared rather than subtracted, because the keys are unsigned and 1 - 2 would wrap to a
    // large value.
    return a < b ? -1 : a > b ? 1 : 0;
}

void VolumeDataManager::sortVdList(VdList* vdList)
{
    if (vdList)
        vdList->sort(vdSortFunc);
}
