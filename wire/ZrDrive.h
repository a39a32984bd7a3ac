// Drive records: static, dynamic, path, board-maker and FIPS information,
// allocation units, mirrored-I/O status, allowed operations, DDF type, NVMe
// reconfiguration, format and erase options and the drive lock key.
// Packed, little-endian; the build checks every size and offset.
#pragma once

#include "wire/ZrCommon.h"

// Lays out drive data byte for byte as it is exchanged with the firmware, and names the codes that
// its fields carry. The enums are four bytes wide while the record fields for such codes are U8 or
// U16, so codes are stored as plain integers and need a cast to become an enum again. Flag words
// are kept as a raw integer with get and set pairs that each work on one bit range, so raw must
// hold a defined value before the first setter runs. List records are a ZR8_ARRAY_HEADER followed
// by the first element, and the reader walks on from there using the stride in the header. The
// setters do not compare a value with the enums or with other fields; keeping related fields
// consistent is left to the caller.
enum ZR8_PD_STATE : U32 {
  ZR8_PD_STATE_UNKNOWN = 0,
  ZR8_PD_STATE_UNCONFIGURED = 1,
  ZR8_PD_STATE_RAID_CONFIGURED = 2,
  ZR8_PD_STATE_RAID_HOT_SPARE = 3,
  ZR8_PD_STATE_HOST = 4,
  ZR8_PD_STATE_ADV_HOST = 5,
  ZR8_PD_STATE_UNUSABLE = 6,
  // From here on the values are single bits above the plain state numbers 0 to 6, so a state can
  // carry one on top. For example 0x4002 is RAID_CONFIGURED with the DEGRADED bit; mask with
  // 0x0FFF to get the 2 back before comparing it with a state. 0x8000 is the top bit of a 16-bit
  // field, so a signed 16-bit copy would turn negative.
  ZR8_PD_STATE_SHIELD_MASK = 0x1000,
  ZR8_PD_STATE_SANITIZE_MASK = 0x2000,
  ZR8_PD_STATE_DEGRADED_MASK = 0x4000,
  ZR8_PD_STATE_FORMAT_MASK = 0x8000,
};
enum ZR8_PD_AU_OPERATION : U32 {
  ZR8_PD_AU_OPERATION_NONE = 0,
  ZR8_PD_AU_OPERATION_REBUILD = 1,
  ZR8_PD_AU_OPERATION_PR = 2,
  ZR8_PD_AU_OPERATION_CLEAR = 3,
  ZR8_PD_AU_OPERATION_COPYBACK = 4,
  ZR8_PD_AU_OPERATION_ERASE = 5,
  ZR8_PD_AU_OPERATION_SANITIZE = 6,
  ZR8_PD_AU_OPERATION_NVME_RECONFIGURE = 7,
};
enum ZR8_PD_AU_STATUS : U32 {
  ZR8_PD_AU_STATUS_UNKNOWN = 0,
  ZR8_PD_AU_STATUS_UNUSABLE = 1,
  ZR8_PD_AU_STATUS_MISSING = 2,
  ZR8_PD_AU_STATUS_GOOD = 3,
  ZR8_PD_AU_STATUS_BAD = 4,
  ZR8_PD_AU_STATUS_RAID_REBUILD = 5,
  ZR8_PD_AU_STATUS_RAID_COPYBACK = 6,
  ZR8_PD_AU_STATUS_RAID_OFFLINE = 7,
  ZR8_PD_AU_STATUS_RAID_FAILED = 8,
  ZR8_PD_AU_STATUS_RAID_ONLINE = 9,
};
enum ZR8_PD_AU_UNUSABLE_REASON : U32 {
  ZR8_PD_AU_UNUSABLE_NONE = 0,
  ZR8_PD_AU_UNUSABLE_INVALID_NUMBER = 1,
  ZR8_PD_AU_UNUSABLE_LIMIT_EXCEEDED = 2,
  ZR8_PD_AU_UNUSABLE_CFG_PRESENT = 3,
};
enum ZR8_PD_INTERFACE_TYPE : U32 {
  ZR8_PD_INTERFACE_TYPE_UNKNOWN = 0,
  ZR8_PD_INTERFACE_TYPE_SAS = 1,
  ZR8_PD_INTERFACE_TYPE_SATA = 2,
  ZR8_PD_INTERFACE_TYPE_NVME = 3,
};
enum ZR8_PD_MEDIA_TYPE : U32 {
  ZR8_PD_MEDIA_TYPE_UNKNOWN = 0,
  ZR8_PD_MEDIA_TYPE_ROTATIONAL = 1,
  ZR8_PD_MEDIA_TYPE_FLASH = 2,
};
// These numbers are not those of ZR8_PD_AU_OPERATION: rebuild is 1 in both, but copyback is 2 here
// and 4 there, where 2 means PR. Translate by name when going from one to the other.
enum ZR8_PD_OP_SUSPEND_RESUME : U32 {
  ZR8_PD_OP_SUSPEND_RESUME_CURRENT = 0,
  ZR8_PD_OP_SUSPEND_RESUME_REBUILD = 1,
  ZR8_PD_OP_SUSPEND_RESUME_COPYBACK = 2,
};
enum ZR8_PD_POWER_STATE : U32 {
  ZR8_PD_POWER_STATE_ACTIVE = 0,
  ZR8_PD_POWER_STATE_STOP = 1,
  // 255 is the largest value a U8 can hold, so it fits powerState, but a signed 8-bit copy would
  // read it as -1 and no longer match.
  ZR8_PD_POWER_STATE_TRANSITIONING = 255,
};
enum ZR8_PD_SED_TYPE : U32 {
  ZR8_PD_SED_TYPE_NONE = 0,
  ZR8_PD_SED_TYPE_ENTERPRISE = 1,
  ZR8_PD_SED_TYPE_OPAL = 2,
  ZR8_PD_SED_TYPE_RUBY = 3,
};
// The values are powers of two and can be combined, so PRP and SGL together give 6. NONE is itself
// a bit with value 1, so a test for zero does not detect it, and zero is not a listed value.
enum ZR8_PD_SGL_TYPE : U32 {
  ZR8_PD_SGL_TYPE_NONE = 1,
  ZR8_PD_SGL_TYPE_NVME_PRP = 2,
  ZR8_PD_SGL_TYPE_NVME_SGL = 4,
};
enum ZR8_PD_SPEED : U32 {
  ZR8_PD_SPEED_UNKNOWN = 0,
  ZR8_PD_SPEED_1p5G = 1,
  ZR8_PD_SPEED_3G = 2,
  ZR8_PD_SPEED_6G = 3,
  ZR8_PD_SPEED_12G = 4,
  ZR8_PD_SPEED_22_5G = 5,
  // Because both names are 5, a switch cannot have a case for each of them, and a lookup from
  // number to text has to settle on one wording for the two rates.
  ZR8_PD_SPEED_24G = 5,  // same value as ZR8_PD_SPEED_22_5G, as the firmware defines it
  // The PCIe rates start at 128, well clear of the values 1 to 5, so one byte tells both the kind
  // of link and its rate. Values at or above 128 are PCIe; the highest, 132, still fits in a U8.
  ZR8_PD_SPEED_PCIE_2_5GT = 128,
  ZR8_PD_SPEED_PCIE_5GT = 129,
  ZR8_PD_SPEED_PCIE_8GT = 130,
  ZR8_PD_SPEED_PCIE_16GT = 131,
  ZR8_PD_SPEED_PCIE_32GT = 132,
};
// Each value other than NO_ACTION is one bit, so choices are joined with OR: direct-attached SAS
// SSD and HDD give 1 | 64 = 65. All ten together are 0x3FF, which needs at least a 16-bit field.
// The OR of two enumerators is a plain integer in C++ and needs a cast to return to this type.
enum ZR8_PD_SPINDOWN_AT_SHUTDOWN_TYPE : U32 {
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_NO_ACTION = 0,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_DIRECT_ATTACHED_SAS_SSD = 1,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_EXPANDER_ATTACHED_SAS_SSD = 2,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_DIRECT_ATTACHED_SATA_SSD = 4,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_EXPANDER_ATTACHED_SATA_SSD = 8,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_DIRECT_ATTACHED_NVME_SSD = 16,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_SWITCH_ATTACHED_NVME_SSD = 32,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_DIRECT_ATTACHED_SAS_HDD = 64,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_EXPANDER_ATTACHED_SAS_HDD = 128,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_DIRECT_ATTACHED_SATA_HDD = 0x100,
  ZR8_PD_SPINDOWN_AT_SHUTDOWN_EXPANDER_ATTACHED_SATA_HDD = 0x200,
};
// Zero means leave as is, so a zero-filled field does not ask for the cache to be disabled; that
// takes the explicit value 2.
enum ZR8_PD_WRITE_CACHE : U32 {
  ZR8_PD_WRITE_CACHE_UNCHANGED = 0,
  ZR8_PD_WRITE_CACHE_ENABLE = 1,
  ZR8_PD_WRITE_CACHE_DISABLE = 2,
};
enum ZR8_PROT_INFO_TYPE : U32 {
  ZR8_PROT_INFO_TYPE_NONE = 0,
  ZR8_PROT_INFO_TYPE_1 = 1,
  ZR8_PROT_INFO_TYPE_2 = 2,
  ZR8_PROT_INFO_TYPE_3 = 3,
  ZR8_PROT_INFO_TYPE_RES_4 = 4,
  ZR8_PROT_INFO_TYPE_RES_5 = 5,
  ZR8_PROT_INFO_TYPE_RES_6 = 6,
  ZR8_PROT_INFO_TYPE_RES_7 = 7,
  ZR8_PROT_INFO_TYPE_CONTROLLER = 8,
};
// The numbers jump from 2 to 32, so they cannot index a table directly and a range check has to
// treat 3 to 31 as unlisted. All of them fit the one-byte eraseType.
enum ZR8_SECURE_ERASE_TYPE : U32 {
  ZR8_ERASE_SIMPLE = 0,
  ZR8_ERASE_NORMAL = 1,
  ZR8_ERASE_THOROUGH = 2,
  ZR8_ERASE_CRYPTOGRAPHIC_ERASE = 32,
  ZR8_ERASE_SANITIZE_OVERWRITE = 33,
  ZR8_ERASE_SANITIZE_BLOCK_ERASE = 34,
  ZR8_ERASE_SANITIZE_FREEZE_LOCK = 35,
  ZR8_ERASE_SANITIZE_ANTIFREEZE_LOCK = 36,
};
// Each value is 1 shifted left by the protection type number, which gives 1, 2, 4 and 8 for types
// 0 to 3. This makes it a set of types: 5 means none or type 2. It is not interchangeable with
// ZR8_PROT_INFO_TYPE, where type 2 is simply 2.
enum ZR8_NVME_CONFIG_METADATA : U32 {
  ZR8_NVME_CONFIG_PROT_INFO_TYPE_NONE = 1,
  ZR8_NVME_CONFIG_PROT_INFO_TYPE_1 = 2,
  ZR8_NVME_CONFIG_PROT_INFO_TYPE_2 = 4,
  ZR8_NVME_CONFIG_PROT_INFO_TYPE_3 = 8,
};
// Every pairing of block size and protection bytes has its own bit, so a set of possible formats
// fits in one number; 1 | 4 = 5 stands for both block sizes without protection. To select one
// format, exactly one bit should be set.
enum ZR8_NVME_CONFIG_OPTION : U32 {
  ZR8_NVME_CONFIG_OPTION_512_NO_PROT = 1,
  ZR8_NVME_CONFIG_OPTION_512_PROT8 = 2,
  ZR8_NVME_CONFIG_OPTION_4K_NO_PROT = 4,
  ZR8_NVME_CONFIG_OPTION_4K_PROT8 = 8,
};
// These are bits for a set of speeds, unlike the running numbers of ZR8_PD_SPEED. The same number
// differs in meaning between the two: 4 is 12G there and 22.5G here, and 6G is 3 there but 1 here.
// Copying a value across without translation gives a wrong speed.
enum ZR8_SAS_SATA_SPEED : U32 {
  ZR8_SAS_SATA_SPEED_UNKNOWN = 0,
  ZR8_SAS_SATA_SPEED_6G = 1,
  ZR8_SAS_SATA_SPEED_12G = 2,
  ZR8_SAS_SATA_SPEED_22_5G = 4,
  ZR8_SAS_SATA_SPEED_24G = 4,  // same value as ZR8_SAS_SATA_SPEED_22_5G, as the firmware defines it
};
// These are running numbers and not flags, so they must not be joined with OR. HDD_SAS_SATA is 3
// in its own right and does not mean HDD_SSD together with NVME, although 1 | 2 gives 3.
enum ZR8_PDMIX_TYPE : U32 {
  ZR8_PDMIX_TYPE_NONE = 0,
  ZR8_PDMIX_TYPE_HDD_SSD = 1,
  ZR8_PDMIX_TYPE_NVME = 2,
  ZR8_PDMIX_TYPE_HDD_SAS_SATA = 3,
  ZR8_PDMIX_TYPE_SSD_SAS_SATA = 4,
  ZR8_PDMIX_TYPE_SED = 5,
  ZR8_PDMIX_TYPE_SED_TYPE = 6,
  ZR8_PDMIX_TYPE_4K_512 = 7,
  ZR8_PDMIX_TYPE_UNMAP = 8,
  ZR8_PDMIX_TYPE_WSUNMAP = 9,
  ZR8_PDMIX_TYPE_AU_COUNT = 10,
  ZR8_PDMIX_TYPE_WR_UNCOR_NOT_SUP = 11,
  ZR8_PDMIX_TYPE_PRP_SGL = 12,
};

