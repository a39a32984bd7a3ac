// SES devices and backplane expanders of the built-in systems.
#include "sim/model/DriveFacts.h"
#include "sim/model/SesModel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qvsim {

namespace {

// Builds the JSON that describes enclosure services devices and the expanders in front of them,
// and reshapes a finished controller into two test fixtures. Identities are offsets from the
// controller's SAS address, so the SES device, the expander and the controller phys agree without
// looking each other up. addBackplaneExpander reads the drives, enclosures and phys already in the
// controller, so it runs after them. The fixture builders take a controller by value, edit the
// copy and return it; the expander fixture extends the topology that addBackplaneExpander wrote.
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
  // A type entry either gives a count with one shared status, as here, or lists its elements one
  // by one.
  types.push_back({{"type", 23}, {"count", slots}, {"status", 1}, {"text", "Drive Slots"}});
  types.push_back({{"type", 2}, {"elements", {element(1, 0, 0, 0x20), element(1, 0, 0, 0x20)}}});
  types.push_back({{"type", 3}, {"elements", {element(1, 0x02, 0x58, 0x24), element(1, 0x02, 0x58, 0x24)}}});
  // SES temperatures carry an offset of 20, so 51 and 53 read as 31 and 33 degrees C.
  types.push_back({{"type", 4}, {"elements", {element(1, 0, 51, 0), element(1, 0, 53, 0)}}});
  types.push_back({{"type", 6}, {"elements", {element(1, 0, 0, 0)}}});
  types.push_back({{"type", 7}, {"elements", {element(1, 0, 0, 0)}}});
  types.push_back({{"type", 14}, {"elements", {element(1, 0, 0, 0)}}});
  // Bytes 2 and 3 form a 16-bit count of 10 mV: 0x01F4 is 500 (5 V) and 0x04B0 is 1200 (12 V).
  types.push_back({{"type", 18}, {"elements", {element(1, 0, 0x01, 0xF4), element(1, 0, 0x04, 0xB0)}}});
  types.push_back({{"type", 25}, {"elements", {element(1, 0x05, 0, 0), element(1, 0x05, 0, 0)}}});
  // The SAS address and the logical id start 8 apart, so they stay distinct across enclosures for
  // indexes 0 to 7. The serial keeps the last six hex digits of sasBase + index: a base ending in
  // 010000 with index 1 gives QES010001.
  return Json{{"pid", kSesPidBase + index},
              {"enclIndex", index},
              {"sasAddress", hex16(sasBase + 0x88 + index)},
              {"logicalId", hex16(sasBase + 0x90 + index)},
              {"serial", "QES" + hex16(sasBase + index).substr(10)},
              {"vendorSpecific", "QVSES"},
              {"timeMs", 0},
              {"types", types}};
}

