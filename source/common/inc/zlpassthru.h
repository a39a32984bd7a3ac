// Pass-through senders of the controller-access library (SCSI, SMP, NVMe and
// raw MPI messages), the MPI configuration page readers, the controller
// topology and the host diagnostic buffers.
#pragma once

#include <stdint.h>

#include "wire/Mpi3.h"
#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zldrives.h"

// Largest buffer count a pass-through packet may carry.
#define ZL8_MAX_PASSTHRU_BUFFERS 0x0AAAAAA7u

// Looks the drive's (volume: the virtual drive's) current device handle up
// in the driver's target list. Returns the lookup status (comStatus
// receives the driver's); a device the driver does not know gives
// ZL8_STATUS_DEVICE_NOT_IN_TARGET_LIST.
U32 zlLookupDevHandle(U32 ctrlId, U16 persistentId, U16* devHandle, ZL8_RSP_STATUS_T* rsp, bool volume = false);

// Decodes fixed (0x70/0x71) or descriptor (0x72/0x73) sense data; false for
// any other response code.
bool zlDecodeSense(const U8* sense, U8* senseKey, U8* asc, U8* ascq);
// Internal-mode classification of a sense key: the outcome (0 for none) and
// whether the command is worth re-issuing.
U32 zlClassifySense(U8 senseKey, U8 asc, U8 ascq, U8* retry);

// SMP, NVMe and MPI message pass-through.
U32 issueSMPPassthruCmd(MPI_REQUEST_PARAM* param);
U32 issueNVMEEncapPassthru(MPI_REQUEST_PARAM* param, U8 internal);

// Configuration pages (the page is written into *ppPage).
U32 setConfigurationPage(U32 ctrlId, void* request, U32 requestLength, void* page, U32 pageLength, void* statusReply,
                         U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getSASIOUnitPage0(U32 ctrlId, void** ppPage, U32 size, U8 action, U64 oem, ZL8_RSP_STATUS_T* rsp);
U32 getPCIeIOUnitPage0(U32 ctrlId, void** ppPage, U32 size, U8 action, U64 oem, ZL8_RSP_STATUS_T* rsp);
U32 getSASExpanderPage0(U32 ctrlId, void** ppPage, U16 handle, U8 form, U64 oem, ZL8_RSP_STATUS_T* rsp);
U32 getPCIeSwitchPage0(U32 ctrlId, void** ppPage, U16 handle, U8 form, U64 oem, ZL8_RSP_STATUS_T* rsp);
U32 getSASExpanderPage1(U32 ctrlId, U16 expHandle, void** ppPage, U8 phy, U64 oem, ZL8_RSP_STATUS_T* rsp);
U32 getPCIeSwitchPage1(U32 ctrlId, U16 switchHandle, void** ppPage, U8 port, U64 oem, ZL8_RSP_STATUS_T* rsp);
U32 getDevicePage0(U32 ctrlId, void** ppPage, U16 handle, U8 form, U16* statusReply, U64 oem,
                   ZL8_RSP_STATUS_T* rsp);
// Writes the failure report of a configuration page request rejected by
// the IOC into rsp.
void zlConfigPageFailure(ZL8_RSP_STATUS_T* rsp, const MPI3_CONFIG_REQUEST* req, const U8* statusReply);

// Host diagnostic buffer driver calls not in the driver channel header.
U32 isDiagBufferTypeSupported(U32 ctrlId, U8 bufferType);

// Topology of one controller (16-bit offsets bound the buffer).
#define ZL8_TOPOLOGY_MAX_BYTES 0xFFFFu
struct CTRL_TOPOLOGY;
struct PageNode;
U32 initializeCtrlTopology(CTRL_TOPOLOGY* topology, U64 oemBufferAddress, ZL8_RSP_STATUS_T* rsp);
// Device type of a device page 0 from its form, flags and device-specific part.
U32 getAttachedDeviceType(U8 form, U16 flags, const void* devSpecific);
U32 addDevicePage0(CTRL_TOPOLOGY* t, const void* page);
U32 addSASExpanderDevice(CTRL_TOPOLOGY* t, const void* page);
U32 addPCIeSwitchDevice(CTRL_TOPOLOGY* t, const void* page);
U16 getDevicePage0Count(const CTRL_TOPOLOGY* t);
U16 getSASExpanderPage0Count(const CTRL_TOPOLOGY* t);
U16 getPCIeSwitchPage0Count(const CTRL_TOPOLOGY* t);
void topologyCleanup(CTRL_TOPOLOGY* t);