#pragma pack(push, 1)

// ZR8_PD_STATIC_INFO (56 bytes)
struct ZR8_PD_STATIC_INFO {
  // The header fills bytes 0 to 7, and ref follows at 8. The records have no member initializers,
  // so a local one starts with undefined bytes unless it is value-initialized or zeroed first.
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // The flags share one U32 and are reached by bit position and width. The positions are spelled
  // out because the order of C++ bit-fields is left to the compiler. Member functions take no
  // storage, but a virtual one would add a hidden pointer and shift everything after it.
  struct capabilities_t {
    U32 raw;  // 12
    // The last two arguments are the lowest bit and the number of bits. With raw 0x4001 this
    // returns 1 from bit 0, and unmapCapable() returns 1 from bit 14.
    U32 sed() const { return zrBits<U32>(raw, 0, 1); }
    // The setter reads raw, replaces one range and stores the whole word, which keeps the other
    // flags. It is therefore not atomic: two threads setting different flags in the same record
    // can lose one of the changes.
    void setSed(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 sedSupported() const { return zrBits<U32>(raw, 1, 1); }
    void setSedSupported(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    // Bits 2 to 5 hold the unmap answer per kind of logical drive, and the matching ws bits lie
    // four higher, at 6 to 9. R5 and R6 share a bit in each group, so these flags cannot tell the
    // two levels apart.
    U32 unmapCapableForSingleDriveR0LDs() const { return zrBits<U32>(raw, 2, 1); }
    void setUnmapCapableForSingleDriveR0LDs(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 unmapCapableForR0LDs() const { return zrBits<U32>(raw, 3, 1); }
    void setUnmapCapableForR0LDs(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 unmapCapableForR1LDs() const { return zrBits<U32>(raw, 4, 1); }
    void setUnmapCapableForR1LDs(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 unmapCapableForR5R6LDs() const { return zrBits<U32>(raw, 5, 1); }
    void setUnmapCapableForR5R6LDs(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 wsUnmapCapableForSingleDriveR0LDs() const { return zrBits<U32>(raw, 6, 1); }
    void setWsUnmapCapableForSingleDriveR0LDs(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    U32 wsUnmapCapableForR0LDs() const { return zrBits<U32>(raw, 7, 1); }
    void setWsUnmapCapableForR0LDs(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 wsUnmapCapableForR1LDs() const { return zrBits<U32>(raw, 8, 1); }
    void setWsUnmapCapableForR1LDs(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 wsUnmapCapableForR5R6LDs() const { return zrBits<U32>(raw, 9, 1); }
    void setWsUnmapCapableForR5R6LDs(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 T10RebuildAssist() const { return zrBits<U32>(raw, 10, 1); }
    void setT10RebuildAssist(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 ISE() const { return zrBits<U32>(raw, 11, 1); }
    void setISE(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 T10PowerMode() const { return zrBits<U32>(raw, 12, 1); }
    void setT10PowerMode(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
    U32 pdAuCtrlFuncAssociation() const { return zrBits<U32>(raw, 13, 1); }
    void setPdAuCtrlFuncAssociation(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
    // Bits 14 and 15 are separate from the per-level bits 2 to 9. Setting or clearing this one
    // changes none of them, so a caller that needs the answer for a given level must read that
    // level's own bit.
    U32 unmapCapable() const { return zrBits<U32>(raw, 14, 1); }
    void setUnmapCapable(U32 v) { raw = zrSetBits(raw, 14, 1, v); }
    U32 wsUnmapCapable() const { return zrBits<U32>(raw, 15, 1); }
    void setWsUnmapCapable(U32 v) { raw = zrSetBits(raw, 15, 1, v); }
    // Covers the upper half of the word, so 16 flags plus 16 reserved bits account for all 32. A
    // new flag has to come out of this range, with the start moved up and the width reduced by the
    // same amount.
    U32 reserved() const { return zrBits<U32>(raw, 16, 16); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 16, 16, v); }
  } capabilities;  // 12
  U8 reducedInfoType;  // 16
  U8 scsiDevType;  // 17
  U8 mediaType;  // 18  // value set `ZR8_PD_MEDIA_TYPE`
  U8 sedType;  // 19  // value set `ZR8_PD_SED_TYPE`
  // Two bytes wide, so the one-byte fields before it, at 16 to 19, must stay four in number to
  // keep it at 20.
  U16 slotNumber;  // 20
  U8 deviceMaxSpeed;  // 22
  U8 maxDataTransferSize;  // 23
  U8 interfaceType;  // 24  // value set `ZR8_PD_INTERFACE_TYPE`
  U8 SGLSupportedType;  // 25
  U16 deviceRPM;  // 26
  U8 reserved[4];  // 28
  // The three views cover the same 16 bytes, so writing one overwrites the others. Nothing inside
  // the union says which view applies; interfaceType sits outside it, at 24, and has values for
  // SAS, SATA and NVMe.
  union extendedInfo_t {
    struct sata_t {
      U8 reserved[16];  // 32
    } sata;  // 32
    struct sas_t {
      U8 reserved[16];  // 32
    } sas;  // 32
    struct nvme_t {
      // Four 16-bit ids and two single bytes make 10 bytes; the 6 reserved bytes after them bring
      // the NVMe view to the same 16 as the SATA and SAS views.
      struct pci_t {
        U16 vendorId;  // 32
        U16 devId;  // 34
        U16 subVendorId;  // 36
        U16 subDevId;  // 38
        U8 revisionId;  // 40
        U8 reserved;  // 41
      } pci;  // 32
      U8 reserved[6];  // 42
    } nvme;  // 32
  } extendedInfo;  // 32
  // The offset is a multiple of eight, but packing lowers the alignment of the whole record to one
  // byte, so the address can still be odd. Read the value through the record or copy it out,
  // rather than passing around a U64 pointer to it.
  U64 rawSize;  // 48
};
// With packing there are no hidden gaps, so the size is the plain sum of the fields: 48 bytes up
// to rawSize plus 8. A field added without taking the same number of bytes from a reserved area
// stops the build here.
ZR_CHECK_SIZE(ZR8_PD_STATIC_INFO, 56);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, capabilities.raw, 12);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, capabilities, 12);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, reducedInfoType, 16);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, scsiDevType, 17);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, mediaType, 18);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, sedType, 19);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, slotNumber, 20);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, deviceMaxSpeed, 22);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, maxDataTransferSize, 23);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, interfaceType, 24);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, SGLSupportedType, 25);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, deviceRPM, 26);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, reserved, 28);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.sata.reserved, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.sata, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.sas.reserved, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.sas, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.pci.vendorId, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.pci.devId, 34);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.pci.subVendorId, 36);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.pci.subDevId, 38);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.pci.revisionId, 40);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.pci.reserved, 41);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.pci, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme.reserved, 42);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo.nvme, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, extendedInfo, 32);
ZR_CHECK_OFFSET(ZR8_PD_STATIC_INFO, rawSize, 48);
// A union is as large as its largest view, so letting any one of sata, sas or nvme grow past 16
// bytes trips this check. The message then names the union itself, where the offset check on
// rawSize would only show that something before it moved.
static_assert(sizeof(ZR8_PD_STATIC_INFO::extendedInfo) == 16, "size of ZR8_PD_STATIC_INFO.extendedInfo");

