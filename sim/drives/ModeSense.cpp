// MODE SENSE (6) and (10) of every simulated block drive (SPC-4, SBC-3):
// the Caching (08h), Control (0Ah), Power Condition (1Ah, not behind the
// NVMe translation) and Informational Exceptions Control (1Ch) pages, or
// all of them (3Fh), after a block descriptor of the addressed unit's
// capacity and block length (a long one for MODE SENSE(10) with LLBAA)
// unless the host disabled it (DBD) or the model gives none
// ("modeBlockDescriptor" false).
#include <algorithm>

#include "sim/drives/DriveModels.h"
#include "wire/ScsiOps.h"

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
    case scsi::MODE_CACHING: {
      body.assign(20, 0);
      body[0] = scsi::MODE_CACHING;
      body[1] = 0x12;
      const bool wce = pc == scsi::MODE_PC_CURRENT      ? getB(d, "writeCache", true)
                       : pc == scsi::MODE_PC_CHANGEABLE ? !nvme
                                                        : true;
      if (wce) body[2] |= 0x04;
      break;
    }
    case scsi::MODE_POWER_CONDITION:
      if (nvme) break;
      body.assign(40, 0);
      body[0] = scsi::MODE_POWER_CONDITION;
      body[1] = 0x26;
      if (pc == scsi::MODE_PC_CHANGEABLE && !sata) body[3] = 0x0E;  // IDLE_A, IDLE_B, IDLE_C changeable
      break;
    case scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL:
      // DEXCPT while SMART reporting is off, EWASC ("ewasc"), the other
      // flags as the host last set them; MRIE: report on request.
      body.assign(12, 0);
      body[0] = scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL | scsi::MODE_PAGE_SAVABLE;
      body[1] = 0x0A;
      if (!getB(d, "smartEnabled", true)) body[2] |= 0x08;
      if (getB(d, "ewasc", true)) body[2] |= 0x10;
      body[2] |= static_cast<uint8_t>(getU(d, "iecOtherFlags", 0) & 0xE7);
      body[3] = 0x06;
      break;
    case scsi::MODE_CONTROL: {
      // Extended self-test completion time in seconds at bytes 10-11.
      body.assign(12, 0);
      body[0] = scsi::MODE_CONTROL | scsi::MODE_PAGE_SAVABLE;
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
  const uint8_t page = cdb[2] & scsi::MODE_PAGE_MASK, pc = cdb[2] & scsi::MODE_PC_MASK;
  if (cdb[3] != 0 && cdb[3] != scsi::MODE_ALL_SUBPAGES) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);  // no subpages
  std::vector<uint8_t> pages;
  if (page == scsi::MODE_ALL_PAGES) {
    for (uint8_t p : {scsi::MODE_CACHING, scsi::MODE_CONTROL, scsi::MODE_POWER_CONDITION,
                      scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL}) {
      std::vector<uint8_t> b = modePage(d, p, pc);
      pages.insert(pages.end(), b.begin(), b.end());
    }
  } else {
    pages = modePage(d, page, pc);
  }
  if (pages.empty()) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);

  return modeData(cdb, pages, unitBlocks(d, unit), unitBlockSize(d, unit), getB(d, "modeBlockDescriptor", true));
}

ScsiResult modeData(const uint8_t* cdb, const std::vector<uint8_t>& pages, uint64_t n, uint32_t bs, bool withDescriptor) {
  const bool ten = cdb[0] == scsi::OP_MODE_SENSE_10;
  const bool descriptor = !(cdb[1] & scsi::MODE_SENSE_DBD) && withDescriptor;
  const bool longLba = ten && (cdb[1] & scsi::MODE_SENSE_LLBAA);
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
