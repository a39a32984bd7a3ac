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
  ZL8_DATA_BUF_T databuf[1];
};
MPI_REQUEST_PARAM* allocMpiRequestParam(U32 numBuffers);

// Header helpers (info byte: type bits 0-2, status bits 3-5).
inline U8 zlHdrType(const void* hdr) { return (U8)(*(const U8*)hdr & 0x7u); }
inline U8 zlHdrStatus(const void* hdr) { return (U8)((*(const U8*)hdr >> 3) & 0x7u); }
inline void zlSetHdr(void* hdr, U8 type, U8 status) {
  U8* b = (U8*)hdr;
  b[0] = (U8)((b[0] & 0xC0u) | (type & 0x7u) | ((status & 0x7u) << 3));
}
void setBufStatus(ZL8_LIB_CMD_PARAM_T* plcp, U32 index, U32 length, U32 status);
void setBufStatusRsp(ZL8_RSP_STATUS_T* rsp, U32 index, U32 length, U32 status);

// Controller table (zlcmdcommon).
U32 getSystemCtrl(U32 ctrlId, ZL8_CTRL** ppCtrl);
U32 isCtrlIdValid(U32 ctrlId);
U32 getSystemCtrlByPosition(U32 position, ZL8_CTRL** ppCtrl);
U32 addSystemCtrl(ZL8_CTRL* pCtrl, ZL8_CTRL** ppAdded);
U32 getSystemCtrlCount(void);
ZL8_MUTEX* getSystemMutex(void);
U8 isSystemInitDone(void);
void setSystemInitDone(U8 done);
U32 getCtrlHandle(ZL8_CTRL* pCtrl);
void setCtrlHandle(ZL8_CTRL* pCtrl, U32 handle);
ZL8_MUTEX* getCtrlMutex(ZL8_CTRL* pCtrl);
U32 getCtrlId(ZL8_CTRL* pCtrl);
void setCtrlId(ZL8_CTRL* pCtrl, U32 id);
void setCtrlAdapterType(ZL8_CTRL* pCtrl, U8 type);
U32 getCtrlAdapterMode(ZL8_CTRL* pCtrl);
void setCtrlAdapterMode(ZL8_CTRL* pCtrl, U32 mode);
void initializeSystem(void);
void initializeCtrl(ZL8_CTRL* pCtrl);
U32 initLib(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getCtrlList(ZL8_LIB_CMD_PARAM_T* plcp);
// 0, or a failure status when a management connection did not close cleanly
// (the library is shut down all the same).
U32 exitLib(void);
U32 discoverCtrl(ZL8_LIB_CMD_PARAM_T* plcp);
U32 fillCtrlList(ZL8_LIB_CMD_PARAM_T* plcp, U8 useCached);
U32 SortCtrlListBasedOnBDF(U8* pList);
ZL8_EXCEPTION_NODE* convertExceptionListArrayToBST(const ZL8_EXCEPTION_ENTRY* entries, int first, int last);
void exceptionHdrTableCleanUp(ZL8_EXCEPTION_NODE* node);
U32 initializeMutexes(void);
U32 destroyMutexes(void);
U32 ctrlCleanUp(ZL8_CTRL* pCtrl);
U32 systemCleanUp(void);
U32 handleMutexFailure(U32 status);
// condition from IOC facts IOCExceptions (bits 8-10 and 13).
U16 conditionFromIOCExceptions(U16 iocExceptions, U16 current);

// Library parameters (zlparams).
U32 getLibParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setLibParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getOobParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setOobParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setDebugMode(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setUefiBSDDriverInfo(ZL8_LIB_CMD_PARAM_T* plcp);

// Controller information services (zlctrlinfo).
U32 getPCIInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getComponentInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getIOCChangeCount(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getLibraryVersion(void* pVer20);
void printVersions(const char* caller);
U32 validateZL8APIHeaderInfo(const void* header);
U32 getFlashComponentVersion(U32 ctrlId, U32 length, void* buffer, U64 oemBufferAddress);
U32 SkipPLDMheader(const U8* package, U32* pHeaderSize);
U32 getControllerSerialNumber(U32 ctrlId, void* staticInfo, void* unused, void* populated, U64 oemBufferAddress);

// Reset, timeouts and cache refresh (zltimeouts).
U32 resetAdapter(ZL8_LIB_CMD_PARAM_T* plcp);
U32 refreshCtrlCache(ZL8_LIB_CMD_PARAM_T* plcp);
U32 isCtrlResetAllowed(ZL8_CTRL* pCtrl);
U32 updateCommandResponseTimeouts(ZL8_CTRL** ppCtrl);
void setDefaultCmdTimeouts(ZL8_CTRL* pCtrl);

// Firmware command pass-through (zlcmdrender).
U32 sendDCMDPassthru(ZL8_LIB_CMD_PARAM_T* plcp);
U32 sendDCMD(ZL8_LIB_CMD_PARAM_T* plcp);
U32 issueRAIDMgmtPassthruCmd(MPI_REQUEST_PARAM* param);
U32 getDCMDTimeout(ZL8_CTRL* pCtrl, U16* timeout, U32 opcode);
U32 checkForHeader(U32 opcode, const ZL8_EXCEPTION_ENTRY** row);
void bitmapWordArrayClearBit(U32* words, U32 bit);
// Builds and sends one library-internal firmware command with the given
// opcode, mailbox (32 bytes, may be null) and payload buffers (each with its
// direction); returns the library status and the firmware status.
U32 sendInternalDCMD(U32 ctrlId, U32 opcode, const U8* mbox, U32 numPayload, void** bufs, const U32* lengths,
                     const U32* flags, U16* fwStatus, ZL8_RSP_STATUS_T* rspOut);

// MPI pages and IOC facts (zlmpicommand).
U32 issueMpiPassthruCmd(MPI_REQUEST_PARAM* param);
// Sends one configuration-page request (request, page and 16-byte status
// reply buffers) through the MPI pass-through; requestFlags is the request
// buffer's direction. Answers the pass-through's status.
U32 sendConfigRequest(U32 ctrlId, void* request, U32 requestLength, U32 requestFlags, void* page, U32 pageLength,
                      void* statusReply, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getConfigurationPage(U32 ctrlId, void* request, U32 requestLength, void* page, U32 pageLength, void* statusReply,
                         U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getIOCFacts(U32 ctrlId, void* unused, void** ppFacts, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
// Reads the IOC facts fields the library keeps (MPI 3.0 IOC facts data).
void readIocFactsFields(const U8* facts, U16* iocExceptions, U32* flags, U16* replyFrameSize, U16* requestFrameSize,
                        U8* iocNumber);
U32 getManPage0(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getManPage1(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);

// Event print strings (zlprintstrings; the table itself in zlevtlog.h).
U32 buildEventPrintStringTable(ZL8_LIB_CMD_PARAM_T* plcp, U8 allCtrls);
U32 refreshPrintStringsTable(ZL8_LIB_CMD_PARAM_T* plcp);
void freePrintStrings(ZL8_CTRL* pCtrl);


// Event layer hooks (zlaen).
void endAenRegistration(void);
