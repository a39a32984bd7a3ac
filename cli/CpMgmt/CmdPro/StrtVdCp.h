// "/cx/vx start init [full] [force] | cc [force] | locate": starts an
// operation on each named virtual drive of a RAID controller, refusing to
// initialise a drive that may hold an operating system and to check one
// that was never made consistent unless forced.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class CtrlDataManager;
class KeyValueAdapter;
class ParsedObject;
class VirtualDisk;

class StartVdOpCp : public CommandProcessor, public CLIHelper {
public:
    explicit StartVdOpCp(U16 /*controllerType*/) {}
    ~StartVdOpCp() override {}

    // A new processor for RAID controllers (17), else null.
    static StartVdOpCp* create(U16 controllerType);
    // A new list holding processor id 35.
    static TokenIdList* getSupportedTokenId();

    // -1 for the refusals before any virtual drive, the configuration read
    // status, 1 when any row failed, else the status of the last operation.
    int process(CpController* controller, ParsedObject* command) override;

private:
    struct Run {
        KeyValueAdapter* keyValues;
        CtrlDataManager* ctrlDm;
        bool partialErr;
        int retVal;
        const char* opStr;
    };
    void startInit(Run& run, U16 number, VirtualDisk* vd);
    void startCc(Run& run, U16 number, VirtualDisk* vd);
    void startLocate(Run& run, U16 number, VirtualDisk* vd);
    // Appends one row; a failed one sets the error flag.
    void addRow(Run& run, U16 number, const char* operation, int status, const std::string& text,
                const std::string& errType);
    // The firmware's description of `status`, else the catalogue text `fallback`.
    std::string failureText(int status, int fallback);
};
