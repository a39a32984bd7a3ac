// Records and services shared by the controller-access library: the system
// record, the per-controller record of the controller table, the MPI request
// records, and the functions every handler uses.
#pragma once

#include <stdint.h>

#include "wire/ZlCmdPacket.h"
#include "wire/ZlLibrary.h"
#include "wire/ZlTransport.h"
#include "source/common/inc/zldebug.h"
#include "source/common/inc/zlos.h"
#include "source/common/inc/zlstatus.h"

// Adapter states and conditions of the controller record and list.
enum : U8 {
  ZL_STATE_UNKNOWN = 0,
  ZL_STATE_RESET = 1,
  ZL_STATE_FAULT = 2,
  ZL_STATE_READY = 3,
};
enum : U16 {
  ZL_COND_UNKNOWN = 0,
  ZL_COND_NEED_KEY_VIA_LOCAL_RAID = 1,
  ZL_COND_GOOD = 4,
  ZL_COND_NEED_KEY_VIA_EXT_RAID = 5,
  ZL_COND_NEED_DRIVE_KEY_VIA_EXT_RAID = 6,
  ZL_COND_UNRECOVERABLE = 7,
  ZL_COND_NEED_KEY_VIA_LOCAL_OOB = 8,
  ZL_COND_NEED_KEY_VIA_EXT_OOB = 9,
  ZL_COND_NEED_DRIVE_KEY_VIA_EXT_OOB = 10,
};
#define ZL8_ADAPTER_CONDITION_FLAG_2000 0x2000u

#define ZL8_MAX_CTRLS 1024u
#define ZL8_INVALID_CTRL_ID 0xFFFFFFFFu
#define ZL8_IOC_FACTS_SIZE 112u
#define ZL8_CTRL_LIST_MIN_SIZE 40u
#define ZL8_CTRL_INFO_SIZE 32u


#define ZL8_DEFAULT_CMD_TIMEOUT 180u
#define ZL8_DEFAULT_MGMT_TIMEOUT 520u

struct ZL8_PRINT_STRING_NODE;

// One controller of the controller table.
struct ZL8_CTRL {
  U32 handle;                 // driver instance number N of the controller
  ZL8_MUTEX m_mutex;          // command lock (recursive)
  U32 m_id;                   // library controller id; 0xFFFFFFFF while none
  U32 personality;            // IOC facts Flags & 0xF
  U16 replyFrameSize;
  U8 bus, device, function, segment;
  U8 adapterType;
  ZL8_MUTEX pelTableMutex;
  U8 pelTableMutexCreated;
  U16 requestFrameSize;
  U8 iocNumber;
  ZL8_ADAPTER_STAT adapterStat;  // state ZL_STATE_*, condition ZL_COND_* plus 0x2000
  ZL8_PRINT_STRING_NODE* printStringListNode;
  ZL8_PRINT_STRING_NODE* printStringTree;
  ZL8_CMD_TIMEOUT defaultCmdTimeout;
  ZL8_CMD_TIMEOUT cmdTimeout;
  U32 dcmdTimeoutArrySize;     // bytes
  U8* pDcmdCmdTimeoutArry;     // ZL8_ARRAY_HEADER_T + 16-byte entries
  ZL8_MUTEX dcmdTimeoutArryMutex;
  ZL8_MUTEX aenCtrlMutex;
  U8 mutexesCreated;           // m_mutex, aenCtrlMutex and dcmdTimeoutArryMutex exist
  U16 logDataEntryCount;
  // The drive-information contract (0x02010000 in contract mode) of the last
  // reduced-information type read: it depends on the type alone, so the
  // library reads it once per type and controller. Blocks: legacy static 56,
  // legacy dynamic 64, contract static 56, contract dynamic 64.
  U8 pdContractValid;
  U8 pdContractType;
  U8 pdContract[240];
  // The addressable-unit contract (0x02020000 in contract mode, its first
  // 88-byte element after the legacy contract stood in for a skipped one)
  // of up to four reduced-information types, kept the same way; slots are
  // reused in turn.
  U8 auContractValid[4];
  U8 auContractType[4];
  U8 auContract[4][88];
  U8 auContractNext;
  ZL8_CTRL* next;
};

