// MODE SENSE (6) and (10) of every simulated block drive (SPC-4, SBC-3):
// the Caching (08h), Control (0Ah), Power Condition (1Ah, not behind the
// NVMe translation) and Informational Exceptions Control (1Ch) pages, a SAS
// drive's Read-Write Error Recovery (01h), Disconnect-Reconnect (02h) and
// SAS Protocol-Specific Logical Unit (18h) and Port (19h, short format)
// pages, or all of them (3Fh), after a block descriptor of the addressed unit's
// capacity and block length (a long one for MODE SENSE(10) with LLBAA)
// unless the host disabled it (DBD) or the model gives none
// ("modeBlockDescriptor" false).
#include <algorithm>

#include "sim/drives/DriveModels.h"
#include "wire/ScsiOps.h"

namespace qvsim {
namespace drive {

namespace {

// Appends one page's bytes for page control pc (0 current, 0x40
// changeable, 0x80 default, 0xC0 saved) to out; false when the drive has
// no such page.
bool appendModePage(const Facts& f, uint8_t page, uint8_t pc, std::vector<uint8_t>& out) {
  const bool nvme = f.iface == Iface::Nvme, sata = f.iface == Iface::Sata;
  const size_t at = out.size();
  switch (page) {
    case scsi::MODE_CACHING: {
      out.resize(at + 20, 0);
      uint8_t* body = out.data() + at;
      body[0] = scsi::MODE_CACHING;
      body[1] = 0x12;
      const bool wce = pc == scsi::MODE_PC_CURRENT      ? f.writeCache
                       : pc == scsi::MODE_PC_CHANGEABLE ? !nvme
                                                        : true;
      if (wce) body[2] |= 0x04;
      return true;
    }
    case scsi::MODE_POWER_CONDITION: {
      if (nvme) return false;
      out.resize(at + 40, 0);
      uint8_t* body = out.data() + at;
      body[0] = scsi::MODE_POWER_CONDITION;
      body[1] = 0x26;
      if (pc == scsi::MODE_PC_CHANGEABLE && !sata) body[3] = 0x0E;  // IDLE_A, IDLE_B, IDLE_C changeable
      return true;
    }
    case scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL: {
      // DEXCPT while SMART reporting is off, EWASC ("ewasc"), the other
      // flags as the host last set them; MRIE: report on request.
      out.resize(at + 12, 0);
      uint8_t* body = out.data() + at;
      body[0] = scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL | scsi::MODE_PAGE_SAVABLE;
      body[1] = 0x0A;
      if (!f.smartEnabled) body[2] |= 0x08;
      if (f.ewasc) body[2] |= 0x10;
      body[2] |= static_cast<uint8_t>(f.iecOtherFlags & 0xE7);
      body[3] = 0x06;
      return true;
    }
    case scsi::MODE_READ_WRITE_ERROR_RECOVERY: {
      // Automatic write and read reallocation (AWRE, ARRE), read and write
      // retry counts and the recovery time limit (ms); none changeable.
      if (f.iface != Iface::Sas) return false;
      out.resize(at + 12, 0);
      out[at] = scsi::MODE_READ_WRITE_ERROR_RECOVERY | scsi::MODE_PAGE_SAVABLE;
      out[at + 1] = 0x0A;
      if (pc != scsi::MODE_PC_CHANGEABLE) {
        out[at + 2] = 0xC0;
        out[at + 3] = 24;
        out[at + 8] = 24;
        putBe16(out, at + 10, 8000);
      }
      return true;
    }
    case scsi::MODE_DISCONNECT_RECONNECT: {
      // SAS: no bus inactivity, disconnect or connect time limit; the
      // maximum and first burst sizes (512-byte units) unlimited.
      if (f.iface != Iface::Sas) return false;
      out.resize(at + 16, 0);
      out[at] = scsi::MODE_DISCONNECT_RECONNECT | scsi::MODE_PAGE_SAVABLE;
      out[at + 1] = 0x0E;
      return true;
    }
    case scsi::MODE_PROTOCOL_SPECIFIC_LU: {
      // SAS logical unit page: protocol identifier 6, transport layer
      // retries off.
      if (f.iface != Iface::Sas) return false;
      out.resize(at + 8, 0);
      out[at] = scsi::MODE_PROTOCOL_SPECIFIC_LU | scsi::MODE_PAGE_SAVABLE;
      out[at + 1] = 0x06;
      if (pc != scsi::MODE_PC_CHANGEABLE) out[at + 2] = scsi::PROTOCOL_ID_SAS;
      return true;
    }
    case scsi::MODE_PROTOCOL_SPECIFIC_PORT: {
      // SAS port page, short format: protocol identifier 6, the I_T nexus
      // loss time and the initiator response timeout (ms).
      if (f.iface != Iface::Sas) return false;
      out.resize(at + 16, 0);
      out[at] = scsi::MODE_PROTOCOL_SPECIFIC_PORT | scsi::MODE_PAGE_SAVABLE;
      out[at + 1] = 0x0E;
      if (pc != scsi::MODE_PC_CHANGEABLE) {
        out[at + 2] = scsi::PROTOCOL_ID_SAS;
        putBe16(out, at + 4, 2000);
        putBe16(out, at + 6, 2000);
      }
      return true;
    }
    case scsi::MODE_CONTROL: {
      // Extended self-test completion time in seconds at bytes 10-11.
      out.resize(at + 12, 0);
      out[at] = scsi::MODE_CONTROL | scsi::MODE_PAGE_SAVABLE;
      out[at + 1] = 0x0A;
      putBe16(out, at + 10, static_cast<uint32_t>(f.selfTestSeconds));
      return true;
    }
    default:
      return false;
  }
}

// Bytes of the mode parameter header and of the block descriptor MODE
// SENSE cdb answers with (the descriptor's when `descriptor`).
size_t headerBytes(const uint8_t* cdb, bool descriptor) {
  const bool ten = cdb[0] == scsi::OP_MODE_SENSE_10;
  const bool longLba = ten && (cdb[1] & scsi::MODE_SENSE_LLBAA);
  const size_t bd = !(cdb[1] & scsi::MODE_SENSE_DBD) && descriptor ? (longLba ? 16 : 8) : 0;
  return (ten ? 8 : 4) + bd;
}

// Fills the header and block descriptor before the pages in out (whose
// first headerBytes() bytes are theirs) and cuts out to the allocation
// length.
ScsiResult finishModeData(const uint8_t* cdb, std::vector<uint8_t> out, uint64_t n, uint32_t bs, bool withDescriptor) {
  const bool ten = cdb[0] == scsi::OP_MODE_SENSE_10;
  const bool descriptor = !(cdb[1] & scsi::MODE_SENSE_DBD) && withDescriptor;
  const bool longLba = ten && (cdb[1] & scsi::MODE_SENSE_LLBAA);
  const size_t head = ten ? 8 : 4;
  const size_t bdBytes = descriptor ? (longLba ? 16 : 8) : 0;
  if (descriptor && longLba) {
    putBe64(out, head, n);
    putBe32(out, head + 12, bs);
  } else if (descriptor) {
    putBe32(out, head, static_cast<uint32_t>(std::min<uint64_t>(n, 0xFFFFFFFFull)));
    putBe32(out, head + 4, bs & 0xFFFFFF);
  }
  if (ten) {
    out[4] = bdBytes == 16 ? 0x01 : 0x00;  // LONGLBA
    putBe16(out, 6, static_cast<uint32_t>(bdBytes));
    putBe16(out, 0, static_cast<uint32_t>(out.size() - 2));
  } else {
    out[3] = static_cast<uint8_t>(bdBytes);
    out[0] = static_cast<uint8_t>(out.size() - 1);
  }
  const uint32_t alloc = ten ? static_cast<uint32_t>(cdb[7]) << 8 | cdb[8] : cdb[4];
  if (out.size() > alloc) out.resize(alloc);
  ScsiResult r;
  r.data = std::move(out);
  return r;
}

}  // namespace

ScsiResult modeSense(const Json& d, const uint8_t* cdb, uint32_t unit) { return modeSense(d, factsOf(d), cdb, unit); }

ScsiResult modeSense(const Json& d, const Facts& f, const uint8_t* cdb, uint32_t unit) {
  const uint8_t page = cdb[2] & scsi::MODE_PAGE_MASK, pc = cdb[2] & scsi::MODE_PC_MASK;
  if (cdb[3] != 0 && cdb[3] != scsi::MODE_ALL_SUBPAGES) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);  // no subpages
  const bool descriptor = f.modeBlockDescriptor;
  const size_t head = headerBytes(cdb, descriptor);
  std::vector<uint8_t> out;
  out.reserve(head + 84);
  out.resize(head, 0);
  if (page == scsi::MODE_ALL_PAGES) {
    for (uint8_t p : {scsi::MODE_READ_WRITE_ERROR_RECOVERY, scsi::MODE_DISCONNECT_RECONNECT, scsi::MODE_CACHING,
                      scsi::MODE_CONTROL, scsi::MODE_PROTOCOL_SPECIFIC_LU, scsi::MODE_PROTOCOL_SPECIFIC_PORT,
                      scsi::MODE_POWER_CONDITION, scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL})
      appendModePage(f, p, pc, out);
  } else {
    appendModePage(f, page, pc, out);
  }
  if (out.size() == head) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
  return finishModeData(cdb, std::move(out), unitBlocks(d, f, unit), unitBlockSize(d, f, unit), descriptor);
}

ScsiResult modeData(const uint8_t* cdb, const std::vector<uint8_t>& pages, uint64_t n, uint32_t bs, bool withDescriptor) {
  const size_t head = headerBytes(cdb, withDescriptor);
  std::vector<uint8_t> out(head, 0);
  out.insert(out.end(), pages.begin(), pages.end());
  return finishModeData(cdb, std::move(out), n, bs, withDescriptor);
}

}  // namespace drive
}  // namespace qvsim
