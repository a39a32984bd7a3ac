// The working values of one run of the controller show command, shared by
// the frame and the property cases.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlRunManagers.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CLIHelper;

struct SwCtPrRun : CtrlRunManagers {
    CLIHelper* helper = nullptr;
    int ctrlType = 0;
    int retCode = 0;
    bool partialErr = false;
    // The summary's status: that of its latest failed step (0: none).
    int failStatus = 0;
    std::string tokenAttr;
    std::string errMsg;
    std::string opStat;
    json::Array arrSuccess;
    json::Array arrErr;

    // A failed read of the current label: the row message and error type
    // from the failed controller command, one failure row, `partialErr`.
    void addReadFailure(int status);
    // The failure row of the run's failed PCI information read (status):
    // the reason its answer gave, else "Failed to get PCI Information.".
    json::Object pciFailureRow(int status);
    // An unpopulated value of the current label.
    void addUnavailable();
    // A capability the controller lacks: status 255 with the catalogue text.
    void addNotSupported(int msgId);
    void addText(const std::string& text);
    void addNumber(S64 value);
};

// Runs the case of one property keyword; false when no case serves it.
bool runSwCtPrPropertyCase(SwCtPrRun& run, U16 token);
