// Firmware command pass-through: turns one firmware command (opcode,
// mailbox, data buffers) into an MPI management pass-through request, sends
// it through the driver channel and reports the outcome in the packet.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlmemory.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/Opcodes.h"

namespace {

constexpr U32 kMpiRequestSize = 64;
// Also stored in the frame's FrameLength, which is cast to a U8, so the value has to stay below
// 256.
constexpr U32 kFrameSize = 80;
constexpr U32 kReplySize = 20;
const U32 kOpQueryList = ZR8_OPC_QUERY_LIST;
const U8 kQueryTypeCompatibilityWarning = 2;
const U32 kCompatibilityWarningTimeout520 = 2;

U8* bufAddr(const ZL8_DATA_BUF_T* b) { return reinterpret_cast<U8*>((uintptr_t)b->address); }

// Walks a binary tree ordered by opcode, smaller to the left and larger to the right. Null means
// the opcode has no exception entry, and its buffers then follow the normal header rules.
const ZL8_EXCEPTION_NODE* findException(const ZL8_EXCEPTION_NODE* node, U32 opcode) {
  while (node != nullptr) {
    if (opcode == node->entry.opcode) return node;
    node = opcode < node->entry.opcode ? node->left : node->right;
  }
  return nullptr;
}

// k is the packet's buffer index, and noHeader[0] describes buffer 1 because buffer 0 is the
// command record. Without a row, or for k outside 1 to 12, a header is expected.
bool headerless(const ZL8_EXCEPTION_ENTRY* row, U32 k) { return row != nullptr && k >= 1 && k <= 12 && row->noHeader[k - 1]; }

// Checks the own header of an outgoing payload buffer against its length.
bool payloadHeaderValid(const U8* data, U32 length) {
  // Eight bytes must be present before the type byte or any header field is read.
  if (length < 8) return false;
  U8 type = zlHdrType(data);
  if (type == ZL8_API_HEADER_TYPE_REGULAR) {
    // A regular header may declare less than the buffer holds, but not more.
    return reinterpret_cast<const ZL8_API_HEADER*>(data)->availableSizeInBytes <= length;
  }
  if (type == ZL8_API_HEADER_TYPE_ARRAY) {
    ZL8_ARRAY_HEADER_T h;
    memcpy(&h, data, sizeof h);
    // An outgoing array has to be full: the available count must equal the number of elements.
    if (h.availableNumberOfElements != h.numberOfArrayElements) return false;
    // Reading the product as signed refuses zero and anything from 2^31 up. Four elements of 248
    // bytes give 992, which passes when the buffer length is at least 992.
    S32 product = (S32)((U32)h.numberOfArrayElements * (U32)h.sizeOfEachElementInBytes);
    return product > 0 && (U32)product <= length;
  }
  return false;
}

// Checks the own header of a returned buffer against the bytes the firmware
// transferred into it: at least a header, a known header type, a regular
// header with its reserved bytes clear (read as an array header, they are
// its available count: a regular record where an array belongs then places
// nothing), and an array that holds no more elements than it says are
// available nor than fit.
bool answerHeaderValid(const U8* data, U32 transferred) {
  if (transferred < sizeof(ZL8_ARRAY_HEADER_T)) return false;
  U8 type = zlHdrType(data);
  if (type == ZL8_API_HEADER_TYPE_REGULAR) {
    ZL8_API_HEADER h;
    memcpy(&h, data, sizeof h);
    return h.reserved[0] == 0 && h.reserved[1] == 0;
  }
  if (type != ZL8_API_HEADER_TYPE_ARRAY) return false;
  ZL8_ARRAY_HEADER_T h;
  memcpy(&h, data, sizeof h);
  if (h.numberOfArrayElements > h.availableNumberOfElements) return false;
  // Computed in 64 bits so the multiplication cannot wrap. Three elements of 248 bytes need 8 +
  // 744 = 752 transferred bytes; an array of no elements needs just its header and is accepted.
  const U64 need = sizeof h + (U64)h.numberOfArrayElements * h.sizeOfEachElementInBytes;
  return need <= transferred;
}

}  // namespace

