// Controller records: static and dynamic information, board-maker and host
// information, receptacles, properties, patrol read and consistency check,
// personalities, NV cache, platform security, debug and auto-configuration.
// Packed, little-endian; the build checks every size and offset.
#pragma once

#include "wire/ZrCommon.h"

// The values 0 to 5 are codes to pick one from, not flags. ZR8_AUTOCFG_ADV_HOSTPD is 3, which
// equals 1 | 2, so a test with & would take it for two other options at once. Compare with ==,
// after the top bit has been masked off. The U32 base type matters here because 0x80000000 does
// not fit a signed 32-bit integer.
enum ZR8_AUTOCFG_OPTIONS : U32 {
  ZR8_AUTOCFG_NONE = 0,
  ZR8_AUTOCFG_RAID_UNCONFIGURED_GOOD = 1,
  ZR8_AUTOCFG_HOSTPD = 2,
  ZR8_AUTOCFG_ADV_HOSTPD = 3,
  ZR8_AUTOCFG_SINGLE_PD_R0 = 4,
  ZR8_AUTOCFG_SINGLE_PD_R0_WB = 5,
  // Bit 31 lies clear of the codes 0 to 5, so it can share one 32-bit word with a code. ORed with
  // ZR8_AUTOCFG_SINGLE_PD_R0 it gives 0x80000004, and value & ~mask gives 4 back. A plain ==
  // against a code fails while this bit is set.
  ZR8_AUTOCFG_AUTOSECURE_SED_MASK = 0x80000000,
};
// The enum is 32 bits wide, but the record field that holds it, bootMode in ZR8_CTRL_PROPERTIES,
// is a single byte. Using the enum as the field's type would add three bytes there and push name
// and what follows off their offsets, so convert on assignment instead.
enum ZR8_BOOT_MODE : U32 {
  ZR8_BOOT_MODE_COE = 0,
  ZR8_BOOT_MODE_SMOE = 1,
};
// "None" is 1 here, not 0. A zero-filled byte therefore matches neither value, and code that tests
// for zero to mean "no encryption" would miss ZR8_CACHE_OFFLOAD_ENCRYPTION_NONE. The two values
// are separate bits, so both together make 3.
enum ZR8_CACHE_OFFLOAD_ENCRYPTION : U32 {
  ZR8_CACHE_OFFLOAD_ENCRYPTION_NONE = 1,
  ZR8_CACHE_OFFLOAD_ENCRYPTION_AES_XTS_256 = 2,
};
// Stored in the one-byte opMode of ZR8_CC_SCHEDULE_PROPERTIES. The patrol read schedule has its
// own enum with the same numbers. The two are distinct types, so keep each with its own record
// even though a mix-up would give the same byte.
enum ZR8_CC_SCHEDULE_OPMODE : U32 {
  ZR8_CC_SCHEDULE_MODE_DISABLE = 0,
  ZR8_CC_SCHEDULE_MODE_ENABLE = 1,
};
enum ZR8_PR_SCHEDULE_OPMODE : U32 {
  ZR8_PR_SCHEDULE_MODE_DISABLE = 0,
  ZR8_PR_SCHEDULE_MODE_ENABLE = 1,
};
enum ZR8_PR_OPTIONS : U32 {
  ZR8_PR_OPTIONS_INCLUDE_SSD = 1,
};
// ZR8_PR_STATE_ABORTED is 255, the largest value that fits the one-byte state of ZR8_PR_STATUS, so
// it can't be raised. The values 4 to 254 have no name, so a switch over a received state needs a
// default branch, and the number should not index a table of five entries.
enum ZR8_PR_STATE : U32 {
  ZR8_PR_STATE_STOPPED = 0,
  ZR8_PR_STATE_READY = 1,
  ZR8_PR_STATE_ACTIVE = 2,
  ZR8_PR_STATE_SUSPENDED = 3,
  ZR8_PR_STATE_ABORTED = 255,
};
// Each unit is one bit, so a set of units fits in one value: hour, day and week give 2 | 4 | 8 =
// 14, and 14 & ZR8_EXEC_FREQ_UNIT_DAY is 4, so day is in the set. "None" has a bit of its own,
// which means that zero is no named unit at all. A new unit must take the next free bit, 16.
enum ZR8_EXEC_FREQ_UNIT : U32 {
  ZR8_EXEC_FREQ_UNIT_NONE = 1,
  ZR8_EXEC_FREQ_UNIT_HOUR = 2,
  ZR8_EXEC_FREQ_UNIT_DAY = 4,
  ZR8_EXEC_FREQ_UNIT_WEEK = 8,
};
enum ZR8_COMPATIBILITY_WARNING : U32 {
  ZR8_COMPATIBILITY_WARNING_EVT_PD_STATE_CHANGE = 1,
  ZR8_COMPATIBILITY_WARNING_TIMEOUT_520 = 2,
};
enum ZR8_CTRL_KEY_PROVIDER : U32 {
  ZR8_CTRL_KEY_PROVIDER_NONE = 0,
  ZR8_CTRL_KEY_PROVIDER_OOB = 1,
  ZR8_CTRL_KEY_PROVIDER_MGMT = 2,
};
enum ZR8_CTRL_OP_SUSPEND_RESUME : U32 {
  ZR8_CTRL_OP_SUSPEND_RESUME_PR = 1,
};
// Unknown is 0, so a zero-filled ZR8_CTRL_RECEPTACLE_INFO reads as an unknown location rather than
// as a real one. Keep that value at 0 if more locations are added, and keep new values below 256,
// since the location field is one byte.
enum ZR8_CTRL_RECEPTACLE_LOCATION : U32 {
  ZR8_CTRL_RECEPTACLE_LOCATION_UNKNOWN = 0,
  ZR8_CTRL_RECEPTACLE_LOCATION_INTERNAL = 1,
  ZR8_CTRL_RECEPTACLE_LOCATION_EXTERNAL = 2,
  ZR8_CTRL_RECEPTACLE_LOCATION_VIRTUAL = 3,
};
// These are single bits, and ZR8_DBG_AUTHORIZATION_METHOD_NONE also owns one. Zero is thus
// different from NONE. Config secure plus secure debug makes 2 | 4 = 6, and the whole set adds up
// to 63, which leaves room in the 16-bit dbgMethod of ZR8_DEBUG_STATE_INFO.
enum ZR8_DBG_AUTHORIZATION_METHOD : U32 {
  ZR8_DBG_AUTHORIZATION_METHOD_NONE = 1,
  ZR8_DBG_AUTHORIZATION_METHOD_CFG_SECURE = 2,
  ZR8_DBG_AUTHORIZATION_METHOD_SECURE_DEBUG = 4,
  ZR8_DBG_AUTHORIZATION_METHOD_NODE_LOCKED = 8,
  ZR8_DBG_AUTHORIZATION_METHOD_ENCRYPTED_SESSION = 16,
  ZR8_DBG_AUTHORIZATION_METHOD_TOKEN_ENABLE = 32,
};
// The numbers are codes, not widths, and they do not rise with the width: 3 means 16 bits, the
// narrowest, while 0 means 40 bits. Map them with a switch or a table, and never use < or > to
// compare two widths.
enum ZR8_DDR_WIDTH : U32 {
  ZR8_DDR_WIDTH_40_BIT = 0,
  ZR8_DDR_WIDTH_72_BIT = 1,
  ZR8_DDR_WIDTH_144_BIT = 2,
  ZR8_DDR_WIDTH_16_BIT = 3,
};
// The named modes use separate bits, 1, 2 and 4, with 0 for unknown. A value of 3 is therefore not
// a fourth mode but common and SRIS together. A lookup table indexed by the value would need a
// hole at 3.
enum ZR8_PCIE_CLOCK_MODE : U32 {
  ZR8_PCIE_CLOCK_MODE_UNKNOWN = 0,
  ZR8_PCIE_CLOCK_MODE_COMMON = 1,
  ZR8_PCIE_CLOCK_MODE_SRIS = 2,
  ZR8_PCIE_CLOCK_MODE_SRNS = 4,
};
// The matching field, rebuildOperatingMode in ZR8_CTRL_PROPERTIES, is one byte wide. Zero stands
// for unknown, so a cleared properties record does not choose between favouring the rebuild and
// favouring host I/O.
enum ZR8_REBUILD_OPERATING_MODE : U32 {
  ZR8_REBUILD_OPERATING_MODE_UNKNOWN = 0,
  ZR8_REBUILD_OPERATING_MODE_PRIORITY_REBUILD = 1,
  ZR8_REBUILD_OPERATING_MODE_PRIORITY_IOPS = 2,
};
// The status is a set of bits, and unknown is a bit of its own rather than zero. BA_OK with
// EKMC_PRESENT reads as 2 | 32 = 34, so comparing the whole value with
// ZR8_SECURITY_EKM_STATUS_BA_OK would fail there; test the bit with &. The named bits add up to 63
// and so fit the one-byte EKMStatus of ZR8_HOST_INFO.
enum ZR8_SECURITY_EKM_STATUS : U32 {
  ZR8_SECURITY_EKM_STATUS_UNKNOWN = 1,
  ZR8_SECURITY_EKM_STATUS_BA_OK = 2,
  ZR8_SECURITY_EKM_STATUS_BA_NOT_SUPPORTED = 4,
  ZR8_SECURITY_EKM_STATUS_BA_FAILED = 8,
  ZR8_SECURITY_EKM_STATUS_BA_UNCONFIGURED = 16,
  ZR8_SECURITY_EKM_STATUS_EKMC_PRESENT = 32,
};
// Numbering starts at 1, so a zero-filled action field does not match the freeing of a slot. Keep
// 0 out of this list when more actions are added.
enum ZR8_PSEC_SLOT_MANAGEMENT_ACTION : U32 {
  ZR8_PSEC_SLOT_MANAGEMENT_ACTION_FREE_SLOT = 1,
};

#pragma pack(push, 1)

