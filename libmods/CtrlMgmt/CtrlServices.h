// What controller dispatch and the shared output need of the data managers:
// whether a controller's data manager can be had, a manufacturing page of the
// controller, its live safe-mode state, and the release of the element models
// at the end of a run. The controller data manager provides them and
// controller dispatch registers them as the default; tests may install others.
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
    // header reports length 0 gives 0 and leaves *data untouched.
    virtual int getManufacturingPage(Controller* controller, U8 page, U8 action, U8 pageType, U8** data,
                                     U32 pageAddress) = 0;
    // Re-reads the controller's dynamic information; 0 and *safeMode set, or
    // the read's status with *safeMode unchanged.
    virtual int getUpdatedSafeModeStatus(Controller* controller, bool* safeMode) = 0;
    // Frees the element models of every controller; called once per run.
    virtual void freeElementModels() = 0;
    // Frees the element model of one controller whose part of a command over
    // many controllers is done; nothing by default.
    virtual void freeElementModel(Controller*) {}
};

// The installed services; when none was installed, the registered default;
// when none was registered, services under which no controller has a data
// manager.
CtrlDataServices* getCtrlDataServices();
// Services under which no controller has a data manager.
CtrlDataServices* noCtrlDataServices();
// Installs services over the default; null restores the default. Not owned.
void setCtrlDataServices(CtrlDataServices* services);
// Registers the default services (controller dispatch registers those of the
// data managers). Not owned.
void registerDefaultCtrlDataServices(CtrlDataServices* services);
// The services of the data managers (defined with the controller data
// manager; the controller layer never calls it).
CtrlDataServices* dataManagerCtrlDataServices();
