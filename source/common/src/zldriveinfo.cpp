// Drive information records composed by the library: the firmware's static
// and dynamic records, their populated twins and the contract of the drive's
// reduced-information type, with the fields outside the contract probed from
// the drive itself. Also the record-header helpers of the drive answers.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlhandlers.h"
#include "wire/ScsiOps.h"

namespace {

constexpr U32 kStaticSize = sizeof(ZR8_PD_STATIC_INFO);
constexpr U32 kDynamicSize = sizeof(ZR8_PD_DYNAMIC_INFO);

// The kept contract of a controller (ZL8_CTRL::pdContract): the legacy
// records, then the contract records of the reduced-information type.
struct PdContract {
  // getPDInfo reads and writes these four through offsetof on the controller's raw pdContract
  // bytes, so their order and sizes are the layout of that array. A static_assert in
  // zlPdContractKeep ties the two sizes together.
  ZR8_PD_STATIC_INFO legacyStatic;
  ZR8_PD_DYNAMIC_INFO legacyDynamic;
  ZR8_PD_STATIC_INFO contractStatic;
  ZR8_PD_DYNAMIC_INFO contractDynamic;
};
// Buffers of the caller that go to the firmware unchanged.
const U32 kPassOn[4] = {3, 5, 6, 9};

U8* bufPtr(ZL8_DATA_BUF_T* b) { return reinterpret_cast<U8*>((uintptr_t)b->address); }

// A buffer counts as requested only with an index inside the packet and both an address and a
// length. The index test comes first, so no descriptor beyond the packet's count is read.
bool asked(ZL8_LIB_CMD_PARAM_T* p, U32 i) {
  if (i >= p->numDataBufElements) return false;
  ZL8_DATA_BUF_T* b = zlPacketDataBuf(p, i);
  return b->address != 0 && b->length != 0;
}

// Cuts the record to the caller's length and reports the bytes really copied: a 100-byte buffer
// offered for a 512-byte record gets its first 100 bytes and a status length of 100. For a buffer
// not requested it returns 0 and leaves the status entry as it was.
U32 copyOut(ZL8_LIB_CMD_PARAM_T* p, U32 i, const void* rec, U32 size) {
  if (!asked(p, i)) return 0;
  ZL8_DATA_BUF_T* b = zlPacketDataBuf(p, i);
  U32 len = b->length < size ? b->length : size;
  memcpy(bufPtr(b), rec, len);
  setBufStatus(p, i, len, ZL8_API_BUFFER_STATUS_SUCCESS);
  return len;
}

// Follows buffer 0 without testing it, so the caller must first have checked that buffer 0 exists
// and has an address.
ZL8_DCMD_PASSTHRU_T* dcmdOf(ZL8_LIB_CMD_PARAM_T* p) {
  return reinterpret_cast<ZL8_DCMD_PASSTHRU_T*>((uintptr_t)zlPacketDataBuf(p, 0)->address);
}

bool skipped(const void* rec) { return zlHdrStatus(rec) == ZL8_API_BUFFER_STATUS_SKIPPED; }

}  // namespace

void setAPIHeader(void* record, U8 status, U32 availableSizeInBytes) {
  ZL8_API_HEADER* h = static_cast<ZL8_API_HEADER*>(record);
  zlSetHdr(h, ZL8_API_HEADER_TYPE_REGULAR, status);
  h->availableSizeInBytes = availableSizeInBytes;
}

void setArrayHeader(void* record, U8 status, U16 available, U16 count, U16 elementSize) {
  ZL8_ARRAY_HEADER_T* h = static_cast<ZL8_ARRAY_HEADER_T*>(record);
  zlSetHdr(h, ZL8_API_HEADER_TYPE_ARRAY, status);
  h->availableNumberOfElements = available;
  h->numberOfArrayElements = count;
  h->sizeOfEachElementInBytes = elementSize;
}

void setBufferStatus(ZL8_DATA_BUFFER_STATUS* entry, U8 status, U32 length) {
  entry->bufferLength = length;
  // Only the low three bits of the status are stored, so values run from 0 to 7.
  entry->info.setStatus(status & 0x7u);
}

