// "/cx/vx set <property>=<value>": changes the write cache, read cache,
// drive cache, cache bypass, name, power saving, automatic background
// initialisation, unmap and write-same unmap of each named virtual drive of
// a RAID controller, one update transaction and one status row per property.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;
struct VdPropWalk;

class SetVdPropCp : public CommandProcessor, public CLIHelper {
public:
    explicit SetVdPropCp(U16 /*tokenId*/) {}
    ~SetVdPropCp() override {}

    // A new processor for RAID controllers (17), else null.
    static SetVdPropCp* create(U16 controllerType);
    // A new list holding processor id 33.
    static TokenIdList* getSupportedTokenId();

    // 1 when any row failed, 0 when all succeeded; -1 or the read status for
    // the refusals before any virtual drive; a step that ends the command
    // (several names, a failed unmap capability query) answers its status.
    int process(CpController* controller, ParsedObject* command) override;

    // Writes the seven members of one property row into objStat (existing
    // members keep their place); it does not append the row.
    void crtDtldStatus(U16 ldNumber, std::string VdProp, std::string VdPropVal, int retCode, std::string opStat,
                       json::Object& objStat, std::string errType);

    // Appends the walk's current row to "Detailed Status" and empties the
    // walk's description; a row whose status is not 0 marks the command failed.
    void addRow(VdPropWalk& walk, const std::string& label, const std::string& value, int status,
                const std::string& errType);
    // The firmware's description of `status` into the walk's description,
    // else the catalogue text `fallback` (none for 0); sets the shared error type.
    void fillErrMsg(VdPropWalk& walk, int status, int fallback);
};
