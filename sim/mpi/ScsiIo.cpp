// SCSI IO requests (MPI function 0x20): routed by device handle to the drive
// model, to a virtual drive's target or to an enclosure's SES device, answered with a
// status descriptor or a SCSI IO reply frame and the
// sense data in the error-response buffer. Injected drive-command faults
// answer CHECK CONDITION with their sense data.
#include <algorithm>
#include <cstring>

#include "sim/core/Faults.h"
#include "sim/core/SimClock.h"
#include "sim/core/Session.h"
#include "sim/model/DevHandles.h"
#include "sim/drives/DriveModels.h"
#include "sim/drives/ExpanderChip.h"
#include "sim/drives/FirmwareDownload.h"
#include "sim/drives/SesDevice.h"
#include "sim/drives/SesSlotPages.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/LoadedController.h"
#include "sim/core/SimClock.h"
#include "sim/model/Model.h"
#include "sim/rules/DriveStates.h"
#include "sim/model/PortIdentity.h"
#include "sim/mpi/MpiFunctions.h"
#include "sim/mpi/ReplyOverride.h"
#include "platform/drvmgmt.h"
#include "wire/ExpanderRegisters.h"
#include "wire/ScsiOps.h"
#include "wire/ZrDrive.h"
#include "wire/SesPages.h"

