// The drive operation status command's health branches: the key id, the
// accumulated power-on hours and the raw SMART data of each drive.
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

// Reads one kind of health data for the drive that process passes in, and turns it into a result
// or, on failure, into a status row and a failing overall status. The key id branch can also end
// the whole command, leaving the answer in its result argument. Raw SMART data takes one of two
// shapes by the writer in use: a titled entry per drive, or rows that process gathers and adds
// after its loop.
constexpr size_t kRawSmartBytes = 512;

bool textWriter()
{
    return json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
}

}  // namespace

ShowDrvOpStatus::Next ShowDrvOpStatus::keyIdBranch(DrvOpTarget& t, U8& overall, int* result)
{
    CtrlDataManager* cdm = CtrlDataManager::getInstance(getController());
    bool enabled = false;
    // Security is a property of the controller, so when it is off or cannot be read no other drive
    // would fare better, and the command ends at the first one.
    if (!cdm || cdm->isSecurityEnabled(&enabled) != 0 || !enabled) {
        *result = handleOutput(-1, cliMessageText(CLI_CTRL_NO_SECURITY));
        return Next::EndCommand;
    }
    std::string keyId;
    ZR8_REF_ARRAY* sharing = nullptr;
    const int status = t.pd->getKeyID(keyId, &sharing);
    if (status != 0) {
        failRow(t, status, nullptr, overall);
        return Next::Drive;
    }
    json::Object row = t.row;
    row["Key-ID"] = json::String(keyId);
    arrObjObj.Insert(row);
    char dash[] = "-";
    buildDrvCmdStatus(t.driveText, t.pid, dash, "-", 0);
    return Next::Drive;
}

void ShowDrvOpStatus::pohBranch(DrvOpTarget& t, KeyValueAdapter& kva, U8& overall)
{
    U64 hours = 0;
    std::string reason;
    int status;
    if (kva.count(TOKEN_IGNORESELFTEST)) {
        status = t.pd->getPDPowerOnHours(&hours, reason, true);
    } else {
        // Other writers get no warning, which keeps loose text out of their output.
        if (textWriter())
            PRINT_MESSAGE(MSGID_CP_WARN_SELF_TEST);
        status = t.pd->getPDPowerOnHours(&hours, reason, false);
    }
    OprStr = cliMessageText(CLI_SHOW_PD_ACCUMULATED_POWER_HOURS_INFO);
    if (status != 0) {
        overall = drvOpStatusByte(status);
        char msg[256] = "";
        getFWErrorMsg(static_cast<U32>(status), msg, sizeof msg, errTypeStr);
        // The last text argument names the source of the message: the type set with a library
        // message, or "CLI" when the reason from the read is used.
        if (msg[0]) {
            buildDrvCmdStatus(t.driveText, t.pid, msg, errTypeStr, status);
        } else {
            // The reason is a catalogue text: its object words are filled in.
            std::snprintf(msg, sizeof msg, "%s", expandVocabulary(reason).c_str());
            buildDrvCmdStatus(t.driveText, t.pid, msg, "CLI", status);
        }
        return;
    }
    json::Object row = t.row;
    row["POH"] = json::Number(static_cast<int64_t>(hours));
    arrObjObj.Insert(row);
    char dash[] = "-";
    buildDrvCmdStatus(t.driveText, t.pid, dash, "-", 0);
}

void ShowDrvOpStatus::smartBranch(DrvOpTarget& t, U8& overall, json::Array& smartData)
{
    char title[128];
    // The drive path is part of the member name, so several drives do not replace each other in
    // objObj.
    std::snprintf(title, sizeof title, "Smart Data Info %s", t.drivePath);
    U8 buffer[kRawSmartBytes] = {0};
    const int status = t.pd->getDriveSmartInfo(buffer);
    if (status != 0) {
        OprStr = "Show Drive Smart Info";
        failRow(t, status, nullptr, overall);
        return;
    }
    std::string hex;
    // Two digits and a blank for each byte make 512 * 3 = 1536 characters.
    hex.reserve(kRawSmartBytes * 3);
    for (U8 b : buffer) {
        // Holds the two digits, the blank and the closing null exactly.
        char two[4];
        std::snprintf(two, sizeof two, "%02x ", b);
        hex += two;
    }
    if (textWriter()) {
        objObj[title] = json::String(hex, json::HexDump);
        return;
    }
    json::Object row = t.row;
    row["Smart Info"] = json::String(hex, json::HexDump);
    smartData.Insert(row);
}