// ZR8_CTRL_STATIC_INFO (336 bytes)
struct ZR8_CTRL_STATIC_INFO {
  // With one-byte packing the member widths alone fix the layout: the header takes 8 bytes, ref
  // takes 4, and pci follows at 12. Widening, adding or moving a member shifts what comes after
  // it. New data should therefore come out of a reserved array, with that array shortened by the
  // same number of bytes, so that the size stays 336.
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // This block is 32 bytes long: four 16-bit IDs make 8, the revision 2, the BDF 2, the class code
  // 3 and the reserved tail 17. A field added here must shorten the tail by its own size, or
  // hostInterface leaves offset 44.
  struct pci_t {
    U16 vendorId;  // 12
    U16 devId;  // 14
    U16 subVendorId;  // 16
    U16 subDevId;  // 18
    U8 chipRevision[2];  // 20
    ZR8_PCI_BDF bdf;  // 22
    // The base class comes first here, whereas PCI configuration space keeps the programming
    // interface at the lowest address and the base class at the highest. For a RAID controller
    // (base class 01h, subclass 04h, interface 00h) this record holds 01 04 00. Copying the three
    // bytes straight from configuration space would reverse them.
    struct classCode_t {
      U8 baseClassCode;  // 24
      U8 subClassCode;  // 25
      U8 programmingInterface;  // 26
    } classCode;  // 24
    U8 reserved[17];  // 27
  } pci;  // 12
  // This is the pattern for the bit groups in the records: a raw word, and accessors that name a
  // start bit and a width. PCIE is bit 0 and reserved0 is bits 1 to 7, which together fill the
  // byte. C++ leaves the placement of real bit-fields to the compiler, so they could not promise
  // these positions. A setter reads raw, changes it and writes it back, which is not atomic; two
  // threads setting different bits of one word can lose an update.
  struct hostInterface_t {
    U8 raw;  // 44
    U8 maxPciLinkSpeed;  // 45
    U8 maxPortWidth;  // 46
    U8 PCIE() const { return zrBits<U8>(raw, 0, 1); }
    void setPCIE(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    U8 reserved0() const { return zrBits<U8>(raw, 1, 7); }
    void setReserved0(U8 v) { raw = zrSetBits(raw, 1, 7, v); }
  } hostInterface;  // 44
  // A second chipRevision, apart from the two-byte one inside pci. They differ in length and
  // place, so pci.chipRevision and chipRevision can't stand in for each other, and a copy sized
  // for one is wrong for the other.
  U8 chipRevision[8];  // 47
  // Packing keeps the compiler from inserting padding, so the gap has to be spelled out. The
  // revision ends at 47 + 8 = 55, and this byte brings the next block to 56, a multiple of 8.
  U8 pad1;  // 55
  // The two speeds take 4 bytes and the pad another 4, so the block is 8 bytes long and sasAddr
  // starts at 64. Without the pad, the 64-bit address would land on 60.
  struct deviceInterface_t {
    U16 pciLinkSpeed;  // 56
    U16 sasSataSpeed;  // 58
    U8 pad[4];  // 60
  } deviceInterface;  // 56
  // Offset 64 is a multiple of 8, but under one-byte packing the record itself may start at any
  // address. Read the member through the struct, or copy it out with memcpy. A plain U64 pointer
  // to it may be misaligned, which some processors do not accept.
  U64 sasAddr;  // 64
  U32 maxPersistentId;  // 72
  U16 maxKeyIdLength;  // 76
  U16 maxLockKeyLength;  // 78
  U16 maxSecretKeyLength;  // 80
  U8 maxEscrowKeys;  // 82
  // Three independent yes/no answers, one for each kind of text. A raw value of 0x05 has bits 0
  // and 2 set: non-printable characters are supported in the key ID and the secret key, but not in
  // the lock key. Testing raw for non-zero would not tell these apart.
  struct supportNonPrintableLKM_t {
    U8 raw;  // 83
    U8 keyId() const { return zrBits<U8>(raw, 0, 1); }
    void setKeyId(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    U8 lockKey() const { return zrBits<U8>(raw, 1, 1); }
    void setLockKey(U8 v) { raw = zrSetBits(raw, 1, 1, v); }
    U8 secretKey() const { return zrBits<U8>(raw, 2, 1); }
    void setSecretKey(U8 v) { raw = zrSetBits(raw, 2, 1, v); }
    U8 reserved() const { return zrBits<U8>(raw, 3, 5); }
    void setReserved(U8 v) { raw = zrSetBits(raw, 3, 5, v); }
  } supportNonPrintableLKM;  // 83
  // The major number sits in the lowest byte, so raw values do not sort by version. Version 7.10
  // is 7 | 10 << 8 = 0x0A07, while 8.2 is 0x0208, which is smaller although the version is higher.
  // Compare major(), then minor(), then unit() and development(). The widths 8, 8, 4 and 12 fill
  // the 32 bits.
  struct zr8APIVersion_t {
    U32 raw;  // 84
    U32 major() const { return zrBits<U32>(raw, 0, 8); }
    void setMajor(U32 v) { raw = zrSetBits(raw, 0, 8, v); }
    U32 minor() const { return zrBits<U32>(raw, 8, 8); }
    void setMinor(U32 v) { raw = zrSetBits(raw, 8, 8, v); }
    U32 unit() const { return zrBits<U32>(raw, 16, 4); }
    void setUnit(U32 v) { raw = zrSetBits(raw, 16, 4, v); }
    U32 development() const { return zrBits<U32>(raw, 20, 12); }
    void setDevelopment(U32 v) { raw = zrSetBits(raw, 20, 12, v); }
  } zr8APIVersion;  // 84
  // Bits 0 to 13 are single flags and the other 18 are reserved. To add a flag, give it bit 14 and
  // change the reserved pair to start 15, width 17; if reserved kept its old range, setReserved
  // would write over the new flag. The upgrade key and its slot have separate bits, so a slot can
  // be reported without a key in it.
  struct hwPresent_t {
    U32 raw;  // 88
    U32 energyPack() const { return zrBits<U32>(raw, 0, 1); }
    void setEnergyPack(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 nvram() const { return zrBits<U32>(raw, 1, 1); }
    void setNvram(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 uart() const { return zrBits<U32>(raw, 2, 1); }
    void setUart(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 memory() const { return zrBits<U32>(raw, 3, 1); }
    void setMemory(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 flash() const { return zrBits<U32>(raw, 4, 1); }
    void setFlash(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 expander() const { return zrBits<U32>(raw, 5, 1); }
    void setExpander(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 upgradeKey() const { return zrBits<U32>(raw, 6, 1); }
    void setUpgradeKey(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    U32 upgradeKeySlot() const { return zrBits<U32>(raw, 7, 1); }
    void setUpgradeKeySlot(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 tempSensorChip() const { return zrBits<U32>(raw, 8, 1); }
    void setTempSensorChip(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 tempSensorBoard() const { return zrBits<U32>(raw, 9, 1); }
    void setTempSensorBoard(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 upgradableBoardLogic() const { return zrBits<U32>(raw, 10, 1); }
    void setUpgradableBoardLogic(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 pciSwitch() const { return zrBits<U32>(raw, 11, 1); }
    void setPciSwitch(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 ctrlFan() const { return zrBits<U32>(raw, 12, 1); }
    void setCtrlFan(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
    U32 IRCMemory() const { return zrBits<U32>(raw, 13, 1); }
    void setIRCMemory(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 14, 18); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 14, 18, v); }
  } hwPresent;  // 88
  // The unit is in the name for this field only. The memory sizes that follow, from NVRAMSize to
  // OCMMemorySize, do not name theirs and range from 8 to 32 bits in width. Do not add them up or
  // print them with one shared unit without knowing the unit of each.
  U32 maxRequestSizeInBytes;  // 92
  U16 maxConcurrentCmds;  // 96
  U16 NVRAMSize;  // 98
  U32 DDRMemorySize;  // 100
  U16 DDRWidth;  // 104
  U16 NORFlashSize;  // 106
  U32 gildvaneFlashSize;  // 108
  U8 OCMMemorySize;  // 112
  U8 partitionsInDDF;  // 113
  U16 ddfSize;  // 114
  // The bit number is not the RAID level: level 5 is bit 2, level 6 is bit 4 and level 10 is bit
  // 5, so 1 << level picks the wrong flag. A controller with levels 0, 1 and 5 reports 0x07; one
  // with only 6 and 60 reports 0x90. Bits 0 to 7 follow the order of the words in
  // pdsForRaidLevels, but from bit 8 on the two orders part, so a bit number can't be used as a
  // word index.
  struct raidLevels_t {
    U32 raw;  // 116
    U32 raidLevel_0() const { return zrBits<U32>(raw, 0, 1); }
    void setRaidLevel_0(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 raidLevel_1() const { return zrBits<U32>(raw, 1, 1); }
    void setRaidLevel_1(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 raidLevel_5() const { return zrBits<U32>(raw, 2, 1); }
    void setRaidLevel_5(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 raidLevel_1E() const { return zrBits<U32>(raw, 3, 1); }
    void setRaidLevel_1E(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 raidLevel_6() const { return zrBits<U32>(raw, 4, 1); }
    void setRaidLevel_6(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 raidLevel_10() const { return zrBits<U32>(raw, 5, 1); }
    void setRaidLevel_10(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 raidLevel_50() const { return zrBits<U32>(raw, 6, 1); }
    void setRaidLevel_50(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    U32 raidLevel_60() const { return zrBits<U32>(raw, 7, 1); }
    void setRaidLevel_60(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 SRL_03() const { return zrBits<U32>(raw, 8, 1); }
    void setSRL_03(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 raidLevel_00() const { return zrBits<U32>(raw, 9, 1); }
    void setRaidLevel_00(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 raidLevel_1E_RLQ0() const { return zrBits<U32>(raw, 10, 1); }
    void setRaidLevel_1E_RLQ0(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 raidLevel_1E0_RLQ0() const { return zrBits<U32>(raw, 11, 1); }
    void setRaidLevel_1E0_RLQ0(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 12, 20); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 12, 20, v); }
  } raidLevels;  // 116
  // Three single flags, with bits 3 to 31 reserved. Note the sense of hideMemorySizeDisplay: a set
  // bit takes the size away, so a zeroed word leaves it visible.
  struct adapterPresentation_t {
    U32 raw;  // 120
    U32 fwAndEventTimeInGMT() const { return zrBits<U32>(raw, 0, 1); }
    void setFwAndEventTimeInGMT(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 sizeInBase10units() const { return zrBits<U32>(raw, 1, 1); }
    void setSizeInBase10units(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 hideMemorySizeDisplay() const { return zrBits<U32>(raw, 2, 1); }
    void setHideMemorySizeDisplay(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 3, 29); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 3, 29, v); }
  } adapterPresentation;  // 120
  // The flags run over three words, and bit numbers start again in each: bit 0 is
  // supportEnclAffinity in raw0, supportResizeArray in raw1 and supportAutoCfgExecuteOnce in raw2.
  // The word named in an accessor is therefore as important as the bit, and a getter and its
  // setter must agree on both. raw0 and raw1 have their 32 bits given out; room is left in bits 25
  // to 31 of raw2 and in the two reserved words, which keep the block at 20 bytes.
  struct adapterOperations_t {
    U32 raw0;  // 124
    U32 raw1;  // 128
    U32 raw2;  // 132
    U32 reserved2;  // 136
    U32 reserved3;  // 140
    U32 supportEnclAffinity() const { return zrBits<U32>(raw0, 0, 1); }
    void setSupportEnclAffinity(U32 v) { raw0 = zrSetBits(raw0, 0, 1, v); }
    U32 supportForeignConfigImport() const { return zrBits<U32>(raw0, 1, 1); }
    void setSupportForeignConfigImport(U32 v) { raw0 = zrSetBits(raw0, 1, 1, v); }
    U32 supportForeignConfigClear() const { return zrBits<U32>(raw0, 2, 1); }
    void setSupportForeignConfigClear(U32 v) { raw0 = zrSetBits(raw0, 2, 1, v); }
    U32 supportSelfDiagCheck() const { return zrBits<U32>(raw0, 3, 1); }
    void setSupportSelfDiagCheck(U32 v) { raw0 = zrSetBits(raw0, 3, 1, v); }
    U32 supportDiagRetentionTest() const { return zrBits<U32>(raw0, 4, 1); }
    void setSupportDiagRetentionTest(U32 v) { raw0 = zrSetBits(raw0, 4, 1, v); }
    U32 supportDiagColInfo() const { return zrBits<U32>(raw0, 5, 1); }
    void setSupportDiagColInfo(U32 v) { raw0 = zrSetBits(raw0, 5, 1, v); }
    U32 supportAbortCCOnError() const { return zrBits<U32>(raw0, 6, 1); }
    void setSupportAbortCCOnError(U32 v) { raw0 = zrSetBits(raw0, 6, 1, v); }
    U32 supportMultipath() const { return zrBits<U32>(raw0, 7, 1); }
    void setSupportMultipath(U32 v) { raw0 = zrSetBits(raw0, 7, 1, v); }
    U32 supportLockmer() const { return zrBits<U32>(raw0, 8, 1); }
    void setSupportLockmer(U32 v) { raw0 = zrSetBits(raw0, 8, 1, v); }
    U32 supportLockmerSuggest() const { return zrBits<U32>(raw0, 9, 1); }
    void setSupportLockmerSuggest(U32 v) { raw0 = zrSetBits(raw0, 9, 1, v); }
    U32 supportLockKeyPerPD() const { return zrBits<U32>(raw0, 10, 1); }
    void setSupportLockKeyPerPD(U32 v) { raw0 = zrSetBits(raw0, 10, 1, v); }
    U32 supportPortableLockKey() const { return zrBits<U32>(raw0, 11, 1); }
    void setSupportPortableLockKey(U32 v) { raw0 = zrSetBits(raw0, 11, 1, v); }
    U32 supportPersistentIdReuse() const { return zrBits<U32>(raw0, 12, 1); }
    void setSupportPersistentIdReuse(U32 v) { raw0 = zrSetBits(raw0, 12, 1, v); }
    U32 supportReprovisionWithPSID() const { return zrBits<U32>(raw0, 13, 1); }
    void setSupportReprovisionWithPSID(U32 v) { raw0 = zrSetBits(raw0, 13, 1, v); }
    // Two bits wide, so the result is 0 to 3, not just 0 or 1. With raw0 equal to 0xC000 it
    // returns 3, and a check for == 1 would fail. supportEKM has the same shape in bits 16 and 17,
    // which is why the single flags resume at bit 18.
    U32 supportLKM() const { return zrBits<U32>(raw0, 14, 2); }
    void setSupportLKM(U32 v) { raw0 = zrSetBits(raw0, 14, 2, v); }
    U32 supportEKM() const { return zrBits<U32>(raw0, 16, 2); }
    void setSupportEKM(U32 v) { raw0 = zrSetBits(raw0, 16, 2, v); }
    U32 supportLKMToEKM() const { return zrBits<U32>(raw0, 18, 1); }
    void setSupportLKMToEKM(U32 v) { raw0 = zrSetBits(raw0, 18, 1, v); }
    U32 supportEKMToLKM() const { return zrBits<U32>(raw0, 19, 1); }
    void setSupportEKMToLKM(U32 v) { raw0 = zrSetBits(raw0, 19, 1, v); }
    // This bit and the next hold their places so that supportLdbbm stays at bit 22. Closing the
    // gap would move the flags above it and make them read the wrong capability.
    U32 reserved_20() const { return zrBits<U32>(raw0, 20, 1); }
    void setReserved_20(U32 v) { raw0 = zrSetBits(raw0, 20, 1, v); }
    U32 reserved_21() const { return zrBits<U32>(raw0, 21, 1); }
    void setReserved_21(U32 v) { raw0 = zrSetBits(raw0, 21, 1, v); }
    // The same name exists in ldOperations, at bit 6 of another word. They are two separate bits:
    // this one belongs to the adapter's set, that one to the virtual drive set, and setting either
    // leaves the other as it was.
    U32 supportLdbbm() const { return zrBits<U32>(raw0, 22, 1); }
    void setSupportLdbbm(U32 v) { raw0 = zrSetBits(raw0, 22, 1, v); }
    U32 supportShieldState() const { return zrBits<U32>(raw0, 23, 1); }
    void setSupportShieldState(U32 v) { raw0 = zrSetBits(raw0, 23, 1, v); }
    U32 supportSSDLdDiskCacheChange() const { return zrBits<U32>(raw0, 24, 1); }
    void setSupportSSDLdDiskCacheChange(U32 v) { raw0 = zrSetBits(raw0, 24, 1, v); }
    U32 supportSuspendResumeBGops() const { return zrBits<U32>(raw0, 25, 1); }
    void setSupportSuspendResumeBGops(U32 v) { raw0 = zrSetBits(raw0, 25, 1, v); }
    U32 supportEmergencySpares() const { return zrBits<U32>(raw0, 26, 1); }
    void setSupportEmergencySpares(U32 v) { raw0 = zrSetBits(raw0, 26, 1, v); }
    U32 supportDeviceMgmtPEL() const { return zrBits<U32>(raw0, 27, 1); }
    void setSupportDeviceMgmtPEL(U32 v) { raw0 = zrSetBits(raw0, 27, 1, v); }
    U32 supportPlatformSecurity() const { return zrBits<U32>(raw0, 28, 1); }
    void setSupportPlatformSecurity(U32 v) { raw0 = zrSetBits(raw0, 28, 1, v); }
    U32 supportCCSchedule() const { return zrBits<U32>(raw0, 29, 1); }
    void setSupportCCSchedule(U32 v) { raw0 = zrSetBits(raw0, 29, 1, v); }
    U32 supportPatrolRead() const { return zrBits<U32>(raw0, 30, 1); }
    void setSupportPatrolRead(U32 v) { raw0 = zrSetBits(raw0, 30, 1, v); }
    U32 supportSSDPatrolRead() const { return zrBits<U32>(raw0, 31, 1); }
    void setSupportSSDPatrolRead(U32 v) { raw0 = zrSetBits(raw0, 31, 1, v); }
    // The accessors move on to raw1 here, since supportSSDPatrolRead took bit 31 of raw0. No field
    // is split across two words, so a field of two or more bits must fit into what is left of its
    // word or start in the next one.
    U32 supportResizeArray() const { return zrBits<U32>(raw1, 0, 1); }
    void setSupportResizeArray(U32 v) { raw1 = zrSetBits(raw1, 0, 1, v); }
    U32 supportEmulatedDrives() const { return zrBits<U32>(raw1, 1, 1); }
    void setSupportEmulatedDrives(U32 v) { raw1 = zrSetBits(raw1, 1, 1, v); }
    U32 supportLimitedDedHSP() const { return zrBits<U32>(raw1, 2, 1); }
    void setSupportLimitedDedHSP(U32 v) { raw1 = zrSetBits(raw1, 2, 1, v); }
    U32 supportFactoryDefaultsSet() const { return zrBits<U32>(raw1, 3, 1); }
    void setSupportFactoryDefaultsSet(U32 v) { raw1 = zrSetBits(raw1, 3, 1, v); }
    U32 supportPersonality() const { return zrBits<U32>(raw1, 4, 1); }
    void setSupportPersonality(U32 v) { raw1 = zrSetBits(raw1, 4, 1, v); }
    U32 supportNVCacheInfoGet() const { return zrBits<U32>(raw1, 5, 1); }
    void setSupportNVCacheInfoGet(U32 v) { raw1 = zrSetBits(raw1, 5, 1, v); }
    U32 supportNVCacheErase() const { return zrBits<U32>(raw1, 6, 1); }
    void setSupportNVCacheErase(U32 v) { raw1 = zrSetBits(raw1, 6, 1, v); }
    U32 supportCacheOffloadEncryption() const { return zrBits<U32>(raw1, 7, 1); }
    void setSupportCacheOffloadEncryption(U32 v) { raw1 = zrSetBits(raw1, 7, 1, v); }
    U32 supportCacheBypassModes() const { return zrBits<U32>(raw1, 8, 1); }
    void setSupportCacheBypassModes(U32 v) { raw1 = zrSetBits(raw1, 8, 1, v); }
    U32 supportPurgeCacheDuringLDDelete() const { return zrBits<U32>(raw1, 9, 1); }
    void setSupportPurgeCacheDuringLDDelete(U32 v) { raw1 = zrSetBits(raw1, 9, 1, v); }
    U32 supportBoardLogicUpdate() const { return zrBits<U32>(raw1, 10, 1); }
    void setSupportBoardLogicUpdate(U32 v) { raw1 = zrSetBits(raw1, 10, 1, v); }
    U32 supportIbuttonless() const { return zrBits<U32>(raw1, 11, 1); }
    void setSupportIbuttonless(U32 v) { raw1 = zrSetBits(raw1, 11, 1, v); }
    U32 supportR6IndividualPDSuspendResume() const { return zrBits<U32>(raw1, 12, 1); }
    void setSupportR6IndividualPDSuspendResume(U32 v) { raw1 = zrSetBits(raw1, 12, 1, v); }
    U32 supportSESCtrlInMultipathCfg() const { return zrBits<U32>(raw1, 13, 1); }
    void setSupportSESCtrlInMultipathCfg(U32 v) { raw1 = zrSetBits(raw1, 13, 1, v); }
    U32 supportDualFWUpdate() const { return zrBits<U32>(raw1, 14, 1); }
    void setSupportDualFWUpdate(U32 v) { raw1 = zrSetBits(raw1, 14, 1, v); }
    U32 supportHostInfo() const { return zrBits<U32>(raw1, 15, 1); }
    void setSupportHostInfo(U32 v) { raw1 = zrSetBits(raw1, 15, 1, v); }
    U32 supportGVHealthInfo() const { return zrBits<U32>(raw1, 16, 1); }
    void setSupportGVHealthInfo(U32 v) { raw1 = zrSetBits(raw1, 16, 1, v); }
    U32 supportPCIe() const { return zrBits<U32>(raw1, 17, 1); }
    void setSupportPCIe(U32 v) { raw1 = zrSetBits(raw1, 17, 1, v); }
    U32 supportExtMfgVPD() const { return zrBits<U32>(raw1, 18, 1); }
    void setSupportExtMfgVPD(U32 v) { raw1 = zrSetBits(raw1, 18, 1, v); }
    U32 supportSnapDump() const { return zrBits<U32>(raw1, 19, 1); }
    void setSupportSnapDump(U32 v) { raw1 = zrSetBits(raw1, 19, 1, v); }
    // The old flag keeps bit 20 of raw1, while supportMultiFunction has its own place at bit 17 of
    // raw2. Nothing links the two, so setting one does not set the other. The old position must
    // stay taken, or a reader that still looks at it would see an unrelated capability.
    U32 deprecated_supportMultiFunction() const { return zrBits<U32>(raw1, 20, 1); }
    void setDeprecated_supportMultiFunction(U32 v) { raw1 = zrSetBits(raw1, 20, 1, v); }
    U32 supportEnergyPack() const { return zrBits<U32>(raw1, 21, 1); }
    void setSupportEnergyPack(U32 v) { raw1 = zrSetBits(raw1, 21, 1, v); }
    U32 supportEnergyPackVPD() const { return zrBits<U32>(raw1, 22, 1); }
    void setSupportEnergyPackVPD(U32 v) { raw1 = zrSetBits(raw1, 22, 1, v); }
    U32 supportSASConfig() const { return zrBits<U32>(raw1, 23, 1); }
    void setSupportSASConfig(U32 v) { raw1 = zrSetBits(raw1, 23, 1, v); }
    // Two bits, 24 and 25, unlike its PCIe counterpart, which is the single bit 27. The result can
    // be 0 to 3, so the two link speed capabilities should not be handled by one shared yes/no
    // test.
    U32 supportSASLinkSpeedSet() const { return zrBits<U32>(raw1, 24, 2); }
    void setSupportSASLinkSpeedSet(U32 v) { raw1 = zrSetBits(raw1, 24, 2, v); }
    U32 supportPCIeConfig() const { return zrBits<U32>(raw1, 26, 1); }
    void setSupportPCIeConfig(U32 v) { raw1 = zrSetBits(raw1, 26, 1, v); }
    U32 supportPCIeLinkSpeedSet() const { return zrBits<U32>(raw1, 27, 1); }
    void setSupportPCIeLinkSpeedSet(U32 v) { raw1 = zrSetBits(raw1, 27, 1, v); }
    U32 supportPCIeConfigLaneMapping() const { return zrBits<U32>(raw1, 28, 1); }
    void setSupportPCIeConfigLaneMapping(U32 v) { raw1 = zrSetBits(raw1, 28, 1, v); }
    U32 supportSASLinkSpeedMix() const { return zrBits<U32>(raw1, 29, 1); }
    void setSupportSASLinkSpeedMix(U32 v) { raw1 = zrSetBits(raw1, 29, 1, v); }
    U32 supportPCIeLinkSpeedMix() const { return zrBits<U32>(raw1, 30, 1); }
    void setSupportPCIeLinkSpeedMix(U32 v) { raw1 = zrSetBits(raw1, 30, 1, v); }
    U32 supportEnhancedScheduling() const { return zrBits<U32>(raw1, 31, 1); }
    void setSupportEnhancedScheduling(U32 v) { raw1 = zrSetBits(raw1, 31, 1, v); }
    // The count starts again at bit 0, now in raw2. When copying an accessor pair from the group
    // above, change raw1 to raw2 in the getter as well as in both places of the setter. A setter
    // that read one word and stored into another would overwrite 32 flags at once.
    U32 supportAutoCfgExecuteOnce() const { return zrBits<U32>(raw2, 0, 1); }
    void setSupportAutoCfgExecuteOnce(U32 v) { raw2 = zrSetBits(raw2, 0, 1, v); }
    U32 supportNVMeRecover() const { return zrBits<U32>(raw2, 1, 1); }
    void setSupportNVMeRecover(U32 v) { raw2 = zrSetBits(raw2, 1, 1, v); }
    // The prefix marks a bit whose place is kept. The flag supportNVMeReconfigure is found in
    // pdOperations, at bit 17, and the two are read and set separately.
    U32 deprecated_supportNVMeReconfigure() const { return zrBits<U32>(raw2, 2, 1); }
    void setDeprecated_supportNVMeReconfigure(U32 v) { raw2 = zrSetBits(raw2, 2, 1, v); }
    U32 supportPCIeClockMode() const { return zrBits<U32>(raw2, 3, 1); }
    void setSupportPCIeClockMode(U32 v) { raw2 = zrSetBits(raw2, 3, 1, v); }
    U32 supportLdUnmap() const { return zrBits<U32>(raw2, 4, 1); }
    void setSupportLdUnmap(U32 v) { raw2 = zrSetBits(raw2, 4, 1, v); }
    U32 supportLdWSUnmap() const { return zrBits<U32>(raw2, 5, 1); }
    void setSupportLdWSUnmap(U32 v) { raw2 = zrSetBits(raw2, 5, 1, v); }
    U32 supportLdSizeAssist() const { return zrBits<U32>(raw2, 6, 1); }
    void setSupportLdSizeAssist(U32 v) { raw2 = zrSetBits(raw2, 6, 1, v); }
    U32 supportPackedInfoGet() const { return zrBits<U32>(raw2, 7, 1); }
    void setSupportPackedInfoGet(U32 v) { raw2 = zrSetBits(raw2, 7, 1, v); }
    U32 supportDebugAuthorization() const { return zrBits<U32>(raw2, 8, 1); }
    void setSupportDebugAuthorization(U32 v) { raw2 = zrSetBits(raw2, 8, 1, v); }
    U32 supportDPM() const { return zrBits<U32>(raw2, 9, 1); }
    void setSupportDPM(U32 v) { raw2 = zrSetBits(raw2, 9, 1, v); }
    U32 supportCMDTimeoutInfo() const { return zrBits<U32>(raw2, 10, 1); }
    void setSupportCMDTimeoutInfo(U32 v) { raw2 = zrSetBits(raw2, 10, 1, v); }
    U32 supportPdParallelFwDownload() const { return zrBits<U32>(raw2, 11, 1); }
    void setSupportPdParallelFwDownload(U32 v) { raw2 = zrSetBits(raw2, 11, 1, v); }
    U32 supportPdReplicateIO() const { return zrBits<U32>(raw2, 12, 1); }
    void setSupportPdReplicateIO(U32 v) { raw2 = zrSetBits(raw2, 12, 1, v); }
    U32 supportMakersAuthority() const { return zrBits<U32>(raw2, 13, 1); }
    void setSupportMakersAuthority(U32 v) { raw2 = zrSetBits(raw2, 13, 1, v); }
    U32 supportSedPdFwDownloadMgmt() const { return zrBits<U32>(raw2, 14, 1); }
    void setSupportSedPdFwDownloadMgmt(U32 v) { raw2 = zrSetBits(raw2, 14, 1, v); }
    U32 supportDebugStateInfo() const { return zrBits<U32>(raw2, 15, 1); }
    void setSupportDebugStateInfo(U32 v) { raw2 = zrSetBits(raw2, 15, 1, v); }
    U32 supportKekHmacKeyMgmt() const { return zrBits<U32>(raw2, 16, 1); }
    void setSupportKekHmacKeyMgmt(U32 v) { raw2 = zrSetBits(raw2, 16, 1, v); }
    U32 supportMultiFunction() const { return zrBits<U32>(raw2, 17, 1); }
    void setSupportMultiFunction(U32 v) { raw2 = zrSetBits(raw2, 17, 1, v); }
    U32 supportFunctionProfileMgmt() const { return zrBits<U32>(raw2, 18, 1); }
    void setSupportFunctionProfileMgmt(U32 v) { raw2 = zrSetBits(raw2, 18, 1, v); }
    U32 supportEscrowKeyClear() const { return zrBits<U32>(raw2, 19, 1); }
    void setSupportEscrowKeyClear(U32 v) { raw2 = zrSetBits(raw2, 19, 1, v); }
    U32 supportSIDOwnership() const { return zrBits<U32>(raw2, 20, 1); }
    void setSupportSIDOwnership(U32 v) { raw2 = zrSetBits(raw2, 20, 1, v); }
    U32 supportPDIPassthru() const { return zrBits<U32>(raw2, 21, 1); }
    void setSupportPDIPassthru(U32 v) { raw2 = zrSetBits(raw2, 21, 1, v); }
    U32 supportFactoryRepurpose() const { return zrBits<U32>(raw2, 22, 1); }
    void setSupportFactoryRepurpose(U32 v) { raw2 = zrSetBits(raw2, 22, 1, v); }
    U32 supportFunctionAutoAssignPolicy() const { return zrBits<U32>(raw2, 23, 1); }
    void setSupportFunctionAutoAssignPolicy(U32 v) { raw2 = zrSetBits(raw2, 23, 1, v); }
    U32 supportFactoryDefaultsProfileReset() const { return zrBits<U32>(raw2, 24, 1); }
    void setSupportFactoryDefaultsProfileReset(U32 v) { raw2 = zrSetBits(raw2, 24, 1, v); }
    // The last seven bits, 25 to 31. The next flag would take bit 25, and this pair would then
    // become start 26, width 6. The start and width of the top field should add up to 32.
    U32 reserved1() const { return zrBits<U32>(raw2, 25, 7); }
    void setReserved1(U32 v) { raw2 = zrSetBits(raw2, 25, 7, v); }
  } adapterOperations;  // 124
  // Three different things here have "reserved" in their names: reserved1 is a whole second word,
  // reserved_0 is the single bit 2, and reserved() is the top 15 bits of raw. Clearing one does
  // not clear the others.
  struct ldOperations_t {
    U32 raw;  // 144
    U32 reserved1;  // 148
    U32 readPolicy() const { return zrBits<U32>(raw, 0, 1); }
    void setReadPolicy(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 writePolicy() const { return zrBits<U32>(raw, 1, 1); }
    void setWritePolicy(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 reserved_0() const { return zrBits<U32>(raw, 2, 1); }
    void setReserved_0(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 diskCachePolicy() const { return zrBits<U32>(raw, 3, 1); }
    void setDiskCachePolicy(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    // Two bits, 4 and 5, giving 0 to 3. Turning the result into a bool loses the difference
    // between 1, 2 and 3.
    U32 supportOCE() const { return zrBits<U32>(raw, 4, 2); }
    void setSupportOCE(U32 v) { raw = zrSetBits(raw, 4, 2, v); }
    U32 supportLdbbm() const { return zrBits<U32>(raw, 6, 1); }
    void setSupportLdbbm(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    // Bits 7 to 14 form two runs of four in the same order: single-drive RAID 0, RAID 0, RAID 1,
    // and RAID 5 with 6. The WSUnmap flag is always four bits above its Unmap partner, so RAID 1
    // uses bits 9 and 13. Keep that distance if the runs are ever extended, and do not take one
    // flag as proof of the other.
    U32 supportUnmapForSingleDriveR0LDs() const { return zrBits<U32>(raw, 7, 1); }
    void setSupportUnmapForSingleDriveR0LDs(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 supportUnmapForR0LDs() const { return zrBits<U32>(raw, 8, 1); }
    void setSupportUnmapForR0LDs(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 supportUnmapForR1LDs() const { return zrBits<U32>(raw, 9, 1); }
    void setSupportUnmapForR1LDs(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 supportUnmapForR5R6LDs() const { return zrBits<U32>(raw, 10, 1); }
    void setSupportUnmapForR5R6LDs(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 supportWSUnmapForSingleDriveR0LDs() const { return zrBits<U32>(raw, 11, 1); }
    void setSupportWSUnmapForSingleDriveR0LDs(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 supportWSUnmapForR0LDs() const { return zrBits<U32>(raw, 12, 1); }
    void setSupportWSUnmapForR0LDs(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
    U32 supportWSUnmapForR1LDs() const { return zrBits<U32>(raw, 13, 1); }
    void setSupportWSUnmapForR1LDs(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
    U32 supportWSUnmapForR5R6LDs() const { return zrBits<U32>(raw, 14, 1); }
    void setSupportWSUnmapForR5R6LDs(U32 v) { raw = zrSetBits(raw, 14, 1, v); }
    U32 supportT10Atomicity() const { return zrBits<U32>(raw, 15, 1); }
    void setSupportT10Atomicity(U32 v) { raw = zrSetBits(raw, 15, 1, v); }
    U32 supportLDSecureErase() const { return zrBits<U32>(raw, 16, 1); }
    void setSupportLDSecureErase(U32 v) { raw = zrSetBits(raw, 16, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 17, 15); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 17, 15, v); }
  } ldOperations;  // 144
  // One word of flags and one reserved word, 8 bytes in all. Apart from the two-bit
  // supportManualPDPowerState and the reserved top, the fields are single bits. Bits 20 to 31 are
  // free for growth before reserved1 has to be touched.
  struct pdOperations_t {
    U32 raw;  // 152
    U32 reserved1;  // 156
    U32 supportForceOnline() const { return zrBits<U32>(raw, 0, 1); }
    void setSupportForceOnline(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 supportMakeOffline() const { return zrBits<U32>(raw, 1, 1); }
    void setSupportMakeOffline(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 supportMakeFailed() const { return zrBits<U32>(raw, 2, 1); }
    void setSupportMakeFailed(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 supportSpinDownUnconfigured() const { return zrBits<U32>(raw, 3, 1); }
    void setSupportSpinDownUnconfigured(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 supportSpinDownHS() const { return zrBits<U32>(raw, 4, 1); }
    void setSupportSpinDownHS(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 supportSpinDownConfigured() const { return zrBits<U32>(raw, 5, 1); }
    void setSupportSpinDownConfigured(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 supportT10PowerState() const { return zrBits<U32>(raw, 6, 1); }
    void setSupportT10PowerState(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    U32 supportTemperature() const { return zrBits<U32>(raw, 7, 1); }
    void setSupportTemperature(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 supportWCE() const { return zrBits<U32>(raw, 8, 1); }
    void setSupportWCE(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 supportDegradedMedia() const { return zrBits<U32>(raw, 9, 1); }
    void setSupportDegradedMedia(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 supportPDSecureErase() const { return zrBits<U32>(raw, 10, 1); }
    void setSupportPDSecureErase(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 supportMarkMissing() const { return zrBits<U32>(raw, 11, 1); }
    void setSupportMarkMissing(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 supportReplaceMissing() const { return zrBits<U32>(raw, 12, 1); }
    void setSupportReplaceMissing(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
    U32 supportPrepareForRemoval() const { return zrBits<U32>(raw, 13, 1); }
    void setSupportPrepareForRemoval(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
    U32 supportSSDWearGauge() const { return zrBits<U32>(raw, 14, 1); }
    void setSupportSSDWearGauge(U32 v) { raw = zrSetBits(raw, 14, 1, v); }
    // Covers bits 15 and 16, so raw 0x00018000 gives 3. Its second bit is the reason why
    // supportNVMeReconfigure is at 17 and not at 16.
    U32 supportManualPDPowerState() const { return zrBits<U32>(raw, 15, 2); }
    void setSupportManualPDPowerState(U32 v) { raw = zrSetBits(raw, 15, 2, v); }
    U32 supportNVMeReconfigure() const { return zrBits<U32>(raw, 17, 1); }
    void setSupportNVMeReconfigure(U32 v) { raw = zrSetBits(raw, 17, 1, v); }
    U32 supportPdFIPSComplianceDescriptor() const { return zrBits<U32>(raw, 18, 1); }
    void setSupportPdFIPSComplianceDescriptor(U32 v) { raw = zrSetBits(raw, 18, 1, v); }
    U32 supportManagedPD() const { return zrBits<U32>(raw, 19, 1); }
    void setSupportManagedPD(U32 v) { raw = zrSetBits(raw, 19, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 20, 12); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 20, 12, v); }
  } pdOperations;  // 152
  // The policy is one byte, and three bytes of padding bring the block to 4, so the first strip
  // size word starts at 164.
  struct supportedLDPolicy_t {
    U8 cachePolicy;  // 160
    U8 pad[3];  // 161
  } supportedLDPolicy;  // 160
  // Strip sizes supported for one kind of drive.
  struct stripSize_t {
    U16 raw;  // 164 (HDD), 166 (SSD), 168 (NVMe)
    // Bit 0 is a permission to mix sizes, not a size, so a non-zero raw does not prove that a
    // strip size is supported. The sizes start at bit 1 and double with each bit: bit n stands for
    // 64K << (n - 1), so bit 3 is 256K. A raw value of 0x000A therefore means 64K and 256K, with
    // no mixing inside an array.
    U16 supportMixedSizeWithinArray() const { return zrBits<U16>(raw, 0, 1); }
    void setSupportMixedSizeWithinArray(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 stripSize64K() const { return zrBits<U16>(raw, 1, 1); }
    void setStripSize64K(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 stripSize128K() const { return zrBits<U16>(raw, 2, 1); }
    void setStripSize128K(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
    U16 stripSize256K() const { return zrBits<U16>(raw, 3, 1); }
    void setStripSize256K(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 4, 12); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 4, 12, v); }
  };
  // One type serves the three drive kinds, so an edit to stripSize_t changes HDD, SSD and NVMe
  // together. Each takes two bytes, so one that grew would also move the two behind it and the
  // rest of the record.
  stripSize_t stripSizeHDD;  // 164
  stripSize_t stripSizeSSD;  // 166
  stripSize_t stripSizeNVMe;  // 168
  // The three strip words end at 164 + 3 * 2 = 170, and six bytes of padding bring the next field
  // to 176. A strip word for a fourth drive kind would fit here if the pad shrank to 4.
  U8 pad[6];  // 170
  struct ldUserDataBlockSize_t {
    U8 raw;  // 176
    U8 size4K() const { return zrBits<U8>(raw, 0, 1); }
    void setSize4K(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    U8 reserved() const { return zrBits<U8>(raw, 1, 7); }
    void setReserved(U8 v) { raw = zrSetBits(raw, 1, 7, v); }
  } ldUserDataBlockSize;  // 176
  // Two three-bit fields share the byte, each able to hold 0 to 7, and two bits are left over. A
  // raw value of 0x0A is binary 00 001 010: ekmKey() returns 2 and secretKey() returns 1. Both
  // need the accessors, because the raw byte compared with a single provider code mixes the two
  // answers.
  struct keyProvider_t {
    U8 raw;  // 177
    U8 ekmKey() const { return zrBits<U8>(raw, 0, 3); }
    void setEkmKey(U8 v) { raw = zrSetBits(raw, 0, 3, v); }
    U8 secretKey() const { return zrBits<U8>(raw, 3, 3); }
    void setSecretKey(U8 v) { raw = zrSetBits(raw, 3, 3, v); }
    U8 reserved() const { return zrBits<U8>(raw, 6, 2); }
    void setReserved(U8 v) { raw = zrSetBits(raw, 6, 2, v); }
  } keyProvider;  // 177
  U16 supportedLDCacheBypassIOSize;  // 178
  // Three groups share this word. Bits 0 to 2 tell which interfaces are supported, bits 3 to 8
  // tell what may be mixed in one virtual drive, and bits 9 and 10 tell which media are supported.
  // A raw value of 0x602 means SATA with both HDD and SSD, and no mixing. Supporting both media
  // does not imply allowSSDHDDMixInLD, which is a separate bit.
  struct pdSupport_t {
    U32 raw;  // 180
    U32 ctrlSupportsSAS() const { return zrBits<U32>(raw, 0, 1); }
    void setCtrlSupportsSAS(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 ctrlSupportsSATA() const { return zrBits<U32>(raw, 1, 1); }
    void setCtrlSupportsSATA(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 ctrlSupportsNVMe() const { return zrBits<U32>(raw, 2, 1); }
    void setCtrlSupportsNVMe(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 allowHDDMixInLD() const { return zrBits<U32>(raw, 3, 1); }
    void setAllowHDDMixInLD(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 allowSSDMixInLD() const { return zrBits<U32>(raw, 4, 1); }
    void setAllowSSDMixInLD(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 allowSSDHDDMixInLD() const { return zrBits<U32>(raw, 5, 1); }
    void setAllowSSDHDDMixInLD(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 allowSEDTypeMixInLD() const { return zrBits<U32>(raw, 6, 1); }
    void setAllowSEDTypeMixInLD(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    U32 allowAuCountMixInLD() const { return zrBits<U32>(raw, 7, 1); }
    void setAllowAuCountMixInLD(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 allowPRPSGLMixingInLD() const { return zrBits<U32>(raw, 8, 1); }
    void setAllowPRPSGLMixingInLD(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 ctrlSupportsHDD() const { return zrBits<U32>(raw, 9, 1); }
    void setCtrlSupportsHDD(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 ctrlSupportsSSD() const { return zrBits<U32>(raw, 10, 1); }
    void setCtrlSupportsSSD(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 11, 21); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 11, 21, v); }
  } pdSupport;  // 180
  // Each of the words raw0 to raw9 packs one level's drive limits: the minimum in the low 4 bits
  // (up to 15) and the maximum in the upper 12 (up to 4095). A minimum of 3 and a maximum of 32
  // are stored as 3 | 32 << 4 = 0x0203. The word number is not the RAID level, since raw2 is level
  // 5 and raw4 is level 6. raw10 is split differently from the rest.
  struct pdsForRaidLevels_t {
    U16 raw0;  // 184
    U16 raw1;  // 186
    U16 raw2;  // 188
    U16 raw3;  // 190
    U16 raw4;  // 192
    U16 raw5;  // 194
    U16 raw6;  // 196
    U16 raw7;  // 198
    U16 raw8;  // 200
    U16 raw9;  // 202
    U16 raw10;  // 204
    // Six spare words, 12 bytes, which carry the block from 206 to 218. A further RAID level would
    // take the first of them, leaving five.
    U16 reserved[6];  // 206
    U16 minPdRaidLevel_0() const { return zrBits<U16>(raw0, 0, 4); }
    void setMinPdRaidLevel_0(U16 v) { raw0 = zrSetBits(raw0, 0, 4, v); }
    U16 maxPdRaidLevel_0() const { return zrBits<U16>(raw0, 4, 12); }
    void setMaxPdRaidLevel_0(U16 v) { raw0 = zrSetBits(raw0, 4, 12, v); }
    U16 minPdRaidLevel_1() const { return zrBits<U16>(raw1, 0, 4); }
    void setMinPdRaidLevel_1(U16 v) { raw1 = zrSetBits(raw1, 0, 4, v); }
    U16 maxPdRaidLevel_1() const { return zrBits<U16>(raw1, 4, 12); }
    void setMaxPdRaidLevel_1(U16 v) { raw1 = zrSetBits(raw1, 4, 12, v); }
    U16 minPdRaidLevel_5() const { return zrBits<U16>(raw2, 0, 4); }
    void setMinPdRaidLevel_5(U16 v) { raw2 = zrSetBits(raw2, 0, 4, v); }
    U16 maxPdRaidLevel_5() const { return zrBits<U16>(raw2, 4, 12); }
    void setMaxPdRaidLevel_5(U16 v) { raw2 = zrSetBits(raw2, 4, 12, v); }
    U16 minPdRaidLevel_1E() const { return zrBits<U16>(raw3, 0, 4); }
    void setMinPdRaidLevel_1E(U16 v) { raw3 = zrSetBits(raw3, 0, 4, v); }
    U16 maxPdRaidLevel_1E() const { return zrBits<U16>(raw3, 4, 12); }
    void setMaxPdRaidLevel_1E(U16 v) { raw3 = zrSetBits(raw3, 4, 12, v); }
    U16 minPdRaidLevel_6() const { return zrBits<U16>(raw4, 0, 4); }
    void setMinPdRaidLevel_6(U16 v) { raw4 = zrSetBits(raw4, 0, 4, v); }
    U16 maxPdRaidLevel_6() const { return zrBits<U16>(raw4, 4, 12); }
    void setMaxPdRaidLevel_6(U16 v) { raw4 = zrSetBits(raw4, 4, 12, v); }
    U16 minPdRaidLevel_10() const { return zrBits<U16>(raw5, 0, 4); }
    void setMinPdRaidLevel_10(U16 v) { raw5 = zrSetBits(raw5, 0, 4, v); }
    U16 maxPdRaidLevel_10() const { return zrBits<U16>(raw5, 4, 12); }
    void setMaxPdRaidLevel_10(U16 v) { raw5 = zrSetBits(raw5, 4, 12, v); }
    U16 minPdRaidLevel_50() const { return zrBits<U16>(raw6, 0, 4); }
    void setMinPdRaidLevel_50(U16 v) { raw6 = zrSetBits(raw6, 0, 4, v); }
    U16 maxPdRaidLevel_50() const { return zrBits<U16>(raw6, 4, 12); }
    void setMaxPdRaidLevel_50(U16 v) { raw6 = zrSetBits(raw6, 4, 12, v); }
    U16 minPdRaidLevel_60() const { return zrBits<U16>(raw7, 0, 4); }
    void setMinPdRaidLevel_60(U16 v) { raw7 = zrSetBits(raw7, 0, 4, v); }
    U16 maxPdRaidLevel_60() const { return zrBits<U16>(raw7, 4, 12); }
    void setMaxPdRaidLevel_60(U16 v) { raw7 = zrSetBits(raw7, 4, 12, v); }
    U16 minPdRaidLevel_1E_RLQ0() const { return zrBits<U16>(raw8, 0, 4); }
    void setMinPdRaidLevel_1E_RLQ0(U16 v) { raw8 = zrSetBits(raw8, 0, 4, v); }
    U16 maxPdRaidLevel_1E_RLQ0() const { return zrBits<U16>(raw8, 4, 12); }
    void setMaxPdRaidLevel_1E_RLQ0(U16 v) { raw8 = zrSetBits(raw8, 4, 12, v); }
    U16 minPdRaidLevel_1E0_RLQ0() const { return zrBits<U16>(raw9, 0, 4); }
    void setMinPdRaidLevel_1E0_RLQ0(U16 v) { raw9 = zrSetBits(raw9, 0, 4, v); }
    U16 maxPdRaidLevel_1E0_RLQ0() const { return zrBits<U16>(raw9, 4, 12); }
    void setMaxPdRaidLevel_1E0_RLQ0(U16 v) { raw9 = zrSetBits(raw9, 4, 12, v); }
    // Level 00 has its own split: 6 bits for the minimum (up to 63) and 10 for the maximum (up to
    // 1023). A minimum of 16 and a maximum of 240 give 16 | 240 << 6 = 0x3C10. Decoded with the 4
    // and 12 split of the other levels, that word would read as minimum 0 and maximum 961, so a
    // loop over the words must treat this one apart.
    U16 minPdRaidLevel_00() const { return zrBits<U16>(raw10, 0, 6); }
    void setMinPdRaidLevel_00(U16 v) { raw10 = zrSetBits(raw10, 0, 6, v); }
    U16 maxPdRaidLevel_00() const { return zrBits<U16>(raw10, 6, 10); }
    void setMaxPdRaidLevel_00(U16 v) { raw10 = zrSetBits(raw10, 6, 10, v); }
  } pdsForRaidLevels;  // 184
  // The limits are of mixed width. The one-byte ones, such as maxPhys and maxNamespaces, stop at
  // 255, and the others at 65535. The block starts at 218, which is not a multiple of 4, and is 64
  // bytes long, ending at 282. A new limit should be cut from the front of reserved so that the
  // existing ones keep their places.
  struct supportedFWConfig_t {
    U16 maxLDs;  // 218
    U16 maxPhysicalDrives;  // 220
    U16 maxSasSataDrives;  // 222
    U16 maxNVMeDrives;  // 224
    U16 maxArrays;  // 226
    U16 maxPDPerArray;  // 228
    U16 maxSpans;  // 230
    U16 maxDedHSPs;  // 232
    U16 maxGlobalHSPs;  // 234
    U16 maxLdsPerArray;  // 236
    U8 maxPhys;  // 238
    U8 maxArraysPerDedHSP;  // 239
    U16 maxHostPDs;  // 240
    U16 maxAdvHostPDs;  // 242
    U16 maxRaidConfigurablePDs;  // 244
    U16 maxNonSingleDriveR0LDs;  // 246
    U8 maxAuPerAdvHostPD;  // 248
    U8 maxAuPerRaidPD;  // 249
    U16 maxLUNs;  // 250
    U8 maxNamespaces;  // 252
    U8 maxHostPhys;  // 253
    U16 maxPdParallelFwDownloadPDs;  // 254
    U16 maxPdReplicateIOPDs;  // 256
    U16 maxPdReplicateIODataLength;  // 258
    U8 reserved[22];  // 260
  } supportedFWConfig;  // 218
  U8 oem;  // 282
  U8 subOem;  // 283
  // The reserved field spans the whole word, start 0 and width 32. Keep this case in mind when
  // changing zrBits or zrSetBits: a mask built as (1u << width) - 1 would shift a 32-bit value by
  // 32, which C++ leaves undefined.
  struct unsupportedAdapterOperations_t {
    U32 raw;  // 284
    U32 reserved() const { return zrBits<U32>(raw, 0, 32); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 0, 32, v); }
  } unsupportedAdapterOperations;  // 284
  // The sense is the reverse of ldOperations: a set bit marks a combination that is not available,
  // so zero restricts nothing. A caller has to check both blocks, since a feature may be supported
  // there and still be ruled out here together with read-ahead.
  struct unsupportedLdOperations_t {
    U32 raw;  // 288
    U32 nonParityWTWithRA() const { return zrBits<U32>(raw, 0, 1); }
    void setNonParityWTWithRA(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 singleDriveR0unmapWithRA() const { return zrBits<U32>(raw, 1, 1); }
    void setSingleDriveR0unmapWithRA(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 singleDriveR0wsunmapWithRA() const { return zrBits<U32>(raw, 2, 1); }
    void setSingleDriveR0wsunmapWithRA(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 3, 29); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 3, 29, v); }
  } unsupportedLdOperations;  // 288
  // Carries no named flag, only a reserved field over the full 32 bits. The word still has to be
  // there, because it keeps cacheOffloadEncryptTypes at 296.
  struct unsupportedPdOperations_t {
    U32 raw;  // 292
    U32 reserved() const { return zrBits<U32>(raw, 0, 32); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 0, 32, v); }
  } unsupportedPdOperations;  // 292
  U8 cacheOffloadEncryptTypes;  // 296
  U8 reconfigureTypes;  // 297
  // A fixed array of 32 raw bytes. A serial number that fills it leaves no room for a terminating
  // zero, so bound a read or a print by the array size instead of calling strlen. The array ends
  // at 330, where IRCMemorySize follows.
  U8 serialNumber[32];  // 298
  U16 IRCMemorySize;  // 330
  U8 reserved[4];  // 332
};
// The size check covers what the offset checks can't. The last offset, 332, only shows where the
// reserved tail starts; 332 + 4 = 336 shows that it also has the right length. After a change to
// the struct, update the expected numbers only if the wire format itself has really changed.
ZR_CHECK_SIZE(ZR8_CTRL_STATIC_INFO, 336);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, ref, 8);
// Nested members are checked by their distance from the start of the whole record, not of their
// own block. vendorId is at 0 inside pci but at 12 here, so the line covers both the inner layout
// and the place of the block.
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.vendorId, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.devId, 14);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.subVendorId, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.subDevId, 18);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.chipRevision, 20);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.bdf.raw, 22);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.bdf, 22);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.classCode.baseClassCode, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.classCode.subClassCode, 25);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.classCode.programmingInterface, 26);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.classCode, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci.reserved, 27);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pci, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, hostInterface.raw, 44);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, hostInterface.maxPciLinkSpeed, 45);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, hostInterface.maxPortWidth, 46);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, hostInterface, 44);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, chipRevision, 47);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pad1, 55);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, deviceInterface.pciLinkSpeed, 56);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, deviceInterface.sasSataSpeed, 58);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, deviceInterface.pad, 60);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, deviceInterface, 56);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, sasAddr, 64);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, maxPersistentId, 72);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, maxKeyIdLength, 76);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, maxLockKeyLength, 78);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, maxSecretKeyLength, 80);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, maxEscrowKeys, 82);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportNonPrintableLKM.raw, 83);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportNonPrintableLKM, 83);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, zr8APIVersion.raw, 84);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, zr8APIVersion, 84);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, hwPresent.raw, 88);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, hwPresent, 88);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, maxRequestSizeInBytes, 92);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, maxConcurrentCmds, 96);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, NVRAMSize, 98);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, DDRMemorySize, 100);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, DDRWidth, 104);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, NORFlashSize, 106);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, gildvaneFlashSize, 108);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, OCMMemorySize, 112);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, partitionsInDDF, 113);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, ddfSize, 114);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, raidLevels.raw, 116);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, raidLevels, 116);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterPresentation.raw, 120);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterPresentation, 120);
// These checks see bytes only. A wrong start bit or width in an accessor still passes them, as
// does a getter that reads raw0 where its setter writes raw1. Bit positions have to be checked by
// eye or by a test that sets one flag and looks at the raw word.
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterOperations.raw0, 124);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterOperations.raw1, 128);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterOperations.raw2, 132);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterOperations.reserved2, 136);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterOperations.reserved3, 140);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, adapterOperations, 124);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, ldOperations.raw, 144);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, ldOperations.reserved1, 148);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, ldOperations, 144);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdOperations.raw, 152);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdOperations.reserved1, 156);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdOperations, 152);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedLDPolicy.cachePolicy, 160);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedLDPolicy.pad, 161);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedLDPolicy, 160);
// stripSize_t is defined once, so its own member comments can't give a single offset. These lines
// pin down each of the three uses, two bytes apart.
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, stripSizeHDD.raw, 164);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, stripSizeHDD, 164);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, stripSizeSSD.raw, 166);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, stripSizeSSD, 166);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, stripSizeNVMe.raw, 168);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, stripSizeNVMe, 168);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pad, 170);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, ldUserDataBlockSize.raw, 176);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, ldUserDataBlockSize, 176);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, keyProvider.raw, 177);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, keyProvider, 177);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedLDCacheBypassIOSize, 178);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdSupport.raw, 180);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdSupport, 180);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw0, 184);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw1, 186);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw2, 188);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw3, 190);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw4, 192);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw5, 194);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw6, 196);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw7, 198);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw8, 200);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw9, 202);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.raw10, 204);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels.reserved, 206);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, pdsForRaidLevels, 184);
// The inner lines tie each limit to its place, and a later line ties the start of the block. If
// one limit changes width, the first line that fails points just behind it, which makes the first
// failure more telling than the ones that follow.
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxLDs, 218);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxPhysicalDrives, 220);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxSasSataDrives, 222);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxNVMeDrives, 224);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxArrays, 226);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxPDPerArray, 228);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxSpans, 230);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxDedHSPs, 232);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxGlobalHSPs, 234);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxLdsPerArray, 236);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxPhys, 238);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxArraysPerDedHSP, 239);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxHostPDs, 240);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxAdvHostPDs, 242);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxRaidConfigurablePDs, 244);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxNonSingleDriveR0LDs, 246);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxAuPerAdvHostPD, 248);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxAuPerRaidPD, 249);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxLUNs, 250);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxNamespaces, 252);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxHostPhys, 253);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxPdParallelFwDownloadPDs, 254);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxPdReplicateIOPDs, 256);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.maxPdReplicateIODataLength, 258);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig.reserved, 260);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, supportedFWConfig, 218);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, oem, 282);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, subOem, 283);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, unsupportedAdapterOperations.raw, 284);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, unsupportedAdapterOperations, 284);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, unsupportedLdOperations.raw, 288);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, unsupportedLdOperations, 288);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, unsupportedPdOperations.raw, 292);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, unsupportedPdOperations, 292);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, cacheOffloadEncryptTypes, 296);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, reconfigureTypes, 297);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, serialNumber, 298);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, IRCMemorySize, 330);
ZR_CHECK_OFFSET(ZR8_CTRL_STATIC_INFO, reserved, 332);

