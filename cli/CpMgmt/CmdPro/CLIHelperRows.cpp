// Row builders of the shared output: detailed status rows, phy and lane
// rows, snapdump, personality, comparison, enclosure and auto-configuration
// rows, and the text helpers of the class.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Where a parameter or local variable is also called text, as in failureRow and addFailureRow, it
// hides this helper within that body.
json::String text(const std::string& s)
{
    return json::String(s);
}

json::Number num(int64_t v)
{
    return json::Number(v);
}

// Writes a number flagged for hexadecimal output. The error codes of the rows go through it so
// that they appear in one form.
json::Number hexNum(int64_t v)
{
    return json::Number(v, json::HexDump);
}

std::string orDash(const std::string& s)
{
    return s.empty() ? std::string("-") : s;
}

const char* vdWord()
{
    Resource* res = Resource::getInstance();
    return (res && res->STR_VD_OBJ) ? res->STR_VD_OBJ : "VD";
}

// The kept response record's message (placeholders replaced) and type.
void keptResponse(std::string& msg, std::string& type)
{
    __RESP_PARAMS resp;
    ResponseHandler::getZl8ResponseData(&resp);
    msg = resp.messageToReturn.empty() ? std::string() : expandVocabulary(resp.messageToReturn);
    type = resp.errorType;
}

} // namespace

// Writes the same five members for both outcomes, so rows of one table line up. On failure an
// empty type becomes "-", but an empty message stays empty.
void CLIHelper::formIdStatusRow(const char* idKey, U16 id, int status, const std::string& errMsg,
                                const std::string& errType, json::Object& row)
{
    row[idKey] = json::Number(id);
    row["Status"] = json::String(status != 0 ? "Failed" : "Success");
    if (status != 0) {
        row["ErrType"] = json::String(orDash(errType));
        row["ErrCd"] = hexNum(status);
        row["ErrMsg"] = json::String(errMsg);
    } else {
        row["ErrType"] = json::String("-");
        row["ErrCd"] = json::String("-");
        row["ErrMsg"] = json::String("-");
    }
}

// Writes type and message as given, even when empty. Callers that want a dash must convert first,
// as formOpStat does with orDash.
void CLIHelper::failureFields(json::Object& row, int status, const std::string& type, const std::string& msg,
                              const char* msgKey, const char* statusKey)
{
    row[statusKey] = text("Failed");
    row["ErrType"] = text(type);
    row["ErrCd"] = hexNum(status);
    row[msgKey] = text(msg);
}

// A success row has only "Prop" and "Description"; it carries no "Status", position or device id,
// even if the caller passed them. On failure the position is left out when empty and the device id
// when it is CLI_NO_PID.
void CLIHelper::formOpStat(int status, std::string prop, std::string msg, json::Object& row, std::string errType,
                           std::string eidSlt, U16 pid)
{
    if (status != 0) {
        row["Prop"] = text(prop);
        if (!eidSlt.empty())
            row["EID:Slt"] = text(eidSlt);
        if (pid != CLI_NO_PID)
            row["PID"] = num(pid);
        failureFields(row, status, orDash(errType), msg);
    } else {
        row["Prop"] = text(prop);
        row["Description"] = text(msg);
    }
}

// Without a device id the position is taken as an enclosure alone and goes under "EID"; with one
// it goes under "EID:Slt" next to "PID". Null texts become empty strings. Type and message are
// written on success too, so the caller decides what a success row shows there.
void CLIHelper::buildDrvCmdStatus(char* position, U16 pid, char* errMsg, std::string errType, int status)
{
    json::Object row;
    if (pid == CLI_NO_PID) {
        row["EID"] = text(position ? position : "");
    } else {
        row["EID:Slt"] = text(position ? position : "");
        row["PID"] = num(pid);
    }
    row["Status"] = text(status != 0 ? "Failed" : "Success");
    row["ErrType"] = text(orDash(errType));
    if (status != 0)
        row["ErrCd"] = hexNum(status);
    else
        row["ErrCd"] = text("-");
    row["ErrMsg"] = text(errMsg ? errMsg : "");
    // The finished row goes straight into the shared rows and appears in the document of the
    // current command.
    arrStat.Insert(row);
}

