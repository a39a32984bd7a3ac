// Drive-facing services of the controller-access library: OS device names
// and LUN reporting, boot-device detection, the drive and addressable-unit
// records the library composes, unit inquiry data, and the drive probes and
// SCSI pass-through those services use.
#pragma once

#include <stdint.h>

#include "wire/ZrCommon.h"
#include "wire/ZrDrive.h"
#include "source/common/inc/zlcommon.h"

// Internal outcomes of library-issued SCSI commands.
enum : U32 {
  ZL8_SCSI_FAILED_RETRY = 0xF0000001u,
  ZL8_SCSI_FAILED_RETRY_LATER = 0xF0000002u,
  ZL8_SCSI_FAILED_CHECK_POWER_STATE = 0xF0000003u,
  ZL8_SCSI_FAILED_NON_RECOVERABLE = 0xF0000004u,
};
inline bool zlIsScsiFailureClass(U32 s) { return (s & 0xF0000000u) == 0xF0000000u; }

#define ZL8_STATUS_DEVICE_NOT_FOUND 0x1000001Au
#define ZL8_STATUS_NOT_PD_OR_LD 0x1000001Du
#define ZL8_STATUS_IOC_SCSI_FAILED 0x40000002u

// Most ids one firmware query list holds, and the joined device-id list.
#define ZL8_MAX_QUERY_IDS 1024u
#define ZL8_MAX_DEVICE_IDS 2048u

// Fills one buffer descriptor.
inline void zlSetBuf(ZL8_DATA_BUF_T* d, U64 address, U32 length, U32 flags) {
  d->address = address;
  d->length = length;
  d->flags = flags;
}

// ---- SCSI pass-through and drive probes -------------------------------
// Sends one SCSI command described by param (buffer 0 the pass-through
// record, buffer 1 the data). Internal mode classifies CHECK CONDITION into
// the internal outcomes and tries up to three times.
U32 issueSCSIPassthruCmd(MPI_REQUEST_PARAM* param, U8* retry, U8 internal, U8 trace);
// The one sender of library-issued SCSI commands (probes): the command
// `cdb` (cdbLength bytes, at most 32 used) to unit `lun` of drive `pid`,
// with `length` bytes read into buffer, classified and retried as internal
// commands are; the outcome in rsp. Answers 0, an internal outcome or the
// pass-through's failure status.
// toVolume addresses the virtual drive whose target id is pid (its answers
// are not kept: the kept ones are the drives').
U32 sendProbe(U32 ctrlId, U16 pid, U64 lun, const U8* cdb, U8 cdbLength, void* buffer, U32 length, U64 oem,
              ZL8_RSP_STATUS_T* rsp, bool toVolume = false);
U32 fireSCSIInquiry(U32 ctrlId, U16 pid, U16 length, void* buffer, U8 pageCode, U64 lun, U64 oem,
                    ZL8_RSP_STATUS_T* rsp);
U32 fireSCSIModeSense(U32 ctrlId, U16 pid, U8 pageCode, U8 pageControl, U8 subpage, void* buffer, U8 length,
                      U64 lun, U64 oem, ZL8_RSP_STATUS_T* rsp);
U32 fireSCSILogSense(U32 ctrlId, U16 pid, ZL8_RSP_STATUS_T* rsp, void* buffer, U8 length, U64 lun, U64 oem);
U32 fireSATAPassthru(U32 ctrlId, U16 pid, U16 length, void* buffer, U8 ataCommand, U64 lun, U64 oem,
                     ZL8_RSP_STATUS_T* rsp);
U32 fireNVMEIdentify(U32 ctrlId, U16 pid, U16 length, void* buffer, void* ignored, U64 oem,
                     ZL8_RSP_STATUS_T* rsp);
U32 isSedDrive(U32 ctrlId, U16 pid, void* buffer, U32 length, U64 oem, ZL8_RSP_STATUS_T* rsp, U8* notSed);
U32 fireReadCapacity(U32 ctrlId, U16 pid, U64* blocks, U32* blockSize, U32* lbPerPbExponent, U8* protType,
                     U8* protEnabled, U64 lun, U64 oem, ZL8_RSP_STATUS_T* rsp);

