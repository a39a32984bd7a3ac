// SCSI commands addressed to a virtual drive's target: what the host sees of
// the volume the controller exposes, from the records the firmware keeps of
// it: TEST UNIT READY, INQUIRY and its VPD pages (the serial number, and the
// device identification page the firmware's volume information carries,
// whose NAA identifier names the volume to the host), READ CAPACITY (10)
// and (16) and MODE SENSE (6) and (10) of its size and block length and
// its current write cache, REPORT LUNS (LUN 0), and READ of its first
// blocks, where "bootImage" places a partition table.
#include <algorithm>
#include <cstdio>

#include "sim/drives/DriveModels.h"
#include "sim/model/LdRecords.h"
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

// The volume's current write cache: write-back unless the firmware runs it
// write-through (its policy, or a cache it cannot protect).
bool writeBack(const Json& ctrl, const Json& vd) {
  ZR8_LD_INFO li;
  ZR8_LD_PROPERTIES props;
  ZR8_LD_PARAMETERS p;
  ldRecordsOf(ctrl, vd, li, props, p);
  return (p.currentCachePolicy & kLdWriteBackBits) != 0;
}

// MODE SENSE (6) / (10): the Caching page (WCE the current write cache,
// not changeable) and the Control page, or both (3Fh).
ScsiResult modeSense(const Json& ctrl, const Json& vd, const uint8_t* cdb) {
  const uint8_t page = cdb[2] & scsi::MODE_PAGE_MASK, pc = cdb[2] & scsi::MODE_PC_MASK;
  if (cdb[3] != 0 && cdb[3] != scsi::MODE_ALL_SUBPAGES) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
  std::vector<uint8_t> pages;
  if (page == scsi::MODE_CACHING || page == scsi::MODE_ALL_PAGES) {
    std::vector<uint8_t> caching(20, 0);
    caching[0] = scsi::MODE_CACHING;
    caching[1] = 0x12;
    if (pc != scsi::MODE_PC_CHANGEABLE && writeBack(ctrl, vd)) caching[2] |= 0x04;  // WCE
    pages.insert(pages.end(), caching.begin(), caching.end());
  }
  if (page == scsi::MODE_CONTROL || page == scsi::MODE_ALL_PAGES) {
    std::vector<uint8_t> control(12, 0);
    control[0] = scsi::MODE_CONTROL;
    control[1] = 0x0A;
    pages.insert(pages.end(), control.begin(), control.end());
  }
  if (pages.empty()) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
  return drive::modeData(cdb, pages, drive::blocks(vd), drive::blockSize(vd), true);
}

}  // namespace

ScsiResult vdScsiCommand(const Json& ctrl, const Json& vd, const DriveCdb& c) {
  if (c.length < 6 || !c.cdb) return drive::check(scsi::SENSE_INVALID_OPCODE);
  const uint8_t* cdb = c.cdb;
  // A LUN other than 0 has no logical unit behind it.
  const bool lun0 = !c.lun || std::all_of(c.lun, c.lun + 8, [](uint8_t b) { return b == 0; });
  if (!lun0 && cdb[0] != scsi::OP_INQUIRY && cdb[0] != scsi::OP_REPORT_LUNS)
    return drive::check(scsi::SENSE_LUN_NOT_SUPPORTED);
  const uint32_t allocation = std::min<uint32_t>(c.allocation, drive::allocOf(cdb));
  switch (cdb[0]) {
    case scsi::OP_TEST_UNIT_READY:
      return ScsiResult{};
    case scsi::OP_READ_10:
    case scsi::OP_READ_16:
      return readVolume(vd, c);
    case scsi::OP_READ_CAPACITY_10:
      return answer(drive::capacityData(false, drive::blocks(vd), drive::blockSize(vd), 0, 0), allocation);
    case scsi::OP_SERVICE_ACTION_IN_16:
      if ((cdb[1] & scsi::SA_MASK) != scsi::SA_READ_CAPACITY_16 || c.length < 16)
        return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      return answer(drive::capacityData(true, drive::blocks(vd), drive::blockSize(vd), 0, 0), allocation);
    case scsi::OP_MODE_SENSE_6:
    case scsi::OP_MODE_SENSE_10: {
      if (cdb[0] == scsi::OP_MODE_SENSE_10 && c.length < 10) return drive::check(scsi::SENSE_INVALID_OPCODE);
      ScsiResult m = modeSense(ctrl, vd, cdb);
      if (m.data.size() > c.allocation) m.data.resize(c.allocation);
      return m;
    }
    case scsi::OP_REPORT_LUNS: {
      std::vector<uint8_t> d(16, 0);
      drive::putBe32(d, 0, 8);  // one LUN: 0
      return answer(std::move(d), allocation);
    }
    case scsi::OP_INQUIRY:
      break;
    default:
      return drive::check(scsi::SENSE_INVALID_OPCODE);
  }
  const bool evpd = (cdb[1] & scsi::INQUIRY_EVPD) != 0;
  if (!evpd) {
    if (cdb[2] != 0) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
    std::vector<uint8_t> d(36, 0);
    d[0] = lun0 ? scsi::DEVICE_DIRECT_ACCESS : scsi::DEVICE_NO_LOGICAL_UNIT;
    d[2] = 0x06;  // SPC-4
    d[3] = 0x02;
    d[4] = 31;
    drive::text(d, 8, 8, "QUORVEX");
    drive::text(d, 16, 16, "QRX-R16 VOLUME");
    drive::text(d, 32, 4, "5.26");
    return answer(std::move(d), allocation);
  }
  if (!lun0) return drive::check(scsi::SENSE_LUN_NOT_SUPPORTED);
  switch (cdb[2]) {
    case scsi::VPD_SUPPORTED_PAGES: {
      std::vector<uint8_t> d = {scsi::DEVICE_DIRECT_ACCESS, scsi::VPD_SUPPORTED_PAGES, 0x00, 3,
                                scsi::VPD_SUPPORTED_PAGES, scsi::VPD_UNIT_SERIAL_NUMBER,
                                scsi::VPD_DEVICE_IDENTIFICATION};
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
    case scsi::VPD_DEVICE_IDENTIFICATION: {
      // The page the firmware's volume information carries.
      std::vector<uint8_t> d(kLdVpdBytes, 0);
      ldVpdOf(static_cast<uint32_t>(getU(ctrl, "instance")), vd, d.data());
      return answer(std::move(d), allocation);
    }
    default:
      return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);  // invalid field in CDB
  }
}

}  // namespace qvsim
