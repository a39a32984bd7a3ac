// Operating-system names of a controller's drives and volumes with their
// bus, target and LUN; the firmware's drive and volume id lists; REPORT LUNS.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlhandlers.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/Opcodes.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace {

const U32 kOpQueryList = ZR8_OPC_QUERY_LIST;
const U32 kQueryReplyBytes = 2048;
const U32 kNameMax = 256;

ZL_INT_OS_NAME* osElem(ZL_INT_OS_NAME_LIST* l, U32 i) { return &l->element[0] + i; }
ZL8_TARGET_MAP* mapElem(ZL8_TARGET_MAP_LIST* l, U32 i) { return &l->map[0] + i; }

void markAbsent(ZL8_TARGET_MAP* m) {
  m->persistentId = 0xFFFF;
  m->devHandle = 0xFFFF;
  m->targetId = 0x0000FFFF;
  m->bus = 0xFF;
}

bool absent(const ZL8_TARGET_MAP* m) { return m->persistentId == 0xFFFF; }

U64 lunAt(const U8* reply, U32 j) {
  U64 v;
  memcpy(&v, reply + 8 + 8 * j, 8);
  return v;
}

// REPORT LUNS for one device, asked again with room for every LUN when the
// first answer reports more than one. The reply buffer is handed back.
U32 reportAllLuns(U32 ctrlId, U16 pid, U8** reply, U16* count, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  *count = 0;
  *reply = static_cast<U8*>(calloc(1, 16));
  if (*reply == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pBuf] Memory allocation failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 r = reportLunsScsiCmd(ctrlId, pid, 16, *reply, count, oem, rsp);
  if (r != 0 || *count <= 1) return r;
  const U32 len = (U32)*count * 8u + 8u;
  U8* big = static_cast<U8*>(calloc(1, len));
  if (big == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pBuf] Memory allocation failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  free(*reply);
  *reply = big;
  const U16 asked = *count;
  r = reportLunsScsiCmd(ctrlId, pid, len, big, count, oem, rsp);
  // Never walk more LUNs than the buffer holds.
  if (*count > asked) *count = asked;
  return r;
}

// Pairs each LUN of a device with the next OS name of the same persistent
// id and target and appends a working element; the working list never
// grows beyond its capacity. The target takes part because a drive and a
// volume may share a persistent id (volumes are numbered by target id,
// drives by device id): each has a target of its own in the driver's map.
void pairLuns(ZL_INT_OS_NAME_LIST* os, ZL_INT_OS_NAME_LIST* work, U32 capacity, const ZL8_TARGET_MAP* m,
              const U8* reply, U16 lunCount) {
  const U16 pid = m->persistentId;
  U32 from = 0;
  for (U32 j = 0; j < lunCount; ++j) {
    U32 k = from;
    while (k < os->count && (osElem(os, k)->persistentId != pid || osElem(os, k)->targetId != m->targetId)) ++k;
    if (k >= os->count) break;
    from = k + 1;
    if (work->count >= capacity) {
      debugLog(ZL8_DBG_WARNING, "%s: working list full, persistentId=0x%x lun %u left out", __func__, pid, j);
      return;
    }
    ZL_INT_OS_NAME* src = osElem(os, k);
    ZL_INT_OS_NAME* dst = osElem(work, work->count++);
    memset(dst, 0, sizeof *dst);
    dst->persistentId = src->persistentId;
    dst->targetId = src->targetId;
    dst->lun = lunAt(reply, j);
    dst->nameLength = src->nameLength > kNameMax ? (U16)kNameMax : src->nameLength;
    memcpy(dst->name, src->name, dst->nameLength);
    debugLog(ZL8_DBG_DETAIL, "%s: ### bus=0x%x devPersistentId=0x%x targetId=0x%x lun=0x%llx osNamelen=0x%x",
             __func__, 0u, dst->persistentId, dst->targetId, (unsigned long long)dst->lun, dst->nameLength);
  }
}

}  // namespace