namespace qvsim {

namespace {

void writeScsiReply(MpiRequest& r, uint16_t iocStatus, uint8_t scsiStatus, uint32_t transfer, uint32_t senseCount,
                    uint16_t devHandle) {
  if (!r.reply || r.replyLength < DRV_REPLY_HEADER_SIZE + sizeof(MPI3_DEFAULT_REPLY) + 12) return;
  MPI3_SCSI_IO_REPLY f;
  std::memset(&f, 0, sizeof f);
  f.Header.Function = MPI3_FUNCTION_SCSI_IO;
  f.Header.IOCStatus = iocStatus;
  f.SCSIStatus = scsiStatus;
  f.SCSIState = 0;
  f.DevHandle = devHandle;
  f.TransferCount = transfer;
  f.SenseCount = senseCount;
  writeFullReply(r, f);
}

// Copies the command's data and sense into the request's buffers and writes
// its reply frame.
uint32_t answerCommand(MpiRequest& r, ScsiResult& res, MpiBuffer* data, MpiBuffer* sense, uint16_t devHandle) {
  uint32_t transfer = 0;
  if (res.status == 0 && data && data->type == DRV_BUF_DATA_IN) overrideData(MPI3_FUNCTION_SCSI_IO, res.data);
  if (res.status == 0 && data && data->type == DRV_BUF_DATA_IN && !res.data.empty()) {
    transfer = static_cast<uint32_t>(std::min<size_t>(res.data.size(), data->length));
    std::memcpy(data->data, res.data.data(), transfer);
  }
  uint32_t senseCount = 0;
  if (res.status == 2 && sense) {
    senseCount = static_cast<uint32_t>(std::min<size_t>(res.sense.size(), sense->length));
    std::memcpy(sense->data, res.sense.data(), senseCount);
  }
  writeScsiReply(r, MPI3_IOCSTATUS_SUCCESS, res.status, transfer, senseCount, devHandle);
  return DRV_STATUS_SUCCESS;
}

// The HBA firmware keeps no unit record of its own: the host learns a
// unit's status from its capacity, and a drive the firmware holds as bad
// (unconfigured bad) is reported with none, so that it reads as bad. The
// RAID firmware gives the unit status itself.
void hbaBadDriveCapacity(const Json& ctrl, const Json& drive, const uint8_t* cdb, ScsiResult& res) {
  if (getU(ctrl, "personality", 2) == 2 || unitStatusOf(drive) != ZR8_PD_AU_STATUS_BAD || res.status != 0) return;
  const bool rc16 = cdb[0] == scsi::OP_SERVICE_ACTION_IN_16 && (cdb[1] & scsi::SA_MASK) == scsi::SA_READ_CAPACITY_16;
  if (!rc16 && cdb[0] != scsi::OP_READ_CAPACITY_10) return;
  const size_t lba = rc16 ? 8 : 4;  // the last block's address, which follows
  std::fill(res.data.begin(), res.data.begin() + static_cast<std::ptrdiff_t>(std::min(lba, res.data.size())), 0);
}

}  // namespace

uint32_t mpiScsiIo(Json& state, Json& ctrl, MpiRequest& r) {
  const auto req = requestOf<MPI3_SCSI_IO_REQUEST>(r);
  MpiBuffer* sense = nullptr;
  MpiBuffer* data = nullptr;
  for (auto& e : r.entries) {
    if (e.type == DRV_BUF_ERROR_RESPONSE && e.data && !sense) sense = &e;
    if ((e.type == DRV_BUF_DATA_IN || e.type == DRV_BUF_DATA_OUT) && e.data && !data) data = &e;
  }
  // A drive's handle is made from its persistent id: the drive of that id
  // is looked up first (in the loaded controller's index of its drives),
  // the whole list only when it does not answer.
  const LoadedController& lc = loadedController(ctrl);
  Json* drive = nullptr;
  uint32_t pidOfDrive = 0;
  if (req.DevHandle >= driveDevHandle(0)) {
    pidOfDrive = static_cast<uint32_t>(req.DevHandle - driveDevHandle(0));
    drive = lc.drive(ctrl, pidOfDrive);
  }
  Json* drives = drive ? nullptr : findA(ctrl, "drives");
  if (drives)
    for (auto& d : *drives)
      if (driveDevHandle(drivePid(d)) == req.DevHandle) {
        drive = &d;
        pidOfDrive = drivePid(d);
        break;
      }
  // A drive the controller holds as missing is not on the link.
  if (drive && drive::keptFacts(lc, *drive).missing) {
    writeScsiReply(r, MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE, 0, 0, 0, req.DevHandle);
    return DRV_STATUS_SUCCESS;
  }
  const Json* vd = nullptr;
  if (!drive)
    for (const auto& v : getA(ctrl, "virtualDrives"))
      if (vdDevHandle(static_cast<uint32_t>(getU(v, "targetId"))) == req.DevHandle) {
        vd = &v;
        break;
      }
  Json* sesEncl = nullptr;
  if (!drive && !vd)
    for (uint32_t sesPid : sesDevicePids(ctrl))
      if (driveDevHandle(sesPid) == req.DevHandle) sesEncl = findSesEnclosure(ctrl, sesPid);
  if (!drive && !vd && !sesEncl) {
    writeScsiReply(r, MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE, 0, 0, 0, req.DevHandle);
    return DRV_STATUS_SUCCESS;
  }
  if (vd) {
    const uint32_t alloc = data && data->type == DRV_BUF_DATA_IN ? std::min(data->length, req.DataLength) : 0;
    ScsiResult res = vdScsiCommand(ctrl, *vd, DriveCdb{req.CDB, sizeof req.CDB, alloc, req.LUN});
    return answerCommand(r, res, data, sense, req.DevHandle);
  }
  int32_t pid = static_cast<int32_t>(drive ? pidOfDrive : getU((*sesEncl)["ses"], "pid"));
  ScsiResult res;
  FaultAction fa;
  if (takeFault(state, FaultPoint::DriveCommand, r.instance, req.CDB[0], nullptr, pid, &fa)) {
    Session::instance().markDirty();
    Session::instance().flush();
    if (fa.iocStatus) {
      writeScsiReply(r, fa.iocStatusValue, 0, 0, 0, req.DevHandle);
      return DRV_STATUS_SUCCESS;
    }
    res.status = scsi::STATUS_CHECK_CONDITION;
    res.sense = fa.sense ? fa.senseData : fixedSense(scsi::SENSE_INTERNAL_TARGET_FAILURE);
  } else {
    uint32_t alloc = data && data->type == DRV_BUF_DATA_IN ? std::min(data->length, req.DataLength) : 0;
    const bool out = data && data->type == DRV_BUF_DATA_OUT;
    const uint8_t* outData = out ? data->data : nullptr;
    const uint32_t outLength = out ? std::min(data->length, req.DataLength) : 0;
    DriveCdb cdb{req.CDB, sizeof req.CDB, alloc, req.LUN, outData, outLength, simNowMs(state)};
    if (sesEncl && isExpanderBufferCommand(req.CDB)) {
      res = expanderBufferCommand(ctrl, *sesEncl, cdb, outData, outLength);
      if (req.CDB[0] == scsi::OP_WRITE_BUFFER || req.CDB[2] == expreg::BUFFER_TEXT_COMMAND) Session::instance().markDirty();  // route window, text channel
    } else if (sesEncl && sesConfigurationAnswer(ctrl, *sesEncl, cdb, &res)) {
      // Pages that follow the configuration.
    } else if (sesEncl) {
      res = sesScsiCommand(*sesEncl, cdb, outData, outLength);
      if (req.CDB[0] == scsi::OP_RECEIVE_DIAGNOSTIC_RESULTS && (req.CDB[1] & ses::PAGE_CODE_VALID) &&
          req.CDB[2] == ses::PAGE_ENCLOSURE_STATUS && res.status == scsi::STATUS_GOOD)
        sesMarkSlotStates(ctrl, *sesEncl, res.data);
      if (req.CDB[0] == scsi::OP_MAINTENANCE_OUT || req.CDB[0] == scsi::OP_WRITE_BUFFER) Session::instance().markDirty();
    } else if (req.CDB[0] == scsi::OP_WRITE_BUFFER) {
      const std::string was = getS(*drive, "firmware");
      res = writeBufferCommand(*drive, "firmware", req.CDB, outData, outLength);
      if (getS(*drive, "firmware") != was) logDriveFlashed(ctrl, *drive, getS(*drive, "firmware"), simNowMs(state));
      Session::instance().markDirty();
    } else {
      bool changed = false;
      res = driveScsiCommand(lc, ctrl, *drive, cdb, &changed);
      if (changed) Session::instance().markDirty();
      hbaBadDriveCapacity(ctrl, *drive, req.CDB, res);
    }
  }
  return answerCommand(r, res, data, sense, req.DevHandle);
}

}  // namespace qvsim
