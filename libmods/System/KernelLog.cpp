// The host's kernel message log through the registered platform reader.
#include "libmods/System/KernelLog.h"

namespace {
KernelLogSource gSource = nullptr;
}

void setKernelLogSource(KernelLogSource source)
{
    gSource = source;
}

int readKernelLog(std::vector<KernelLogLine>& lines)
{
    lines.clear();
    if (!gSource)
        return -1;
    const int status = gSource(lines);
    if (status != 0)
        lines.clear();
    return status;
}
