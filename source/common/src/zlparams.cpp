// Library parameters: reading and changing the debug-log settings through
// library commands 4 and 5; the out-of-band and platform commands of the
// same group are not supported.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlctrltable.h"
#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlmemory.h"

namespace {

const U32 kLibParamSize = 24;

U8* bufAddr(const ZL8_DATA_BUF_T* b) { return reinterpret_cast<U8*>((uintptr_t)b->address); }
bool present(const ZL8_DATA_BUF_T* b) { return b->address != 0 && b->length != 0; }

U32 fail(ZL8_LIB_CMD_PARAM_T* plcp, const char* fn, U32 status) {
  plcp->cmdRsp.ZLStatus = status;
  debugLog(ZL8_DBG_ERROR, "%s: Exit, plcp->cmdRsp.ZLStatus=0x%x", fn, status);
  return status;
}

// Copies a text record (API header then the text without terminator).
void fillGenericText(ZL8_LIB_CMD_PARAM_T* plcp, U32 index, const char* text) {
  ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, index);
  U8* out = bufAddr(b);
  U32 len = (U32)strlen(text);
  ZL8_API_HEADER h;
  memset(&h, 0, sizeof h);
  zlSetHdr(&h, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
  h.availableSizeInBytes = (U32)sizeof h + len;
  memcpy(out, &h, sizeof h);
  U32 room = b->length - (U32)sizeof h;
  memcpy(out + sizeof h, text, room < len ? room : len);
  setBufStatus(plcp, index, h.availableSizeInBytes, ZL8_API_BUFFER_STATUS_SUCCESS);
}

// The log file name: the full path after the directory and its separator.
const char* fileNamePart(void) {
  const char* path = gZL8Debug.path;
  const char* dir = gZL8Debug.dir;
  if (path[0] == '\0') return path;
  if ((dir[0] == '/' || dir[0] == '\\') && dir[1] == '\0') return path + 1;
  size_t d = strlen(dir);
  if (strlen(path) <= d) return "";
  return path + d + 1;
}

}  // namespace

