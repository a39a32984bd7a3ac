// The simulated SES device of an enclosure (SPC-4 INQUIRY, REQUEST SENSE,
// SES-3 diagnostic pages 1 and 2, SPC-4 SET TIMESTAMP, WRITE BUFFER).
#include "sim/drives/SesDevice.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "sim/drives/FirmwareDownload.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"
#include "wire/SesPages.h"

namespace qvsim {

namespace {

constexpr uint8_t kEnclosureServicesDevice = scsi::DEVICE_ENCLOSURE_SERVICES;
constexpr uint8_t kConfigurationPage = ses::PAGE_CONFIGURATION;
constexpr uint8_t kStatusPage = ses::PAGE_ENCLOSURE_STATUS;
constexpr size_t kEnclosureDescriptorBytes = 40;    // 4 + descriptor length 36

uint64_t hexOf(const Json& o, const char* key) { return std::strtoull(getS(o, key, "0").c_str(), nullptr, 16); }

// One element's status element (4 bytes): status code, then bytes 1-3.
struct Element {
  uint8_t b[4] = {0, 0, 0, 0};
};

struct TypeDescriptor {
  uint8_t type = 0;
  uint8_t subenclosure = 0;
  std::string text;
  std::vector<Element> elements;
};

std::vector<TypeDescriptor> typesOf(const Json& list, uint8_t subenclosure) {
  std::vector<TypeDescriptor> out;
  for (const auto& t : list) {
    if (!t.is_object()) continue;
    TypeDescriptor d;
    d.type = static_cast<uint8_t>(getU(t, "type"));
    d.subenclosure = subenclosure;
    d.text = getS(t, "text");
    if (t.contains("elements") && t["elements"].is_array()) {
      for (const auto& e : t["elements"]) {
        Element x;
        x.b[0] = static_cast<uint8_t>(getU(e, "status", ses::STATUS_OK) & ses::STATUS_CODE_MASK);
        const Json& bytes = getA(e, "bytes");
        for (size_t i = 0; i < 3 && i < bytes.size(); ++i)
          if (bytes[i].is_number()) x.b[i + 1] = static_cast<uint8_t>(bytes[i].get<int64_t>());
        d.elements.push_back(x);
      }
    } else {
      Element x;
      x.b[0] = static_cast<uint8_t>(getU(t, "status", ses::STATUS_OK) & ses::STATUS_CODE_MASK);
      d.elements.assign(std::min<uint64_t>(getU(t, "count"), 255), x);
    }
    if (d.elements.size() > 255) d.elements.resize(255);
    out.push_back(d);
  }
  return out;
}

// The type descriptors of every subenclosure, primary first.
std::vector<std::vector<TypeDescriptor>> subenclosuresOf(const Json& encl) {
  const Json& ses = getO(encl, "ses");
  std::vector<std::vector<TypeDescriptor>> out;
  out.push_back(typesOf(getA(ses, "types"), 0));
  uint8_t id = 1;
  for (const auto& s : getA(ses, "subenclosures")) out.push_back(typesOf(getA(s, "types"), id++));
  return out;
}

std::vector<uint8_t> cut(std::vector<uint8_t> v, uint32_t allocation) {
  if (v.size() > allocation) v.resize(allocation);
  return v;
}

ScsiResult answer(std::vector<uint8_t> v, uint32_t allocation) {
  ScsiResult r;
  r.data = cut(std::move(v), allocation);
  return r;
}

std::vector<uint8_t> inquiry(const Json& encl) {
  std::vector<uint8_t> v(248, 0);
  v[0] = kEnclosureServicesDevice;
  v[2] = 6;  // SPC-4
  v[3] = 2;
  v[4] = static_cast<uint8_t>(v.size() - 5);
  v[6] = 0x40;  // EncServ
  drive::text(v, 8, 8, getS(encl, "vendor", "QUORVEX"));
  drive::text(v, 16, 16, getS(encl, "product"));
  drive::text(v, 32, 4, getS(encl, "firmware", "0001"));
  drive::text(v, 36, 20, getS(getO(encl, "ses"), "vendorSpecific"));
  return v;
}

std::vector<uint8_t> vpd(const Json& encl, uint8_t page, bool* known) {
  const std::string serial = getS(getO(encl, "ses"), "serial");
  *known = true;
  if (page == scsi::VPD_SUPPORTED_PAGES) {
    std::vector<uint8_t> v = {kEnclosureServicesDevice, scsi::VPD_SUPPORTED_PAGES, 0x00, 0x00,
                              scsi::VPD_SUPPORTED_PAGES};
    if (!serial.empty()) v.push_back(scsi::VPD_UNIT_SERIAL_NUMBER);
    v.push_back(scsi::VPD_DEVICE_IDENTIFICATION);
    v[3] = static_cast<uint8_t>(v.size() - 4);
    return v;
  }
  if (page == scsi::VPD_UNIT_SERIAL_NUMBER && !serial.empty()) {
    std::vector<uint8_t> v(4 + serial.size(), 0);
    v[0] = kEnclosureServicesDevice;
    v[1] = scsi::VPD_UNIT_SERIAL_NUMBER;
    drive::putBe16(v, 2, static_cast<uint32_t>(serial.size()));
    drive::text(v, 4, serial.size(), serial);
    return v;
  }
  if (page == scsi::VPD_DEVICE_IDENTIFICATION) {
    std::vector<uint8_t> v(16, 0);
    v[0] = kEnclosureServicesDevice;
    v[1] = scsi::VPD_DEVICE_IDENTIFICATION;
    v[3] = 12;
    v[4] = 0x01;  // binary
    v[5] = 0x03;  // NAA
    v[7] = 8;
    drive::putBe64(v, 8, hexOf(getO(encl, "ses"), "sasAddress"));
    return v;
  }
  *known = false;
  return {};
}

}  // namespace

Json* findSesEnclosure(Json& ctrl, uint32_t pid) {
  if (!ctrl.contains("enclosures") || !ctrl["enclosures"].is_array()) return nullptr;
  for (auto& e : ctrl["enclosures"])
    if (e.contains("ses") && e["ses"].is_object() && getU(e["ses"], "pid", 0xFFFF) == pid) return &e;
  return nullptr;
}

const Json* findSesEnclosure(const Json& ctrl, uint32_t pid) {
  for (const auto& e : getA(ctrl, "enclosures"))
    if (e.contains("ses") && e["ses"].is_object() && getU(e["ses"], "pid", 0xFFFF) == pid) return &e;
  return nullptr;
}

std::vector<uint32_t> sesDevicePids(const Json& ctrl) {
  std::vector<uint32_t> out;
  for (const auto& e : getA(ctrl, "enclosures"))
    if (e.contains("ses") && e["ses"].is_object() && getU(e["ses"], "pid", 0xFFFF) != 0xFFFF)
      out.push_back(static_cast<uint32_t>(getU(e["ses"], "pid")));
  return out;
}

std::vector<uint8_t> sesConfigurationPage(const Json& encl) {
  const auto subs = subenclosuresOf(encl);
  const Json& ses = getO(encl, "ses");
  std::vector<uint8_t> v(8, 0);
  v[0] = kConfigurationPage;
  v[1] = static_cast<uint8_t>(subs.size() - 1);
  for (size_t s = 0; s < subs.size(); ++s) {
    size_t at = v.size();
    v.resize(at + kEnclosureDescriptorBytes, 0);
    v[at] = 0x11;  // one enclosure services process, this one
    v[at + 1] = static_cast<uint8_t>(s);
    v[at + 2] = static_cast<uint8_t>(subs[s].size());
    v[at + 3] = static_cast<uint8_t>(kEnclosureDescriptorBytes - 4);
    drive::putBe64(v, at + 4, hexOf(ses, "logicalId") + s);
    drive::text(v, at + 12, 8, getS(encl, "vendor", "QUORVEX"));
    drive::text(v, at + 20, 16, getS(encl, "product"));
    drive::text(v, at + 36, 4, getS(encl, "firmware", "0001"));
  }
  for (const auto& sub : subs)
    for (const TypeDescriptor& t : sub)
      v.insert(v.end(), {t.type, static_cast<uint8_t>(t.elements.size()), t.subenclosure,
                         static_cast<uint8_t>(std::min<size_t>(t.text.size(), 255))});
  for (const auto& sub : subs)
    for (const TypeDescriptor& t : sub) v.insert(v.end(), t.text.begin(), t.text.begin() + std::min<size_t>(t.text.size(), 255));
  drive::putBe16(v, 2, static_cast<uint32_t>(v.size() - 4));
  return v;
}

std::vector<uint8_t> sesStatusPage(const Json& encl) {
  std::vector<uint8_t> v(8, 0);
  v[0] = kStatusPage;
  for (const auto& sub : subenclosuresOf(encl)) {
    for (const TypeDescriptor& t : sub) {
      v.insert(v.end(), {ses::STATUS_OK, 0, 0, 0});  // overall status element
      for (const Element& e : t.elements) v.insert(v.end(), e.b, e.b + 4);
    }
  }
  drive::putBe16(v, 2, static_cast<uint32_t>(v.size() - 4));
  return v;
}

ScsiResult sesScsiCommand(Json& encl, const DriveCdb& c, const uint8_t* data, uint32_t dataLength) {
  const uint8_t* cdb = c.cdb;
  switch (cdb[0]) {
    case scsi::OP_TEST_UNIT_READY:
      return ScsiResult{};
    case scsi::OP_REQUEST_SENSE:
      // No condition to report: fixed-format NO SENSE, or the descriptor
      // format when the host asks for it (DESC), cut to the allocation.
      return answer(cdb[1] & 0x01 ? std::vector<uint8_t>{scsi::SENSE_DESCRIPTOR_CURRENT, 0, 0, 0, 0, 0, 0, 0}
                                  : fixedSense(scsi::SENSE_NONE),
                    std::min<uint32_t>(cdb[4], c.allocation));
    case scsi::OP_INQUIRY: {
      uint32_t alloc = std::min<uint32_t>(wire::loadBe16(cdb + 3), c.allocation);
      if ((cdb[1] & scsi::INQUIRY_EVPD) == 0) return answer(inquiry(encl), alloc);
      bool known = false;
      std::vector<uint8_t> page = vpd(encl, cdb[2], &known);
      if (!known) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      return answer(page, alloc);
    }
    case scsi::OP_RECEIVE_DIAGNOSTIC_RESULTS: {
      uint32_t alloc = std::min<uint32_t>(wire::loadBe16(cdb + 3), c.allocation);
      if ((cdb[1] & ses::PAGE_CODE_VALID) == 0) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      if (cdb[2] == kConfigurationPage) return answer(sesConfigurationPage(encl), alloc);
      if (cdb[2] == kStatusPage) return answer(sesStatusPage(encl), alloc);
      return drive::check(scsi::SENSE_UNSUPPORTED_ENCLOSURE_FUNCTION);
    }
    case scsi::OP_MAINTENANCE_OUT: {
      if ((cdb[1] & scsi::SA_MASK) != scsi::SA_SET_TIMESTAMP) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      const uint32_t length = wire::loadBe32(cdb + 6);
      if (length < 10 || !data || dataLength < 10) return drive::check(scsi::SENSE_PARAMETER_LIST_LENGTH);
      uint64_t ms = 0;
      for (int i = 4; i < 10; ++i) ms = ms << 8 | data[i];
      encl["ses"]["timeMs"] = ms;
      return ScsiResult{};
    }
    case scsi::OP_WRITE_BUFFER:
      return writeBufferCommand(encl, "firmware", cdb, data, dataLength);
    default:
      return drive::check(scsi::SENSE_INVALID_OPCODE);
  }
}

}  // namespace qvsim

