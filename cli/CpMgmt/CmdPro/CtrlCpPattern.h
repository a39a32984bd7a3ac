// The shape every controller maintenance processor shares: bases
// CommandProcessor (first) and CLIHelper (second), no data members, a static
// create over a function-local list of accepted controller types and a
// static getSupportedTokenId naming the processor id the class serves.
//
// A processor class derives from CtrlCpPattern<Itself, id, types...> (or the
// RaidHbaCp shorthand for the RAID and HBA firmware types), overrides
// process, and registers with registerCtrlCp<Itself>() from its register
// function.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class CtrlDataManager;

template <class Cp, U16 ProcessorId, U16... Types>
class CtrlCpPattern : public CommandProcessor, public CLIHelper {
public:
    // Initialises the two bases only.
    explicit CtrlCpPattern(U16 /*controllerType*/) {}
    ~CtrlCpPattern() override {}

    // A new processor when the type is one of Types, else null. The list of
    // accepted types is filled on the first call.
    static Cp* create(U16 controllerType)
    {
        static ArrayList<U16> supportedCtlTypeList(4);
        return createForTypes<Cp>(supportedCtlTypeList, {Types...}, controllerType);
    }
    // A new list (the caller's) of capacity 4 holding ProcessorId.
    static TokenIdList* getSupportedTokenId() { return singleTokenIdList(ProcessorId); }
};

// A processor of the RAID (17) and HBA (18) firmware types.
template <class Cp, U16 ProcessorId>
using RaidHbaCp = CtrlCpPattern<Cp, ProcessorId, CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA>;

// Registers Cp's create function under its processor id.
template <class Cp>
void registerCtrlCp()
{
    CpRegistration<Cp> registration;
}

// The data manager of the wrapper's controller; null without a controller
// or when no manager can be made.
CtrlDataManager* ctrlDataManagerOf(CpController* controller);
