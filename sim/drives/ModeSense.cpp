// MODE SENSE (6) and (10) of every simulated block drive (SPC-4, SBC-3):
// the Caching (08h), Control (0Ah), Power Condition (1Ah, not behind the
// NVMe translation) and Informational Exceptions Control (1Ch) pages, or
// all of them (3Fh), after a block descriptor of the addressed unit's
// capacity and block length (a long one for MODE SENSE(10) with LLBAA)
// unless the host disabled it (DBD) or the model gives none
// ("modeBlockDescriptor" false).
#include <algorithm>

#include "sim/drives/DriveModels.h"

namespace qvsim {
namespace drive {

namespace {

// One page's bytes for page control pc (0 current, 0x40 changeable, 0x80
// default, 0xC0 saved); empty when the drive has no such page.
std::vector<uint8_t> modePage(const Json& d, uint8_t page, uint8_t pc) {
  const std::string iface = getS(d, "interface");
  const bool nvme = iface == "NVMe", sata = iface == "SATA";
  std::vector<uint8_t> body;
  switch (page) {
    case 0x08: {
      body.assign(20, 0);
      body[0] = 0x08;
      body[1] = 0x12;
      const bool wce = pc == 0x00 ? getB(d, "writeCache", true) : pc == 0x40 ? !nvme : true;
      if (wce) body[2] |= 0x04;
      break;
    }
    case 0x1A:
      if (nvme) break;
      body.assign(40, 0);
      body[0] = 0x1A;
      body[1] = 0x26;
      if (pc == 0x40 && !sata) body[3] = 0x0E;  // IDLE_A, IDLE_B, IDLE_C changeable
      break;
    case 0x1C:
      // DEXCPT while SMART reporting is off, EWASC ("ewasc"), the other
      // flags as the host last set them; MRIE: report on request.
      body.assign(12, 0);
      body[0] = 0x1C | 0x80;  // parameters savable
      body[1] = 0x0A;
      if (!getB(d, "smartEnabled", true)) body[2] |= 0x08;
      if (getB(d, "ewasc", true)) body[2] |= 0x10;
      body[2] |= static_cast<uint8_t>(getU(d, "iecOtherFlags", 0) & 0xE7);
      body[3] = 0x06;
      break;
    case 0x0A: {
      // Extended self-test completion time in seconds at bytes 10-11.
      body.assign(12, 0);
      body[0] = 0x0A | 0x80;
      body[1] = 0x0A;
      putBe16(body, 10, static_cast<uint32_t>(getU(d, "selfTestSeconds", 5400)));
      break;
    }
    default:
      break;
  }
  return body;
}

}  // namespace

ScsiResult modeSense(const Json& d, const uint8_t* cdb, uint32_t unit) {
  const bool ten = cdb[0] == 0x5A;
  const uint8_t page = cdb[2] & 0x3F, pc = cdb[2] & 0xC0;
  if (cdb[3] != 0 && cdb[3] != 0xFF) return check(0x05, 0x24, 0x00);  // no subpages
  std::vector<uint8_t> pages;
  if (page == 0x3F) {
    for (uint8_t p : {0x08, 0x0A, 0x1A, 0x1C}) {
      std::vector<uint8_t> b = modePage(d, p, pc);
      pages.insert(pages.end(), b.begin(), b.end());
    }
  } else {
    pages = modePage(d, page, pc);
  }
  if (pages.empty()) return check(0x05, 0x24, 0x00);

  const bool descriptor = !(cdb[1] & 0x08) && getB(d, "modeBlockDescriptor", true);
  const bool longLba = ten && (cdb[1] & 0x10);
  const uint64_t n = unitBlocks(d, unit);
  const uint32_t bs = unitBlockSize(d, unit);
  std::vector<uint8_t> bd;
  if (descriptor && longLba) {
    bd.assign(16, 0);
    putBe64(bd, 0, n);
    putBe32(bd, 12, bs);
  } else if (descriptor) {
    bd.assign(8, 0);
    putBe32(bd, 0, static_cast<uint32_t>(std::min<uint64_t>(n, 0xFFFFFFFFull)));
    putBe32(bd, 4, bs & 0xFFFFFF);
  }
  std::vector<uint8_t> out(ten ? 8 : 4, 0);
  if (ten) {
    out[4] = bd.size() == 16 ? 0x01 : 0x00;  // LONGLBA
    putBe16(out, 6, static_cast<uint32_t>(bd.size()));
  } else {
    out[3] = static_cast<uint8_t>(bd.size());
  }
  out.insert(out.end(), bd.begin(), bd.end());
  out.insert(out.end(), pages.begin(), pages.end());
  if (ten)
    putBe16(out, 0, static_cast<uint32_t>(out.size() - 2));
  else
    out[0] = static_cast<uint8_t>(out.size() - 1);
  const uint32_t alloc = ten ? static_cast<uint32_t>(cdb[7]) << 8 | cdb[8] : cdb[4];
  if (out.size() > alloc) out.resize(alloc);
  return ScsiResult{0, out, {}};
}

}  // namespace drive
}  // namespace qvsim
