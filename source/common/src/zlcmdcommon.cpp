// Controller table and library lifecycle: the system record, the list of
// controller records and its lookups, library initialisation with controller
// discovery, the controller list handed to the caller, and the tear-down.
#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlctrltable.h"
#include "source/common/inc/zlmpi.h"
#include "source/common/inc/zlevtlog.h"
#include "source/common/inc/zlaen.h"
#include "source/common/inc/zldrives.h"

#include <stdlib.h>
#include <string.h>

#include "source/vmware/inc/zlvmware.h"
#include "wire/Opcodes.h"

ZL8_SYSTEM gZL8System;
U8 gEfiDisableEventPrintString = 0;
U8 gZL8LibExit = 0;

// Firmware-command opcodes whose payload buffers carry no API header.
const ZL8_EXCEPTION_ENTRY ZL8ExceptionList[ZL8_EXCEPTION_LIST_COUNT] = {
    {ZR8_OPC_QUERY_LIST, {0, 1}},
    {ZR8_OPC_CTRL_PR_PROPS, {0, 0, 1, 1, 1}},
    {ZR8_OPC_CTRL_SET_PR_PROPS, {0, 0, 1}},
    {ZR8_OPC_CTRL_PSEC_EXPORT_CSR, {0, 1}},
    {ZR8_OPC_CTRL_CC_PROPS, {0, 0, 1, 1, 1}},
    {ZR8_OPC_CTRL_SET_CC_PROPS, {0, 0, 1}},
    {ZR8_OPC_CTRL_SECURITY_0200, {0, 1}},
    {ZR8_OPC_CTRL_KEY_ID, {0, 1}},
    {ZR8_OPC_CTRL_SECURITY_0302, {0, 1}},
    {ZR8_OPC_CTRL_REKEY, {0, 0, 1}},
    {ZR8_OPC_CTRL_SET_SECRET_KEY, {0, 1}},
    {ZR8_OPC_CTRL_SELF_DIAGNOSTICS, {0, 1}},
    {ZR8_OPC_CTRL_GROUP_0C_0100, {0, 0, 0, 0, 1}},
    {ZR8_OPC_CTRL_GROUP_0C_0200, {0, 0, 1}},
    {ZR8_OPC_PD_KEY_ID, {0, 1}},
    {ZR8_OPC_PD_SECURITY_0200, {0, 0, 1}},
    {ZR8_OPC_PD_REPROVISION, {0, 1}},
    {ZR8_OPC_PD_UNLOCK, {0, 0, 0, 0, 1}},
    {ZR8_OPC_PD_MIRROR_IO, {0, 0, 0, 1}},
    {ZR8_OPC_PD_SET_POWER_STATE, {0, 1, 1}},
    {ZR8_OPC_CFG_APPLY_AUTOCFG, {0, 0, 1, 1}},
    {ZR8_OPC_FUNC_GROUP_05_0300, {0, 0, 1, 1}},
    {ZR8_OPC_GROUP_0A_0000, {0, 1}},
    {ZR8_OPC_DPM_STATUS, {0, 0, 1, 1, 1, 1}},
};

namespace {

void lockSystem(const char* fn) {
  U32 r = acquireMutex(&gZL8System.m_systemMutex);
  if (r != 0) {
    debugLog(ZL8_DBG_WARNING, "%s: [SYSTEM MUTEX] acquire failed 0x%x", fn, r);
    handleMutexFailure(r);
  }
}
void unlockSystem(const char* fn) {
  U32 r = releaseMutex(&gZL8System.m_systemMutex);
  if (r != 0) {
    debugLog(ZL8_DBG_WARNING, "%s: failed to release regular mutex %d", fn, (int)r);
    handleMutexFailure(r);
  }
}

// Controller list layout (array header, then 32-byte entries).
U8* listEntry(U8* list, U32 i) { return list + 8 + ZL8_CTRL_INFO_SIZE * i; }
void setListHeader(U8* list, U16 available, U16 written) {
  ZL8_ARRAY_HEADER_T* h = reinterpret_cast<ZL8_ARRAY_HEADER_T*>(list);
  list[0] = (U8)((list[0] & 0xC0u) | 0x3Au);  // type 2 (array), status 7
  h->availableNumberOfElements = available;
  h->numberOfArrayElements = written;
  h->sizeOfEachElementInBytes = ZL8_CTRL_INFO_SIZE;
}

// Creates the three command-path mutexes in the record that stays in the
// table (a mutex must never be copied once initialised).
void initCtrlMutexes(ZL8_CTRL* pCtrl) {
  if (initMutex(&pCtrl->m_mutex) != 0) debugLog(ZL8_DBG_ERROR, "initMutex : [ptrCtrl->m_mutex] failed");
  if (initMutex(&pCtrl->aenCtrlMutex) != 0) debugLog(ZL8_DBG_ERROR, "initMutex : [ptrCtrl->aenCtrlMutex] failed");
  if (initMutex(&pCtrl->dcmdTimeoutArryMutex) != 0)
    debugLog(ZL8_DBG_ERROR, "initMutex : [ptrCtrl->dcmdTimeoutArryMutex] failed");
  pCtrl->mutexesCreated = 1;
}

}  // namespace