U32 getLibParameters(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  const U32 n = plcp->numDataBufElements;
  debugLog(ZL8_DBG_DETAIL, "%s: plcp->numDataBufElements 0x%x", fn, n);
  if (n == 0) return fail(plcp, fn, ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  for (U32 i = 0; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  for (int k = 2; k >= 0; --k) {
    if ((U32)k >= n) continue;
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, (U32)k);
    if (!present(b)) continue;
    if (b->flags != ZL8_DIR_READ) {
      debugLog(ZL8_DBG_ERROR, "%s: buffer[%d] data flag is invalid", fn, k);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
      return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    }
    if (b->length < 8) {
      if (k == 0)
        debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [libParamSize:size] [%u:%lu]", fn, 8u, (unsigned long)b->length);
      else
        debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [genDataSize:size] [%u:%lu]", fn, 8u, (unsigned long)b->length);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
      return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    }
  }
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  if (present(b0)) {
    ZlHeld<ZL8_LIB_PARAMETERS> held = zlAllocZeroed<ZL8_LIB_PARAMETERS>(kLibParamSize);
    ZL8_LIB_PARAMETERS* pZL8LibParam = held.get();
    if (pZL8LibParam == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [pZL8LibParam] Memory Alloc failed", fn);
      setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
      return ZL8_STATUS_MEMORY_ALLOC_FAILED;
    }
    zlSetHdr(&pZL8LibParam->header, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    pZL8LibParam->header.availableSizeInBytes = kLibParamSize;
    pZL8LibParam->debugLevelMask = getDebugLevelMask();
    pZL8LibParam->debugLevel = (U8)getDebugLevel();
    pZL8LibParam->overwriteLog = getAppend() ? 0 : 1;
    pZL8LibParam->eventPrintStrings = gZL8Debug.printString;
    pZL8LibParam->logFileCount = gZL8Debug.fileCount;
    pZL8LibParam->logSizeKiB = getDebugLogSize();
    memcpy(bufAddr(b0), pZL8LibParam, b0->length < kLibParamSize ? b0->length : kLibParamSize);
    setBufStatus(plcp, 0, kLibParamSize, ZL8_API_BUFFER_STATUS_SUCCESS);
    debugLog(ZL8_DBG_DETAIL, "%s: Filled ZL8 LIB PARAMETERS", fn);
  }
  if (n >= 2 && present(zlPacketDataBuf(plcp, 1))) {
    fillGenericText(plcp, 1, gZL8Debug.dir);
    debugLog(ZL8_DBG_DETAIL, "%s: Filled ZL8 debug directory path pLibGenericData->lengthInBytes=%u path=%s", fn,
             (U32)(8 + strlen(gZL8Debug.dir)), gZL8Debug.dir);
  }
  if (n >= 3 && present(zlPacketDataBuf(plcp, 2))) {
    const char* name = fileNamePart();
    fillGenericText(plcp, 2, name);
    debugLog(ZL8_DBG_DETAIL, "%s: Filled ZL8 debug file name pLibGenericData2->lengthInBytes=%u FileName =%s", fn,
             (U32)(8 + strlen(name)), name);
  }
  for (U32 i = 3; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  plcp->cmdRsp.ZLStatus = 0;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit, rval=0x%x", fn, 0u);
  return 0;
}

U32 setLibParameters(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  if (!gZL8Debug.mutexCreated) {
    U32 r = initDebugMutex();
    if (r != 0) {
      plcp->cmdRsp.ZLStatus = r;
      return r;
    }
    debugLog(ZL8_DBG_DETAIL, "%s: [gZL8Debug.m_mutex] created", fn);
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  const U32 n = plcp->numDataBufElements;
  if (n == 0) return fail(plcp, fn, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const U8 marksBefore = gZL8Debug.configured;
  if ((marksBefore & ZL8_DBG_CONFIGURED_ALL) != ZL8_DBG_CONFIGURED_ALL && n < 3)
    return fail(plcp, fn, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  static const char* const kLenFmt[3] = {
      "%s: Insufficient length [libParamSize:actualSize:availSize] [%u:%lu:%u]",
      "%s: Insufficient length [genDataSize:actualSize:availSize] [%u:%lu:%u]",
      "%s: Insufficient length [length:actualSize:availSize] [%u:%lu:%u]",
  };
  for (int k = 2; k >= 0; --k) {
    if ((U32)k >= n) continue;
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, (U32)k);
    if (!present(b)) return fail(plcp, fn, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
    if (b->flags != ZL8_DIR_WRITE) {
      debugLog(ZL8_DBG_ERROR, "%s: buffer[%d] data flag is invalid", fn, k);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
      return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    }
    if (b->length < 8) {
      debugLog(ZL8_DBG_ERROR, kLenFmt[k], fn, 8u, (unsigned long)b->length, 0u);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
      return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    }
    const U8* data = bufAddr(b);
    if (validateZL8APIHeaderInfo(data) != 0) {
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_INPUT_PARAMETER;
      return ZL8_STATUS_INVALID_INPUT_PARAMETER;
    }
    const U32 avail = reinterpret_cast<const ZL8_API_HEADER*>(data)->availableSizeInBytes;
    if (avail == 0) {
      debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [availableSizeInBytes] [%u]", fn, avail);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
      return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    }
    // The record must fit its buffer: its size is never larger than what
    // the caller handed over.
    if (avail < 8 || avail > b->length || (k == 0 && (b->length < kLibParamSize || avail < kLibParamSize))) {
      debugLog(ZL8_DBG_ERROR, kLenFmt[k], fn, 8u, (unsigned long)b->length, avail);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
      return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    }
  }
  const ZL8_LIB_PARAMETERS* p0 = reinterpret_cast<const ZL8_LIB_PARAMETERS*>(bufAddr(zlPacketDataBuf(plcp, 0)));
  const U32 mask = p0->debugLevelMask;
  const U32 size = p0->logSizeKiB;
  if (setDebugLevel(p0->debugLevel) != 0) return fail(plcp, fn, ZL8_STATUS_INVALID_INPUT_PARAMETER);
  setDebugLevelMask(mask & 0xFFu);
  if (marksBefore != 0) {
    setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    for (U32 i = 1; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    plcp->cmdRsp.ZLStatus = 0;
    debugLog(ZL8_DBG_WARNING, "%s: Only debug level and mask parameter is set   Exit, rval=0x%x", fn, 0u);
    return 0;
  }
  if (setAppend(p0->overwriteLog) != 0) return fail(plcp, fn, ZL8_STATUS_INVALID_INPUT_PARAMETER);
  setDebugFileCount(p0->logFileCount);
  if (setDebugLogSize(size) != 0) return fail(plcp, fn, ZL8_STATUS_INVALID_INPUT_PARAMETER);
  setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  gZL8Debug.printString = p0->eventPrintStrings;
  gZL8Debug.configured = ZL8_DBG_CONFIGURED_PARAMS;
  if (n >= 2) {
    const U8* p1 = bufAddr(zlPacketDataBuf(plcp, 1));
    const U32 avail = reinterpret_cast<const ZL8_API_HEADER*>(p1)->availableSizeInBytes;
    if (setDebugDirPath(reinterpret_cast<const char*>(p1 + 8), avail - 8) != 0)
      gZL8Debug.level = 0;
    else
      setBufStatus(plcp, 1, avail, ZL8_API_BUFFER_STATUS_SUCCESS);
    gZL8Debug.configured |= ZL8_DBG_CONFIGURED_DIR;
  }
  if (n >= 3) {
    const U8* p2 = bufAddr(zlPacketDataBuf(plcp, 2));
    const U32 avail = reinterpret_cast<const ZL8_API_HEADER*>(p2)->availableSizeInBytes;
    if (setDebugFileName(reinterpret_cast<const char*>(p2 + 8), avail - 8) != 0)
      gZL8Debug.level = 0;
    else
      setBufStatus(plcp, 2, avail, ZL8_API_BUFFER_STATUS_SUCCESS);
    gZL8Debug.configured |= ZL8_DBG_CONFIGURED_FILE;
  }
  for (U32 i = 3; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  if (gZL8Debug.level != 0 && gZL8Debug.append == 0) removeDebugLogFile();
  plcp->cmdRsp.ZLStatus = 0;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit, rval=0x%x", fn, 0u);
  return 0;
}

namespace {
U32 unsupported(ZL8_LIB_CMD_PARAM_T* plcp) {
  plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_COMMAND;
  return ZL8_STATUS_INVALID_COMMAND;
}
}  // namespace

U32 getOobParameters(ZL8_LIB_CMD_PARAM_T* plcp) { return unsupported(plcp); }
U32 setOobParameters(ZL8_LIB_CMD_PARAM_T* plcp) { return unsupported(plcp); }
U32 setDebugMode(ZL8_LIB_CMD_PARAM_T* plcp) { return unsupported(plcp); }
U32 setUefiBSDDriverInfo(ZL8_LIB_CMD_PARAM_T* plcp) { return unsupported(plcp); }
