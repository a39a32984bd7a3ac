// The spare element.
#include "libmods/DataManager/RaidElem/Spare.h"

#include <cstdio>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/RaidElem/Array.h"

Spare::Spare(SpareData* data, Controller* controller)
    : RaidElement(data, controller), spareDataPtr_(data), pdPtr_(nullptr)
{
}

Spare::~Spare() {}

RaidElement* Spare::create(RaidElementData* data, Controller* controller)
{
    SpareData* spareData = dynamic_cast<SpareData*>(data);
    if (!spareData)
        return nullptr;
    return new Spare(spareData, controller);
}

int Spare::assignPd(PhysicalDevice* pd)
{
    pdPtr_ = pd;
    return 0;
}

int Spare::assignArray(Array* array)
{
    if (!arrayListPtr_)
        arrayListPtr_.reset(new ReArrayList(4));
    arrayListPtr_->add(array);
    return 0;
}

int Spare::getPd(PhysicalDevice** pdPtrP)
{
    if (!pdPtr_)
        return -1;
    *pdPtrP = pdPtr_;
    return 0;
}

int Spare::getArrayList(ReArrayList** arrayListPtrP)
{
    if (!arrayListPtr_)
        return -1;
    *arrayListPtrP = arrayListPtr_.get();
    return 0;
}

std::string Spare::arrayRefs()
{
    std::string refs;
    for (U16 i = 0; arrayListPtr_ && i < arrayListPtr_->getCount(); ++i) {
        Array* array = arrayListPtr_->get(i);
        U16 ref = 0;
        if (!array || array->getArrRef(&ref) != 0)
            continue;
        if (!refs.empty())
            refs += ", ";
        refs += std::to_string(static_cast<int>(ref));
    }
    return refs;
}

int Spare::SpareInfo(json::Object& spareData)
{
    const char* word = Resource::getInstance()->STR_OBJ_SPARE;
    char type[64];
    std::snprintf(type, sizeof type, arrayListPtr_ ? "Dedicated %s" : "Global %s", word);
    spareData["Type"] = json::String(type);
    bool affinity = false;
    isEnclAffinity(&affinity);
    spareData["Enclosure Affinity"] = json::String(affinity ? "Yes" : "No");
    if (arrayListPtr_)
        spareData["Dedicated Array(s)"] = json::String(arrayRefs());
    return 0;
}

std::string Spare::toString()
{
    char head[64];
    std::snprintf(head, sizeof head, "%s Information: \n", Resource::getInstance()->STR_OBJ_HOTSPARE);
    std::string text = head;
    text += "Type: ";
    text += arrayListPtr_ ? "Dedicated" : "Global";
    bool affinity = false;
    if (isEnclAffinity(&affinity) == 0 && affinity)
        text += ", with enclosure affinity";
    if (arrayListPtr_)
        text += "Array #: " + arrayRefs();
    text += "\n";
    return text;
}
