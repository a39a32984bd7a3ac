// The persistent event log: the MPI persistent-event-log transport and
// request builders, the event commands (sequence numbers, count, print
// strings, clear, acknowledge) and the event read, which merges the
// firmware's events with the driver's own in sequence-number order.
#include "source/common/inc/zlevtlog.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/Mpi3.h"
#include "wire/ByteOrder.h"

namespace {

const U32 kReqSize = 48;
const U32 kClearReqSize = 16;
const U32 kAckReqSize = 20;
const U32 kClearReplySize = 16;
const U32 kInfoSize = 24;
const U32 kEntryData = sizeof(MPI3_PEL_ENTRY::Data);

U8* bufAddr(const ZL8_DATA_BUF_T* b) { return reinterpret_cast<U8*>((uintptr_t)b->address); }

// The headers of the caller's event records: the regular records grow by
// their availableSizeInBytes, the information list by its element counts.
ZL8_API_HEADER* recordOf(U8* rec) { return reinterpret_cast<ZL8_API_HEADER*>(rec); }
const ZL8_API_HEADER* recordOf(const U8* rec) { return reinterpret_cast<const ZL8_API_HEADER*>(rec); }
ZL8_ARRAY_HEADER_T* listOf(U8* list) { return reinterpret_cast<ZL8_ARRAY_HEADER_T*>(list); }

// The persistent-event-log request the library builds and the reply frame
// the controller answers with.
MPI3_PEL_REQUEST* pelRequestOf(U8* req) { return reinterpret_cast<MPI3_PEL_REQUEST*>(req); }
const MPI3_PEL_REPLY* pelReplyOf(const U8* reply) { return reinterpret_cast<const MPI3_PEL_REPLY*>(reply); }

// Sends one request: buffer 0 the request, 1 the reply, 2 the data buffer.
U32 sendPel(U32 ctrlId, U8* req, U32 reqLength, void* reply, U32 replyLength, void* data, U32 dataLength, U64 oem,
            U32* comStatus) {
  const U32 n = data != nullptr ? 3u : 2u;
  MPI_REQUEST_PARAM* param = allocMpiRequestParam(n);
  if (param == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pMpiCommandParam] memory allocation failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  param->ctrlId = ctrlId;
  param->numDataBufElements = n;
  param->timeout = 0;
  param->oemBufferAddress = oem;
  param->pRspStatus = nullptr;
  param->databuf[0].address = (U64)(uintptr_t)req;
  param->databuf[0].length = reqLength;
  ZL8_DATA_BUF_T* d = param->databuf;
  d[1].address = (U64)(uintptr_t)reply;
  d[1].length = replyLength;
  if (data != nullptr) {
    d[2].address = (U64)(uintptr_t)data;
    d[2].length = dataLength;
  }
  U32 r = issuePELCmd(param, comStatus);
  free(param);
  return r;
}

U8* newRequest(U32 size, U8 action, const char* label) {
  U8* req = static_cast<U8*>(calloc(1, size));
  if (req == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [%s] memory allocation failed", "pelRequest", label);
    return nullptr;
  }
  pelRequestOf(req)->Header.Function = MPI3_FUNCTION_PERSISTENT_EVENT_LOG;
  pelRequestOf(req)->Action = action;
  return req;
}

// The reply rule of every event command: the result, the extended-status
// kind and the reply's fields in the response.
U32 applyReply(ZL8_LIB_CMD_PARAM_T* plcp, U32 status, const U8* reply, U32 comStatus) {
  ZL8_RSP_STATUS_T& rsp = plcp->cmdRsp;
  U16 ioc = pelReplyOf(reply)->Header.IOCStatus;
  U32 logInfo = pelReplyOf(reply)->Header.IOCLogInfo;
  U16 pel = pelReplyOf(reply)->PELogStatus;
  U32 result = ioc != 0 ? (U32)ZL8_STATUS_IOC_PEL_FAILED : status;
  if (ioc != 0 || logInfo != 0) rsp.ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
  if (pel != 0) rsp.ZLExtStat = ZL8_STAT_EXT_PEL;
  rsp.status.fwStatus.IOCStatus = ioc;
  rsp.status.fwStatus.IOCLoginfo = logInfo;
  rsp.status.fwStatus.extStatus.pelStat.PELogStatus = pel;
  rsp.comStatus = comStatus;
  rsp.ZLStatus = result;
  debugLog(ZL8_DBG_DETAIL, "%s: [ZLStatus:IOCStatus:IOCLoginfo:PELogStatus:comStatus] 0x%x:0x%x:0x%x:0x%x:0x%x ",
           "pelReply", result, ioc, logInfo, pel, comStatus);
  for (U32 i = 0; i < plcp->numDataBufElements && i < ZL8_MAX_DATA_BUFFER_STATUS; ++i) {
    const ZL8_DATA_BUFFER_STATUS& s = rsp.dataBufStatus.dataBufStat.bufferStatus[i];
    debugLog(ZL8_DBG_DETAIL, " ZL8 dataBufStatus  dataBuffer[%d] status:length = 0x%x:0x%x", (int)i, s.info.status(),
             s.bufferLength);
  }
  return result;
}

U32 stored(ZL8_LIB_CMD_PARAM_T* plcp, U32 status) {
  plcp->cmdRsp.ZLStatus = status;
  return status;
}

// Presence of buffer i: an address and a length.
U32 checkPresent(ZL8_LIB_CMD_PARAM_T* plcp, U32 i, const char* fn) {
  const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
  if (b->address == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: databuf[%u] length 0x%x", fn, i, b->length);
    return ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
  }
  if (b->length == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: databuf[%u] address 0x%llx", fn, i, (unsigned long long)b->address);
    debugLog(ZL8_DBG_ERROR, "%s: databuf[%u] length 0x%x", fn, i, b->length);
    return ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
  }
  return 0;
}

// The input record of buffer 0 (ZL8_EVENT_IN, ZL8_BOOT_EVENT_IN).
U32 checkInputRecord(ZL8_LIB_CMD_PARAM_T* plcp, const char* fn) {
  const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, 0);
  const U8* rec = bufAddr(b);
  if (b->length < 8) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [eventInSize:actualSize] [%u:%lu]", fn, 16u,
             (unsigned long)b->length);
    return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  U32 v = validateZL8APIHeaderInfo(rec);
  if (v != 0) return v;
  U32 avail = recordOf(rec)->availableSizeInBytes;
  if (avail == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [availableSizeInBytes] [%u]", fn, avail);
    return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  if (b->length < 16) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [eventInSize:actualSize] [%u:%lu]", fn, 16u,
             (unsigned long)b->length);
    return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  if (b->length < avail) {
    debugLog(ZL8_DBG_ERROR, "%s: Incorrect length [eventInSize:availableSizeInBytes] [%u:%u]", fn, b->length, avail);
    return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  }
  if (b->flags != ZL8_DIR_WRITE) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", fn);
    return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  return 0;
}

