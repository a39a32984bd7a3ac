// Commands every simulated block drive answers the same way, whatever its
// protocol: TEST UNIT READY, INQUIRY and its VPD pages, READ CAPACITY (10)
// and (16), REPORT LUNS, MODE SENSE (6) and (10) (ModeSense.cpp), LOG SENSE
// of the temperature page, SECURITY PROTOCOL IN level-0
// discovery and READ (10)/(16) of the drive's first blocks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "sim/drives/DriveModels.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/PortIdentity.h"
#include "sim/model/UnitAddress.h"
#include "wire/AtaOps.h"
#include "wire/ByteOrder.h"
#include "wire/DiskLabel.h"
#include "wire/NvmeOps.h"
#include "wire/ScsiOps.h"

namespace qvsim {

// Builds 18 bytes of fixed-format sense. The additional length of 10 counts the bytes after byte
// 7, so 8 + 10 = 18.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq) {
  std::vector<uint8_t> s(18, 0);
  s[0] = scsi::SENSE_FIXED_CURRENT;
  s[2] = key & 0x0F;
  s[7] = 10;  // additional sense length
  s[12] = asc;
  s[13] = ascq;
  return s;
}

namespace drive {

// A missing or unknown interface counts as SAS. factsOf() applies the same rule to the text it
// collects, and the two must stay in step.
Iface ifaceOf(const Json& d) {
  const std::string_view iface = getSv(d, "interface");
  return iface == "SATA" ? Iface::Sata : iface == "NVMe" ? Iface::Nvme : Iface::Sas;
}

// Gathers what the command handlers need in one pass, so that common() does not search the entry
// again for each value. A member that is absent keeps the default of Facts, while a present one of
// the wrong type takes the fallback given on its line.
Facts factsOf(const Json& d) {
  // One walk of the entry's members instead of a search for each.
  using namespace std::string_view_literals;
  Facts f;
  std::string_view iface;
  const Json* luns = nullptr;
  const Json* namespaces = nullptr;
  uint64_t emulated = 0;
  auto text = [](const Json& v) { return v.is_string() ? std::string_view(v.get_ref<const std::string&>()) : std::string_view(); };
  if (d.is_object())
    for (auto it = d.begin(); it != d.end(); ++it) {
      const std::string_view k = it.key();
      const Json& v = it.value();
      // The state text is resolved to its row in the state table and the row addresses are
      // compared, so the entry counts as failed only if its text resolves to the Failed row.
      if (k == "state"sv) f.failed = v.is_string() && findDriveState(text(v)) == &stateRow(DriveState::Failed);
      else if (k == "interface"sv) iface = text(v);
      else if (k == "powerState"sv) f.stopped = v.is_string() && text(v) == "stopped";
      else if (k == "vendor"sv) f.vendor = text(v);
      else if (k == "model"sv) f.model = text(v);
      else if (k == "serial"sv) f.serial = text(v);
      else if (k == "firmware"sv) f.firmware = text(v);
      else if (k == "blocks"sv) f.blocks = asU(v, 0);
      else if (k == "blockSize"sv) f.blockSize = static_cast<uint32_t>(asU(v, 512));
      else if (k == "protectionType"sv) f.protectionType = asU(v, 0);
      else if (k == "emulatedRatio"sv) emulated = asU(v, 0);
      else if (k == "media"sv) f.ssd = v.is_string() && text(v) == "SSD";
      else if (k == "rpm"sv) f.rpm = asU(v, 7200);
      else if (k == "formFactor"sv) f.formFactor = asU(v, 3);
      else if (k == "emptyDeviceId"sv) f.emptyDeviceId = asB(v, false);
      else if (k == "writeCache"sv) f.writeCache = asB(v, true);
      else if (k == "smartEnabled"sv) f.smartEnabled = asB(v, true);
      else if (k == "ewasc"sv) f.ewasc = asB(v, true);
      else if (k == "modeBlockDescriptor"sv) f.modeBlockDescriptor = asB(v, true);
      else if (k == "iecOtherFlags"sv) f.iecOtherFlags = asU(v, 0);
      else if (k == "selfTestSeconds"sv) f.selfTestSeconds = asU(v, 5400);
      else if (k == "luns"sv) luns = &v;
      else if (k == "namespaces"sv) namespaces = &v;
    }
  f.iface = iface == "SATA" ? Iface::Sata : iface == "NVMe" ? Iface::Nvme : Iface::Sas;
  // True only for the literal text "SAS", whereas iface is also Sas for a missing or unknown text.
  // The device identification page uses this flag, not iface, to set the PIV bit of the logical
  // unit's designator.
  f.sasText = iface == "SAS";
  // Capped at 15 because the value ends up in a four-bit field of READ CAPACITY (16); a configured
  // 20 is reported as 15.
  f.emulatedRatio = static_cast<uint8_t>(std::min<uint64_t>(emulated, 15));
  // unitCount(), from the members found.
  uint64_t n = 0;
  if (f.iface == Iface::Nvme) {
    f.listsNamespaces = namespaces && namespaces->is_array() && !namespaces->empty();
    // A non-empty list counts its entries. Otherwise the member is read as a plain number, and a
    // drive without the member has one namespace.
    n = f.listsNamespaces ? namespaces->size() : namespaces ? asU(*namespaces, 1) : 1;
  } else {
    n = luns ? asU(*luns, 1) : 1;
  }
  // A drive has from 1 to 256 units: a configured 0 becomes 1 and 300 becomes 256. The upper bound
  // keeps each index within the single LUN byte that SAS and SATA units are addressed by.
  f.units = static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(n, 1), 256));
  f.wwn = driveWwn(d);
  // An NVMe drive has no SAS port, so its port address stays 0 and vpd() leaves the port
  // designator out.
  f.portAddress = f.iface == Iface::Nvme ? 0 : drivePortAddress(d);
  f.missing = !driveOnLink(d);
  return f;
}

