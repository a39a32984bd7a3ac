// MPI configuration pages: the configuration page pass-through command, page
// writes, and the page readers of the topology (SAS and PCIe IO unit page 0,
// expander and switch pages 0 and 1, device page 0).
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpassthru.h"
#include "source/common/inc/zlmpi.h"
#include "source/vmware/inc/zlvmware.h"

namespace {

const U32 kConfigRequestBytes = 48;
const U32 kStatusReplyBytes = 16;

U8* addrOf(const ZL8_DATA_BUF_T& b) { return reinterpret_cast<U8*>((uintptr_t)b.address); }

U16 iocStatusOf(const U8* st) { return reinterpret_cast<const MPI3_STATUS_REPLY_DESCRIPTOR*>(st)->IOCStatus; }

// Reads one page with the status reply checked (masked IOC status).
U32 readChecked(U32 ctrlId, U8 type, U8 number, U8 action, U32 address, U16 words, void** ppPage, U64 oem,
                ZL8_RSP_STATUS_T* rsp, U8* statusOut = nullptr) {
  U8 req[kConfigRequestBytes];
  U8 st[kStatusReplyBytes];
  memset(req, 0, sizeof req);
  memset(st, 0, sizeof st);
  MPI3_CONFIG_REQUEST* cr = reinterpret_cast<MPI3_CONFIG_REQUEST*>(req);
  cr->Header.Function = MPI3_FUNCTION_CONFIG;
  cr->Action = action;
  cr->PageNumber = number;
  cr->PageType = type;
  cr->PageLength = words;
  cr->PageAddress = address;
  U32 r = getConfigurationPage(ctrlId, req, kConfigRequestBytes, *ppPage, 4u * words, st, oem, rsp);
  if (statusOut) memcpy(statusOut, st, kStatusReplyBytes);
  if (r != 0) return r;
  if (statusOut) return 0;  // the caller examines the status itself
  if ((iocStatusOf(st) & MPI3_IOCSTATUS_STATUS_MASK) != 0) {
    zlConfigPageFailure(rsp, cr, st);
    return ZL8_STATUS_IOC_CONFIG_PAGE_FAILED;
  }
  debugLog(ZL8_DBG_DETAIL, "%s: page type 0x%x number %d address 0x%x read, %d words", __func__, type, number, address,
           words);
  return 0;
}

U32 formAddress(U16 handle, U8 form) { return form == 1 ? mpi3PageAddrHandle(handle) : handle; }

}  // namespace

void zlConfigPageFailure(ZL8_RSP_STATUS_T* rsp, const MPI3_CONFIG_REQUEST* req, const U8* statusReply) {
  if (rsp == nullptr) return;
  const U32 log = reinterpret_cast<const MPI3_STATUS_REPLY_DESCRIPTOR*>(statusReply)->IOCLogInfo;
  rsp->ZLStatus = ZL8_STATUS_IOC_CONFIG_PAGE_FAILED;
  rsp->ZLExtStat = ZL8_STAT_EXT_CONFIG_PAGE_INFO;
  rsp->status.fwStatus.mpiFunction = MPI3_FUNCTION_CONFIG;
  rsp->status.fwStatus.IOCStatus = iocStatusOf(statusReply);
  rsp->status.fwStatus.IOCLoginfo = log;
  ZL8_CONFIG_PAGE_INFO& ci = rsp->status.fwStatus.extStatus.configPageInfo;
  memset(&ci, 0, sizeof ci);
  ci.pageVersion = 0;
  ci.pageNumber = req->PageNumber;
  ci.pageType = req->PageType;
  ci.action = req->Action;
  ci.pageAddress = req->PageAddress;
  ci.pageLength = req->PageLength;
}

U32 setConfigurationPage(U32 ctrlId, void* request, U32 requestLength, void* page, U32 pageLength, void* statusReply,
                         U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  // The page travels to the controller with the request.
  return sendConfigRequest(ctrlId, request, requestLength, ZL8_DIR_WRITE, page, pageLength, statusReply,
                           oemBufferAddress, pRsp);
}

