// The library's single entry: packet checks, the controller lock, dispatch by
// command type and code, and the buffer log after a successful command.
#include <string.h>

#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlctrltable.h"

namespace {

// Each command type has its own table of these rows, so a code is looked up only among the
// commands of its type. A handler returns 0 for success or a status code.
struct DispatchRow {
  U16 cmd;
  ZL8_HANDLER handler;
};

U32 initLibHandler(ZL8_LIB_CMD_PARAM_T* p) { return initLib(p); }
U32 getCtrlListHandler(ZL8_LIB_CMD_PARAM_T* p) { return getCtrlList(p); }

// These handlers run without a controller lock and with no controller resolved. ZL8_EXIT_LIB has
// no row because ProcessLibCommand8 calls exitLib for it directly.
const DispatchRow kLibTable[] = {
    {ZL8_INIT_LIB, initLibHandler},
    {ZL8_REGISTER_AEN, registerAENs},
    {ZL8_UNREGISTER_AEN, unRegisterAENs},
    {ZL8_GET_CTRL_LIST, getCtrlListHandler},
    {ZL8_GET_LIB_PARAMETERS, getLibParameters},
    {ZL8_SET_LIB_PARAMETERS, setLibParameters},
    {ZL8_OOB_PARAMS_GET, getOobParameters},
    {ZL8_OOB_PARAMS_SET, setOobParameters},
    {ZL8_SET_DEBUG_LOG_MODE, setDebugMode},
    {ZL8_SET_UEFI_BSD_DRIVER_INFO, setUefiBSDDriverInfo},
};

// A command with a row here runs with the controller's m_mutex held, unless isNoCtrlCtrlCommand
// names it. A new row gets validation and locking without further work.
const DispatchRow kCtrlTable[] = {
    {ZL8_DOWNLOAD_COMPONENT_IMAGE, downloadCI},
    {ZL8_GET_TOPOLOGY_INFO, getTopologyInfo},
    {ZL8_GET_PCI_INFO, getPCIInfo},
    {ZL8_OS_DEVICE_NAME, getOsDevicesName},
    {ZL8_GET_BOOT_DEVICE_INFO, getBootDeviceInfo},
    {ZL8_UPLOAD_CTRL_FLASH_IMAGES, uploadCI},
    {ZL8_RESET_ADAPTER, resetAdapter},
    {ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET, getComponentInfo},
    {ZL8_READ_COMPONENT_IMAGE_DETAILS, readComponentImageDetails},
    {ZL8_GET_IOC_CHANGE_COUNT, getIOCChangeCount},
    {ZL8_REFRESH_CTRL_CACHE, refreshCtrlCache},
    {ZL8_REGISTER_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferRegister},
    {ZL8_QUERY_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferQuery},
    {ZL8_REFRESH_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferRefresh},
    {ZL8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferUpload},
    {ZL8_MANAGE_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferManage},
};

const DispatchRow kPassthruTable[] = {
    {ZL8_SCSI_PASSTHRU, sendSCSIPassthru},
    {ZL8_SMP_PASSTHRU, sendSMPPassthru},
    {ZL8_DCMD_PASSTHRU, sendDCMDPassthru},
    {ZL8_NVME_ENCAP_PASSTHRU, sendNVMEEncapPassthru},
    {ZL8_MPI_CONFIG_PAGE_PASSTHRU, mpiCofigPagePassthru},
    {ZL8_MPI_MSG_PASSTHRU, mpiMessagePassthru},
};

const DispatchRow kEventTable[] = {
    {ZL8_EVENT_GET_SEQNUM, pelGetSequenceNumber},
    {ZL8_EVENT_GET_COUNT, pelGetCount},
    {ZL8_EVENT_GET_LOG, pelGetLog},
    {ZL8_EVENT_GET_PRINT_STRINGS, pelGetPrintStrings},
    {ZL8_EVENT_CLEAR, pelClear},
    {ZL8_BOOT_EVENT_ACKNOWLEDGE, pelAcknowledge},
};

// Linear scan in which the first matching row wins. The array size is deduced from the table, so
// adding a row needs no count to be updated. A null result means the code has no row, which
// dispatch reports as ZL8_STATUS_INVALID_COMMAND.
template <size_t N>
ZL8_HANDLER findHandler(const DispatchRow (&table)[N], U16 cmd) {
  for (const DispatchRow& r : table)
    if (r.cmd == cmd) return r.handler;
  return nullptr;
}

// Library codes accepted before initialisation: bits of 0x7B1.
const U32 kPreInitMask = 0x7B1u;

// Both validateInput and ProcessLibCommand8 ask this. They must agree: validateInput leaves the
// controller pointer null for these two codes, so the entry must not try to lock a controller for
// them.
bool isNoCtrlCtrlCommand(const ZL8_LIB_CMD_PARAM_T* p) {
  return p->cmdType == ZL8_CTRL_CMD_TYPE &&
         (p->cmd == ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET || p->cmd == ZL8_READ_COMPONENT_IMAGE_DETAILS);
}

// Picks the table by command type and runs the handler. The returned value is what counts, since
// the entry writes it over ZLStatus at the end. Returns from here must go back through the entry,
// which releases the controller mutex.
U32 dispatch(ZL8_LIB_CMD_PARAM_T* plcp) {
  ZL8_HANDLER h = nullptr;
  switch (plcp->cmdType) {
    case ZL8_LIB_CMD_TYPE:
      if (plcp->cmd == ZL8_EXIT_LIB) return 0;  // handled by the entry
      h = findHandler(kLibTable, plcp->cmd);
      break;
    case ZL8_CTRL_CMD_TYPE:
      // Refused by name, so it gets the invalid-command status without the error log that a
      // missing row produces. The entry exempts this code from its fault test, so a faulted
      // controller gives the same answer.
      if (plcp->cmd == ZL8_RTTRACE_ALL) {
        plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_COMMAND;
        return ZL8_STATUS_INVALID_COMMAND;
      }
      h = findHandler(kCtrlTable, plcp->cmd);
      break;
    case ZL8_PASSTHRU_CMD_TYPE:
      if (plcp->cmd == ZL8_IPAL_PASSTHRU) {
        plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_COMMAND;
        return ZL8_STATUS_INVALID_COMMAND;
      }
      h = findHandler(kPassthruTable, plcp->cmd);
      break;
    case ZL8_EVENT_CMD_TYPE:
      h = findHandler(kEventTable, plcp->cmd);
      break;
    default:
      debugLog(ZL8_DBG_ERROR, "%s: Exit cmdType=0x%x, cmd=0x%x, retVal=0x%x", "ProcessLibCommand8", plcp->cmdType,
               plcp->cmd, (U32)ZL8_STATUS_INVALID_COMMAND);
      return ZL8_STATUS_INVALID_COMMAND;
  }
  if (h == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: Hit default case for plcp->cmdType=0x%x", "ProcessLibCommand8", plcp->cmdType);
    return ZL8_STATUS_INVALID_COMMAND;
  }
  return h(plcp);
}

// Logs the buffers of a successful command. Payloads that can carry key
// material are never dumped: for pass-through commands only the request
// record of buffer 0 is shown, and for firmware commands that move keys,
// passphrases or PSIDs not even that.
void logBuffers(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = "ProcessLibCommand8";
  bool passthru = plcp->cmdType == ZL8_PASSTHRU_CMD_TYPE;
  bool secretFrame = false;
  // The opcode is looked up once, before the loop, because it decides about buffer 0 as well as
  // the payloads. With three buffers and an ordinary opcode only index 0 is dumped; with a listed
  // opcode none is.
  if (passthru && plcp->cmd == ZL8_DCMD_PASSTHRU && plcp->numDataBufElements > 0) {
    const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
    if (b0->address != 0 && b0->length >= 12) {
      const U32 opcode = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>((uintptr_t)b0->address)->opCode;
      secretFrame = isSecretBearingOpcode(opcode);
    }
  }
  for (U32 i = 0; i < plcp->numDataBufElements; ++i) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
    debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].address 0x%llx length 0x%x", fn, (int)i,
             (unsigned long long)b->address, b->length);
    if (b->address == 0) continue;
    if ((passthru && i > 0) || secretFrame) {
      debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d] payload not dumped", fn, (int)i);
      continue;
    }
    debugHexDump(ZL8_DBG_HEXDUMP, "plcp->databuf[i].u.address", reinterpret_cast<const void*>((uintptr_t)b->address),
                 b->length);
  }
}

}  // namespace

