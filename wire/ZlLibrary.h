// Records the controller-access library defines: controller list, versions,
// PCI information, pass-through requests, configuration page requests, event
// log records, boot devices, device names, flash components, image transfer,
// host diagnostic buffers and topology.
// Packed, little-endian; the build checks every size and offset.
#pragma once

#include "wire/ZrCommon.h"
#include "wire/ZlCmdPacket.h"
#include "wire/Mpi3.h"
#include "wire/ZrEvent.h"

// The enumerators are 32 bits wide, but the value arrives in the one-byte state member of
// ZL8_ADAPTER_STAT. New values must therefore stay below 256, or they would be cut when stored in
// the record.
enum ZL8_ADAPTER_STATE : U32 {
  ZL8_ADAPTER_STATE_UNKNOWN = 0,
  ZL8_ADAPTER_STATE_RESET = 1,
  ZL8_ADAPTER_STATE_FAULT = 2,
  ZL8_ADAPTER_STATE_READY = 3,
};
// Carried in the 16-bit condition member of ZL8_ADAPTER_STAT, next to the state. The numbers are
// not ordered by severity: GOOD is 4, with conditions that need attention on both sides of it, so
// test for equality and not with less-than or greater-than.
enum ZL8_ADAPTER_CONDITION : U32 {
  ZL8_ADAPTER_CONDITION_UNKNOWN = 0,
  ZL8_ADAPTER_CONDITION_NEED_KEY_VIA_LOCAL_RAID = 1,
  ZL8_ADAPTER_CONDITION_BLOCKING_BOOT_EVENT_PENDING = 2,
  ZL8_ADAPTER_CONDITION_SAFE_MODE = 3,
  ZL8_ADAPTER_CONDITION_GOOD = 4,
  ZL8_ADAPTER_CONDITION_NEED_KEY_VIA_EXT_RAID = 5,
  ZL8_ADAPTER_CONDITION_NEED_DRIVE_KEY_VIA_EXT_RAID = 6,
  ZL8_ADAPTER_CONDITION_UNRECOVERABLE = 7,
  ZL8_ADAPTER_CONDITION_NEED_KEY_VIA_LOCAL_OOB = 8,
  ZL8_ADAPTER_CONDITION_NEED_KEY_VIA_EXT_OOB = 9,
  ZL8_ADAPTER_CONDITION_NEED_DRIVE_KEY_VIA_EXT_OOB = 10,
};
// Stored in one byte, ZL8_ADAPTER_STAT.bootMode. UNKNOWN is 0, so a record that was zeroed and not
// filled in reads as unknown here, as it also does for the state and the condition.
enum ZL8_ADAPTER_BOOT_MODE : U32 {
  ZL8_ADAPTER_BOOT_MODE_UNKNOWN = 0,
  ZL8_ADAPTER_BOOT_MODE_TAMPERED = 1,
  ZL8_ADAPTER_BOOT_MODE_INVALID = 2,
  ZL8_ADAPTER_BOOT_MODE_CONFIGURABLE_SECURE = 3,
  ZL8_ADAPTER_BOOT_MODE_HARD_SECURE = 4,
  ZL8_ADAPTER_BOOT_MODE_SECURE_DEBUG = 5,
};
// Numbering starts at 1, so a zeroed component type names none of these images.
enum ZL8_CI_TYPE : U32 {
  ZL8_COMP_IMG_APP = 1,
  ZL8_COMP_IMG_FMC = 2,
  ZL8_COMP_IMG_BSP = 3,
  ZL8_COMP_IMG_BIOS = 4,
  ZL8_COMP_IMG_HIIM = 5,
  ZL8_COMP_IMG_HIIA = 6,
  ZL8_COMP_IMG_MANF = 7,
  ZL8_COMP_IMG_OEM = 8,
};
// These are steps of one image update and not bits, so they cannot be combined. The request that
// carries an action, ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, holds it in a single byte, and 0 is not
// an action.
enum ZL8_CI_DOWNLOAD_ACTION : U32 {
  ZL8_CI_DOWNLOAD = 1,
  ZL8_CI_ONLINE_ACTIVATION = 2,
  ZL8_CI_OFFLINE_ACTIVATION = 3,
  ZL8_CI_GET_STATUS = 4,
  ZL8_CI_CANCEL_OFFLINE_ACTIVATION = 5,
};
// The values from DEBUG to FATAL rise with severity. The records hold the class in different
// widths: one byte in ZL8_EVENT_IN and ZL8_EVENT_INFO, two bytes in ZL8_AEN_REG_INPUT.
enum ZL8_EVENT_CLASS : U32 {
  ZL8_CLASS_DEBUG = 0,
  ZL8_CLASS_PROGRESS = 1,
  ZL8_CLASS_INFORMATIONAL = 2,
  ZL8_CLASS_WARNING = 3,
  ZL8_CLASS_CRITICAL = 4,
  ZL8_CLASS_FATAL = 5,
  ZL8_CLASS_FAULT = 6,
};
// These are single bits to be combined, listed from high to low. SAS and PD events together are 16
// + 2 = 18 (0x12). ALL is 0xffff and so also sets the five bits from 0x400 to 0x4000 that have no
// name here, which means it is not equal to the sum of the named ones. The records keep the mask
// in 16 bits.
enum ZL8_EVENT_LOCALE : U32 {
  ZL8_LOCALE_ALL = 0xffff,
  ZL8_LOCALE_ZORLIB = 0x8000,
  ZL8_LOCALE_NON_BLOCKING_BOOT_EVENT = 0x200,
  ZL8_LOCALE_BLOCKING_BOOT_EVENT = 0x100,
  ZL8_LOCALE_PCIE = 128,
  ZL8_LOCALE_CONFIGURATION = 64,
  ZL8_LOCALE_CONTROLER = 32,
  ZL8_LOCALE_SAS = 16,
  ZL8_LOCALE_EPACK = 8,
  ZL8_LOCALE_ENCLOSURE = 4,
  ZL8_LOCALE_PD = 2,
  ZL8_LOCALE_VD = 1,
};
// The topology device records hold this value in the byte at offset 8, and phy and port entries
// repeat it for what is attached to them. A reader can look at that byte first and then choose the
// structure. NO_DEVICE is 0, so a zeroed entry has nothing attached.
enum ZL8_TOPOLOGY_DEVICE_TYPE : U32 {
  ZL8_NO_DEVICE = 0,
  ZL8_CONTROLLER = 1,
  ZL8_SAS_SATA_DEVICE = 2,
  ZL8_SAS_EXPANDER_DEVICE = 3,
  ZL8_PCIE_NVME_DEVICE = 4,
  ZL8_PCIE_SWITCH_DEVICE = 5,
  ZL8_VIRTUAL_DEVICE = 6,
};
// Fits the one-byte bufferStatus of ZL8_HOST_DIAG_BUFFERS. A posted buffer has two values, 2 while
// unpaused and 3 while paused, so a test for posted has to accept both.
enum ZL8_HOST_DIAG_BUFFER_STATUS_DETAILS : U32 {
  ZL8_HOST_DIAG_BUFFER_STATUS_RESERVED = 0,
  ZL8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED = 1,
  ZL8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED = 2,
  ZL8_HOST_DIAG_BUFFER_STATUS_POSTED_PAUSED = 3,
  ZL8_HOST_DIAG_BUFFER_STATUS_RELEASED = 4,
};

#pragma pack(push, 1)

// ZL8_GENERIC_DATA_T (12 bytes)
struct ZL8_GENERIC_DATA_T {
  ZL8_API_HEADER header;  // 0
  // First byte of a payload of variable length. Size an allocation from this offset and not from
  // sizeof: 100 payload bytes need 8 + 100 = 108 bytes, while sizeof plus 99 would give 111
  // because of the three padding bytes below.
  U8 data[1];  // 8
  U8 _pad9[3];
};
// A member that is added, resized or reordered makes these checks fail at build time. They are
// meant to be changed only together with the layout on the other side of the interface, not
// adjusted to make a build pass.
ZR_CHECK_SIZE(ZL8_GENERIC_DATA_T, 12);
ZR_CHECK_OFFSET(ZL8_GENERIC_DATA_T, header, 0);
ZR_CHECK_OFFSET(ZL8_GENERIC_DATA_T, data, 8);

// ZL8_VERSION_STRUCT (4 bytes)
struct ZL8_VERSION_STRUCT {
  // The least significant part comes first. Read as the little-endian word w of ZL8_VERSION_UNION,
  // the major number lands in the top byte: major 8, minor 2, unit 1, dev 0 gives 0x08020100.
  U8 dev;  // 0
  U8 unit;  // 1
  U8 minor;  // 2
  U8 major;  // 3
};
ZR_CHECK_SIZE(ZL8_VERSION_STRUCT, 4);
ZR_CHECK_OFFSET(ZL8_VERSION_STRUCT, dev, 0);
ZR_CHECK_OFFSET(ZL8_VERSION_STRUCT, unit, 1);
ZR_CHECK_OFFSET(ZL8_VERSION_STRUCT, minor, 2);
ZR_CHECK_OFFSET(ZL8_VERSION_STRUCT, major, 3);

// ZL8_VERSION_UNION (4 bytes)
union ZL8_VERSION_UNION {
  // Two views of the same four bytes. Because s puts major in the highest byte of w, comparing two
  // w values as unsigned numbers orders versions by major, then minor, unit and dev, without
  // comparing the parts one by one.
  ZL8_VERSION_STRUCT s;  // 0
  U32 w;  // 0
};
ZR_CHECK_SIZE(ZL8_VERSION_UNION, 4);
ZR_CHECK_OFFSET(ZL8_VERSION_UNION, s, 0);
ZR_CHECK_OFFSET(ZL8_VERSION_UNION, w, 0);

// ZL8_LIBRARY_VER_T (20 bytes)
struct ZL8_LIBRARY_VER_T {
  // The parts are four-byte arrays and not numbers, and program stands between major and minor. A
  // part that fills its four bytes leaves no room for a terminating zero, so bound a copy by the
  // size of the array.
  S8 major[4];  // 0
  S8 program[4];  // 4
  S8 minor[4];  // 8
  S8 patch[4];  // 12
  S8 debug[4];  // 16
};
ZR_CHECK_SIZE(ZL8_LIBRARY_VER_T, 20);
ZR_CHECK_OFFSET(ZL8_LIBRARY_VER_T, major, 0);
ZR_CHECK_OFFSET(ZL8_LIBRARY_VER_T, program, 4);
ZR_CHECK_OFFSET(ZL8_LIBRARY_VER_T, minor, 8);
ZR_CHECK_OFFSET(ZL8_LIBRARY_VER_T, patch, 12);
ZR_CHECK_OFFSET(ZL8_LIBRARY_VER_T, debug, 16);

// ZL8_DRIVER_VERSION_T (72 bytes)
struct ZL8_DRIVER_VERSION_T {
  // Three fixed-width byte arrays of 20, 32 and 20 bytes, adding up to 72. Reading one as a C
  // string without a length limit could run into the next array when the text fills its field.
  U8 driverName[20];  // 0
  U8 driverVersion[32];  // 20
  U8 driverReleaseDate[20];  // 52
};
ZR_CHECK_SIZE(ZL8_DRIVER_VERSION_T, 72);
ZR_CHECK_OFFSET(ZL8_DRIVER_VERSION_T, driverName, 0);
ZR_CHECK_OFFSET(ZL8_DRIVER_VERSION_T, driverVersion, 20);
ZR_CHECK_OFFSET(ZL8_DRIVER_VERSION_T, driverReleaseDate, 52);

