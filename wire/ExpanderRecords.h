// Records of the SAS expander firmware as its SES device hands them out with
// the vendor READ BUFFER / WRITE BUFFER commands: firmware image headers,
// chained image headers, configuration region and page headers, flash
// tables, the gen 3.5 phy map entry and the firmware trace headers. All
// multi-byte fields are little-endian; readers copy a record out of the
// bytes they hold (never cast) after checking its length.
#pragma once

#include "wire/ZrTypes.h"

#pragma pack(push, 1)

// Firmware image header (84 bytes) at the start of an image region and of
// the memory-mapped boot flash.
struct _FW_HEADER {
  U32 ArmBranchInstruction0;   // 0
  U32 Signature0;              // 4: 0xC0EABAA0 on a valid Korax image
  U32 Signature1;              // 8: 0xC0BAEAA0
  U32 Signature2;              // 12: 0xC0BAA0EA
  U32 Reserved10;              // 16
  U32 AdditionalHeaderLength;  // 20
  U32 Checksum;                // 24
  U32 NewImageSignature1;      // 28 (Reserved1C on Tavrin)
  U32 NewImageSignature2;      // 32 (Reserved20 on Tavrin)
  U8 FWVersion[4];             // 36: Dev, Unit, Minor, Major (as a LE word: Major in the top byte)
  U16 FwFamily;                // 40
  U16 Reserved2A;              // 42
  U16 OEMFamily;               // 44
  U16 Reserved2E;              // 46
  U32 HeaderFlags;             // 48
  U32 AdditionalFWInfoOffset;  // 52
  U32 FwImageSize;             // 56
  U32 FirstRunBase;            // 60
  U32 FirstRunOffset;          // 64
  U32 SecondRunBase;           // 68
  U32 SecondRunOffset;         // 72
  U32 NextImageOffset;         // 76: offset of the next image (chained images)
  U32 FlashTableOffset;        // 80: offset of the flash table in the image, 0xFFFFFFFF none
};
ZR_CHECK_SIZE(_FW_HEADER, 84);
ZR_CHECK_OFFSET(_FW_HEADER, FWVersion, 36);
ZR_CHECK_OFFSET(_FW_HEADER, NextImageOffset, 76);
ZR_CHECK_OFFSET(_FW_HEADER, FlashTableOffset, 80);

// The Tavrin image header has the Korax layout.
typedef _FW_HEADER _TAVRIN_FW_HEADER;

constexpr U32 KOR_FW_SIGNATURE0 = 0xC0EABAA0;
constexpr U32 KOR_FW_SIGNATURE1 = 0xC0BAEAA0;
constexpr U32 KOR_FW_SIGNATURE2 = 0xC0BAA0EA;

// Chained image header (84 bytes) of the images inside a concatenated image.
struct _TAVRIN_CHAINED_HEADER {
  U8 ChainedHeaderRevision;     // 0
  U8 Reserved01;                // 1
  U8 Reserved02;                // 2
  U8 HeaderType;                // 3: 0xFF, 0x7F or 0xEA for an image header
  U8 PreferredDownloadBufferId; // 4
  U8 ImageType;                 // 5: 1 = concatenated configuration image
  U8 ImageReserved02;           // 6
  U8 ImageReserved03;           // 7
  U32 IdSpecificData;           // 8
  U32 VEXReserved0C;            // 12
  U32 VEXReserved10;            // 16
  U32 AdditionalHeaderLength;   // 20
  U32 Checksum;                 // 24
  U32 VEXReserved1C;            // 28
  U32 VEXReserved20;            // 32
  U8 ContentsVersion[4];        // 36
  U16 FwFamily;                 // 40
  U16 Reserved2A;               // 42
  U16 OEMFamily;                // 44
  U16 Reserved2E;               // 46
  U32 HeaderFlags;              // 48
  U32 VEXReserved34;            // 52
  U32 ImageSize;                // 56: bytes of the content
  U32 OffsetToContent;          // 60: from the start of this header
  U32 VEXReserved40;            // 64
  U32 OemReserved44;            // 68
  U32 OemReserved48;            // 72
  U32 NextImageOffset;          // 76: from the start of this header
  U32 OemReserved50;            // 80
};
ZR_CHECK_SIZE(_TAVRIN_CHAINED_HEADER, 84);
ZR_CHECK_OFFSET(_TAVRIN_CHAINED_HEADER, ImageType, 5);
ZR_CHECK_OFFSET(_TAVRIN_CHAINED_HEADER, ImageSize, 56);
ZR_CHECK_OFFSET(_TAVRIN_CHAINED_HEADER, NextImageOffset, 76);

// Configuration region header (8 bytes).
struct _HAL_CFG_REGION_HEADER {
  U8 RegionHdrFlags;   // 0: bit 0 valid, 1 creating, 2 create done, 3 packing, 4 pack done
  U8 RegionVersion;    // 1
  U8 RegionType;       // 2: 255 = no configuration region here
  U8 FirstPageOffset;  // 3: from the start of the region
  U16 Reserved;        // 4
  U16 RegionSize;      // 6: 255 = no configuration region here
};
ZR_CHECK_SIZE(_HAL_CFG_REGION_HEADER, 8);
ZR_CHECK_OFFSET(_HAL_CFG_REGION_HEADER, RegionSize, 6);

