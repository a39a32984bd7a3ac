// Controller wrappers: one command bound to one controller (or to none), run
// by the processor registered for the command's processor id and the
// wrapper's controller type.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/KelUtil/Types.h"

class Controller;
class ParsedObject;
class CommandProcessor;

// Controller types of the wrapper kinds.
constexpr U16 CP_CTRL_TYPE_NONE = 0;
constexpr U16 CP_CTRL_TYPE_OEM = 1;
constexpr U16 CP_CTRL_TYPE_VEX = 4;
constexpr U16 CP_CTRL_TYPE_RAID = 17;
constexpr U16 CP_CTRL_TYPE_HBA = 18;

class CpController : public CLIHelper {
public:
    // Binds the command to the controller (null: a command without one). With
    // ownsCommand the wrapper deletes the command object with itself.
    CpController(Controller* controller, ParsedObject* command, bool ownsCommand = false);
    ~CpController() override;
    CpController(const CpController&) = delete;
    CpController& operator=(const CpController&) = delete;

    virtual U16 getCpControllerType() const { return cpControllerType_; }
    // Runs the command on this controller; its status.
    virtual int process();
    virtual Controller* getController() const { return controllerPtr_; }

    ParsedObject* getParsedObject() const { return parsedObjectPtr_; }

    static const U16 cpControllerType_ = CP_CTRL_TYPE_NONE;

private:
    Controller* controllerPtr_;
    ParsedObject* parsedObjectPtr_;
    CommandProcessor* cpPtr_;
    bool ownsCommand_;
};

class OemCpController : public virtual CpController {
public:
    OemCpController(Controller* controller, ParsedObject* command, bool ownsCommand)
        : CpController(controller, command, ownsCommand) {}
    U16 getCpControllerType() const override { return cpControllerType_; }
    ~OemCpController() override = 0;

    static const U16 cpControllerType_ = CP_CTRL_TYPE_OEM;
};

class VexCpController : public OemCpController {
public:
    VexCpController(Controller* controller, ParsedObject* command, bool ownsCommand)
        : CpController(controller, command, ownsCommand), OemCpController(controller, command, ownsCommand) {}
    U16 getCpControllerType() const override { return cpControllerType_; }
    ~VexCpController() override = 0;

    static const U16 cpControllerType_ = CP_CTRL_TYPE_VEX;
};

// The wrapper of RAID controllers.
class VexSasHwrCpController : public VexCpController {
public:
    VexSasHwrCpController(Controller* controller, ParsedObject* command, bool ownsCommand)
        : CpController(controller, command, ownsCommand), VexCpController(controller, command, ownsCommand) {}
    U16 getCpControllerType() const override { return cpControllerType_; }
    ~VexSasHwrCpController() override {}

    static CpController* create(Controller* controller, ParsedObject* command, bool ownsCommand);

    static const U16 cpControllerType_ = CP_CTRL_TYPE_RAID;
};

// The wrapper of HBA controllers and of controllers that are not operational.
class ITCpController : public VexCpController {
public:
    ITCpController(Controller* controller, ParsedObject* command, bool ownsCommand)
        : CpController(controller, command, ownsCommand), VexCpController(controller, command, ownsCommand) {}
    U16 getCpControllerType() const override { return cpControllerType_; }
    ~ITCpController() override {}

    static CpController* create(Controller* controller, ParsedObject* command, bool ownsCommand);

    static const U16 cpControllerType_ = CP_CTRL_TYPE_HBA;
};

typedef CpController* (*CpControllerCreateMethod)(Controller*, ParsedObject*, bool);

// The wrapper kinds by controller type.
class CpControllerFactory {
public:
    static CpControllerFactory* getInstance();
    // Replaces the slot; a type of 32 or more is ignored.
    virtual void registerCreateMethod(U16 type, CpControllerCreateMethod method);
    // The wrapper for the controller's type, or null when no kind serves it.
    virtual CpController* create(Controller* controller, ParsedObject* command, bool ownsCommand = false);
    virtual ~CpControllerFactory() {}

private:
    CpControllerFactory();
    CpControllerCreateMethod createMethodList_[32];
};

template <class Kind>
class CpControllerRegistration {
public:
    CpControllerRegistration() { CpControllerFactory::getInstance()->registerCreateMethod(Kind::cpControllerType_, &Kind::create); }
    virtual ~CpControllerRegistration() {}
};

// Registers the two wrapper kinds, once per process.
void initOemCpCtMgmt();