// ZL8_ADAPTER_STAT (24 bytes)
struct ZL8_ADAPTER_STAT {
  // The first three members are narrower than the U32 enums whose values they hold: one byte, one
  // byte and two bytes. Writing a whole U32 enum value at any of these offsets would overwrite the
  // members after it.
  U8 state;  // 0  // value set `ZL8_ADAPTER_STATE`
  U8 bootMode;  // 1  // value set `ZL8_ADAPTER_BOOT_MODE`
  U16 condition;  // 2  // value set `ZL8_ADAPTER_CONDITION`
  U8 reserved[4];  // 4
  U32 reasonCode[4];  // 8
};
ZR_CHECK_SIZE(ZL8_ADAPTER_STAT, 24);
ZR_CHECK_OFFSET(ZL8_ADAPTER_STAT, state, 0);
ZR_CHECK_OFFSET(ZL8_ADAPTER_STAT, bootMode, 1);
ZR_CHECK_OFFSET(ZL8_ADAPTER_STAT, condition, 2);
ZR_CHECK_OFFSET(ZL8_ADAPTER_STAT, reserved, 4);
ZR_CHECK_OFFSET(ZL8_ADAPTER_STAT, reasonCode, 8);

// ZL8_CTRL_INFO_T (32 bytes)
struct ZL8_CTRL_INFO_T {
  U32 personality;  // 0
  union uID_t {
    // The whole word, including the library type in its top byte. It equals the 24-bit number from
    // ctrl.ctrlId() only when libType() is 0. With raw 0x02000005 this member reads 0x02000005,
    // while ctrl.ctrlId() gives 5 and ctrl.libType() gives 2.
    U32 ctrlId;  // 4
    struct ctrl_t {
      U32 raw;  // 4
      U32 ctrlId() const { return zrBits<U32>(raw, 0, 24); }
      // Replaces the low 24 bits and leaves the library type alone, so the two setters can be
      // called in either order. A controller number above 0xFFFFFF does not fit in this field.
      void setCtrlId(U32 v) { raw = zrSetBits(raw, 0, 24, v); }
      U32 libType() const { return zrBits<U32>(raw, 24, 8); }
      void setLibType(U32 v) { raw = zrSetBits(raw, 24, 8, v); }
    } ctrl;  // 4
  } uID;  // 4
  ZL8_ADAPTER_STAT adapterStat;  // 8
};
ZR_CHECK_SIZE(ZL8_CTRL_INFO_T, 32);
ZR_CHECK_OFFSET(ZL8_CTRL_INFO_T, personality, 0);
ZR_CHECK_OFFSET(ZL8_CTRL_INFO_T, uID.ctrlId, 4);
ZR_CHECK_OFFSET(ZL8_CTRL_INFO_T, uID.ctrl.raw, 4);
ZR_CHECK_OFFSET(ZL8_CTRL_INFO_T, uID.ctrl, 4);
ZR_CHECK_OFFSET(ZL8_CTRL_INFO_T, uID, 4);
ZR_CHECK_OFFSET(ZL8_CTRL_INFO_T, adapterStat, 8);
static_assert(sizeof(ZL8_CTRL_INFO_T::uID) == 4, "size of ZL8_CTRL_INFO_T.uID");

// ZL8_CTRL_LIST_T (40 bytes)
struct ZL8_CTRL_LIST_T {
  ZL8_ARRAY_HEADER_T arrayHeader;  // 0
  // Step through the list with the element size from the header and not with ctrlInfoArray[i],
  // which assumes 32 bytes. With three elements of 32 bytes the list takes 8 + 3 * 32 = 104 bytes,
  // and element 2 starts at 8 + 64 = 72.
  ZL8_CTRL_INFO_T ctrlInfoArray[1];  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZL8_CTRL_LIST_T, 40);
ZR_CHECK_OFFSET(ZL8_CTRL_LIST_T, arrayHeader, 0);
ZR_CHECK_OFFSET(ZL8_CTRL_LIST_T, ctrlInfoArray, 8);

// ZL8_PCI_LINK_CAPABILITY (4 bytes)
struct ZL8_PCI_LINK_CAPABILITY {
  union u_t {
    struct bits_t {
      U32 raw;  // 0
      // A code for the speed and not a rate. It shares the low byte with part of the width: speed
      // code 4 and width 8 are stored as 4 + (8 << 4) = 0x84. The field widths 4, 6, 2, 3, 3, 6
      // and 8 add up to the 32 bits of raw.
      U32 linkSpeed() const { return zrBits<U32>(raw, 0, 4); }
      void setLinkSpeed(U32 v) { raw = zrSetBits(raw, 0, 4, v); }
      U32 linkWidth() const { return zrBits<U32>(raw, 4, 6); }
      void setLinkWidth(U32 v) { raw = zrSetBits(raw, 4, 6, v); }
      U32 aspmSupport() const { return zrBits<U32>(raw, 10, 2); }
      void setAspmSupport(U32 v) { raw = zrSetBits(raw, 10, 2, v); }
      U32 losExitLatency() const { return zrBits<U32>(raw, 12, 3); }
      void setLosExitLatency(U32 v) { raw = zrSetBits(raw, 12, 3, v); }
      U32 l1ExitLatency() const { return zrBits<U32>(raw, 15, 3); }
      void setL1ExitLatency(U32 v) { raw = zrSetBits(raw, 15, 3, v); }
      U32 rsvdp() const { return zrBits<U32>(raw, 18, 6); }
      void setRsvdp(U32 v) { raw = zrSetBits(raw, 18, 6, v); }
      U32 portNumber() const { return zrBits<U32>(raw, 24, 8); }
      void setPortNumber(U32 v) { raw = zrSetBits(raw, 24, 8, v); }
    } bits;  // 0
    // The same word without the field accessors, for copying or printing the register as a whole.
    // A write here changes what the accessors of bits return, and the setters change this value.
    U32 asUlong;  // 0
  } u;  // 0
};
ZR_CHECK_SIZE(ZL8_PCI_LINK_CAPABILITY, 4);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_CAPABILITY, u.bits.raw, 0);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_CAPABILITY, u.bits, 0);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_CAPABILITY, u.asUlong, 0);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_CAPABILITY, u, 0);
static_assert(sizeof(ZL8_PCI_LINK_CAPABILITY::u) == 4, "size of ZL8_PCI_LINK_CAPABILITY.u");

// ZL8_PCI_LINK_STATUS_CAPABILITY (4 bytes)
struct ZL8_PCI_LINK_STATUS_CAPABILITY {
  union u_t {
    struct bits_t {
      U16 raw;  // 0
      // Speed and width have the same positions as in ZL8_PCI_LINK_CAPABILITY, but here they tell
      // what the link runs at now and there what it can do. A capability width of 16 with a
      // negotiated width of 8 is a link that came up at half its width.
      U16 linkSpeed() const { return zrBits<U16>(raw, 0, 4); }
      void setLinkSpeed(U16 v) { raw = zrSetBits(raw, 0, 4, v); }
      U16 negotiatedLinkWidth() const { return zrBits<U16>(raw, 4, 6); }
      void setNegotiatedLinkWidth(U16 v) { raw = zrSetBits(raw, 4, 6, v); }
      U16 linkTrainingError() const { return zrBits<U16>(raw, 10, 1); }
      void setLinkTrainingError(U16 v) { raw = zrSetBits(raw, 10, 1, v); }
      U16 linkTraning() const { return zrBits<U16>(raw, 11, 1); }
      void setLinkTraning(U16 v) { raw = zrSetBits(raw, 11, 1, v); }
      U16 slotClockConfig() const { return zrBits<U16>(raw, 12, 1); }
      void setSlotClockConfig(U16 v) { raw = zrSetBits(raw, 12, 1, v); }
      U16 rsvdZ() const { return zrBits<U16>(raw, 13, 3); }
      void setRsvdZ(U16 v) { raw = zrSetBits(raw, 13, 3, v); }
    } bits;  // 0
    U16 asUshort;  // 0
  } u;  // 0
  // Fills the structure to four bytes. Without it the 16-bit status would make
  // ZL8_PCI_CAPABILITIES six bytes long, and domainID in ZL8_PCI_INFORMATION would move from 88 to
  // 86.
  U16 reserved;  // 2
};
ZR_CHECK_SIZE(ZL8_PCI_LINK_STATUS_CAPABILITY, 4);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_STATUS_CAPABILITY, u.bits.raw, 0);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_STATUS_CAPABILITY, u.bits, 0);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_STATUS_CAPABILITY, u.asUshort, 0);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_STATUS_CAPABILITY, u, 0);
ZR_CHECK_OFFSET(ZL8_PCI_LINK_STATUS_CAPABILITY, reserved, 2);
static_assert(sizeof(ZL8_PCI_LINK_STATUS_CAPABILITY::u) == 2, "size of ZL8_PCI_LINK_STATUS_CAPABILITY.u");

// ZL8_PCI_CAPABILITIES (8 bytes)
struct ZL8_PCI_CAPABILITIES {
  // The two halves have the same size but different field widths: a 32-bit register here and a
  // 16-bit register plus filler in the next member.
  ZL8_PCI_LINK_CAPABILITY linkCapability;  // 0
  ZL8_PCI_LINK_STATUS_CAPABILITY linkStatusCapability;  // 4
};
ZR_CHECK_SIZE(ZL8_PCI_CAPABILITIES, 8);
ZR_CHECK_OFFSET(ZL8_PCI_CAPABILITIES, linkCapability, 0);
ZR_CHECK_OFFSET(ZL8_PCI_CAPABILITIES, linkStatusCapability, 4);

// _ZL8_PCI_HEADER_TYPE_0 (48 bytes)
struct _ZL8_PCI_HEADER_TYPE_0 {
  // Offsets in this structure count from byte 16 of PCI configuration space, where the part common
  // to the header types ends. Add 16 to get the register address: subVendorID at 28 is register 44
  // (0x2C), and capabilitiesPtr at 36 is register 52 (0x34).
  U32 baseAddresses[6];  // 0
  U32 cis;  // 24
  U16 subVendorID;  // 28
  U16 subSystemID;  // 30
  U32 romBaseAddress;  // 32
  U8 capabilitiesPtr;  // 36
  U8 reserved1[3];  // 37
  U32 reserved2;  // 40
  U8 interruptLine;  // 44
  U8 interruptPin;  // 45
  U8 minimumGrant;  // 46
  U8 maximumLatency;  // 47
};
ZR_CHECK_SIZE(_ZL8_PCI_HEADER_TYPE_0, 48);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, baseAddresses, 0);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, cis, 24);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, subVendorID, 28);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, subSystemID, 30);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, romBaseAddress, 32);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, capabilitiesPtr, 36);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, reserved1, 37);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, reserved2, 40);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, interruptLine, 44);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, interruptPin, 45);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, minimumGrant, 46);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_0, maximumLatency, 47);

