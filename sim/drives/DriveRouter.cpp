// Routes a SCSI command to the model of the drive's interface.
#include "sim/drives/DriveModels.h"
#include "sim/mpi/Topology.h"
#include "wire/ScsiOps.h"

namespace qvsim {

ScsiResult driveScsiCommand(const Json& ctrl, Json& d, const DriveCdb& c, bool* changed) {
  if (c.length < 6 || !c.cdb) return drive::check(scsi::SENSE_INVALID_OPCODE);
  if (getSv(d, "state") == "failed") return drive::check(scsi::SENSE_INTERNAL_TARGET_FAILURE);
  bool handled = false;
  // Only the SAS port page names what the port faces.
  SasPortLink port;
  if (c.cdb[0] == scsi::OP_LOG_SENSE && (c.cdb[2] & scsi::LOG_PAGE_MASK) == scsi::LOG_PROTOCOL_SPECIFIC_PORT) port = driveUplink(ctrl, d);
  const drive::Iface iface = drive::ifaceOf(d);
  ScsiResult h = drive::health(d, iface, c, port, &handled, changed);
  if (handled) return h;
  switch (iface) {
    case drive::Iface::Sata:
      return sataDriveCommand(d, c);
    case drive::Iface::Nvme:
      return nvmeDriveCommand(d, c);
    default:
      return sasDriveCommand(d, c);
  }
}

ScsiResult driveScsiCommand(const Json& ctrl, const Json& d, const DriveCdb& c) {
  Json copy = d;
  bool changed = false;
  return driveScsiCommand(ctrl, copy, c, &changed);
}

}  // namespace qvsim
