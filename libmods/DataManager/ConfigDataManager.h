// ConfigDataManager: the per-controller configuration data manager. This
// part holds only its instances; one per controller.
#pragma once

#include "libmods/KelUtil/Types.h"

class Controller;

class ConfigDataManager {
public:
    // The manager of `ctrl`, created on first use; null for a null
    // controller or a 65th controller.
    static ConfigDataManager* getInstance(Controller* ctrl);
    // Destroys every instance (end of a run; tests).
    static void releaseInstances();

    Controller* getController() const { return controllerPtr_; }

private:
    explicit ConfigDataManager(Controller* ctrl) : controllerPtr_(ctrl) {}
    Controller* controllerPtr_;
};
