// Controller information services: PCI location and configuration header,
// flash component, driver and library versions, the change counter, the
// controller serial number from the manufacturing pages, the PLDM package
// header size and the API header check.
#include <stdlib.h>
#include <string.h>

#include "wire/ByteOrder.h"
#include "wire/PldmPackage.h"
#include "wire/ZrController.h"
#include "source/common/inc/zlctrltable.h"
#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlpending.h"
#include "source/common/inc/zlmemory.h"
#include "source/common/inc/zlmpi.h"
#include "source/vmware/inc/zlvmware.h"

namespace {

// The library's version, a build constant.
const char kLibMajor[] = "08.";
// These strings are copied with their terminators, so each needs its text length plus one in the
// version record. Any punctuation is part of the string, as the readers simply join the pieces.
const char kLibProgram[] = "01";
const char kLibMinor[] = "00.";
const char kLibPatch[] = "00";
const char kLibDebug[] = "10";

const U32 kPciInfoSize = 120;
const U32 kDriverVersionSize = 72;
const U32 kLibraryVersionSize = 20;
// Holds the 148 bytes up to the end of the component list header plus seven entries: 148 + 7 * 248
// = 1884. A change to the entry size or the number of components must be carried through here.
const U32 kManifestSize = 1884;
// Room for the fixed part and one entry: 148 + 248 = 396.
const U32 kManifestMinSize = 396;
const U32 kComponentEntrySize = 248;

U8* bufAddr(const ZL8_DATA_BUF_T* b) { return reinterpret_cast<U8*>((uintptr_t)b->address); }
U32 minU32(U32 a, U32 b) { return a < b ? a : b; }

// The signature has four significant characters plus the terminator; the comparison uses the four.
// The type selects the image to read and the name is what the caller sees.
struct ComponentRow {
  U8 type;
  char signature[5];
  const char* name;
};
// The list runs in this order and skips type 7. It has seven rows, as many as the manifest has
// entries, so an added row also needs a larger manifest.
const ComponentRow kComponents[] = {
    {1, "APP ", "APP"}, {2, "FMC ", "FMC"}, {3, "BSP ", "BSP"}, {4, "BIOS", "BIOS"},
    {5, "HIIM", "HIIM"}, {6, "HIIA", "HIIA"}, {8, "OEM ", "OEM"},
};

}  // namespace

// Only the regular type is accepted. The header's status is logged for diagnosis but does not
// influence the result.
U32 validateZL8APIHeaderInfo(const void* header) {
  U8 type = zlHdrType(header);
  if (type != ZL8_API_HEADER_TYPE_REGULAR) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid type or status [type:status] [%d:%d]", __func__, type, zlHdrStatus(header));
    return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  }
  return 0;
}

// The target must have at least 20 bytes. They are cleared first, so whatever the five strings do
// not cover is zero.
U32 getLibraryVersion(void* pVer20) {
  ZL8_LIBRARY_VER_T* v = static_cast<ZL8_LIBRARY_VER_T*>(pVer20);
  memset(v, 0, kLibraryVersionSize);
  memcpy(v->major, kLibMajor, sizeof kLibMajor);
  memcpy(v->program, kLibProgram, sizeof kLibProgram);
  memcpy(v->minor, kLibMinor, sizeof kLibMinor);
  memcpy(v->patch, kLibPatch, sizeof kLibPatch);
  memcpy(v->debug, kLibDebug, sizeof kLibDebug);
  return 0;
}

// The five parts are printed without separators and read as 08.0100.0010.
void printVersions(const char* caller) {
  debugLog(ZL8_DBG_DETAIL, "%s: Library version : %s%s%s%s%s", caller, kLibMajor, kLibProgram, kLibMinor, kLibPatch,
           kLibDebug);
}

