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