// ZR8_CTRL_DYNAMIC_INFO (216 bytes)
struct ZR8_CTRL_DYNAMIC_INFO {
  // The first 12 bytes, header and ref, are laid out as in ZR8_CTRL_STATIC_INFO, but from offset
  // 12 on the two records differ. They are separate types of 216 and 336 bytes, so a buffer sized
  // for this one is too small for the static record.
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U16 cacheMemorySize;  // 12
  // Temperatures are signed, so a reading below zero is possible. Keep the sign when widening or
  // printing: -5 taken as an unsigned 16-bit number would show as 65531 and trip a limit check.
  S16 temperatureChip;  // 14
  S16 temperatureBoard;  // 16
  U8 lockKeyBinding;  // 18
  // One byte of lockKeyBinding and three of padding lead from 18 to 22, where the 16-bit counters
  // begin on an even offset.
  U8 pad[3];  // 19
  // Eleven 16-bit counters run from here to offset 44, where the version text starts. The counts
  // are independent fields with nothing in the record to tie them together, so do not assume that
  // present, degraded and offline add up to some total.
  U16 ldPresentCount;  // 22
  U16 ldDegradedCount;  // 24
  U16 ldOfflineCount;  // 26
  // Two counts of what is present stand side by side: this one, and pdDiskPresentCount for disks.
  // They can differ, so use the disk count when working out a share of failed disks from
  // pdDiskFailedCount.
  U16 pdPresentCount;  // 28
  U16 pdDiskPresentCount;  // 30
  U16 pdDiskPredFailureCount;  // 32
  U16 pdDiskFailedCount;  // 34
  U16 arrayConfiguredCount;  // 36
  // The error counters are 16 bits wide, so 65535 is the highest number they can show. A reading
  // at that value should be taken as "at least this many", and the difference between two readings
  // needs care near the top.
  U16 memCorrectableErrorCount;  // 38
  U16 memUnCorrectableErrorCount;  // 40
  U16 eccBucketCount;  // 42
  // A fixed field of 128 characters, from 44 to 172. Text that fills it has no terminating zero,
  // so copy it with a bound and add the terminator in a larger buffer.
  char packageVersion[128];  // 44
  // Many states packed into one word, more than one of which can hold at once. A raw value of
  // 0x2100 has bits 8 and 13 set, so both a system reboot and a controller reset are required.
  // Test the flags one by one rather than comparing raw with a single expected number.
  struct adapterStatus_t {
    U32 raw;  // 172
    U32 lockKeyAssigned() const { return zrBits<U32>(raw, 0, 1); }
    void setLockKeyAssigned(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 lockKeyFailed() const { return zrBits<U32>(raw, 1, 1); }
    void setLockKeyFailed(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 biosNotDetected() const { return zrBits<U32>(raw, 2, 1); }
    void setBiosNotDetected(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 isCachePreserved() const { return zrBits<U32>(raw, 3, 1); }
    void setIsCachePreserved(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    // Bit 4 is the reboot flag for the lock key, apart from systemRebootRequired at bit 8. Code
    // that asks whether a reboot is needed has to look at both.
    U32 lockKeyRebootRequired() const { return zrBits<U32>(raw, 4, 1); }
    void setLockKeyRebootRequired(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 safeModeBoot() const { return zrBits<U32>(raw, 5, 1); }
    void setSafeModeBoot(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    // A gap of two bits, 6 and 7, which keeps the next flag at bit 8. Two more gaps follow at bit
    // 10 and from bit 18 up, so a free bit can't be found by looking at the end of the word alone.
    U32 reserved0() const { return zrBits<U32>(raw, 6, 2); }
    void setReserved0(U32 v) { raw = zrSetBits(raw, 6, 2, v); }
    U32 systemRebootRequired() const { return zrBits<U32>(raw, 8, 1); }
    void setSystemRebootRequired(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    // Shutdown is a separate demand from the reboot flag just below it and from ctrlResetRequired
    // at bit 13. Since the three can be set independently, a program should report each that is
    // set instead of stopping at the first.
    U32 systemShutdownRequired() const { return zrBits<U32>(raw, 9, 1); }
    void setSystemShutdownRequired(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 reserved_10() const { return zrBits<U32>(raw, 10, 1); }
    void setReserved_10(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 personalityChangePending() const { return zrBits<U32>(raw, 11, 1); }
    void setPersonalityChangePending(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 lockKeyRekeyPending() const { return zrBits<U32>(raw, 12, 1); }
    void setLockKeyRekeyPending(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
    U32 ctrlResetRequired() const { return zrBits<U32>(raw, 13, 1); }
    void setCtrlResetRequired(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
    U32 firstDeviceIdChangePending() const { return zrBits<U32>(raw, 14, 1); }
    void setFirstDeviceIdChangePending(U32 v) { raw = zrSetBits(raw, 14, 1, v); }
    U32 functionProfileChangePending() const { return zrBits<U32>(raw, 15, 1); }
    void setFunctionProfileChangePending(U32 v) { raw = zrSetBits(raw, 15, 1, v); }
    U32 unstablePDDetected() const { return zrBits<U32>(raw, 16, 1); }
    void setUnstablePDDetected(U32 v) { raw = zrSetBits(raw, 16, 1, v); }
    U32 snapdumpPrepareReady() const { return zrBits<U32>(raw, 17, 1); }
    void setSnapdumpPrepareReady(U32 v) { raw = zrSetBits(raw, 17, 1, v); }
    // Named after its first bit; it covers 14 bits, 18 to 31. If bit 18 is given to a new flag,
    // both the range and the name have to change.
    U32 reserved_18() const { return zrBits<U32>(raw, 18, 14); }
    void setReserved_18(U32 v) { raw = zrSetBits(raw, 18, 14, v); }
  } adapterStatus;  // 172
  // Shares its name with a block of the static record but is a different type, scoped to this
  // struct. It holds the current speed and width, one byte each, where the static one holds the
  // maxima. Its 30 reserved bytes make it 32 bytes long, against 3 there, so the two must not be
  // copied onto each other.
  struct hostInterface_t {
    U8 currentPciLinkSpeed;  // 176
    U8 currentPortWidth;  // 177
    U8 reserved[30];  // 178
  } hostInterface;  // 176
  // The number of escrow keys now held; the upper limit, maxEscrowKeys, is in the static record.
  // Working out how many more fit needs both records.
  U8 escrowKeyCount;  // 208
  // Six bytes hold the 48-bit ID that I3C gives a device. C++ has no 48-bit integer type as
  // standard, and the offset, 209, is odd, so treat it as bytes and do not overlay a U64: that
  // would also read the ctrlFuncs byte behind it and go past the record's end.
  U8 i3cProvisionedID[6];  // 209
  // One byte at 215 that completes the record at 216, a multiple of 8. There is no reserved tail,
  // so further flags belong in the seven free bits here or in the reserved bytes of hostInterface.
  struct ctrlFuncs_t {
    U8 raw;  // 215
    U8 deviceMgmtFwOnly() const { return zrBits<U8>(raw, 0, 1); }
    void setDeviceMgmtFwOnly(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    U8 reserved() const { return zrBits<U8>(raw, 1, 7); }
    void setReserved(U8 v) { raw = zrSetBits(raw, 1, 7, v); }
  } ctrlFuncs;  // 215
};
// With no reserved array at the end, this line is what notices a growth of ctrlFuncs, since its
// start at 215 would stay the same.
ZR_CHECK_SIZE(ZR8_CTRL_DYNAMIC_INFO, 216);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, cacheMemorySize, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, temperatureChip, 14);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, temperatureBoard, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, lockKeyBinding, 18);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, pad, 19);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, ldPresentCount, 22);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, ldDegradedCount, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, ldOfflineCount, 26);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, pdPresentCount, 28);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, pdDiskPresentCount, 30);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, pdDiskPredFailureCount, 32);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, pdDiskFailedCount, 34);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, arrayConfiguredCount, 36);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, memCorrectableErrorCount, 38);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, memUnCorrectableErrorCount, 40);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, eccBucketCount, 42);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, packageVersion, 44);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, adapterStatus.raw, 172);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, adapterStatus, 172);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, hostInterface.currentPciLinkSpeed, 176);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, hostInterface.currentPortWidth, 177);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, hostInterface.reserved, 178);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, hostInterface, 176);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, escrowKeyCount, 208);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, i3cProvisionedID, 209);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, ctrlFuncs.raw, 215);
ZR_CHECK_OFFSET(ZR8_CTRL_DYNAMIC_INFO, ctrlFuncs, 215);

