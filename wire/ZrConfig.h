// Configuration records: virtual drives, arrays, spans, spares, new
// configurations, capacity expansion and the security key records.
// Packed, little-endian; the build checks every size and offset.
#pragma once

#include <type_traits>

#include "wire/ZrCommon.h"
#include "wire/ZrDrive.h"

enum ZR8_LD_STATE : U32 {
  ZR8_LD_STATE_OFFLINE = 0,
  ZR8_LD_STATE_PARTIALLY_DEGRADED = 1,
  ZR8_LD_STATE_DEGRADED = 2,
  ZR8_LD_STATE_OPTIMAL = 3,
};
enum ZR8_LD_ACCESS : U32 {
  ZR8_LD_ACCESS_READ_WRITE = 0,
  ZR8_LD_ACCESS_READ_ONLY = 1,
  ZR8_LD_ACCESS_BLOCKED = 2,
};
enum ZR8_LD_ACCESS_STATUS : U32 {
  ZR8_LD_ACCESS_STATUS_OK = 0,
  ZR8_LD_ACCESS_STATUS_PRESERVED_CACHE = 1,
  ZR8_LD_ACCESS_STATUS_LD_OFFLINE = 4,
  ZR8_LD_ACCESS_STATUS_CTRL_SAFE_MODE = 8,
};
enum ZR8_LD_CACHE : U32 {
  ZR8_LD_CACHE_WRITE_BACK = 1,
  ZR8_LD_CACHE_WRITE_CACHE_ALWAYS = 2,
  ZR8_LD_CACHE_READ_AHEAD = 4,
};
enum ZR8_LD_ENCRYPTION_TYPE : U32 {
  ZR8_LD_ENCRYPTION_TYPE_NONE = 0,
  ZR8_LD_ENCRYPTION_TYPE_SED = 1,
};
enum ZR8_LD_OPERATION : U32 {
  ZR8_LD_OPERATION_NONE = 0,
  ZR8_LD_OPERATION_CC = 1,
  ZR8_LD_OPERATION_BGI = 2,
  ZR8_LD_OPERATION_FGI = 3,
  ZR8_LD_OPERATION_OCE = 4,
  ZR8_LD_OPERATION_ERASE = 5,
};
enum ZR8_LD_OP_SUSPEND_RESUME : U32 {
  ZR8_LD_OP_SUSPEND_RESUME_CURRENT = 0,
  ZR8_LD_OP_SUSPEND_RESUME_CC = 1,
  ZR8_LD_OP_SUSPEND_RESUME_BGI = 2,
  ZR8_LD_OP_SUSPEND_RESUME_INIT = 3,
};
enum ZR8_LD_PS_POLICY : U32 {
  ZR8_LD_PS_POLICY_NONE = 1,
  ZR8_LD_PS_POLICY_CTRL_DEFAULT = 2,
  ZR8_LD_PS_POLICY_T10 = 4,
};
enum ZR8_LD_SGL_TYPE : U32 {
  ZR8_LD_SGL_TYPE_NONE = 0,
  ZR8_LD_SGL_TYPE_NVME_PRP = 1,
  ZR8_LD_SGL_TYPE_NVME_SGL = 2,
};
enum ZR8_CACHEBYPASS_IOSIZE : U32 {
  ZR8_CACHEBYPASS_IOSIZE_64K = 0,
  ZR8_CACHEBYPASS_IOSIZE_128K = 1,
  ZR8_CACHEBYPASS_IOSIZE_256K = 2,
  ZR8_CACHEBYPASS_IOSIZE_512K = 3,
  ZR8_CACHEBYPASS_IOSIZE_1024K = 4,
};
enum ZR8_CACHEBYPASS_MODE : U32 {
  ZR8_CACHEBYPASS_MODE_NONE = 0,
  ZR8_CACHEBYPASS_MODE_SIZE = 1,
  ZR8_CACHEBYPASS_MODE_ALL = 2,
};
enum ZR8_OCE_OP : U32 {
  ZR8_OCE_OP_NONE = 0,
  ZR8_OCE_OP_ADD_PD = 1,
};
enum ZR8_CTRL_LOCK_KEY_BINDING : U32 {
  ZR8_CTRL_LOCK_KEY_BINDING_NONE = 0,
  ZR8_CTRL_LOCK_KEY_BINDING_CTRL = 1,
  ZR8_CTRL_LOCK_KEY_BINDING_USER = 2,
  ZR8_CTRL_LOCK_KEY_BINDING_EKMS = 3,
};

