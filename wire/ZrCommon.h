// Conventions shared by every firmware record: the record and array headers,
// the object reference, bit maps, generic data, number arrays and progress.
// All records are packed and little-endian.
#pragma once

#include "wire/ZrTypes.h"

// Record type kept in bits 0-2 of a header's info word.
enum ZR8_API_HEADER_TYPE : U8 {
  ZR8_API_HEADER_TYPE_UNKNOWN = 0,
  ZR8_API_HEADER_TYPE_REGULAR = 1,
  ZR8_API_HEADER_TYPE_ARRAY = 2,
};

// Buffer status kept in bits 3-5 of a header's info word.
enum ZR8_API_BUFFER_STATUS : U8 {
  ZR8_API_BUFFER_STATUS_UNDEFINED = 0,
  ZR8_API_BUFFER_STATUS_ERROR = 1,
  ZR8_API_BUFFER_STATUS_SKIPPED = 2,
  ZR8_API_BUFFER_STATUS_SUCCESS = 7,
};

enum ZR8_QUERY_TYPE : U8 {
  ZR8_QUERY_TYPE_QUERY_LIST = 0,
  ZR8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR = 1,
  ZR8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING = 2,
  ZR8_QUERY_TYPE_DRIVE_LIST = 16,
  ZR8_QUERY_TYPE_PD_STATE = 17,
  ZR8_QUERY_TYPE_PD_EXPOSED_TO_HOST = 18,
  ZR8_QUERY_TYPE_PD_SECURITY_KEY_TYPE = 19,
  ZR8_QUERY_TYPE_PD_SPARE_PROTECTION = 20,
  ZR8_QUERY_TYPE_PD_EMERGENCY_PROTECTION = 21,
  ZR8_QUERY_TYPE_PD_ARRAY_CANDIDATE = 22,
  ZR8_QUERY_TYPE_PD_LIST = 23,
  ZR8_QUERY_TYPE_PD_AU_STATUS = 24,
  ZR8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE = 25,
  ZR8_QUERY_TYPE_PD_AU_CTRL_FUNC_CANDIDATE = 26,
  ZR8_QUERY_TYPE_PD_POWER_STATE = 27,
  ZR8_QUERY_TYPE_PD_EXPOSED_TO_HOST_EXT = 28,
  ZR8_QUERY_TYPE_PD_FW_DOWNLOAD_PREPARE = 29,
  ZR8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED = 30,
  ZR8_QUERY_TYPE_LD_LIST = 64,
  ZR8_QUERY_TYPE_LD_STATE = 65,
  ZR8_QUERY_TYPE_LD_EXPOSED_TO_HOST = 66,
  ZR8_QUERY_TYPE_LD_PRESERVED_CACHE = 67,
  ZR8_QUERY_TYPE_LD_CTRL_FUNC_CANDIDATE = 68,
  ZR8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED = 69,
  ZR8_QUERY_TYPE_ARRAY_PROTECTION = 128,
  ZR8_QUERY_TYPE_PACKED_RECORD_TYPES = 129,
  ZR8_QUERY_TYPE_CTRL_FUNC_ID = 130,
};

enum ZR8_OPERATION : U8 {
  ZR8_OPERATION_NONE = 0,
  ZR8_OPERATION_CTRL_PR = 1,
  ZR8_OPERATION_PD_REBUILD = 2,
  ZR8_OPERATION_PD_COPYBACK = 3,
  ZR8_OPERATION_PD_CLEAR = 4,
  ZR8_OPERATION_PD_ERASE = 5,
  ZR8_OPERATION_PD_SANITIZE = 6,
  ZR8_OPERATION_LD_CC = 7,
  ZR8_OPERATION_LD_BGI = 8,
  ZR8_OPERATION_LD_INIT = 9,
  ZR8_OPERATION_LD_OCE = 10,
  ZR8_OPERATION_LD_ERASE = 11,
  ZR8_OPERATION_REKEY = 12,
  ZR8_OPERATION_RECOVER = 13,
  ZR8_OPERATION_RECONFIGURE = 14,
  ZR8_OPERATION_CONFIG_CLEAR = 15,
  ZR8_OPERATION_FW_ACTIVATION = 16,
  ZR8_OPERATION_PD_FORMAT = 17,
  ZR8_OPERATION_PD_SECURITY = 18,
};

enum ZR8_LIMIT_TYPE : U8 {
  ZR8_LIMIT_TYPE_NONE = 0,
  ZR8_LIMIT_TYPE_LD = 1,
  ZR8_LIMIT_TYPE_PD = 2,
  ZR8_LIMIT_TYPE_ARRAY = 3,
  ZR8_LIMIT_TYPE_PD_PER_ARRAY = 4,
  ZR8_LIMIT_TYPE_SPANS = 5,
  ZR8_LIMIT_TYPE_DEDHSP = 6,
  ZR8_LIMIT_TYPE_HSP = 7,
  ZR8_LIMIT_TYPE_LD_PER_ARRAY = 8,
  ZR8_LIMIT_TYPE_ARRAY_PER_DEDHSP = 9,
  ZR8_LIMIT_TYPE_HOST_PD = 10,
  ZR8_LIMIT_TYPE_ADV_HOST_PD = 11,
  ZR8_LIMIT_TYPE_NON_SINGLE_DRIVE_R0_LD = 12,
  ZR8_LIMIT_TYPE_PREPARE_TIMEOUT = 13,
  ZR8_LIMIT_TYPE_ESCROW_KEY = 14,
};

