// The controller property set command: "/cx set <property>=<value> ..."
// changes any number of controller properties in one transaction: the
// property record is read once, every attribute is checked against the
// modifiable copy and its range and changes the cached copy, and the record
// is written once after the last attribute.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;
class KeyValueAdapter;

class StCtPrCp : public CommandProcessor, public CLIHelper {
public:
    explicit StCtPrCp(U16 controllerType);
    ~StCtPrCp() override;

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static StCtPrCp* create(U16 controllerType);
    // A new list holding processor id 26.
    static TokenIdList* getSupportedTokenId();

    // Handles every attribute of the command on its controller and writes
    // the property record once; returns 1 when any row failed, else 0, or
    // the status of a failure before the first attribute.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // The power-saving attribute at list position `psIndex` with the
    // sub-options the grammar placed after it: appends its rows; returns 0
    // or the status of the data manager's power-saving request.
    int handleSetPSCommand(CpController* cpControllerPtr, const KeyValueAdapter& attributes, unsigned psIndex,
                           json::Array& arrSuccess, json::Array& arrErr);

    // ---- rows ----
    // Status 0: "Ctrl_Prop" and "Value" (text); otherwise "Ctrl_Prop",
    // "Status" "Failed", "ErrType" (or "-"), "ErrCd" (hexadecimal in text),
    // "ErrMsg" (or "-"). Members are added to objStat as they are.
    static void formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType);
    // "Ctrl_Prop" and "Value" as a number.
    static void formOpValueStat(std::string key, int value, json::Object& objStat);
    // Appends the success row (token, value text) to array.
    static void insertTokenAndValueToArrayObj(json::Array& array, std::string token, std::string value);
    // Sets (setFlag) or clears the spin-down-at-shutdown bits of one drive
    // class in *setValue: the direct bit with typeDirect, the other bit with
    // typeNonDirect only, both with neither; one "ON"/"OFF" row per bit.
    static void setAndClearPDSpindownProperties(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                                U16 typeNonDirectOffset, U16* setValue, json::Array& arrSuccess,
                                                std::string directString, std::string nonDirectString, bool setFlag);
};
