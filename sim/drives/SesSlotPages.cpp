// SES pages 0x00, 0x07 and 0x0A, and the slot bits of page 0x02, from the
// enclosure's configuration page and the drives of its slots.
#include "sim/drives/SesSlotPages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/drives/SesDevice.h"
#include "sim/model/Model.h"
#include "sim/model/PortIdentity.h"
#include "sim/mpi/Topology.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"
#include "wire/SesPages.h"

namespace qvsim {

namespace {

constexpr uint8_t kSupportedPages = ses::PAGE_SUPPORTED, kConfigurationPage = ses::PAGE_CONFIGURATION,
                  kStatusPage = ses::PAGE_ENCLOSURE_STATUS, kElementDescriptorPage = ses::PAGE_ELEMENT_DESCRIPTOR,
                  kAdditionalStatusPage = ses::PAGE_ADDITIONAL_ELEMENT_STATUS;
constexpr uint8_t kDeviceSlot = ses::ELEMENT_DEVICE_SLOT, kArrayDeviceSlot = ses::ELEMENT_ARRAY_DEVICE_SLOT;
constexpr uint8_t kProtocolSas = ses::PROTOCOL_SAS;

// One type descriptor header of the configuration page.
struct TypeHeader {
  uint8_t type;
  uint8_t count;
  uint8_t subenclosure;
};

// The type descriptor headers of the enclosure's configuration page, in
// page order.
std::vector<TypeHeader> typeHeaders(const Json& encl) {
  const std::vector<uint8_t> page = sesConfigurationPage(encl);
  std::vector<TypeHeader> out;
  if (page.size() < 8) return out;
  size_t at = 8, headers = 0;
  for (unsigned s = 0; s <= page[1] && at + 4 <= page.size(); ++s) {
    headers += page[at + 2];
    at += 4u + page[at + 3];
  }
  for (size_t i = 0; i < headers && at + 4 <= page.size(); ++i, at += 4)
    out.push_back(TypeHeader{page[at], page[at + 1], page[at + 2]});
  return out;
}

bool isSlot(uint8_t type) { return type == kDeviceSlot || type == kArrayDeviceSlot; }

// The drive in slot `slot` of the enclosure, or null.
const Json* driveInSlot(const Json& ctrl, const Json& encl, uint32_t slot) {
  const uint64_t index = getU(encl, "index", 0xFFFF);
  for (const auto& d : getA(ctrl, "drives"))
    if (getU(d, "enclIndex", 0xFFFF) == index && getU(d, "slot", 0xFFFF) == slot) return &d;
  return nullptr;
}

// The state of the worst virtual drive that holds drive pid: 0 none or
// optimal, 1 degraded, 2 offline.
int arrayCondition(const Json& ctrl, uint32_t pid) {
  int worst = 0;
  for (const auto& v : getA(ctrl, "virtualDrives")) {
    bool holds = false;
    for (const auto& idx : getA(v, "arrays")) {
      const Json* a = idx.is_number() ? findArray(ctrl, idx.get<uint64_t>()) : nullptr;
      if (a)
        for (const auto& p : getA(*a, "drives"))
          if (p.is_number() && p.get<uint64_t>() == pid) holds = true;
    }
    if (!holds) continue;
    const std::string st = getS(v, "state", "optimal");
    worst = std::max(worst, st == "offline" ? 2 : st == "optimal" ? 0 : 1);
  }
  return worst;
}

// The word that names an element type in the element descriptor texts.
const char* typeWord(uint8_t type) {
  switch (type) {
    case kDeviceSlot:
    case kArrayDeviceSlot: return "Slot";
    case ses::ELEMENT_POWER_SUPPLY: return "Power Supply";
    case ses::ELEMENT_COOLING: return "Cooling";
    case ses::ELEMENT_TEMPERATURE_SENSOR: return "Temperature";
    case ses::ELEMENT_AUDIBLE_ALARM: return "Audible Alarm";
    case ses::ELEMENT_SERVICES_CONTROLLER: return "ESCE";
    case ses::ELEMENT_ENCLOSURE: return "Enclosure";
    case ses::ELEMENT_VOLTAGE_SENSOR: return "Voltage";
    case ses::ELEMENT_SAS_CONNECTOR: return "Connector";
    default: return "Element";
  }
}

void descriptorText(std::vector<uint8_t>& v, const std::string& text) {
  v.insert(v.end(), {0, 0, 0, 0});
  wire::storeBe16(v.data() + v.size() - 2, static_cast<uint16_t>(text.size()));
  v.insert(v.end(), text.begin(), text.end());
}

std::vector<uint8_t> supportedPages() {
  std::vector<uint8_t> v = {kSupportedPages, 0, 0, 0, kSupportedPages, kConfigurationPage, kStatusPage,
                            kElementDescriptorPage, kAdditionalStatusPage};
  wire::storeBe16(v.data() + 2, static_cast<uint16_t>(v.size() - 4));
  return v;
}

// Element Descriptor page: per type header its overall descriptor, then
// one per element ("Slot 00", "Cooling 01", ...).
std::vector<uint8_t> elementDescriptors(const Json& encl) {
  std::vector<uint8_t> v(8, 0);
  v[0] = kElementDescriptorPage;
  for (const TypeHeader& t : typeHeaders(encl)) {
    descriptorText(v, typeWord(t.type));
    for (unsigned i = 0; i < t.count; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%s %02u", typeWord(t.type), i);
      descriptorText(v, text);
    }
  }
  wire::storeBe16(v.data() + 2, static_cast<uint16_t>(v.size() - 4));
  return v;
}

// Additional Element Status page: a SAS descriptor (EIP set) for every slot
// element, with one phy descriptor for a SAS or SATA drive in the primary
// subenclosure's slot; an NVMe drive's slot is marked invalid (it has no
// SAS phy), an empty slot has no phy descriptor.
std::vector<uint8_t> additionalStatus(const Json& ctrl, const Json& encl) {
  std::vector<uint8_t> v(8, 0);
  v[0] = kAdditionalStatusPage;
  unsigned elementIndex = 0;
  uint32_t slot = 0;
  for (const TypeHeader& t : typeHeaders(encl)) {
    if (!isSlot(t.type)) {
      elementIndex += t.count;
      continue;
    }
    for (unsigned i = 0; i < t.count; ++i, ++elementIndex) {
      const Json* d = t.subenclosure == 0 ? driveInSlot(ctrl, encl, slot) : nullptr;
      const uint32_t slotNumber = t.subenclosure == 0 ? slot++ : i;
      const std::string iface = d ? getS(*d, "interface") : std::string();
      const bool phy = d && iface != "NVMe";
      const size_t at = v.size();
      v.resize(at + 8 + (phy ? 28 : 0), 0);
      v[at] = static_cast<uint8_t>((d && !phy ? 0x80 : 0x00) | 0x10 | kProtocolSas);  // INVALID, EIP
      v[at + 1] = static_cast<uint8_t>(v.size() - at - 2);
      v[at + 3] = static_cast<uint8_t>(elementIndex);
      v[at + 4] = phy ? 1 : 0;  // phy descriptors; descriptor type 0 (device slot)
      v[at + 7] = static_cast<uint8_t>(slotNumber);
      if (!phy) continue;
      uint8_t* p = v.data() + at + 8;
      p[0] = 0x10;                          // end device
      p[3] = iface == "SATA" ? 0x01 : 0x08;  // SATA device / SSP target
      const SasPortLink link = driveUplink(ctrl, *d);
      wire::storeBe64(p + 4, link.attachedSas);
      wire::storeBe64(p + 12, drivePortAddress(*d));
      p[20] = 0;  // the drive's phy 0
    }
  }
  wire::storeBe16(v.data() + 2, static_cast<uint16_t>(v.size() - 4));
  return v;
}

}  // namespace

bool sesConfigurationAnswer(const Json& ctrl, const Json& encl, const DriveCdb& c, ScsiResult* r) {
  const uint8_t* cdb = c.cdb;
  if (cdb[0] != scsi::OP_RECEIVE_DIAGNOSTIC_RESULTS || !(cdb[1] & ses::PAGE_CODE_VALID)) return false;
  std::vector<uint8_t> page;
  if (cdb[2] == kSupportedPages)
    page = supportedPages();
  else if (cdb[2] == kElementDescriptorPage)
    page = elementDescriptors(encl);
  else if (cdb[2] == kAdditionalStatusPage)
    page = additionalStatus(ctrl, encl);
  else
    return false;
  const uint32_t alloc = std::min<uint32_t>(wire::loadBe16(cdb + 3), c.allocation);
  if (page.size() > alloc) page.resize(alloc);
  *r = ScsiResult{};
  r->data = std::move(page);
  return true;
}

void sesMarkSlotStates(const Json& ctrl, const Json& encl, std::vector<uint8_t>& page) {
  size_t at = 8;  // after the page header
  uint32_t slot = 0;
  for (const TypeHeader& t : typeHeaders(encl)) {
    at += 4;  // the overall element
    for (unsigned i = 0; i < t.count; ++i, at += 4) {
      if (!isSlot(t.type) || t.subenclosure != 0) continue;
      const Json* d = driveInSlot(ctrl, encl, slot++);
      if (t.type != kArrayDeviceSlot || !d || at + 1 >= page.size()) continue;
      const std::string st = getS(*d, "state");
      const int cond = arrayCondition(ctrl, static_cast<uint32_t>(getU(*d, "pid", 0xFFFF)));
      uint8_t bits = 0;
      if (st == "hotspare") bits |= 0x20;
      if (cond == 1) bits |= 0x08;
      if (cond == 2) bits |= 0x04;
      if (st == "rebuild") bits |= 0x02;
      page[at + 1] = static_cast<uint8_t>((page[at + 1] & ~0x2E) | bits);
    }
  }
}

}  // namespace qvsim