// ZR8_CTRL_OEM_INFO (48 bytes)
struct ZR8_CTRL_OEM_INFO {
  ZR8_API_HEADER header;  // 0
  // This record has no ref, so the flags follow straight after the header at 8. The serialNumber()
  // accessor returns a single bit, not the number itself, which is in the array of the same name
  // at 12. Look at the bit before using or changing the array.
  struct capabilities_t {
    U32 raw;  // 8
    U32 serialNumber() const { return zrBits<U32>(raw, 0, 1); }
    void setSerialNumber(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 1, 31); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 1, 31, v); }
  } capabilities;  // 8
  // Again 32 bytes with no promise of a terminating zero. Together with the four reserved bytes it
  // brings the record to 12 + 32 + 4 = 48.
  U8 serialNumber[32];  // 12
  U8 reserved[4];  // 44
};
ZR_CHECK_SIZE(ZR8_CTRL_OEM_INFO, 48);
ZR_CHECK_OFFSET(ZR8_CTRL_OEM_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_OEM_INFO, capabilities.raw, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_OEM_INFO, capabilities, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_OEM_INFO, serialNumber, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_OEM_INFO, reserved, 44);

// ZR8_HOST_INFO (56 bytes)
struct ZR8_HOST_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U16 pciSlotNumber;  // 12
  // One byte that takes the bits of ZR8_SECURITY_EKM_STATUS. It can carry several of them at once,
  // so 34 stands for BA_OK with EKMC_PRESENT, and the byte should be tested with & rather than in
  // a switch.
  U8 EKMStatus;  // 14
  // Tells whether driverVersion carries something to show. Fill in both together: text without the
  // flag may be ignored, and the flag without text offers 32 bytes of whatever was in the buffer.
  U8 supportDriverVersion;  // 15
  U8 driverVersion[32];  // 16
  // Zero is a real PCI segment number, so the value alone can't say "not given". That is the job
  // of supportpciSegment, which comes after it at 50; check it first, and set both when filling
  // the record.
  U16 pciSegment;  // 48
  U8 supportpciSegment;  // 50
  U8 reserved[5];  // 51
};
ZR_CHECK_SIZE(ZR8_HOST_INFO, 56);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, pciSlotNumber, 12);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, EKMStatus, 14);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, supportDriverVersion, 15);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, driverVersion, 16);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, pciSegment, 48);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, supportpciSegment, 50);
ZR_CHECK_OFFSET(ZR8_HOST_INFO, reserved, 51);