uint64_t blocks(const Json& d) { return getU(d, "blocks"); }
uint32_t blockSize(const Json& d) { return static_cast<uint32_t>(getU(d, "blockSize", 512)); }
uint32_t unitCount(const Json& d) { return unitCount(d, ifaceOf(d)); }
uint32_t unitCount(const Json& d, Iface iface) { return driveUnitCount(d, iface == Iface::Nvme); }

uint64_t unitBlocks(const Json& d, uint32_t unit) { return unitBlocks(d, ifaceOf(d), unit); }
uint64_t unitBlocks(const Json& d, Iface iface, uint32_t unit) { return driveUnitBlocks(d, iface == Iface::Nvme, unit); }

uint32_t unitBlockSize(const Json& d, uint32_t unit) { return unitBlockSize(d, ifaceOf(d), unit); }

// Only listed namespaces have sizes of their own. In the other cases the units share the drive's
// block count, which Facts already holds, so the entry is not searched again.
uint64_t unitBlocks(const Json& d, const Facts& f, uint32_t unit) {
  return f.listsNamespaces ? unitBlocks(d, f.iface, unit) : f.blocks;
}

uint32_t unitBlockSize(const Json& d, const Facts& f, uint32_t unit) {
  return f.listsNamespaces ? unitBlockSize(d, f.iface, unit) : f.blockSize;
}
uint32_t unitBlockSize(const Json& d, Iface iface, uint32_t unit) {
  return driveUnitBlockSize(d, iface == Iface::Nvme, unit);
}

// Applies the same cap of 15 as factsOf(), for callers that have only the drive's entry.
uint8_t emulatedRatio(const Json& d) { return static_cast<uint8_t>(std::min<uint64_t>(getU(d, "emulatedRatio", 0), 15)); }

