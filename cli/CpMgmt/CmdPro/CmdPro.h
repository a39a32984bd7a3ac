// The command-processor base class and the small helpers of the processors.
#pragma once

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

// The processor ids a processor class serves.
typedef ArrayList<U16> TokenIdList;

class CommandProcessor {
public:
    // Carries out the command for one controller wrapper; the command status.
    virtual int process(CpController* controller, ParsedObject* command) = 0;
    // Every processor runs once per controller wrapper.
    virtual bool isDone() { return true; }
    virtual ~CommandProcessor() {}

    // Every enclosure id is taken as valid (0); the id is left unchanged.
    int validateEnclId(CpController* controller, U16* enclosureId);
};

// Hexadecimal text to a number: leading blanks and a "0x" prefix skipped, the
// digits read up to the first other character; no digit gives 0.
U64 atoh(const char* str);

// The accepted controller types of a processor class, filled on first use.
// create() of a class constructs its processor only for a listed type.
template <class Cp>
Cp* createForTypes(ArrayList<U16>& supportedCtlTypeList, std::initializer_list<U16> types, U16 controllerType)
{
    if (supportedCtlTypeList.getCount() == 0)
        for (U16 t : types)
            supportedCtlTypeList.add(t);
    for (U16 i = 0; i < supportedCtlTypeList.getCount(); ++i)
        if (supportedCtlTypeList.get(i) == controllerType)
            return new Cp(controllerType);
    return nullptr;
}

// A new list holding the one processor id a class serves.
inline TokenIdList* singleTokenIdList(U16 id)
{
    TokenIdList* list = new TokenIdList(4);
    list->add(id);
    return list;
}