// Unlike buildDrvCmdStatus, this ignores the passed type and message on success and writes "-" for
// them.
void CLIHelper::buildDriverRTTCmdStatus(int ctrlId, int statusCode, std::string errMsg, std::string errType)
{
    json::Object row;
    row["CtrlID"] = num(ctrlId);
    row["Status"] = text(statusCode != 0 ? "Failed" : "Success");
    row["ErrType"] = text(statusCode != 0 ? orDash(errType) : "-");
    if (statusCode != 0)
        row["ErrCd"] = hexNum(statusCode);
    else
        row["ErrCd"] = text("-");
    row["ErrMsg"] = text(statusCode != 0 ? errMsg : "-");
    arrStat.Insert(row);
}

// The virtual drive word itself is the member name, for example "VD": 2. The type is written on
// success as well, so a caller must pass it empty to get "-" there.
void CLIHelper::crtDtldStatusForLdOp(U16 vdId, std::string operation, int status, std::string errMsg,
                                     json::Object& row, std::string errType)
{
    row[vdWord()] = num(vdId);
    row["Operation"] = text(orDash(operation));
    row["Status"] = text(status != 0 ? "Failed" : "Success");
    row["ErrType"] = text(orDash(errType));
    if (status != 0) {
        row["ErrCd"] = hexNum(status);
        row["ErrMsg"] = text(errMsg);
    } else {
        row["ErrCd"] = text("-");
        row["ErrMsg"] = text("-");
    }
}

// The kept answer comes first. Only when it has no message and the status lies in the tool's own
// range, CLI_STAT_FIRST to CLI_STAT_LAST inclusive, is the catalogue text used, with type "CLI".
// For other statuses msg can come back empty, and the callers need their own fallback; errType is
// at least "-".
void CLIHelper::getfwerrordescription(int status, std::string& msg, std::string& errType)
{
    DEBUG_LOG(3, "CLIHelper::getfwerrordescription Entering status:%d", status);
    std::string keptMsg, keptType;
    keptResponse(keptMsg, keptType);
    errType = orDash(keptType);
    msg = keptMsg;
    if (msg.empty() && status >= CLI_STAT_FIRST && status <= CLI_STAT_LAST) {
        errType = "CLI";
        msg = cliMessageText(status);
    }
    DEBUG_LOG(3, "CLIHelper::getfwerrordescription Exiting");
}

// Looks up the reason, applies the fallback and leaves the layout to formOpStat. A status of 0
// would give a success row without the error members, so pass only failures.
json::Object CLIHelper::failureRow(int status, const std::string& prop, const std::string& eidSlt, U16 pid,
                                   std::string* text, const FailureFallback& fallback)
{
    std::string msg, type;
    getfwerrordescription(status, msg, type);
    // The fallback type replaces the looked-up one only together with the fallback text. With an
    // empty fallback type the looked-up type stays beside the fallback text.
    if (msg.empty() && !fallback.text.empty()) {
        msg = fallback.text;
        if (!fallback.type.empty())
            type = fallback.type;
    }
    json::Object row;
    formOpStat(status, prop, msg, row, type, eidSlt, pid);
    if (text)
        *text = msg;
    return row;
}

std::string CLIHelper::addFailureRow(int status, const std::string& prop, const std::string& eidSlt, U16 pid)
{
    std::string text;
    // failureRow fills the local string while the row is being built, so the returned text is
    // exactly the message in the inserted row.
    arrStat.Insert(failureRow(status, prop, eidSlt, pid, &text));
    return text;
}

// Leaves the shared rows alone: the row goes into the caller's array and never names a position or
// device id.
std::string CLIHelper::addFailureRow(json::Array& target, int status, const std::string& prop,
                                     const FailureFallback& fallback)
{
    std::string text;
    target.Insert(failureRow(status, prop, "", CLI_NO_PID, &text, fallback));
    return text;
}

std::string CLIHelper::heldObjectName(HeldObject kind, U16 id, U16 slot)
{
    switch (kind) {
    case HeldObject::Drive:
        // CLI_NO_PID doubles as the mark for no enclosure: id 65535 with slot 1 gives "Drive :1".
        return "Drive " + (id == CLI_NO_PID ? std::string() : std::to_string(id)) + ":" + std::to_string(slot);
    case HeldObject::DriveGroup:
        return "DG " + std::to_string(id);
    case HeldObject::VirtualDrive:
        return "VD " + std::to_string(id);
    case HeldObject::Enclosure:
        return "Enclosure " + std::to_string(id);
    }
    // Reached only with a value outside the enumeration, since each enumerator returns above.
    return std::string();
}

