// Controller firmware packages: the optional PLDM firmware-update envelope,
// the MPI 3.0 component image sequence behind it, their checks, the
// download and activation command, the upload of flash components and the
// package details.
#pragma once

#include <stddef.h>

#include "source/common/inc/zlcommon.h"
#include "wire/Mpi3.h"

// PCI identity of a controller, as IOC page 0 gives it.
struct ZL8_PCI_IDS {
  U16 vendorId;
  U16 deviceId;
  U16 subVendorId;
  U16 subSystemId;
};

enum : U32 {
  ZL8_STATUS_IMAGE_TOO_SHORT = 0x1000000F,
  ZL8_STATUS_BSP_SIGNED_MISMATCH = 0x1000001C,
  ZL8_STATUS_PLDM_CHECKSUM = 0x10000026,
  ZL8_STATUS_FMC_NOT_UPDATED = 0x10000028,
  ZL8_STATUS_FMC_KEY_BASIS = 0x10000029,
  ZL8_STATUS_COMPONENT_CRC = 0x1000002B,
  ZL8_STATUS_PSOC_NO_PART_NUMBER = 0x10000035,
  ZL8_STATUS_MANIFEST_MISMATCH = 0x10000036,
  ZL8_STATUS_UNKNOWN_COMPONENT = 0x10000037,
  ZL8_STATUS_IOU_PAGE10_FAILED = 0x10000038,
  ZL8_STATUS_IOC_PAGE0_FAILED = 0x10000039,
  ZL8_STATUS_PLDM_NO_DEVICE = 0x1000003A,
  ZL8_STATUS_NO_FMC = 0x1000003B,
  ZL8_STATUS_SIGNATURE_NOT_FOUND = 0x1000003C,
  ZL8_STATUS_PSOC_NO_MATCH = 0x1000003D,
  ZL8_STATUS_IOC_CI_DOWNLOAD_FAILED = 0x40000005,
  ZL8_STATUS_IOC_CI_UPLOAD_FAILED = 0x4000000A,
};

#define ZL8_CI_HEADER_SIZE ((U32)sizeof(MPI3_COMPONENT_IMAGE_HEADER))
#define ZL8_CI_MIN_IMAGE_SIZE 60u
#define ZL8_CI_SEGMENT_SIZE 16384u
#define ZL8_CI_SIGNATURE0 0xEB00003Eu
#define ZL8_FLASH_COMPONENT_SIZE ((U32)sizeof(ZL8_FLASH_COMPONENT_INFO_T))
// The manifest details record up to its first component element.
#define ZL8_MANIFEST_DETAILS_FIXED \
  ((U32)(offsetof(ZL8_CI_MANIFEST_DETAILS_T, zl8FlashCompInfoList) + sizeof(ZL8_ARRAY_HEADER_T)))

// Signature1 of each ZL8_CI_TYPE (1 APP .. 8 OEM); index 0 is unused.
extern const U32 gComponentImage[9];
// The four ASCII characters of a signature as the U32 stored in a header.
constexpr U32 zlSig(char a, char b, char c, char d) {
  return (U32)(U8)a | ((U32)(U8)b << 8) | ((U32)(U8)c << 16) | ((U32)(U8)d << 24);
}

// CRC-32 (IEEE 802.3, reflected 0xEDB88320) register after the bytes, no
// final inversion. genCrc32 is the same function.
U32 genCrc32Seed(const U8* data, U32 length, U32 reg);
U32 genCrc32(const U8* data, U32 length, U32 reg);
// The inverted register: with 0xFFFFFFFF, the standard CRC-32.
U32 genPldmCrc32(const U8* data, U32 length, U32 reg);

// Decimal text to a number: leading blanks and tabs, an optional sign,
// digits up to the first non-digit.
int atoi_zl8(const char* text);
// The value of name in an environment block of blockLength bytes (4 bytes,
// then name=value strings, ended by an empty string), or null. Never reads
// past the block.
const char* EnvGet(const char* name, const U8* block, U32 blockLength);

// Pure checks over a package in memory (no controller involved); each
// bounds every offset, count and length by the file.
// True when the package starts with the PLDM package header identifier.
bool zlIsPldmPackage(const U8* pkg, U32 length);
// Walks the PLDM header: its length (checksum included) into *headerLength;
// with ids, *matched tells whether one device record names all four ids.
// 0, or 0x1000000F when an area runs past the file or is malformed.
U32 zlWalkPldmHeader(const U8* pkg, U32 length, const ZL8_PCI_IDS* ids, U32* headerLength, bool* matched);
// The header checksum check: the standard CRC-32, else the register-1 form
// of older packages. 0 or 0x10000026.
U32 zlCheckPldmChecksum(const U8* pkg, U32 headerLength);
// The image sequence checks of a download: kinds, sizes, CRCs, manifest.
U32 zlCheckImageSequence(const U8* seq, U32 length, const ZL8_PCI_IDS& ids);
// True for the twelve component kinds a package may carry.
bool zlIsKnownComponent(U32 signature1);

// Controller-side checks and services.
U32 validatePLDMImage(U32 ctrlId, const U8* pkg, U32 length, U32* headerLength, U8* validated, U64 oemBufferAddress,
                      ZL8_RSP_STATUS_T* pRsp);
U32 validateImage(U32 ctrlId, const U8* seq, U32 length, U64 oemBufferAddress);
U32 validatePSOCPartNumber(U32 ctrlId, const U8* seq, U32 length, U8* partMatch, U8* noPsoc, U64 oemBufferAddress,
                           ZL8_RSP_STATUS_T* pRsp);
U32 validateFmcImgForDeviceKeyBasis(U32 ctrlId, const U8* seq, U32 length, U8* decision, U64 oemBufferAddress);
U32 getCIOffsetForSignature(const U8* seq, U32 length, U32 signature1, U32* offset);

// Transports of component image requests (48-byte requests sent as 8 words).
U32 sendMpiDownloadCI(U32 ctrlId, void* request, U32 requestLength, void* reply, U32 replyLength, const void* chunk,
                      U64 oemBufferAddress, U32* pComStatus);
U32 sendMpiUploadCI(U32 ctrlId, void* request, U32 requestLength, void* reply, U32 replyLength, void* chunk,
                    U64 oemBufferAddress, U32* pComStatus);

// IOC page 0 (28 bytes, IOC status checked) and IO unit page 10 (36 bytes).
U32 getIOCPage0(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getIOUnitPage10(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
