// Controller functions (group 06) of the simulated firmware: the PCI
// functions the controller presents, one MPI function unless the model
// lists more ("functions": [{id, name, type 1 MPI / 2 NVMe, enabled,
// ioCapable, current, supervisor, function, seqNum, firstDevicePersistentId,
// unreported (the populated list leaves the function out), pdMap [{pid,
// managementOnly}], ldMap [target ids]}]), their properties and maps, and
// the function profiles ("functionProfiles": [{profile, current,
// requested, default, selectable, selectableWithForce, dmhi, params [{type,
// min, max, queue, vector, start}]}], default one current profile 0).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wire/ZrEvent.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

void fill(const Json& ctrl, const Json& f, U8 id, ZR8_CTRL_FUNC_INFO& e, ZR8_CTRL_FUNC_INFO& p) {
  std::memset(&e, 0, sizeof e);
  std::memset(&p, 0, sizeof p);
  const Json& pci = getO(ctrl, "pci");
  const Json& identity = getO(ctrl, "identity");
  for (ZR8_CTRL_FUNC_INFO* r : {&e, &p}) {
    r->header.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    r->header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    r->header.availableSizeInBytes = sizeof *r;
  }
  e.ref.zrCtrlFuncRef.ctrlFuncId = id;
  e.ref.zrCtrlFuncRef.seqNum = static_cast<U16>(getU(f, "seqNum", 1));
  e.pciSegment = static_cast<U16>(getU(pci, "segment"));
  e.bdf.setBus(static_cast<U16>(getU(pci, "bus")));
  e.bdf.setDevice(static_cast<U16>(getU(pci, "device")));
  e.bdf.setFunction(static_cast<U16>(getU(f, "function", getU(pci, "function"))));
  e.classCode.baseClassCode = 0x01;
  e.classCode.subClassCode = getU(ctrl, "personality", 2) == 2 ? 0x04 : 0x07;
  e.ctrlFuncType = static_cast<U8>(getU(f, "type", 1));  // 1 MPI, 2 NVMe
  e.status.setIsCurrentCtrlFunc(getB(f, "current", id == 0));
  e.status.setIsSupervisor(getB(f, "supervisor", id == 0));
  e.status.setIsEnabled(getB(f, "enabled", true));
  e.status.setIsIOCapable(getB(f, "ioCapable", true));
  e.maxQueues = 128;
  e.maxMsixVectors = 128;
  std::string name = getS(f, "name", "Function " + std::to_string(id));
  std::memcpy(e.name, name.data(), std::min(name.size(), sizeof e.name - 1));
  std::string serial = getS(f, "serialNumber", getS(identity, "serialNumber"));
  std::memcpy(e.serialNumber, serial.data(), std::min(serial.size(), sizeof e.serialNumber));
  std::memset(&p.ref, 0xFF, sizeof p.ref);
  std::memset(&p.pciSegment, 0xFF, sizeof p.pciSegment);
  std::memset(&p.bdf, 0xFF, sizeof p.bdf);
  std::memset(&p.classCode, 0xFF, sizeof p.classCode);
  p.ctrlFuncType = 0xFF;
  p.status.raw = 0x1F;
  p.maxQueues = 0xFFFF;
  p.maxMsixVectors = 0xFFFF;
  std::memset(p.name, 0xFF, sizeof p.name);
  std::memset(p.serialNumber, 0xFF, sizeof p.serialNumber);
  if (getB(f, "unreported", false)) {
    std::memset(&p, 0, sizeof p);
    p.header = e.header;
  }
}

// The model's function list (one plain function when it lists none).
Json functions(const Json& ctrl) {
  Json list = getA(ctrl, "functions");
  if (list.empty()) list = Json::array({Json::object()});
  return list;
}

U8 idOf(const Json& f, size_t index) { return static_cast<U8>(getU(f, "id", index)); }

