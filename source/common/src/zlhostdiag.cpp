// Host diagnostic buffers: register, query, refresh and upload through the
// driver's own calls, and release, pause or resume through an MPI diagnostic
// buffer manage request.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpassthru.h"
#include "source/vmware/inc/zlvmware.h"

namespace {

const U32 kStatusHead = 16;
const U32 kStatusEntry = sizeof(ZL8_HOST_DIAG_BUFFERS);
const U32 kOneEntryRecord = sizeof(ZL8_HOST_DIAG_BUFFER_STATUS);
const U32 kManageRecordBytes = 10;  // header, buffer type, action

U8* addrOf(const ZL8_DATA_BUF_T* b) { return reinterpret_cast<U8*>((uintptr_t)b->address); }

U32 finish(ZL8_LIB_CMD_PARAM_T* plcp, const char* fn, U32 status) {
  plcp->cmdRsp.ZLStatus = status;
  debugLog(ZL8_DBG_ERROR, "%s: Exit, plcp->cmdRsp.ZLStatus=0x%x", fn, status);
  return status;
}

// The checks every handler shares; recordBytes is what buffer 0 must hold
// before its record is read (0 for the query, which only receives).
U32 sharedChecks(ZL8_LIB_CMD_PARAM_T* plcp, const char* fn, bool query, bool upload, U32 recordBytes) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: No controller with this ctrlId 0x%x", fn, plcp->ctrlId);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_CTRL_ID;
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  const U32 n = plcp->numDataBufElements;
  if (n == 0 || (upload && n < 2)) return finish(plcp, fn, ZL8_STATUS_DATA_BUF_COUNT_ZERO);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  auto tooShort = [&](U32 index, U32 length, U32 status) {
    debugLog(ZL8_DBG_ERROR, "%s: Buffer too short, plcp->databuf[%u].length=0x%x, status=0x%x", fn, index, length,
             status);
    plcp->cmdRsp.ZLStatus = status;
    return status;
  };
  if (b0->address == 0 || b0->length < 8) return tooShort(0, b0->length, ZL8_STATUS_INSUFFICIENT_BUFFER);
  if (query && b0->length < kOneEntryRecord) return tooShort(0, b0->length, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  // A record shorter than its layout is refused before any field is read.
  if (b0->length < recordBytes) return tooShort(0, b0->length, ZL8_STATUS_INSUFFICIENT_BUFFER);
  if (b0->flags != (query ? (U32)ZL8_DIR_READ : (U32)ZL8_DIR_WRITE)) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid databuf[0] flag , plcp->cmdRsp.ZLStatus=0x%x", fn,
             ZL8_STATUS_INVALID_DATA_BUF_FLAG);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  if (upload) {
    const ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
    if (b1->address == 0 || b1->length < 8) return tooShort(1, b1->length, ZL8_STATUS_INSUFFICIENT_BUFFER);
    if (b1->flags != ZL8_DIR_READ) {
      debugLog(ZL8_DBG_ERROR, "%s: Invalid databuf[1] flag , plcp->cmdRsp.ZLStatus=0x%x", fn,
               ZL8_STATUS_INVALID_DATA_BUF_FLAG);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
      return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    }
  }
  return 0;
}

void successMarks(ZL8_LIB_CMD_PARAM_T* plcp, bool upload) {
  const U32 n = plcp->numDataBufElements;
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  for (U32 k = 0; k < n; ++k) {
    bool full = k == 0 || (upload && k == 1);
    setBufStatus(plcp, k, full ? zlPacketDataBuf(plcp, k)->length : 0,
                 full ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_UNDEFINED);
  }
}

void markHeader(U8* hdr, U8 type) { zlSetHdr(hdr, type, ZL8_API_BUFFER_STATUS_SUCCESS); }

// Ends a handler with the driver's answer r and communication status com:
// on success the header at hdr is marked with type and the buffers with
// their success marks. Returns r.
U32 answered(ZL8_LIB_CMD_PARAM_T* plcp, const char* fn, U32 r, U32 com, U8* hdr, U8 type, bool upload) {
  if (r == 0) {
    markHeader(hdr, type);
    successMarks(plcp, upload);
  }
  plcp->cmdRsp.ZLStatus = r;
  plcp->cmdRsp.comStatus = com;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", fn, r);
  return r;
}

}  // namespace

