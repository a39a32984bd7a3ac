// SCSI pass-through: one SCSI command to a drive as an MPI SCSI IO request,
// with the outcome (IOC status, SCSI status and state, sense data and the
// transferred length) reported in the response. Library-internal callers
// use internal mode, in which CHECK CONDITION sense data is classified into
// the internal outcomes and the command is re-issued when the sense key
// calls for it.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpassthru.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/ScsiOps.h"

namespace {

const U32 kScsiReplyBytes = 60;
const U32 kSenseBytes = 256;
const U32 kScsiRequestBytes = 128;
const int kMaxAttempts = 3;

U8* addrOf(const ZL8_DATA_BUF_T& b) { return reinterpret_cast<U8*>((uintptr_t)b.address); }

}  // namespace

U32 zlLookupDevHandle(U32 ctrlId, U16 persistentId, U16* devHandle, ZL8_RSP_STATUS_T* rsp, bool volume) {
  ZL8_DEVICE_HANDLE_RECORD rec;
  rec.devHandle = 0;
  rec.persistentId = persistentId;
  rec.volume = volume;
  U32 com = 0;
  U32 r = callDriverforTargetDeviceInfo(ctrlId, &rec, nullptr, &com);
  if (r != 0) {
    if (rsp) {
      rsp->ZLStatus = r;
      rsp->comStatus = com;
    }
    return r;
  }
  if (rec.devHandle == 0 || rec.devHandle == 0xFFFF) return ZL8_STATUS_DEVICE_NOT_IN_TARGET_LIST;
  *devHandle = rec.devHandle;
  return 0;
}

bool zlDecodeSense(const U8* s, U8* sk, U8* asc, U8* ascq) {
  U8 rc = s[0] & 0x7F;
  if (rc == scsi::SENSE_FIXED_CURRENT || rc == scsi::SENSE_FIXED_DEFERRED) {
    *sk = s[2] & 0x0F;
    *asc = s[12];
    *ascq = s[13];
    return true;
  }
  if (rc == scsi::SENSE_DESCRIPTOR_CURRENT || rc == scsi::SENSE_DESCRIPTOR_DEFERRED) {
    *sk = s[1] & 0x0F;
    *asc = s[2];
    *ascq = s[3];
    return true;
  }
  return false;
}

U32 zlClassifySense(U8 sk, U8 asc, U8 ascq, U8* retry) {
  *retry = 0;
  switch (sk) {
    case scsi::KEY_NO_SENSE:
    case scsi::KEY_RECOVERED_ERROR:
      return 0;
    case scsi::KEY_NOT_READY:
      if ((asc == scsi::ASC_LOGICAL_UNIT_NOT_READY && (ascq <= 0x02 || ascq == 0x11)) ||
          (asc == scsi::ASC_POWER_ON_OR_RESET && ascq <= 0x04))
        return ZL8_SCSI_FAILED_CHECK_POWER_STATE;
      return ZL8_SCSI_FAILED_RETRY;
    case scsi::KEY_MEDIUM_ERROR:
    case scsi::KEY_ILLEGAL_REQUEST:
      return ZL8_SCSI_FAILED_NON_RECOVERABLE;
    case scsi::KEY_HARDWARE_ERROR:
      *retry = asc == scsi::ASC_OUT_OF_DEFECT_SPACE ? 0 : 1;
      return ZL8_SCSI_FAILED_NON_RECOVERABLE;
    case scsi::KEY_DATA_PROTECT:
      return asc == scsi::ASC_ACCESS_DENIED ? ZL8_SCSI_FAILED_RETRY : ZL8_SCSI_FAILED_NON_RECOVERABLE;
    case scsi::KEY_UNIT_ATTENTION:
    case scsi::KEY_BLANK_CHECK:
    case scsi::KEY_COPY_ABORTED:
    case scsi::KEY_COMPLETED:
      *retry = 1;
      return ZL8_SCSI_FAILED_RETRY;
    case scsi::KEY_ABORTED_COMMAND:
      *retry = 1;
      if (asc == scsi::ASC_SCSI_PARITY_ERROR) return ZL8_SCSI_FAILED_RETRY_LATER;
      if (asc == scsi::ASC_ID_CRC_OR_ECC_ERROR && ascq >= 0x01 && ascq <= 0x03) return ZL8_SCSI_FAILED_NON_RECOVERABLE;
      return ZL8_SCSI_FAILED_RETRY;
    default:  // 9, 0xC, 0xD, 0xE
      return ZL8_SCSI_FAILED_RETRY;
  }
}