void setBufStatus(ZL8_LIB_CMD_PARAM_T* plcp, U32 index, U32 length, U32 status) {
  setBufStatusRsp(&plcp->cmdRsp, index, length, status);
}

void setBufStatusRsp(ZL8_RSP_STATUS_T* rsp, U32 index, U32 length, U32 status) {
  if (index >= ZL8_MAX_DATA_BUFFER_STATUS) return;
  ZL8_DATA_BUFFER_STATUS& s = rsp->dataBufStatus.dataBufStat.bufferStatus[index];
  s.bufferLength = length;
  s.info.setStatus((U16)status);
}

size_t mpiRequestParamBytes(U32 numBuffers) {
  return sizeof(MPI_REQUEST_PARAM) + sizeof(ZL8_DATA_BUF_T) * (numBuffers ? numBuffers - 1 : 0);
}

MPI_REQUEST_PARAM* allocMpiRequestParam(U32 numBuffers) {
  return static_cast<MPI_REQUEST_PARAM*>(calloc(1, mpiRequestParamBytes(numBuffers)));
}

U16 conditionFromIOCExceptions(U16 iocExceptions, U16 current) {
  static const U16 kMap[8] = {ZL_COND_GOOD,
                              ZL_COND_NEED_KEY_VIA_LOCAL_RAID,
                              ZL_COND_NEED_KEY_VIA_EXT_RAID,
                              ZL_COND_NEED_DRIVE_KEY_VIA_EXT_RAID,
                              ZL_COND_NEED_KEY_VIA_LOCAL_OOB,
                              ZL_COND_NEED_KEY_VIA_EXT_OOB,
                              ZL_COND_NEED_DRIVE_KEY_VIA_EXT_OOB,
                              0};
  U16 sel = (U16)((iocExceptions >> 8) & 0x7u);
  U16 cond = sel == 7 ? current : kMap[sel];
  if (iocExceptions & 0x2000u) cond = (U16)(cond | ZL8_ADAPTER_CONDITION_FLAG_2000);
  return cond;
}

// ---- controller table ----

namespace {

// The controller found for each id below ZL8_MAX_CTRLS, so that a run over
// many controllers does not walk the list for every command; nodes leave
// the list only all together (initializeSystem), and an id set anew
// forgets them all.
ZL8_CTRL* gFoundCtrl[ZL8_MAX_CTRLS];

void forgetFoundCtrls() { memset(gFoundCtrl, 0, sizeof gFoundCtrl); }

}  // namespace

U32 getSystemCtrl(U32 ctrlId, ZL8_CTRL** ppCtrl) {
  *ppCtrl = nullptr;
  if (!gZL8System.systemMutexCreated) return 0;
  lockSystem(__func__);
  ZL8_CTRL* found = ctrlId < ZL8_MAX_CTRLS ? gFoundCtrl[ctrlId] : nullptr;
  if (found != nullptr && found->m_id == ctrlId) {
    *ppCtrl = found;
  } else {
    ZL8_CTRL* p = gZL8System.m_firstCtrlNode;
    for (U32 i = 0; p != nullptr && i < gZL8System.m_ctrlEntryCount; ++i, p = p->next) {
      if (p->m_id == ctrlId) {
        *ppCtrl = p;
        if (ctrlId < ZL8_MAX_CTRLS) gFoundCtrl[ctrlId] = p;
        break;
      }
    }
  }
  unlockSystem(__func__);
  return 0;
}

