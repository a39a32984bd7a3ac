// Event, drive performance monitoring, controller-function, snapdump and
// diagnostic records.
// Packed, little-endian; the build checks every size and offset.
#pragma once

#include "wire/ZrCommon.h"
#include "wire/ZrConfig.h"
#include "wire/ZrDrive.h"

// Gives the byte layouts for event arguments, drive performance data, controller functions and
// their maps, snapdumps and diagnostics, with the code values some of their fields hold. An event
// argument is one 96-byte union whose alternatives all start at offset 0; the union holds no tag,
// so the reader must already have the argument type code before choosing an alternative. Larger
// payloads are built from a few shared argument blocks placed first, followed by the values
// specific to that event. Flag words are plain integers read and written through accessor pairs,
// and list records are a header followed by elements walked by a stride taken from that header.
enum ZR8_EVT_ARG_TYPE : U32 {
  ZR8_EVT_ARG_TYPE_NONE = 0,
  ZR8_EVT_ARG_TYPE_GENERIC = 1,
  ZR8_EVT_ARG_TYPE_BITMAP = 2,
  ZR8_EVT_ARG_TYPE_STR = 3,
  ZR8_EVT_ARG_TYPE_HEX_DUMP = 4,
  // Values jump from 4 to 16 here, so the numbering is not contiguous and a table indexed by the
  // code needs holes or a lookup. Codes are explicit because they are part of the record format:
  // inserting an entry must not shift the ones after it.
  ZR8_EVT_ARG_TYPE_CTRL_BOOT = 16,
  ZR8_EVT_ARG_TYPE_CTRL = 17,
  ZR8_EVT_ARG_TYPE_LD = 18,
  ZR8_EVT_ARG_TYPE_LD_STRIP = 19,
  ZR8_EVT_ARG_TYPE_LD_CC_CORRECTION_COUNT = 20,
  ZR8_EVT_ARG_TYPE_LD_LBA = 21,
  ZR8_EVT_ARG_TYPE_LD_LBA_PD_AU_LBA = 22,
  ZR8_EVT_ARG_TYPE_LD_PROG = 23,
  ZR8_EVT_ARG_TYPE_LD_OPERATION_DELAYED = 24,
  ZR8_EVT_ARG_TYPE_LD_PROP = 25,
  ZR8_EVT_ARG_TYPE_LD_ACCESS_POLICY = 26,
  ZR8_EVT_ARG_TYPE_LD_PROP_NAME = 27,
  ZR8_EVT_ARG_TYPE_LD_STATE = 28,
  ZR8_EVT_ARG_TYPE_PD = 29,
  ZR8_EVT_ARG_TYPE_PD_AU = 30,
  ZR8_EVT_ARG_TYPE_ENCL = 31,
  ZR8_EVT_ARG_TYPE_PD_POWER_STATE = 32,
  ZR8_EVT_ARG_TYPE_PD_ERR = 33,
  ZR8_EVT_ARG_TYPE_PD_AU_ERR = 34,
  ZR8_EVT_ARG_TYPE_PD_PATHINFO = 35,
  ZR8_EVT_ARG_TYPE_PD_AU_LBA = 36,
  ZR8_EVT_ARG_TYPE_PD_AU_PROG = 37,
  ZR8_EVT_ARG_TYPE_PD_STATE = 38,
  ZR8_EVT_ARG_TYPE_PD_AU_STATUS = 39,
  ZR8_EVT_ARG_TYPE_PCI = 40,
  ZR8_EVT_ARG_TYPE_RATE = 41,
  ZR8_EVT_ARG_TYPE_PD_SPARE = 42,
  ZR8_EVT_ARG_TYPE_ENCL_INDEX = 43,
  ZR8_EVT_ARG_TYPE_PD_TEMP = 44,
  ZR8_EVT_ARG_TYPE_PORT_PHY = 45,
  ZR8_EVT_ARG_TYPE_PD_MISSING = 46,
  ZR8_EVT_ARG_TYPE_PD_PD = 47,
  ZR8_EVT_ARG_TYPE_PD_FRU = 48,
  ZR8_EVT_ARG_TYPE_PD_LIFE = 49,
  ZR8_EVT_ARG_TYPE_PD_AU_OPERATION_DELAYED = 50,
  ZR8_EVT_ARG_TYPE_RECEPTACLE = 51,
  ZR8_EVT_ARG_TYPE_CDB_SENSE = 52,
  ZR8_EVT_ARG_TYPE_DIAG_PASS = 53,
  ZR8_EVT_ARG_TYPE_DIAG_FAIL = 54,
  ZR8_EVT_ARG_TYPE_KEYINFO = 55,
  ZR8_EVT_ARG_TYPE_PERSONALITY = 56,
  ZR8_EVT_ARG_TYPE_TIME = 57,
  // 58 is not assigned: the list goes from 57 straight to 59. Code that walks the range or
  // validates a type must treat 58 as unknown, just like 5 to 15.
  ZR8_EVT_ARG_TYPE_PD_DEGRADED_MEDIA = 59,
  ZR8_EVT_ARG_TYPE_PD_DEGRADED_MEDIA_POOR = 60,
  ZR8_EVT_ARG_TYPE_PSEC = 61,
  ZR8_EVT_ARG_TYPE_CTRL_FAN = 62,
  ZR8_EVT_ARG_TYPE_CTRL_PERSIST_LOG_SECTION = 63,
  ZR8_EVT_ARG_TYPE_ENCL_ENCL = 64,
  ZR8_EVT_ARG_TYPE_CTRL_FUNC_PROFILE = 65,
  ZR8_EVT_ARG_TYPE_CTRL_FUNC_PROP = 66,
  ZR8_EVT_ARG_TYPE_CTRL_FUNC_PROP_NAME = 67,
  ZR8_EVT_ARG_TYPE_CTRL_FUNC_PD = 68,
  ZR8_EVT_ARG_TYPE_CTRL_FUNC_PD_AU = 69,
  ZR8_EVT_ARG_TYPE_CTRL_FUNC_LD = 70,
  ZR8_EVT_ARG_TYPE_ENCL_UBM_DISCOVERY_ERROR = 71,
  ZR8_EVT_ARG_TYPE_KEK_HMAC_KEY = 72,
  ZR8_EVT_ARG_TYPE_CTRL_REBUILD_OPERATING_MODE = 73,
  ZR8_EVT_ARG_TYPE_PCD_LIMIT_ERROR = 74,
  ZR8_EVT_ARG_TYPE_CTRL_FUNC = 75,
  ZR8_EVT_ARG_TYPE_LINK_LANE = 76,
  ZR8_EVT_ARG_TYPE_ENCL_STATE_CHANGE = 77,
  ZR8_EVT_ARG_TYPE_CTRL_SPDM_ERROR = 78,
};
enum ZR8_DPM_COMMAND_TYPE : U32 {
  // Numbering starts at 1, so a zero-filled commandType in ZR8_DPM_PROPERTIES matches neither
  // value and has to be set explicitly.
  ZR8_DPM_COMMAND_TYPE_READ = 1,
  ZR8_DPM_COMMAND_TYPE_WRITE = 2,
};
enum ZR8_DPM_STATE : U32 {
  // The enum is 32 bits wide but ZR8_DPM_STATUS keeps the state in a single byte, so new values
  // must stay at or below 255 and the byte has to be widened before it is compared as this type. A
  // zeroed status reads as READY.
  ZR8_DPM_STATE_READY = 0,
  ZR8_DPM_STATE_ACTIVE = 1,
  ZR8_DPM_STATE_STOPPED = 2,
};
enum ZR8_SNAPDUMP_TRIGGER : U32 {
  // These are consecutive numbers, not bit flags: 3 means HOSTDIAG and is not FW combined with
  // ONDEMAND. The snapDumpTrigger field in ZR8_SNAPDUMP_INFO is one byte, so a trigger value
  // stored there must fit in 255.
  ZR8_SNAPDUMP_TRIGGER_UNKNOWN = 0,
  ZR8_SNAPDUMP_TRIGGER_FW = 1,
  ZR8_SNAPDUMP_TRIGGER_ONDEMAND = 2,
  ZR8_SNAPDUMP_TRIGGER_HOSTDIAG = 3,
};
enum ZR8_DIAG_TYPE : U32 {
  // ZR8_DIAG_INFO has 16 bits for its diagType while this enum is 32 bits wide, so values above
  // 65535 could not be carried in the record.
  ZR8_DIAG_TYPE_UNKNOWN = 0,
  ZR8_DIAG_TYPE_DMA = 1,
  ZR8_DIAG_TYPE_XOR = 2,
  ZR8_DIAG_TYPE_DISK = 3,
  ZR8_DIAG_TYPE_MEMORY = 4,
  ZR8_DIAG_TYPE_NVRAM = 5,
  ZR8_DIAG_TYPE_LINK = 6,
};
enum ZR8_DIAG_STATUS : U32 {
  // Success is 0, so a ZR8_DIAG_INFO that was cleared and never filled in looks like a passed
  // test; check that the element lies within the returned count before trusting its status. The
  // record stores this value in one byte.
  ZR8_DIAG_STATUS_SUCCESS = 0,
  ZR8_DIAG_STATUS_FAILED = 1,
  ZR8_DIAG_STATUS_TIMEDOUT = 2,
  ZR8_DIAG_STATUS_UNSUPPORTED = 3,
  ZR8_DIAG_STATUS_RESOURCE_UNAVAILABLE = 4,
};

