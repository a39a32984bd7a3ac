// VolumeDataManager instances, the virtual-drive ordering and the
// host-exposure query.
#include "libmods/DataManager/VolumeDataManager.h"

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/HostExposure.h"
#include "libmods/DataManager/InstanceTable.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ZrCommon.h"

namespace {

// Keeps the managers in one table by controller and defines the order of virtual drives.
// getInstance gives the table a way to create a manager and refreshIdentity to update its
// controller id, which the library calls depend on. Sorting goes through vdSortFunc, which
// compares the keys made by displayKey.
InstanceTable<VolumeDataManager>& instances()
{
    static InstanceTable<VolumeDataManager> all;
    return all;
}

// The display id as a sort key; drives without identity after all others.
unsigned displayKey(const void* slot)
{
    // The sort passes the address of a list slot, and the slot itself holds the pointer.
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
    QuellonCtrlId* q = controllerPtr_ ? dynamic_cast<QuellonCtrlId*>(controllerPtr_->getControllerId()) : nullptr;
    // Without a QuellonCtrlId the number set before stays in force.
    if (q)
        m_QuellonCtrlId = static_cast<int>(q->getCtrlId());
}

void VolumeDataManager::releaseInstances()
{
    instances().clear();
}

int VolumeDataManager::isLDExposedToHost(U16 persistentId, bool& isExposed)
{
    return queryListHasId(controllerPtr_, ZR8_QUERY_TYPE_LD_EXPOSED_TO_HOST, persistentId, isExposed);
}

int vdSortFunc(const void* first, const void* second)
{
    const unsigned a = displayKey(first);
    const unsigned b = displayKey(second);
    // Compared and not subtracted, because the keys are unsigned and 1 - 2 would wrap to a large
    // value.
    return a < b ? -1 : a > b ? 1 : 0;
}

void VolumeDataManager::sortVdList(VdList* vdList)
{
    if (vdList)
        vdList->sort(vdSortFunc);
}
