// SES devices and backplane expanders of the built-in systems.
#include "sim/model/SesModel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qvsim {

namespace {

std::string hex16(uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "%016llX", static_cast<unsigned long long>(v));
  return b;
}

// One element with status code `status` and element bytes 1-3.
Json element(unsigned status, unsigned b1, unsigned b2, unsigned b3) {
  return Json{{"status", status}, {"bytes", Json::array({b1, b2, b3})}};
}

}  // namespace

Json backplaneSesDevice(uint32_t index, uint64_t sasBase, uint32_t slots) {
  Json types = Json::array();
  types.push_back({{"type", 23}, {"count", slots}, {"status", 1}, {"text", "Drive Slots"}});
  types.push_back({{"type", 2}, {"elements", {element(1, 0, 0, 0x20), element(1, 0, 0, 0x20)}}});
  types.push_back({{"type", 3}, {"elements", {element(1, 0x02, 0x58, 0x24), element(1, 0x02, 0x58, 0x24)}}});
  types.push_back({{"type", 4}, {"elements", {element(1, 0, 51, 0), element(1, 0, 53, 0)}}});
  types.push_back({{"type", 6}, {"elements", {element(1, 0, 0, 0)}}});
  types.push_back({{"type", 7}, {"elements", {element(1, 0, 0, 0)}}});
  types.push_back({{"type", 14}, {"elements", {element(1, 0, 0, 0)}}});
  types.push_back({{"type", 18}, {"elements", {element(1, 0, 0x01, 0xF4), element(1, 0, 0x04, 0xB0)}}});
  types.push_back({{"type", 25}, {"elements", {element(1, 0x05, 0, 0), element(1, 0x05, 0, 0)}}});
  return Json{{"pid", kSesPidBase + index},
              {"enclIndex", index},
              {"sasAddress", hex16(sasBase + 0x88 + index)},
              {"logicalId", hex16(sasBase + 0x90 + index)},
              {"serial", "QES" + hex16(sasBase + index).substr(10)},
              {"vendorSpecific", "QVSES"},
              {"timeMs", 0},
              {"types", types}};
}

void addBackplaneExpander(Json& ctrl, uint32_t enclIndex) {
  const uint64_t sas = std::strtoull(getS(getO(ctrl, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  Json attach = Json::array();
  uint32_t pcie = 0;
  for (const auto& d : getA(ctrl, "drives")) {
    const bool nvme = getS(d, "interface") == "NVMe";
    if (nvme)
      attach.push_back({{"pid", getU(d, "pid")}, {"to", "ctrl"}, {"phy", pcie++}});
    else
      attach.push_back({{"pid", getU(d, "pid")}, {"to", "exp"}, {"index", 0}, {"phy", getU(d, "slot")}});
  }
  for (const auto& e : getA(ctrl, "enclosures"))
    if (getU(e, "index") == enclIndex && e.contains("ses"))
      attach.push_back({{"pid", getU(e["ses"], "pid")}, {"to", "exp"}, {"index", 0}, {"phy", 12}});
  ctrl["topology"] = {{"sasPhys", 8},
                      {"pciePhys", 8},
                      {"expanders",
                       {{{"phys", 24},
                         {"sasAddress", hex16(sas + 0x80)},
                         {"enclosureLogicalId", hex16(sas + 0x90 + enclIndex)},
                         {"uplink", "ctrl"},
                         {"uplinkPhys", {20, 21, 22, 23}},
                         {"parentPhys", {0, 1, 2, 3}}}}},
                      {"attach", attach}};
}

}  // namespace qvsim

namespace qvsim {

Json buildEnclosuresFixtureController(Json c) {
  const uint64_t sas = std::strtoull(getS(getO(c, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  Json& encls = c["enclosures"];
  for (auto& e : encls) {
    const uint32_t id = static_cast<uint32_t>(getU(e, "deviceId"));
    const uint32_t index = static_cast<uint32_t>(getU(e, "index"));
    if (id == 1 || id == 2 || id == 252) {
      e["ses"] = backplaneSesDevice(index, sas, static_cast<uint32_t>(getU(e, "slots")));
      e.erase("sesDeviceId");
    }
  }
  for (auto& e : encls) {
    const uint32_t id = static_cast<uint32_t>(getU(e, "deviceId"));
    if (id == 2) e["ses"].erase("serial");
    if (id != 252) continue;
    e["receptacles"] = Json::array({1});
    e["subtype"] = 1;
    e["oem"] = {{"name", "QVBOX-A"}, {"capabilities", 0x0A}, {"id", 7}};
    Json types = Json::array();
    types.push_back({{"type", 1}, {"count", 130}, {"status", 1}});
    types.push_back({{"type", 1}, {"count", 130}, {"status", 1}});
    types.push_back({{"type", 3}, {"elements", {element(1, 0, 0, 0x27), element(12, 0, 0, 0x21)}}});
    types.push_back({{"type", 2}, {"elements", {element(2, 0, 0x08, 0x02), element(1, 0, 0, 0)}}});
    types.push_back({{"type", 4}, {"elements", {element(1, 0, 45, 0), element(7, 0, 0, 0)}}});
    types.push_back({{"type", 18}, {"elements", {element(2, 0x02, 0xFF, 0x38)}}});
    types.push_back({{"type", 7}, {"elements", {element(1, 0, 0, 0)}}});
    e["ses"]["types"] = types;
    e["ses"]["subenclosures"] = Json::array(
        {{{"types", Json::array({{{"type", 2}, {"elements", {element(1, 0, 0, 0)}}},
                                 {{"type", 23}, {"count", 4}, {"status", 1}}})}}});
  }
  Json simple = {{"index", 4}, {"deviceId", 30}, {"slots", 4}, {"vendor", "QUORVEX"}, {"product", "QRX SBP4"},
                 {"firmware", "0101"}, {"subtype", 22}, {"stateCode", 4}, {"receptacles", Json::array({1})},
                 {"sesDeviceId", 261}};
  Json zeb = {{"index", 5}, {"deviceId", 31}, {"slots", 2}, {"vendor", "QUORVEX"}, {"product", "QRX ZEB2"},
              {"firmware", "0101"}, {"type", 1}, {"subtype", 23}, {"receptacles", Json::array({1})},
              {"sesDeviceId", 262}};
  Json unknown = {{"index", 6}, {"deviceId", 40}, {"slots", 2}, {"vendor", "QUORVEX"}, {"product", "QRX U2"},
                  {"firmware", "0101"}, {"type", 0}, {"receptacles", Json::array({1})}};
  encls.push_back(simple);
  encls.push_back(zeb);
  encls.push_back(unknown);
  c["receptacles"] = Json::array({{{"index", 0}, {"name", "C0"}, {"location", 1}, {"connectorType", 22}, {"connectorId", 0}},
                                  {{"index", 1}, {"name", "C1"}, {"location", 1}, {"connectorType", 3}, {"connectorId", 1}},
                                  {{"index", 3}, {"name", "C3"}, {"location", 2}, {"connectorType", 5}, {"connectorId", 3}}});
  return c;
}

}  // namespace qvsim