#pragma pack(push, 1)

// ZR8_EVT_ARG_DATA (1 bytes)
struct ZR8_EVT_ARG_DATA {
  // Declared with one element so that args names the first byte of a payload whose real length is
  // known elsewhere. sizeof counts that one byte, so it must not be used to size a longer
  // argument.
  U8 args[1];  // 0
};
// These checks repeat the numbers written beside the fields. Moving, widening or adding a field
// means updating the field notes and the checks together, and a failing check means that the
// record no longer matches the layout the other side of the exchange uses.
ZR_CHECK_SIZE(ZR8_EVT_ARG_DATA, 1);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA, args, 0);

// ZR8_EVT_ARG_CTRL (16 bytes)
struct ZR8_EVT_ARG_CTRL {
  // The reference takes 4 bytes and the reserved tail brings the block to 16, the same shape as
  // ZR8_EVT_ARG_LD. Nothing in the bytes tells a controller argument from a virtual drive
  // argument; the event argument type has to.
  ZR8_REF ref;  // 0
  U8 reserved[12];  // 4
};
ZR_CHECK_SIZE(ZR8_EVT_ARG_CTRL, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_CTRL, ref, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_CTRL, reserved, 4);

// ZR8_EVT_ARG_CTRL_FUNC (8 bytes)
struct ZR8_EVT_ARG_CTRL_FUNC {
  U8 ctrlFuncId;  // 0
  U8 ctrlFuncType;  // 1
  U8 isSupervisor;  // 2
  // Three single-byte fields plus five reserved bytes make 8, which lets the values that follow
  // this block in the larger payloads start at offset 8.
  U8 reserved[5];  // 3
};
ZR_CHECK_SIZE(ZR8_EVT_ARG_CTRL_FUNC, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_CTRL_FUNC, ctrlFuncId, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_CTRL_FUNC, ctrlFuncType, 1);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_CTRL_FUNC, isSupervisor, 2);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_CTRL_FUNC, reserved, 3);

// ZR8_EVT_ARG_ENCL (32 bytes)
struct ZR8_EVT_ARG_ENCL {
  // Held as eight separate bytes instead of a U64, so no host byte order is applied when it is
  // read; turning it into a number requires choosing an order explicitly.
  U8 enclLogicalID[8];  // 0
  U16 enclPersistentId;  // 8
  struct capabilities_t {
    // Bits 0 to 3 carry the same names as the four members of the id union below. That union
    // overlays all four on the same two bytes, so these flags are what this record offers for
    // telling which name applies. With raw equal to 0x0004, bayId() returns 1 and the other three
    // return 0, which points to id.bayId.
    U16 raw;  // 10
    // The accessor arguments are the word, the lowest bit and the width. Each setter passes the
    // present raw to zrSetBits and stores the result back, a read-modify-write, so raw needs a
    // defined value (normally zero) before the first setter runs, and two threads setting
    // different flags of one record can lose an update.
    U16 boxNumber() const { return zrBits<U16>(raw, 0, 1); }
    void setBoxNumber(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 chassisId() const { return zrBits<U16>(raw, 1, 1); }
    void setChassisId(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 bayId() const { return zrBits<U16>(raw, 2, 1); }
    void setBayId(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
    U16 backplaneId() const { return zrBits<U16>(raw, 3, 1); }
    void setBackplaneId(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
    // Covers what the four flags leave: starting at bit 4 with width 12, it ends at bit 15. A new
    // flag would take bit 4 and this range would have to shrink to (5, 11) in the getter and the
    // setter alike.
    U16 reserved() const { return zrBits<U16>(raw, 4, 12); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 4, 12, v); }
  } capabilities;  // 10
  union id_t {
    // All four names refer to the same two bytes, so writing one replaces the others. Set the
    // matching capability bit whenever the value is written, or a reader cannot tell what the
    // number means.
    U16 boxNumber;  // 12
    U16 chassisId;  // 12
    U16 bayId;  // 12
    U16 backplaneId;  // 12
  } id;  // 12
  U8 enclLevel;  // 14
  U8 reserved[8];  // 15
  // The count is a byte and can express up to 255, but receptacleIndex has eight slots, filling
  // offsets 24 to 31. A loop driven by the count must also stop at 8, because what follows the
  // array is the next field of whichever record embeds this one.
  U8 receptacleCount;  // 23
  U8 receptacleIndex[8];  // 24
};
ZR_CHECK_SIZE(ZR8_EVT_ARG_ENCL, 32);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, enclLogicalID, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, enclPersistentId, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, capabilities.raw, 10);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, capabilities, 10);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, id.boxNumber, 12);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, id.chassisId, 12);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, id.bayId, 12);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, id.backplaneId, 12);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, id, 12);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, enclLevel, 14);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, reserved, 15);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, receptacleCount, 23);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL, receptacleIndex, 24);
// Pins the union on its own, so a widened alternative is reported here by name. If one member
// became a U32, the union would take four bytes and enclLevel would slide from 14 to 16, moving
// the rest of the record and each payload that embeds it.
static_assert(sizeof(ZR8_EVT_ARG_ENCL::id) == 2, "size of ZR8_EVT_ARG_ENCL.id");

// ZR8_EVT_ARG_ENCL_ENCL (64 bytes)
struct ZR8_EVT_ARG_ENCL_ENCL {
  // Two complete enclosure blocks, so a field in the second sits 32 bytes after its twin:
  // enclLevel is at 14 for encl1 and at 46 for encl2.
  ZR8_EVT_ARG_ENCL encl1;  // 0
  ZR8_EVT_ARG_ENCL encl2;  // 32
};
ZR_CHECK_SIZE(ZR8_EVT_ARG_ENCL_ENCL, 64);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL_ENCL, encl1, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_ENCL_ENCL, encl2, 32);

// ZR8_EVT_ARG_LD (16 bytes)
struct ZR8_EVT_ARG_LD {
  // Opens each virtual drive payload in ZR8_EVT_ARG_DATA_DETAILS, which is why the values specific
  // to those events start at offset 16. Growing this block would move all of them.
  ZR8_REF ref;  // 0
  U8 reserved[12];  // 4
};
ZR_CHECK_SIZE(ZR8_EVT_ARG_LD, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_LD, ref, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_LD, reserved, 4);

// ZR8_EVT_ARG_PD (48 bytes)
struct ZR8_EVT_ARG_PD {
  // The enclosure block is embedded whole at 4, so its inner offsets shift by 4: capabilities
  // lands at 14 and id at 16. Slot number follows at 4 + 32 = 36, and ten reserved bytes round the
  // block to 48, where the event-specific values of the drive payloads begin.
  ZR8_REF ref;  // 0
  ZR8_EVT_ARG_ENCL encl;  // 4
  U16 slotNumber;  // 36
  U8 reserved[10];  // 38
};
ZR_CHECK_SIZE(ZR8_EVT_ARG_PD, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD, ref, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD, encl, 4);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD, slotNumber, 36);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD, reserved, 38);

// ZR8_EVT_ARG_PD_AU (56 bytes)
struct ZR8_EVT_ARG_PD_AU {
  // This reference is 16 bytes, against 4 in ZR8_EVT_ARG_PD, so everything after it sits 12 bytes
  // later: slotNumber is at 48 here and at 36 there. The two blocks cannot be read through each
  // other's type even though their fields look alike.
  ZR8_PD_AU_REF ref;  // 0
  ZR8_EVT_ARG_ENCL encl;  // 16
  U16 slotNumber;  // 48
  U8 reserved[6];  // 50
};
ZR_CHECK_SIZE(ZR8_EVT_ARG_PD_AU, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD_AU, ref, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD_AU, encl, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD_AU, slotNumber, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_PD_AU, reserved, 50);

