// Per-unit inquiry data of the addressable-unit answer (standard INQUIRY,
// identify data by interface type, device identification page) where the
// firmware left it to the library, and the controller information answer
// completed with the controller's serial number.
#include <stdlib.h>
#include <stddef.h>
#include <string.h>

#include "wire/ArrayWalk.h"
#include "wire/AtaOps.h"
#include "wire/ScsiOps.h"
#include "wire/ZrController.h"
#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlctrltable.h"

namespace {

ZR8_ARRAY_HEADER headerOf(const U8* b) {
  ZR8_ARRAY_HEADER h;
  memcpy(&h, b, sizeof h);
  return h;
}

// Entry i is the element size wanted for one kind of data: 0 for the standard inquiry, 1 for the
// data by interface type, 2 for the device identification page.
U32 number(const U8* numArray, U32 i) {
  U32 v;
  memcpy(&v, numArray + ZR8_ARRAY_HEADER_BYTES + sizeof v * i, sizeof v);
  return v;
}

// Points into the caller's array without a range check, so i must be below the header's element
// count.
const ZR8_PD_AU_REF* refAt(const U8* refArray, U32 i) {
  return reinterpret_cast<const ZR8_PD_AU_REF*>(refArray + ZR8_ARRAY_HEADER_BYTES + sizeof(ZR8_PD_AU_REF) * i);
}

// One unit's data: status, the full data length, and the data itself.
struct UnitData {
  // Starts as an error, so a probe that returns early still produces a well-formed element without
  // data.
  U8 status = ZL8_API_BUFFER_STATUS_ERROR;
  U32 fullLength = 0;  // data bytes the unit has
  // Borrowed. It has to stay valid until walkUnits copies it right after the probe, which is why
  // one buffer can serve all units in turn.
  const U8* data = nullptr;
  U32 dataLength = 0;  // bytes available to copy
};

// The common frame over the units; probe(i, &unitData) returns the probe
// status (0x1000000C aborts the walk).
template <typename Probe>
U32 walkUnits(const U8* refArray, U32 elemSize, U8* buf, U32 len, ZL8_DATA_BUFFER_STATUS* bs, Probe probe,
              bool headerCheck = true) {
  if (len < ZR8_ARRAY_HEADER_BYTES) return 0;
  // Written ahead of the status check, so the stride is present even when the array is left alone.
  const U16 stride = (U16)elemSize;
  memcpy(buf + offsetof(ZR8_ARRAY_HEADER, sizeOfEachElementInBytes), &stride, sizeof stride);
  // A skipped status marks an array still to be filled; with any other status the existing content
  // is kept.
  if (headerCheck && zlHdrStatus(buf) != ZL8_API_BUFFER_STATUS_SKIPPED) return 0;
  const ZR8_ARRAY_HEADER refHeader = headerOf(refArray);
  const U16 avail = refHeader.availableNumberOfElements;
  const U16 refs = refHeader.numberOfArrayElements;
  if (refs == 0) {
    setArrayHeader(buf, ZL8_API_BUFFER_STATUS_ERROR, avail, 0, (U16)elemSize);
    setBufferStatus(bs, ZL8_API_BUFFER_STATUS_ERROR, 8);
    return 0;
  }
  U32 last = 0;
  U32 done = 0;
  U32 at = 8;
  // Elements smaller than their own 8-byte header are not walked, since elemSize - 8 would wrap.
  for (U32 i = 0; i < refs && elemSize >= 8; ++i) {
    // The first comparison protects the unsigned subtraction in the second.
    if (len < at || len - at < 8) break;
    const U32 space = len - at;
    UnitData u;
    U32 r = probe(i, &u);
    if (r == ZL8_STATUS_MEMORY_ALLOC_FAILED) return r;
    // The walk continues after a failed unit and returns the status of the last one, so a failure
    // in the middle shows only in that element's header.
    last = r;
    U8* e = buf + at;
    U32 cut = u.dataLength;
    // The copy is limited by the rest of the buffer and by the element. With 96 data bytes, 40
    // bytes left and elements of 64, 32 bytes are copied while the header still reports 104,
    // telling the caller how much there is.
    if (cut > space - 8) cut = space - 8;
    if (cut > elemSize - 8) cut = elemSize - 8;
    setAPIHeader(e, u.status, u.fullLength + 8);
    if (u.status == ZL8_API_BUFFER_STATUS_SUCCESS && u.data && cut) memcpy(e + sizeof(ZR8_API_HEADER), u.data, cut);
    ++done;
    // A cut-off last element is counted, but nothing can follow it.
    if (space < elemSize) break;
    at += elemSize;
  }
  setArrayHeader(buf, ZL8_API_BUFFER_STATUS_SUCCESS, avail, (U16)done, (U16)elemSize);
  setBufferStatus(bs, ZL8_API_BUFFER_STATUS_SUCCESS, len);
  return last;
}

// Two-step standard INQUIRY of one unit into data (512 bytes).
U32 twoStepInquiry(U32 ctrlId, U16 pid, U64 lun, U8* data, UnitData* u, U64 oem) {
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  // The buffer is shared between units, so the previous unit's bytes must go before the length
  // byte is read.
  memset(data, 0, 512);
  U32 r = fireSCSIInquiry(ctrlId, pid, 10, data, 0, lun, oem, &rsp);
  if (r != 0) {
    u->status = ZL8_API_BUFFER_STATUS_ERROR;
    u->fullLength = 0;
    return r;
  }
  // Byte 4 counts the bytes that follow it, so 5 are added: 31 gives 36. The maximum is 260, which
  // fits the 512-byte buffer.
  const U32 want = (U32)data[4] + 5u;
  // A unit that reports no additional length is a success without data, and its element consists
  // of the header alone.
  if (data[4] == 0) {
    u->status = ZL8_API_BUFFER_STATUS_SUCCESS;
    u->fullLength = 0;
    return 0;
  }
  memset(&rsp, 0, sizeof rsp);
  r = fireSCSIInquiry(ctrlId, pid, (U16)want, data, 0, lun, oem, &rsp);
  u->fullLength = want;
  if (r != 0 || data[4] == 0) {
    u->status = ZL8_API_BUFFER_STATUS_ERROR;
    return r;
  }
  u->status = ZL8_API_BUFFER_STATUS_SUCCESS;
  u->data = data;
  u->dataLength = want;
  return 0;
}

}  // namespace

