// Enclosure information of the simulated firmware (0x05010000): the
// enclosure records, the slot map, the multipath partner lists, the
// receptacle maps and the OEM records, from the controller's "enclosures".
//
// Model of an enclosure: index, deviceId, slots, state ("OK", "faulty",
// "attention", "unknown"; "stateCode" gives a raw code; an OK enclosure with
// an SES device takes the state its status page shows), optional type (default 2, SAS), subtype,
// sesDeviceId (default the pid of its "ses" device, else 0xFFFF), isFault, proximity and the element counts (those of its
// SES device when it has one),
// receptacles (controller receptacle indexes, default [0]), pathOf (the
// index of the enclosure this one is another path to: it shows that
// enclosure's drives and shares its partner list), slotStatus (slot number
// as text -> slot status code) and oem {name, capabilities, id}. The
// controller's enclSlotMapStatus (default 7) is the slot map's header status.
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "sim/drives/SesDevice.h"
#include "sim/fw/EnclosureState.h"
#include "sim/fw/Registry.h"
#include "sim/model/LoadedController.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"
#include "wire/ZrEnclosure.h"

namespace qvsim {

namespace {

constexpr uint16_t kAll = 0xFFFF;
// Partner lists and receptacle maps carry room for at least this many ids
// per element, so that their stride is never the nominal 8 bytes.
constexpr size_t kMinTail = 4;

const Json& enclosuresOf(const Json& ctrl) { return getA(ctrl, "enclosures"); }

uint16_t idOf(const Json& e) { return static_cast<uint16_t>(getU(e, "deviceId", kAll)); }

// The index whose drives the enclosure shows (its own, or that of the
// enclosure it is another path to).
uint64_t driveIndexOf(const Json& e) { return getU(e, "pathOf", getU(e, "index", kAll)); }

// The state of the enclosure record: a raw "stateCode" as given; else the
// model's "state" when it is not OK; else, with an SES device, what its
// status page shows (a failed power supply, fan or temperature sensor makes
// the enclosure faulty, a warning needs attention); else optimal.
uint8_t stateCode(const Json& e, const SesSummary& ses) {
  if (e.contains("stateCode")) return static_cast<uint8_t>(getU(e, "stateCode"));  // a raw code as given
  // The model's state names, by the code each stands for.
  static const struct {
    const char* name;
    uint8_t code;
  } kNamed[] = {{"faulty", ZR8_ENCL_STATE_FAULTY},
                {"failed", ZR8_ENCL_STATE_FAULTY},
                {"attention", ZR8_ENCL_STATE_NEEDS_ATTN},
                {"needs attention", ZR8_ENCL_STATE_NEEDS_ATTN}};
  const std::string_view s = getSv(e, "state", "OK");
  for (const auto& n : kNamed)
    if (s == n.name) return n.code;
  if (s != "OK" && s != "optimal") return ZR8_ENCL_STATE_UNKNOWN;
  if (ses.faulty) return ZR8_ENCL_STATE_FAULTY;
  if (ses.attention) return ZR8_ENCL_STATE_NEEDS_ATTN;
  return ZR8_ENCL_STATE_OPTIMAL;
}

// An element count of the record: the SES device's when the enclosure has
// one, else the model's `key` (default `fallback`).
uint8_t countOf(const Json& e, const SesSummary& ses, uint8_t sesCount, const char* key, uint64_t fallback) {
  return ses.present ? sesCount : static_cast<uint8_t>(getU(e, key, fallback));
}

void putHeader(ZR8_API_HEADER& h, uint32_t size) {
  h.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
  h.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  h.availableSizeInBytes = size;
}

// The enclosure record. An enclosure with an SES device takes its element
// counts, logical id and condition from that device, so that every view of
// the enclosure shows one truth.
ZR8_ENCL_INFO enclRecord(const Json& e) {
  const SesSummary ses = sesSummary(e);
  ZR8_ENCL_INFO r;
  std::memset(&r, 0, sizeof r);
  putHeader(r.header, sizeof r);
  const uint64_t logical = ses.present ? ses.logicalId : getU(e, "logicalId", 0x5000515600000000ull + idOf(e));
  std::memcpy(r.enclLogicalID, &logical, sizeof r.enclLogicalID);
  r.enclPersistentId = idOf(e);
  // The SES device: "sesDeviceId" as given, else the enclosure's own "ses".
  r.enclSesPersistentId = static_cast<U16>(getU(e, "sesDeviceId", getU(getO(e, "ses"), "pid", kAll)));
  r.type = static_cast<U8>(getU(e, "type", ZR8_ENCL_TYPE_SAS));
  r.subtype = static_cast<U8>(getU(e, "subtype", 0));
  r.proximity = static_cast<U8>(getU(e, "proximity", ZR8_ENCL_PROXIMITY_INTERNAL));
  r.slotCount = static_cast<U16>(getU(e, "slots", 0));
  r.psCount = countOf(e, ses, ses.powerSupplies, "psCount", 0);
  r.fanCount = countOf(e, ses, ses.fans, "fanCount", 0);
  r.tempSensorCount = countOf(e, ses, ses.temperatureSensors, "tempSensorCount", 1);
  r.alarmCount = countOf(e, ses, ses.alarms, "alarmCount", 0);
  r.SIMCount = countOf(e, ses, ses.controllers, "SIMCount", 0);
  r.enclLevel = static_cast<U8>(getU(e, "enclLevel", 0));
  r.elemMgmtType = static_cast<U8>(getU(e, "elemMgmtType", 0));
  r.enclState = stateCode(e, ses);
  r.isFault = getB(e, "isFault", false) || r.enclState == ZR8_ENCL_STATE_FAULTY ? 1 : 0;
  return r;
}

// Drive persistent ids by (enclosure index, slot).
using SlotIndex = std::map<std::pair<uint64_t, uint64_t>, uint16_t>;

SlotIndex slotIndexOf(const Json& ctrl) {
  SlotIndex ix;
  for (const auto& d : getA(ctrl, "drives"))
    ix.emplace(std::make_pair(getU(d, "enclIndex", kAll), getU(d, "slot", kAll)), static_cast<uint16_t>(getU(d, "pid", kAll)));
  return ix;
}

void slotMapOf(const SlotIndex& drives, const Json& e, std::vector<ZR8_ENCL_SLOT_MAP>& out) {
  const uint64_t index = driveIndexOf(e);
  const uint32_t slots = static_cast<uint32_t>(getU(e, "slots", 0));
  const Json& status = getO(e, "slotStatus");
  for (uint32_t s = 0; s < slots; ++s) {
    ZR8_ENCL_SLOT_MAP m;
    std::memset(&m, 0, sizeof m);
    m.enclPersistentId = idOf(e);
    m.slot = static_cast<U16>(s);
    auto it = drives.find(std::make_pair(index, static_cast<uint64_t>(s)));
    m.pdPersistentId = it == drives.end() ? kAll : it->second;
    m.info.setStatus(m.pdPersistentId == kAll ? 0 : 1);
    const std::string key = std::to_string(s);
    if (status.is_object() && status.contains(key)) m.info.setStatus(static_cast<U8>(getU(status, key.c_str(), 0)));
    out.push_back(m);
  }
}

// Elements of variable length, laid out at a common stride.
struct Tails {
  std::vector<std::vector<uint8_t>> elems;
  size_t stride = 0;
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> b(elems.size() * stride, 0);
    for (size_t i = 0; i < elems.size(); ++i) std::memcpy(b.data() + i * stride, elems[i].data(), elems[i].size());
    return b;
  }
};

// One partner list per physical enclosure (the enclosures sharing one
// drive index), in the order of their first path.
Tails partnerLists(const std::vector<const Json*>& encls, const Json& all) {
  std::vector<std::vector<uint16_t>> groups;
  std::vector<uint64_t> keys;
  for (const auto& e : all) {
    const uint64_t key = driveIndexOf(e);
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) {
      keys.push_back(key);
      groups.push_back({idOf(e)});
    } else {
      groups[static_cast<size_t>(it - keys.begin())].push_back(idOf(e));
    }
  }
  size_t widest = kMinTail;
  for (const auto& g : groups) widest = std::max(widest, g.size());
  Tails t;
  t.stride = offsetof(ZR8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + sizeof(U16) * widest;
  for (const auto& g : groups) {
    bool asked = false;
    for (const Json* e : encls)
      if (std::find(g.begin(), g.end(), idOf(*e)) != g.end()) asked = true;
    if (!asked) continue;
    std::vector<uint8_t> el(t.stride, 0);
    el[0] = static_cast<uint8_t>(g.size());
    for (size_t i = 0; i < g.size(); ++i)
      std::memcpy(el.data() + offsetof(ZR8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + sizeof(U16) * i, &g[i],
                  sizeof(U16));
    t.elems.push_back(std::move(el));
  }
  return t;
}

Tails receptacleMaps(const std::vector<const Json*>& encls) {
  size_t widest = kMinTail;
  std::vector<std::vector<uint8_t>> recs;
  for (const Json* e : encls) {
    std::vector<uint8_t> r;
    if (e->contains("receptacles") && (*e)["receptacles"].is_array()) {
      for (const auto& x : (*e)["receptacles"])
        if (x.is_number_unsigned()) r.push_back(static_cast<uint8_t>(x.get<uint32_t>()));
    } else {
      r.push_back(0);
    }
    widest = std::max(widest, r.size());
    recs.push_back(std::move(r));
  }
  Tails t;
  t.stride = offsetof(ZR8_ENCL_RECEPTACLE_MAP, receptacleIndex) + widest;
  for (size_t i = 0; i < encls.size(); ++i) {
    std::vector<uint8_t> el(t.stride, 0);
    const uint16_t id = idOf(*encls[i]);
    std::memcpy(el.data(), &id, 2);
    el[offsetof(ZR8_ENCL_RECEPTACLE_MAP, receptacleCount)] = static_cast<uint8_t>(recs[i].size());
    if (!recs[i].empty())
      std::memcpy(el.data() + offsetof(ZR8_ENCL_RECEPTACLE_MAP, receptacleIndex), recs[i].data(), recs[i].size());
    t.elems.push_back(std::move(el));
  }
  return t;
}

ZR8_ENCL_OEM_INFO oemRecord(const Json& e) {
  ZR8_ENCL_OEM_INFO r;
  std::memset(&r, 0, sizeof r);
  putHeader(r.header, sizeof r);
  const Json& oem = getO(e, "oem");
  r.capabilities.raw = static_cast<U32>(getU(oem, "capabilities", 0));
  r.enclPersistentId = idOf(e);
  const std::string name = getS(oem, "name");
  std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name));
  r.id.boxNumber = static_cast<U16>(getU(oem, "id", 0));
  return r;
}

