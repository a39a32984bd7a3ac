// Event print-string tables per controller: the texts of the event codes,
// fetched page by page from the persistent event log, kept first as a list
// in code order and then as a balanced search tree keyed by the event code.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlcommon.h"

struct ZL8_PRINT_STRING_NODE {
  U16 EventCodeKey;
  U16 StringLength;
  U8 NumArgMap;
  U8* argMap;       // NumArgMap items of 4 bytes
  U8* printString;  // StringLength bytes as delivered
  ZL8_PRINT_STRING_NODE* next;
  ZL8_PRINT_STRING_NODE* left;
  ZL8_PRINT_STRING_NODE* right;
};

namespace {

const U32 kPageSize = 4096;
const U32 kReplySize = 28;
const U16 kMaxEventCode = 1024;
// A controller that keeps answering "more follows" without progress must not
// hold the command forever.
const U32 kMaxRequests = 4096;

void freeNode(ZL8_PRINT_STRING_NODE* n) {
  free(n->printString);
  free(n->argMap);
  free(n);
}

void freeList(ZL8_PRINT_STRING_NODE* head) {
  while (head != nullptr) {
    ZL8_PRINT_STRING_NODE* next = head->next;
    freeNode(head);
    head = next;
  }
}

U32 countNumofListElem(const ZL8_PRINT_STRING_NODE* list) {
  U32 n = 0;
  for (; list != nullptr; list = list->next) ++n;
  return n;
}

ZL8_PRINT_STRING_NODE* convertSortedListtoBTreeRecursive(ZL8_PRINT_STRING_NODE** cursor, U32 n) {
  if (n == 0 || *cursor == nullptr) return nullptr;
  ZL8_PRINT_STRING_NODE* left = convertSortedListtoBTreeRecursive(cursor, n / 2);
  if (*cursor == nullptr) return left;
  const ZL8_PRINT_STRING_NODE* src = *cursor;
  ZL8_PRINT_STRING_NODE* root = static_cast<ZL8_PRINT_STRING_NODE*>(calloc(1, sizeof(ZL8_PRINT_STRING_NODE)));
  *cursor = (*cursor)->next;
  ZL8_PRINT_STRING_NODE* right = convertSortedListtoBTreeRecursive(cursor, n - 1 - n / 2);
  if (root == nullptr) {
    debugLog(ZL8_DBG_ERROR, "[root] memory allocation failed");
    pelTableCleanUp(left);
    pelTableCleanUp(right);
    return nullptr;
  }
  root->EventCodeKey = src->EventCodeKey;
  root->StringLength = src->StringLength;
  root->NumArgMap = src->NumArgMap;
  if (src->NumArgMap != 0) {
    root->argMap = static_cast<U8*>(malloc(4u * src->NumArgMap));
    if (root->argMap == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [root->argMap] memory allocation failed", __func__);
      free(root);
      pelTableCleanUp(left);
      pelTableCleanUp(right);
      return nullptr;
    }
    memcpy(root->argMap, src->argMap, 4u * src->NumArgMap);
  }
  if (src->StringLength != 0) {
    root->printString = static_cast<U8*>(malloc(src->StringLength));
    if (root->printString == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [root->printString] memory allocation failed", __func__);
      free(root->argMap);
      free(root);
      pelTableCleanUp(left);
      pelTableCleanUp(right);
      return nullptr;
    }
    memcpy(root->printString, src->printString, src->StringLength);
  }
  root->left = left;
  root->right = right;
  return root;
}

ZL8_PRINT_STRING_NODE* convertSortedListtoBTree(ZL8_PRINT_STRING_NODE* list) {
  ZL8_PRINT_STRING_NODE* cursor = list;
  return convertSortedListtoBTreeRecursive(&cursor, countNumofListElem(list));
}

// Appends an entry; the entry takes over the map and the text.
U32 insertPrintString(ZL8_PRINT_STRING_NODE** head, U16 code, U8 numArgs, U8* argMap, U16 length, U8* text) {
  ZL8_PRINT_STRING_NODE* n = static_cast<ZL8_PRINT_STRING_NODE*>(calloc(1, sizeof(ZL8_PRINT_STRING_NODE)));
  if (n == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  n->EventCodeKey = code;
  n->NumArgMap = numArgs;
  n->argMap = argMap;
  n->StringLength = length;
  n->printString = text;
  ZL8_PRINT_STRING_NODE** at = head;
  while (*at != nullptr) at = &(*at)->next;
  *at = n;
  return 0;
}

}  // namespace

void pelTableCleanUp(ZL8_PRINT_STRING_NODE* tree) {
  if (tree == nullptr) return;
  pelTableCleanUp(tree->left);
  pelTableCleanUp(tree->right);
  freeNode(tree);
}

void freePrintStrings(ZL8_CTRL* pCtrl) {
  pelTableCleanUp(pCtrl->printStringTree);
  pCtrl->printStringTree = nullptr;
  freeList(pCtrl->printStringListNode);
  pCtrl->printStringListNode = nullptr;
}

U32 buildTable(ZL8_CTRL* pCtrl) {
  const char* fn = __func__;
  freeList(pCtrl->printStringListNode);
  pCtrl->printStringListNode = nullptr;
  U8* page = static_cast<U8*>(malloc(kPageSize));
  U8* reply = static_cast<U8*>(malloc(kReplySize));
  if (page == nullptr || reply == nullptr) {
    debugLog(ZL8_DBG_ERROR, page == nullptr ? "%s: [pPrintStringList] memory allocation failed"
                                            : "%s: [pPELRep] memory allocation failed",
             fn);
    free(page);
    free(reply);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  auto finish = [&](U32 status) {
    free(page);
    free(reply);
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, status);
    return status;
  };
  U16 start = 0;
  for (U32 request = 0; request < kMaxRequests; ++request) {
    debugLog(ZL8_DBG_DETAIL, "%s: StartLogCode=0x%x", fn, start);
    memset(page, 0, kPageSize);
    memset(reply, 0, kReplySize);
    U32 com = 0;
    U32 r = pelGetPrintStringsAction(pCtrl->m_id, start, page, reply, 0, &com);
    U16 iocStatus = 0;
    U32 logInfo = 0;
    memcpy(&iocStatus, reply + 10, 2);
    memcpy(&logInfo, reply + 12, 4);
    debugLog(ZL8_DBG_DETAIL, "%s: pelGetPrintStringsAction pPELRep->IOCStatus=%d", fn, iocStatus);
    if (r != 0 || iocStatus != 0 || logInfo != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: pelGetPrintStringsAction failed with status=0x%x, pPELRep->IOCStatus=0x%x", fn, r,
               iocStatus);
      free(page);
      free(reply);
      return ZL8_STATUS_IOC_PEL_FAILED;
    }
    U32 count = 0, more = 0;
    memcpy(&count, page, 4);
    memcpy(&more, page + 4, 4);
    U32 off = 16;
    for (U32 i = 0; i < count; ++i) {
      // Entries are parsed within the page only.
      if (off + 8 > kPageSize) break;
      U16 code = 0, length = 0;
      memcpy(&code, page + off, 2);
      memcpy(&length, page + off + 2, 2);
      U8 numArgs = page[off + 4];
      U32 mapBytes = 4u * numArgs;
      if (off + 8 + mapBytes + length > kPageSize) break;
      if (code > kMaxEventCode) {
        debugLog(ZL8_DBG_ERROR, "%s: pel table size is not sufficient", fn);
        return finish(0);
      }
      U8* map = nullptr;
      U8* text = nullptr;
      if (mapBytes != 0 && (map = static_cast<U8*>(malloc(mapBytes))) == nullptr)
        debugLog(ZL8_DBG_ERROR, "%s: [pelArgMap] memory allocation failed", fn);
      if ((mapBytes == 0 || map != nullptr) && length != 0 && (text = static_cast<U8*>(malloc(length))) == nullptr)
        debugLog(ZL8_DBG_ERROR, "%s: [printString] memory allocation failed", fn);
      if ((mapBytes != 0 && map == nullptr) || (length != 0 && text == nullptr)) {
        free(map);
        freeList(pCtrl->printStringListNode);
        pCtrl->printStringListNode = nullptr;
        free(page);
        free(reply);
        return ZL8_STATUS_MEMORY_ALLOC_FAILED;
      }
      if (map) memcpy(map, page + off + 8, mapBytes);
      if (text) memcpy(text, page + off + 8 + mapBytes, length);
      U32 st = insertPrintString(&pCtrl->printStringListNode, code, numArgs, map, length, text);
      if (st != 0) {
        debugLog(ZL8_DBG_ERROR, "%s: insertPrintString failed with status=0x%x", fn, st);
        free(map);
        free(text);
        freeList(pCtrl->printStringListNode);
        pCtrl->printStringListNode = nullptr;
        free(page);
        free(reply);
        return st;
      }
      start = (U16)(code + 1);
      off += 8 + mapBytes + length;
    }
    if (more == 0) return finish(0);
  }
  return finish(0);
}

