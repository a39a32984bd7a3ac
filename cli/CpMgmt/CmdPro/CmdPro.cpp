// The command-processor base class and its helpers.
#include "cli/CpMgmt/CmdPro/CmdPro.h"

int CommandProcessor::validateEnclId(CpController* /*controller*/, U16* /*enclosureId*/)
{
    return 0;
}

U64 atoh(const char* str)
{
    if (!str)
        return 0;
    const char* p = str;
    while (*p == ' ')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    U64 value = 0;
    for (; *p; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9')
            digit = static_cast<unsigned>(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            digit = static_cast<unsigned>(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F')
            digit = static_cast<unsigned>(*p - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}
