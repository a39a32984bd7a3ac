// The host-exposure query list of the volume and drive data managers.
#include "libmods/DataManager/HostExposure.h"

#include <cstring>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

int queryListHasId(Controller* ctrl, U8 queryType, U16 id, bool& isExposed)
{
    isExposed = false;
    ControllerId* cid = ctrl ? ctrl->getControllerId() : nullptr;
    QuellonCtrlId* q = dynamic_cast<QuellonCtrlId*>(cid);
    if (!q)
        return -1;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = queryType;
    ZR8_BITMAP* bm = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getQueryList(q->getCtrlId(), mbox, &bm));
    if (status == 0 && bm) {
        if (id < bm->numberOfValidBits)
            isExposed = ((bm->w[id / 32] >> (id % 32)) & 1u) != 0;
    }
    if (bm)
        ZorLIBFacade::releaseAnswer(bm);
    DEBUG_LOG(4, "queryListHasId - query %u id %u exposed %d retCode:%d\n", queryType, id, isExposed ? 1 : 0,
              status);
    return status;
}
