// Controller management: the registry of controller kinds and their discovery.
// This build holds the entry points the program's start and end need; the
// controller kinds and discovery are registered here as they are added.
#pragma once

#include "libmods/KelUtil/Types.h"

class ControllerMgmt {
public:
    // The process-wide instance, created on first use. The argument is not used.
    static ControllerMgmt* getInstance(U8 unused);

    virtual ~ControllerMgmt() {}

    // Releases the virtual-drive id lists of the run; this system keeps none,
    // so there is nothing to release.
    void deregisterVdIdList();

private:
    ControllerMgmt() {}
    ControllerMgmt(const ControllerMgmt&) = delete;
    ControllerMgmt& operator=(const ControllerMgmt&) = delete;
};