namespace {

// Evaluates a SCSI IO reply frame; returns the result of this attempt.
U32 evaluateReply(MPI_REQUEST_PARAM* param, const MPI3_SCSI_IO_REPLY& f, const ZL8_SCSI_PASSTHRU_T* rec, U8 internal,
                  U8* retry) {
  ZL8_RSP_STATUS_T* rsp = param->pRspStatus;
  ZL8_SCSI_STAT& ss = rsp->status.fwStatus.extStatus.scsiStat;
  const U8 dir = rec->dir;
  const bool dataDir = dir == 1 || dir == 2;
  U32 r = 0;
  if (f.SCSIStatus == MPI3_SCSI_STATUS_CHECK_CONDITION && (f.SCSIState & MPI3_SCSI_STATE_SENSE_MASK) == 0) {
    U8 sk = 0, asc = 0, ascq = 0;
    bool decoded = zlDecodeSense(ss.senseData, &sk, &asc, &ascq);
    if (!decoded && internal) {
      sk = 5;
      asc = 0x20;
      ascq = 0;
      decoded = true;
    }
    if (decoded && internal) r = zlClassifySense(sk, asc, ascq, retry);
  }
  const U16 ioc = f.Header.IOCStatus;
  if (ioc == 0) {
    if (!internal && f.SCSIStatus != 0) {
      if (dir == 2)
        setBufStatusRsp(rsp, 1, 0, ZL8_API_BUFFER_STATUS_ERROR);
      else if (dir == 1)
        setBufStatusRsp(rsp, 1, f.TransferCount,
                        f.TransferCount > 0 ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_ERROR);
    } else if (!internal && dir != 0) {
      setBufStatusRsp(rsp, 1, f.TransferCount, ZL8_API_BUFFER_STATUS_SUCCESS);
    }
  } else {
    if (!internal && dataDir) setBufStatusRsp(rsp, 1, 0, ZL8_API_BUFFER_STATUS_ERROR);
    if (ioc == MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE) *retry = 0;
    if (f.TransferCount != 0 && ioc == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN) {
      if (!internal && dir != 0) setBufStatusRsp(rsp, 1, f.TransferCount, ZL8_API_BUFFER_STATUS_SUCCESS);
      rsp->ZLStatus = r;
      return r;
    }
    // An IOC failure is a failure in internal mode too: a zeroed answer
    // would otherwise be read as drive data.
    if (!internal || r == 0) r = ZL8_STATUS_IOC_SCSI_IO_FAILED;
    rsp->ZLStatus = r;
  }
  bool ok = ioc == 0 || ioc == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN;
  if (ok)
    rsp->ZLExtStat = f.SCSIStatus != 0 ? ZL8_STAT_EXT_SCSI : ZL8_STAT_EXT_IGNORE;
  else
    rsp->ZLExtStat = ((f.SCSIState & 0xF0) != 0 || f.SCSIStatus != 0) ? ZL8_STAT_EXT_SCSI : ZL8_STAT_EXT_NO_TASK_STATUS;
  if (rsp->ZLExtStat == ZL8_STAT_EXT_SCSI) {
    U32 n = rec->cdbLength > 32 ? 32 : rec->cdbLength;
    memcpy(ss.cdb, rec->cdb, n);
  }
  ss.senseDataLength = f.SenseCount;
  ss.scsiStatus = f.SCSIStatus;
  ss.scsiState = f.SCSIState;
  rsp->status.fwStatus.IOCStatus = ioc;
  rsp->status.fwStatus.IOCLoginfo = f.Header.IOCLogInfo;
  return r;
}

}  // namespace