U8 convertReasonCode(U32 probeStatus) {
  switch (probeStatus) {
    case ZL8_SCSI_FAILED_RETRY:
      return 8;
    case ZL8_SCSI_FAILED_RETRY_LATER:
      return 9;
    case ZL8_SCSI_FAILED_CHECK_POWER_STATE:
      return 10;
    case ZL8_SCSI_FAILED_NON_RECOVERABLE:
      return 11;
    default:
      return 0;
  }
}

// Records a probe's failure for the final response. A success or a failure outside the SCSI class
// leaves the record alone, so an earlier failure survives later good probes, while a later SCSI
// failure overwrites it.
void setSCSICmdStat(U32 probeStatus, ZL8_PROBE_FAILURE* rec) {
  if (!zlIsScsiFailureClass(probeStatus)) return;
  rec->status = probeStatus;
  // A non-zero value here also marks the record as filled; applyProbeFailure and getPDInfo both
  // test it.
  rec->fwStatus = 1;
  rec->extStatus = 53;
  rec->reasonCode = convertReasonCode(probeStatus);
  memset(rec->reserved, 0, sizeof rec->reserved);
}

// Does nothing for a record that was never filled, which relies on the caller having zeroed it
// before the first probe.
void applyProbeFailure(const ZL8_PROBE_FAILURE* rec, ZL8_RSP_STATUS_T* rsp) {
  if (rec->fwStatus == 0) return;
  rsp->ZLExtStat = ZL8_STAT_EXT_DCMD;
  rsp->status.fwStatus.extStatus.dcmdStat.fwStatus = 1;
  // The recorded extended status (16 bits) and reason code (8 bits) with
  // their reserved bytes fill the two extended words as they lie.
  memcpy(&rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[0], &rec->extStatus, 4);
  // Both copies depend on the member order of ZL8_PROBE_FAILURE: the first takes four bytes from
  // extStatus onwards, the second starts at reserved[1]. Moving a member changes what the caller
  // sees.
  memcpy(&rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[1], rec->reserved + 1, 4);
}

// ---- probes of the static record ----------------------------------------

U32 fillSed(U32 ctrlId, ZR8_PD_STATIC_INFO* v, ZR8_PD_STATIC_INFO* pop, ZL8_PROBE_FAILURE* pf, U64 oem) {
  ZlScratch<U8, 512> heldBuf(512);
  U8* buf = heldBuf.get();
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U8 notSed = 0;
  U32 r = isSedDrive(ctrlId, v->ref.zrDevRef.persistentId, buf, 512, oem, &rsp, &notSed);
  // The drive refused the command as unsupported, which is a definite answer: the value is "no",
  // and the populated record marks both fields as known.
  if (notSed) {
    v->capabilities.setSed(0);
    v->sedType = ZR8_PD_SED_TYPE_NONE;
    pop->capabilities.setSed(1);
    pop->sedType = 0xFF;
  } else if (r == 0 && (buf[68] & 0x01)) {
    // Byte 68 lies in the second descriptor when the first carries 12 data bytes: 48 + 4 + 12 = 64
    // is where the second starts, and its data begins four bytes later.
    v->capabilities.setSed(1);
    pop->capabilities.setSed(1);
    // The big-endian length does not count its own four bytes, hence the addition: a field of 156
    // gives a total of 160. The cap keeps the walk inside the 512-byte buffer whatever the drive
    // reports.
    U32 total = ((U32)buf[0] << 24 | (U32)buf[1] << 16 | (U32)buf[2] << 8 | buf[3]) + 4u;
    if (total > 512) total = 512;
    // The walk starts at the second descriptor (the first is the TPer's).
    U32 at = 48;
    // Byte 3 of a descriptor is the length of the data after its four-byte head, so a first
    // descriptor with 12 there moves the walk from 48 to 64.
    if (at + 4 <= total) at += 4u + buf[at + 3];
    // Runs only while a whole descriptor head fits. Each turn advances by at least four bytes, so
    // a zero length cannot hold the loop in place.
    while (at + 4 <= total) {
      U16 code = (U16)(buf[at] << 8 | buf[at + 1]);
      if (code == 0) break;
      if (code == 0x0304) {
        v->sedType = ZR8_PD_SED_TYPE_RUBY;
        pop->sedType = 0xFF;
      } else if (code == 0x0203) {
        // The type is ranked Ruby, then Opal, then Enterprise, whatever the order of the
        // descriptors: 0x0203 before or after 0x0304 still ends as Ruby.
        if (v->sedType != ZR8_PD_SED_TYPE_RUBY) v->sedType = ZR8_PD_SED_TYPE_OPAL;
        pop->sedType = 0xFF;
      } else if (code == 0x0100) {
        if (v->sedType != ZR8_PD_SED_TYPE_OPAL && v->sedType != ZR8_PD_SED_TYPE_RUBY)
          v->sedType = ZR8_PD_SED_TYPE_ENTERPRISE;
        pop->sedType = 0xFF;
      }
      at += 4u + buf[at + 3];
    }
  }
  // A refusal that means "not a SED" is an answer, not a failure, so it is neither recorded nor
  // returned as an error.
  if (!notSed) setSCSICmdStat(r, pf);
  return notSed ? 0 : r;
}

