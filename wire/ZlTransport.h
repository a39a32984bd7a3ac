// Library records of the way to the driver and back: the buffer-entry list
// of an MPI request, the per-kind MPI command timeouts and the rows of the
// firmware-command timeout table. Packed, little-endian.
#pragma once

#include "wire/ZrCommon.h"
#include "wire/ZlCmdPacket.h"

#pragma pack(push, 1)

// Per-kind MPI command timeouts in seconds (24 bytes; the controller sends
// the same layout for its values and for the bitmap of supplied values, in
// which a non-zero field means "supplied").
struct ZL8_CMD_TIMEOUT {
  ZL8_API_HEADER header;     // 0: type 1, availableSizeInBytes 24
  U16 mpi3FunctionTimeout;   // 8
  U16 mpi3TaskMgmtTimeout;   // 10
  U16 mpi3SCSIIOTimeout;     // 12
  U16 mpi3SMPTimeout;        // 14
  U16 mpi3MgmtTimeout;       // 16
  U16 mpi3NVMeTimeout;       // 18
  U8 reserved[4];            // 20
};
ZR_CHECK_SIZE(ZL8_CMD_TIMEOUT, 24);
ZR_CHECK_OFFSET(ZL8_CMD_TIMEOUT, mpi3FunctionTimeout, 8);
ZR_CHECK_OFFSET(ZL8_CMD_TIMEOUT, mpi3TaskMgmtTimeout, 10);
ZR_CHECK_OFFSET(ZL8_CMD_TIMEOUT, mpi3SCSIIOTimeout, 12);
ZR_CHECK_OFFSET(ZL8_CMD_TIMEOUT, mpi3SMPTimeout, 14);
ZR_CHECK_OFFSET(ZL8_CMD_TIMEOUT, mpi3MgmtTimeout, 16);
ZR_CHECK_OFFSET(ZL8_CMD_TIMEOUT, mpi3NVMeTimeout, 18);

// One row of the firmware-command timeout table (an array record of
// 16-byte elements after its 8-byte array header).
struct ZL8_DCMD_TIMEOUT_ENTRY {
  U8 reserved0[8];  // 0
  U32 opcode;       // 8
  U16 timeout;      // 12: seconds
  U8 reserved1[2];  // 14
};
ZR_CHECK_SIZE(ZL8_DCMD_TIMEOUT_ENTRY, 16);
ZR_CHECK_OFFSET(ZL8_DCMD_TIMEOUT_ENTRY, opcode, 8);
ZR_CHECK_OFFSET(ZL8_DCMD_TIMEOUT_ENTRY, timeout, 12);

// One buffer of an MPI request as the library describes it (16 bytes).
struct ZL8_BUF_ENTRY {
  U8 bufferType;   // 0
  U8 reserved[3];  // 1
  U32 length;      // 4: bytes
  U64 address;     // 8
};
ZR_CHECK_SIZE(ZL8_BUF_ENTRY, 16);
ZR_CHECK_OFFSET(ZL8_BUF_ENTRY, length, 4);
ZR_CHECK_OFFSET(ZL8_BUF_ENTRY, address, 8);

// The buffer-entry list: a count and as many entries.
struct ZL8_BUF_ENTRY_LIST {
  U8 numOfEntries;         // 0
  U8 reserved[3];          // 1
  ZL8_BUF_ENTRY bufEntry[1];  // 4: numOfEntries entries
};
ZR_CHECK_OFFSET(ZL8_BUF_ENTRY_LIST, bufEntry, 4);
#define ZL8_BUF_ENTRY_LIST_SIZE(n) (4u + 16u * (U32)(n))

// One entry of the driver's event log data (108 bytes): a valid flag, then
// the controller's persistent event log entry (MPI3_PEL_ENTRY) cut to the
// room the driver keeps.
struct ZL8_DRV_LOG_RECORD {
  U8 valid;          // 0: 1 when the entry holds an event
  U8 reserved[3];    // 1
  U8 pelEntry[104];  // 4: the first bytes of the event's entry
};
ZR_CHECK_SIZE(ZL8_DRV_LOG_RECORD, 108);
ZR_CHECK_OFFSET(ZL8_DRV_LOG_RECORD, pelEntry, 4);

#pragma pack(pop)