void presetError(ZL8_LIB_CMD_PARAM_T* plcp, U32 from, U32 to) {
  for (U32 i = from; i < to && i < plcp->numDataBufElements; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
}
void clearRest(ZL8_LIB_CMD_PARAM_T* plcp, U32 from) {
  for (U32 i = from; i < plcp->numDataBufElements; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
}
void clearResponse(ZL8_LIB_CMD_PARAM_T* plcp) { memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp); }

}  // namespace

// ---- transport and builders ----

U32 issuePELCmd(MPI_REQUEST_PARAM* param, U32* pComStatus) {
  const U32 n = param->numDataBufElements;
  const U32 entries = n > 0 ? n - 1 : 0;
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(entries ? entries : 1)));
  ZL8_RSP_STATUS_T* rsp = static_cast<ZL8_RSP_STATUS_T*>(calloc(1, sizeof(ZL8_RSP_STATUS_T)));
  ZL8_DATA_BUF_T* d = param->databuf;
  U8* reply = nullptr;
  U32 replyLen = 0;
  if (n >= 2) {
    replyLen = d[1].length + 4u;
    reply = static_cast<U8*>(calloc(1, replyLen));
  }
  if (list == nullptr || rsp == nullptr || (n >= 2 && reply == nullptr)) {
    free(list);
    free(rsp);
    free(reply);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  list->numOfEntries = (U8)entries;
  ZL8_BUF_ENTRY* e = list->bufEntry;
  if (n >= 2) e[0] = {5, {0, 0, 0}, replyLen, (U64)(uintptr_t)reply};
  if (n >= 3) e[1] = {3, {0, 0, 0}, d[2].length, d[2].address};
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = (U16)(n < 3 ? d[0].length / 4u : (d[0].length - 16u) / 4u);
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(entries);
  cmd.timeout = param->timeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = reinterpret_cast<void*>((uintptr_t)d[0].address);
  U32 r = issueMpiCallToDriver(&cmd);
  if (r != 0) {
    if (pComStatus) *pComStatus = rsp->comStatus;
  } else if (n >= 2 && d[1].address != 0) {
    memcpy(reinterpret_cast<void*>((uintptr_t)d[1].address), reply + MPI3_REPLY_BUFFER_HEADER_BYTES, d[1].length);
  }
  free(list);
  free(rsp);
  free(reply);
  return r;
}

U32 pelGetSequenceNumberAction(U32 ctrlId, U32* seqNums, void* reply, U64 oemBufferAddress, U32* pComStatus) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  U8* req = newRequest(kReqSize, MPI3_PEL_ACTION_GET_SEQNUM, "pActionGetSeqNumReq");
  if (req == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  debugHexDump(ZL8_DBG_HEXDUMP, "pActionGetSeqNumReq", req, kReqSize);
  U32 r = sendPel(ctrlId, req, kReqSize, reply, ZL8_PEL_REPLY_SIZE, seqNums, ZL8_PEL_SEQ_SIZE, oemBufferAddress,
                  pComStatus);
  free(req);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status 0x%x", __func__, r);
  return r;
}

U32 pelGetCountAction(U32 ctrlId, const ZL8_EVENT_IN* in, U32* count, void* reply, U64 oemBufferAddress,
                      U32* pComStatus) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  U8* req = newRequest(kReqSize, MPI3_PEL_ACTION_GET_COUNT, "pActionGetCount");
  if (req == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  pelRequestOf(req)->SequenceNumber = in->startingSeqNumber;
  pelRequestOf(req)->Locale = in->eventLocale;
  pelRequestOf(req)->Class = in->eventClass;
  debugHexDump(ZL8_DBG_HEXDUMP, "pActionGetCount", req, kReqSize);
  U32 r = sendPel(ctrlId, req, kReqSize, reply, ZL8_PEL_REPLY_SIZE, count, 4, oemBufferAddress, pComStatus);
  free(req);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status 0x%x", __func__, r);
  return r;
}

U32 pelClearAction(U32 ctrlId, void* reply, U64 oemBufferAddress, U32* pComStatus) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  U8* req = newRequest(kClearReqSize, MPI3_PEL_ACTION_CLEAR, "pActionClearLogMarker");
  if (req == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  debugHexDump(ZL8_DBG_HEXDUMP, "pActionClearLogMarker", req, kClearReqSize);
  U32 r = sendPel(ctrlId, req, kClearReqSize, reply, kClearReplySize, nullptr, 0, oemBufferAddress, pComStatus);
  free(req);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status 0x%x", __func__, r);
  return r;
}