// State of a controller function: enabled, able to do I/O (one 32-bit word,
// in the function properties and in their event argument alike).
struct ZR8_CTRL_FUNC_STATUS {
  // Enabled is bit 0 and I/O capable is bit 1, so raw 0x3 means both. The status word inside
  // ZR8_CTRL_FUNC_INFO uses the same two names at bits 2 and 3; copy between them flag by flag,
  // never by assigning raw.
  U32 raw;  // 0
  U32 isEnabled() const { return zrBits<U32>(raw, 0, 1); }
  void setIsEnabled(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
  U32 isIOCapable() const { return zrBits<U32>(raw, 1, 1); }
  void setIsIOCapable(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
  U32 reserved() const { return zrBits<U32>(raw, 2, 30); }
  void setReserved(U32 v) { raw = zrSetBits(raw, 2, 30, v); }
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_STATUS, 4);

// ZR8_EVT_CTRL_FUNC_PROPERTIES (8 bytes)
struct ZR8_EVT_CTRL_FUNC_PROPERTIES {
  // Reduced form of ZR8_CTRL_FUNC_PROPERTIES used in events: it keeps the status word and the
  // persistent id and leaves out the header, reference, type and name. Its offsets differ from the
  // full record, so the fields have to be copied one at a time.
  ZR8_CTRL_FUNC_STATUS status;  // 0
  U16 firstDevicePersistentId;  // 4
  U8 reserved[2];  // 6
};
ZR_CHECK_SIZE(ZR8_EVT_CTRL_FUNC_PROPERTIES, 8);
ZR_CHECK_OFFSET(ZR8_EVT_CTRL_FUNC_PROPERTIES, status.raw, 0);
ZR_CHECK_OFFSET(ZR8_EVT_CTRL_FUNC_PROPERTIES, status, 0);
ZR_CHECK_OFFSET(ZR8_EVT_CTRL_FUNC_PROPERTIES, firstDevicePersistentId, 4);
ZR_CHECK_OFFSET(ZR8_EVT_CTRL_FUNC_PROPERTIES, reserved, 6);

// ZR8_EVT_LD_PROPERTIES (16 bytes)
struct ZR8_EVT_LD_PROPERTIES : ZrLdPropertyBody<ZR8_EVT_LD_PROPERTIES> {
  // The base template receives this struct as its argument, so code in the base can reach the
  // fields declared here. The base may hold no data of its own: the fields below already add up to
  // 16 bytes, and ref has to stay at offset 0.
  ZR8_REF ref;  // 0
  U8 cachePolicy;  // 4
  U8 diskCachePolicy;  // 5
  U8 psPolicy;  // 6
  U8 noBGI;  // 7
  // Explicit filler that keeps raw at 12. With packing at 1 the compiler inserts no gap itself, so
  // removing these bytes would pull raw down to 8.
  U8 pad[4];  // 8
  U32 raw;  // 12
};
ZR_CHECK_SIZE(ZR8_EVT_LD_PROPERTIES, 16);
ZR_CHECK_OFFSET(ZR8_EVT_LD_PROPERTIES, ref, 0);
// The second argument is the offset at which the property fields start, right after the 4-byte
// ref. It has to change if anything is placed before cachePolicy.
ZR_CHECK_LD_PROPERTY_BODY(ZR8_EVT_LD_PROPERTIES, 4);
// Standard layout is what makes offset checks on a derived struct well defined. Giving the base a
// data member or a virtual function would make this assertion fail, since standard layout requires
// all non-static data to sit in one class and allows no virtual functions.
static_assert(std::is_standard_layout<ZR8_EVT_LD_PROPERTIES>::value,
              "ZR8_EVT_LD_PROPERTIES is a plain record");

// ZR8_EVT_PCI (16 bytes)
struct ZR8_EVT_PCI {
  U16 vendorId;  // 0
  U16 devId;  // 2
  U16 subVendorId;  // 4
  U16 subDevId;  // 6
  U8 chipRevision[8];  // 8
};
ZR_CHECK_SIZE(ZR8_EVT_PCI, 16);
ZR_CHECK_OFFSET(ZR8_EVT_PCI, vendorId, 0);
ZR_CHECK_OFFSET(ZR8_EVT_PCI, devId, 2);
ZR_CHECK_OFFSET(ZR8_EVT_PCI, subVendorId, 4);
ZR_CHECK_OFFSET(ZR8_EVT_PCI, subDevId, 6);
ZR_CHECK_OFFSET(ZR8_EVT_PCI, chipRevision, 8);

// ZR8_EVT_RECEPTACLE_INFO (52 bytes)
struct ZR8_EVT_RECEPTACLE_INFO {
  // A name that uses all 16 characters leaves no room for a terminating zero, so reads and prints
  // should be bounded by the array size instead of relying on a terminator.
  char name[16];  // 0
  U8 location;  // 16
  U8 connectorType;  // 17
  U8 pad;  // 18
  U8 ConnectorID;  // 19
  U8 reserved[32];  // 20
};
ZR_CHECK_SIZE(ZR8_EVT_RECEPTACLE_INFO, 52);
ZR_CHECK_OFFSET(ZR8_EVT_RECEPTACLE_INFO, name, 0);
ZR_CHECK_OFFSET(ZR8_EVT_RECEPTACLE_INFO, location, 16);
ZR_CHECK_OFFSET(ZR8_EVT_RECEPTACLE_INFO, connectorType, 17);
ZR_CHECK_OFFSET(ZR8_EVT_RECEPTACLE_INFO, pad, 18);
ZR_CHECK_OFFSET(ZR8_EVT_RECEPTACLE_INFO, ConnectorID, 19);
ZR_CHECK_OFFSET(ZR8_EVT_RECEPTACLE_INFO, reserved, 20);

// ZR8_EVT_ARG_DATA_DETAILS (96 bytes)
union ZR8_EVT_ARG_DATA_DETAILS {
  // Every alternative overlays the same bytes, so read just the one that matches the event
  // argument type; the wrong one yields plausible but meaningless values. The size of 96 comes
  // from the two largest alternatives, ldLbaPdAuLba (89 + 7) and pdPair (48 + 48). Anything larger
  // would grow the union and whatever embeds it.
  ZR8_EVT_ARG_CTRL ctrl;  // 0
  ZR8_EVT_ARG_LD ld;  // 0
  struct ldStrip_t {
    ZR8_EVT_ARG_LD ld;  // 0
    U64 strip;  // 16
  } ldStrip;  // 0
  struct ldCorrectionCount_t {
    ZR8_EVT_ARG_LD ld;  // 0
    U64 correctionCount;  // 16
  } ldCorrectionCount;  // 0
  struct ldLba_t {
    ZR8_EVT_ARG_LD ld;  // 0
    U64 lba;  // 16
  } ldLba;  // 0
  struct ldLbaPdAuLba_t {
    // Both blocks are embedded in full: 16 for the virtual drive, then 56 for the drive unit,
    // which puts ldLba at 72. The drive side is given as a start plus a count, and the count is
    // one byte, so a single event describes at most 255 blocks.
    ZR8_EVT_ARG_LD ld;  // 0
    ZR8_EVT_ARG_PD_AU pdAu;  // 16
    U64 ldLba;  // 72
    U64 pdLbaStart;  // 80
    U8 pdLbaCount;  // 88
    U8 reserved[7];  // 89
  } ldLbaPdAuLba;  // 0
  struct ldProg_t {
    ZR8_EVT_ARG_LD ld;  // 0
    U8 operation;  // 16
    // Brings prog to offset 20, a multiple of four. ZR8_PROGRESS itself takes 8 bytes, so this
    // payload ends at 28.
    U8 pad[3];  // 17
    ZR8_PROGRESS prog;  // 20
  } ldProg;  // 0
  struct ldOpDelay_t {
    ZR8_EVT_ARG_LD ld;  // 0
    U8 operation;  // 16
    // First character of a text that continues past the declared array. Inside the 96-byte union
    // there is room for 79 characters from offset 17, and no length is stored, so a reader needs
    // its own limit as well as a check for the terminator.
    char strDelayReason[1];  // 17
  } ldOpDelay;  // 0
  struct ldProp_t {
    ZR8_EVT_ARG_LD ld;  // 0
    // Before and after snapshots of the same record, at 16 and 32, each with its own ref. What
    // changed is not flagged anywhere; it is found by comparing the two field by field.
    ZR8_EVT_LD_PROPERTIES prevProp;  // 16
    ZR8_EVT_LD_PROPERTIES currentProp;  // 32
  } ldProp;  // 0
  struct ldAccessPolicy_t {
    ZR8_EVT_ARG_LD ld;  // 0
    // Values are grouped as previous policy with its status, then current policy with its status.
    // The two policies are therefore at 16 and 18, not next to each other.
    U8 prevAccessPolicy;  // 16
    U8 prevAccessPolicyStatus;  // 17
    U8 currentAccessPolicy;  // 18
    U8 currentAccessPolicyStatus;  // 19
  } ldAccessPolicy;  // 0
  struct ldName_t {
    ZR8_EVT_ARG_LD ld;  // 0
    // The old and the new name have 16 characters each with no length beside them. A full-length
    // prevName runs straight into currentName, so an unbounded string read would return both names
    // joined together.
    char prevName[16];  // 16
    char currentName[16];  // 32
  } ldName;  // 0
  struct ldState_t {
    ZR8_EVT_ARG_LD ld;  // 0
    // Virtual drive states are single bytes here, while the enclosure and drive state changes in
    // this union use 16-bit values. Reading these two as a U16 would merge the previous and the
    // current state into one number.
    U8 prevState;  // 16  // value set `ZR8_LD_STATE`
    U8 currentState;  // 17  // value set `ZR8_LD_STATE`
  } ldState;  // 0
  ZR8_EVT_ARG_PD pd;  // 0
  ZR8_EVT_ARG_PD_AU pdAu;  // 0
  ZR8_EVT_ARG_ENCL encl;  // 0
  struct badEnclUbmDiscovery_t {
    ZR8_EVT_ARG_ENCL encl;  // 0
    U8 reasonCode;  // 32
  } badEnclUbmDiscovery;  // 0
  struct enclState_t {
    ZR8_EVT_ARG_ENCL encl;  // 0
    // Two 16-bit states follow the 32-byte enclosure block. badEnclUbmDiscovery puts a one-byte
    // reason code at this same offset 32, so the argument type decides which meaning applies.
    U16 prevState;  // 32  // value set `ZR8_ENCL_STATE`
    U16 currentState;  // 34  // value set `ZR8_ENCL_STATE`
  } enclState;  // 0
  struct pdPowerState_t {
    ZR8_EVT_ARG_PD pd;  // 0
    // pdPowerState, pdState and pdDegradedMediaPoor all place two U16 values at 48 and 50, with
    // different meanings. A wrong choice among them is not caught by any size or offset, just by
    // the argument type.
    U16 prevState;  // 48  // value set `ZR8_PD_POWER_STATE`
    U16 currentState;  // 50  // value set `ZR8_PD_POWER_STATE`
  } pdPowerState;  // 0
  struct pdErr_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U64 sasAddr;  // 48
    U32 err;  // 56
    U8 reserved[4];  // 60
  } pdErr;  // 0
  struct pdAuErr_t {
    ZR8_EVT_ARG_PD_AU pdAu;  // 0
    // Same trailing fields as pdErr, but 8 bytes later because the drive unit block is 56 bytes
    // and the plain drive block 48. Code handling both needs separate branches, not one shared
    // offset.
    U64 sasAddr;  // 56
    U32 err;  // 64
    U8 reserved[4];  // 68
  } pdAuErr;  // 0
  struct pdPathInfo_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U64 sasAddr;  // 48
    U8 path;  // 56
    U8 reserved[7];  // 57
  } pdPathInfo;  // 0
  struct pdAuLba_t {
    ZR8_EVT_ARG_PD_AU pdAu;  // 0
    U64 lba;  // 56
  } pdAuLba;  // 0
  struct pdAuProg_t {
    ZR8_EVT_ARG_PD_AU pdAu;  // 0
    U8 auOperation;  // 56
    U8 pad[3];  // 57
    // Two progress records sit side by side, pdProg at 60 and auProg at 68, each 8 bytes long. The
    // three filler bytes after auOperation are what put the first of them on a multiple of four.
    ZR8_PROGRESS pdProg;  // 60
    ZR8_PROGRESS auProg;  // 68
  } pdAuProg;  // 0
  struct pdState_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U16 prevState;  // 48  // value set `ZR8_PD_STATE`
    U16 currentState;  // 50  // value set `ZR8_PD_STATE`
  } pdState;  // 0
  struct pdAuStatus_t {
    ZR8_EVT_ARG_PD_AU pdAu;  // 0
    // This first value is a current state with no previous one beside it; the before and after
    // pair is the status at 58 and 60. Reading the first two fields as previous and current would
    // mix a state with a status.
    U16 currentState;  // 56
    U16 prevStatus;  // 58
    U16 currentStatus;  // 60
  } pdAuStatus;  // 0
  ZR8_EVT_PCI pci;  // 0
  struct ctrlBoot_t {
    ZR8_EVT_PCI pci;  // 0
    // Shares its first 16 bytes with the plain pci alternative, so the PCI identity can be read
    // the same way through both; the personality byte has meaning just for the boot argument.
    U8 currentPersonality;  // 16
    U8 reserved[15];  // 17
  } ctrlBoot;  // 0
  struct rate_t {
    U8 prev;  // 0
    U8 current;  // 1
  } rate;  // 0
  struct pdSpare_t {
    ZR8_EVT_ARG_PD pd;  // 0
    ZR8_SPARE_TYPE spareType;  // 48
    U8 reserved;  // 50
    U8 arrayCount;  // 51
    // First of arrayCount entries, each two bytes, so the payload takes 52 + 2 * arrayCount bytes:
    // three arrays end at 58. The union has room for 22 entries, while the count byte can express
    // 255, so check the count against the bytes actually received before walking the list.
    U16 associatedArrays[1];  // 52
  } pdSpare;  // 0
  struct pdIndex_t {
    ZR8_EVT_ARG_ENCL encl;  // 0
    // This payload opens with an enclosure block, not a drive block, so the index is at 32 and no
    // drive reference is present.
    U32 index;  // 32
  } pdIndex;  // 0
  struct pdTemp_t {
    ZR8_EVT_ARG_PD pd;  // 0
    // Signed, unlike the neighbouring 16-bit values: the bytes FB FF mean -5. Reading it as a U16
    // would turn that into 65531.
    S16 temperature;  // 48
  } pdTemp;  // 0
  struct portPhy_t {
    // portPhy and linkLane have identical layouts, two U16 values at 0 and 2, and can be told
    // apart just by the argument type.
    U16 port;  // 0
    U16 phy;  // 2
  } portPhy;  // 0
  struct linkLane_t {
    U16 link;  // 0
    U16 lane;  // 2
  } linkLane;  // 0
  struct pdMissing_t {
    ZR8_EVT_ARG_PD pd;  // 0
    ZR8_REF arrayRef;  // 48
    U16 row;  // 52
    U8 reserved[2];  // 54
  } pdMissing;  // 0
  struct pdAddr_t {
    ZR8_EVT_ARG_PD pd;  // 0
    // Two addresses of 8 bytes at 48 and 56, which moves the device type to 64. The single-address
    // payloads have their next field at 56.
    U64 sasAddr[2];  // 48
    U8 scsiDevType;  // 64
    U8 reserved[7];  // 65
  } pdAddr;  // 0
  ZR8_EVT_RECEPTACLE_INFO receptacleInfo;  // 0
  struct pdPair_t {
    // The destination comes first and the source second, at 0 and 48. Swapping them still compiles
    // and passes the size check, so keep the order in mind when filling in or printing the pair.
    ZR8_EVT_ARG_PD destPd;  // 0
    ZR8_EVT_ARG_PD srcPd;  // 48
  } pdPair;  // 0
  ZR8_EVT_ARG_ENCL_ENCL enclPair;  // 0
  struct pdFRU_t {
    ZR8_EVT_ARG_PD pd;  // 0
    // The text starts at 48 and may use the 48 bytes left in the union. No length accompanies it,
    // so bound the read by the space remaining.
    char FRU[1];  // 48
  } pdFRU;  // 0
  struct pdLife_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U8 life;  // 48
    U8 warningLevel;  // 49
    U8 criticalLevel;  // 50
    U8 reserved;  // 51
  } pdLife;  // 0
  struct pdAuOpDelay_t {
    ZR8_EVT_ARG_PD_AU pdAu;  // 0
    U8 operation;  // 56
    // Works like strDelayReason in ldOpDelay but starts at 57 because of the larger drive unit
    // block, which leaves 39 characters inside the union.
    char strDelayReason[1];  // 57
  } pdAuOpDelay;  // 0
  struct cdbSense_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U64 sasAddr;  // 48
    struct senseData_t {
      // These fields are unpacked sense data, not the raw SCSI sense buffer. The additional sense
      // code and its qualifier are not adjacent: asc is at 59 and ascq at 62, with fieldPointer
      // between them, so the usual 16-bit code must be put together as asc * 256 + ascq. The
      // offsets noted here count from the start of the union, so the struct itself spans 16 bytes.
      U8 responseCode;  // 56
      U8 raw;  // 57
      U8 senseKey;  // 58
      U8 asc;  // 59
      U16 fieldPointer;  // 60
      U8 ascq;  // 62
      U8 pad;  // 63
      U64 information;  // 64
      // In SCSI sense data the valid bit qualifies the information field and sksv the sense-key
      // specific part, which is where a field pointer comes from. Test them before using
      // information or fieldPointer, since a zero in those fields can be a genuine value or simply
      // unset.
      U8 valid() const { return zrBits<U8>(raw, 0, 1); }
      void setValid(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
      U8 sksv() const { return zrBits<U8>(raw, 1, 1); }
      void setSksv(U8 v) { raw = zrSetBits(raw, 1, 1, v); }
      U8 reserved() const { return zrBits<U8>(raw, 2, 6); }
      void setReserved(U8 v) { raw = zrSetBits(raw, 2, 6, v); }
    } senseData;  // 56
    U8 cdbLength;  // 72
    // First of cdbLength bytes. A 16-byte command fits, ending at 89, but a 32-byte one needs 105
    // bytes, more than the 96 of the union. Copy from the received event using the length, checked
    // against what arrived, because copying the union by sizeof would cut such a command short.
    U8 cdb[1];  // 73
  } cdbSense;  // 0
  struct diagPass_t {
    U32 passCount;  // 0
    char testName[1];  // 4
  } diagPass;  // 0
  struct diagFail_t {
    U32 passCount;  // 0
    // The place of the mismatch is followed by one expected and one actual byte, so just a single
    // differing byte is reported. The reserved pair keeps testName at 12, against 4 in diagPass,
    // so the name cannot be read at a common offset.
    U32 offset;  // 4
    U8 goodData;  // 8
    U8 badData;  // 9
    U8 reserved[2];  // 10
    char testName[1];  // 12
  } diagFail;  // 0
  struct keyInfo_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U8 keyType;  // 48
    // The key identifier starts at 49 and has no length field. Inside the union 47 bytes are left
    // for it.
    U8 keyId[1];  // 49
  } keyInfo;  // 0
  struct ctrlPersonality_t {
    U8 requestedPersonality;  // 0
    U8 currentPersonality;  // 1
  } ctrlPersonality;  // 0
  struct platformSecurity_t {
    U8 slotGroupNo;  // 0
    U8 slotNo;  // 1
  } platformSecurity;  // 0
  struct pdDegradedMedia_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U32 badMediaErrCount;  // 48
    // A fixed table of 16 counters, not a one-element placeholder: it fills offsets 52 to 83
    // completely and is covered by sizeof.
    U16 locality[16];  // 52
  } pdDegradedMedia;  // 0
  struct pdDegradedMediaPoor_t {
    ZR8_EVT_ARG_PD pd;  // 0
    U16 numErrors;  // 48
    U16 timePeriodInMinutes;  // 50
  } pdDegradedMediaPoor;  // 0
  struct ctrlFanFailed_t {
    // ctrlFanFailed, ctrlSpdmError and rebuildOperatingModeChanged are each one byte at offset 0.
    // The bytes alone cannot distinguish them, and the remaining 95 bytes of the union carry
    // nothing for these arguments.
    U8 reasonCode;  // 0
  } ctrlFanFailed;  // 0
  struct ctrlSpdmError_t {
    U8 reasonCode;  // 0
  } ctrlSpdmError;  // 0
  struct rebuildOperatingModeChanged_t {
    U8 updatedRebuildOperatingMode;  // 0
  } rebuildOperatingModeChanged;  // 0
  struct ctrlPersistLogSection_t {
    U16 section;  // 0
  } ctrlPersistLogSection;  // 0
  struct ctrlFuncProfile_t {
    // Requested comes before current, the same order as in ctrlPersonality. This is the opposite
    // of the previous-then-current order used by the state change payloads.
    U8 requestedProfile;  // 0
    U8 currentProfile;  // 1
  } ctrlFuncProfile;  // 0
  ZR8_EVT_ARG_CTRL_FUNC ctrlFunc;  // 0
  struct ctrlFuncProp_t {
    ZR8_EVT_ARG_CTRL_FUNC ctrlFunc;  // 0
    // Both snapshots are 8 bytes, at 8 and 16. Since status is the first field of each, comparing
    // prevProp.status.raw with currentProp.status.raw shows whether any flag changed.
    ZR8_EVT_CTRL_FUNC_PROPERTIES prevProp;  // 8
    ZR8_EVT_CTRL_FUNC_PROPERTIES currentProp;  // 16
  } ctrlFuncProp;  // 0
  struct ctrlFuncName_t {
    ZR8_EVT_ARG_CTRL_FUNC ctrlFunc;  // 0
    // Each name has the same 32-byte capacity as the name in ZR8_CTRL_FUNC_PROPERTIES, so one can
    // be copied whole into the other. A name using all 32 characters has no terminator and would
    // run on into currentName.
    char prevName[32];  // 8
    char currentName[32];  // 40
  } ctrlFuncName;  // 0
  struct ctrlFuncPd_t {
    ZR8_EVT_ARG_CTRL_FUNC ctrlFunc;  // 0
    // The drive block is moved up by the 8-byte function block, so its slot number is at 8 + 36 =
    // 44. In ctrlFuncPdAu the same field is at 8 + 48 = 56.
    ZR8_EVT_ARG_PD pd;  // 8
  } ctrlFuncPd;  // 0
  struct ctrlFuncPdAu_t {
    ZR8_EVT_ARG_CTRL_FUNC ctrlFunc;  // 0
    ZR8_EVT_ARG_PD_AU pdAu;  // 8
  } ctrlFuncPdAu;  // 0
  struct ctrlFuncLd_t {
    ZR8_EVT_ARG_CTRL_FUNC ctrlFunc;  // 0
    ZR8_EVT_ARG_LD ld;  // 8
  } ctrlFuncLd;  // 0
  struct ctrlkekHmacKey_t {
    U8 slotCount;  // 0
    U8 usedSlotCount;  // 1
  } ctrlkekHmacKey;  // 0
  struct pcdLimitError_t {
    U16 maxValue;  // 0
    U16 currentValue;  // 2
  } pcdLimitError;  // 0
  ZR8_TIME_STAMP time;  // 0
  U64 number;  // 0
  ZR8_BITMAP bitmap;  // 0
  // Text begins at the very first byte, with no count in front of it, so up to 96 characters fit
  // in the union and the reader has to supply the limit.
  U8 str[1];  // 0
  struct hexdump_t {
    // Counts the bytes that start at offset 2, so a dump of 16 bytes occupies 18 in total. The
    // field can express 65535 while the union has room for 94, so longer dumps extend beyond
    // sizeof and the length needs checking against the received size.
    U16 length;  // 0
    U8 hex[1];  // 2
  } hexdump;  // 0
};
// The size check does the work of catching an oversized alternative: members of a union stay at
// offset 0 however large they grow, so the checks on their own positions would still pass.
ZR_CHECK_SIZE(ZR8_EVT_ARG_DATA_DETAILS, 96);
// For an alternative itself the expected offset is 0, as for any union member. The nested entries
// are the useful ones, since they catch a shared block that changed size: if ZR8_EVT_ARG_PD grew,
// each field placed after it would fail here.
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrl, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldStrip.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldStrip.strip, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldStrip, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldCorrectionCount.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldCorrectionCount.correctionCount, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldCorrectionCount, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLba.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLba.lba, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLba, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLbaPdAuLba.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLbaPdAuLba.pdAu, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLbaPdAuLba.ldLba, 72);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLbaPdAuLba.pdLbaStart, 80);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLbaPdAuLba.pdLbaCount, 88);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLbaPdAuLba.reserved, 89);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldLbaPdAuLba, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProg.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProg.operation, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProg.pad, 17);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProg.prog, 20);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProg, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldOpDelay.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldOpDelay.operation, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldOpDelay.strDelayReason, 17);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldOpDelay, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProp.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProp.prevProp, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProp.currentProp, 32);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldProp, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldAccessPolicy.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldAccessPolicy.prevAccessPolicy, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldAccessPolicy.prevAccessPolicyStatus, 17);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldAccessPolicy.currentAccessPolicy, 18);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldAccessPolicy.currentAccessPolicyStatus, 19);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldAccessPolicy, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldName.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldName.prevName, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldName.currentName, 32);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldName, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldState.ld, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldState.prevState, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldState.currentState, 17);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ldState, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAu, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, encl, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, badEnclUbmDiscovery.encl, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, badEnclUbmDiscovery.reasonCode, 32);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, badEnclUbmDiscovery, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, enclState.encl, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, enclState.prevState, 32);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, enclState.currentState, 34);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, enclState, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPowerState.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPowerState.prevState, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPowerState.currentState, 50);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPowerState, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdErr.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdErr.sasAddr, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdErr.err, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdErr.reserved, 60);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdErr, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuErr.pdAu, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuErr.sasAddr, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuErr.err, 64);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuErr.reserved, 68);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuErr, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPathInfo.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPathInfo.sasAddr, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPathInfo.path, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPathInfo.reserved, 57);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPathInfo, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuLba.pdAu, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuLba.lba, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuLba, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuProg.pdAu, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuProg.auOperation, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuProg.pad, 57);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuProg.pdProg, 60);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuProg.auProg, 68);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuProg, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdState.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdState.prevState, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdState.currentState, 50);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdState, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuStatus.pdAu, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuStatus.currentState, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuStatus.prevStatus, 58);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuStatus.currentStatus, 60);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuStatus, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pci, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlBoot.pci, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlBoot.currentPersonality, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlBoot.reserved, 17);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlBoot, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, rate.prev, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, rate.current, 1);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, rate, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.spareType, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.reserved, 50);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.arrayCount, 51);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.associatedArrays, 52);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdSpare, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdIndex.encl, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdIndex.index, 32);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdIndex, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdTemp.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdTemp.temperature, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdTemp, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, portPhy.port, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, portPhy.phy, 2);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, portPhy, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, linkLane.link, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, linkLane.lane, 2);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, linkLane, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdMissing.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdMissing.arrayRef, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdMissing.row, 52);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdMissing.reserved, 54);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdMissing, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAddr.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAddr.sasAddr, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAddr.scsiDevType, 64);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAddr.reserved, 65);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAddr, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, receptacleInfo, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPair.destPd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPair.srcPd, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdPair, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, enclPair, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdFRU.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdFRU.FRU, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdFRU, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdLife.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdLife.life, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdLife.warningLevel, 49);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdLife.criticalLevel, 50);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdLife.reserved, 51);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdLife, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuOpDelay.pdAu, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuOpDelay.operation, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuOpDelay.strDelayReason, 57);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdAuOpDelay, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.sasAddr, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.responseCode, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.raw, 57);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.senseKey, 58);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.asc, 59);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.fieldPointer, 60);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.ascq, 62);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.pad, 63);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData.information, 64);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.senseData, 56);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.cdbLength, 72);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense.cdb, 73);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, cdbSense, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagPass.passCount, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagPass.testName, 4);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagPass, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagFail.passCount, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagFail.offset, 4);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagFail.goodData, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagFail.badData, 9);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagFail.reserved, 10);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagFail.testName, 12);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, diagFail, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, keyInfo.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, keyInfo.keyType, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, keyInfo.keyId, 49);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, keyInfo, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlPersonality.requestedPersonality, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlPersonality.currentPersonality, 1);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlPersonality, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, platformSecurity.slotGroupNo, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, platformSecurity.slotNo, 1);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, platformSecurity, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMedia.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMedia.badMediaErrCount, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMedia.locality, 52);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMedia, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMediaPoor.pd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMediaPoor.numErrors, 48);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMediaPoor.timePeriodInMinutes, 50);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pdDegradedMediaPoor, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFanFailed.reasonCode, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFanFailed, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlSpdmError.reasonCode, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlSpdmError, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, rebuildOperatingModeChanged.updatedRebuildOperatingMode, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, rebuildOperatingModeChanged, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlPersistLogSection.section, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlPersistLogSection, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncProfile.requestedProfile, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncProfile.currentProfile, 1);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncProfile, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFunc, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncProp.ctrlFunc, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncProp.prevProp, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncProp.currentProp, 16);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncProp, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncName.ctrlFunc, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncName.prevName, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncName.currentName, 40);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncName, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncPd.ctrlFunc, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncPd.pd, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncPd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncPdAu.ctrlFunc, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncPdAu.pdAu, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncPdAu, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncLd.ctrlFunc, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncLd.ld, 8);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlFuncLd, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlkekHmacKey.slotCount, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlkekHmacKey.usedSlotCount, 1);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, ctrlkekHmacKey, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pcdLimitError.maxValue, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pcdLimitError.currentValue, 2);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, pcdLimitError, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, time, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, number, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, bitmap, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, str, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, hexdump.length, 0);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, hexdump.hex, 2);
ZR_CHECK_OFFSET(ZR8_EVT_ARG_DATA_DETAILS, hexdump, 0);

