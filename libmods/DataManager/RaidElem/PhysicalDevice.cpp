// The drive element.
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"

#include "libmods/DataManager/RaidElem/Spare.h"

RaidElement* PhysicalDevice::create(RaidElementData* data, Controller* controller)
{
    PdData* pdData = dynamic_cast<PdData*>(data);
    if (!pdData)
        return nullptr;
    return new PhysicalDevice(pdData, controller);
}

std::string PhysicalDevice::toString()
{
    std::string text = pdDataPtr_->toString();
    text += sparePtr_ ? sparePtr_->toString() : std::string("\n");
    return text;
}

int PhysicalDevice::getSpareInfo(json::Object& spareData)
{
    return sparePtr_ ? sparePtr_->SpareInfo(spareData) : 0;
}