U32 issueSCSIPassthruCmd(MPI_REQUEST_PARAM* param, U8* retry, U8 internal, U8 trace) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry internal=%d trace=%d", __func__, (int)internal, (int)trace);
  ZL8_RSP_STATUS_T* rsp = param->pRspStatus;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(param->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const U32 n = param->numDataBufElements;
  const ZL8_SCSI_PASSTHRU_T* rec = reinterpret_cast<const ZL8_SCSI_PASSTHRU_T*>(addrOf(param->databuf[0]));
  if (n == 0 || rec == nullptr || param->databuf[0].length < sizeof(ZL8_SCSI_PASSTHRU_T)) {
    rsp->ZLStatus = ZL8_STATUS_INSUFFICIENT_BUFFER;
    return ZL8_STATUS_INSUFFICIENT_BUFFER;
  }
  const U8 dir = rec->dir;
  const bool dataDir = (dir == 1 || dir == 2) && n >= 2;
  // The request, the reply and the buffer list live for this call only (the
  // driver answers before it returns): on the stack, zeroed.
  alignas(8) U8 req[kScsiRequestBytes] = {};
  alignas(8) U8 reply[kScsiReplyBytes] = {};
  alignas(8) U8 listBytes[ZL8_BUF_ENTRY_LIST_SIZE(3)] = {};
  ZL8_BUF_ENTRY_LIST* list = reinterpret_cast<ZL8_BUF_ENTRY_LIST*>(listBytes);
  MPI3_SCSI_IO_REQUEST* io = reinterpret_cast<MPI3_SCSI_IO_REQUEST*>(req);
  io->Header.Function = MPI3_FUNCTION_SCSI_IO;
  U16 handle = 0;
  U32 lr = zlLookupDevHandle(param->ctrlId, rec->persistentId, &handle, rsp, param->toVolume != 0);
  if (lr != 0) {
    rsp->ZLStatus = lr;
    return lr;
  }
  io->ChangeCount = rec->changeCount;
  io->DevHandle = handle;
  io->Flags = dir == 2 ? MPI3_SCSIIO_FLAGS_DATADIRECTION_READ : dir == 1 ? MPI3_SCSIIO_FLAGS_DATADIRECTION_WRITE : 0;
  io->DataLength = dataDir ? param->databuf[1].length : 0;
  memcpy(io->LUN, &rec->lun, 8);
  memcpy(io->CDB, rec->cdb, rec->cdbLength > 32 ? 32 : rec->cdbLength);
  ZL8_SCSI_STAT& ss = rsp->status.fwStatus.extStatus.scsiStat;
  list->numOfEntries = dataDir ? 3 : 2;
  list->bufEntry[0] = {MPI3_BUFFER_TYPE_MPI_REPLY, {0, 0, 0}, kScsiReplyBytes, (U64)(uintptr_t)reply};
  ZL8_BUF_ENTRY* e = list->bufEntry;
  e[1] = {MPI3_BUFFER_TYPE_ERR_RESPONSE, {0, 0, 0}, kSenseBytes, (U64)(uintptr_t)ss.senseData};
  if (dataDir)
    e[2] = {(U8)(dir == 1 ? MPI3_BUFFER_TYPE_DATA_OUT : MPI3_BUFFER_TYPE_DATA_IN), {0, 0, 0}, param->databuf[1].length,
            param->databuf[1].address};
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = MPI3_SCSI_IO_REQUEST_WORDS;
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(list->numOfEntries);
  cmd.timeout = param->timeout != 0 ? param->timeout : pCtrl->cmdTimeout.mpi3SCSIIOTimeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = req;
  if (!internal) {
    for (U32 k = dir != 0 ? 2 : 1; k < n; ++k) setBufStatusRsp(rsp, k, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  }
  U32 r = 0;
  U8 again = 0;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    memset(ss.senseData, 0, kSenseBytes);
    memset(reply, 0, kScsiReplyBytes);
    r = issueMpiCallToDriver(&cmd);
    if (r != 0) {
      rsp->ZLStatus = r;
    } else {
      again = 0;
      if (reply[0] == MPI3_REPLY_TYPE_STATUS_DESCRIPTOR) {
        if (!internal && dir != 0 && n >= 2)
          setBufStatusRsp(rsp, 1, param->databuf[1].length, ZL8_API_BUFFER_STATUS_SUCCESS);
      } else if (reply[0] == MPI3_REPLY_TYPE_FULL_FRAME) {
        MPI3_SCSI_IO_REPLY f;
        memcpy(&f, reply + MPI3_REPLY_BUFFER_HEADER_BYTES, sizeof f);
        r = evaluateReply(param, f, rec, internal, &again);
      } else {
        r = ZL8_STATUS_UNKNOWN_REPLY_TYPE;
      }
    }
    if (!(again == 1 && internal)) break;
    debugLog(ZL8_DBG_DETAIL, "%s: attempt %d asks for a retry, result=0x%x", __func__, attempt + 1, r);
  }
  if (retry) *retry = again;
  rsp->ZLStatus = r;
  setBufStatusRsp(rsp, 0, param->databuf[0].length, ZL8_API_BUFFER_STATUS_SUCCESS);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, r);
  return r;
}

