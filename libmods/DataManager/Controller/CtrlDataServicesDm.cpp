// The controller data services as the data managers provide them: a
// controller's data manager, its manufacturing pages and its live safe-mode
// state come from its CtrlDataManager.
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/CtrlMgmt/CtrlServices.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

class DataManagerCtrlDataServices : public CtrlDataServices {
public:
    bool hasDataManager(Controller* controller) override
    {
        return controller && CtrlDataManager::getInstance(controller) != nullptr;
    }

    int getManufacturingPage(Controller* controller, U8 page, U8 action, U8 pageType, U8** data,
                             U32 pageAddress) override
    {
        CtrlDataManager* mgr = controller ? CtrlDataManager::getInstance(controller) : nullptr;
        if (!mgr)
            return -1;
        return mgr->getManufacturingPage(page, action, pageType, data, pageAddress);
    }

    int getUpdatedSafeModeStatus(Controller* controller, bool* safeMode) override
    {
        CtrlDataManager* mgr = controller ? CtrlDataManager::getInstance(controller) : nullptr;
        if (!mgr)
            return -1;
        return mgr->getUpdatedSafeModeStatus(safeMode);
    }

    // The element models of the command end with the configuration data
    // managers that hold them.
    void freeElementModels() override { ConfigDataManager::freeList(); }
    void freeElementModel(Controller* controller) override
    {
        ConfigDataManager::release(controller);
        // Nothing of the run asks this controller's drives again.
        auto* id = controller ? dynamic_cast<QuellonCtrlId*>(controller->getControllerId()) : nullptr;
        if (id)
            ZorLIBFacade::forgetKeptAnswers(id->getCtrlId());
    }
};

} // namespace

CtrlDataServices* dataManagerCtrlDataServices()
{
    static DataManagerCtrlDataServices services;
    return &services;
}
