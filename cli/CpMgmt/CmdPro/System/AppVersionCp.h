// The version command: prints the tool's banner with its name and version.
#pragma once

#include "cli/CpMgmt/CmdPro/CmdPro.h"

class AppVersionCp : public CommandProcessor {
public:
    explicit AppVersionCp(U16 /*controllerType*/) {}
    ~AppVersionCp() override {}

    // 0 after printing the banner; -1 for a null command (nothing printed).
    int process(CpController* controller, ParsedObject* command) override;

    // A new processor for every controller type.
    static AppVersionCp* create(U16 controllerType);
    static TokenIdList* getSupportedTokenId();
};
