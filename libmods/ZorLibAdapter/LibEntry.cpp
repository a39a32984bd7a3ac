// The stored library entry and the adapter's gateway to it; the tests put
// a fake entry in its place.
#include "libmods/ZorLibAdapter/LibEntry.h"

namespace {
ZlLibEntryFn gLibEntry = nullptr;
ZlLibGatewayFn gLibGateway = nullptr;
}  // namespace

void zlSetLibEntry(ZlLibEntryFn entry)
{
    gLibEntry = entry;
}

ZlLibEntryFn zlGetLibEntry()
{
    return gLibEntry;
}

U32 zlCallLibEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    if (gLibEntry == nullptr)
        return 1;
    return gLibEntry(packet);
}

void zlSetLibGateway(ZlLibGatewayFn gateway)
{
    gLibGateway = gateway;
}

ZlLibGatewayFn zlGetLibGateway()
{
    return gLibGateway;
}