// ZR8_CTRL_RECEPTACLE_INFO (24 bytes)
struct ZR8_CTRL_RECEPTACLE_INFO {
  // An element record without a header or ref of its own. It is only 24 bytes and is carried
  // behind the header of ZR8_CTRL_RECEPTACLE_INFO_ARRAY. Use this index to identify a receptacle,
  // not its position in the array, since nothing here ties the two together.
  U8 receptacleIndex;  // 0
  // The 16 bytes start at the odd offset 1, which is harmless for bytes. Bound a read by the array
  // size, because a name of full length is followed directly by location, not by a zero.
  U8 name[16];  // 1
  U8 location;  // 17
  U8 connectorType;  // 18
  U8 connectorId;  // 19
  U8 portWidthMapId;  // 20
  U8 reserved[3];  // 21
};
ZR_CHECK_SIZE(ZR8_CTRL_RECEPTACLE_INFO, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO, receptacleIndex, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO, name, 1);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO, location, 17);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO, connectorType, 18);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO, connectorId, 19);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO, portWidthMapId, 20);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO, reserved, 21);

// ZR8_CTRL_RECEPTACLE_INFO_ARRAY (32 bytes)
struct ZR8_CTRL_RECEPTACLE_INFO_ARRAY {
  // The struct declares a single element, so its sizeof of 32 covers the header and one receptacle
  // only. Three elements of 24 bytes need 8 + 3 * 24 = 80 bytes and start at 8, 32 and 56. Step by
  // the size given in the header: if it says 32, the third element starts at 72, and steps of
  // sizeof would land inside another one. With a count of zero, not even the declared element
  // holds data.
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_CTRL_RECEPTACLE_INFO _ctrlReceptacleInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
// This line also fixes where the first element begins: 32 bytes in all, less 24 for the element,
// leaves 8. A change to the size of the element or of the shared array header will show up here.
ZR_CHECK_SIZE(ZR8_CTRL_RECEPTACLE_INFO_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_CTRL_RECEPTACLE_INFO_ARRAY, arrayHeader, 0);

// ZR8_CTRL_PROPERTIES (144 bytes)
struct ZR8_CTRL_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // Two views of the same 12 bytes: three plain words, or flags with accessors. A write through
  // one view changes what the other shows. The flags view covers only two words, so copying flags
  // alone leaves out the third; copy OnOffPropertiesSet or the whole union to carry everything
  // over.
  union OnOffProperties_t {
    // Set1 lies on raw0 and Set2 on raw1, so setting only enableCopyBack, bit 6 of raw0, makes
    // Set1 equal 0x40. Set3 lies beyond the flags view and has no accessor. Preserve its value
    // when rewriting properties that were read earlier.
    struct OnOffPropertiesSet_t {
      U32 Set1;  // 12
      U32 Set2;  // 16
      U32 Set3;  // 20
    } OnOffPropertiesSet;  // 12
    // raw0 has its 32 bits given out and raw1 has six flags in use. The flags mix "enable",
    // "disable" and "allow" senses, so a zeroed record is not the same as everything switched off.
    struct flags_t {
      U32 raw0;  // 12
      U32 raw1;  // 16
      U32 enableAutoRebuild() const { return zrBits<U32>(raw0, 0, 1); }
      void setEnableAutoRebuild(U32 v) { raw0 = zrSetBits(raw0, 0, 1, v); }
      U32 enableEnergyPackWarning() const { return zrBits<U32>(raw0, 1, 1); }
      void setEnableEnergyPackWarning(U32 v) { raw0 = zrSetBits(raw0, 1, 1, v); }
      U32 exposeEnclosureDevices() const { return zrBits<U32>(raw0, 2, 1); }
      void setExposeEnclosureDevices(U32 v) { raw0 = zrSetBits(raw0, 2, 1, v); }
      U32 maintainPdFailHistory() const { return zrBits<U32>(raw0, 3, 1); }
      void setMaintainPdFailHistory(U32 v) { raw0 = zrSetBits(raw0, 3, 1, v); }
      U32 maintainPdFailHistoryAdvHost() const { return zrBits<U32>(raw0, 4, 1); }
      void setMaintainPdFailHistoryAdvHost(U32 v) { raw0 = zrSetBits(raw0, 4, 1, v); }
      U32 abortCCOnError() const { return zrBits<U32>(raw0, 5, 1); }
      void setAbortCCOnError(U32 v) { raw0 = zrSetBits(raw0, 5, 1, v); }
      U32 enableCopyBack() const { return zrBits<U32>(raw0, 6, 1); }
      void setEnableCopyBack(U32 v) { raw0 = zrSetBits(raw0, 6, 1, v); }
      // HDD and SSD have their own bits, 7 and 8, for copy-back on SMART errors, next to the
      // general enableCopyBack at bit 6. Setting the general one does not set the other two.
      U32 enableCopyBackOnHDDSMARTer() const { return zrBits<U32>(raw0, 7, 1); }
      void setEnableCopyBackOnHDDSMARTer(U32 v) { raw0 = zrSetBits(raw0, 7, 1, v); }
      U32 enableCopyBackOnSSDSMARTer() const { return zrBits<U32>(raw0, 8, 1); }
      void setEnableCopyBackOnSSDSMARTer(U32 v) { raw0 = zrSetBits(raw0, 8, 1, v); }
      U32 prCorrectUnconfiguredAreas() const { return zrBits<U32>(raw0, 9, 1); }
      void setPrCorrectUnconfiguredAreas(U32 v) { raw0 = zrSetBits(raw0, 9, 1, v); }
      U32 enableSSDPatrolRead() const { return zrBits<U32>(raw0, 10, 1); }
      void setEnableSSDPatrolRead(U32 v) { raw0 = zrSetBits(raw0, 10, 1, v); }
      U32 enableSpinDownUnconfigured() const { return zrBits<U32>(raw0, 11, 1); }
      void setEnableSpinDownUnconfigured(U32 v) { raw0 = zrSetBits(raw0, 11, 1, v); }
      // Here a set bit switches something off, so zero leaves online controller resets on. One bit
      // covers the automatic resets and the next covers all of them. A settings page that shows
      // "enabled" has to invert these two.
      U32 disableAutoOnlineCtrlReset() const { return zrBits<U32>(raw0, 12, 1); }
      void setDisableAutoOnlineCtrlReset(U32 v) { raw0 = zrSetBits(raw0, 12, 1, v); }
      U32 disableAllOnlineCtrlReset() const { return zrBits<U32>(raw0, 13, 1); }
      void setDisableAllOnlineCtrlReset(U32 v) { raw0 = zrSetBits(raw0, 13, 1, v); }
      U32 allowBootWithPreservedCache() const { return zrBits<U32>(raw0, 14, 1); }
      void setAllowBootWithPreservedCache(U32 v) { raw0 = zrSetBits(raw0, 14, 1, v); }
      U32 enableSpinDownHS() const { return zrBits<U32>(raw0, 15, 1); }
      void setEnableSpinDownHS(U32 v) { raw0 = zrSetBits(raw0, 15, 1, v); }
      U32 enableDriveWCEforRebuild() const { return zrBits<U32>(raw0, 16, 1); }
      void setEnableDriveWCEforRebuild(U32 v) { raw0 = zrSetBits(raw0, 16, 1, v); }
      // Three bits on emergency spares: 17 and 18 name where a spare may come from, global spares
      // or unconfigured good drives, and 19 extends the use to SMART errors. They can be combined;
      // both sources together give 0x60000.
      U32 useGlobalSparesForEmergency() const { return zrBits<U32>(raw0, 17, 1); }
      void setUseGlobalSparesForEmergency(U32 v) { raw0 = zrSetBits(raw0, 17, 1, v); }
      U32 useUnconfGoodForEmergency() const { return zrBits<U32>(raw0, 18, 1); }
      void setUseUnconfGoodForEmergency(U32 v) { raw0 = zrSetBits(raw0, 18, 1, v); }
      U32 useEmergencySparesforSMARTer() const { return zrBits<U32>(raw0, 19, 1); }
      void setUseEmergencySparesforSMARTer(U32 v) { raw0 = zrSetBits(raw0, 19, 1, v); }
      // RAID drives and advanced host drives have separate bits, 20 and 21. Changing the policy
      // for one kind leaves the other as it was, so an option meant for both has to set two flags.
      U32 failRaidPdOnSMARTer() const { return zrBits<U32>(raw0, 20, 1); }
      void setFailRaidPdOnSMARTer(U32 v) { raw0 = zrSetBits(raw0, 20, 1, v); }
      U32 failAdvHostPdOnSMARTer() const { return zrBits<U32>(raw0, 21, 1); }
      void setFailAdvHostPdOnSMARTer(U32 v) { raw0 = zrSetBits(raw0, 21, 1, v); }
      U32 enableAdvHostPdSesMgmt() const { return zrBits<U32>(raw0, 22, 1); }
      void setEnableAdvHostPdSesMgmt(U32 v) { raw0 = zrSetBits(raw0, 22, 1, v); }
      U32 SESVPDAssociationTypeInMultiPathCfg() const { return zrBits<U32>(raw0, 23, 1); }
      void setSESVPDAssociationTypeInMultiPathCfg(U32 v) { raw0 = zrSetBits(raw0, 23, 1, v); }
      U32 baseEnclLevel() const { return zrBits<U32>(raw0, 24, 1); }
      void setBaseEnclLevel(U32 v) { raw0 = zrSetBits(raw0, 24, 1, v); }
      U32 enableSmartPollRaidPds() const { return zrBits<U32>(raw0, 25, 1); }
      void setEnableSmartPollRaidPds(U32 v) { raw0 = zrSetBits(raw0, 25, 1, v); }
      U32 enableSMartPollAdvHostPds() const { return zrBits<U32>(raw0, 26, 1); }
      void setEnableSMartPollAdvHostPds(U32 v) { raw0 = zrSetBits(raw0, 26, 1, v); }
      // Temperature polling is controlled in two words: this bit in raw0, and separate bits for
      // RAID drives and advanced host drives at 3 and 4 of raw1. Code that saves or compares just
      // one word sees only part of the setting.
      U32 enablePdTempPoll() const { return zrBits<U32>(raw0, 27, 1); }
      void setEnablePdTempPoll(U32 v) { raw0 = zrSetBits(raw0, 27, 1, v); }
      U32 enableLockmerOnAdvHostPD() const { return zrBits<U32>(raw0, 28, 1); }
      void setEnableLockmerOnAdvHostPD(U32 v) { raw0 = zrSetBits(raw0, 28, 1, v); }
      U32 enableHostSecurityOnAdvHostPD() const { return zrBits<U32>(raw0, 29, 1); }
      void setEnableHostSecurityOnAdvHostPD(U32 v) { raw0 = zrSetBits(raw0, 29, 1, v); }
      U32 enableDataLossWarning() const { return zrBits<U32>(raw0, 30, 1); }
      void setEnableDataLossWarning(U32 v) { raw0 = zrSetBits(raw0, 30, 1, v); }
      U32 headlessBootMode() const { return zrBits<U32>(raw0, 31, 1); }
      void setHeadlessBootMode(U32 v) { raw0 = zrSetBits(raw0, 31, 1, v); }
      // From here on the flags are in raw1, because headlessBootMode took bit 31 of raw0. The bit
      // numbers start again at 0, so this flag and enableAutoRebuild share a bit number but not a
      // word.
      U32 deviceReportingOrder() const { return zrBits<U32>(raw1, 0, 1); }
      void setDeviceReportingOrder(U32 v) { raw1 = zrSetBits(raw1, 0, 1, v); }
      U32 enableHostATASecurityOnAdvHostPD() const { return zrBits<U32>(raw1, 1, 1); }
      void setEnableHostATASecurityOnAdvHostPD(U32 v) { raw1 = zrSetBits(raw1, 1, 1, v); }
      U32 enableLockmerOnUnconfiguredPD() const { return zrBits<U32>(raw1, 2, 1); }
      void setEnableLockmerOnUnconfiguredPD(U32 v) { raw1 = zrSetBits(raw1, 2, 1, v); }
      U32 enableTempPollRaidPds() const { return zrBits<U32>(raw1, 3, 1); }
      void setEnableTempPollRaidPds(U32 v) { raw1 = zrSetBits(raw1, 3, 1, v); }
      U32 enableTempPollAdvHostPds() const { return zrBits<U32>(raw1, 4, 1); }
      void setEnableTempPollAdvHostPds(U32 v) { raw1 = zrSetBits(raw1, 4, 1, v); }
      U32 captureSODPLLogs() const { return zrBits<U32>(raw1, 5, 1); }
      void setCaptureSODPLLogs(U32 v) { raw1 = zrSetBits(raw1, 5, 1, v); }
      // Bits 6 to 31 of raw1. A new flag takes bit 6, and this range then becomes start 7, width
      // 25. Set3 stays available after that.
      U32 reserved() const { return zrBits<U32>(raw1, 6, 26); }
      void setReserved(U32 v) { raw1 = zrSetBits(raw1, 6, 26, v); }
    } flags;  // 12
  } OnOffProperties;  // 12
  U16 smartPollIntervalExternal;  // 24
  U16 smartPollIntervalInternal;  // 26
  // Five one-byte rates follow one another, for rebuild, patrol read, background initialization,
  // consistency check and expansion. The type allows 0 to 255 and nothing in the record limits the
  // value, so a range check has to be made before it is stored.
  U8 rebuildRate;  // 28
  U8 patrolReadRate;  // 29
  U8 bgiRate;  // 30
  U8 ccRate;  // 31
  U8 oceRate;  // 32
  U8 coercionMode;  // 33
  U16 eccBucketLeakRate;  // 34
  U8 eccBucketSize;  // 36
  U8 rebuildOperatingMode;  // 37
  // Counted in minutes, as the name says, so a time held in seconds must be divided by 60 first.
  // Sixteen bits reach 65535 minutes, about 45 days.
  U16 spinDownTimeInMinutes;  // 38
  U8 spinupDriveCount;  // 40
  U8 spinupDelay;  // 41
  U8 spinupEnclDriveCount;  // 42
  U8 spinupEnclDelay;  // 43
  // Defaults of a new virtual drive on one kind of drive: 16 bytes at 44 for
  // HDD, 60 for SSD and 76 for NVMe (offsets below are within the block).
  struct ldDefault_t {
    // One byte can't hold a strip size in bytes, nor 256 counted in KB, so do not store a plain
    // size here. This is also not the layout of the static record, where stripSize_t offers the
    // supported sizes as separate bits.
    U8 stripSize;  // +0
    U8 diskCachePolicy;  // +1
    U8 cachePolicy;  // +2
    U8 cacheBypassIOSize;  // +3
    U8 cacheBypassMode;  // +4
    // Five defaults and 11 spare bytes make 16. A sixth default would take the first spare byte
    // and appear in all three blocks at once; shorten the pad with it, or the SSD and NVMe blocks
    // and the rest of the record will move.
    U8 pad[11];  // +5
  };
  // The three blocks stand 16 bytes apart and end at 92. A default set for HDD has no effect on
  // the SSD or NVMe block, so a change meant for all drives must be written three times.
  ldDefault_t ldDefaultHDD;  // 44
  ldDefault_t ldDefaultSSD;  // 60
  ldDefault_t ldDefaultNVMe;  // 76
  // The same byte seen as bit fields or as a whole. The value 0x16 is binary 00 01 0 1 10:
  // detectionType() is 2, correctiveAction() is 1 and errorThreshold() is 1. Use the whole byte to
  // copy or compare, and the accessors to change one part, since storing a bare threshold in
  // pdDegradedMediaProperties would overwrite the detection type as well.
  union pdDegradedMedia_t {
    struct pdDegradedMediaOptions_t {
      U8 raw;  // 92
      U8 detectionType() const { return zrBits<U8>(raw, 0, 2); }
      void setDetectionType(U8 v) { raw = zrSetBits(raw, 0, 2, v); }
      U8 correctiveAction() const { return zrBits<U8>(raw, 2, 1); }
      void setCorrectiveAction(U8 v) { raw = zrSetBits(raw, 2, 1, v); }
      U8 reserved0() const { return zrBits<U8>(raw, 3, 1); }
      void setReserved0(U8 v) { raw = zrSetBits(raw, 3, 1, v); }
      U8 errorThreshold() const { return zrBits<U8>(raw, 4, 2); }
      void setErrorThreshold(U8 v) { raw = zrSetBits(raw, 4, 2, v); }
      U8 reserved1() const { return zrBits<U8>(raw, 6, 2); }
      void setReserved1(U8 v) { raw = zrSetBits(raw, 6, 2, v); }
    } pdDegradedMediaOptions;  // 92
    U8 pdDegradedMediaProperties;  // 92
  } pdDegradedMedia;  // 92
  U8 bootMode;  // 93  // value set `ZR8_BOOT_MODE`
  U8 name[32];  // 94
  U8 cacheOffloadEncryptionType;  // 126
  U8 dmhi;  // 127
  // Only 16 bits wide, while maxPersistentId in the static record has 32, so check that a value
  // fits before narrowing it. The dynamic record has a firstDeviceIdChangePending bit, so the
  // value set here and the one in effect may differ for a while.
  U16 firstDevicePersistentId;  // 128
  U8 pcieRefClkOverride;  // 130
  U8 pciePERSTOverride;  // 131
  // Five fields of 3, 3, 3, 4 and 3 bits fill the word. currentOOBInterface covers bits 6 to 8 and
  // so crosses the byte boundary, which rules out editing the two bytes separately. A raw value of
  // 0x0251 gives discoveryModeSetting 1, requestedDiscoveryMode 2, currentOOBInterface 1 and
  // instanceID 1. The setting and the requested mode are separate fields and can differ.
  struct i3cProgram_t {
    U16 raw;  // 132
    U16 discoveryModeSetting() const { return zrBits<U16>(raw, 0, 3); }
    void setDiscoveryModeSetting(U16 v) { raw = zrSetBits(raw, 0, 3, v); }
    U16 requestedDiscoveryMode() const { return zrBits<U16>(raw, 3, 3); }
    void setRequestedDiscoveryMode(U16 v) { raw = zrSetBits(raw, 3, 3, v); }
    U16 currentOOBInterface() const { return zrBits<U16>(raw, 6, 3); }
    void setCurrentOOBInterface(U16 v) { raw = zrSetBits(raw, 6, 3, v); }
    U16 instanceID() const { return zrBits<U16>(raw, 9, 4); }
    void setInstanceID(U16 v) { raw = zrSetBits(raw, 9, 4, v); }
    U16 reserved() const { return zrBits<U16>(raw, 13, 3); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 13, 3, v); }
  } i3cProgram;  // 132
  // Retention times in seconds, one byte per transport, so 255 seconds, a little over four
  // minutes, is the longest that fits. Six reserved bytes bring the block to 8 and the next field
  // to 142.
  struct EIDRetentionInSec_t {
    U8 i2cTransport;  // 134
    U8 pcieTransport;  // 135
    U8 reserved[6];  // 136
  } EIDRetentionInSec;  // 134
  // An on/off style setting that is not among the OnOffProperties flags but has a 16-bit field of
  // its own. Code that copies or compares only the flag words will miss it. It ends the record at
  // 144, and there is no reserved space behind it.
  U16 enableSpinDownConfiguredAtShutdown;  // 142
};
ZR_CHECK_SIZE(ZR8_CTRL_PROPERTIES, 144);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ref, 8);
// Set1 is checked at 12 and so is raw0 further down; Set2 and raw1 meet at 16. The equal numbers
// are intended and show that the two views of the union lie on top of each other.
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties.OnOffPropertiesSet.Set1, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties.OnOffPropertiesSet.Set2, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties.OnOffPropertiesSet.Set3, 20);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties.OnOffPropertiesSet, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties.flags.raw0, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties.flags.raw1, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties.flags, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, OnOffProperties, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, smartPollIntervalExternal, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, smartPollIntervalInternal, 26);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, rebuildRate, 28);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, patrolReadRate, 29);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, bgiRate, 30);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ccRate, 31);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, oceRate, 32);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, coercionMode, 33);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, eccBucketLeakRate, 34);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, eccBucketSize, 36);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, rebuildOperatingMode, 37);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, spinDownTimeInMinutes, 38);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, spinupDriveCount, 40);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, spinupDelay, 41);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, spinupEnclDriveCount, 42);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, spinupEnclDelay, 43);
// The same five members are checked three times, 16 bytes apart, because ldDefault_t gives only
// offsets within a block. An edit to that type should be followed through all three groups.
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD.stripSize, 44);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD.diskCachePolicy, 45);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD.cachePolicy, 46);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD.cacheBypassIOSize, 47);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD.cacheBypassMode, 48);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD.pad, 49);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD, 44);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD.stripSize, 60);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD.diskCachePolicy, 61);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD.cachePolicy, 62);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD.cacheBypassIOSize, 63);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD.cacheBypassMode, 64);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD.pad, 65);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD, 60);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe.stripSize, 76);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe.diskCachePolicy, 77);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe.cachePolicy, 78);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe.cacheBypassIOSize, 79);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe.cacheBypassMode, 80);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe.pad, 81);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe, 76);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, pdDegradedMedia.pdDegradedMediaOptions.raw, 92);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, pdDegradedMedia.pdDegradedMediaOptions, 92);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, pdDegradedMedia.pdDegradedMediaProperties, 92);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, pdDegradedMedia, 92);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, bootMode, 93);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, name, 94);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, cacheOffloadEncryptionType, 126);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, dmhi, 127);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, firstDevicePersistentId, 128);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, pcieRefClkOverride, 130);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, pciePERSTOverride, 131);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, i3cProgram.raw, 132);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, i3cProgram, 132);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, EIDRetentionInSec.i2cTransport, 134);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, EIDRetentionInSec.pcieTransport, 135);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, EIDRetentionInSec.reserved, 136);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, EIDRetentionInSec, 134);
ZR_CHECK_OFFSET(ZR8_CTRL_PROPERTIES, enableSpinDownConfiguredAtShutdown, 142);
// The offset checks show where the views start but not how long the union is. It takes the size of
// its largest view, three words, so a fourth word in either view would make it 16 and trip this
// line. sizeof accepts a non-static member without an object because its operand is not evaluated.
static_assert(sizeof(ZR8_CTRL_PROPERTIES::OnOffProperties) == 12, "size of ZR8_CTRL_PROPERTIES.OnOffProperties");
// Holds both views to one byte. If the options struct grew to a 16-bit raw, the union would grow
// with it and bootMode would leave 93.
static_assert(sizeof(ZR8_CTRL_PROPERTIES::pdDegradedMedia) == 1, "size of ZR8_CTRL_PROPERTIES.pdDegradedMedia");

