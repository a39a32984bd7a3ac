// Helpers shared by the processors.
#include "cli/CpMgmt/CmdPro/univercp.h"

const char* binaryname(bool capitalised)
{
    return capitalised ? "Quorvex2" : "quorvex2";
}
