// An NVMe drive: its namespaces answer SCSI commands through the
// controller's SCSI/NVMe translation (vendor "NVMe", one LUN entry per
// namespace, namespace id - 1 in the entry's first four bytes), and the
// drive answers NVMe Identify.
#include <cstring>

#include "sim/drives/DriveModels.h"

namespace qvsim {

std::vector<uint8_t> nvmeIdentify(const Json& d, uint8_t cns, uint32_t nsid) {
  std::vector<uint8_t> id(4096, 0);
  if (cns == 1) {
    uint16_t vid = static_cast<uint16_t>(getU(d, "pciVendorId", 0x5156));
    id[0] = static_cast<uint8_t>(vid);
    id[1] = static_cast<uint8_t>(vid >> 8);
    drive::text(id, 4, 20, getS(d, "serial"));
    drive::text(id, 24, 40, getS(d, "model"));
    drive::text(id, 64, 8, getS(d, "firmware"));
    uint32_t nn = drive::unitCount(d);
    std::memcpy(id.data() + 516, &nn, 4);
  } else if (cns == 0 && nsid >= 1 && nsid <= drive::unitCount(d)) {
    // Size, capacity and use in blocks; one LBA format (number 0, in use)
    // whose data size is the namespace's block size as a power of two.
    uint64_t size = drive::unitBlocks(d, nsid - 1);
    std::memcpy(id.data(), &size, 8);
    std::memcpy(id.data() + 8, &size, 8);
    std::memcpy(id.data() + 16, &size, 8);
    uint32_t bs = drive::unitBlockSize(d, nsid - 1), shift = 0;
    while (shift < 31 && (1u << shift) < bs) ++shift;
    id[128 + 2] = static_cast<uint8_t>(shift);
  }
  return id;
}

namespace drive {

// SMART / Health Information (NVMe log page 02h):
// composite temperature in kelvins at 1, available spare at 3, percentage
// used at 5, 128-bit little-endian counters: data units read at 32 and
// written at 48, host write commands at 80, controller busy time at 96,
// power cycles at 112, power-on
// hours at 128, unsafe shutdowns at 144, media errors at 160.
std::vector<uint8_t> nvmeSmartLog(const Json& d) {
  std::vector<uint8_t> log(512, 0);
  const Json& errors = getO(d, "errors");
  log[0] = getU(errors, "predictiveFailure", 0) ? 0x04 : 0x00;
  const uint16_t kelvin = static_cast<uint16_t>(getU(d, "temperatureC", 30) + 273);
  log[1] = static_cast<uint8_t>(kelvin);
  log[2] = static_cast<uint8_t>(kelvin >> 8);
  log[3] = 100;
  log[4] = 10;
  log[5] = static_cast<uint8_t>(getU(d, "wearPercent", 3));
  auto put = [&log](size_t at, uint64_t v) { std::memcpy(log.data() + at, &v, 8); };
  put(32, getU(d, "dataUnitsRead", getU(d, "powerOnHours", 0) * 100));
  put(48, getU(d, "dataUnitsWritten", getU(d, "powerOnHours", 0) * 50));
  put(80, getU(d, "hostWriteCommands", getU(d, "powerOnHours", 0) * 2000));
  put(96, getU(d, "controllerBusyMinutes", getU(d, "powerOnHours", 0) / 10));
  put(112, getU(d, "startStopCycles", 42));
  put(128, getU(d, "powerOnHours", 0));
  put(144, getU(d, "unsafeShutdowns", 0));
  put(160, getU(errors, "media", 0));
  return log;
}

}  // namespace drive

ScsiResult nvmeDriveCommand(const Json& d, const DriveCdb& c) {
  bool handled = false;
  ScsiResult r = drive::common(d, c, "NVMe", getS(d, "model"), true, &handled);
  if (!handled) return drive::check(0x05, 0x20, 0x00);
  return r;
}

}  // namespace qvsim
