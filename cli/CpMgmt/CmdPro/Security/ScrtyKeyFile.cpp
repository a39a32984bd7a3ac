// Parsing the lines of a security key file.
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFile.h"

#include "cli/CtUtil/CtMesg/CtMsgIds.h"

#include <cstddef>
#include <strings.h>

namespace scrty {

namespace {

// The text of the keyword's field, or null for an unknown keyword.
std::string* fieldOf(const std::string& keyword, ScrtySecrets& s)
{
    const char* k = keyword.c_str();
    if (strcasecmp(k, "SECURITYKEY") == 0)
        return &s.securityKey;
    if (strcasecmp(k, "OLDSECURITYKEY") == 0)
        return &s.oldSecurityKey;
    if (strcasecmp(k, "PASSPHRASE") == 0)
        return &s.passPhrase;
    if (strcasecmp(k, "KEYID") == 0)
        return &s.keyId;
    return nullptr;
}

// One line without its end; 0 or 12321.
int parseLine(const char* line, size_t length, ScrtySecrets& s)
{
    if (length == 0 || line[0] == '#')
        return 0;
    size_t end = 0;
    while (end < length && line[end] != ' ')
        ++end;
    if (end == 0)
        return 0;
    // A tab where the blank belongs would leave the line without a value (or
    // with an unknown keyword): said as such rather than skipped.
    const size_t tab = std::string(line, end).find('\t');
    if (tab != std::string::npos && tab > 0 && fieldOf(std::string(line, tab), s))
        return static_cast<int>(MSGID_SCRTY_FILE_TAB_SEPARATOR);
    // Exactly one separator character is skipped.
    const size_t valueAt = end + 1;
    if (valueAt >= length)
        return 0;
    // A keyword with NUL bytes names no field (the comparison stops at them).
    const std::string keyword(line, end);
    if (keyword.find('\0') != std::string::npos)
        return CLI_SCRTY_FILE_INVALID_INPUT;
    std::string* field = fieldOf(keyword, s);
    if (!field)
        return CLI_SCRTY_FILE_INVALID_INPUT;
    wipeSecret(*field);
    field->assign(line + valueAt, length - valueAt);
    return 0;
}

} // namespace

int parseKeyFile(const std::string& text, ScrtySecrets& secrets)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        const size_t next = nl == std::string::npos ? text.size() : nl + 1;
        size_t end = nl == std::string::npos ? text.size() : nl;
        // A line written with CRLF ends the same as with LF.
        if (end > at && text[end - 1] == '\r')
            --end;
        const int status = parseLine(text.data() + at, end - at, secrets);
        if (status != 0)
            return status;
        at = next;
    }
    return 0;
}

int checkKeyFileCombination(const ScrtySecrets& s)
{
    const bool key = !s.securityKey.empty(), old = !s.oldSecurityKey.empty();
    const bool pass = !s.passPhrase.empty(), id = !s.keyId.empty();
    if (old && !key && !pass && !id && !s.useEkms)
        return CLI_SCRTY_FILE_INVALID_OPTIONS;
    if (pass && id && !key && !old)
        return CLI_SCRTY_FILE_INVALID_OPTIONS;
    if (key && old && pass && id && s.useEkms)
        return CLI_SCRTY_FILE_INVALID_OPTIONS;
    return 0;
}

} // namespace scrty