// The failure members of a row for an object that could not be read:
// "Status" "Failed" and the reason the last answer gave for status, or
// the fallback text of the object's kind.
void CLIHelper::addUnreadReason(json::Object& row, int status, HeldObject kind, const std::string& object)
{
    // Indexed by the numeric value of HeldObject, so the entries must stay in the order Drive,
    // DriveGroup, VirtualDrive, Enclosure. A new kind needs an entry here, or the lookup reads
    // past the end.
    static const int kFallback[] = {CLI_FAIL_GET_PHYSICAL_PD_INFO, CLI_FAIL_GET_DG_INFO, CLI_FAIL_GET_VD_INFO,
                                    CLI_FAIL_GET_ENCLOSURE_INFO};
    std::string msg, type;
    getfwerrordescription(status, msg, type);
    // The text of the object's kind is used only when neither the kept answer nor the tool's own
    // status catalogue gave one. The type from the lookup is kept.
    if (msg.empty())
        msg = cliMessageText(kFallback[static_cast<int>(kind)]);
    DEBUG_LOG(2, "CLIHelper::unreadObjectRow %s could not be read, status 0x%x", object.c_str(),
              static_cast<unsigned>(status));
    row["Status"] = text("Failed");
    row["ErrType"] = text(orDash(type));
    row["ErrCd"] = hexNum(status);
    row["ErrMsg"] = text(orDash(msg));
}

json::Object CLIHelper::unreadObjectRow(int status, HeldObject kind, U16 id, U16 slot)
{
    const std::string object = heldObjectName(kind, id, slot);
    json::Object row;
    row["Object"] = text(object);
    // The name goes in before the reason because addUnreadReason only adds members; it uses the
    // name for the debug log alone.
    addUnreadReason(row, status, kind, object);
    return row;
}

// The "EID:Slt" member together with "Status" "Failed" is what unreadSelection looks for, so a
// change of either name must be made in both methods.
json::Object CLIHelper::unreadDriveRow(int status, U16 encl, U16 slot, U16 pid)
{
    const std::string drive = std::to_string(encl) + ":" + std::to_string(slot);
    json::Object row;
    row["EID:Slt"] = text(drive);
    row["PID"] = num(pid);
    addUnreadReason(row, status, HeldObject::Drive, "Drive " + drive);
    return row;
}

// Tells drives that were found but not readable from names that were not found. Status 0 and -1
// are ruled out first; then at least one row must have "EID:Slt" and the status "Failed".
// *description is left untouched when the answer is false.
bool CLIHelper::unreadSelection(int status, const json::Array& rows, std::string* description)
{
    if (status == 0 || status == -1)
        return false;
    // The text of a row's member, empty without one.
    auto member = [](const json::Object& row, const char* name) {
        json::Object::iterator it = row.Find(name);
        if (it == row.End())
            return std::string();
        // The row is const, so the conversion works on a copy of the element and leaves the row as
        // it is.
        json::UnknownElement copy = it->element;
        return copy.ConvertTo<json::String>().Value();
    };
    bool found = false;
    for (json::Array::const_iterator it = rows.Begin(); it != rows.End(); ++it) {
        // An array element that is not an object gives a null pointer here and is skipped, as are
        // rows without a drive position.
        const json::Object* row = it->object();
        if (!row || row->Find("EID:Slt") == row->End() || member(*row, "Status") != "Failed")
            continue;
        *description = member(*row, "ErrMsg");
        found = true;
    }
    return found;
}

// *result is set only when the answer is true, so the caller must check the return value before
// using it.
bool CLIHelper::answerUnreadSelection(int status, const json::Array& rows, int* result)
{
    std::string reason;
    if (!unreadSelection(status, rows, &reason))
        return false;
    // Replaces the shared rows instead of appending, so rows collected earlier are dropped. It has
    // to come before handleOutput, which builds the document from them.
    arrStat = rows;
    *result = handleOutput(status, reason);
    return true;
}

// Takes its text from the caller instead of the kept response, since here the answer itself is
// what could not be believed.
json::Object CLIHelper::unreadAnswerRow(int status, const std::string& msg)
{
    json::Object row;
    row["Object"] = text("Controller answer");
    row["Status"] = text("Failed");
    row["ErrType"] = text("CLI");
    row["ErrCd"] = hexNum(status);
    row["ErrMsg"] = text(msg);
    return row;
}

// Returns the status unchanged so that a caller can record the failure and pass the status on in
// one statement.
int CLIHelper::addUnreadObjectRow(int status, HeldObject kind, U16 id, U16 slot)
{
    arrStat.Insert(unreadObjectRow(status, kind, id, slot));
    return status;
}