// Derives the T10 power flag from the power condition mode page. It asks for the changeable mask,
// not the current values, so a set bit says the drive lets that setting be altered, even if it is
// switched off now.
U32 fillT10PowerMode(U32 ctrlId, ZR8_PD_STATIC_INFO* v, ZR8_PD_STATIC_INFO* pop, ZL8_PROBE_FAILURE* pf, U64 oem) {
  ZlScratch<U8, 255> heldBuf(255);
  U8* buf = heldBuf.get();
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U32 r = fireSCSIModeSense(ctrlId, v->ref.zrDevRef.persistentId, scsi::MODE_POWER_CONDITION, scsi::MODE_PC_CHANGEABLE, 0,
                             buf, 255, 0, oem, &rsp);
  if (r == 0) {
    // The page follows the four-byte mode header and the block descriptors, whose length is in
    // byte 3. With no descriptors the page starts at 4 and byte 7 is tested; with an eight-byte
    // descriptor it starts at 12 and byte 15 is tested.
    U32 page = 4u + buf[3];
    // A descriptor length of 248 puts the wanted byte at 255, just past the buffer; it then counts
    // as 0 and the flag becomes 0.
    U8 b3 = page + 3 < 255 ? buf[page + 3] : 0;
    v->capabilities.setT10PowerMode((b3 & 0x0E) ? 1 : 0);
    pop->capabilities.setT10PowerMode(1);
  }
  setSCSICmdStat(r, pf);
  return r;
}

U32 fillScsiDevType(U32 ctrlId, ZR8_PD_STATIC_INFO* v, ZR8_PD_STATIC_INFO* pop, ZL8_PROBE_FAILURE* pf, U64 oem) {
  ZlScratch<U8, 64> heldBuf(64);
  U8* buf = heldBuf.get();
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U32 r = fireSCSIInquiry(ctrlId, v->ref.zrDevRef.persistentId, 64, buf, 0, 0, oem, &rsp);
  if (r == 0) {
    // The low five bits are the device type; the upper three hold the peripheral qualifier and are
    // dropped.
    v->scsiDevType = buf[0] & 0x1F;
    pop->scsiDevType = 0xFF;
  } else if (zlIsScsiFailureClass(r)) {
    // After a SCSI failure the type is reported as 0x1F, the SCSI code for an unknown type, and
    // marked populated. Other errors store 0 and leave the populated record alone, so the field
    // does not pass for an answer.
    v->scsiDevType = 0x1F;
    pop->scsiDevType = 0xFF;
  } else {
    v->scsiDevType = 0;
  }
  setSCSICmdStat(r, pf);
  return r;
}