// The low 16 bits are masked off, so a further opcode in a listed family is covered without a
// change here, while a new family needs its own term. For example 0x01090300 becomes 0x01090000
// and matches.
bool isSecretBearingOpcode(U32 opcode) {
  // Controller lock and secret keys (0x0109xxxx), drive keys and PSID
  // reprovisioning (0x020Dxxxx), platform security certificates
  // (0x0106xxxx), raw security buffers (0x010Cxxxx), debug authorisation
  // (0x010Fxxxx) and key-encryption keys (0x0110xxxx).
  U32 family = opcode & 0xFFFF0000u;
  return family == 0x01090000u || family == 0x020D0000u || family == 0x01060000u || family == 0x010C0000u ||
         family == 0x010F0000u || family == 0x01100000u;
}

// Resolves the controller and checks the buffer descriptors. On success *ppCtrl stays null for
// library commands and for the two codes that need no controller. For the others the packet may be
// changed in place, since relative buffer addresses are made absolute here.
U32 validateInput(ZL8_LIB_CMD_PARAM_T* plcp, ZL8_CTRL** ppCtrl) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  *ppCtrl = nullptr;
  if (plcp->cmdType == ZL8_LIB_CMD_TYPE) return 0;
  if (isNoCtrlCtrlCommand(plcp)) {
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: No Validation", fn);
    return 0;
  }
  if (!isCtrlIdValid(plcp->ctrlId)) {
    debugLog(ZL8_DBG_ERROR, "%s: Error: Invalid ctrlId 0x%x", fn, plcp->ctrlId);
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  // An id can pass isCtrlIdValid and still yield no controller, so the lookup result is tested
  // separately. Both cases give the same status.
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: Error: 1. Invalid ctrlId 0x%x", fn, plcp->ctrlId);
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  *ppCtrl = pCtrl;
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit", fn);
    return 0;
  }
  for (U32 i = 0; i < n; ++i) {
    ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
    if (plcp->baseAddr != 0) {
      debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].address 0x%llx", fn, (int)i, (unsigned long long)b->address);
      debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].length 0x%x", fn, (int)i, b->length);
      debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].flags 0x%x", fn, (int)i, b->flags);
      // With a base address the buffer addresses are offsets: base 0x10000000 and offset 0x200
      // give 0x10000200. A zero length gives address 0 instead, so handlers can recognise an
      // absent buffer by its null address.
      b->address = b->length != 0 ? b->address + plcp->baseAddr : 0;
    } else if (b->address != 0 && b->length == 0) {
      // Without a base address, a non-null address with zero length is refused. The reverse, a
      // null address with a length, passes here and is left to the handlers, which test the
      // address themselves.
      debugLog(ZL8_DBG_ERROR, "%s: Error: Invalid input parameter 0x%x", fn, plcp->ctrlId);
      return ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
    }
  }
  // Logs the descriptors as the handlers will see them, after any base was added. When baseAddr is
  // zero this is the only place that logs them during validation.
  for (U32 i = 0; i < n; ++i) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
    debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].address 0x%llx", fn, (int)i, (unsigned long long)b->address);
    debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].length 0x%x", fn, (int)i, b->length);
    debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].flags 0x%x", fn, (int)i, b->flags);
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit", fn);
  return 0;
}