U32 sendSCSIPassthru(ZL8_LIB_CMD_PARAM_T* plcp) {
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  U32 status = 0;
  const U32 n = plcp->numDataBufElements;
  if (pCtrl == nullptr) {
    status = ZL8_STATUS_INVALID_CTRL_ID;
  } else if (n == 0 || n > ZL8_MAX_PASSTHRU_BUFFERS) {
    status = ZL8_STATUS_INVALID_DATA_BUF_COUNT;
  } else {
    for (U32 i = 0; i < n && i < 2; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
    const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
    const U8* h = addrOf(*b0);
    if (h == nullptr || b0->length < 8) {
      status = ZL8_STATUS_INSUFFICIENT_BUFFER;
    } else {
      const U32 avail = reinterpret_cast<const ZL8_API_HEADER*>(h)->availableSizeInBytes;
      if (zlHdrType(h) != ZL8_API_HEADER_TYPE_REGULAR || avail == 0 || avail > b0->length)
        status = ZL8_STATUS_INVALID_INPUT_PARAMETER;
      else if (b0->length < sizeof(ZL8_SCSI_PASSTHRU_T))  // the record must be whole before it is read
        status = ZL8_STATUS_INSUFFICIENT_BUFFER;
      else if (b0->flags != ZL8_DIR_WRITE)
        status = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
      else if (reinterpret_cast<const ZL8_SCSI_PASSTHRU_T*>(h)->dir != 0 && n < 2)
        status = ZL8_STATUS_INVALID_DATA_BUF_COUNT;
    }
  }
  if (status != 0) {
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  MPI_REQUEST_PARAM* param = allocMpiRequestParam(n);
  if (param == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  param->ctrlId = plcp->ctrlId;
  param->numDataBufElements = n;
  param->oemBufferAddress = plcp->oemBufferAddress;
  param->pRspStatus = &plcp->cmdRsp;
  for (U32 i = 0; i < n; ++i) param->databuf[i] = *zlPacketDataBuf(plcp, i);
  param->timeout = reinterpret_cast<const ZL8_SCSI_PASSTHRU_T*>(addrOf(param->databuf[0]))->timeout;
  param->toVolume = plcp->cmdParam0.cmdParam_1b[0] == ZL8_SCSI_PT_TO_VOLUME ? 1 : 0;
  U8 retry = 0;
  U32 r = issueSCSIPassthruCmd(param, &retry, 0, 0);
  for (U32 i = 0; i < n; ++i) *zlPacketDataBuf(plcp, i) = param->databuf[i];
  free(param);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  plcp->cmdRsp.ZLStatus = r;
  return r;
}