// ZR8_DPM_PROPERTIES (32 bytes)
struct ZR8_DPM_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  // Starts at 8, behind the common API header. Two 32-bit values, six 16-bit values and four
  // reserved bytes then bring the request to 32.
  U32 tUnits;  // 8
  U32 commandType;  // 12
  U16 maxPD;  // 16
  // Separate from maxPD: one field limits drives in total, the other those handled at the same
  // time. Nothing in the record ties the two together, so the code that fills it in has to keep
  // them consistent.
  U16 maxConcurrentPD;  // 18
  U16 cmdCount;  // 20
  U16 longCmds;  // 22
  U16 raFactor;  // 24
  U16 period;  // 26
  U8 reserved[4];  // 28
};
ZR_CHECK_SIZE(ZR8_DPM_PROPERTIES, 32);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, tUnits, 8);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, commandType, 12);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, maxPD, 16);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, maxConcurrentPD, 18);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, cmdCount, 20);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, longCmds, 22);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, raFactor, 24);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, period, 26);
ZR_CHECK_OFFSET(ZR8_DPM_PROPERTIES, reserved, 28);

// ZR8_DPM_STATUS (16 bytes)
struct ZR8_DPM_STATUS {
  ZR8_API_HEADER header;  // 0
  // One byte standing for a 32-bit enum; widen it before comparing, and allow for a value that is
  // not in the set.
  U8 state;  // 8  // value set `ZR8_DPM_STATE`
  U8 reserved[7];  // 9
};
ZR_CHECK_SIZE(ZR8_DPM_STATUS, 16);
ZR_CHECK_OFFSET(ZR8_DPM_STATUS, header, 0);
ZR_CHECK_OFFSET(ZR8_DPM_STATUS, state, 8);
ZR_CHECK_OFFSET(ZR8_DPM_STATUS, reserved, 9);

