// The element model of the controller rating and summary row, read through
// the configuration, volume and drive data managers. Until those managers
// refresh the element model and list the enclosures, each read answers -1
// and the rules that need it add nothing.
#include "libmods/DataManager/CtrlStatusModel.h"

#include "libmods/DataManager/ConfigDataManager.h"

int refreshCtrlStatusLists(Controller* ctrl, CtrlStatusLists* lists)
{
    if (lists)
        *lists = CtrlStatusLists();
    if (!ConfigDataManager::getInstance(ctrl))
        return -1;
    return -1;
}

const ArrayList<PhysicalDevice*>* ctrlStatusDriveList(Controller*)
{
    return nullptr;
}

int readCtrlStatusEnclosures(Controller*, std::vector<CtrlEnclosureState>*)
{
    return -1;
}

int ctrlNonOptimalVdCount(Controller*, U16*)
{
    return -1;
}
