// SCSI target behaviour of a simulated drive (SPC-4 / SBC-3 subset):
// TEST UNIT READY, INQUIRY with the supported-pages, unit serial number,
// device identification and block device characteristics pages, READ
// CAPACITY (10) and (16), REPORT LUNS and LOG SENSE of the temperature page.
// SATA drives answer through the controller's SCSI/ATA translation (vendor
// "ATA"), NVMe drives through its SCSI/NVMe translation (vendor "NVMe").
#include "sim/devices/ScsiTarget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qvsim {

std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq) {
  std::vector<uint8_t> s(18, 0);
  s[0] = 0x70;
  s[2] = key & 0x0F;
  s[7] = 10;  // additional sense length
  s[12] = asc;
  s[13] = ascq;
  return s;
}

namespace {

void putText(std::vector<uint8_t>& out, size_t at, size_t width, const std::string& s) {
  for (size_t i = 0; i < width; ++i) out[at + i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
}

void be16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v >> 8);
  out[at + 1] = static_cast<uint8_t>(v);
}

void be32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

void be64(std::vector<uint8_t>& out, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) out[at + i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

ScsiResult checkCondition(uint8_t key, uint8_t asc, uint8_t ascq) {
  ScsiResult r;
  r.status = 2;
  r.sense = fixedSense(key, asc, ascq);
  return r;
}

std::string vendorOf(const Json& d) {
  std::string iface = getS(d, "interface");
  if (iface == "SATA") return "ATA";
  if (iface == "NVMe") return "NVMe";
  return getS(d, "vendor");
}

std::vector<uint8_t> standardInquiry(const Json& d) {
  std::vector<uint8_t> out(96, 0);
  out[0] = 0x00;  // direct-access block device
  out[2] = 0x06;  // SPC-4
  out[3] = 0x12;  // HiSup, response data format 2
  out[4] = static_cast<uint8_t>(out.size() - 5);
  out[7] = 0x02;  // command queueing
  putText(out, 8, 8, vendorOf(d));
  std::string model = getS(d, "model");
  if (getS(d, "interface") == "SATA") model = getS(d, "vendor") + " " + model;
  putText(out, 16, 16, model);
  putText(out, 32, 4, getS(d, "firmware"));
  return out;
}

std::vector<uint8_t> vpdPage(const Json& d, uint8_t page, bool* ok) {
  *ok = true;
  std::vector<uint8_t> out(4, 0);
  out[1] = page;
  bool solid = getS(d, "media") == "SSD";
  switch (page) {
    case 0x00: {
      const uint8_t pages[] = {0x00, 0x80, 0x83, 0xB1};
      out.insert(out.end(), pages, pages + sizeof pages);
      break;
    }
    case 0x80: {
      std::string sn = getS(d, "serial");
      out.insert(out.end(), sn.begin(), sn.end());
      break;
    }
    case 0x83: {
      // One NAA designator (8 bytes) for the logical unit and, for SAS, one
      // for the target port, both with protocol identifier SAS.
      uint64_t wwn = std::strtoull(getS(d, "sasAddress", "0").c_str(), nullptr, 16);
      bool sas = getS(d, "interface") == "SAS";
      auto desig = [&](uint8_t assoc, uint64_t id) {
        uint8_t h[4] = {static_cast<uint8_t>((sas ? 0x60 : 0x00) | 0x01),
                        static_cast<uint8_t>((sas ? 0x80 : 0x00) | (assoc << 4) | 0x03), 0, 8};
        out.insert(out.end(), h, h + 4);
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(id >> (56 - 8 * i)));
      };
      desig(0, wwn);
      if (sas) desig(1, wwn + 1);
      break;
    }
    case 0xB1: {
      std::vector<uint8_t> body(60, 0);
      uint32_t rpm = solid ? 1 : static_cast<uint32_t>(getU(d, "rpm", 7200));
      be16(body, 0, rpm);
      body[3] = 0x02;  // 2.5 inch form factor
      out.insert(out.end(), body.begin(), body.end());
      break;
    }
    default:
      *ok = false;
      return out;
  }
  be16(out, 2, static_cast<uint32_t>(out.size() - 4));
  return out;
}

}  // namespace