// When the opcode has no entry *row is left untouched, so the caller must set it to null first, as
// issueRAIDMgmtPassthruCmd does. A found row points into the global tree and must not be freed.
// The return value is 0 in both cases.
U32 checkForHeader(U32 opcode, const ZL8_EXCEPTION_ENTRY** row) {
  const ZL8_EXCEPTION_NODE* n = findException(gZL8System.exceptionTree, opcode);
  if (n != nullptr) *row = &n->entry;
  return 0;
}

// Bit 2 clears mask 0x4 in word 0; bit 37 would clear bit 5 of word 1. There is no bounds check,
// so the caller must know that the array reaches word bit / 32.
void bitmapWordArrayClearBit(U32* words, U32 bit) { words[bit / 32] &= ~(1u << (bit % 32)); }

// Starts from the controller's default and replaces it when the timeout table has an entry for the
// opcode. The first match wins, and a missing table simply leaves the default.
U32 getDCMDTimeout(ZL8_CTRL* pCtrl, U16* timeout, U32 opcode) {
  const char* fn = __func__;
  *timeout = pCtrl->cmdTimeout.mpi3MgmtTimeout;
  // The table pointer and its size are read, and the table scanned, under this mutex, so a holder
  // of the same mutex cannot swap the table midway.
  U32 m = acquireMutex(&pCtrl->dcmdTimeoutArryMutex);
  if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->dcmdTimeoutArryMutex] acquire Mutex failed mutexRetVal=0x%x", fn, m);
  const U8* table = pCtrl->pDcmdCmdTimeoutArry;
  if (table != nullptr && pCtrl->dcmdTimeoutArrySize >= 8) {
    ZL8_ARRAY_HEADER_T h;
    memcpy(&h, table, sizeof h);
    U32 stride = h.sizeOfEachElementInBytes;
    // An element must cover the 14 bytes read from it; a smaller stride skips the scan entirely.
    for (U32 i = 0; stride >= 14 && i < h.numberOfArrayElements; ++i) {
      U32 off = 8 + i * stride;
      // Stops when the next entry would run past the table, whatever count its header claims. With
      // a stride of 16 the third entry starts at 8 + 32 = 40 and needs a table of at least 54
      // bytes.
      if (off + 14 > pCtrl->dcmdTimeoutArrySize) break;
      const ZL8_DCMD_TIMEOUT_ENTRY* e = reinterpret_cast<const ZL8_DCMD_TIMEOUT_ENTRY*>(table + off);
      if (e->opcode == opcode) {
        *timeout = e->timeout;
        break;
      }
    }
  }
  m = releaseMutex(&pCtrl->dcmdTimeoutArryMutex);
  if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->dcmdTimeoutArryMutex] release Mutex failed mutexRetVal=0x%x", fn, m);
  return 0;
}