#pragma pack(push, 1)

// ZR8_SECURITY_STR (512 bytes)
struct ZR8_SECURITY_STR {
  U16 length;  // 0
  U8 keyString[510];  // 2
};
ZR_CHECK_SIZE(ZR8_SECURITY_STR, 512);
ZR_CHECK_OFFSET(ZR8_SECURITY_STR, length, 0);
ZR_CHECK_OFFSET(ZR8_SECURITY_STR, keyString, 2);

// ZR8_LOCK_KEY (520 bytes)
struct ZR8_LOCK_KEY {
  U8 lockKeyBinding;  // 0
  U8 isPortable;  // 1
  U8 pad[6];  // 2
  ZR8_SECURITY_STR key;  // 8
};
ZR_CHECK_SIZE(ZR8_LOCK_KEY, 520);
ZR_CHECK_OFFSET(ZR8_LOCK_KEY, lockKeyBinding, 0);
ZR_CHECK_OFFSET(ZR8_LOCK_KEY, isPortable, 1);
ZR_CHECK_OFFSET(ZR8_LOCK_KEY, pad, 2);
ZR_CHECK_OFFSET(ZR8_LOCK_KEY, key, 8);

// ZR8_PD_LOCK_KEY (1040 bytes)
struct ZR8_PD_LOCK_KEY {
  ZR8_API_HEADER header;  // 0
  ZR8_SECURITY_STR keyId;  // 8
  ZR8_LOCK_KEY lockKey;  // 520
};
ZR_CHECK_SIZE(ZR8_PD_LOCK_KEY, 1040);
ZR_CHECK_OFFSET(ZR8_PD_LOCK_KEY, header, 0);
ZR_CHECK_OFFSET(ZR8_PD_LOCK_KEY, keyId, 8);
ZR_CHECK_OFFSET(ZR8_PD_LOCK_KEY, lockKey, 520);

// ZR8_LD_INFO (24 bytes)
struct ZR8_LD_INFO {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 pad;  // 12
  U8 positionInArray;  // 13
  U16 userDataBlockSize;  // 14
  U64 sizeInBlocks;  // 16
};
ZR_CHECK_SIZE(ZR8_LD_INFO, 24);
ZR_CHECK_OFFSET(ZR8_LD_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_LD_INFO, ref, 8);
ZR_CHECK_OFFSET(ZR8_LD_INFO, pad, 12);
ZR_CHECK_OFFSET(ZR8_LD_INFO, positionInArray, 13);
ZR_CHECK_OFFSET(ZR8_LD_INFO, userDataBlockSize, 14);
ZR_CHECK_OFFSET(ZR8_LD_INFO, sizeInBlocks, 16);

// ZR8_LD_INFO_ARRAY (32 bytes)
struct ZR8_LD_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_LD_INFO _ldInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_LD_INFO_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_LD_INFO_ARRAY, arrayHeader, 0);