// The function of that id in the model, or null.
Json* findFunction(Json& ctrl, U8 id) {
  if (!ctrl.contains("functions") || !ctrl["functions"].is_array()) return nullptr;
  Json& list = ctrl["functions"];
  for (size_t i = 0; i < list.size(); ++i)
    if (idOf(list[i], i) == id) return &list[i];
  return nullptr;
}

// 0x06020100: s[0] the function id; 2-4 properties (value, populated,
// modifiable).
void functionProperties(FwCommand& c) {
  const Json list = functions(c.ctrl());
  const Json* f = nullptr;
  for (size_t i = 0; i < list.size(); ++i)
    if (idOf(list[i], i) == (c.s(0) & 0xFF)) f = &list[i];
  if (!f) {
    c.fail(FW_INVALID_ID, c.s(0), 0);
    return;
  }
  const U8 id = static_cast<U8>(c.s(0));
  ZR8_CTRL_FUNC_PROPERTIES rec[3];
  std::memset(rec, 0, sizeof rec);
  ZR8_CTRL_FUNC_PROPERTIES& v = rec[0];
  v.ref.zrCtrlFuncRef.ctrlFuncId = id;
  v.ref.zrCtrlFuncRef.seqNum = static_cast<U16>(getU(*f, "seqNum", 1));
  v.ctrlFuncType = static_cast<U8>(getU(*f, "type", 1));
  v.status.raw = (getB(*f, "enabled", true) ? 1u : 0u) | (getB(*f, "ioCapable", true) ? 2u : 0u);
  const std::string name = getS(*f, "name", "Function " + std::to_string(id));
  std::memcpy(v.name, name.data(), std::min(name.size(), sizeof v.name - 1));
  v.firstDevicePersistentId = static_cast<U16>(getU(*f, "firstDevicePersistentId", 65535));
  ZR8_CTRL_FUNC_PROPERTIES& pop = rec[1];
  std::memset(&pop.ref, 0xFF, sizeof pop.ref);
  pop.ctrlFuncType = 0xFF;
  pop.status.raw = 0x3;
  std::memset(pop.name, 0xFF, sizeof pop.name);
  pop.firstDevicePersistentId = 0xFFFF;
  ZR8_CTRL_FUNC_PROPERTIES& mod = rec[2];
  mod.status.raw = getB(*f, "supervisor", id == 0) ? 0 : 0x3;
  std::memset(mod.name, 0xFF, sizeof mod.name);
  mod.firstDevicePersistentId = 0xFFFF;
  for (uint32_t k = 0; k < 3; ++k) c.putRecord(2 + k, &rec[k], sizeof rec[k]);
}

// 0x06020200: w[0] the function's reference; 2 (to the controller) the
// properties: enabled, IO capable, name and first device id are kept.
void setFunctionProperties(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  ZR8_REF ref;
  ref.ref = c.w(0);
  Json* f = findFunction(c.ctrl(), ref.zrCtrlFuncRef.ctrlFuncId);
  if (!in || len < sizeof(ZR8_CTRL_FUNC_PROPERTIES) || !f) {
    c.fail(f ? FW_INVALID_PARAMETER : FW_INVALID_ID, ref.ref, 0);
    return;
  }
  if (getU(*f, "seqNum", 1) != ref.zrCtrlFuncRef.seqNum) {
    c.fail(FW_INVALID_SEQUENCE_NUMBER, static_cast<uint32_t>(getU(*f, "seqNum", 1)), 0);
    return;
  }
  ZR8_CTRL_FUNC_PROPERTIES p;
  std::memcpy(&p, in, sizeof p);
  (*f)["enabled"] = (p.status.raw & 1u) != 0;
  (*f)["ioCapable"] = (p.status.raw & 2u) != 0;
  (*f)["name"] = std::string(p.name, strnlen(p.name, sizeof p.name));
  (*f)["firstDevicePersistentId"] = p.firstDevicePersistentId;
  c.changed();
}

Json profiles(const Json& ctrl) {
  Json list = getA(ctrl, "functionProfiles");
  if (list.empty())
    list = Json::array({Json{{"profile", 0}, {"current", true}, {"default", true}, {"selectable", true},
                             {"params", Json::array({Json{{"type", 1}, {"min", 1}, {"max", 1}, {"queue", 128},
                                                          {"vector", 128}}})}}});
  return list;
}

