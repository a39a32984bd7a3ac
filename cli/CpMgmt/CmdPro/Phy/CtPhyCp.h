// "/cx/px show [all] [phytype=sas|pcie]" and "/cx/px set ...": the SAS phys
// and PCIe lanes of one controller, their error counters and legend, their
// state and their maximum link speed.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class CtPhyCp : public RaidHbaCp<CtPhyCp, TOKEN_CPID_CTRL_PHYINFO> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // Runs show or set and prints the result; returns its status.
    int process(CpController* controller, ParsedObject* command) override;
    // The show command; prints nothing except for an invalid phy type. Also
    // called without process by the data collection.
    int handleShowCommand(CpController* controller, ParsedObject* command);
    // The set command (state, SAS link speed, PCIe link speed).
    int handleSetCommand(CpController* controller, ParsedObject* command);
    // The seven legend lines of the column abbreviations.
    static std::string getLegends();

    // Phy type of "phytype": both kinds when absent.
    static constexpr unsigned char kPhyTypeSas = 0;
    static constexpr unsigned char kPhyTypePcie = 1;
    static constexpr unsigned char kPhyTypeBoth = 2;
    static constexpr unsigned char kPhyTypeInvalid = 255;

    bool pTknAll = false;
    bool partialErr = false;

private:
    // The phy type named by the command's "phytype" (both when absent);
    // `given` tells whether the word was there.
    static unsigned char phyTypeOf(ParsedObject* command, bool* given);
    // Appends a "Not supported" step row for the section and marks the
    // command as partly failed.
    void addNotSupportedRow(const std::string& section);
    // Appends a step row with the translated status and marks the command
    // as partly failed.
    void addStatusRow(int status, const std::string& section);
};
