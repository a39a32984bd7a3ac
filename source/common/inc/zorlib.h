// The controller-access library's single entry, for the adapter that
// initialises the library and stores its address.
#pragma once

#include "wire/ZlCmdPacket.h"

// Runs one library command packet and returns the library status (0 for
// success), also stored in the packet's cmdRsp.ZLStatus (except for a null
// packet and for ZL8_EXIT_LIB). The caller owns the packet and its buffers.
U32 ProcessLibCommand8(ZL8_LIB_CMD_PARAM_T* plcp);