namespace {

// Index of the addressed unit of a drive of `units` units, or -1.
int unitAt(uint32_t units, const uint8_t* lun, bool nvme) {
  uint8_t zero[8] = {0};
  // A caller without a LUN field addresses unit 0.
  if (!lun) lun = zero;
  // A namespace is addressed by the LUN field its unit reference gives
  // (no LUN number, its index in byte 1) or by its index.
  uint32_t i = !nvme ? lun[1] : (lun[0] & kNamespaceLunMethod) == kNamespaceLunMethod ? lun[1] : wire::loadLe32(lun);
  // SAS and SATA units use only byte 1, and byte 0 must be zero: 00 03 is unit 3 on a drive of at
  // least four units, while 40 03 is refused.
  if (!nvme && lun[0] != 0) return -1;
  return i < units ? static_cast<int>(i) : -1;
}

}  // namespace

// The number of units follows the drive's own interface; the nvme flag only chooses how the LUN
// bytes are read.
int unitOf(const Json& d, const uint8_t* lun, bool nvme) { return unitAt(unitCount(d), lun, nvme); }

// Builds the refusal the handlers return early: check condition status with fixed sense and no
// data added.
ScsiResult check(uint8_t key, uint8_t asc, uint8_t ascq) {
  ScsiResult r;
  r.status = scsi::STATUS_CHECK_CONDITION;
  r.sense = fixedSense(key, asc, ascq);
  return r;
}

std::string_view productText(const Json& d, char* buf, size_t n) {
  return productText(getSv(d, "vendor"), getSv(d, "model"), buf, n);
}

// Joins vendor and model with one space into the caller's buffer and cuts the result at n
// characters. No terminator is written, and the returned view points into the buffer, so the
// buffer must outlive it.
std::string_view productText(std::string_view vendor, std::string_view model, char* buf, size_t n) {
  size_t at = 0;
  auto add = [&](std::string_view s) {
    for (char ch : s)
      if (at < n) buf[at++] = ch;
  };
  add(vendor);
  add(" ");
  add(model);
  return std::string_view(buf, at);
}

