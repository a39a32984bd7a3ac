// The element model as the controller rating and the summary row read it:
// the configuration refresh with its drive and virtual-drive lists, the
// enclosure states and the count of virtual drives that are not optimal,
// each through the data manager that owns it.
#pragma once

#include <vector>

#include "libmods/DataManager/ControllerShow/CtrlStatusRules.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class Controller;
class PhysicalDevice;
class VirtualDisk;

// The lists of the configuration data manager (not owned; null when none).
struct CtrlStatusLists {
    const ArrayList<PhysicalDevice*>* pds = nullptr;
    const ArrayList<VirtualDisk*>* vds = nullptr;
};

// Refreshes the controller's element model (enclosures, drives,
// configuration) and answers its lists; the refresh's status (-1 when no
// configuration data manager can be had).
int refreshCtrlStatusLists(Controller* ctrl, CtrlStatusLists* lists);
// The drive list the configuration data manager holds now, refreshed or
// not; null when it holds none.
const ArrayList<PhysicalDevice*>* ctrlStatusDriveList(Controller* ctrl);
// Appends the state of each enclosure the drive data manager lists, in the
// firmware's order; that read's status.
int readCtrlStatusEnclosures(Controller* ctrl, std::vector<CtrlEnclosureState>* out);
// The number of virtual drives that are not optimal; its status.
int ctrlNonOptimalVdCount(Controller* ctrl, U16* count);