void SwapBytes(const void* src, void* dst, U32 length) {
  const U8* s = static_cast<const U8*>(src);
  U8* d = static_cast<U8*>(dst);
  memset(d, 0, length);
  for (U32 i = 0; i < length; ++i) d[i] = s[length - 1 - i];
}

U32 reportLunsScsiCmd(U32 ctrlId, U16 pid, U32 allocation, U8* reply, U16* lunCount, U64 oem,
                      ZL8_RSP_STATUS_T* rsp) {
  U8 cdb[12] = {0};
  cdb[0] = scsi::OP_REPORT_LUNS;  // allocation length big-endian at bytes 6-9
  wire::storeBe32(cdb + 6, allocation);
  // A drive's LUN list, once read, answers the same question for the run
  // (the probe keeps it).
  U32 r = sendProbe(ctrlId, pid, 0, cdb, sizeof cdb, reply, allocation, oem, rsp);
  U32 listLength = 0;
  if (allocation >= 4) SwapBytes(reply, &listLength, 4);
  *lunCount = (U16)((listLength / 8u) > 0xFFFFu ? 0xFFFFu : listLength / 8u);
  return r;
}

U32 getZl8DeviceList(U32 ctrlId, U8 queryType, U32 value, U16* count, U16* ids) {
  if (ids == nullptr || count == nullptr) return ZL8_STATUS_NULL_POINTER;
  *count = 0;
  U8* reply = static_cast<U8*>(calloc(1, kQueryReplyBytes));
  if (reply == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pZrBitMap] memory allocation failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  DCMD_MBOX mbox;
  memset(&mbox, 0, sizeof mbox);
  mbox.w[0] = queryType;
  mbox.w[1] = value;
  void* bufs[2] = {nullptr, reply};
  U32 lengths[2] = {0, kQueryReplyBytes};
  U32 flags[2] = {ZL8_DIR_NONE, ZL8_DIR_READ};
  U16 fw = 0;
  U32 r = sendInternalDCMD(ctrlId, kOpQueryList, mbox.b, 2, bufs, lengths, flags, &fw, nullptr);
  if (fw != 0) {
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", __func__, (unsigned)fw);
    free(reply);
    return fw;
  }
  U16 bits = 0;
  memcpy(&bits, reply, 2);
  U32 bytes = ((U32)bits + 31u) / 32u * 4u;
  if (bytes > kQueryReplyBytes - 4) bytes = kQueryReplyBytes - 4;
  U16 n = 0;
  for (U32 b = 0; b < bytes && n < ZL8_MAX_QUERY_IDS; ++b)
    for (U32 k = 0; k < 8 && n < ZL8_MAX_QUERY_IDS; ++k)
      if (reply[4 + b] & (1u << k)) ids[n++] = (U16)(8 * b + k);
  *count = n;
  free(reply);
  return r;
}

