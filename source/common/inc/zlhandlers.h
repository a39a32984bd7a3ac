// Handlers of the library command codes, one per dispatch-table row.
#pragma once

#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zorlib.h"

typedef U32 (*ZL8_HANDLER)(ZL8_LIB_CMD_PARAM_T* plcp);


U32 validateInput(ZL8_LIB_CMD_PARAM_T* plcp, ZL8_CTRL** ppCtrl);

U32 registerAENs(ZL8_LIB_CMD_PARAM_T* plcp);
U32 unRegisterAENs(ZL8_LIB_CMD_PARAM_T* plcp);
U32 downloadCI(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getTopologyInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getOsDevicesName(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getBootDeviceInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 uploadCI(ZL8_LIB_CMD_PARAM_T* plcp);
U32 readComponentImageDetails(ZL8_LIB_CMD_PARAM_T* plcp);
U32 SendDiagBufferRegister(ZL8_LIB_CMD_PARAM_T* plcp);
U32 SendDiagBufferQuery(ZL8_LIB_CMD_PARAM_T* plcp);
U32 SendDiagBufferRefresh(ZL8_LIB_CMD_PARAM_T* plcp);
U32 SendDiagBufferUpload(ZL8_LIB_CMD_PARAM_T* plcp);
U32 SendDiagBufferManage(ZL8_LIB_CMD_PARAM_T* plcp);
U32 sendSCSIPassthru(ZL8_LIB_CMD_PARAM_T* plcp);
U32 sendSMPPassthru(ZL8_LIB_CMD_PARAM_T* plcp);
U32 sendNVMEEncapPassthru(ZL8_LIB_CMD_PARAM_T* plcp);
U32 mpiCofigPagePassthru(ZL8_LIB_CMD_PARAM_T* plcp);
U32 mpiMessagePassthru(ZL8_LIB_CMD_PARAM_T* plcp);
U32 pelGetSequenceNumber(ZL8_LIB_CMD_PARAM_T* plcp);
U32 pelGetCount(ZL8_LIB_CMD_PARAM_T* plcp);
U32 pelGetLog(ZL8_LIB_CMD_PARAM_T* plcp);
U32 pelGetPrintStrings(ZL8_LIB_CMD_PARAM_T* plcp);
U32 pelClear(ZL8_LIB_CMD_PARAM_T* plcp);
U32 pelAcknowledge(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getPDInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getPdAUInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getControllerInfo(ZL8_LIB_CMD_PARAM_T* plcp);

// Whether a firmware command can carry key, passphrase or PSID material in
// its payload; such payloads never reach the debug log.
bool isSecretBearingOpcode(U32 opcode);