// _ZL8_PCI_HEADER_TYPE_1 (48 bytes)
struct _ZL8_PCI_HEADER_TYPE_1 {
  // This layout is for PCI-to-PCI bridges, which have two base addresses where an ordinary device
  // has six. The bus numbers start in the bytes where type 0 keeps its third base address, so
  // reading a bridge through type0 gives meaningless addresses.
  U32 baseAddresses[2];  // 0
  U8 primaryBus;  // 8
  U8 secondaryBus;  // 9
  U8 subordinateBus;  // 10
  U8 secondaryLatency;  // 11
  U8 ioBase;  // 12
  U8 ioLimit;  // 13
  U16 secondaryStatus;  // 14
  // The windows store only the upper address bits, and the limit is inclusive. For the memory
  // window, base 0xF000 means address 0xF0000000, and limit 0xF0F0 means a last address of
  // 0xF0FFFFFF, because the low 20 bits of a limit count as ones. A limit below its base means
  // that the window is closed.
  U16 memoryBase;  // 16
  U16 memoryLimit;  // 18
  U16 prefetchBase;  // 20
  U16 prefetchLimit;  // 22
  // Upper halves of the prefetchable window for 64-bit addresses. They belong to prefetchBase and
  // prefetchLimit above and have to be joined with them before the window can be compared with an
  // address.
  U32 prefetchBaseUpper32;  // 24
  U32 prefetchLimitUpper32;  // 28
  U16 ioBaseUpper16;  // 32
  U16 ioLimitUpper16;  // 34
  U8 capabilitiesPtr;  // 36
  U8 reserved1[3];  // 37
  // The expansion ROM address is at 40 here but at 32 in type 0, although capabilitiesPtr and the
  // interrupt bytes have the same offsets in both layouts.
  U32 romBaseAddress;  // 40
  U8 interruptLine;  // 44
  U8 interruptPin;  // 45
  U16 bridgeControl;  // 46
};
ZR_CHECK_SIZE(_ZL8_PCI_HEADER_TYPE_1, 48);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, baseAddresses, 0);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, primaryBus, 8);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, secondaryBus, 9);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, subordinateBus, 10);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, secondaryLatency, 11);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, ioBase, 12);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, ioLimit, 13);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, secondaryStatus, 14);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, memoryBase, 16);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, memoryLimit, 18);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, prefetchBase, 20);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, prefetchLimit, 22);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, prefetchBaseUpper32, 24);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, prefetchLimitUpper32, 28);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, ioBaseUpper16, 32);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, ioLimitUpper16, 34);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, capabilitiesPtr, 36);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, reserved1, 37);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, romBaseAddress, 40);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, interruptLine, 44);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, interruptPin, 45);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_1, bridgeControl, 46);

// _ZL8_PCI_HEADER_TYPE_2 (48 bytes)
struct _ZL8_PCI_HEADER_TYPE_2 {
  U32 socketRegistersBaseAddress;  // 0
  // At offset 4 in this CardBus layout, not at 36 as in types 0 and 1. Code that looks for the
  // capability list has to pick the union member from the header type first.
  U8 capabilitiesPtr;  // 4
  U8 reserved;  // 5
  U16 secondaryStatus;  // 6
  U8 primaryBus;  // 8
  U8 secondaryBus;  // 9
  U8 subordinateBus;  // 10
  U8 secondaryLatency;  // 11
  // Four base and limit pairs of 8 bytes fill offsets 12 to 43, so pair i starts at 12 + 8 * i and
  // the interrupt bytes follow at 44, as in the other two layouts.
  struct range_t {
    U32 base;  // 12
    U32 limit;  // 16
  } range[4];  // 12
  U8 interruptLine;  // 44
  U8 interruptPin;  // 45
  U16 bridgeControl;  // 46
};
ZR_CHECK_SIZE(_ZL8_PCI_HEADER_TYPE_2, 48);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, socketRegistersBaseAddress, 0);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, capabilitiesPtr, 4);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, reserved, 5);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, secondaryStatus, 6);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, primaryBus, 8);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, secondaryBus, 9);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, subordinateBus, 10);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, secondaryLatency, 11);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, range[0].base, 12);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, range[0].limit, 16);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, range[0], 12);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, interruptLine, 44);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, interruptPin, 45);
ZR_CHECK_OFFSET(_ZL8_PCI_HEADER_TYPE_2, bridgeControl, 46);
static_assert(sizeof(_ZL8_PCI_HEADER_TYPE_2::range[0]) == 8, "size of _ZL8_PCI_HEADER_TYPE_2.range[0]");

// ZL8_PCI_COMMON_HEADER (64 bytes)
struct ZL8_PCI_COMMON_HEADER {
  U16 vendorID;  // 0
  U16 deviceID;  // 2
  U16 command;  // 4
  U16 status;  // 6
  U8 revisionID;  // 8
  U8 progIf;  // 9
  U8 subClass;  // 10
  U8 baseClass;  // 11
  U8 cacheLineSize;  // 12
  U8 latencyTimer;  // 13
  // Selects the member of u. The low seven bits are the layout number, and bit 7 marks a device
  // with several functions, so mask with 0x7F first: 0x80 is still layout 0.
  U8 headerType;  // 14
  U8 bist;  // 15
  // The three layouts are 48 bytes each, so the header takes 64 bytes whichever one applies.
  // Nothing in the union itself records which member is valid.
  union u_t {
    _ZL8_PCI_HEADER_TYPE_0 type0;  // 16
    _ZL8_PCI_HEADER_TYPE_1 type1;  // 16
    _ZL8_PCI_HEADER_TYPE_2 type2;  // 16
  } u;  // 16
};
ZR_CHECK_SIZE(ZL8_PCI_COMMON_HEADER, 64);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, vendorID, 0);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, deviceID, 2);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, command, 4);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, status, 6);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, revisionID, 8);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, progIf, 9);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, subClass, 10);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, baseClass, 11);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, cacheLineSize, 12);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, latencyTimer, 13);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, headerType, 14);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, bist, 15);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, u.type0, 16);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, u.type1, 16);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, u.type2, 16);
ZR_CHECK_OFFSET(ZL8_PCI_COMMON_HEADER, u, 16);
static_assert(sizeof(ZL8_PCI_COMMON_HEADER::u) == 48, "size of ZL8_PCI_COMMON_HEADER.u");

// ZL8_PCI_INFORMATION (120 bytes)
struct ZL8_PCI_INFORMATION {
  ZL8_API_HEADER header;  // 0
  // The bus number has 32 bits here while device and function have one byte each. A full PCI
  // address also needs domainID, which stands far from these members at offset 88, since two
  // domains can use the same bus, device and function numbers.
  U32 busNumber;  // 8
  U8 deviceNumber;  // 12
  U8 functionNumber;  // 13
  U8 interruptVector;  // 14
  U8 reserved;  // 15
  ZL8_PCI_COMMON_HEADER pciHeaderInfo;  // 16
  // Follows the 64-byte copy of the configuration header: 16 + 64 = 80. It holds the link
  // registers at a fixed place, so a reader need not follow capabilitiesPtr to find them.
  ZL8_PCI_CAPABILITIES capability;  // 80
  U32 domainID;  // 88
  U8 reserved0[28];  // 92
};
ZR_CHECK_SIZE(ZL8_PCI_INFORMATION, 120);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, header, 0);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, busNumber, 8);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, deviceNumber, 12);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, functionNumber, 13);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, interruptVector, 14);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, reserved, 15);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, pciHeaderInfo, 16);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, capability, 80);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, domainID, 88);
ZR_CHECK_OFFSET(ZL8_PCI_INFORMATION, reserved0, 92);

// ZL8_SCSI_PASSTHRU_T (56 bytes)
struct ZL8_SCSI_PASSTHRU_T {
  ZL8_API_HEADER header;  // 0
  U64 lun;  // 8
  // The pass-through requests order their common members differently. Here timeout is at 16 and
  // changeCount at 18; the SMP request has changeCount at 8 and timeout at 10. Code shared between
  // them has to go through the member names.
  U16 timeout;  // 16
  U16 changeCount;  // 18
  // The number alone does not say what it names, as a drive and a virtual drive may share it. Byte
  // 0 of the packet's cmdParam0 decides: ZL8_SCSI_PT_TO_VOLUME makes it the target id of a virtual
  // drive.
  U16 persistentId;  // 20
  U8 dir;  // 22
  // Number of bytes used in cdb, so it must not be above 32. A 10-byte command sets 10 here and
  // leaves the last 22 bytes of the array unused.
  U8 cdbLength;  // 23
  U8 cdb[32];  // 24
};
ZR_CHECK_SIZE(ZL8_SCSI_PASSTHRU_T, 56);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, header, 0);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, lun, 8);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, timeout, 16);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, changeCount, 18);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, persistentId, 20);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, dir, 22);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, cdbLength, 23);
ZR_CHECK_OFFSET(ZL8_SCSI_PASSTHRU_T, cdb, 24);

// ZL8_SMP_PASSTHRU_T (24 bytes)
struct ZL8_SMP_PASSTHRU_T {
  ZL8_API_HEADER header;  // 0
  U16 changeCount;  // 8
  U16 timeout;  // 10
  U8 physicalPort;  // 12
  // Brings SASAddress to offset 16, a multiple of eight. The packing in force here adds no padding
  // by itself, so gaps like this one have to be spelled out.
  U8 pad[3];  // 13
  // Names the target by its SAS address, unlike the SCSI and NVMe requests, which use a persistent
  // id. The port number above goes with it.
  U64 SASAddress;  // 16
};
ZR_CHECK_SIZE(ZL8_SMP_PASSTHRU_T, 24);
ZR_CHECK_OFFSET(ZL8_SMP_PASSTHRU_T, header, 0);
ZR_CHECK_OFFSET(ZL8_SMP_PASSTHRU_T, changeCount, 8);
ZR_CHECK_OFFSET(ZL8_SMP_PASSTHRU_T, timeout, 10);
ZR_CHECK_OFFSET(ZL8_SMP_PASSTHRU_T, physicalPort, 12);
ZR_CHECK_OFFSET(ZL8_SMP_PASSTHRU_T, pad, 13);
ZR_CHECK_OFFSET(ZL8_SMP_PASSTHRU_T, SASAddress, 16);

// ZL8_NVME_ENCAPSULATION_T (160 bytes)
struct ZL8_NVME_ENCAPSULATION_T {
  ZL8_API_HEADER header;  // 0
  U16 changeCount;  // 8
  U16 persistentId;  // 10
  U16 timeout;  // 12
  U8 dir;  // 14
  U8 pad;  // 15
  U16 encapsulatedNVMeFlags;  // 16
  // The packet's response area for this command, ZL8_NVME_STAT, has 32 bytes for error response
  // data, which is the bound to remember when this length is chosen or when the answer is read
  // back.
  U16 errorResponseAllocationLength;  // 18
  // Number of bytes used in encapsulatedNVMeCmd, at most 128. It is separate from dataLength
  // below, which is about the data and not about the command.
  U16 encapsulatedCmdLength;  // 20
  U8 pad1[2];  // 22
  U8 encapsulatedNVMeCmd[128];  // 24
  U32 dataLength;  // 152
  U8 pad2[4];  // 156
};
ZR_CHECK_SIZE(ZL8_NVME_ENCAPSULATION_T, 160);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, header, 0);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, changeCount, 8);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, persistentId, 10);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, timeout, 12);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, dir, 14);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, pad, 15);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, encapsulatedNVMeFlags, 16);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, errorResponseAllocationLength, 18);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, encapsulatedCmdLength, 20);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, pad1, 22);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, encapsulatedNVMeCmd, 24);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, dataLength, 152);
ZR_CHECK_OFFSET(ZL8_NVME_ENCAPSULATION_T, pad2, 156);

