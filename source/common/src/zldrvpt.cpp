// Library-issued SCSI commands to drives and the drive probes built on
// them. These definitions are weak: the controller pass-through module
// supplies the same functions, and its definitions take their place when it
// is linked in.
#include <stdlib.h>
#include <string.h>

#include "libmods/ZorLibAdapter/records/Mpi3.h"
#include "source/common/inc/zldrives.h"
#include "source/vmware/inc/zlvmware.h"

#define ZL_WEAK __attribute__((weak))

namespace {

const U32 kReplyBytes = 60;
const U32 kSenseBytes = 256;

void decodeSense(const U8* s, U8 internal, bool* valid, U8* sk, U8* asc, U8* ascq) {
  U8 rc = s[0] & 0x7F;
  *valid = true;
  if (rc == 0x70 || rc == 0x71) {
    *sk = s[2] & 0x0F;
    *asc = s[12];
    *ascq = s[13];
  } else if (rc == 0x72 || rc == 0x73) {
    *sk = s[1] & 0x0F;
    *asc = s[2];
    *ascq = s[3];
  } else if (internal) {
    *sk = 5;
    *asc = 0x20;
    *ascq = 0;
  } else {
    *valid = false;
  }
}

// Sense classification of internal mode: the outcome and the retry flag.
U32 classify(U8 sk, U8 asc, U8 ascq, U8* retry) {
  *retry = 0;
  switch (sk) {
    case 0:
    case 1:
      return 0;
    case 2:
      if ((asc == 0x04 && (ascq <= 0x02 || ascq == 0x11)) || (asc == 0x29 && ascq <= 0x04))
        return ZL8_SCSI_FAILED_CHECK_POWER_STATE;
      return ZL8_SCSI_FAILED_RETRY;
    case 3:
      return ZL8_SCSI_FAILED_NON_RECOVERABLE;
    case 4:
      if (asc != 0x32) *retry = 1;
      return ZL8_SCSI_FAILED_NON_RECOVERABLE;
    case 5:
      return ZL8_SCSI_FAILED_NON_RECOVERABLE;
    case 6:
    case 8:
    case 0x0A:
    case 0x0F:
      *retry = 1;
      return ZL8_SCSI_FAILED_RETRY;
    case 7:
      return asc == 0x20 ? ZL8_SCSI_FAILED_RETRY : ZL8_SCSI_FAILED_NON_RECOVERABLE;
    case 0x0B:
      *retry = 1;
      if (asc == 0x47) return ZL8_SCSI_FAILED_RETRY_LATER;
      if (asc == 0x10 && ascq >= 1 && ascq <= 3) return ZL8_SCSI_FAILED_NON_RECOVERABLE;
      return ZL8_SCSI_FAILED_RETRY;
    default:
      return ZL8_SCSI_FAILED_RETRY;
  }
}

// One internal SCSI probe: record + data buffer, read direction.
U32 sendProbe(U32 ctrlId, U16 pid, U64 lun, const U8* cdb, U8 cdbLength, void* buffer, U32 length, U64 oem,
              ZL8_RSP_STATUS_T* rsp) {
  ZL8_SCSI_PASSTHRU_T* rec = static_cast<ZL8_SCSI_PASSTHRU_T*>(calloc(1, sizeof(ZL8_SCSI_PASSTHRU_T)));
  MPI_REQUEST_PARAM* param = allocMpiRequestParam(2);
  if (rec == nullptr || param == nullptr) {
    free(rec);
    free(param);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  rec->header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
  rec->header.availableSizeInBytes = sizeof *rec;
  rec->lun = lun;
  rec->timeout = 10;
  rec->persistentId = pid;
  rec->dir = ZL8_DIR_READ;
  rec->cdbLength = cdbLength;
  memcpy(rec->cdb, cdb, cdbLength > 32 ? 32 : cdbLength);
  param->ctrlId = ctrlId;
  param->numDataBufElements = 2;
  param->timeout = 0;
  param->oemBufferAddress = oem;
  param->pRspStatus = rsp;
  param->databuf[0].address = (U64)(uintptr_t)rec;
  param->databuf[0].length = sizeof *rec;
  param->databuf[0].flags = ZL8_DIR_READ;
  param->databuf[1].address = (U64)(uintptr_t)buffer;
  param->databuf[1].length = length;
  param->databuf[1].flags = ZL8_DIR_READ;
  U8 retry = 0;
  U32 r = issueSCSIPassthruCmd(param, &retry, 1, 0);
  free(param);
  free(rec);
  return r;
}

}  // namespace

ZL_WEAK U32 issueSCSIPassthruCmd(MPI_REQUEST_PARAM* param, U8* retry, U8 internal, U8 trace) {
  (void)trace;
  ZL8_RSP_STATUS_T* rsp = param->pRspStatus;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(param->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const ZL8_SCSI_PASSTHRU_T* rec = reinterpret_cast<const ZL8_SCSI_PASSTHRU_T*>((uintptr_t)param->databuf[0].address);
  ZL8_DEVICE_HANDLE_RECORD dev{0xFFFF, rec->persistentId};
  U32 com = 0;
  U32 r = callDriverforTargetDeviceInfo(param->ctrlId, &dev, nullptr, &com);
  if (r != 0) {
    rsp->ZLStatus = r;
    rsp->comStatus = com;
    return r;
  }
  if (dev.devHandle == 0 || dev.devHandle == 0xFFFF) {
    rsp->ZLStatus = ZL8_STATUS_DEVICE_NOT_FOUND;
    return ZL8_STATUS_DEVICE_NOT_FOUND;
  }
  MPI3_SCSI_IO_REQUEST* req = static_cast<MPI3_SCSI_IO_REQUEST*>(calloc(1, sizeof(MPI3_SCSI_IO_REQUEST)));
  U8* reply = static_cast<U8*>(calloc(1, kReplyBytes));
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(3)));
  if (!req || !reply || !list) {
    free(req);
    free(reply);
    free(list);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  const U8 dir = rec->dir;
  const bool data = (dir == 1 || dir == 2) && param->numDataBufElements >= 2;
  reinterpret_cast<U8*>(req)[3] = 0x20;
  req->ChangeCount = rec->changeCount;
  req->DevHandle = dev.devHandle;
  req->Flags = 0;
  if (dir == 2) req->Flags = MPI3_SCSIIO_FLAGS_DATADIRECTION_READ;
  if (dir == 1) req->Flags = MPI3_SCSIIO_FLAGS_DATADIRECTION_WRITE;
  req->DataLength = data ? param->databuf[1].length : 0;
  memcpy(req->LUN, &rec->lun, 8);
  memcpy(req->CDB, rec->cdb, rec->cdbLength > 32 ? 32 : rec->cdbLength);
  U8* sense = rsp->status.fwStatus.extStatus.scsiStat.senseData;
  list->numOfEntries = data ? 3 : 2;
  list->bufEntry[0] = {5, {0, 0, 0}, kReplyBytes, (U64)(uintptr_t)reply};
  ZL8_BUF_ENTRY* e = list->bufEntry;
  e[1] = {6, {0, 0, 0}, kSenseBytes, (U64)(uintptr_t)sense};
  if (data) e[2] = {(U8)(dir == 1 ? 4 : 3), {0, 0, 0}, param->databuf[1].length, param->databuf[1].address};
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = param->ctrlId;
  cmd.mpiMsgLength = 16;
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(list->numOfEntries);
  cmd.timeout = param->timeout ? param->timeout : pCtrl->cmdTimeout.mpi3SCSIIOTimeout;
  cmd.oemBufferAddress = param->oemBufferAddress;
  cmd.bufEntryList = list;
  cmd.mpiMsg = req;
  for (int attempt = 0; attempt < 3; ++attempt) {
    memset(sense, 0, kSenseBytes);
    memset(reply, 0, kReplyBytes);
    r = issueMpiCallToDriver(&cmd);
    if (r != 0) {
      rsp->ZLStatus = r;
      break;
    }
    *retry = 0;
    if (reply[0] == 1) {
      r = 0;
    } else if (reply[0] == 2) {
      MPI3_SCSI_IO_REPLY f;
      memcpy(&f, reply + 4, sizeof f);
      r = 0;
      if (f.SCSIStatus == 2 && (f.SCSIState & 0x03) == 0) {
        bool valid = false;
        U8 sk = 0, asc = 0, ascq = 0;
        decodeSense(sense, internal, &valid, &sk, &asc, &ascq);
        if (valid && internal) r = classify(sk, asc, ascq, retry);
      }
      U16 ioc = f.Header.IOCStatus & 0x7FFF;
      bool skipReport = false;
      if (ioc != 0) {
        if (ioc == 0x43) *retry = 0;
        if (f.TransferCount != 0 && ioc == 0x45) {
          skipReport = true;
        } else if (r == 0) {
          // An IOC failure is a failure in both modes; it never reads as a
          // completed command.
          r = ZL8_STATUS_IOC_SCSI_FAILED;
        }
      }
      if (!skipReport) {
        if (ioc == 0 || ioc == 0x45)
          rsp->ZLExtStat = f.SCSIStatus != 0 ? (U32)ZL8_STAT_EXT_SCSI : 0u;
        else
          rsp->ZLExtStat = ((f.SCSIState & 0xF0) || f.SCSIStatus) ? ZL8_STAT_EXT_SCSI : ZL8_STAT_EXT_NO_TASK_STATUS;
        ZL8_SCSI_STAT& ss = rsp->status.fwStatus.extStatus.scsiStat;
        if (rsp->ZLExtStat == ZL8_STAT_EXT_SCSI) memcpy(ss.cdb, rec->cdb, rec->cdbLength > 32 ? 32 : rec->cdbLength);
        ss.senseDataLength = f.SenseCount;
        ss.scsiStatus = f.SCSIStatus;
        ss.scsiState = f.SCSIState;
        rsp->status.fwStatus.IOCStatus = f.Header.IOCStatus;
        rsp->status.fwStatus.IOCLoginfo = f.Header.IOCLogInfo;
      }
    } else {
      r = ZL8_STATUS_UNKNOWN_REPLY_TYPE;
    }
    if (!(internal && *retry == 1)) break;
  }
  rsp->ZLStatus = r;
  free(req);
  free(reply);
  free(list);
  return r;
}

ZL_WEAK U32 fireSCSIInquiry(U32 ctrlId, U16 pid, U16 length, void* buffer, U8 pageCode, U64 lun, U64 oem,
                            ZL8_RSP_STATUS_T* rsp) {
  U8 cdb[6] = {0x12, (U8)(pageCode ? 1 : 0), pageCode, (U8)(length >> 8), (U8)length, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 6, buffer, length, oem, rsp);
}

ZL_WEAK U32 fireSCSIModeSense(U32 ctrlId, U16 pid, U8 pageCode, U8 pageControl, U8 subpage, void* buffer, U8 length,
                              U64 lun, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  U8 cdb[6] = {0x1A, 0x08, (U8)(pageCode | pageControl), subpage, length, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 6, buffer, length, oem, rsp);
}

ZL_WEAK U32 fireSCSILogSense(U32 ctrlId, U16 pid, ZL8_RSP_STATUS_T* rsp, void* buffer, U8 length, U64 lun,
                             U64 oem) {
  U8 cdb[10] = {0x4D, 0, 0x4D, 0, 0, 0, 0, 0, length, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 10, buffer, length, oem, rsp);
}

ZL_WEAK U32 fireSATAPassthru(U32 ctrlId, U16 pid, U16 length, void* buffer, U8 ataCommand, U64 lun, U64 oem,
                             ZL8_RSP_STATUS_T* rsp) {
  U8 cdb[16] = {0x85, 0x08, 0x0E, (U8)(length >> 8), (U8)length, 0, 0, 0, 0, 0, 0, 0, 0, 0, ataCommand, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 16, buffer, length, oem, rsp);
}

ZL_WEAK U32 fireNVMEIdentify(U32 ctrlId, U16 pid, U16 length, void* buffer, void* ignored, U64 oem,
                             ZL8_RSP_STATUS_T* rsp) {
  (void)ctrlId, (void)pid, (void)length, (void)buffer, (void)ignored, (void)oem, (void)rsp;
  // The NVMe encapsulation belongs to the NVMe pass-through; without it the
  // identify data cannot be read.
  return ZL8_STATUS_INVALID_COMMAND;
}

ZL_WEAK U32 isSedDrive(U32 ctrlId, U16 pid, void* buffer, U32 length, U64 oem, ZL8_RSP_STATUS_T* rsp, U8* notSed) {
  U8 cdb[16] = {0xA2, 0x01, 0x00, 0x01, 0x80, 0, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0};
  U32 r = sendProbe(ctrlId, pid, 0, cdb, 16, buffer, length, oem, rsp);
  ZL8_SCSI_STAT& ss = rsp->status.fwStatus.extStatus.scsiStat;
  if (ss.senseDataLength != 0) {
    bool valid = false;
    U8 sk = 0, asc = 0, ascq = 0;
    decodeSense(ss.senseData, 0, &valid, &sk, &asc, &ascq);
    if (!valid) return r;
    if (sk == 5 && (asc == 0x20 || asc == 0x24)) {
      rsp->ZLStatus = 0;
      rsp->ZLExtStat = 0;
      memset(&rsp->status, 0, sizeof rsp->status);
      *notSed = 1;
    }
  }
  return r;
}

ZL_WEAK U32 fireReadCapacity(U32 ctrlId, U16 pid, U64* blocks, U32* blockSize, U32* lbPerPbExponent, U8* protType,
                             U8* protEnabled, U64 lun, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  *blocks = 0;
  *blockSize = 0;
  *lbPerPbExponent = 0;
  *protType = 0;
  *protEnabled = 0;
  U8 buf[32] = {0};
  U8 cdb[16] = {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0};
  U32 r = sendProbe(ctrlId, pid, lun, cdb, 16, buf, 32, oem, rsp);
  if (r == 0) {
    *protType = (buf[12] >> 1) & 7;
    *protEnabled = buf[12] & 1;
    U64 last = 0;
    for (int i = 0; i < 8; ++i) last = (last << 8) | buf[i];
    *blocks = last ? last + 1 : 0;
    U32 bs = ((U32)buf[10] << 8) | buf[11];
    *blockSize = (bs >= 513 && bs <= 1023) ? 512 : bs;
    *lbPerPbExponent = buf[13] & 0x0F;
    return 0;
  }
  ZL8_SCSI_STAT& ss = rsp->status.fwStatus.extStatus.scsiStat;
  if (ss.senseDataLength != 0) {
    bool valid = false;
    U8 sk = 0, asc = 0, ascq = 0;
    decodeSense(ss.senseData, 0, &valid, &sk, &asc, &ascq);
    if (valid && (sk != 5 || (asc != 0x20 && asc != 0x24))) return r;
  }
  memset(rsp, 0, sizeof *rsp);
  U8 b10[8] = {0};
  U8 c10[10] = {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  r = sendProbe(ctrlId, pid, 0, c10, 10, b10, 8, 0, rsp);
  if (r == 0) {
    U32 last = ((U32)b10[0] << 24) | ((U32)b10[1] << 16) | ((U32)b10[2] << 8) | b10[3];
    if (last != 0xFFFFFFFFu) {
      *blocks = last ? (U64)last + 1 : 0;
      U32 bs = ((U32)b10[6] << 8) | b10[7];
      *blockSize = (bs >= 513 && bs <= 1023) ? 512 : bs;
    }
  }
  return r;
}
