// Drive firmware download of the simulated firmware: the download window
// of a drive or an SES device (0x020F0100 prepare opens it, 0x020F0200
// complete closes it; a complete without an open window is traced) and the
// mirrored SCSI IO (0x020F0300) that replicates one SCSI command, with the
// image data, to every drive of a reference array and answers one status
// record per drive.
#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "sim/drives/DriveModels.h"
#include "sim/drives/FirmwareDownload.h"
#include "sim/drives/SesDevice.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/PortIdentity.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/Operations.h"
#include "wire/Mpi3.h"
#include "wire/Opcodes.h"
#include "wire/ScsiOps.h"
#include "wire/ZrCommon.h"
#include "wire/ZrDrive.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

constexpr uint32_t kAllDrives = 0xFFFFFFFFu;
constexpr uint16_t kIocDeviceNotThere = 0x0043;
constexpr uint16_t kFwSomeDrivesFailed = 2;

// The drive references of packet buffer k (a ZR8_REF_ARRAY), bounded by the
// buffer's length.
std::vector<ZR8_REF> refsOf(const FwCommand& c, uint32_t k) {
  std::vector<ZR8_REF> out;
  uint32_t len = 0;
  const uint8_t* p = c.input(k, &len);
  if (!p || len < sizeof(ZR8_ARRAY_HEADER)) return out;
  ZR8_ARRAY_HEADER h;
  std::memcpy(&h, p, sizeof h);
  const uint32_t stride = h.sizeOfEachElementInBytes ? h.sizeOfEachElementInBytes : sizeof(ZR8_REF);
  for (uint32_t i = 0; i < h.availableNumberOfElements; ++i) {
    const uint64_t at = sizeof h + static_cast<uint64_t>(i) * stride;
    if (at + sizeof(ZR8_REF) > len) break;
    ZR8_REF r;
    std::memcpy(&r, p + at, sizeof r);
    out.push_back(r);
  }
  return out;
}

// The drives a download-window command names: w[0] one drive, or every drive
// of the reference array in buffer 2 for 0xFFFFFFFF (all drives without one).
std::vector<uint32_t> windowDrives(FwCommand& c) {
  std::vector<uint32_t> pids;
  const uint32_t id = c.w(0);
  if (id != kAllDrives && id != 0xFFFF) {
    pids.push_back(id & 0xFFFF);
    return pids;
  }
  std::vector<ZR8_REF> refs = refsOf(c, 2);
  if (!refs.empty()) {
    for (const ZR8_REF& r : refs) pids.push_back(r.zrDevRef.persistentId);
    return pids;
  }
  for (const auto& d : getA(c.ctrl(), "drives")) pids.push_back(drivePid(d));
  return pids;
}

// The model entry that keeps the download window of device pid: the drive,
// or the "ses" object of the enclosure whose SES device it is; null when
// the controller has no such device.
Json* windowHolder(Json& ctrl, uint32_t pid) {
  if (Json* d = findDrive(ctrl, pid)) return d;
  if (Json* e = findSesEnclosure(ctrl, pid)) return &(*e)["ses"];
  return nullptr;
}

void setWindow(FwCommand& c, bool open) {
  std::vector<uint32_t> pids = windowDrives(c);
  for (uint32_t pid : pids) {
    if (!windowHolder(c.ctrl(), pid)) {
      c.fail(FW_DEVICE_NOT_FOUND);
      return;
    }
  }
  // A complete closes what a prepare opened: one named device without an
  // open window, or "all" when none was open, is traced.
  size_t wasOpen = 0;
  for (uint32_t pid : pids) {
    Json& d = *windowHolder(c.ctrl(), pid);
    if (getB(d, "downloadWindow", false)) ++wasOpen;
    if (open)
      d["downloadWindow"] = true;
    else
      d.erase("downloadWindow");
  }
  const bool all = c.w(0) == kAllDrives || c.w(0) == 0xFFFF;
  if (!open && (all ? wasOpen == 0 : wasOpen < pids.size()))
    simTrace("firmware: download complete (0x%08X) for %s without a prepare", c.w(0),
             all ? "all devices" : "a device");
  c.changed();
}