// Builds the record in a zeroed local copy and hands over as much as the caller's buffer takes.
// Buffer 0 is marked as an error early, so the failure paths below need not set its status again.
U32 getPCIInfo(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_DATA_BUF_COUNT_ZERO;
    debugLog(ZL8_DBG_ERROR, "%s: Invalid numDataBufElements passed %d, plcp->cmdRsp.ZLStatus=0x%x", fn, 0,
             plcp->cmdRsp.ZLStatus);
    return ZL8_STATUS_DATA_BUF_COUNT_ZERO;
  }
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  U32 status = 0;
  // An absent or empty buffer and one of 1 to 7 bytes get different statuses. From 8 bytes on at
  // least the record's header can be delivered.
  if (b0->address == 0 || b0->length == 0)
    status = ZL8_STATUS_INSUFFICIENT_BUFFER;
  else if (b0->length < 8)
    status = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  if (status != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Buffer too short, plcp->databuf[0].length=0x%x, status=0x%x", fn, b0->length, status);
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  if (b0->flags != ZL8_DIR_READ) {
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    debugLog(ZL8_DBG_ERROR, "%s: Invalid databuf[0] flag , plcp->cmdRsp.ZLStatus=0x%x", fn, plcp->cmdRsp.ZLStatus);
    return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  }
  ZlHeld<ZL8_PCI_INFORMATION> heldInfo = zlAllocZeroed<ZL8_PCI_INFORMATION>(kPciInfoSize);
  ZlHeld<U8> heldConfig = zlAllocZeroed<U8>(256);
  ZL8_PCI_INFORMATION* info = heldInfo.get();
  U8* config = heldConfig.get();
  if (info == nullptr || config == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pLocalPCIInfo] memory allocation failed", fn);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: Exit status 0x%x", fn, (U32)ZL8_STATUS_INVALID_CTRL_ID);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_CTRL_ID;
    return ZL8_STATUS_INVALID_CTRL_ID;
  }
  // The location comes from the controller record and does not depend on reading the device, so it
  // is filled in before the configuration space is asked for.
  info->busNumber = pCtrl->bus;
  info->deviceNumber = pCtrl->device;
  info->functionNumber = pCtrl->function;
  info->domainID = pCtrl->segment;

  U32 r = getPCIInfoFunc(plcp->ctrlId, config);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: Exit retVal=0x%x", fn, r);
    // These three states mean that the controller cannot answer now, and the caller still receives
    // the location with the configuration fields and the record's header left zero. Any other
    // failure ends the command.
    if (r != ZL8_STATUS_CTRL_NOT_RECOVERABLE && r != ZL8_STATUS_CTRL_RESET_IN_PROGRESS && r != ZL8_STATUS_CTRL_FW_FAULT) {
      plcp->cmdRsp.ZLStatus = r;
      plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
      return r;
    }
  } else {
    memcpy(&info->pciHeaderInfo, config, sizeof info->pciHeaderInfo);
    // Follow the capability list from the pointer at 0x34 to the PCI
    // Express capability (ID 0x10); a visited mark stops a looping list.
    U8 visited[256];
    memset(visited, 0, sizeof visited);
    U8 ptr = config[0x34];
    // The limit of 228 keeps the 28 bytes from ptr inside the 256-byte copy. If 0x34 holds 0x40
    // and the capability there links to 0x70, where the ID is 0x10, the link fields are read from
    // 0x82 and 0x88.
    while (ptr != 0 && !visited[ptr] && ptr <= 256 - 0x1C) {
      visited[ptr] = 1;
      if (config[ptr] == 0x10) {
        // Link capabilities at 0x0C of the capability (read from 0x12 on,
        // as the record keeps them), link status at 0x18.
        memcpy(&info->capability.linkCapability, config + ptr + 0x12, sizeof info->capability.linkCapability);
        memcpy(&info->capability.linkStatusCapability, config + ptr + 0x18,
               sizeof info->capability.linkStatusCapability);
        break;
      }
      ptr = config[ptr + 1];
    }
    info->interruptVector = config[0x3C];
    zlSetHdr(&info->header, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    info->header.availableSizeInBytes = kPciInfoSize;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", fn, 0u);
  }
  plcp->cmdRsp.ZLStatus = 0;
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  // A 64-byte buffer gets the first 64 of the 120 bytes. After a successful configuration read the
  // header still says 120, so the caller can see how much was available.
  U32 len = minU32(b0->length, kPciInfoSize);
  memcpy(bufAddr(b0), info, len);
  setBufStatus(plcp, 0, len, ZL8_API_BUFFER_STATUS_SUCCESS);
  for (U32 i = 1; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  return 0;
}

// Assembles the flash manifest locally: package details and a list of component entries. The
// returned status is that of the package details alone; a component that cannot be read is logged
// and left out of the list.
U32 getFlashComponentVersion(U32 ctrlId, U32 length, void* buffer, U64 oemBufferAddress) {
  const char* fn = __func__;
  if (length < kManifestMinSize) {
    debugLog(ZL8_DBG_ERROR, "%s: Incorrect buffer size from apps 0x%x", fn, length);
    return ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  }
  U8* details = static_cast<U8*>(calloc(1, kManifestSize));
  U8* hdr = static_cast<U8*>(calloc(1, 256));
  if (details == nullptr || hdr == nullptr) {
    if (details == nullptr) debugLog(ZL8_DBG_ERROR, "%s: [ptempCompImageDetls] memory allocation failed\n", fn);
    else debugLog(ZL8_DBG_ERROR, "%s: [pMpi3CIImageHdr] memory allocation failed\n", fn);
    free(details);
    free(hdr);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  // Component list header at 140: type 2 (array), status 1.
  U8* list = details + 140;
  ZL8_ARRAY_HEADER_T* lh = reinterpret_cast<ZL8_ARRAY_HEADER_T*>(list);
  // The list is marked as an error while being filled and as a success once it is complete.
  zlSetHdr(list, ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_ERROR);
  lh->numberOfArrayElements = 0;
  lh->sizeOfEachElementInBytes = kComponentEntrySize;
  U32 filled = 0;
  for (const ComponentRow& c : kComponents) {
    ZL8_COMPONENT_IMAGE_TEXTS texts;
    memset(&texts, 0, sizeof texts);
    memset(hdr, 0, 256);
    U32 r = getComponentImage(ctrlId, c.type, hdr, 256, &texts, oemBufferAddress);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: getComponentImage(%s) version failed status 0x%x", fn, c.name, r);
      continue;
    }
    ZL8_COMPONENT_IMAGE_FIELDS f;
    readComponentImageFields(hdr, &f);
    // An image whose signature is not the expected one is passed over. filled advances only for
    // accepted components, so the list has no gaps.
    if (memcmp(&f.signature1, c.signature, 4) != 0) continue;
    if (filled >= 7) break;
    // Entries follow the list header at offset 148. With two entries filled the next one starts at
    // 148 + 496 = 644.
    ZL8_FLASH_COMPONENT_INFO_T* e =
        reinterpret_cast<ZL8_FLASH_COMPONENT_INFO_T*>(list + sizeof(ZL8_ARRAY_HEADER_T) + kComponentEntrySize * filled);
    memcpy(&e->signature, &f.signature1, sizeof e->signature);
    e->imageSize = f.imageSize;
    snprintf(e->name, sizeof e->name, "%s", c.name);
    memcpy(&e->version, f.version, sizeof e->version);
    memcpy(e->buildDate, texts.buildDate, sizeof e->buildDate);
    memcpy(e->buildTime, texts.buildTime, sizeof e->buildTime);
    memcpy(e->buildVersion, texts.buildVersion, sizeof e->buildVersion);
    // Cleared first, so bits other than the three set below are zero. They come from image flag
    // bits 0, 1 and 2.
    e->raw = 0;
    e->setFlash((f.flags & 0x1u) ? 1 : 0);
    e->setCompressed((f.flags & 0x2u) ? 1 : 0);
    e->setRequireActivation((f.flags & 0x4u) ? 1 : 0);
    memcpy(&e->securityVersion, &f.securityVersion, sizeof e->securityVersion);
    ++filled;
  }
  U32 status = getFirmwarePackageDeatils(ctrlId, details, oemBufferAddress);
  if (status != 0) debugLog(ZL8_DBG_ERROR, "%s: getFirmwarePackageDeatils(MANF) version failed status 0x%x", fn, status);
  zlSetHdr(list, ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SUCCESS);
  lh->availableNumberOfElements = (U16)filled;
  // The available count tells how many entries were filled, this one how many fit the caller's
  // buffer: 396 bytes give 1 and 1884 give 7. The minimum length tested at the start keeps the
  // subtraction from wrapping.
  lh->numberOfArrayElements = (U16)((length - 148) / kComponentEntrySize);
  // Copied even when the package details failed, and never more than the manifest holds. The
  // caller's buffer must really have the length it states.
  memcpy(buffer, details, minU32(length, kManifestSize));
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status 0x%x", fn, status);
  free(details);
  free(hdr);
  return status;
}

// Buffer 0 receives the flash components, buffer 1 the driver version and buffer 2 the library
// version. Once the arguments and allocations are accepted the command returns 0, and a part that
// failed shows only in its buffer's status.
U32 getComponentInfo(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  const U32 n = plcp->numDataBufElements;
  if (n == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: numDataBufElements is zero", fn);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_INPUT_PARAMETER;
    return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  }
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  bool want[3] = {false, false, false};
  for (U32 k = 0; k < 3 && k < n; ++k) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, k);
    if (b->address == 0 || b->length == 0) {
      setBufStatus(plcp, k, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    } else {
      want[k] = true;
    }
    // The direction is checked for empty buffers too, so a skipped buffer with the wrong flag
    // still refuses the whole command.
    if (b->flags != ZL8_DIR_READ) {
      debugLog(ZL8_DBG_ERROR, "%s: buffer[%d] data flag is invalid", fn, (int)k);
      plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
      return ZL8_STATUS_INVALID_DATA_BUF_FLAG;
    }
  }
  U8* pTempLibver = static_cast<U8*>(calloc(1, kLibraryVersionSize));
  U8* pTempDrvData = static_cast<U8*>(calloc(1, kDriverVersionSize));
  if (pTempLibver == nullptr || pTempDrvData == nullptr) {
    if (pTempLibver == nullptr) debugLog(ZL8_DBG_ERROR, "%s: [pTempLibver] memory allocation failed\n", fn);
    else debugLog(ZL8_DBG_ERROR, "%s: [pTempDrvData] memory allocation failed\n", fn);
    free(pTempLibver);
    free(pTempDrvData);
    plcp->cmdRsp.ZLStatus = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 last = 0;
  // The library version needs no controller, so it is delivered even when the controller id turns
  // out to be invalid.
  if (want[2]) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, 2);
    last = getLibraryVersion(pTempLibver);
    debugLog(ZL8_DBG_DETAIL, "%s: getLibraryVersion success", fn);
    U32 len = minU32(b->length, kLibraryVersionSize);
    memcpy(bufAddr(b), pTempLibver, len);
    setBufStatus(plcp, 2, len, ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  // This command reaches the library without a controller check: an id that
  // names no controller is refused here, before any table is indexed by it.
  const bool ctrlKnown = isCtrlIdValid(plcp->ctrlId) != 0;
  if (want[1]) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, 1);
    last = ctrlKnown ? getDriverVersion(plcp->ctrlId, pTempDrvData) : (U32)ZL8_STATUS_INVALID_CTRL_ID;
    if (last == 0) {
      debugLog(ZL8_DBG_DETAIL, "%s: getDriverVersion success", fn);
      U32 len = minU32(b->length, kDriverVersionSize);
      memcpy(bufAddr(b), pTempDrvData, len);
      setBufStatus(plcp, 1, len, ZL8_API_BUFFER_STATUS_SUCCESS);
    } else {
      debugLog(ZL8_DBG_ERROR, "%s: getDriverVersion failed retVal=0x%x", fn, last);
      // A driver that answers with the invalid-command status leaves the buffer marked as skipped;
      // any other failure marks it as an error.
      setBufStatus(plcp, 1, 0,
                   last == ZL8_STATUS_INVALID_COMMAND ? ZL8_API_BUFFER_STATUS_SKIPPED : ZL8_API_BUFFER_STATUS_ERROR);
    }
  }
  // getFlashComponentVersion checks the length itself, so a buffer below 396 bytes ends as an
  // error in its own status while the other two parts are unaffected.
  if (want[0]) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, 0);
    last = ctrlKnown ? getFlashComponentVersion(plcp->ctrlId, b->length, bufAddr(b), plcp->oemBufferAddress)
                     : (U32)ZL8_STATUS_INVALID_CTRL_ID;
    if (last == 0) {
      debugLog(ZL8_DBG_DETAIL, "%s: getFlashComponentVersion success", fn);
      setBufStatus(plcp, 0, b->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    } else {
      debugLog(ZL8_DBG_ERROR, "%s: getFlashComponentVersion failed retVal=0x%x", fn, last);
      setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
    }
  }
  for (U32 i = 3; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  free(pTempLibver);
  free(pTempDrvData);
  plcp->cmdRsp.ZLStatus = 0;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", fn, last);
  return 0;
}