// The property body a virtual drive's property record and its event record
// share: the policy bytes, then the bit word `raw` whose fields these are. A
// record that carries the body derives from ZrLdPropertyBody<itself> and
// declares the body's members cachePolicy, diskCachePolicy, psPolicy, noBGI,
// pad[4] and raw in this order (each record checks their offsets); the base
// holds no data, so the record keeps its layout.
template <typename Record>
struct ZrLdPropertyBody {
  U32 unmapEnabled() const { return zrBits<U32>(rec().raw, 0, 1); }
  void setUnmapEnabled(U32 v) { rec().raw = zrSetBits(rec().raw, 0, 1, v); }
  U32 wsUnmapEnabled() const { return zrBits<U32>(rec().raw, 1, 1); }
  void setWsUnmapEnabled(U32 v) { rec().raw = zrSetBits(rec().raw, 1, 1, v); }
  U32 atomicWriteT10Enabled() const { return zrBits<U32>(rec().raw, 2, 1); }
  void setAtomicWriteT10Enabled(U32 v) { rec().raw = zrSetBits(rec().raw, 2, 1, v); }
  U32 cacheBypassIOSize() const { return zrBits<U32>(rec().raw, 3, 4); }
  void setCacheBypassIOSize(U32 v) { rec().raw = zrSetBits(rec().raw, 3, 4, v); }
  U32 cacheBypassMode() const { return zrBits<U32>(rec().raw, 7, 4); }
  void setCacheBypassMode(U32 v) { rec().raw = zrSetBits(rec().raw, 7, 4, v); }
  U32 reserved() const { return zrBits<U32>(rec().raw, 11, 21); }
  void setReserved(U32 v) { rec().raw = zrSetBits(rec().raw, 11, 21, v); }

 private:
  const Record& rec() const { return static_cast<const Record&>(*this); }
  Record& rec() { return static_cast<Record&>(*this); }
};
// The body's members at their places after the record's own first members,
// which end at `at`.
#define ZR_CHECK_LD_PROPERTY_BODY(T, at)           \
  ZR_CHECK_OFFSET(T, cachePolicy, (at));           \
  ZR_CHECK_OFFSET(T, diskCachePolicy, (at) + 1);   \
  ZR_CHECK_OFFSET(T, psPolicy, (at) + 2);          \
  ZR_CHECK_OFFSET(T, noBGI, (at) + 3);             \
  ZR_CHECK_OFFSET(T, pad, (at) + 4);               \
  ZR_CHECK_OFFSET(T, raw, (at) + 8)

// ZR8_LD_PROPERTIES (40 bytes)
struct ZR8_LD_PROPERTIES : ZrLdPropertyBody<ZR8_LD_PROPERTIES> {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  char name[16];  // 12
  U8 cachePolicy;  // 28
  U8 diskCachePolicy;  // 29
  U8 psPolicy;  // 30
  U8 noBGI;  // 31
  U8 pad[4];  // 32
  U32 raw;  // 36
};
ZR_CHECK_SIZE(ZR8_LD_PROPERTIES, 40);
ZR_CHECK_OFFSET(ZR8_LD_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_LD_PROPERTIES, ref, 8);
ZR_CHECK_OFFSET(ZR8_LD_PROPERTIES, name, 12);
ZR_CHECK_LD_PROPERTY_BODY(ZR8_LD_PROPERTIES, 28);
static_assert(std::is_standard_layout<ZR8_LD_PROPERTIES>::value && std::is_trivially_copyable<ZR8_LD_PROPERTIES>::value,
              "ZR8_LD_PROPERTIES is a plain record");

// ZR8_LD_PROPERTIES_ARRAY (48 bytes)
struct ZR8_LD_PROPERTIES_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_LD_PROPERTIES _ldPropertiesArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_LD_PROPERTIES_ARRAY, 48);
ZR_CHECK_OFFSET(ZR8_LD_PROPERTIES_ARRAY, arrayHeader, 0);