int CLIHelper::configReadFailed(int readStatus, const std::string& prop, int answer)
{
    // The row must be added before handleOutput prints the document. It also has to use readStatus
    // while the answer of the failed read is still the one kept; the exit status is a separate
    // value.
    addFailureRow(readStatus, prop);
    return handleOutput(answer, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
}

// Unlike getfwerrordescription, this has no catalogue fallback and leaves an empty type empty. The
// status is ignored; only the kept answer counts. A text longer than the buffer is cut and still
// terminated.
void CLIHelper::getFWErrorMsg(U32 /*status*/, char* msgBuf, size_t msgBufSize, std::string& errType)
{
    std::string keptMsg, keptType;
    keptResponse(keptMsg, keptType);
    if (msgBuf && msgBufSize > 0)
        std::snprintf(msgBuf, msgBufSize, "%s", keptMsg.c_str());
    errType = keptType;
    DEBUG_LOG(3, "CLIHelper::getFWErrorMsg message:%s type:%s", keptMsg.c_str(), keptType.c_str());
}

// With no description kept, the buffer receives an empty string. A null or zero-sized buffer is
// left alone.
void CLIHelper::getReasonCodeMsg(char* buf, size_t bufSize)
{
    DEBUG_LOG(3, "CLIHelper::getReasonCodeMsg Entering");
    __RESP_PARAMS resp;
    ResponseHandler::getScsiFailReasonCodeDesc(&resp);
    const std::string desc = resp.reasonCodeDesc.empty() ? std::string() : expandVocabulary(resp.reasonCodeDesc);
    if (buf && bufSize > 0)
        std::snprintf(buf, bufSize, "%s", desc.c_str());
    DEBUG_LOG(3, "CLIHelper::getReasonCodeMsg Exiting");
}

// Types 0 and 2 accept printable ASCII including the blank, type 1 excludes the blank, and other
// types accept every byte. "AB C" passes for type 0 and fails for type 1. Null and empty texts
// give true, so callers must test for presence themselves.
bool CLIHelper::isValidCharArrayRange(const char* s, U32 maxBytes, U8 charType)
{
    DEBUG_LOG(3, "CLIHelper::isValidCharArrayRange Entering maxBytes:%u charType:%u", maxBytes, charType);
    // Checking stops at 1023 bytes even if the caller allows more; bytes beyond that are not
    // examined.
    if (maxBytes > 1023)
        maxBytes = 1023;
    size_t len = 0;
    if (s)
        while (len < maxBytes && s[len] != '\0')
            ++len;
    DEBUG_LOG(4, "CLIHelper::isValidCharArrayRange length:%zu", len);
    for (size_t i = 0; i < len; ++i) {
        // Without the unsigned conversion, bytes from 0x80 up could be negative where char is
        // signed.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        bool ok = true;
        switch (charType) {
        case 0:
        case 2:
            ok = c >= 0x20 && c <= 0x7E;
            break;
        case 1:
            ok = c >= 0x21 && c <= 0x7E;
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    DEBUG_LOG(3, "CLIHelper::isValidCharArrayRange Exiting with True");
    return true;
}

// Works in place and returns the same pointer, so a caller that owns the memory can still free it
// through the result.
char* CLIHelper::ltrim(char* s)
{
    if (!s)
        return nullptr;
    size_t n = 0;
    while (s[n] != '\0' && std::isspace(static_cast<unsigned char>(s[n])))
        ++n;
    // The ranges overlap, which memmove allows and memcpy does not. The extra byte moves the
    // terminator along with the text.
    if (n > 0)
        std::memmove(s, s + n, std::strlen(s + n) + 1);
    return s;
}

char* CLIHelper::rtrim(char* s)
{
    if (!s)
        return nullptr;
    size_t len = std::strlen(s);
    // The cast matters: isspace is undefined for negative values other than EOF, which a signed
    // char could yield.
    while (len > 0 && std::isspace(static_cast<unsigned char>(s[len - 1])))
        s[--len] = '\0';
    return s;
}

char* CLIHelper::trim(char* s)
{
    // Trimming the right end first leaves less to move: "  ab  " becomes "  ab" and then "ab".
    // Null passes through both calls.
    return ltrim(rtrim(s));
}

char* CLIHelper::rtrimKeepFirst(char* s)
{
    if (!s)
        return nullptr;
    size_t len = std::strlen(s);
    // Stopping at length 1 is the whole difference from rtrim: three blanks become one blank, and
    // "a  " becomes "a".
    while (len > 1 && std::isspace(static_cast<unsigned char>(s[len - 1])))
        s[--len] = '\0';
    return s;
}

int sortU16ListFunc(const void* a, const void* b)
{
    // Both values are widened to int before the subtraction, so the result cannot wrap: 0 against
    // 65535 gives -65535, which sorts 0 first.
    return static_cast<int>(*static_cast<const U16*>(a)) - static_cast<int>(*static_cast<const U16*>(b));
}

int sortU8ListFunc(const void* a, const void* b)
{
    return static_cast<int>(*static_cast<const U8*>(a)) - static_cast<int>(*static_cast<const U8*>(b));
}

// ---- phy, link and lane rows ----

namespace {

// 255 stands for all or none, depending on the caller's word: most rows here pass "PALL",
// formPhySetOpStat passes "-" for its port.
json::UnknownElement numOrAll(U8 v, const char* allText)
{
    if (v == 255)
        return json::String(allText);
    return json::Number(v);
}

// The error members shared by the phy family; on success the message is
// kept when `keepMsgOnSuccess`, else "-".
void phyErrors(json::Object& row, int status, const std::string& errMsg, const std::string& errType,
               bool keepMsgOnSuccess)
{
    if (status != 0) {
        row["ErrType"] = json::String(orDash(errType));
        row["ErrCd"] = json::Number(status, json::HexDump);
        row["ErrMsg"] = json::String(orDash(errMsg));
    } else {
        row["ErrType"] = json::String("-");
        row["ErrCd"] = json::String("-");
        row["ErrMsg"] = json::String(keepMsgOnSuccess ? orDash(errMsg) : std::string("-"));
    }
}

} // namespace

// The only phy row that drops the message on success. The number is written as given, so 255 stays
// 255 and does not become "PALL".
void CLIHelper::formPhyShowOpStat(int status, U16 phy, std::string errMsg, json::Object& row, std::string errType)
{
    row["PhyNum"] = num(phy);
    row["Status"] = text(status != 0 ? "Failed" : "Succeeded");
    phyErrors(row, status, errMsg, errType, false);
}

void CLIHelper::formLinkStateOpStat(int status, U8 link, U16 phy, std::string state, std::string errMsg,
                                    json::Object& row, std::string errType)
{
    row["PhyNum"] = num(phy);
    row["LinkNum"] = numOrAll(link, "PALL");
    row["Status"] = text(status != 0 ? "Failed" : "Success");
    row["State"] = text(state);
    phyErrors(row, status, errMsg, errType, true);
}

void CLIHelper::formPhyStateOpStat(int status, U8 phy, std::string state, std::string errMsg, json::Object& row,
                                   std::string errType)
{
    // The outcome picks the member name: phy 4 is written as "PhyNum" on failure and as "PortNum"
    // on success, so readers must look for both.
    row[status != 0 ? "PhyNum" : "PortNum"] = numOrAll(phy, "PALL");
    row["Status"] = text(status != 0 ? "Failed" : "Success");
    row["State"] = text(state);
    phyErrors(row, status, errMsg, errType, true);
}

void CLIHelper::formPhySpeedShowOpStat(int status, U8 phy, std::string speed, std::string errMsg, json::Object& row,
                                       std::string errType)
{
    row["PhyNum"] = numOrAll(phy, "PALL");
    row["Status"] = text(status != 0 ? "Failed" : "Succeeded");
    row["Speed"] = text(speed);
    phyErrors(row, status, errMsg, errType, true);
}

void CLIHelper::formPCIePhySpeedShowOpStat(int status, U8 link, std::string speed, std::string errMsg,
                                           json::Object& row, std::string errType)
{
    row["LinkNum"] = numOrAll(link, "PALL");
    row["Status"] = text(status != 0 ? "Failed" : "Succeeded");
    row["Speed"] = text(speed);
    phyErrors(row, status, errMsg, errType, true);
}

void CLIHelper::formPhySetOpStat(int status, U8 port, U16 phy, std::string state, std::string errMsg,
                                 json::Object& row, std::string errType)
{
    row["PhyNum"] = num(phy);
    // Port 255 is written as "-", so the row still names the phy when there is no port to show.
    row["PortNum"] = numOrAll(port, "-");
    row["Status"] = text(status != 0 ? "Failed" : "Success");
    row["State"] = text(state);
    phyErrors(row, status, errMsg, errType, true);
}

// ---- snapdump, personality, comparison, enclosure and auto-configuration ----

void CLIHelper::formSnapdumpInfoOpStat(const char* snapdumpTime, U32 snapDumpSizeInBytes, U8 snapDumpId,
                                       U8 snapDumpTriggerType, json::Object& objStat, bool isMsAfterBoot)
{
    static const char* const kTriggers[] = {"Unknown", "Firmware", "OnDemand", "HostDiag"};
    objStat["ID"] = num(snapDumpId);
    objStat["Size(Bytes)"] = num(snapDumpSizeInBytes);
    // The unit is part of the member name, so rows of the two time kinds do not share a timestamp
    // member. A null time is written as an empty text.
    objStat[isMsAfterBoot ? "Timestamp(Milliseconds after boot)" : "Timestamp(Localtime yyyy/mm/dd hh:mm:sec)"] =
        text(snapdumpTime ? snapdumpTime : "");
    // Guards the four-entry table: a type of 4 or more leaves "Trigger Type" out instead of
    // showing "Unknown", which stands for 0 alone.
    if (snapDumpTriggerType <= 3)
        objStat["Trigger Type"] = text(kTriggers[snapDumpTriggerType]);
}

void CLIHelper::formPersonalityInfoOpStat(int personalityId, std::string personalityName, bool isCurrent,
                                          bool isRequested, bool isMutable, bool isMutableWithForce,
                                          json::Object& objStat)
{
    objStat["ID"] = num(personalityId);
    objStat["Name"] = text(personalityName);
    objStat["IsCurrent"] = text(isCurrent ? "Yes" : "No");
    objStat["IsRequested"] = text(isRequested ? "Yes" : "No");
    objStat["IsMutable"] = text(isMutable ? "Yes" : "No");
    objStat["IsMutableWithForce"] = text(isMutableWithForce ? "Yes" : "No");
}

void CLIHelper::formSnapdumpOpStat(U8 snapDumpId, U32 errCode, std::string errMsg, json::Object& objStat,
                                   std::string errType)
{
    objStat["ID"] = num(snapDumpId);
    objStat["Status"] = text(errCode != 0 ? "Failed" : "Success");
    if (errCode != 0) {
        objStat["ErrType"] = text(orDash(errType));
        // The code is unsigned, so widening keeps values from 0x80000000 up positive.
        objStat["ErrCd"] = hexNum(static_cast<int64_t>(errCode));
    } else {
        objStat["ErrType"] = text("-");
        objStat["ErrCd"] = text("-");
    }
    // The message is kept for both outcomes under "Msg", not "ErrMsg", so a success row can carry
    // text too.
    objStat["Msg"] = text(errMsg);
}

// Only one pair of values is used: the numbers when isNumric is set, otherwise the strings. With
// israte, 30 is written as "30 %"; the suffix does not apply to strings. The row is cleared first,
// so it can be reused between properties.
void CLIHelper::formCompareOpStat(bool isNumric, json::Object& objStat, std::string key, U32 currVal, U32 defVal,
                                  std::string currValStr, std::string defValStr, bool israte)
{
    objStat.Clear();
    objStat["Ctrl Prop"] = text(key);
    if (isNumric) {
        char buf[100];
        const char* suffix = israte ? " %" : "";
        std::snprintf(buf, sizeof(buf), "%d%s", static_cast<int>(currVal), suffix);
        objStat["Current Value"] = text(buf);
        std::snprintf(buf, sizeof(buf), "%d%s", static_cast<int>(defVal), suffix);
        objStat["Default Value"] = text(buf);
    } else {
        objStat["Current Value"] = text(currValStr);
        objStat["Default Value"] = text(defValStr);
    }
}

// On success the partial status text is dropped and shown as "-", so a message meant for a
// successful enclosure does not reach the document.
void CLIHelper::enclDetailedErrStatus(U16 EncNumber, int retCode, std::string partialErrStat, json::Object& objStat,
                                      std::string errType)
{
    objStat["EID"] = num(EncNumber);
    objStat["Status"] = text(retCode != 0 ? "Failed" : "Success");
    if (retCode != 0) {
        objStat["ErrType"] = text(orDash(errType));
        objStat["ErrCd"] = hexNum(retCode);
        objStat["ErrMsg"] = text(partialErrStat);
    } else {
        objStat["ErrType"] = text("-");
        objStat["ErrCd"] = text("-");
        objStat["ErrMsg"] = text("-");
    }
}

void CLIHelper::formAutoCfgStat(std::string key, std::string msg, json::Object& objStat)
{
    objStat["Auto-config property"] = text(key);
    objStat["Value"] = text(msg);
}
