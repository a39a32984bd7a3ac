// SES pages 0x00, 0x07 and 0x0A, and the slot bits of page 0x02, from the
// enclosure's configuration page and the drives of its slots.
#include "sim/drives/SesSlotPages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/drives/SesDevice.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/PortIdentity.h"
#include "sim/drives/TopologyModel.h"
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
constexpr unsigned kLastElementIndex = 255;  // the one-byte element index of a descriptor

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

// The drive in slot `slot` of the enclosure, or null; a missing drive has
// left its slot.
const Json* driveInSlot(const Json& ctrl, const Json& encl, uint32_t slot) {
  const uint64_t index = getU(encl, "index", 0xFFFF);
  for (const auto& d : getA(ctrl, "drives"))
    if (getU(d, "enclIndex", 0xFFFF) == index && getU(d, "slot", 0xFFFF) == slot) return driveOnLink(d) ? &d : nullptr;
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
    const VdState st = vdState(v);
    worst = std::max(worst, st == VdState::Offline ? 2 : st == VdState::Optimal ? 0 : 1);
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

// One phy descriptor of a SAS device slot descriptor: the drive's phy 0,
// its port address and the address of what the phy attaches to.
void slotPhy(std::vector<uint8_t>& v, const Json& ctrl, const Json& d) {
  const size_t at = v.size();
  v.resize(at + 28, 0);
  uint8_t* p = v.data() + at;
  p[0] = 0x10;                                         // end device
  p[3] = getS(d, "interface") == "SATA" ? 0x01 : 0x08;  // SATA device / SSP target
  const SasPortLink link = driveUplink(ctrl, d);
  wire::storeBe64(p + 4, link.attachedSas);
  wire::storeBe64(p + 12, drivePortAddress(d));
  p[20] = 0;  // the drive's phy 0
}

// The PCIe protocol-specific information of an NVMe drive's slot: one
// port, protocol type NVMe, the slot number, the drive's PCI vendor id
// (little-endian, as PCI gives it), serial number and model, then the
// port's descriptor with its controller id.
void slotNvme(std::vector<uint8_t>& v, const Json& d, uint32_t slotNumber) {
  const size_t at = v.size();
  v.resize(at + 68 + 8, 0);
  v[at] = 1;                                           // number of ports
  v[at + 1] = 0x20;                                    // PCIe protocol type 1: NVMe
  v[at + 3] = static_cast<uint8_t>(slotNumber);
  wire::storeLe16(v.data() + at + 6, drive::nvmeVendorId(d));
  drive::text(v, at + 8, 20, getS(d, "serial"));
  drive::text(v, at + 28, 40, getS(d, "model"));
  v[at + 68] = 0x01;                                   // controller id valid
  wire::storeBe16(v.data() + at + 70, drive::kNvmeControllerId);  // the drive's controller
}

// Starts an additional element status descriptor (EIP set) of element
// `elementIndex`; returns its offset.
size_t descriptorHead(std::vector<uint8_t>& v, uint8_t protocol, bool invalid, unsigned elementIndex) {
  const size_t at = v.size();
  v.resize(at + 4, 0);
  v[at] = static_cast<uint8_t>((invalid ? 0x80 : 0x00) | 0x10 | protocol);  // INVALID, EIP
  v[at + 3] = static_cast<uint8_t>(elementIndex);
  return at;
}

void descriptorEnd(std::vector<uint8_t>& v, size_t at) { v[at + 1] = static_cast<uint8_t>(v.size() - at - 2); }

// Additional Element Status page: a descriptor for every element of the
// types that have one, in element order (up to element index 255, the
// largest a descriptor can name). A slot of the primary
// subenclosure with a SAS or SATA drive gives a SAS descriptor with its
// phy, one with an NVMe drive a PCIe descriptor of the NVMe device, an
// empty slot a SAS descriptor without phys. An enclosure services
// controller electronics element gives a SAS descriptor of its target
// port, the SES device's own address.
std::vector<uint8_t> additionalStatus(const Json& ctrl, const Json& encl) {
  std::vector<uint8_t> v(8, 0);
  v[0] = kAdditionalStatusPage;
  unsigned elementIndex = 0;
  uint32_t slot = 0;
  const uint64_t sesAddress = std::strtoull(getS(getO(encl, "ses"), "sasAddress", "0").c_str(), nullptr, 16);
  for (const TypeHeader& t : typeHeaders(encl)) {
    if (t.type == ses::ELEMENT_SERVICES_CONTROLLER) {
      for (unsigned i = 0; i < t.count; ++i, ++elementIndex) {
        if (elementIndex > kLastElementIndex) continue;
        const size_t at = descriptorHead(v, kProtocolSas, false, elementIndex);
        v.insert(v.end(), {1, 0x40, 0, 0});  // one phy descriptor; descriptor type 1
        const size_t phy = v.size();
        v.resize(phy + 12, 0);
        v[phy] = static_cast<uint8_t>(i);  // phy identifier
        v[phy + 2] = 0xFF;                 // no connector element
        v[phy + 3] = 0xFF;                 // no other element
        wire::storeBe64(v.data() + phy + 4, sesAddress);
        descriptorEnd(v, at);
      }
      continue;
    }
    if (!isSlot(t.type)) {
      elementIndex += t.count;
      continue;
    }
    for (unsigned i = 0; i < t.count; ++i, ++elementIndex) {
      const Json* d = t.subenclosure == 0 ? driveInSlot(ctrl, encl, slot) : nullptr;
      const uint32_t slotNumber = t.subenclosure == 0 ? slot++ : i;
      if (elementIndex > kLastElementIndex) continue;
      if (d && getS(*d, "interface") == "NVMe") {
        const size_t at = descriptorHead(v, ses::PROTOCOL_PCIE, false, elementIndex);
        slotNvme(v, *d, slotNumber);
        descriptorEnd(v, at);
        continue;
      }
      const size_t at = descriptorHead(v, kProtocolSas, false, elementIndex);
      v.insert(v.end(), {static_cast<uint8_t>(d ? 1 : 0), 0, 0, static_cast<uint8_t>(slotNumber)});  // descriptor type 0
      if (d) slotPhy(v, ctrl, *d);
      descriptorEnd(v, at);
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
      if (at + 3 >= page.size()) continue;
      uint8_t* e = page.data() + at;
      // The slot's condition follows its drive unless the model gives the
      // element a condition of its own: empty, not installed; a failed or
      // bad drive, critical with its fault sensed and indicated; an offline
      // one, noncritical with its fault indicated.
      const DriveState st = d ? driveState(*d) : DriveState::UGood;
      if ((e[0] & ses::STATUS_CODE_MASK) == ses::STATUS_OK) {
        uint8_t code = ses::STATUS_OK, fault = 0;
        if (!d) {
          code = ses::STATUS_NOT_INSTALLED;
        } else if (st == DriveState::Failed || st == DriveState::UBad) {
          code = ses::STATUS_CRITICAL;
          fault = ses::SLOT_FAULT_SENSED | ses::SLOT_FAULT_REQUESTED;
        } else if (st == DriveState::Offline) {
          code = ses::STATUS_NONCRITICAL;
          fault = ses::SLOT_FAULT_REQUESTED;
        }
        e[0] = static_cast<uint8_t>((e[0] & ~ses::STATUS_CODE_MASK) | code);
        e[3] |= fault;
      }
      if (d && getU(getO(*d, "errors"), "predictiveFailure", 0)) e[0] |= ses::SLOT_PREDICTED_FAILURE;
      if (t.type != kArrayDeviceSlot || !d) continue;
      const int cond = arrayCondition(ctrl, drivePid(*d));
      uint8_t bits = 0;
      if (st == DriveState::HotSpare) bits |= 0x20;
      if (cond == 1) bits |= 0x08;
      if (cond == 2) bits |= 0x04;
      if (st == DriveState::Rebuild) bits |= 0x02;
      e[1] = static_cast<uint8_t>((e[1] & ~0x2E) | bits);
    }
  }
}

}  // namespace qvsim
