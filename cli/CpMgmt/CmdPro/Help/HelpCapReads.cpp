// The controller reads of help, through the controller's data manager.
#include "cli/CpMgmt/CmdPro/Help/HelpCapReads.h"

#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace help_reads {

bool hasDataManager(Controller* controller)
{
    return controller && CtrlDataManager::getInstance(controller) != nullptr;
}

namespace {

CtrlDataManager* dm(Controller* controller)
{
    return controller ? CtrlDataManager::getInstance(controller) : nullptr;
}

constexpr int NO_DATA_MANAGER = -1;

} // namespace

int sasAddress(Controller* controller, unsigned long long* wwid)
{
    CtrlDataManager* m = dm(controller);
    if (!m)
        return NO_DATA_MANAGER;
    U8* page = nullptr;
    int status = m->getManufacturingPage(5, 2, 1, &page, 0);
    // A page of length 0 is no page.
    if (status == 0 && !page)
        status = -1;
    if (status == 0) {
        MPI3_MAN_PAGE5 man5;
        std::memcpy(&man5, page, sizeof(man5));
        *wwid = man5.Phy[0].IOC_WWID;
    }
    delete[] page;
    return status;
}

int controllerInfo(Controller* controller, ZR8_CTRL_STATIC_INFO* value, ZR8_CTRL_DYNAMIC_INFO* dyn,
                   ZR8_CTRL_STATIC_INFO* populated, ZR8_CTRL_DYNAMIC_INFO* populatedDyn)
{
    CtrlDataManager* m = dm(controller);
    return m ? m->copyCtrlInfo(value, dyn, populated, populatedDyn) : NO_DATA_MANAGER;
}

int controllerProperties(Controller* controller, ZR8_CTRL_PROPERTIES* value, ZR8_CTRL_PROPERTIES* populated,
                         ZR8_CTRL_PROPERTIES* modifiable)
{
    CtrlDataManager* m = dm(controller);
    return m ? m->copyCtrlProp(value, populated, modifiable) : NO_DATA_MANAGER;
}

int autoConfiguration(Controller* controller, ZR8_AUTOCFG_PROPERTIES* value, ZR8_AUTOCFG_PROPERTIES* populated,
                      ZR8_AUTOCFG_PROPERTIES* modifiable, ZR8_AUTOCFG_PROPERTIES* defaults)
{
    CtrlDataManager* m = dm(controller);
    return m ? m->getAutoCfgProperties(value, populated, modifiable, defaults) : NO_DATA_MANAGER;
}

int snapdumpProperties(Controller* controller, ZR8_SNAPDUMP_PROPERTIES* value, ZR8_SNAPDUMP_PROPERTIES* populated,
                       ZR8_SNAPDUMP_PROPERTIES* modifiable)
{
    CtrlDataManager* m = dm(controller);
    return m ? m->getSnapdumpProperties(value, populated, modifiable) : NO_DATA_MANAGER;
}

int platformSecurity(Controller* controller, ZR8_CTRL_PSEC_INFO* info)
{
    CtrlDataManager* m = dm(controller);
    return m ? m->getPlatformSecurityInfo(info) : NO_DATA_MANAGER;
}

} // namespace help_reads
