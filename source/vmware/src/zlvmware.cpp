// ESXi driver channel: discovery over the kernel management interface, one
// function per driver callback with the driver's answers mapped to library
// statuses, and the OS services of the library on this platform.
#include "source/vmware/inc/zlvmware.h"

#include <errno.h>
#include <stddef.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "platform/drvmgmt.h"
#include "source/common/inc/zlaen.h"
#include "source/common/inc/zlmemory.h"
#include "source/common/inc/zlmpi.h"
#include "source/common/inc/zlctrltable.h"
#include "source/common/inc/zldiscovery.h"
#include "source/common/inc/zldrives.h"
#include "platform/vmkmgmt.h"
#include "platform/vmksystem.h"

// Carries the library's requests to the ESXi driver over the kernel management interface, and
// supplies mutexes, pauses and event worker threads for this platform. Discovery opens a
// management connection per driver instance, reads its adapter information and stores the
// connection under the controller's number; the callback functions look it up there, so discovery
// has to run before them. A callback function fills a payload, sends it and judges two separate
// results: whether the call was delivered, and the status the driver wrote into the payload. When
// that status asks for the adapter to be checked, a second call reads the adapter state, which
// then shapes the answer. At library end the connections are closed and running event workers get
// a short, bounded wait.
uint64_t vmkMgmtUserHandle[ZL8_MAX_CTRLS];
// Atomic because library end writes it on one thread while workers may be reading it on theirs.
// cleanUpAenHandler() leaves it at 1.
std::atomic<U8> gQuitAEN{0};

namespace {
// Null selects the platform call. This is a plain pointer without a lock, so install a replacement
// before other threads start invoking callbacks.
ZL8_DRIVER_INVOKE gDriverInvoke = nullptr;

// The one gate for callback invocations. Opening, beginning and destroying a connection do not
// pass through it; those go straight to the platform even when a replacement is installed.
vmk_ReturnStatus driverInvoke(vmk_MgmtUserHandle handle, vmk_uint64 instanceId, vmk_uint64 callbackId,
                              vmk_uint32 numParams, void* param) {
  if (gDriverInvoke != nullptr) return gDriverInvoke(handle, instanceId, callbackId, numParams, param);
  return vmk_MgmtUserCallbackInvokeInt(handle, instanceId, callbackId, numParams, param);
}
}  // namespace

void zlSetDriverInvoke(ZL8_DRIVER_INVOKE invoke) { gDriverInvoke = invoke; }

namespace {

// Indexed by callback id minus DRV_CB_FIRST, so the sizes must stay in the order of the ids. A
// shifted entry would declare the wrong payload size for a callback.
const U32 kParmSizes[DRV_MGMT_NUM_CALLBACKS] = DRV_CB_PAYLOAD_SIZES;
// The signature holds a pointer to this table rather than a copy, which is why the table has
// static storage.
vmk_MgmtCallbackInfo vmkMgmtCallBackInfo[DRV_MGMT_NUM_CALLBACKS];
// Rebuilt for each instance that discovery tries; only the version and the name depend on the
// instance number.
vmk_MgmtApiSignature vmkMgmtSignature;

// Builds one row per callback id. Rows are zeroed first, so a field that a branch does not set is
// 0.
void fillCallbackTable(void) {
  for (U32 i = 0; i < DRV_MGMT_NUM_CALLBACKS; ++i) {
    vmk_MgmtCallbackInfo& row = vmkMgmtCallBackInfo[i];
    memset(&row, 0, sizeof row);
    row.callbackId = DRV_CB_FIRST + i;
    // The event notice runs the other way round: the driver calls up into notifyEventsHost, so the
    // row needs a user-side function address and is not synchronous.
    if (row.callbackId == DRV_CB_EVENT_NOTICE) {
      row.location = VMK_MGMT_CALLBACK_USER;
      row.callback = reinterpret_cast<void*>(&notifyEventsHost);
      row.synchronous = 0;
      row.numParms = 0;
      row.parmTypes[0] = VMK_MGMT_PARMTYPE_INOUT;
    } else {
      row.location = VMK_MGMT_CALLBACK_KERNEL;
      // The functions below rely on this: they read the payload as soon as the call returns and
      // often keep it on the stack, so the driver must be finished with it by then.
      row.synchronous = 1;
      row.numParms = 1;
      row.parmSizes[0] = kParmSizes[i];
      row.parmTypes[0] = VMK_MGMT_PARMTYPE_INOUT;
    }
  }
}

// Describes one driver instance. The name is the base name with the number appended, so instance 2
// is looked up as the base name followed by "2".
void fillSignature(U32 instance) {
  memset(&vmkMgmtSignature, 0, sizeof vmkMgmtSignature);
  vmkMgmtSignature.version = DRV_MGMT_VERSION(instance);
  vmk_NameFormat(&vmkMgmtSignature.name, "%s%d", DRV_MGMT_BASE_NAME, (int)instance);
  vmk_NameInitialize(&vmkMgmtSignature.vendor, DRV_MGMT_VENDOR);
  vmkMgmtSignature.numCallbacks = DRV_MGMT_NUM_CALLBACKS;
  vmkMgmtSignature.callbacks = vmkMgmtCallBackInfo;
}

// The handle slot of a controller id; 0 for an id outside the table.
uint64_t handleOf(U32 ctrlId) { return ctrlId < ZL8_MAX_CTRLS ? vmkMgmtUserHandle[ctrlId] : 0; }

// Sends one payload on the controller's connection. The return value tells only whether the call
// was delivered; the driver's own verdict is in the payload's status field, so callers have to
// look at both. An id beyond the table gets VMK_BAD_PARAM without a call, while an id whose slot
// is empty is sent with handle 0.
U32 invoke(U32 ctrlId, U32 callbackId, void* payload) {
  if (ctrlId >= ZL8_MAX_CTRLS) return VMK_BAD_PARAM;
  // The single parameter matches numParms = 1 in the kernel rows of the callback table.
  return (U32)driverInvoke(handleOf(ctrlId), 0, callbackId, 1, payload);
}

// Reads a fresh adapter information record; true when it was delivered,
// its ret_val is 0, and adp_state is at most 4.
bool readAdapterState(U32 ctrlId, U8* adpState) {
  DRV_ADAPTER_INFO info;
  memset(&info, 0, sizeof info);
  // Preset so that a record the driver never wrote cannot pass for a successful one.
  info.ret_val = DRV_STATUS_NOT_FILLED;
  U32 r = invoke(ctrlId, DRV_CB_ADAPTER_INFO, &info);
  debugLog(ZL8_DBG_DETAIL, "%s: adapter info retVal=0x%x ret_val=0x%x adp_state=0x%x", __func__, r, info.ret_val,
           info.adp_state);
  // On false the caller's adpState is left untouched, so it must not be used.
  if (r != 0 || info.ret_val != 0 || info.adp_state > DRV_ADP_STATE_UNRECOVERABLE) return false;
  *adpState = info.adp_state;
  return true;
}

// Changes only the library's record of the controller; nothing is sent to the driver. An id
// without a record is ignored.
void markUnrecoverable(U32 ctrlId) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(ctrlId, &pCtrl);
  if (pCtrl != nullptr) {
    pCtrl->adapterStat.state = ZL_STATE_FAULT;
    pCtrl->adapterStat.condition = ZL_COND_UNRECOVERABLE;
  }
}

// The library's status for a callback the host refused as a change to what
// it keeps read-only (nothing was changed); any other result as it is.
U32 hostStatusOf(U32 invokeResult) {
  return invokeResult == VMK_READ_ONLY ? (U32)ZL8_STATUS_HOST_READ_ONLY : invokeResult;
}

