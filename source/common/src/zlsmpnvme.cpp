// SMP frames to expanders, encapsulated NVMe commands to NVMe drives and
// ready-made MPI requests of a few permitted kinds, each sent through the
// driver with its reply evaluated into the response record.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpassthru.h"
#include "source/vmware/inc/zlvmware.h"

namespace {

const int kSmpAttempts = 3;
const U32 kNvmeRecordBytes = sizeof(ZL8_NVME_ENCAPSULATION_T);

U8* addrOf(const ZL8_DATA_BUF_T& b) { return reinterpret_cast<U8*>((uintptr_t)b.address); }

// Shared packet checks of the SMP and NVMe commands; 0 when the packet may
// be sent. recordBytes is the size buffer 0 must have before it is read.
U32 checkPacket(ZL8_LIB_CMD_PARAM_T* plcp, bool smp, U32 recordBytes) {
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const U32 n = plcp->numDataBufElements;
  if (smp && n < 2) return ZL8_STATUS_INVALID_DATA_BUF_COUNT;
  if (!smp && n == 0) return ZL8_STATUS_DATA_BUF_COUNT_ZERO;
  if (n > ZL8_MAX_PASSTHRU_BUFFERS) return ZL8_STATUS_INVALID_DATA_BUF_COUNT;
  for (U32 i = 0; i < n && i < (smp ? 3u : 2u); ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  const U8* h = addrOf(*b0);
  if (h == nullptr || b0->length < 8) return ZL8_STATUS_INSUFFICIENT_BUFFER;
  const U32 avail = reinterpret_cast<const ZL8_API_HEADER*>(h)->availableSizeInBytes;
  if (zlHdrType(h) != ZL8_API_HEADER_TYPE_REGULAR || avail == 0 || avail > b0->length)
    return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  if (b0->length < recordBytes) return ZL8_STATUS_INSUFFICIENT_BUFFER;  // read only a whole record
  if (b0->flags != ZL8_DIR_WRITE) return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  if (!smp && reinterpret_cast<const ZL8_NVME_ENCAPSULATION_T*>(h)->dir != 0 && n < 2)
    return ZL8_STATUS_INVALID_DATA_BUF_COUNT;
  return 0;
}

MPI_REQUEST_PARAM* paramOf(ZL8_LIB_CMD_PARAM_T* plcp) {
  const U32 n = plcp->numDataBufElements;
  MPI_REQUEST_PARAM* param = allocMpiRequestParam(n);
  if (param == nullptr) return nullptr;
  param->ctrlId = plcp->ctrlId;
  param->numDataBufElements = n;
  param->oemBufferAddress = plcp->oemBufferAddress;
  param->pRspStatus = &plcp->cmdRsp;
  for (U32 i = 0; i < n; ++i) param->databuf[i] = *zlPacketDataBuf(plcp, i);
  return param;
}

void copyBack(ZL8_LIB_CMD_PARAM_T* plcp, MPI_REQUEST_PARAM* param) {
  for (U32 i = 0; i < plcp->numDataBufElements; ++i) *zlPacketDataBuf(plcp, i) = param->databuf[i];
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
}

}  // namespace

U32 issueSMPPassthruCmd(MPI_REQUEST_PARAM* param) {
  ZL8_RSP_STATUS_T* rsp = param->pRspStatus;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(param->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const ZL8_SMP_PASSTHRU_T* rec = reinterpret_cast<const ZL8_SMP_PASSTHRU_T*>(addrOf(param->databuf[0]));
  MPI3_SMP_PASSTHROUGH_REQUEST* req =
      static_cast<MPI3_SMP_PASSTHROUGH_REQUEST*>(calloc(1, sizeof(MPI3_SMP_PASSTHROUGH_REQUEST)));
  U8* reply = static_cast<U8*>(calloc(1, MPI3_SMP_REPLY_BUFFER_BYTES));
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(3)));
  if (req == nullptr || reply == nullptr || list == nullptr) {
    free(req);
    free(reply);
    free(list);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  req->Header.Function = MPI3_FUNCTION_SMP_PASSTHROUGH;
  req->ChangeCount = rec->changeCount;
  req->IOUnitPort = rec->physicalPort;
  req->SASAddress = rec->SASAddress;
  const ZL8_DATA_BUF_T& out = param->databuf[1];
  const ZL8_DATA_BUF_T* in = param->numDataBufElements > 2 ? &param->databuf[2] : nullptr;
  list->numOfEntries = 3;
  list->bufEntry[0] = {MPI3_BUFFER_TYPE_MPI_REPLY, {0, 0, 0}, MPI3_SMP_REPLY_BUFFER_BYTES, (U64)(uintptr_t)reply};
  ZL8_BUF_ENTRY* e = list->bufEntry;
  e[1] = {MPI3_BUFFER_TYPE_DATA_OUT, {0, 0, 0}, out.length, out.address};
  e[2] = {MPI3_BUFFER_TYPE_DATA_IN, {0, 0, 0}, in ? in->length : 0, in ? in->address : 0};
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = MPI3_SMP_PASSTHROUGH_REQUEST_WORDS;
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(3);
  cmd.timeout = rec->timeout != 0 ? rec->timeout : pCtrl->cmdTimeout.mpi3SMPTimeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = req;
  U32 result = 0;
  for (int attempt = 0; attempt < kSmpAttempts; ++attempt) {
    memset(reply, 0, MPI3_SMP_REPLY_BUFFER_BYTES);
    U32 r = issueMpiCallToDriver(&cmd);
    if (r != 0) {
      rsp->ZLStatus = r;
      result = r;
    } else if (reply[0] == MPI3_REPLY_TYPE_FULL_FRAME) {
      MPI3_SMP_PASSTHROUGH_REPLY f;
      memcpy(&f, reply + MPI3_REPLY_BUFFER_HEADER_BYTES, sizeof f);
      rsp->status.fwStatus.IOCStatus = f.Header.IOCStatus;
      rsp->status.fwStatus.IOCLoginfo = f.Header.IOCLogInfo;
      if (f.Header.IOCStatus != 0) {
        result = ZL8_STATUS_IOC_SMP_FAILED;
        rsp->ZLStatus = result;
        rsp->ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
      } else {
        result = 0;
        if (f.Header.IOCLogInfo == 0) {
          rsp->ZLStatus = 0;
          setBufStatusRsp(rsp, 1, out.length, ZL8_API_BUFFER_STATUS_SUCCESS);
          setBufStatusRsp(rsp, 2, f.ResponseDataLength, ZL8_API_BUFFER_STATUS_SUCCESS);
        } else {
          rsp->ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
        }
      }
    } else {
      result = ZL8_STATUS_UNKNOWN_REPLY_TYPE;
    }
    if (result == 0) break;
    debugLog(ZL8_DBG_DETAIL, "%s: attempt %d result=0x%x", __func__, attempt + 1, result);
  }
  setBufStatusRsp(rsp, 0, param->databuf[0].length, ZL8_API_BUFFER_STATUS_SUCCESS);
  free(req);
  free(reply);
  free(list);
  return result;
}

U32 sendSMPPassthru(ZL8_LIB_CMD_PARAM_T* plcp) {
  U32 st = checkPacket(plcp, true, sizeof(ZL8_SMP_PASSTHRU_T));
  if (st != 0) {
    plcp->cmdRsp.ZLStatus = st;
    return st;
  }
  MPI_REQUEST_PARAM* param = paramOf(plcp);
  if (param == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 r = issueSMPPassthruCmd(param);
  copyBack(plcp, param);
  free(param);
  plcp->cmdRsp.ZLStatus = r;
  return r;
}

U32 issueNVMEEncapPassthru(MPI_REQUEST_PARAM* param, U8 internal) {
  ZL8_RSP_STATUS_T* rsp = param->pRspStatus;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(param->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const U32 n = param->numDataBufElements;
  const ZL8_DATA_BUF_T& b0 = param->databuf[0];
  const ZL8_NVME_ENCAPSULATION_T* rec = reinterpret_cast<const ZL8_NVME_ENCAPSULATION_T*>(addrOf(b0));
  if (n == 0 || rec == nullptr || b0.length < kNvmeRecordBytes) {
    rsp->ZLStatus = ZL8_STATUS_INSUFFICIENT_BUFFER;
    return ZL8_STATUS_INSUFFICIENT_BUFFER;
  }
  setBufStatusRsp(rsp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const U8 dir = rec->dir;
  if (dir == 1) {
    U32 st = 0;
    if (zlHdrType(rec) != ZL8_API_HEADER_TYPE_REGULAR || rec->header.availableSizeInBytes == 0)
      st = ZL8_STATUS_INVALID_INPUT_PARAMETER;
    else if (rec->header.availableSizeInBytes < 8)
      st = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    if (st != 0) {
      rsp->ZLStatus = st;
      return st;
    }
  }
  const U32 cmdLength = rec->encapsulatedCmdLength > 128 ? 128 : rec->encapsulatedCmdLength;
  const U32 reqBytes = MPI3_NVME_ENCAPSULATED_FIXED_BYTES + cmdLength;
  U8* req = static_cast<U8*>(calloc(1, reqBytes));
  if (req == nullptr) {
    rsp->ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U16 handle = 0;
  U32 lr = zlLookupDevHandle(param->ctrlId, rec->persistentId, &handle, rsp);
  if (lr != 0) {
    free(req);
    rsp->ZLStatus = lr;
    return lr;
  }
  MPI3_NVME_ENCAPSULATED_REQUEST* nv = reinterpret_cast<MPI3_NVME_ENCAPSULATED_REQUEST*>(req);
  nv->Header.Function = MPI3_FUNCTION_NVME_ENCAPSULATED;
  nv->ChangeCount = rec->changeCount;
  nv->DevHandle = handle;
  nv->EncapsulatedCommandLength = (U16)cmdLength;
  nv->Flags = rec->encapsulatedNVMeFlags;
  nv->DataLength = rec->dataLength != 0 ? rec->dataLength : MPI3_NVME_DEFAULT_DATA_LENGTH;
  memcpy(req + MPI3_NVME_ENCAPSULATED_FIXED_BYTES, rec->encapsulatedNVMeCmd, cmdLength);
  U8* reply = static_cast<U8*>(calloc(1, MPI3_NVME_REPLY_BUFFER_BYTES));
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(2)));
  if (reply == nullptr || list == nullptr) {
    free(req);
    free(reply);
    free(list);
    rsp->ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  const bool data = dir != 0 && n >= 2;
  list->numOfEntries = data ? 2 : 1;
  list->bufEntry[0] = {MPI3_BUFFER_TYPE_MPI_REPLY, {0, 0, 0}, MPI3_NVME_REPLY_BUFFER_BYTES, (U64)(uintptr_t)reply};
  if (data) {
    U8 type = dir == 2 ? MPI3_BUFFER_TYPE_DATA_IN : dir == 1 ? MPI3_BUFFER_TYPE_DATA_OUT : MPI3_BUFFER_TYPE_EMPTY;
    ZL8_BUF_ENTRY* e = list->bufEntry;
    e[1] = {type, {0, 0, 0}, param->databuf[1].length, param->databuf[1].address};
  }
  if (!internal)
    for (U32 k = dir != 0 ? 2 : 1; k < n; ++k) setBufStatusRsp(rsp, k, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = (U16)(reqBytes / 4);
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(list->numOfEntries);
  // A probe's record carries a time-out the controller's own NVMe time-out overrides.
  cmd.timeout = rec->timeout != 0 && !internal ? rec->timeout : pCtrl->cmdTimeout.mpi3NVMeTimeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = req;
  const U32 b0Reported = b0.length < kNvmeRecordBytes ? b0.length : kNvmeRecordBytes;
  U32 result = issueMpiCallToDriver(&cmd);
  if (result != 0) {
    rsp->ZLStatus = result;
    if (!internal) setBufStatusRsp(rsp, 0, b0Reported, ZL8_API_BUFFER_STATUS_SUCCESS);
  } else {
    ZL8_NVME_STAT& ns = rsp->status.fwStatus.extStatus.nvmeStat;
    if (reply[0] == MPI3_REPLY_TYPE_STATUS_DESCRIPTOR) {
      rsp->status.fwStatus.IOCStatus = 0;
      rsp->status.fwStatus.IOCLoginfo = 0;
      if (!internal && dir != 0 && n >= 2)
        setBufStatusRsp(rsp, 1, param->databuf[1].length, ZL8_API_BUFFER_STATUS_SUCCESS);
    } else if (reply[0] == MPI3_REPLY_TYPE_FULL_FRAME) {
      MPI3_NVME_ENCAPSULATED_ERROR_REPLY f;
      memcpy(&f, reply + MPI3_REPLY_BUFFER_HEADER_BYTES, sizeof f);
      rsp->status.fwStatus.IOCLoginfo = f.Header.IOCLogInfo;
      rsp->status.fwStatus.IOCStatus = f.Header.IOCStatus;
      rsp->ZLExtStat = ZL8_STAT_EXT_NVME;
      ns.errorResponseCount = 16;
      memcpy(ns.encapsulatedNVMeCmd, rec->encapsulatedNVMeCmd, cmdLength);
      memcpy(ns.errorResponseData, f.NVMeCompletionEntry, 16);
      if ((f.Header.IOCStatus == 0 || f.Header.IOCStatus == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN) && !internal &&
          dir != 0 && n >= 2)
        setBufStatusRsp(rsp, 1, param->databuf[1].length, ZL8_API_BUFFER_STATUS_SUCCESS);
    }
    const U16 ioc = rsp->status.fwStatus.IOCStatus;
    const U32 log = rsp->status.fwStatus.IOCLoginfo;
    if (ioc == 0 && log == 0) {
      rsp->ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
    } else if (ioc == 0 || ioc == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN) {
      // success with details: the extended status stays as it is
    } else {
      rsp->ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
      result = ZL8_STATUS_IOC_NVME_FAILED;
    }
    rsp->ZLStatus = result;
    if (!internal) setBufStatusRsp(rsp, 0, b0Reported, ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  free(req);
  free(reply);
  free(list);
  return result;
}

U32 sendNVMEEncapPassthru(ZL8_LIB_CMD_PARAM_T* plcp) {
  U32 st = checkPacket(plcp, false, kNvmeRecordBytes);
  if (st != 0) {
    plcp->cmdRsp.ZLStatus = st;
    return st;
  }
  MPI_REQUEST_PARAM* param = paramOf(plcp);
  if (param == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 r = issueNVMEEncapPassthru(param, 0);
  copyBack(plcp, param);
  free(param);
  plcp->cmdRsp.ZLStatus = r;
  return r;
}

U32 mpiMessagePassthru(ZL8_LIB_CMD_PARAM_T* plcp) {
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  ZL8_RSP_STATUS_T* rsp = &plcp->cmdRsp;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  auto fail = [&](U32 s) {
    rsp->ZLStatus = s;
    return s;
  };
  if (pCtrl == nullptr) return fail(ZL8_STATUS_INVALID_CTRL_ID);
  const U32 n = plcp->numDataBufElements;
  if (n == 0) return fail(ZL8_STATUS_DATA_BUF_COUNT_ZERO);
  for (U32 i = 0; i < n && i < 4; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  U8* msg = addrOf(*b0);
  if (msg == nullptr || b0->length == 0) return fail(ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  if (b0->flags != ZL8_DIR_WRITE) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  if (n == 1) return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  if (b0->length < 4) return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  const U8 function = msg[3];
  switch (function) {
    case MPI3_FUNCTION_IOC_FACTS:
    case MPI3_FUNCTION_IO_UNIT_CONTROL:
    case MPI3_FUNCTION_SCSI_TASK_MGMT:
    case MPI3_FUNCTION_TOOLBOX:
    case MPI3_FUNCTION_DIAG_BUFFER_MANAGE:
    case MPI3_FUNCTION_DIAG_BUFFER_UPLOAD:
      break;
    default:
      return fail(ZL8_STATUS_MPI_FUNCTION_NOT_PERMITTED);
  }
  const bool whole = function == MPI3_FUNCTION_IO_UNIT_CONTROL || function == MPI3_FUNCTION_DIAG_BUFFER_MANAGE;
  // The others end in the 16-byte scatter-gather entry the driver fills.
  if (!whole && b0->length < 16) return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  const ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  // The driver is offered the caller's reply length after the reply header;
  // the buffer always holds at least a reply head, so that the status read
  // below stays inside it whatever length the caller gave.
  const U32 replyBytes = b1->length + 4u;
  const size_t replyRoom = replyBytes < 4u + sizeof(MPI3_DEFAULT_REPLY) ? 4u + sizeof(MPI3_DEFAULT_REPLY) : replyBytes;
  U8* reply = static_cast<U8*>(calloc(1, replyRoom));
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(n - 1)));
  if (reply == nullptr || list == nullptr) {
    free(reply);
    free(list);
    return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  list->numOfEntries = (U8)(n - 1);
  ZL8_BUF_ENTRY* e = list->bufEntry;
  e[0] = {MPI3_BUFFER_TYPE_MPI_REPLY, {0, 0, 0}, replyBytes, (U64)(uintptr_t)reply};
  for (U32 k = 2; k < n; ++k) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, k);
    U8 type = b->flags == ZL8_DIR_WRITE ? MPI3_BUFFER_TYPE_DATA_OUT
              : b->flags == ZL8_DIR_READ ? MPI3_BUFFER_TYPE_DATA_IN
                                         : MPI3_BUFFER_TYPE_EMPTY;
    e[k - 1] = {type, {0, 0, 0}, b->length, b->address};
  }
  rsp->dataBufStatus.dataBufStat.numberOfElements = n;
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = plcp->ctrlId;
  cmd.mpiMsgLength = (U16)((whole ? b0->length : b0->length - 16u) / 4u);
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(n - 1);
  cmd.timeout = pCtrl->cmdTimeout.mpi3FunctionTimeout;
  cmd.oemBufferAddress = plcp->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = msg;
  U32 r = issueMpiCallToDriver(&cmd);
  bool iocFailed = false;
  if (r == 0) {
    U16 ioc = 0;
    U32 log = 0;
    bool known = true;
    const U8* answer = reply + MPI3_REPLY_BUFFER_HEADER_BYTES;
    if (reply[0] == MPI3_REPLY_TYPE_STATUS_DESCRIPTOR) {
      const MPI3_STATUS_REPLY_DESCRIPTOR* d = reinterpret_cast<const MPI3_STATUS_REPLY_DESCRIPTOR*>(answer);
      ioc = d->IOCStatus;
      log = d->IOCLogInfo;
    } else if (reply[0] == MPI3_REPLY_TYPE_FULL_FRAME) {
      U8* out = addrOf(*b1);
      if (out != nullptr) memcpy(out, answer, b1->length);
      if (b1->length + 4u >= 16u) {
        const MPI3_DEFAULT_REPLY* f = reinterpret_cast<const MPI3_DEFAULT_REPLY*>(answer);
        ioc = f->IOCStatus;
        log = f->IOCLogInfo;
      }
      setBufStatus(plcp, 1, b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    } else {
      known = false;
    }
    if (known) {
      if (ioc == 0 || ioc == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN) {
        for (U32 k = 2; k < n; ++k)
          setBufStatus(plcp, k, zlPacketDataBuf(plcp, k)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
      } else {
        rsp->ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
        rsp->status.fwStatus.mpiFunction = function;
        rsp->status.fwStatus.IOCStatus = ioc;
        rsp->status.fwStatus.IOCLoginfo = log;
        iocFailed = true;
      }
    }
  }
  setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  // A request the IOC rejected is a failure, not a success with details.
  if (r == 0 && iocFailed) r = ZL8_STATUS_IOC_MPI_MSG_FAILED;
  rsp->ZLStatus = r;
  free(reply);
  free(list);
  return r;
}