U32 pelGetPrintStringsAction(U32 ctrlId, U16 startCode, void* page, void* reply, U64 oemBufferAddress,
                             U32* pComStatus) {
  U8* req = newRequest(kReqSize, MPI3_PEL_ACTION_GET_PRINT_STRINGS, "pActionGetPrintStrings");
  if (req == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  pelRequestOf(req)->Locale = startCode;
  U32 r = sendPel(ctrlId, req, kReqSize, reply, ZL8_PEL_REPLY_SIZE, page, ZL8_PEL_PAGE_SIZE, oemBufferAddress,
                  pComStatus);
  free(req);
  return r;
}

U32 pelAckAction(U32 ctrlId, U32 seqNum, U8 safeModeExit, void* reply, U64 oemBufferAddress, U32* pComStatus) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  U8* req = newRequest(kAckReqSize, MPI3_PEL_ACTION_ACKNOWLEDGE, "pelReqActionAck");
  if (req == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  debugLog(ZL8_DBG_DETAIL, "%s: safeMode 0x%x", __func__, safeModeExit);
  if (safeModeExit != 0) req[7] = safeModeExit;
  pelRequestOf(req)->SequenceNumber = seqNum;
  debugHexDump(ZL8_DBG_HEXDUMP, "pelReqActionAck", req, kAckReqSize);
  U32 r = sendPel(ctrlId, req, kAckReqSize, reply, ZL8_PEL_REPLY_SIZE, nullptr, 0, oemBufferAddress, pComStatus);
  free(req);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", __func__, r);
  return r;
}

U32 pelGetLogAction(U32 ctrlId, const ZL8_EVENT_IN* in, void* list, U32 listLength, void* reply,
                    U64 oemBufferAddress, U32* pComStatus) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  U8* req = newRequest(kReqSize, MPI3_PEL_ACTION_GET_LOG, "pActionGetLog");
  if (req == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  pelRequestOf(req)->SequenceNumber = in->startingSeqNumber;
  pelRequestOf(req)->Locale = in->eventLocale;
  pelRequestOf(req)->Class = in->eventClass;
  debugHexDump(ZL8_DBG_HEXDUMP, "pActionGetLog", req, kReqSize);
  U32 r = sendPel(ctrlId, req, kReqSize, reply, ZL8_PEL_REPLY_SIZE, list, listLength, oemBufferAddress, pComStatus);
  free(req);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status 0x%x", __func__, r);
  return r;
}

// ---- event commands ----

U32 pelGetSequenceNumber(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  if (plcp->numDataBufElements == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid numDataBufElements %d", fn, 0);
    return stored(plcp, ZL8_STATUS_DATA_BUF_COUNT_ZERO);
  }
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  U32 v = checkPresent(plcp, 0, fn);
  if (v != 0) return stored(plcp, v);
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  if (b0->length < sizeof(ZL8_EVENT_SEQ_NUM)) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [evtSeqNumSize:actualSize] [%u:%lu]", fn,
             (U32)sizeof(ZL8_EVENT_SEQ_NUM), (unsigned long)b0->length);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  }
  if (b0->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", fn);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  }
  clearResponse(plcp);
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  U32 seq[6] = {0, 0, 0, 0, 0, 0};
  U8 reply[ZL8_PEL_REPLY_SIZE];
  memset(reply, 0, sizeof reply);
  U32 com = 0;
  U32 r = pelGetSequenceNumberAction(plcp->ctrlId, seq, reply, plcp->oemBufferAddress, &com);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  if (r == 0) {
    ZL8_EVENT_SEQ_NUM out;
    memset(&out, 0, sizeof out);
    zlSetHdr(&out, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    out.header.availableSizeInBytes = sizeof out;
    out.newest = seq[0];
    out.oldest = seq[1];
    out.clear = seq[2];
    out.shutdown = seq[3];
    out.boot = seq[4];
    out.lastAcknowledged = seq[5];
    memcpy(bufAddr(b0), &out, sizeof out);
    if (pelReplyOf(reply)->Header.IOCStatus == 0) setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  U32 result = applyReply(plcp, r, reply, com);
  clearRest(plcp, 1);
  return result;
}

U32 pelGetCount(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  if (plcp->numDataBufElements < 2) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid numDataBufElements %d", fn, (int)plcp->numDataBufElements);
    presetError(plcp, 0, 1);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  }
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  U32 v = checkPresent(plcp, 0, fn);
  if (v == 0) v = checkInputRecord(plcp, fn);
  if (v == 0) v = checkPresent(plcp, 1, fn);
  ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  if (v == 0 && b1->length < sizeof(ZL8_EVENT_COUNT)) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [eventCountSize:actualSize] [%u:%lu]", fn,
             (U32)sizeof(ZL8_EVENT_COUNT), (unsigned long)b1->length);
    v = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  if (v == 0 && b1->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[1] data flag is invalid", fn);
    v = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  if (v != 0) return stored(plcp, v);
  clearResponse(plcp);
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  ZL8_EVENT_IN in;
  memcpy(&in, bufAddr(zlPacketDataBuf(plcp, 0)), sizeof in);
  U8 reply[ZL8_PEL_REPLY_SIZE];
  memset(reply, 0, sizeof reply);
  U32 count = 0, com = 0;
  U32 r = pelGetCountAction(plcp->ctrlId, &in, &count, reply, plcp->oemBufferAddress, &com);
  if (r == 0) {
    ZL8_EVENT_COUNT out;
    memset(&out, 0, sizeof out);
    zlSetHdr(&out, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    out.header.availableSizeInBytes = sizeof out;
    out.eventCount = count;
    memcpy(bufAddr(b1), &out, sizeof out);
    if (pelReplyOf(reply)->Header.IOCStatus == 0) setBufStatus(plcp, 1, b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  U32 result = applyReply(plcp, r, reply, com);
  clearRest(plcp, 2);
  return result;
}

U32 pelClear(ZL8_LIB_CMD_PARAM_T* plcp) {
  clearResponse(plcp);
  presetError(plcp, 0, plcp->numDataBufElements);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  U8 reply[ZL8_PEL_REPLY_SIZE];
  memset(reply, 0, sizeof reply);
  U32 com = 0;
  U32 r = pelClearAction(plcp->ctrlId, reply, plcp->oemBufferAddress, &com);
  U32 result = applyReply(plcp, r, reply, com);
  clearRest(plcp, 0);
  return result;
}

U32 pelAcknowledge(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  clearResponse(plcp);
  if (plcp->numDataBufElements == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid numDataBufElements %d", fn, 0);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  }
  U32 v = checkPresent(plcp, 0, fn);
  if (v == 0) v = checkInputRecord(plcp, fn);
  if (v != 0) return stored(plcp, v);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  ZL8_BOOT_EVENT_IN in;
  memcpy(&in, bufAddr(zlPacketDataBuf(plcp, 0)), sizeof in);
  U8 reply[ZL8_PEL_REPLY_SIZE];
  memset(reply, 0, sizeof reply);
  U32 com = 0;
  U32 r = pelAckAction(plcp->ctrlId, in.sequenceNumber, in.safeModeExit, reply, plcp->oemBufferAddress, &com);
  U32 result = applyReply(plcp, r, reply, com);
  if (result == 0) setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  clearRest(plcp, 1);
  return result;
}

U32 pelGetPrintStrings(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  if (plcp->numDataBufElements == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid numDataBufElements %d", fn, 0);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  }
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  if (plcp->numDataBufElements < 2) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid numDataBufElements %d", fn, 1);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  }
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  U32 v = checkPresent(plcp, 0, fn);
  if (v == 0 && b0->length < 20) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [reqEventStringListSize:actualSize] [%u:%lu]", fn, 20u,
             (unsigned long)b0->length);
    v = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  if (v == 0 && b0->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", fn);
    v = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  if (v == 0) v = checkPresent(plcp, 1, fn);
  if (v == 0 && b1->length < 16) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [reqEventArgMapListSize:actualSize] [%u:%lu]", fn, 16u,
             (unsigned long)b1->length);
    v = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  if (v == 0 && b1->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[1] data flag is invalid", fn);
    v = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  if (v != 0) return stored(plcp, v);
  clearResponse(plcp);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  presetError(plcp, 0, 2);
  U8 reply[ZL8_PEL_REPLY_SIZE];
  U8* page = static_cast<U8*>(calloc(1, ZL8_PEL_PAGE_SIZE));
  if (page == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pPrintStringList] memory allocation failed", fn);
    return stored(plcp, ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  U8* strList = bufAddr(b0);
  U8* mapList = bufAddr(b1);
  memset(strList, 0, 8);
  memset(mapList, 0, 8);
  zlSetHdr(strList, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_ERROR);
  zlSetHdr(mapList, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_ERROR);
  U32 strUsed = 8, mapUsed = 8;
  recordOf(strList)->availableSizeInBytes = strUsed;
  recordOf(mapList)->availableSizeInBytes = mapUsed;
  U32 start = plcp->cmdParam0.cmdParam_2b[0];
  U32 r = 0, com = 0;
  bool iocFailed = false;
  for (;;) {
    memset(page, 0, ZL8_PEL_PAGE_SIZE);
    memset(reply, 0, sizeof reply);
    r = pelGetPrintStringsAction(plcp->ctrlId, (U16)start, page, reply, plcp->oemBufferAddress, &com);
    if (r != 0) break;
    if (pelReplyOf(reply)->Header.IOCStatus != 0) {
      iocFailed = true;
      break;
    }
    zlSetHdr(strList, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    zlSetHdr(mapList, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    // Entries are read within the page only.
    MPI3_PEL_PRINT_STRINGS_HEADER answer;
    memcpy(&answer, page, sizeof answer);
    U32 count = answer.NumEntries, more = answer.MoreEntries;
    U32 pos = sizeof answer, taken = 0;
    U32 lastCode = 0;
    bool full = false;
    for (U32 i = 0; i < count; ++i) {
      if (ZL8_PEL_PAGE_SIZE - pos < sizeof(MPI3_PEL_PRINT_STRING_ENTRY)) break;
      const U8* e = page + pos;
      MPI3_PEL_PRINT_STRING_ENTRY head;
      memcpy(&head, e, sizeof head);
      U16 code = head.EventCodeKey, len = head.StringLength;
      U8 k = head.NumArgMap;
      U32 size = mpi3PelPrintStringEntryBytes(k, len);
      const U8* mapBytes = e + sizeof head;
      const U8* textBytes = mapBytes + sizeof(MPI3_PEL_ARG_MAP) * k;
      if (size > ZL8_PEL_PAGE_SIZE - pos) break;
      if (b0->length - strUsed < 8u + len) {
        recordOf(strList)->availableSizeInBytes = b0->length;
        full = true;
        break;
      }
      if (b1->length - mapUsed < 4u + 4u * k) {
        recordOf(mapList)->availableSizeInBytes = b1->length;
        full = true;
        break;
      }
      U8* s = strList + strUsed;
      wire::storeLe16(s, code);
      wire::storeLe16(s + 4, len);
      memcpy(s + 8, textBytes, len);
      strUsed += 8u + len;
      U8* m = mapList + mapUsed;
      wire::storeLe16(m, code);
      m[2] = k;
      memcpy(m + 4, mapBytes, sizeof(MPI3_PEL_ARG_MAP) * k);
      mapUsed += 4u + 4u * k;
      recordOf(strList)->availableSizeInBytes = strUsed;
      recordOf(mapList)->availableSizeInBytes = mapUsed;
      lastCode = code;
      ++taken;
      pos += size;
    }
    if (full || more == 0) break;
    // The next page starts after the last code taken; the 16-bit code
    // counter stops at its end instead of wrapping to 0.
    U32 next = taken > 0 ? lastCode + 1u : start + 1u;
    if (next > 0xFFFFu) break;
    start = next;
  }
  free(page);
  U32 result;
  if (iocFailed) {
    presetError(plcp, 0, 2);
    result = ZL8_STATUS_IOC_PEL_FAILED;
  } else {
    result = r;
    if (r == 0) {
      setBufStatus(plcp, 0, recordOf(strList)->availableSizeInBytes, ZL8_API_BUFFER_STATUS_SUCCESS);
      setBufStatus(plcp, 1, recordOf(mapList)->availableSizeInBytes, ZL8_API_BUFFER_STATUS_SUCCESS);
    }
  }
  applyReply(plcp, result, reply, com);
  plcp->cmdRsp.ZLStatus = result;
  clearRest(plcp, 2);
  return result;
}

// ---- event read ----

bool isEvtMasksValid(U16 locale, U16 eventClass) {
  debugLog(ZL8_DBG_DETAIL, "%s: event locale 0x%X class 0x%X", __func__, locale, eventClass);
  return eventClass < 7;
}

bool filterEvent(const ZL8_EVENT_IN* in, const U8* head) {
  const MPI3_PEL_ENTRY* entry = reinterpret_cast<const MPI3_PEL_ENTRY*>(head);
  U32 seq = entry->SequenceNumber;
  U16 locale = entry->Locale;
  U8 cls = entry->Class;
  debugLog(ZL8_DBG_DETAIL,
           "%s: Entry pelEntry [seqNum:Class:Locale] [0x%x:0x%x:0x%x] pEventIn [seqNum:Class:Locale] [0x%x:0x%x:0x%x]",
           __func__, seq, cls, locale, in->startingSeqNumber, in->eventClass, in->eventLocale);
  return seq >= in->startingSeqNumber && cls >= in->eventClass && (locale & in->eventLocale) != 0;
}

namespace {

struct PendingEvent {
  MPI3_PEL_ENTRY head;  // the event's first entry
  U8* data;
  U32 argSize;
  U32 ffSize;
  U32 total;
  U32 filled;
};

U32 infoCount(const U8* info) { return reinterpret_cast<const ZL8_ARRAY_HEADER_T*>(info)->numberOfArrayElements; }

// Offers one complete event to the lists: taken whole or not at all.
U32 fillEventBuffers(ZL8_CTRL* pCtrl, const PendingEvent& ev, ZL8_EVENT_LISTS* l, U8 nonPersistent, U32* taken) {
  const char* fn = "fillEventBuffers";
  U8 desc[4 + ZL8_EVENT_DESC_MAX + 1];
  U32 descSize = 0;
  if (l->desc) {
    ZL8_EVENT_DATA_VIEW view{ev.head.LogCode, ev.data, ev.argSize, ev.ffSize};
    fillEventDescription(pCtrl, &view, desc, &descSize);
  }
  // A fixed-format size is one byte in the format entry: longer data is
  // cut to 255 bytes so that the list stays walkable by its sizes.
  const U32 ffKept = ev.ffSize > 255 ? 255 : ev.ffSize;
  if (l->info) {
    U32 used = 8 + kInfoSize * infoCount(l->info);
    if (l->infoSize < used + kInfoSize) {
      debugLog(ZL8_DBG_DETAIL, "%s: Not enough buffer [pLog->zlEventInfo:remInfoBufSize] %lu:%u", fn,
               (unsigned long)kInfoSize, l->infoSize - used);
      return ZL8_STATUS_INSUFFICIENT_BUFFER;
    }
  }
  if (l->desc && l->descSize - recordOf(l->desc)->availableSizeInBytes < descSize) {
    debugLog(ZL8_DBG_DETAIL, "%s: Not enough buffer, [buff:remDescBufSize] %lu:%u", fn, (unsigned long)descSize,
             l->descSize - recordOf(l->desc)->availableSizeInBytes);
    return ZL8_STATUS_INSUFFICIENT_BUFFER;
  }
  if (l->detail && l->detailSize - recordOf(l->detail)->availableSizeInBytes < 8 + ev.argSize) {
    debugLog(ZL8_DBG_DETAIL, "%s: Not enough buffer [argDataSize+header:remDetailBufSize] 0x%lx:0x%x", fn,
             (unsigned long)(8 + ev.argSize), l->detailSize - recordOf(l->detail)->availableSizeInBytes);
    return ZL8_STATUS_INSUFFICIENT_BUFFER;
  }
  if (l->format && l->formatSize - recordOf(l->format)->availableSizeInBytes < 4 + ffKept) {
    debugLog(ZL8_DBG_DETAIL, "%s: Not enough buffer [fixedFormatSize:remFormatBufSize] 0x%x:0x%x", fn, 4 + ffKept,
             l->formatSize - recordOf(l->format)->availableSizeInBytes);
    return ZL8_STATUS_INSUFFICIENT_BUFFER;
  }
  if (l->desc) {
    U32 at = recordOf(l->desc)->availableSizeInBytes;
    memcpy(l->desc + at, desc, descSize);
    zlSetHdr(l->desc, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    recordOf(l->desc)->availableSizeInBytes = at + descSize;
  }
  if (l->detail) {
    U32 at = recordOf(l->detail)->availableSizeInBytes;
    U8* d = l->detail + at;
    memset(d, 0, sizeof(ZL8_API_HEADER));
    d[0] = 0x39;
    recordOf(d)->availableSizeInBytes = sizeof(ZL8_API_HEADER) + ev.argSize;
    if (ev.argSize) memcpy(d + sizeof(ZL8_API_HEADER), ev.data, ev.argSize);
    zlSetHdr(l->detail, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    recordOf(l->detail)->availableSizeInBytes = at + sizeof(ZL8_API_HEADER) + ev.argSize;
  }
  if (l->format) {
    U32 at = recordOf(l->format)->availableSizeInBytes;
    U8* f = l->format + at;
    constexpr U32 kTextAt = offsetof(ZL8_EVENT_FORMAT_STRING, fixedFormatString);
    memset(f, 0, kTextAt);
    f[offsetof(ZL8_EVENT_FORMAT_STRING, fixedFormatSize)] = (U8)ffKept;
    if (ffKept) memcpy(f + kTextAt, ev.data + ev.argSize, ffKept);
    zlSetHdr(l->format, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    recordOf(l->format)->availableSizeInBytes = at + kTextAt + ffKept;
  }
  ++*taken;
  if (l->info) {
    ZL8_EVENT_INFO* e = reinterpret_cast<ZL8_EVENT_INFO*>(l->info + 8 + kInfoSize * infoCount(l->info));
    memset(e, 0, kInfoSize);
    e->timeStampUTC = ev.head.TimeStamp;
    e->seqNumber = ev.head.SequenceNumber;
    e->eventCode = ev.head.LogCode;
    e->eventArgType = ev.head.ArgType;
    e->eventLocale = ev.head.Locale;
    e->eventClass = ev.head.Class;
    e->eventFlags = ev.head.Flags;
    e->setIsNonPersistent((U8)(nonPersistent & 1u));
    U16 n = (U16)(infoCount(l->info) + 1);
    listOf(l->info)->availableNumberOfElements = n;
    listOf(l->info)->numberOfArrayElements = n;
  }
  debugLog(ZL8_DBG_DETAIL, "logsReadSoFar = 0x%x", *taken);
  return 0;
}

}  // namespace

U32 getData(ZL8_CTRL* pCtrl, ZL8_EVENT_LISTS* l, const U8* eventList, U32 listLength, U8 nonPersistent) {
  const char* fn = __func__;
  if (l->info && l->infoSize) {
    memset(l->info, 0, l->infoSize);
    listOf(l->info)->sizeOfEachElementInBytes = kInfoSize;
  }
  U8* vars[3] = {l->desc, l->detail, l->format};
  U32 sizes[3] = {l->descSize, l->detailSize, l->formatSize};
  for (int i = 0; i < 3; ++i)
    if (vars[i] && sizes[i]) {
      memset(vars[i], 0, sizes[i]);
      recordOf(vars[i])->availableSizeInBytes = 8;
    }
  debugLog(ZL8_DBG_DETAIL,
           "%s: Requested data sizes: [reqEventInfoBufSize:reqEventDetBufSize:reqEventFormatBufSize:reqEventDescBufSize] "
           "0x%x:0x%x:0x%x:0x%x",
           fn, l->infoSize, l->detailSize, l->formatSize, l->descSize);
  if (listLength < 8) return 0;
  U32 logCount = wire::loadLe32(eventList);
  // Entries are read only within the list handed in.
  const U32 fit = (listLength - 8) / ZL8_PEL_ENTRY_SIZE;
  if (logCount > fit) logCount = fit;
  if (logCount == 0) return 0;
  PendingEvent ev;
  memset(&ev, 0, sizeof ev);
  bool pending = false;
  U32 taken = 0, result = 0;
  for (U32 i = 0; i < logCount; ++i) {
    const MPI3_PEL_ENTRY* entry =
        reinterpret_cast<const MPI3_PEL_ENTRY*>(eventList + 8 + ZL8_PEL_ENTRY_SIZE * i);
    debugHexDump(ZL8_DBG_HEXDUMP, "getData: pPelEntry", entry, ZL8_PEL_ENTRY_SIZE);
    debugLog(ZL8_DBG_DETAIL, "%s: ExtNum = 0x%x", fn, entry->ExtNum);
    debugLog(ZL8_DBG_DETAIL, "%s: NumExts = 0x%x", fn, entry->NumExts);
    if (entry->ExtNum == 0) {
      free(ev.data);
      memset(&ev, 0, sizeof ev);
      ev.head = *entry;
      ev.argSize = entry->ArgDataSize * 4u;
      ev.ffSize = entry->FixedFormatStringsSize * 4u;
      ev.total = ev.argSize + ev.ffSize;
      debugLog(ZL8_DBG_DETAIL, "%s: pLog->argDataSize = 0x%x", fn, ev.argSize);
      debugLog(ZL8_DBG_DETAIL, "%s: pLog->fixedFormatSize = 0x%x", fn, ev.ffSize);
      debugLog(ZL8_DBG_DETAIL, "%s: buffSize = 0x%x", fn, ev.total);
      if (ev.total > 0) {
        ev.data = static_cast<U8*>(calloc(1, ev.total));
        if (ev.data == nullptr) {
          debugLog(ZL8_DBG_ERROR, "%s: [pLog->pData] memory allocation failed", fn);
          return ZL8_STATUS_MEMORY_ALLOC_FAILED;
        }
        ev.filled = ev.total < kEntryData ? ev.total : kEntryData;
        memcpy(ev.data, entry->Data, ev.filled);
      }
      pending = ev.filled < ev.total;
      if (pending) continue;
    } else {
      if (!pending) {
        debugLog(ZL8_DBG_ERROR, "Extra PELEntry? remBufSize is zero, no data");
        continue;
      }
      U32 n = ev.total - ev.filled < kEntryData ? ev.total - ev.filled : kEntryData;
      memcpy(ev.data + ev.filled, entry->Data, n);
      ev.filled += n;
      pending = ev.filled < ev.total;
      if (pending) continue;
    }
    result = fillEventBuffers(pCtrl, ev, l, nonPersistent, &taken);
    free(ev.data);
    memset(&ev, 0, sizeof ev);
    if (result == ZL8_STATUS_INSUFFICIENT_BUFFER) break;
  }
  free(ev.data);
  return result;
}

namespace {

U32 getEventList(ZL8_CTRL* pCtrl, ZL8_EVENT_LISTS* l, const ZL8_EVENT_IN* in) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry Controller ID=0x%x, startingSeqNumber 0x%x", fn, pCtrl->m_id,
           in->startingSeqNumber);
  const U32 records = pCtrl->logDataEntryCount;
  if (records == 0) return 0;
  U8* log = static_cast<U8*>(calloc(records, ZL8_DRV_LOG_RECORD_SIZE));
  if (log == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pLogData] memory allocation failed", fn);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 r = getLogData(pCtrl->m_id, log, nullptr);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: getLogData failed with 0x%x", fn, r);
    free(log);
    return r;
  }
  // The records that hold an event, in ascending sequence-number order.
  U32* order = static_cast<U32*>(calloc(records, sizeof(U32)));
  constexpr U32 kPelAt = offsetof(ZL8_DRV_LOG_RECORD, pelEntry);
  constexpr U32 kSeqAt = kPelAt + offsetof(MPI3_PEL_ENTRY, SequenceNumber);
  constexpr U32 kEntriesAt = offsetof(MPI3_PEL_ENTRIES, Entry);
  U8* list = static_cast<U8*>(calloc(1, kEntriesAt + ZL8_PEL_ENTRY_SIZE * records));
  if (order == nullptr || list == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pPELList] memory allocation failed", fn);
    free(order);
    free(list);
    free(log);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 n = 0;
  for (U32 i = 0; i < records; ++i)
    if (log[ZL8_DRV_LOG_RECORD_SIZE * i + offsetof(ZL8_DRV_LOG_RECORD, valid)] == 1) order[n++] = i;
  for (U32 i = 1; i < n; ++i) {
    U32 k = order[i];
    U32 seq = wire::loadLe32(log + ZL8_DRV_LOG_RECORD_SIZE * k + kSeqAt);
    U32 j = i;
    while (j > 0 && wire::loadLe32(log + ZL8_DRV_LOG_RECORD_SIZE * order[j - 1] + kSeqAt) > seq) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = k;
  }
  U32 count = 0;
  for (U32 i = 0; i < n; ++i) {
    const U8* ev = log + ZL8_DRV_LOG_RECORD_SIZE * order[i] + kPelAt;
    MPI3_PEL_ENTRY head;
    memset(&head, 0, sizeof head);
    memcpy(&head, ev, offsetof(MPI3_PEL_ENTRY, Data));
    debugLog(ZL8_DBG_DETAIL,
             "%s: [seqNum:logCode:argType:argDataSize:ffDataSize:class:locale] [0x%x:0x%x:0x%x:0x%x:0x%x:0x%x:0x%x]\n",
             fn, head.SequenceNumber, head.LogCode, head.ArgType, head.ArgDataSize, head.FixedFormatStringsSize,
             head.Class, head.Locale);
    if (!filterEvent(in, ev)) continue;
    U8* e = list + kEntriesAt + ZL8_PEL_ENTRY_SIZE * count;
    // The head, then the argument and fixed-format words.
    U32 bytes = offsetof(MPI3_PEL_ENTRY, Data) + (head.ArgDataSize + head.FixedFormatStringsSize) * 4u;
    if (bytes > sizeof(ZL8_DRV_LOG_RECORD::pelEntry)) bytes = sizeof(ZL8_DRV_LOG_RECORD::pelEntry);
    memcpy(e, ev, bytes);
    ++count;
    debugLog(ZL8_DBG_DETAIL, "count 0x%x", count);
  }
  wire::storeLe32(list, count);
  U32 size = kEntriesAt + ZL8_PEL_ENTRY_SIZE * count;
  debugHexDump(ZL8_DBG_HEXDUMP, "PelList", list, size < 512 ? size : 512);
  r = getData(pCtrl, l, list, size, 1);
  if (r == ZL8_STATUS_INSUFFICIENT_BUFFER) r = 0;
  free(order);
  free(list);
  free(log);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x retLen=0x%x", fn, r, 0u);
  return r;
}

// Offsets of the entries of a variable list (sizes read from the entries
// and bounded by the list).
U32 entryOffsets(const U8* list, U32 kind, U32 count, U32* offsets) {
  U32 end = wire::loadLe32(list + 4), pos = 8, n = 0;
  while (n < count && pos + 4 <= end) {
    U32 size = kind == 0 ? 4u + wire::loadLe16(list + pos) : kind == 1 ? wire::loadLe32(list + pos + 4) : 4u + list[pos];
    if (size < 4 || size > end - pos) break;
    offsets[n++] = pos;
    pos += size;
  }
  return n;
}

U32 entrySize(const U8* list, U32 kind, U32 pos) {
  return kind == 0 ? 4u + wire::loadLe16(list + pos) : kind == 1 ? wire::loadLe32(list + pos + 4) : 4u + list[pos];
}

}  // namespace

U32 pelGetLog(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  ZL8_RSP_STATUS_T& rsp = plcp->cmdRsp;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: No controller with this ctrlId 0x%x", fn, plcp->ctrlId);
    return stored(plcp, ZL8_STATUS_INVALID_CTRL_ID);
  }
  const U32 nb = plcp->numDataBufElements;
  presetError(plcp, 0, nb);
  if (nb < 2) {
    debugLog(ZL8_DBG_ERROR, "%s: numDataBufElements is 0", fn);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  }
  U32 v = checkPresent(plcp, 0, fn);
  if (v == 0) v = checkInputRecord(plcp, fn);
  if (v != 0) return stored(plcp, v);
  ZL8_EVENT_IN in;
  memcpy(&in, bufAddr(zlPacketDataBuf(plcp, 0)), sizeof in);
  if (!isEvtMasksValid(in.eventLocale, in.eventClass)) {
    debugLog(ZL8_DBG_ERROR, "%s: Event Masks are not valid", fn);
    return stored(plcp, ZL8_STATUS_INVALID_INPUT_PARAMETER);
  }
  const ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  if (b1->address == 0 || b1->length == 0) {
    debugLog(ZL8_DBG_DETAIL, "%s: Either ZL8_EVENT_INFO_LIST buffer is NULL or length is zero", fn);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  }
  debugLog(ZL8_DBG_DETAIL, "%s: [numEvents:pelBufSize] = [0x%x:0x%x]", fn, ZL8_PEL_MAX_READ_ENTRIES, ZL8_PEL_LIST_SIZE);
  if (b1->length < 32) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [actualEvtInfoSize:actualSize] [%u:%lu]", fn, 32u,
             (unsigned long)b1->length);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  }
  if (b1->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", fn);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  }
  // Caller lists: 1 information, 2 descriptions, 3 argument details, 4 formats.
  U8* out[5] = {nullptr, bufAddr(b1), nullptr, nullptr, nullptr};
  U32 outSize[5] = {0, b1->length, 0, 0, 0};
  static const U32 kMin[5] = {0, 32, 16, 20, 16};
  static const char* const kMinText[5] = {"", "", "actualEvtDescSize", "actualEvtArgDetailSize",
                                          "actualEvtFixedFormatSize"};
  for (U32 i = 2; i <= 4 && i < nb; ++i) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
    if (b->address == 0 || b->length == 0) {
      setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
      continue;
    }
    if (b->length < kMin[i]) {
      debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [%s:actualSize] [%u:%lu]", fn, kMinText[i], kMin[i],
               (unsigned long)b->length);
      return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
    }
    if (b->flags != ZL8_DIR_READ) {
      debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", fn);
      return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_FLAG);
    }
    out[i] = bufAddr(b);
    outSize[i] = b->length;
  }

  // Sequence numbers.
  U32 seq[6] = {0, 0, 0, 0, 0, 0};
  U8 reply[ZL8_PEL_REPLY_SIZE];
  memset(reply, 0, sizeof reply);
  U32 com = 0;
  U32 r = pelGetSequenceNumberAction(plcp->ctrlId, seq, reply, plcp->oemBufferAddress, &com);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: pelGetSequenceNumberAction failed with status 0x%x", fn, r);
    rsp.comStatus = com;
    return stored(plcp, r);
  }
  if (pelReplyOf(reply)->Header.IOCStatus != 0 || pelReplyOf(reply)->Header.IOCLogInfo != 0 || pelReplyOf(reply)->PELogStatus != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: pelGetSequenceNumberAction failed with pPELRep->IOCStatus 0x%x", fn, pelReplyOf(reply)->Header.IOCStatus);
    rsp.ZLExtStat = ZL8_STAT_EXT_PEL;
    rsp.status.fwStatus.IOCStatus = pelReplyOf(reply)->Header.IOCStatus;
    rsp.status.fwStatus.IOCLoginfo = pelReplyOf(reply)->Header.IOCLogInfo;
    rsp.status.fwStatus.extStatus.pelStat.PELogStatus = pelReplyOf(reply)->PELogStatus;
    return stored(plcp, ZL8_STATUS_IOC_PEL_FAILED);
  }
  const U32 newest = seq[0], oldest = seq[1];
  debugLog(ZL8_DBG_DETAIL, "%s: [Newest:Oldest:Clear:Shutdown:Boot:LastAckd] [0x%x:0x%x:0x%x:0x%x:0x%x:0x%x]", fn,
           seq[0], seq[1], seq[2], seq[3], seq[4], seq[5]);
  debugLog(ZL8_DBG_DETAIL, "%s: Starting sequence number 0x%x", fn, in.startingSeqNumber);
  if (in.startingSeqNumber < oldest || in.startingSeqNumber > newest)
    debugLog(ZL8_DBG_DETAIL, "%s: 0x%x sequence number is out of old and new range", fn, in.startingSeqNumber);

  // Firmware events.
  memset(reply, 0, sizeof reply);
  com = 0;
  U8* pelList = static_cast<U8*>(calloc(1, ZL8_PEL_LIST_SIZE));
  if (pelList == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pDataBuf] memory allocation failed", fn);
    return stored(plcp, ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  r = pelGetLogAction(plcp->ctrlId, &in, pelList, ZL8_PEL_LIST_SIZE, reply, plcp->oemBufferAddress, &com);
  if (r != 0) {
    // A failed read is the command's failure, not an empty log.
    debugLog(ZL8_DBG_ERROR, "%s: pelGetLogAction failed with status 0x%x", fn, r);
    free(pelList);
    rsp.comStatus = com;
    return stored(plcp, r);
  }
  const U16 iocStatus = pelReplyOf(reply)->Header.IOCStatus;
  const U32 logInfo = pelReplyOf(reply)->Header.IOCLogInfo;
  U16 pelStatus = pelReplyOf(reply)->PELogStatus;
  if (iocStatus != 0 || logInfo != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: pelGetLogAction failed with pPELRep->IOCStatus 0x%x", fn, iocStatus);
    free(pelList);
    rsp.ZLExtStat = ZL8_STAT_EXT_PEL;
    rsp.status.fwStatus.IOCStatus = iocStatus;
    rsp.status.fwStatus.IOCLoginfo = logInfo;
    rsp.status.fwStatus.extStatus.pelStat.PELogStatus = pelStatus;
    return stored(plcp, ZL8_STATUS_IOC_PEL_FAILED);
  }

  // Temporary lists: firmware events in lists of the caller's sizes, driver
  // events in lists of 8192 bytes.
  U8* fw[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  U8* drv[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  bool allocFailed = false;
  for (U32 i = 1; i <= 4; ++i) {
    if (out[i] == nullptr) continue;
    fw[i] = static_cast<U8*>(calloc(1, outSize[i]));
    drv[i] = static_cast<U8*>(calloc(1, ZL8_DRV_EVENT_LIST_SIZE));
    if (fw[i] == nullptr || drv[i] == nullptr) allocFailed = true;
  }
  U32 fwResult = 0, drvResult = 0;
  if (!allocFailed) {
    ZL8_EVENT_LISTS lf{fw[1], outSize[1], fw[2], outSize[2], fw[3], outSize[3], fw[4], outSize[4]};
    if (pelStatus != 0) {
      debugLog(ZL8_DBG_DETAIL, "%s: PEL events failed with 0x%x", fn, pelStatus);
      getData(pCtrl, &lf, pelList, 0, 0);  // empty lists
    } else {
      debugLog(ZL8_DBG_DETAIL, "%s: pPELList->LogCount = 0x%x", fn, wire::loadLe32(pelList));
      fwResult = getData(pCtrl, &lf, pelList, ZL8_PEL_LIST_SIZE, 0);
      if (fwResult != 0 && fwResult != ZL8_STATUS_INSUFFICIENT_BUFFER)
        debugLog(ZL8_DBG_ERROR, "%s: getData for PEL failed with status1 0x%x", fn, fwResult);
    }
    ZL8_EVENT_LISTS ld{drv[1], out[1] ? ZL8_DRV_EVENT_LIST_SIZE : 0, drv[2], out[2] ? ZL8_DRV_EVENT_LIST_SIZE : 0,
                       drv[3], out[3] ? ZL8_DRV_EVENT_LIST_SIZE : 0, drv[4], out[4] ? ZL8_DRV_EVENT_LIST_SIZE : 0};
    getData(pCtrl, &ld, nullptr, 0, 1);  // empty lists
    if (fwResult != ZL8_STATUS_INSUFFICIENT_BUFFER) {
      drvResult = getEventList(pCtrl, &ld, &in);
      if (drvResult != 0) debugLog(ZL8_DBG_ERROR, "%s: getEventList failed with status2 0x%x", fn, drvResult);
    }
  }
  free(pelList);
  // A lack of memory is reported, never taken for an empty log; the driver's
  // log data being unreadable only leaves its events out.
  if (allocFailed || fwResult == ZL8_STATUS_MEMORY_ALLOC_FAILED || drvResult == ZL8_STATUS_MEMORY_ALLOC_FAILED) {
    for (U32 i = 1; i <= 4; ++i) {
      free(fw[i]);
      free(drv[i]);
    }
    debugLog(ZL8_DBG_ERROR, "%s: [pEvtDescListPEL] memory allocation failed", fn);
    return stored(plcp, ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }

  const U32 F = infoCount(fw[1]), D = infoCount(drv[1]);
  debugLog(ZL8_DBG_DETAIL, "%s: [numMPI:numPEL] [%d:%d]", fn, (int)D, (int)F);
  rsp.dataBufStatus.dataBufStat.numberOfElements = nb;
  rsp.status.fwStatus.IOCStatus = iocStatus;
  rsp.status.fwStatus.IOCLoginfo = logInfo;
  rsp.comStatus = com;
  if (D == 0 && F == 0) {
    rsp.status.fwStatus.extStatus.pelStat.PELogStatus = pelStatus;
    if (pelStatus != 0) rsp.ZLExtStat = ZL8_STAT_EXT_PEL;
    const U8 st = pelStatus != 0 ? ZL8_API_BUFFER_STATUS_ERROR : ZL8_API_BUFFER_STATUS_SUCCESS;
    U8* info = out[1];
    memset(info, 0, 8);
    zlSetHdr(info, ZL8_API_HEADER_TYPE_ARRAY, st);
    listOf(info)->sizeOfEachElementInBytes = kInfoSize;
    setBufStatus(plcp, 1, 8, st);
    for (U32 i = 2; i <= 4; ++i) {
      if (!out[i]) continue;
      memset(out[i], 0, 8);
      zlSetHdr(out[i], ZL8_API_HEADER_TYPE_REGULAR, st);
      recordOf(out[i])->availableSizeInBytes = 8;
      setBufStatus(plcp, i, 8, st);
    }
  } else {
    if (D != 0) pelStatus = 0;
    rsp.status.fwStatus.extStatus.pelStat.PELogStatus = pelStatus;
    // Both sources are merged in sequence-number order (the driver's event
    // first on equal numbers); every list is cut at an entry boundary and
    // the counts are reconciled over the lists.
    U32* offF[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    U32* offD[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    U32 nF[5] = {0, F, 0, 0, 0}, nD[5] = {0, D, 0, 0, 0};
    bool ok = true;
    for (U32 i = 2; i <= 4 && ok; ++i) {
      if (!out[i]) continue;
      offF[i] = static_cast<U32*>(calloc(F ? F : 1, sizeof(U32)));
      offD[i] = static_cast<U32*>(calloc(D ? D : 1, sizeof(U32)));
      if (!offF[i] || !offD[i]) ok = false;
      else {
        nF[i] = entryOffsets(fw[i], i - 2, F, offF[i]);
        nD[i] = entryOffsets(drv[i], i - 2, D, offD[i]);
      }
    }
    U32 got[5] = {0, 0, 0, 0, 0};
    U32 used[5] = {0, 8, 8, 8, 8};
    U32* cut[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};  // size of each entry taken
    for (U32 i = 1; i <= 4 && ok; ++i) {
      if (!out[i]) continue;
      cut[i] = static_cast<U32*>(calloc(F + D + 1, sizeof(U32)));
      if (!cut[i]) ok = false;
    }
    if (ok) {
      bool stopped[5] = {false, false, false, false, false};
      U32 iF = 0, iD = 0;
      while (iF < F || iD < D) {
        bool takeDrv;
        if (iF >= F) takeDrv = true;
        else if (iD >= D) takeDrv = false;
        else takeDrv = wire::loadLe32(drv[1] + 8 + kInfoSize * iD + 8) <= wire::loadLe32(fw[1] + 8 + kInfoSize * iF + 8);
        const U32 k = takeDrv ? iD : iF;
        for (U32 i = 1; i <= 4; ++i) {
          if (!out[i] || stopped[i]) continue;
          const U8* src;
          U32 size;
          if (i == 1) {
            src = (takeDrv ? drv[1] : fw[1]) + 8 + kInfoSize * k;
            size = kInfoSize;
          } else {
            U32 have = takeDrv ? nD[i] : nF[i];
            if (k >= have) {
              stopped[i] = true;
              continue;
            }
            const U8* list = takeDrv ? drv[i] : fw[i];
            U32 pos = (takeDrv ? offD[i] : offF[i])[k];
            src = list + pos;
            size = entrySize(list, i - 2, pos);
          }
          if (outSize[i] - used[i] < size) {
            stopped[i] = true;
            continue;
          }
          memcpy(out[i] + used[i], src, size);
          used[i] += size;
          cut[i][got[i]++] = size;
        }
        if (takeDrv) ++iD;
        else ++iF;
      }
      debugLog(ZL8_DBG_DETAIL, "%s: pActualEvtInfoList numEventInfo %d", fn, (int)got[1]);
      debugLog(ZL8_DBG_DETAIL, "%s: pActualEvtDescList numEventDesc %d", fn, (int)got[2]);
      debugLog(ZL8_DBG_DETAIL, "%s: pActualEvtArgDetailList numEventArgData %d", fn, (int)got[3]);
      debugLog(ZL8_DBG_DETAIL, "%s: pActualEvtDescList numEventFmt %d", fn, (int)got[4]);
      U32 count = got[1];
      for (U32 i = 2; i <= 4; ++i)
        if (out[i] && got[i] < count) count = got[i];
      debugLog(ZL8_DBG_DETAIL, "%s: count:numEventInfo:numEventArgData:numEventDesc:numEventFmt = 0x%x:0x%x:0x%x:0x%x:0x%x",
               fn, count, got[1], got[3], got[2], got[4]);
      U8* info = out[1];
      memset(info, 0, 8);
      zlSetHdr(info, ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SUCCESS);
      listOf(info)->availableNumberOfElements = (U16)(newest - in.startingSeqNumber + 1u);
      listOf(info)->numberOfArrayElements = (U16)count;
      listOf(info)->sizeOfEachElementInBytes = kInfoSize;
      setBufStatus(plcp, 1, 8 + kInfoSize * count, ZL8_API_BUFFER_STATUS_SUCCESS);
      for (U32 i = 2; i <= 4; ++i) {
        if (!out[i]) continue;
        U32 bytes = 8;
        for (U32 j = 0; j < count; ++j) bytes += cut[i][j];
        memset(out[i], 0, 4);
        zlSetHdr(out[i], ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
        recordOf(out[i])->availableSizeInBytes = bytes;
        setBufStatus(plcp, i, bytes, ZL8_API_BUFFER_STATUS_SUCCESS);
      }
    }
    for (U32 i = 1; i <= 4; ++i) {
      free(offF[i]);
      free(offD[i]);
      free(cut[i]);
    }
    if (!ok) {
      for (U32 i = 1; i <= 4; ++i) {
        free(fw[i]);
        free(drv[i]);
      }
      return stored(plcp, ZL8_STATUS_MEMORY_ALLOC_FAILED);
    }
    setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  for (U32 i = 1; i <= 4; ++i) {
    free(fw[i]);
    free(drv[i]);
  }
  debugLog(ZL8_DBG_DETAIL,
           "%s: Returned: ZLStatus=0x%x ZLExtStat=0x%x ComStatus=0x%x IOCLoginfo=0x%x, IOCStatus=0x%x, PELogStatus=0x%x",
           fn, 0u, rsp.ZLExtStat, rsp.comStatus, logInfo, iocStatus, pelStatus);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status:0x%x", fn, 0u);
  return stored(plcp, 0);
}