// These writers do not grow the vector or check its size; the caller must have sized it to hold
// the whole field.
void putBe16(std::vector<uint8_t>& v, size_t at, uint32_t x) { wire::storeBe16(v.data() + at, static_cast<uint16_t>(x)); }
void putBe32(std::vector<uint8_t>& v, size_t at, uint32_t x) { wire::storeBe32(v.data() + at, x); }
void putBe64(std::vector<uint8_t>& v, size_t at, uint64_t x) { wire::storeBe64(v.data() + at, x); }
// Fills a fixed-width field: short text is padded with spaces and long text is cut, so "AB" in a
// width of 4 becomes "AB" and two spaces. The vector must already cover the field.
void text(std::vector<uint8_t>& v, size_t at, size_t width, std::string_view s) {
  for (size_t i = 0; i < width; ++i) v[at + i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
}

// Reads the allocation length from where each opcode keeps it. common() uses it to trim its
// answer, so it must have checked beforehand that the CDB is long enough for the field.
uint32_t allocOf(const uint8_t* c) {
  switch (c[0]) {
    case scsi::OP_REQUEST_SENSE:
      return c[4];
    case scsi::OP_INQUIRY:
      return wire::loadBe16(c + 3);
    case scsi::OP_MODE_SENSE_6:
      return c[4];
    case scsi::OP_LOG_SENSE:
      return wire::loadBe16(c + 7);
    case scsi::OP_SERVICE_ACTION_IN_16:
    case scsi::OP_REPORT_LUNS:
      return wire::loadBe32(c + (c[0] == scsi::OP_SERVICE_ACTION_IN_16 ? 10 : 6));
    case scsi::OP_SECURITY_PROTOCOL_IN:
      // With the INC_512 bit set the field counts units of 512 bytes, so a value of 2 allows 1024
      // bytes.
      return (c[4] & scsi::SECURITY_INC_512) ? wire::loadBe32(c + 6) * 512u : wire::loadBe32(c + 6);
    default:
      // Commands without a case here, such as READ CAPACITY (10), set no limit of their own; only
      // the caller's buffer size then applies.
      return 0xFFFFFFFFu;
  }
}

std::vector<uint8_t> capacityData(bool sixteen, uint64_t n, uint32_t bs, uint8_t protection, uint8_t exponent) {
  // The answer carries the address of the last block, not the count: 1000 blocks give 999. Zero
  // blocks also give 0, which avoids wrapping to the largest address.
  const uint64_t last = n ? n - 1 : 0;
  std::vector<uint8_t> v(sixteen ? 32 : 8, 0);
  if (!sixteen) {
    // A last address beyond 32 bits is reported as 0xFFFFFFFF, the value that tells a host to use
    // READ CAPACITY (16) instead.
    putBe32(v, 0, last > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(last));
    putBe32(v, 4, bs);
    return v;
  }
  putBe64(v, 0, last);
  putBe32(v, 8, bs);
  v[12] = protection;
  v[13] = exponent;  // logical blocks per physical block exponent
  return v;
}

namespace {

std::vector<uint8_t> standardInquiry(std::string_view vendor, std::string_view product, std::string_view firmware) {
  std::vector<uint8_t> out(96, 0);
  out[2] = 0x06;
  out[3] = 0x12;
  // The additional length counts the bytes after this one: 96 - 5 = 91.
  out[4] = static_cast<uint8_t>(out.size() - 5);
  out[7] = 0x02;
  text(out, 8, 8, vendor);
  text(out, 16, 16, product);
  text(out, 32, 4, firmware);
  return out;
}

// Starts every page with a four-byte header, lets the case append or fill the body, and writes the
// length last. On false the output may already hold a header, so the caller must discard it;
// common() turns false into an invalid field refusal.
bool vpd(const Json& d, const Facts& f, uint8_t page, std::vector<uint8_t>* out) {
  std::vector<uint8_t>& o = *out;
  o.reserve(64);
  o.assign(4, 0);
  o[1] = page;
  switch (page) {
    case scsi::VPD_SUPPORTED_PAGES: {
      const uint8_t pages[] = {scsi::VPD_SUPPORTED_PAGES, scsi::VPD_UNIT_SERIAL_NUMBER, scsi::VPD_DEVICE_IDENTIFICATION,
                               scsi::VPD_ATA_INFORMATION, scsi::VPD_BLOCK_DEVICE_CHARACTERISTICS,
                               scsi::VPD_VENDOR_FIRMWARE};
      // The ATA page is listed only for SATA drives, matching the refusal in its own case below.
      // The two conditions must agree, or a host would be offered a page that is then refused.
      for (uint8_t p : pages)
        if (p != scsi::VPD_ATA_INFORMATION || f.iface == Iface::Sata) o.push_back(p);
      break;
    }
    case scsi::VPD_ATA_INFORMATION: {
      // SAT ATA Information: the translation's own identity, the signature
      // the device gave at reset (an ATA register Device-to-Host FIS: status
      // 50h, error 01h, count and LBA low 01h), the command that read its
      // identity (IDENTIFY DEVICE) and the IDENTIFY DEVICE data.
      if (f.iface != Iface::Sata) return false;
      // The fixed part ends at byte 60, where the IDENTIFY DEVICE data is appended. The offsets
      // below count from the start of the page, header included.
      o.resize(60, 0);
      text(o, 8, 8, "QUORVEX");
      text(o, 16, 16, "QVSIM SAT");
      text(o, 32, 4, "0100");
      o[36] = 0x34;  // register FIS, device to host
      o[38] = 0x50;  // status: ready, seek complete
      o[39] = 0x01;  // error: no error detected
      o[40] = 0x01;  // LBA low
      o[48] = 0x01;  // count
      o[56] = ata::CMD_IDENTIFY_DEVICE;
      const std::vector<uint8_t> id = ataIdentify(d);
      o.insert(o.end(), id.begin(), id.end());
      break;
    }
    case scsi::VPD_UNIT_SERIAL_NUMBER: {
      // The serial goes in unpadded, so the length of this page varies with the drive.
      o.insert(o.end(), f.serial.begin(), f.serial.end());
      break;
    }
    case scsi::VPD_DEVICE_IDENTIFICATION: {
      // NAA designators (binary, 8 bytes). The logical unit's world wide
      // name first: for SAS and NVMe with protocol identifier SAS (PIV set
      // for SAS), as the controller's translation reports it, so that its WWN
      // reads alike; for SATA without (its identifier at page bytes 8-15,
      // the WWN of ATA IDENTIFY). Then, for a drive on a SAS port (SAS and
      // SATA), the target port: association 1, protocol SAS, PIV set, the
      // port's SAS address.
      const bool sataDrive = f.iface == Iface::Sata;
      auto desig = [&](bool sasProtocol, uint8_t assoc, uint64_t id) {
        // Byte 0 holds the protocol and the binary code set, byte 1 the PIV bit, association and
        // NAA type, byte 3 the identifier length. A drive marked "SAS" gets 61 83 00 08 for its
        // logical unit and 61 93 00 08 for its port; a SATA logical unit gets 01 03 00 08.
        uint8_t h[4] = {static_cast<uint8_t>((sasProtocol ? 0x60 : 0x00) | 0x01),
                        static_cast<uint8_t>((f.sasText || assoc ? 0x80 : 0x00) | (assoc << 4) | 0x03), 0, 8};
        o.insert(o.end(), h, h + 4);
        // The identifier is written most significant byte first.
        for (int i = 0; i < 8; ++i) o.push_back(static_cast<uint8_t>(id >> (56 - 8 * i)));
      };
      // With emptyDeviceId set the page is still answered, but as a bare header with length 0.
      if (!f.emptyDeviceId) {
        desig(!sataDrive, 0, f.wwn);
        if (f.iface != Iface::Nvme) desig(true, 1, f.portAddress);
      }
      break;
    }
    case scsi::VPD_BLOCK_DEVICE_CHARACTERISTICS: {
      o.resize(4 + 60, 0);
      // A rotation rate of 1 is the standard's code for a non-rotating medium, so an SSD reports
      // it whatever "rpm" says.
      uint32_t rpm = f.ssd ? 1 : static_cast<uint32_t>(f.rpm);
      putBe16(o, 4, rpm);
      // Nominal form factor (0 not reported, 2 for 3.5", 3 for 2.5" ...).
      o[4 + 3] = static_cast<uint8_t>(f.formFactor & 0x0F);
      break;
    }
    case scsi::VPD_VENDOR_FIRMWARE: {
      // Vendor page: the firmware revision as the drive reports it.
      o.resize(4 + 16);
      text(o, 4, 16, f.firmware);
      break;
    }
    default:
      return false;
  }
  // Written after the switch because the body sizes differ. The length leaves out the four header
  // bytes: the 64-byte block device characteristics page reports 60.
  putBe16(o, 2, static_cast<uint32_t>(o.size() - 4));
  return true;
}

// The list length leaves out the 8-byte header, so two units give 16 in a 24-byte answer. The
// entries use the forms unitAt() reads back: a little-endian index for NVMe, byte 1 for the
// others.
std::vector<uint8_t> reportLuns(uint32_t n, bool nvme) {
  std::vector<uint8_t> out(8 + 8 * n, 0);
  putBe32(out, 0, 8 * n);
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t* e = out.data() + 8 + 8 * i;
    if (nvme) {
      e[0] = static_cast<uint8_t>(i);
      e[1] = static_cast<uint8_t>(i >> 8);
    } else {
      e[1] = static_cast<uint8_t>(i);
    }
  }
  return out;
}

}  // namespace