// ZL8_CONFIG_PAGE_HEADER (8 bytes)
struct ZL8_CONFIG_PAGE_HEADER {
  // Not the same order as ZL8_CONFIG_PAGE_INFO, although the names match: here the number is at 2,
  // the length at 4 and the type at 6, while there number, type and length are at 9, 10 and 16.
  // Copy between the two member by member.
  U8 pageVersion;  // 0
  U8 reserved0;  // 1
  U8 pageNumber;  // 2
  U8 pageAttribute;  // 3
  U16 pageLength;  // 4
  U8 pageType;  // 6
  U8 reserved1;  // 7
};
ZR_CHECK_SIZE(ZL8_CONFIG_PAGE_HEADER, 8);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_HEADER, pageVersion, 0);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_HEADER, reserved0, 1);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_HEADER, pageNumber, 2);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_HEADER, pageAttribute, 3);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_HEADER, pageLength, 4);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_HEADER, pageType, 6);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_HEADER, reserved1, 7);

// ZL8_CONFIG_PAGE (10 bytes)
struct ZL8_CONFIG_PAGE {
  ZL8_CONFIG_PAGE_HEADER pageHeader;  // 0
  // First byte of the page body. The body starts at 8, yet sizeof is 10, so a page with n body
  // bytes takes 8 + n. This record starts with the page's own header and not with a
  // ZL8_API_HEADER, so the usual size member is not there to check.
  U8 pageData[1];  // 8
  U8 _pad9[1];
};
ZR_CHECK_SIZE(ZL8_CONFIG_PAGE, 10);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE, pageHeader, 0);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE, pageData, 8);

// ZL8_EVENT_IN (16 bytes)
struct ZL8_EVENT_IN {
  ZL8_API_HEADER header;  // 0
  U32 startingSeqNumber;  // 8
  // A mask of locale bits, so a request can cover several locales at once, while the class in the
  // next member is a single value. The class takes one byte here but two in ZL8_AEN_REG_INPUT.
  U16 eventLocale;  // 12  // value set `ZL8_EVENT_LOCALE`
  U8 eventClass;  // 14  // value set `ZL8_EVENT_CLASS`
  U8 pad;  // 15
};
ZR_CHECK_SIZE(ZL8_EVENT_IN, 16);
ZR_CHECK_OFFSET(ZL8_EVENT_IN, header, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_IN, startingSeqNumber, 8);
ZR_CHECK_OFFSET(ZL8_EVENT_IN, eventLocale, 12);
ZR_CHECK_OFFSET(ZL8_EVENT_IN, eventClass, 14);
ZR_CHECK_OFFSET(ZL8_EVENT_IN, pad, 15);

// ZL8_BOOT_EVENT_IN (16 bytes)
struct ZL8_BOOT_EVENT_IN {
  ZL8_API_HEADER header;  // 0
  // Identifies the boot event by its sequence number, the same kind of number as
  // ZL8_EVENT_INFO.seqNumber.
  U32 sequenceNumber;  // 8
  U8 safeModeExit;  // 12
  U8 pad[3];  // 13
};
ZR_CHECK_SIZE(ZL8_BOOT_EVENT_IN, 16);
ZR_CHECK_OFFSET(ZL8_BOOT_EVENT_IN, header, 0);
ZR_CHECK_OFFSET(ZL8_BOOT_EVENT_IN, sequenceNumber, 8);
ZR_CHECK_OFFSET(ZL8_BOOT_EVENT_IN, safeModeExit, 12);
ZR_CHECK_OFFSET(ZL8_BOOT_EVENT_IN, pad, 13);

// ZL8_EVENT_SEQ_NUM (32 bytes)
struct ZL8_EVENT_SEQ_NUM {
  ZL8_API_HEADER header;  // 0
  // These six members are positions in the event log and not amounts; the number of events comes
  // in ZL8_EVENT_COUNT. They are comparable with ZL8_EVENT_INFO.seqNumber and with the
  // startingSeqNumber of a request.
  U32 newest;  // 8
  U32 oldest;  // 12
  U32 clear;  // 16
  U32 shutdown;  // 20
  U32 boot;  // 24
  U32 lastAcknowledged;  // 28
};
ZR_CHECK_SIZE(ZL8_EVENT_SEQ_NUM, 32);
ZR_CHECK_OFFSET(ZL8_EVENT_SEQ_NUM, header, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_SEQ_NUM, newest, 8);
ZR_CHECK_OFFSET(ZL8_EVENT_SEQ_NUM, oldest, 12);
ZR_CHECK_OFFSET(ZL8_EVENT_SEQ_NUM, clear, 16);
ZR_CHECK_OFFSET(ZL8_EVENT_SEQ_NUM, shutdown, 20);
ZR_CHECK_OFFSET(ZL8_EVENT_SEQ_NUM, boot, 24);
ZR_CHECK_OFFSET(ZL8_EVENT_SEQ_NUM, lastAcknowledged, 28);

// ZL8_EVENT_COUNT (16 bytes)
struct ZL8_EVENT_COUNT {
  ZL8_API_HEADER header;  // 0
  U32 eventCount;  // 8
  U8 pad[4];  // 12
};
ZR_CHECK_SIZE(ZL8_EVENT_COUNT, 16);
ZR_CHECK_OFFSET(ZL8_EVENT_COUNT, header, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_COUNT, eventCount, 8);
ZR_CHECK_OFFSET(ZL8_EVENT_COUNT, pad, 12);

// ZL8_EVENT_INFO (24 bytes)
struct ZL8_EVENT_INFO {
  U64 timeStampUTC;  // 0
  U32 seqNumber;  // 8
  U16 eventCode;  // 12
  // Tells which form the arguments of the event have. The arguments themselves are not in this
  // 24-byte record; they travel in the separate argument records further down.
  U16 eventArgType;  // 14  // value set `ZR8_EVT_ARG_TYPE`
  U16 eventLocale;  // 16  // value set `ZL8_EVENT_LOCALE`
  U8 eventClass;  // 18  // value set `ZL8_EVENT_CLASS`
  U8 eventFlags;  // 19
  // Bit flags read through the accessors below, apart from the eventFlags byte before it. With raw
  // 0x02, isZorlibGenerated() is 1 and isNonPersistent() is 0; with 0x03 both are 1.
  U8 raw;  // 20
  U8 pad[3];  // 21
  U8 isNonPersistent() const { return zrBits<U8>(raw, 0, 1); }
  void setIsNonPersistent(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
  U8 isZorlibGenerated() const { return zrBits<U8>(raw, 1, 1); }
  void setIsZorlibGenerated(U8 v) { raw = zrSetBits(raw, 1, 1, v); }
  U8 reserved() const { return zrBits<U8>(raw, 2, 6); }
  void setReserved(U8 v) { raw = zrSetBits(raw, 2, 6, v); }
};
ZR_CHECK_SIZE(ZL8_EVENT_INFO, 24);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, timeStampUTC, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, seqNumber, 8);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, eventCode, 12);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, eventArgType, 14);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, eventLocale, 16);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, eventClass, 18);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, eventFlags, 19);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, raw, 20);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO, pad, 21);

