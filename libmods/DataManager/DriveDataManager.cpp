// DriveDataManager instances, identity and the host-exposure list.
#include "libmods/DataManager/DriveDataManager.h"

#include <cstring>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/InstanceTable.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ZrCommon.h"

namespace {

InstanceTable<DriveDataManager>& instances()
{
    static InstanceTable<DriveDataManager> all;
    return all;
}

const QuellonCtrlId* identityOf(Controller* ctrl)
{
    ControllerId* cid = ctrl ? ctrl->getControllerId() : nullptr;
    return dynamic_cast<const QuellonCtrlId*>(cid);
}

} // namespace

DriveDataManager* DriveDataManager::getInstance(Controller* ctrl)
{
    return instances().get(ctrl, [ctrl] { return new DriveDataManager(ctrl); });
}

void DriveDataManager::releaseInstances()
{
    instances().clear();
}

DriveDataManager::~DriveDataManager()
{
    delete pdExposedToHostDevices;
}

int DriveDataManager::getQuellonCtrlId() const
{
    const QuellonCtrlId* q = identityOf(controllerPtr_);
    return q ? static_cast<int>(q->getCtrlId()) : 0;
}

U8 DriveDataManager::getCtrlOEM() const
{
    const QuellonCtrlId* q = identityOf(controllerPtr_);
    return q ? q->getCtrlOEM() : 0;
}

int DriveDataManager::getPDExposedToHostList()
{
    DEBUG_LOG(3, "DriveDataManager::getPDExposedToHostList Entering\n");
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
        DEBUG_LOG(3, "DriveDataManager::getPDExposedToHostList Exiting retCode:%d\n", status);
        return status;
    }
    pdExposedToHostDevices = new ArrayList<U16>(4);
    if (bm && bm->numberOfValidBits) {
        const U32 words = (bm->numberOfValidBits + 31u) / 32u;
        const U8* bytes = reinterpret_cast<const U8*>(bm->w);
        for (U32 k = 0; k < words * 4; ++k)
            for (U32 b = 0; b < 8; ++b)
                if (bytes[k] & (1u << b))
                    pdExposedToHostDevices->add(static_cast<U16>(8 * k + b));
    }
    ZorLIBFacade::releaseAnswer(bm);
    DEBUG_LOG(3, "DriveDataManager::getPDExposedToHostList Exiting retCode:0\n");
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
    DEBUG_LOG(4, "DriveDataManager::isPDExposedToHost pid %u exposed %d\n", persistentId, isExposed ? 1 : 0);
    return status;
}
