// The controller function commands: "/cx/pfx show [all|map]", the map
// changes "/cx/pfx add|remove map ...", the property set "/cx/pfx set
// state|iocapable|name|firstDeviceId=...", the profiles "/cx show|set
// functionprofile", the KEK and HMAC salt "/cx show kekinfo" and "/cx set
// kekrekey", and "/cx show debuginfo".
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/json/elements.h"

class KeyValueAdapter;

class CtrlFunc : public RaidHbaCp<CtrlFunc, TOKEN_CPID_CTRL_FUNC> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0; -1 for a refusal made here or when any function's change failed;
    // otherwise the status of the failed firmware command.
    int process(CpController* controller, ParsedObject* command) override;

    // The values of one command, shared by the sub-commands.
    struct Run {
        CtrlDataManager* dm;
        KeyValueAdapter* attributes;
        U8 funcId;
        bool allFuncs;
        bool profileSupported;
        int overall;
        std::string opStat;
        json::Array arrErr;
        json::Array arrSuccess;
    };
    // One sub-command; returns true when it ended the command through
    // handleOutput itself (its status in run.overall), false to go to the
    // common end.
    typedef bool (CtrlFunc::*Operation)(Run& run, const char* rowLabel);

    bool showFunctions(Run& run, const char* rowLabel);
    bool showMap(Run& run, const char* rowLabel);
    bool showProfiles(Run& run, const char* rowLabel);
    bool showKek(Run& run, const char* rowLabel);
    bool showDebug(Run& run, const char* rowLabel);
    bool changeMap(Run& run, const char* rowLabel);
    bool selectProfile(Run& run, const char* rowLabel);
    bool setProperties(Run& run, const char* rowLabel);
    bool rekeyKek(Run& run, const char* rowLabel);

private:
    // The property set of one function.
    void setFunctionProperties(Run& run, U8 funcId);
    // The failure row of a show whose read failed (20548 and 20549 count as -1).
    void addReadFailure(Run& run, int status, const char* rowLabel);
};