// ZR8_PD_DYNAMIC_INFO (64 bytes)
struct ZR8_PD_DYNAMIC_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // This nested type shares its name with the one in ZR8_PD_STATIC_INFO but is a different type
  // with different bits: bit 0 is widePort here and sed there. A raw word must not be copied from
  // one record to the other.
  struct capabilities_t {
    U32 raw;  // 12
    U32 widePort() const { return zrBits<U32>(raw, 0, 1); }
    void setWidePort(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 1, 31); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 1, 31, v); }
  } capabilities;  // 12
  struct status_t {
    U32 raw;  // 16
    U32 isSupported() const { return zrBits<U32>(raw, 0, 1); }
    void setIsSupported(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 isReadyForRemoval() const { return zrBits<U32>(raw, 1, 1); }
    void setIsReadyForRemoval(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    // This is an 8-bit number in the middle of the flags, at bits 2 to 9, so it ranges from 0 to
    // 255. With status.raw 0x15, isSupported() is 1, isReadyForRemoval() is 0 and this returns
    // 0x15 >> 2 = 5. Testing raw for nonzero therefore does not tell an error from a flag.
    U32 foreignImportErr() const { return zrBits<U32>(raw, 2, 8); }
    void setForeignImportErr(U32 v) { raw = zrSetBits(raw, 2, 8, v); }
    U32 isReadyForFWUpdate() const { return zrBits<U32>(raw, 10, 1); }
    void setIsReadyForFWUpdate(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 isFormatCorrupt() const { return zrBits<U32>(raw, 11, 1); }
    void setIsFormatCorrupt(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 12, 20); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 12, 20, v); }
  } status;  // 16
  // The two spare flags are independent bits, so both can be set at once, giving raw 3. A caller
  // that expects one kind of spare must check both.
  struct properties_t {
    U32 raw;  // 20
    U32 commissionedSpare() const { return zrBits<U32>(raw, 0, 1); }
    void setCommissionedSpare(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 emergencySpare() const { return zrBits<U32>(raw, 1, 1); }
    void setEmergencySpare(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 2, 30); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 2, 30, v); }
  } properties;  // 20
  // Two bytes wide, which leaves room for a state number with mask bits up to 0x8000. Narrowing it
  // to one byte would drop those bits.
  U16 pdState;  // 24
  U8 powerState;  // 26  // value set `ZR8_PD_POWER_STATE`
  // Only one byte wide, so the helpers are used with U8 here and not U32. The type given to zrBits
  // should follow the type of raw whenever a flag word is widened or narrowed.
  struct ATASecurity_t {
    U8 raw;  // 27
    U8 securityEnabled() const { return zrBits<U8>(raw, 0, 1); }
    void setSecurityEnabled(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    U8 reserved() const { return zrBits<U8>(raw, 1, 7); }
    void setReserved(U8 v) { raw = zrSetBits(raw, 1, 7, v); }
  } ATASecurity;  // 27
  // These bits do not match the security word of ZR8_PD_AU_INFO: bit 1 is needsEKM here and
  // securityEnabled there. needsEKM and securedByEKM are separate too, so a raw value of 6 reports
  // both.
  struct security_t {
    U16 raw;  // 28
    U16 foreign() const { return zrBits<U16>(raw, 0, 1); }
    void setForeign(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 needsEKM() const { return zrBits<U16>(raw, 1, 1); }
    void setNeedsEKM(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 securedByEKM() const { return zrBits<U16>(raw, 2, 1); }
    void setSecuredByEKM(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
    U16 authLockedOut() const { return zrBits<U16>(raw, 3, 1); }
    void setAuthLockedOut(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
    U16 makersAuthority() const { return zrBits<U16>(raw, 4, 1); }
    void setMakersAuthority(U16 v) { raw = zrSetBits(raw, 4, 1, v); }
    U16 fwDownloadLocked() const { return zrBits<U16>(raw, 5, 1); }
    void setFwDownloadLocked(U16 v) { raw = zrSetBits(raw, 5, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 6, 10); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 6, 10, v); }
  } security;  // 28
  U8 maxWidth;  // 30
  U8 negotiatedWidth;  // 31
  U8 reducedInfoType;  // 32
  U8 auCount;  // 33
  // The reasons are bits and can occur together, giving raw 3. They are not
  // ZR8_PD_AU_UNUSABLE_REASON numbers, where 2 is LIMIT_EXCEEDED and not unsupported.
  struct unusableReason_t {
    U16 raw;  // 34
    U16 initFail() const { return zrBits<U16>(raw, 0, 1); }
    void setInitFail(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 unsupported() const { return zrBits<U16>(raw, 1, 1); }
    void setUnsupported(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 2, 14); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 2, 14, v); }
  } unusableReason;  // 34
  // Signed, so readings below zero are possible. Copying it to an unsigned 16-bit variable would
  // turn -5 into 65531.
  S16 temperature;  // 36
  // This byte and shieldCounter fill 38 and 39, so that the time stamp starts at 40.
  U8 pad;  // 38
  U8 shieldCounter;  // 39
  ZR8_TIME_STAMP shieldDiagCompletionTime;  // 40
  // Unlike the other flag groups, this one holds more than its raw word: two flag bytes, two code
  // bytes and four bytes of padding, 8 in all. Saving or restoring raw alone loses errorCode and
  // recoveryCode, and clearing the flags leaves both codes in place.
  struct recover_t {
    U16 raw;  // 48
    U8 errorCode;  // 50
    U8 recoveryCode;  // 51
    U8 pad[4];  // 52
    U16 isPossible() const { return zrBits<U16>(raw, 0, 1); }
    void setIsPossible(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 isInProg() const { return zrBits<U16>(raw, 1, 1); }
    void setIsInProg(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 2, 14); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 2, 14, v); }
  } recover;  // 48
  U32 ssdPowerOnHours;  // 56
  U8 ssdPercentUsed;  // 60
  // Three bytes from 61 complete the 64-byte record; a new field here must shrink this array by
  // its own size.
  U8 reserved[3];  // 61
};
ZR_CHECK_SIZE(ZR8_PD_DYNAMIC_INFO, 64);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, capabilities.raw, 12);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, capabilities, 12);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, status.raw, 16);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, status, 16);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, properties.raw, 20);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, properties, 20);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, pdState, 24);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, powerState, 26);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, ATASecurity.raw, 27);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, ATASecurity, 27);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, security.raw, 28);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, security, 28);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, maxWidth, 30);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, negotiatedWidth, 31);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, reducedInfoType, 32);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, auCount, 33);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, unusableReason.raw, 34);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, unusableReason, 34);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, temperature, 36);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, pad, 38);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, shieldCounter, 39);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, shieldDiagCompletionTime, 40);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, recover.raw, 48);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, recover.errorCode, 50);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, recover.recoveryCode, 51);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, recover.pad, 52);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, recover, 48);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, ssdPowerOnHours, 56);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, ssdPercentUsed, 60);
ZR_CHECK_OFFSET(ZR8_PD_DYNAMIC_INFO, reserved, 61);