// A drive without "sed" does not answer security commands at all. "unlocking" answers but reports
// no locking support; other texts report it, and those not named below add no class.
SecurityFeatures securityFeatures(const Json& d) {
  const std::string_view sed = getSv(d, "sed", "none");
  SecurityFeatures f;
  f.answers = sed != "none";
  f.locking = f.answers && sed != "unlocking";
  if (sed == "enterprise") f.classes = {kSscEnterprise};
  if (sed == "opal") f.classes = {kSscOpal};
  if (sed == "ruby") f.classes = {kSscRuby};
  if (sed == "rubyEnterprise") f.classes = {kSscRuby, kSscEnterprise};
  return f;
}

std::vector<uint8_t> securityDiscovery(const Json& d) {
  const SecurityFeatures sec = securityFeatures(d);
  std::vector<uint8_t> out(512, 0);
  // Descriptors start after the 48-byte header. Each call of the lambda writes one descriptor
  // header, moves the position past the body and returns where that body starts, so the caller can
  // fill it in.
  size_t at = 48;
  auto feature = [&](uint16_t code, uint8_t len) {
    putBe16(out, at, code);
    out[at + 2] = 0x10;
    out[at + 3] = len;
    size_t body = at + 4;
    at += 4 + len;
    return body;
  };
  feature(0x0001, 12);                 // TPer
  size_t locking = feature(0x0002, 12);  // Locking
  out[locking] = sec.locking ? 0x01 : 0;  // Locking Supported
  for (uint16_t ssc : sec.classes) feature(ssc, 16);
  // The length leaves out its own four bytes. A drive with one class ends at 48 + 16 + 16 + 20 =
  // 100 and reports 96; the rest of the 512 bytes stays zero.
  putBe32(out, 0, static_cast<uint32_t>(at - 4));
  return out;
}

