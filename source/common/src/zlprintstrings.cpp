// Event print-string tables per controller: the texts and argument maps of
// every event code are fetched from the controller's persistent event log
// page by page into a list in code order, then turned into a balanced
// search tree in one pass; lookups descend the tree.
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlevtlog.h"
#include "source/common/inc/zlctrltable.h"
#include "wire/ByteOrder.h"
#include "wire/Mpi3.h"

namespace {

void freeNode(ZL8_PRINT_STRING_NODE* n) {
  free(n->printString);
  free(n->argMap);
  free(n);
}

}  // namespace

void pelTableCleanUp(ZL8_PRINT_STRING_NODE* tree) {
  if (tree == nullptr) return;
  pelTableCleanUp(tree->left);
  pelTableCleanUp(tree->right);
  freeNode(tree);
}

void pelListCleanUp(ZL8_PRINT_STRING_NODE* list) {
  while (list != nullptr) {
    ZL8_PRINT_STRING_NODE* next = list->next;
    freeNode(list);
    list = next;
  }
}

void freePrintStrings(ZL8_CTRL* pCtrl) {
  pelTableCleanUp(pCtrl->printStringTree);
  pCtrl->printStringTree = nullptr;
  pelListCleanUp(pCtrl->printStringListNode);
  pCtrl->printStringListNode = nullptr;
}