// ZL8_EVENT_INFO_LIST (32 bytes)
struct ZL8_EVENT_INFO_LIST {
  ZL8_ARRAY_HEADER_T arrayHeader;  // 0
  // Declared as one record and not as an array, so later events are reached from its address plus
  // a multiple of the element size in the header. With 24-byte elements, event 2 starts at 8 + 2 *
  // 24 = 56.
  ZL8_EVENT_INFO _eventInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
// The element has no offset check of its own here. In a packed structure this size check covers
// it, since 8 header bytes and 24 event bytes leave no room for a gap.
ZR_CHECK_SIZE(ZL8_EVENT_INFO_LIST, 32);
ZR_CHECK_OFFSET(ZL8_EVENT_INFO_LIST, arrayHeader, 0);

// ZL8_ZORLIB_EVT_ARG_DATA (1 bytes)
struct ZL8_ZORLIB_EVT_ARG_DATA {
  // Placeholder for argument bytes of variable length. The size of this type says nothing about
  // how many there are; the header of the enclosing ZL8_ZORLIB_EVENT_DATA is what carries a size.
  U8 args[1];  // 0
};
ZR_CHECK_SIZE(ZL8_ZORLIB_EVT_ARG_DATA, 1);
ZR_CHECK_OFFSET(ZL8_ZORLIB_EVT_ARG_DATA, args, 0);

// ZL8_ZORLIB_EVENT_DATA (12 bytes)
struct ZL8_ZORLIB_EVENT_DATA {
  ZL8_API_HEADER header;  // 0
  ZL8_ZORLIB_EVT_ARG_DATA zlArgData;  // 8
  U8 _pad9[3];
};
ZR_CHECK_SIZE(ZL8_ZORLIB_EVENT_DATA, 12);
ZR_CHECK_OFFSET(ZL8_ZORLIB_EVENT_DATA, header, 0);
ZR_CHECK_OFFSET(ZL8_ZORLIB_EVENT_DATA, zlArgData, 8);

// ZL8_ZR_EVENT_DATA (12 bytes)
struct ZL8_ZR_EVENT_DATA {
  ZL8_API_HEADER header;  // 0
  // The firmware's argument data, at the same offset as the library's in ZL8_ZORLIB_EVENT_DATA.
  // Both records begin with a ZL8_API_HEADER, so the header can be read before it is known which
  // of the two is present.
  ZR8_EVT_ARG_DATA argData;  // 8
  U8 _pad9[3];
};
ZR_CHECK_SIZE(ZL8_ZR_EVENT_DATA, 12);
ZR_CHECK_OFFSET(ZL8_ZR_EVENT_DATA, header, 0);
ZR_CHECK_OFFSET(ZL8_ZR_EVENT_DATA, argData, 8);

// ZL8_EVT_ARG_DATA (12 bytes)
union ZL8_EVT_ARG_DATA {
  // The union carries no tag. Which member applies has to come from the event the arguments belong
  // to, and its 12 bytes cover only the start of arguments that are longer.
  ZL8_ZR_EVENT_DATA evtData;  // 0
  ZL8_ZORLIB_EVENT_DATA zlData;  // 0
};
ZR_CHECK_SIZE(ZL8_EVT_ARG_DATA, 12);
ZR_CHECK_OFFSET(ZL8_EVT_ARG_DATA, evtData, 0);
ZR_CHECK_OFFSET(ZL8_EVT_ARG_DATA, zlData, 0);

// ZL8_EVENT_ARG_DETAIL_LIST (20 bytes)
struct ZL8_EVENT_ARG_DETAIL_LIST {
  ZL8_API_HEADER header;  // 0
  // First argument record. The list header is a ZL8_API_HEADER and not an array header, so there
  // is no common element size to step with; the records have headers of their own because their
  // lengths differ.
  ZL8_EVT_ARG_DATA evtArgDataList;  // 8
};
ZR_CHECK_SIZE(ZL8_EVENT_ARG_DETAIL_LIST, 20);
ZR_CHECK_OFFSET(ZL8_EVENT_ARG_DETAIL_LIST, header, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_ARG_DETAIL_LIST, evtArgDataList, 8);

// ZL8_EVENT_DESCRIPTION (6 bytes)
struct ZL8_EVENT_DESCRIPTION {
  U16 length;  // 0
  U8 reserved[2];  // 2
  // Start of a text whose byte count is in length. The text begins at 4 while sizeof is 6, so
  // finding its end as sizeof plus length would go two bytes too far.
  char desc[1];  // 4
  U8 _pad5[1];
};
ZR_CHECK_SIZE(ZL8_EVENT_DESCRIPTION, 6);
ZR_CHECK_OFFSET(ZL8_EVENT_DESCRIPTION, length, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_DESCRIPTION, reserved, 2);
ZR_CHECK_OFFSET(ZL8_EVENT_DESCRIPTION, desc, 4);

// ZL8_EVENT_DESCRIPTION_LIST (16 bytes)
struct ZL8_EVENT_DESCRIPTION_LIST {
  ZL8_API_HEADER header;  // 0
  // Descriptions have individual lengths, so the second one cannot be reached by indexing from
  // here. The walk has to use the length of the current description.
  ZL8_EVENT_DESCRIPTION evtDescList;  // 8
  U8 _pad14[2];
};
ZR_CHECK_SIZE(ZL8_EVENT_DESCRIPTION_LIST, 16);
ZR_CHECK_OFFSET(ZL8_EVENT_DESCRIPTION_LIST, header, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_DESCRIPTION_LIST, evtDescList, 8);

// ZL8_EVENT_FORMAT_STRING (5 bytes)
struct ZL8_EVENT_FORMAT_STRING {
  // One byte, so a format string can have at most 255 bytes. The three reserved bytes after it put
  // the string at offset 4, where the text of ZL8_EVENT_DESCRIPTION also starts.
  U8 fixedFormatSize;  // 0
  U8 reserved[3];  // 1
  U8 fixedFormatString[1];  // 4
};
ZR_CHECK_SIZE(ZL8_EVENT_FORMAT_STRING, 5);
ZR_CHECK_OFFSET(ZL8_EVENT_FORMAT_STRING, fixedFormatSize, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_FORMAT_STRING, reserved, 1);
ZR_CHECK_OFFSET(ZL8_EVENT_FORMAT_STRING, fixedFormatString, 4);

// ZL8_EVENT_FORMAT_STRING_LIST (16 bytes)
struct ZL8_EVENT_FORMAT_STRING_LIST {
  ZL8_API_HEADER header;  // 0
  ZL8_EVENT_FORMAT_STRING evtFormatStringList;  // 8
  U8 _pad13[3];
};
ZR_CHECK_SIZE(ZL8_EVENT_FORMAT_STRING_LIST, 16);
ZR_CHECK_OFFSET(ZL8_EVENT_FORMAT_STRING_LIST, header, 0);
ZR_CHECK_OFFSET(ZL8_EVENT_FORMAT_STRING_LIST, evtFormatStringList, 8);

// ZL8_BOOT_DEVICE_INFO_INPUT (24 bytes)
struct ZL8_BOOT_DEVICE_INFO_INPUT {
  ZL8_API_HEADER header;  // 0
  // May name a drive or a virtual drive. Byte 2 of the packet's cmdParam0 says which:
  // ZL8_BOOT_DEVICE_DRIVE, ZL8_BOOT_DEVICE_VOLUME, or 0 to have it worked out from the firmware's
  // lists.
  U16 persistentId;  // 8
  U16 pad;  // 10
  U32 ns;  // 12
  U64 lun;  // 16
};
ZR_CHECK_SIZE(ZL8_BOOT_DEVICE_INFO_INPUT, 24);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_INPUT, header, 0);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_INPUT, persistentId, 8);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_INPUT, pad, 10);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_INPUT, ns, 12);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_INPUT, lun, 16);

// ZL8_BOOT_DEVICE_INFO_T (16 bytes)
struct ZL8_BOOT_DEVICE_INFO_T {
  // The answer has persistentId, ns and lun in the same order as the request, but 8 bytes earlier,
  // because an element in a list has no ZL8_API_HEADER: lun is at 8 here and at 16 there.
  U16 persistentId;  // 0
  U8 bootIndicator;  // 2
  U8 reserved;  // 3
  U32 ns;  // 4
  U64 lun;  // 8
};
ZR_CHECK_SIZE(ZL8_BOOT_DEVICE_INFO_T, 16);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_T, persistentId, 0);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_T, bootIndicator, 2);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_T, reserved, 3);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_T, ns, 4);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_T, lun, 8);

// ZL8_BOOT_DEVICE_INFO_LIST_T (24 bytes)
struct ZL8_BOOT_DEVICE_INFO_LIST_T {
  ZL8_ARRAY_HEADER_T arrayHeader;  // 0
  ZL8_BOOT_DEVICE_INFO_T _bootDeviceInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZL8_BOOT_DEVICE_INFO_LIST_T, 24);
ZR_CHECK_OFFSET(ZL8_BOOT_DEVICE_INFO_LIST_T, arrayHeader, 0);

// ZL8_OS_NAME (4 bytes)
struct ZL8_OS_NAME {
  U16 length;  // 0
  // First byte of the name; length gives the count. The name starts at offset 2, directly after
  // the length, with no reserved bytes between as in the event texts.
  U8 name[1];  // 2
  U8 _pad3[1];
};
ZR_CHECK_SIZE(ZL8_OS_NAME, 4);
ZR_CHECK_OFFSET(ZL8_OS_NAME, length, 0);
ZR_CHECK_OFFSET(ZL8_OS_NAME, name, 2);

// ZL8_OS_DEVICE_NAME_T (32 bytes)
struct ZL8_OS_DEVICE_NAME_T {
  U16 persistentId;  // 0
  U8 reserved[2];  // 2
  U32 bus;  // 4
  U32 target;  // 8
  U32 ns;  // 12
  U64 lun;  // 16
  // Must remain the last real member, because the name runs on past the declared size. It starts
  // at 24 + 2 = 26, so an element of 32 bytes has room for 6 name bytes, and longer names need
  // larger elements.
  ZL8_OS_NAME osName;  // 24
  U8 _pad28[4];
};
ZR_CHECK_SIZE(ZL8_OS_DEVICE_NAME_T, 32);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_T, persistentId, 0);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_T, reserved, 2);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_T, bus, 4);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_T, target, 8);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_T, ns, 12);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_T, lun, 16);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_T, osName, 24);

// ZL8_OS_DEVICE_NAME_LIST_T (40 bytes)
struct ZL8_OS_DEVICE_NAME_LIST_T {
  ZL8_ARRAY_HEADER_T arrayHeader;  // 0
  // The header's element size matters most in this list, because an element grows with the room
  // given to its name. Indexing by sizeof would step 32 bytes and land inside a name as soon as
  // the elements are larger.
  ZL8_OS_DEVICE_NAME_T _osDeviceNameArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZL8_OS_DEVICE_NAME_LIST_T, 40);
ZR_CHECK_OFFSET(ZL8_OS_DEVICE_NAME_LIST_T, arrayHeader, 0);

// ZL8_FLASH_COMPONENT_VERSION_T (8 bytes)
struct ZL8_FLASH_COMPONENT_VERSION_T {
  // The parts run from least to most significant, so compare them from genMajor down to buildNum.
  // Comparing the eight bytes as one number would also rank customerID above buildNum, because it
  // lies between phaseMinor and buildNum.
  U16 buildNum;  // 0
  U16 customerID;  // 2
  U8 phaseMinor;  // 4
  U8 phaseMajor;  // 5
  U8 genMinor;  // 6
  U8 genMajor;  // 7
};
ZR_CHECK_SIZE(ZL8_FLASH_COMPONENT_VERSION_T, 8);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_VERSION_T, buildNum, 0);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_VERSION_T, customerID, 2);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_VERSION_T, phaseMinor, 4);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_VERSION_T, phaseMajor, 5);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_VERSION_T, genMinor, 6);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_VERSION_T, genMajor, 7);

// ZL8_FLASH_COMPONENT_INFO_T (248 bytes)
struct ZL8_FLASH_COMPONENT_INFO_T {
  U32 signature;  // 0
  U32 imageSize;  // 4
  // The name and the three build texts are fixed arrays of 32, 32, 32 and 128 bytes. Limit a read
  // to the size of the array, as a text that fills it would have no terminating zero.
  char name[32];  // 8
  ZL8_FLASH_COMPONENT_VERSION_T version;  // 40
  char buildDate[32];  // 48
  char buildTime[32];  // 80
  char buildVersion[128];  // 112
  // Holds three flags in its top bits, with bits 0 to 28 reserved. Example: 0xA0000000 has bits 31
  // and 29 set, so flash() and requireActivation() are 1 and compressed() is 0.
  U32 raw;  // 240
  ZL8_VERSION_UNION securityVersion;  // 244
  U32 reserved() const { return zrBits<U32>(raw, 0, 29); }
  void setReserved(U32 v) { raw = zrSetBits(raw, 0, 29, v); }
  U32 requireActivation() const { return zrBits<U32>(raw, 29, 1); }
  void setRequireActivation(U32 v) { raw = zrSetBits(raw, 29, 1, v); }
  U32 compressed() const { return zrBits<U32>(raw, 30, 1); }
  void setCompressed(U32 v) { raw = zrSetBits(raw, 30, 1, v); }
  U32 flash() const { return zrBits<U32>(raw, 31, 1); }
  void setFlash(U32 v) { raw = zrSetBits(raw, 31, 1, v); }
};
ZR_CHECK_SIZE(ZL8_FLASH_COMPONENT_INFO_T, 248);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, signature, 0);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, imageSize, 4);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, name, 8);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, version, 40);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, buildDate, 48);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, buildTime, 80);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, buildVersion, 112);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, raw, 240);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_T, securityVersion, 244);

// ZL8_FLASH_COMPONENT_INFO_LIST_T (256 bytes)
struct ZL8_FLASH_COMPONENT_INFO_LIST_T {
  ZL8_ARRAY_HEADER_T arrayHeader;  // 0
  // One component of 248 bytes after the 8-byte header makes the checked size of 256. A list of n
  // components takes 8 + n times the element size from the header.
  ZL8_FLASH_COMPONENT_INFO_T _compInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZL8_FLASH_COMPONENT_INFO_LIST_T, 256);
ZR_CHECK_OFFSET(ZL8_FLASH_COMPONENT_INFO_LIST_T, arrayHeader, 0);

