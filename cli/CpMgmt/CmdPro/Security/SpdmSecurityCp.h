// "/cx show|export|import|get|set security spdm ...": the platform security
// state, one slot's status, a certificate signing request made for a slot,
// a certificate chain imported into or read from a slot, and a slot's
// invalidation.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class SpdmSecurityCp : public RaidHbaCp<SpdmSecurityCp, TOKEN_CPID_SPDM_SECURITY> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0; -1 for a refusal; otherwise the failed firmware or library status.
    int process(CpController* controller, ParsedObject* command) override;
    // Reads the subject from the first line of subjectFile into subjectName;
    // 0, or the status of the document written for a file that cannot be
    // opened.
    int validateAndReadSubject();

    // In-place edits of a text, each returning it: trim_nl ends the text at
    // its first CR or LF after the first byte; ltrim and rtrim remove white
    // space at the start and the end; trim does the three (an empty text
    // stays as it is).
    static char* trim(char* s);
    static char* trim_nl(char* s);
    static char* ltrim(char* s);
    static char* rtrim(char* s);

    int secPageRetVal = 0;
    U16 operation = 0;
    U8 slotGroup = 0;
    U8 slot = 0;
    std::string fileName;
    std::string subjectFile;
    std::string subjectName;
    std::string opStat;
};