U32 insertPrintString(ZL8_PRINT_STRING_NODE** head, U16 code, U8 argCount, U8* argMap, U16 textLength, char* text) {
  ZL8_PRINT_STRING_NODE* n = static_cast<ZL8_PRINT_STRING_NODE*>(calloc(1, sizeof(ZL8_PRINT_STRING_NODE)));
  if (n == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  n->eventCode = code;
  n->numArgMap = argCount;
  n->argMap = argMap;
  n->stringLength = textLength;
  n->printString = text;
  ZL8_PRINT_STRING_NODE** at = head;
  while (*at != nullptr) at = &(*at)->next;
  *at = n;
  return 0;
}

U32 countNumofListElem(const ZL8_PRINT_STRING_NODE* list) {
  U32 n = 0;
  for (; list != nullptr; list = list->next) ++n;
  return n;
}

ZL8_PRINT_STRING_NODE* convertSortedListtoBTreeRecursive(ZL8_PRINT_STRING_NODE** cursor, U32 count) {
  if (count == 0 || *cursor == nullptr) return nullptr;
  ZL8_PRINT_STRING_NODE* left = convertSortedListtoBTreeRecursive(cursor, count / 2);
  ZL8_PRINT_STRING_NODE* src = *cursor;
  if (src == nullptr) return left;
  *cursor = src->next;
  ZL8_PRINT_STRING_NODE* root = static_cast<ZL8_PRINT_STRING_NODE*>(calloc(1, sizeof(ZL8_PRINT_STRING_NODE)));
  if (root == nullptr) {
    debugLog(ZL8_DBG_ERROR, "[root] memory allocation failed");
    pelTableCleanUp(left);
    convertSortedListtoBTreeRecursive(cursor, count - 1 - count / 2);  // keeps the cursor in step
    return nullptr;
  }
  root->eventCode = src->eventCode;
  root->stringLength = src->stringLength;
  root->numArgMap = src->numArgMap;
  bool failed = false;
  if (src->numArgMap > 0) {
    root->argMap = static_cast<U8*>(malloc(4u * src->numArgMap));
    if (root->argMap == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [root->argMap] memory allocation failed", __func__);
      failed = true;
    } else {
      memcpy(root->argMap, src->argMap, 4u * src->numArgMap);
    }
  }
  if (!failed && src->stringLength > 0) {
    root->printString = static_cast<char*>(malloc(src->stringLength));
    if (root->printString == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [root->printString] memory allocation failed", __func__);
      failed = true;
    } else {
      memcpy(root->printString, src->printString, src->stringLength);
    }
  }
  ZL8_PRINT_STRING_NODE* right = convertSortedListtoBTreeRecursive(cursor, count - 1 - count / 2);
  if (failed) {
    freeNode(root);
    pelTableCleanUp(left);
    pelTableCleanUp(right);
    return nullptr;
  }
  root->left = left;
  root->right = right;
  return root;
}

ZL8_PRINT_STRING_NODE* convertSortedListtoBTree(ZL8_PRINT_STRING_NODE* list) {
  ZL8_PRINT_STRING_NODE* cursor = list;
  return convertSortedListtoBTreeRecursive(&cursor, countNumofListElem(list));
}

U32 lookUp(ZL8_CTRL* pCtrl, U16 code, U16* textLength, U8* argCount, const U8** argMap, const char** text) {
  *textLength = 0;
  *argCount = 0;
  *argMap = nullptr;
  const ZL8_PRINT_STRING_NODE* n = pCtrl ? pCtrl->printStringTree : nullptr;
  while (n != nullptr) {
    if (code > n->eventCode) {
      n = n->right;
    } else if (code < n->eventCode) {
      n = n->left;
    } else {
      *textLength = n->stringLength;
      *argCount = n->numArgMap;
      *argMap = n->argMap;
      *text = n->printString;
      return 0;
    }
  }
  return 0;
}

U32 parsePrintStringPage(const U8* page, U32 pageLength, ZL8_PRINT_STRING_NODE** head, U16* lastCode, U32* appended,
                         U8* stop) {
  const char* fn = __func__;
  *appended = 0;
  *stop = 0;
  if (pageLength < sizeof(MPI3_PEL_PRINT_STRINGS_HEADER)) return 0;
  MPI3_PEL_PRINT_STRINGS_HEADER answer;
  memcpy(&answer, page, sizeof answer);
  const U32 count = answer.NumEntries;
  U32 pos = sizeof answer;
  for (U32 i = 0; i < count; ++i) {
    // Every entry must lie within the page.
    if (pageLength - pos < sizeof(MPI3_PEL_PRINT_STRING_ENTRY)) break;
    const U8* e = page + pos;
    MPI3_PEL_PRINT_STRING_ENTRY entry;
    memcpy(&entry, e, sizeof entry);
    const U16 code = entry.EventCodeKey, len = entry.StringLength;
    const U8 k = entry.NumArgMap;
    const U32 size = mpi3PelPrintStringEntryBytes(k, len);
    const U8* mapBytes = e + sizeof entry;
    const U8* textBytes = mapBytes + sizeof(MPI3_PEL_ARG_MAP) * k;
    if (size > pageLength - pos) {
      debugLog(ZL8_DBG_ERROR, "%s: entry of code 0x%x runs past the page", fn, code);
      break;
    }
    if (code > ZL8_PEL_MAX_EVENT_CODE) {
      debugLog(ZL8_DBG_ERROR, "%s: pel table size is not sufficient", fn);
      *stop = 1;
      return 0;
    }
    U8* map = nullptr;
    char* text = nullptr;
    if (k > 0) {
      map = static_cast<U8*>(malloc(sizeof(MPI3_PEL_ARG_MAP) * k));
      if (map == nullptr) {
        debugLog(ZL8_DBG_ERROR, "%s: [pelArgMap] memory allocation failed", fn);
        return ZL8_STATUS_MEMORY_ALLOC_FAILED;
      }
      memcpy(map, mapBytes, sizeof(MPI3_PEL_ARG_MAP) * k);
    }
    if (len > 0) {
      text = static_cast<char*>(malloc(len));
      if (text == nullptr) {
        debugLog(ZL8_DBG_ERROR, "%s: [printString] memory allocation failed", fn);
        free(map);
        return ZL8_STATUS_MEMORY_ALLOC_FAILED;
      }
      memcpy(text, textBytes, len);
    }
    U32 r = insertPrintString(head, code, k, map, len, text);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: insertPrintString failed with status=0x%x", fn, r);
      free(map);
      free(text);
      return r;
    }
    *lastCode = code;
    ++*appended;
    pos += size;
  }
  return 0;
}