// Sends one firmware command and translates the answer into the response record. Buffer 0 must
// hold the command record, so the count must be at least 1; sendDCMD ensures this. A return of 0
// means the exchange worked, not that the firmware accepted the command: its verdict is in
// fwStatus, which callers must test separately.
U32 issueRAIDMgmtPassthruCmd(MPI_REQUEST_PARAM* param) {
  const U32 n = param->numDataBufElements;
  ZL8_RSP_STATUS_T* rsp = param->pRspStatus;
  const U32 respSize = (U32)mpi3DcmdResponseBytes(n);
  ZlScratch<MPI3_MGMT_PASSTHROUGH_REQUEST, kMpiRequestSize> mpiReq(kMpiRequestSize);
  ZlScratch<ZL8_BUF_ENTRY_LIST, 256> list(ZL8_BUF_ENTRY_LIST_SIZE(n + 2));
  ZlScratch<MPI3_DCMD_FRAME, kFrameSize> frame(kFrameSize);
  ZlScratch<U8, 256> resp(respSize);
  ZlScratch<U8, kReplySize> reply(kReplySize);
  if (!mpiReq || !list || !frame || !resp || !reply) {
    rsp->ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  const ZL8_DCMD_PASSTHRU_T* dcmd = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>((uintptr_t)param->databuf[0].address);
  const U32 opcode = dcmd->opCode;
  mpiReq->Header.Function = MPI3_FUNCTION_MGMT_PASSTHROUGH;
  frame->FrameType = MPI3_DCMD_FRAME_TYPE;
  frame->FrameLength = (U8)kFrameSize;
  frame->Timeout = param->timeout;
  frame->FrameFlags = MPI3_DCMD_FRAME_FLAGS;
  frame->OpCode = opcode;
  memcpy(frame->Mbox, dcmd->mbox.b, sizeof frame->Mbox);
  list->numOfEntries = (U8)(n + 2);
  ZL8_BUF_ENTRY* entries = list->bufEntry;
  // The first three entries are fixed: frame, response, reply. Buffer 0 is carried inside the
  // frame, so payload buffer k goes to entry 2 + k. With n = 3 there are five entries, and buffers
  // 1 and 2 take entries 3 and 4.
  entries[0] = {MPI3_BUFFER_TYPE_DCMD_FRAME, {0, 0, 0}, kFrameSize, (U64)(uintptr_t)frame.get()};
  entries[1] = {MPI3_BUFFER_TYPE_DCMD_RESPONSE, {0, 0, 0}, respSize, (U64)(uintptr_t)resp.get()};
  entries[2] = {MPI3_BUFFER_TYPE_MPI_REPLY, {0, 0, 0}, kReplySize, (U64)(uintptr_t)reply.get()};
  const ZL8_EXCEPTION_ENTRY* row = nullptr;
  checkForHeader(opcode, &row);
  for (U32 k = 1; k < n; ++k) {
    const ZL8_DATA_BUF_T& b = param->databuf[k];
    ZL8_BUF_ENTRY& e = entries[2 + k];
    if (b.flags == ZL8_DIR_WRITE) {
      e.bufferType = MPI3_BUFFER_TYPE_DATA_OUT;
      e.length = b.length;
      e.address = b.address;
      // A bad outgoing header stops the command before anything reaches the driver. Empty buffers
      // are let through, as they are legitimate placeholders. ZLStatus is not set on this path;
      // sendDCMD fills it from the return value.
      if (!headerless(row, k) && b.address != 0 && b.length != 0 && !payloadHeaderValid(bufAddr(&b), b.length))
        return ZL8_STATUS_INVALID_INPUT_PARAMETER;
    } else if (b.flags == ZL8_DIR_READ) {
      e.bufferType = MPI3_BUFFER_TYPE_DATA_IN;
      e.length = b.length;
      e.address = b.address;
    }
  }
  // Set before sending, so a payload buffer that the firmware's response does not count keeps the
  // undefined status.
  for (U32 k = 1; k < n; ++k) setBufStatusRsp(rsp, k, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = MPI3_MGMT_PASSTHROUGH_REQUEST_WORDS;
  cmd.requestKind = 1;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(n + 2);
  cmd.timeout = param->timeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list.get();
  cmd.mpiMsg = mpiReq.get();
  U32 r = issueMpiCallToDriver(&cmd);
  // The firmware's answer: the response frame, and the reply buffer with its
  // status descriptor after the reply header.
  const MPI3_DCMD_RESPONSE* answer = reinterpret_cast<const MPI3_DCMD_RESPONSE*>(resp.get());
  const MPI3_REPLY_BUFFER_HEADER* replyHeader = reinterpret_cast<const MPI3_REPLY_BUFFER_HEADER*>(reply.get());
  const MPI3_STATUS_REPLY_DESCRIPTOR* replyStatus =
      reinterpret_cast<const MPI3_STATUS_REPLY_DESCRIPTOR*>(reply.get() + MPI3_REPLY_BUFFER_HEADER_BYTES);
  U32 s = 0;
  // A driver failure is returned as it is, and the per-buffer results are not evaluated.
  if (r != 0) {
    rsp->ZLStatus = r;
    s = r;
  } else {
    if (replyHeader->ReplyType == MPI3_REPLY_TYPE_STATUS_DESCRIPTOR) {
      const U16 iocStatus = replyStatus->IOCStatus;
      const U32 logInfo = replyStatus->IOCLogInfo;
      rsp->status.fwStatus.IOCStatus = iocStatus;
      rsp->status.fwStatus.IOCLoginfo = logInfo;
      // Only a non-zero IOCStatus fails the command. Log information on its own changes the
      // extended status but leaves the result successful.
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
      U32 m = answer->NumBuffers;
      // NumBuffers counts payload buffers, without buffer 0. The cap keeps k inside databuf: with
      // n = 3 and a reported count of 5, only buffers 1 and 2 are visited.
      if (m > n - 1) m = n - 1;
      for (U32 k = 1; k <= m; ++k) {
        const U32 t = answer->BytesTransferred[k - 1];
        const ZL8_DATA_BUF_T& b = param->databuf[k];
        // A buffer without a header carries no status byte of its own, so its status is derived
        // from the byte count alone.
        if (headerless(row, k)) {
          setBufStatusRsp(rsp, k, t > 0 ? t : 0, t > 0 ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_SKIPPED);
        } else if (b.address == 0 || b.length == 0) {
          setBufStatusRsp(rsp, k, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
        } else if (b.flags != ZL8_DIR_WRITE) {
          // An answer whose header does not fit what was transferred is not
          // believed: the buffer is an error and the command fails.
          if (t > 0 && !answerHeaderValid(bufAddr(&b), t < b.length ? t : b.length)) {
            setBufStatusRsp(rsp, k, t, ZL8_API_BUFFER_STATUS_ERROR);
            s = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
            // The loop goes on, so the remaining buffers still get their own status although the
            // command as a whole now fails.
            continue;
          }
          // The status is taken from the header inside the returned buffer, so the firmware's own
          // marking reaches the caller.
          setBufStatusRsp(rsp, k, t, zlHdrStatus(bufAddr(&b)));
        } else {
          setBufStatusRsp(rsp, k, t > 0 ? t : 0, t > 0 ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_SKIPPED);
        }
      }
    }
    rsp->ZLStatus = s;
  }
  const U16 fwStatus = answer->FwStatus;
  const U32 ext0 = answer->ExtStatus[0];
  const U32 ext1 = answer->ExtStatus[1];
  // Evaluated after both branches, so a firmware status replaces the no-task extended status set
  // above. It does not alter s.
  if (fwStatus != 0 || ext0 != 0 || ext1 != 0) {
    rsp->ZLExtStat = ZL8_STAT_EXT_DCMD;
    rsp->status.fwStatus.extStatus.dcmdStat.fwStatus = fwStatus;
    rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = ext0;
    rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[1] = ext1;
  }
  return s;
}

// Copies the packet's buffers into a driver request, sends it and copies them back. The request
// points at the packet's own response record, so statuses land there directly.
U32 sendDCMD(ZL8_LIB_CMD_PARAM_T* plcp) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const U32 n = plcp->numDataBufElements;
  ZlScratch<MPI_REQUEST_PARAM, 512> held(mpiRequestParamBytes(n));
  MPI_REQUEST_PARAM* param = held.get();
  if (param == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  if (n == 0 || zlPacketDataBuf(plcp, 0)->address == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_NULL_POINTER;
    return ZL8_STATUS_NULL_POINTER;
  }
  param->ctrlId = plcp->ctrlId;
  param->numDataBufElements = n;
  param->oemBufferAddress = plcp->oemBufferAddress;
  param->pRspStatus = &plcp->cmdRsp;
  for (U32 i = 0; i < n; ++i) param->databuf[i] = *zlPacketDataBuf(plcp, i);
  const ZL8_DCMD_PASSTHRU_T* dcmd = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(bufAddr(zlPacketDataBuf(plcp, 0)));
  const U32 opcode = dcmd->opCode;
  const U16 recordTimeout = dcmd->timeout;
  U16 timeout = pCtrl->cmdTimeout.mpi3MgmtTimeout;
  getDCMDTimeout(pCtrl, &timeout, opcode);
  // The record's own timeout wins over the table, and the table over the controller default. With
  // a default of 60 and a table entry of 180, a record timeout of 0 gives 180 and one of 30 gives
  // 30.
  if (recordTimeout != 0) timeout = recordTimeout;
  param->timeout = timeout;
  U32 r = issueRAIDMgmtPassthruCmd(param);
  for (U32 i = 0; i < n; ++i) *zlPacketDataBuf(plcp, i) = param->databuf[i];
  plcp->cmdRsp.ZLStatus = r;
  if (plcp->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus != 0) plcp->cmdRsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
  return r;
}

// Checks the command record, routes the opcode, filters one warning bit and sets the final status
// of buffer 0. The handful of opcodes with their own functions go there; the rest go straight to
// sendDCMD.
U32 sendDCMDPassthru(ZL8_LIB_CMD_PARAM_T* plcp) {
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_DATA_BUF_COUNT_ZERO;
    return ZL8_STATUS_DATA_BUF_COUNT_ZERO;
  }
  // Clears results of an earlier use of the packet. The firmware status tested after the command
  // would otherwise be able to come from a previous one.
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  U32 status = 0;
  // The checks run in the order the bytes are needed: 8 for the header, then its type and declared
  // size, then 48 for the whole record. A 40-byte buffer with a valid header passes the first two
  // and fails the third.
  if (b0->address == 0 || b0->length < 8) {
    status = ZL8_STATUS_INSUFFICIENT_BUFFER;
  } else {
    const U8* h = bufAddr(b0);
    const U32 avail = reinterpret_cast<const ZL8_API_HEADER*>(h)->availableSizeInBytes;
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
  const ZL8_DCMD_PASSTHRU_T* dcmd = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(bufAddr(b0));
  const U32 opcode = dcmd->opCode;
  U32 r;
  if (opcode == ZR8_OPC_PD_INFO)
    r = getPDInfo(plcp);
  else if (opcode == ZR8_OPC_PD_AU_INFO)
    r = getPdAUInfo(plcp);
  else if (opcode == ZR8_OPC_CTRL_INFO)
    r = getControllerInfo(plcp);
  else
    r = sendDCMD(plcp);
  // r can be 0 although the firmware refused the command, so its status is tested too before the
  // list is changed. The bitmap travels in buffer 2, hence the need for at least three buffers.
  if (r == 0 && opcode == kOpQueryList && plcp->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus == 0 &&
      dcmd->mbox.b[0] == kQueryTypeCompatibilityWarning && n >= 3) {
    // The controller's warning that the 520-second command timeout is not
    // supported is never passed on: the library supplies that timeout.
    ZL8_DATA_BUF_T* b2 = zlPacketDataBuf(plcp, 2);
    if (b2->address != 0 && b2->length >= 8) {
      ZR8_BITMAP* warnings = reinterpret_cast<ZR8_BITMAP*>(bufAddr(b2));
      bitmapWordArrayClearBit(warnings->w, kCompatibilityWarningTimeout520);
    }
  }
  if (r == 0)
    setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  else
    setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  plcp->cmdRsp.ZLStatus = r;
  return r;
}

// bufs, lengths and flags run in parallel with numPayload entries each, and entry i becomes packet
// buffer i + 1. A mailbox, if given, must have 32 readable bytes. fwStatus and rspOut may be null;
// a caller that omits both cannot tell a firmware refusal from success when the result is 0.
U32 sendInternalDCMD(U32 ctrlId, U32 opcode, const U8* mbox, U32 numPayload, void** bufs, const U32* lengths,
                     const U32* flags, U16* fwStatus, ZL8_RSP_STATUS_T* rspOut) {
  // Packet: buffer 0 the firmware-command record, then the payload buffers
  // (bufs[0] is normally the empty descriptor of buffer 1).
  ZlFirmwareCommand c(ctrlId, opcode, 1 + numPayload);
  if (!c.ok()) {
    if (c.packetMissing()) debugLog(ZL8_DBG_ERROR, "%s: [pLibCmdParam] memory allocation failed", __func__);
    else debugLog(ZL8_DBG_ERROR, "%s: [pZlDcmdPassthru] memory allocation failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  if (mbox) memcpy(c.mbox().b, mbox, 32);
  // A null buffer is sent with length 0 whatever lengths[i] says, which makes it an empty
  // descriptor.
  for (U32 i = 0; i < numPayload; ++i) c.setBuf(1 + i, bufs[i], bufs[i] ? lengths[i] : 0, flags[i]);
  U32 r = c.send();
  if (fwStatus) *fwStatus = c.fwStatus();
  if (rspOut) *rspOut = c.response();
  return r;
}