// ZR8_LD_PARAMETERS (64 bytes)
struct ZR8_LD_PARAMETERS {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 PRL;  // 12
  U8 RLQ;  // 13
  U8 SRL;  // 14
  U8 stripSize;  // 15
  U64 startBlock;  // 16
  U64 numBlocks;  // 24
  U16 numDrivesPerSpan;  // 32
  U8 spanDepth;  // 34
  U8 state;  // 35  // value set `ZR8_LD_STATE`
  U8 encryptionType;  // 36
  U8 powerSavingOptions;  // 37
  U8 piType;  // 38
  U8 currentCachePolicy;  // 39
  U8 currentPSPolicy;  // 40
  U8 currentAccessPolicy;  // 41
  U16 accessPolicyStatus;  // 42
  struct status_t {
    U32 raw;  // 44
    U32 initState() const { return zrBits<U32>(raw, 0, 2); }
    void setInitState(U32 v) { raw = zrSetBits(raw, 0, 2, v); }
    U32 isConsistent() const { return zrBits<U32>(raw, 2, 1); }
    void setIsConsistent(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 isMorphing() const { return zrBits<U32>(raw, 3, 1); }
    void setIsMorphing(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 isCachePreserved() const { return zrBits<U32>(raw, 4, 1); }
    void setIsCachePreserved(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 badBlocksExist() const { return zrBits<U32>(raw, 5, 1); }
    void setBadBlocksExist(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 notReady() const { return zrBits<U32>(raw, 6, 1); }
    void setNotReady(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    U32 ldbbmThresholdExceed() const { return zrBits<U32>(raw, 7, 1); }
    void setLdbbmThresholdExceed(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 encryptionError() const { return zrBits<U32>(raw, 8, 1); }
    void setEncryptionError(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 9, 23); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 9, 23, v); }
  } status;  // 44
  struct characteristics_t {
    U32 raw;  // 48
    U32 ldSmartEnabled() const { return zrBits<U32>(raw, 0, 1); }
    void setLdSmartEnabled(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 atomicWriteEnabled() const { return zrBits<U32>(raw, 1, 1); }
    void setAtomicWriteEnabled(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 unmapEnabled() const { return zrBits<U32>(raw, 2, 1); }
    void setUnmapEnabled(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 wsUnmapEnabled() const { return zrBits<U32>(raw, 3, 1); }
    void setWsUnmapEnabled(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 cacheBypassIOSize() const { return zrBits<U32>(raw, 4, 4); }
    void setCacheBypassIOSize(U32 v) { raw = zrSetBits(raw, 4, 4, v); }
    U32 cacheBypassMode() const { return zrBits<U32>(raw, 8, 4); }
    void setCacheBypassMode(U32 v) { raw = zrSetBits(raw, 8, 4, v); }
    U32 pdSGLType() const { return zrBits<U32>(raw, 12, 2); }
    void setPdSGLType(U32 v) { raw = zrSetBits(raw, 12, 2, v); }
    U32 reserved() const { return zrBits<U32>(raw, 14, 18); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 14, 18, v); }
  } characteristics;  // 48
  U8 numAUs;  // 52
  U8 ctrlFuncId;  // 53
  U8 pad[2];  // 54
  U32 hostns;  // 56
  U8 reserved[4];  // 60
};
ZR_CHECK_SIZE(ZR8_LD_PARAMETERS, 64);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, header, 0);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, ref, 8);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, PRL, 12);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, RLQ, 13);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, SRL, 14);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, stripSize, 15);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, startBlock, 16);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, numBlocks, 24);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, numDrivesPerSpan, 32);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, spanDepth, 34);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, state, 35);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, encryptionType, 36);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, powerSavingOptions, 37);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, piType, 38);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, currentCachePolicy, 39);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, currentPSPolicy, 40);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, currentAccessPolicy, 41);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, accessPolicyStatus, 42);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, status.raw, 44);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, status, 44);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, characteristics.raw, 48);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, characteristics, 48);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, numAUs, 52);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, ctrlFuncId, 53);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, pad, 54);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, hostns, 56);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS, reserved, 60);

// ZR8_LD_PARAMETERS_ARRAY (72 bytes)
struct ZR8_LD_PARAMETERS_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_LD_PARAMETERS _ldParametersArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_LD_PARAMETERS_ARRAY, 72);
ZR_CHECK_OFFSET(ZR8_LD_PARAMETERS_ARRAY, arrayHeader, 0);

// ZR8_LD_PROGRESS (24 bytes)
struct ZR8_LD_PROGRESS {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 operation;  // 12  // value set `ZR8_LD_OPERATION`
  U8 pad[3];  // 13
  ZR8_PROGRESS progress;  // 16
};
ZR_CHECK_SIZE(ZR8_LD_PROGRESS, 24);
ZR_CHECK_OFFSET(ZR8_LD_PROGRESS, header, 0);
ZR_CHECK_OFFSET(ZR8_LD_PROGRESS, ref, 8);
ZR_CHECK_OFFSET(ZR8_LD_PROGRESS, operation, 12);
ZR_CHECK_OFFSET(ZR8_LD_PROGRESS, pad, 13);
ZR_CHECK_OFFSET(ZR8_LD_PROGRESS, progress, 16);

