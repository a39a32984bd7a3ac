// Command dispatch: finds the controllers each command object addresses,
// refuses controllers that cannot serve it, binds the command to a
// controller wrapper of the controller's type and runs it.
#pragma once

#include <string>
#include <vector>

#include "libmods/KelUtil/Types.h"

template <class T>
class ArrayList;
class ParsedObject;
class CpController;
class Controller;
class ControllerId;

class CpControllerMgmt {
public:
    // The process-wide dispatcher, created on first use.
    static CpControllerMgmt* getInstance();

    virtual ~CpControllerMgmt() {}

    // Runs the command objects in list order and deletes the list container
    // (not its elements). Returns the run's status: the last non-zero status
    // met, or 0.
    int process(ArrayList<ParsedObject*>* commands);

    // One new wrapper (holding its own copy of the command) per controller
    // that a wrapper kind serves, in display-id order; null when there is
    // none. The caller owns the list and the wrappers. Controllers that no
    // wrapper kind serves are left out; unservedDisplayIds() names them.
    ArrayList<CpController*>* getAllCpControllers(ParsedObject* command);
    // Display ids of the controllers the last getAllCpControllers left out.
    const std::vector<U8>& unservedDisplayIds() const { return unserved_; }

    // The wrapper for the command's single controller, a wrapper without
    // controller, or null. The wrapper does not own the command object.
    CpController* getCpController(ParsedObject* command);

    // Runs discovery once per run and keeps its identities.
    void getControllerIdList();

    Controller* matchCtrlForDisplayId(U8 displayId, ArrayList<Controller*>* list);

    // Whether the command may run on controllers that are not operational.
    bool checkCommand(ArrayList<ParsedObject*>* commands);

    // The refusal text of a working state, or an empty text.
    std::string getAdapterStatusStr(U32 state, U32 displayId, const char* sasText);

    // Prints a dispatcher "Command Status" document; returns 0.
    int handleOuput(int status, std::string message, U8 displayId, const char* sasText);

    // Releases the run's controller objects, identities and element models
    // (what process releases when it ends; nothing when already released).
    void endOfRun();

    // The identities and controller objects of the run (null when none).
    ArrayList<ControllerId*>* controllerIdListPtr_;
    ArrayList<Controller*>* controllerListPtr_;
    int objectType;

private:
    CpControllerMgmt();
    CpControllerMgmt(const CpControllerMgmt&) = delete;
    CpControllerMgmt& operator=(const CpControllerMgmt&) = delete;

    enum SasRead { SAS_READ_OK, SAS_READ_FAILED, SAS_READ_NO_DATA_MANAGER };
    // The controller's SAS address text ("0X%llX"), empty when not read.
    SasRead readSasAddress(Controller* controller, char* text, size_t room, U64* address);

    // The next display id after `last` (255: none given yet).
    U8 nextDisplayId(U8 last, Controller* controller) const;

    struct RunState;
    int runWrappers(std::vector<CpController*>& wrappers, ParsedObject* command, RunState& run);
    // Both return false when the run must stop at once.
    bool processSingle(ParsedObject* command, bool allowance, RunState& run);
    bool processAll(ParsedObject* command, bool allowance, RunState& run);

    std::vector<U8> unserved_;
};

// True when the command's SAS-address text and a controller's address text
// name the same address. Both are read as hexadecimal numbers (an optional
// "0x" or "0X" in front), so leading zeros and letter case do not matter:
// "0x050251AB00000A10" matches the controller text "0X50251AB00000A10".
// A text that is empty or not a hexadecimal number matches nothing.
bool sasAddressEqual(const char* commandSas, const char* controllerSas);
