// "/cx/vx start init [full] [force] | cc [force] | locate | erase type=
// [patternA=] [patternB=] [deletevd] [force]": starts an operation on each
// named virtual drive of a RAID controller, refusing to initialise or erase
// a drive that may hold an operating system and to check one that was never
// made consistent unless forced.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "wire/Records.h"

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

    // 1 when `info` lists `eraseType` and allows the given patterns, 0 when
    // it is null or does not list the type, -1 with the reason in `message`
    // (256 bytes) when a given pattern is not supported for it. The entries
    // are stepped by their own size within the answer.
    int validateUserOptions(ZR8_SECURE_ERASE_INFO_ARRAY* info, unsigned char eraseType,
                            unsigned char patternAGiven, unsigned char& patternA, unsigned char patternBGiven,
                            unsigned char& patternB, char* message);

private:
    struct Run {
        KeyValueAdapter* keyValues;
        CtrlDataManager* ctrlDm;
        bool partialErr;
        int retVal;
        const char* opStr;
        U8 patternAGiven, patternA, patternBGiven, patternB;
    };
    // Parses both erase patterns into run; false after the refusal's output.
    bool parsePatterns(Run& run, KeyValueAdapter& keyValues);
    // false when the controller cannot erase: the command ends with 20786.
    bool startErase(Run& run, U16 number, VirtualDisk* vd);
    void startInit(Run& run, U16 number, VirtualDisk* vd);
    void startCc(Run& run, U16 number, VirtualDisk* vd);
    void startLocate(Run& run, U16 number, VirtualDisk* vd);
    // Appends one row; a failed one sets the error flag.
    void addRow(Run& run, U16 number, const char* operation, int status, const std::string& text,
                const std::string& errType);
    // The firmware's description of `status`, else the catalogue text `fallback`.
    std::string failureText(int status, int fallback);
};
