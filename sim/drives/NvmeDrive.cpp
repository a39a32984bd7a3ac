// An NVMe drive: its namespaces answer SCSI commands through the
// controller's SCSI/NVMe translation (vendor "NVMe", one LUN entry per
// namespace, namespace id - 1 in the entry's first four bytes), and the
// drive answers NVMe Identify.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "sim/drives/DriveModels.h"
#include "sim/model/PortIdentity.h"
#include "wire/ByteOrder.h"
#include "wire/NvmeOps.h"

namespace qvsim {

namespace {

// `s` cut or padded with blanks to `width` characters.
std::string padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::vector<uint8_t> nvmeIdentify(const Json& d, uint8_t cns, uint32_t nsid) {
  std::vector<uint8_t> id(4096, 0);
  auto le16 = [&id](size_t at, uint64_t v) { wire::storeLe16(id.data() + at, static_cast<uint16_t>(v)); };
  auto le32 = [&id](size_t at, uint64_t v) { wire::storeLe32(id.data() + at, static_cast<uint32_t>(v)); };
  auto le64 = [&id](size_t at, uint64_t v) { wire::storeLe64(id.data() + at, v); };
  const drive::Iface iface = drive::ifaceOf(d);
  const uint32_t units = drive::unitCount(d, iface);
  if (cns == nvme::CNS_CONTROLLER) {
    // Identify Controller (NVMe 1.4).
    const uint16_t vid = drive::nvmeVendorId(d);
    le16(0, vid);
    le16(2, vid);  // subsystem vendor
    drive::text(id, 4, 20, getSv(d, "serial"));
    drive::text(id, 24, 40, getSv(d, "model"));
    drive::text(id, 64, 8, getSv(d, "firmware"));
    id[72] = 6;                         // recommended arbitration burst
    // IEEE OUI (least significant byte first): the company id the
    // namespaces' EUI-64 begin with.
    const uint32_t oui = static_cast<uint32_t>(driveWwn(d) >> 40);
    id[73] = static_cast<uint8_t>(oui);
    id[74] = static_cast<uint8_t>(oui >> 8);
    id[75] = static_cast<uint8_t>(oui >> 16);
    id[77] = 5;                         // maximum data transfer: 2^5 minimum pages
    le16(78, drive::kNvmeControllerId);  // controller id
    le32(80, 0x00010400);               // version 1.4.0
    le16(256, 0x0016);                  // OACS: format, firmware download, self-test
    id[258] = 3;                        // abort command limit (zero-based)
    id[259] = 3;                        // asynchronous event request limit
    id[260] = 0x04;                     // two firmware slots
    id[261] = 0x07;                     // LPA: SMART per namespace, effects log, extended data
    id[262] = drive::kNvmeErrorLogEntries - 1;  // error log page entries (zero-based)
    id[264] = 1;                        // admin vendor-specific commands use the common format
    // Warning and critical composite temperature thresholds, in kelvins.
    const uint64_t warn = static_cast<uint64_t>(std::max<int64_t>(drive::tripTemperatureC(d) + 273, 0));
    le16(266, warn);
    le16(268, warn + 10);
    // Total and unallocated capacity in bytes (128-bit, the low half).
    uint64_t bytes = 0;
    for (uint32_t u = 0; u < units; ++u)
      bytes += drive::unitBlocks(d, iface, u) * drive::unitBlockSize(d, iface, u);
    le64(280, bytes);
    id[512] = 0x66;                     // SQES: 64-byte entries
    id[513] = 0x44;                     // CQES: 16-byte entries
    le16(514, 256);                     // maximum outstanding commands
    le32(516, units);                   // number of namespaces
    le16(520, 0x0004);                  // ONCS: dataset management
    id[525] = getB(d, "writeCache", true) ? 1 : 0;  // volatile write cache
    // NVM subsystem NQN (NUL-terminated): without one assigned, the form
    // made of the PCI vendor and subsystem vendor ids, the serial number and
    // the model.
    char ids[9];
    std::snprintf(ids, sizeof ids, "%04x%04x", vid, vid);
    const std::string nqn =
        "nqn.2014-08.org.nvmexpress:" + std::string(ids) + padded(getS(d, "serial"), 20) + padded(getS(d, "model"), 40);
    std::memcpy(id.data() + 768, nqn.data(), std::min<size_t>(nqn.size(), 255));
    le16(2048, static_cast<uint64_t>(getU(d, "maxPowerCentiwatts", 2500)));  // power state 0
  } else if (cns == nvme::CNS_ACTIVE_NAMESPACE_LIST) {
    // Active namespace list: the ids above nsid in increasing order, 4
    // bytes each, the rest 0.
    size_t at = 0;
    for (uint32_t n = nsid + 1; n <= units && at + 4 <= id.size(); ++n, at += 4) le32(at, n);
  } else if (cns == nvme::CNS_NAMESPACE && nsid >= 1 && nsid <= units) {
    // Identify Namespace: size, capacity and use in blocks; one LBA format
    // (number 0, in use) whose data size is the namespace's block size as
    // a power of two; the namespace's EUI-64, big-endian.
    const uint64_t size = drive::unitBlocks(d, iface, nsid - 1);
    le64(0, size);
    le64(8, size);
    le64(16, size);
    uint32_t bs = drive::unitBlockSize(d, iface, nsid - 1), shift = 0;
    le64(48, size * bs);  // NVM capacity in bytes (128-bit, the low half)
    while (shift < 31 && (1u << shift) < bs) ++shift;
    wire::storeBe64(id.data() + 120, driveWwn(d) + (nsid - 1));
    id[128 + 2] = static_cast<uint8_t>(shift);
  }
  return id;
}

namespace drive {

uint16_t nvmeVendorId(const Json& d) { return static_cast<uint16_t>(getU(d, "pciVendorId", 0x5156)); }

// SMART / Health Information (NVMe log page 02h):
// composite temperature in kelvins at 1, available spare at 3, percentage
// used at 5, 128-bit little-endian counters: data units read at 32 and
// written at 48, host read commands at 64 and write commands at 80, controller busy time at 96,
// power cycles at 112, power-on
// hours at 128, unsafe shutdowns at 144, media errors at 160, the minutes
// over the warning and the critical composite temperature at 192 and 196.
// Critical warning bit 1: the composite temperature is over the warning
// threshold (Identify WCTEMP); bit 2: reliability degraded.
std::vector<uint8_t> nvmeSmartLog(const Json& d, uint64_t nowMs) {
  std::vector<uint8_t> log(512, 0);
  const Json& errors = getO(d, "errors");
  log[0] = static_cast<uint8_t>((getU(errors, "predictiveFailure", 0) ? nvme::CRITICAL_WARNING_RELIABILITY : 0) |
                                (overTripTemperature(d) ? nvme::CRITICAL_WARNING_TEMPERATURE : 0));
  const uint16_t kelvin = temperatureKelvin(d);
  log[1] = static_cast<uint8_t>(kelvin);
  log[2] = static_cast<uint8_t>(kelvin >> 8);
  log[3] = 100;
  log[4] = 10;
  log[5] = static_cast<uint8_t>(getU(d, "wearPercent", 3));
  auto put = [&log](size_t at, uint64_t v) { std::memcpy(log.data() + at, &v, 8); };
  put(32, getU(d, "dataUnitsRead", getU(d, "powerOnHours", 0) * 100));
  put(48, getU(d, "dataUnitsWritten", getU(d, "powerOnHours", 0) * 50));
  put(64, getU(d, "hostReadCommands", getU(d, "powerOnHours", 0) * 4000));
  put(80, getU(d, "hostWriteCommands", getU(d, "powerOnHours", 0) * 2000));
  put(96, getU(d, "controllerBusyMinutes", getU(d, "powerOnHours", 0) / 10));
  put(112, getU(d, "startStopCycles", 42));
  put(128, getU(d, "powerOnHours", 0));
  put(144, getU(d, "unsafeShutdowns", 0));
  put(160, getU(errors, "media", 0));
  wire::storeLe32(log.data() + 192, warningTemperatureMinutes(d, nowMs));
  wire::storeLe32(log.data() + 196, criticalTemperatureMinutes(d, nowMs));
  return log;
}

bool nvmeLogPage(const Json& d, uint8_t lid, std::vector<uint8_t>* out, uint64_t nowMs) {
  std::vector<uint8_t>& log = *out;
  switch (lid) {
    case nvme::LOG_ERROR_INFORMATION:
      // One 64-byte entry per entry the controller keeps (Identify ELPE +
      // 1); no error is logged, as the health log's error count says.
      log.assign(64u * kNvmeErrorLogEntries, 0);
      return true;
    case nvme::LOG_SMART_HEALTH:
      log = nvmeSmartLog(d, nowMs);
      return true;
    case nvme::LOG_FIRMWARE_SLOT: {
      // Slot 1 runs the drive's firmware; a downloaded revision waiting for
      // activation sits in slot 2, the slot the next reset activates.
      log.assign(512, 0);
      const std::string pending = getS(d, "pendingFirmware");
      log[0] = static_cast<uint8_t>(0x01 | (pending.empty() ? 0 : 0x20));
      text(log, 8, 8, getS(d, "firmware"));
      if (!pending.empty()) text(log, 16, 8, pending);
      return true;
    }
    case nvme::LOG_COMMANDS_SUPPORTED_EFFECTS:
      // The admin commands the drive answers: Get Log Page and Identify.
      log.assign(4096, 0);
      for (uint8_t op : {nvme::ADMIN_GET_LOG_PAGE, nvme::ADMIN_IDENTIFY}) log[4u * op] = 0x01;  // CSUPP
      return true;
    default:
      return false;
  }
}

}  // namespace drive

ScsiResult nvmeDriveCommand(const Json& d, const DriveCdb& c) { return nvmeDriveCommand(d, drive::factsOf(d), c); }

ScsiResult nvmeDriveCommand(const Json& d, const drive::Facts& f, const DriveCdb& c) {
  bool handled = false;
  ScsiResult r = drive::common(d, f, drive::Iface::Nvme, c, &handled);
  if (!handled) return drive::check(scsi::SENSE_INVALID_OPCODE);
  return r;
}

}  // namespace qvsim
