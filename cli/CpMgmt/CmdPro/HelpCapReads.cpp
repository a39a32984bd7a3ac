// The controller reads of help, through the controller data services and
// the adapter.
#include "cli/CpMgmt/CmdPro/HelpCapReads.h"

#include <cstring>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/CtrlMgmt/CtrlServices.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace help_reads {

namespace {

U32 libraryId(Controller* controller)
{
    QuellonCtrlId* id = controller ? dynamic_cast<QuellonCtrlId*>(controller->getControllerId()) : nullptr;
    return id ? id->getCtrlId() : 0;
}

} // namespace

bool hasDataManager(Controller* controller)
{
    return getCtrlDataServices()->hasDataManager(controller);
}

int sasAddress(Controller* controller, unsigned long long* wwid)
{
    U8* page = nullptr;
    int status = getCtrlDataServices()->getManufacturingPage(controller, 5, 2, 1, &page, 0);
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
    return static_cast<int>(ZorLIBFacade::getInstance()->getControllerInfo(libraryId(controller), &value, &dyn,
                                                                            nullptr, nullptr, &populated,
                                                                            &populatedDyn));
}

int controllerProperties(Controller* controller, ZR8_CTRL_PROPERTIES* value, ZR8_CTRL_PROPERTIES* populated,
                         ZR8_CTRL_PROPERTIES* modifiable)
{
    return static_cast<int>(
        ZorLIBFacade::getInstance()->getCtrlProperties(libraryId(controller), &value, &populated, &modifiable, nullptr));
}

int autoConfiguration(Controller* controller, ZR8_AUTOCFG_PROPERTIES* value, ZR8_AUTOCFG_PROPERTIES* populated,
                      ZR8_AUTOCFG_PROPERTIES* modifiable, ZR8_AUTOCFG_PROPERTIES* defaults)
{
    ZR8_AUTOCFG_SUPPORT_ARRAY* supported = nullptr;
    ZR8_AUTOCFG_SUPPORT_ARRAY* immediate = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getAutoConfigurationInfo(
        libraryId(controller), value, populated, modifiable, &supported, &immediate, defaults));
    ZorLIBFacade::releaseAnswer(supported);
    ZorLIBFacade::releaseAnswer(immediate);
    return status;
}

int snapdumpProperties(Controller* controller, ZR8_SNAPDUMP_PROPERTIES* value, ZR8_SNAPDUMP_PROPERTIES* populated,
                       ZR8_SNAPDUMP_PROPERTIES* modifiable)
{
    return static_cast<int>(
        ZorLIBFacade::getInstance()->getSnapdumPropInfo(libraryId(controller), &value, &populated, &modifiable));
}

int platformSecurity(Controller* controller, ZR8_CTRL_PSEC_INFO* info)
{
    ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY* slots = nullptr;
    ZR8_CTRL_PSEC_VERSION_ARRAY* versions = nullptr;
    ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY* certAlgos = nullptr;
    ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY* hashAlgos = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getSPDMPsecInfo(
        libraryId(controller), info, &slots, &versions, &certAlgos, &hashAlgos));
    ZorLIBFacade::releaseAnswer(slots);
    ZorLIBFacade::releaseAnswer(versions);
    ZorLIBFacade::releaseAnswer(certAlgos);
    ZorLIBFacade::releaseAnswer(hashAlgos);
    return status;
}

} // namespace help_reads
