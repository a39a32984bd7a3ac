// The element factory: per element type number an ordered list of create
// methods; creation answers the first element a method agrees to build.
#pragma once

#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Callback.h"

// A create method: takes the data object and the controller, answers the new
// element or null.
typedef CBFunctor2wRet<RaidElementData*, Controller*, RaidElement*> ReCreateMethod;
typedef ArrayList<ReCreateMethod> CreateMethodList;

class RaidElementFactory {
public:
    // Type slots of the table (0 to 15).
    static const U8 MAX_RE_TYPES = 16;

    // The process-wide factory, made on first use and destroyed at exit.
    static RaidElementFactory* getInstance();

    // Appends the method to the list of reType; ignored for a type of 16 or more.
    virtual void registerCreateMethod(U8 reType, ReCreateMethod method);
    // The first non-null answer of the type's methods in registration order;
    // null when none builds one or the type is 16 or more.
    virtual RaidElement* create(U8 reType, RaidElementData* data, Controller* controller);
    // Destroys the method lists (they hold no elements).
    virtual ~RaidElementFactory();

    RaidElementFactory(const RaidElementFactory&) = delete;
    RaidElementFactory& operator=(const RaidElementFactory&) = delete;

protected:
    RaidElementFactory();

private:
    CreateMethodList* reTypeList[MAX_RE_TYPES];
};

// Registers the create methods of the six element classes, in the order drive,
// virtual drive, array, drive group, spare, span; once per process (a second
// call registers nothing).
void initManager();