// The adapter-state rule applied after a callback whose payload carries
// ret_val: a "check the adapter" answer makes the adapter state decide.
U32 applyAdapterStateRule(U32 ctrlId, U32 invokeResult, U32 retVal, U32* pComStatus) {
  U32 result = hostStatusOf(invokeResult);
  // Only these two answers lead to a look at the adapter. For another failing retVal the result is
  // the delivery result alone, so a delivered call gives 0 here and the caller still has to test
  // retVal itself.
  if (retVal != DRV_STATUS_IOC_STATE && retVal != DRV_STATUS_ADAPTER_CHECK) return result;
  U8 state = 0;
  // If the state cannot be read there is nothing to decide on, so the delivery result stands.
  if (!readAdapterState(ctrlId, &state)) return result;
  switch (state) {
    case DRV_ADP_STATE_OPERATIONAL:
    case DRV_ADP_STATE_READY:
      // The adapter itself is fine, so the driver's answer stands as the error. This is the only
      // path of the rule that writes pComStatus.
      if (pComStatus) *pComStatus = retVal;
      return retVal;
    case DRV_ADP_STATE_FAULT:
      return ZL8_STATUS_CTRL_FW_FAULT;
    case DRV_ADP_STATE_RESET:
      return ZL8_STATUS_CTRL_RESET_IN_PROGRESS;
    default:
      // Values above DRV_ADP_STATE_UNRECOVERABLE were already refused by readAdapterState(). The
      // verdict is also recorded on the controller, not just returned.
      markUnrecoverable(ctrlId);
      return ZL8_STATUS_CTRL_NOT_RECOVERABLE;
  }
}

// The status of a host diagnostic buffer call: the adapter-state rule's
// result starts from the invocation, and a call the driver never received
// (invocation result not 0) never filled its payload's status, so that
// result is the call's status; otherwise the driver's status. Stored in the
// communication status too.
U32 diagCallStatus(U32 invokeResult, U32 retVal, U32* pComStatus) {
  // Runs after applyAdapterStateRule() and overwrites what that stored in pComStatus. For example,
  // a VMK_READ_ONLY delivery gives ZL8_STATUS_HOST_READ_ONLY whatever retVal holds, while delivery
  // 0 passes retVal through, success or not.
  const U32 status = invokeResult != 0 ? hostStatusOf(invokeResult) : retVal;
  if (pComStatus) *pComStatus = status;
  return status;
}

void logAdapterInfo(const DRV_ADAPTER_INFO& a) {
  static const char kStars[] = "**********************************************************";
  debugLog(ZL8_DBG_DETAIL, "%s", kStars);
  debugLog(ZL8_DBG_DETAIL, "%s", "******************  Adapter Info  ************************");
  debugLog(ZL8_DBG_DETAIL, "%s", kStars);
  debugLog(ZL8_DBG_DETAIL, "AdapterType 0x%x", a.adapter_type);
  debugLog(ZL8_DBG_DETAIL, "PciDeviceId 0x%x", a.pci_device_id);
  debugLog(ZL8_DBG_DETAIL, "PciDeviceHwRev 0x%x", a.pci_device_hw_rev);
  debugLog(ZL8_DBG_DETAIL, "PciSubSystemId 0x%x", a.pci_subsystem_id);
  debugLog(ZL8_DBG_DETAIL, "PciSubSystemVendorId 0x%x", a.pci_subsystem_vendor_id);
  debugLog(ZL8_DBG_DETAIL, "IOCTLVersion 0x%x", a.ioctl_version);
  debugLog(ZL8_DBG_DETAIL, "PciSegmentId 0x%x", a.pci_segment_id);
  // The low five bits are the device and the upper three the function: 0x2B is device 0x0B,
  // function 1. discoverCtrlOnOS() splits the byte the same way.
  debugLog(ZL8_DBG_DETAIL, "DeviceNumber 0x%x", a.pci_dev_func & 0x1Fu);
  debugLog(ZL8_DBG_DETAIL, "FunctionNumber 0x%x", (a.pci_dev_func >> 5) & 0x7u);
  debugLog(ZL8_DBG_DETAIL, "BusNumber 0x%x", a.pci_bus);
  // The precision limits the read to the field's width, since a fixed-size field that is full has
  // no terminating zero.
  debugLog(ZL8_DBG_DETAIL, "DriverSignature: %.12s", a.driver_signature);
  debugLog(ZL8_DBG_DETAIL, "Os Name: %.16s", a.os_name);
  debugLog(ZL8_DBG_DETAIL, "Os Version: %.12s", a.os_version);
  debugLog(ZL8_DBG_DETAIL, "Driver Name: %.20s", a.driver_name);
  debugLog(ZL8_DBG_DETAIL, "Driver version: %.32s", a.driver_version);
  debugLog(ZL8_DBG_DETAIL, "Driver DriverReleaseDate: %.20s", a.driver_release_date);
  debugLog(ZL8_DBG_DETAIL, "Adapter State: 0x%x", a.adp_state);
}



}  // namespace


namespace {
// Only the first gSkipCount records are valid.
ZL8_DISCOVERY_SKIP gSkips[ZL8_DISCOVERY_SKIP_MAX];
U32 gSkipCount = 0;

void noteSkip(U32 instance, U32 step, U32 callResult, U32 driverStatus, U32 ctrlsBefore) {
  // Initialised by position, so the arguments must follow the field order of ZL8_DISCOVERY_SKIP.
  ZL8_DISCOVERY_SKIP s = {instance, step, callResult, driverStatus, ctrlsBefore};
  zlAddDiscoverySkip(&s);
}
}  // namespace

U32 zlDiscoverySkipCount(void) { return gSkipCount; }

// Returns a pointer into the static array, not a copy: the record may be overwritten once a new
// discovery has cleared the list.
const ZL8_DISCOVERY_SKIP* zlDiscoverySkip(U32 index) { return index < gSkipCount ? &gSkips[index] : nullptr; }

// Resets the count only. Old records stay in memory but cannot be reached through
// zlDiscoverySkip().
void zlClearDiscoverySkips(void) { gSkipCount = 0; }

void zlAddDiscoverySkip(const ZL8_DISCOVERY_SKIP* skip) {
  // When the list is full, further records are dropped, so the earliest ones survive.
  if (skip == nullptr || gSkipCount >= ZL8_DISCOVERY_SKIP_MAX) return;
  // Adapter information failures are kept one by one, because each stands for an instance that
  // exists and whose absence shifts later controller numbers.
  if (gSkipCount > 0 && skip->step != ZL8_DISCOVERY_STEP_ADAPTER_INFO) {
    // Only the latest record is compared, so the same failure is recorded again if a different one
    // came between. A changed ctrlsBefore also makes it a new record, because a controller was
    // found in the meantime.
    const ZL8_DISCOVERY_SKIP& last = gSkips[gSkipCount - 1];
    // A channel that is down answers every instance alike: keep the first.
    if (last.step == skip->step && last.callResult == skip->callResult && last.ctrlsBefore == skip->ctrlsBefore)
      return;
  }
  gSkips[gSkipCount++] = *skip;
}

