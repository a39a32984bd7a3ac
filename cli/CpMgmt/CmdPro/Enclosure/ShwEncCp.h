// The enclosure show command: summary rows, all details, element status or
// expander phy error counters of the named enclosures.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;
struct CLI_ENCL_INFO;

class ShowEncInfoCp : public CommandProcessor, public CLIHelper {
public:
    explicit ShowEncInfoCp(U16 /*controllerType*/) {}
    ~ShowEncInfoCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static ShowEncInfoCp* create(U16 controllerType);
    // A new list holding processor id 24.
    static TokenIdList* getSupportedTokenId();

    // Shows the enclosures by option (all > status > phyerrorcounters >
    // basic), one failure row per enclosure that cannot be shown; the
    // closing status of the output.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // The summary rows of every displayable enclosure of the list; 0, or the
    // last failing status (-1 with "No Enclosure Found!" for an empty list).
    U32 getListOfEncls(CpController* cpControllerPtr, json::Array& enclArr, ArrayList<CLI_ENCL_INFO*>* enclList);

    // The legend under the phy error counter table.
    static std::string getLegends_phy();
};