// ZR8_DPM_DATA (40 bytes)
struct ZR8_DPM_DATA {
  ZR8_API_HEADER header;  // 0
  U16 opcode;  // 8
  U16 posted;  // 10
  U32 dataLen;  // 12
  // Has the timestamp type, while tStart and tEnd are bare 64-bit numbers. Do not compare or
  // subtract across the two kinds without knowing how they relate.
  ZR8_TIME_STAMP timeStamp;  // 16
  U64 tStart;  // 24
  U64 tEnd;  // 32
};
ZR_CHECK_SIZE(ZR8_DPM_DATA, 40);
ZR_CHECK_OFFSET(ZR8_DPM_DATA, header, 0);
ZR_CHECK_OFFSET(ZR8_DPM_DATA, opcode, 8);
ZR_CHECK_OFFSET(ZR8_DPM_DATA, posted, 10);
ZR_CHECK_OFFSET(ZR8_DPM_DATA, dataLen, 12);
ZR_CHECK_OFFSET(ZR8_DPM_DATA, timeStamp, 16);
ZR_CHECK_OFFSET(ZR8_DPM_DATA, tStart, 24);
ZR_CHECK_OFFSET(ZR8_DPM_DATA, tEnd, 32);

// ZR8_DPM_DATA_ARRAY (48 bytes)
struct ZR8_DPM_DATA_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Step by the stride from the header, not by pointer arithmetic on this type, so the walk still
  // works when the sender's elements are longer than this struct. Element i is at 8 + i * stride:
  // with 40-byte elements, the third one (i = 2) is at 88. With a count of zero this member holds
  // no data. Ten such elements need a 408-byte buffer, while sizeof covers the header and one.
  ZR8_DPM_DATA _dpmDataArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_DPM_DATA_ARRAY, 48);
