// The controller "show all" report (processor 46): every section of one
// controller in one document. The data collection and "show alilog" run it
// too: create(type), then process(controller, command), which prints the
// report where the writer currently prints, leaves "Response Data" filled
// and returns the status; the caller deletes the instance.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/json/elements.h"

class SwCtAlCp : public RaidHbaCp<SwCtAlCp, TOKEN_CPID_CTRL_SWALL> {
public:
    // The argument is not used (the factory passes the controller type).
    explicit SwCtAlCp(U16 controllerType);
    ~SwCtAlCp() override;

    // Builds and prints the report of the command's controller ("NOFOREIGN"
    // leaves the foreign configuration out). Answers 0 when every section
    // succeeded, else the status of the latest failed section (the one whose
    // row the command status shows); -1 before any
    // output when a data manager of the controller cannot be had.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // The section status row (the controller property show's rows).
    static void crtDtldStatus(int status, std::string msg, json::Object& row, std::string errType);

private:
    // Set when a section of the current report failed.
    bool partialErr = false;
    // The error rows of the controller-function query; not shown.
    json::Array arrErr;
    // The status row, rebuilt for every failed section and the final row.
    json::Object objResp;
};