// Buffers: 2 enclosure records, 3 slot map, 4 partner lists, 5 receptacle
// maps, 6 OEM records. Mailbox halfword 0: the enclosure id, 0xFFFF all.
// The records of an enclosure information answer, built from the
// controller alone: one enclosure's or all of them.
struct EnclosureInfoRecords {
  bool found = false;
  std::vector<ZR8_ENCL_INFO> records;
  std::vector<ZR8_ENCL_SLOT_MAP> slots;
  std::vector<ZR8_ENCL_OEM_INFO> oem;
  std::vector<uint8_t> partners, receptacles;
  size_t partnerCount = 0, partnerStride = 0, receptacleCount = 0, receptacleStride = 0;
  uint8_t slotMapStatus = ZR8_API_BUFFER_STATUS_SUCCESS;
};

EnclosureInfoRecords enclosureInfoRecords(const Json& ctrl, uint16_t asked) {
  EnclosureInfoRecords r;
  const Json& all = enclosuresOf(ctrl);
  std::vector<const Json*> encls;
  for (const auto& e : all)
    if (asked == kAll || idOf(e) == asked) encls.push_back(&e);
  if (asked != kAll && encls.empty()) return r;
  r.found = true;
  const SlotIndex drives = slotIndexOf(ctrl);
  for (const Json* e : encls) {
    r.records.push_back(enclRecord(*e));
    slotMapOf(drives, *e, r.slots);
    r.oem.push_back(oemRecord(*e));
  }
  const Tails partners = partnerLists(encls, all);
  const Tails receptacles = receptacleMaps(encls);
  r.slotMapStatus = static_cast<uint8_t>(getU(ctrl, "enclSlotMapStatus", ZR8_API_BUFFER_STATUS_SUCCESS));
  r.partners = partners.bytes();
  r.partnerCount = partners.elems.size();
  r.partnerStride = partners.stride;
  r.receptacles = receptacles.bytes();
  r.receptacleCount = receptacles.elems.size();
  r.receptacleStride = receptacles.stride;
  return r;
}