// Needs the enclosure's "ses" object in place first; without it the SES device gets no attach
// entry. Any earlier "topology" is replaced as a whole.
void addBackplaneExpander(Json& ctrl, uint32_t enclIndex) {
  const uint64_t sas = std::strtoull(getS(getO(ctrl, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  Json attach = Json::array();
  uint32_t pcie = 0;
  for (const auto& d : getA(ctrl, "drives")) {
    const bool nvme = getS(d, "interface") == "NVMe";
    // NVMe drives take PCIe phys in list order, whatever their slot: with NVMe drives in slots 10
    // and 11 only, they get phys 0 and 1. Other drives use their slot as expander phy, so slots
    // must stay clear of phy 12 (SES device) and 20-23 (uplink).
    if (nvme)
      attach.push_back({{"pid", drivePid(d)}, {"to", "ctrl"}, {"phy", pcie++}});
    else
      attach.push_back({{"pid", drivePid(d)}, {"to", "exp"}, {"index", 0}, {"phy", getU(d, "slot")}});
  }
  // The contains test comes first because the const lookup of "ses" needs an existing key.
  for (const auto& e : getA(ctrl, "enclosures"))
    if (getU(e, "index") == enclIndex && e.contains("ses"))
      attach.push_back({{"pid", getU(e["ses"], "pid")}, {"to", "exp"}, {"index", 0}, {"phy", 12}});
  // The controller's phys 0-3 face the expander's uplink phys 20-23: they
  // see the expander's address.
  const std::string expanderSas = hex16(sas + 0x80);
  // The default 0xFF keeps a phy entry without a number from passing as phy 0.
  for (auto& p : ctrl["phys"])
    if (getU(p, "phy", 0xFF) < 4) {
      p["attachedSasAddress"] = expanderSas;
      p["attachedType"] = "edge";
    }
  // The single expander sits at position 0, which is the "index" the attach entries above name.
  // Its enclosureLogicalId uses the same sum as backplaneSesDevice, and that equality ties it to
  // the enclosure.
  ctrl["topology"] = {{"sasPhys", 8},
                      {"pciePhys", 8},
                      {"expanders",
                       {{{"phys", 24},
                         {"sasAddress", expanderSas},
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
    // The multipath controller's virtual enclosure 70 is passed over and stays without an SES
    // device. For the others the "ses" object brings its own pid (256 to 258 for indexes 0 to 2),
    // so the old sesDeviceId goes.
    if (id == 1 || id == 2 || id == 252) {
      e["ses"] = backplaneSesDevice(index, sas, static_cast<uint32_t>(getU(e, "slots")));
      e.erase("sesDeviceId");
    }
  }
  // A second pass, since it edits the "ses" objects the first one created.
  for (auto& e : encls) {
    const uint32_t id = static_cast<uint32_t>(getU(e, "deviceId"));
    if (id == 2) e["ses"].erase("serial");
    if (id != 252) continue;
    e["receptacles"] = Json::array({1});
    e["subtype"] = 1;
    e["oem"] = {{"name", "QVBOX-A"}, {"capabilities", 0x0A}, {"id", 7}};
    Json types = Json::array();
    // 240 slots in two groups: with the other elements the enclosure stays
    // below the 256 elements an additional element status descriptor's
    // one-byte index can name.
    types.push_back({{"type", 1}, {"count", 120}, {"status", 1}});
    types.push_back({{"type", 1}, {"count", 120}, {"status", 1}});
    // The individual elements add up to 240 slots, 8 in the groups from here on and 5 in the
    // subenclosure: 253 in all.
    types.push_back({{"type", 3}, {"elements", {element(1, 0, 0, 0x27), element(12, 0, 0, 0x21)}}});
    // In the first supply, 0x08 in byte 2 is DC over voltage and 0x02 in byte 3 is AC fail.
    types.push_back({{"type", 2}, {"elements", {element(2, 0, 0x08, 0x02), element(1, 0, 0, 0)}}});
    types.push_back({{"type", 4}, {"elements", {element(1, 0, 45, 0), element(7, 0, 0, 0)}}});
    // The count is signed: 0xFF38 is 65336, less 65536 gives -200.
    types.push_back({{"type", 18}, {"elements", {element(2, 0x02, 0xFF, 0x38)}}});
    types.push_back({{"type", 7}, {"elements", {element(1, 0, 0, 0)}}});
    // Replaces the whole element list from backplaneSesDevice; its pid, addresses and serial
    // remain.
    e["ses"]["types"] = types;
    e["ses"]["subenclosures"] = Json::array(
        {{{"types", Json::array({{{"type", 2}, {"elements", {element(1, 0, 0, 0)}}},
                                 {{"type", 23}, {"count", 4}, {"status", 1}}})}}});
  }
  // Indexes 4 to 6 continue after the multipath controller's 0 to 3, so index and list position
  // still match. The SES ids 261 and 262 lie clear of the 256 to 258 given out above.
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
  // Replaces the multipath controller's four connectors. Index 2 is absent, so a connector must be
  // found by its "index" and not by position: index 3 is the third entry.
  c["receptacles"] = Json::array({{{"index", 0}, {"name", "C0"}, {"location", 1}, {"connectorType", 22}, {"connectorId", 0}},
                                  {{"index", 1}, {"name", "C1"}, {"location", 1}, {"connectorType", 3}, {"connectorId", 1}},
                                  {{"index", 3}, {"name", "C3"}, {"location", 2}, {"connectorType", 5}, {"connectorId", 3}}});
  return c;
}

}  // namespace qvsim

namespace qvsim {

namespace {

// Trace header word: text number + 1, subsystem, argument count.
uint64_t traceWord(unsigned text, unsigned subsystem, unsigned args) {
  // The text number must stay below 0xFFFF, and the other two below 256, to keep the fields apart.
  // traceWord(2, 5, 2) gives 0x02050003.
  return (text + 1) | subsystem << 16 | args << 24;
}

Json makeFixtureEnclosure(uint32_t index, uint32_t deviceId, const char* product) {
  return Json{{"index", index}, {"deviceId", deviceId}, {"slots", 8},     {"vendor", "QUORVEX"},
              {"product", product}, {"firmware", "0201"}, {"state", "OK"}, {"temperatureC", 30}};
}

Json koraxChip() {
  // Text numbers count from 0 within each subsystem: text 0 is "boot done" for subsystem 5 but
  // "ses ready" for 7. Each statement is a header word followed by as many arguments as the header
  // states, even where the text takes fewer, as with the five given to "phy %d up".
  Json trace = {
      {"version", 1},
      {"sections",
       {{{"subsystem", 5}, {"strings", {"boot done\n", "phy %d up\n", "TSTAMP", "%s=%#x\n", "count%n %u\n"}}},
        {{"subsystem", 7}, {"strings", {"ses ready\n"}}}}},
      {"statements",
       {{traceWord(0, 5, 0)},
        {traceWord(2, 5, 2), 0, 3723004},
        {traceWord(1, 5, 1), 12},
        {traceWord(3, 5, 2), 16, 255},
        {traceWord(4, 5, 1), 9},
        {traceWord(1, 5, 5), 1, 2, 3, 4, 5},
        {traceWord(0, 7, 0)}}}};
  // Regions must not overlap: type 1 ends at 0xA0000, where type 2 starts, and that one ends at
  // 0x120000, where type 3 starts.
  Json flash = {{"entries",
                 {{{"type", 0}, {"offset", 0x1000}, {"size", 0x10000}},
                  {{"type", 1}, {"offset", 0x20000}, {"size", 0x80000}},
                  {{"type", 2}, {"offset", 0xA0000}, {"size", 0x80000}, {"blank", true}},
                  {{"type", 3}, {"offset", 0x120000}, {"size", 0x10000}}}}};
  return Json{{"family", "korax"},
              {"componentId", 0x238},
              {"revision", 1},
              {"mac", "0050C2A0B0C1"},
              {"ip", "192.168.10.20"},
              {"runtimeIp", "10.20.30.40"},
              {"mfg",
               {{"vendor", "QUORVEX"}, {"product", "QX BP28 EXP"}, {"revision", "0102"},
                {"assocFw", {1, 2, 3, 4}}, {"mfgRev", {0, 0, 1, 7}}, {"time", {26, 6, 15, 13, 45}},
                {"productName", "QX BACKPLANE 28"}, {"platformName", "  ABC "}}},
              {"serial", "QVX238-0001"},
              {"images", {{"225", "blank"}, {"0", "blank"}, {"226", "3.4.5.6"}}},
              {"errorLogPhys", {1, 2}},
              {"negotiatedRates", {{"12", 12}}},
              {"fcsPhys", {0, 1}},
              {"flash", flash},
              {"trace", trace},
              {"healthLog", "health: fan 1 ok\nhealth: psu 2 ok\n"}};
}

Json tavrinChip() {
  Json flash = {{"entries",
                 {{{"type", 0}, {"offset", 0x0}, {"size", 0x20000}},
                  {{"type", 1}, {"offset", 0x20000}, {"size", 0x100000}, {"external", true}, {"chipSelect", 1}},
                  {{"type", 6}, {"offset", 0x120000}, {"size", 0x40000}, {"blank", true}}}}};
  // The trace holds a version and nothing else, so a reader has to check the version before it
  // looks for sections or statements.
  return Json{{"family", "tavrin"},
              {"componentId", 0x240},
              {"revision", 1},
              {"ecc", true},
              {"configPagesIn", "concatenated"},
              {"images", {{"225", "4.1.0.2"}}},
              {"flash", flash},
              {"trace", {{"version", 2}}},
              {"healthLog", "tavrin health\n"},
              {"cli", {{"ubminfo", {"UBM controller 0\n", "backplane ok\n"}}, {"phyinfo ubm", {"phy 0: ubm\n"}}}}};
}

}  // namespace

// Expects a controller that addBackplaneExpander has been through: the first enclosure must have
// its "ses" object and the topology its first expander.
Json buildExpandersFixtureController(Json c) {
  const uint64_t sas = std::strtoull(getS(getO(c, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
  Json& encls = c["enclosures"];
  encls[0]["ses"]["chip"] = koraxChip();
  encls.push_back(makeFixtureEnclosure(1, 253, "QRX BP8T"));
  encls.push_back(makeFixtureEnclosure(2, 254, "QRX BP8N"));
  // The list position equals the enclosure index passed here, which gives the SES devices pids 257
  // and 258.
  encls[1]["ses"] = backplaneSesDevice(1, sas, 8);
  encls[1]["ses"]["chip"] = tavrinChip();
  encls[2]["ses"] = backplaneSesDevice(2, sas, 8);
  encls[2]["ses"]["chip"] = {{"family", "korax"}, {"componentId", 0x250}};  // of neither family
  Json& t = c["topology"];
  // A reference into the expander array: the push_back calls below may move the elements, so every
  // edit through it has to come before them.
  Json& korax = t["expanders"][0];
  korax["phys"] = 28;
  korax["virtualPhys"] = {25, 26, 27};
  korax["componentId"] = 0x238;
  korax["routes"] = Json::array({{{"sasAddress", hex16(sas + 0x300)}, {"phys", {1, 2}}},
                                 {{"sasAddress", hex16(sas + 0x301)}, {"phys", {24}}}});
  korax["phyErrors"] = Json::array({{{"phy", 3}, {"invalidDword", 5}, {"disparity", 6}, {"lossOfSync", 7},
                                     {"resetProblem", 8}}});
  // Phy 24 is also the only phy of the second route above, so that route leads through a disabled
  // phy.
  korax["disabledPhys"] = {24};
  // The logical id ends in 0x90 + 1, equal to that of the SES device of enclosure 1; the third
  // expander matches enclosure 2 the same way.
  t["expanders"].push_back({{"phys", 12},
                            {"sasAddress", hex16(sas + 0x480)},
                            {"enclosureLogicalId", hex16(sas + 0x91)},
                            {"uplink", "ctrl"},
                            {"uplinkPhys", {10, 11}},
                            {"parentPhys", {4, 5}},
                            {"zoning", true},
                            {"zoneGroup", 2},
                            {"componentId", 0x240},
                            {"secureStatus", 1}});
  t["expanders"].push_back({{"phys", 12},
                            {"sasAddress", hex16(sas + 0x580)},
                            {"enclosureLogicalId", hex16(sas + 0x92)},
                            {"uplink", "ctrl"},
                            {"uplinkPhys", {10, 11}},
                            {"parentPhys", {6, 7}},
                            {"componentId", 0x250}});
  // Controller phys 4-5 and 6-7: wide ports 4 and 6 to the second and third expander.
  for (uint32_t phy = 4; phy < 8 && phy < c["phys"].size(); ++phy) {
    Json& p = c["phys"][phy];
    // The split must agree with the parentPhys lists: phys 4 and 5 become port 4 towards 0x480,
    // phys 6 and 7 port 6 towards 0x580.
    p["port"] = phy < 6 ? 4 : 6;
    p["attachedType"] = "edge";
    p["attachedSasAddress"] = hex16(sas + (phy < 6 ? 0x480 : 0x580));
    // makePhys leaves phys past the first four at rate 0, so the link has to be brought up here.
    p["linkRateGbps"] = 12;
  }
  // "index" is the position in the expander list, so these entries depend on the order of the two
  // push_back calls above.
  t["attach"].push_back({{"pid", getU(encls[1]["ses"], "pid")}, {"to", "exp"}, {"index", 1}, {"phy", 0}});
  t["attach"].push_back({{"pid", getU(encls[2]["ses"], "pid")}, {"to", "exp"}, {"index", 2}, {"phy", 0}});
  return c;
}

}  // namespace qvsim
