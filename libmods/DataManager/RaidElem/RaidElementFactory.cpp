// The element factory and the registration of the element classes.
#include "libmods/DataManager/RaidElem/RaidElementFactory.h"

#include "libmods/DataManager/RaidElem/ArrayHmg.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

RaidElementFactory* RaidElementFactory::getInstance()
{
    static RaidElementFactory instance;
    return &instance;
}

RaidElementFactory::RaidElementFactory()
{
    for (U8 i = 0; i < MAX_RE_TYPES; ++i)
        reTypeList[i] = nullptr;
}

RaidElementFactory::~RaidElementFactory()
{
    for (U8 i = 0; i < MAX_RE_TYPES; ++i) {
        delete reTypeList[i];
        reTypeList[i] = nullptr;
    }
}

void RaidElementFactory::registerCreateMethod(U8 reType, ReCreateMethod method)
{
    if (reType >= MAX_RE_TYPES)
        return;
    if (!reTypeList[reType])
        reTypeList[reType] = new CreateMethodList(4);
    reTypeList[reType]->add(method);
}

RaidElement* RaidElementFactory::create(U8 reType, RaidElementData* data, Controller* controller)
{
    if (reType >= MAX_RE_TYPES || !reTypeList[reType])
        return nullptr;
    CreateMethodList* list = reTypeList[reType];
    for (U16 i = 0; i < list->getCount(); ++i) {
        RaidElement* element = list->get(i)(data, controller);
        if (element)
            return element;
    }
    return nullptr;
}

void initManager()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RaidElementFactory* f = RaidElementFactory::getInstance();
    f->registerCreateMethod(RE_TYPE_PD, makeFunctor(static_cast<ReCreateMethod*>(nullptr), &PhysicalDevice::create));
    f->registerCreateMethod(RE_TYPE_VD, makeFunctor(static_cast<ReCreateMethod*>(nullptr), &VirtualDisk::create));
    f->registerCreateMethod(RE_TYPE_ARRAY, makeFunctor(static_cast<ReCreateMethod*>(nullptr), &ArrayHmg::create));
    f->registerCreateMethod(RE_TYPE_DG, makeFunctor(static_cast<ReCreateMethod*>(nullptr), &DiskGroup::create));
    f->registerCreateMethod(RE_TYPE_SPARE, makeFunctor(static_cast<ReCreateMethod*>(nullptr), &Spare::create));
    f->registerCreateMethod(RE_TYPE_SPAN, makeFunctor(static_cast<ReCreateMethod*>(nullptr), &Span::create));
}