// Milliseconds: since the epoch above ZR8_TIME_STAMP_BOOT_LIMIT, else since
// controller boot.
typedef U64 ZR8_TIME_STAMP;
constexpr U64 ZR8_TIME_STAMP_BOOT_LIMIT = 946079999999ULL;

#pragma pack(push, 1)

// Info word of both headers: bits 0-2 type, bits 3-5 buffer status.
struct ZR8_API_HEADER_INFO {
  U16 raw;  // +0
  U16 type() const { return zrBits<U16>(raw, 0, 3); }
  void setType(U16 v) { raw = zrSetBits(raw, 0, 3, v); }
  U16 status() const { return zrBits<U16>(raw, 3, 3); }
  void setStatus(U16 v) { raw = zrSetBits(raw, 3, 3, v); }
  U16 reserved() const { return zrBits<U16>(raw, 6, 10); }
  void setReserved(U16 v) { raw = zrSetBits(raw, 6, 10, v); }
};
ZR_CHECK_SIZE(ZR8_API_HEADER_INFO, 2);

// Header of a regular (stand-alone) record.
struct ZR8_API_HEADER {
  ZR8_API_HEADER_INFO info;  // 0
  U8 reserved[2];            // 2
  U32 availableSizeInBytes;  // 4: bytes of the record (see each record)
};
ZR_CHECK_SIZE(ZR8_API_HEADER, 8);
ZR_CHECK_OFFSET(ZR8_API_HEADER, info, 0);
ZR_CHECK_OFFSET(ZR8_API_HEADER, reserved, 2);
ZR_CHECK_OFFSET(ZR8_API_HEADER, availableSizeInBytes, 4);

// Header of an array record; the elements start at offset 8.
struct ZR8_ARRAY_HEADER {
  ZR8_API_HEADER_INFO info;       // 0
  U16 availableNumberOfElements;  // 2: elements the firmware has
  U16 numberOfArrayElements;      // 4: elements placed in this buffer
  U16 sizeOfEachElementInBytes;   // 6: stride between elements
};
ZR_CHECK_SIZE(ZR8_ARRAY_HEADER, 8);
ZR_CHECK_OFFSET(ZR8_ARRAY_HEADER, info, 0);
ZR_CHECK_OFFSET(ZR8_ARRAY_HEADER, availableNumberOfElements, 2);
ZR_CHECK_OFFSET(ZR8_ARRAY_HEADER, numberOfArrayElements, 4);
ZR_CHECK_OFFSET(ZR8_ARRAY_HEADER, sizeOfEachElementInBytes, 6);

// 32-bit object reference: persistent id / index low, sequence number high.
union ZR8_REF {
  struct zrCtrlRef_t {
    U16 reserved;  // 0
    U16 seqNum;    // 2
  } zrCtrlRef;
  struct zrDevRef_t {
    U16 persistentId;  // 0
    U16 seqNum;        // 2
  } zrDevRef;
  struct zrArrRef_t {
    U16 index;   // 0
    U16 seqNum;  // 2
  } zrArrRef;
  struct zrCreateIndex_t {
    U16 index;     // 0
    U16 reserved;  // 2
  } zrCreateIndex;
  struct zrCtrlFuncRef_t {
    U8 ctrlFuncId;  // 0
    U8 pad;         // 1
    U16 seqNum;     // 2
  } zrCtrlFuncRef;
  U32 ref;  // 0
};
ZR_CHECK_SIZE(ZR8_REF, 4);
ZR_CHECK_OFFSET(ZR8_REF, zrCtrlRef.seqNum, 2);
ZR_CHECK_OFFSET(ZR8_REF, zrDevRef.persistentId, 0);
ZR_CHECK_OFFSET(ZR8_REF, zrDevRef.seqNum, 2);
ZR_CHECK_OFFSET(ZR8_REF, zrArrRef.seqNum, 2);
ZR_CHECK_OFFSET(ZR8_REF, zrCreateIndex.reserved, 2);
ZR_CHECK_OFFSET(ZR8_REF, zrCtrlFuncRef.pad, 1);
ZR_CHECK_OFFSET(ZR8_REF, zrCtrlFuncRef.seqNum, 2);

// Array of references; refArray runs on for availableNumberOfElements entries.
struct ZR8_REF_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_REF refArray[1];           // 8
};
ZR_CHECK_SIZE(ZR8_REF_ARRAY, 12);
ZR_CHECK_OFFSET(ZR8_REF_ARRAY, refArray, 8);

