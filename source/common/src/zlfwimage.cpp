// Controller firmware packages: checks of the PLDM envelope and of the MPI
// 3.0 component image sequence, the download and activation command, the
// component upload, the running component's header and the package details.
//
// A package is a file the user hands the tool. Every offset, count and length
// read from it is checked against the component and the file before use; a
// malformed package is refused with a status, never read past its end.
#include "source/common/inc/zlfwimage.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <zlib.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpending.h"
#include "source/common/inc/zlctrltable.h"
#include "source/common/inc/zlmpi.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/Mpi3.h"
#include "wire/PldmPackage.h"
#include "wire/ByteOrder.h"

const U32 gComponentImage[9] = {0,
                                zlSig('A', 'P', 'P', ' '),
                                zlSig('F', 'M', 'C', ' '),
                                zlSig('B', 'S', 'P', ' '),
                                zlSig('B', 'I', 'O', 'S'),
                                zlSig('H', 'I', 'I', 'M'),
                                zlSig('H', 'I', 'I', 'A'),
                                zlSig('M', 'A', 'N', 'F'),
                                zlSig('O', 'E', 'M', ' ')};

namespace {

const U32 kSigApp = zlSig('A', 'P', 'P', ' ');
const U32 kSigFmc = zlSig('F', 'M', 'C', ' ');
const U32 kSigBsp = zlSig('B', 'S', 'P', ' ');
const U32 kSigManifest = zlSig('M', 'A', 'N', 'F');
const U32 kSigPsoc = zlSig('P', 'B', 'L', 'P');

// Header fields of a component image.
const U32 kOffSignature0 = offsetof(MPI3_COMPONENT_IMAGE_HEADER, Signature0);
const U32 kOffDataSize = offsetof(MPI3_COMPONENT_IMAGE_HEADER, DataSize);
const U32 kOffSignature1 = offsetof(MPI3_COMPONENT_IMAGE_HEADER, Signature1);
const U32 kOffImageSize = offsetof(MPI3_COMPONENT_IMAGE_HEADER, ImageSize);
const U32 kOffVersionString = offsetof(MPI3_COMPONENT_IMAGE_HEADER, VersionStringOffset);
const U32 kOffBuildDate = offsetof(MPI3_COMPONENT_IMAGE_HEADER, BuildDateStringOffset);
const U32 kOffBuildTime = offsetof(MPI3_COMPONENT_IMAGE_HEADER, BuildTimeStringOffset);
const U32 kOffEnvironment = offsetof(MPI3_COMPONENT_IMAGE_HEADER, EnvironmentVariableOffset);
const U32 kOffCrc = offsetof(MPI3_COMPONENT_IMAGE_HEADER, Crc);
const U32 kOffFlags = offsetof(MPI3_COMPONENT_IMAGE_HEADER, Flags);
const U32 kOffVersion = offsetof(MPI3_COMPONENT_IMAGE_HEADER, ComponentImageVersion);
const U32 kOffSecurityVersion = offsetof(MPI3_COMPONENT_IMAGE_HEADER, SecurityVersion);

// Manifest component fields.
const U32 kManCount = offsetof(MPI3_MANIFEST_COMPONENT, NumImages);
const U32 kManSecurityVersion = offsetof(MPI3_MANIFEST_COMPONENT, SecurityVersion);
const U32 kManPackageVersion = offsetof(MPI3_MANIFEST_COMPONENT, PackageVersion);
const U32 kManPackageString = offsetof(MPI3_MANIFEST_COMPONENT, PackageVersionStringOffset);
const U32 kManEntries = offsetof(MPI3_MANIFEST_COMPONENT, Entry);
const U32 kManEntrySize = sizeof(MPI3_MANIFEST_ENTRY);
// Where the details record and a component-list element take their fields.
const U32 kDetVersionString = offsetof(ZL8_CI_MANIFEST_DETAILS_T, packageVersionString);
const U32 kDetVersion = offsetof(ZL8_CI_MANIFEST_DETAILS_T, packageVersion);
const U32 kElName = offsetof(ZL8_FLASH_COMPONENT_INFO_T, name);
const U32 kElVersion = offsetof(ZL8_FLASH_COMPONENT_INFO_T, version);
const U32 kElBuildVersion = offsetof(ZL8_FLASH_COMPONENT_INFO_T, buildVersion);
const U32 kElSecurityVersion = offsetof(ZL8_FLASH_COMPONENT_INFO_T, securityVersion);

const U32 kDownloadRequestSize = 48;
const U32 kDownloadReplySize = 20;
const U32 kUploadReplySize = 16;

// CRC of one component: header bytes 0-55, then bytes 60 to size - 1.
U32 componentCrc(const U8* comp, U32 size) {
  U32 reg = genCrc32Seed(comp, kOffCrc, 0);
  return genCrc32Seed(comp + kOffFlags, size - kOffFlags, reg);
}

// Copies a NUL-terminated string that starts at off of a region of len
// bytes into out (room bytes, terminated); an offset outside the region
// gives an empty string. Never reads past the region.
void copyBoundedString(const U8* region, U32 len, U32 off, char* out, U32 room) {
  memset(out, 0, room);
  if (room == 0 || off >= len) return;
  U32 n = 0;
  while (n + 1 < room && off + n < len && region[off + n] != 0) {
    out[n] = (char)region[off + n];
    ++n;
  }
}

// The component name shown for a kind: the signature without its trailing
// blank, or empty for an unknown kind.
void componentName(U32 sig, char* out, U32 room) {
  memset(out, 0, room);
  static const U32 kNamed[] = {zlSig('A', 'P', 'P', ' '), zlSig('F', 'M', 'C', ' '), zlSig('B', 'S', 'P', ' '),
                               zlSig('B', 'I', 'O', 'S'), zlSig('H', 'I', 'I', 'M'), zlSig('H', 'I', 'I', 'A'),
                               zlSig('O', 'E', 'M', ' '), zlSig('P', 'B', 'L', 'P')};
  bool known = false;
  for (U32 s : kNamed) known = known || s == sig;
  if (!known || room < 5) return;
  wire::storeLe32(out, sig);
  if (out[3] == ' ') out[3] = 0;
}

// One step of a component walk: the component at off must have a sane size
// within what remains. Returns 0 and its size, or 0x1000000F.
U32 componentAt(const U8* seq, U32 length, U32 off, U32* size) {
  if (off > length || length - off < ZL8_CI_HEADER_SIZE) return ZL8_STATUS_IMAGE_TOO_SHORT;
  U32 s = wire::loadLe32(seq + off + kOffImageSize);
  if (s < ZL8_CI_MIN_IMAGE_SIZE || s > length - off) return ZL8_STATUS_IMAGE_TOO_SHORT;
  *size = s;
  return 0;
}

bool manifestMatches(const U8* comp, U32 size, const ZL8_PCI_IDS& ids) {
  if (size < MPI3_MANIFEST_SUBSYS_ID_OFFSET + 2) return false;  // identifiers not in the component
  U16 v = wire::loadLe16(comp + MPI3_MANIFEST_VENDOR_ID_OFFSET), d = wire::loadLe16(comp + MPI3_MANIFEST_DEVICE_ID_OFFSET);
  U16 sv = wire::loadLe16(comp + MPI3_MANIFEST_SUBSYS_VENDOR_ID_OFFSET), ss = wire::loadLe16(comp + MPI3_MANIFEST_SUBSYS_ID_OFFSET);
  if (d == 0xB3 && (ids.deviceId == 0xB3 || ids.deviceId == 0xB4 || ids.deviceId == 0xF0)) return true;
  return v == ids.vendorId && d == ids.deviceId && sv == ids.subVendorId && ss == ids.subSystemId;
}

U32 readPciIds(U32 ctrlId, U64 oem, ZL8_PCI_IDS* ids) {
  U8* page = static_cast<U8*>(calloc(1, sizeof(MPI3_IOC_PAGE0)));
  if (page == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T* rsp = static_cast<ZL8_RSP_STATUS_T*>(calloc(1, sizeof(ZL8_RSP_STATUS_T)));
  if (rsp == nullptr) {
    free(page);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  void* p = page;
  U32 r = getIOCPage0(ctrlId, nullptr, &p, oem, rsp);
  if (r == 0) {
    ids->vendorId = wire::loadLe16(page + 12);
    ids->deviceId = wire::loadLe16(page + 14);
    ids->subVendorId = wire::loadLe16(page + 24);
    ids->subSystemId = wire::loadLe16(page + 26);
  } else {
    debugLog(ZL8_DBG_ERROR, "%s: getIOCPage0 failed with 0x%x", __func__, r);
    r = ZL8_STATUS_IOC_PAGE0_FAILED;
  }
  free(rsp);
  free(page);
  return r;
}

U32 readIocFacts(U32 ctrlId, U64 oem, U8* facts, ZL8_RSP_STATUS_T* rsp) {
  void* p = facts;
  return getIOCFacts(ctrlId, nullptr, &p, oem, rsp);
}

U16 iocExceptionsOf(const U8* facts) {
  MPI3_IOC_FACTS_DATA f;
  memcpy(&f, facts, sizeof f);
  return f.IOCExceptions;
}
U32 iocFlagsOf(const U8* facts) {
  MPI3_IOC_FACTS_DATA f;
  memcpy(&f, facts, sizeof f);
  return f.Flags;
}

// One upload request of a component: Function 7, Signature1, copy bit.
U32 uploadOnce(U32 ctrlId, U32 sig, U8 msgFlags, U32 offset, U32 segment, U8* dest, U8* reply, U64 oem,
               U32* comStatus) {
  U8 req[kDownloadRequestSize];
  memset(req, 0, sizeof req);
  req[3] = MPI3_FUNCTION_CI_UPLOAD;
  req[7] = msgFlags;
  wire::storeLe32(req + 12, sig);
  wire::storeLe32(req + 20, offset);
  wire::storeLe32(req + 24, segment);
  memset(reply, 0, kUploadReplySize);
  return sendMpiUploadCI(ctrlId, req, sizeof req, reply, kUploadReplySize, dest, oem, comStatus);
}

// The first `bytes` bytes of the running component of signature sig, read
// after the IOC facts into *image (zeroed, the caller frees it; null when
// it could not be allocated). Returns the status of the reads.
U32 uploadRunning(U32 ctrlId, U32 sig, U32 bytes, U64 oem, U8** image) {
  *image = nullptr;
  U8 facts[ZL8_IOC_FACTS_SIZE];
  memset(facts, 0, sizeof facts);
  ZL8_RSP_STATUS_T* rsp = static_cast<ZL8_RSP_STATUS_T*>(calloc(1, sizeof(ZL8_RSP_STATUS_T)));
  U8* buf = static_cast<U8*>(calloc(1, bytes));
  if (rsp == nullptr || buf == nullptr) {
    free(rsp);
    free(buf);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  U32 r = readIocFacts(ctrlId, oem, facts, rsp);
  U8 reply[kUploadReplySize];
  U32 com = 0;
  if (r == 0) r = uploadOnce(ctrlId, sig, (U8)(iocExceptionsOf(facts) & 1u), 0, bytes, buf, reply, oem, &com);
  free(rsp);
  *image = buf;
  return r;
}

}  // namespace

U32 genCrc32Seed(const U8* data, U32 length, U32 reg) {
  // zlib inverts the register on entry and on return; the raw register is
  // the inverse of its answer for the inverted seed.
  if (length == 0) return reg;
  return ~(U32)crc32((uLong)(U32)~reg, data, length);
}

U32 genCrc32(const U8* data, U32 length, U32 reg) { return genCrc32Seed(data, length, reg); }

U32 genPldmCrc32(const U8* data, U32 length, U32 reg) { return ~genCrc32Seed(data, length, reg); }

int atoi_zl8(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  int sign = 1;
  if (*text == '-' || *text == '+') {
    if (*text == '-') sign = -1;
    ++text;
  }
  long long v = 0;
  while (*text >= '0' && *text <= '9') {
    if (v < 0x7FFFFFFF) v = v * 10 + (*text - '0');
    ++text;
  }
  if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  return (int)(sign * v);
}

const char* EnvGet(const char* name, const U8* block, U32 blockLength) {
  if (name == nullptr || block == nullptr || blockLength <= 4) return nullptr;
  size_t nameLen = strlen(name);
  U32 pos = 4;
  while (pos < blockLength) {
    // The string must end within the block, else the block is ignored from
    // here on.
    const U8* s = block + pos;
    const void* nul = memchr(s, 0, blockLength - pos);
    if (nul == nullptr) return nullptr;
    U32 len = (U32)(static_cast<const U8*>(nul) - s);
    if (len == 0) return nullptr;
    if (len > nameLen && memcmp(s, name, nameLen) == 0 && s[nameLen] == '=')
      return reinterpret_cast<const char*>(s + nameLen + 1);
    pos += len + 1;
  }
  return nullptr;
}

bool zlIsKnownComponent(U32 sig) {
  static const U32 kKinds[] = {zlSig('A', 'P', 'P', ' '), zlSig('F', 'M', 'C', ' '), zlSig('B', 'S', 'P', ' '),
                               zlSig('B', 'I', 'O', 'S'), zlSig('H', 'I', 'I', 'M'), zlSig('H', 'I', 'I', 'A'),
                               zlSig('M', 'A', 'N', 'F'), zlSig('O', 'E', 'M', ' '), zlSig('P', 'B', 'L', 'P'),
                               zlSig('G', 'A', 'S', ' '), zlSig('S', 'P', 'D', ' '), zlSig('C', 'P', 'L', 'D')};
  for (U32 k : kKinds)
    if (k == sig) return true;
  return false;
}

bool zlIsPldmPackage(const U8* pkg, U32 length) {
  return pkg != nullptr && length >= sizeof kPldmPackageHeaderIdentifier &&
         memcmp(pkg, kPldmPackageHeaderIdentifier, sizeof kPldmPackageHeaderIdentifier) == 0;
}

U32 zlWalkPldmHeader(const U8* pkg, U32 length, const ZL8_PCI_IDS* ids, U32* headerLength, bool* matched) {
  const char* fn = __func__;
  *headerLength = 0;
  if (matched) *matched = false;
  if (!zlIsPldmPackage(pkg, length) || length <= sizeof(PLDM_PACKAGE_HEADER_INFO)) return ZL8_STATUS_IMAGE_TOO_SHORT;
  U32 pos = (U32)sizeof(PLDM_PACKAGE_HEADER_INFO) + pkg[offsetof(PLDM_PACKAGE_HEADER_INFO, packageVersionStringLength)];
  if (pos >= length) return ZL8_STATUS_IMAGE_TOO_SHORT;
  // Device identification records.
  U32 count = pkg[pos++];
  for (U32 i = 0; i < count; ++i) {
    if (length - pos < sizeof(PLDM_FW_DEVICE_ID_RECORD)) return ZL8_STATUS_IMAGE_TOO_SHORT;
    const U8* rec = pkg + pos;
    U32 recLen = wire::loadLe16(rec + offsetof(PLDM_FW_DEVICE_ID_RECORD, recordLength));
    U32 descCount = rec[offsetof(PLDM_FW_DEVICE_ID_RECORD, descriptorCount)];
    U32 strLen = rec[offsetof(PLDM_FW_DEVICE_ID_RECORD, componentImageSetVersionStringLength)];
    const U32 options = wire::loadLe32(rec + offsetof(PLDM_FW_DEVICE_ID_RECORD, deviceUpdateOptionFlags));
    debugLog(ZL8_DBG_DETAIL, "%s: record %u recordLength=%u descriptorCount=%u cntCompUpdateAfterFail=%u", fn, i,
             recLen, descCount, options & 1u);
    if (recLen < sizeof(PLDM_FW_DEVICE_ID_RECORD) || recLen > length - pos ||
        sizeof(PLDM_FW_DEVICE_ID_RECORD) + strLen + sizeof(PLDM_DESCRIPTOR) * descCount > recLen) {
      debugLog(ZL8_DBG_ERROR, "%s: device record %u does not fit its length or the file", fn, i);
      return ZL8_STATUS_IMAGE_TOO_SHORT;
    }
    if (ids && matched && !*matched && descCount > 0) {
      // All four identifiers must be named by this one record.
      const U8* d = rec + sizeof(PLDM_FW_DEVICE_ID_RECORD) + strLen;
      const U32 kType = offsetof(PLDM_DESCRIPTOR, descriptorType), kData = offsetof(PLDM_DESCRIPTOR, descriptorData);
      bool vendor = wire::loadLe16(d + kType) == 0x0000 && wire::loadLe16(d + kData) == ids->vendorId;
      bool device = false, subVendor = false, subSystem = false;
      for (U32 k = 1; k < descCount; ++k) {
        const U8* e = d + sizeof(PLDM_DESCRIPTOR) * k;
        U16 type = wire::loadLe16(e + kType), data = wire::loadLe16(e + kData);
        if (type == 0x0100 && data == ids->deviceId) device = true;
        if (type == 0x0101 && data == ids->subVendorId) subVendor = true;
        if (type == 0x0102 && data == ids->subSystemId) subSystem = true;
      }
      *matched = vendor && device && subVendor && subSystem;
    }
    pos += recLen;
  }
  // Downstream device identification records: each starts with its length.
  if (pos >= length) return ZL8_STATUS_IMAGE_TOO_SHORT;
  count = pkg[pos];
  pos += kPldmDownstreamDeviceIDRecordCountSize;
  for (U32 i = 0; i < count; ++i) {
    if (length - pos < 2) return ZL8_STATUS_IMAGE_TOO_SHORT;
    U32 recLen = wire::loadLe16(pkg + pos);
    if (recLen < 2 || recLen > length - pos) return ZL8_STATUS_IMAGE_TOO_SHORT;
    pos += recLen;
  }
  // Component image information records.
  if (length - pos < kPldmComponentImageCountSize) return ZL8_STATUS_IMAGE_TOO_SHORT;
  count = wire::loadLe16(pkg + pos);
  pos += kPldmComponentImageCountSize;
  for (U32 i = 0; i < count; ++i) {
    if (length - pos < sizeof(PLDM_COMPONENT_IMAGE_INFO)) return ZL8_STATUS_IMAGE_TOO_SHORT;
    U32 recLen = (U32)sizeof(PLDM_COMPONENT_IMAGE_INFO) +
                 pkg[pos + offsetof(PLDM_COMPONENT_IMAGE_INFO, componentVersionStringLength)];
    if (recLen > length - pos) return ZL8_STATUS_IMAGE_TOO_SHORT;
    pos += recLen;
  }
  if (length - pos < kPldmPackageHeaderChecksumSize) return ZL8_STATUS_IMAGE_TOO_SHORT;
  *headerLength = pos + kPldmPackageHeaderChecksumSize;
  return 0;
}

U32 zlCheckPldmChecksum(const U8* pkg, U32 headerLength) {
  const U32 c = (U32)kPldmPackageHeaderChecksumSize;
  if (headerLength < c) return ZL8_STATUS_IMAGE_TOO_SHORT;
  U32 stored = wire::loadLe32(pkg + headerLength - c);
  if (genPldmCrc32(pkg, headerLength - c, 0xFFFFFFFFu) == stored) return 0;
  // Older packages carry the register-1 form without inversion; it is
  // still accepted.
  if (genCrc32(pkg, headerLength - c, 1) == stored) return 0;
  debugLog(ZL8_DBG_ERROR, "%s: PLDM header checksum 0x%x does not match", __func__, stored);
  return ZL8_STATUS_PLDM_CHECKSUM;
}

U32 zlCheckImageSequence(const U8* seq, U32 length, const ZL8_PCI_IDS& ids) {
  const char* fn = __func__;
  if (length == 0) return 0;
  if (seq == nullptr || length < ZL8_CI_HEADER_SIZE) return ZL8_STATUS_IMAGE_TOO_SHORT;
  bool manifestSeen = false, manifestMatch = false;
  U32 off = 0;
  while (true) {
    const U8* comp = seq + off;
    U32 sig = wire::loadLe32(comp + kOffSignature1);
    debugLog(ZL8_DBG_DETAIL, "%s: offset 0x%x Signature0 0x%x Signature1 0x%x", fn, off, wire::loadLe32(comp), sig);
    if (!zlIsKnownComponent(sig)) return ZL8_STATUS_UNKNOWN_COMPONENT;
    U32 size = 0;
    U32 r = componentAt(seq, length, off, &size);
    if (r != 0) return r;
    if (componentCrc(comp, size) != wire::loadLe32(comp + kOffCrc)) {
      debugLog(ZL8_DBG_ERROR, "%s: CRC mismatch at offset 0x%x", fn, off);
      return manifestSeen && !manifestMatch ? ZL8_STATUS_MANIFEST_MISMATCH : ZL8_STATUS_COMPONENT_CRC;
    }
    if (sig == kSigManifest) {
      manifestSeen = true;
      if (manifestMatches(comp, size, ids)) manifestMatch = true;
    }
    off += size;
    if (off == length) return manifestSeen && !manifestMatch ? (U32)ZL8_STATUS_MANIFEST_MISMATCH : 0u;
    if (length - off < ZL8_CI_HEADER_SIZE) return ZL8_STATUS_IMAGE_TOO_SHORT;
  }
}

U32 getCIOffsetForSignature(const U8* seq, U32 length, U32 signature1, U32* offset) {
  if (seq == nullptr || length == 0) return ZL8_STATUS_NULL_POINTER;
  U32 off = 0;
  while (off < length) {
    U32 size = 0;
    if (componentAt(seq, length, off, &size) != 0) break;
    if (wire::loadLe32(seq + off + kOffSignature1) == signature1) {
      *offset = off;
      return 0;
    }
    off += size;
  }
  return ZL8_STATUS_SIGNATURE_NOT_FOUND;
}

// ---- transports and pages ----

namespace {

U32 sendCI(U32 ctrlId, void* request, U32 requestLength, void* reply, U32 replyLength, void* chunk, U8 chunkType,
           U64 oem, U32* pComStatus, bool download) {
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(ctrlId, &pCtrl);
  if (pCtrl == nullptr) return ZL8_STATUS_INVALID_CTRL_ID;
  const U32 entries = chunk != nullptr ? 2u : 1u;
  ZL8_BUF_ENTRY_LIST* list = static_cast<ZL8_BUF_ENTRY_LIST*>(calloc(1, ZL8_BUF_ENTRY_LIST_SIZE(2)));
  U32 replyBufLen = (U16)(replyLength + 4u);
  U8* replyBuf = static_cast<U8*>(calloc(1, replyBufLen));
  ZL8_RSP_STATUS_T* rsp = static_cast<ZL8_RSP_STATUS_T*>(calloc(1, sizeof(ZL8_RSP_STATUS_T)));
  if (list == nullptr || replyBuf == nullptr || rsp == nullptr) {
    free(list);
    free(replyBuf);
    free(rsp);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  list->numOfEntries = (U8)entries;
  list->bufEntry[0] = {5, {0, 0, 0}, replyBufLen, (U64)(uintptr_t)replyBuf};
  if (chunk != nullptr) {
    U32 seg = wire::loadLe32(static_cast<const U8*>(request) + 24);
    ZL8_BUF_ENTRY* e = list->bufEntry;
    e[1] = {chunkType, {0, 0, 0}, seg, (U64)(uintptr_t)chunk};
  }
  MPI_COMMAND_PARAM cmd;
  memset(&cmd, 0, sizeof cmd);
  cmd.pRspStatus = rsp;
  cmd.ctrlId = ctrlId;
  cmd.mpiMsgLength = (U16)((requestLength - 16u) / 4u);
  cmd.requestKind = 2;
  cmd.bufEntryListSize = ZL8_BUF_ENTRY_LIST_SIZE(entries);
  cmd.timeout = pCtrl->cmdTimeout.mpi3FunctionTimeout;
  cmd.oemBufferAddress = oem;
  cmd.bufEntryList = list;
  cmd.mpiMsg = request;
  U32 r = issueMpiCallToDriver(&cmd);
  U32 copy = replyLength < replyBufLen - MPI3_REPLY_BUFFER_HEADER_BYTES ? replyLength
                                                                   : replyBufLen - MPI3_REPLY_BUFFER_HEADER_BYTES;
  if (download || r == 0) memcpy(reply, replyBuf + MPI3_REPLY_BUFFER_HEADER_BYTES, copy);
  if (r != 0) {
    if (pComStatus) *pComStatus = rsp->comStatus;
  } else if (download) {
    if (replyLength >= 12 && wire::loadLe16(static_cast<const U8*>(reply) + 10) != 0) r = ZL8_STATUS_IOC_CI_DOWNLOAD_FAILED;
  } else {
    if (replyLength >= 2 && wire::loadLe16(static_cast<const U8*>(reply)) != 0) r = ZL8_STATUS_IOC_CI_UPLOAD_FAILED;
  }
  free(list);
  free(replyBuf);
  free(rsp);
  return r;
}

U32 readPage(U32 ctrlId, U8 type, U8 number, U16 words, void** ppPage, U64 oem, ZL8_RSP_STATUS_T* pRsp, bool check) {
  MPI3_CONFIG_REQUEST* req = static_cast<MPI3_CONFIG_REQUEST*>(calloc(1, sizeof(MPI3_CONFIG_REQUEST)));
  U8* st = static_cast<U8*>(calloc(1, 16));
  if (req == nullptr || st == nullptr) {
    free(req);
    free(st);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  req->Header.Function = MPI3_FUNCTION_CONFIG;
  req->PageNumber = number;
  req->PageType = type;
  req->Action = MPI3_CONFIG_ACTION_READ_CURRENT;
  req->PageLength = words;
  U32 r = getConfigurationPage(ctrlId, req, sizeof *req, *ppPage, 4u * words, st, oem, pRsp);
  if (r == 0 && check && (wire::loadLe16(st) & 0x7FFFu) != 0) {
    r = ZL8_STATUS_IOC_CONFIG_PAGE_FAILED;
    if (pRsp) {
      pRsp->ZLStatus = r;
      pRsp->ZLExtStat = ZL8_STAT_EXT_CONFIG_PAGE_INFO;
      pRsp->status.fwStatus.mpiFunction = MPI3_FUNCTION_CONFIG;
      pRsp->status.fwStatus.IOCStatus = wire::loadLe16(st);
      pRsp->status.fwStatus.IOCLoginfo = wire::loadLe32(st + 4);
      ZL8_CONFIG_PAGE_INFO& ci = pRsp->status.fwStatus.extStatus.configPageInfo;
      memset(&ci, 0, sizeof ci);
      ci.pageNumber = number;
      ci.pageType = type;
      ci.action = MPI3_CONFIG_ACTION_READ_CURRENT;
      ci.pageLength = words;
    }
  }
  free(req);
  free(st);
  return r;
}

}  // namespace

U32 sendMpiDownloadCI(U32 ctrlId, void* request, U32 requestLength, void* reply, U32 replyLength, const void* chunk,
                      U64 oemBufferAddress, U32* pComStatus) {
  return sendCI(ctrlId, request, requestLength, reply, replyLength, const_cast<void*>(chunk), 4, oemBufferAddress,
                pComStatus, true);
}

U32 sendMpiUploadCI(U32 ctrlId, void* request, U32 requestLength, void* reply, U32 replyLength, void* chunk,
                    U64 oemBufferAddress, U32* pComStatus) {
  return sendCI(ctrlId, request, requestLength, reply, replyLength, chunk, 3, oemBufferAddress, pComStatus, false);
}

U32 getIOCPage0(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  (void)unused;
  return readPage(ctrlId, MPI3_CONFIG_PAGETYPE_IOC, 0, 7, ppPage, oemBufferAddress, pRsp, true);
}

U32 getIOUnitPage10(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp) {
  (void)unused;
  return readPage(ctrlId, MPI3_CONFIG_PAGETYPE_IO_UNIT, 10, 9, ppPage, oemBufferAddress, pRsp, false);
}

// ---- controller-side checks ----

U32 validateImage(U32 ctrlId, const U8* seq, U32 length, U64 oemBufferAddress) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  ZL8_PCI_IDS ids;
  memset(&ids, 0, sizeof ids);
  U32 r = readPciIds(ctrlId, oemBufferAddress, &ids);
  if (r == 0) r = zlCheckImageSequence(seq, length, ids);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", __func__, r);
  return r;
}

U32 validatePLDMImage(U32 ctrlId, const U8* pkg, U32 length, U32* headerLength, U8* validated, U64 oemBufferAddress,
                      ZL8_RSP_STATUS_T* pRsp) {
  (void)pRsp;
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  *headerLength = 0;
  *validated = 0;
  ZL8_PCI_IDS ids;
  memset(&ids, 0, sizeof ids);
  U32 r = readPciIds(ctrlId, oemBufferAddress, &ids);
  if (r != 0) return r;
  if (!zlIsPldmPackage(pkg, length)) {
    r = zlCheckImageSequence(pkg, length, ids);
    if (r == 0) *validated = 1;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, r);
    return r;
  }
  bool matched = false;
  U32 h = 0;
  r = zlWalkPldmHeader(pkg, length, &ids, &h, &matched);
  if (r == 0 && !matched) {
    debugLog(ZL8_DBG_ERROR, "%s: no device record fits the controller", fn);
    r = ZL8_STATUS_PLDM_NO_DEVICE;
  }
  if (r == 0) r = zlCheckPldmChecksum(pkg, h);
  if (r == 0) *headerLength = h;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x headerLength=0x%x", fn, r, h);
  return r;
}

U32 validatePSOCPartNumber(U32 ctrlId, const U8* seq, U32 length, U8* partMatch, U8* noPsoc, U64 oemBufferAddress,
                           ZL8_RSP_STATUS_T* pRsp) {
  (void)pRsp;
  const char* fn = __func__;
  U8* page = static_cast<U8*>(calloc(1, sizeof(MPI3_IO_UNIT_PAGE10)));
  ZL8_RSP_STATUS_T* rsp = static_cast<ZL8_RSP_STATUS_T*>(calloc(1, sizeof(ZL8_RSP_STATUS_T)));
  if (page == nullptr || rsp == nullptr) {
    free(page);
    free(rsp);
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  void* p = page;
  U32 r = getIOUnitPage10(ctrlId, nullptr, &p, oemBufferAddress, rsp);
  free(rsp);
  if (r != 0) {
    free(page);
    return ZL8_STATUS_IOU_PAGE10_FAILED;
  }
  if ((page[8] & 1u) == 0) {
    *noPsoc = 1;
    free(page);
    return 0;
  }
  char part[17];
  memcpy(part, page + offsetof(MPI3_IO_UNIT_PAGE10, BoardIdentification), 16);
  part[16] = 0;
  free(page);
  char* dash = strchr(part, '-');
  if (dash) *dash = 0;
  int want = atoi_zl8(part);
  debugLog(ZL8_DBG_DETAIL, "%s: controller part number %d", fn, want);
  U32 off = 0;
  while (off < length) {
    U32 size = 0;
    r = componentAt(seq, length, off, &size);
    if (r != 0) return r;
    const U8* comp = seq + off;
    if (wire::loadLe32(comp + kOffSignature1) == kSigPsoc) {
      U32 env = wire::loadLe32(comp + kOffEnvironment);
      const char* v = env < size ? EnvGet("BASE_PART_NUMBER", comp + env, size - env) : nullptr;
      if (v == nullptr) return ZL8_STATUS_PSOC_NO_PART_NUMBER;
      if (atoi_zl8(v) == want) {
        *partMatch = 1;
        return 0;
      }
    }
    off += size;
  }
  return 0;
}

U32 validateFmcImgForDeviceKeyBasis(U32 ctrlId, const U8* seq, U32 length, U8* decision, U64 oemBufferAddress) {
  const char* fn = __func__;
  *decision = 0;
  if (seq == nullptr || length == 0) return ZL8_STATUS_NULL_POINTER;
  U8* active = nullptr;
  U32 r = uploadRunning(ctrlId, kSigFmc, ZL8_CI_HEADER_SIZE, oemBufferAddress, &active);
  if (active == nullptr) return r;
  U32 off = 0;
  if (r == 0 && getCIOffsetForSignature(seq, length, kSigFmc, &off) != 0) r = ZL8_STATUS_NO_FMC;
  if (r == 0) {
    U32 activeBasis = wire::loadLe32(active + kOffSignature1) == kSigFmc ? (wire::loadLe32(active + kOffFlags) >> 4) & 3u : 0;
    U32 pkgBasis = (wire::loadLe32(seq + off + kOffFlags) >> 4) & 3u;
    if (activeBasis == 0 && pkgBasis == 0) {
      const U8* a = active + kOffVersion;
      const U8* b = seq + off + kOffVersion;
      // Versions compared as GenMajor.GenMinor.PhaseMajor.PhaseMinor.CustomerID.BuildNum.
      bool same = memcmp(a, b, 8) == 0;
      debugLog(ZL8_DBG_DETAIL, "%s: active %d.%d.%d.%d.%d.%d package %d.%d.%d.%d.%d.%d", fn, a[7], a[6], a[5], a[4],
               wire::loadLe16(a + 2), wire::loadLe16(a), b[7], b[6], b[5], b[4], wire::loadLe16(b + 2), wire::loadLe16(b));
      *decision = same ? 2 : 1;
    } else if (activeBasis == 1 && pkgBasis == 1) {
      *decision = 2;
    } else {
      *decision = 255;
    }
  }
  free(active);
  return r;
}

// ---- download and activation ----

namespace {

struct DownloadPlan {
  bool send;
  U8 msgFlags;
};

void finishDownload(ZL8_LIB_CMD_PARAM_T* plcp, U32 status, const U8* reply, U32 comStatus, bool download) {
  ZL8_RSP_STATUS_T& rsp = plcp->cmdRsp;
  rsp.comStatus = comStatus;
  if (status == ZL8_STATUS_IOC_CI_DOWNLOAD_FAILED) rsp.ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
  if (status == 0 || status == ZL8_STATUS_FMC_NOT_UPDATED) {
    rsp.ZLExtStat = ZL8_STAT_EXT_CI_DOWNLOAD;
    ZL8_CI_DOWNLOAD_STAT& ci = rsp.status.fwStatus.extStatus.cImageDownload;
    memset(&ci, 0, sizeof ci);
    ci.flags.raw = reply[16];
    ci.cacheDirty = reply[17];
    ci.pendingCount = reply[18];
  }
  rsp.status.fwStatus.mpiFunction = MPI3_FUNCTION_CI_DOWNLOAD;
  rsp.status.fwStatus.IOCStatus = wire::loadLe16(reply + 10);
  rsp.status.fwStatus.IOCLoginfo = wire::loadLe32(reply + 12);
  rsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  for (U32 i = 0; i < plcp->numDataBufElements; ++i) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
    if (i == 0)
      setBufStatus(plcp, 0, b->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    else if (i == 1)
      setBufStatus(plcp, 1, download ? b->length : 0,
                   download ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_SKIPPED);
    else
      setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  }
  rsp.ZLStatus = status;
}

// Sends one component in segments of at most 16 KiB; the last carries 0x80.
U32 sendComponent(U32 ctrlId, const U8* comp, U32 size, U8 msgFlags, U8* req, U8* reply, U64 oem, U32* com) {
  U32 sig = wire::loadLe32(comp + kOffSignature1);
  U32 offset = 0;
  U32 r = 0;
  while (offset < size && r == 0) {
    U32 seg = size - offset < ZL8_CI_SEGMENT_SIZE ? size - offset : ZL8_CI_SEGMENT_SIZE;
    memset(req, 0, kDownloadRequestSize);
    req[3] = MPI3_FUNCTION_CI_DOWNLOAD;
    req[7] = (U8)(msgFlags | (offset + seg == size ? MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT : 0));
    req[11] = MPI3_CI_DOWNLOAD_ACTION_DOWNLOAD;
    wire::storeLe32(req + 12, sig);
    wire::storeLe32(req + 16, size);
    wire::storeLe32(req + 20, offset);
    wire::storeLe32(req + 24, seg);
    memset(reply, 0, kDownloadReplySize);
    r = sendMpiDownloadCI(ctrlId, req, kDownloadRequestSize, reply, kDownloadReplySize, comp + offset, oem, com);
    debugLog(ZL8_DBG_DETAIL, "%s: Signature1 0x%x ImageOffset 0x%x SegmentSize 0x%x status 0x%x", __func__, sig,
             offset, seg, r);
    offset += seg;
  }
  return r;
}

}  // namespace

U32 downloadCI(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  ZL8_RSP_STATUS_T& rsp = plcp->cmdRsp;
  auto fail = [&](U32 s) {
    rsp.ZLStatus = s;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, s);
    return s;
  };
  if (plcp->numDataBufElements == 0) return fail(ZL8_STATUS_DATA_BUF_COUNT_ZERO);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  if (b0->address == 0 || b0->length < 8) return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  const U8* info = reinterpret_cast<const U8*>((uintptr_t)b0->address);
  U32 v = validateZL8APIHeaderInfo(info);
  if (v != 0) return fail(v);
  U32 avail = wire::loadLe32(info + 4);
  if (avail == 0 || avail > b0->length) return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  if (b0->flags != ZL8_DIR_WRITE) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  const U8 action = b0->length > 9 ? info[9] : 0;
  const U8 flushRate = b0->length > 8 ? (U8)(info[8] & 3u) : 0;

  U8* req = static_cast<U8*>(calloc(1, kDownloadRequestSize));
  U8* reply = static_cast<U8*>(calloc(1, kDownloadReplySize));
  if (req == nullptr || reply == nullptr) {
    free(req);
    free(reply);
    return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  U32 com = 0;
  U32 status = 0;
  ZL8_CTRL* pCtrl = nullptr;

  if (action != ZL8_CI_DOWNLOAD) {
    req[3] = MPI3_FUNCTION_CI_DOWNLOAD;
    req[11] = action;
    if (action == ZL8_CI_ONLINE_ACTIVATION || action == ZL8_CI_OFFLINE_ACTIVATION) req[7] = flushRate;
    getSystemCtrl(plcp->ctrlId, &pCtrl);
    if (pCtrl == nullptr) {
      free(req);
      free(reply);
      return fail(ZL8_STATUS_INVALID_CTRL_ID);
    }
    status = sendMpiDownloadCI(plcp->ctrlId, req, kDownloadRequestSize, reply, kDownloadReplySize, nullptr,
                               plcp->oemBufferAddress, &com);
    finishDownload(plcp, status, reply, com, false);
    free(req);
    free(reply);
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, status);
    return status;
  }

  const ZL8_DATA_BUF_T* b1 = plcp->numDataBufElements > 1 ? zlPacketDataBuf(plcp, 1) : nullptr;
  if (b1 == nullptr || b1->address == 0 || b1->length == 0) {
    free(req);
    free(reply);
    return fail(ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  }
  if (b1->flags != ZL8_DIR_WRITE) {
    free(req);
    free(reply);
    return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  }
  const U32 length = b1->length;
  U8* pkg = static_cast<U8*>(malloc(length));
  if (pkg == nullptr) {
    free(req);
    free(reply);
    return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  memcpy(pkg, reinterpret_cast<const void*>((uintptr_t)b1->address), length);
  getSystemCtrl(plcp->ctrlId, &pCtrl);
  if (pCtrl == nullptr) status = ZL8_STATUS_INVALID_CTRL_ID;

  U32 h = 0;
  U8 validated = 0;
  if (status == 0) status = validatePLDMImage(plcp->ctrlId, pkg, length, &h, &validated, plcp->oemBufferAddress, &rsp);
  const U8* seq = pkg + h;
  const U32 seqLen = length - h;
  if (status == 0 && !validated) status = validateImage(plcp->ctrlId, seq, seqLen, plcp->oemBufferAddress);
  U8 partMatch = 0, noPsoc = 0;
  if (status == 0)
    status = validatePSOCPartNumber(plcp->ctrlId, seq, seqLen, &partMatch, &noPsoc, plcp->oemBufferAddress, &rsp);
  U8 decision = 0;
  if (status == 0) status = validateFmcImgForDeviceKeyBasis(plcp->ctrlId, seq, seqLen, &decision, plcp->oemBufferAddress);
  if (status == 0 && decision == 255) status = ZL8_STATUS_FMC_KEY_BASIS;
  U8 facts[ZL8_IOC_FACTS_SIZE];
  memset(facts, 0, sizeof facts);
  if (status == 0) {
    ZL8_RSP_STATUS_T* frsp = static_cast<ZL8_RSP_STATUS_T*>(calloc(1, sizeof(ZL8_RSP_STATUS_T)));
    status = frsp ? readIocFacts(plcp->ctrlId, plcp->oemBufferAddress, facts, frsp) : ZL8_STATUS_MEMORY_ALLOC_FAILED;
    free(frsp);
  }
  const bool signedRequired = (iocFlagsOf(facts) & 0x10000u) != 0;

  // Every component is judged before the first segment goes out, so that a
  // package the controller cannot take never leaves it half-flashed: the
  // signed-NVDATA fit of each BSP and the choice of the PSoC image.
  DownloadPlan plan[256];
  U32 planCount = 0;
  bool psocExamined = false, psocMatched = false;
  for (U32 off = 0; status == 0 && off < seqLen;) {
    U32 size = 0;
    status = componentAt(seq, seqLen, off, &size);
    if (status != 0) break;
    if (planCount == sizeof plan / sizeof plan[0]) {
      status = ZL8_STATUS_IMAGE_TOO_SHORT;
      break;
    }
    const U8* comp = seq + off;
    U32 sig = wire::loadLe32(comp + kOffSignature1);
    DownloadPlan& p = plan[planCount++];
    p.send = true;
    p.msgFlags = 0;
    if (sig == kSigBsp) {
      bool isSigned = (wire::loadLe32(comp + kOffFlags) & MPI3_IMAGE_HEADER_FLAGS_SIGNED_NVDATA) != 0;
      if (isSigned != signedRequired) {
        debugLog(ZL8_DBG_ERROR, "%s: BSP signed-NVDATA flag %d does not fit the controller (%d)", fn, isSigned,
                 signedRequired);
        status = ZL8_STATUS_BSP_SIGNED_MISMATCH;
        break;
      }
      if (isSigned) p.msgFlags = MPI3_CI_DOWNLOAD_MSGFLAGS_SIGNED_BSP;
    } else if (sig == kSigFmc && decision == 1) {
      p.send = false;
    } else if (sig == kSigPsoc) {
      if (noPsoc || psocMatched) {
        p.send = false;
      } else {
        psocExamined = true;
        U8 match = 0, none = 0;
        U32 pr = validatePSOCPartNumber(plcp->ctrlId, comp, size, &match, &none, plcp->oemBufferAddress, &rsp);
        if (pr != 0) {
          status = ZL8_STATUS_PSOC_NO_MATCH;
          break;
        }
        p.send = match != 0;
        psocMatched = match != 0;
      }
    }
    off += size;
  }
  if (status == 0 && !noPsoc && psocExamined && !psocMatched) status = ZL8_STATUS_PSOC_NO_MATCH;

  U32 index = 0;
  for (U32 off = 0; status == 0 && off < seqLen; ++index) {
    U32 size = wire::loadLe32(seq + off + kOffImageSize);
    if (plan[index].send)
      status = sendComponent(plcp->ctrlId, seq + off, size, plan[index].msgFlags, req, reply, plcp->oemBufferAddress,
                             &com);
    off += size;
  }
  if (status == 0 && decision == 1) status = ZL8_STATUS_FMC_NOT_UPDATED;
  finishDownload(plcp, status, reply, com, true);
  free(pkg);
  free(req);
  free(reply);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, status);
  return status;
}

// ---- upload ----

U32 uploadCI(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  ZL8_RSP_STATUS_T& rsp = plcp->cmdRsp;
  auto fail = [&](U32 s) {
    rsp.ZLStatus = s;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, s);
    return s;
  };
  if (plcp->numDataBufElements < 2) return fail(ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  if (b0->address == 0 || b0->length < 8) return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  U8* info = reinterpret_cast<U8*>((uintptr_t)b0->address);
  U32 v = validateZL8APIHeaderInfo(info);
  if (v != 0) return fail(v);
  U32 avail = wire::loadLe32(info + 4);
  if (avail == 0) return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  if (avail > b0->length) return fail(ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  if (b0->flags != ZL8_DIR_WRITE) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  if (b1->address == 0 || b1->length == 0) return fail(ZL8_STATUS_INSUFFICIENT_BUFFER);
  if (b1->flags != ZL8_DIR_READ) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  if (b0->length < 10) return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  const U8 type = info[9];
  const U8 format = (U8)((info[8] >> 5) & 1u);
  U8 location = (U8)((info[8] >> 6) & 3u);
  if (type < 1 || type > 8) return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  const U32 wanted = b1->length;
  U8 reply[kUploadReplySize];
  memset(reply, 0, sizeof reply);
  U8 facts[ZL8_IOC_FACTS_SIZE];
  memset(facts, 0, sizeof facts);
  U32 com = 0;
  auto iocReport = [&]() {
    rsp.ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
    rsp.status.fwStatus.mpiFunction = MPI3_FUNCTION_CI_UPLOAD;
    rsp.status.fwStatus.IOCStatus = wire::loadLe16(reply);
    rsp.status.fwStatus.IOCLoginfo = wire::loadLe32(reply + 4);
  };
  ZL8_RSP_STATUS_T* frsp = static_cast<ZL8_RSP_STATUS_T*>(calloc(1, sizeof(ZL8_RSP_STATUS_T)));
  U32 r = frsp ? readIocFacts(plcp->ctrlId, plcp->oemBufferAddress, facts, frsp) : ZL8_STATUS_MEMORY_ALLOC_FAILED;
  free(frsp);
  if (r != 0) {
    rsp.ZLExtStat = ZL8_STAT_EXT_NO_TASK_STATUS;
    rsp.status.fwStatus.mpiFunction = MPI3_FUNCTION_CI_UPLOAD;
    return fail(r);
  }
  const U8 booted = (U8)(iocExceptionsOf(facts) & 1u);
  if (location == 2) location = booted;
  else if (location == 3) location = (U8)(booted ^ 1u);
  info[8] = (U8)((info[8] & 0x3Fu) | (location << 6));
  const U32 sig = gComponentImage[type];
  U8 header[ZL8_CI_HEADER_SIZE];
  memset(header, 0, sizeof header);
  const U32 first = wanted < ZL8_CI_HEADER_SIZE ? wanted : ZL8_CI_HEADER_SIZE;
  r = uploadOnce(plcp->ctrlId, sig, location, 0, first, header, reply, plcp->oemBufferAddress, &com);
  if (r != 0) {
    if (r == ZL8_STATUS_IOC_CI_UPLOAD_FAILED || wire::loadLe32(reply + 4) != 0) iocReport();
    rsp.comStatus = com;
    return fail(r);
  }
  U8* dest = reinterpret_cast<U8*>((uintptr_t)b1->address);
  const U32 size = first >= 28 ? wire::loadLe32(header + (format ? kOffDataSize : kOffImageSize)) : 0;
  if (first >= 28 && wanted > size) {
    r = ZL8_STATUS_INVALID_DATA_BUF_LENGTH;
  } else if (wanted <= ZL8_CI_HEADER_SIZE) {
    memcpy(dest, header, wanted);
  } else {
    memset(dest, 0, wanted);
    U8* tmp = static_cast<U8*>(calloc(1, wanted));
    if (tmp == nullptr) {
      r = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    } else {
      U8 flags = (U8)(location | (format << 1));
      if (format) {
        r = uploadOnce(plcp->ctrlId, sig, flags, 0, wanted, tmp, reply, plcp->oemBufferAddress, &com);
      } else {
        for (U32 off = 0; off < wanted && r == 0;) {
          U32 seg = wanted - off < ZL8_CI_SEGMENT_SIZE ? wanted - off : ZL8_CI_SEGMENT_SIZE;
          r = uploadOnce(plcp->ctrlId, sig, flags, off, seg, tmp + off, reply, plcp->oemBufferAddress, &com);
          off += seg;
        }
      }
      if (r == 0) memcpy(dest, tmp, wanted);
      free(tmp);
    }
  }
  rsp.ZLStatus = r;
  rsp.comStatus = com;
  if (r == ZL8_STATUS_IOC_CI_UPLOAD_FAILED || wire::loadLe32(reply + 4) != 0) iocReport();
  rsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  for (U32 i = 0; i < plcp->numDataBufElements; ++i) {
    const ZL8_DATA_BUF_T* b = zlPacketDataBuf(plcp, i);
    if (i < 2)
      setBufStatus(plcp, i, r == 0 ? b->length : 0, r == 0 ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_ERROR);
    else
      setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  }
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, r);
  return r;
}

// ---- running component and package details ----

U32 getComponentImage(U32 ctrlId, U8 componentType, U8* hdr, U32 hdrLength, ZL8_COMPONENT_IMAGE_TEXTS* texts,
                      U64 oemBufferAddress) {
  if (hdr && hdrLength) memset(hdr, 0, hdrLength);
  if (texts) memset(texts, 0, sizeof *texts);
  if (componentType < 1 || componentType > 8) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  U8* image = nullptr;
  U32 r = uploadRunning(ctrlId, gComponentImage[componentType], 512, oemBufferAddress, &image);
  if (r == 0) {
    if (hdr) memcpy(hdr, image, hdrLength < ZL8_CI_HEADER_SIZE ? hdrLength : ZL8_CI_HEADER_SIZE);
    if (texts) {
      copyBoundedString(image, 512, wire::loadLe32(image + kOffBuildDate), texts->buildDate, 32);
      copyBoundedString(image, 512, wire::loadLe32(image + kOffBuildTime), texts->buildTime, 32);
      copyBoundedString(image, 512, wire::loadLe32(image + kOffVersionString), texts->buildVersion, 128);
    }
  }
  free(image);
  return r;
}

void readComponentImageFields(const U8* hdr, ZL8_COMPONENT_IMAGE_FIELDS* fields) {
  memset(fields, 0, sizeof *fields);
  fields->signature1 = wire::loadLe32(hdr + kOffSignature1);
  fields->imageSize = wire::loadLe32(hdr + kOffImageSize);
  memcpy(fields->version, hdr + kOffVersion, 8);
  fields->flags = wire::loadLe32(hdr + kOffFlags);
  fields->securityVersion = wire::loadLe32(hdr + kOffSecurityVersion);
}

U32 getFirmwarePackageDeatils(U32 ctrlId, U8* manifest, U64 oemBufferAddress) {
  U8* image = nullptr;
  U32 r = uploadRunning(ctrlId, kSigManifest, 3072, oemBufferAddress, &image);
  if (r == 0) {
    memcpy(manifest + kDetVersion, image + kManPackageVersion, sizeof(MPI3_COMP_IMAGE_VERSION));
    copyBoundedString(image, 3072, wire::loadLe32(image + kManPackageString), reinterpret_cast<char*>(manifest + kDetVersionString),
                      sizeof(ZL8_CI_MANIFEST_DETAILS_T::packageVersionString));
    wire::storeLe32(manifest, 1);
  }
  free(image);
  return r;
}

namespace {

void fillElementFromEntry(U8* el, const U8* manifestComp, U32 manSize, const U8* entry, U32 securityVersion) {
  memset(el, 0, ZL8_FLASH_COMPONENT_SIZE);
  U32 sig = wire::loadLe32(entry);
  wire::storeLe32(el + 0, sig);
  componentName(sig, reinterpret_cast<char*>(el + kElName), sizeof(ZL8_FLASH_COMPONENT_INFO_T::name));
  memcpy(el + kElVersion, entry + offsetof(MPI3_MANIFEST_ENTRY, Version), sizeof(MPI3_COMP_IMAGE_VERSION));
  copyBoundedString(manifestComp, manSize, wire::loadLe32(entry + offsetof(MPI3_MANIFEST_ENTRY, VersionStringOffset)),
                    reinterpret_cast<char*>(el + kElBuildVersion), sizeof(ZL8_FLASH_COMPONENT_INFO_T::buildVersion));
  wire::storeLe32(el + kElSecurityVersion, securityVersion);
}

void setArrayHeader(U8* h, U8 type, U8 status, U16 available, U16 inBuffer) {
  ZL8_ARRAY_HEADER_T* a = reinterpret_cast<ZL8_ARRAY_HEADER_T*>(h);
  memset(a, 0, sizeof *a);
  zlSetHdr(a, type, status);
  a->availableNumberOfElements = available;
  a->numberOfArrayElements = inBuffer;
  a->sizeOfEachElementInBytes = ZL8_FLASH_COMPONENT_SIZE;
}

}  // namespace

U32 readComponentImageDetails(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", fn);
  ZL8_RSP_STATUS_T& rsp = plcp->cmdRsp;
  auto fail = [&](U32 s) {
    rsp.ZLStatus = s;
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, s);
    return s;
  };
  const U32 n = plcp->numDataBufElements;
  if (n == 0) return fail(ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  const ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  if (b0->address == 0 || b0->length == 0) return fail(ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  if (b0->flags != ZL8_DIR_WRITE) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  const ZL8_DATA_BUF_T* b1 = n > 1 ? zlPacketDataBuf(plcp, 1) : nullptr;
  const ZL8_DATA_BUF_T* b2 = n > 2 ? zlPacketDataBuf(plcp, 2) : nullptr;
  if (b1) {
    if (b1->address == 0 || b1->length == 0) return fail(ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
    if (b1->flags != ZL8_DIR_READ) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
    if (b1->length < 256) return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  }
  if (b2) {
    if (b2->address == 0 || b2->length == 0) return fail(ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
    if (b2->flags != ZL8_DIR_READ) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  }
  const U32 length = b0->length;
  U8* file = static_cast<U8*>(malloc(length));
  if (file == nullptr) return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
  memcpy(file, reinterpret_cast<const void*>((uintptr_t)b0->address), length);

  U32 status = 0;
  U32 h = 0;
  if (zlIsPldmPackage(file, length)) {
    status = zlWalkPldmHeader(file, length, nullptr, &h, nullptr);
    // The header size field (bytes 17-18) must agree with the areas walked.
    if (status == 0) {
      U32 stated = 0;
      if (length >= 19) SkipPLDMheader(file, &stated);
      if (stated != h) status = ZL8_STATUS_IMAGE_TOO_SHORT;
    }
    if (status == 0) status = zlCheckPldmChecksum(file, h);
  } else if (length < 4 || wire::loadLe32(file + kOffSignature0) != ZL8_CI_SIGNATURE0) {
    status = ZL8_STATUS_IMAGE_TOO_SHORT;
  }
  const U8* seq = file + h;
  const U32 seqLen = length - h;
  if (status == 0 && seqLen < ZL8_CI_HEADER_SIZE) status = ZL8_STATUS_IMAGE_TOO_SHORT;

  // Components up to the manifest are checked; the manifest describes the
  // package, the components after it are not read.
  U32 manOff = 0, manSize = 0;
  bool manifest = false;
  for (U32 off = 0; status == 0 && off < seqLen;) {
    U32 size = 0;
    status = componentAt(seq, seqLen, off, &size);
    if (status != 0) break;
    if (wire::loadLe32(seq + off + kOffSignature1) == kSigManifest) {
      manifest = true;
      manOff = off;
      manSize = size;
      break;
    }
    if (componentCrc(seq + off, size) != wire::loadLe32(seq + off + kOffCrc)) {
      status = ZL8_STATUS_COMPONENT_CRC;
      break;
    }
    off += size;
    if (off < seqLen && seqLen - off < ZL8_CI_HEADER_SIZE) status = ZL8_STATUS_IMAGE_TOO_SHORT;
  }
  if (status != 0) {
    free(file);
    return fail(status);
  }

  U8* out1 = b1 ? reinterpret_cast<U8*>((uintptr_t)b1->address) : nullptr;
  U8* out2 = b2 ? reinterpret_cast<U8*>((uintptr_t)b2->address) : nullptr;
  const U16 fit1 = b1 ? (U16)((b1->length - 8) / ZL8_FLASH_COMPONENT_SIZE > 0xFFFF ? 0xFFFF : (b1->length - 8) / ZL8_FLASH_COMPONENT_SIZE) : 0;
  if (manifest) {
    const U8* man = seq + manOff;
    // The entry count and every entry must lie inside the manifest.
    U32 count = manSize > kManCount ? man[kManCount] : 0;
    if (manSize < kManEntries) count = 0;
    else if (count > (manSize - kManEntries) / kManEntrySize) count = (manSize - kManEntries) / kManEntrySize;
    U32 secVer = manSize >= kManSecurityVersion + 4 ? wire::loadLe32(man + kManSecurityVersion) : 0;
    const U32 detailsSize = ZL8_MANIFEST_DETAILS_FIXED + ZL8_FLASH_COMPONENT_SIZE * count;
    const U32 listSize = 8 + ZL8_FLASH_COMPONENT_SIZE * count;
    U8* details = static_cast<U8*>(calloc(1, detailsSize));
    U8* list = static_cast<U8*>(calloc(1, listSize));
    if (details == nullptr || list == nullptr) {
      free(details);
      free(list);
      free(file);
      return fail(ZL8_STATUS_MEMORY_ALLOC_FAILED);
    }
    setArrayHeader(list, ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SUCCESS, (U16)count, fit1);
    wire::storeLe32(details, 1);
    if (manSize >= kManPackageString + 4) {
      copyBoundedString(man, manSize, wire::loadLe32(man + kManPackageString),
                        reinterpret_cast<char*>(details + kDetVersionString),
                        sizeof(ZL8_CI_MANIFEST_DETAILS_T::packageVersionString));
      memcpy(details + kDetVersion, man + kManPackageVersion, sizeof(MPI3_COMP_IMAGE_VERSION));
    }
    U16 fit2 = b2 ? (U16)(b2->length > ZL8_MANIFEST_DETAILS_FIXED
                              ? (b2->length - ZL8_MANIFEST_DETAILS_FIXED) / ZL8_FLASH_COMPONENT_SIZE
                              : 0)
                  : 0;
    setArrayHeader(details + 140, ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SUCCESS, (U16)count, fit2);
    for (U32 i = 0; i < count; ++i) {
      const U8* entry = man + kManEntries + kManEntrySize * i;
      fillElementFromEntry(list + 8 + ZL8_FLASH_COMPONENT_SIZE * i, man, manSize, entry, secVer);
      fillElementFromEntry(details + ZL8_MANIFEST_DETAILS_FIXED + ZL8_FLASH_COMPONENT_SIZE * i, man, manSize, entry,
                           secVer);
    }
    if (b1) {
      U32 c = b1->length < listSize ? b1->length : listSize;
      memcpy(out1, list, c);
      setBufStatus(plcp, 1, c, ZL8_API_BUFFER_STATUS_SUCCESS);
    }
    if (b2) {
      U32 c = b2->length < detailsSize ? b2->length : detailsSize;
      memcpy(out2, details, c);
      setBufStatus(plcp, 2, c, ZL8_API_BUFFER_STATUS_SUCCESS);
    }
    free(details);
    free(list);
  } else {
    const U8* comp = seq;
    U32 size = wire::loadLe32(comp + kOffImageSize);
    U32 sig = wire::loadLe32(comp + kOffSignature1);
    U8 list[256];
    memset(list, 0, sizeof list);
    setArrayHeader(list, ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SUCCESS, zlIsKnownComponent(sig) ? 1 : 0,
                   fit1);
    U8* el = list + 8;
    wire::storeLe32(el, sig);
    componentName(sig, reinterpret_cast<char*>(el + kElName), sizeof(ZL8_FLASH_COMPONENT_INFO_T::name));
    memcpy(el + kElVersion, comp + kOffVersion, sizeof(MPI3_COMP_IMAGE_VERSION));
    wire::storeLe32(el + kElSecurityVersion, wire::loadLe32(comp + kOffSecurityVersion));
    copyBoundedString(comp, size, wire::loadLe32(comp + kOffVersionString), reinterpret_cast<char*>(el + kElBuildVersion),
                      sizeof(ZL8_FLASH_COMPONENT_INFO_T::buildVersion));
    if (b1) {
      memcpy(out1, list, 256);
      setBufStatus(plcp, 1, b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    }
    if (b2) {
      U8 d[ZL8_MANIFEST_DETAILS_FIXED];
      memset(d, 0, sizeof d);
      zlSetHdr(d + 140, ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SKIPPED);
      memcpy(out2, d, b2->length < sizeof d ? b2->length : sizeof d);
      setBufStatus(plcp, 2, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    }
  }
  if (!b1 && n > 1) setBufStatus(plcp, 1, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
  setBufStatus(plcp, 0, length, ZL8_API_BUFFER_STATUS_SUCCESS);
  rsp.dataBufStatus.dataBufStat.numberOfElements = n;
  for (U32 i = 3; i < n; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  free(file);
  rsp.ZLStatus = 0;
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit status=0x%x", fn, 0u);
  return 0;
}
