// The controller's own SAS phys and PCIe lanes (groups 08 and 09): the two
// connection arrays and the SAS and PCIe link speeds, from the model's "phys" and
// "lanes":
//   phys[i]: "phy", "linkRateGbps" (negotiated: 6, 12, 22.5 or 24; 0 none),
//     "minSpeed", "maxSpeed" (speed codes, default 1 and 4),
//     "supportedSpeeds" (mask, default 0x07), "receptacle" (default phy / 8),
//     "port" (the SAS port; absent: no port), "disabled",
//     "attachedSasAddress", "attachedType" ("end", "edge", "fanout",
//     "sata" or "none"; default "edge" when an address is attached).
//   lanes[i]: "lane", "linkSpeedGTs" (negotiated), "maxSpeed" (code, default
//     8), "supportedSpeeds" (default 0x0F), "link" (default lane / 4),
//     "disabled", "clockMode" (default 1), "wwid", "deviceType",
//     "receptacle" (default lane / 8), "clockMapId".
#include <cstring>
#include <string>
#include <vector>

#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"
#include "wire/ZrEnclosure.h"

namespace qvsim {

namespace {

uint64_t hexValue(const Json& o, const char* key) {
  const std::string s = getS(o, key, "0");
  return std::strtoull(s.c_str(), nullptr, 16);
}

// The SAS speed code of a negotiated rate in Gb/s (0 for no link).
U8 sasCode(double gbps) {
  if (gbps >= 22.0) return 4;
  if (gbps >= 12.0) return 2;
  if (gbps >= 6.0) return 1;
  return 0;
}

// The PCIe speed code of a negotiated rate in GT/s (0 for no link).
U8 pcieCode(uint64_t gts) {
  switch (gts) {
    case 2: return 1;   // 2.5 GT/s, written as 2 in the model
    case 5: return 2;
    case 8: return 4;
    case 16: return 8;
    case 32: return 16;
    default: return 0;
  }
}

// The SAS rate in Gb/s of a single speed code (the inverse of sasCode).
double sasRateOf(U8 code) { return code >= 4 ? 22.5 : code >= 2 ? 12.0 : 6.0; }

// The PCIe rate in GT/s, as the model writes it, of a single speed code.
uint64_t pcieRateOf(U8 code) { return code >= 16 ? 32 : code >= 8 ? 16 : code >= 4 ? 8 : code >= 2 ? 5 : 2; }

double rate(const Json& o, const char* key) {
  if (!o.contains(key)) return 0;
  const Json& v = o[key];
  return v.is_number() ? v.get<double>() : 0;
}

void sasPhy(const Json& p, uint32_t index, ZR8_SAS_PHY_CONNECTION& e) {
  std::memset(&e, 0, sizeof e);
  e.phyNumber = static_cast<U8>(getU(p, "phy", index));
  // A disabled phy has no link, whatever rate it last negotiated.
  e.currentSpeed = getB(p, "disabled", false) ? 0 : sasCode(rate(p, "linkRateGbps"));
  e.minLinkSpeed = static_cast<U8>(getU(p, "minSpeed", 1));
  e.maxLinkSpeed = static_cast<U8>(getU(p, "maxSpeed", 4));
  e.supportedLinkSpeed = static_cast<U16>(getU(p, "supportedSpeeds", 0x07));
  e.receptacleIndex = static_cast<U8>(getU(p, "receptacle", e.phyNumber / 8));
  e.info.setDisabled(getB(p, "disabled", false) ? 1 : 0);
  if (p.contains("port") && p["port"].is_number()) {
    e.info.setPortNumberValid(1);
    e.sasPortNumber = static_cast<U8>(getU(p, "port"));
  }
  e.attachedDevice.sasAddr = hexValue(p, "attachedSasAddress");
  const std::string type = getS(p, "attachedType", e.attachedDevice.sasAddr ? "edge" : "none");
  if (type == "end") {
    e.attachedDevice.setDeviceType(1);
    e.attachedDevice.setSspTarget(1);
  } else if (type == "edge") {
    e.attachedDevice.setDeviceType(2);
    e.attachedDevice.setSmpTarget(1);
  } else if (type == "fanout") {
    e.attachedDevice.setDeviceType(3);
    e.attachedDevice.setSmpTarget(1);
  } else if (type == "sata") {
    e.attachedDevice.setDeviceIsSata(1);
    e.attachedDevice.setStpTarget(1);
  }
}

void pcieLane(const Json& l, uint32_t index, ZR8_PCIE_LANE_CONNECTION& e) {
  std::memset(&e, 0, sizeof e);
  e.phyNumber = static_cast<U8>(getU(l, "lane", index));
  e.currentSpeed = getB(l, "disabled", false) ? 0 : pcieCode(getU(l, "linkSpeedGTs"));
  e.maxLinkSpeed = static_cast<U8>(getU(l, "maxSpeed", 8));
  e.supportedLinkSpeed = static_cast<U16>(getU(l, "supportedSpeeds", 0x0F));
  e.receptacleIndex = static_cast<U8>(getU(l, "receptacle", e.phyNumber / 8));
  e.info.setDisabled(getB(l, "disabled", false) ? 1 : 0);
  e.info.setCurrentClockMode(static_cast<U16>(getU(l, "clockMode", 1)));
  e.attachedDevice.wwid = hexValue(l, "wwid");
  e.attachedDevice.setDeviceType(static_cast<U16>(getU(l, "deviceType", 0)));
  e.pcieLinkNumber = static_cast<U8>(getU(l, "link", e.phyNumber / 4));
  e.clockMapId = static_cast<U8>(getU(l, "clockMapId", 0));
}

// 0x08010000: 2 the SAS phy connection array.
void sasPhyConnections(FwCommand& c) {
  std::vector<ZR8_SAS_PHY_CONNECTION> out;
  uint32_t i = 0;
  for (const Json& p : getA(c.ctrl(), "phys")) {
    ZR8_SAS_PHY_CONNECTION e;
    sasPhy(p, i++, e);
    out.push_back(e);
  }
  c.putArray(2, out.data(), static_cast<U16>(out.size()), sizeof(ZR8_SAS_PHY_CONNECTION));
}

// 0x09010000: 2 the PCIe lane connection array.
void pcieLaneConnections(FwCommand& c) {
  std::vector<ZR8_PCIE_LANE_CONNECTION> out;
  uint32_t i = 0;
  for (const Json& l : getA(c.ctrl(), "lanes")) {
    ZR8_PCIE_LANE_CONNECTION e;
    pcieLane(l, i++, e);
    out.push_back(e);
  }
  c.putArray(2, out.data(), static_cast<U16>(out.size()), sizeof(ZR8_PCIE_LANE_CONNECTION));
}

// 0x09020000: 2 (to the controller) the link speed control array. Every
// element must name a link and a speed its lanes support; then each lane of
// the link takes the new maximum speed, and one that ran faster renegotiates
// at that speed.
void pcieSetLinkSpeed(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_ARRAY_HEADER)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  ZR8_ARRAY_HEADER h;
  std::memcpy(&h, in, sizeof h);
  const uint32_t stride = h.sizeOfEachElementInBytes;
  if (stride < 2 || h.numberOfArrayElements == 0 ||
      sizeof h + static_cast<size_t>(stride) * h.numberOfArrayElements > len) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  Json& lanes = c.ctrl()["lanes"];
  if (!lanes.is_array()) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  struct Change {
    U8 link, speed;
  };
  std::vector<Change> changes;
  for (uint32_t k = 0; k < h.numberOfArrayElements; ++k) {
    const uint8_t* e = in + sizeof h + static_cast<size_t>(k) * stride;
    const Change ch{e[0], e[1]};
    bool found = false, supported = true;
    for (uint32_t i = 0; i < lanes.size(); ++i) {
      ZR8_PCIE_LANE_CONNECTION lane;
      pcieLane(lanes[i], i, lane);
      if (lane.pcieLinkNumber != ch.link) continue;
      found = true;
      if (ch.speed == 0 || (ch.speed & (ch.speed - 1)) != 0 || !(lane.supportedLinkSpeed & ch.speed)) supported = false;
    }
    if (!found || !supported) {
      c.fail(FW_INVALID_PARAMETER);
      return;
    }
    changes.push_back(ch);
  }
  for (const Change& ch : changes) {
    for (uint32_t i = 0; i < lanes.size(); ++i) {
      ZR8_PCIE_LANE_CONNECTION lane;
      pcieLane(lanes[i], i, lane);
      if (lane.pcieLinkNumber != ch.link) continue;
      lanes[i]["maxSpeed"] = ch.speed;
      // A link faster than its new maximum renegotiates within it.
      if (lane.currentSpeed > ch.speed) lanes[i]["linkSpeedGTs"] = pcieRateOf(ch.speed);
    }
  }
  c.changed();
}

// 0x08020000: 2 (to the controller) the SAS link speed control array.
// Every element must name a phy, with speeds it supports and a minimum not
// above the maximum; then the phys keep the new limits, and a link that ran
// faster than its new maximum renegotiates at the maximum.
void sasSetLinkSpeed(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_ARRAY_HEADER)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  ZR8_ARRAY_HEADER h;
  std::memcpy(&h, in, sizeof h);
  const uint32_t stride = h.sizeOfEachElementInBytes;
  Json& phys = c.ctrl()["phys"];
  if (stride < 3 || h.numberOfArrayElements == 0 || !phys.is_array() ||
      sizeof h + static_cast<size_t>(stride) * h.numberOfArrayElements > len) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  struct Change {
    size_t index;
    U8 minSpeed, maxSpeed;
  };
  std::vector<Change> changes;
  for (uint32_t k = 0; k < h.numberOfArrayElements; ++k) {
    const uint8_t* e = in + sizeof h + static_cast<size_t>(k) * stride;
    bool found = false;
    for (size_t i = 0; i < phys.size(); ++i) {
      ZR8_SAS_PHY_CONNECTION p;
      sasPhy(phys[i], static_cast<uint32_t>(i), p);
      if (p.phyNumber != e[0]) continue;
      found = true;
      const bool single = e[2] != 0 && (e[2] & (e[2] - 1)) == 0;
      if (!single || !(p.supportedLinkSpeed & e[2]) || (e[1] != 0 && e[1] > e[2])) {
        c.fail(FW_INVALID_PARAMETER);
        return;
      }
      changes.push_back(Change{i, e[1], e[2]});
    }
    if (!found) {
      c.fail(FW_INVALID_PARAMETER);
      return;
    }
  }
  for (const Change& ch : changes) {
    Json& p = phys[ch.index];
    if (ch.minSpeed) p["minSpeed"] = ch.minSpeed;
    p["maxSpeed"] = ch.maxSpeed;
    // A link faster than its new maximum renegotiates within it.
    if (sasCode(rate(p, "linkRateGbps")) > ch.maxSpeed) p["linkRateGbps"] = sasRateOf(ch.maxSpeed);
  }
  c.changed();
}

}  // namespace

void registerPhyOpcodes(Registry& r) {
  r.add(ZR8_OPC_SAS_PHY_CONNECTIONS, sasPhyConnections, "SAS phy connections", Reads::Body);
  r.add(ZR8_OPC_SAS_SET_LINK_SPEED, sasSetLinkSpeed, "SAS link speed");
  r.add(ZR8_OPC_PCIE_LANE_CONNECTIONS, pcieLaneConnections, "PCIe lane connections", Reads::Body);
  r.add(ZR8_OPC_PCIE_SET_LINK_SPEED, pcieSetLinkSpeed, "PCIe link speed");
}

}  // namespace qvsim