U32 getOsDevicesName(ZL8_LIB_CMD_PARAM_T* plcp) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_DATA_BUF_COUNT_ZERO;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit, nRetValue=0x%x", __func__, plcp->cmdRsp.ZLStatus);
    return ZL8_STATUS_DATA_BUF_COUNT_ZERO;
  }
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_CTRL_ID;
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  if (b0->address == 0 || b0->length == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Buffer too short, plcp->databuf[0].length=0x%x, status=0x%x", __func__, b0->length,
             ZL8_STATUS_INSUFFICIENT_BUFFER);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INSUFFICIENT_BUFFER;
    return ZL8_STATUS_INSUFFICIENT_BUFFER;
  }
  if (b0->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", __func__);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  const U16 wanted = plcp->cmdParam0.cmdParam_2b[0];
  const U32 ctrlId = plcp->ctrlId;
  const U64 oem = plcp->oemBufferAddress;
  debugLog(ZL8_DBG_DETAIL, "%s:  nPersistentId=0x%x pZlcp->databuf[0].length=0x%x", __func__, wanted, b0->length);

  U32 tcount = 0, com = 0;
  U32 r = getTargetDeviceCount(ctrlId, &tcount, &com);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: getTargetDeviceCount failed with return value 0x%x, comStatus 0x%x", __func__, r, com);
    plcp->cmdRsp.ZLStatus = r;
    plcp->cmdRsp.comStatus = com;
    return r;
  }
  ZL8_TARGET_MAP_LIST* map = static_cast<ZL8_TARGET_MAP_LIST*>(calloc(1, 2 + 12 * (size_t)(tcount ? tcount : 1)));
  if (map == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pZlTargetDevInfoList] memory allocation failed", __func__);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  if (tcount != 0) {
    r = getTargetDeviceInfoList(ctrlId, map, tcount, &com);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: getTargetDeviceInfoList failed with return value 0x%x, comStatus 0x%x", __func__, r,
               com);
      plcp->cmdRsp.ZLStatus = r;
      plcp->cmdRsp.comStatus = com;
      free(map);
      return r;
    }
  }
  const U32 entries = map->count < tcount ? map->count : tcount;

  U16* devIds = static_cast<U16*>(calloc(ZL8_MAX_DEVICE_IDS, sizeof(U16)));
  const size_t listBytes = 2 + sizeof(ZL_INT_OS_NAME) * (size_t)(entries ? entries : 1);
  ZL_INT_OS_NAME_LIST* os = static_cast<ZL_INT_OS_NAME_LIST*>(calloc(1, listBytes));
  ZL_INT_OS_NAME_LIST* work = static_cast<ZL_INT_OS_NAME_LIST*>(calloc(1, listBytes));
  U8* lunReply = nullptr;
  auto cleanup = [&]() {
    free(map);
    free(devIds);
    free(os);
    free(work);
    free(lunReply);
  };
  if (devIds == nullptr || os == nullptr || work == nullptr) {
    if (os == nullptr) debugLog(ZL8_DBG_ERROR, "%s: [pZlIntOSNameList] memory allocation failed", __func__);
    else if (work == nullptr) debugLog(ZL8_DBG_ERROR, "%s: [pZlTempOSNameList] memory allocation failed", __func__);
    cleanup();
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U16 pdCount = 0, ldCount = 0;
  if (getZl8DeviceList(ctrlId, ZR8_QUERY_TYPE_PD_LIST, 0, &pdCount, devIds) != 0) pdCount = 0;
  if (getZl8DeviceList(ctrlId, ZR8_QUERY_TYPE_LD_LIST, 0, &ldCount, devIds + pdCount) != 0) ldCount = 0;
  const U32 idCount = (U32)pdCount + ldCount;
  if (idCount != 0) {
    for (U32 t = 0; t < entries; ++t) {
      ZL8_TARGET_MAP* m = mapElem(map, t);
      bool known = false;
      for (U32 i = 0; i < idCount && !known; ++i) known = devIds[i] == m->persistentId;
      if (!known) {
        debugLog(ZL8_DBG_ERROR, "%s:  Device not found PId=0x%x", __func__, m->persistentId);
        markAbsent(m);
      }
    }
  }
  if (entries != 0) getOsDiskInformation(ctrlId, map, os);
  if (os->count > entries) os->count = (U16)entries;

  ZL8_RSP_STATUS_T scratch;
  if (wanted == 0xFFFF) {
    // A device the firmware does not list is left out; the devices after
    // it in the map are still reported.
    for (U32 t = 0; t < entries; ++t) {
      ZL8_TARGET_MAP* m = mapElem(map, t);
      if (absent(m)) continue;
      debugLog(ZL8_DBG_DETAIL, "%s:  ### devPersistentId=0x%x bus=0x%x Target=0x%x", __func__, m->persistentId, m->bus,
               m->targetId);
      memset(&scratch, 0, sizeof scratch);
      free(lunReply);
      lunReply = nullptr;
      U16 luns = 0;
      U32 lr = reportAllLuns(ctrlId, m->persistentId, &lunReply, &luns, oem, &scratch);
      if (lr == ZL8_STATUS_MEMORY_ALLOC_FAILED) {
        cleanup();
        plcp->cmdRsp.ZLStatus = lr;
        return lr;
      }
      if (lr != 0) debugLog(ZL8_DBG_ERROR, "%s:  ReportLuns failed for persistentId=0x%x", __func__, m->persistentId);
      debugLog(ZL8_DBG_DETAIL, "%s: nLunCount %d", __func__, luns);
      pairLuns(os, work, entries, m, lunReply, luns);
    }
  } else {
    const ZL8_TARGET_MAP* found = nullptr;
    for (U32 t = 0; t < entries; ++t)
      if (mapElem(map, t)->persistentId == wanted) found = mapElem(map, t);
    if (found == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: persistentId=0x%x not found in the driver's map", __func__, wanted);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_DEVICE_NOT_FOUND;
      plcp->cmdRsp.comStatus = com;
      plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
      cleanup();
      return ZL8_STATUS_DEVICE_NOT_FOUND;
    }
    debugLog(ZL8_DBG_DETAIL, "%s:  Issue report LUNS to ## bus=0x%x nTargetId=0x%x", __func__, found->bus,
             found->targetId);
    memset(&scratch, 0, sizeof scratch);
    U16 luns = 0;
    U32 lr = reportAllLuns(ctrlId, wanted, &lunReply, &luns, oem, &scratch);
    if (lr != 0) {
      plcp->cmdRsp = scratch;
      plcp->cmdRsp.ZLStatus = lr;
      cleanup();
      return lr;
    }
    pairLuns(os, work, entries, found, lunReply, luns);
  }

  // The reply: entries sized by the longest name (a 256-byte name included).
  U32 longest = 0;
  for (U32 i = 0; i < work->count; ++i)
    if (osElem(work, i)->nameLength > longest) longest = osElem(work, i)->nameLength;
  const U32 entrySize = (longest + 33u + 3u) / 4u * 4u;
  U8* out = reinterpret_cast<U8*>((uintptr_t)b0->address);
  const U32 fit = b0->length >= 8 ? (b0->length - 8) / entrySize : 0;
  const U32 copied = work->count < fit ? work->count : fit;
  if (b0->length >= 8) memset(out, 0, 8);
  for (U32 i = 0; i < copied; ++i) {
    const ZL_INT_OS_NAME* e = osElem(work, i);
    // Entries of entrySize bytes after the list header; each name runs on
    // past the record's own two name bytes.
    U8* d = out + sizeof(ZL8_ARRAY_HEADER_T) + (size_t)entrySize * i;
    memset(d, 0, entrySize);
    ZL8_OS_DEVICE_NAME_T* rec = reinterpret_cast<ZL8_OS_DEVICE_NAME_T*>(d);
    const U32 bus = 0;
    rec->persistentId = e->persistentId;
    rec->bus = bus;
    rec->target = e->targetId;
    rec->lun = e->lun;
    rec->osName.length = e->nameLength;
    memcpy(d + offsetof(ZL8_OS_DEVICE_NAME_T, osName) + offsetof(ZL8_OS_NAME, name), e->name, e->nameLength);
    debugLog(ZL8_DBG_DETAIL,
             "%s: ### copy data to user mem[%d] bus=0x%x devPersistentId=0x%x targetId=0x%x lun=0x%llx osNamelen=0x%x",
             __func__, (int)i, bus, e->persistentId, e->targetId, (unsigned long long)e->lun, e->nameLength);
  }
  if (b0->length >= 8) {
    ZL8_ARRAY_HEADER_T* h = reinterpret_cast<ZL8_ARRAY_HEADER_T*>(out);
    setArrayHeader(h, ZL8_API_BUFFER_STATUS_SUCCESS, work->count, (U16)copied, (U16)entrySize);
  }
  debugLog(ZL8_DBG_DETAIL, "%s:  ### nValidExposedDevCount=0x%x nOfBufCntToBeCopyed=0x%x", __func__, work->count,
           copied);
  debugLog(ZL8_DBG_DETAIL, "%s:  ### remaing bytes to copy=0x%x ", __func__,
           b0->length >= 8 ? b0->length - 8 - copied * entrySize : 0u);
  cleanup();
  plcp->cmdRsp.ZLStatus = 0;
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  for (U32 i = 1; i < n && i < ZL8_MAX_DATA_BUFFER_STATUS; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", __func__, 0u);
  return 0;
}