// ZR8_LD_PROGRESS_ARRAY (32 bytes)
struct ZR8_LD_PROGRESS_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_LD_PROGRESS _ldProgressArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_LD_PROGRESS_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_LD_PROGRESS_ARRAY, arrayHeader, 0);

// ZR8_LD_ALLOWED_OPS (16 bytes)
struct ZR8_LD_ALLOWED_OPS {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U32 raw;  // 12
  U32 startFastInit() const { return zrBits<U32>(raw, 0, 1); }
  void setStartFastInit(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
  U32 startFullInit() const { return zrBits<U32>(raw, 1, 1); }
  void setStartFullInit(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
  U32 stopFullInit() const { return zrBits<U32>(raw, 2, 1); }
  void setStopFullInit(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
  U32 suspendFullInit() const { return zrBits<U32>(raw, 3, 1); }
  void setSuspendFullInit(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
  U32 resumeFullInit() const { return zrBits<U32>(raw, 4, 1); }
  void setResumeFullInit(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
  U32 startCC() const { return zrBits<U32>(raw, 5, 1); }
  void setStartCC(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
  U32 stopCC() const { return zrBits<U32>(raw, 6, 1); }
  void setStopCC(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
  U32 suspendCC() const { return zrBits<U32>(raw, 7, 1); }
  void setSuspendCC(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
  U32 resumeCC() const { return zrBits<U32>(raw, 8, 1); }
  void setResumeCC(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
  U32 deleteLD() const { return zrBits<U32>(raw, 9, 1); }
  void setDeleteLD(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
  U32 enableSecurity() const { return zrBits<U32>(raw, 10, 1); }
  void setEnableSecurity(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
  U32 startSecureErase() const { return zrBits<U32>(raw, 11, 1); }
  void setStartSecureErase(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
  U32 stopSecureErase() const { return zrBits<U32>(raw, 12, 1); }
  void setStopSecureErase(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
  U32 unmap() const { return zrBits<U32>(raw, 13, 1); }
  void setUnmap(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
  U32 wsUnmap() const { return zrBits<U32>(raw, 14, 1); }
  void setWsUnmap(U32 v) { raw = zrSetBits(raw, 14, 1, v); }
  U32 locate() const { return zrBits<U32>(raw, 15, 1); }
  void setLocate(U32 v) { raw = zrSetBits(raw, 15, 1, v); }
  U32 startOCEWithinArray() const { return zrBits<U32>(raw, 16, 1); }
  void setStartOCEWithinArray(U32 v) { raw = zrSetBits(raw, 16, 1, v); }
  U32 startOCEWithAddPD() const { return zrBits<U32>(raw, 17, 1); }
  void setStartOCEWithAddPD(U32 v) { raw = zrSetBits(raw, 17, 1, v); }
  U32 stopBGI() const { return zrBits<U32>(raw, 18, 1); }
  void setStopBGI(U32 v) { raw = zrSetBits(raw, 18, 1, v); }
  U32 suspendBGI() const { return zrBits<U32>(raw, 19, 1); }
  void setSuspendBGI(U32 v) { raw = zrSetBits(raw, 19, 1, v); }
  U32 resumeBGI() const { return zrBits<U32>(raw, 20, 1); }
  void setResumeBGI(U32 v) { raw = zrSetBits(raw, 20, 1, v); }
  U32 reserved() const { return zrBits<U32>(raw, 21, 11); }
  void setReserved(U32 v) { raw = zrSetBits(raw, 21, 11, v); }
};
ZR_CHECK_SIZE(ZR8_LD_ALLOWED_OPS, 16);
ZR_CHECK_OFFSET(ZR8_LD_ALLOWED_OPS, header, 0);
ZR_CHECK_OFFSET(ZR8_LD_ALLOWED_OPS, ref, 8);
ZR_CHECK_OFFSET(ZR8_LD_ALLOWED_OPS, raw, 12);

// ZR8_LD_BBM_LOG (32 bytes)
struct ZR8_LD_BBM_LOG {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 pad[4];  // 12
  U64 numCorrected;  // 16
  U64 numUnCorrected;  // 24
};
ZR_CHECK_SIZE(ZR8_LD_BBM_LOG, 32);
ZR_CHECK_OFFSET(ZR8_LD_BBM_LOG, header, 0);
ZR_CHECK_OFFSET(ZR8_LD_BBM_LOG, ref, 8);
ZR_CHECK_OFFSET(ZR8_LD_BBM_LOG, pad, 12);
ZR_CHECK_OFFSET(ZR8_LD_BBM_LOG, numCorrected, 16);
ZR_CHECK_OFFSET(ZR8_LD_BBM_LOG, numUnCorrected, 24);

// ZR8_LD_BBM_LOG_ARRAY (40 bytes)
struct ZR8_LD_BBM_LOG_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_LD_BBM_LOG _ldbbmLog;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_LD_BBM_LOG_ARRAY, 40);
ZR_CHECK_OFFSET(ZR8_LD_BBM_LOG_ARRAY, arrayHeader, 0);

// ZR8_ZRARRAY (32 bytes)
struct ZR8_ZRARRAY {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 stripSize;  // 12
  U8 state;  // 13
  U16 userDataBlockSize;  // 14
  U64 sizeInBlocksPerAu;  // 16
  U64 maxSizeInBlocksPerAu;  // 24
};
ZR_CHECK_SIZE(ZR8_ZRARRAY, 32);
ZR_CHECK_OFFSET(ZR8_ZRARRAY, header, 0);
ZR_CHECK_OFFSET(ZR8_ZRARRAY, ref, 8);
ZR_CHECK_OFFSET(ZR8_ZRARRAY, stripSize, 12);
ZR_CHECK_OFFSET(ZR8_ZRARRAY, state, 13);
ZR_CHECK_OFFSET(ZR8_ZRARRAY, userDataBlockSize, 14);
ZR_CHECK_OFFSET(ZR8_ZRARRAY, sizeInBlocksPerAu, 16);
ZR_CHECK_OFFSET(ZR8_ZRARRAY, maxSizeInBlocksPerAu, 24);

// ZR8_ZRARRAY_ARRAY (40 bytes)
struct ZR8_ZRARRAY_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_ZRARRAY _zrArrayArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_ZRARRAY_ARRAY, 40);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_ARRAY, arrayHeader, 0);

// ZR8_ZRARRAY_PD_MAP (16 bytes)
struct ZR8_ZRARRAY_PD_MAP {
  ZR8_REF arrayRef;  // 0
  ZR8_REF pdRef;  // 4
  U16 enclPersistentId;  // 8
  U16 slot;  // 10
  U16 pdState;  // 12
  U8 pad[2];  // 14
};
ZR_CHECK_SIZE(ZR8_ZRARRAY_PD_MAP, 16);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_MAP, arrayRef, 0);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_MAP, pdRef, 4);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_MAP, enclPersistentId, 8);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_MAP, slot, 10);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_MAP, pdState, 12);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_MAP, pad, 14);

// ZR8_ZRARRAY_PD_MAP_ARRAY (24 bytes)
struct ZR8_ZRARRAY_PD_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_ZRARRAY_PD_MAP _pdMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_ZRARRAY_PD_MAP_ARRAY, 24);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_MAP_ARRAY, arrayHeader, 0);

// ZR8_ZRARRAY_PD_AU_MAP (24 bytes)
struct ZR8_ZRARRAY_PD_AU_MAP {
  ZR8_PD_AU_REF pdAuRef;  // 0
  ZR8_REF arrayRef;  // 16
  U16 pdAuStatus;  // 20
  U8 reserved[2];  // 22
};
ZR_CHECK_SIZE(ZR8_ZRARRAY_PD_AU_MAP, 24);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_AU_MAP, pdAuRef, 0);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_AU_MAP, arrayRef, 16);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_AU_MAP, pdAuStatus, 20);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_AU_MAP, reserved, 22);

