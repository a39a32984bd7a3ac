// The ESXi driver channel of the controller-access library: discovery over
// the kernel management interface and one function per driver callback.
#pragma once

#include <stdint.h>

#include <atomic>

#include "source/common/inc/zlcommon.h"

// Identity of an adapter as the driver reports it: the first 37 bytes of
// the adapter information payload.
#pragma pack(push, 1)
struct ZL8_ADAPTER_IDENTITY {
  U32 adapterType;
  U32 reserved0;
  U32 pciDeviceId;
  U32 pciDeviceHwRev;
  U32 pciSubSystemId;
  U32 pciSubSystemVendorId;
  U8 devFunc;
  U8 bus;
  U8 reserved1[2];
  U32 segment;
  U32 interfaceVersion;
  U8 adpState;
};
#pragma pack(pop)
static_assert(sizeof(ZL8_ADAPTER_IDENTITY) == 37, "ZL8_ADAPTER_IDENTITY size");

// One element of the target map list (12 bytes).
#pragma pack(push, 1)
struct ZL8_TARGET_MAP {
  U16 devHandle;
  U16 persistentId;
  U32 targetId;
  U8 bus;
  U8 reserved[3];
};
struct ZL8_TARGET_MAP_LIST {
  U16 count;
  ZL8_TARGET_MAP map[1];
};
// One element of the OS name list.
struct ZL_INT_OS_NAME {
  U16 persistentId;
  U32 targetId;
  U64 lun;
  U16 nameLength;
  char name[256];
};
struct ZL_INT_OS_NAME_LIST {
  U16 count;
  ZL_INT_OS_NAME element[1];
};
#pragma pack(pop)

// A device record for the handle lookup.
struct ZL8_DEVICE_HANDLE_RECORD {
  U16 devHandle;
  U16 persistentId;
  bool volume = false;  // in: the target is a virtual drive's (the driver's bus of virtual drives)
};

extern uint64_t vmkMgmtUserHandle[ZL8_MAX_CTRLS];

// The call that delivers a payload to a driver callback: the platform's
// vmk_MgmtUserCallbackInvokeInt unless a test installs its own (null
// restores the platform call).
typedef int32_t (*ZL8_DRIVER_INVOKE)(uint64_t handle, uint64_t instanceId, uint64_t callbackId, uint32_t numParams,
                                     void* param);
void zlSetDriverInvoke(ZL8_DRIVER_INVOKE invoke);
// Set once at library end to stop the event workers; read by them.
extern std::atomic<U8> gQuitAEN;

U32 discoverCtrlOnOS(ZL8_LIB_CMD_PARAM_T* plcp);
U32 issueMpiCallToDriver(MPI_COMMAND_PARAM* pMpiCommand);
U32 getPCIInfoFunc(U32 ctrlId, U8* configSpace256);
// Writes driverName [20], driverVersion [32], driverReleaseDate [20] (72 bytes).
U32 getDriverVersion(U32 ctrlId, void* pVer72);
U32 getZL8AdapterInfo(U32 ctrlId, ZL8_ADAPTER_IDENTITY* pInfo);
U32 getTargetDeviceCount(U32 ctrlId, U32* pCount, U32* pComStatus);
U32 getTargetDeviceInfoList(U32 ctrlId, ZL8_TARGET_MAP_LIST* pList, U32 numTargets, U32* pComStatus);
U32 callDriverforTargetDeviceInfo(U32 ctrlId, ZL8_DEVICE_HANDLE_RECORD* pDev, void* ignored, U32* pComStatus);
U32 callDriverforDiagReset(U32 ctrlId, U32* pComStatus);
U32 getIOCChangeCountFunc(U32 ctrlId, U16* pCount);
U32 enableLogData(U32 ctrlId, void* ignored, U32* pComStatus);
U32 getLogData(U32 ctrlId, void* buffer, U32* pComStatus);
U32 enableEventPEL(U32 ctrlId, void* ignored, U8 eventClass, U16 localeMask, U32* pComStatus);
U32 registerDiagBuff(U32 ctrlId, U8 bufferType, U32* pComStatus);
U32 refreshDiagBuff(U32 ctrlId, U8 bufferType, U32* pComStatus);
U32 uploadDiagBuff(U32 ctrlId, const ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT* pInput, void* pOutput, U32* pComStatus);
U32 queryDiagBuff(U32 ctrlId, ZL8_HOST_DIAG_BUFFER_STATUS* pStatus, U32* pComStatus, U32 numElements);
U32 initializeOSResources(ZL8_RSP_STATUS_T* pRsp);
// Closes every controller's management connection; 0, or a failure status
// when the platform could not close one cleanly.
U32 uninitializeOSResources(void);
U32 closeHandle(ZL8_CTRL* pCtrl);
U32 createAenHandler(void);
// Starts a detached event worker for the registration `arg`; 0 or
// ZL8_STATUS_THREAD_CREATE_FAILED.
U32 createEventThread(void* arg);
// The number of event workers started and not yet ended.
U32 runningEventWorkers(void);
// Library end of the event machinery: sets gQuitAEN and waits, at most
// 100 ms, while an event worker is still running.
void cleanUpAenHandler(void);
U32 getOsDiskInformation(U32 ctrlId, ZL8_TARGET_MAP_LIST* pTargetMap, ZL_INT_OS_NAME_LIST* pOsNameList);
