// "/cx show freespace": every free extent of every drive group of a RAID
// controller with the capacity a new virtual drive could take from it; its
// collecting operations also serve the drive-group show.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class Controller;
class CpController;
class KeyValueAdapter;
class ParsedObject;

class ShwFreespaceCp : public CommandProcessor, public CLIHelper {
public:
    explicit ShwFreespaceCp(U16 /*controllerType*/) {}
    ~ShwFreespaceCp() override {}

    // A new processor for RAID controllers (17), else null.
    static ShwFreespaceCp* create(U16 controllerType);
    // A new list holding processor id 7.
    static TokenIdList* getSupportedTokenId();

    // 0 ("No FreeSpace found" when there is none); a failed configuration
    // read reports its status.
    int process(CpController* controller, ParsedObject* command) override;

    // Appends the free extents of the drive groups the command names
    // (TOKEN_OBJ_DG; "DALL" for all), numbered from 1; the number appended,
    // or a configuration read status.
    int getFreeSpaceForDgs(Controller* ctrl, json::Array& freespace, KeyValueAdapter& keyValues);
    // Appends the free extents of every drive group, numbered from 1; the
    // number appended, -1 without a configuration manager, or the read status.
    int getAllFreespace(Controller* ctrl, json::Array& freespace);
    // Appends the free extents of drive group dg, numbered from 0; the
    // number appended, -1 (no manager, no such group, no arrays, extents or
    // virtual drives), or the read status.
    int getFreespace(Controller* ctrl, json::Array& freespace, U32 dg);
    // The legend of the free-space table.
    std::string getLegends();
    // Completes the description and records it; status.
    int returnStatus(int status, std::string description);
};