U32 fillSCSIInquiry(U32 ctrlId, U8 ifType, const U8* refArray, const U8* numArray, U8* buf, U32 len, U8* scratch,
                    ZL8_DATA_BUFFER_STATUS* bs, U64 oem) {
  const U32 elem = number(numArray, 0);
  U8* data = static_cast<U8*>(calloc(1, 512));
  if (data == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  // The units belong to one device, so the id of the first entry serves for all and just the LUN
  // changes.
  const U16 pid = refAt(refArray, 0)->ref.zrDevRef.persistentId;
  U32 r = walkUnits(refArray, elem, buf, len, bs, [&](U32 i, UnitData* u) {
    const U64 lun = ifType == ZR8_PD_INTERFACE_TYPE_NVME ? 0 : refAt(refArray, i)->lun;
    U32 s = twoStepInquiry(ctrlId, pid, lun, data, u, oem);
    // Keeps the answer for fillGenDataByInterfaceType, which can reuse it for SAS instead of
    // asking again. An entry holds the length in its first 4 bytes and the data from byte 8, so it
    // needs room for up to 268 bytes.
    if (s == 0 && u->data && scratch) {
      U8* entry = scratch + (size_t)ZL8_UNIT_SCRATCH_ENTRY * i;
      memcpy(entry, &u->dataLength, 4);
      memcpy(entry + 8, data, u->dataLength);
    }
    return s;
  });
  free(data);
  return r;
}

U32 fillVPDPage83(U32 ctrlId, U8 ifType, const U8* refArray, const U8* numArray, U8* buf, U32 len,
                  ZL8_DATA_BUFFER_STATUS* bs, U64 oem) {
  const U32 elem = number(numArray, 2);
  const U16 pid = refAt(refArray, 0)->ref.zrDevRef.persistentId;
  U8* data = nullptr;
  U32 r = walkUnits(refArray, elem, buf, len, bs, [&](U32 i, UnitData* u) -> U32 {
    const U64 lun = ifType == ZR8_PD_INTERFACE_TYPE_NVME ? 0 : refAt(refArray, i)->lun;
    U8 head[10] = {0};
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    U32 s = fireSCSIInquiry(ctrlId, pid, 10, head, scsi::VPD_DEVICE_IDENTIFICATION, lun, oem, &rsp);
    if (s != 0) {
      u->status = ZL8_API_BUFFER_STATUS_ERROR;
      return s;
    }
    // The page length is big-endian in bytes 2 and 3 and excludes the 4-byte page header: 0x00
    // 0x3C is 60, for a total of 64.
    const U32 pageLength = (U32)head[2] << 8 | head[3];
    const U32 total = pageLength + 4u;
    u->fullLength = total;
    // The previous unit's page has been copied by now. The last one is freed after the walk.
    free(data);
    data = static_cast<U8*>(calloc(1, total));
    if (data == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
    memset(&rsp, 0, sizeof rsp);
    s = fireSCSIInquiry(ctrlId, pid, (U16)total, data, scsi::VPD_DEVICE_IDENTIFICATION, lun, oem, &rsp);
    // An empty page marks the element as an error, although the returned status is 0.
    if (s != 0 || pageLength == 0) {
      u->status = ZL8_API_BUFFER_STATUS_ERROR;
      return s;
    }
    u->status = ZL8_API_BUFFER_STATUS_SUCCESS;
    u->data = data;
    u->dataLength = total > 0xFFFFu ? 0xFFFFu : total;
    return 0;
  });
  free(data);
  return r;
}

U32 fillGenDataByInterfaceType(U32 ctrlId, U8 enclosure, U8 ifType, U8 reuse, const U8* refArray,
                               const U8* numArray, U8* buf, U32 len, U8* scratch, ZL8_DATA_BUFFER_STATUS* bs,
                               U64 oem) {
  const U32 elem = number(numArray, 1);
  if (len < 8) return 0;
  // An enclosure has no such data, so the array is marked skipped with no elements.
  if (enclosure) {
    setArrayHeader(buf, ZL8_API_BUFFER_STATUS_SKIPPED, 0, 0, (U16)elem);
    setBufferStatus(bs, ZL8_API_BUFFER_STATUS_SKIPPED, 0);
    return 0;
  }
  const U16 pid = refAt(refArray, 0)->ref.zrDevRef.persistentId;
  // Needs fillSCSIInquiry to have filled the same scratch area for the same references. No command
  // is sent, and the header check is turned off, so the array is written whatever its current
  // status.
  if (ifType == ZR8_PD_INTERFACE_TYPE_SAS && reuse) {
    return walkUnits(
        refArray, elem, buf, len, bs,
        [&](U32 i, UnitData* u) -> U32 {
          const U8* entry = scratch + (size_t)ZL8_UNIT_SCRATCH_ENTRY * i;
          U32 l;
          memcpy(&l, entry, 4);
          u->status = ZL8_API_BUFFER_STATUS_SUCCESS;
          u->fullLength = l;
          u->data = entry + 8;
          u->dataLength = l;
          return 0;
        },
        false);
  }
  if (ifType != ZR8_PD_INTERFACE_TYPE_SAS && ifType != ZR8_PD_INTERFACE_TYPE_SATA &&
      ifType != ZR8_PD_INTERFACE_TYPE_NVME) {
    // Replaces the type and status bits of the first header byte and keeps its top two bits.
    buf[0] = (U8)((buf[0] & 0xC0u) | ZL8_API_HEADER_TYPE_ARRAY | (ZL8_API_BUFFER_STATUS_ERROR << 3));
    setBufferStatus(bs, ZL8_API_BUFFER_STATUS_ERROR, 8);
    return 0;
  }
  const U32 size = ifType == ZR8_PD_INTERFACE_TYPE_NVME ? 4096u : 512u;
  U8* data = static_cast<U8*>(calloc(1, size));
  if (data == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  U32 r = walkUnits(refArray, elem, buf, len, bs, [&](U32 i, UnitData* u) -> U32 {
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    memset(data, 0, size);
    // Without a stored answer, SAS units are asked with the same two-step inquiry.
    if (ifType == ZR8_PD_INTERFACE_TYPE_SAS) return twoStepInquiry(ctrlId, pid, refAt(refArray, i)->lun, data, u, oem);
    // The NVMe identify takes no LUN, so all references get data from the same request.
    U32 s = ifType == ZR8_PD_INTERFACE_TYPE_SATA
                ? fireSATAPassthru(ctrlId, pid, 512, data, ata::CMD_IDENTIFY_DEVICE, refAt(refArray, i)->lun, oem, &rsp)
                : fireNVMEIdentify(ctrlId, pid, 4096, data, nullptr, oem, &rsp);
    if (s != 0) {
      u->status = ZL8_API_BUFFER_STATUS_ERROR;
      u->fullLength = 0;
      return s;
    }
    u->status = ZL8_API_BUFFER_STATUS_SUCCESS;
    u->fullLength = size;
    u->data = data;
    u->dataLength = size;
    return 0;
  });
  free(data);
  return r;
}

U32 getControllerInfo(ZL8_LIB_CMD_PARAM_T* plcp) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_INPUT_PARAMETER;
    return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  }
  setBufStatus(plcp, 0, 0, 0);
  if (n < 2) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_COUNT;
    return ZL8_STATUS_INVALID_DATA_BUF_COUNT;
  }
  const U32 kStatic = 336, kOem = 48;
  // Private zeroed copies of buffers 2, 5 and 6. The serial number is completed in them at full
  // size, even where the caller's buffer is shorter or absent.
  U8* st = static_cast<U8*>(calloc(1, kStatic));
  U8* oem = static_cast<U8*>(calloc(1, kOem));
  U8* pop = static_cast<U8*>(calloc(1, kStatic));
  auto release = [&]() {
    free(st);
    free(oem);
    free(pop);
  };
  if (!st || !oem || !pop) {
    release();
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 r = sendDCMD(plcp);
  struct Slot {
    U32 index;
    U8* copy;
    U32 size;
  } slots[3] = {{2, st, kStatic}, {5, oem, kOem}, {6, pop, kStatic}};
  auto present = [&](U32 i) {
    // The index test comes first, so no descriptor beyond the packet's count is read.
    return i < n && zlPacketDataBuf(plcp, i)->address != 0 && zlPacketDataBuf(plcp, i)->length != 0;
  };
  for (const Slot& s : slots) {
    if (!present(s.index)) continue;
    ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, s.index);
    memcpy(s.copy, reinterpret_cast<U8*>((uintptr_t)b->address), b->length < s.size ? b->length : s.size);
  }
  const U16 fw = plcp->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
  // The command can be delivered and still be refused by the firmware. The return value is then 0
  // and the extended status is what shows the failure.
  if (r != 0 || fw != 0) {
    plcp->cmdRsp.ZLStatus = r;
    plcp->cmdRsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
    release();
    return r;
  }
  const size_t serialAt = offsetof(ZR8_CTRL_STATIC_INFO, serialNumber);
  // Also true when buffer 6 was not supplied, because its copy is still zero. A failure to get the
  // number is logged and the rest of the answer is returned.
  if (pop[serialAt] == 0) {
    U32 s = getControllerSerialNumber(plcp->ctrlId, st, oem, pop, plcp->oemBufferAddress);
    if (s != 0) debugLog(ZL8_DBG_ERROR, "%s: getControllerSerialNumber failed 0x%x", __func__, s);
  }
  for (const Slot& s : slots) {
    if (!present(s.index)) continue;
    ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, s.index);
    // The same limit as on the way in, so no more than the caller's length is written back.
    memcpy(reinterpret_cast<U8*>((uintptr_t)b->address), s.copy, b->length < s.size ? b->length : s.size);
  }
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  plcp->cmdRsp.ZLStatus = 0;
  release();
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", __func__, 0u);
  return 0;
}
