// The controller event commands: "/cx show events [type=...] [filter=...]
// [file=...]" lists events (as text, on the screen or appended to a file),
// "/cx show eventseqinfo" gives the log's sequence numbers, "/cx delete
// events" clears the log and "/cx ack events seqnum=<n>" acknowledges boot
// events.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;

class SwEvtCp : public RaidHbaCp<SwEvtCp, TOKEN_CPID_CTRL_EVNT_INFO> {
public:
    using CtrlCpPattern::CtrlCpPattern;

    // Runs the operation of the verb; returns that operation's status.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // A result row: "Method", "Status"; for a failure also "ErrType" (or
    // "-"), "ErrCd" (hexadecimal in text) and "ErrMsg".
    static void formOpStat(int status, std::string method, std::string message, json::Object& row,
                           std::string errorType);

    // Whether the command is an event listing, whose output is text: the
    // command driver selects the text writer for it before any document.
    static bool isEventListing(ParsedObject* parsedObjectPtr);
};