// ZR8_PD_OEM_INFO (16 bytes)
struct ZR8_PD_OEM_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // The sense is negative, so zero means the drive is not marked as uncertified. A record that was
  // zeroed but never filled in looks the same, so check that the query succeeded before relying on
  // it.
  U8 notCertified;  // 12
  U8 pad[3];  // 13
};
ZR_CHECK_SIZE(ZR8_PD_OEM_INFO, 16);
ZR_CHECK_OFFSET(ZR8_PD_OEM_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_OEM_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_PD_OEM_INFO, notCertified, 12);
ZR_CHECK_OFFSET(ZR8_PD_OEM_INFO, pad, 13);

// ZR8_PD_PATH_INFO (16 bytes)
struct ZR8_PD_PATH_INFO {
  U64 uid;  // 0
  U16 persistentId;  // 8
  // A flag byte that sits directly in the record, with its accessors further down, so callers
  // write path.isPathInfoValid() without a nested member. The element has no API header of its own
  // and starts straight away with uid.
  U8 raw;  // 10
  U8 deviceLinkSpeed;  // 11
  U8 receptacleIndex;  // 12
  U8 negotiatedWidth;  // 13
  U16 enclPersistentId;  // 14
  // Nothing links the other fields to this bit, and clearing it leaves them as they were. Test it
  // before using uid, the speed or the widths of an element.
  U8 isPathInfoValid() const { return zrBits<U8>(raw, 0, 1); }
  void setIsPathInfoValid(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
  // Two bits wide in spite of its yes-or-no name, so it returns 0 to 3. With raw 0x03 the result
  // is 1, and with raw 0x05 it is 2; a comparison with 1 and a test for nonzero give different
  // answers in the second case.
  U8 isPrimaryPath() const { return zrBits<U8>(raw, 1, 2); }
  void setIsPrimaryPath(U8 v) { raw = zrSetBits(raw, 1, 2, v); }
  U8 reserved() const { return zrBits<U8>(raw, 3, 5); }
  void setReserved(U8 v) { raw = zrSetBits(raw, 3, 5, v); }
};
ZR_CHECK_SIZE(ZR8_PD_PATH_INFO, 16);
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO, uid, 0);
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO, persistentId, 8);
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO, raw, 10);
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO, deviceLinkSpeed, 11);
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO, receptacleIndex, 12);
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO, negotiatedWidth, 13);
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO, enclPersistentId, 14);

// ZR8_PD_PATH_INFO_ARRAY (24 bytes)
struct ZR8_PD_PATH_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Element i starts at the address of this member plus i times the stride from the header. With a
  // stride of 16, four paths need 8 + 4 * 16 = 72 bytes, far more than sizeof this type. Ordinary
  // indexing steps by 16 and is right only while the header gives the same stride. When the
  // element count is zero, this member holds no valid path.
  ZR8_PD_PATH_INFO _pathInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PD_PATH_INFO_ARRAY, 24);
