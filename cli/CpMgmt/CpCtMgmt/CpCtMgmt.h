// Command dispatch: runs the command objects of one command on the controllers
// they address.
//
// This build dispatches without controller discovery or registered command
// processors: a command that names no controller is answered "Un-supported
// command.", a named controller is not found, and an "all" command finds no
// controller. Discovery and the processor registry take their places here.
#pragma once

#include "libmods/KelUtil/Types.h"

template <class T>
class ArrayList;
class ParsedObject;
class CpController;

class CpControllerMgmt {
public:
    // The process-wide dispatcher, created on first use.
    static CpControllerMgmt* getInstance();

    virtual ~CpControllerMgmt() {}

    // Runs the command objects in list order and deletes the list container
    // (not its elements). Returns 0 when every object ran without failure,
    // else the last failing status.
    int process(ArrayList<ParsedObject*>* commands);

    // One wrapper per discovered controller for an "all" command, or null when
    // no controller was found (always null in this build).
    ArrayList<CpController*>* getAllCpControllers(ParsedObject* command);

private:
    CpControllerMgmt() {}
    CpControllerMgmt(const CpControllerMgmt&) = delete;
    CpControllerMgmt& operator=(const CpControllerMgmt&) = delete;

    // Runs one command object; returns its status.
    int processOne(ParsedObject* command);
};

// True when the command's SAS-address text and a controller's address text
// name the same address. Both are read as hexadecimal numbers (an optional
// "0x" or "0X" in front), so leading zeros and letter case do not matter:
// "0x0500605B00000A10" matches the controller text "0X500605B00000A10".
// A text that is empty or not a hexadecimal number matches nothing.
bool sasAddressEqual(const char* commandSas, const char* controllerSas);
