// What controller dispatch and the shared output need of the data managers:
// whether a controller's data manager can be had, a manufacturing page of the
// controller, its live safe-mode state, and the release of the element models
// at the end of a run. The data managers install their own implementation;
// until then a built-in one reads the controller through the adapter.
#pragma once

#include "libmods/KelUtil/Types.h"

class Controller;

// Controllers a process serves at most (the size of the per-controller
// data-manager tables).
constexpr U16 MAX_CTRL_DATA_MANAGERS = 64;

class CtrlDataServices {
public:
    virtual ~CtrlDataServices() {}
    // Whether the controller's data manager can be had (false for null).
    virtual bool hasDataManager(Controller* controller) = 0;
    // MPI manufacturing page `page` read with `action`; 0 and a new buffer in
    // *data (the caller releases it with delete[]) on success. A page whose
    // header reports length 0 gives 0 and leaves *data untouched. A page is
    // read from the controller once per run; a later call gives the same
    // answer, a failed read's status included.
    virtual int getManufacturingPage(Controller* controller, U8 page, U8 action, U8 pageType, U8** data,
                                     U32 pageAddress) = 0;
    // Re-reads the controller's dynamic information; 0 and *safeMode set, or
    // the read's status with *safeMode unchanged.
    virtual int getUpdatedSafeModeStatus(Controller* controller, bool* safeMode) = 0;
    // Frees the element models of every controller and what the run read;
    // called once per run.
    virtual void freeElementModels() = 0;
};

// The installed services (the built-in ones when none was installed).
CtrlDataServices* getCtrlDataServices();
// Installs services; null restores the built-in ones. Not owned.
void setCtrlDataServices(CtrlDataServices* services);