U32 isCtrlIdValid(U32 ctrlId) {
  ZL8_CTRL* p = nullptr;
  getSystemCtrl(ctrlId, &p);
  return p != nullptr ? 1 : 0;
}

U32 getSystemCtrlByPosition(U32 position, ZL8_CTRL** ppCtrl) {
  *ppCtrl = nullptr;
  if (!gZL8System.systemMutexCreated) return 0;
  lockSystem(__func__);
  ZL8_CTRL* p = gZL8System.m_firstCtrlNode;
  for (U32 i = 0; p != nullptr && i < position; ++i) p = p->next;
  *ppCtrl = p;
  unlockSystem(__func__);
  return 0;
}

U32 addSystemCtrl(ZL8_CTRL* pCtrl, ZL8_CTRL** ppAdded) {
  if (ppAdded) *ppAdded = nullptr;
  ZL8_CTRL* pNewNode = static_cast<ZL8_CTRL*>(calloc(1, sizeof(ZL8_CTRL)));
  if (pNewNode == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pNewNode] Memory allocation failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  memcpy(pNewNode, pCtrl, sizeof(ZL8_CTRL));
  pNewNode->next = nullptr;
  pNewNode->mutexesCreated = 0;
  pNewNode->pelTableMutexCreated = 0;
  initCtrlMutexes(pNewNode);
  lockSystem(__func__);
  if (gZL8System.m_firstCtrlNode == nullptr) {
    gZL8System.m_firstCtrlNode = pNewNode;
  } else {
    ZL8_CTRL* p = gZL8System.m_firstCtrlNode;
    while (p->next != nullptr) p = p->next;
    p->next = pNewNode;
  }
  gZL8System.m_ctrlCount++;
  gZL8System.m_ctrlEntryCount++;
  unlockSystem(__func__);
  if (ppAdded) *ppAdded = pNewNode;
  return 0;
}

U32 getSystemCtrlCount(void) { return gZL8System.m_ctrlCount; }
ZL8_MUTEX* getSystemMutex(void) { return &gZL8System.m_systemMutex; }
U8 isSystemInitDone(void) { return gZL8System.initDone; }
void setSystemInitDone(U8 done) { gZL8System.initDone = done; }
U32 getCtrlHandle(ZL8_CTRL* pCtrl) { return pCtrl->handle; }
void setCtrlHandle(ZL8_CTRL* pCtrl, U32 handle) { pCtrl->handle = handle; }
ZL8_MUTEX* getCtrlMutex(ZL8_CTRL* pCtrl) { return &pCtrl->m_mutex; }
U32 getCtrlId(ZL8_CTRL* pCtrl) { return pCtrl->m_id; }
void setCtrlId(ZL8_CTRL* pCtrl, U32 id) {
  pCtrl->m_id = id;
  forgetFoundCtrls();
}
void setCtrlAdapterType(ZL8_CTRL* pCtrl, U8 type) { pCtrl->adapterType = type; }
U32 getCtrlAdapterMode(ZL8_CTRL* pCtrl) { return pCtrl->personality; }
void setCtrlAdapterMode(ZL8_CTRL* pCtrl, U32 mode) { pCtrl->personality = mode; }
U32 handleMutexFailure(U32 status) {
  (void)status;
  return 0;
}

void initializeSystem(void) {
  forgetFoundCtrls();
  gZL8System.initDone = 0;
  gZL8System.m_ctrlCount = 0;
  gZL8System.m_ctrlEntryCount = 0;
  gZL8System.m_utilityType = 0;
  gZL8System.m_firstCtrlNode = nullptr;
  gZL8System.exceptionTree = nullptr;
  gZL8System.cmdResponsePollIntervalInMilliSeconds = 10;
  gZL8System.cmdResponsePollRetryCount = 0;
}

void initializeCtrl(ZL8_CTRL* pCtrl) {
  memset(pCtrl, 0, sizeof(ZL8_CTRL));
  pCtrl->m_id = ZL8_INVALID_CTRL_ID;
  pCtrl->bus = pCtrl->device = pCtrl->function = 0xFF;
  setDefaultCmdTimeouts(pCtrl);
}