// Tries each instance number in turn and gives the readable ones consecutive controller numbers.
// Instances that fail are noted in the skip list rather than returned as an error: apart from a
// failed allocation the result is 0, even when no controller was found.
U32 discoverCtrlOnOS(ZL8_LIB_CMD_PARAM_T* plcp) {
  (void)plcp;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  // One buffer serves the whole loop and is cleared again for each controller.
  U8* pIOCFactsData = static_cast<U8*>(calloc(1, ZL8_IOC_FACTS_SIZE));
  if (pIOCFactsData == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pIOCFactsData] Memory Alloc failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  // Must come before the first vmk_MgmtUserInit(), since the signature passed there points at this
  // table.
  fillCallbackTable();
  zlClearDiscoverySkips();
  U32 discovered = 0;
  for (U32 n = 0; n < DRV_MGMT_MAX_INSTANCES; ++n) {
    fillSignature(n);
    vmk_MgmtUserHandle handle = 0;
    vmk_ReturnStatus rv = vmk_MgmtUserInit(&vmkMgmtSignature, 0, &handle);
    if (rv != VMK_OK) {
      debugLog(ZL8_DBG_ERROR, "%s: vmk_MgmtUserInit[%d] failed nRetVal = 0x%x", __func__, (int)n, (U32)rv);
      // No driver serves the instance: the normal end of the list. Any
      // other answer is a channel that failed.
      if (rv != VMK_NOT_FOUND) noteSkip(n, ZL8_DISCOVERY_STEP_INIT, (U32)rv, 0, getSystemCtrlCount());
      // A missing instance does not end the search; a higher number may still be served.
      continue;
    }
    rv = vmk_MgmtUserBegin(handle);
    if (rv != VMK_OK) {
      debugLog(ZL8_DBG_ERROR, "%s: vmk_MgmtUserBegin[%d] failed nRetVal = 0x%x", __func__, (int)n, (U32)rv);
      noteSkip(n, ZL8_DISCOVERY_STEP_BEGIN, (U32)rv, 0, getSystemCtrlCount());
      continue;
    }
    DRV_ADAPTER_INFO info;
    memset(&info, 0, sizeof info);
    info.ret_val = 0;
    rv = driverInvoke(handle, 0, DRV_CB_ADAPTER_INFO, 1, &info);
    if (rv != VMK_OK || info.ret_val != 0) {
      // The instance exists but could not be read: it gets no controller
      // number, and the later controllers' numbers move up.
      debugLog(ZL8_DBG_ERROR, "%s: adapter information of instance %d not read: retVal=0x%x ret_val=0x%x", __func__,
               (int)n, (U32)rv, info.ret_val);
      // The driver status is recorded only for a delivered call, because otherwise the field does
      // not hold the driver's answer.
      noteSkip(n, ZL8_DISCOVERY_STEP_ADAPTER_INFO, (U32)rv, rv == VMK_OK ? info.ret_val : 0, getSystemCtrlCount());
      continue;
    }

    // Keeps the facts of the previous controller from showing through when this one's answer is
    // short or absent.
    memset(pIOCFactsData, 0, ZL8_IOC_FACTS_SIZE);
    ZL8_CTRL local;
    initializeCtrl(&local);
    // The driver's instance number and the library's controller number are kept apart. If instance
    // 0 is absent and instance 1 answers, that controller has handle 1 and m_id 0; MPI commands
    // carry the former and the handle table is indexed by the latter.
    local.handle = n;
    local.m_id = getSystemCtrlCount();
    if (local.m_id >= ZL8_MAX_CTRLS) break;
    ZL8_CTRL* pCtrl = nullptr;
    if (addSystemCtrl(&local, &pCtrl) != 0 || pCtrl == nullptr) continue;
    // Stored before the state is handled, because functions that take a controller number find
    // their connection only through this slot.
    vmkMgmtUserHandle[pCtrl->m_id] = handle;
    pCtrl->adapterType = (U8)(info.adapter_type & 0xFFu);
    pCtrl->bus = info.pci_bus;
    pCtrl->device = (U8)(info.pci_dev_func & 0x1Fu);
    pCtrl->function = (U8)((info.pci_dev_func >> 5) & 0x7u);
    pCtrl->segment = (U8)(info.pci_segment_id & 0xFFu);
    logAdapterInfo(info);

    // Translates the driver's adapter state into the library's state and condition. A faulted or
    // resetting adapter keeps its controller number and is counted; it is merely not asked for its
    // facts.
    switch (info.adp_state) {
      case DRV_ADP_STATE_OPERATIONAL:
      case DRV_ADP_STATE_READY: {
        pCtrl->adapterStat.state = ZL_STATE_READY;
        pCtrl->adapterStat.condition = ZL_COND_GOOD;
        updateCommandResponseTimeouts(&pCtrl);
        ZL8_RSP_STATUS_T rsp;
        memset(&rsp, 0, sizeof rsp);
        void* facts = pIOCFactsData;
        U32 fr = getIOCFacts(pCtrl->m_id, nullptr, &facts, 0, &rsp);
        // The controller stays in the table when its facts cannot be read. The three statuses
        // below correct the state; another failure leaves it ready and good as set above, with the
        // frame sizes and adapter mode not filled in from the facts.
        if (fr != 0) {
          if (fr == ZL8_STATUS_CTRL_FW_FAULT) {
            pCtrl->adapterStat.state = ZL_STATE_FAULT;
            pCtrl->adapterStat.condition = ZL_COND_UNKNOWN;
          } else if (fr == ZL8_STATUS_CTRL_RESET_IN_PROGRESS) {
            pCtrl->adapterStat.state = ZL_STATE_RESET;
            pCtrl->adapterStat.condition = ZL_COND_UNKNOWN;
          } else if (fr == ZL8_STATUS_CTRL_NOT_RECOVERABLE) {
            pCtrl->adapterStat.state = ZL_STATE_FAULT;
            pCtrl->adapterStat.condition = ZL_COND_UNRECOVERABLE;
          }
          break;
        }
        U16 exc = 0, reply = 0, request = 0;
        U32 flags = 0;
        U8 iocNumber = 0;
        readIocFactsFields(pIOCFactsData, &exc, &flags, &reply, &request, &iocNumber);
        pCtrl->adapterStat.condition = conditionFromIOCExceptions(exc, ZL_COND_GOOD);
        pCtrl->replyFrameSize = reply;
        pCtrl->requestFrameSize = request;
        // Only the low four bits of the flags select the mode: flags 0x13 pass on 3.
        setCtrlAdapterMode(pCtrl, flags & 0xFu);
        debugLog(ZL8_DBG_DETAIL, "%s SetCtrlAdapterMode done", __func__);
        break;
      }
      case DRV_ADP_STATE_FAULT:
        pCtrl->adapterStat.state = ZL_STATE_FAULT;
        pCtrl->adapterStat.condition = ZL_COND_UNKNOWN;
        break;
      case DRV_ADP_STATE_RESET:
        pCtrl->adapterStat.state = ZL_STATE_RESET;
        pCtrl->adapterStat.condition = ZL_COND_UNKNOWN;
        break;
      case DRV_ADP_STATE_UNRECOVERABLE:
        pCtrl->adapterStat.state = ZL_STATE_FAULT;
        pCtrl->adapterStat.condition = ZL_COND_UNRECOVERABLE;
        break;
      default:
        // A state outside the known ones leaves what initializeCtrl() set.
        break;
    }
    ++discovered;
  }
  debugLog(ZL8_DBG_DETAIL, "%s: Number of discovered controllers=%d", __func__, (int)discovered);
  free(pIOCFactsData);
  return 0;
}

