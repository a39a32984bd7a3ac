// Event print-string tables per controller. The tables are fetched with the
// persistent event log commands; until those exist every controller gets its
// table lock and an empty table, and lookups find nothing.
#include "source/common/inc/zlcommon.h"

struct ZL8_PRINT_STRING_NODE {
  U16 eventCode;
  ZL8_PRINT_STRING_NODE* left;
  ZL8_PRINT_STRING_NODE* right;
};

namespace {
void freeTree(ZL8_PRINT_STRING_NODE* n) {
  if (n == nullptr) return;
  freeTree(n->left);
  freeTree(n->right);
  delete n;
}
}  // namespace

void freePrintStrings(ZL8_CTRL* pCtrl) {
  freeTree(pCtrl->printStringTree);
  pCtrl->printStringTree = nullptr;
  freeTree(pCtrl->printStringListNode);
  pCtrl->printStringListNode = nullptr;
}

U32 buildEventPrintStringTable(ZL8_LIB_CMD_PARAM_T* plcp, U8 allCtrls) {
  (void)allCtrls;
  const char* fn = __func__;
  const ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  const ZL8_ARRAY_HEADER_T* h = reinterpret_cast<const ZL8_ARRAY_HEADER_T*>((uintptr_t)b1->address);
  if (h == nullptr || h->availableNumberOfElements == 0) {
    debugLog(ZL8_DBG_DETAIL, "%s: Zero controller count", fn);
    return 0;
  }
  U32 status = 0;
  for (U32 i = 0; i < gZL8System.m_ctrlEntryCount; ++i) {
    debugLog(ZL8_DBG_DETAIL, "%s: i=%d \n", fn, (int)i);
    ZL8_CTRL* pCtrl = nullptr;
    getSystemCtrlByPosition(i, &pCtrl);
    if (pCtrl == nullptr || pCtrl->m_id == ZL8_INVALID_CTRL_ID) {
      debugLog(ZL8_DBG_ERROR, "%s: pCtrl is NULL or ID is INVALID", fn);
      continue;
    }
    if (pCtrl->adapterStat.state != ZL_STATE_READY && pCtrl->adapterStat.state != ZL_STATE_UNKNOWN) continue;
    if (!pCtrl->pelTableMutexCreated) {
      U32 r = initMutex(&pCtrl->pelTableMutex);
      if (r != 0) {
        debugLog(ZL8_DBG_ERROR, "%s: [pCtrl->pelTableMutex] init Mutex failed, retVal=0x%x", fn, r);
        return r;
      }
      pCtrl->pelTableMutexCreated = 1;
      debugLog(ZL8_DBG_DETAIL, "%s: [pCtrl->pelTableMutex] created, pCtrl->m_id=0x%x", fn, pCtrl->m_id);
    }
    freeTree(pCtrl->printStringTree);
    pCtrl->printStringTree = nullptr;
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, status);
  return status;
}

U32 refreshPrintStringsTable(ZL8_LIB_CMD_PARAM_T* plcp) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_CTRL_ID;
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, 0u);
  return 0;
}