// ZR8_PR_PROPERTIES (40 bytes)
struct ZR8_PR_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 opMode;  // 12  // value set `ZR8_PR_SCHEDULE_OPMODE`
  // ZR8_PR_OPTIONS_INCLUDE_SSD is bit 0. Test it with & rather than ==, so that the check still
  // works if other bits of the byte are set. In the consistency check record the same offset is
  // plain padding.
  U8 options;  // 13
  U16 maxPD;  // 14
  ZR8_TIME_STAMP nextExec;  // 16
  // A frequency takes four bytes: supportedUnits, unit and a two-byte value. Every seven days
  // would be unit ZR8_EXEC_FREQ_UNIT_DAY with value 7. Unit and value belong together, so change
  // both in one go, and make sure that the unit is among the supported ones.
  ZR8_SCHEDULE_FREQ execFreq;  // 24
  ZR8_SCHEDULE_FREQ clearFreq;  // 28
  // A different type from the two before it. unit and value are at the same places, but the first
  // byte is reserved instead of listing the supported units, so do not read a unit set from it.
  ZR8_SCHEDULE_MAX_FREQ maxFreq;  // 32
  U8 reserved[4];  // 36
};
ZR_CHECK_SIZE(ZR8_PR_PROPERTIES, 40);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, ref, 8);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, opMode, 12);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, options, 13);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, maxPD, 14);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, nextExec, 16);
// These members belong to types declared in wire/ZrCommon.h. Checking them here means that a
// change to the shared schedule types is noticed in each record that embeds them, not only where
// they are defined.
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, execFreq.supportedUnits, 24);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, execFreq.unit, 25);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, execFreq.value, 26);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, execFreq, 24);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, clearFreq.supportedUnits, 28);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, clearFreq.unit, 29);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, clearFreq.value, 30);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, clearFreq, 28);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, maxFreq.reserved, 32);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, maxFreq.unit, 33);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, maxFreq.value, 34);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, maxFreq, 32);
ZR_CHECK_OFFSET(ZR8_PR_PROPERTIES, reserved, 36);