U32 buildTable(ZL8_CTRL* pCtrl) {
  const char* fn = __func__;
  pelListCleanUp(pCtrl->printStringListNode);
  pCtrl->printStringListNode = nullptr;
  U8* page = static_cast<U8*>(calloc(1, ZL8_PEL_PAGE_SIZE));
  if (page == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pPrintStringList] memory allocation failed", fn);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U8* reply = static_cast<U8*>(calloc(1, ZL8_PEL_REPLY_SIZE));
  if (reply == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pPELRep] memory allocation failed", fn);
    free(page);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 start = 0;
  U32 status = 0;
  U32 emptyPages = 0;
  const U32 kMaxEmptyPages = 16;
  for (;;) {
    debugLog(ZL8_DBG_DETAIL, "%s: StartLogCode=0x%x", fn, start);
    memset(page, 0, ZL8_PEL_PAGE_SIZE);
    memset(reply, 0, ZL8_PEL_REPLY_SIZE);
    U32 com = 0;
    U32 r = pelGetPrintStringsAction(pCtrl->m_id, (U16)start, page, reply, 0, &com);
    U16 ioc = wire::loadLe16(reply + 10);
    U32 logInfo = wire::loadLe32(reply + 12);
    debugLog(ZL8_DBG_DETAIL, "%s: pelGetPrintStringsAction pPELRep->IOCStatus=%d", fn, ioc);
    if (r != 0 || ioc != 0 || logInfo != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: pelGetPrintStringsAction failed with status=0x%x, pPELRep->IOCStatus=0x%x", fn, r,
               ioc);
      status = ZL8_STATUS_IOC_PEL_FAILED;
      break;
    }
    U16 last = 0;
    U32 appended = 0;
    U8 stop = 0;
    r = parsePrintStringPage(page, ZL8_PEL_PAGE_SIZE, &pCtrl->printStringListNode, &last, &appended, &stop);
    if (r != 0) {
      pelListCleanUp(pCtrl->printStringListNode);
      pCtrl->printStringListNode = nullptr;
      status = r;
      break;
    }
    if (stop || wire::loadLe32(page + 4) == 0) break;
    // The next request starts after the last code received; a reply
    // without entries is asked again with the same start, a bounded number
    // of times, so that a controller repeating empty pages cannot hold the
    // build forever.
    if (appended > 0) {
      emptyPages = 0;
      if ((U32)last + 1u > ZL8_PEL_MAX_EVENT_CODE) break;
      start = (U32)last + 1u;
    } else if (++emptyPages > kMaxEmptyPages) {
      emptyPages = 0;
      break;
    }
  }
  free(page);
  free(reply);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, status);
  return status;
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
    pCtrl->printStringTree = nullptr;
    if (status == 0) pCtrl->printStringTree = convertSortedListtoBTree(pCtrl->printStringListNode);
    pelListCleanUp(pCtrl->printStringListNode);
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
  pCtrl->printStringTree = nullptr;
  if (status == 0) pCtrl->printStringTree = convertSortedListtoBTree(pCtrl->printStringListNode);
  pelListCleanUp(pCtrl->printStringListNode);
  pCtrl->printStringListNode = nullptr;
  m = releaseMutex(&pCtrl->pelTableMutex);
  if (m != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: [pCtrl->pelTableMutex] acquireMutex failed, mutexRetVal=0x%x", fn, m);
    return m;
  }
  if (status != 0) {
    setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
    setBufStatus(plcp, 1, 0, ZL8_API_BUFFER_STATUS_ERROR);
    plcp->cmdRsp.ZLStatus = status;
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", fn, status);
  return status;
}