U32 fillMediaType(U32 ctrlId, ZR8_PD_STATIC_INFO* v, ZR8_PD_STATIC_INFO* pop, ZL8_PROBE_FAILURE* pf, U64 oem) {
  ZlScratch<U8, 64> heldBuf(64);
  U8* buf = heldBuf.get();
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U32 r = fireSCSIInquiry(ctrlId, v->ref.zrDevRef.persistentId, 64, buf, scsi::VPD_BLOCK_DEVICE_CHARACTERISTICS, 0, oem,
                           &rsp);
  if (r == 0) {
    // Only a rate of exactly 1 means a non-rotating medium. Bytes 1C 20 give 7200 and so
    // rotational, as does every other value.
    U16 rate = (U16)(buf[4] << 8 | buf[5]);
    v->mediaType = rate == 0x0001 ? ZR8_PD_MEDIA_TYPE_FLASH : ZR8_PD_MEDIA_TYPE_ROTATIONAL;
    pop->mediaType = 0xFF;
  } else if (zlIsScsiFailureClass(r)) {
    v->mediaType = ZR8_PD_MEDIA_TYPE_UNKNOWN;
    pop->mediaType = 0xFF;
  }
  setSCSICmdStat(r, pf);
  return r;
}

// Probes just those static fields that the contract shows the firmware does not supply. Each probe
// runs even if the one before failed, and the return value is that of the last one run; failures
// reach the caller through pf.
U32 fillPDStaticInfoBufferValues(U32 ctrlId, ZR8_PD_STATIC_INFO* v, ZR8_PD_STATIC_INFO* pop,
                                 const ZR8_PD_STATIC_INFO* contract, ZL8_PROBE_FAILURE* pf, U64 oem, U16 pdState) {
  U32 r = 0;
  if (!(contract->capabilities.sed() && contract->sedType != 0)) {
    // A drive in a sanitize state is not sent the security command. It is reported as not a SED,
    // with both fields marked populated.
    if (pdState & ZR8_PD_STATE_SANITIZE_MASK) {
      v->capabilities.setSed(0);
      v->sedType = 0;
      pop->capabilities.setSed(1);
      pop->sedType = 0xFF;
    } else {
      r = fillSed(ctrlId, v, pop, pf, oem);
    }
  }
  if (!contract->capabilities.T10PowerMode()) r = fillT10PowerMode(ctrlId, v, pop, pf, oem);
  if (contract->scsiDevType == 0) r = fillScsiDevType(ctrlId, v, pop, pf, oem);
  if (contract->mediaType == 0) r = fillMediaType(ctrlId, v, pop, pf, oem);
  return r;
}

// ---- probes of the dynamic record ---------------------------------------

U32 fillAuCount(U32 ctrlId, U16 pid, ZR8_PD_DYNAMIC_INFO* v, ZR8_PD_DYNAMIC_INFO* pop, ZL8_PROBE_FAILURE* pf,
                U64 oem) {
  // Sixteen bytes hold the eight-byte REPORT LUNS header and one eight-byte entry. The number of
  // units comes back through count, not from this buffer.
  ZlScratch<U8, 16> heldBuf(16);
  U8* buf = heldBuf.get();
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U16 count = 0;
  U32 r = reportLunsScsiCmd(ctrlId, pid, 16, buf, &count, oem, &rsp);
  if (r == 0) {
    // The record's unit count is 8 bits wide.
    v->auCount = (U8)count;
    pop->auCount = 0xFF;
  }
  setSCSICmdStat(r, pf);
  return r;
}

U32 fillTemperature(U32 ctrlId, U16 pid, ZR8_PD_DYNAMIC_INFO* v, ZR8_PD_DYNAMIC_INFO* pop, ZL8_PROBE_FAILURE* pf,
                    U64 oem) {
  ZlScratch<U8, 12> heldBuf(12);
  U8* buf = heldBuf.get();
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U32 r = fireSCSILogSense(ctrlId, pid, &rsp, buf, 12, 0, oem);
  if (r == 0) {
    U16 t = (U16)v->temperature;
    // The reading is one byte: four bytes of page header and four of parameter header precede the
    // value, whose second byte is at offset 9. Only the low half of the field is replaced, so a
    // field of 0 and a byte of 0x23 give 35 degrees.
    t = (U16)((t & 0xFF00u) | buf[9]);
    v->temperature = (S16)t;
    pop->temperature = (S16)0xFFFF;
  }
  setSCSICmdStat(r, pf);
  return r;
}