// Produces block contents on the fly: only blocks 0 and 1 can hold data, and the others read as
// zeros. The address range and the size are not checked here, so the caller must bound count
// before the buffer is allocated.
std::vector<uint8_t> readBlocks(const Json& d, uint64_t lba, uint32_t count) {
  const uint32_t bs = blockSize(d);
  std::vector<uint8_t> out(static_cast<size_t>(count) * bs, 0);
  const std::string_view image = getSv(d, "bootImage", "none");
  const uint64_t entryLba = getU(d, "gptEntryLba", 2);
  for (uint32_t k = 0; k < count; ++k) {
    uint64_t b = lba + k;
    uint8_t* blk = out.data() + static_cast<size_t>(k) * bs;
    if (b == 0 && image != "none" && bs >= 512) {
      // "gptNoHeader" writes the protective MBR but leaves block 1 zero, which gives a disk that
      // announces a GPT without having its header. Any text other than "none" and the two GPT ones
      // gives an ordinary partition starting at block 2048.
      bool gpt = image == "gpt" || image == "gptNoHeader";
      DISK_MBR mbr;
      std::memcpy(&mbr, blk, sizeof mbr);
      mbr.partition[0].partitionType = gpt ? DISK_MBR_TYPE_GPT_PROTECTIVE : 0x83;
      mbr.partition[0].firstLba = gpt ? 1 : 0x0800;
      mbr.signature[0] = 0x55;
      mbr.signature[1] = 0xAA;
      std::memcpy(blk, &mbr, sizeof mbr);
    } else if (b == 1 && image == "gpt" && bs >= sizeof(DISK_GPT_HEADER)) {
      DISK_GPT_HEADER h;
      // Fields not set below stay zero.
      std::memset(&h, 0, sizeof h);
      std::memcpy(h.signature, "EFI PART", sizeof h.signature);
      h.partitionEntryLba = entryLba;
      h.numberOfPartitionEntries = static_cast<uint32_t>(getU(d, "gptEntries", 128));
      h.sizeOfPartitionEntry = 128;
      std::memcpy(blk, &h, sizeof h);
    }
  }
  return out;
}