ScsiResult scsiCommand(const Json& /*ctrl*/, const Json& d, const uint8_t* cdb, uint32_t cdbLength,
                       uint32_t allocation) {
  ScsiResult r;
  if (cdbLength < 6) return checkCondition(0x05, 0x20, 0x00);
  if (getS(d, "state") == "failed") return checkCondition(0x04, 0x44, 0x00);
  bool stopped = getS(d, "powerState", "active") == "stopped";
  uint64_t blocks = getU(d, "blocks");
  uint32_t blockSize = static_cast<uint32_t>(getU(d, "blockSize", 512));
  switch (cdb[0]) {
    case 0x00:  // TEST UNIT READY
      if (stopped) return checkCondition(0x02, 0x04, 0x02);
      return r;
    case 0x12: {  // INQUIRY
      uint32_t alloc = (static_cast<uint32_t>(cdb[3]) << 8) | cdb[4];
      if (cdb[1] & 0x01) {
        bool ok = false;
        r.data = vpdPage(d, cdb[2], &ok);
        if (!ok) return checkCondition(0x05, 0x24, 0x00);
      } else {
        if (cdb[2] != 0) return checkCondition(0x05, 0x24, 0x00);
        r.data = standardInquiry(d);
      }
      allocation = std::min(allocation, alloc);
      break;
    }
    case 0x25: {  // READ CAPACITY (10)
      if (stopped) return checkCondition(0x02, 0x04, 0x02);
      r.data.assign(8, 0);
      uint64_t last = blocks ? blocks - 1 : 0;
      be32(r.data, 0, last > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(last));
      be32(r.data, 4, blockSize);
      break;
    }
    case 0x9E: {  // SERVICE ACTION IN (16)
      if ((cdb[1] & 0x1F) != 0x10 || cdbLength < 16) return checkCondition(0x05, 0x24, 0x00);
      if (stopped) return checkCondition(0x02, 0x04, 0x02);
      r.data.assign(32, 0);
      be64(r.data, 0, blocks ? blocks - 1 : 0);
      be32(r.data, 8, blockSize);
      uint32_t alloc = (static_cast<uint32_t>(cdb[10]) << 24) | (cdb[11] << 16) | (cdb[12] << 8) | cdb[13];
      allocation = std::min(allocation, alloc);
      break;
    }
    case 0xA0: {  // REPORT LUNS: one logical unit, LUN 0
      if (cdbLength < 12) return checkCondition(0x05, 0x20, 0x00);
      r.data.assign(16, 0);
      be32(r.data, 0, 8);
      uint32_t alloc = (static_cast<uint32_t>(cdb[6]) << 24) | (cdb[7] << 16) | (cdb[8] << 8) | cdb[9];
      allocation = std::min(allocation, alloc);
      break;
    }
    case 0x4D: {  // LOG SENSE
      if ((cdb[2] & 0x3F) != 0x0D || cdbLength < 10) return checkCondition(0x05, 0x24, 0x00);
      r.data = {0x0D, 0x00, 0x00, 0x0C,                                       // temperature page
                0x00, 0x00, 0x03, 0x02, 0x00, static_cast<uint8_t>(getU(d, "temperatureC", 30)),
                0x00, 0x01, 0x03, 0x02, 0x00, 60};                            // reference temperature
      uint32_t alloc = (static_cast<uint32_t>(cdb[7]) << 8) | cdb[8];
      allocation = std::min(allocation, alloc);
      break;
    }
    default:
      return checkCondition(0x05, 0x20, 0x00);  // invalid command operation code
  }
  if (r.data.size() > allocation) r.data.resize(allocation);
  return r;
}

}  // namespace qvsim
