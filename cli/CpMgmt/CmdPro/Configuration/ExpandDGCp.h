// "/cx/dx expand": grows one present array of each named drive group of a
// RAID controller to the size of its smallest drive.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;

class ExpandDGCp : public CommandProcessor, public CLIHelper {
public:
    explicit ExpandDGCp(U16 /*controllerType*/) {}
    ~ExpandDGCp() override {}

    // A new processor for RAID controllers (17), else null.
    static ExpandDGCp* create(U16 controllerType);
    // A new list holding processor id 76.
    static TokenIdList* getSupportedTokenId();

    // 0 when every named group was expanded, else -1 (output written).
    int process(CpController* controller, ParsedObject* command) override;
    // One DG status row; errMsg and errType are ignored for 0.
    void crtDtldStatus(U16 dg, int status, std::string errMsg, json::Object& row, std::string errType);
};
