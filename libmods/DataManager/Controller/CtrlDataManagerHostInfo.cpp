// CtrlDataManager: the host information of the controller, read once per
// run and shared by the sections that show it.
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

int CtrlDataManager::getHostInformation(const ZR8_HOST_INFO** out)
{
    DEBUG_LOG(3, "CtrlDataManager::getHostInformation Entering");
    if (out)
        *out = nullptr;
    if (!m_hostInfo) {
        ZR8_HOST_INFO* h = m_hostInfo.create();
        ZR8_GENERIC_DATA* gen = nullptr;
        const int status = static_cast<int>(
            ZorLIBFacade::getInstance()->getHostInformation(static_cast<U32>(getQuellonCtrlId()), &h, &gen));
        if (gen)
            ZorLIBFacade::releaseAnswer(gen);
        if (status != 0) {
            m_hostInfo.reset();
            DEBUG_LOG(3, "CtrlDataManager::getHostInformation Exiting retCode:0x%X", static_cast<U32>(status));
            return status;
        }
    }
    if (out)
        *out = m_hostInfo.get();
    DEBUG_LOG(3, "CtrlDataManager::getHostInformation Exiting retCode:0");
    return 0;
}