// ZR8_PR_STATUS (24 bytes)
struct ZR8_PR_STATUS {
  // Progress is kept apart from the schedule: this record holds the iteration count, the drives
  // done and the state, while the settings are in ZR8_PR_PROPERTIES. Showing "done out of how
  // many" takes a count from elsewhere, as there is no total in here.
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U32 numIteration;  // 12
  U16 numPdDone;  // 16
  U8 state;  // 18  // value set `ZR8_PR_STATE`
  U8 reserved[5];  // 19
};
ZR_CHECK_SIZE(ZR8_PR_STATUS, 24);
ZR_CHECK_OFFSET(ZR8_PR_STATUS, header, 0);
ZR_CHECK_OFFSET(ZR8_PR_STATUS, ref, 8);
ZR_CHECK_OFFSET(ZR8_PR_STATUS, numIteration, 12);
ZR_CHECK_OFFSET(ZR8_PR_STATUS, numPdDone, 16);
ZR_CHECK_OFFSET(ZR8_PR_STATUS, state, 18);
ZR_CHECK_OFFSET(ZR8_PR_STATUS, reserved, 19);

// ZR8_CC_SCHEDULE_PROPERTIES (40 bytes)
struct ZR8_CC_SCHEDULE_PROPERTIES {
  // Laid out byte for byte like ZR8_PR_PROPERTIES, with two differences in meaning: offset 13 is
  // padding instead of options, and offset 14 limits virtual drives instead of physical ones. A
  // cast between the two would pass without a complaint and read the wrong kind of limit, so keep
  // them apart.
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 opMode;  // 12  // value set `ZR8_CC_SCHEDULE_OPMODE`
  U8 pad;  // 13
  U16 maxLD;  // 14
  ZR8_TIME_STAMP nextExec;  // 16
  ZR8_SCHEDULE_FREQ execFreq;  // 24
  ZR8_SCHEDULE_FREQ clearFreq;  // 28
  ZR8_SCHEDULE_MAX_FREQ maxFreq;  // 32
  U8 reserved[4];  // 36
};
ZR_CHECK_SIZE(ZR8_CC_SCHEDULE_PROPERTIES, 40);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, ref, 8);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, opMode, 12);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, pad, 13);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, maxLD, 14);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, nextExec, 16);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, execFreq.supportedUnits, 24);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, execFreq.unit, 25);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, execFreq.value, 26);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, execFreq, 24);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, clearFreq.supportedUnits, 28);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, clearFreq.unit, 29);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, clearFreq.value, 30);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, clearFreq, 28);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, maxFreq.reserved, 32);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, maxFreq.unit, 33);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, maxFreq.value, 34);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, maxFreq, 32);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_PROPERTIES, reserved, 36);

// ZR8_CC_SCHEDULE_STATUS (24 bytes)
struct ZR8_CC_SCHEDULE_STATUS {
  // The counterpart of ZR8_PR_STATUS with the same offsets, but counting virtual drives done. A
  // change to the layout of one does not carry over to the other, since they share no common type.
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U32 numIteration;  // 12
  U16 numLdDone;  // 16
  // No value set is named for this byte, unlike the one in ZR8_PR_STATUS. Do not assume that the
  // patrol read states apply just because the two records look alike.
  U8 state;  // 18
  U8 reserved[5];  // 19
};
ZR_CHECK_SIZE(ZR8_CC_SCHEDULE_STATUS, 24);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_STATUS, header, 0);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_STATUS, ref, 8);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_STATUS, numIteration, 12);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_STATUS, numLdDone, 16);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_STATUS, state, 18);
ZR_CHECK_OFFSET(ZR8_CC_SCHEDULE_STATUS, reserved, 19);

// ZR8_CTRL_PERSONALITY_INFO (48 bytes)
struct ZR8_CTRL_PERSONALITY_INFO {
  ZR8_API_HEADER header;  // 0
  // The flags describe this one entry. currentPersonality and requestedPersonality are single
  // bits, so they mark the entry as the active or the wanted one and do not hold a personality
  // number; that number is at 12. While a change is waiting, one entry can show 0x4 and another
  // 0x8. isMutable and isMutableWithForce are separate bits, so a caller can tell a plain change
  // from one that needs force.
  struct flags_t {
    U32 raw;  // 8
    U32 isMutable() const { return zrBits<U32>(raw, 0, 1); }
    void setIsMutable(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 isMutableWithForce() const { return zrBits<U32>(raw, 1, 1); }
    void setIsMutableWithForce(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 currentPersonality() const { return zrBits<U32>(raw, 2, 1); }
    void setCurrentPersonality(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 requestedPersonality() const { return zrBits<U32>(raw, 3, 1); }
    void setRequestedPersonality(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 4, 28); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 4, 28, v); }
  } flags;  // 8
  U8 personality;  // 12
  // From 13 to 45, followed by three reserved bytes that round the record up to 48. As with the
  // other fixed names, stop at 32 bytes even if no zero was found.
  U8 name[32];  // 13
  U8 reserved[3];  // 45
};
ZR_CHECK_SIZE(ZR8_CTRL_PERSONALITY_INFO, 48);
ZR_CHECK_OFFSET(ZR8_CTRL_PERSONALITY_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PERSONALITY_INFO, flags.raw, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_PERSONALITY_INFO, flags, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_PERSONALITY_INFO, personality, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PERSONALITY_INFO, name, 13);
ZR_CHECK_OFFSET(ZR8_CTRL_PERSONALITY_INFO, reserved, 45);

// ZR8_CTRL_PERSONALITY_INFO_ARRAY (56 bytes)
struct ZR8_CTRL_PERSONALITY_INFO_ARRAY {
  // Unlike the receptacle elements, each element here starts with a ZR8_API_HEADER of its own. In
  // the buffer the array header is at 0, the first element's header at 8 and its flags at 16. Two
  // elements of 48 bytes need 8 + 2 * 48 = 104 bytes, while sizeof gives only 56.
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_CTRL_PERSONALITY_INFO _ctrlPersonalityInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_PERSONALITY_INFO_ARRAY, 56);
ZR_CHECK_OFFSET(ZR8_CTRL_PERSONALITY_INFO_ARRAY, arrayHeader, 0);

// ZR8_NVCACHE_INFO (40 bytes)
struct ZR8_NVCACHE_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // Fills 12 to 16 so that both 64-bit capacities start on multiples of 8. Packing would otherwise
  // place totalCapacity directly behind ref, at 12.
  U8 pad[4];  // 12
  U64 totalCapacity;  // 16
  U64 badBlockCapacity;  // 24
  // The two capacities are bare counts and mean nothing without this byte. Convert with it before
  // comparing the numbers with those of another controller, and widen to 64 bits before
  // multiplying, since the capacities are U64.
  U8 capacityUnits;  // 32
  U8 badBlockConsumptionPercentage;  // 33
  U8 reserved[6];  // 34
};
ZR_CHECK_SIZE(ZR8_NVCACHE_INFO, 40);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, pad, 12);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, totalCapacity, 16);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, badBlockCapacity, 24);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, capacityUnits, 32);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, badBlockConsumptionPercentage, 33);
ZR_CHECK_OFFSET(ZR8_NVCACHE_INFO, reserved, 34);

