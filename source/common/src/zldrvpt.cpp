// The drive probes: library-issued SCSI, ATA and NVMe commands to one drive,
// the SCSI and ATA ones sent through the SCSI pass-through, the NVMe identify
// through the NVMe encapsulation.
#include <stdlib.h>
#include <string.h>

#include "wire/Mpi3.h"
#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlmemory.h"
#include "source/common/inc/zlpassthru.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/AtaOps.h"
#include "wire/NvmeOps.h"
#include "wire/ScsiOps.h"

namespace {

// Extracts key and codes from either sense layout: 0x70 and 0x71 are the fixed format, 0x72 and
// 0x73 the descriptor format, with the fields at other offsets. For an unknown layout, internal
// selects between a made-up "invalid command" answer and valid set to false, where the other
// outputs stay as the caller set them.
void decodeSense(const U8* s, U8 internal, bool* valid, U8* sk, U8* asc, U8* ascq) {
  // The top bit is a separate flag and not part of the response code, so 0xF0 is read as 0x70.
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

// Probes whose successful answer serves the same question again for the
// run: REPORT LUNS (a drive's LUN list), MODE SENSE (6) (its mode pages) and
// SERVICE ACTION IN (16) (READ CAPACITY (16), a unit's capacity).
const U8 kKeptCdbs[] = {scsi::OP_REPORT_LUNS, scsi::OP_MODE_SENSE_6, scsi::OP_SERVICE_ACTION_IN_16};

// Looks at the operation code alone. Different pages or units under one code are told apart by the
// question that sendProbe builds.
bool keptProbe(const U8* cdb, U8 cdbLength) {
  if (cdbLength == 0) return false;
  for (U8 op : kKeptCdbs)
    if (cdb[0] == op) return true;
  return false;
}

// A probe's two buffers: its record and the caller's data buffer, both read
// from the drive; the time-out stays 0, so the controller's own applies.
void fillProbeParam(MPI_REQUEST_PARAM* param, U32 ctrlId, U64 oem, ZL8_RSP_STATUS_T* rsp, const void* record,
                    U32 recordLength, void* buffer, U32 length) {
  // Fills everything but toVolume, which sendProbe sets itself. Buffer 0 must be the command
  // record and buffer 1 the data, and both must outlive the issued command.
  param->ctrlId = ctrlId;
  param->numDataBufElements = 2;
  param->timeout = 0;
  param->oemBufferAddress = oem;
  param->pRspStatus = rsp;
  param->databuf[0].address = (U64)(uintptr_t)record;
  param->databuf[0].length = recordLength;
  param->databuf[0].flags = ZL8_DIR_READ;
  param->databuf[1].address = (U64)(uintptr_t)buffer;
  param->databuf[1].length = length;
  param->databuf[1].flags = ZL8_DIR_READ;
}

}  // namespace

// Sends one read command to a drive and waits for its result; the SCSI and ATA probes below all
// pass through here. Repeatable questions are first looked up among the kept answers, and a hit
// returns 0 without building a request.
U32 sendProbe(U32 ctrlId, U16 pid, U64 lun, const U8* cdb, U8 cdbLength, void* buffer, U32 length, U64 oem,
              ZL8_RSP_STATUS_T* rsp, bool toVolume) {
  const U8 sent = cdbLength > 32 ? 32 : cdbLength;  // CDB bytes the record holds
  // The question of a kept answer: the unit and the command.
  U8 question[sizeof lun + 32];
  // Eight bytes of unit number plus the command: 14 for a six-byte CDB, 24 for a sixteen-byte one.
  const U32 questionLength = sizeof lun + sent;
  // The unit is not part of the CDB, so without it two units of one drive would share an answer.
  // The drive id is handed over separately.
  memcpy(question, &lun, sizeof lun);
  memcpy(question + sizeof lun, cdb, sent);
  // Commands sent to a volume are never kept or answered from the kept ones.
  const bool kept = !toVolume && keptProbe(cdb, cdbLength);
  if (kept && zlKeptAnswer(ctrlId, ZL_KEPT_PROBE, pid, question, questionLength, buffer, length, rsp)) return 0;
  ZlHeld<ZL8_SCSI_PASSTHRU_T> record = zlAllocZeroed<ZL8_SCSI_PASSTHRU_T>(sizeof(ZL8_SCSI_PASSTHRU_T));
  ZlHeld<MPI_REQUEST_PARAM> held(allocMpiRequestParam(2));
  ZL8_SCSI_PASSTHRU_T* rec = record.get();
  MPI_REQUEST_PARAM* param = held.get();
  if (rec == nullptr || param == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  rec->header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
  rec->header.availableSizeInBytes = sizeof *rec;
  rec->lun = lun;
  rec->timeout = 10;
  rec->persistentId = pid;
  rec->dir = ZL8_DIR_READ;
  rec->cdbLength = cdbLength;
  memcpy(rec->cdb, cdb, sent);
  fillProbeParam(param, ctrlId, oem, rsp, rec, sizeof *rec, buffer, length);
  param->toVolume = toVolume ? 1 : 0;
  U8 retry = 0;
  U32 r = issueSCSIPassthruCmd(param, &retry, 1, 0);
  // Only successes are kept, so a drive that failed once is asked again.
  if (kept && r == 0) zlKeepAnswer(ctrlId, ZL_KEPT_PROBE, pid, question, questionLength, buffer, length, rsp);
  return r;
}

U32 fireSCSIInquiry(U32 ctrlId, U16 pid, U16 length, void* buffer, U8 pageCode, U64 lun, U64 oem,
                            ZL8_RSP_STATUS_T* rsp) {
  // A page code of 0 means the standard inquiry data, since the EVPD bit is set only for a
  // non-zero page. The length is big-endian: 64 becomes 00 40.
  U8 cdb[6] = {scsi::OP_INQUIRY, (U8)(pageCode ? scsi::INQUIRY_EVPD : 0), pageCode, (U8)(length >> 8), (U8)length, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 6, buffer, length, oem, rsp);
}

U32 fireSCSIModeSense(U32 ctrlId, U16 pid, U8 pageCode, U8 pageControl, U8 subpage, void* buffer, U8 length,
                              U64 lun, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  // DBD asks the drive to leave out block descriptors. The page control value must already sit in
  // the top bits, because it is merged with the page code unshifted.
  U8 cdb[6] = {scsi::OP_MODE_SENSE_6, scsi::MODE_SENSE_DBD, (U8)(pageCode | pageControl), subpage, length, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 6, buffer, length, oem, rsp);
}

U32 fireSCSILogSense(U32 ctrlId, U16 pid, ZL8_RSP_STATUS_T* rsp, void* buffer, U8 length, U64 lun,
                             U64 oem) {
  // The length takes only the low byte of its two-byte field, which limits an answer to 255 bytes.
  U8 cdb[10] = {scsi::OP_LOG_SENSE, 0, scsi::LOG_PC_CUMULATIVE | scsi::LOG_TEMPERATURE, 0, 0, 0, 0, 0, length, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 10, buffer, length, oem, rsp);
}

U32 fireSATAPassthru(U32 ctrlId, U16 pid, U16 length, void* buffer, U8 ataCommand, U64 lun, U64 oem,
                             ZL8_RSP_STATUS_T* rsp) {
  // Wraps the ATA command, placed at byte 14, in a SCSI CDB, so a SATA drive is reached on the
  // same path as a SAS one. This operation code is not among the kept ones, so each call goes to
  // the drive.
  U8 cdb[16] = {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_PIO_DATA_IN, ata::FLAGS_IN_SECTORS, (U8)(length >> 8), (U8)length,
                0, 0, 0, 0, 0, 0, 0, 0, 0, ataCommand, 0};
  return sendProbe(ctrlId, pid, lun, cdb, 16, buffer, length, oem, rsp);
}

// Builds its own request instead of using sendProbe, so its answer is not kept and every call
// reaches the drive.
U32 fireNVMEIdentify(U32 ctrlId, U16 pid, U16 length, void* buffer, void* ignored, U64 oem,
                             ZL8_RSP_STATUS_T* rsp) {
  (void)ignored;
  ZlHeld<ZL8_NVME_ENCAPSULATION_T> record = zlAllocZeroed<ZL8_NVME_ENCAPSULATION_T>(sizeof(ZL8_NVME_ENCAPSULATION_T));
  ZlHeld<MPI_REQUEST_PARAM> held(allocMpiRequestParam(2));
  ZL8_NVME_ENCAPSULATION_T* rec = record.get();
  MPI_REQUEST_PARAM* param = held.get();
  if (rec == nullptr || param == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  rec->header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
  rec->header.info.setStatus(ZL8_API_BUFFER_STATUS_SUCCESS);
  rec->header.availableSizeInBytes = MPI3_NVME_DEFAULT_DATA_LENGTH;
  rec->persistentId = pid;
  rec->dir = ZL8_DIR_READ;
  rec->timeout = 10;  // not used: internal mode takes the controller's NVMe time-out
  rec->encapsulatedNVMeFlags = 1;
  rec->errorResponseAllocationLength = 16;
  rec->encapsulatedCmdLength = 64;
  // NVMe Identify (opcode 0x06), CDW10 CNS 1: the controller data structure
  // (NVM Express base standard, Identify command); namespace 0.
  rec->encapsulatedNVMeCmd[0] = nvme::ADMIN_IDENTIFY;
  // Command dword 10 starts at byte 40, ten times four, and its low byte comes first.
  rec->encapsulatedNVMeCmd[40] = nvme::CNS_CONTROLLER;  // CDW10
  rec->dataLength = 0;  // the request's default data length, 4,096 bytes
  fillProbeParam(param, ctrlId, oem, rsp, rec, sizeof *rec, buffer, length);
  return issueNVMEEncapPassthru(param, 1);
}

// Reads the security discovery data and reports through notSed when the drive does not know the
// command. notSed is written only in that case, so the caller must preset it to 0, and the return
// value still carries the command's own status.
U32 isSedDrive(U32 ctrlId, U16 pid, void* buffer, U32 length, U64 oem, ZL8_RSP_STATUS_T* rsp, U8* notSed) {
  // With the 512-byte increment bit set, the transfer length in bytes 6 to 9 counts blocks: 1 asks
  // for 512 bytes, so the caller's buffer should hold that many.
  U8 cdb[16] = {scsi::OP_SECURITY_PROTOCOL_IN, scsi::SECURITY_PROTOCOL_TCG, 0x00, scsi::SECURITY_TCG_LEVEL0_DISCOVERY,
                scsi::SECURITY_INC_512, 0, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0};
  U32 r = sendProbe(ctrlId, pid, 0, cdb, 16, buffer, length, oem, rsp);
  ZL8_SCSI_STAT& ss = rsp->status.fwStatus.extStatus.scsiStat;
  if (ss.senseDataLength != 0) {
    bool valid = false;
    U8 sk = 0, asc = 0, ascq = 0;
    decodeSense(ss.senseData, 0, &valid, &sk, &asc, &ascq);
    if (!valid) return r;
    // Only an illegal request for the operation code or a CDB field proves the feature absent. Any
    // other sense, such as a drive not ready, stays an error.
    if (sk == scsi::KEY_ILLEGAL_REQUEST &&
        (asc == scsi::ASC_INVALID_COMMAND_OPERATION_CODE || asc == scsi::ASC_INVALID_FIELD_IN_CDB)) {
      // The response is wiped so that a drive merely lacking the feature does not look like a
      // failed command.
      rsp->ZLStatus = 0;
      rsp->ZLExtStat = 0;
      memset(&rsp->status, 0, sizeof rsp->status);
      *notSed = 1;
    }
  }
  return r;
}

// Tries READ CAPACITY (16) first and falls back to the 10-byte form. All outputs are zeroed at the
// start, so a failure leaves zeros, and the fallback leaves protection and exponent at 0 because
// its answer has no such fields.
U32 fireReadCapacity(U32 ctrlId, U16 pid, U64* blocks, U32* blockSize, U32* lbPerPbExponent, U8* protType,
                             U8* protEnabled, U64 lun, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  *blocks = 0;
  *blockSize = 0;
  *lbPerPbExponent = 0;
  *protType = 0;
  *protEnabled = 0;
  U8 buf[32] = {0};
  U8 cdb[16] = {scsi::OP_SERVICE_ACTION_IN_16, scsi::SA_READ_CAPACITY_16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0};
  U32 r = sendProbe(ctrlId, pid, lun, cdb, 16, buf, 32, oem, rsp);
  if (r == 0) {
    *protType = (buf[12] >> 1) & 7;
    *protEnabled = buf[12] & 1;
    U64 last = 0;
    // The drive returns its last block address, high byte first, so the count is one more: a last
    // address of 999 gives 1000 blocks. An address of 0 is reported as no capacity.
    for (int i = 0; i < 8; ++i) last = (last << 8) | buf[i];
    *blocks = last ? last + 1 : 0;
    // Sizes from 513 to 1023 are reported as 512, so a 520-byte or 528-byte format shows its user
    // data size, while 512 and 4096 pass unchanged.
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
    // Readable sense with any other cause ends the call here. The fallback is for drives that
    // reject the 16-byte command, and also for failures with no sense or with sense that cannot be
    // decoded.
    if (valid && (sk != scsi::KEY_ILLEGAL_REQUEST ||
                  (asc != scsi::ASC_INVALID_COMMAND_OPERATION_CODE && asc != scsi::ASC_INVALID_FIELD_IN_CDB)))
      return r;
  }
  // Drops the first command's status and sense, so the response describes the fallback alone.
  memset(rsp, 0, sizeof *rsp);
  U8 b10[8] = {0};
  U8 c10[10] = {scsi::OP_READ_CAPACITY_10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  r = sendProbe(ctrlId, pid, 0, c10, 10, b10, 8, 0, rsp);
  if (r == 0) {
    U32 last = ((U32)b10[0] << 24) | ((U32)b10[1] << 16) | ((U32)b10[2] << 8) | b10[3];
    // All ones means the capacity does not fit in 32 bits. The counts then stay 0 although the
    // command succeeded.
    if (last != 0xFFFFFFFFu) {
      *blocks = last ? (U64)last + 1 : 0;
      U32 bs = ((U32)b10[6] << 8) | b10[7];
      *blockSize = (bs >= 513 && bs <= 1023) ? 512 : bs;
    }
  }
  return r;
}