// Only the header has its own offset check in the list types. The place of the first element
// follows from the size check: 8 bytes of header plus one 16-byte element is 24.
ZR_CHECK_OFFSET(ZR8_PD_PATH_INFO_ARRAY, arrayHeader, 0);

// ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS (544 bytes)
struct ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U16 complianceDescriptorType;  // 12
  U8 reserved1[2];  // 14
  U32 complianceDescriptorLengthInBytes;  // 16
  U8 relatedStandard;  // 20
  U8 overallSecurityLevel;  // 21
  U8 reserved2[6];  // 22
  // Three fixed byte arrays follow one another: 28 + 128 = 156, 156 + 128 = 284 and 284 + 256 =
  // 540. Their type promises no terminating zero, so a reader must stop at the array size and not
  // rely on finding one.
  U8 complianceDescriptorHWVersion[128];  // 28
  U8 complianceDescriptorVersion[128];  // 156
  U8 complianceDescriptorModuleName[256];  // 284
  U8 pad[4];  // 540
};
ZR_CHECK_SIZE(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, 544);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, ref, 8);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorType, 12);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, reserved1, 14);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorLengthInBytes, 16);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, relatedStandard, 20);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, overallSecurityLevel, 21);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, reserved2, 22);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorHWVersion, 28);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorVersion, 156);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorModuleName, 284);
ZR_CHECK_OFFSET(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS, pad, 540);

// ZR8_PD_AU_REF (16 bytes)
struct ZR8_PD_AU_REF {
  ZR8_REF ref;  // 0
  // ns and lun are both present in every reference, and no tag says which of them matters. Two
  // references should be compared on all three fields, as ref on its own does not separate units
  // that differ in ns or lun.
  U32 ns;  // 4
  U64 lun;  // 8
};
ZR_CHECK_SIZE(ZR8_PD_AU_REF, 16);
ZR_CHECK_OFFSET(ZR8_PD_AU_REF, ref, 0);
ZR_CHECK_OFFSET(ZR8_PD_AU_REF, ns, 4);
ZR_CHECK_OFFSET(ZR8_PD_AU_REF, lun, 8);

// ZR8_PD_AU_REF_ARRAY (24 bytes)
struct ZR8_PD_AU_REF_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // A caller that fills in such a list needs 8 bytes plus 16 for each unit, so 10 units take 168
  // bytes.
  ZR8_PD_AU_REF _pdAuRefArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PD_AU_REF_ARRAY, 24);
ZR_CHECK_OFFSET(ZR8_PD_AU_REF_ARRAY, arrayHeader, 0);

// ZR8_PD_AU_INFO (88 bytes)
struct ZR8_PD_AU_INFO {
  ZR8_API_HEADER header;  // 0
  // This reference is 16 bytes and not the 4 bytes of a plain ZR8_REF, which is why the
  // capabilities start at 24 here and at 12 in the drive records. Code that reads the fields after
  // the reference cannot be shared between them by offset.
  ZR8_PD_AU_REF ref;  // 8
  struct capabilities_t {
    U32 raw;  // 24
    // Whether the write cache setting can be changed is held here, while the setting itself is WCE
    // in properties. setWCE does not look at this bit, so callers have to check it first.
    U32 wceChangeable() const { return zrBits<U32>(raw, 0, 1); }
    void setWceChangeable(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 1, 31); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 1, 31, v); }
  } capabilities;  // 24
  U32 lastPredFailEventSeqNum;  // 28
  U32 mediaErrCount;  // 32
  U32 otherErrCount;  // 36
  U32 predFailCount;  // 40
  U16 userDataBlockSize;  // 44
  // A single byte, which together with reducedInfoType fills 46 and 47 and puts copyBackPartnerId
  // at 48.
  U8 emulatedBlockSizeRatio;  // 46
  U8 reducedInfoType;  // 47
  U16 copyBackPartnerId;  // 48
  struct security_t {
    U16 raw;  // 50
    U16 fwManaged() const { return zrBits<U16>(raw, 0, 1); }
    void setFwManaged(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 securityEnabled() const { return zrBits<U16>(raw, 1, 1); }
    void setSecurityEnabled(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 locked() const { return zrBits<U16>(raw, 2, 1); }
    void setLocked(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
    // A bit of its own and not the opposite of locked. The code allows any combination of the two,
    // so neither can be worked out from the other.
    U16 databandNotLocked() const { return zrBits<U16>(raw, 3, 1); }
    void setDatabandNotLocked(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 4, 12); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 4, 12, v); }
  } security;  // 50
  struct properties_t {
    U32 raw;  // 52
    // Three bits wide, so it holds 0 to 7 and has no room for ZR8_PROT_INFO_TYPE_CONTROLLER, which
    // is 8. With raw 0x1A this returns 2, piFormatted() returns 1, WCE() returns 1 and
    // wceUnchanged() returns 0.
    U32 piType() const { return zrBits<U32>(raw, 0, 3); }
    void setPiType(U32 v) { raw = zrSetBits(raw, 0, 3, v); }
    U32 piFormatted() const { return zrBits<U32>(raw, 3, 1); }
    void setPiFormatted(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 WCE() const { return zrBits<U32>(raw, 4, 1); }
    void setWCE(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    // Separate from WCE: setWCE leaves this bit alone, so code that changes the cache setting must
    // also decide what this one should say.
    U32 wceUnchanged() const { return zrBits<U32>(raw, 5, 1); }
    void setWceUnchanged(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 6, 26); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 6, 26, v); }
  } properties;  // 52
  U64 rawSize;  // 56
  U64 coercedSize;  // 64
  U16 auStatus;  // 72
  U8 auUnusableReason;  // 74
  U8 interfaceType;  // 75  // value set `ZR8_PD_INTERFACE_TYPE`
  // Held apart from ref.ns, and the two are not kept equal by anything here. Use ref when
  // addressing the unit and do not put this value in its place.
  U32 hostns;  // 76
  U8 ctrlFuncId;  // 80
  U8 auIndex;  // 81
  U8 pad[2];  // 82
  // Stands apart from the error counters at 32 to 40, behind two bytes of padding that bring it to
  // a multiple of four. Code that clears or compares the counters as one block starting at
  // mediaErrCount will miss it.
  U32 uncorrectedMediaErrCount;  // 84
};
ZR_CHECK_SIZE(ZR8_PD_AU_INFO, 88);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, capabilities.raw, 24);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, capabilities, 24);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, lastPredFailEventSeqNum, 28);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, mediaErrCount, 32);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, otherErrCount, 36);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, predFailCount, 40);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, userDataBlockSize, 44);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, emulatedBlockSizeRatio, 46);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, reducedInfoType, 47);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, copyBackPartnerId, 48);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, security.raw, 50);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, security, 50);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, properties.raw, 52);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, properties, 52);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, rawSize, 56);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, coercedSize, 64);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, auStatus, 72);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, auUnusableReason, 74);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, interfaceType, 75);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, hostns, 76);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, ctrlFuncId, 80);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, auIndex, 81);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, pad, 82);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO, uncorrectedMediaErrCount, 84);

// ZR8_PD_AU_INFO_ARRAY (96 bytes)
struct ZR8_PD_AU_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Three units at 88 bytes each need 8 + 3 * 88 = 272 bytes in all. The second starts at offset
  // 96, which is also where sizeof this type ends, so a buffer of exactly that size has room for
  // one unit only.
  ZR8_PD_AU_INFO _pdAuInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PD_AU_INFO_ARRAY, 96);
ZR_CHECK_OFFSET(ZR8_PD_AU_INFO_ARRAY, arrayHeader, 0);

