// The processor registry: create functions of the processor classes by
// processor id, and the choice of the processor for a controller wrapper.
#pragma once

#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

// Slots of the registry: processor ids 0 to 254.
constexpr U16 MAX_FIRST_OPTION_TOKENS = 255;
// Create functions one processor id can hold.
constexpr U8 MAX_CREATE_METHODS_PER_ID = 20;

// Makes a processor for a controller type, or answers null when the class
// does not serve that type.
typedef CommandProcessor* (*CpCreateMethod)(U16 controllerType);
// True when the command prints text whatever writer the run asked for.
typedef bool (*CpPrintsTextMethod)(ParsedObject* command);

class CpFactory {
public:
    typedef struct _CpCreateMethodListInfoT {
        U8 count;
        CpCreateMethod methodList[MAX_CREATE_METHODS_PER_ID];
    } CpCreateMethodListInfoT;

    static CpFactory* getInstance();

    // Appends a create function to the slot of `id`; an id of 255 or more or
    // a full slot changes nothing.
    void registerCreateMethod(U16 id, CpCreateMethod createMethod);
    // The first processor of the command's processor id that accepts the
    // wrapper's controller type; null when none does. The caller owns it.
    CommandProcessor* create(CpController* controller, ParsedObject* command);
    // The same choice by processor id and controller type.
    CommandProcessor* create(U16 processorId, U16 controllerType);
    // True when NO create function is registered for `id` (ids of 255 or
    // more included): the help lookup hides such entries.
    bool isRegistered(U16 id) const;
    // True when a create function is registered for `id` (false for ids of
    // 255 or more).
    bool hasProcessor(U16 id) const { return getCount(id) > 0; }
    // Create functions registered for `id` (0 for ids of 255 or more).
    U8 getCount(U16 id) const { return id < MAX_FIRST_OPTION_TOKENS ? createMethodList_[id].count : 0; }
    // A processor whose answers are text for some of its commands registers
    // the test here; the command driver asks printsText before the first
    // document of the run, so that every controller's document of one run is
    // printed by the one writer. An id of 255 or more changes nothing.
    void registerPrintsText(U16 id, CpPrintsTextMethod test);
    // True when the processor of the command's id prints it as text.
    bool printsText(ParsedObject* command) const;

private:
    // Trivial: the one registry, a static object, starts zeroed with the
    // program's data instead of being cleared at run time.
    CpFactory() = default;
    CpCreateMethodListInfoT createMethodList_[MAX_FIRST_OPTION_TOKENS];
    CpPrintsTextMethod printsText_[MAX_FIRST_OPTION_TOKENS];
};

// Registers the create function of a processor class under each processor
// id the class serves.
template <class Cp>
class CpSubRegistration {
public:
    CpSubRegistration()
    {
        CpFactory* factory = CpFactory::getInstance();
        if (!factory)
            return;
        TokenIdList* ids = Cp::getSupportedTokenId();
        if (!ids)
            return;
        for (U8 i = 0; i < ids->getCount(); ++i)
            factory->registerCreateMethod(ids->get(i), &createAny);
        delete ids;
    }
    virtual ~CpSubRegistration() {}

private:
    static CommandProcessor* createAny(U16 controllerType) { return Cp::create(controllerType); }
};

template <class Cp>
class CpRegistration : public CpSubRegistration<Cp> {
public:
    ~CpRegistration() override {}
};
