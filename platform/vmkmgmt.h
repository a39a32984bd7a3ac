// Kernel management channel of the host platform: the calls through which a
// user-world program reaches a kernel driver's management callbacks. On this
// machine the controller simulator (sim/) provides them.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t vmk_uint8;
typedef uint16_t vmk_uint16;
typedef uint32_t vmk_uint32;
typedef uint64_t vmk_uint64;
typedef int32_t vmk_ReturnStatus;

// Status values of the platform calls.
#define VMK_OK 0
#define VMK_FAILURE 0x0BAD0001
#define VMK_NOT_FOUND 0x0BAD0002   // no driver serves the signature
#define VMK_BAD_PARAM 0x0BAD0003   // malformed signature, handle or payload
#define VMK_NOT_SUPPORTED 0x0BAD0005 // unknown callback id
#define VMK_READ_ONLY 0x0BAD0006     // the host keeps what the request would change read-only; nothing changed

#define VMK_MISC_NAME_MAX 32

// A fixed-size, zero-terminated name.
typedef struct vmk_Name {
  char string[VMK_MISC_NAME_MAX];
} vmk_Name;

// vmk_NameInitialize: copies text (truncated to 31 characters) into name.
// Returns VMK_OK, or VMK_BAD_PARAM for a null argument.
vmk_ReturnStatus vmk_NameInitialize(vmk_Name* name, const char* text);
// vmk_NameFormat: formats into name like snprintf (truncated to 31
// characters). Returns VMK_OK, or VMK_BAD_PARAM for a null argument.
vmk_ReturnStatus vmk_NameFormat(vmk_Name* name, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Where a callback runs.
#define VMK_MGMT_CALLBACK_KERNEL 1
#define VMK_MGMT_CALLBACK_USER 2
// Parameter type: the callee reads and writes back the parameter.
#define VMK_MGMT_PARMTYPE_INOUT 2
#define VMK_MGMT_MAX_CALLBACK_PARMS 4

// One row of a management signature's callback table.
typedef struct vmk_MgmtCallbackInfo {
  vmk_uint32 location;        // VMK_MGMT_CALLBACK_KERNEL or _USER
  void* callback;             // user rows: the function to call; kernel rows: null
  vmk_uint32 synchronous;     // 1 synchronous, 0 not
  vmk_uint32 numParms;        // 0 or 1 in this interface
  vmk_uint32 parmSizes[VMK_MGMT_MAX_CALLBACK_PARMS];
  vmk_uint32 parmTypes[VMK_MGMT_MAX_CALLBACK_PARMS];
  vmk_uint64 callbackId;      // 0x10..0x1E
} vmk_MgmtCallbackInfo;

// The published signature of a management interface.
typedef struct vmk_MgmtApiSignature {
  vmk_uint32 version;          // 0xFB000000 | ((instance & 0xFF) << 16)
  vmk_Name name;               // driver base name followed by the instance number
  vmk_Name vendor;             // driver vendor name
  vmk_uint32 numCallbacks;     // 15
  vmk_MgmtCallbackInfo* callbacks;
} vmk_MgmtApiSignature;

typedef vmk_uint64 vmk_MgmtUserHandle;

// vmk_MgmtUserInit: opens a connection to the driver instance whose signature
// matches (version, name, vendor and callback table). Returns VMK_OK and a
// non-zero handle, or non-zero (handle untouched) when no driver serves it.
vmk_ReturnStatus vmk_MgmtUserInit(vmk_MgmtApiSignature* signature, vmk_uint64 cookie,
                                  vmk_MgmtUserHandle* handle);
// vmk_MgmtUserBegin: starts the connection. Returns VMK_OK or non-zero.
vmk_ReturnStatus vmk_MgmtUserBegin(vmk_MgmtUserHandle handle);
// vmk_MgmtUserCallbackInvokeInt: invokes kernel callback callbackId of the
// connection, synchronously, with numParams parameters (1 in this interface):
// param points to the callback's payload record, which the driver reads and
// writes back. Returns VMK_OK when delivered (the driver's own answer is in
// the payload), non-zero when not delivered (payload untouched).
vmk_ReturnStatus vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, vmk_uint64 instanceId,
                                               vmk_uint64 callbackId, vmk_uint32 numParams,
                                               void* param);
// vmk_MgmtUserDestroy: closes the connection. Returns VMK_OK or VMK_BAD_PARAM
// for an unknown handle.
vmk_ReturnStatus vmk_MgmtUserDestroy(vmk_MgmtUserHandle handle);

#ifdef __cplusplus
}
#endif
