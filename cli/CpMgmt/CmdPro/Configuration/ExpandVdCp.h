// "/cx/vx expand [percent=] [expandVdAndArray]", "/cx/vx expand drives=",
// "/cx/vx show expansion" and "/cx/vx show ocedriveinfo": online capacity
// expansion of the virtual drives of a RAID controller, what each could
// grow to, and the drives of an ongoing expansion.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/DataManager/RaidElem/ArraySpaceInfo.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class Array;
class Controller;
class CpController;
class KeyValueAdapter;
class ParsedObject;
class VirtualDisk;

class ExpandVdCp : public CommandProcessor, public CLIHelper {
public:
    explicit ExpandVdCp(U16 /*controllerType*/) {}
    ~ExpandVdCp() override {}

    // A new processor for RAID controllers (17), else null.
    static ExpandVdCp* create(U16 controllerType);
    // A new list holding processor id 42.
    static TokenIdList* getSupportedTokenId();

    // The status of the handler the command selects; -1 without OCE
    // support or a controller data manager.
    int process(CpController* controller, ParsedObject* command) override;
    // Records the status with its description (20766 / 20765 when empty);
    // writes nothing. Answers status.
    int returnStatus(int status, std::string message);
    // One VD status row; errMsg and errType are ignored for 0.
    void crtDtldStatus(U16 targetId, int status, std::string errMsg, json::Object& row, std::string errType);
    // True when some TOKEN_OBJ_VD value equals the virtual drive's target id.
    bool isVdInUsrList(VirtualDisk* vd, KeyValueAdapter& keyValues);
    // Deletes every extent and the list (null accepted); 0.
    int deleteArrSpInfoList(ArraySpaceInfoList* list);

    int process_oce_driveInfo_show(KeyValueAdapter& keyValues);
    int process_show(KeyValueAdapter& keyValues);
    int process_percent_expand(KeyValueAdapter& keyValues);
    int process_add_drives(KeyValueAdapter& keyValues);

private:
    // The common opening of the handlers: 0 with the count, or the status
    // returned (output written).
    bool openHandler(KeyValueAdapter& keyValues, bool isShow, int* result);
    // Whether the handler acts on the virtual drive ("VALL" or named).
    bool isSelected(VirtualDisk* vd, KeyValueAdapter& keyValues, bool all);
    // Rows for named ids that name no virtual drive; true when any.
    bool checkNamedIds(KeyValueAdapter& keyValues, bool vdRows);
    // The end of a table handler: rows for unknown ids, the table with its
    // legend (none when null) when it has rows, and the command's status.
    int finishTable(KeyValueAdapter& keyValues, bool failed, const json::Array& table, const char* name,
                    const char* legend, const char* description);
    // What the virtual drive can grow into on the array, by the rule the
    // firmware expands by: the free extent directly behind it (*behind, 4 KiB
    // units of data; 0 when another virtual drive or the array's end follows
    // it) and whether the array's own growth would reach it (*atEnd: nothing
    // but that extent lies behind it). False when a size cannot be had.
    bool growthRoom(VirtualDisk* vd, Array* array, U64* behind, bool* atEnd);
    // What resizing the array to its smallest drive adds to the span, in
    // 4 KiB units of data; false for a primary level without a rule.
    bool resizeGain(VirtualDisk* vd, Array* array, U64* gain);
    std::string sizeText(U64 kib, bool dashForZero);
    std::string description(int status, int fallback, std::string* errType);

    Controller* controllerPtr = nullptr;
    U8 ctrlOEM = 0;
    U8 sizeBase_ = 1;
};
