// Routes a SCSI command to the model of the drive's interface.
#include "sim/drives/DriveModels.h"
#include "sim/mpi/Topology.h"

namespace qvsim {

ScsiResult driveScsiCommand(const Json& ctrl, Json& d, const DriveCdb& c, bool* changed) {
  if (c.length < 6 || !c.cdb) return drive::check(0x05, 0x20, 0x00);
  if (getS(d, "state") == "failed") return drive::check(0x04, 0x44, 0x00);
  bool handled = false;
  // Only the SAS port page names what the port faces.
  SasPortLink port;
  if (c.cdb[0] == 0x4D && (c.cdb[2] & 0x3F) == 0x18) port = driveUplink(ctrl, d);
  ScsiResult h = drive::health(d, c, port, &handled, changed);
  if (handled) return h;
  const std::string iface = getS(d, "interface");
  if (iface == "SATA") return sataDriveCommand(d, c);
  if (iface == "NVMe") return nvmeDriveCommand(d, c);
  return sasDriveCommand(d, c);
}

ScsiResult driveScsiCommand(const Json& ctrl, const Json& d, const DriveCdb& c) {
  Json copy = d;
  bool changed = false;
  return driveScsiCommand(ctrl, copy, c, &changed);
}

}  // namespace qvsim