// One row of the header exception list: buffers that carry no API header.
struct ZL8_EXCEPTION_ENTRY {
  U32 opcode;
  U8 noHeader[12];   // flag k-1 set: packet buffer k carries no header
};
static_assert(sizeof(ZL8_EXCEPTION_ENTRY) == 16, "ZL8_EXCEPTION_ENTRY size");
struct ZL8_EXCEPTION_NODE {
  ZL8_EXCEPTION_ENTRY entry;
  ZL8_EXCEPTION_NODE* left;
  ZL8_EXCEPTION_NODE* right;
};
#define ZL8_EXCEPTION_LIST_COUNT 24
extern const ZL8_EXCEPTION_ENTRY ZL8ExceptionList[ZL8_EXCEPTION_LIST_COUNT];

// The process-wide system record.
struct ZL8_SYSTEM {
  ZL8_MUTEX m_systemMutex;
  U32 m_ctrlCount;
  U32 m_ctrlEntryCount;
  U8 initDone;
  U8 m_utilityType;
  U8 cmdResponsePollRetryCount;
  U32 cmdResponsePollIntervalInMilliSeconds;
  ZL8_CTRL* m_firstCtrlNode;
  ZL8_EXCEPTION_NODE* exceptionTree;
  U8 systemMutexCreated;
};
extern ZL8_SYSTEM gZL8System;
extern U8 gEfiDisableEventPrintString;
extern U8 gZL8LibExit;


// The one form in which an MPI request reaches the driver.
struct MPI_COMMAND_PARAM {
  ZL8_RSP_STATUS_T* pRspStatus;  // receives comStatus
  U32 ctrlId;
  U16 mpiMsgLength;              // in 32-bit words
  U8 requestKind;                // 1 firmware command, 2 other
  U32 bufEntryListSize;          // bytes
  U16 timeout;                   // seconds; 0 = the controller's function timeout
  U64 oemBufferAddress;
  ZL8_BUF_ENTRY_LIST* bufEntryList;
  void* mpiMsg;
};

// The library's per-request record (buffer descriptors follow in place).
struct MPI_REQUEST_PARAM {
  U32 ctrlId;
  U32 numDataBufElements;
  U16 timeout;                   // seconds; 0 = the controller's default
  U64 oemBufferAddress;
  ZL8_RSP_STATUS_T* pRspStatus;
  U8 toVolume;                   // SCSI pass-through: 1 addresses the virtual drive of the persistent id
  ZL8_DATA_BUF_T databuf[1];
};
MPI_REQUEST_PARAM* allocMpiRequestParam(U32 numBuffers);
// The bytes of a request record with numBuffers data buffers.
size_t mpiRequestParamBytes(U32 numBuffers);

// Header helpers (info byte: type bits 0-2, status bits 3-5).
inline U8 zlHdrType(const void* hdr) { return (U8)(*(const U8*)hdr & 0x7u); }
inline U8 zlHdrStatus(const void* hdr) { return (U8)((*(const U8*)hdr >> 3) & 0x7u); }
inline void zlSetHdr(void* hdr, U8 type, U8 status) {
  U8* b = (U8*)hdr;
  b[0] = (U8)((b[0] & 0xC0u) | (type & 0x7u) | ((status & 0x7u) << 3));
}
void setBufStatus(ZL8_LIB_CMD_PARAM_T* plcp, U32 index, U32 length, U32 status);
void setBufStatusRsp(ZL8_RSP_STATUS_T* rsp, U32 index, U32 length, U32 status);

// Lookups every file makes (zlcmdcommon, zlctrlinfo).
U32 getSystemCtrl(U32 ctrlId, ZL8_CTRL** ppCtrl);
U32 isCtrlIdValid(U32 ctrlId);
U32 validateZL8APIHeaderInfo(const void* header);
