// Controller objects, their factory and the detection registry.
#include "libmods/CtrlMgmt/Ctrl.h"

#include "libmods/CtrlMgmt/ControllerMgmt.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

// Builds controller objects by type and keeps the detection functions that can name a type.
// ControllerFactory maps a type below 32 to a create function, and creating a QuellonController
// records its types from base to derived in the list held by Controller. Detection functions are
// gathered in a list made on first registration and owned by a container singleton. initCtrl and
// initCtrlMgmt do their work through registration objects whose constructors register.
// QuellonController::controllerType_ has to be set before an object is created, because the
// constructor copies it.
ControllerTypeList::ControllerTypeList(U16 size) : listSize_(size), currentListCount_(0), list_(new U16[size ? size : 1]())
{
}

ControllerTypeList::~ControllerTypeList()
{
    delete[] list_;
}

void ControllerTypeList::add(U16 type)
{
    if (currentListCount_ >= listSize_)
        return;
    list_[currentListCount_++] = type;
}

U16 ControllerTypeList::getControllerType(U16 index) const
{
    return index < currentListCount_ ? list_[index] : INVALID_CONTROLLER_TYPE;
}

namespace {
U16 defaultDetectMethod(CddpData*)
{
    return 6;
}
} // namespace

ControllerDetectMethodList::ControllerDetectMethodList()
    : detectMethodCount_(0), detectMethodList_(), defaultDetectMethod_(&defaultDetectMethod)
{
}

void ControllerDetectMethodList::add(ControllerDetectMethod method)
{
    if (detectMethodCount_ >= MAX_CONTROLLER_TYPES)
        return;
    detectMethodList_[detectMethodCount_++] = method;
}

ControllerDetectMethod ControllerDetectMethodList::get(U8 index) const
{
    return index < detectMethodCount_ ? detectMethodList_[index] : defaultDetectMethod_;
}

U16 ControllerDetectMethodList::detect(CddpData* data) const
{
    // The default method is not tried here, so an empty list answers 255; get is the one that
    // falls back to it.
    for (U8 i = 0; i < detectMethodCount_; ++i) {
        U16 type = detectMethodList_[i](data);
        if (type != INVALID_CONTROLLER_TYPE)
            return type;
    }
    return INVALID_CONTROLLER_TYPE;
}

ControllerDetectMethodListContainer* ControllerDetectMethodListContainer::getInstance()
{
    static ControllerDetectMethodListContainer instance;
    return &instance;
}

ControllerDetectMethodListContainer::~ControllerDetectMethodListContainer()
{
    for (U16 i = 0; i < detectMethodListList_.getCount(); ++i)
        delete detectMethodListList_.get(i);
}

void ControllerDetectMethodListContainer::add(ControllerDetectMethodList* list)
{
    detectMethodListList_.add(list);
}

ControllerDetectMethodList* Controller::detectMethodListPtr_ = nullptr;
U8 Controller::displayIdOffset = 0;

Controller::Controller(ControllerId* id) : typeList_(MAX_CONTROLLER_TYPES), controllerIdPtr_(id)
{
    typeList_.add(controllerType_);
}

void Controller::registerDetectMethod(ControllerDetectMethod method)
{
    if (!detectMethodListPtr_) {
        detectMethodListPtr_ = new ControllerDetectMethodList();
        ControllerDetectMethodListContainer::getInstance()->add(detectMethodListPtr_);
    }
    detectMethodListPtr_->add(method);
}

U16 Controller::detect(CddpData* data)
{
    return detectMethodListPtr_ ? detectMethodListPtr_->detect(data) : INVALID_CONTROLLER_TYPE;
}

OemController::OemController(ControllerId* id) : Controller(id)
{
    addControllerType(controllerType_);
}

U16 QuellonController::controllerType_ = INVALID_CONTROLLER_TYPE;
ControllerDetectMethodList* QuellonController::detectMethodListPtr_ = nullptr;

// As the virtual base, Controller is built by this constructor and the call inside OemController
// is skipped, so its type is added once. For type 2 the list becomes 0, 1, 2. objectType_ keeps a
// copy because the next detection overwrites the static.
QuellonController::QuellonController(ControllerId* id) : Controller(id), OemController(id), objectType_(controllerType_)
{
    addControllerType(controllerType_);
}

std::string QuellonController::toString() const
{
    static const std::string text = "ZorLib IT Controller";
    return text;
}

Controller* QuellonController::create(ControllerId* id)
{
    return new QuellonController(id);
}

U16 QuellonController::detect(CddpData* data)
{
    // This list is separate from Controller's, which holds this very function; walking that one
    // here would recurse without end.
    if (detectMethodListPtr_ && detectMethodListPtr_->getCount() > 0)
        return detectMethodListPtr_->detect(data);
    return controllerType_;
}

ControllerFactory::ControllerFactory() : createMethodList_()
{
}

ControllerFactory* ControllerFactory::getInstance()
{
    static ControllerFactory instance;
    return &instance;
}

void ControllerFactory::registerCreateMethod(U16 type, ControllerCreateMethod method)
{
    if (type >= MAX_CONTROLLER_TYPES)
        return;
    createMethodList_[type] = method;
}

Controller* ControllerFactory::create(U16 type, ControllerId* id)
{
    if (type >= MAX_CONTROLLER_TYPES || !createMethodList_[type])
        return nullptr;
    return createMethodList_[type](id);
}

void initCtrl()
{
    // Constructing a ControllerMgmt calls this, even the temporary made per detection, so without
    // the flag the 32 slots would fill with duplicates.
    static bool first = true;
    if (!first)
        return;
    first = false;
    ControllerRegistration<QuellonController, Controller> registration;
}

void initCtrlMgmt()
{
    // There is no run-once flag, so a call after clearRegistry puts the back end in again.
    ControllerMgmtRegistration<QuellonControllerMgmt> registration;
}
