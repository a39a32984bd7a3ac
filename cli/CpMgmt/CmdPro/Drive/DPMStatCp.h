// The drive performance monitoring command: start, stop, delete, status,
// configuration and its change on a controller, and the data of its drives.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class CtrlDataManager;
class ParsedObject;

class DPMStatCp : public CommandProcessor, public CLIHelper {
public:
    explicit DPMStatCp(U16 /*controllerType*/) {}
    ~DPMStatCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static DPMStatCp* create(U16 controllerType);
    // A new list holding processor id 80.
    static TokenIdList* getSupportedTokenId();

    // Runs the handler of the verb; a handler that succeeded with failure
    // rows ends with status 1. The result of handleOutput.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // The handlers: 0 or the failing status (-1 for the command's own
    // refusals); some have already ended the command through handleOutput.
    int startDPM(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);
    int stopDPM(CtrlDataManager* ctrlDataMgr);
    int deleteDPM(CtrlDataManager* ctrlDataMgr);
    int getDPMStatus(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);
    int getDPMProp(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);
    int setDPMProp(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);
    // The collected data of each drive of the path (DPMStatShow.cpp): the
    // status of the last drive read, -1 for the early failures.
    int showDPMData(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);

    // One row: "Prop" = key, then "Status" "Success" for 0, else "Status"
    // "Failed", "ErrType" (or "-"), "ErrCd" (hexadecimal), "ErrMsg" (or "-").
    void formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType);

    // The legends under the running-average and extended-counter tables.
    static std::string getLegendsRA();
    static std::string getLegendsEXT();

private:
    // Which result a controller-level operation answers.
    enum class Result { Start, Stop, Delete, Status, GetProps, SetProps };
    // The common result handling: a failure row in "Detailed Status" (and
    // partialErr), or the success row appended to `rows`, or `filled` taken
    // as it is; the Response Data member set when not empty. Returns status.
    int handleResult(Result which, int status, json::Array* rows, json::Object* filled);

    U16 operation = 0;
    int partialErr = 0;
};
