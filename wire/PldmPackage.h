// The fixed parts of a firmware update package envelope (DMTF DSP0267, header
// format 1.1) that the controller-access library walks before the MPI 3.0
// component image sequence. Packed, little-endian; each variable-length
// string or list follows its fixed part in the file.
#pragma once

#include <cstddef>

#include "wire/ZrTypes.h"

// The package header identifier of format 1.1.x (UUID
// 1244D264-8D7D-4718-A030-FC8A56587D5A), the first 16 bytes of the package.
constexpr U8 kPldmPackageHeaderIdentifier[16] = {0x12, 0x44, 0xD2, 0x64, 0x8D, 0x7D, 0x47, 0x18,
                                                 0xA0, 0x30, 0xFC, 0x8A, 0x56, 0x58, 0x7D, 0x5A};

#pragma pack(push, 1)

// Package header information, the fixed part; the package version string
// (packageVersionStringLength bytes) follows, then the device identification
// area.
struct PLDM_PACKAGE_HEADER_INFO {
  U8 packageHeaderIdentifier[16];    // 0
  U8 packageHeaderFormatRevision;    // 16
  U16 packageHeaderSize;             // 17, bytes up to and including the checksum
  U8 packageReleaseDateTime[13];     // 19
  U16 componentBitmapBitLength;      // 32
  U8 packageVersionStringType;       // 34
  U8 packageVersionStringLength;     // 35
};
static_assert(sizeof(PLDM_PACKAGE_HEADER_INFO) == 36, "PLDM package header information");
static_assert(offsetof(PLDM_PACKAGE_HEADER_INFO, packageHeaderSize) == 17, "PLDM package header size");
static_assert(offsetof(PLDM_PACKAGE_HEADER_INFO, packageVersionStringLength) == 35, "PLDM version string length");

// Firmware device identification record, the fixed part; the image set
// version string (componentImageSetVersionStringLength bytes) follows, then
// descriptorCount descriptors, then the device's package data.
struct PLDM_FW_DEVICE_ID_RECORD {
  U16 recordLength;                          // 0, bytes of the whole record
  U8 descriptorCount;                        // 2
  U32 deviceUpdateOptionFlags;               // 3, bit 0: continue component updates after a failure
  U8 componentImageSetVersionStringType;     // 7
  U8 componentImageSetVersionStringLength;   // 8
  U16 firmwareDevicePackageDataLength;       // 9
  U8 applicableComponents[4];                // 11
};
static_assert(sizeof(PLDM_FW_DEVICE_ID_RECORD) == 15, "PLDM device identification record");
static_assert(offsetof(PLDM_FW_DEVICE_ID_RECORD, componentImageSetVersionStringLength) == 8,
              "PLDM image set version string length");

// One record descriptor as the library takes it: type, length and the first
// 16 bits of its data.
struct PLDM_DESCRIPTOR {
  U16 descriptorType;     // 0: 0x0000 PCI vendor, 0x0100 device, 0x0101 subsystem vendor, 0x0102 subsystem
  U16 descriptorLength;   // 2
  U16 descriptorData;     // 4
};
static_assert(sizeof(PLDM_DESCRIPTOR) == 6, "PLDM descriptor");

// Component image information, the fixed part; the component version string
// (componentVersionStringLength bytes) follows.
struct PLDM_COMPONENT_IMAGE_INFO {
  U16 componentClassification;              // 0
  U16 componentIdentifier;                  // 2
  U32 componentComparisonStamp;             // 4
  U16 componentOptions;                     // 8, bit 0 forceUpdate, bit 1 useCompCompareStamp
  U16 requestedComponentActivationMethod;   // 10
  U32 componentLocationOffset;              // 12
  U32 componentSize;                        // 16
  U8 componentVersionStringType;            // 20
  U8 componentVersionStringLength;          // 21
};
static_assert(sizeof(PLDM_COMPONENT_IMAGE_INFO) == 22, "PLDM component image information");
static_assert(offsetof(PLDM_COMPONENT_IMAGE_INFO, componentVersionStringLength) == 21,
              "PLDM component version string length");

#pragma pack(pop)

// The count fields between the areas: downstreamDeviceIDRecordCount (U8)
// before the downstream device records, componentImageCount (U16) before the
// component image information records, and PackageHeaderChecksum (U32)
// after the last of them.
constexpr size_t kPldmDownstreamDeviceIDRecordCountSize = sizeof(U8);
constexpr size_t kPldmComponentImageCountSize = sizeof(U16);
constexpr size_t kPldmPackageHeaderChecksumSize = sizeof(U32);
