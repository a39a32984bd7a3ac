// MPI requests the library issues itself: the configuration-page transport,
// configuration page reads and the IOC facts request.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlmpi.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/Mpi3.h"

namespace {

const U32 kConfigRequestSize = 48;
const U32 kIocFactsRequestSize = 32;
const U32 kStatusReplySize = 16;

}  // namespace

void readIocFactsFields(const U8* facts, U16* iocExceptions, U32* flags, U16* replyFrameSize, U16* requestFrameSize,
                        U8* iocNumber) {
  MPI3_IOC_FACTS_DATA f;
  memcpy(&f, facts, sizeof f);
  *iocExceptions = f.IOCExceptions;
  *flags = f.Flags;
  *replyFrameSize = f.ReplyFrameSize;
  *requestFrameSize = f.IOCRequestFrameSize;
  *iocNumber = (U8)f.IOCNumber;
}

U32 issueMpiPassthruCmd(MPI_REQUEST_PARAM* param) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(param->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const ZL8_DATA_BUF_T& req = param->databuf[0];
  const ZL8_DATA_BUF_T& page = param->databuf[1];
  const ZL8_DATA_BUF_T& status = param->databuf[2];
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(2)));
  U32 replyLen = status.length + 4u;
  U8* reply = static_cast<U8*>(calloc(1, replyLen));
  if (list == nullptr || reply == nullptr) {
    free(list);
    free(reply);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  list->numOfEntries = 2;
  list->bufEntry[0] = {5, {0, 0, 0}, replyLen, (U64)(uintptr_t)reply};
  ZL8_BUF_ENTRY* entries = list->bufEntry;
  entries[1] = {(U8)(req.flags == ZL8_DIR_WRITE ? 4 : 3), {0, 0, 0}, page.length, page.address};
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = param->pRspStatus;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = (U16)((req.length - 16u) / 4u);
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(2);
  cmd.timeout = param->timeout != 0 ? param->timeout : pCtrl->cmdTimeout.mpi3FunctionTimeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = reinterpret_cast<void*>((uintptr_t)req.address);
  U32 r = issueMpiCallToDriver(&cmd);
  if (r == 0) {
    if (reinterpret_cast<const MPI3_REPLY_BUFFER_HEADER*>(reply)->ReplyType == MPI3_REPLY_TYPE_STATUS_DESCRIPTOR) {
      U32 copy = status.length < kStatusReplySize ? status.length : kStatusReplySize;
      if (status.address != 0) memcpy(reinterpret_cast<void*>((uintptr_t)status.address), reply + MPI3_REPLY_BUFFER_HEADER_BYTES, copy);
    } else {
      r = ZL8_STATUS_UNKNOWN_REPLY_TYPE;
    }
  }
  free(list);
  free(reply);
  return r;
}

U32 sendConfigRequest(U32 ctrlId, void* request, U32 requestLength, U32 requestFlags, void* page, U32 pageLength,
                      void* statusReply, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  MPI_REQUEST_PARAM* param = allocMpiRequestParam(3);
  if (param == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  param->ctrlId = ctrlId;
  param->numDataBufElements = 3;
  param->timeout = pCtrl->cmdTimeout.mpi3FunctionTimeout;
  param->oemBufferAddress = oemBufferAddress;
  param->pRspStatus = pRsp;
  ZL8_DATA_BUF_T* d = param->databuf;
  d[0].address = (U64)(uintptr_t)request;
  d[0].length = requestLength;
  d[0].flags = requestFlags;
  d[1].address = (U64)(uintptr_t)page;
  d[1].length = pageLength;
  d[2].address = (U64)(uintptr_t)statusReply;
  d[2].length = kStatusReplySize;
  U32 r = issueMpiPassthruCmd(param);
  free(param);
  return r;
}

namespace {

// Reads one page with action 2 (read current) into *ppPage; the status
// reply is not examined.
U32 readPageUnchecked(U32 ctrlId, U8 type, U8 number, U32 address, U16 words, void** ppPage, U64 oem,
                      ZL8_RSP_STATUS_T* pRsp) {
  U8* req = static_cast<U8*>(calloc(1, kConfigRequestSize));
  U8* st = static_cast<U8*>(calloc(1, kStatusReplySize));
  if (req == nullptr || st == nullptr) {
    free(req);
    free(st);
    if (pRsp) pRsp->ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  MPI3_CONFIG_REQUEST* cr = reinterpret_cast<MPI3_CONFIG_REQUEST*>(req);
  req[3] = 0x10;  // Function: configuration
  cr->Action = 2;  // read the current page
  cr->PageNumber = number;
  cr->PageType = type;
  cr->PageLength = words;
  cr->PageAddress = address;
  U32 r = getConfigurationPage(ctrlId, req, kConfigRequestSize, *ppPage, 4u * words, st, oem, pRsp);
  free(req);
  free(st);
  return r;
}

}  // namespace

U32 getConfigurationPage(U32 ctrlId, void* request, U32 requestLength, void* page, U32 pageLength, void* statusReply,
                         U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  return sendConfigRequest(ctrlId, request, requestLength, ZL8_DIR_READ, page, pageLength, statusReply, oemBufferAddress, pRsp);
}

U32 getIOCFacts(U32 ctrlId, void* unused, void** ppFacts, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  (void)unused;
  U8* req = static_cast<U8*>(calloc(1, kIocFactsRequestSize));
  U8* st = static_cast<U8*>(calloc(1, kStatusReplySize));
  if (req == nullptr || st == nullptr) {
    free(req);
    free(st);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  req[3] = 0x01;
  U32 r = sendConfigRequest(ctrlId, req, kIocFactsRequestSize, ZL8_DIR_READ, *ppFacts, ZL8_IOC_FACTS_SIZE, st,
                     oemBufferAddress, pRsp);
  free(req);
  free(st);
  return r;
}

U32 getManPage0(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  (void)unused;
  return readPageUnchecked(ctrlId, 0x01, 0, 0, 112, ppPage, oemBufferAddress, pRsp);
}

U32 getManPage1(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  (void)unused;
  return readPageUnchecked(ctrlId, 0x01, 1, 0, 132, ppPage, oemBufferAddress, pRsp);
}

