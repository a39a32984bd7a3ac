// "/cx show autoconfig" and "/cx set autoconfig factory | primary option= |
// secondary option= | immediate option= drives=": the controller's
// auto-configuration of unconfigured drives, shown, set, or run once.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class AutoCfgCp : public CommandProcessor, public CLIHelper {
public:
    explicit AutoCfgCp(U16 /*controllerType*/) {}
    ~AutoCfgCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static AutoCfgCp* create(U16 controllerType);
    // A new list holding processor id 75.
    static TokenIdList* getSupportedTokenId();

    // The show's status, or what setAutoConfigInfo answered.
    int process(CpController* controller, ParsedObject* command) override;
    // The set variants; writes the document and answers its status.
    int setAutoConfigInfo(CpController* controller, ParsedObject* command);
    // "Operation" = key, "Result" = msg (the row is not cleared).
    void formStat(std::string key, std::string msg, json::Object& objStat);
    // "Operation" = key, "Value" = msg (the row is not cleared).
    void formImmStat(std::string key, std::string msg, json::Object& objStat);
    // The legend of the behaviours.
    std::string getLegends();
};
