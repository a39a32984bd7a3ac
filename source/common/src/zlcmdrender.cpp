// Firmware command pass-through: turns one firmware command (opcode,
// mailbox, data buffers) into an MPI management pass-through request, sends
// it through the driver channel and reports the outcome in the packet.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/Opcodes.h"

namespace {

const U32 kMpiRequestSize = 64;
const U32 kFrameSize = 80;
const U32 kReplySize = 20;
const U32 kOpQueryList = ZR8_OPC_QUERY_LIST;
const U8 kQueryTypeCompatibilityWarning = 2;
const U32 kCompatibilityWarningTimeout520 = 2;

U8* bufAddr(const ZL8_DATA_BUF_T* b) { return reinterpret_cast<U8*>((uintptr_t)b->address); }

const ZL8_EXCEPTION_NODE* findException(const ZL8_EXCEPTION_NODE* node, U32 opcode) {
  while (node != nullptr) {
    if (opcode == node->entry.opcode) return node;
    node = opcode < node->entry.opcode ? node->left : node->right;
  }
  return nullptr;
}

bool headerless(const ZL8_EXCEPTION_ENTRY* row, U32 k) { return row != nullptr && k >= 1 && k <= 12 && row->noHeader[k - 1]; }

// Checks the own header of an outgoing payload buffer against its length.
bool payloadHeaderValid(const U8* data, U32 length) {
  if (length < 8) return false;
  U8 type = zlHdrType(data);
  if (type == ZL8_API_HEADER_TYPE_REGULAR) {
    U32 avail = 0;
    memcpy(&avail, data + 4, 4);
    return avail <= length;
  }
  if (type == ZL8_API_HEADER_TYPE_ARRAY) {
    ZL8_ARRAY_HEADER_T h;
    memcpy(&h, data, sizeof h);
    if (h.availableNumberOfElements != h.numberOfArrayElements) return false;
    S32 product = (S32)((U32)h.numberOfArrayElements * (U32)h.sizeOfEachElementInBytes);
    return product > 0 && (U32)product <= length;
  }
  return false;
}

}  // namespace

U32 checkForHeader(U32 opcode, const ZL8_EXCEPTION_ENTRY** row) {
  const ZL8_EXCEPTION_NODE* n = findException(gZL8System.exceptionTree, opcode);
  if (n != nullptr) *row = &n->entry;
  return 0;
}

void bitmapWordArrayClearBit(U32* words, U32 bit) { words[bit / 32] &= ~(1u << (bit % 32)); }

U32 getDCMDTimeout(ZL8_CTRL* pCtrl, U16* timeout, U32 opcode) {
  const char* fn = __func__;
  *timeout = pCtrl->cmdTimeout.mpi3MgmtTimeout;
  U32 m = acquireMutex(&pCtrl->dcmdTimeoutArryMutex);
  if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->dcmdTimeoutArryMutex] acquire Mutex failed mutexRetVal=0x%x", fn, m);
  const U8* table = pCtrl->pDcmdCmdTimeoutArry;
  if (table != nullptr && pCtrl->dcmdTimeoutArrySize >= 8) {
    ZL8_ARRAY_HEADER_T h;
    memcpy(&h, table, sizeof h);
    U32 stride = h.sizeOfEachElementInBytes;
    for (U32 i = 0; stride >= 14 && i < h.numberOfArrayElements; ++i) {
      U32 off = 8 + i * stride;
      if (off + 14 > pCtrl->dcmdTimeoutArrySize) break;
      U32 op = 0;
      memcpy(&op, table + off + 8, 4);
      if (op == opcode) {
        memcpy(timeout, table + off + 12, 2);
        break;
      }
    }
  }
  m = releaseMutex(&pCtrl->dcmdTimeoutArryMutex);
  if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->dcmdTimeoutArryMutex] release Mutex failed mutexRetVal=0x%x", fn, m);
  return 0;
}

