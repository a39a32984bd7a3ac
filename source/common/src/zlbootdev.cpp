// Boot-device information: whether each unit of a drive or volume carries a
// partition table (MBR, or a protective MBR with a GPT), read with SCSI
// READ; the volume queries it needs; and the library's own query of a
// drive's static and dynamic records with their contracts.
#include <stdlib.h>
#include <string.h>

#include "wire/ZrConfig.h"
#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlmemory.h"
#include "source/common/inc/zlhandlers.h"
#include "wire/DiskLabel.h"
#include "wire/Opcodes.h"
#include "wire/ScsiOps.h"

namespace {

// Boot indicator for a unit whose partition state was not established, next to 0 for no MBR
// signature and 1 for a table found. getBootDeviceInfo starts each unit with it.
const U8 kUnknown = 15;
const U32 kMaxReadBytes = 1u << 20;  // most bytes one partition-table read takes

// Sends one volume command with the target id in the first four mailbox bytes and the reply in
// buffer 1; buffer 0 stays empty. A nonzero firmware status takes precedence over the send result
// as the return value.
U32 volumeQuery(U32 ctrlId, U32 opcode, U16 targetId, void* reply, U32 len, bool copyOnSuccess) {
  U8 mbox[32] = {0};
  U32 w0 = targetId;
  memcpy(mbox, &w0, 4);
  // The command fills a scratch buffer, so the caller's record stays untouched unless the copy
  // condition below holds.
  U8* tmp = static_cast<U8*>(calloc(1, len));
  if (tmp == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  void* bufs[2] = {nullptr, tmp};
  U32 lengths[2] = {0, len};
  U32 flags[2] = {ZL8_DIR_NONE, ZL8_DIR_READ};
  U16 fw = 0;
  U32 r = sendInternalDCMD(ctrlId, opcode, mbox, 2, bufs, lengths, flags, &fw, nullptr);
  // A nonzero firmware status blocks the copy. With copyOnSuccess false, a reply with firmware
  // status 0 is handed over even though the send returned an error.
  if (fw == 0 && (r == 0 || !copyOnSuccess)) memcpy(reply, tmp, len);
  free(tmp);
  return fw != 0 ? fw : r;
}

// The device kind, told from the firmware's lists before any volume query:
// a drive whose persistent id equals a volume's target id is a drive.
bool isVolume(U32 ctrlId, U16 id) {
  // One id array serves both list queries, which is why count is reset before the second. A failed
  // query leaves its flag false, so an id found in the volume list still counts as a volume when
  // the drive list could not be read.
  U16* ids = static_cast<U16*>(calloc(ZL8_MAX_QUERY_IDS, sizeof(U16)));
  if (ids == nullptr) return false;
  U16 count = 0;
  bool drive = false, volume = false;
  if (getZl8DeviceList(ctrlId, ZR8_QUERY_TYPE_PD_LIST, 0, &count, ids) == 0)
    for (U32 i = 0; i < count; ++i) drive = drive || ids[i] == id;
  count = 0;
  if (getZl8DeviceList(ctrlId, ZR8_QUERY_TYPE_LD_LIST, 0, &count, ids) == 0)
    for (U32 i = 0; i < count; ++i) volume = volume || ids[i] == id;
  free(ids);
  // An id present in both lists is taken for a drive. A caller that means the volume has to name
  // the kind itself.
  return volume && !drive;
}

// The answer of getPdStaticDynamicInfo as the kept-answer store holds it:
// the four records, then which of the enclosure flag (bit 0) and the unit
// count (bit 1) it gave, and the count.
struct KeptDriveRecords {
  // The four extra bytes are the trailer: flags at offset 0, a zero at 1 and the 16-bit count at
  // 2. keep and copyOut must walk the records in the same order, because nothing in the bytes
  // marks where one starts.
  U8 bytes[2 * sizeof(ZR8_PD_STATIC_INFO) + 2 * sizeof(ZR8_PD_DYNAMIC_INFO) + 4];

  // A null auCount means the answer gave no unit count; bit 1 then stays clear and a zero count is
  // stored. An enclosure with a count of 1 gives flags 3 and count 1.
  void keep(const ZR8_PD_STATIC_INFO* st, const ZR8_PD_DYNAMIC_INFO* dyn, const ZR8_PD_STATIC_INFO* stPop,
            const ZR8_PD_DYNAMIC_INFO* dynPop, bool enclosure, const U16* auCount) {
    U8* at = bytes;
    at = put(at, st, sizeof *st);
    at = put(at, dyn, sizeof *dyn);
    at = put(at, stPop, sizeof *stPop);
    at = put(at, dynPop, sizeof *dynPop);
    at[0] = (U8)((enclosure ? 1u : 0u) | (auCount ? 2u : 0u));
    at[1] = 0;
    const U16 count = auCount ? *auCount : 0;
    memcpy(at + 2, &count, 2);
  }
  // Writes *enclosure and *auCount only when their bits are set, so the caller's earlier values
  // survive, just as they do when getPdStaticDynamicInfo gets the answer from the firmware.
  void copyOut(ZR8_PD_STATIC_INFO* st, ZR8_PD_DYNAMIC_INFO* dyn, ZR8_PD_STATIC_INFO* stPop,
               ZR8_PD_DYNAMIC_INFO* dynPop, U8* enclosure, U16* auCount) const {
    const U8* at = bytes;
    at = get(at, st, sizeof *st);
    at = get(at, dyn, sizeof *dyn);
    at = get(at, stPop, sizeof *stPop);
    at = get(at, dynPop, sizeof *dynPop);
    if (at[0] & 1u) *enclosure = 1;
    // Copied bytewise because the trailer follows packed records and need not be aligned for a
    // U16.
    if (at[0] & 2u) memcpy(auCount, at + 2, 2);
  }

 private:
  static U8* put(U8* at, const void* rec, size_t n) {
    memcpy(at, rec, n);
    return at + n;
  }
  static const U8* get(const U8* at, void* rec, size_t n) {
    memcpy(rec, at, n);
    return at + n;
  }
};

// One unit to examine. The number is what the reply reports and what a request is matched against,
// a namespace number for NVMe and a LUN otherwise, while lun is what the read commands are
// addressed to.
struct Unit {
  U64 number;
  U64 lun;  // the LUN that reaches the unit (an NVMe namespace has one too)
  U64 size;
  U32 blockSize;
};

}  // namespace

// reply32 must have room for 32 bytes. They are copied whenever the firmware status is 0, so check
// the return value before relying on them.
U32 getLDProgress(U32 ctrlId, U16 targetId, void* reply32, U64 oem) {
  (void)oem;
  return volumeQuery(ctrlId, ZR8_OPC_LD_PROGRESS, targetId, reply32, 32, false);
}

// reply24 must have room for 24 bytes and is written only when both the send and the firmware
// report success.
U32 getZl8VirtualdriveInfo(U32 ctrlId, U16 targetId, void* reply24, U64 oem) {
  (void)oem;
  return volumeQuery(ctrlId, ZR8_OPC_LD_INFO, targetId, reply24, 24, true);
}

// Reads blocks through a scratch buffer and copies them to dst only on success, so dst keeps its
// old content after a failure. The caller must make bytes match blocks times the block size, since
// the two are passed on separately. A busy drive sets *busy, which may be null, and returns 1.
U32 getDeviceLBAData(U32 ctrlId, U16 pid, U64 lun, U8* dst, U64 lba, U32 blocks, U32 bytes, U64 oem, U8* busy,
                     bool volume) {
  // A zero length still allocates one byte, so a null buffer can only mean that memory ran out.
  ZlHeld<U8> held = zlAllocZeroed<U8>(bytes ? bytes : 1);
  U8* buf = held.get();
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  U8 cdb[16] = {0};
  U8 cdbLength = 12;
  // READ(10) has a 32-bit address and a 16-bit block count; anything larger would be cut off in
  // its fields.
  if (lba > 0xFFFFFFFFull || blocks > 0xFFFF) {
    // Blocks beyond 32-bit addresses (or long transfers) need READ(16).
    cdb[0] = scsi::OP_READ_16;
    // SCSI fields are big-endian, so the highest byte goes first. Address 0x100000000 puts a 1 in
    // cdb[5] and zeros in the other address bytes.
    for (int i = 0; i < 8; ++i) cdb[2 + i] = (U8)(lba >> (56 - 8 * i));
    for (int i = 0; i < 4; ++i) cdb[10 + i] = (U8)(blocks >> (24 - 8 * i));
    cdbLength = 16;
  } else {
    cdb[0] = scsi::OP_READ_10;
    for (int i = 0; i < 4; ++i) cdb[2 + i] = (U8)(lba >> (24 - 8 * i));
    cdb[7] = (U8)(blocks >> 8);
    cdb[8] = (U8)blocks;
  }
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U32 r = sendProbe(ctrlId, pid, lun, cdb, cdbLength, buf, bytes, oem, &rsp, volume);
  // These two results mean that the drive cannot answer now, not that the read itself was wrong.
  // They are folded into the single return value 1, and *busy tells that case apart.
  const U8 isBusy = r == ZL8_SCSI_FAILED_CHECK_POWER_STATE || r == ZL8_SCSI_FAILED_RETRY_LATER;
  debugLog(ZL8_DBG_DETAIL, "%s: isDriveBusy = 0x%x", __func__, isBusy);
  if (busy) *busy = isBusy;
  if (r == 0) memcpy(dst, buf, bytes);
  if (isBusy) r = 1;
  return r;
}

// Reads block 0 and, behind a protective MBR, the GPT header and entry array. A failed read sets
// *indicator to kUnknown, but a failed allocation or a missing GPT signature leaves it as it was,
// so the caller must preset it.
U32 getPartitionInfo(U32 ctrlId, U16 pid, U64 lun, U64 sizeInBlocks, U32 blockSize, U8* indicator, U64 oem,
                     bool volume) {
  (void)sizeInBlocks;
  // A zero block size would divide by zero in the rounding below, and the upper limit bounds the
  // allocation and the transfer.
  if (blockSize == 0 || blockSize > kMaxReadBytes) {
    *indicator = kUnknown;
    return ZL8_STATUS_NOT_PD_OR_LD;
  }
  // At least 512 bytes are allocated because a whole DISK_MBR is copied out even when the block is
  // smaller; the remainder then reads as zeros.
  U8* blk = static_cast<U8*>(calloc(1, blockSize < 512 ? 512 : blockSize));
  if (blk == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  U8 busy = 0;
  U32 r = getDeviceLBAData(ctrlId, pid, lun, blk, 0, 1, blockSize, oem, &busy, volume);
  if (r != 0 || busy) {
    *indicator = kUnknown;
    free(blk);
    return r;
  }
  DISK_MBR mbr;
  memcpy(&mbr, blk, sizeof mbr);
  // Without the 55 AA signature the unit has no partition table. That is a valid answer, so the
  // return value is 0 along with the indicator.
  if (mbr.signature[0] != 0x55 || mbr.signature[1] != 0xAA) {
    *indicator = 0;
    free(blk);
    return 0;
  }
  bool gpt = false;
  // A protective entry in any slot is enough to send the check on to the GPT; otherwise the MBR
  // signature alone gives indicator 1.
  for (const DISK_MBR_PARTITION_ENTRY& e : mbr.partition) gpt = gpt || e.partitionType == DISK_MBR_TYPE_GPT_PROTECTIVE;
  if (gpt) {
    // The GPT header sits in block 1. It overwrites the MBR in blk, which is no longer needed once
    // gpt is known.
    r = getDeviceLBAData(ctrlId, pid, lun, blk, 1, 1, blockSize, oem, &busy, volume);
    if (r != 0 || busy) {
      *indicator = kUnknown;
      free(blk);
      return r;
    }
    DISK_GPT_HEADER header;
    memcpy(&header, blk, sizeof header);
    if (memcmp(header.signature, "EFI PART", sizeof header.signature) != 0) {
      free(blk);
      return 0;
    }
    const U64 entryLba = header.partitionEntryLba;
    const U32 entries = header.numberOfPartitionEntries;
    // Counted in 64 bits: 1,024 entries of 128 bytes do not wrap.
    const U64 bytes = (U64)entries * 128u;
    // Rounds up to whole blocks: 128 entries take 16,384 bytes, which is 32 blocks of 512 or 4 of
    // 4,096, while 5 entries take 640 bytes and so 2 blocks of 512.
    const U64 blocks = (bytes + blockSize - 1) / blockSize;
    // Zero entries give zero blocks, and the limit admits up to 8,192 entries. The count comes
    // from the disk, so it is checked before it sizes an allocation. The result is unknown but not
    // an error, so getBootDeviceInfo goes on to the next unit.
    if (blocks == 0 || blocks * blockSize > kMaxReadBytes) {
      *indicator = kUnknown;
      free(blk);
      return 0;
    }
    const U32 readBytes = (U32)(blocks * blockSize);
    U8* arr = static_cast<U8*>(calloc(1, readBytes));
    if (arr == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [GPTPartArr] memory allocation failed", __func__);
      free(blk);
      return ZL8_STATUS_MEMORY_ALLOC_FAILED;
    }
    r = getDeviceLBAData(ctrlId, pid, lun, arr, entryLba, (U32)blocks, readBytes, oem, &busy, volume);
    // The entries themselves are not examined; the read only establishes that the array can be
    // fetched.
    free(arr);
    if (r != 0 || busy) {
      *indicator = kUnknown;
      free(blk);
      return r;
    }
  }
  *indicator = 1;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue=0x%x", __func__, 0u);
  free(blk);
  return 0;
}

// Answers from the kept store if it can; otherwise it reads the drive's values, obtains the
// contract for its reduced-information type, and settles the unit count. *enclosureDevice is
// written only for an enclosure and *auCount is not written in every case, so the caller must
// initialise both.
U32 getPdStaticDynamicInfo(U32 ctrlId, U16 pid, ZR8_PD_STATIC_INFO* st, ZR8_PD_DYNAMIC_INFO* dyn,
                           ZR8_PD_STATIC_INFO* stPop, ZR8_PD_DYNAMIC_INFO* dynPop, U8* enclosureDevice,
                           U16* auCount, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  // A drive's records, once read whole, answer the same question for the
  // run.
  KeptDriveRecords kept;
  if (zlKeptAnswer(ctrlId, ZL_KEPT_DRIVE_RECORDS, pid, nullptr, 0, &kept, sizeof kept, rsp)) {
    kept.copyOut(st, dyn, stPop, dynPop, enclosureDevice, auCount);
    return 0;
  }
  // Cleared when the LUN query fails. The call still succeeds, but the incomplete answer is not
  // kept, so the next call asks the drive again.
  bool whole = true;    // every part of the answer was read
  bool gaveCount = true;  // the unit count is part of the answer
  ZlFirmwareCommand c(ctrlId, ZR8_OPC_PD_INFO, 10, oem);
  ZlHeld<ZR8_PD_STATIC_INFO> heldStatic = zlAllocZeroed<ZR8_PD_STATIC_INFO>(sizeof(ZR8_PD_STATIC_INFO));
  ZlHeld<ZR8_PD_DYNAMIC_INFO> heldDynamic = zlAllocZeroed<ZR8_PD_DYNAMIC_INFO>(sizeof(ZR8_PD_DYNAMIC_INFO));
  ZR8_PD_STATIC_INFO* lcs = heldStatic.get();
  ZR8_PD_DYNAMIC_INFO* lcd = heldDynamic.get();
  if (!c.ok() || !lcs || !lcd) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  // Values first, then the contract of the drive's reduced information.
  c.mbox().s[0] = pid;
  // Buffers 2 and 4 receive the values, 7 and 8 the matching population records that tell which
  // values were given.
  c.setBuf(2, st, sizeof *st, ZL8_DIR_READ);
  c.setBuf(4, dyn, sizeof *dyn, ZL8_DIR_READ);
  c.setBuf(7, stPop, sizeof *stPop, ZL8_DIR_READ);
  c.setBuf(8, dynPop, sizeof *dynPop, ZL8_DIR_READ);
  U32 r = c.send();
  if (c.fwStatus() != 0 || r != 0) {
    *rsp = c.response();
    return r;
  }
  // The contract depends on the reduced-information type alone: the
  // library's copy serves every drive of that type after the first.
  if (!zlPdContractCached(ctrlId, dyn->reducedInfoType, lcs, lcd, stPop, dynPop)) {
    // The second request names the reduced-information type instead of a drive. Buffers 2 and 4
    // are redirected so that the drive's values in st and dyn survive; 7 and 8 are not set again
    // and still belong to stPop and dynPop.
    c.mbox().s[0] = 0xFFFF;
    c.mbox().b[2] = dyn->reducedInfoType;
    c.setBuf(2, lcs, sizeof *lcs, ZL8_DIR_READ);
    c.setBuf(4, lcd, sizeof *lcd, ZL8_DIR_READ);
    r = c.send();
    if (c.fwStatus() != 0 || r != 0) {
      *rsp = c.response();
      return r;
    }
    zlPdContractKeep(ctrlId, dyn->reducedInfoType, lcs, lcd, stPop, dynPop);
  }
  // A population record marked as skipped is replaced by the contract's record. This has to come
  // before the auCount test below, which reads dynPop.
  if (zlHdrStatus(stPop) == ZL8_API_BUFFER_STATUS_SKIPPED) memcpy(stPop, lcs, sizeof *lcs);
  if (zlHdrStatus(dynPop) == ZL8_API_BUFFER_STATUS_SKIPPED) memcpy(dynPop, lcd, sizeof *lcd);
  if (st->slotNumber == 0xFFFF) {
    *enclosureDevice = 1;
    debugLog(ZL8_DBG_DETAIL, "%s: I am a SES Device", __func__);
  }
  // For an unusable drive with bit 0 of its reason set, the LUN query is not sent, and *auCount
  // keeps the caller's value.
  const bool skipPopulation = dyn->pdState == ZR8_PD_STATE_UNUSABLE && (dyn->unusableReason.raw & 1);
  // A nonzero auCount in the population record means that the drive's own count is valid.
  // Otherwise the count has to come from the drive itself through REPORT LUNS.
  if (dynPop->auCount != 0) {
    *auCount = dyn->auCount;
  } else if (skipPopulation) {
    debugLog(ZL8_DBG_DETAIL, "%s: pdDynamicInfo.unusableReason %d", __func__, dyn->unusableReason.raw);
    debugLog(ZL8_DBG_DETAIL, "%s: skipPopulation %d", __func__, 1);
    gaveCount = false;
  } else {
    debugLog(ZL8_DBG_DETAIL, "%s: Reading auCount", __func__);
    U8 buf[16] = {0};
    ZL8_RSP_STATUS_T scratch;
    memset(&scratch, 0, sizeof scratch);
    U16 count = 0;
    U32 lr = reportLunsScsiCmd(ctrlId, pid, 16, buf, &count, oem, &scratch);
    if (lr == 0) {
      *auCount = count;
      // The record's unit count is 8 bits wide.
      dyn->auCount = (U8)count;
      debugLog(ZL8_DBG_DETAIL, "%s: lunCount 0x%x", __func__, count);
    } else {
      debugLog(ZL8_DBG_ERROR, "%s: reportLunsScsiCmd failed status=0x%x", __func__, lr);
      whole = false;
    }
  }
  debugLog(ZL8_DBG_DETAIL, "%s: [auCount] [0x%x]", __func__, *auCount);
  *rsp = c.response();
  if (whole && r == 0) {
    // Kept last, after the population records and dyn->auCount were completed, so a later copyOut
    // returns the finished records. A null count records that none was given.
    kept.keep(st, dyn, stPop, dynPop, st->slotNumber == 0xFFFF, gaveCount ? auCount : nullptr);
    zlKeepAnswer(ctrlId, ZL_KEPT_DRIVE_RECORDS, pid, nullptr, 0, &kept, sizeof kept, rsp);
  }
  return r;
}

// Validates the packet, decides between volume and drive, collects the units to examine, then runs
// getPartitionInfo on each and returns one 16-byte entry per unit behind an 8-byte header. Buffer
// 0 is the request and buffer 1 the reply.
U32 getBootDeviceInfo(ZL8_LIB_CMD_PARAM_T* plcp) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  const U32 n = plcp->numDataBufElements;
  auto fail = [&](U32 s) {
    plcp->cmdRsp.ZLStatus = s;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit, plcp->cmdRsp.ZLStatus=0x%x", __func__, s);
    return s;
  };
  if (n < 2) return fail(ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  // Marked as errors before any other check, so an early return through fail already reports
  // failed buffers; finish later overwrites these states.
  for (U32 i = 0; i < n && i < ZL8_MAX_DATA_BUFFER_STATUS; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) return fail(ZL8_STATUS_INVALID_CTRL_ID);
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  // Eight bytes are the least that holds the API header, which is read before the rest of the
  // record.
  if (b0->address == 0 || b0->length < 8) {
    debugLog(ZL8_DBG_ERROR, "%s: Buffer too short, plcp->databuf[0].length=0x%x, status=0x%x", __func__, b0->length,
             ZL8_STATUS_INSUFFICIENT_BUFFER);
    return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  }
  const U8* in = reinterpret_cast<const U8*>((uintptr_t)b0->address);
  U32 s = validateZL8APIHeaderInfo(in);
  if (s != 0) return fail(s);
  const U32 availSize = reinterpret_cast<const ZL8_API_HEADER*>(in)->availableSizeInBytes;
  if (availSize == 0 || availSize > b0->length) {
    debugLog(ZL8_DBG_ERROR, "%s: Incorrect length [availableSizeInBytes] [%u]", __func__, availSize);
    return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  }
  if (b0->flags != ZL8_DIR_WRITE) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", __func__);
    return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  }
  if (b1->address == 0 || b1->length == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Buffer too short, plcp->databuf[1].length=0x%x, status=0x%x", __func__, b1->length,
             ZL8_STATUS_INSUFFICIENT_BUFFER);
    return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  }
  if (b1->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[1] data flag is invalid", __func__);
    return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  }
  // The input record is read only as far as the buffer holds it.
  ZL8_BOOT_DEVICE_INFO_INPUT input;
  memset(&input, 0, sizeof input);
  memcpy(&input, in, b0->length < sizeof input ? b0->length : sizeof input);
  const bool multi = plcp->cmdParam0.cmdParam_2b[0] == 1;
  const U16 pid = input.persistentId;
  const U32 ctrlId = plcp->ctrlId;
  const U64 oem = plcp->oemBufferAddress;
  U8* out = reinterpret_cast<U8*>((uintptr_t)b1->address);
  debugLog(ZL8_DBG_DETAIL, "%s:  nPersistentId=0x%x lunNumber=0x%llx pZlcp->databuf[0].length=0x%x,isMultiLUNRequest=%d ",
           __func__, pid, (unsigned long long)input.lun, b0->length, (int)multi);
  // A reply longer than buffer 1 is cut to fit without an error. A nonzero status can still come
  // with successful buffer states, because the entries collected before a failed read are
  // delivered too.
  auto finish = [&](const U8* reply, U32 bytes, U32 status) {
    memcpy(out, reply, b1->length < bytes ? b1->length : bytes);
    plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
    setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    setBufStatus(plcp, 1, b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    for (U32 i = 2; i < n && i < ZL8_MAX_DATA_BUFFER_STATUS; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
    plcp->cmdRsp.ZLStatus = status;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", __func__, status);
    return status;
  };

  // The caller names the kind when it knows it (a drive and a virtual drive
  // may share a number); otherwise it is told from the firmware's lists.
  const U8 kind = plcp->cmdParam0.cmdParam_1b[2];
  // The id 0xFFFF stands for no device and skips the list queries. An explicit kind also avoids
  // them; isVolume runs only when the caller named neither kind.
  const bool volume = pid != 0xFFFF && (kind == ZL8_BOOT_DEVICE_VOLUME ||
                                        (kind != ZL8_BOOT_DEVICE_DRIVE && isVolume(ctrlId, pid)));
  if (volume) {
    ZR8_LD_PROGRESS_ARRAY prog;
    memset(&prog, 0, sizeof prog);
    // A failed progress query is not fatal; the volume is then examined like any other.
    if (getLDProgress(ctrlId, pid, &prog, oem) == 0) {
      const U16 count = prog.arrayHeader.numberOfArrayElements;
      const U8 op = prog._ldProgressArray.operation;
      // During these operations no block is read. The reply is a single entry with an unknown
      // indicator and status 0.
      if (count > 0 && (op == 3 || op == 5)) {
        U8 reply[24] = {0};
        setArrayHeader(reply, ZL8_API_BUFFER_STATUS_SUCCESS, 1, 1, 16);
        ZL8_BOOT_DEVICE_INFO_T* only = reinterpret_cast<ZL8_BOOT_DEVICE_INFO_T*>(reply + sizeof(ZL8_ARRAY_HEADER_T));
        only->persistentId = pid;
        only->bootIndicator = kUnknown;
        debugLog(ZL8_DBG_DETAIL,
                 "%s: VD initialization is in progress, copy data to user mem(%d) bootIndicator=0x%x devPersistentId=0x%x lun=0x%llx ",
                 __func__, 0, kUnknown, pid, 0ull);
        return finish(reply, 24, 0);
      }
    }
  }
  if (pid == 0xFFFF) return fail(ZL8_STATUS_NOT_PD_OR_LD);

  Unit* units = nullptr;
  U32 unitCount = 0;
  bool nvme = false;
  ZR8_LD_INFO ld;
  memset(&ld, 0, sizeof ld);
  if (volume && getZl8VirtualdriveInfo(ctrlId, pid, &ld, oem) == 0) {
    debugLog(ZL8_DBG_DETAIL, "%s: VD: persistentId=0x%x vdSize=0x%lx userDatablockSize=0x%x", __func__, pid,
             (unsigned long)ld.sizeInBlocks, ld.userDataBlockSize);
    units = static_cast<Unit*>(calloc(1, sizeof(Unit)));
    if (units == nullptr) return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
    // A volume is a single unit, addressed at LUN 0.
    units[0] = {0, 0, ld.sizeInBlocks, ld.userDataBlockSize};
    unitCount = 1;
  } else if (kind == ZL8_BOOT_DEVICE_VOLUME) {
    // The virtual drive named could not be read: never its drive namesake.
    debugLog(ZL8_DBG_ERROR, "%s: Device is neither PD nor LD", __func__);
    return fail(ZL8_STATUS_NOT_PD_OR_LD);
  } else {
    // A drive: its units from the probe-only answer.
    U32 room = 1;
    for (int pass = 0; pass < 2 && units == nullptr; ++pass) {
      const U32 refBytes = 8 + 16 * room, auBytes = 8 + (U32)sizeof(ZR8_PD_AU_INFO) * room;
      ZL8_LIB_CMD_PARAM_T* p = static_cast<ZL8_LIB_CMD_PARAM_T*>(calloc(1, zlCmdPacketSize(9)));
      U8* refs = static_cast<U8*>(calloc(1, refBytes));
      U8* aus = static_cast<U8*>(calloc(1, auBytes));
      ZL8_DCMD_PASSTHRU_T* rec = static_cast<ZL8_DCMD_PASSTHRU_T*>(calloc(1, sizeof(ZL8_DCMD_PASSTHRU_T)));
      // Each way out of a pass has to call this, including the retry; units is separate and
      // outlives the pass.
      auto release = [&]() {
        free(p);
        free(refs);
        free(aus);
        free(rec);
      };
      if (!p || !refs || !aus || !rec) {
        release();
        return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
      }
      p->ctrlId = ctrlId;
      p->numDataBufElements = 4;
      p->oemBufferAddress = oem;
      zlSetBuf(zlPacketDataBuf(p, 0), (U64)(uintptr_t)rec, sizeof *rec, ZL8_DIR_WRITE);
      zlSetBuf(zlPacketDataBuf(p, 2), (U64)(uintptr_t)refs, refBytes, ZL8_DIR_READ);
      zlSetBuf(zlPacketDataBuf(p, 3), (U64)(uintptr_t)aus, auBytes, ZL8_DIR_READ);
      U32 r = fillLimitedPDAUInfoForNSPF(p, ctrlId, pid);
      U16 refAvail = 0, auAvail = 0;
      refAvail = reinterpret_cast<const ZL8_ARRAY_HEADER_T*>(refs)->availableNumberOfElements;
      auAvail = reinterpret_cast<const ZL8_ARRAY_HEADER_T*>(aus)->availableNumberOfElements;
      if (r != 0) {
        const bool fw = p->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus != 0;
        if (fw) {
          // The firmware's response is copied first, because fail then replaces its ZLStatus and
          // would otherwise be overwritten itself.
          plcp->cmdRsp = p->cmdRsp;
          debugLog(ZL8_DBG_ERROR, "%s: fillLimitedPDAUInfoForNSPF failed nRetValue=0x%x", __func__, r);
        } else {
          debugLog(ZL8_DBG_ERROR, "%s: Device is neither PD nor LD", __func__);
        }
        release();
        return fail(ZL8_STATUS_NOT_PD_OR_LD);
      }
      if (refAvail == 0 || auAvail == 0) {
        debugLog(ZL8_DBG_ERROR,
                 "%s: pPdAUInfoArray->arrayHeader.availableNumberOfElements == 0, hence returning back", __func__);
        release();
        return fail(ZL8_STATUS_NOT_PD_OR_LD);
      }
      // The smaller count is used, so a unit is taken up only if both arrays report it.
      const U32 total = refAvail < auAvail ? refAvail : auAvail;
      if (total > room && pass == 0) {
        room = total;
        release();
        continue;
      }
      // The count may have grown between the passes, so it is held to what the buffers were sized
      // for.
      const U32 have = total < room ? total : room;
      units = static_cast<Unit*>(calloc(have, sizeof(Unit)));
      if (units == nullptr) {
        release();
        return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
      }
      for (U32 i = 0; i < have; ++i) {
        const ZR8_PD_AU_INFO* a = reinterpret_cast<const ZR8_PD_AU_INFO*>(aus + 8 + sizeof(ZR8_PD_AU_INFO) * i);
        const bool isNvme = a->interfaceType == ZR8_PD_INTERFACE_TYPE_NVME;
        nvme = nvme || isNvme;
        const U64 number = isNvme ? a->ref.ns : a->ref.lun;
        const U64 wantedNumber = isNvme ? input.ns : input.lun;
        // A single-unit request keeps just the unit whose number matches the input; if none
        // matches, unitCount stays 0 and the request fails below.
        if (!multi && number != wantedNumber) continue;
        // The read address is taken from ref.lun for NVMe as well, although such a unit is matched
        // and reported by its namespace.
        units[unitCount++] = {number, a->ref.lun, a->rawSize, a->userDataBlockSize};
        debugLog(ZL8_DBG_DETAIL, "%s: PD: persistentId=0x%x pdSize=0x%lx userDatablockSize=0x%x", __func__, pid,
                 (unsigned long)a->rawSize, a->userDataBlockSize);
        if (!multi) break;
      }
      release();
    }
    if (unitCount == 0) {
      free(units);
      debugLog(ZL8_DBG_ERROR, "%s: Device is neither PD nor LD", __func__);
      return fail(ZL8_STATUS_NOT_PD_OR_LD);
    }
  }
  const U32 replyBytes = 8 + 16 * unitCount;
  U8* reply = static_cast<U8*>(calloc(1, replyBytes));
  if (reply == nullptr) {
    free(units);
    return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  U32 status = 0, written = 0;
  for (U32 i = 0; i < unitCount; ++i) {
    U8 ind = kUnknown;
    U32 r = getPartitionInfo(ctrlId, pid, units[i].lun, units[i].size, units[i].blockSize, &ind, oem, volume);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: getPartitionInfo failed with nRetValue 0x%x", __func__, r);
      ind = kUnknown;
    }
    ZL8_BOOT_DEVICE_INFO_T e;
    memset(&e, 0, sizeof e);
    e.persistentId = pid;
    e.bootIndicator = ind;
    if (nvme) {
      e.ns = (U32)units[i].number;
      // An NVMe entry is identified by ns, and its lun is set to all ones to show that it does not
      // apply.
      e.lun = ~0ull;
    } else {
      e.lun = units[i].number;
    }
    memcpy(reply + sizeof(ZL8_ARRAY_HEADER_T) + sizeof e * i, &e, sizeof e);
    ++written;
    debugLog(ZL8_DBG_DETAIL, "%s: ### copy data to user mem(%d) bootIndicator=0x%x devPersistentId=0x%x lun=0x%llx",
             __func__, (int)i, ind, pid, (unsigned long long)e.lun);
    // Stops at the first failed unit but keeps its entry. If the second of three units fails, two
    // entries go back, 40 bytes in total, the second with indicator 15, and the read's error
    // becomes the status.
    if (r != 0) {
      status = r;
      break;
    }
  }
  // Written after the loop because the counts must match the entries actually filled in, which may
  // be fewer than unitCount.
  setArrayHeader(reply, ZL8_API_BUFFER_STATUS_SUCCESS, (U16)written, (U16)written, 16);
  // finish copies the reply into the caller's buffer, so it has to run before the reply is freed.
  U32 result = finish(reply, 8 + 16 * written, status);
  free(reply);
  free(units);
  return result;
}