// ZR8_ZRARRAY_PD_AU_MAP_ARRAY (32 bytes)
struct ZR8_ZRARRAY_PD_AU_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_ZRARRAY_PD_AU_MAP _pdAuMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_ZRARRAY_PD_AU_MAP_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_ZRARRAY_PD_AU_MAP_ARRAY, arrayHeader, 0);

// ZR8_SPAN (8 bytes)
struct ZR8_SPAN {
  ZR8_REF arrayRef;  // 0
  ZR8_REF ldRef;  // 4
};
ZR_CHECK_SIZE(ZR8_SPAN, 8);
ZR_CHECK_OFFSET(ZR8_SPAN, arrayRef, 0);
ZR_CHECK_OFFSET(ZR8_SPAN, ldRef, 4);

// ZR8_SPAN_ARRAY (16 bytes)
struct ZR8_SPAN_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_SPAN _spanArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SPAN_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_SPAN_ARRAY, arrayHeader, 0);

// ZR8_SPARE_TYPE (2 bytes)
union ZR8_SPARE_TYPE {
  struct zrSpareType_t {
    U16 raw;  // 0
    U16 isDedicated() const { return zrBits<U16>(raw, 0, 1); }
    void setIsDedicated(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 isEnclAffinity() const { return zrBits<U16>(raw, 1, 1); }
    void setIsEnclAffinity(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 2, 14); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 2, 14, v); }
  } zrSpareType;  // 0
  U16 type;  // 0
};
ZR_CHECK_SIZE(ZR8_SPARE_TYPE, 2);
ZR_CHECK_OFFSET(ZR8_SPARE_TYPE, zrSpareType.raw, 0);
ZR_CHECK_OFFSET(ZR8_SPARE_TYPE, zrSpareType, 0);
ZR_CHECK_OFFSET(ZR8_SPARE_TYPE, type, 0);