ZR_CHECK_OFFSET(ZR8_DPM_DATA_ARRAY, arrayHeader, 0);

// ZR8_DPM_HISTOGRAM_BIN (16 bytes)
struct ZR8_DPM_HISTOGRAM_BIN {
  ZR8_API_HEADER header;  // 0
  // Says how value is to be read, so two bins should not be added or compared until their units
  // match. The three reserved bytes put value at 12.
  U8 unit;  // 8
  U8 reserved[3];  // 9
  U32 value;  // 12
};
ZR_CHECK_SIZE(ZR8_DPM_HISTOGRAM_BIN, 16);
ZR_CHECK_OFFSET(ZR8_DPM_HISTOGRAM_BIN, header, 0);
ZR_CHECK_OFFSET(ZR8_DPM_HISTOGRAM_BIN, unit, 8);
ZR_CHECK_OFFSET(ZR8_DPM_HISTOGRAM_BIN, reserved, 9);
ZR_CHECK_OFFSET(ZR8_DPM_HISTOGRAM_BIN, value, 12);

// ZR8_DPM_HISTOGRAM_BIN_ARRAY (24 bytes)
struct ZR8_DPM_HISTOGRAM_BIN_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // With the 16-byte bins declared here, element i is at 8 + 16 * i, so the sixth bin starts at
  // 88. sizeof covers one bin, so a buffer for 32 bins needs 520 bytes.
  ZR8_DPM_HISTOGRAM_BIN _dpmHistBinArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_DPM_HISTOGRAM_BIN_ARRAY, 24);
ZR_CHECK_OFFSET(ZR8_DPM_HISTOGRAM_BIN_ARRAY, arrayHeader, 0);

// ZR8_DPM_RUNAVG (48 bytes)
struct ZR8_DPM_RUNAVG {
  ZR8_API_HEADER header;  // 0
  // Combined figures come first, at 8 to 20, and the separate read and write figures follow in
  // pairs. posted has no such split. The record does not enforce any relation between the combined
  // and the split values, so do not derive one from the other.
  U32 iops;  // 8
  U32 kiBps;  // 12
  U32 tResp;  // 16
  U32 posted;  // 20
  U32 iopsRead;  // 24
  U32 iopsWrite;  // 28
  U32 kiBpsRead;  // 32
  U32 kiBpsWrite;  // 36
  U32 tRespRead;  // 40
  U32 tRespWrite;  // 44
};
ZR_CHECK_SIZE(ZR8_DPM_RUNAVG, 48);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, header, 0);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, iops, 8);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, kiBps, 12);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, tResp, 16);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, posted, 20);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, iopsRead, 24);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, iopsWrite, 28);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, kiBpsRead, 32);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, kiBpsWrite, 36);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, tRespRead, 40);
ZR_CHECK_OFFSET(ZR8_DPM_RUNAVG, tRespWrite, 44);

