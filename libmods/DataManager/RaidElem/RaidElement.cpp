// Roots of the element model.
#include "libmods/DataManager/RaidElem/RaidElement.h"

#include "libmods/CtrlMgmt/Ctrl.h"

RaidElementData::RaidElementData(Controller* controller, RaidElementId* id)
    : controllerPtr_(controller), controllerIdPtr_(controller ? controller->getControllerId() : nullptr), idPtr_(id)
{
}

RaidElementData::~RaidElementData() {}

RaidElement::RaidElement(RaidElementData* data, Controller* controller) : controllerPtr_(controller), dataPtr_(data)
{
}

RaidElement::~RaidElement() {}

RaidElementId* RaidElement::getId() const
{
    return dataPtr_ ? dataPtr_->getId() : nullptr;
}
