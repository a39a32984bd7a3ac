// Controller reset with its gate, the per-kind and per-opcode command
// timeouts, and the refresh of what the library keeps about a controller.
#include <stdlib.h>
#include <string.h>

#include "wire/ZrController.h"
#include "source/common/inc/zlctrltable.h"
#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlmpi.h"
#include "source/common/inc/zlevtlog.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/Opcodes.h"

namespace {

const U32 kOpCtrlInfoGet = ZR8_OPC_CTRL_INFO;
const U32 kOpCtrlPropertiesGet = ZR8_OPC_CTRL_PROPS;
const U32 kOpCmdTimeoutInfo = ZR8_OPC_CMD_TIMEOUT_INFO;
const U32 kTimeoutRecordSize = 24;

}  // namespace

void setDefaultCmdTimeouts(ZL8_CTRL* pCtrl) {
  ZL8_CMD_TIMEOUT& d = pCtrl->defaultCmdTimeout;
  memset(&d, 0, sizeof d);
  zlSetHdr(&d.header, ZL8_API_HEADER_TYPE_REGULAR, 0);
  d.header.availableSizeInBytes = sizeof(ZL8_CMD_TIMEOUT);
  d.mpi3FunctionTimeout = ZL8_DEFAULT_CMD_TIMEOUT;
  d.mpi3TaskMgmtTimeout = ZL8_DEFAULT_CMD_TIMEOUT;
  d.mpi3SCSIIOTimeout = ZL8_DEFAULT_CMD_TIMEOUT;
  d.mpi3SMPTimeout = ZL8_DEFAULT_CMD_TIMEOUT;
  d.mpi3MgmtTimeout = ZL8_DEFAULT_MGMT_TIMEOUT;
  d.mpi3NVMeTimeout = ZL8_DEFAULT_CMD_TIMEOUT;
  pCtrl->cmdTimeout = d;
}

U32 isCtrlResetAllowed(ZL8_CTRL* pCtrl) {
  const char* fn = __func__;
  U8* props = static_cast<U8*>(calloc(1, sizeof(ZR8_CTRL_PROPERTIES)));
  if (props == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pLocalCtrlStaticInfo] memory allocation failed", fn);
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit %d", fn, 0);
    return 0;
  }
  void* bufs[2] = {nullptr, props};
  U32 lengths[2] = {0, (U32)sizeof(ZR8_CTRL_PROPERTIES)};
  U32 flags[2] = {ZL8_DIR_WRITE, ZL8_DIR_READ};
  U16 fwStatus = 0;
  U32 r = sendInternalDCMD(pCtrl->m_id, kOpCtrlPropertiesGet, nullptr, 2, bufs, lengths, flags, &fwStatus, nullptr);
  U32 allowed = 0;
  if (r != 0 || fwStatus != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: sendDCMD (ZR8_DCMD_CTRL_PROPERTIES_GET) failed with nRetValue 0x%x fwStatus 0x%x", fn,
             fwStatus != 0 ? (U32)fwStatus : r, (U32)fwStatus);
  } else {
    const ZR8_CTRL_PROPERTIES* p = reinterpret_cast<const ZR8_CTRL_PROPERTIES*>(props);
    U32 all = p->OnOffProperties.flags.disableAllOnlineCtrlReset();
    U32 autoReset = p->OnOffProperties.flags.disableAutoOnlineCtrlReset();
    debugLog(ZL8_DBG_DETAIL, "%s: all: %d, Auto: %d", fn, (int)all, (int)autoReset);
    allowed = (all == 0 && autoReset == 0) ? 1 : 0;
  }
  free(props);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit %d", fn, (int)allowed);
  return allowed;
}

