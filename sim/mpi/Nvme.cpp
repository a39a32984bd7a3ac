// Encapsulated NVMe commands (MPI function 0x24) to the NVMe drives of the
// model: Identify of the controller and of each namespace by its id, Get Log
// Page of the log pages the drive keeps (error information, SMART / health,
// firmware slot, commands supported and effects); other commands complete
// with an error completion (invalid opcode).
#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/core/Faults.h"
#include "sim/core/SimClock.h"
#include "sim/core/Session.h"
#include "sim/model/DevHandles.h"
#include "sim/drives/DriveModels.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/PortIdentity.h"
#include "sim/mpi/MpiFunctions.h"
#include "sim/mpi/ReplyOverride.h"
#include "platform/drvmgmt.h"
#include "wire/ByteOrder.h"
#include "wire/NvmeOps.h"

namespace qvsim {

namespace {

// Command bytes: namespace id (CDW1) at 4, CNS (CDW10 bits 0-7) at 40.
constexpr uint32_t kNsidByte = 4;
constexpr uint32_t kCnsByte = 40;
// Status codes (generic command status) in completion dword 3 from bit 17.
constexpr uint32_t kStatusShift = 17;

// A drive's handle is made from its persistent id: the drive of that id is
// looked up first, the whole list only when it does not answer.
const Json* driveByHandle(const Json& ctrl, uint16_t handle) {
  if (handle >= driveDevHandle(0)) {
    const Json* d = findDrive(ctrl, static_cast<uint32_t>(handle - driveDevHandle(0)));
    if (d && driveDevHandle(drivePid(*d)) == handle) return d;
  }
  for (const auto& d : getA(ctrl, "drives"))
    if (driveDevHandle(drivePid(d)) == handle) return &d;
  return nullptr;
}

void errorCompletion(MpiRequest& r, MPI3_NVME_ENCAPSULATED_ERROR_REPLY& err, uint32_t statusCode) {
  err.NVMeCompletionEntry[3] = statusCode << kStatusShift;
  writeFullReply(r, err);
}

}  // namespace

uint32_t mpiNvmeEncapsulated(Json& state, Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_NVME_ENCAPSULATED_REQUEST>(r);
  const Json* d = driveByHandle(ctrl, req.DevHandle);
  MPI3_NVME_ENCAPSULATED_ERROR_REPLY err{};
  err.Header.Function = MPI3_FUNCTION_NVME_ENCAPSULATED;
  if (!d || getS(*d, "interface") != "NVMe" || !driveOnLink(*d)) {
    err.Header.IOCStatus = MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    writeFullReply(r, err);
    return DRV_STATUS_SUCCESS;
  }
  const uint8_t* cmd = r.msg + MPI3_NVME_ENCAPSULATED_FIXED_BYTES;
  const uint32_t cmdBytes = r.msgBytes > MPI3_NVME_ENCAPSULATED_FIXED_BYTES ? r.msgBytes - MPI3_NVME_ENCAPSULATED_FIXED_BYTES : 0;
  const uint8_t opcode = cmdBytes ? cmd[0] : 0xFF;
  FaultAction fa;
  if (takeFault(state, FaultPoint::DriveCommand, r.instance, opcode, nullptr,
                static_cast<int32_t>(drivePid(*d)), &fa)) {
    Session::instance().markDirty();
    Session::instance().flush();
    if (fa.iocStatus) {
      err.Header.IOCStatus = fa.iocStatusValue;
      err.Header.IOCLogInfo = fa.iocLogInfo;
      writeFullReply(r, err);
    } else {
      errorCompletion(r, err, nvme::SC_INTERNAL_ERROR);
    }
    return DRV_STATUS_SUCCESS;
  }
  if (opcode == nvme::ADMIN_GET_LOG_PAGE && cmdBytes > kCnsByte) {
    // CDW10 bits 0-7: the log page identifier.
    std::vector<uint8_t> log;
    if (!drive::nvmeLogPage(*d, cmd[kCnsByte], &log, simNowMs(state))) {
      errorCompletion(r, err, nvme::SC_INVALID_FIELD);
      return DRV_STATUS_SUCCESS;
    }
    if (MpiBuffer* in = firstEntry(r, DRV_BUF_DATA_IN)) {
      overrideData(MPI3_FUNCTION_NVME_ENCAPSULATED, log);
      std::memcpy(in->data, log.data(), std::min<size_t>(log.size(), in->length));
    }
    writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
    return DRV_STATUS_SUCCESS;
  }
  if (opcode != nvme::ADMIN_IDENTIFY || cmdBytes <= kCnsByte) {
    errorCompletion(r, err, nvme::SC_INVALID_OPCODE);
    return DRV_STATUS_SUCCESS;
  }
  const uint8_t cns = cmd[kCnsByte];
  const uint32_t nsid = wire::loadLe32(cmd + kNsidByte);
  if (cns != nvme::CNS_CONTROLLER && cns != nvme::CNS_NAMESPACE && cns != nvme::CNS_ACTIVE_NAMESPACE_LIST) {
    errorCompletion(r, err, nvme::SC_INVALID_FIELD);
    return DRV_STATUS_SUCCESS;
  }
  // The active namespace list starts after nsid; FFFFFFFEh and FFFFFFFFh
  // are not namespace ids it may start from.
  if ((cns == nvme::CNS_NAMESPACE && (nsid == 0 || nsid > drive::unitCount(*d))) ||
      (cns == nvme::CNS_ACTIVE_NAMESPACE_LIST && nsid >= 0xFFFFFFFEu)) {
    errorCompletion(r, err, nvme::SC_INVALID_NAMESPACE);
    return DRV_STATUS_SUCCESS;
  }
  std::vector<uint8_t> data = nvmeIdentify(*d, cns, nsid);
  if (MpiBuffer* in = firstEntry(r, DRV_BUF_DATA_IN)) {
    overrideData(MPI3_FUNCTION_NVME_ENCAPSULATED, data);
    std::memcpy(in->data, data.data(), std::min<size_t>(data.size(), in->length));
  }
  writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