// ---- OS device names and LUN reporting --------------------------------
void SwapBytes(const void* src, void* dst, U32 length);
// Sends REPORT LUNS with `allocation` bytes into reply; *lunCount = the
// reply's LUN list length / 8.
U32 reportLunsScsiCmd(U32 ctrlId, U16 pid, U32 allocation, U8* reply, U16* lunCount, U64 oem,
                      ZL8_RSP_STATUS_T* rsp);
// Drive answers kept for the run, one store for every kind of question
// (zlkeptanswers.cpp). Answer: true with the kept reply (exactly
// replyLength bytes) and response record copied out, false when none is
// kept for that question. Keep: stores a successful answer. OnCommand:
// drops the controller's answers unless the caller's command only reads.
// DropAll: at library start and end.
enum : U8 {
  ZL_KEPT_PROBE = 1,         // a drive probe: question the LUN and the CDB
  ZL_KEPT_DRIVE_RECORDS = 2  // getPdStaticDynamicInfo's records: no question bytes
};
bool zlKeptAnswer(U32 ctrlId, U8 kind, U16 pid, const void* question, U32 questionLength, void* reply,
                  U32 replyLength, ZL8_RSP_STATUS_T* rsp);
void zlKeepAnswer(U32 ctrlId, U8 kind, U16 pid, const void* question, U32 questionLength, const void* reply,
                  U32 replyLength, const ZL8_RSP_STATUS_T* rsp);
// Returns whether the command only reads; when it does not, the
// controller's kept answers and target list are dropped.
bool zlKeptAnswersOnCommand(const ZL8_LIB_CMD_PARAM_T* plcp);
void zlKeptAnswersDropAll();
// Drops one controller's answers and target list.
void zlKeptAnswersDropController(U32 ctrlId);
// The driver's target list of a controller, kept for the run as the drive
// answers are (asked before every SCSI command). Found: 1 with *devHandle
// set when the list holds the persistent id, 0 when it does not, -1 when no
// list is kept. Keep: stores the pairs of a successful answer, `count`
// entries of (persistent id, device handle). Drop: after a command that
// may change what the driver reports, which may have asked the list.
// A drive and a virtual drive of one number are two targets: `volume`
// looks among the virtual drives' (volumes[i] set: entry i is one).
int zlKeptTargetHandle(U32 ctrlId, U16 persistentId, U16* devHandle, bool volume = false);
void zlKeepTargets(U32 ctrlId, const U16* persistentIds, const U16* devHandles, U32 count,
                   const U8* volumes = nullptr);
void zlKeptTargetsDrop(U32 ctrlId);
// Drive ids (query type 23) or volume ids (64); ids holds at least 1024.
U32 getZl8DeviceList(U32 ctrlId, U8 queryType, U32 value, U16* count, U16* ids);

// ---- Boot devices and the drive record query ---------------------------
U32 getLDProgress(U32 ctrlId, U16 targetId, void* reply32, U64 oem);
U32 getZl8VirtualdriveInfo(U32 ctrlId, U16 targetId, void* reply24, U64 oem);
U32 getDeviceLBAData(U32 ctrlId, U16 pid, U64 lun, U8* dst, U64 lba, U32 blocks, U32 bytes, U64 oem, U8* busy,
                     bool volume = false);
U32 getPartitionInfo(U32 ctrlId, U16 pid, U64 lun, U64 sizeInBlocks, U32 blockSize, U8* indicator, U64 oem,
                     bool volume = false);
// The drive-information contract of reduced-information type `type` kept
// for the controller (legacy static, legacy dynamic, contract static,
// contract dynamic: packet buffers 2, 4, 7 and 8 of 0x02010000 in contract
// mode): true with the four records copied out, false when none is kept.
bool zlPdContractCached(U32 ctrlId, U8 type, ZR8_PD_STATIC_INFO* legacyStatic, ZR8_PD_DYNAMIC_INFO* legacyDynamic,
                        ZR8_PD_STATIC_INFO* contractStatic, ZR8_PD_DYNAMIC_INFO* contractDynamic);