// ---- mutexes, clean-up ----

U32 initializeMutexes(void) {
  U32 r = initDebugMutex();
  if (r != 0) return r;
  r = initMutex(&gZL8System.m_systemMutex);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: [gZL8System.m_systemMutex] init Mutex failed, retVal=0x%x", __func__, r);
    return r;
  }
  gZL8System.systemMutexCreated = 1;
  return 0;
}

U32 destroyMutexes(void) {
  if (gZL8System.systemMutexCreated) {
    U32 r = destroyMutex(&gZL8System.m_systemMutex);
    if (r != 0) debugLog(ZL8_DBG_WARNING, "%s: [gZL8System.m_systemMutex] destroy failed 0x%x", __func__, r);
    gZL8System.systemMutexCreated = 0;
  }
  destroyDebugMutex();
  return 0;
}

U32 ctrlCleanUp(ZL8_CTRL* pCtrl) {
  if (pCtrl->printStringListNode != nullptr) debugLog(ZL8_DBG_DETAIL, "%s:\tpCtrl->printStringListNode is not NULL", __func__);
  freePrintStrings(pCtrl);
  free(pCtrl->pDcmdCmdTimeoutArry);
  pCtrl->pDcmdCmdTimeoutArry = nullptr;
  pCtrl->dcmdTimeoutArrySize = 0;
  if (pCtrl->pelTableMutexCreated) {
    destroyMutex(&pCtrl->pelTableMutex);
    pCtrl->pelTableMutexCreated = 0;
  }
  if (pCtrl->mutexesCreated) {
    if (destroyMutex(&pCtrl->m_mutex) != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->m_mutex] destroy failed", __func__);
    if (destroyMutex(&pCtrl->aenCtrlMutex) != 0)
      debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->aenCtrlMutex] destroy failed", __func__);
    if (destroyMutex(&pCtrl->dcmdTimeoutArryMutex) != 0)
      debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->dcmdTimeoutArryMutex] destroy failed", __func__);
    pCtrl->mutexesCreated = 0;
  }
  closeHandle(pCtrl);
  return 0;
}

ZL8_EXCEPTION_NODE* convertExceptionListArrayToBST(const ZL8_EXCEPTION_ENTRY* entries, int first, int last) {
  if (first > last) return nullptr;
  int middle = (first + last) / 2;
  ZL8_EXCEPTION_NODE* node = static_cast<ZL8_EXCEPTION_NODE*>(calloc(1, sizeof(ZL8_EXCEPTION_NODE)));
  if (node == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [node] Memory allocation failed", __func__);
    return nullptr;
  }
  node->entry = entries[middle];
  node->left = convertExceptionListArrayToBST(entries, first, middle - 1);
  node->right = convertExceptionListArrayToBST(entries, middle + 1, last);
  return node;
}

void exceptionHdrTableCleanUp(ZL8_EXCEPTION_NODE* node) {
  if (node == nullptr) return;
  exceptionHdrTableCleanUp(node->left);
  exceptionHdrTableCleanUp(node->right);
  debugLog(ZL8_DBG_DETAIL, "%s: deleting opcode 0x%x", __func__, node->entry.opcode);
  free(node);
}

U32 systemCleanUp(void) {
  if (gZL8System.systemMutexCreated) lockSystem(__func__);
  ZL8_CTRL* p = gZL8System.m_firstCtrlNode;
  while (p != nullptr) {
    ZL8_CTRL* next = p->next;
    ctrlCleanUp(p);
    free(p);
    p = next;
  }
  gZL8System.m_firstCtrlNode = nullptr;
  exceptionHdrTableCleanUp(gZL8System.exceptionTree);
  initializeSystem();
  if (gZL8System.systemMutexCreated) {
    unlockSystem(__func__);
    destroyMutex(&gZL8System.m_systemMutex);
    gZL8System.systemMutexCreated = 0;
  }
  return 0;
}

// ---- library start and end ----