// The inquiry answers are obtained by running real CDBs through common(), so they match what a
// host would receive for the same unit.
DiscoveryData discoveryData(const Json& d, const Facts& f, uint32_t unit) {
  DiscoveryData out;
  // The LUN of the unit as REPORT LUNS gives it.
  uint8_t lun[8] = {0};
  // The LUN must have the form unitAt() decodes for this interface, otherwise the inquiries would
  // address a different unit.
  if (f.iface == Iface::Nvme) wire::storeLe32(lun, unit);
  else lun[1] = static_cast<uint8_t>(unit);
  auto inquiry = [&](uint8_t evpd, uint8_t page) {
    const uint8_t cdb[6] = {scsi::OP_INQUIRY, evpd, page, 0x02, 0x00, 0x00};  // 512 bytes at most
    DriveCdb c{cdb, sizeof cdb, 512, lun};
    bool handled = false;
    ScsiResult r = common(d, f, f.iface, c, &handled);
    // A refused inquiry becomes empty data instead of an error.
    return r.status == scsi::STATUS_GOOD ? r.data : std::vector<uint8_t>();
  };
  out.inquiry = inquiry(0, 0);
  out.deviceId = inquiry(scsi::INQUIRY_EVPD, scsi::VPD_DEVICE_IDENTIFICATION);
  // A SAS drive has no identify command of its own, so its standard inquiry data stands in.
  out.identify = f.iface == Iface::Sata   ? ataIdentify(d)
                 : f.iface == Iface::Nvme ? nvmeIdentify(d, nvme::CNS_CONTROLLER, 0)
                                          : out.inquiry;
  return out;
}

