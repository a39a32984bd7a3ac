// "/cx/dx show [all]": the topology of the named drive groups of a RAID
// controller with its global hot spares; with "all" also their virtual
// drives, drives, LUN and namespace rows and free space.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;

class CpShowDgrp : public CommandProcessor, public CLIHelper {
public:
    explicit CpShowDgrp(U16 controllerType) : controllerType_(controllerType) {}
    ~CpShowDgrp() override {}

    // A new processor for RAID controllers (17), else null.
    static CpShowDgrp* create(U16 controllerType);
    // A new list holding processor id 5.
    static TokenIdList* getSupportedTokenId();

    // 0; -1 when a named group does not exist (or nothing was found for
    // named groups); the configuration read status; 255 without a command.
    int process(CpController* controller, ParsedObject* command) override;
    // Fills one "Detailed Status" row of a drive group.
    void crtDtldStatus(U16 dgNumber, std::string dgProp, int retVal, std::string opStat, json::Object& objStat,
                       std::string errType);
    // Completes the description and records it; retCode.
    int returnStatus(int retCode, std::string opStat);

private:
    U16 controllerType_;
};