// The records are built once per loaded controller.
void enclosureInfo(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const uint16_t asked = c.s(0);
  const EnclosureInfoRecords& r = loadedController(ctrl, c.isChanged())
      .kept<EnclosureInfoRecords>(uint64_t{ZR8_OPC_ENCL_INFO} << 32 | asked,
                                  [&] { return enclosureInfoRecords(ctrl, asked); });
  if (!r.found) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  c.putArray(2, r.records.data(), static_cast<uint16_t>(r.records.size()), sizeof(ZR8_ENCL_INFO));
  c.putArray(3, r.slots.data(), static_cast<uint16_t>(r.slots.size()), sizeof(ZR8_ENCL_SLOT_MAP), r.slotMapStatus);
  c.putArray(4, r.partners.data(), static_cast<uint16_t>(r.partnerCount), static_cast<uint16_t>(r.partnerStride));
  c.putArray(5, r.receptacles.data(), static_cast<uint16_t>(r.receptacleCount),
             static_cast<uint16_t>(r.receptacleStride));
  c.putArray(6, r.oem.data(), static_cast<uint16_t>(r.oem.size()), sizeof(ZR8_ENCL_OEM_INFO));
}

}  // namespace

uint8_t enclosureStateCode(const Json& enclosure) { return enclRecord(enclosure).enclState; }

ZR8_EVT_ARG_ENCL enclosureEventArg(const Json& enclosure) {
  const ZR8_ENCL_INFO r = enclRecord(enclosure);
  ZR8_EVT_ARG_ENCL a;
  std::memset(&a, 0, sizeof a);
  std::memcpy(a.enclLogicalID, r.enclLogicalID, sizeof a.enclLogicalID);
  a.enclPersistentId = r.enclPersistentId;
  return a;
}

void registerEnclosureOpcodes(Registry& r) { r.add(ZR8_OPC_ENCL_INFO, enclosureInfo, "enclosure information"); }

}  // namespace qvsim
