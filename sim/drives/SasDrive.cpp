// A SAS drive: answers SCSI commands natively under its own vendor and
// product identification.
#include "sim/drives/DriveModels.h"

namespace qvsim {

ScsiResult sasDriveCommand(const Json& d, const DriveCdb& c) { return sasDriveCommand(d, drive::factsOf(d), c); }

ScsiResult sasDriveCommand(const Json& d, const drive::Facts& f, const DriveCdb& c) {
  bool handled = false;
  ScsiResult r = drive::common(d, f, drive::Iface::Sas, c, &handled);
  if (!handled) return drive::check(scsi::SENSE_INVALID_OPCODE);
  return r;
}

}  // namespace qvsim
