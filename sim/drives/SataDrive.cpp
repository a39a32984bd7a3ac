// A SATA drive behind the controller's SCSI/ATA translation: vendor "ATA",
// the product text carries the drive's vendor and model, and ATA
// PASS-THROUGH(16) carries IDENTIFY DEVICE.
#include <algorithm>

#include "sim/drives/DriveModels.h"
#include "sim/model/PortIdentity.h"
#include "wire/AtaOps.h"
#include "wire/ScsiOps.h"

namespace qvsim {

namespace {

// ATA strings are stored as byte-swapped 16-bit words.
void ataText(std::vector<uint8_t>& v, size_t word, size_t words, std::string_view s) {
  for (size_t i = 0; i < words * 2; ++i) {
    uint8_t ch = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
    v[word * 2 + (i ^ 1)] = ch;
  }
}

}  // namespace

std::vector<uint8_t> ataIdentify(const Json& d) {
  // ACS-2 IDENTIFY DEVICE data: 256 little-endian words.
  std::vector<uint8_t> id(512, 0);
  auto word = [&id](size_t w, uint16_t v) {
    id[w * 2] = static_cast<uint8_t>(v);
    id[w * 2 + 1] = static_cast<uint8_t>(v >> 8);
  };
  const bool ssd = getSv(d, "media") == "SSD";
  const bool smart = getB(d, "smartEnabled", true);
  const bool writeCache = getB(d, "writeCache", true);
  const uint64_t blocks = drive::blocks(d);

  word(0, 0x0040);  // ATA device, not removable
  // Obsolete geometry, as a drive beyond 8.4 GB reports it.
  word(1, 16383);
  word(3, 16);
  word(6, 63);
  ataText(id, 10, 10, getSv(d, "serial"));
  ataText(id, 23, 4, getSv(d, "firmware"));
  char product[40];
  ataText(id, 27, 20, drive::productText(d, product, sizeof product));
  word(47, 0x8010);  // READ/WRITE MULTIPLE: up to 16 sectors
  word(49, 0x0F00);  // capabilities: LBA, DMA, IORDY supported and can be disabled
  word(50, 0x4000);
  word(53, 0x0006);  // words 64-70 and 88 valid
  word(59, 0x0110);  // multiple sector setting valid, 16 sectors
  // LBA28 user addressable sectors (at most 0x0FFFFFFF).
  const uint32_t lba28 = static_cast<uint32_t>(std::min<uint64_t>(blocks, 0x0FFFFFFFull));
  word(60, static_cast<uint16_t>(lba28));
  word(61, static_cast<uint16_t>(lba28 >> 16));
  word(63, 0x0007);  // multiword DMA 0-2
  word(64, 0x0003);  // PIO 3 and 4
  for (size_t w = 65; w <= 68; ++w) word(w, 120);
  word(69, ssd ? 0x4020 : 0x0000);
  word(75, 0x001F);  // queue depth 32
  // SATA: NCQ and Gen 1-3 signalling speeds; the current speed Gen 3.
  word(76, 0x010E);
  word(77, 0x0006);
  // ACS-2 (minor 0x0110); SMART, power management, write cache, look-ahead,
  // WRITE/READ BUFFER and NOP supported and (words 85-87) enabled; 48-bit
  // addresses, FLUSH CACHE (EXT); SMART error log, self-test, general
  // purpose logging and the world wide name.
  word(80, 0x03F0);
  word(81, 0x0110);
  word(82, 0x7069);
  word(83, 0x7400);
  word(84, 0x4123);
  word(85, static_cast<uint16_t>(0x7048 | (writeCache ? 0x0020 : 0) | (smart ? 0x0001 : 0)));
  word(86, 0x3400);
  word(87, 0x4123);
  word(88, 0x407F);  // UDMA 0-6 supported, 6 selected
  for (int i = 0; i < 4; ++i) word(100 + i, static_cast<uint16_t>(blocks >> (16 * i)));
  word(106, 0x4000);  // one logical sector per physical sector
  // World wide name (NAA 5), most significant word first: the logical unit's
  // name VPD page 0x83 gives.
  const uint64_t wwn = driveWwn(d);
  for (int i = 0; i < 4; ++i) word(108 + i, static_cast<uint16_t>(wwn >> (48 - 16 * i)));
  word(168, static_cast<uint16_t>(getU(d, "formFactor", 3)));
  word(169, ssd ? 0x0001 : 0x0000);
  word(206, 0x0039);
  word(217, ssd ? 1 : static_cast<uint16_t>(getU(d, "rpm", 7200)));
  // Transport: serial (bits 15-12 = 1), ATA8-AST and SATA 1.0a to 3.2.
  word(222, 0x10FF);
  // Integrity word: signature A5h and the checksum that makes the 512 bytes
  // sum to 0 (modulo 256).
  id[510] = 0xA5;
  uint8_t sum = 0;
  for (size_t i = 0; i < 511; ++i) sum = static_cast<uint8_t>(sum + id[i]);
  id[511] = static_cast<uint8_t>(0x100 - sum);
  return id;
}

namespace drive {

ScsiResult ataAbort(const uint8_t* cdb) {
  ScsiResult r;
  r.status = scsi::STATUS_CHECK_CONDITION;
  r.sense.assign(8 + 14, 0);
  r.sense[0] = scsi::SENSE_DESCRIPTOR_CURRENT;
  r.sense[1] = scsi::KEY_ABORTED_COMMAND;
  r.sense[2] = scsi::SENSE_ATA_PASS_THROUGH_INFORMATION.asc;
  r.sense[3] = scsi::SENSE_ATA_PASS_THROUGH_INFORMATION.ascq;
  r.sense[7] = 14;  // additional sense length: one descriptor
  uint8_t* desc = r.sense.data() + 8;
  desc[0] = scsi::SENSE_DESCRIPTOR_ATA_STATUS_RETURN;
  desc[1] = 12;
  desc[2] = cdb[1] & 0x01;  // EXTEND, as the command was sent
  desc[3] = ata::ERROR_ABORT;
  // Count, LBA and device as the command gave them (CDB bytes 5-13 and the
  // descriptor's 4-12 hold them in the same order).
  for (int i = 0; i < 9; ++i) desc[4 + i] = cdb[5 + i];
  desc[13] = ata::STATUS_DEVICE_READY | ata::STATUS_ERROR;
  return r;
}

}  // namespace drive

ScsiResult sataDriveCommand(const Json& d, const DriveCdb& c) { return sataDriveCommand(d, drive::factsOf(d), c); }

ScsiResult sataDriveCommand(const Json& d, const drive::Facts& f, const DriveCdb& c) {
  if (c.cdb[0] == scsi::OP_ATA_PASS_THROUGH_16) {
    if (c.length < 16) return drive::check(scsi::SENSE_INVALID_OPCODE);
    if (c.cdb[14] != ata::CMD_IDENTIFY_DEVICE) return drive::ataAbort(c.cdb);
    ScsiResult r;
    r.data = ataIdentify(d);
    if (r.data.size() > c.allocation) r.data.resize(c.allocation);
    return r;
  }
  bool handled = false;
  ScsiResult r = drive::common(d, f, drive::Iface::Sata, c, &handled);
  if (!handled) return drive::check(scsi::SENSE_INVALID_OPCODE);
  return r;
}

}  // namespace qvsim