U32 issueRAIDMgmtPassthruCmd(MPI_REQUEST_PARAM* param) {
  const U32 n = param->numDataBufElements;
  ZL8_RSP_STATUS_T* rsp = param->pRspStatus;
  const U32 respSize = 24 + 4 * n;
  U8* mpiReq = static_cast<U8*>(calloc(1, kMpiRequestSize));
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(n + 2)));
  U8* frame = static_cast<U8*>(calloc(1, kFrameSize));
  U8* resp = static_cast<U8*>(calloc(1, respSize));
  U8* reply = static_cast<U8*>(calloc(1, kReplySize));
  auto freeAll = [&]() {
    free(mpiReq);
    free(list);
    free(frame);
    free(resp);
    free(reply);
  };
  if (!mpiReq || !list || !frame || !resp || !reply) {
    freeAll();
    rsp->ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  const U8* dcmd = reinterpret_cast<const U8*>((uintptr_t)param->databuf[0].address);
  U32 opcode = 0;
  memcpy(&opcode, dcmd + 8, 4);
  mpiReq[3] = 0x0A;
  frame[0] = 1;
  frame[1] = (U8)kFrameSize;
  memcpy(frame + 6, &param->timeout, 2);
  frame[8] = 5;
  memcpy(frame + 32, &opcode, 4);
  memcpy(frame + 36, dcmd + 16, 32);
  list->numOfEntries = (U8)(n + 2);
  list->bufEntry[0] = {1, {0, 0, 0}, kFrameSize, (U64)(uintptr_t)frame};
  ZL8_BUF_ENTRY* entries = list->bufEntry;
  entries[1] = {2, {0, 0, 0}, respSize, (U64)(uintptr_t)resp};
  entries[2] = {5, {0, 0, 0}, kReplySize, (U64)(uintptr_t)reply};
  const ZL8_EXCEPTION_ENTRY* row = nullptr;
  checkForHeader(opcode, &row);
  for (U32 k = 1; k < n; ++k) {
    const ZL8_DATA_BUF_T& b = param->databuf[k];
    ZL8_BUF_ENTRY& e = entries[2 + k];
    if (b.flags == ZL8_DIR_WRITE) {
      e.bufferType = 4;
      e.length = b.length;
      e.address = b.address;
      if (!headerless(row, k) && b.address != 0 && b.length != 0 && !payloadHeaderValid(bufAddr(&b), b.length)) {
        freeAll();
        return ZL8_STATUS_INVALID_INPUT_PARAMETER;
      }
    } else if (b.flags == ZL8_DIR_READ) {
      e.bufferType = 3;
      e.length = b.length;
      e.address = b.address;
    }
  }
  for (U32 k = 1; k < n; ++k) setBufStatusRsp(rsp, k, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = 8;
  cmd.requestKind = 1;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(n + 2);
  cmd.timeout = param->timeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = mpiReq;
  U32 r = issueMpiCallToDriver(&cmd);
  U32 s = 0;
  if (r != 0) {
    rsp->ZLStatus = r;
    s = r;
  } else {
    if (reply[0] == 1) {
      U16 iocStatus = 0;
      U32 logInfo = 0;
      memcpy(&iocStatus, reply + 4, 2);
      memcpy(&logInfo, reply + 8, 4);
      rsp->status.fwStatus.IOCStatus = iocStatus;
      rsp->status.fwStatus.IOCLoginfo = logInfo;
      if (iocStatus != 0) {
        s = ZL8_STATUS_IOC_DCMD_FAILED;
        rsp->ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
      } else if (logInfo != 0) {
        rsp->ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
      }
    }
    if (s == 0) {
      rsp->dataBufStatus.dataBufStat.numberOfElements = n;
      setBufStatusRsp(rsp, 0, param->databuf[0].length, ZL8_API_BUFFER_STATUS_SUCCESS);
      U32 m = resp[27];
      if (m > n - 1) m = n - 1;
      for (U32 k = 1; k <= m; ++k) {
        U32 t = 0;
        memcpy(&t, resp + 28 + 4 * (k - 1), 4);
        const ZL8_DATA_BUF_T& b = param->databuf[k];
        if (headerless(row, k)) {
          setBufStatusRsp(rsp, k, t > 0 ? t : 0, t > 0 ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_SKIPPED);
        } else if (b.address == 0 || b.length == 0) {
          setBufStatusRsp(rsp, k, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
        } else if (b.flags != ZL8_DIR_WRITE) {
          setBufStatusRsp(rsp, k, t, zlHdrStatus(bufAddr(&b)));
        } else {
          setBufStatusRsp(rsp, k, t > 0 ? t : 0, t > 0 ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_SKIPPED);
        }
      }
    }
    rsp->ZLStatus = s;
  }
  U16 fwStatus = 0;
  U32 ext0 = 0, ext1 = 0;
  memcpy(&fwStatus, resp + 8, 2);
  memcpy(&ext0, resp + 12, 4);
  memcpy(&ext1, resp + 16, 4);
  if (fwStatus != 0 || ext0 != 0 || ext1 != 0) {
    rsp->ZLExtStat = ZL8_STAT_EXT_DCMD;
    rsp->status.fwStatus.extStatus.dcmdStat.fwStatus = fwStatus;
    rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = ext0;
    rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[1] = ext1;
  }
  freeAll();
  return s;
}

U32 sendDCMD(ZL8_LIB_CMD_PARAM_T* plcp) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const U32 n = plcp->numDataBufElements;
  MPI_REQUEST_PARAM* param = allocMpiRequestParam(n);
  if (param == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  if (n == 0 || zlPacketDataBuf(plcp, 0)->address == 0) {
    free(param);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_NULL_POINTER;
    return ZL8_STATUS_NULL_POINTER;
  }
  param->ctrlId = plcp->ctrlId;
  param->numDataBufElements = n;
  param->oemBufferAddress = plcp->oemBufferAddress;
  param->pRspStatus = &plcp->cmdRsp;
  for (U32 i = 0; i < n; ++i) param->databuf[i] = *zlPacketDataBuf(plcp, i);
  const U8* dcmd = bufAddr(zlPacketDataBuf(plcp, 0));
  U32 opcode = 0;
  U16 recordTimeout = 0;
  memcpy(&opcode, dcmd + 8, 4);
  memcpy(&recordTimeout, dcmd + 12, 2);
  U16 timeout = pCtrl->cmdTimeout.mpi3MgmtTimeout;
  getDCMDTimeout(pCtrl, &timeout, opcode);
  if (recordTimeout != 0) timeout = recordTimeout;
  param->timeout = timeout;
  U32 r = issueRAIDMgmtPassthruCmd(param);
  for (U32 i = 0; i < n; ++i) *zlPacketDataBuf(plcp, i) = param->databuf[i];
  free(param);
  plcp->cmdRsp.ZLStatus = r;
  if (plcp->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus != 0) plcp->cmdRsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
  return r;
}

U32 sendDCMDPassthru(ZL8_LIB_CMD_PARAM_T* plcp) {
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_DATA_BUF_COUNT_ZERO;
    return ZL8_STATUS_DATA_BUF_COUNT_ZERO;
  }
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  U32 status = 0;
  if (b0->address == 0 || b0->length < 8) {
    status = ZL8_STATUS_INSUFFICIENT_BUFFER;
  } else {
    const U8* h = bufAddr(b0);
    U32 avail = 0;
    memcpy(&avail, h + 4, 4);
    // The record must also hold its opcode, timeout and mailbox.
    if (zlHdrType(h) != ZL8_API_HEADER_TYPE_REGULAR || avail == 0 || avail > b0->length)
      status = ZL8_STATUS_INVALID_INPUT_PARAMETER;
    else if (b0->length < 48)
      status = ZL8_STATUS_INSUFFICIENT_BUFFER;
    else if (b0->flags != ZL8_DIR_WRITE)
      status = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  if (status != 0) {
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  const U8* dcmd = bufAddr(b0);
  U32 opcode = 0;
  memcpy(&opcode, dcmd + 8, 4);
  U32 r;
  if (opcode == ZR8_OPC_PD_INFO)
    r = getPDInfo(plcp);
  else if (opcode == ZR8_OPC_PD_AU_INFO)
    r = getPdAUInfo(plcp);
  else if (opcode == ZR8_OPC_CTRL_INFO)
    r = getControllerInfo(plcp);
  else
    r = sendDCMD(plcp);
  if (r == 0 && opcode == kOpQueryList && plcp->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus == 0 &&
      dcmd[16] == kQueryTypeCompatibilityWarning && n >= 3) {
    // The controller's warning that the 520-second command timeout is not
    // supported is never passed on: the library supplies that timeout.
    ZL8_DATA_BUF_T* b2 = zlPacketDataBuf(plcp, 2);
    if (b2->address != 0 && b2->length >= 8) {
      U32 word0 = 0;
      memcpy(&word0, bufAddr(b2) + 4, 4);
      bitmapWordArrayClearBit(&word0, kCompatibilityWarningTimeout520);
      memcpy(bufAddr(b2) + 4, &word0, 4);
    }
  }
  if (r == 0)
    setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  else
    setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  plcp->cmdRsp.ZLStatus = r;
  return r;
}

U32 sendInternalDCMD(U32 ctrlId, U32 opcode, const U8* mbox, U32 numPayload, void** bufs, const U32* lengths,
                     const U32* flags, U16* fwStatus, ZL8_RSP_STATUS_T* rspOut) {
  // Packet: buffer 0 the firmware-command record, then the payload buffers
  // (bufs[0] is normally the empty descriptor of buffer 1).
  const U32 n = 1 + numPayload;
  ZL8_LIB_CMD_PARAM_T* p = static_cast<ZL8_LIB_CMD_PARAM_T*>(calloc(1, zlCmdPacketSize(n)));
  ZL8_DCMD_PASSTHRU_T* rec = static_cast<ZL8_DCMD_PASSTHRU_T*>(calloc(1, sizeof(ZL8_DCMD_PASSTHRU_T)));
  if (p == nullptr || rec == nullptr) {
    if (p == nullptr) debugLog(ZL8_DBG_ERROR, "%s: [pLibCmdParam] memory allocation failed", __func__);
    else debugLog(ZL8_DBG_ERROR, "%s: [pZlDcmdPassthru] memory allocation failed", __func__);
    free(p);
    free(rec);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  rec->header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
  rec->header.availableSizeInBytes = sizeof(ZL8_DCMD_PASSTHRU_T);
  rec->opCode = opcode;
  if (mbox) memcpy(rec->mbox.b, mbox, 32);
  p->ctrlId = ctrlId;
  p->cmdType = ZL8_PASSTHRU_CMD_TYPE;
  p->cmd = ZL8_DCMD_PASSTHRU;
  p->numDataBufElements = n;
  ZL8_DATA_BUF_T* d0 = zlPacketDataBuf(p, 0);
  d0->address = (U64)(uintptr_t)rec;
  d0->length = sizeof(ZL8_DCMD_PASSTHRU_T);
  d0->flags = ZL8_DIR_WRITE;
  for (U32 i = 0; i < numPayload; ++i) {
    ZL8_DATA_BUF_T* d = zlPacketDataBuf(p, 1 + i);
    d->address = (U64)(uintptr_t)bufs[i];
    d->length = bufs[i] ? lengths[i] : 0;
    d->flags = flags[i];
  }
  U32 r = sendDCMD(p);
  if (fwStatus) *fwStatus = p->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
  if (rspOut) *rspOut = p->cmdRsp;
  free(p);
  free(rec);
  return r;
}
