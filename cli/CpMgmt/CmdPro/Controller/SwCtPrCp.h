// The controller show command: "/cx show" alone gives the controller
// summary (basic block, configuration, drives, energy pack); "/cx show"
// followed by a property keyword gives that one controller property.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;

class SwCtPrCp : public CommandProcessor, public CLIHelper {
public:
    explicit SwCtPrCp(U16 controllerType);
    ~SwCtPrCp() override;

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static SwCtPrCp* create(U16 controllerType);
    // A new list holding processor id 14.
    static TokenIdList* getSupportedTokenId();

    // Runs the summary or the property walk on the command's controller and
    // returns the command's status.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // ---- rows (shared with the "show all" processor) ----
    // A status row: status 0 gives "Success" with "-" in "ErrType", "ErrCd"
    // and "ErrMsg"; any other status "Failed" with the type (or "-"), the
    // status (hexadecimal) and the message.
    static void crtDtldStatus(int status, std::string msg, json::Object& row, std::string errType);
    // A property row: status 0 gives "Ctrl_Prop" and "Value" (text); any
    // other status a failure row ("Status" "Failed", "ErrType", "ErrCd" in
    // hexadecimal, "ErrMsg").
    static void formOpStat(int status, std::string label, std::string text, json::Object& row,
                           std::string errType);
    // A property row with a number value.
    static void formOpValueStat(std::string label, S64 value, json::Object& row);
};