// Translates the caller's buffer list into the driver's layout, sends the command and, on success
// only, copies the entries back. The return value is a library status; the more detailed delivery
// or driver status goes to pRspStatus->comStatus, which is left alone when the adapter turns out
// to be faulted, resetting or unrecoverable.
U32 issueMpiCallToDriver(MPI_COMMAND_PARAM* pMpiCommand) {
  if (pMpiCommand == nullptr) return ZL8_STATUS_NULL_POINTER;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry ctrlId=0x%x", __func__, pMpiCommand->ctrlId);
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(pMpiCommand->ctrlId, &pCtrl);
  if (pCtrl == nullptr || pMpiCommand->ctrlId >= ZL8_MAX_CTRLS) {
    debugLog(ZL8_DBG_ERROR, "%s: Why? ctrlId=0x%x", __func__, pMpiCommand->ctrlId);
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  ZL8_BUF_ENTRY_LIST* list = pMpiCommand->bufEntryList;
  // A null list means a command without data buffers and is sent with zero entries.
  U32 n = list ? list->numOfEntries : 0;
  ZlScratch<DRV_BUF_ENTRY_LIST, 512> held(DRV_BUF_ENTRY_LIST_SIZE(n));
  DRV_BUF_ENTRY_LIST* drvList = held.get();
  if (drvList == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pTempBuff] Memory Alloc failed", __func__);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  drvList->num_entries = (U8)n;
  for (U32 i = 0; i < n; ++i) {
    const ZL8_BUF_ENTRY& from = list->bufEntry[i];
    DRV_BUF_ENTRY& to = drvList->entries[i];
    to.buf_type = from.bufferType;
    memcpy(to.reserved0, from.reserved, sizeof to.reserved0);
    to.length = from.length;
    to.address = from.address;
    debugHexDump(ZL8_DBG_HEXDUMP, "bufEntry", &from, sizeof from);
  }
  DRV_MPT_COMMAND cmd;
  memset(&cmd, 0, sizeof cmd);
  // The driver expects its own instance number here, which can differ from ctrlId.
  cmd.instance = (U8)(pCtrl->handle & 0xFFu);
  // A caller's timeout of 0 selects the controller's default MPI timeout, in seconds.
  cmd.timeout = pMpiCommand->timeout != 0 ? pMpiCommand->timeout : pCtrl->cmdTimeout.mpi3FunctionTimeout;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: ioctlMptCmd.timeout=%d seconds", __func__, (int)cmd.timeout);
  cmd.msg_length = pMpiCommand->mpiMsgLength;
  // Pointers travel as 64-bit integers. The driver works on the caller's message directly, so it
  // must stay in place until the call returns.
  cmd.mpi_msg_buf = (U64)(uintptr_t)pMpiCommand->mpiMsg;
  cmd.buf_entry_list = (U64)(uintptr_t)drvList;
  cmd.buf_entry_list_size = DRV_BUF_ENTRY_LIST_SIZE(n);
  cmd.status = DRV_STATUS_NOT_FILLED;
  debugHexDump(ZL8_DBG_HEXDUMP, "ioctlMptCmd", &cmd, sizeof cmd);
  // The message length counts 4-byte words: a length of 32 dumps 128 bytes.
  if (pMpiCommand->mpiMsg) debugHexDump(ZL8_DBG_HEXDUMP, "mpiMsg", pMpiCommand->mpiMsg, 4u * cmd.msg_length);

  U32 result = ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
  U32 lastStatus = DRV_STATUS_NOT_FILLED;
  bool done = false;
  // Repeats only while the driver asks for an adapter check and the adapter state cannot be read.
  // The other outcomes set done on the first pass, so a busy or failed command is not sent again
  // here.
  for (int attempt = 0; attempt < 10 && !done; ++attempt) {
    // Reset before each attempt; otherwise a status left from the previous one would hide that
    // this attempt got no answer.
    cmd.status = DRV_STATUS_NOT_FILLED;
    U32 r = invoke(pMpiCommand->ctrlId, DRV_CB_MPT_COMMAND, &cmd);
    debugLog(ZL8_DBG_DETAIL, "%s: invoke retVal=0x%x ioctlMptCmd.status=0x%x", __func__, r, cmd.status);
    // Tested before the payload's status, which could read as success although the host refused
    // the change.
    if (r == VMK_READ_ONLY) {
      // Whatever the payload holds, the change was not kept.
      if (pMpiCommand->pRspStatus) pMpiCommand->pRspStatus->comStatus = r;
      result = ZL8_STATUS_HOST_READ_ONLY;
      done = true;
      break;
    }
    // Neither delivered nor answered, so the delivery result is the only information there is to
    // pass on.
    if (r != 0 && cmd.status == DRV_STATUS_NOT_FILLED) {
      if (pMpiCommand->pRspStatus) pMpiCommand->pRspStatus->comStatus = r;
      result = ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
      done = true;
      break;
    }
    if (r == 0 && cmd.status == 0) {
      if (pMpiCommand->pRspStatus) pMpiCommand->pRspStatus->comStatus = 0;
      result = 0;
      done = true;
      break;
    }
    // A driver status that does not concern the adapter's state is final and goes to the caller
    // unchanged in comStatus.
    if (cmd.status != DRV_STATUS_IOC_STATE && cmd.status != DRV_STATUS_ADAPTER_CHECK) {
      if (pMpiCommand->pRspStatus) pMpiCommand->pRspStatus->comStatus = cmd.status;
      result = ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
      done = true;
      break;
    }
    // Saved because the loop resets cmd.status, and the failure after ten attempts reports this
    // value.
    lastStatus = cmd.status;
    U8 state = 0;
    if (!readAdapterState(pMpiCommand->ctrlId, &state)) continue;  // unreadable: try again at once
    done = true;
    // Relies on the operational and ready states having the lowest numbers. The adapter is
    // healthy, so the failure belongs to the command and the driver's status is reported.
    if (state <= DRV_ADP_STATE_READY) {
      if (pMpiCommand->pRspStatus) pMpiCommand->pRspStatus->comStatus = cmd.status;
      result = ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
    } else if (state == DRV_ADP_STATE_FAULT) {
      result = ZL8_STATUS_CTRL_FW_FAULT;
    } else if (state == DRV_ADP_STATE_RESET) {
      result = ZL8_STATUS_CTRL_RESET_IN_PROGRESS;
    } else {
      // Beyond fault and reset only the unrecoverable state is left, as readAdapterState() refuses
      // higher values.
      markUnrecoverable(pMpiCommand->ctrlId);
      result = ZL8_STATUS_CTRL_NOT_RECOVERABLE;
    }
  }
  if (!done) {
    // Every attempt met an unreadable adapter state: the exchange failed,
    // and the caller sees the driver's last status.
    if (pMpiCommand->pRspStatus) pMpiCommand->pRspStatus->comStatus = lastStatus;
    result = ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
  }
  // After a failure the caller's entries keep the values they were sent with.
  if (result == 0) {
    debugLog(ZL8_DBG_DETAIL, "%s Copying buffer back to pMpiCommand buffer", __func__);
    // The driver may have updated the entries (lengths moved).
    for (U32 i = 0; i < n; ++i) {
      const DRV_BUF_ENTRY& from = drvList->entries[i];
      ZL8_BUF_ENTRY& to = list->bufEntry[i];
      to.bufferType = from.buf_type;
      memcpy(to.reserved, from.reserved0, sizeof to.reserved);
      to.length = from.length;
      to.address = from.address;
    }
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit ioctlMptCmdStatus=0x%x", __func__, cmd.status);
    return 0;
  }
  debugLog(ZL8_DBG_DETAIL, "%s: Exit nRetVal=0x%x", __func__, result);
  return result;
}

namespace {

// DRV_STATUS_IOC_STATE counts as a reason to wait here, whereas applyAdapterStateRule() answers it
// by reading the adapter state. DRV_STATUS_ADAPTER_CHECK is not included and ends the retries at
// once.
bool isBusy(U32 status) {
  return status == DRV_STATUS_BUSY || status == DRV_STATUS_IOC_STATE || status == DRV_STATUS_BUSY_RETRY;
}

// Invokes a callback up to ten times while the driver answers busy.
// statusOf reads the payload's status after each attempt.
template <typename Payload, typename StatusOf>
U32 busyRetry(const char* fn, U32 ctrlId, U32 callbackId, Payload* payload, StatusOf statusOf, bool* delivered) {
  *delivered = false;
  U32 retries = 0;
  for (;;) {
    U32 r = invoke(ctrlId, callbackId, payload);
    U32 st = statusOf(*payload);
    if (st == 0) {
      // The callers zero their payloads, so a status of 0 alone does not prove that the driver
      // answered. Only together with a delivery result of 0 may the payload be used.
      if (r == 0) *delivered = true;
      return r;
    }
    if (isBusy(st)) {
      // Every busy answer, the tenth included, is waited out for a second.
      ++retries;
      // Ten busy answers mean ten pauses, so a caller can be blocked for about ten seconds before
      // the failure is returned.
      pauseInMs(1000);
      debugLog(ZL8_DBG_WARNING, "%s: retry count %u", fn, retries);
      if (retries >= 10) {
        if (r != 0) return r;
        debugLog(ZL8_DBG_ERROR, "%s: Exit nRetVal=0x%x", fn, (U32)ZL8_STATUS_DRIVER_EXCHANGE_FAILED);
        return ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
      }
      continue;
    }
    // The driver's own status is not passed on: a delivered call with a failing status that is not
    // busy becomes ZL8_STATUS_DRIVER_EXCHANGE_FAILED.
    return r != 0 ? r : ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
  }
}

}  // namespace

// Reads the PCI configuration space through busyRetry(), so it may wait. configSpace256 must have
// room for 256 bytes and is written only after a successful answer.
U32 getPCIInfoFunc(U32 ctrlId, U8* configSpace256) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  DRV_PCI_CONFIG* cfg = static_cast<DRV_PCI_CONFIG*>(calloc(1, sizeof(DRV_PCI_CONFIG)));
  if (cfg == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  bool ok = false;
  U32 r = busyRetry(__func__, ctrlId, DRV_CB_PCI_CONFIG, cfg, [](const DRV_PCI_CONFIG& p) { return p.status; }, &ok);
  if (ok) {
    memcpy(configSpace256, cfg->config_space, 256);
    debugHexDump(ZL8_DBG_HEXDUMP, "PCI config space", configSpace256, 256);
  }
  free(cfg);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetVal=0x%x", __func__, r);
  return r;
}

// Takes three strings from the adapter information record. pVer72 must have room for 72 bytes (20
// + 32 + 20) and is left untouched on failure.
U32 getDriverVersion(U32 ctrlId, void* pVer72) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  // The controller id is not checked by the entry for this command: an id
  // outside the handle table answers "invalid controller".
  if (ctrlId >= ZL8_MAX_CTRLS || !isCtrlIdValid(ctrlId)) return ZL8_STATUS_INVALID_CTRL_ID;
  DRV_ADAPTER_INFO info;
  memset(&info, 0, sizeof info);
  bool ok = false;
  U32 r = busyRetry(__func__, ctrlId, DRV_CB_ADAPTER_INFO, &info, [](const DRV_ADAPTER_INFO& p) { return p.ret_val; },
                    &ok);
  if (ok) {
    ZL8_DRIVER_VERSION_T* out = static_cast<ZL8_DRIVER_VERSION_T*>(pVer72);
    memset(out, 0, sizeof *out);
    memcpy(out->driverName, info.driver_name, sizeof out->driverName);
    memcpy(out->driverVersion, info.driver_version, sizeof out->driverVersion);
    memcpy(out->driverReleaseDate, info.driver_release_date, sizeof out->driverReleaseDate);
    // The copied fields may be full to the last byte. Overwriting that byte guarantees a
    // terminator and limits the name to 19 characters.
    out->driverName[sizeof out->driverName - 1] = 0;
    out->driverVersion[sizeof out->driverVersion - 1] = 0;
    out->driverReleaseDate[sizeof out->driverReleaseDate - 1] = 0;
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetVal=0x%x", __func__, r);
  return r;
}

// Makes a single attempt, without the busy retries of getDriverVersion(). The return value is the
// delivery result alone; pInfo is written only when the driver's ret_val is 0 too.
U32 getZL8AdapterInfo(U32 ctrlId, ZL8_ADAPTER_IDENTITY* pInfo) {
  DRV_ADAPTER_INFO info;
  memset(&info, 0, sizeof info);
  info.ret_val = DRV_STATUS_NOT_FILLED;
  U32 r = invoke(ctrlId, DRV_CB_ADAPTER_INFO, &info);
  debugHexDump(ZL8_DBG_HEXDUMP, "adapterInfo", &info, sizeof info);
  // Copies the leading 37 bytes as they are, so ZL8_ADAPTER_IDENTITY must keep the same layout as
  // the start of DRV_ADAPTER_INFO.
  if (r == 0 && info.ret_val == 0 && pInfo != nullptr) memcpy(pInfo, &info, sizeof(ZL8_ADAPTER_IDENTITY));
  return r;
}

// Obtains the count by requesting the target list with room for a single 12-byte entry. The entry
// is thrown away and only num_targets is used. pCount is written only when the call was delivered
// and the driver reported success.
U32 getTargetDeviceCount(U32 ctrlId, U32* pCount, U32* pComStatus) {
  (void)pComStatus;
  U8* buf = static_cast<U8*>(malloc(12));
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  memset(buf, 0xFF, 12);
  DRV_TARGET_INFO ti;
  memset(&ti, 0, sizeof ti);
  ti.num_targets = 0xFFFF;
  ti.reserved0 = 0xFFFF;
  ti.buf_length = 12;
  ti.buf = (U64)(uintptr_t)buf;
  ti.status = DRV_STATUS_NOT_FILLED;
  U32 r = invoke(ctrlId, DRV_CB_TARGET_INFO, &ti);
  if (r == 0 && ti.status == 0 && pCount != nullptr) *pCount = ti.num_targets;
  free(buf);
  return r;
}

// Appends the driver's targets to pList, starting at its current count. The caller must therefore
// set the count beforehand and provide room for numTargets maps.
U32 getTargetDeviceInfoList(U32 ctrlId, ZL8_TARGET_MAP_LIST* pList, U32 numTargets, U32* pComStatus) {
  (void)pComStatus;
  // Computed wide: n x 12 must not wrap for a large target count.
  size_t size = (size_t)numTargets * sizeof(DRV_TARGET_ENTRY);
  debugLog(ZL8_DBG_DETAIL, "%s: targetDevCount x%x, nTotalTgtInfoSize 0x%zx", __func__, numTargets, size);
  // The driver's length field has 32 bits. For example, 0x15555556 targets need 0x100000008 bytes
  // and are refused instead of being cut to 8. A request for no targets is refused as well.
  if (size == 0 || size > 0xFFFFFFFFu) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  U8* buf = static_cast<U8*>(malloc(size));
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  // An entry the driver does not write then reads as bus 0xFF and is dropped in the loop below.
  memset(buf, 0xFF, size);
  DRV_TARGET_INFO ti;
  memset(&ti, 0, sizeof ti);
  ti.num_targets = 0xFFFF;
  ti.reserved0 = 0xFFFF;
  ti.buf_length = (U32)size;
  ti.buf = (U64)(uintptr_t)buf;
  ti.status = DRV_STATUS_NOT_FILLED;
  U32 r = invoke(ctrlId, DRV_CB_TARGET_INFO, &ti);
  if (r == 0 && ti.status == 0 && pList != nullptr) {
    // The number of targets may have changed since the caller asked for it. With room for 4 and 6
    // reported, 4 entries are read; with 2 reported, 2 are.
    U32 reported = ti.num_targets < numTargets ? ti.num_targets : numTargets;
    for (U32 i = 0; i < reported; ++i) {
      DRV_TARGET_ENTRY e;
      memcpy(&e, buf + i * sizeof e, sizeof e);
      debugLog(ZL8_DBG_DETAIL, "%s: $$Bus=0x%x Target=0x%x DevHandle=0x%x persistentId=0x%x", __func__, e.bus,
               e.target_id, e.dev_handle, e.persistent_id);
      if (e.bus == 0xFF || e.target_id == 0xFFFF) continue;
      // Needed besides the bound on i, because the list may have held entries on arrival.
      if (pList->count >= numTargets) break;
      ZL8_TARGET_MAP m;
      memset(&m, 0, sizeof m);
      m.devHandle = e.dev_handle;
      m.persistentId = e.persistent_id;
      m.targetId = e.target_id;
      m.bus = e.bus;
      // The map array is declared with one element, so the position is computed in bytes. With the
      // packed layout, the map for count 2 goes to offset 2 + 2 x 12 = 26.
      memcpy(reinterpret_cast<U8*>(pList) + offsetof(ZL8_TARGET_MAP_LIST, map) + sizeof(ZL8_TARGET_MAP) * pList->count, &m,
             sizeof m);
      pList->count++;
    }
  }
  free(buf);
  return r;
}

// Finds the device handle for the record's persistent id and volume flag, from the kept target
// list if there is one and otherwise from the driver. A target that is not listed is no error: the
// result is still 0 and devHandle keeps its value, so callers should preset it to recognise that
// case.
U32 callDriverforTargetDeviceInfo(U32 ctrlId, ZL8_DEVICE_HANDLE_RECORD* pDev, void* ignored, U32* pComStatus) {
  (void)ignored;
  if (pDev == nullptr) return ZL8_STATUS_NULL_POINTER;
  // Asked before every SCSI command: the list of the first successful
  // answer serves the run until a command that may change it.
  U16 handle = 0;
  // A negative answer means there is no usable list, 0 that the list lacks this target, and 1 that
  // the handle was found. Both 0 and 1 spare the driver call.
  const int kept = zlKeptTargetHandle(ctrlId, pDev->persistentId, &handle, pDev->volume);
  if (kept >= 0) {
    if (pComStatus) *pComStatus = 0;
    if (kept == 1) pDev->devHandle = handle;
    return 0;
  }
  const U32 kEntries = 2048;
  // The 24 KiB list is kept per thread rather than allocated each time (a
  // fresh large block makes the allocator tidy its free lists).
  thread_local U8 buf[kEntries * sizeof(DRV_TARGET_ENTRY)];
  // Unwritten entries read as "no target" (0xFF). Only the entries an
  // earlier call may have filled need clearing: beyond the count the driver
  // last reported, the buffer still holds 0xFF from the first clearing.
  thread_local U32 filled = kEntries;
  // If the last good answer listed 5 targets, only their 60 bytes are cleared. The first call on a
  // thread clears the whole buffer.
  memset(buf, 0xFF, filled * sizeof(DRV_TARGET_ENTRY));
  filled = 0;
  DRV_TARGET_INFO ti;
  memset(&ti, 0, sizeof ti);
  ti.num_targets = 0xFFFF;
  ti.reserved0 = 0xFFFF;
  ti.buf_length = kEntries * sizeof(DRV_TARGET_ENTRY);
  ti.buf = (U64)(uintptr_t)buf;
  ti.status = DRV_STATUS_NOT_FILLED;
  U32 r = invoke(ctrlId, DRV_CB_TARGET_INFO, &ti);
  // An undelivered call leaves DRV_STATUS_NOT_FILLED here, and that is what the caller then
  // receives.
  U32 result = ti.status;
  if (pComStatus) *pComStatus = result;
  // A call that did not answer may still have written anywhere: clear it
  // all next time.
  filled = r == 0 && ti.status == 0 ? (ti.num_targets < kEntries ? ti.num_targets : kEntries) : kEntries;
  if (r == 0 && ti.status == 0) {
    U32 count = ti.num_targets < kEntries ? ti.num_targets : kEntries;
    // Three parallel arrays: index i describes the same target in each of them.
    thread_local U16 pids[kEntries], handles[kEntries];
    thread_local U8 volumes[kEntries];
    for (U32 i = 0; i < count; ++i) {
      DRV_TARGET_ENTRY e;
      memcpy(&e, buf + i * sizeof e, sizeof e);
      pids[i] = e.persistent_id;
      handles[i] = e.dev_handle;
      volumes[i] = e.bus == DRV_TARGET_BUS_VOLUMES ? 1 : 0;
    }
    zlKeepTargets(ctrlId, pids, handles, count, volumes);
    // The answer is taken from the list just stored, so a fresh result and a kept one follow the
    // same matching rule.
    if (zlKeptTargetHandle(ctrlId, pDev->persistentId, &handle, pDev->volume) == 1) pDev->devHandle = handle;
  }
  return result;
}

U32 callDriverforDiagReset(U32 ctrlId, U32* pComStatus) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_DETAIL, "%s: Invalid Ctrl, ctrlId=0x%x", __func__, ctrlId);
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  DRV_RESET rst;
  memset(&rst, 0, sizeof rst);
  rst.reset_type = 1;
  rst.ret_val = DRV_STATUS_NOT_FILLED;
  U32 r = invoke(ctrlId, DRV_CB_RESET, &rst);
  // Applied first, because a fault, a reset in progress or an unrecoverable adapter is a more
  // precise answer than the driver's status.
  U32 result = applyAdapterStateRule(ctrlId, r, rst.ret_val, pComStatus);
  // A delivered call with a failing driver status is a failed reset: it must
  // not be reported as success.
  if (result == 0 && rst.ret_val != 0) {
    if (pComStatus) *pComStatus = rst.ret_val;
    result = rst.ret_val;
  }
  if (result != 0) debugLog(ZL8_DBG_ERROR, "%s: reset type 1 failed, retVal=0x%x", __func__, result);
  return result;
}

