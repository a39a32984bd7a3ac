// VolumeDataManager: the per-controller virtual-drive data manager. This
// part holds the host-exposure query; one instance per controller.
#pragma once

#include "libmods/KelUtil/Types.h"

class Controller;

class VolumeDataManager {
public:
    // The manager of `ctrl` (not null), created on first use; null for a
    // 65th controller or a null controller.
    static VolumeDataManager* getInstance(Controller* ctrl);
    // Destroys every instance (end of a run; tests).
    static void releaseInstances();

    // isExposed becomes true when the firmware lists the virtual drive of
    // that persistent id as exposed to the host (query 66); a failed query
    // returns its status with isExposed false.
    int isLDExposedToHost(U16 persistentId, bool& isExposed);

    Controller* getController() const { return controllerPtr_; }

private:
    explicit VolumeDataManager(Controller* ctrl) : controllerPtr_(ctrl) {}
    Controller* controllerPtr_;
};
