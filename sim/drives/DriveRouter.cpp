// Routes a SCSI command to the model of the drive's interface.
#include <cstdint>

#include "sim/drives/DriveModels.h"
#include "sim/model/LoadedController.h"
#include "sim/drives/TopologyModel.h"
#include "wire/ScsiOps.h"

namespace qvsim {

namespace {

// The key of a drive's facts among what its loaded controller keeps: the
// drive entry's address (which stays while the controller is kept) under a
// tag no firmware opcode's key begins with.
uint64_t factsKey(const Json& d) { return uint64_t{0xFF} << 56 | reinterpret_cast<uintptr_t>(&d); }

ScsiResult answer(const Json& ctrl, Json& d, const drive::Facts& f, const DriveCdb& c, bool* changed) {
  if (f.failed) return drive::check(scsi::SENSE_INTERNAL_TARGET_FAILURE);
  bool handled = false;
  // Only the SAS port page names what the port faces.
  SasPortLink port;
  if (c.cdb[0] == scsi::OP_LOG_SENSE && (c.cdb[2] & scsi::LOG_PAGE_MASK) == scsi::LOG_PROTOCOL_SPECIFIC_PORT) port = driveUplink(ctrl, d);
  ScsiResult h = drive::health(d, f.iface, c, port, &handled, changed);
  if (handled) return h;
  switch (f.iface) {
    case drive::Iface::Sata:
      return sataDriveCommand(d, f, c);
    case drive::Iface::Nvme:
      return nvmeDriveCommand(d, f, c);
    default:
      return sasDriveCommand(d, f, c);
  }
}

}  // namespace

const drive::Facts& drive::keptFacts(const LoadedController& lc, const Json& d) {
  return lc.kept<drive::Facts>(factsKey(d), [&d] { return drive::factsOf(d); });
}

ScsiResult driveScsiCommand(const LoadedController& lc, const Json& ctrl, Json& d, const DriveCdb& c,
                            bool* changed) {
  if (c.length < 6 || !c.cdb) return drive::check(scsi::SENSE_INVALID_OPCODE);
  // What the answers read of the drive's entry, as the loaded controller
  // keeps it (a copy: the answer may change the drive).
  const drive::Facts f = drive::keptFacts(lc, d);
  return answer(ctrl, d, f, c, changed);
}

ScsiResult driveScsiCommand(const Json& ctrl, Json& d, const DriveCdb& c, bool* changed) {
  return driveScsiCommand(loadedController(ctrl), ctrl, d, c, changed);
}

ScsiResult driveScsiCommand(const Json& ctrl, const Json& d, const DriveCdb& c) {
  if (c.length < 6 || !c.cdb) return drive::check(scsi::SENSE_INVALID_OPCODE);
  Json copy = d;
  bool changed = false;
  return answer(ctrl, copy, drive::factsOf(copy), c, &changed);
}

}  // namespace qvsim