// ZL8_CI_MANIFEST_DETAILS_T (396 bytes)
struct ZL8_CI_MANIFEST_DETAILS_T {
  U32 packageVersionPresent;  // 0
  char packageVersionString[128];  // 4
  ZL8_FLASH_COMPONENT_VERSION_T packageVersion;  // 132
  // Has to stay at the end, because its components continue past the declared size. With four
  // components of 248 bytes the whole record takes 140 + 8 + 4 * 248 = 1140 bytes, not the 396
  // that sizeof gives.
  ZL8_FLASH_COMPONENT_INFO_LIST_T zl8FlashCompInfoList;  // 140
};
ZR_CHECK_SIZE(ZL8_CI_MANIFEST_DETAILS_T, 396);
ZR_CHECK_OFFSET(ZL8_CI_MANIFEST_DETAILS_T, packageVersionPresent, 0);
ZR_CHECK_OFFSET(ZL8_CI_MANIFEST_DETAILS_T, packageVersionString, 4);
ZR_CHECK_OFFSET(ZL8_CI_MANIFEST_DETAILS_T, packageVersion, 132);
ZR_CHECK_OFFSET(ZL8_CI_MANIFEST_DETAILS_T, zl8FlashCompInfoList, 140);

// ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T (16 bytes)
struct ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T {
  ZL8_API_HEADER header;  // 0
  U8 raw;  // 8
  U8 action;  // 9
  U8 reserved1[6];  // 10
  // Takes the two lowest bits, so the rate is a code from 0 to 3. The upload request below also
  // has a raw byte at offset 8, but with other fields in it.
  U8 writeCacheFlushRate() const { return zrBits<U8>(raw, 0, 2); }
  void setWriteCacheFlushRate(U8 v) { raw = zrSetBits(raw, 0, 2, v); }
  U8 reserved() const { return zrBits<U8>(raw, 2, 6); }
  void setReserved(U8 v) { raw = zrSetBits(raw, 2, 6, v); }
};
ZR_CHECK_SIZE(ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, 16);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, header, 0);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, raw, 8);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, action, 9);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, reserved1, 10);

// ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T (16 bytes)
struct ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T {
  ZL8_API_HEADER header;  // 0
  U8 raw;  // 8
  // One byte, although ZL8_CI_TYPE is declared with 32 bits; its values from 1 to 8 fit.
  U8 componentType;  // 9
  U8 reserved1[6];  // 10
  // The reserved bits are the low five here, and the used ones are at the top, the reverse of the
  // download request. Raw 0x60 gives format() 1 and location() 1; the same byte in a download
  // request would read as flush rate 0.
  U8 reserved() const { return zrBits<U8>(raw, 0, 5); }
  void setReserved(U8 v) { raw = zrSetBits(raw, 0, 5, v); }
  U8 format() const { return zrBits<U8>(raw, 5, 1); }
  void setFormat(U8 v) { raw = zrSetBits(raw, 5, 1, v); }
  U8 location() const { return zrBits<U8>(raw, 6, 2); }
  void setLocation(U8 v) { raw = zrSetBits(raw, 6, 2, v); }
};
ZR_CHECK_SIZE(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T, 16);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T, header, 0);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T, raw, 8);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T, componentType, 9);
ZR_CHECK_OFFSET(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T, reserved1, 10);

// ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T (16 bytes)
struct ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T {
  ZL8_API_HEADER header;  // 0
  // A 32-bit length, while the bufferSize reported in ZL8_HOST_DIAG_BUFFERS has 16 bits. A length
  // above 65535 cannot be copied there unchanged.
  U32 length;  // 8
  U8 msgFlags;  // 12
  U8 bufferType;  // 13
  U8 reserved[2];  // 14
};
ZR_CHECK_SIZE(ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, 16);
ZR_CHECK_OFFSET(ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, header, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, length, 8);
ZR_CHECK_OFFSET(ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, msgFlags, 12);
ZR_CHECK_OFFSET(ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, bufferType, 13);
ZR_CHECK_OFFSET(ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, reserved, 14);

// ZL8_HOST_DIAG_BUFFER_TRIGGER_ELEMENT (16 bytes)
union ZL8_HOST_DIAG_BUFFER_TRIGGER_ELEMENT {
  // Three views of the same 16 bytes, without a tag added by the library. Take the kind of trigger
  // from the record itself or its surroundings before reading one of them.
  MPI3_DRIVER2_TRIGGER_EVENT event;  // 0
  MPI3_DRIVER2_TRIGGER_SCSI_SENSE scsiSense;  // 0
  MPI3_DRIVER2_TRIGGER_REPLY reply;  // 0
};
ZR_CHECK_SIZE(ZL8_HOST_DIAG_BUFFER_TRIGGER_ELEMENT, 16);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_TRIGGER_ELEMENT, event, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_TRIGGER_ELEMENT, scsiSense, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_TRIGGER_ELEMENT, reply, 0);

// ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA (16 bytes)
union ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA {
  // Which member is valid follows from triggerType in ZL8_HOST_DIAG_BUFFERS: a fault uses
  // faultCode, a global trigger uses global, and an element trigger uses element. For a fault,
  // only the first two of the 16 bytes carry the code.
  U16 faultCode;  // 0
  // Shorter than the union. Clearing this array leaves bytes 6 to 15 as they were, so clear the
  // whole union when a record is reused.
  U8 reserved[6];  // 0
  U64 global;  // 0
  ZL8_HOST_DIAG_BUFFER_TRIGGER_ELEMENT element;  // 0
};
ZR_CHECK_SIZE(ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA, 16);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA, faultCode, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA, reserved, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA, global, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA, element, 0);

// ZL8_HOST_DIAG_BUFFERS (24 bytes)
struct ZL8_HOST_DIAG_BUFFERS {
  U16 bufferSize;  // 0
  U8 bufferType;  // 2
  U8 bufferStatus;  // 3
  // A ZL8_HOST_DIAG_BUFFER_TRIGGER_TYPES value. Read it before triggerSpecificData, since that
  // union has no other sign of which member was written.
  U8 triggerType;  // 4
  U8 reserved[3];  // 5
  ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA triggerSpecificData;  // 8
};
ZR_CHECK_SIZE(ZL8_HOST_DIAG_BUFFERS, 24);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFERS, bufferSize, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFERS, bufferType, 2);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFERS, bufferStatus, 3);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFERS, triggerType, 4);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFERS, reserved, 5);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFERS, triggerSpecificData, 8);

// ZL8_HOST_DIAG_BUFFER_REFRESH_T (16 bytes)
struct ZL8_HOST_DIAG_BUFFER_REFRESH_T {
  ZL8_API_HEADER header;  // 0
  U8 pageType;  // 8
  U8 reserved[7];  // 9
};
ZR_CHECK_SIZE(ZL8_HOST_DIAG_BUFFER_REFRESH_T, 16);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_REFRESH_T, header, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_REFRESH_T, pageType, 8);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_REFRESH_T, reserved, 9);

// ZL8_HOST_DIAG_BUFFER_STATUS (40 bytes)
struct ZL8_HOST_DIAG_BUFFER_STATUS {
  U8 elementTriggerFormat;  // 0
  U8 reserved[7];  // 1
  // The array header is at 8 here and not at 0 as in the other lists, because the trigger format
  // comes first. Code that takes a list by its start address needs the address of this member
  // instead.
  ZL8_ARRAY_HEADER_T arrayHeader;  // 8
  // Buffer i starts at 16 plus i times the element size. Two buffers of 24 bytes make 16 + 2 * 24
  // = 64 bytes in total.
  ZL8_HOST_DIAG_BUFFERS buffers[1];  // 16
};
ZR_CHECK_SIZE(ZL8_HOST_DIAG_BUFFER_STATUS, 40);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_STATUS, elementTriggerFormat, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_STATUS, reserved, 1);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_STATUS, arrayHeader, 8);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_STATUS, buffers, 16);

// ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT (24 bytes)
struct ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT {
  ZL8_API_HEADER header;  // 0
  U8 bufferType;  // 8
  U8 reserved[7];  // 9
  // Together with length this selects a window, so a large buffer can be fetched in pieces.
  // Reading 1 MiB in pieces of 256 KiB uses the offsets 0, 262144, 524288 and 786432.
  U32 startOffset;  // 16
  U32 length;  // 20
};
ZR_CHECK_SIZE(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT, 24);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT, header, 0);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT, bufferType, 8);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT, reserved, 9);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT, startOffset, 16);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT, length, 20);

// ZL8_TOPOLOGY_CONTROLLER_DEVICE_T (16 bytes)
struct ZL8_TOPOLOGY_CONTROLLER_DEVICE_T {
  ZL8_API_HEADER header;  // 0
  U8 deviceType;  // 8  // value set `ZL8_TOPOLOGY_DEVICE_TYPE`
  U8 pad[5];  // 9
  // Leads to the list of the controller's phys, which is a separate record and not part of this
  // one. With 16 bits, the array header it points to has to start below byte 65536.
  U16 offsetToArrayHeader;  // 14
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_CONTROLLER_DEVICE_T, 16);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_DEVICE_T, header, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_DEVICE_T, deviceType, 8);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_DEVICE_T, pad, 9);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_DEVICE_T, offsetToArrayHeader, 14);

// ZL8_TOPOLOGY_CONTROLLER_PHY_T (8 bytes)
struct ZL8_TOPOLOGY_CONTROLLER_PHY_T {
  U8 IOUnitPortNo;  // 0
  U8 ctrlPhyId;  // 1
  // One byte with two meanings: a phy number when an expander is attached, a port number when a
  // switch is. attachedDeviceType at offset 4 tells which name to use.
  union attachedConnection_t {
    U8 attachedExpPhyId;  // 2
    U8 attachedSwitchPortNum;  // 2
  } attachedConnection;  // 2
  struct flags_t {
    U8 raw;  // 3
    // SAS/SATA and NVMe use of a phy are disabled by separate bits, so a phy can be off for one
    // and on for the other. Raw 0x05 means disabled for SAS/SATA and virtual, with NVMe not
    // disabled.
    U8 phyDisabledSASSATA() const { return zrBits<U8>(raw, 0, 1); }
    void setPhyDisabledSASSATA(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    U8 phyDisabledNVMe() const { return zrBits<U8>(raw, 1, 1); }
    void setPhyDisabledNVMe(U8 v) { raw = zrSetBits(raw, 1, 1, v); }
    U8 virtualPhy() const { return zrBits<U8>(raw, 2, 1); }
    void setVirtualPhy(U8 v) { raw = zrSetBits(raw, 2, 1, v); }
    U8 reserved0() const { return zrBits<U8>(raw, 3, 5); }
    void setReserved0(U8 v) { raw = zrSetBits(raw, 3, 5, v); }
  } flags;  // 3
  U8 attachedDeviceType;  // 4
  U8 pad;  // 5
  // Place of the attached device's record in the topology data. Look at attachedDeviceType first:
  // with ZL8_NO_DEVICE there is no record to follow, and otherwise the type decides which
  // structure to read.
  U16 attachedDeviceOffset;  // 6
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_CONTROLLER_PHY_T, 8);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, IOUnitPortNo, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, ctrlPhyId, 1);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, attachedConnection.attachedExpPhyId, 2);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, attachedConnection.attachedSwitchPortNum, 2);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, attachedConnection, 2);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, flags.raw, 3);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, flags, 3);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, attachedDeviceType, 4);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, pad, 5);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_T, attachedDeviceOffset, 6);
static_assert(sizeof(ZL8_TOPOLOGY_CONTROLLER_PHY_T::attachedConnection) == 1, "size of ZL8_TOPOLOGY_CONTROLLER_PHY_T.attachedConnection");

