// SCSI commands addressed to a virtual drive's target: what the host sees of
// the volume the controller exposes (INQUIRY and its serial number page, and
// READ of its first blocks, where "bootImage" places a partition table).
#include <algorithm>
#include <cstdio>

#include "sim/drives/DriveModels.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace qvsim {

namespace {

// Serial number of a virtual drive: the model's, else one made of the
// controller instance and target id.
std::string vdSerial(const Json& ctrl, const Json& vd) {
  if (vd.contains("serial") && vd["serial"].is_string()) return vd["serial"].get<std::string>();
  char b[32];
  std::snprintf(b, sizeof b, "QVVD%04X%08X", static_cast<unsigned>(getU(ctrl, "instance")),
                static_cast<unsigned>(getU(vd, "targetId")));
  return b;
}

ScsiResult answer(std::vector<uint8_t> data, uint32_t allocation) {
  ScsiResult r;
  if (data.size() > allocation) data.resize(allocation);
  r.data = std::move(data);
  return r;
}

// READ (10) / READ (16) of the volume's blocks.
ScsiResult readVolume(const Json& vd, const DriveCdb& c) {
  const uint8_t* cdb = c.cdb;
  uint64_t lba = 0;
  uint32_t count = 0;
  if (cdb[0] == scsi::OP_READ_10) {
    if (c.length < 10) return drive::check(scsi::SENSE_INVALID_OPCODE);
    lba = wire::loadBe32(cdb + 2);
    count = wire::loadBe16(cdb + 7);
  } else {
    if (c.length < 16) return drive::check(scsi::SENSE_INVALID_OPCODE);
    lba = wire::loadBe64(cdb + 2);
    count = wire::loadBe32(cdb + 10);
  }
  const uint64_t total = drive::blocks(vd);
  if (lba >= total || count > total - lba) return drive::check(scsi::SENSE_LBA_OUT_OF_RANGE);
  const uint64_t bytes = static_cast<uint64_t>(count) * drive::blockSize(vd);
  if (bytes > c.allocation || bytes > (64u << 20)) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
  ScsiResult r;
  r.data = drive::readBlocks(vd, lba, count);
  return r;
}

}  // namespace

ScsiResult vdScsiCommand(const Json& ctrl, const Json& vd, const DriveCdb& c) {
  if (c.length < 6 || !c.cdb) return drive::check(scsi::SENSE_INVALID_OPCODE);
  if (c.cdb[0] == scsi::OP_READ_10 || c.cdb[0] == scsi::OP_READ_16) return readVolume(vd, c);
  if (c.cdb[0] != scsi::OP_INQUIRY) return drive::check(scsi::SENSE_INVALID_OPCODE);  // invalid operation code
  const uint32_t allocation = std::min<uint32_t>(c.allocation, drive::allocOf(c.cdb));
  const bool evpd = (c.cdb[1] & scsi::INQUIRY_EVPD) != 0;
  if (!evpd) {
    if (c.cdb[2] != 0) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
    std::vector<uint8_t> d(36, 0);
    d[0] = scsi::DEVICE_DIRECT_ACCESS;
    d[2] = 0x06;  // SPC-4
    d[3] = 0x02;
    d[4] = 31;
    drive::text(d, 8, 8, "QUORVEX");
    drive::text(d, 16, 16, "QRX-R16 VOLUME");
    drive::text(d, 32, 4, "5.26");
    return answer(std::move(d), allocation);
  }
  switch (c.cdb[2]) {
    case scsi::VPD_SUPPORTED_PAGES: {
      std::vector<uint8_t> d = {scsi::DEVICE_DIRECT_ACCESS, scsi::VPD_SUPPORTED_PAGES, 0x00, 2,
                                scsi::VPD_SUPPORTED_PAGES, scsi::VPD_UNIT_SERIAL_NUMBER};
      return answer(std::move(d), allocation);
    }
    case scsi::VPD_UNIT_SERIAL_NUMBER: {
      const std::string serial = vdSerial(ctrl, vd);
      std::vector<uint8_t> d(4 + serial.size(), 0);
      d[1] = scsi::VPD_UNIT_SERIAL_NUMBER;
      drive::putBe16(d, 2, static_cast<uint32_t>(serial.size()));
      std::copy(serial.begin(), serial.end(), d.begin() + 4);
      return answer(std::move(d), allocation);
    }
    default:
      return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);  // invalid field in CDB
  }
}

}  // namespace qvsim
