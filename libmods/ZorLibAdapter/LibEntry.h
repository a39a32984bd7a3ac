// The one way into the controller-access library: the entry function that
// is stored when the library is initialised, and the gateway through which
// the adapter's issue path reaches it. Tests install a fake entry here.
#pragma once

#include "wire/ZlCmdPacket.h"

// The library's command entry: performs one packet and returns its library status.
typedef U32 (*ZlLibEntryFn)(ZL8_LIB_CMD_PARAM_T* packet);

// Stores the library entry (null clears it).
void zlSetLibEntry(ZlLibEntryFn entry);
ZlLibEntryFn zlGetLibEntry();

// Calls the stored library entry with `packet`; answers 1 without calling
// anything while no entry is stored.
U32 zlCallLibEntry(ZL8_LIB_CMD_PARAM_T* packet);

// The route from the issue path to the library. The discovery explorer
// installs its packet gateway here; while none is installed the issue path
// calls zlCallLibEntry directly.
typedef U32 (*ZlLibGatewayFn)(ZL8_LIB_CMD_PARAM_T* packet);
void zlSetLibGateway(ZlLibGatewayFn gateway);
ZlLibGatewayFn zlGetLibGateway();
