// "/cx/ex/sx start <operation>" (rebuild, clear, locate, SMART self-test,
// copyback to a target, erase, prepare for removal) and "/cx/ex/sx undo
// prepforrmvl".
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "wire/Records.h"

class CpController;
class ParsedObject;

class StartDrvOps : public CommandProcessor, public CLIHelper {
public:
    explicit StartDrvOps(U16 /*controllerType*/) {}
    ~StartDrvOps() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static StartDrvOps* create(U16 controllerType);
    // A new list holding processor id 20.
    static TokenIdList* getSupportedTokenId();

    // One row per selected drive; the result of the last handleOutput.
    int process(CpController* controller, ParsedObject* command) override;

    // Fills request from the drive's supported erase kinds for eraseType:
    // 1 found and valid, 0 the type is not supported (or no array), -1 an
    // option the kind does not accept (errorText filled). An overwrite
    // count or invert of 255 means not given.
    static int validateUserOptions(const ZR8_SECURE_ERASE_INFO_ARRAY* eraseInfoArray, U8 eraseType,
                                   bool patternAGiven, U8& patternA, bool patternBGiven, U8& patternB, U8& aue,
                                   U8 overwriteCount, U8 invert, std::string& errorText,
                                   ZR8_SECURE_ERASE_INFO* request);
};