// ZR8_DPM_TOTALS (64 bytes)
struct ZR8_DPM_TOTALS {
  ZR8_API_HEADER header;  // 0
  // Counters here are 64 bits wide, unlike the 32-bit averages in ZR8_DPM_RUNAVG. With 512-byte
  // sectors a 32-bit sector count would wrap after 2 TiB. The sector size is not part of this
  // record and is needed from elsewhere to turn the counts into bytes.
  U64 sectorsRead;  // 8
  U64 sectorsWritten;  // 16
  U64 sectorsWrittenFua;  // 24
  U64 numRead;  // 32
  U64 numWrite;  // 40
  U64 numWriteFua;  // 48
  U64 numFlush;  // 56
};
ZR_CHECK_SIZE(ZR8_DPM_TOTALS, 64);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, header, 0);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, sectorsRead, 8);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, sectorsWritten, 16);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, sectorsWrittenFua, 24);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, numRead, 32);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, numWrite, 40);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, numWriteFua, 48);
ZR_CHECK_OFFSET(ZR8_DPM_TOTALS, numFlush, 56);

// ZR8_CTRL_FUNC_PROPERTIES (56 bytes)
struct ZR8_CTRL_FUNC_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 ctrlFuncType;  // 12
  U8 pad[3];  // 13
  // Shares its bit layout with the event form of these properties, so the word can be carried
  // across unchanged. The three filler bytes before it keep it at 16.
  ZR8_CTRL_FUNC_STATUS status;  // 16
  char name[32];  // 20
  U16 firstDevicePersistentId;  // 52
  U8 reserved[2];  // 54
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_PROPERTIES, 56);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, ref, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, ctrlFuncType, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, pad, 13);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, status.raw, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, status, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, name, 20);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, firstDevicePersistentId, 52);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROPERTIES, reserved, 54);

// ZR8_CTRL_FUNC_INFO (96 bytes)
struct ZR8_CTRL_FUNC_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  // Read together with bdf: the bus, device and function numbers are unique just within one
  // segment, so comparing bdf alone can confuse two functions on a system with several segments.
  U16 pciSegment;  // 12
  ZR8_PCI_BDF bdf;  // 14
  struct classCode_t {
    // Stored with the base class first. PCI configuration space has the three bytes in the reverse
    // order, programming interface lowest, so they cannot be copied across as a block. An NVMe
    // controller (class 01, subclass 08, interface 02) appears here as 01 08 02.
    U8 baseClassCode;  // 16
    U8 subClassCode;  // 17
    U8 programmingInterface;  // 18
  } classCode;  // 16
  U8 ctrlFuncType;  // 19
  U8 pad[4];  // 20
  struct status_t {
    // This word has its own layout: bits 0 and 1 are current function and supervisor, so enabled
    // and I/O capable move to bits 2 and 3. Raw 0x3 means current and supervisor here, but enabled
    // and I/O capable in ZR8_CTRL_FUNC_STATUS. A function that is enabled and I/O capable, and
    // nothing else, reads 0xC.
    U32 raw;  // 24
    U32 isCurrentCtrlFunc() const { return zrBits<U32>(raw, 0, 1); }
    void setIsCurrentCtrlFunc(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 isSupervisor() const { return zrBits<U32>(raw, 1, 1); }
    void setIsSupervisor(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 isEnabled() const { return zrBits<U32>(raw, 2, 1); }
    void setIsEnabled(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 isIOCapable() const { return zrBits<U32>(raw, 3, 1); }
    void setIsIOCapable(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 supportAUAssignment() const { return zrBits<U32>(raw, 4, 1); }
    void setSupportAUAssignment(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    // Takes the 27 bits above the five flags, 5 + 27 = 32. A sixth flag would use bit 5 and needs
    // this range narrowed in both accessors.
    U32 reserved() const { return zrBits<U32>(raw, 5, 27); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 5, 27, v); }
  } status;  // 24
  U16 maxQueues;  // 28
  U16 maxMsixVectors;  // 30
  char name[32];  // 32
  // Raw bytes, not char like the name above it, and with no length. Treat it as a fixed 32-byte
  // field when comparing or printing.
  U8 serialNumber[32];  // 64
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_INFO, 96);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, pciSegment, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, bdf.raw, 14);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, bdf, 14);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, classCode.baseClassCode, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, classCode.subClassCode, 17);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, classCode.programmingInterface, 18);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, classCode, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, ctrlFuncType, 19);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, pad, 20);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, status.raw, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, status, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, maxQueues, 28);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, maxMsixVectors, 30);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, name, 32);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO, serialNumber, 64);

// ZR8_CTRL_FUNC_INFO_ARRAY (104 bytes)
struct ZR8_CTRL_FUNC_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Elements of 96 bytes follow an 8-byte header, so the second function starts at 104, which is
  // exactly sizeof this struct. Reading it requires a buffer larger than the declared type.
  ZR8_CTRL_FUNC_INFO _ctrlFuncInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_INFO_ARRAY, 104);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_INFO_ARRAY, arrayHeader, 0);

// How a mapped virtual drive or drive unit is exposed through a controller
// function (one byte, at 4 of each map record).
struct ZR8_CTRL_FUNC_EXPOSURE {
  // The two flags are separate bits, so the byte can also hold both (0x3) or neither (0x0), and
  // the accessors do not prevent either. Code that sets one and means to leave the other off has
  // to clear it explicitly.
  U8 raw;  // 0
  U8 host() const { return zrBits<U8>(raw, 0, 1); }
  void setHost(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
  U8 managementOnly() const { return zrBits<U8>(raw, 1, 1); }
  void setManagementOnly(U8 v) { raw = zrSetBits(raw, 1, 1, v); }
  U8 reserved() const { return zrBits<U8>(raw, 2, 6); }
  void setReserved(U8 v) { raw = zrSetBits(raw, 2, 6, v); }
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_EXPOSURE, 1);

// ZR8_CTRL_FUNC_LD_MAP (16 bytes)
struct ZR8_CTRL_FUNC_LD_MAP {
  // One record pairs a single function with a single virtual drive, so a drive mapped to three
  // functions takes three records. The filler after the exposure byte places ldRef at 8.
  ZR8_REF ctrlFuncRef;  // 0
  ZR8_CTRL_FUNC_EXPOSURE exposure;  // 4
  U8 pad[3];  // 5
  ZR8_REF ldRef;  // 8
  U8 reserved[4];  // 12
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_LD_MAP, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_LD_MAP, ctrlFuncRef, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_LD_MAP, exposure.raw, 4);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_LD_MAP, exposure, 4);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_LD_MAP, pad, 5);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_LD_MAP, ldRef, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_LD_MAP, reserved, 12);

// ZR8_CTRL_FUNC_LD_MAP_ARRAY (24 bytes)
struct ZR8_CTRL_FUNC_LD_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // The 16-byte map records start at 8, so record i is at 8 + 16 * i as long as the header reports
  // that stride.
  ZR8_CTRL_FUNC_LD_MAP _ctrlFuncLdMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_LD_MAP_ARRAY, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_LD_MAP_ARRAY, arrayHeader, 0);

// ZR8_CTRL_FUNC_PD_AU_MAP (24 bytes)
struct ZR8_CTRL_FUNC_PD_AU_MAP {
  ZR8_REF ctrlFuncRef;  // 0
  ZR8_CTRL_FUNC_EXPOSURE exposure;  // 4
  U8 pad[3];  // 5
  // Up to the end of this field the record has the same shape as ZR8_CTRL_FUNC_LD_MAP, with a
  // drive reference where that one has a virtual drive reference. From offset 12 on they differ,
  // and the stride is 24 instead of 16, so the two lists cannot share a walk with a fixed step.
  ZR8_REF pdRef;  // 8
  U32 ns;  // 12
  U64 lun;  // 16
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_PD_AU_MAP, 24);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP, ctrlFuncRef, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP, exposure.raw, 4);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP, exposure, 4);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP, pad, 5);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP, pdRef, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP, ns, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP, lun, 16);

// ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY (32 bytes)
struct ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_CTRL_FUNC_PD_AU_MAP _ctrlFuncPdAuMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY, arrayHeader, 0);