// Delivers the 16-bit change counter of one controller. Argument errors return before any buffer
// status is written; later outcomes set the status of every buffer.
U32 getIOCChangeCount(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  const U32 n = plcp->numDataBufElements;
  U32 status = 0;
  if (n == 0) {
    status = ZL8_STATUS_INVALID_DATA_BUF_COUNT;
    debugLog(ZL8_DBG_ERROR, "%s: Invalid numDataBufElements %d, plcp->cmdRsp.ZLStatus=0x%x", fn, 0, status);
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  if (b0->address == 0 || b0->length == 0) {
    status = ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS;
    debugLog(ZL8_DBG_ERROR, "%s: Invalid databuf[0], plcp->cmdRsp.ZLStatus=0x%x", fn, status);
  } else if (b0->flags != ZL8_DIR_READ) {
    status = ZL8_STATUS_INVALID_DATA_BUF_FLAG;
  } else if (!isCtrlIdValid(plcp->ctrlId)) {
    status = ZL8_STATUS_INVALID_CTRL_ID;
  }
  if (status != 0) {
    plcp->cmdRsp.ZLStatus = status;
    return status;
  }
  U16 count = 0;
  U32 r = getIOCChangeCountFunc(plcp->ctrlId, &count);
  if (r != 0) {
    debugLog(ZL8_DBG_ERROR, "%s: getIOCChangeCountFunc Failed , status=0x%x", fn, r);
    setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
    // The underlying error appears only in the log; the caller sees this general status.
    status = ZL8_STATUS_IOC_CHANGE_COUNT_FAILED;
  } else {
    // A one-byte buffer receives just the first byte of the counter, and a larger one gets two.
    U32 len = minU32(b0->length, 2);
    memcpy(bufAddr(b0), &count, len);
    setBufStatus(plcp, 0, len, ZL8_API_BUFFER_STATUS_SUCCESS);
  }
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
  for (U32 i = 1; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit retVal=0x%x", fn, status);
  plcp->cmdRsp.ZLStatus = status;
  return status;
}

// Looks for the serial number in manufacturing page 1 and falls back to the board tracer number of
// page 0. Writes 32 bytes at the serial number's offset in staticInfo and marks the same bytes in
// populated. A return of 0 does not prove that a number was found; the populated bytes do.
U32 getControllerSerialNumber(U32 ctrlId, void* staticInfo, void* unused, void* populated, U64 oemBufferAddress) {
  (void)unused;
  const char* fn = __func__;
  const size_t kSerialOffset = offsetof(ZR8_CTRL_STATIC_INFO, serialNumber);
  U8* serial = static_cast<U8*>(staticInfo) + kSerialOffset;
  U8* serialPop = static_cast<U8*>(populated) + kSerialOffset;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U8* page1 = static_cast<U8*>(calloc(1, 528));
  if (page1 == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: [pMpiManPage1] memory allocation failed", fn);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  void* pp = page1;
  U32 status = getManPage1(ctrlId, nullptr, &pp, oemBufferAddress, &rsp);
  bool found = false;
  if (status == 0) {
    // Manufacturing page 1: the page header (page length in words), then
    // the PCI vital product data.
    const MPI3_MAN_PAGE1* mp1 = reinterpret_cast<const MPI3_MAN_PAGE1*>(page1);
    // The page length counts 4-byte words. It is capped at what the 528-byte buffer holds after
    // the header, so the walk below relies on vpdLength alone as its bound.
    U32 vpdLength = (U32)mp1->Header.PageLength * 4u;
    const U32 kVpdOffset = offsetof(MPI3_MAN_PAGE1, VPD);
    if (vpdLength > 528 - kVpdOffset) vpdLength = 528 - kVpdOffset;
    const U8* vpd = page1 + kVpdOffset;
    debugLog(ZL8_DBG_DETAIL, "%s: vpdLength=0x%x pManPage1->VPD[0]=0x%x", fn, vpdLength, vpd[0]);
    // 0x82 is the PCI tag of the identifier string, followed by a 16-bit length, low byte first. A
    // length of 0x10 puts the next resource at 3 + 16 = 19.
    if (vpdLength >= 3 && vpd[0] == 0x82) {
      // Skip the identifier string, then walk the keywords of each
      // following resource for the serial number ("SN", or "S2").
      U32 index = 3u + (U32)(vpd[1] | (vpd[2] << 8));
      while (!found && index + 3 <= vpdLength) {
        U8 tag = vpd[index];
        // Small resource tags lie in this range, among them the end tag 0x78, so the walk stops at
        // the end of the data.
        if (tag <= 0x80) {
          debugLog(ZL8_DBG_DETAIL, "%s: currentByte=0x%x less than ZL8_VPD_DATA_RESOURCE_TAG(0x80)", fn, tag);
          break;
        }
        U32 resLen = (U32)(vpd[index + 1] | (vpd[index + 2] << 8));
        U32 kw = index + 3;
        // A resource that claims more than the page holds is cut at the page's end.
        U32 end = kw + resLen < vpdLength ? kw + resLen : vpdLength;
        // A keyword takes two characters and a length byte, so three bytes must remain before they
        // are read.
        while (kw + 3 <= end) {
          U8 dataLen = vpd[kw + 2];
          if (vpd[kw] == 'S' && (vpd[kw + 1] == 'N' || vpd[kw + 1] == '2')) {
            debugLog(ZL8_DBG_DETAIL, "%s: FOUND pVpdData[index]=%c pVpdData[index + 1]=%c ", fn, vpd[kw], vpd[kw + 1]);
            U32 copy = dataLen < 32 ? dataLen : 32;
            // Limits the copy to 32 bytes and to the data present. The field is cleared first, so
            // a shorter number is padded with zeros, while one of 32 bytes has no terminator.
            if (kw + 3 + copy > vpdLength) copy = vpdLength - (kw + 3);
            memset(serial, 0, 32);
            memcpy(serial, vpd + kw + 3, copy);
            memset(serialPop, 1, 32);
            found = true;
            break;
          }
          // Steps over the keyword's three bytes and its data: a keyword with 8 data bytes
          // advances by 11.
          kw += 3u + dataLen;
        }
        // Lies at least three bytes past the old index even for an empty resource, so the loop
        // always moves forward.
        index = end;
      }
    }
  }
  free(page1);
  // Reached when page 1 could not be read as well as when it has no serial number. The status is
  // then replaced by that of page 0, so an earlier page 1 error is not returned.
  if (!found) {
    U8* page0 = static_cast<U8*>(calloc(1, 448));
    if (page0 == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [pManPage0] memory allocation failed", fn);
      return ZL8_STATUS_MEMORY_ALLOC_FAILED;
    }
    pp = page0;
    status = getManPage0(ctrlId, nullptr, &pp, oemBufferAddress, &rsp);
    const U8* tracer = page0 + offsetof(MPI3_MAN_PAGE0, BoardTracerNumber);
    // A blank tracer number leaves both the serial number and its populated marks as the caller
    // had them.
    if (status == 0 && tracer[0] != 0) {
      memcpy(serial, tracer, 32);
      memset(serialPop, 1, 32);
    }
    // The field may fill all 32 bytes without a terminator, so it is copied and terminated before
    // being logged as a string.
    char text[33];
    memcpy(text, serial, 32);
    text[32] = 0;
    debugLog(ZL8_DBG_DETAIL, "%s: (MANPAGE_0)SerialNum: %s", fn, text);
    free(page0);
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", fn, status);
  return status;
}

U32 SkipPLDMheader(const U8* package, U32* pHeaderSize) {
  *pHeaderSize = 0;
  // On a match the size is read as a 16-bit little-endian value, so the bytes 0x8B 0x02 give 651.
  // Without a match it stays 0 and the function still returns 0, so the caller must look at the
  // size. The package must be long enough for the identifier and the size field, as no length is
  // passed in.
  if (memcmp(package, kPldmPackageHeaderIdentifier, sizeof kPldmPackageHeaderIdentifier) == 0) {
    *pHeaderSize = wire::loadLe16(package + offsetof(PLDM_PACKAGE_HEADER_INFO, packageHeaderSize));
    debugLog(ZL8_DBG_DETAIL, "%s: PLDM header match with spec version 1.1.0 retVal=0x%x", __func__, 0u);
  } else {
    debugLog(ZL8_DBG_ERROR, "%s: PLDM header does not match with spec version 1.1.0 retVal=0x%x", __func__, 0u);
  }
  debugLog(ZL8_DBG_DETAIL, "%s pPLDMHeaderSize=0x%x\n", __func__, *pHeaderSize);
  return 0;
}
