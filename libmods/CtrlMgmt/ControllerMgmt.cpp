// The registry of discovery back ends and the library back end.
#include "libmods/CtrlMgmt/ControllerMgmt.h"

#include "libmods/CtrlMgmt/CtrlExpl.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

// Gathers controller identities from the registered back ends and turns an identity into a
// controller object. The base explore asks the back ends in registration order, merges their lists
// and drops those that return null, so registration has to come first. Base detect hands an
// identity to the QuellonControllerMgmt singleton, which sets QuellonController::controllerType_,
// registers the create function under that type and lets the factory build the object. The
// registry list and that type are static state shared by all callers.
ArrayList<ControllerMgmt*>* ControllerMgmt::ctrlMgmtListPtr_ = nullptr;

namespace {

// Shared walk of the detection of a list of identities.
ArrayList<Controller*>* detectEach(ControllerMgmt* mgmt, ArrayList<ControllerId*>* ids)
{
    if (!ids || ids->getCount() == 0)
        return nullptr;
    ArrayList<Controller*>* list = new ArrayList<Controller*>(ids->getCount());
    for (U16 i = 0; i < ids->getCount(); ++i) {
        Controller* c = mgmt->detect(ids->get(i));
        if (c)
            list->add(c);
    }
    // Identities that could not be detected leave no gap, so positions here may differ from those
    // in ids, and the list may be empty without being null.
    return list;
}

} // namespace

ControllerMgmt::ControllerMgmt()
{
    initCtrl();
}

ControllerMgmt* ControllerMgmt::getInstance(U8 /*unused*/)
{
    static ControllerMgmt instance;
    return &instance;
}

void ControllerMgmt::registerCtrl(ControllerMgmt* backEnd)
{
    if (!ctrlMgmtListPtr_)
        ctrlMgmtListPtr_ = new ArrayList<ControllerMgmt*>(5);
    ctrlMgmtListPtr_->add(backEnd);
}

void ControllerMgmt::clearRegistry()
{
    delete ctrlMgmtListPtr_;
    ctrlMgmtListPtr_ = nullptr;
}

ControllerMgmt* ControllerMgmt::getCtrlMgmtPtr(U8 /*controllerType*/)
{
    return QuellonControllerMgmt::getInstance(0);
}

ArrayList<ControllerId*>* ControllerMgmt::explore()
{
    DEBUG_LOG(3, "ControllerMgmt::explore Entering");
    ArrayList<ControllerId*>* ids = new ArrayList<ControllerId*>(4);
    if (ctrlMgmtListPtr_) {
        ArrayList<U16> empty(4);
        for (U16 i = 0; i < ctrlMgmtListPtr_->getCount(); ++i) {
            ArrayList<ControllerId*>* found = ctrlMgmtListPtr_->get(i)->explore();
            if (!found) {
                // Removal waits until the loop is over, since taking an entry out here would shift
                // the next back end into slot i and skip it.
                empty.add(i);
                continue;
            }
            for (U16 j = 0; j < found->getCount(); ++j)
                ids->add(found->get(j));
            // The identity pointers now live in ids, so just the container is freed.
            delete found;
        }
        // Remove from the back, so the remembered indexes stay valid.
        for (U16 k = empty.getCount(); k > 0; --k)
            ctrlMgmtListPtr_->remove(empty.get(static_cast<U16>(k - 1)));
    }
    if (ids->getCount() == 0) {
        delete ids;
        ids = nullptr;
    }
    DEBUG_LOG(3, "ControllerMgmt::explore Exiting with %u identities", ids ? ids->getCount() : 0u);
    return ids;
}

ArrayList<Controller*>* ControllerMgmt::detectAllControllers(ArrayList<ControllerId*>* ids)
{
    return detectEach(this, ids);
}

Controller* ControllerMgmt::detect(ControllerId* id)
{
    if (!id)
        return nullptr;
    ControllerMgmt* backEnd = getCtrlMgmtPtr(id->getControllerType());
    return backEnd ? backEnd->detect(id) : nullptr;
}

QuellonControllerMgmt::QuellonControllerMgmt(U8 id) : QuellonCtMgmtId_(id)
{
    // Before the first detection controllerType_ is 255, which the factory ignores, so this
    // registers nothing then.
    ControllerFactory::getInstance()->registerCreateMethod(QuellonController::controllerType_,
                                                           &QuellonController::create);
}

QuellonControllerMgmt* QuellonControllerMgmt::getInstance(U8 id)
{
    static QuellonControllerMgmt instance(id);
    return &instance;
}

ArrayList<ControllerId*>* QuellonControllerMgmt::explore()
{
    if (QuellonCtMgmtId_ != 0)
        return nullptr;
    return QuellonControllerExplorer::getInstance()->explore();
}

ArrayList<Controller*>* QuellonControllerMgmt::detectAllControllers(ArrayList<ControllerId*>* ids)
{
    return detectEach(this, ids);
}

void QuellonControllerMgmt::registerCtrlByMode(int controllerType)
{
    // The type must be set first, because the constructor of the temporary reads it to choose the
    // factory slot; the temporary has no other use.
    QuellonController::controllerType_ = static_cast<U16>(controllerType);
    QuellonControllerMgmt temporary(0);
}

Controller* QuellonControllerMgmt::detect(ControllerId* id)
{
    if (!id)
        return nullptr;
    const U16 type = id->getControllerType();
    registerCtrlByMode(type);
    if (type > 254)
        return nullptr;
    return ControllerFactory::getInstance()->create(type, id);
}