// 0x06040100: 2 the profile array.
void functionProfiles(FwCommand& c) {
  std::vector<ZR8_CTRL_FUNC_PROFILE_INFO> out;
  for (const Json& p : profiles(c.ctrl())) {
    ZR8_CTRL_FUNC_PROFILE_INFO e;
    std::memset(&e, 0, sizeof e);
    e.header.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    e.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    e.header.availableSizeInBytes = sizeof e;
    e.flags.setIsSelectable(getB(p, "selectable", false) ? 1 : 0);
    e.flags.setIsSelectableWithForce(getB(p, "selectableWithForce", false) ? 1 : 0);
    e.flags.setCurrentProfile(getB(p, "current", false) ? 1 : 0);
    e.flags.setRequestedProfile(getB(p, "requested", false) ? 1 : 0);
    e.flags.setDefaultProfile(getB(p, "default", false) ? 1 : 0);
    e.profile = static_cast<U8>(getU(p, "profile"));
    e.dmhi = static_cast<U8>(getU(p, "dmhi"));
    const Json& params = getA(p, "params");
    for (size_t k = 0; k < params.size() && k < 2; ++k) {
      e.params[k].ctrlFuncType = static_cast<U8>(getU(params[k], "type"));
      e.params[k].minCtrlFunc = static_cast<U8>(getU(params[k], "min"));
      e.params[k].maxCtrlFunc = static_cast<U8>(getU(params[k], "max"));
      e.params[k].queue = static_cast<U16>(getU(params[k], "queue"));
      e.params[k].vector = static_cast<U16>(getU(params[k], "vector"));
      e.params[k].startCtrlFuncId = static_cast<U8>(getU(params[k], "start"));
    }
    out.push_back(e);
  }
  c.putArray(2, out.data(), static_cast<U16>(out.size()), sizeof(ZR8_CTRL_FUNC_PROFILE_INFO));
}

// 0x06040200: b[4] the profile, b[5] force. A profile selectable only with
// force needs it; the selection becomes the requested profile and a
// profile change is pending until the next start.
void selectProfile(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (!ctrl.contains("functionProfiles") || !ctrl["functionProfiles"].is_array() ||
      ctrl["functionProfiles"].empty())
    ctrl["functionProfiles"] = profiles(ctrl);
  Json& list = ctrl["functionProfiles"];
  Json* target = nullptr;
  for (Json& p : list)
    if (getU(p, "profile") == c.b(4)) target = &p;
  if (!target) {
    c.fail(FW_INVALID_PARAMETER, 4, 1u << 16);
    return;
  }
  const bool force = c.b(5) != 0;
  if (!getB(*target, "selectable", false) && !(force && getB(*target, "selectableWithForce", false))) {
    c.fail(getB(*target, "selectableWithForce", false) ? FW_CMD_NEED_FORCE : FW_CMD_UNSUPPORTED_FOR_CTRL);
    return;
  }
  for (Json& p : list) p["requested"] = false;
  (*target)["requested"] = true;
  ctrl["functionProfileChangePending"] = !getB(*target, "current", false);
  c.changed();
}

// 0x06010000: 2 the function array, 3 its populated companion.
void functionList(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const Json list = functions(ctrl);
  std::vector<ZR8_CTRL_FUNC_INFO> values, populated;
  U8 id = 0;
  for (const auto& f : list) {
    ZR8_CTRL_FUNC_INFO e, p;
    fill(ctrl, f, static_cast<U8>(getU(f, "id", id)), e, p);
    values.push_back(e);
    populated.push_back(p);
    ++id;
  }
  U16 n = static_cast<U16>(values.size());
  c.putArray(2, values.data(), n, sizeof(ZR8_CTRL_FUNC_INFO));
  c.putArray(3, populated.data(), n, sizeof(ZR8_CTRL_FUNC_INFO));
}

