// The system show command: "show" and "show all" (the system summary),
// "show ctrlcount", "show file=" (the components of a firmware package) and
// the refused "verify file=". It runs without a controller path.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/CpMgmt/CmdPro/Images/ImageHandler.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/json/elements.h"

class CpControllerMgmt;
class QuellonCtrlId;
class ParsedObject;

class ShowSystemCp : public CtrlCpPattern<ShowSystemCp, TOKEN_CPID_SYSTEM_SHOW, CP_CTRL_TYPE_NONE> {
public:
    explicit ShowSystemCp(U16 controllerType);
    // Deletes every controller wrapper, then the list.
    ~ShowSystemCp() override;

    // Discovers the controllers and runs the count, the refusal, the package
    // listing or the summary, first match in that order; their status.
    int process(CpController* controller, ParsedObject* command) override;

    // "CLI Version" and "Operating system" ("Unknown" when it cannot be read).
    void getHeadline(json::Object& headline);
    // Prints the controller-count document.
    void PrintCtrlCount(U8 count, bool safeMode);
    // Fills the system information block; the status of the library version
    // query (0 when it answered).
    int GetBasicSystemInfo(U8 count, json::Object& info);
    // Prints the system summary; its status (see the source).
    int ShowSystemSummary(U8 count, ParsedObject* command);
    // Prints the components of the package named by "file="; 0, -1, or the
    // package reader's status.
    int ShowFirmwareImage(CpController* controller, ParsedObject* command);
    // The legend under the overview, with the controller-function word when
    // any discovered controller runs several functions.
    std::string getCtrlLegends();

    U8* fileBuffer;
    ImageHandler imgHandler;
    CpControllerMgmt* CpCtrlMgmtPtr;
    ArrayList<CpController*>* cpControllerListPtr;

private:
    // The row of a controller that is not operational.
    void buildNotOperationalRow(QuellonCtrlId* id, bool busy, const std::string& sasText, json::Object& row);
};

void registerShowSystemCp();