// ZL8_TOPOLOGY_CONTROLLER_PHY_LIST_T (16 bytes)
struct ZL8_TOPOLOGY_CONTROLLER_PHY_LIST_T {
  // Named header like the ones in the device records, but it is an array header with a count and
  // an element size, so the two kinds cannot be exchanged.
  ZL8_ARRAY_HEADER_T header;  // 0
  ZL8_TOPOLOGY_CONTROLLER_PHY_T phyList[1];  // 8
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_CONTROLLER_PHY_LIST_T, 16);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_LIST_T, header, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_CONTROLLER_PHY_LIST_T, phyList, 8);

// ZL8_TOPOLOGY_EXPANDER_DEVICE_T (24 bytes)
struct ZL8_TOPOLOGY_EXPANDER_DEVICE_T {
  ZL8_API_HEADER header;  // 0
  U8 deviceType;  // 8  // value set `ZL8_TOPOLOGY_DEVICE_TYPE`
  U8 pad[5];  // 9
  // At the same offset as in the controller record, so the way to the phy list is the same for
  // both. This record has the SAS address after it and is 24 bytes long instead of 16.
  U16 offsetToArrayHeader;  // 14
  U64 sasAddr;  // 16
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_EXPANDER_DEVICE_T, 24);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_DEVICE_T, header, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_DEVICE_T, deviceType, 8);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_DEVICE_T, pad, 9);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_DEVICE_T, offsetToArrayHeader, 14);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_DEVICE_T, sasAddr, 16);

// ZL8_TOPOLOGY_EXPANDER_PHY_T (8 bytes)
struct ZL8_TOPOLOGY_EXPANDER_PHY_T {
  U8 IOUnitPortNo;  // 0
  U8 expPhyId;  // 1
  U8 attachedPhyId;  // 2
  struct flags_t {
    U8 raw;  // 3
    U8 phyDisabled() const { return zrBits<U8>(raw, 0, 1); }
    void setPhyDisabled(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    // Virtual is bit 1 here but bit 2 in a controller phy. The same raw value 0x02 means a virtual
    // phy in an expander and NVMe disabled on a controller, so the flag bytes must not be copied
    // from one type to the other.
    U8 virtualPhy() const { return zrBits<U8>(raw, 1, 1); }
    void setVirtualPhy(U8 v) { raw = zrSetBits(raw, 1, 1, v); }
    U8 reserved0() const { return zrBits<U8>(raw, 2, 6); }
    void setReserved0(U8 v) { raw = zrSetBits(raw, 2, 6, v); }
  } flags;  // 3
  U8 attachedDeviceType;  // 4
  U8 pad;  // 5
  // Can lead to another expander, which has its own phy list, so a walk of the topology has to go
  // down level by level and not stop after the controller's phys.
  U16 attachedDeviceOffset;  // 6
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_EXPANDER_PHY_T, 8);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, IOUnitPortNo, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, expPhyId, 1);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, attachedPhyId, 2);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, flags.raw, 3);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, flags, 3);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, attachedDeviceType, 4);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, pad, 5);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_T, attachedDeviceOffset, 6);

// ZL8_TOPOLOGY_EXPANDER_PHY_LIST_T (16 bytes)
struct ZL8_TOPOLOGY_EXPANDER_PHY_LIST_T {
  ZL8_ARRAY_HEADER_T header;  // 0
  ZL8_TOPOLOGY_EXPANDER_PHY_T phyList[1];  // 8
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_EXPANDER_PHY_LIST_T, 16);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_LIST_T, header, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_EXPANDER_PHY_LIST_T, phyList, 8);

// ZL8_TOPOLOGY_SAS_SATA_DEVICE_INFO (2 bytes)
struct ZL8_TOPOLOGY_SAS_SATA_DEVICE_INFO {
  U16 raw;  // 0
  // Bits 0 to 2 are the initiator roles and bits 3 to 5 the target roles, both in the order SMP,
  // STP, SSP. A device can have several: 0x0020 is an SSP target, and 0x0028 is an SSP and SMP
  // target.
  U16 SMPInitiator() const { return zrBits<U16>(raw, 0, 1); }
  void setSMPInitiator(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
  U16 STPInitiator() const { return zrBits<U16>(raw, 1, 1); }
  void setSTPInitiator(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
  U16 SSPInitiator() const { return zrBits<U16>(raw, 2, 1); }
  void setSSPInitiator(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
  U16 SMPTarget() const { return zrBits<U16>(raw, 3, 1); }
  void setSMPTarget(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
  U16 STP_SATATarget() const { return zrBits<U16>(raw, 4, 1); }
  void setSTP_SATATarget(U16 v) { raw = zrSetBits(raw, 4, 1, v); }
  U16 SSPTarget() const { return zrBits<U16>(raw, 5, 1); }
  void setSSPTarget(U16 v) { raw = zrSetBits(raw, 5, 1, v); }
  U16 reserved() const { return zrBits<U16>(raw, 6, 10); }
  void setReserved(U16 v) { raw = zrSetBits(raw, 6, 10, v); }
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_SAS_SATA_DEVICE_INFO, 2);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SAS_SATA_DEVICE_INFO, raw, 0);

// ZL8_TOPOLOGY_SAS_SATA_DEVICE_T (24 bytes)
struct ZL8_TOPOLOGY_SAS_SATA_DEVICE_T {
  ZL8_API_HEADER header;  // 0
  U8 deviceType;  // 8  // value set `ZL8_TOPOLOGY_DEVICE_TYPE`
  U8 pad[3];  // 9
  // At offset 12 here, but at 10 in the virtual and NVMe device records. Check deviceType and use
  // the matching structure before reading the id.
  U16 persistentID;  // 12
  ZL8_TOPOLOGY_SAS_SATA_DEVICE_INFO deviceInfo;  // 14
  U64 sasAddr;  // 16
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T, 24);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T, header, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T, deviceType, 8);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T, pad, 9);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T, persistentID, 12);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T, deviceInfo, 14);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SAS_SATA_DEVICE_T, sasAddr, 16);

// ZL8_TOPOLOGY_VIRTUAL_DEVICE_T (32 bytes)
struct ZL8_TOPOLOGY_VIRTUAL_DEVICE_T {
  ZL8_API_HEADER header;  // 0
  U8 deviceType;  // 8  // value set `ZL8_TOPOLOGY_DEVICE_TYPE`
  U8 phyNum;  // 9
  U16 persistentID;  // 10
  // Four 16-bit words and not four bytes, so they cover offsets 12 to 19. The four bytes after
  // them bring WWID to 24, which makes this record 32 bytes long where the NVMe record has 24.
  U16 pad[4];  // 12
  U8 _pad20[4];
  U64 WWID;  // 24
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T, 32);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T, header, 0);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T, deviceType, 8);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T, phyNum, 9);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T, persistentID, 10);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T, pad, 12);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_VIRTUAL_DEVICE_T, WWID, 24);

#pragma pack(pop)

// ---------------------------------------------------------------- further library records

// Unlike the firmware's ZR8_GENERIC_DATA, the library's ZL8_GENERIC_DATA_T
// counts the 8 header bytes in header.availableSizeInBytes.

enum ZL8_HOST_DIAG_BUFFER_TRIGGER_TYPES : U8 {
  // Held in the one-byte triggerType of ZL8_HOST_DIAG_BUFFERS. The value decides how the 16 bytes
  // of triggerSpecificData are read.
  ZL8_HDB_TRIGGER_TYPE_RESERVED = 0,
  ZL8_HDB_TRIGGER_TYPE_FAULT = 1,
  ZL8_HDB_TRIGGER_TYPE_ELEMENT = 2,
  ZL8_HDB_TRIGGER_TYPE_GLOBALTRIGGER = 3,
  ZL8_HDB_TRIGGER_TYPE_SOFTRESET = 4,
  ZL8_HDB_TRIGGER_TYPE_FW = 5,
};

enum ZL8_RTT_COMMAND : U8 {
  // Numbering starts at 1, so a zeroed command byte is none of these. The two parameter commands
  // go with ZL8_RTT_PARAMS_T, the other two with the read-buffer and read-header records.
  ZL8_RTT_CMD_READ_PARAMS = 1,
  ZL8_RTT_CMD_SET_PARAMS = 2,
  ZL8_RTT_CMD_READ_BUFFER = 3,
  ZL8_RTT_CMD_READ_HEADER = 4,
};

enum ZL8_RTT_STATUS : U32 {
  // Reported in the status member at offset 4 of the three trace records. There are separate codes
  // for a wrong length of the parameter, buffer and header record, so their exact sizes of 64,
  // 32780 and 136 bytes are part of the interface.
  ZL8_RTT_ERR_SUCCESS = 0,
  ZL8_RTT_ERR_INVALID_COMMAND = 1,
  ZL8_RTT_ERR_INVALID_PARAMS_REC_LENGTH = 2,
  ZL8_RTT_ERR_INVALID_READ_BUF_REC_LENGTH = 3,
  ZL8_RTT_ERR_INVALID_IOCTL_SIGNATURE = 4,
  ZL8_RTT_ERR_INVALID_READ_HDR_REC_LENGTH = 5,
};

#pragma pack(push, 1)

// Manage request of a host diagnostic buffer (release, pause, resume).
struct ZL8_HOST_DIAG_BUFFER_MANAGE_T {
  ZL8_API_HEADER header;  // 0
  U8 bufferType;          // 8
  U8 action;              // 9: MPI3_DIAG_BUFFER_ACTION
  U8 reserved[6];         // 10
};
ZR_CHECK_SIZE(ZL8_HOST_DIAG_BUFFER_MANAGE_T, 16);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_MANAGE_T, bufferType, 8);
ZR_CHECK_OFFSET(ZL8_HOST_DIAG_BUFFER_MANAGE_T, action, 9);

// Library parameters (get and set).
struct ZL8_LIB_PARAMETERS {
  // The record has no mask that marks which settings are meant. To change one of them, start from
  // the values returned by the get command, so that the others go back as they were and not as
  // zeros.
  ZL8_API_HEADER header;  // 0: availableSizeInBytes 24
  // When setting, 0x1FF has the same effect as 0xFF. A value read back can therefore differ from
  // the one that was passed in.
  U32 debugLevelMask;     // 8: only the low byte is taken when setting
  U8 debugLevel;          // 12: 0 to 2
  U8 overwriteLog;        // 13: 1 overwrite at start, 0 append
  U8 eventPrintStrings;   // 14: 1 on, 0 off
  U8 logFileCount;        // 15: 2 to 99
  U32 logSizeKiB;         // 16: rotation size
  U8 reserved[4];         // 20
};
ZR_CHECK_SIZE(ZL8_LIB_PARAMETERS, 24);
ZR_CHECK_OFFSET(ZL8_LIB_PARAMETERS, debugLevelMask, 8);
ZR_CHECK_OFFSET(ZL8_LIB_PARAMETERS, debugLevel, 12);
ZR_CHECK_OFFSET(ZL8_LIB_PARAMETERS, logFileCount, 15);
ZR_CHECK_OFFSET(ZL8_LIB_PARAMETERS, logSizeKiB, 16);