// Whether new firmware may be activated on drive pid now, as the prepare
// for an activating download asks: not on a drive that rebuilds its row
// (the drive's status with the extended status of an operation in
// progress, the rebuild), nor on a member of an array that could not lose
// it without losing data (the virtual drive's level has no redundancy,
// extended 19, or it has lost what it had, extended 20), since the drive
// restarts to activate it. Refuses the command and answers false when not.
bool mayActivateOn(FwCommand& c, uint32_t pid) {
  Json* d = findDrive(c.ctrl(), pid);
  if (!d) return true;
  if (findOperation(c.ctrl(), "rebuild", Json{{"pid", pid}})) {
    c.failForDrive(static_cast<uint16_t>(pid), ZR8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS, ZR8_OPERATION_PD_REBUILD);
    return false;
  }
  if (redundancyLeftOfDrive(c.ctrl(), pid) == 0) {
    bool redundantLevel = false;
    const Json* a = findArrayOfDrive(c.ctrl(), pid);
    for (const auto& v : getA(c.ctrl(), "virtualDrives"))
      if (a && listHolds(v, "arrays", getU(*a, "index")) && levelRedundancy(getU(v, "raidLevel")) > 0)
        redundantLevel = true;
    c.failForDrive(static_cast<uint16_t>(pid),
                   redundantLevel ? ZR8_DCMD_STAT_EXT_LD_WRONG_STATE : ZR8_DCMD_STAT_EXT_LD_WRONG_RAID_LEVEL);
    return false;
  }
  return true;
}

void downloadPrepare(FwCommand& c) {
  for (uint32_t pid : windowDrives(c))
    if (!mayActivateOn(c, pid)) return;
  setWindow(c, true);
}
void downloadComplete(FwCommand& c) { setWindow(c, false); }

void fillSense(ZR8_PD_IO_STATUS& s, const std::vector<uint8_t>& sense) {
  s.SCSIStatus = 2;
  if (sense.size() > 13) {
    s.senseKey = sense[2] & 0x0F;
    s.asc = sense[12];
    s.ascq = sense[13];
  }
}

void mirrorIo(FwCommand& c) {
  std::vector<ZR8_REF> refs = refsOf(c, 2);
  uint32_t reqLen = 0;
  const uint8_t* req = c.input(3, &reqLen);
  if (!req || reqLen < sizeof(ZR8_API_HEADER) + sizeof(MPI3_SCSI_IO_REQUEST) || refs.empty()) {
    c.fail(ZR8_DCMD_STAT_SCSI_IO_INVALID_REQUEST);
    return;
  }
  MPI3_SCSI_IO_REQUEST io;
  std::memcpy(&io, req + sizeof(ZR8_API_HEADER), sizeof io);
  if (io.Header.Function != MPI3_FUNCTION_SCSI_IO) {
    c.fail(ZR8_DCMD_STAT_SCSI_IO_INVALID_REQUEST);
    return;
  }
  uint32_t imageLen = 0;
  const uint8_t* image = c.input(4, &imageLen);
  imageLen = std::min(imageLen, io.DataLength);
  std::vector<ZR8_PD_IO_STATUS> out;
  bool anyFailed = false;
  for (const ZR8_REF& r : refs) {
    ZR8_PD_IO_STATUS s;
    std::memset(&s, 0, sizeof s);
    s.ref = r;
    const uint16_t pid = r.zrDevRef.persistentId;
    Json* d = findDrive(c.ctrl(), pid);
    FaultAction fa;
    if (!d || !driveOnLink(*d)) {
      s.IOCStatus = kIocDeviceNotThere;
    } else if (takeFault(c.state(), FaultPoint::DriveCommand, c.instance(), io.CDB[0], nullptr, pid, &fa)) {
      if (fa.iocStatus) {
        s.IOCStatus = fa.iocStatusValue;
        s.IOCLogInfo = fa.iocLogInfo;
      } else {
        fillSense(s, fa.sense ? fa.senseData : fixedSense(scsi::SENSE_INTERNAL_TARGET_FAILURE));
      }
    } else {
      ScsiResult res;
      if (io.CDB[0] == scsi::OP_WRITE_BUFFER) {
        const std::string was = getS(*d, "firmware");
        res = writeBufferCommand(*d, "firmware", io.CDB, image, imageLen);
        if (getS(*d, "firmware") != was) logDriveFlashed(c.ctrl(), *d, getS(*d, "firmware"), simNowMs(c.state()));
      } else {
        res = driveScsiCommand(c.ctrl(), *d, DriveCdb{io.CDB, sizeof io.CDB, 0, io.LUN});
      }
      if (res.status != 0) fillSense(s, res.sense);
    }
    if (s.IOCStatus != 0 || s.SCSIStatus != 0) anyFailed = true;
    out.push_back(s);
  }
  c.changed();
  c.putArray(5, out.data(), static_cast<uint16_t>(out.size()), sizeof(ZR8_PD_IO_STATUS));
  if (anyFailed) c.fail(kFwSomeDrivesFailed);
}

}  // namespace

void registerDriveDownloadOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_FW_DOWNLOAD_PREPARE, downloadPrepare, "drive firmware download prepare");
  r.add(ZR8_OPC_PD_FW_DOWNLOAD_COMPLETE, downloadComplete, "drive firmware download complete");
  r.add(ZR8_OPC_PD_MIRROR_IO, mirrorIo, "mirrored SCSI IO");
}

}  // namespace qvsim