// True when any function of the model maps the drive (pdMap) or the
// virtual drive (ldMap).
bool mappedAnywhere(const Json& ctrl, const char* key, uint64_t id) {
  for (const Json& f : getA(ctrl, "functions"))
    for (const Json& m : getA(f, key)) {
      const uint64_t mid = m.is_object() ? drivePid(m) : (m.is_number() ? m.get<uint64_t>() : 0xFFFFFFFF);
      if (mid == id) return true;
    }
  return false;
}

const Json* functionOf(const Json& list, U8 id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (idOf(list[i], i) == id) return &list[i];
  return nullptr;
}

// 0x06030100: s[0] the function; 2 its drive map, 3 the drives no function
// maps yet.
void functionPdMap(FwCommand& c) {
  const Json list = functions(c.ctrl());
  const U8 id = static_cast<U8>(c.s(0));
  const Json* f = functionOf(list, id);
  if (!f) {
    c.fail(FW_INVALID_ID, c.s(0), 0);
    return;
  }
  std::vector<ZR8_CTRL_FUNC_PD_AU_MAP> map;
  for (const Json& m : getA(*f, "pdMap")) {
    ZR8_CTRL_FUNC_PD_AU_MAP e;
    std::memset(&e, 0, sizeof e);
    e.ctrlFuncRef.zrCtrlFuncRef.ctrlFuncId = id;
    e.ctrlFuncRef.zrCtrlFuncRef.seqNum = static_cast<U16>(getU(*f, "seqNum", 1));
    e.exposure.setHost(1);
    e.exposure.setManagementOnly(getB(m, "managementOnly", false) ? 1 : 0);
    const uint64_t pid = drivePid(m);
    e.pdRef.zrDevRef.persistentId = static_cast<U16>(pid);
    const Json* d = findDrive(c.ctrl(), static_cast<uint32_t>(pid));
    e.pdRef.zrDevRef.seqNum = static_cast<U16>(d ? getU(*d, "seqNum", 1) : 0);
    map.push_back(e);
  }
  std::vector<ZR8_PD_AU_REF> refs;
  for (const Json& d : getA(c.ctrl(), "drives")) {
    const uint64_t pid = drivePid(d);
    if (mappedAnywhere(c.ctrl(), "pdMap", pid)) continue;
    ZR8_PD_AU_REF r;
    std::memset(&r, 0, sizeof r);
    r.ref.zrDevRef.persistentId = static_cast<U16>(pid);
    r.ref.zrDevRef.seqNum = static_cast<U16>(getU(d, "seqNum", 1));
    refs.push_back(r);
  }
  c.putArray(2, map.data(), static_cast<U16>(map.size()), sizeof(ZR8_CTRL_FUNC_PD_AU_MAP));
  c.putArray(3, refs.data(), static_cast<U16>(refs.size()), sizeof(ZR8_PD_AU_REF));
}

// 0x06030300: s[0] the function; 2 its virtual-drive map, 3 the virtual
// drives no function maps yet.
void functionLdMap(FwCommand& c) {
  const Json list = functions(c.ctrl());
  const U8 id = static_cast<U8>(c.s(0));
  const Json* f = functionOf(list, id);
  if (!f) {
    c.fail(FW_INVALID_ID, c.s(0), 0);
    return;
  }
  std::vector<ZR8_CTRL_FUNC_LD_MAP> map;
  for (const Json& m : getA(*f, "ldMap")) {
    ZR8_CTRL_FUNC_LD_MAP e;
    std::memset(&e, 0, sizeof e);
    e.ctrlFuncRef.zrCtrlFuncRef.ctrlFuncId = id;
    e.exposure.setHost(1);
    e.ldRef.zrDevRef.persistentId = static_cast<U16>(m.is_number() ? m.get<uint64_t>() : drivePid(m));
    e.ldRef.zrDevRef.seqNum = 1;
    map.push_back(e);
  }
  std::vector<ZR8_REF> refs;
  for (const Json& v : getA(c.ctrl(), "virtualDrives")) {
    const uint64_t tid = getU(v, "targetId");
    if (mappedAnywhere(c.ctrl(), "ldMap", tid)) continue;
    ZR8_REF r;
    r.zrDevRef.persistentId = static_cast<U16>(tid);
    r.zrDevRef.seqNum = static_cast<U16>(getU(v, "seqNum", 1));
    refs.push_back(r);
  }
  c.putArray(2, map.data(), static_cast<U16>(map.size()), sizeof(ZR8_CTRL_FUNC_LD_MAP));
  c.putArray(3, refs.data(), static_cast<U16>(refs.size()), sizeof(ZR8_REF));
}