// ZR8_CTRL_FUNC_PROFILE_INFO (64 bytes)
struct ZR8_CTRL_FUNC_PROFILE_INFO {
  ZR8_API_HEADER header;  // 0
  struct flags_t {
    // These are yes or no marks on this profile, not profile numbers: currentProfile() returns 1
    // when this entry is the current one, and its number is in profile at 12. Raw 0xD has bits 0,
    // 2 and 3 set: selectable, current and requested. Current and requested are separate bits, so
    // they can be set on different entries of a list.
    U32 raw;  // 8
    U32 isSelectable() const { return zrBits<U32>(raw, 0, 1); }
    void setIsSelectable(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 isSelectableWithForce() const { return zrBits<U32>(raw, 1, 1); }
    void setIsSelectableWithForce(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 currentProfile() const { return zrBits<U32>(raw, 2, 1); }
    void setCurrentProfile(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 requestedProfile() const { return zrBits<U32>(raw, 3, 1); }
    void setRequestedProfile(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 defaultProfile() const { return zrBits<U32>(raw, 4, 1); }
    void setDefaultProfile(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 5, 27); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 5, 27, v); }
  } flags;  // 8
  U8 profile;  // 12
  U8 dmhi;  // 13
  struct params_t {
    // Offsets given here are for params[0]. The second entry lies 24 bytes further on, so its type
    // is at 38 and its queue at 42. The two entries end at 62, and the last reserved pair
    // completes the 64 bytes.
    U8 ctrlFuncType;  // 14
    U8 minCtrlFunc;  // 15
    U8 maxCtrlFunc;  // 16
    U8 pad;  // 17
    U16 queue;  // 18
    U16 vector;  // 20
    U8 startCtrlFuncId;  // 22
    U8 reserved[15];  // 23
  } params[2];  // 14
  U8 reserved[2];  // 62
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_PROFILE_INFO, 64);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, flags.raw, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, flags, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, profile, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, dmhi, 13);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].ctrlFuncType, 14);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].minCtrlFunc, 15);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].maxCtrlFunc, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].pad, 17);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].queue, 18);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].vector, 20);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].startCtrlFuncId, 22);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0].reserved, 23);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, params[0], 14);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO, reserved, 62);
// The offset checks look at the first entry alone; this assertion fixes the stride, and so the
// position of params[1]. Without it, a change in the entry size would be noticed just through the
// offset of the trailing reserved bytes.
static_assert(sizeof(ZR8_CTRL_FUNC_PROFILE_INFO::params[0]) == 24, "size of ZR8_CTRL_FUNC_PROFILE_INFO.params[0]");

// ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY (72 bytes)
struct ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Each profile takes 64 bytes, so the second starts at 72. To find the active one, walk the list
  // and test flags.currentProfile() on each element.
  ZR8_CTRL_FUNC_PROFILE_INFO _ctrlprofileInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY, 72);
ZR_CHECK_OFFSET(ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY, arrayHeader, 0);

// ZR8_SNAPDUMP_PROPERTIES (16 bytes)
struct ZR8_SNAPDUMP_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 pad;  // 12
  U8 maxPowerCyclePersistent;  // 13
  struct capabilities_t {
    // Seven flags and nine reserved bits fill the word, 7 + 9 = 16. Raw 0x43 has bits 0, 1 and 6
    // set: firmware-triggered, on-demand and prepare. These are bit positions, not
    // ZR8_SNAPDUMP_TRIGGER numbers, so a trigger value must not be used as a mask here.
    U16 raw;  // 14
    U16 fwTriggeredSnapDump() const { return zrBits<U16>(raw, 0, 1); }
    void setFwTriggeredSnapDump(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 onDemandSnapDump() const { return zrBits<U16>(raw, 1, 1); }
    void setOnDemandSnapDump(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 clearAllSnapDump() const { return zrBits<U16>(raw, 2, 1); }
    void setClearAllSnapDump(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
    U16 faultSpecificDebug() const { return zrBits<U16>(raw, 3, 1); }
    void setFaultSpecificDebug(U16 v) { raw = zrSetBits(raw, 3, 1, v); }
    U16 ctrlFuncSpecificDebug() const { return zrBits<U16>(raw, 4, 1); }
    void setCtrlFuncSpecificDebug(U16 v) { raw = zrSetBits(raw, 4, 1, v); }
    U16 debugPersistedInFlash() const { return zrBits<U16>(raw, 5, 1); }
    void setDebugPersistedInFlash(U16 v) { raw = zrSetBits(raw, 5, 1, v); }
    U16 prepareSnapDump() const { return zrBits<U16>(raw, 6, 1); }
    void setPrepareSnapDump(U16 v) { raw = zrSetBits(raw, 6, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 7, 9); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 7, 9, v); }
  } capabilities;  // 14
};
ZR_CHECK_SIZE(ZR8_SNAPDUMP_PROPERTIES, 16);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_PROPERTIES, ref, 8);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_PROPERTIES, pad, 12);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_PROPERTIES, maxPowerCyclePersistent, 13);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_PROPERTIES, capabilities.raw, 14);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_PROPERTIES, capabilities, 14);

// ZR8_SNAPDUMP_INFO (24 bytes)
struct ZR8_SNAPDUMP_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_TIME_STAMP snapDumpTime;  // 8
  // A 32-bit byte count, the same width as the offset and length in ZR8_SNAPDUMP_DATA_REQUEST, so
  // any position within a dump can be expressed in a request.
  U32 snapDumpSizeInBytes;  // 16
  // One byte, matching the field of the same name in the data request: the id found here goes into
  // the request to choose which dump to read.
  U8 snapDumpId;  // 20
  U8 snapDumpTrigger;  // 21
  U8 reserved[2];  // 22
};
ZR_CHECK_SIZE(ZR8_SNAPDUMP_INFO, 24);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_INFO, snapDumpTime, 8);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_INFO, snapDumpSizeInBytes, 16);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_INFO, snapDumpId, 20);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_INFO, snapDumpTrigger, 21);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_INFO, reserved, 22);

// ZR8_SNAPDUMP_INFO_ARRAY (32 bytes)
struct ZR8_SNAPDUMP_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Elements are 24 bytes each, so dump i is described at 8 + 24 * i. A count of zero means that
  // there is nothing to read, even though the struct always has space for one element.
  ZR8_SNAPDUMP_INFO _snapDumpInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SNAPDUMP_INFO_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_INFO_ARRAY, arrayHeader, 0);

// ZR8_SNAPDUMP_DATA_REQUEST (24 bytes)
struct ZR8_SNAPDUMP_DATA_REQUEST {
  ZR8_API_HEADER header;  // 0
  // Offset and count let a dump be fetched in pieces. For a dump of 2,500,000 bytes read 1,048,576
  // at a time, the requests use offsets 0, 1,048,576 and 2,097,152, the last one asking for the
  // remaining 402,848. Offset plus count can exceed 32 bits, so do that sum in 64 bits when
  // checking it against the dump size.
  U32 requestedOffset;  // 8
  U32 requestedByteCount;  // 12
  U8 snapDumpId;  // 16
  U8 reserved[7];  // 17
};
ZR_CHECK_SIZE(ZR8_SNAPDUMP_DATA_REQUEST, 24);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_DATA_REQUEST, header, 0);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_DATA_REQUEST, requestedOffset, 8);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_DATA_REQUEST, requestedByteCount, 12);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_DATA_REQUEST, snapDumpId, 16);
ZR_CHECK_OFFSET(ZR8_SNAPDUMP_DATA_REQUEST, reserved, 17);

// ZR8_DIAG_INFO (24 bytes)
struct ZR8_DIAG_INFO {
  // There is no API header in this record; its fields start at offset 0, as in the controller
  // function map records. Code that expects a header at the front of each list element does not
  // fit here.
  U16 diagType;  // 0
  U8 status;  // 2  // value set `ZR8_DIAG_STATUS`
  U8 pad;  // 3
  // The filler byte before it keeps the count at 4, and the two 8-byte timestamps then follow at 8
  // and 16.
  U32 passCount;  // 4
  ZR8_TIME_STAMP diagStartTime;  // 8
  ZR8_TIME_STAMP diagCompletionTime;  // 16
};
ZR_CHECK_SIZE(ZR8_DIAG_INFO, 24);
ZR_CHECK_OFFSET(ZR8_DIAG_INFO, diagType, 0);
ZR_CHECK_OFFSET(ZR8_DIAG_INFO, status, 2);
ZR_CHECK_OFFSET(ZR8_DIAG_INFO, pad, 3);
ZR_CHECK_OFFSET(ZR8_DIAG_INFO, passCount, 4);
ZR_CHECK_OFFSET(ZR8_DIAG_INFO, diagStartTime, 8);
ZR_CHECK_OFFSET(ZR8_DIAG_INFO, diagCompletionTime, 16);

// ZR8_DIAG_INFO_ARRAY (32 bytes)
struct ZR8_DIAG_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Results are 24 bytes each after the 8-byte header, so the status byte of result i is at 10 +
  // 24 * i: 10 for the first, 34 for the second. Use the header's stride in place of 24 when
  // walking the list.
  ZR8_DIAG_INFO _diagInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_DIAG_INFO_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_DIAG_INFO_ARRAY, arrayHeader, 0);

#pragma pack(pop)
