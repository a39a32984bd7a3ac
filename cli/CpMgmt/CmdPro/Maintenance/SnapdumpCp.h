// The snapdump commands: "/cx show snapdump" lists the stored snapdumps,
// "/cx get snapdump all|id=<n>|ondemand ..." retrieves them into zip files
// in the working directory (taking one first for ondemand), "/cx set
// snapdump faultcode=<hex> debugfile=<file>" sets the enhanced-debug
// parameters and "/cx delete snapdump force|enhanced" deletes.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;

class SnapdumpCp : public RaidHbaCp<SnapdumpCp, TOKEN_CPID_SNAPDUMP> {
public:
    explicit SnapdumpCp(U16 controllerType);

    // Checks the controller's snapdump support, then runs the command of
    // the verb; returns the command's status.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // An operation row: "Property", "Status" ("Success"/"Failed"),
    // "ErrType" (or "-"), "ErrCd" ("-" or the status, hexadecimal in text),
    // "ErrMsg" ("-" or msg).
    static void formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType);

private:
    int handleShowSnapdump(CpController* cpControllerPtr);
    int handleSetSnapdump(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);
    // 0, 1 (nothing to retrieve; errMsg holds the text) or a failure status.
    int handleGetSnapdump(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr, std::string& errMsg);
    int handleDelete(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);
    // The operation row of a failed status, with its description and type.
    void addStatusRow(const std::string& key, int status);

    std::string opStat;
    char errorBuf[2048];
    bool isDriverDumpReq = true;
};
