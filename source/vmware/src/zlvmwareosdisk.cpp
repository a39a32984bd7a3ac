// Operating-system names of the disks behind a controller, from the ESXi
// storage stack: the active device UIDs of the controller's vmkernel adapter
// matched to the driver's target list.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "platform/vmkstorage.h"
#include "source/vmware/inc/zlvmware.h"

namespace {
const int kMaxUids = 1000;
const int kMaxPaths = 16;
const U32 kNameField = 256;
}  // namespace

// Follows a chain of lookups: the controller's PCI address gives the vmkernel adapter name, the
// adapter gives device UIDs, and a UID gives its paths, whose target number is searched in
// pTargetMap. Entries are appended at pOsNameList->count, which is not reset here, so the caller
// must set it first. A failed adapter or UID query returns 0xFFFFFFFF. An allocation failure
// inside the loop keeps the entries already appended and returns the memory status.
U32 getOsDiskInformation(U32 ctrlId, ZL8_TARGET_MAP_LIST* pTargetMap, ZL_INT_OS_NAME_LIST* pOsNameList) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  // An address of 0/0/0 is taken as unset, so the storage stack is not asked about it.
  if (pCtrl->bus == 0 && pCtrl->device == 0 && pCtrl->function == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Bus, Slot and Function are 0 for nCtrlId 0x%x", fn, ctrlId);
    return 0xFFFFFFFFu;
  }
  char adapter[32];
  memset(adapter, 0, sizeof adapter);
  int rv = VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(pCtrl->bus, pCtrl->device, pCtrl->function,
                                                                     adapter, (int)sizeof adapter);
  adapter[sizeof adapter - 1] = '\0';
  debugLog(ZL8_DBG_DETAIL, "%s: VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier retval=0x%x", fn, (U32)rv);
  if (rv != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Problem gathering bus, slot and function information from OS", fn);
    debugLog(ZL8_DBG_ERROR, "%s: bus: %d, Slot: %d, Func: %d", fn, pCtrl->bus, pCtrl->device, pCtrl->function);
    return 0xFFFFFFFFu;
  }
  char** uids = static_cast<char**>(calloc(kMaxUids, sizeof(char*)));
  if (uids == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  int numUids = 0;
  rv = VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(adapter, uids, kMaxUids, &numUids);
  debugLog(ZL8_DBG_DETAIL, "%s: VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier retval=0x%x numDeviceUIDs =0x%x",
           fn, (U32)rv, (U32)numUids);
  if (rv != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Problem gathering active Device UID information for %s", fn, adapter);
    free(uids);
    return 0xFFFFFFFFu;
  }
  // The count comes from the library and bounds the indexing of uids below, so it is forced into 0
  // to kMaxUids: -1 becomes 0 and 1200 becomes 1000.
  if (numUids < 0) numUids = 0;
  if (numUids > kMaxUids) numUids = kMaxUids;
  U32 status = 0;
  // Declared outside the loop because the cleanup after it starts at u. If allocation fails at u =
  // 3 of 10, entries 0 to 2 are already freed and 3 to 9 remain.
  int u = 0;
  for (; u < numUids; ++u) {
    char** adapters = static_cast<char**>(calloc(kMaxPaths, 8));
    // Each allocation is tried only when the one before succeeded, so a non-null luns proves that
    // all four arrays exist.
    uint32_t* channels = adapters ? static_cast<uint32_t*>(calloc(kMaxPaths, 8)) : nullptr;
    uint32_t* targets = channels ? static_cast<uint32_t*>(calloc(kMaxPaths, 8)) : nullptr;
    uint32_t* luns = targets ? static_cast<uint32_t*>(calloc(kMaxPaths, 8)) : nullptr;
    if (luns == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [%s] memory alloc failed", fn,
               !adapters ? "adapters" : !channels ? "channels" : !targets ? "targets" : "luns");
      free(adapters);
      free(channels);
      free(targets);
      status = ZL8_STATUS_MEMORY_ALLOC_FAILED;
      break;
    }
    // Starts at 0 so that a query which fails without writing it leaves no adapter names to free
    // below.
    int paths = 0;
    rv = VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID(uids[u], adapters, channels, targets, luns,
                                                                       kMaxPaths, &paths);
    debugLog(ZL8_DBG_DETAIL,
             "%s: VmkSGetAllChTgtLunsForVmkernelDevUID retval=0x%x deviceUIDs[%d]=0x%x channels=0x%x targets=0x%x luns=0x%x",
             fn, (U32)rv, u, 0u, channels[0], targets[0], luns[0]);
    // A UID whose path query fails or finds no path is skipped without changing status. Null lists
    // also skip the matching, while the UIDs are still walked and freed.
    if (rv == 0 && paths > 0 && pTargetMap != nullptr && pOsNameList != nullptr && uids[u] != nullptr) {
      for (U32 t = 0; t < pTargetMap->count; ++t) {
        ZL8_TARGET_MAP m;
        memcpy(&m, reinterpret_cast<const U8*>(pTargetMap) + offsetof(ZL8_TARGET_MAP_LIST, map) + sizeof(ZL8_TARGET_MAP) * t,
               sizeof m);
        // Only the first path's target and LUN are used; further paths of a multipath device do
        // not take part in the match.
        if (m.targetId != targets[0]) continue;
        // The caller sizes the output for one element per target; further
        // names beyond that room are not stored.
        if (pOsNameList->count >= pTargetMap->count) break;
        ZL_INT_OS_NAME e;
        memset(&e, 0, sizeof e);
        e.persistentId = m.persistentId;
        e.targetId = m.targetId;
        e.lun = luns[0];
        size_t len = strlen(uids[u]);
        if (len > kNameField) len = kNameField;  // a longer UID is cut to the name field
        // A UID of 256 bytes or more fills the copied range without a terminating zero, so readers
        // need nameLength to find the end.
        e.nameLength = (U16)len;
        memcpy(e.name, uids[u], len);
        memcpy(reinterpret_cast<U8*>(pOsNameList) + offsetof(ZL_INT_OS_NAME_LIST, element) +
                   sizeof(ZL_INT_OS_NAME) * pOsNameList->count,
               &e, sizeof e);
        // The search goes on after a match, so two map entries with the same target id both
        // receive this UID.
        pOsNameList->count++;
        debugLog(ZL8_DBG_DETAIL, "%s OSDev found for TgtId=0x%x lun=0x%x persistentId=0x%x Osname=%.256s ", fn,
                 m.targetId, luns[0], m.persistentId, uids[u]);
      }
    }
    free(channels);
    free(targets);
    free(luns);
    for (int i = 0; i < paths && i < kMaxPaths; ++i) free(adapters[i]);
    free(adapters);
    free(uids[u]);
    uids[u] = nullptr;
  }
  for (int i = u; i < numUids; ++i) free(uids[i]);
  free(uids);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit", fn);
  return status;
}
