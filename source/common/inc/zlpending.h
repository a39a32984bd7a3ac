// Services of the library that later work completes: component image reads
// and the package details. Until then they answer "not supported".
#pragma once

#include "source/common/inc/zlcommon.h"

// Texts of a component image read with its header.
struct ZL8_COMPONENT_IMAGE_TEXTS {
  char buildDate[32];
  char buildTime[32];
  char buildVersion[128];
};

// Fields of an MPI 3.0 component image header used for the version list.
struct ZL8_COMPONENT_IMAGE_FIELDS {
  U32 signature1;
  U32 imageSize;
  U8 version[8];
  U32 flags;
  U32 securityVersion;
};

// getComponentImage: reads the image header (into hdr, hdrLength bytes) and
// its texts of one component type. Returns 0 or a library status.
U32 getComponentImage(U32 ctrlId, U8 componentType, U8* hdr, U32 hdrLength, ZL8_COMPONENT_IMAGE_TEXTS* texts,
                      U64 oemBufferAddress);
void readComponentImageFields(const U8* hdr, ZL8_COMPONENT_IMAGE_FIELDS* fields);
// getFirmwarePackageDeatils: fills the package version fields of a
// 1884-byte manifest record. Returns 0 or a library status.
U32 getFirmwarePackageDeatils(U32 ctrlId, U8* manifest, U64 oemBufferAddress);