// ZR8_CTRL_PSEC_INFO (24 bytes)
struct ZR8_CTRL_PSEC_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // Each operation has its own bit. A raw value of 0x0005 means that a signing request can be
  // exported and a certificate read, but not that one can be imported or that slots can be
  // managed. Check the bit for the operation at hand instead of testing raw for non-zero.
  struct capabilities_t {
    U16 raw;  // 12
    U16 exportCSR() const { return zrBits<U16>(raw, 0, 1); }
    void setExportCSR(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 importCertificate() const { return zrBits<U16>(raw, 1, 1); }
    void setImportCertificate(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 readCertificate() const { return zrBits<U16>(raw, 2, 1); }
    void setReadCertificate(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
    U16 slotManagement() const { return zrBits<U16>(raw, 3, 1); }
    void setSlotManagement(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 4, 12); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 4, 12, v); }
  } capabilities;  // 12
  // Groups and slots are counted separately, and ZR8_CTRL_PSEC_SLOT_STATUS names a slot by group
  // and number. The record does not say whether slotCount is per group, so do not multiply the two
  // without knowing.
  U8 slotGroupCount;  // 14
  U8 slotCount;  // 15
  // An upper limit in bytes for a whole certificate chain, useful for sizing a buffer. At 32 bits
  // it can exceed what a 16-bit length field can hold, so do not narrow it.
  U32 maxCertChainLengthInBytes;  // 16
  U8 authenticationAPI;  // 20
  U8 isAuthSessionsRequired;  // 21
  // certificateProvisioned is two bits wide and returns 0 to 3, so it is more than a yes or no.
  // The reserved() accessor covers the upper six bits of this byte; the member named reserved at
  // 23 is a separate byte.
  struct flags_t {
    U8 raw;  // 22
    U8 certificateProvisioned() const { return zrBits<U8>(raw, 0, 2); }
    void setCertificateProvisioned(U8 v) { raw = zrSetBits(raw, 0, 2, v); }
    U8 reserved() const { return zrBits<U8>(raw, 2, 6); }
    void setReserved(U8 v) { raw = zrSetBits(raw, 2, 6, v); }
  } flags;  // 22
  U8 reserved;  // 23
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_INFO, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, capabilities.raw, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, capabilities, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, slotGroupCount, 14);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, slotCount, 15);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, maxCertChainLengthInBytes, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, authenticationAPI, 20);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, isAuthSessionsRequired, 21);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, flags.raw, 22);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, flags, 22);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_INFO, reserved, 23);

// ZR8_CTRL_PSEC_VERSION (8 bytes)
struct ZR8_CTRL_PSEC_VERSION {
  // Four nibbles with the major number in the lowest one, so the raw words do not sort by version.
  // Version 1.2 is 0x0021 and version 2.1 is 0x0012, which is smaller. Compare major() first, then
  // minor(), update() and alpha(). Each part stops at 15.
  struct version_t {
    U16 raw;  // 0
    U16 major() const { return zrBits<U16>(raw, 0, 4); }
    void setMajor(U16 v) { raw = zrSetBits(raw, 0, 4, v); }
    U16 minor() const { return zrBits<U16>(raw, 4, 4); }
    void setMinor(U16 v) { raw = zrSetBits(raw, 4, 4, v); }
    U16 update() const { return zrBits<U16>(raw, 8, 4); }
    void setUpdate(U16 v) { raw = zrSetBits(raw, 8, 4, v); }
    U16 alpha() const { return zrBits<U16>(raw, 12, 4); }
    void setAlpha(U16 v) { raw = zrSetBits(raw, 12, 4, v); }
  } version;  // 0
  U8 reserved[6];  // 2
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_VERSION, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_VERSION, version.raw, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_VERSION, version, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_VERSION, reserved, 2);

// ZR8_CTRL_PSEC_VERSION_ARRAY (16 bytes)
struct ZR8_CTRL_PSEC_VERSION_ARRAY {
  // Elements of 8 bytes behind an 8-byte header: five versions need 8 + 5 * 8 = 48 bytes. Nothing
  // here promises an order, so a search for the highest version should visit all the elements and
  // compare them field by field.
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_CTRL_PSEC_VERSION _version;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_VERSION_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_VERSION_ARRAY, arrayHeader, 0);

// ZR8_CTRL_PSEC_SLOT_STATUS (8 bytes)
struct ZR8_CTRL_PSEC_SLOT_STATUS {
  // The two flags are independent, so a slot may be write-once and still empty (raw 0x2) or
  // write-once and in use (raw 0x3). Look at both before deciding whether a slot can take a
  // certificate.
  struct status_t {
    U32 raw;  // 0
    U32 isInUse() const { return zrBits<U32>(raw, 0, 1); }
    void setIsInUse(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 isWriteOnce() const { return zrBits<U32>(raw, 1, 1); }
    void setIsWriteOnce(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 2, 30); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 2, 30, v); }
  } status;  // 0
  // Group and number together identify the slot. The number alone can repeat in another group, and
  // the element's index in the array is not given as the slot number, so match on both bytes.
  U8 slotGroupNumber;  // 4
  U8 slotNumber;  // 5
  U8 reserved[2];  // 6
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_SLOT_STATUS, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_SLOT_STATUS, status.raw, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_SLOT_STATUS, status, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_SLOT_STATUS, slotGroupNumber, 4);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_SLOT_STATUS, slotNumber, 5);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_SLOT_STATUS, reserved, 6);

// ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY (16 bytes)
struct ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY {
  // One element is part of the struct, so a buffer for n slots of 8 bytes needs 8 + n * 8 bytes.
  // Eight slots take 72, where sizeof of this type gives 16.
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_CTRL_PSEC_SLOT_STATUS _slotStatus;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY, arrayHeader, 0);

// ZR8_CTRL_PSEC_CERTIFICATE_ALGO (16 bytes)
struct ZR8_CTRL_PSEC_CERTIFICATE_ALGO {
  // One byte for the group and three of padding, so that the two 32-bit algorithm words start at 4
  // and 8. Find the entry for a slot by this group number rather than by its position in the
  // array.
  U8 slotGroupNumber;  // 0
  U8 pad[3];  // 1
  U32 baseAsymAlgo;  // 4
  U32 baseHashAlgo;  // 8
  U8 reserved[4];  // 12
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_CERTIFICATE_ALGO, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_CERTIFICATE_ALGO, slotGroupNumber, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_CERTIFICATE_ALGO, pad, 1);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_CERTIFICATE_ALGO, baseAsymAlgo, 4);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_CERTIFICATE_ALGO, baseHashAlgo, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_CERTIFICATE_ALGO, reserved, 12);

// ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY (24 bytes)
struct ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY {
  // The elements are 16 bytes, so two slot groups need 8 + 2 * 16 = 40 bytes. Take the step from
  // the array header, as with the other arrays, so that a longer element does not break the walk.
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_CTRL_PSEC_CERTIFICATE_ALGO _certificateAlgo;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY, arrayHeader, 0);

// ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO (8 bytes)
struct ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO {
  // Names the measurement specification that the hash algorithm at 4 goes with, so read the two as
  // a pair. The element has no reserved tail; the three padding bytes are the only room left in
  // its 8 bytes.
  U8 measSpecification;  // 0
  U8 pad[3];  // 1
  U32 measurementHashAlgo;  // 4
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO, measSpecification, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO, pad, 1);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO, measurementHashAlgo, 4);

// ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY (16 bytes)
struct ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY {
  // Follows the same scheme as the other arrays: header first, one element declared, the rest
  // behind it in the buffer. Three entries of 8 bytes take 32 bytes.
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO _measurementAlgo;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY, arrayHeader, 0);

// ZR8_KEK_HMAC_KEY_INFO (16 bytes)
struct ZR8_KEK_HMAC_KEY_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // Only rekey is named, at bit 0, and 15 bits are free. Since the record is exactly 16 bytes with
  // no reserved tail, these bits are the one place where it can grow without changing its size.
  struct capabilities_t {
    U16 raw;  // 12
    U16 rekey() const { return zrBits<U16>(raw, 0, 1); }
    void setRekey(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 1, 15); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 1, 15, v); }
  } capabilities;  // 12
  // With the used count next to it, the free slots are the difference: 4 slots with 3 used leave
  // 1. Both are bytes, and C++ subtracts them as int, so a used count above the total gives a
  // negative number; check for that before storing the result in an unsigned type.
  U8 slotCount;  // 14
  U8 usedSlotCount;  // 15
};
ZR_CHECK_SIZE(ZR8_KEK_HMAC_KEY_INFO, 16);
ZR_CHECK_OFFSET(ZR8_KEK_HMAC_KEY_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_KEK_HMAC_KEY_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_KEK_HMAC_KEY_INFO, capabilities.raw, 12);
ZR_CHECK_OFFSET(ZR8_KEK_HMAC_KEY_INFO, capabilities, 12);
ZR_CHECK_OFFSET(ZR8_KEK_HMAC_KEY_INFO, slotCount, 14);
ZR_CHECK_OFFSET(ZR8_KEK_HMAC_KEY_INFO, usedSlotCount, 15);

// ZR8_DEBUG_STATE_INFO (16 bytes)
struct ZR8_DEBUG_STATE_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // The two bits cover different spans of time. A raw value of 0x2 says that debug was enabled at
  // some point in the device's life but not since the last reset; 0x3 says both. Checking the
  // first bit alone misses the earlier use.
  struct debugState_t {
    U16 raw;  // 12
    U16 dbgEnabledSinceLastReset() const { return zrBits<U16>(raw, 0, 1); }
    void setDbgEnabledSinceLastReset(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 dbgEnabledDeviceLifeTime() const { return zrBits<U16>(raw, 1, 1); }
    void setDbgEnabledDeviceLifeTime(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 2, 14); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 2, 14, v); }
  } debugState;  // 12
  // Wide enough for the bits of ZR8_DBG_AUTHORIZATION_METHOD, which add up to 63. Several methods
  // can be present at once, and a value of 0 is not the same as the NONE bit. It ends the record
  // at 16.
  U16 dbgMethod;  // 14
};
ZR_CHECK_SIZE(ZR8_DEBUG_STATE_INFO, 16);
ZR_CHECK_OFFSET(ZR8_DEBUG_STATE_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_DEBUG_STATE_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_DEBUG_STATE_INFO, debugState.raw, 12);
ZR_CHECK_OFFSET(ZR8_DEBUG_STATE_INFO, debugState, 12);
ZR_CHECK_OFFSET(ZR8_DEBUG_STATE_INFO, dbgMethod, 14);

// ZR8_HW_DEBUG_PORT_INFO (16 bytes)
struct ZR8_HW_DEBUG_PORT_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // One 32-bit word in two views. w gives the four bytes at once, so w & 0x7FFF tests the fifteen
  // named flags together, while the accessors test them one at a time. A value of 0x202 has bits 1
  // and 9 set: srkJtagEnabled and nonSecDbgEnabled.
  union hwDebugPort_t {
    struct flags_t {
      U32 raw;  // 12
      U32 mdioEnabled() const { return zrBits<U32>(raw, 0, 1); }
      void setMdioEnabled(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
      U32 srkJtagEnabled() const { return zrBits<U32>(raw, 1, 1); }
      void setSrkJtagEnabled(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
      U32 mfgJtagEnabled() const { return zrBits<U32>(raw, 2, 1); }
      void setMfgJtagEnabled(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
      U32 sdbEnabled() const { return zrBits<U32>(raw, 3, 1); }
      void setSdbEnabled(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
      U32 i2cSlvEnabled() const { return zrBits<U32>(raw, 4, 1); }
      void setI2cSlvEnabled(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
      U32 pcieDiagEnabled() const { return zrBits<U32>(raw, 5, 1); }
      void setPcieDiagEnabled(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
      U32 mdioDataPathEnabled() const { return zrBits<U32>(raw, 6, 1); }
      void setMdioDataPathEnabled(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
      U32 csJtagEnabled() const { return zrBits<U32>(raw, 7, 1); }
      void setCsJtagEnabled(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
      U32 csDevEnabled() const { return zrBits<U32>(raw, 8, 1); }
      void setCsDevEnabled(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
      // Four neighbouring bits, 9 to 12, separate the secure from the non-secure debug enables
      // and, within each, the plain from the Ni kind. One being clear says nothing about the other
      // three, so a check that debugging is off has to cover the whole group.
      U32 nonSecDbgEnabled() const { return zrBits<U32>(raw, 9, 1); }
      void setNonSecDbgEnabled(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
      U32 nonSecNiDbgEnabled() const { return zrBits<U32>(raw, 10, 1); }
      void setNonSecNiDbgEnabled(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
      U32 secDbgEnabled() const { return zrBits<U32>(raw, 11, 1); }
      void setSecDbgEnabled(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
      U32 secNiDbgEnabled() const { return zrBits<U32>(raw, 12, 1); }
      void setSecNiDbgEnabled(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
      U32 tmuxEnabled() const { return zrBits<U32>(raw, 13, 1); }
      void setTmuxEnabled(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
      U32 tbufRdEnabled() const { return zrBits<U32>(raw, 14, 1); }
      void setTbufRdEnabled(U32 v) { raw = zrSetBits(raw, 14, 1, v); }
      U32 reserved() const { return zrBits<U32>(raw, 15, 17); }
      void setReserved(U32 v) { raw = zrSetBits(raw, 15, 17, v); }
    } flags;  // 12
    U32 w;  // 12
  } hwDebugPort;  // 12
};
ZR_CHECK_SIZE(ZR8_HW_DEBUG_PORT_INFO, 16);
ZR_CHECK_OFFSET(ZR8_HW_DEBUG_PORT_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_HW_DEBUG_PORT_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_HW_DEBUG_PORT_INFO, hwDebugPort.flags.raw, 12);
ZR_CHECK_OFFSET(ZR8_HW_DEBUG_PORT_INFO, hwDebugPort.flags, 12);
ZR_CHECK_OFFSET(ZR8_HW_DEBUG_PORT_INFO, hwDebugPort.w, 12);
ZR_CHECK_OFFSET(ZR8_HW_DEBUG_PORT_INFO, hwDebugPort, 12);
// Keeps both views at four bytes. The union is the last member, so a longer view would not disturb
// an offset, only the size of the union and of the record.
static_assert(sizeof(ZR8_HW_DEBUG_PORT_INFO::hwDebugPort) == 4, "size of ZR8_HW_DEBUG_PORT_INFO.hwDebugPort");

// ZR8_AUTOCFG_PROPERTIES (24 bytes)
struct ZR8_AUTOCFG_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // A full 32 bits wide, unlike most fields that take an enum value in these records, because
  // ZR8_AUTOCFG_AUTOSECURE_SED_MASK uses bit 31. Narrowing it to a byte would keep the option code
  // and silently drop that bit.
  U32 primaryAutoCfgOption;  // 12
  // Has the same width as the primary option and its own copy of the top bit. Mask bit 31 in each
  // of them separately before comparing with an option code.
  U32 secondaryAutoCfgOption;  // 16
  U8 pad[4];  // 20
};
ZR_CHECK_SIZE(ZR8_AUTOCFG_PROPERTIES, 24);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_PROPERTIES, ref, 8);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_PROPERTIES, primaryAutoCfgOption, 12);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_PROPERTIES, secondaryAutoCfgOption, 16);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_PROPERTIES, pad, 20);

// ZR8_AUTOCFG_SUPPORT (8 bytes)
struct ZR8_AUTOCFG_SUPPORT {
  // The flag tells which role the entry describes: when it is set, autoCfgOption is meant for the
  // secondary option. To offer choices for one role, filter the entries by this bit, or options
  // for the other role will appear in the list.
  struct flags_t {
    U32 raw;  // 0
    U32 isSecondaryAutoCfgOption() const { return zrBits<U32>(raw, 0, 1); }
    void setIsSecondaryAutoCfgOption(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 1, 31); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 1, 31, v); }
  } flags;  // 0
  // The option that this entry is about. One entry carries one code, so the full set of supported
  // options comes from walking the array, not from testing bits in a single word.
  U32 autoCfgOption;  // 4
};
ZR_CHECK_SIZE(ZR8_AUTOCFG_SUPPORT, 8);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_SUPPORT, flags.raw, 0);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_SUPPORT, flags, 0);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_SUPPORT, autoCfgOption, 4);

// ZR8_AUTOCFG_SUPPORT_ARRAY (16 bytes)
struct ZR8_AUTOCFG_SUPPORT_ARRAY {
  // Elements are 8 bytes, so six entries need 8 + 6 * 8 = 56 bytes. The number of entries need not
  // match the number of values in ZR8_AUTOCFG_OPTIONS, so loop to the count in the header and
  // expect codes that have no name in the enum.
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_AUTOCFG_SUPPORT _autoCfgSupport;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
// Header and one element, 8 + 8 = 16. As with the other arrays, this is the smallest layout with
// an element in it, not the size of a reply with several.
ZR_CHECK_SIZE(ZR8_AUTOCFG_SUPPORT_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_AUTOCFG_SUPPORT_ARRAY, arrayHeader, 0);

#pragma pack(pop)
