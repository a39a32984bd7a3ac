// "/cx set factory defaults [reset profile]" and "/cx set factory
// repurpose": twin processors that check a capability, send one factory
// command and count the firmware's reset-needed answers as success. They
// differ only in their member row.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

// One twin: the operation name, its capability query and refusal, whether
// it takes "reset profile", the success message, the extended statuses of
// an OK-with-information answer counted as success, and the class name of
// its log lines.
struct FactoryOpMember {
    const char* name;
    int (CtrlDataManager::*isSupported)(bool*);
    int unsupportedMsg;
    bool takesProfileReset;
    int successMsg;
    const U32* resetNeeded;
    unsigned resetNeededCount;
    const char* logName;
};

// Runs the member and ends the output; its status.
int runFactoryOp(CLIHelper& out, const FactoryOpMember& member, CpController* controller, ParsedObject* command);

class StFactCp : public RaidHbaCp<StFactCp, TOKEN_CPID_FACTORY_DEFAULTS> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0 (also for a reset-needed answer), -1 for a refusal, or the status.
    int process(CpController* controller, ParsedObject* command) override;
};

class StFactRepCp : public RaidHbaCp<StFactRepCp, TOKEN_CPID_FACTORY_REPURPOSE> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0 (also for a reset-needed answer), -1 for a refusal, or the status.
    int process(CpController* controller, ParsedObject* command) override;
};
