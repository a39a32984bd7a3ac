// The firmware translator's drive look-up: a drive's enclosure and slot, found
// through the drive data manager of the run's controller with that library id.
#include "cli/CpMgmt/CpCtMgmt/DriveSlotLocator.h"

#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelError/FirmwareFailuresParser.h"
#include "libmods/KelUtil/ArList.h"

namespace {

// The first controller of the run whose identity carries library id `ctrlId`;
// null when there is none.
Controller* getController(U32 ctrlId)
{
    ArrayList<Controller*>* list = CpControllerMgmt::getInstance()->controllerListPtr_;
    if (!list)
        return nullptr;
    for (U16 i = 0; i < list->getCount(); ++i) {
        Controller* c = list->get(i);
        QuellonCtrlId* id = c ? dynamic_cast<QuellonCtrlId*>(c->getControllerId()) : nullptr;
        if (id && id->getCtrlId() == ctrlId)
            return c;
    }
    return nullptr;
}

int locateDriveSlot(U32 ctrlId, U16 persistentId, U16* enclId, U16* slotNumber)
{
    Controller* controller = getController(ctrlId);
    DriveDataManager* drives = controller ? DriveDataManager::getInstance(controller) : nullptr;
    if (!drives)
        return -1;
    return drives->getEnclSlotIDs(persistentId, enclId, slotNumber);
}

} // namespace

void installDriveSlotLocator()
{
    setDriveSlotLocator(locateDriveSlot);
}