// Bit map: bit n is bit (n mod 32) of w[n / 32]; w runs on for
// ceil(numberOfValidBits / 32) words.
struct ZR8_BITMAP {
  U16 numberOfValidBits;  // 0
  U8 pad[2];              // 2
  U32 w[1];               // 4
};
ZR_CHECK_SIZE(ZR8_BITMAP, 8);
ZR_CHECK_OFFSET(ZR8_BITMAP, pad, 2);
ZR_CHECK_OFFSET(ZR8_BITMAP, w, 4);

struct ZR8_BITMAP_BUFFER {
  ZR8_API_HEADER header;  // 0
  ZR8_BITMAP bitmap;      // 8
};
ZR_CHECK_SIZE(ZR8_BITMAP_BUFFER, 16);
ZR_CHECK_OFFSET(ZR8_BITMAP_BUFFER, bitmap, 8);

// Opaque payload after a header. header.availableSizeInBytes is the number of
// data bytes (header not counted); a buffer for n data bytes is
// zrGenericDataBufferBytes(n) long (see ArrayWalk.h).
struct ZR8_GENERIC_DATA {
  ZR8_API_HEADER header;  // 0
  U8 data[1];             // 8: first of availableSizeInBytes bytes
  U8 _pad9[3];            // 9: the data runs on over these bytes
};
ZR_CHECK_SIZE(ZR8_GENERIC_DATA, 12);
ZR_CHECK_OFFSET(ZR8_GENERIC_DATA, data, 8);

struct ZR8_GENERIC_DATA_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_GENERIC_DATA _data;        // 8: first element, sizeOfEachElementInBytes apart
};
ZR_CHECK_SIZE(ZR8_GENERIC_DATA_ARRAY, 20);
ZR_CHECK_OFFSET(ZR8_GENERIC_DATA_ARRAY, _data, 8);

struct ZR8_GENERIC_NUMBER_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  U32 number[1];                 // 8
};
ZR_CHECK_SIZE(ZR8_GENERIC_NUMBER_ARRAY, 12);
ZR_CHECK_OFFSET(ZR8_GENERIC_NUMBER_ARRAY, number, 8);

struct ZR8_GENERIC_BIGNUMBER_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  U64 number[1];                 // 8
};
ZR_CHECK_SIZE(ZR8_GENERIC_BIGNUMBER_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_GENERIC_BIGNUMBER_ARRAY, number, 8);

// Progress of a background operation.
union ZR8_PROGRESS {
  struct zrProgress_t {
    struct info_t {
      U16 raw;  // 0
      U16 status() const { return zrBits<U16>(raw, 0, 2); }
      void setStatus(U16 v) { raw = zrSetBits(raw, 0, 2, v); }
      U16 suspended() const { return zrBits<U16>(raw, 2, 1); }
      void setSuspended(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
      U16 reserved() const { return zrBits<U16>(raw, 3, 13); }
      void setReserved(U16 v) { raw = zrSetBits(raw, 3, 13, v); }
    } info;
    U16 progress;     // 2: fraction done in 1/65535 units
    U32 elapsedSecs;  // 4: seconds since the operation started
  } zrProgress;
};
ZR_CHECK_SIZE(ZR8_PROGRESS, 8);
ZR_CHECK_OFFSET(ZR8_PROGRESS, zrProgress.info, 0);
ZR_CHECK_OFFSET(ZR8_PROGRESS, zrProgress.progress, 2);
ZR_CHECK_OFFSET(ZR8_PROGRESS, zrProgress.elapsedSecs, 4);

// A schedule frequency: the units the controller offers (bit mask: 1 none,
// 2 hour, 4 day, 8 week), the unit chosen and the count of that unit.
struct ZR8_SCHEDULE_FREQ {
  U8 supportedUnits;  // 0
  U8 unit;            // 1
  U16 value;          // 2
};
ZR_CHECK_SIZE(ZR8_SCHEDULE_FREQ, 4);

// The longest schedule interval the controller allows: its unit and count.
struct ZR8_SCHEDULE_MAX_FREQ {
  U8 reserved;  // 0
  U8 unit;      // 1
  U16 value;    // 2
};
ZR_CHECK_SIZE(ZR8_SCHEDULE_MAX_FREQ, 4);

#pragma pack(pop)

// Percent done of a progress value (0..100).
inline U32 zrProgressPercent(U16 progress) { return static_cast<U32>(progress) * 100u / 65535u; }

// PCI bus, device and function of a controller or controller function.
struct ZR8_PCI_BDF {
  U16 raw;  // 0
  U16 bus() const { return zrBits<U16>(raw, 0, 8); }
  void setBus(U16 v) { raw = zrSetBits(raw, 0, 8, v); }
  U16 device() const { return zrBits<U16>(raw, 8, 5); }
  void setDevice(U16 v) { raw = zrSetBits(raw, 8, 5, v); }
  U16 function() const { return zrBits<U16>(raw, 13, 3); }
  void setFunction(U16 v) { raw = zrSetBits(raw, 13, 3, v); }
};
ZR_CHECK_SIZE(ZR8_PCI_BDF, 2);