U32 isDiagBufferTypeSupported(U32 ctrlId, U8 bufferType) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  U32 supported = 0;
  ZL8_HOST_DIAG_BUFFER_STATUS* first = static_cast<ZL8_HOST_DIAG_BUFFER_STATUS*>(calloc(1, kOneEntryRecord));
  if (first == nullptr) {
    // Without the record no buffer can be confirmed: answer "not supported".
    debugLog(ZL8_DBG_ERROR, "%s: [diagBuff] Memory Alloc failed", __func__);
    return 0;
  }
  U32 com = 0;
  U32 r = queryDiagBuff(ctrlId, first, &com, 1);
  if (r == 0) {
    const U16 count = first->arrayHeader.availableNumberOfElements;
    const ZL8_HOST_DIAG_BUFFERS& e0 = first->buffers[0];
    if (count < 2 || e0.bufferType == bufferType) {
      supported = e0.bufferType == bufferType && e0.bufferStatus != ZL8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED;
    } else {
      const U16 stride = first->arrayHeader.sizeOfEachElementInBytes;
      U32 bytes = (U32)(count - 1) * stride + kOneEntryRecord;
      debugLog(ZL8_DBG_DETAIL, "%s: nArraySize=%d", __func__, (int)bytes);
      U8* all = static_cast<U8*>(calloc(1, bytes));
      if (all == nullptr) {
        debugLog(ZL8_DBG_ERROR, "%s: [diagBuff] Memory Alloc failed", __func__);
      } else {
        ZL8_HOST_DIAG_BUFFER_STATUS* st = reinterpret_cast<ZL8_HOST_DIAG_BUFFER_STATUS*>(all);
        queryDiagBuff(ctrlId, st, &com, count);
        U32 fit = (bytes - kStatusHead) / kStatusEntry;
        U32 reported = st->arrayHeader.availableNumberOfElements;
        for (U32 i = 0; i < reported && i < fit; ++i) {
          ZL8_HOST_DIAG_BUFFERS e;
          memcpy(&e, all + kStatusHead + i * kStatusEntry, sizeof e);
          debugLog(ZL8_DBG_DETAIL, "%s: diagBuff->buffers[index].bufferType=%d", __func__, (int)e.bufferType);
          debugLog(ZL8_DBG_DETAIL, "%s: diagBuff->buffers[index].bufferStatus=%d", __func__, (int)e.bufferStatus);
          if (e.bufferType == bufferType && e.bufferStatus != ZL8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED) {
            supported = 1;
            break;
          }
        }
        free(all);
      }
    }
  }
  free(first);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nDiagBufferTypeSupported=%d", __func__, (int)supported);
  return supported;
}

U32 SendDiagBufferQuery(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  U32 st = sharedChecks(plcp, fn, true, false, 0);
  if (st != 0) return st;
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  U32 entries = (b0->length - kStatusHead) / kStatusEntry;
  debugLog(ZL8_DBG_DETAIL, "%s: nReqArrayElements=%d", fn, (int)entries);
  debugLog(ZL8_DBG_DETAIL, "%s: nBufferReqLength=%d", fn, (int)b0->length);
  U8* buf = addrOf(b0);
  U32 com = 0;
  const U32 r = queryDiagBuff(plcp->ctrlId, reinterpret_cast<ZL8_HOST_DIAG_BUFFER_STATUS*>(buf), &com, entries);
  return answered(plcp, fn, r, com, buf + 8, ZL8_API_HEADER_TYPE_ARRAY, false);
}

U32 SendDiagBufferRegister(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  U32 st = sharedChecks(plcp, fn, false, false, sizeof(ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T));
  if (st != 0) return st;
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  U8* buf = addrOf(zlPacketDataBuf(plcp, 0));
  const U8 type = reinterpret_cast<const ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T*>(buf)->bufferType;
  debugLog(ZL8_DBG_DETAIL, "%s: diagBuffer->BufferType=%d", fn, (int)type);
  if (!isDiagBufferTypeSupported(plcp->ctrlId, type)) {
    debugLog(ZL8_DBG_ERROR, "%s: Error: Invalid Diag Buffer Type 0x%x", fn, type);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DIAG_BUFFER_TYPE;
    return ZL8_STATUS_INVALID_DIAG_BUFFER_TYPE;
  }
  U32 com = 0;
  const U32 r = registerDiagBuff(plcp->ctrlId, type, &com);
  return answered(plcp, fn, r, com, buf, ZL8_API_HEADER_TYPE_REGULAR, false);
}

U32 SendDiagBufferRefresh(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  U32 st = sharedChecks(plcp, fn, false, false, sizeof(ZL8_HOST_DIAG_BUFFER_REFRESH_T));
  if (st != 0) return st;
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  U8* buf = addrOf(zlPacketDataBuf(plcp, 0));
  const U8 pageType = reinterpret_cast<const ZL8_HOST_DIAG_BUFFER_REFRESH_T*>(buf)->pageType;
  debugLog(ZL8_DBG_DETAIL, "%s: diagBuffer->PageType=%d", fn, (int)pageType);
  U32 com = 0;
  const U32 r = refreshDiagBuff(plcp->ctrlId, pageType, &com);
  return answered(plcp, fn, r, com, buf, ZL8_API_HEADER_TYPE_REGULAR, false);
}