// Returns the delivery failure if there is one, otherwise the driver's status. The adapter state
// is not consulted, and pCount is untouched on failure.
U32 getIOCChangeCountFunc(U32 ctrlId, U16* pCount) {
  DRV_CHANGE_COUNT cc;
  memset(&cc, 0, sizeof cc);
  U32 r = invoke(ctrlId, DRV_CB_CHANGE_COUNT, &cc);
  if (r != 0 || cc.ret_val != 0) {
    // A driver that answers with a failing status has not filled the count.
    debugLog(ZL8_DBG_ERROR, "%s: get change count failed retVal 0x%x tmpChangeCount.ret_val =0x%x", __func__, r,
             cc.ret_val);
    return r != 0 ? r : cc.ret_val;
  }
  if (pCount) *pCount = cc.change_count;
  return 0;
}

// Turns on the driver's log data and remembers how many entries it holds. getLogData() sizes its
// request from that number, so this has to succeed first.
U32 enableLogData(U32 ctrlId, void* ignored, U32* pComStatus) {
  (void)ignored;
  DRV_LOG_DATA_ENABLE le;
  memset(&le, 0, sizeof le);
  U32 r = invoke(ctrlId, DRV_CB_LOG_DATA_ENABLE, &le);
  U32 result = applyAdapterStateRule(ctrlId, r, le.ret_val, pComStatus);
  // The rule returns 0 for a delivered call whose driver status is an ordinary failure, so that
  // case is caught here.
  if (result == 0 && le.ret_val != 0) {
    if (pComStatus) *pComStatus = le.ret_val;
    result = le.ret_val;
  }
  if (result == 0) {
    debugHexDump(ZL8_DBG_HEXDUMP, "logDataEnable", &le, sizeof le);
    ZL8_CTRL* pCtrl = nullptr;
    getSystemCtrl(ctrlId, &pCtrl);
    if (pCtrl == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: pCtrl is NULL for ctrlId 0x%x", __func__, ctrlId);
      return ZL8_STATUS_INVALID_CTRL_ID;
    }
    pCtrl->logDataEntryCount = le.log_data_entry_count;
  } else {
    debugLog(ZL8_DBG_ERROR, "%s: logData enable failed", __func__);
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, result);
  return result;
}

