// DriveDataManager: the per-controller drive and enclosure data manager.
// This part holds the host-exposure query; one instance per controller.
#pragma once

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

    // The name of a connector type code into `name` (at least 24 bytes):
    // "0x%x(Unknown)" for a code without a name.
    void getConnectorTypeStr(U8 connectorType, char* name);

    Controller* getController() const { return controllerPtr_; }

private:
    explicit DriveDataManager(Controller* ctrl) : controllerPtr_(ctrl) {}
    Controller* controllerPtr_;
};