U32 mpiCofigPagePassthru(ZL8_LIB_CMD_PARAM_T* plcp) {
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  ZL8_RSP_STATUS_T* rsp = &plcp->cmdRsp;
  auto fail = [&](U32 s) {
    rsp->ZLStatus = s;
    return s;
  };
  const U32 n = plcp->numDataBufElements;
  if (n == 0) return fail(ZL8_STATUS_DATA_BUF_COUNT_ZERO);
  for (U32 i = 0; i < n && i < 2; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  const ZL8_DATA_BUF_T* b1 = n >= 2 ? zlPacketDataBuf(plcp, 1) : nullptr;
  const U8* h = addrOf(*b0);
  if (b1 == nullptr || b1->address == 0 || b1->length < 8 || h == nullptr || b0->length < 8)
    return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  const U32 avail = reinterpret_cast<const ZL8_API_HEADER*>(h)->availableSizeInBytes;
  if (zlHdrType(h) != ZL8_API_HEADER_TYPE_REGULAR || avail == 0 || avail > b0->length)
    return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  // The request record is read only when it is whole.
  if (b0->length < sizeof(ZL8_CONFIG_PAGE_INFO)) return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  if (b0->flags != ZL8_DIR_WRITE) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  if (b1->flags != ZL8_DIR_READ && b1->flags != ZL8_DIR_WRITE) return fail(ZL8_STATUS_DIRECTION_UNSUPPORTED);
  const ZL8_CONFIG_PAGE_INFO* info = reinterpret_cast<const ZL8_CONFIG_PAGE_INFO*>(h);
  U8* req = static_cast<U8*>(calloc(1, kConfigRequestBytes));
  U8* st = static_cast<U8*>(calloc(1, kStatusReplyBytes));
  U8* page = static_cast<U8*>(calloc(1, b1->length));
  if (req == nullptr || st == nullptr || page == nullptr) {
    free(req);
    free(st);
    free(page);
    return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  MPI3_CONFIG_REQUEST* cr = reinterpret_cast<MPI3_CONFIG_REQUEST*>(req);
  cr->Header.Function = MPI3_FUNCTION_CONFIG;
  cr->PageVersion = info->pageVersion;
  cr->PageNumber = info->pageNumber;
  cr->PageType = info->pageType;
  cr->Action = info->action;
  cr->PageAddress = info->pageAddress;
  cr->PageLength = info->pageLength;
  U8* out = addrOf(*b1);
  U32 r;
  if (b1->flags == ZL8_DIR_READ) {
    r = getConfigurationPage(plcp->ctrlId, req, kConfigRequestBytes, page, b1->length, st, plcp->oemBufferAddress, rsp);
    if (r == 0 && iocStatusOf(st) == 0) {
      memcpy(out, page, b1->length);
      MPI3_CONFIG_PAGE_HEADER ph;
      memcpy(&ph, page, sizeof ph);
      U32 bytes = 4u * ph.PageLength;
      setBufStatus(plcp, 1, bytes < b1->length ? bytes : b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    }
  } else {
    memcpy(page, out, b1->length);
    r = setConfigurationPage(plcp->ctrlId, req, kConfigRequestBytes, page, b1->length, st, plcp->oemBufferAddress, rsp);
    if (r == 0 && iocStatusOf(st) == 0) setBufStatus(plcp, 1, b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  rsp->dataBufStatus.dataBufStat.numberOfElements = n;
  setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  U16 ioc = iocStatusOf(st);
  const U32 log = reinterpret_cast<const MPI3_STATUS_REPLY_DESCRIPTOR*>(st)->IOCLogInfo;
  rsp->status.fwStatus.IOCStatus = ioc;
  rsp->status.fwStatus.IOCLoginfo = log;
  if (ioc != 0 || log != 0) {
    rsp->ZLExtStat = ZL8_STAT_EXT_CONFIG_PAGE_INFO;
    ZL8_CONFIG_PAGE_INFO& ci = rsp->status.fwStatus.extStatus.configPageInfo;
    memset(&ci, 0, sizeof ci);
    ci.pageVersion = cr->PageVersion;
    ci.pageNumber = cr->PageNumber;
    ci.pageType = cr->PageType;
    ci.action = cr->Action;
    ci.pageLength = cr->PageLength;
  }
  if (ioc != 0) r = ZL8_STATUS_IOC_CONFIG_PAGE_FAILED;
  free(req);
  free(st);
  free(page);
  rsp->ZLStatus = r;
  return r;
}

U32 getSASIOUnitPage0(U32 ctrlId, void** ppPage, U32 size, U8 action, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  return readChecked(ctrlId, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, 0, action, 0, (U16)(size / 4), ppPage, oem, rsp);
}

U32 getPCIeIOUnitPage0(U32 ctrlId, void** ppPage, U32 size, U8 action, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  return readChecked(ctrlId, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, 0, action, 0, (U16)(size / 4), ppPage, oem, rsp);
}

U32 getSASExpanderPage0(U32 ctrlId, void** ppPage, U16 handle, U8 form, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  return readChecked(ctrlId, MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 0, MPI3_CONFIG_ACTION_READ_CURRENT,
                     formAddress(handle, form), 16, ppPage, oem, rsp);
}

U32 getPCIeSwitchPage0(U32 ctrlId, void** ppPage, U16 handle, U8 form, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  return readChecked(ctrlId, MPI3_CONFIG_PAGETYPE_PCIE_SWITCH, 0, MPI3_CONFIG_ACTION_READ_CURRENT,
                     formAddress(handle, form), 8, ppPage, oem, rsp);
}

U32 getSASExpanderPage1(U32 ctrlId, U16 expHandle, void** ppPage, U8 phy, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  return readChecked(ctrlId, MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 1, MPI3_CONFIG_ACTION_READ_CURRENT,
                     mpi3PageAddrPhy(expHandle, phy), 12, ppPage, oem, rsp);
}

U32 getPCIeSwitchPage1(U32 ctrlId, U16 switchHandle, void** ppPage, U8 port, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  return readChecked(ctrlId, MPI3_CONFIG_PAGETYPE_PCIE_SWITCH, 1, MPI3_CONFIG_ACTION_READ_CURRENT,
                     mpi3PageAddrPhy(switchHandle, port), 7, ppPage, oem, rsp);
}

U32 getDevicePage0(U32 ctrlId, void** ppPage, U16 handle, U8 form, U16* statusReply, U64 oem,
                   ZL8_RSP_STATUS_T* rsp) {
  U32 address = form == 0 ? handle : form == 2 ? mpi3PageAddrHandle(handle) : 0;
  U8 st[kStatusReplyBytes];
  U32 r = readChecked(ctrlId, MPI3_CONFIG_PAGETYPE_DEVICE, 0, MPI3_CONFIG_ACTION_READ_CURRENT, address, 16, ppPage,
                      oem, rsp, st);
  if (statusReply) memcpy(statusReply, st, kStatusReplyBytes);
  return r;
}