// Fetches the log entries into the caller's buffer, which must have room for logDataEntryCount
// entries of DRV_LOG_DATA_ENTRY_SIZE bytes; the size is not passed in and cannot be checked here.
U32 getLogData(U32 ctrlId, void* buffer, U32* pComStatus) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: pCtrl is NULL for ctrlId 0x%x", __func__, ctrlId);
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  DRV_LOG_DATA ld;
  memset(&ld, 0, sizeof ld);
  ld.log_data_buf_size = (U32)pCtrl->logDataEntryCount * DRV_LOG_DATA_ENTRY_SIZE;
  debugLog(ZL8_DBG_DETAIL, "%s: pData->log_data_buf_size 0x%x", __func__, ld.log_data_buf_size);
  ld.log_data_buf = (U64)(uintptr_t)buffer;
  U32 r = invoke(ctrlId, DRV_CB_LOG_DATA, &ld);
  U32 result = applyAdapterStateRule(ctrlId, r, ld.ret_val, nullptr);
  if (result != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: logData get failed", __func__);
    if (pComStatus) *pComStatus = ld.ret_val;
  }
  return ld.ret_val;
}

U32 enableEventPEL(U32 ctrlId, void* ignored, U8 eventClass, U16 localeMask, U32* pComStatus) {
  (void)ignored;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid Ctrl, ctrlId=0x%x", __func__, ctrlId);
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  DRV_PEL_ENABLE pe;
  memset(&pe, 0, sizeof pe);
  pe.event_locale = localeMask;
  pe.event_class = eventClass;
  U32 r = invoke(ctrlId, DRV_CB_PEL_ENABLE, &pe);
  U32 result = applyAdapterStateRule(ctrlId, r, pe.ret_val, pComStatus);
  // As in enableLogData(), a delivered call with an ordinary driver failure passes the rule as 0
  // and is turned into an error here.
  if (result == 0 && pe.ret_val != 0) {
    if (pComStatus) *pComStatus = pe.ret_val;
    result = pe.ret_val;
  }
  if (result != 0) debugLog(ZL8_DBG_ERROR, "%s: pel enable failed", __func__);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x retLen=0x%x", __func__, result, 0u);
  return result;
}