U32 initLib(ZL8_LIB_CMD_PARAM_T* plcp) {
  gZL8LibExit = 0;
  const U32 n = plcp->numDataBufElements;
  if (isSystemInitDone()) {
    const ZL8_DATA_BUF_T* b1 = n >= 2 ? zlPacketDataBuf(plcp, 1) : nullptr;
    if (b1 == nullptr || b1->address == 0) {
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
      return ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
    }
    if (b1->length < 8) {
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
      return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    }
    fillCtrlList(plcp, 0);
    plcp->cmdRsp.ZLStatus = 0;
    return 0;
  }
  U32 status = 0;
  // Answers kept by an earlier run of the library do not outlive it.
  zlKeptAnswersDropAll();
  if (n > 0) setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  if (n > 2) {
    debugLog(ZL8_DBG_ERROR, "%s: numDataBufElements is %d", __func__, (int)n);
    status = ZL8_STATUS_INVALID_DATA_BUF_COUNT;
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  U8 who = plcp->cmdParam0.cmdParam_1b[0];
  if (who == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: WHO INIT is zero", __func__);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_INPUT_PARAMETER;
    return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  }
  if (who == 2) {
    const ZL8_DATA_BUF_T* b0 = n >= 1 ? zlPacketDataBuf(plcp, 0) : nullptr;
    if (b0 == nullptr || b0->address == 0 || b0->length == 0) {
      if (b0 && b0->address) debugLog(ZL8_DBG_ERROR, "%s: databuf[0] address 0x%llx", __func__, (unsigned long long)b0->address);
      debugLog(ZL8_DBG_ERROR, "%s: databuf[0] length 0x%x", __func__, b0 ? b0->length : 0u);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
      return ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
    }
    if (b0->length < 8) {
      debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [argSize:actualSize] [%u:%lu]", __func__, 8u, (unsigned long)b0->length);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
      return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    }
    if (b0->flags != ZL8_DIR_WRITE) {
      debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", __func__);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
      return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    }
  }
  const ZL8_DATA_BUF_T* b1 = n >= 2 ? zlPacketDataBuf(plcp, 1) : nullptr;
  if (b1 == nullptr || b1->address == 0 || b1->length == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
    return ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
  }
  if (b1->length < ZL8_CTRL_LIST_MIN_SIZE) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [ctrlListSize:actualSize] [%u:%lu]", __func__,
             ZL8_CTRL_LIST_MIN_SIZE, (unsigned long)b1->length);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
    return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  if (b1->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[1] data flag is invalid", __func__);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  if (gZL8Debug.configured == 0) {
    status = initializeDebug();
    if (status != 0) {
      plcp->cmdRsp.ZLStatus = status;
      return status;
    }
    readIniFile();
  }
  initializeSystem();
  status = initializeMutexes();
  if (status != 0) {
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  status = initializeOSResources(&plcp->cmdRsp);
  if (status != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: initializeOSResources() failed, retVal=0x%x", __func__, status);
    destroyMutexes();
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  printVersions(__func__);
  debugLog(ZL8_DBG_DETAIL,
           "%s: gZL8System.cmdResponsePollIntervalInMilliSeconds=%d, gZL8System.cmdResponsePollRetryCount=%d", __func__,
           (int)gZL8System.cmdResponsePollIntervalInMilliSeconds, (int)gZL8System.cmdResponsePollRetryCount);
  gZL8System.m_utilityType = who;
  status = discoverCtrl(plcp);
  if (status != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: discoverCtrl() failed, retVal=0x%x", __func__, status);
    uninitializeOSResources();
    systemCleanUp();
    destroyMutexes();
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  fillCtrlList(plcp, 1);
  U8 printOff = plcp->cmdParam0.cmdParam_1b[1];
  if (printOff != 0) {
    gZL8Debug.printString = 0;
    gEfiDisableEventPrintString = printOff;
  } else {
    gZL8Debug.printString = 1;
    gEfiDisableEventPrintString = 0;
    U32 tmpVal = buildEventPrintStringTable(plcp, 1);
    if (tmpVal != 0) debugLog(ZL8_DBG_ERROR, "%s: buildEventPrintStringTable() failed, tmpVal=0x%x", __func__, tmpVal);
  }
  for (U32 pos = 0; pos < gZL8System.m_ctrlEntryCount; ++pos) {
    ZL8_CTRL* pCtrl = nullptr;
    getSystemCtrlByPosition(pos, &pCtrl);
    if (pCtrl == nullptr || pCtrl->m_id == ZL8_INVALID_CTRL_ID) continue;
    if (pCtrl->adapterStat.state != ZL_STATE_READY && pCtrl->adapterStat.state != ZL_STATE_UNKNOWN) continue;
    U32 com = 0;
    U32 tmpVal = enableLogData(pCtrl->m_id, nullptr, &com);
    if (tmpVal != 0) debugLog(ZL8_DBG_ERROR, "%s: enableLogData() failed, tmpVal=0x%x", __func__, tmpVal);
  }
  debugLog(ZL8_DBG_DETAIL, "%s: Building BST of exception list ", __func__);
  gZL8System.exceptionTree = convertExceptionListArrayToBST(ZL8ExceptionList, 0, ZL8_EXCEPTION_LIST_COUNT - 1);
  setSystemInitDone(1);
  plcp->cmdRsp.ZLStatus = 0;
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  if (who == 2)
    setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  else
    setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
  setBufStatus(plcp, 1, b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  return 0;
}

U32 discoverCtrl(ZL8_LIB_CMD_PARAM_T* plcp) {
  U32 status = discoverCtrlOnOS(plcp);
  for (U32 pos = 0; pos < gZL8System.m_ctrlEntryCount; ++pos) {
    ZL8_CTRL* pCtrl = nullptr;
    getSystemCtrlByPosition(pos, &pCtrl);
    if (pCtrl == nullptr) continue;
    debugLog(ZL8_DBG_DETAIL, "%s: Controller position %d, adapterStat.state 0x%x, adapterStat.condition 0x%x", __func__,
             (int)pos, pCtrl->adapterStat.state, pCtrl->adapterStat.condition);
    U8 st = pCtrl->adapterStat.state;
    if (st == ZL_STATE_UNKNOWN || st == ZL_STATE_RESET ||
        (st == ZL_STATE_FAULT && pCtrl->adapterStat.condition == ZL_COND_UNRECOVERABLE))
      debugLog(ZL8_DBG_WARNING,
               "%s: Controller %d in dead/UNKNOWN/RESET state; doesn't make sense to proceed further; skip to next ctrl",
               __func__, (int)pos);
  }
  gZL8System.m_utilityType = plcp->cmdParam0.cmdParam_1b[0];
  plcp->cmdRsp.ZLStatus = status;
  return status;
}


U32 fillCtrlList(ZL8_LIB_CMD_PARAM_T* plcp, U8 useCached) {
  const U32 destIndex = plcp->cmd == ZL8_INIT_LIB && plcp->cmdType == ZL8_LIB_CMD_TYPE ? 1 : 0;
  ZL8_DATA_BUF_T* dest = zlPacketDataBuf(plcp, destIndex);
  U8* out = reinterpret_cast<U8*>((uintptr_t)dest->address);
  const U32 count = gZL8System.m_ctrlCount;
  U8* pCtrlList = static_cast<U8*>(calloc(1, 8 + (size_t)ZL8_CTRL_INFO_SIZE * (count ? count : 1)));
  if (pCtrlList == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pCtrlList] Memory Alloc failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  setListHeader(pCtrlList, (U16)count, 0);
  if (count == 0) {
    debugLog(ZL8_DBG_DETAIL, "%s: No controllers found", __func__);
    if (dest->length >= 8) memcpy(out, pCtrlList, 8);
    free(pCtrlList);
    return 0;
  }
  U8* pIOCFacts = static_cast<U8*>(calloc(1, ZL8_IOC_FACTS_SIZE));
  if (pIOCFacts == nullptr) {
    free(pCtrlList);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  const U32 room = dest->length >= 8 ? (dest->length - 8) / ZL8_CTRL_INFO_SIZE : 0;
  if (room == 0) {
    debugLog(ZL8_DBG_DETAIL, "%s: Only header requested", __func__);
    if (dest->length >= 8) memcpy(out, pCtrlList, 8);
    free(pIOCFacts);
    free(pCtrlList);
    return 0;
  }
  U32 written = 0;
  for (U32 pos = 0; pos < gZL8System.m_ctrlEntryCount && written < count; ++pos) {
    ZL8_CTRL* pCtrl = nullptr;
    getSystemCtrlByPosition(pos, &pCtrl);
    if (pCtrl == nullptr || pCtrl->m_id == ZL8_INVALID_CTRL_ID) continue;
    ZL8_CTRL_INFO_T* e = reinterpret_cast<ZL8_CTRL_INFO_T*>(listEntry(pCtrlList, written));
    U32 uid = pCtrl->m_id & 0x00FFFFFFu;
    e->uID.ctrlId = uid;
    bool skipFacts = false;
    if (!useCached) {
      ZL8_ADAPTER_IDENTITY ident;
      memset(&ident, 0, sizeof ident);
      ident.adpState = 0xFF;  // stays when the driver did not answer fully
      U32 r = getZL8AdapterInfo(pCtrl->m_id, &ident);
      if (r == 0 && ident.adpState <= 4) {
        switch (ident.adpState) {
          case 0:
          case 1:
            pCtrl->adapterStat.state = ZL_STATE_READY;
            pCtrl->adapterStat.condition = ZL_COND_GOOD;
            break;
          case 2:
            pCtrl->adapterStat.state = ZL_STATE_FAULT;
            pCtrl->adapterStat.condition = ZL_COND_UNKNOWN;
            skipFacts = true;
            break;
          case 3:
            pCtrl->adapterStat.state = ZL_STATE_RESET;
            pCtrl->adapterStat.condition = ZL_COND_UNKNOWN;
            skipFacts = true;
            break;
          case 4:
            pCtrl->adapterStat.state = ZL_STATE_FAULT;
            pCtrl->adapterStat.condition = ZL_COND_UNRECOVERABLE;
            skipFacts = true;
            break;
        }
      }
    }
    U32 personality = 0;
    if (!skipFacts && pCtrl->adapterStat.state != ZL_STATE_FAULT) {
      ZL8_RSP_STATUS_T rsp;
      memset(&rsp, 0, sizeof rsp);
      memset(pIOCFacts, 0, ZL8_IOC_FACTS_SIZE);
      void* facts = pIOCFacts;
      U32 fr = getIOCFacts(pCtrl->m_id, nullptr, &facts, plcp->oemBufferAddress, &rsp);
      if (fr == 0) {
        U16 exc = 0, reply = 0, request = 0;
        U32 flags = 0;
        U8 iocNumber = 0;
        readIocFactsFields(pIOCFacts, &exc, &flags, &reply, &request, &iocNumber);
        pCtrl->adapterStat.condition = conditionFromIOCExceptions(exc, pCtrl->adapterStat.condition);
        personality = flags & 0xFu;
        pCtrl->iocNumber = iocNumber;
      } else {
        debugLog(ZL8_DBG_ERROR, "%s: getIOCFacts failed with %d", __func__, (int)fr);
        personality = pCtrl->personality;
      }
    }
    e->personality = personality;
    e->adapterStat.state = pCtrl->adapterStat.state;
    e->adapterStat.condition = pCtrl->adapterStat.condition;
    debugLog(ZL8_DBG_DETAIL, "%s: [personality:ctrlId:libtype]=[0x%x:0x%x:0x%x]", __func__, personality, uid, 0u);
    debugLog(ZL8_DBG_DETAIL, "%s: adapterStat [state:condition:[reasonCode[4]]]=[0x%x:0x%x:[0x%x:0x%x:0x%x:0x%x]",
             __func__, pCtrl->adapterStat.state, pCtrl->adapterStat.condition, 0u, 0u, 0u, 0u);
    ++written;
  }
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  setBufStatus(plcp, 0, destIndex == 0 ? dest->length : 0, ZL8_API_BUFFER_STATUS_SUCCESS);
  setListHeader(pCtrlList, (U16)count, (U16)written);
  SortCtrlListBasedOnBDF(pCtrlList);
  U32 copied = room < written ? room : written;
  setListHeader(pCtrlList, (U16)count, (U16)copied);
  memcpy(out, pCtrlList, 8 + (size_t)ZL8_CTRL_INFO_SIZE * copied);
  free(pIOCFacts);
  free(pCtrlList);
  return 0;
}

U32 SortCtrlListBasedOnBDF(U8* pList) {
  ZL8_ARRAY_HEADER_T* h = reinterpret_cast<ZL8_ARRAY_HEADER_T*>(pList);
  const U32 count = h->numberOfArrayElements;
  if (count < 2) return 0;
  struct Row {
    U32 id;
    U8 bus, device, function, segment;
  };
  Row* tempBDFCtrlList = static_cast<Row*>(calloc(count, sizeof(Row)));
  if (tempBDFCtrlList == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [tempBDFCtrlList] memory allocation failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  for (U32 i = 0; i < count; ++i) {
    ZL8_CTRL* pCtrl = nullptr;
    getSystemCtrlByPosition(i, &pCtrl);
    Row& r = tempBDFCtrlList[i];
    if (pCtrl == nullptr) {
      r.id = ZL8_INVALID_CTRL_ID;
      continue;
    }
    r.id = pCtrl->m_id;
    r.bus = pCtrl->bus;
    r.device = pCtrl->device;
    r.function = pCtrl->function;
    r.segment = pCtrl->segment;
  }
  auto swapRows = [&](U32 a, U32 b) {
    Row t = tempBDFCtrlList[a];
    tempBDFCtrlList[a] = tempBDFCtrlList[b];
    tempBDFCtrlList[b] = t;
    U8 tmp[ZL8_CTRL_INFO_SIZE];
    memcpy(tmp, listEntry(pList, a), ZL8_CTRL_INFO_SIZE);
    memcpy(listEntry(pList, a), listEntry(pList, b), ZL8_CTRL_INFO_SIZE);
    memcpy(listEntry(pList, b), tmp, ZL8_CTRL_INFO_SIZE);
  };
  for (U32 a = 0; a + 1 < count; ++a)
    for (U32 b = a + 1; b < count; ++b) {
      const Row& ra = tempBDFCtrlList[a];
      const Row& rb = tempBDFCtrlList[b];
      if (ra.id != ZL8_INVALID_CTRL_ID && rb.id != ZL8_INVALID_CTRL_ID && ra.segment > rb.segment) swapRows(a, b);
    }
  for (U32 a = 0; a + 1 < count; ++a)
    for (U32 b = a + 1; b < count; ++b) {
      const Row& ra = tempBDFCtrlList[a];
      const Row& rb = tempBDFCtrlList[b];
      if (ra.id == ZL8_INVALID_CTRL_ID || rb.id == ZL8_INVALID_CTRL_ID || ra.segment != rb.segment) continue;
      if (ra.bus > rb.bus || ra.device > rb.device || ra.function > rb.function) swapRows(a, b);
    }
  debugLog(ZL8_DBG_DETAIL, "%s: Final Controller list/Bus after sort", __func__);
  for (U32 i = 0; i < count; ++i)
    debugLog(ZL8_DBG_DETAIL, "%s: id 0x%x segment 0x%x bus 0x%x device 0x%x function 0x%x", __func__,
             tempBDFCtrlList[i].id, tempBDFCtrlList[i].segment, tempBDFCtrlList[i].bus, tempBDFCtrlList[i].device,
             tempBDFCtrlList[i].function);
  free(tempBDFCtrlList);
  return 0;
}

U32 getCtrlList(ZL8_LIB_CMD_PARAM_T* plcp) {
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_DATA_BUF_COUNT_ZERO;
    debugLog(ZL8_DBG_ERROR, "%s: Exit, plcp->cmdRsp.ZLStatus=0x%x", __func__, plcp->cmdRsp.ZLStatus);
    return ZL8_STATUS_DATA_BUF_COUNT_ZERO;
  }
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  U32 status = 0;
  if (b0->address == 0 || b0->length == 0) {
    status = ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
  } else if (b0->length < ZL8_CTRL_LIST_MIN_SIZE) {
    debugLog(ZL8_DBG_ERROR, "%s: Insufficient length [ctrlListSize:actualSize] [%u:%lu]", __func__,
             ZL8_CTRL_LIST_MIN_SIZE, (unsigned long)b0->length);
    status = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  } else if (b0->flags != ZL8_DIR_READ) {
    debugLog(ZL8_DBG_ERROR, "%s: buffer[0] data flag is invalid", __func__);
    status = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  if (status != 0) {
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  fillCtrlList(plcp, 0);
  for (U32 i = 1; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  plcp->cmdRsp.ZLStatus = 0;
  return 0;
}

U32 exitLib(void) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  endAenRegistration();
  U32 status = uninitializeOSResources();
  systemCleanUp();
  zlKeptAnswersDropAll();
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit", __func__);
  debugCleanUp();
  return status;
}
