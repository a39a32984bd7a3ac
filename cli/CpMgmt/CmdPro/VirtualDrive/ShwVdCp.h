// "/cx/vx show [all [noosdrivename]]" and "show init|cc|bgi|oce|erase": the
// virtual drives of a RAID controller, as summary rows with the legend, as
// detailed reports or as the progress of one background operation, with one
// status row per named virtual drive.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/ZrConfig.h"

class CpController;
class ParsedObject;

class ShowVdInfoCp : public CommandProcessor, public CLIHelper {
public:
    explicit ShowVdInfoCp(U16 controllerType);
    ~ShowVdInfoCp() override;

    // A new processor for RAID controllers (17), else null.
    static ShowVdInfoCp* create(U16 controllerType);
    // A new list holding processor id 25.
    static TokenIdList* getSupportedTokenId();

    // Runs the show; -1 without a controller or data manager, the read
    // status when the configuration cannot be read, 1 when any row failed,
    // else the status of the last virtual drive shown.
    int process(CpController* controller, ParsedObject* command) override;

    // The progress entry of one virtual drive for the operation `opCode`
    // (0 init, 1 cc, 2 bgi, 4 oce, 5 erase) from its progress record.
    void showVdOpProgress(U16 vdNumber, ZR8_LD_PROGRESS progress, U8 opCode, json::Object& entry);

    // The status row of one virtual drive.
    void crtDtldStatus(U16 vdNumber, int status, std::string description, json::Object& row, std::string errType);
};