// ZR8_PD_AU_PROGRESS (48 bytes)
struct ZR8_PD_AU_PROGRESS {
  ZR8_API_HEADER header;  // 0
  ZR8_PD_AU_REF auRef;  // 8
  // One operation code stands beside two progress values. The three bytes of padding after it move
  // the first of those from 25 to 28.
  U8 auOperation;  // 24
  U8 pad[3];  // 25
  ZR8_PROGRESS auProgress;  // 28
  // Kept apart from auProgress, with no rule in the code that ties the two together. On a drive
  // with several units, one should not be taken for the other.
  ZR8_PROGRESS pdProgress;  // 36
  U8 reserved[4];  // 44
};
ZR_CHECK_SIZE(ZR8_PD_AU_PROGRESS, 48);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS, auRef, 8);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS, auOperation, 24);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS, pad, 25);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS, auProgress, 28);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS, pdProgress, 36);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS, reserved, 44);

// ZR8_PD_AU_PROGRESS_ARRAY (56 bytes)
struct ZR8_PD_AU_PROGRESS_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // A stride of 48 puts the second entry at offset 56, and each further one 48 bytes later.
  ZR8_PD_AU_PROGRESS _pdAuProgressArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PD_AU_PROGRESS_ARRAY, 56);
ZR_CHECK_OFFSET(ZR8_PD_AU_PROGRESS_ARRAY, arrayHeader, 0);

// ZR8_PD_IO_STATUS (16 bytes)
struct ZR8_PD_IO_STATUS {
  // This record has no API header, so ref is at 0 and not at 8. A pointer to it cannot be handled
  // as if it began with ZR8_API_HEADER.
  ZR8_REF ref;  // 0
  U32 IOCLogInfo;  // 4
  U16 IOCStatus;  // 8
  U16 Reserved;  // 10
  U8 SCSIStatus;  // 12
  // senseKey, asc and ascq form the usual SCSI triple and should be logged and compared together,
  // since the meaning of ascq depends on asc. They take one byte each and fill the record up to
  // 16.
  U8 senseKey;  // 13
  U8 asc;  // 14
  U8 ascq;  // 15
};
ZR_CHECK_SIZE(ZR8_PD_IO_STATUS, 16);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, ref, 0);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, IOCLogInfo, 4);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, IOCStatus, 8);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, Reserved, 10);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, SCSIStatus, 12);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, senseKey, 13);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, asc, 14);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS, ascq, 15);

// ZR8_PD_IO_STATUS_ARRAY (24 bytes)
struct ZR8_PD_IO_STATUS_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_PD_IO_STATUS _pdIoStatusArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PD_IO_STATUS_ARRAY, 24);
ZR_CHECK_OFFSET(ZR8_PD_IO_STATUS_ARRAY, arrayHeader, 0);

// ZR8_PD_ALLOWED_OPS (24 bytes)
struct ZR8_PD_ALLOWED_OPS {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // All 32 bits of this word are in use, and the list of operations carries on at bit 0 of raw1.
  // For example raw0 0x1200 allows makeSpare, bit 9, and startRebuild, bit 12. Checking for any
  // allowed operation has to look at both words and leave out the reserved part of raw1.
  U32 raw0;  // 12
  U32 raw1;  // 16
  U32 reserved1;  // 20
  U32 makeOnline() const { return zrBits<U32>(raw0, 0, 1); }
  void setMakeOnline(U32 v) { raw0 = zrSetBits(raw0, 0, 1, v); }
  U32 makeForceOnline() const { return zrBits<U32>(raw0, 1, 1); }
  void setMakeForceOnline(U32 v) { raw0 = zrSetBits(raw0, 1, 1, v); }
  U32 makeOffline() const { return zrBits<U32>(raw0, 2, 1); }
  void setMakeOffline(U32 v) { raw0 = zrSetBits(raw0, 2, 1, v); }
  U32 makeFailed() const { return zrBits<U32>(raw0, 3, 1); }
  void setMakeFailed(U32 v) { raw0 = zrSetBits(raw0, 3, 1, v); }
  U32 makeBad() const { return zrBits<U32>(raw0, 4, 1); }
  void setMakeBad(U32 v) { raw0 = zrSetBits(raw0, 4, 1, v); }
  U32 makeGood() const { return zrBits<U32>(raw0, 5, 1); }
  void setMakeGood(U32 v) { raw0 = zrSetBits(raw0, 5, 1, v); }
  U32 makeHost() const { return zrBits<U32>(raw0, 6, 1); }
  void setMakeHost(U32 v) { raw0 = zrSetBits(raw0, 6, 1, v); }
  U32 makeAdvHost() const { return zrBits<U32>(raw0, 7, 1); }
  void setMakeAdvHost(U32 v) { raw0 = zrSetBits(raw0, 7, 1, v); }
  U32 makeUnconfigured() const { return zrBits<U32>(raw0, 8, 1); }
  void setMakeUnconfigured(U32 v) { raw0 = zrSetBits(raw0, 8, 1, v); }
  U32 makeSpare() const { return zrBits<U32>(raw0, 9, 1); }
  void setMakeSpare(U32 v) { raw0 = zrSetBits(raw0, 9, 1, v); }
  U32 removeSpare() const { return zrBits<U32>(raw0, 10, 1); }
  void setRemoveSpare(U32 v) { raw0 = zrSetBits(raw0, 10, 1, v); }
  U32 markMissing() const { return zrBits<U32>(raw0, 11, 1); }
  void setMarkMissing(U32 v) { raw0 = zrSetBits(raw0, 11, 1, v); }
  // Bits 12 to 15 are start, stop, suspend and resume for rebuild, and bits 16 to 19 repeat that
  // order for copyback. The setters do not exclude one another, so setting start does not clear
  // stop.
  U32 startRebuild() const { return zrBits<U32>(raw0, 12, 1); }
  void setStartRebuild(U32 v) { raw0 = zrSetBits(raw0, 12, 1, v); }
  U32 stopRebuild() const { return zrBits<U32>(raw0, 13, 1); }
  void setStopRebuild(U32 v) { raw0 = zrSetBits(raw0, 13, 1, v); }
  U32 suspendRebuild() const { return zrBits<U32>(raw0, 14, 1); }
  void setSuspendRebuild(U32 v) { raw0 = zrSetBits(raw0, 14, 1, v); }
  U32 resumeRebuild() const { return zrBits<U32>(raw0, 15, 1); }
  void setResumeRebuild(U32 v) { raw0 = zrSetBits(raw0, 15, 1, v); }
  U32 startCopyBack() const { return zrBits<U32>(raw0, 16, 1); }
  void setStartCopyBack(U32 v) { raw0 = zrSetBits(raw0, 16, 1, v); }
  U32 stopCopyBack() const { return zrBits<U32>(raw0, 17, 1); }
  void setStopCopyBack(U32 v) { raw0 = zrSetBits(raw0, 17, 1, v); }
  U32 suspendCopyback() const { return zrBits<U32>(raw0, 18, 1); }
  void setSuspendCopyback(U32 v) { raw0 = zrSetBits(raw0, 18, 1, v); }
  U32 resumeCopyback() const { return zrBits<U32>(raw0, 19, 1); }
  void setResumeCopyback(U32 v) { raw0 = zrSetBits(raw0, 19, 1, v); }
  U32 startClear() const { return zrBits<U32>(raw0, 20, 1); }
  void setStartClear(U32 v) { raw0 = zrSetBits(raw0, 20, 1, v); }
  U32 stopClear() const { return zrBits<U32>(raw0, 21, 1); }
  void setStopClear(U32 v) { raw0 = zrSetBits(raw0, 21, 1, v); }
  U32 startSecureErase() const { return zrBits<U32>(raw0, 22, 1); }
  void setStartSecureErase(U32 v) { raw0 = zrSetBits(raw0, 22, 1, v); }
  U32 stopSecureErase() const { return zrBits<U32>(raw0, 23, 1); }
  void setStopSecureErase(U32 v) { raw0 = zrSetBits(raw0, 23, 1, v); }
  U32 locate() const { return zrBits<U32>(raw0, 24, 1); }
  void setLocate(U32 v) { raw0 = zrSetBits(raw0, 24, 1, v); }
  U32 prepareForRemoval() const { return zrBits<U32>(raw0, 25, 1); }
  void setPrepareForRemoval(U32 v) { raw0 = zrSetBits(raw0, 25, 1, v); }
  U32 foreignImport() const { return zrBits<U32>(raw0, 26, 1); }
  void setForeignImport(U32 v) { raw0 = zrSetBits(raw0, 26, 1, v); }
  U32 fwDownload() const { return zrBits<U32>(raw0, 27, 1); }
  void setFwDownload(U32 v) { raw0 = zrSetBits(raw0, 27, 1, v); }
  U32 enableSecurity() const { return zrBits<U32>(raw0, 28, 1); }
  void setEnableSecurity(U32 v) { raw0 = zrSetBits(raw0, 28, 1, v); }
  // reprovisionWithPSID is a separate permission, held at bit 8 of raw1, so a zero here does not
  // rule out that other way.
  U32 reprovision() const { return zrBits<U32>(raw0, 29, 1); }
  void setReprovision(U32 v) { raw0 = zrSetBits(raw0, 29, 1, v); }
  U32 eligibleForLd() const { return zrBits<U32>(raw0, 30, 1); }
  void setEligibleForLd(U32 v) { raw0 = zrSetBits(raw0, 30, 1, v); }
  // The top bit of the word. A hand-written mask for it must be unsigned, as in 1u << 31, and raw0
  // must not be tested as a signed number, where this flag would make it negative.
  U32 patrolRead() const { return zrBits<U32>(raw0, 31, 1); }
  void setPatrolRead(U32 v) { raw0 = zrSetBits(raw0, 31, 1, v); }
  // From here on the accessors use raw1 and the bit numbers start again at 0. A pair moved or
  // copied from above must have the word changed in both the getter and the setter, and twice
  // within the setter.
  U32 stopCurrent() const { return zrBits<U32>(raw1, 0, 1); }
  void setStopCurrent(U32 v) { raw1 = zrSetBits(raw1, 0, 1, v); }
  U32 startRecover() const { return zrBits<U32>(raw1, 1, 1); }
  void setStartRecover(U32 v) { raw1 = zrSetBits(raw1, 1, 1, v); }
  U32 stopRecover() const { return zrBits<U32>(raw1, 2, 1); }
  void setStopRecover(U32 v) { raw1 = zrSetBits(raw1, 2, 1, v); }
  U32 startNVMeReconfigure() const { return zrBits<U32>(raw1, 3, 1); }
  void setStartNVMeReconfigure(U32 v) { raw1 = zrSetBits(raw1, 3, 1, v); }
  U32 stopNVMeReconfigure() const { return zrBits<U32>(raw1, 4, 1); }
  void setStopNVMeReconfigure(U32 v) { raw1 = zrSetBits(raw1, 4, 1, v); }
  U32 startDPM() const { return zrBits<U32>(raw1, 5, 1); }
  void setStartDPM(U32 v) { raw1 = zrSetBits(raw1, 5, 1, v); }
  U32 startPDSpinUp() const { return zrBits<U32>(raw1, 6, 1); }
  void setStartPDSpinUp(U32 v) { raw1 = zrSetBits(raw1, 6, 1, v); }
  U32 startPDSpinDown() const { return zrBits<U32>(raw1, 7, 1); }
  void setStartPDSpinDown(U32 v) { raw1 = zrSetBits(raw1, 7, 1, v); }
  U32 reprovisionWithPSID() const { return zrBits<U32>(raw1, 8, 1); }
  void setReprovisionWithPSID(U32 v) { raw1 = zrSetBits(raw1, 8, 1, v); }
  // Nine flags leave bits 9 to 31 of raw1. A new operation would take bit 9 and leave this range
  // starting at 10 with width 22. It is not the same as reserved1, which is a whole word of its
  // own at offset 20.
  U32 reserved0() const { return zrBits<U32>(raw1, 9, 23); }
  void setReserved0(U32 v) { raw1 = zrSetBits(raw1, 9, 23, v); }
};
ZR_CHECK_SIZE(ZR8_PD_ALLOWED_OPS, 24);
ZR_CHECK_OFFSET(ZR8_PD_ALLOWED_OPS, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_ALLOWED_OPS, ref, 8);
ZR_CHECK_OFFSET(ZR8_PD_ALLOWED_OPS, raw0, 12);
ZR_CHECK_OFFSET(ZR8_PD_ALLOWED_OPS, raw1, 16);
ZR_CHECK_OFFSET(ZR8_PD_ALLOWED_OPS, reserved1, 20);