U32 resetAdapter(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  U32 status = 0;
  if (pCtrl == nullptr) {
    status = ZL8_STATUS_INVALID_CTRL_ID;
  } else if (!isCtrlResetAllowed(pCtrl)) {
    status = ZL8_STATUS_CTRL_RESET_UNSUPPORTED;
  }
  if (status != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Exit status=0x%x", fn, status);
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  U32 com = 0;
  status = callDriverforDiagReset(plcp->ctrlId, &com);
  plcp->cmdRsp.ZLStatus = status;
  plcp->cmdRsp.comStatus = com;
  plcp->cmdRsp.ZLExtStat = 0;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x comStatus=0x%x", fn, status, com);
  return status;
}

U32 updateCommandResponseTimeouts(ZL8_CTRL** ppCtrl) {
  const char* fn = __func__;
  ZL8_CTRL* pCtrl = *ppCtrl;
  ZL8_CMD_TIMEOUT work = pCtrl->defaultCmdTimeout;
  U8* staticInfo = static_cast<U8*>(calloc(1, sizeof(ZR8_CTRL_STATIC_INFO)));
  U8* values = static_cast<U8*>(calloc(3, kTimeoutRecordSize));
  if (staticInfo == nullptr || values == nullptr) {
    free(staticInfo);
    free(values);
    debugLog(ZL8_DBG_ERROR, "%s: [pLocalLcp] memory allocation failed", fn);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U16 fwStatus = 0;
  {
    void* bufs[2] = {nullptr, staticInfo};
    U32 lengths[2] = {0, (U32)sizeof(ZR8_CTRL_STATIC_INFO)};
    U32 flags[2] = {ZL8_DIR_WRITE, ZL8_DIR_READ};
    U32 r = sendInternalDCMD(pCtrl->m_id, kOpCtrlInfoGet, nullptr, 2, bufs, lengths, flags, &fwStatus, nullptr);
    const ZR8_CTRL_STATIC_INFO* si = reinterpret_cast<const ZR8_CTRL_STATIC_INFO*>(staticInfo);
    if (r != 0 || fwStatus != 0) {
      free(staticInfo);
      free(values);
      debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal 0x%x", fn, 0u);
      return 0;
    }
    debugLog(ZL8_DBG_DETAIL, "%s: staticCtrlInfo.header.info.status : 0x%x", fn, zlHdrStatus(staticInfo));
    U32 supported = si->adapterOperations.supportCMDTimeoutInfo();
    if (zlHdrStatus(staticInfo) != ZL8_API_BUFFER_STATUS_SUCCESS || supported == 0) {
      debugLog(ZL8_DBG_DETAIL, "%s: staticCtrlInfo.adapterOperations.supportCMDTimeoutInfo=%d", fn, (int)supported);
      free(staticInfo);
      free(values);
      debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal 0x%x", fn, 0u);
      return 0;
    }
  }
  free(staticInfo);
  U8* tv = values;
  U8* bm = values + kTimeoutRecordSize;
  U8* tbl = values + 2 * kTimeoutRecordSize;
  void* bufs[4] = {nullptr, tv, bm, tbl};
  U32 lengths[4] = {0, kTimeoutRecordSize, kTimeoutRecordSize, kTimeoutRecordSize};
  U32 flags[4] = {ZL8_DIR_WRITE, ZL8_DIR_READ, ZL8_DIR_READ, ZL8_DIR_READ};
  U32 r = sendInternalDCMD(pCtrl->m_id, kOpCmdTimeoutInfo, nullptr, 4, bufs, lengths, flags, &fwStatus, nullptr);
  if (r == 0 && fwStatus == 0) {
    ZL8_CMD_TIMEOUT value, bitmap;
    memcpy(&value, tv, sizeof value);
    memcpy(&bitmap, bm, sizeof bitmap);
    debugLog(ZL8_DBG_DETAIL, "%s: cmdTimeoutBitmap.header.info.status : 0x%x", fn, zlHdrStatus(bm));
    debugLog(ZL8_DBG_DETAIL,
             "%s: cmdTimeoutValue mpi3FUNCTimeout:0x%x mpi3MgmtTimeout:0x%x, mpi3NVMeTimeout:0x%x, "
             "mpi3SCSIIOTimeout:0x%x, mpi3SMPTimeout:0x%x,mpi3TaskMgmtTimeout:0x%x",
             fn, value.mpi3FunctionTimeout, value.mpi3MgmtTimeout, value.mpi3NVMeTimeout, value.mpi3SCSIIOTimeout,
             value.mpi3SMPTimeout, value.mpi3TaskMgmtTimeout);
    if (zlHdrStatus(bm) == ZL8_API_BUFFER_STATUS_SUCCESS) {
      // The function timeout is the controller's when it supplies it, else
      // the default; every other kind the controller does not supply falls
      // back to that function timeout, not to its own default.
      work.header = bitmap.header;
      const U16 fnTimeout =
          bitmap.mpi3FunctionTimeout ? value.mpi3FunctionTimeout : pCtrl->defaultCmdTimeout.mpi3FunctionTimeout;
      work.mpi3FunctionTimeout = fnTimeout;
      work.mpi3TaskMgmtTimeout = bitmap.mpi3TaskMgmtTimeout ? value.mpi3TaskMgmtTimeout : fnTimeout;
      work.mpi3SCSIIOTimeout = bitmap.mpi3SCSIIOTimeout ? value.mpi3SCSIIOTimeout : fnTimeout;
      work.mpi3SMPTimeout = bitmap.mpi3SMPTimeout ? value.mpi3SMPTimeout : fnTimeout;
      work.mpi3MgmtTimeout = bitmap.mpi3MgmtTimeout ? value.mpi3MgmtTimeout : fnTimeout;
      work.mpi3NVMeTimeout = bitmap.mpi3NVMeTimeout ? value.mpi3NVMeTimeout : fnTimeout;
    }
    ZL8_ARRAY_HEADER_T th;
    memcpy(&th, tbl, sizeof th);
    debugLog(ZL8_DBG_DETAIL, "%s: _dcmdCmdTimeoutArry.arrayHeader.info.status : 0x%x", fn, zlHdrStatus(tbl));
    if (zlHdrStatus(tbl) == ZL8_API_BUFFER_STATUS_SUCCESS && th.availableNumberOfElements != 0) {
      U32 size = 16u * th.availableNumberOfElements + 8u;
      debugLog(ZL8_DBG_DETAIL,
               "%s: timeoutInfoArrySize:0x%x _dcmdCmdTimeoutArry.arrayHeader.availableNumberOfElements=0x%x, "
               "_dcmdCmdTimeoutArry.arrayHeader.numberOfArrayElements=0x%x",
               fn, size, th.availableNumberOfElements, th.numberOfArrayElements);
      U8* pDcmdCmdTimeoutArry = static_cast<U8*>(calloc(1, size));
      if (pDcmdCmdTimeoutArry == nullptr) {
        debugLog(ZL8_DBG_ERROR, "%s: [pDcmdCmdTimeoutArry] memory allocation failed", fn);
        free(values);
        return ZL8_STATUS_MEMORY_ALLOC_FAILED;
      }
      void* tbufs[4] = {nullptr, nullptr, nullptr, pDcmdCmdTimeoutArry};
      U32 tlengths[4] = {0, 0, 0, size};
      U32 tflags[4] = {ZL8_DIR_WRITE, ZL8_DIR_NONE, ZL8_DIR_NONE, ZL8_DIR_READ};
      U32 r2 = sendInternalDCMD(pCtrl->m_id, kOpCmdTimeoutInfo, nullptr, 4, tbufs, tlengths, tflags, &fwStatus, nullptr);
      ZL8_ARRAY_HEADER_T nh;
      memcpy(&nh, pDcmdCmdTimeoutArry, sizeof nh);
      if (r2 == 0 && fwStatus == 0 && zlHdrStatus(pDcmdCmdTimeoutArry) == ZL8_API_BUFFER_STATUS_SUCCESS) {
        debugLog(ZL8_DBG_DETAIL, "%s: pDcmdCmdTimeoutArry->arrayHeader.info.status=0x%x", fn,
                 zlHdrStatus(pDcmdCmdTimeoutArry));
        // The table never claims more entries than its buffer holds, and
        // an entry is large enough for its opcode and timeout.
        if (nh.sizeOfEachElementInBytes < 14) nh.sizeOfEachElementInBytes = 16;
        U32 maxEntries = (size - 8u) / nh.sizeOfEachElementInBytes;
        if (nh.numberOfArrayElements > maxEntries) nh.numberOfArrayElements = (U16)maxEntries;
        memcpy(pDcmdCmdTimeoutArry, &nh, sizeof nh);
        debugLog(ZL8_DBG_ENTRY_EXIT, "%s: available 0x%x entries 0x%x size 0x%x", fn, nh.availableNumberOfElements,
                 nh.numberOfArrayElements, nh.sizeOfEachElementInBytes);
        U32 m = acquireMutex(&pCtrl->dcmdTimeoutArryMutex);
        if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->dcmdTimeoutArryMutex] acquire Mutex failed mutexRetVal=0x%x", fn, m);
        free(pCtrl->pDcmdCmdTimeoutArry);
        pCtrl->pDcmdCmdTimeoutArry = pDcmdCmdTimeoutArry;
        pCtrl->dcmdTimeoutArrySize = size;
        m = releaseMutex(&pCtrl->dcmdTimeoutArryMutex);
        if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->dcmdTimeoutArryMutex] release Mutex failed mutexRetVal=0x%x", fn, m);
      } else {
        free(pDcmdCmdTimeoutArry);
      }
    }
  } else {
    work = pCtrl->defaultCmdTimeout;
  }
  free(values);
  pCtrl->cmdTimeout = work;
  debugLog(ZL8_DBG_DETAIL,
           "%s: pCtrl mpi3FUNCTimeout:0x%x mpi3MgmtTimeout:0x%x, mpi3NVMeTimeout:0x%x, mpi3SCSIIOTimeout:0x%x, "
           "mpi3SMPTimeout:0x%x,mpi3TaskMgmtTimeout:0x%x",
           fn, work.mpi3FunctionTimeout, work.mpi3MgmtTimeout, work.mpi3NVMeTimeout, work.mpi3SCSIIOTimeout,
           work.mpi3SMPTimeout, work.mpi3TaskMgmtTimeout);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal 0x%x", fn, 0u);
  return 0;
}