// The protocol selects the LUN form and the standard INQUIRY identity, while units, sizes and VPD
// pages follow the drive's facts. handled turns false only for an opcode without a case, which the
// caller may then answer; a refused LUN counts as handled whatever the opcode. Most answers are
// trimmed at the end, but MODE SENSE and READ return on their own.
ScsiResult common(const Json& d, const Facts& f, Iface protocol, const DriveCdb& c, bool* handled) {
  *handled = true;
  const uint8_t* cdb = c.cdb;
  const bool nvme = protocol == Iface::Nvme;
  const bool stopped = f.stopped;
  ScsiResult r;
  const uint32_t units = f.units;
  int unit = unitAt(units, c.lun, nvme);
  // INQUIRY and REPORT LUNS must answer at any LUN so that a host can discover the units. For the
  // other opcodes unit is not negative past this line, which the casts to unsigned below rely on.
  if (unit < 0 && cdb[0] != scsi::OP_INQUIRY && cdb[0] != scsi::OP_REPORT_LUNS) return check(scsi::SENSE_LUN_NOT_SUPPORTED);
  switch (cdb[0]) {
    case scsi::OP_TEST_UNIT_READY:
      if (stopped) return check(scsi::SENSE_START_UNIT_REQUIRED);
      return r;
    case scsi::OP_INQUIRY:
      if (cdb[1] & scsi::INQUIRY_EVPD) {
        if (!vpd(d, f, cdb[2], &r.data)) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      } else {
        if (cdb[2] != 0) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
        char product[16];  // the product identification's width
        r.data = protocol == Iface::Sata   ? standardInquiry("ATA", productText(f.vendor, f.model, product, sizeof product), f.firmware)
                 : protocol == Iface::Nvme ? standardInquiry("NVMe", f.model, f.firmware)
                                           : standardInquiry(f.vendor, f.model, f.firmware);
        // The inquiry still succeeds at an absent unit; byte 0 alone tells the host that nothing
        // is there.
        if (unit < 0) r.data[0] = scsi::DEVICE_NO_LOGICAL_UNIT;  // no logical unit at this LUN
      }
      break;
    case scsi::OP_READ_CAPACITY_10:
      if (stopped) return check(scsi::SENSE_START_UNIT_REQUIRED);
      r.data = capacityData(false, unitBlocks(d, f, static_cast<uint32_t>(unit)),
                            unitBlockSize(d, f, static_cast<uint32_t>(unit)), 0, 0);
      break;
    case scsi::OP_SERVICE_ACTION_IN_16: {
      // The length check also protects allocOf(), which reads CDB bytes 10 to 13 for this opcode.
      if ((cdb[1] & scsi::SA_MASK) != scsi::SA_READ_CAPACITY_16 || c.length < 16) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      if (stopped) return check(scsi::SENSE_START_UNIT_REQUIRED);
      // Bit 0 says protection is enabled and the bits above it hold the type less one, so types 1,
      // 2 and 3 give 1, 3 and 5, and 0 gives 0.
      const uint64_t pt = f.protectionType;
      r.data = capacityData(true, unitBlocks(d, f, static_cast<uint32_t>(unit)),
                            unitBlockSize(d, f, static_cast<uint32_t>(unit)),
                            static_cast<uint8_t>(pt ? ((pt - 1) << 1) | 1 : 0), f.emulatedRatio);
      break;
    }
    case scsi::OP_REPORT_LUNS:
      r.data = reportLuns(units, nvme);
      break;
    case scsi::OP_MODE_SENSE_6:
    case scsi::OP_MODE_SENSE_10: {
      if (cdb[0] == scsi::OP_MODE_SENSE_10 && c.length < 10) return check(scsi::SENSE_INVALID_OPCODE);
      ScsiResult m = modeSense(d, f, cdb, static_cast<uint32_t>(unit));
      // This answer returns directly and skips the trim by allocOf() at the end; here it is cut
      // only to the caller's buffer.
      if (m.data.size() > c.allocation) m.data.resize(c.allocation);
      return m;
    }
    case scsi::OP_LOG_SENSE:
      if ((cdb[2] & scsi::LOG_PAGE_MASK) != scsi::LOG_TEMPERATURE || c.length < 10) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      // Temperature (parameter 0) and reference temperature (1).
      r.data = {scsi::LOG_TEMPERATURE, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x03, 0x02, 0x00,
                temperatureByte(d), 0x00, 0x01, 0x03, 0x02, 0x00, tripTemperatureByte(d)};
      break;
    case scsi::OP_SECURITY_PROTOCOL_IN:
      if (!securityFeatures(d).answers) return check(scsi::SENSE_INVALID_OPCODE);
      if (cdb[1] != scsi::SECURITY_PROTOCOL_TCG || wire::loadBe16(cdb + 2) != scsi::SECURITY_TCG_LEVEL0_DISCOVERY) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      r.data = securityDiscovery(d);
      break;
    case scsi::OP_READ_10:
    case scsi::OP_READ_16: {
      if (stopped) return check(scsi::SENSE_START_UNIT_REQUIRED);
      uint64_t lba = 0;
      uint32_t count = 0;
      if (cdb[0] == scsi::OP_READ_10) {
        lba = wire::loadBe32(cdb + 2);
        count = wire::loadBe16(cdb + 7);
      } else {
        if (c.length < 16) return check(scsi::SENSE_INVALID_OPCODE);
        lba = wire::loadBe64(cdb + 2);
        count = wire::loadBe32(cdb + 10);
      }
      // Comparing count with the blocks left avoids the overflow that lba + count could have. With
      // 1000 blocks, a read of 2 at 998 passes and a read of 3 is refused.
      if (lba >= f.blocks || count > f.blocks - lba) return check(scsi::SENSE_LBA_OUT_OF_RANGE);
      uint64_t bytes = static_cast<uint64_t>(count) * f.blockSize;
      // A read larger than the caller's buffer is refused, not cut short. The 64 MiB ceiling keeps
      // a huge count from reaching the allocation in readBlocks().
      if (bytes > c.allocation || bytes > (64u << 20)) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      r.data = readBlocks(d, lba, count);
      return r;
    }
    default:
      *handled = false;
      return r;
  }
  // The smaller of the caller's buffer and the CDB's allocation length wins. Only the bytes are
  // cut: length fields inside the data keep their full value, so a host can see that more was
  // available.
  uint32_t alloc = std::min(c.allocation, allocOf(cdb));
  if (r.data.size() > alloc) r.data.resize(alloc);
  return r;
}

}  // namespace drive
}  // namespace qvsim