// The 16-bit ids of a request list of `stride`-byte references.
bool requestIds(FwCommand& c, std::vector<uint16_t>* ids) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_ARRAY_HEADER)) return false;
  ZR8_ARRAY_HEADER h;
  std::memcpy(&h, in, sizeof h);
  if (h.sizeOfEachElementInBytes < 4) return false;
  for (uint32_t i = 0; i < h.numberOfArrayElements; ++i) {
    const size_t at = sizeof h + static_cast<size_t>(i) * h.sizeOfEachElementInBytes;
    if (at + 4 > len) return false;
    uint16_t v = 0;
    std::memcpy(&v, in + at, 2);
    ids->push_back(v);
  }
  return true;
}

// 0x06030200 / 0x06030400: w[0] the function's reference, b[4] 1 remove,
// 0 add; 2 the references. Management-only entries are never touched.
void changeMap(FwCommand& c, const char* key) {
  ZR8_REF ref;
  ref.ref = c.w(0);
  Json* f = findFunction(c.ctrl(), ref.zrCtrlFuncRef.ctrlFuncId);
  std::vector<uint16_t> ids;
  if (!f || !requestIds(c, &ids)) {
    c.fail(f ? FW_INVALID_PARAMETER : FW_INVALID_ID, ref.ref, 0);
    return;
  }
  Json& map = (*f)[key];
  if (!map.is_array()) map = Json::array();
  const bool pd = std::strcmp(key, "pdMap") == 0;
  auto idOfEntry = [pd](const Json& m) { return pd ? drivePid(m) : (m.is_number() ? m.get<uint64_t>() : 0); };
  for (uint16_t id : ids) {
    if (c.b(4) == 1) {
      Json kept = Json::array();
      for (const Json& m : map)
        if (idOfEntry(m) != id || (pd && getB(m, "managementOnly", false))) kept.push_back(m);
      map = kept;
    } else {
      bool have = false;
      for (const Json& m : map)
        if (idOfEntry(m) == id) have = true;
      if (!have) map.push_back(pd ? Json{{"pid", id}} : Json(id));
    }
  }
  c.changed();
}

void setFunctionPdMap(FwCommand& c) { changeMap(c, "pdMap"); }
void setFunctionLdMap(FwCommand& c) { changeMap(c, "ldMap"); }

}  // namespace

void registerControllerFunctionOpcodes(Registry& r) {
  r.add(ZR8_OPC_FUNC_LIST, functionList, "controller functions");
  r.add(ZR8_OPC_FUNC_PROPS, functionProperties, "function properties");
  r.add(ZR8_OPC_FUNC_SET_PROPS, setFunctionProperties, "set function properties");
  r.add(ZR8_OPC_FUNC_PD_MAP, functionPdMap, "function drive map");
  r.add(ZR8_OPC_FUNC_SET_PD_MAP, setFunctionPdMap, "set function drive map");
  r.add(ZR8_OPC_FUNC_LD_MAP, functionLdMap, "function LD map");
  r.add(ZR8_OPC_FUNC_SET_LD_MAP, setFunctionLdMap, "set function LD map");
  r.add(ZR8_OPC_FUNC_PROFILES, functionProfiles, "function profiles");
  r.add(ZR8_OPC_FUNC_SELECT_PROFILE, selectProfile, "select profile");
}

}  // namespace qvsim
