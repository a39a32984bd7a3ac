// The suspend and resume commands of drive operations: one class run by a
// verb row (processor id, capability message, the three operations).
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;
class PhysicalDevice;

struct DrvSuspendResumeOp {
    int token;   // TOKEN_REBUILD, TOKEN_CURRENT or TOKEN_REPLACE_DRIVE
    int opMsg;   // operation text
    int (PhysicalDevice::*call)();
};

struct DrvSuspendResumeVerb {
    U16 processorId;
    int capabilityMsg;             // the controller lacks the capability
    DrvSuspendResumeOp ops[3];     // in the order the options are tested
};

// The two verbs: [0] suspend, [1] resume.
extern const DrvSuspendResumeVerb kDrvSuspendResumeVerbs[2];

class DrvSuspendResumeCp : public CommandProcessor, public CLIHelper {
public:
    explicit DrvSuspendResumeCp(const DrvSuspendResumeVerb& verb) : verb_(verb) {}
    ~DrvSuspendResumeCp() override {}

    // One row per selected drive; the result of handleOutput (-1 without
    // output when a data manager is missing).
    int process(CpController* controller, ParsedObject* command) override;

private:
    const DrvSuspendResumeVerb& verb_;
};

// "/cx/ex/sx suspend rebuild|current|replacedrive".
class PauseDrvOps : public DrvSuspendResumeCp {
public:
    explicit PauseDrvOps(U16 /*controllerType*/) : DrvSuspendResumeCp(kDrvSuspendResumeVerbs[0]) {}
    // A new processor for RAID controllers (17), else null.
    static PauseDrvOps* create(U16 controllerType);
    // A new list holding processor id 22.
    static TokenIdList* getSupportedTokenId();
};

// "/cx/ex/sx resume rebuild|current|replacedrive".
class ResumeDrvOps : public DrvSuspendResumeCp {
public:
    explicit ResumeDrvOps(U16 /*controllerType*/) : DrvSuspendResumeCp(kDrvSuspendResumeVerbs[1]) {}
    // A new processor for RAID controllers (17), else null.
    static ResumeDrvOps* create(U16 controllerType);
    // A new list holding processor id 23.
    static TokenIdList* getSupportedTokenId();
};