// Event registration: output, input and the callback argument.
struct ZL8_AEN_REG_OUTPUT {
  ZL8_API_HEADER header;  // 0: availableSizeInBytes 16
  // Identifies the registration. ZL8_AEN_CALLBACK_INFO carries the same member, which lets one
  // callback function serve several registrations and tell them apart.
  U32 registrationId;     // 8
  U32 reserved;           // 12
};
ZR_CHECK_SIZE(ZL8_AEN_REG_OUTPUT, 16);
ZR_CHECK_OFFSET(ZL8_AEN_REG_OUTPUT, registrationId, 8);

struct ZL8_AEN_REG_INPUT {
  ZL8_API_HEADER header;  // 0
  // Stored as a 64-bit number and not as a pointer type, so the record has the same layout in
  // 32-bit and 64-bit programs. The function has to stay loaded for as long as the registration
  // exists.
  U64 ptrFunc;            // 8: callback address
  U32 ctrlId;             // 16
  // Since the library replaces it, a value set by the caller does not choose where the events
  // start.
  U32 startingSeqNumber;  // 20: replaced by the library
  U16 eventLocale;        // 24: ZL8_EVENT_LOCALE bits
  // Two bytes here, where ZL8_EVENT_IN and ZL8_EVENT_INFO have one. Copy it by assignment and not
  // as raw bytes.
  U16 eventClass;         // 26: ZL8_EVENT_CLASS
  U8 reserved[4];         // 28
};
ZR_CHECK_SIZE(ZL8_AEN_REG_INPUT, 32);
ZR_CHECK_OFFSET(ZL8_AEN_REG_INPUT, ptrFunc, 8);
ZR_CHECK_OFFSET(ZL8_AEN_REG_INPUT, ctrlId, 16);
ZR_CHECK_OFFSET(ZL8_AEN_REG_INPUT, startingSeqNumber, 20);
ZR_CHECK_OFFSET(ZL8_AEN_REG_INPUT, eventLocale, 24);
ZR_CHECK_OFFSET(ZL8_AEN_REG_INPUT, eventClass, 26);

struct ZL8_AEN_CALLBACK_INFO {
  // A plain size and not a ZL8_API_HEADER, unlike the two registration records, so code that reads
  // such a header cannot be used on the callback argument.
  U32 size;            // 0: 24
  U32 reserved0;       // 4
  U32 registrationId;  // 8
  U32 ctrlId;          // 12
  // A callback can stand for more than one event. The 24 bytes of this record hold only the number
  // of events and not the events themselves, so a receiver that needs the details has to get them
  // separately.
  U32 eventCount;      // 16: events in this batch
  U32 reserved1;       // 20
};
ZR_CHECK_SIZE(ZL8_AEN_CALLBACK_INFO, 24);
ZR_CHECK_OFFSET(ZL8_AEN_CALLBACK_INFO, eventCount, 16);

// Topology records the walk writes besides those above.
struct ZL8_TOPOLOGY_NVME_DEVICE_T {
  ZL8_API_HEADER header;  // 0: availableSizeInBytes 24
  U8 deviceType;          // 8: ZL8_PCIE_NVME_DEVICE
  U8 portNum;             // 9
  // At offset 10 as in the virtual device record, but WWID is at 16 here and at 24 there.
  U16 persistentID;       // 10
  U8 reserved[4];         // 12
  U64 WWID;               // 16
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_NVME_DEVICE_T, 24);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_NVME_DEVICE_T, portNum, 9);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_NVME_DEVICE_T, persistentID, 10);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_NVME_DEVICE_T, WWID, 16);

struct ZL8_TOPOLOGY_SWITCH_DEVICE_T {
  ZL8_API_HEADER header;     // 0: availableSizeInBytes 24
  U8 deviceType;             // 8: ZL8_PCIE_SWITCH_DEVICE
  U8 pad[5];                 // 9
  // Counts from the start of the topology data and not from this record. For a switch record at
  // byte 200 it is 200 + 24 = 224, directly behind the record. A record that starts beyond 65511
  // could not be described, as the sum would no longer fit in 16 bits.
  U16 offsetToArrayHeader;   // 14: record offset + 24
  U64 WWID;                  // 16
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_SWITCH_DEVICE_T, 24);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SWITCH_DEVICE_T, offsetToArrayHeader, 14);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SWITCH_DEVICE_T, WWID, 16);

struct ZL8_TOPOLOGY_SWITCH_PORT_T {
  U8 IOUnitPortNo;           // 0
  U8 portNum;                // 1
  U8 reserved0;              // 2: 0xFF
  // One byte earlier than in the phy entries, which have the type at 4 and the offset at 6. All
  // three entry types are 8 bytes long, so a size check would not notice if one were read as
  // another.
  U8 attachedDeviceType;     // 3
  U16 attachedDeviceOffset;  // 4
  U8 reserved1[2];           // 6
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_SWITCH_PORT_T, 8);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SWITCH_PORT_T, attachedDeviceType, 3);
ZR_CHECK_OFFSET(ZL8_TOPOLOGY_SWITCH_PORT_T, attachedDeviceOffset, 4);

struct ZL8_TOPOLOGY_SWITCH_PORT_LIST_T {
  ZL8_ARRAY_HEADER_T arrayHeader;            // 0
  // A switch with four ports has a list of 8 + 4 * 8 = 40 bytes, while sizeof covers one port.
  ZL8_TOPOLOGY_SWITCH_PORT_T switchPort[1];  // 8: NumPorts entries
};
ZR_CHECK_SIZE(ZL8_TOPOLOGY_SWITCH_PORT_LIST_T, 16);

// Real-time trace of the driver.
struct ZL8_RTT_DRIVER_TIME {
  // Eight 16-bit values in the order of the Windows SYSTEMTIME structure. The day of the week
  // comes before the day of the month, which matters when the members are filled by position.
  U16 wYear;          // 0
  U16 wMonth;         // 2
  U16 wDayOfWeek;     // 4
  U16 wDay;           // 6
  U16 wHour;          // 8
  U16 wMinute;        // 10
  U16 wSecond;        // 12
  U16 wMilliseconds;  // 14
};
ZR_CHECK_SIZE(ZL8_RTT_DRIVER_TIME, 16);
typedef ZL8_RTT_DRIVER_TIME DriverTime;

struct ZL8_RTT_FILE_HEADER_T {
  char driverName[16];           // 0
  U16 portNumber;                // 16
  U16 reservedA;                 // 18
  U8 reservedB[12];              // 20
  char driverVersion[16];        // 32
  char fwVersion[16];            // 48
  // Four characters fill this field completely, and traceBufferSize follows at once, so print it
  // with a length limit of 4.
  char rttVersion[4];            // 64
  U32 traceBufferSize;           // 68
  U32 numberEvents;              // 72
  U32 traceLogMask;              // 76
  ZL8_RTT_DRIVER_TIME logUploadTime;  // 80
  U32 driverBuildTime;           // 96
  // The offset of the last record is not next to this one but at 108, with the enable flag and
  // reserved bytes between them.
  U32 firstRecordOffset;         // 100
  U8 traceEnabled;               // 104
  U8 reserved1;                  // 105
  U16 reserved2;                 // 106
  U32 lastRecordOffset;          // 108
  U8 reserved3[16];              // 112
};
ZR_CHECK_SIZE(ZL8_RTT_FILE_HEADER_T, 128);
ZR_CHECK_OFFSET(ZL8_RTT_FILE_HEADER_T, driverVersion, 32);
ZR_CHECK_OFFSET(ZL8_RTT_FILE_HEADER_T, rttVersion, 64);
ZR_CHECK_OFFSET(ZL8_RTT_FILE_HEADER_T, logUploadTime, 80);
ZR_CHECK_OFFSET(ZL8_RTT_FILE_HEADER_T, traceEnabled, 104);
ZR_CHECK_OFFSET(ZL8_RTT_FILE_HEADER_T, lastRecordOffset, 108);

struct ZL8_RTT_READ_HEADER_T {
  U32 flags;                     // 0
  U32 status;                    // 4: ZL8_RTT_STATUS
  // The trace header proper starts at 8, after the two words that belong to the request. To keep
  // the 128-byte header, copy from this member and not from the start of the record.
  ZL8_RTT_FILE_HEADER_T header;  // 8
};
ZR_CHECK_SIZE(ZL8_RTT_READ_HEADER_T, 136);

struct ZL8_RTT_PARAM_T {
  U32 traceBufferSize;    // 0
  U32 numberEvents;       // 4
  U32 traceLogMask;       // 8
  // Follows the three words directly, which puts the version texts at the odd offsets 13 and 29.
  // The header record has the same values in another order, with the flag at 104, so the two need
  // a copy by member.
  U8 traceEnabled;        // 12
  char driverVersion[16]; // 13
  char fwVersion[16];     // 29
  // Fills offsets 45 to 47 so that the build time falls on 48, a multiple of four.
  U8 reserved[3];         // 45
  U32 driverBuildTime;    // 48
};
ZR_CHECK_SIZE(ZL8_RTT_PARAM_T, 52);
ZR_CHECK_OFFSET(ZL8_RTT_PARAM_T, driverVersion, 13);
ZR_CHECK_OFFSET(ZL8_RTT_PARAM_T, fwVersion, 29);
ZR_CHECK_OFFSET(ZL8_RTT_PARAM_T, driverBuildTime, 48);

struct ZL8_RTT_PARAMS_T {
  // flags and status come first in the parameter, header and buffer records alike, so status can
  // be checked in the same way for the three. After that they differ: here param starts at 12,
  // behind paramMask.
  U32 flags;              // 0
  U32 status;             // 4
  U32 paramMask;          // 8
  ZL8_RTT_PARAM_T param;  // 12
};
ZR_CHECK_SIZE(ZL8_RTT_PARAMS_T, 64);

// Largest amount of trace data in one read. A trace of 100000 bytes needs four reads, three full
// ones with 98304 bytes together and a last one with 1696.
constexpr U32 ZL8_RTT_READ_BUFFER_DATA_BYTES = 32768;
constexpr U32 ZL8_RTT_FLAG_FIRST_REQUEST = 1;
// A separate bit from FIRST_REQUEST, so flags can hold 3 when a short trace starts and ends in one
// read. Test the bits with a mask and not by comparing the whole word.
constexpr U32 ZL8_RTT_FLAG_LAST_EVENT = 2;
struct ZL8_RTT_READ_BUFFER_T {
  U32 flags;        // 0
  U32 status;       // 4
  // Tells how much of data is valid in this read. The array has its full length in any case, so
  // writing out all 32768 bytes after a short read would add bytes that are not trace data.
  U32 numberBytes;  // 8
  U8 data[ZL8_RTT_READ_BUFFER_DATA_BYTES];  // 12
};
// 12 bytes of members before the data and 32768 bytes of data. Changing the constant above changes
// the record size and so the interface with the driver, not just a local buffer.
ZR_CHECK_SIZE(ZL8_RTT_READ_BUFFER_T, 32780);

#pragma pack(pop)
