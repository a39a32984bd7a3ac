// DriveDataManager: the per-controller drive and enclosure data manager.
// This part holds the host-exposure query; one instance per controller.
#pragma once

#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/Types.h"

class Controller;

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

    Controller* getController() const { return controllerPtr_; }

    // Hands out a new list (the caller owns the container, not the drives) of
    // the model's drives that can take a new configuration, as the model
    // holds them; 0, or -1 without a model (the pointer is set to null when
    // the drive list is missing).
    int getUncfgPdList(PdList** pdListPtrP);

private:
    explicit DriveDataManager(Controller* ctrl) : controllerPtr_(ctrl) {}
    Controller* controllerPtr_;
};