constexpr U8 HAL_CFG_REGION_VALID = 0x01;
constexpr U8 HAL_CFG_PAGE_VALID = 0x01;

// Configuration page header (8 bytes): a hidden part, then the visible part
// the page length counts from.
struct _HAL_CFG_PAGE_HEADER {
  U8 PageFlags;     // 0: bit 0 valid, 1 writing, 2 write done
  U8 PageChecksum;  // 1
  U16 Reserved;     // 2
  U16 PageLength;   // 4: bytes from here; the next page is PageLength + 4 after this header
  U16 PageId;       // 6
};
ZR_CHECK_SIZE(_HAL_CFG_PAGE_HEADER, 8);
ZR_CHECK_OFFSET(_HAL_CFG_PAGE_HEADER, PageLength, 4);

// Flash table header (4 bytes), then NumFlashTableEntries entries.
struct _FLASH_TABLE_HEADER {
  U16 FlashTableVersion;    // 0
  U8 NumFlashTableEntries;  // 2
  U8 Reserved;              // 3
};
ZR_CHECK_SIZE(_FLASH_TABLE_HEADER, 4);

// Flash table entry (12 bytes); on Tavrin byte 1 holds the flags (bit 0 1 =
// external memory, 0 = SPI flash; bits 1-3 chip select).
struct _FLASH_TABLE_ENTRY {
  U8 RegionType;     // 0
  U8 Flags;          // 1 (reserved on Korax)
  U8 Reserved[2];    // 2
  U32 RegionSize;    // 4
  U32 RegionOffset;  // 8
};
ZR_CHECK_SIZE(_FLASH_TABLE_ENTRY, 12);

// Gen 3.5 phy map entry: the crossbar block and the phy number in it.
struct _HAL_CSW_PHY_MAP {
  U8 CswBlockNumber;
  U8 PhyNumber;
  U16 Reserved;
};
ZR_CHECK_SIZE(_HAL_CSW_PHY_MAP, 4);

// Firmware trace header (16 bytes) at the start of the trace region.
struct _KORAX_TRACE_HEADER {
  U32 TraceVersion;                  // 0: 1
  U32 TraceLength;                   // 4
  U32 Flags;                         // 8: bit 0 strings included
  U32 EmbeddedStringsLengthInBytes;  // 12: bytes of string sections after the header
};
ZR_CHECK_SIZE(_KORAX_TRACE_HEADER, 16);

// Trace string section header (16 bytes), followed by StringsLength bytes:
// 2 skipped bytes, then zero-terminated texts numbered from 0.
struct _KORAX_TRACE_SECTION_HEADER {
  U8 Subsystem;        // 0
  U8 Reserved1;        // 1
  U16 TotalStrings;    // 2
  U32 StringsLength;   // 4
  U32 TraceMask;       // 8
  U32 Reserved2;       // 12
};
ZR_CHECK_SIZE(_KORAX_TRACE_SECTION_HEADER, 16);

// SMP REPORT MANUFACTURER INFORMATION response (SAS-2, 60 bytes), as the
// expander answers it through SMP pass-through. Multi-byte fields are
// big-endian, as in every SMP frame.
struct SMP_REPORT_MANUFACTURER_INFO_RESPONSE {
  U8 SmpFrameType;                        // 0: 0x41, response
  U8 Function;                            // 1: 0x01
  U8 FunctionResult;                      // 2: 0 accepted
  U8 ResponseLength;                      // 3: dwords after the first four bytes, before the CRC
  U8 ExpanderChangeCount[2];              // 4
  U8 Reserved06[2];                       // 6
  U8 Sas11Format;                         // 8: bit 0
  U8 Reserved09[3];                       // 9
  char VendorIdentification[8];           // 12: ASCII, blank-padded
  char ProductIdentification[16];         // 20
  char ProductRevisionLevel[4];           // 36
  char ComponentVendorIdentification[8];  // 40
  U8 ComponentId[2];                      // 48: big-endian
  U8 ComponentRevisionLevel;              // 50
  U8 Reserved51;                          // 51
  U8 VendorSpecific[8];                   // 52
};
ZR_CHECK_SIZE(SMP_REPORT_MANUFACTURER_INFO_RESPONSE, 60);
ZR_CHECK_OFFSET(SMP_REPORT_MANUFACTURER_INFO_RESPONSE, VendorIdentification, 12);
ZR_CHECK_OFFSET(SMP_REPORT_MANUFACTURER_INFO_RESPONSE, ProductIdentification, 20);
ZR_CHECK_OFFSET(SMP_REPORT_MANUFACTURER_INFO_RESPONSE, ProductRevisionLevel, 36);
ZR_CHECK_OFFSET(SMP_REPORT_MANUFACTURER_INFO_RESPONSE, ComponentVendorIdentification, 40);
ZR_CHECK_OFFSET(SMP_REPORT_MANUFACTURER_INFO_RESPONSE, ComponentId, 48);
ZR_CHECK_OFFSET(SMP_REPORT_MANUFACTURER_INFO_RESPONSE, ComponentRevisionLevel, 50);

#pragma pack(pop)