U32 lookUp(ZL8_CTRL* pCtrl, U16 code, U16* length, U8* numArgs, const U8** argMap, const U8** text) {
  *length = 0;
  *numArgs = 0;
  *argMap = nullptr;
  const ZL8_PRINT_STRING_NODE* n = pCtrl->printStringTree;
  while (n != nullptr) {
    if (code == n->EventCodeKey) {
      *length = n->StringLength;
      *numArgs = n->NumArgMap;
      *argMap = n->argMap;
      *text = n->printString;
      return 0;
    }
    n = code > n->EventCodeKey ? n->right : n->left;
  }
  return 0;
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
    status = buildTable(pCtrl);
    pelTableCleanUp(pCtrl->printStringTree);
    pCtrl->printStringTree = status == 0 ? convertSortedListtoBTree(pCtrl->printStringListNode) : nullptr;
    freeList(pCtrl->printStringListNode);
    pCtrl->printStringListNode = nullptr;
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, status);
  return status;
}

U32 refreshPrintStringsTable(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_CTRL_ID;
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  if (!pCtrl->pelTableMutexCreated) {
    U32 r = initMutex(&pCtrl->pelTableMutex);
    if (r != 0) return r;
    pCtrl->pelTableMutexCreated = 1;
  }
  U32 m = acquireMutex(&pCtrl->pelTableMutex);
  if (m != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: [pCtrl->pelTableMutex] acquireMutex failed, mutexRetVal=0x%x", fn, m);
    return m;
  }
  U32 status = buildTable(pCtrl);
  pelTableCleanUp(pCtrl->printStringTree);
  pCtrl->printStringTree = status == 0 ? convertSortedListtoBTree(pCtrl->printStringListNode) : nullptr;
  freeList(pCtrl->printStringListNode);
  pCtrl->printStringListNode = nullptr;
  m = releaseMutex(&pCtrl->pelTableMutex);
  if (status != 0) {
    setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
    setBufStatus(plcp, 1, 0, ZL8_API_BUFFER_STATUS_ERROR);
    plcp->cmdRsp.ZLStatus = status;
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", fn, status);
  if (m != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: [pCtrl->pelTableMutex] acquireMutex failed, mutexRetVal=0x%x", fn, m);
    return m;
  }
  return status;
}