// The order matters: initialisation state, packet validation, fault state, controller lock,
// handler, dropping of kept targets, unlock, buffer log, address restoration. The early refusals
// write their status into the packet as well as returning it, except for a null packet, which has
// nowhere to put it.
U32 ProcessLibCommand8(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = "ProcessLibCommand8";
  if (plcp == nullptr) return ZL8_STATUS_NULL_LIB_CMD_PARAM;
  // Read once at the start, so a successful initialisation command does not change the path taken
  // by its own call.
  const bool initDone = isSystemInitDone() != 0;
  const bool logMsg = plcp->cmdType == ZL8_CTRL_CMD_TYPE && plcp->cmd == ZL8_LOG_MSG_TO_DIAG_BUFFER;
  ZL8_CTRL* pCtrl = nullptr;
  if (!initDone) {
    // The test against 10 comes before the shift, because shifting a 32-bit value by 32 or more is
    // undefined. The mask 0x7B1 has bits 0, 4, 5, 7, 8, 9 and 10 set, so library codes 1, 2, 3 and
    // 6 are refused until initialisation is done.
    if (plcp->cmdType != ZL8_LIB_CMD_TYPE || plcp->cmd > 10 || ((kPreInitMask >> plcp->cmd) & 1u) == 0) {
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INIT_NOT_DONE;
      return ZL8_STATUS_INIT_NOT_DONE;
    }
  } else {
    if (!logMsg) debugLog(ZL8_DBG_DETAIL, "%s: Entry cmdType=0x%x, cmd=0x%x", fn, plcp->cmdType, plcp->cmd);
  }
  if (!initDone || !logMsg) {
    U32 v = validateInput(plcp, &pCtrl);
    if (v != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: Input validation failed, retVal=0x%x", fn, v);
      plcp->cmdRsp.ZLStatus = v;
      return v;
    }
  }
  const bool libCmd = plcp->cmdType == ZL8_LIB_CMD_TYPE;
  const bool noLock = libCmd || isNoCtrlCtrlCommand(plcp);
  if (!noLock) {
    if (pCtrl == nullptr) {
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_CTRL_ID;
      return ZL8_STATUS_INVALID_CTRL_ID;
    }
    // PCI information stays available on an unrecoverable controller: getPCIInfo takes the bus
    // location from the controller record and tolerates a failed configuration read.
    const bool skipCheck = plcp->cmdType == ZL8_CTRL_CMD_TYPE &&
                           (plcp->cmd == ZL8_GET_PCI_INFO || plcp->cmd == ZL8_RTTRACE_ALL);
    if (!skipCheck && pCtrl->adapterStat.state == ZL_STATE_FAULT &&
        pCtrl->adapterStat.condition == ZL_COND_UNRECOVERABLE) {
      debugLog(ZL8_DBG_ERROR, "%s: Ctrl not opreational, retVal=0x%x", fn, (U32)ZL8_STATUS_CTRL_NOT_RECOVERABLE);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_CTRL_NOT_RECOVERABLE;
      return ZL8_STATUS_CTRL_NOT_RECOVERABLE;
    }
    // Commands for one controller contend for the same mutex, while those for different
    // controllers do not. The refusals above return before this point, so they have nothing to
    // release.
    U32 m = acquireMutex(&pCtrl->m_mutex);
    if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->m_mutex] Failed to acquire mutex, mutexRetVal=0x%x", fn, m);
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: pCtrl mutex acquired", fn);
  }

  // Returns before the later steps, so the kept targets, the buffer log and the packet's status
  // field are not touched after exitLib has run.
  if (libCmd && plcp->cmd == ZL8_EXIT_LIB) return exitLib();
  // Decided before the handler runs. The null test comes first, so zlKeptAnswersOnCommand is asked
  // only about commands that have a controller. The drop below happens whether or not the command
  // succeeded, and before the mutex is released.
  const bool onlyReads = pCtrl == nullptr || zlKeptAnswersOnCommand(plcp);
  U32 result = dispatch(plcp);
  // The target list the command asked before it made its change is no
  // longer the driver's.
  if (!onlyReads) zlKeptTargetsDrop(plcp->ctrlId);

  if (!noLock) {
    U32 m = releaseMutex(&pCtrl->m_mutex);
    if (m != 0) debugLog(ZL8_DBG_WARNING, "%s: [pCtrl->m_mutex] Failed to release mutex mutexRetVal=0x%x", fn, m);
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: pCtrl mutex released", fn);
  }
  // This one result is replaced by a library status, and only for the registration command; the
  // same value from another command passes through unchanged.
  if (libCmd && plcp->cmd == ZL8_REGISTER_AEN && result == 0xF000000Fu) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_AEN_REGISTRATION_REFUSED;
    result = ZL8_STATUS_AEN_REGISTRATION_REFUSED;
  }
  if (result == 0 && plcp->numDataBufElements > 0) {
    // Must precede the subtraction below, because logBuffers reads memory through these addresses.
    // Afterwards 0x10000200 with base 0x10000000 becomes 0x200 again, the offset the caller
    // supplied.
    logBuffers(plcp);
    if (plcp->baseAddr != 0) {
      for (U32 i = 0; i < plcp->numDataBufElements; ++i) {
        ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
        if (b->length != 0) {
          b->address -= plcp->baseAddr;
          debugLog(ZL8_DBG_DETAIL, "%s: plcp->databuf[%d].address 0x%llx", fn, (int)i, (unsigned long long)b->address);
        } else {
          b->address = 0;
        }
      }
    }
  }
  if (!logMsg) debugLog(ZL8_DBG_DETAIL, "%s: Exit cmdType=0x%x, cmd=0x%x, retVal=0x%x", fn, plcp->cmdType, plcp->cmd, result);
  // Overwrites whatever the handler left in ZLStatus, so the packet and the return value agree.
  plcp->cmdRsp.ZLStatus = result;
  return result;
}