// Unlike the static record, this one stops at a failed unit count, and the temperature is then not
// asked for.
U32 fillPDDynamicInfoBufferValues(U32 ctrlId, U16 pid, ZR8_PD_DYNAMIC_INFO* v, ZR8_PD_DYNAMIC_INFO* pop,
                                  const ZR8_PD_DYNAMIC_INFO* contract, ZL8_PROBE_FAILURE* pf, U64 oem) {
  U32 r = 0;
  if (contract->auCount == 0) {
    r = fillAuCount(ctrlId, pid, v, pop, pf, oem);
    if (r != 0) return r;
  }
  if (contract->temperature == 0) r = fillTemperature(ctrlId, pid, v, pop, pf, oem);
  return r;
}

// Tells the caller which fields the library would add itself. The tests mirror those in
// fillPDStaticInfoBufferValues, so a change to which fields are probed must be made in both. Bits
// are only added, and the result is always 0.
U32 fillPDStaticInfoContractBitmap(ZR8_PD_STATIC_INFO* contract, const ZR8_PD_STATIC_INFO* legacy) {
  if (!legacy->capabilities.sed() || legacy->sedType == 0) {
    contract->capabilities.setSed(1);
    contract->sedType = 0xFF;
  }
  if (!legacy->capabilities.T10PowerMode()) contract->capabilities.setT10PowerMode(1);
  if (legacy->scsiDevType == 0) contract->scsiDevType = 0xFF;
  if (legacy->mediaType == 0) contract->mediaType = 0xFF;
  return 0;
}

// The dynamic counterpart, whose two tests must match those in fillPDDynamicInfoBufferValues.
U32 fillPDDynamicInfoContractBitmap(ZR8_PD_DYNAMIC_INFO* contract, const ZR8_PD_DYNAMIC_INFO* legacy) {
  if (legacy->auCount == 0) contract->auCount = 0xFF;
  if (legacy->temperature == 0) contract->temperature = (S16)0xFFFF;
  return 0;
}

// Answers from the controller's kept contract and spares a firmware command. On false the four
// output records are untouched, so the caller can have the firmware fill the same blocks.
bool zlPdContractCached(U32 ctrlId, U8 type, ZR8_PD_STATIC_INFO* legacyStatic, ZR8_PD_DYNAMIC_INFO* legacyDynamic,
                        ZR8_PD_STATIC_INFO* contractStatic, ZR8_PD_DYNAMIC_INFO* contractDynamic) {
  ZL8_CTRL* ctrl = nullptr;
  getSystemCtrl(ctrlId, &ctrl);
  if (!ctrl || !ctrl->pdContractValid || ctrl->pdContractType != type) return false;
  const U8* at = ctrl->pdContract;
  memcpy(legacyStatic, at + offsetof(PdContract, legacyStatic), kStaticSize);
  memcpy(legacyDynamic, at + offsetof(PdContract, legacyDynamic), kDynamicSize);
  memcpy(contractStatic, at + offsetof(PdContract, contractStatic), kStaticSize);
  memcpy(contractDynamic, at + offsetof(PdContract, contractDynamic), kDynamicSize);
  return true;
}

