// The property steps of the virtual-drive set command: one row per property
// (key, labels, capability, current value, value map, setter, messages) and
// the quirks of single properties as overrides of the common step.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class Controller;
class CtrlDataManager;
class KeyValueAdapter;
class SetVdPropCp;
class VirtualDisk;

// How a step ends the property walk.
enum class VdPropEnd {
    Next,        // go on with the next property attribute
    EndVd,       // end this virtual drive's walk; the next one is handled
    EndCommand,  // end the command with the walk's endStatus, no final output
};

// The state one command shares with its property steps.
struct VdPropWalk {
    SetVdPropCp* cp = nullptr;
    KeyValueAdapter* keyValues = nullptr;
    Controller* ctrl = nullptr;
    CtrlDataManager* ctrlDm = nullptr;  // may be null: capabilities then read as absent
    VirtualDisk* vd = nullptr;
    U16 ldNumber = 0;
    json::Object objStat;
    unsigned index = 0;          // the attribute being handled; the unmap step may step over one
    bool partialErr = false;
    bool currentPolWT = false;   // a write-back request left the drive in write-through
    std::string errMsg;
    int endStatus = 0;           // the status of an EndCommand
};

// Runs the step of the attribute at walk.index, whose key is `key`, on
// walk.vd inside a begun update. An attribute of no property adds no row.
VdPropEnd runVdPropStep(VdPropWalk& walk, U16 key);