namespace qvsim {

namespace {

// SES-3 element types the enclosure record counts.
constexpr uint8_t kPowerSupply = ses::ELEMENT_POWER_SUPPLY;
constexpr uint8_t kCooling = ses::ELEMENT_COOLING;
constexpr uint8_t kTemperatureSensor = ses::ELEMENT_TEMPERATURE_SENSOR;
constexpr uint8_t kAudibleAlarm = ses::ELEMENT_AUDIBLE_ALARM;
constexpr uint8_t kServicesController = ses::ELEMENT_SERVICES_CONTROLLER;

// SES-3 element status codes (status element byte 0, bits 3-0).
constexpr uint8_t kCritical = ses::STATUS_CRITICAL;
constexpr uint8_t kNoncritical = ses::STATUS_NONCRITICAL;
constexpr uint8_t kUnrecoverable = ses::STATUS_UNRECOVERABLE;

// Status element byte 3: FAIL of a power supply or cooling element (bit 6);
// OT FAILURE (bit 3) and OT WARNING (bit 2) of a temperature sensor.
constexpr uint8_t kFailBit = 0x40;
constexpr uint8_t kOverTempFailure = 0x08;
constexpr uint8_t kOverTempWarning = 0x04;

uint8_t addCount(uint8_t count, size_t more) { return static_cast<uint8_t>(std::min<size_t>(count + more, 255)); }

// Folds one element of a watched type into the summary's condition.
void judgeElement(SesSummary& s, uint8_t type, const Element& e) {
  const uint8_t code = e.b[0] & ses::STATUS_CODE_MASK;
  bool failed = code == kCritical || code == kUnrecoverable;
  bool warns = code == kNoncritical;
  if ((type == kPowerSupply || type == kCooling) && (e.b[3] & kFailBit)) failed = true;
  if (type == kTemperatureSensor) {
    if (e.b[3] & kOverTempFailure) failed = true;
    if (e.b[3] & kOverTempWarning) warns = true;
  }
  s.faulty = s.faulty || failed;
  s.attention = s.attention || warns;
}

}  // namespace

SesSummary sesSummary(const Json& encl) {
  SesSummary s;
  if (!encl.contains("ses") || !encl["ses"].is_object()) return s;
  s.present = true;
  s.logicalId = hexOf(encl["ses"], "logicalId");
  const auto subs = subenclosuresOf(encl);
  for (const TypeDescriptor& t : subs.front()) {
    const size_t n = t.elements.size();
    if (t.type == kPowerSupply) s.powerSupplies = addCount(s.powerSupplies, n);
    if (t.type == kCooling) s.fans = addCount(s.fans, n);
    if (t.type == kTemperatureSensor) s.temperatureSensors = addCount(s.temperatureSensors, n);
    if (t.type == kAudibleAlarm) s.alarms = addCount(s.alarms, n);
    if (t.type == kServicesController) s.controllers = addCount(s.controllers, n);
  }
  for (const auto& sub : subs)
    for (const TypeDescriptor& t : sub)
      if (t.type == kPowerSupply || t.type == kCooling || t.type == kTemperatureSensor)
        for (const Element& e : t.elements) judgeElement(s, t.type, e);
  return s;
}

}  // namespace qvsim