// A controller keeps one contract only, so a new type replaces the former one. Drives of types 1
// and 2 queried in turn would miss the kept copy each time.
void zlPdContractKeep(U32 ctrlId, U8 type, const ZR8_PD_STATIC_INFO* legacyStatic,
                      const ZR8_PD_DYNAMIC_INFO* legacyDynamic, const ZR8_PD_STATIC_INFO* contractStatic,
                      const ZR8_PD_DYNAMIC_INFO* contractDynamic) {
  ZL8_CTRL* ctrl = nullptr;
  getSystemCtrl(ctrlId, &ctrl);
  if (!ctrl) return;
  static_assert(sizeof ctrl->pdContract == sizeof(PdContract), "contract blocks");
  U8* at = ctrl->pdContract;
  memcpy(at + offsetof(PdContract, legacyStatic), legacyStatic, kStaticSize);
  memcpy(at + offsetof(PdContract, legacyDynamic), legacyDynamic, kDynamicSize);
  memcpy(at + offsetof(PdContract, contractStatic), contractStatic, kStaticSize);
  memcpy(at + offsetof(PdContract, contractDynamic), contractDynamic, kDynamicSize);
  ctrl->pdContractType = type;
  ctrl->pdContractValid = 1;
}

// Answers one drive information request in one of two modes. Mode 0 fetches the drive's records,
// then the contract of its type, probes the drive for fields outside the contract and returns
// values with populated twins. Any other mode takes the firmware's answer as the contract itself
// and adds the bits of the fields the library would probe.
U32 getPDInfo(ZL8_LIB_CMD_PARAM_T* plcp) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  const U32 n = plcp->numDataBufElements;
  for (U32 i = 0; i < n && i < ZL8_MAX_DATA_BUFFER_STATUS; ++i) setBufStatus(plcp, i, 0, 0);
  ZL8_PROBE_FAILURE pf;
  memset(&pf, 0, sizeof pf);
  U32 status = 0;
  // The inner packet and the eight record blocks, for this call only, each
  // made in place at its own size.
  constexpr size_t kBlockRoom = kStaticSize > kDynamicSize ? kStaticSize : kDynamicSize;
  // Ten buffers, because the firmware command is laid out with slots 0 to 9 whatever number the
  // caller passed.
  ZlScratch<ZL8_LIB_CMD_PARAM_T, 4096> heldPacket(zlCmdPacketSize(10));
  ZlScratch<U8, kBlockRoom> heldBlocks[8];
  ZL8_LIB_CMD_PARAM_T* p2 = nullptr;
  U8* blk[8] = {nullptr};
  const U32 blkSize[8] = {kStaticSize, kDynamicSize, kStaticSize, kDynamicSize,
                          kStaticSize, kDynamicSize, kStaticSize, kDynamicSize};
  ZL8_DCMD_PASSTHRU_T* dcmd = nullptr;
  U16 pid = 0;
  U8 mode = 0;
  // Every way out: the packet's buffer 0 answered, the status and a recorded
  // probe failure in the response.
  auto finish = [&](U32 result) {
    plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
    // Buffer 0 is reported as fully returned on every way out, errors included, provided the
    // packet has a buffer at all.
    if (n > 0) setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    plcp->cmdRsp.ZLStatus = result;
    // Runs after ZLStatus is set and whatever its value, so a result of 0 can carry the details of
    // a failed probe.
    if (pf.fwStatus != 0) applyProbeFailure(&pf, &plcp->cmdRsp);
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", __func__, result);
    return result;
  };

  // The order matters: the count must be known to be non-zero before buffer 0 is looked at, and
  // buffer 1 must exist because it is copied into the inner packet below.
  if (n == 0) {
    status = ZL8_STATUS_INVALID_INPUT_PARAMETER;
  } else if (zlPacketDataBuf(plcp, 0)->address == 0 || zlPacketDataBuf(plcp, 0)->length == 0) {
    status = ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
  } else if (n < 2) {
    status = ZL8_STATUS_INVALID_DATA_BUF_COUNT;
  }
  if (status == 0) {
    dcmd = dcmdOf(plcp);
    // Drive id and mode are saved now because the inner packet shares the caller's command frame,
    // whose mailbox is rewritten for the second command.
    pid = dcmd->mbox.s[0];
    mode = dcmd->mbox.b[2];
    p2 = heldPacket.get();
    for (U32 i = 0; i < 8; ++i) {
      heldBlocks[i].make(blkSize[i]);
      blk[i] = heldBlocks[i].get();
    }
    bool ok = p2 != nullptr;
    for (U32 i = 0; i < 8; ++i) ok = ok && blk[i] != nullptr;
    if (!ok) status = ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  // blk: 0 static value / legacy contract static, 1 dynamic value / legacy
  // contract dynamic, 2 populated static / contract static, 3 populated
  // dynamic / contract dynamic; 4..7 the contract blocks of values mode.
  if (status == 0) {
    p2->ctrlId = plcp->ctrlId;
    p2->cmdType = plcp->cmdType;
    p2->cmd = plcp->cmd;
    p2->numDataBufElements = 10;
    p2->oemBufferAddress = plcp->oemBufferAddress;
    *zlPacketDataBuf(p2, 0) = *zlPacketDataBuf(plcp, 0);
    *zlPacketDataBuf(p2, 1) = *zlPacketDataBuf(plcp, 1);
    for (U32 i : kPassOn) {
      ZL8_DATA_BUF_T* d = zlPacketDataBuf(p2, i);
      if (asked(plcp, i)) {
        d->address = zlPacketDataBuf(plcp, i)->address;
        d->length = zlPacketDataBuf(plcp, i)->length;
      }
      // A buffer the caller did not request gets only its direction here; no address or length is
      // set for it.
      d->flags = ZL8_DIR_READ;
    }
    // These slots point at the library's own full-size blocks, not at the caller's buffers. The
    // state, type and slot number are needed below even when the caller left a buffer out or gave
    // a short one.
    const U32 slots[4] = {2, 4, 7, 8};
    for (U32 k = 0; k < 4; ++k) zlSetBuf(zlPacketDataBuf(p2, slots[k]), (U64)(uintptr_t)blk[k], blkSize[k], ZL8_DIR_READ);
    U32 r = sendDCMD(p2);
    dcmd->mbox.s[0] = pid;
    // Carries over the status entries of the buffers passed straight on. copyOut later rewrites
    // entries 2, 4, 7 and 8 for the caller's own lengths.
    plcp->cmdRsp = p2->cmdRsp;
    const U16 fw = p2->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
    // A firmware status alone also ends the call: the result can then be 0, with the firmware
    // status left in the response and ZLExtStat marking it.
    if (r != 0 || fw != 0) {
      if (fw != 0) plcp->cmdRsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
      return finish(r);
    }
    auto* sv = reinterpret_cast<ZR8_PD_STATIC_INFO*>(blk[0]);
    auto* dv = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(blk[1]);
    auto* sp = reinterpret_cast<ZR8_PD_STATIC_INFO*>(blk[2]);
    auto* dp = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(blk[3]);
    if (mode == 0) {
      dcmd->mbox.b[2] = dv->reducedInfoType;
      // The same frame now asks for the contract of a type instead of a drive: the type goes in
      // the mode byte and 0xFFFF in place of the drive id.
      dcmd->mbox.s[0] = 0xFFFF;
      const U16 reason = dv->unusableReason.raw;
      // Probes are left out for an unusable drive whose reason has bit 0 set and bit 1 clear: a
      // reason of 1 skips them, while 2 or 3 does not.
      const bool skip = dv->pdState == ZR8_PD_STATE_UNUSABLE && (reason & 1u) && !(reason & 2u);
      for (U32 k = 0; k < 4; ++k)
        zlSetBuf(zlPacketDataBuf(p2, slots[k]), (U64)(uintptr_t)blk[4 + k], blkSize[4 + k], ZL8_DIR_READ);
      // The caller's own buffers are detached, otherwise the contract command could write over the
      // data the first command put there.
      for (U32 i : kPassOn) zlSetBuf(zlPacketDataBuf(p2, i), 0, 0, ZL8_DIR_READ);
      // Needed for a kept contract too: no command is sent then, and the firmware status read
      // below must be 0 rather than a leftover.
      memset(&p2->cmdRsp, 0, sizeof p2->cmdRsp);
      const U8 type = dv->reducedInfoType;
      auto* c0 = reinterpret_cast<ZR8_PD_STATIC_INFO*>(blk[4]);
      auto* c1 = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(blk[5]);
      auto* c2 = reinterpret_cast<ZR8_PD_STATIC_INFO*>(blk[6]);
      auto* c3 = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(blk[7]);
      if (zlPdContractCached(plcp->ctrlId, type, c0, c1, c2, c3)) {
        r = 0;
      } else {
        r = sendDCMD(p2);
        // Only an answer without any error is kept; a failed one is asked for again at the next
        // call.
        if (r == 0 && p2->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus == 0)
          zlPdContractKeep(plcp->ctrlId, type, c0, c1, c2, c3);
      }
      // The caller's mailbox is put back before the error check, so it is restored on the failing
      // way out as well.
      dcmd->mbox.b[2] = 0;
      dcmd->mbox.s[0] = pid;
      const U16 fw2 = p2->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
      if (r != 0 || fw2 != 0) {
        plcp->cmdRsp = p2->cmdRsp;
        if (fw2 != 0) plcp->cmdRsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
        return finish(r);
      }
      auto* lcs = reinterpret_cast<ZR8_PD_STATIC_INFO*>(blk[4]);
      auto* lcd = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(blk[5]);
      auto* cs = reinterpret_cast<ZR8_PD_STATIC_INFO*>(blk[6]);
      auto* cd = reinterpret_cast<ZR8_PD_DYNAMIC_INFO*>(blk[7]);
      // Where the firmware marked a record as skipped, the legacy contract stands in for it. This
      // must precede the probes: cs and cd decide what is probed, and the probes add their bits to
      // sp and dp.
      if (skipped(sp)) memcpy(sp, lcs, kStaticSize);
      if (skipped(dp)) memcpy(dp, lcd, kDynamicSize);
      if (skipped(cs)) memcpy(cs, lcs, kStaticSize);
      if (skipped(cd)) memcpy(cd, lcd, kDynamicSize);
      // Slot number 0xFFFF is taken as the mark of an enclosure, which gets no probes; its
      // firmware records are still returned.
      const bool enclosure = sv->slotNumber == 0xFFFF;
      debugLog(ZL8_DBG_DETAIL, "%s: pdState 0x%x powerState %u skip %d enclosure %d", __func__, dv->pdState,
               dv->powerState, (int)skip, (int)enclosure);
      if (!skip && !enclosure) {
        // Probes run only for a value record the caller wants. With buffer 7 requested but not 2,
        // the populated record comes back without the probed fields.
        if (asked(plcp, 2)) {
          U32 s = fillPDStaticInfoBufferValues(plcp->ctrlId, sv, sp, cs, &pf, plcp->oemBufferAddress, dv->pdState);
          debugLog(ZL8_DBG_DETAIL, "%s: fillPDStaticInfoBufferValues status 0x%x", __func__, s);
        }
        if (asked(plcp, 4)) {
          U32 s = fillPDDynamicInfoBufferValues(plcp->ctrlId, pid, dv, dp, cd, &pf, plcp->oemBufferAddress);
          debugLog(ZL8_DBG_DETAIL, "%s: fillPDDynamicInfoBufferValues status 0x%x", __func__, s);
        }
      }
      // Copied last, so the caller receives the records with the probed fields merged in.
      copyOut(plcp, 2, sv, kStaticSize);
      copyOut(plcp, 4, dv, kDynamicSize);
      copyOut(plcp, 7, sp, kStaticSize);
      copyOut(plcp, 8, dp, kDynamicSize);
    } else {
      // In this mode blocks 0 and 1 hold the legacy contract itself, so it replaces a skipped
      // contract record directly, before the library's own bits are added.
      if (skipped(sp)) memcpy(sp, sv, kStaticSize);
      if (skipped(dp)) memcpy(dp, dv, kDynamicSize);
      fillPDStaticInfoContractBitmap(sp, sv);
      fillPDDynamicInfoContractBitmap(dp, dv);
      copyOut(plcp, 2, sv, kStaticSize);
      copyOut(plcp, 4, dv, kDynamicSize);
      copyOut(plcp, 7, sp, kStaticSize);
      copyOut(plcp, 8, dp, kDynamicSize);
    }
    status = 0;
  }
  return finish(status);
}