U32 registerDiagBuff(U32 ctrlId, U8 bufferType, U32* pComStatus) {
  debugLog(ZL8_DBG_DETAIL, "%s: Entry Controller ID=0x%x", __func__, ctrlId);
  DRV_HDB_REPOST rp;
  memset(&rp, 0, sizeof rp);
  rp.buffer_type = bufferType;
  U32 r = invoke(ctrlId, DRV_CB_HDB_REPOST, &rp);
  debugLog(ZL8_DBG_DETAIL, "%s: retVal=0x%x ret_val=0x%x", __func__, r, rp.ret_val);
  // The rule's result decides only the log line, but the call must stay: it also marks an
  // unrecoverable adapter on the controller. The returned status comes from diagCallStatus().
  if (applyAdapterStateRule(ctrlId, r, rp.ret_val, pComStatus) != 0) debugLog(ZL8_DBG_ERROR, "%s: registerDiagBuff failed", __func__);
  return diagCallStatus(r, rp.ret_val, pComStatus);
}

U32 refreshDiagBuff(U32 ctrlId, U8 region, U32* pComStatus) {
  debugLog(ZL8_DBG_DETAIL, "%s: Entry Controller ID=0x%x", __func__, ctrlId);
  DRV_HDB_REFRESH* rf = static_cast<DRV_HDB_REFRESH*>(calloc(1, sizeof(DRV_HDB_REFRESH)));
  if (rf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  rf->region = region;
  U32 r = invoke(ctrlId, DRV_CB_HDB_REFRESH, rf);
  debugLog(ZL8_DBG_DETAIL, "%s: retVal=0x%x ret_val=0x%x", __func__, r, rf->ret_val);
  if (applyAdapterStateRule(ctrlId, r, rf->ret_val, pComStatus) != 0) debugLog(ZL8_DBG_ERROR, "%s: refreshDiagBuff failed", __func__);
  // Has to be read before the payload is freed.
  U32 rv = diagCallStatus(r, rf->ret_val, pComStatus);
  free(rf);
  return rv;
}

U32 uploadDiagBuff(U32 ctrlId, const ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT* pInput, void* pOutput, U32* pComStatus) {
  debugLog(ZL8_DBG_DETAIL, "%s: Entry Controller ID=0x%x", __func__, ctrlId);
  DRV_HDB_UPLOAD* up = static_cast<DRV_HDB_UPLOAD*>(calloc(1, sizeof(DRV_HDB_UPLOAD)));
  if (up == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  // pInput and pOutput are used without a null check, so both are required.
  up->buffer_type = pInput->bufferType;
  up->start_offset = pInput->startOffset;
  up->length = pInput->length;
  // The driver writes behind the caller's 8-byte API header.
  U64 dest = (U64)(uintptr_t)(static_cast<U8*>(pOutput) + 8);
  // The output buffer therefore needs 8 bytes more than the requested length.
  memcpy(&up->destination, &dest, 8);
  U32 r = invoke(ctrlId, DRV_CB_HDB_UPLOAD, up);
  debugLog(ZL8_DBG_DETAIL, "%s: retVal=0x%x ret_val=0x%x", __func__, r, up->ret_val);
  if (applyAdapterStateRule(ctrlId, r, up->ret_val, pComStatus) != 0) debugLog(ZL8_DBG_ERROR, "%s: uploadDiagBuff failed", __func__);
  U32 rv = diagCallStatus(r, up->ret_val, pComStatus);
  free(up);
  return rv;
}

// Asks the driver for the state of up to two diagnostic buffers and converts its entries to the
// API layout. pStatus is required and must have room for the smaller of numElements and 2.
U32 queryDiagBuff(U32 ctrlId, ZL8_HOST_DIAG_BUFFER_STATUS* pStatus, U32* pComStatus, U32 numElements) {
  debugLog(ZL8_DBG_DETAIL, "%s: Entry Controller ID=0x%x", __func__, ctrlId);
  DRV_HDB_QUERY* q = static_cast<DRV_HDB_QUERY*>(calloc(1, sizeof(DRV_HDB_QUERY)));
  U8* entries = static_cast<U8*>(calloc(1, 2 * sizeof(DRV_HDB_ENTRY)));
  if (q == nullptr || entries == nullptr) {
    debugLog(ZL8_DBG_DETAIL, "%s: ptrHdbQuery: Memory Allocation Failed", __func__);
    // One of the two allocations may have succeeded. free() accepts null, so both can be released
    // without a test.
    free(q);
    free(entries);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  q->num_types = 2;
  q->buf_length = 2 * sizeof(DRV_HDB_ENTRY);
  q->buf = (U64)(uintptr_t)entries;
  U32 r = invoke(ctrlId, DRV_CB_HDB_QUERY, q);
  debugLog(ZL8_DBG_DETAIL, "%s: retVal=0x%x ret_val=0x%x", __func__, r, q->ret_val);
  U32 rule = applyAdapterStateRule(ctrlId, r, q->ret_val, pComStatus);
  if (rule != 0) debugLog(ZL8_DBG_ERROR, "%s: queryDiagBuff failed", __func__);
  // The header is written whatever the outcome, so callers must judge the query by the returned
  // status, not by the header.
  ZL8_ARRAY_HEADER_T& ah = pStatus->arrayHeader;
  ah.info.setType(ZL8_API_HEADER_TYPE_ARRAY);
  ah.info.setStatus(ZL8_API_BUFFER_STATUS_SUCCESS);
  ah.availableNumberOfElements = q->num_types;
  ah.numberOfArrayElements = q->num_types;
  ah.sizeOfEachElementInBytes = sizeof(ZL8_HOST_DIAG_BUFFERS);
  if (r == 0 && q->ret_val == 0) {
    debugLog(ZL8_DBG_DETAIL, "%s: num_types=%d element_trigger_format=%d", __func__, (int)q->num_types,
             (int)q->element_trigger_format);
    pStatus->elementTriggerFormat = q->element_trigger_format;
    // Bounded three ways: by the caller's room, by the two entries allocated above and by the
    // driver's count. Room for 4 with one type reported gives 1; room for 1 with two reported also
    // gives 1.
    U32 count = numElements < 2 ? numElements : 2;
    if (count > q->num_types) count = q->num_types;
    for (U32 i = 0; i < count; ++i) {
      DRV_HDB_ENTRY de;
      memcpy(&de, entries + i * sizeof de, sizeof de);
      ZL8_HOST_DIAG_BUFFERS* b = &pStatus->buffers[0] + i;
      b->bufferType = de.hdb_type;
      b->bufferStatus = de.hdb_status;
      b->triggerType = de.trigger_type;
      b->bufferSize = de.buffer_size;
      memcpy(&b->triggerSpecificData, de.trigger_data, 16);
      debugLog(ZL8_DBG_DETAIL, "%s: type=%d status=%d", __func__, (int)b->bufferType, (int)b->bufferStatus);
    }
  }
  U32 rv = diagCallStatus(r, q->ret_val, pComStatus);
  free(q);
  free(entries);
  return rv;
}

U32 initializeOSResources(ZL8_RSP_STATUS_T* pRsp) {
  (void)pRsp;
  return 0;
}

// Walks the controller numbers up to the current count, so it must run while the controller table
// is still filled; with a count of 0 no connection is closed.
U32 uninitializeOSResources(void) {
  U32 result = 0;
  U32 count = getSystemCtrlCount();
  for (U32 id = 0; id < count && id < ZL8_MAX_CTRLS; ++id) {
    // An empty slot has no connection to close, which also makes a repeated call harmless.
    if (vmkMgmtUserHandle[id] == 0) continue;
    vmk_ReturnStatus rv = vmk_MgmtUserDestroy(vmkMgmtUserHandle[id]);
    if (rv != VMK_OK) {
      debugLog(ZL8_DBG_ERROR, "%s: vmk_MgmtUserDestroy failed for the vmkMgmtUserHandle[%d] and rval = 0x%x", __func__,
               (int)id, (U32)rv);
      // One failed close does not stop the others from being closed; it only determines the
      // returned status.
      if (result == 0) result = ZL8_STATUS_DRIVER_EXCHANGE_FAILED;
    } else
      debugLog(ZL8_DBG_DETAIL, "%s: vmk_MgmtUserDestroy is successful for the vmkMgmtUserHandle[%d] and rval = 0x%x",
               __func__, (int)id, (U32)rv);
    // Cleared even after a failed close, so the old handle is neither used nor destroyed again.
    vmkMgmtUserHandle[id] = 0;
  }
  return result;
}

// Has nothing to do per controller: the connections are closed together in
// uninitializeOSResources().
U32 closeHandle(ZL8_CTRL* pCtrl) {
  (void)pCtrl;
  return 0;
}

// ---- OS services ----

U32 initMutex(ZL8_MUTEX* mutex) {
  pthread_mutexattr_t attr;
  int err = pthread_mutexattr_init(&attr);
  if (err != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: pthread_mutexattr_init failed!! err 0x%x", __func__, (U32)err);
    return ZL8_STATUS_MUTEX_INIT_FAILED;
  }
  // Recursive, so a thread that already holds the mutex can take it again without blocking itself.
  // It must release it as often as it acquired it.
  err = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  if (err != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: pthread_mutexattr_settype failed!! err 0x%x", __func__, (U32)err);
    pthread_mutexattr_destroy(&attr);
    return ZL8_STATUS_MUTEX_INIT_FAILED;
  }
  err = pthread_mutex_init(mutex, &attr);
  // The attributes are not needed once the mutex has been initialised, so they are released before
  // the result is examined, for success and failure alike.
  pthread_mutexattr_destroy(&attr);
  if (err != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: pthread_mutex_init failed!! err 0x%x", __func__, (U32)err);
    return ZL8_STATUS_MUTEX_INIT_FAILED;
  }
  return 0;
}

// Acquire, release and destroy share one failure code, so the status alone does not tell which
// operation failed.
U32 acquireMutex(ZL8_MUTEX* mutex) { return pthread_mutex_lock(mutex) == 0 ? 0u : (U32)ZL8_STATUS_ACQUIRE_MUTEX_FAILED; }
U32 releaseMutex(ZL8_MUTEX* mutex) { return pthread_mutex_unlock(mutex) == 0 ? 0u : (U32)ZL8_STATUS_ACQUIRE_MUTEX_FAILED; }
U32 destroyMutex(ZL8_MUTEX* mutex) { return pthread_mutex_destroy(mutex) == 0 ? 0u : (U32)ZL8_STATUS_ACQUIRE_MUTEX_FAILED; }

void sleepInMs(uint32_t ms) { usleep((useconds_t)ms * 1000u); }

void pauseInMs(uint32_t ms) { VmkuserSystem_Pause(ms); }

int getDebugFileName(char* name, size_t size) {
  memset(name, 0, size);
  // A path longer than size - 1 characters is cut but still terminated, and the function returns 1
  // all the same.
  snprintf(name, size, "%s/%s", "/var/log", ZL8_DEBUG_CONF_FILE_NAME);
  debugLog(ZL8_DBG_DETAIL, "%s", name);
  return 1;
}

// There is nothing to set up in advance: createEventThread() starts a worker per registration.
U32 createAenHandler(void) { return 0; }

void* eventWorkerThread(void* arg);

namespace {
// The event workers the library started and that have not ended yet, so
// that library end waits for them and for nothing else. Statically
// initialised and never destroyed: a worker's last step takes this lock.
pthread_mutex_t gWorkerLock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t gWorkerEnded = PTHREAD_COND_INITIALIZER;
// Read and changed only while holding gWorkerLock.
U32 gWorkersRunning = 0;

// Called by a worker as its last step, and by createEventThread() to take back the count of a
// thread that never started.
void workerEnded() {
  pthread_mutex_lock(&gWorkerLock);
  --gWorkersRunning;
  pthread_cond_broadcast(&gWorkerEnded);
  pthread_mutex_unlock(&gWorkerLock);
}

void* runEventWorker(void* arg) {
  eventWorkerThread(arg);
  // Reached only when eventWorkerThread() returns. Leaving the thread with pthread_exit() inside
  // it would skip this and keep the worker counted.
  workerEnded();
  return nullptr;
}

// Waits until no event worker runs or `ms` milliseconds have passed.
void waitForEventWorkers(uint32_t ms) {
  struct timespec until;
  // pthread_cond_timedwait() takes an absolute time, and a condition variable with default
  // attributes measures it on this clock.
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += ms / 1000u;
  until.tv_nsec += (long)(ms % 1000u) * 1000000L;
  // Nanoseconds must stay below one second. A 100 ms wait starting at 0.95 s gives 1,050,000,000,
  // which becomes one more second and 50,000,000.
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  pthread_mutex_lock(&gWorkerLock);
  // Tested again after each wake-up, since a wait may end without a signal and one worker ending
  // does not mean that all have. The deadline is absolute, so repeated waits do not extend it.
  while (gWorkersRunning > 0) {
    if (pthread_cond_timedwait(&gWorkerEnded, &gWorkerLock, &until) == ETIMEDOUT) break;
  }
  pthread_mutex_unlock(&gWorkerLock);
}
}  // namespace

U32 createEventThread(void* arg) {
  debugLog(ZL8_DBG_DETAIL, "%s: Entering createEventThread1", __func__);
  pthread_mutex_lock(&gWorkerLock);
  // Counted before the thread exists. Otherwise a worker that ends at once would lower the count
  // before it was raised, and library end could miss one that is just starting.
  ++gWorkersRunning;
  pthread_mutex_unlock(&gWorkerLock);
  pthread_t tid;
  int ret = pthread_create(&tid, nullptr, runEventWorker, arg);
  if (ret != 0) {
    workerEnded();
    debugLog(ZL8_DBG_ERROR, "%s:pthread_create failed, ret %d, errno %d", __func__, ret, errno);
    return ZL8_STATUS_THREAD_CREATE_FAILED;
  }
  // Nobody joins the thread, so the running count is how its end is noticed.
  pthread_detach(tid);
  return 0;
}

// A snapshot: a worker may start or end as soon as the lock is released.
U32 runningEventWorkers(void) {
  pthread_mutex_lock(&gWorkerLock);
  U32 n = gWorkersRunning;
  pthread_mutex_unlock(&gWorkerLock);
  return n;
}

void cleanUpAenHandler(void) {
  debugLog(ZL8_DBG_DETAIL, "%s: Entry", __func__);
  // Set before the wait, so that workers can react to it while library end is still waiting. A
  // worker that takes longer than the limit is left running.
  gQuitAEN = 1;
  // A worker that is still running sees gQuitAEN and ends; wait for it at
  // most 100 ms. With no worker there is nothing to wait for.
  waitForEventWorkers(100);
  debugLog(ZL8_DBG_DETAIL, "%s: Exit", __func__);
}

// Library constructor and destructor: one detail line each.
__attribute__((constructor(65535))) static void _zorLib8_init(void) {
  debugLog(ZL8_DBG_DETAIL, "%s: VMwareZorlib8 Init Start", __func__);
}
__attribute__((destructor)) static void _zorLib8_fini(void) {
  if (gZL8Debug.level == 2 && gZL8System.initDone)
    debugLog(ZL8_DBG_DETAIL, "%s: Entry pid %d", __func__, (int)getpid());
}