// ZR8_PD_DDF_TYPE (16 bytes)
struct ZR8_PD_DDF_TYPE {
  ZR8_API_HEADER header;  // 0
  // At offset 8, where the other drive records hold ref, this one has only padding. It does not
  // say which drive it describes, so the caller has to keep track of that.
  U8 pad[4];  // 8
  // Several views of the same four bytes. In little-endian order, a ddf.type of 6 shows up as
  // disk.info.type 6 with disk.reserved 0, and pdType then reports inLD and isGlobalSpare. Writing
  // ddf.type replaces all four bytes, while writing disk.info.type leaves the upper two as they
  // were.
  union ddf_t {
    struct disk_t {
      union info_t {
        struct pdType_t {
          U16 raw;  // 12
          // Bit 0 is reserved, so the named flags start one bit higher than elsewhere: the mask
          // for inLD is 2, not 1.
          U16 reserved1() const { return zrBits<U16>(raw, 0, 1); }
          void setReserved1(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
          U16 inLD() const { return zrBits<U16>(raw, 1, 1); }
          void setInLD(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
          // isGlobalSpare and isSpare are separate bits, and neither setter touches the other.
          // Code that marks a global spare has to decide on both.
          U16 isGlobalSpare() const { return zrBits<U16>(raw, 2, 1); }
          void setIsGlobalSpare(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
          U16 isSpare() const { return zrBits<U16>(raw, 3, 1); }
          void setIsSpare(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
          U16 isForeign() const { return zrBits<U16>(raw, 4, 1); }
          void setIsForeign(U16 v) { raw = zrSetBits(raw, 4, 1, v); }
          U16 reserved2() const { return zrBits<U16>(raw, 5, 11); }
          void setReserved2(U16 v) { raw = zrSetBits(raw, 5, 11, v); }
        } pdType;  // 12
        U16 type;  // 12
      } info;  // 12
      U16 reserved;  // 14
    } disk;  // 12
    struct nonDisk_t {
      U32 reserved;  // 12
    } nonDisk;  // 12
    U32 type;  // 12
  } ddf;  // 12
};
ZR_CHECK_SIZE(ZR8_PD_DDF_TYPE, 16);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, pad, 8);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.disk.info.pdType.raw, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.disk.info.pdType, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.disk.info.type, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.disk.info, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.disk.reserved, 14);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.disk, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.nonDisk.reserved, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.nonDisk, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf.type, 12);
ZR_CHECK_OFFSET(ZR8_PD_DDF_TYPE, ddf, 12);
// pdType and type must cover exactly the same two bytes. If one grew, info would take in
// disk.reserved or push it along, and the 16-bit and 32-bit views would no longer line up.
static_assert(sizeof(ZR8_PD_DDF_TYPE::ddf.disk.info) == 2, "size of ZR8_PD_DDF_TYPE.ddf.disk.info");
static_assert(sizeof(ZR8_PD_DDF_TYPE::ddf) == 4, "size of ZR8_PD_DDF_TYPE.ddf");

// ZR8_PD_NVME_RECONFIGURE_INFO (32 bytes)
struct ZR8_PD_NVME_RECONFIGURE_INFO {
  ZR8_API_HEADER header;  // 0
  // Counted in units of 512 bytes, whatever block size the drive is formatted with. 2048 units are
  // 1 MiB; for 4096-byte blocks divide by 8. Multiply in 64 bits, as the byte count of anything
  // from 4 GiB up does not fit in 32.
  U64 sizeIn512Blocks;  // 8
  U64 unallocatedSizeIn512Blocks;  // 16
  struct nsOptions_t {
    U32 raw;  // 24
    U32 supportMgmt() const { return zrBits<U32>(raw, 0, 1); }
    void setSupportMgmt(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    // Seven bits starting at bit 1, so the range is 0 to 127. With raw 0x41, supportMgmt() is 1
    // and this returns 0x41 >> 1 = 32. Keep the value given to the setter at 127 or below, since
    // 128 needs an eighth bit and the next one belongs to uniformFormatReq.
    U32 maxCount() const { return zrBits<U32>(raw, 1, 7); }
    void setMaxCount(U32 v) { raw = zrSetBits(raw, 1, 7, v); }
    U32 uniformFormatReq() const { return zrBits<U32>(raw, 8, 1); }
    void setUniformFormatReq(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 9, 23); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 9, 23, v); }
  } nsOptions;  // 24
  U8 reserved[4];  // 28
};
ZR_CHECK_SIZE(ZR8_PD_NVME_RECONFIGURE_INFO, 32);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_INFO, sizeIn512Blocks, 8);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_INFO, unallocatedSizeIn512Blocks, 16);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_INFO, nsOptions.raw, 24);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_INFO, nsOptions, 24);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_INFO, reserved, 28);

// ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO (8 bytes)
struct ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO {
  // With no header and no drive reference, the entry has only ns to identify it; the drive must be
  // known from the call that the list belongs to.
  U32 ns;  // 0
  // A plain U16, so several option bits can be stored at once. ZR8_PD_NVME_FORMAT_INFO has just
  // one byte each for its configuration and metadata type, so a value copied from here to there
  // must be below 256.
  U16 reconfigureOptions;  // 4
  U16 metadataTypeOptions;  // 6
};
ZR_CHECK_SIZE(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO, 8);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO, ns, 0);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO, reconfigureOptions, 4);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO, metadataTypeOptions, 6);

// ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY (16 bytes)
struct ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Entries are small, at 8 bytes each, so a list of 32 takes 8 + 32 * 8 = 264 bytes.
  ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO _reconfigOptionsArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY, arrayHeader, 0);

// ZR8_PD_NVME_FORMAT_INFO (24 bytes)
struct ZR8_PD_NVME_FORMAT_INFO {
  U32 ns;  // 0
  // Moves the 64-bit size from 4 to 8. With a record length of 24, also a multiple of eight, the
  // size stays on such a boundary in every element of a list with that stride.
  U8 pad0[4];  // 4
  U64 sizeIn512Blocks;  // 8
  U8 configuration;  // 16
  U8 metadataType;  // 17
  U8 reserved[6];  // 18
};
ZR_CHECK_SIZE(ZR8_PD_NVME_FORMAT_INFO, 24);
ZR_CHECK_OFFSET(ZR8_PD_NVME_FORMAT_INFO, ns, 0);
ZR_CHECK_OFFSET(ZR8_PD_NVME_FORMAT_INFO, pad0, 4);
ZR_CHECK_OFFSET(ZR8_PD_NVME_FORMAT_INFO, sizeIn512Blocks, 8);
ZR_CHECK_OFFSET(ZR8_PD_NVME_FORMAT_INFO, configuration, 16);
ZR_CHECK_OFFSET(ZR8_PD_NVME_FORMAT_INFO, metadataType, 17);
ZR_CHECK_OFFSET(ZR8_PD_NVME_FORMAT_INFO, reserved, 18);

// ZR8_PD_NVME_FORMAT_INFO_ARRAY (32 bytes)
struct ZR8_PD_NVME_FORMAT_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_PD_NVME_FORMAT_INFO _formatInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PD_NVME_FORMAT_INFO_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_PD_NVME_FORMAT_INFO_ARRAY, arrayHeader, 0);

// ZR8_SECURE_ERASE_INFO (24 bytes)
struct ZR8_SECURE_ERASE_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 eraseType;  // 12
  // One byte under two names, so a record can carry the support answer or the pattern but not
  // both. After storing patternA 0x55, supportPatternA also reads 0x55. A record that came back
  // from a query must have this byte rewritten before it is used for a request.
  union first_t {
    U8 supportPatternA;  // 13
    U8 patternA;  // 13
  } first;  // 13
  union second_t {
    U8 supportPatternB;  // 14
    U8 patternB;  // 14
  } second;  // 14
  U8 uninterruptedErase;  // 15
  // Again two names for one byte: setting either one sets the other, so read it by the name that
  // fits the direction the record is travelling in.
  union ldErase_t {
    U8 autoDeleteLD;  // 16
    U8 deleteLDAfterErase;  // 16
  } ldErase;  // 16
  // Keeps the two-byte sanitize word at an even offset, 18.
  U8 pad0;  // 17
  struct sanitizeErase_t {
    U16 raw;  // 18
    // Five bits, so the count runs from 0 to 31. With raw 0x23 the count is 3 and invert() is 1. A
    // count of 32 would need bit 5, which is the invert flag, so limit the value before calling
    // the setter.
    U16 overwriteCount() const { return zrBits<U16>(raw, 0, 5); }
    void setOverwriteCount(U16 v) { raw = zrSetBits(raw, 0, 5, v); }
    U16 invert() const { return zrBits<U16>(raw, 5, 1); }
    void setInvert(U16 v) { raw = zrSetBits(raw, 5, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 6, 10); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 6, 10, v); }
  } sanitizeErase;  // 18
  U8 pad[4];  // 20
};
ZR_CHECK_SIZE(ZR8_SECURE_ERASE_INFO, 24);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, eraseType, 12);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, first.supportPatternA, 13);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, first.patternA, 13);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, first, 13);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, second.supportPatternB, 14);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, second.patternB, 14);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, second, 14);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, uninterruptedErase, 15);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, ldErase.autoDeleteLD, 16);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, ldErase.deleteLDAfterErase, 16);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, ldErase, 16);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, pad0, 17);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, sanitizeErase.raw, 18);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, sanitizeErase, 18);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO, pad, 20);
// Shows that each pair of names really shares a single byte. A wider member in any of the three
// unions would push uninterruptedErase, pad0 or the sanitize word away from its place.
static_assert(sizeof(ZR8_SECURE_ERASE_INFO::first) == 1, "size of ZR8_SECURE_ERASE_INFO.first");
static_assert(sizeof(ZR8_SECURE_ERASE_INFO::second) == 1, "size of ZR8_SECURE_ERASE_INFO.second");
static_assert(sizeof(ZR8_SECURE_ERASE_INFO::ldErase) == 1, "size of ZR8_SECURE_ERASE_INFO.ldErase");

// ZR8_SECURE_ERASE_INFO_ARRAY (32 bytes)
struct ZR8_SECURE_ERASE_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Each element carries its own API header and ref, so entries stay complete when copied out one
  // by one. Three of them need 8 + 3 * 24 = 80 bytes.
  ZR8_SECURE_ERASE_INFO _secureEraseInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SECURE_ERASE_INFO_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_SECURE_ERASE_INFO_ARRAY, arrayHeader, 0);

#pragma pack(pop)
