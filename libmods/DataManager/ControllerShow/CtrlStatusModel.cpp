// The element model of the controller rating and summary row, read through
// the configuration, volume and drive data managers.
#include "libmods/DataManager/ControllerShow/CtrlStatusModel.h"

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclosureInfo.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"

int refreshCtrlStatusLists(Controller* ctrl, CtrlStatusLists* lists)
{
    if (lists)
        *lists = CtrlStatusLists();
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrl);
    if (!cfg)
        return -1;
    const int status = ConfigDataManager::updateConfig(ctrl);
    if (status == 0 && lists) {
        lists->pds = cfg->getPdList();
        lists->vds = cfg->getVdList();
    }
    return status;
}

const ArrayList<PhysicalDevice*>* ctrlStatusDriveList(Controller* ctrl)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrl);
    return cfg ? cfg->getPdList() : nullptr;
}

int readCtrlStatusEnclosures(Controller* ctrl, std::vector<CtrlEnclosureState>* out)
{
    DriveDataManager* drives = DriveDataManager::getInstance(ctrl);
    if (!drives)
        return -1;
    ArrayList<CLI_ENCL_INFO*> list(4);
    const int status = drives->getAllEnclosureList(&list);
    for (U16 i = 0; i < list.getCount(); ++i) {
        CLI_ENCL_INFO* e = list.get(i);
        if (!e)
            continue;
        if (status == 0 && out) {
            CtrlEnclosureState s;
            s.isFault = e->isFault;
            s.enclState = e->enclState;
            out->push_back(s);
        }
        delete e;
    }
    return status;
}

int ctrlNonOptimalVdCount(Controller* ctrl, U16* count)
{
    VolumeDataManager* vols = VolumeDataManager::getInstance(ctrl);
    if (!vols)
        return -1;
    return vols->getNonOptVdCount(count);
}
