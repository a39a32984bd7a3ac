// Controller objects: the kinds a controller belongs to, the controller
// classes, their factory by controller type and the registry of detection
// functions.
#pragma once

#include <string>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

// Controller type that names no kind.
constexpr U16 INVALID_CONTROLLER_TYPE = 255;
// Slots of the controller factory and of a detection list.
constexpr U16 MAX_CONTROLLER_TYPES = 32;

// Opaque detection data handed to detection functions.
class CddpData;

// The kinds a controller object belongs to, in the order they were added.
class ControllerTypeList {
public:
    explicit ControllerTypeList(U16 size);
    ~ControllerTypeList();
    ControllerTypeList(const ControllerTypeList&) = delete;
    ControllerTypeList& operator=(const ControllerTypeList&) = delete;

    // Ignored when the list is full.
    void add(U16 type);
    U16 getControllerTypeCount() const { return currentListCount_; }
    // INVALID_CONTROLLER_TYPE when index is not below the count.
    U16 getControllerType(U16 index) const;

private:
    U16 listSize_;
    U16 currentListCount_;
    U16* list_;
};

typedef U16 (*ControllerDetectMethod)(CddpData*);

class ControllerDetectMethodList {
public:
    ControllerDetectMethodList();
    // Ignored when 32 are held.
    void add(ControllerDetectMethod method);
    U8 getCount() const { return detectMethodCount_; }
    // The default method when index is not below the count.
    ControllerDetectMethod get(U8 index) const;
    // The first answer other than 255 in registration order; 255 when none.
    U16 detect(CddpData* data) const;

private:
    U8 detectMethodCount_;
    ControllerDetectMethod detectMethodList_[MAX_CONTROLLER_TYPES];
    ControllerDetectMethod defaultDetectMethod_;
};

// Owns every detection list made; deletes them at exit.
class ControllerDetectMethodListContainer {
public:
    static ControllerDetectMethodListContainer* getInstance();
    ~ControllerDetectMethodListContainer();
    void add(ControllerDetectMethodList* list);

private:
    ControllerDetectMethodListContainer() : detectMethodListList_(4) {}
    ArrayList<ControllerDetectMethodList*> detectMethodListList_;
};

class Controller {
public:
    explicit Controller(ControllerId* id);
    virtual U16 getControllerType() const { return controllerType_; }
    virtual ControllerTypeList* getControllerTypeList() { return &typeList_; }
    virtual std::string toString() const = 0;
    virtual ControllerId* getControllerId() const { return controllerIdPtr_; }
    virtual void deleteSelf() { delete this; }
    virtual U8 getStartDisplayId() const = 0;
    virtual std::string getOemName() const = 0;
    virtual ~Controller() {}

    void addControllerType(U16 type) { typeList_.add(type); }
    int execute() { return 0; }
    void addDataProvider() {}
    static void deregisterDetectMethod() {}

    static void setdisplayIdOffset(U8 offset) { displayIdOffset = offset; }
    static U8 getdisplayIdOffset() { return displayIdOffset; }
    static void registerDetectMethod(ControllerDetectMethod method);
    static U16 detect(CddpData* data);

    static const U16 controllerType_ = 0;

private:
    ControllerTypeList typeList_;
    ControllerId* controllerIdPtr_;
    static ControllerDetectMethodList* detectMethodListPtr_;
    static U8 displayIdOffset;
};

class OemController : public virtual Controller {
public:
    explicit OemController(ControllerId* id);
    U16 getControllerType() const override { return controllerType_; }
    virtual U16 getBestMatchControllerType(const ControllerTypeList& list) = 0;
    ~OemController() override {}

    static const U16 controllerType_ = 1;
};

// The controller object of this controller family. Each object keeps the
// controller type it was made for, so objects made for controllers of
// different types answer each their own type.
class QuellonController : public OemController {
public:
    explicit QuellonController(ControllerId* id);
    U16 getControllerType() const override { return objectType_; }
    U16 getBestMatchControllerType(const ControllerTypeList&) override { return 0; }
    ~QuellonController() override {}
    std::string toString() const override;
    U8 getStartDisplayId() const override { return 0; }
    std::string getOemName() const override { return "VEX"; }

    static Controller* create(ControllerId* id);
    static U16 detect(CddpData* data);

    // Type of the identity being made into an object; set by each detection.
    static U16 controllerType_;

private:
    U16 objectType_;
    static ControllerDetectMethodList* detectMethodListPtr_;
};

typedef Controller* (*ControllerCreateMethod)(ControllerId*);

class ControllerFactory {
public:
    static ControllerFactory* getInstance();
    // Replaces the slot; ignored for a type of 32 or more.
    void registerCreateMethod(U16 type, ControllerCreateMethod method);
    // Null when the slot is empty or the type is 32 or more.
    Controller* create(U16 type, ControllerId* id);

private:
    ControllerFactory();
    ControllerCreateMethod createMethodList_[MAX_CONTROLLER_TYPES];
};

// Registers the detection function of a controller class.
template <class CtrlClass, class Base>
class ControllerRegistration {
public:
    ControllerRegistration() { Base::registerDetectMethod(&CtrlClass::detect); }
    virtual ~ControllerRegistration() {}
};

// Registers the controller kinds; once per process.
void initCtrl();
// Registers the discovery back end.
void initCtrlMgmt();