// ZR8_SPARE (16 bytes)
struct ZR8_SPARE {
  ZR8_API_HEADER header;  // 0
  ZR8_REF pdRef;  // 8
  ZR8_SPARE_TYPE spareType;  // 12
  U8 pad[2];  // 14
};
ZR_CHECK_SIZE(ZR8_SPARE, 16);
ZR_CHECK_OFFSET(ZR8_SPARE, header, 0);
ZR_CHECK_OFFSET(ZR8_SPARE, pdRef, 8);
ZR_CHECK_OFFSET(ZR8_SPARE, spareType, 12);
ZR_CHECK_OFFSET(ZR8_SPARE, pad, 14);

// ZR8_SPARE_ARRAY (24 bytes)
struct ZR8_SPARE_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_SPARE _spareArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SPARE_ARRAY, 24);
ZR_CHECK_OFFSET(ZR8_SPARE_ARRAY, arrayHeader, 0);

// ZR8_SPARE_ZRARRAY_MAP (8 bytes)
struct ZR8_SPARE_ZRARRAY_MAP {
  ZR8_REF pdRef;  // 0
  ZR8_REF associatedArrayRef;  // 4
};
ZR_CHECK_SIZE(ZR8_SPARE_ZRARRAY_MAP, 8);
ZR_CHECK_OFFSET(ZR8_SPARE_ZRARRAY_MAP, pdRef, 0);
ZR_CHECK_OFFSET(ZR8_SPARE_ZRARRAY_MAP, associatedArrayRef, 4);

// ZR8_SPARE_ZRARRAY_MAP_ARRAY (16 bytes)
struct ZR8_SPARE_ZRARRAY_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_SPARE_ZRARRAY_MAP _spareMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SPARE_ZRARRAY_MAP_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_SPARE_ZRARRAY_MAP_ARRAY, arrayHeader, 0);

