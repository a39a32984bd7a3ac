// DriveDataManager: the per-controller drive and enclosure data manager.
// This part holds the host-exposure query and the list of unconfigured drives; one instance per controller.
#pragma once

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class Controller;
class PhysicalDevice;

class DriveDataManager {
public:
    // The manager of `ctrl` (not null), created on first use; null for a
    // 65th controller or a null controller.
    static DriveDataManager* getInstance(Controller* ctrl);
    // Destroys every instance (end of a run; tests).
    static void releaseInstances();

    // isExposed becomes true when the firmware lists the drive of that
    // persistent id as exposed to the host (query 18); a failed query
    // returns its status with isExposed false.
    int isPDExposedToHost(U16 persistentId, bool& isExposed);

    // A new list (the caller owns it, not the drives) of the configuration's
    // drives that report themselves configurable; -1 without a
    // configuration manager or drive list.
    int getUncfgPdList(ArrayList<PhysicalDevice*>** list);

    Controller* getController() const { return controllerPtr_; }

private:
    explicit DriveDataManager(Controller* ctrl) : controllerPtr_(ctrl) {}
    Controller* controllerPtr_;
};