U32 SendDiagBufferUpload(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  U32 st = sharedChecks(plcp, fn, false, true, sizeof(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT));
  if (st != 0) return st;
  const ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT* in =
      reinterpret_cast<const ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT*>(addrOf(zlPacketDataBuf(plcp, 0)));
  ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  // The driver writes `length` bytes behind the 8-byte header of buffer 1.
  if ((U64)in->length + 8 > b1->length) {
    debugLog(ZL8_DBG_ERROR, "%s: Buffer too short, plcp->databuf[1].length=0x%x, status=0x%x", fn, b1->length,
             ZL8_STATUS_INSUFFICIENT_BUFFER);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INSUFFICIENT_BUFFER;
    return ZL8_STATUS_INSUFFICIENT_BUFFER;
  }
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  if (!isDiagBufferTypeSupported(plcp->ctrlId, in->bufferType)) {
    debugLog(ZL8_DBG_ERROR, "%s: Error: Invalid Diag Buffer Type 0x%x", fn, in->bufferType);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DIAG_BUFFER_TYPE;
    return ZL8_STATUS_INVALID_DIAG_BUFFER_TYPE;
  }
  debugLog(ZL8_DBG_DETAIL, "%s: repostDiagBuffer.BufferType=%d", fn, (int)in->bufferType);
  debugLog(ZL8_DBG_DETAIL, "%s: nLength=%d", fn, (int)in->length);
  U32 com = 0;
  U8* out = addrOf(b1);
  const U32 r = uploadDiagBuff(plcp->ctrlId, in, out, &com);
  return answered(plcp, fn, r, com, out, ZL8_API_HEADER_TYPE_REGULAR, true);
}

U32 SendDiagBufferManage(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  U32 st = sharedChecks(plcp, fn, false, false, kManageRecordBytes);
  if (st != 0) return st;
  U8* buf = addrOf(zlPacketDataBuf(plcp, 0));
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_HOST_DIAG_BUFFER_MANAGE_T* in = reinterpret_cast<const ZL8_HOST_DIAG_BUFFER_MANAGE_T*>(buf);
  debugLog(ZL8_DBG_DETAIL, "%s: diagBufferManage.BufferType=%d", fn, (int)in->bufferType);
  MPI3_DIAG_BUFFER_MANAGE_REQUEST req;
  U8 reply[16];
  memset(&req, 0, sizeof req);
  memset(reply, 0, sizeof reply);
  req.Header.Function = MPI3_FUNCTION_DIAG_BUFFER_MANAGE;
  req.Type = in->bufferType;
  req.Action = in->action;
  ZL8_LIB_CMD_PARAM_T* p = static_cast<ZL8_LIB_CMD_PARAM_T*>(calloc(1, zlCmdPacketSize(3)));
  if (p == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: Exit pLibCmdParam Memory allocation failed", fn);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  p->cmdType = ZL8_PASSTHRU_CMD_TYPE;
  p->cmd = ZL8_MPI_MSG_PASSTHRU;
  p->ctrlId = plcp->ctrlId;
  p->numDataBufElements = 3;
  *zlPacketDataBuf(p, 0) = ZL8_DATA_BUF_T{};
  zlPacketDataBuf(p, 0)->address = (U64)(uintptr_t)&req;
  zlPacketDataBuf(p, 0)->length = sizeof req;
  zlPacketDataBuf(p, 0)->flags = ZL8_DIR_WRITE;
  zlPacketDataBuf(p, 1)->address = (U64)(uintptr_t)reply;
  zlPacketDataBuf(p, 1)->length = sizeof reply;
  zlPacketDataBuf(p, 1)->flags = ZL8_DIR_READ;
  zlPacketDataBuf(p, 2)->flags = ZL8_DIR_READ;
  U32 r = mpiMessagePassthru(p);
  debugLog(ZL8_DBG_DETAIL, "%s: retVal=0x%x", fn, p->cmdRsp.ZLStatus);
  if (r == 0) {
    markHeader(buf, ZL8_API_HEADER_TYPE_REGULAR);
    successMarks(plcp, false);
  } else {
    // The IOC's answer is passed on with the failure.
    plcp->cmdRsp.comStatus = p->cmdRsp.comStatus;
    plcp->cmdRsp.ZLExtStat = p->cmdRsp.ZLExtStat;
    plcp->cmdRsp.status.fwStatus.mpiFunction = p->cmdRsp.status.fwStatus.mpiFunction;
    plcp->cmdRsp.status.fwStatus.IOCStatus = p->cmdRsp.status.fwStatus.IOCStatus;
    plcp->cmdRsp.status.fwStatus.IOCLoginfo = p->cmdRsp.status.fwStatus.IOCLoginfo;
  }
  plcp->cmdRsp.ZLStatus = r;
  free(p);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit plcp->cmdRsp.ZLStatus=0x%x", fn, r);
  return r;
}
