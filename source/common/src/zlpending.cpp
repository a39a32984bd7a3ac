// Handlers and services whose full behaviour belongs to later work on the
// library. Each answers "invalid command" (not supported) so that the
// dispatch tables are complete and the rest of the library runs.
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpending.h"

namespace {
U32 notYet(ZL8_LIB_CMD_PARAM_T* plcp) {
  plcp->cmdRsp.ZLStatus = ZL8_STATUS_INVALID_COMMAND;
  return ZL8_STATUS_INVALID_COMMAND;
}
}  // namespace

// TODO: event registration, topology, OS device names, boot devices, image
// download and upload, host diagnostic buffers, SCSI/SMP/NVMe/MPI pass-through
// and the event log commands are built with their own parts of the library.
U32 getTopologyInfo(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 SendDiagBufferRegister(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 SendDiagBufferQuery(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 SendDiagBufferRefresh(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 SendDiagBufferUpload(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 SendDiagBufferManage(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 sendSCSIPassthru(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 sendSMPPassthru(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 sendNVMEEncapPassthru(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 mpiCofigPagePassthru(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }
U32 mpiMessagePassthru(ZL8_LIB_CMD_PARAM_T* p) { return notYet(p); }