// Keeps the four records of a successful contract read for the controller.
void zlPdContractKeep(U32 ctrlId, U8 type, const ZR8_PD_STATIC_INFO* legacyStatic,
                      const ZR8_PD_DYNAMIC_INFO* legacyDynamic, const ZR8_PD_STATIC_INFO* contractStatic,
                      const ZR8_PD_DYNAMIC_INFO* contractDynamic);
// The addressable-unit contract element of reduced-information type `type`
// kept for the controller: true with the 88-byte element copied out, false
// when none is kept.
bool zlAuContractCached(U32 ctrlId, U8 type, ZR8_PD_AU_INFO* contract);
// Keeps the contract element of a successful contract read for the controller.
void zlAuContractKeep(U32 ctrlId, U8 type, const ZR8_PD_AU_INFO* contract);
U32 getPdStaticDynamicInfo(U32 ctrlId, U16 pid, ZR8_PD_STATIC_INFO* st, ZR8_PD_DYNAMIC_INFO* dyn,
                           ZR8_PD_STATIC_INFO* stPop, ZR8_PD_DYNAMIC_INFO* dynPop, U8* enclosureDevice,
                           U16* auCount, U64 oem, ZL8_RSP_STATUS_T* rsp);

// ---- Record helpers shared by the drive and unit answers ---------------
// Probe failure record (16 bytes).
struct ZL8_PROBE_FAILURE {
  U32 status;
  U32 fwStatus;
  U16 extStatus;
  U8 reasonCode;
  U8 reserved[5];
};
static_assert(sizeof(ZL8_PROBE_FAILURE) == 16, "ZL8_PROBE_FAILURE size");
static_assert(offsetof(ZL8_PROBE_FAILURE, extStatus) == 8 && offsetof(ZL8_PROBE_FAILURE, reserved) == 11,
              "ZL8_PROBE_FAILURE: the extended words at 8 and 12");

void setAPIHeader(void* record, U8 status, U32 availableSizeInBytes);
void setArrayHeader(void* record, U8 status, U16 available, U16 count, U16 elementSize);
void setBufferStatus(ZL8_DATA_BUFFER_STATUS* entry, U8 status, U32 length);
void setSCSICmdStat(U32 probeStatus, ZL8_PROBE_FAILURE* rec);
U8 convertReasonCode(U32 probeStatus);
// Copies a recorded probe failure into the response (ZLExtStat 3,
// fwStatus 1, the extended status words).
void applyProbeFailure(const ZL8_PROBE_FAILURE* rec, ZL8_RSP_STATUS_T* rsp);

// ---- Unit inquiry data --------------------------------------------------
#define ZL8_UNIT_SCRATCH_ENTRY 520u
U32 fillSCSIInquiry(U32 ctrlId, U8 ifType, const U8* refArray, const U8* numArray, U8* buf, U32 len, U8* scratch,
                    ZL8_DATA_BUFFER_STATUS* bs, U64 oem);
U32 fillGenDataByInterfaceType(U32 ctrlId, U8 enclosure, U8 ifType, U8 reuse, const U8* refArray,
                               const U8* numArray, U8* buf, U32 len, U8* scratch, ZL8_DATA_BUFFER_STATUS* bs,
                               U64 oem);
U32 fillVPDPage83(U32 ctrlId, U8 ifType, const U8* refArray, const U8* numArray, U8* buf, U32 len,
                  ZL8_DATA_BUFFER_STATUS* bs, U64 oem);

// ---- Addressable units --------------------------------------------------
U32 getDriveInterfaceType(U32 ctrlId, U16 pid, ZL8_RSP_STATUS_T* rsp, U64 oem, U8* ifType);
U32 fillLimitedPDAUInfoForNSPF(ZL8_LIB_CMD_PARAM_T* plcp, U32 ctrlId, U16 pid);
