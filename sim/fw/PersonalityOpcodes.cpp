// Controller personality (0x010A0100 list, 0x010A0200 request) of the
// simulated firmware. The model's "personality" is the running one; a
// request marks the entry requested and the change pending until the next
// start. The list is "personalities" of the model, else RAID and HBA.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wire/ZrController.h"
#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

// The firmware's personality ids: 2 RAID, 0 HBA.
constexpr uint32_t kRaid = 2;
constexpr uint32_t kHba = 0;
// OK with information: extended 2 (host reboot required), reason 4
// (personality change).
constexpr uint32_t kExtRebootForPersonality = 2u | (4u << 16);

Json defaultList() {
  return Json::array({{{"id", kRaid}, {"name", "RAID"}, {"mutable", true}, {"mutableWithForce", true}},
                      {{"id", kHba}, {"name", "HBA"}, {"mutable", true}, {"mutableWithForce", true}}});
}

const Json& listOf(const Json& ctrl, Json& fallback) {
  const Json& l = getA(ctrl, "personalities");
  if (!l.empty()) return l;
  fallback = defaultList();
  return fallback;
}

void getList(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  Json fallback;
  const Json& list = listOf(ctrl, fallback);
  uint64_t cur = getU(ctrl, "personality", kRaid);
  bool pending = ctrl.contains("requestedPersonality");
  uint64_t req = getU(ctrl, "requestedPersonality", 0);
  std::vector<ZR8_CTRL_PERSONALITY_INFO> out;
  for (const auto& e : list) {
    ZR8_CTRL_PERSONALITY_INFO p;
    std::memset(&p, 0, sizeof p);
    p.header.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    p.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    p.header.availableSizeInBytes = sizeof p;
    uint64_t id = getU(e, "id");
    p.personality = static_cast<U8>(id);
    std::string name = getS(e, "name");
    std::memcpy(p.name, name.data(), std::min(sizeof p.name, name.size()));
    p.flags.setIsMutable(getB(e, "mutable", true) ? 1 : 0);
    p.flags.setIsMutableWithForce(getB(e, "mutableWithForce", true) ? 1 : 0);
    p.flags.setCurrentPersonality(id == cur ? 1 : 0);
    p.flags.setRequestedPersonality(pending && id == req ? 1 : 0);
    out.push_back(p);
  }
  c.putArray(2, out.data(), static_cast<uint16_t>(out.size()), sizeof(ZR8_CTRL_PERSONALITY_INFO));
}

// Request: w[0] the reference, s[2] the personality id, b[6] the force flag.
void setPersonality(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json fallback;
  const Json& list = listOf(ctrl, fallback);
  uint32_t id = c.s(2);
  const Json* entry = nullptr;
  for (const auto& e : list)
    if (getU(e, "id", 0xFFFF) == id) entry = &e;
  if (!entry) {
    // Mailbox bytes 4-5.
    c.fail(FW_INVALID_PARAMETER, 4, 2 | (static_cast<uint32_t>(4 << 1) << 16));
    return;
  }
  bool force = c.b(6) != 0;
  if (!getB(*entry, "mutable", true) && !(force && getB(*entry, "mutableWithForce", true))) {
    c.fail(FW_CMD_NEED_FORCE, 0, 0);
    return;
  }
  ctrl["requestedPersonality"] = id;
  ctrl["personalityChangePending"] = true;
  c.changed();
  c.fail(FW_OK_WITH_INFO, kExtRebootForPersonality, 0);
}

}  // namespace

void registerPersonalityOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_PERSONALITY_LIST, getList, "personality list");
  r.add(ZR8_OPC_CTRL_SET_PERSONALITY, setPersonality, "set personality");
}

}  // namespace qvsim
