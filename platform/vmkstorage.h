// Storage-stack queries of the host platform: maps a controller's PCI
// location to its storage adapter and lists the disks behind it. On this
// machine the controller simulator (sim/) provides them.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier: writes the name
// of the storage adapter at the PCI location (zero-terminated, at most
// nameLen bytes) into name. Returns 0, or non-zero when no adapter sits there.
int VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(int bus, int slot, int func,
                                                             char* name, int nameLen);

// VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier: lists the
// device UIDs active on the adapter, at most maxUids of them. Each UID is a
// malloc'ed zero-terminated text that the caller frees with free(). Returns 0
// and the number placed in *count, or non-zero for an unknown adapter.
int VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(const char* adapterName,
                                                                    char** uids, int maxUids,
                                                                    int* count);

// VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID: the paths of
// one device, at most maxPaths: per path the adapter name (malloc'ed, freed
// by the caller), channel, target and LUN. Returns 0 and the number of paths
// in *numPaths, or non-zero for an unknown UID.
int VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID(const char* uid, char** adapters,
                                                                 uint32_t* channels,
                                                                 uint32_t* targets, uint32_t* luns,
                                                                 int maxPaths, int* numPaths);

// VmkuserCompat_InCOS: non-zero when running in the legacy console OS; this
// platform answers 0.
int VmkuserCompat_InCOS(void);

#ifdef __cplusplus
}
#endif
