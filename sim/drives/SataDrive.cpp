// A SATA drive behind the controller's SCSI/ATA translation: vendor "ATA",
// the product text carries the drive's vendor and model, and ATA
// PASS-THROUGH(16) carries IDENTIFY DEVICE.
#include "sim/drives/DriveModels.h"

namespace qvsim {

namespace {

// ATA strings are stored as byte-swapped 16-bit words.
void ataText(std::vector<uint8_t>& v, size_t word, size_t words, const std::string& s) {
  for (size_t i = 0; i < words * 2; ++i) {
    uint8_t ch = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
    v[word * 2 + (i ^ 1)] = ch;
  }
}

}  // namespace

std::vector<uint8_t> ataIdentify(const Json& d) {
  std::vector<uint8_t> id(512, 0);
  ataText(id, 10, 10, getS(d, "serial"));
  ataText(id, 23, 4, getS(d, "firmware"));
  ataText(id, 27, 20, getS(d, "vendor") + " " + getS(d, "model"));
  uint64_t blocks = drive::blocks(d);
  for (int i = 0; i < 4; ++i) {
    uint16_t w = static_cast<uint16_t>(blocks >> (16 * i));
    id[(100 + i) * 2] = static_cast<uint8_t>(w);
    id[(100 + i) * 2 + 1] = static_cast<uint8_t>(w >> 8);
  }
  uint16_t rate = getS(d, "media") == "SSD" ? 1 : static_cast<uint16_t>(getU(d, "rpm", 7200));
  id[217 * 2] = static_cast<uint8_t>(rate);
  id[217 * 2 + 1] = static_cast<uint8_t>(rate >> 8);
  // Capabilities: SATA 3.2 at 6.0 Gb/s, ACS-2 (minor 0x0110), SMART and
  // general purpose logging supported and enabled (the model's
  // "smartEnabled"), 2.5 inch, TRIM on flash, SCT status.
  const bool ssd = getS(d, "media") == "SSD";
  const bool smart = getB(d, "smartEnabled", true);
  auto word = [&id](size_t w, uint16_t v) {
    id[w * 2] = static_cast<uint8_t>(v);
    id[w * 2 + 1] = static_cast<uint8_t>(v >> 8);
  };
  word(69, ssd ? 0x4020 : 0x0000);
  word(76, 0x000E);
  word(77, 0x0006);
  word(80, 0x03F0);
  word(81, 0x0110);
  word(82, 0x0001);
  word(83, 0x4000);
  word(84, 0x4023);
  word(85, smart ? 0x0001 : 0x0000);
  word(86, 0x0000);
  word(87, 0x4023);
  word(168, static_cast<uint16_t>(getU(d, "formFactor", 3)));
  word(169, ssd ? 0x0001 : 0x0000);
  word(206, 0x0039);
  word(222, 0x00FF);
  return id;
}

ScsiResult sataDriveCommand(const Json& d, const DriveCdb& c) {
  if (c.cdb[0] == 0x85) {
    if (c.length < 16) return drive::check(0x05, 0x20, 0x00);
    if (c.cdb[14] != 0xEC) return drive::check(0x05, 0x24, 0x00);
    ScsiResult r;
    r.data = ataIdentify(d);
    if (r.data.size() > c.allocation) r.data.resize(c.allocation);
    return r;
  }
  bool handled = false;
  ScsiResult r = drive::common(d, c, "ATA", getS(d, "vendor") + " " + getS(d, "model"), false, &handled);
  if (!handled) return drive::check(0x05, 0x20, 0x00);
  return r;
}

}  // namespace qvsim
