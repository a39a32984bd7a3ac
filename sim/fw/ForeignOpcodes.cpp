// The simulated firmware's foreign configurations ("foreignConfigs" of the
// controller: each with its "arrays", "virtualDrives", "spares", the unlocked
// "drives", the "locked" drives and the "nonImportable" drives): the scan,
// the foreign configuration read, import and clear.
#include <cstring>
#include <vector>

#include "sim/fw/ConfigRecords.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"
#include "wire/ZrCommon.h"

namespace qvsim {

namespace {

constexpr uint32_t kExtNoForeignConfig = 5;

std::vector<ZR8_REF> refsOf(const Json& ctrl, const char* key) {
  std::vector<ZR8_REF> out;
  for (const auto& f : getA(ctrl, "foreignConfigs"))
    for (const auto& pid : getA(f, key)) {
      if (!pid.is_number()) continue;
      ZR8_REF r;
      std::memset(&r, 0, sizeof r);
      r.zrDevRef.persistentId = static_cast<U16>(pid.get<uint32_t>());
      const Json* d = findDrive(ctrl, pid.get<uint32_t>());
      r.zrDevRef.seqNum = static_cast<U16>(d ? getU(*d, "seqNum", 1) : 1);
      out.push_back(r);
    }
  return out;
}

void putRefs(FwCommand& c, uint32_t k, const std::vector<ZR8_REF>& v) {
  c.putArray(k, v.empty() ? nullptr : v.data(), static_cast<uint16_t>(v.size()), sizeof(ZR8_REF));
}

void scanForeign(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  if (getA(ctrl, "foreignConfigs").empty()) {
    putRefs(c, 2, {});
    putRefs(c, 3, {});
    c.fail(FW_OK_WITH_INFO, kExtNoForeignConfig, 0);
    return;
  }
  putRefs(c, 2, refsOf(ctrl, "drives"));
  putRefs(c, 3, refsOf(ctrl, "locked"));
}

// Buffers 2-12 from the foreign arrays, virtual drives and spares; buffer 13
// the bitmap of the drives that cannot be imported (status 7 when one is
// marked, 2 otherwise).
void foreignInfo(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  Json view = ctrl;
  view["arrays"] = Json::array();
  view["virtualDrives"] = Json::array();
  view["spares"] = Json::array();
  std::vector<uint32_t> marked;
  for (const auto& f : getA(ctrl, "foreignConfigs")) {
    for (const char* key : {"arrays", "virtualDrives", "spares"})
      for (const auto& e : getA(f, key)) view[key].push_back(e);
    for (const auto& pid : getA(f, "nonImportable"))
      if (pid.is_number()) marked.push_back(pid.get<uint32_t>());
  }
  putConfigurationRecords(c, view);
  const uint32_t len = c.length(13);
  if (len < sizeof(ZR8_BITMAP_BUFFER)) return;
  std::vector<uint8_t> buf(len, 0);
  const uint32_t words = (len - 12) / 4;
  ZR8_BITMAP_BUFFER head;
  std::memset(&head, 0, sizeof head);
  head.bitmap.numberOfValidBits = static_cast<U16>(words * 32 > 0xFFFF ? 0xFFFF : words * 32);
  std::memcpy(buf.data(), &head, 12);
  bool any = false;
  for (uint32_t pid : marked) {
    if (pid >= words * 32) continue;
    buf[12 + pid / 8] = static_cast<uint8_t>(buf[12 + pid / 8] | (1u << (pid % 8)));
    any = true;
  }
  c.putRecord(13, buf.data(), len, any ? ZR8_API_BUFFER_STATUS_SUCCESS : 2);
}

// The foreign drives lose their foreign mark; imported members become
// "online", cleared ones "ugood".
void releaseForeignDrives(Json& ctrl, const char* memberState) {
  for (const auto& f : getA(ctrl, "foreignConfigs"))
    for (const char* key : {"drives", "locked"})
      for (const auto& pid : getA(f, key)) {
        if (!pid.is_number()) continue;
        Json* d = findDrive(ctrl, pid.get<uint32_t>());
        if (!d) continue;
        (*d)["foreign"] = false;
        (*d)["state"] = memberState;
      }
}

void importForeign(FwCommand& c) {
  Json& ctrl = c.ctrl();
  for (const auto& f : getA(ctrl, "foreignConfigs"))
    for (const char* key : {"arrays", "virtualDrives", "spares"})
      for (const auto& e : getA(f, key)) ctrl[key].push_back(e);
  releaseForeignDrives(ctrl, "online");
  ctrl["foreignConfigs"] = Json::array();
  c.changed();
}

void clearForeign(FwCommand& c) {
  Json& ctrl = c.ctrl();
  releaseForeignDrives(ctrl, "ugood");
  ctrl["foreignConfigs"] = Json::array();
  c.changed();
}

}  // namespace

void registerForeignOpcodes(Registry& r) {
  r.add(ZR8_OPC_CFG_SCAN_FOREIGN, scanForeign, "scan foreign configurations");
  r.add(ZR8_OPC_CFG_FOREIGN_INFO, foreignInfo, "foreign configuration");
  r.add(ZR8_OPC_CFG_IMPORT_FOREIGN, importForeign, "import foreign configuration");
  r.add(ZR8_OPC_CFG_CLEAR_FOREIGN, clearForeign, "clear foreign configuration");
}

}  // namespace qvsim