U32 refreshCtrlCache(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  U8* pIOCFactsData = static_cast<U8*>(calloc(1, ZL8_IOC_FACTS_SIZE));
  if (pIOCFactsData == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pIOCFactsData] Memory Alloc failed", fn);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid Controller ctrlID=0x%x", fn, plcp->ctrlId);
    free(pIOCFactsData);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_CTRL_ID;
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  U32 status = 0;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  void* facts = pIOCFactsData;
  U32 r = getIOCFacts(plcp->ctrlId, nullptr, &facts, plcp->oemBufferAddress, &rsp);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: getIOCFacts failed retVal=0x%x", fn, r);
    status = ZL8_STATUS_IOC_FACTS_UPDATE_FAILED;
  } else {
    U16 exc = 0, reply = 0, request = 0;
    U32 flags = 0;
    U8 iocNumber = 0;
    readIocFactsFields(pIOCFactsData, &exc, &flags, &reply, &request, &iocNumber);
    pCtrl->replyFrameSize = reply;
    pCtrl->requestFrameSize = request;
    pCtrl->personality = flags & 0xFu;
  }
  free(pIOCFactsData);
  r = updateCommandResponseTimeouts(&pCtrl);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: updateCommandResponseTimeouts failed retVal=0x%x", fn, r);
    if (status == 0) status = ZL8_STATUS_TIMEOUT_UPDATE_FAILED;
  }
  if (gZL8Debug.printString) {
    ZL8_LIB_CMD_PARAM_T* scratch = static_cast<ZL8_LIB_CMD_PARAM_T*>(calloc(1, zlCmdPacketSize(1)));
    if (scratch != nullptr) {
      scratch->ctrlId = plcp->ctrlId;
      r = refreshPrintStringsTable(scratch);
    } else {
      r = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    }
    free(scratch);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: refreshPrintStringsTable failed retVal=0x%x", fn, r);
      if (status == 0) status = ZL8_STATUS_PRINT_STRING_UPDATE_FAILED;
    }
  }
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  plcp->cmdRsp.ZLStatus = status;
  return status;
}