// ZR8_SPARE_AU_ZRARRAY_MAP (24 bytes)
struct ZR8_SPARE_AU_ZRARRAY_MAP {
  ZR8_PD_AU_REF pdAuRef;  // 0
  ZR8_REF associatedArrayRef;  // 16
  U16 pdAuStatus;  // 20
  U8 reserved[2];  // 22
};
ZR_CHECK_SIZE(ZR8_SPARE_AU_ZRARRAY_MAP, 24);
ZR_CHECK_OFFSET(ZR8_SPARE_AU_ZRARRAY_MAP, pdAuRef, 0);
ZR_CHECK_OFFSET(ZR8_SPARE_AU_ZRARRAY_MAP, associatedArrayRef, 16);
ZR_CHECK_OFFSET(ZR8_SPARE_AU_ZRARRAY_MAP, pdAuStatus, 20);
ZR_CHECK_OFFSET(ZR8_SPARE_AU_ZRARRAY_MAP, reserved, 22);

// ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY (32 bytes)
struct ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_SPARE_AU_ZRARRAY_MAP _spareAuMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY, 32);
ZR_CHECK_OFFSET(ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY, arrayHeader, 0);

// ZR8_CONFIG_SPAN (16 bytes)
struct ZR8_CONFIG_SPAN {
  ZR8_API_HEADER header;  // 0
  U16 pdPerSpan;  // 8
  U8 reserved[6];  // 10
};
ZR_CHECK_SIZE(ZR8_CONFIG_SPAN, 16);
ZR_CHECK_OFFSET(ZR8_CONFIG_SPAN, header, 0);
ZR_CHECK_OFFSET(ZR8_CONFIG_SPAN, pdPerSpan, 8);
ZR_CHECK_OFFSET(ZR8_CONFIG_SPAN, reserved, 10);

// ZR8_OCE (16 bytes)
struct ZR8_OCE {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  U8 opMode;  // 12  // value set `ZR8_OCE_OP`
  U8 percentExpansion;  // 13
  U8 pad[2];  // 14
};
ZR_CHECK_SIZE(ZR8_OCE, 16);
ZR_CHECK_OFFSET(ZR8_OCE, header, 0);
ZR_CHECK_OFFSET(ZR8_OCE, ref, 8);
ZR_CHECK_OFFSET(ZR8_OCE, opMode, 12);
ZR_CHECK_OFFSET(ZR8_OCE, percentExpansion, 13);
ZR_CHECK_OFFSET(ZR8_OCE, pad, 14);

// ZR8_SECRET_KEY (520 bytes)
struct ZR8_SECRET_KEY {
  U8 pad[8];  // 0
  ZR8_SECURITY_STR key;  // 8
};
ZR_CHECK_SIZE(ZR8_SECRET_KEY, 520);
ZR_CHECK_OFFSET(ZR8_SECRET_KEY, pad, 0);
ZR_CHECK_OFFSET(ZR8_SECRET_KEY, key, 8);

// ZR8_CTRL_LOCK_KEY (1568 bytes)
struct ZR8_CTRL_LOCK_KEY {
  ZR8_API_HEADER header;  // 0
  ZR8_REF ref;  // 8
  struct validValues_t {
    U16 raw;  // 12
    U16 keyId() const { return zrBits<U16>(raw, 0, 1); }
    void setKeyId(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 lockKey() const { return zrBits<U16>(raw, 1, 1); }
    void setLockKey(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 secretKey() const { return zrBits<U16>(raw, 2, 1); }
    void setSecretKey(U16 v) { raw = zrSetBits(raw, 2, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 3, 13); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 3, 13, v); }
  } validValues;  // 12
  U8 pad[2];  // 14
  ZR8_SECURITY_STR keyId;  // 16
  ZR8_LOCK_KEY lockKey;  // 528
  ZR8_SECRET_KEY secretKey;  // 1048
};
ZR_CHECK_SIZE(ZR8_CTRL_LOCK_KEY, 1568);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, header, 0);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, ref, 8);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, validValues.raw, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, validValues, 12);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, pad, 14);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, keyId, 16);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, lockKey, 528);
ZR_CHECK_OFFSET(ZR8_CTRL_LOCK_KEY, secretKey, 1048);

#pragma pack(pop)
