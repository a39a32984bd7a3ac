// The disk labels a drive's first blocks may carry: the partition table of
// block 0 and the GUID partition table header of block 1. The boot-device
// check reads them; the simulated drives write them.
#pragma once

#include "wire/ZrTypes.h"

#pragma pack(push, 1)

// One of the four entries of the block-0 partition table.
struct DISK_MBR_PARTITION_ENTRY {
  U8 bootIndicator;   // 0
  U8 firstChs[3];     // 1
  U8 partitionType;   // 4: 0xEE marks a protective entry of a GUID partition table
  U8 lastChs[3];      // 5
  U32 firstLba;       // 8
  U32 sectorCount;    // 12
};
ZR_CHECK_SIZE(DISK_MBR_PARTITION_ENTRY, 16);
ZR_CHECK_OFFSET(DISK_MBR_PARTITION_ENTRY, partitionType, 4);
ZR_CHECK_OFFSET(DISK_MBR_PARTITION_ENTRY, firstLba, 8);

// Block 0: boot code, four partition entries, the 0x55 0xAA signature.
struct DISK_MBR {
  U8 bootCode[446];                         // 0
  DISK_MBR_PARTITION_ENTRY partition[4];    // 446
  U8 signature[2];                          // 510: 0x55, 0xAA
};
ZR_CHECK_SIZE(DISK_MBR, 512);
ZR_CHECK_OFFSET(DISK_MBR, partition, 446);
ZR_CHECK_OFFSET(DISK_MBR, signature, 510);
constexpr U8 DISK_MBR_TYPE_GPT_PROTECTIVE = 0xEE;

// Block 1 of a GUID-partitioned drive.
struct DISK_GPT_HEADER {
  char signature[8];              // 0: "EFI PART"
  U32 revision;                   // 8
  U32 headerSize;                 // 12
  U32 headerCrc32;                // 16
  U32 reserved;                   // 20
  U64 myLba;                      // 24
  U64 alternateLba;               // 32
  U64 firstUsableLba;             // 40
  U64 lastUsableLba;              // 48
  U8 diskGuid[16];                // 56
  U64 partitionEntryLba;          // 72
  U32 numberOfPartitionEntries;   // 80
  U32 sizeOfPartitionEntry;       // 84
  U32 partitionEntryArrayCrc32;   // 88
};
ZR_CHECK_SIZE(DISK_GPT_HEADER, 92);
ZR_CHECK_OFFSET(DISK_GPT_HEADER, partitionEntryLba, 72);
ZR_CHECK_OFFSET(DISK_GPT_HEADER, numberOfPartitionEntries, 80);
ZR_CHECK_OFFSET(DISK_GPT_HEADER, sizeOfPartitionEntry, 84);

#pragma pack(pop)
