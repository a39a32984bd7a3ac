// Controller management: the registry of discovery back ends and the back end
// of this controller family.
#pragma once

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class ControllerMgmt {
public:
    // The process-wide registry, created on first use; the argument is not used.
    static ControllerMgmt* getInstance(U8 unused);

    // Appends a back end to the registry.
    static void registerCtrl(ControllerMgmt* backEnd);
    // Empties the registry (a back end removed by explore comes back with the
    // next registration), for the next command of a process that runs several.
    static void clearRegistry();
    // The back end serving a controller type (the library back end for every type).
    static ControllerMgmt* getCtrlMgmtPtr(U8 controllerType);

    // The identities of every registered back end, in order; null when none.
    // Back ends that found nothing are removed from the registry.
    virtual ArrayList<ControllerId*>* explore();
    // One controller object per identity that can be detected; null for an
    // empty or missing list.
    virtual ArrayList<Controller*>* detectAllControllers(ArrayList<ControllerId*>* ids);
    // The controller object of one identity, or null.
    virtual Controller* detect(ControllerId* id);
    virtual ~ControllerMgmt() {}

    // Releases the virtual-drive id lists of the run; this system keeps none.
    // Runs from the end-of-run clean-up after the debug log is closed, so it
    // logs nothing.
    void deregisterVdIdList() {}

protected:
    ControllerMgmt();

private:
    ControllerMgmt(const ControllerMgmt&) = delete;
    ControllerMgmt& operator=(const ControllerMgmt&) = delete;

    static ArrayList<ControllerMgmt*>* ctrlMgmtListPtr_;
};

// The back end of the controllers the controller-access library reports.
class QuellonControllerMgmt : public ControllerMgmt {
public:
    explicit QuellonControllerMgmt(U8 id);
    ~QuellonControllerMgmt() override {}

    static QuellonControllerMgmt* getInstance(U8 id);

    ArrayList<ControllerId*>* explore() override;
    ArrayList<Controller*>* detectAllControllers(ArrayList<ControllerId*>* ids) override;
    Controller* detect(ControllerId* id) override;

    // Makes `controllerType` the type of the next controller object and
    // registers the object's create function under it.
    void registerCtrlByMode(int controllerType);
    bool getDataProviderId() const { return QuellonCtMgmtId_ == 0; }

private:
    U8 QuellonCtMgmtId_;
};

// Registers the singleton of a back end class with the registry.
template <class MgmtClass>
class ControllerMgmtRegistration {
public:
    ControllerMgmtRegistration() { ControllerMgmt::registerCtrl(MgmtClass::getInstance(0)); }
    virtual ~ControllerMgmtRegistration() {}
};
