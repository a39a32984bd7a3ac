// The simulated firmware's own configuration read (the eleven arrays from the
// model's arrays, virtual drives and spares) and the deletion of a virtual
// drive.
#include <cstring>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/fw/ConfigRecords.h"
#include "sim/model/LdRecords.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/LoadedController.h"
#include "sim/model/Model.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"
#include "wire/ZrCommon.h"
#include "wire/ZrDrive.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

constexpr U16 kNone = 0xFFFF;

// Sets a regular header (type 1, status 7) announcing `size` bytes.
void regularHeader(ZR8_API_HEADER& h, uint32_t size) {
  std::memset(&h, 0, sizeof h);
  h.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
  h.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  h.availableSizeInBytes = size;
}

// The enclosure device id of the model's drive (0xFFFF without enclosure).
U16 enclosureOf(const Json& ctrl, const Json& d) { return enclosureDeviceId(ctrl, getU(d, "enclIndex", UINT64_MAX)); }

// One member of an array: a drive of the model by persistent id, or an
// object {"enclosure", "slot"} naming the slot of a member that is missing.
// The map entry carries persistent id 0xFFFF for a missing member.
ZR8_ZRARRAY_PD_MAP mapEntry(const Json& ctrl, const Json& arr, const Json& member) {
  ZR8_ZRARRAY_PD_MAP m;
  std::memset(&m, 0, sizeof m);
  m.arrayRef.zrArrRef.index = static_cast<U16>(getU(arr, "index"));
  m.arrayRef.zrArrRef.seqNum = static_cast<U16>(getU(arr, "seqNum", 1));
  m.pdRef.zrDevRef.persistentId = kNone;
  m.enclPersistentId = kNone;
  m.slot = kNone;
  if (member.is_object()) {
    m.enclPersistentId = static_cast<U16>(getU(member, "enclosure", kNone));
    m.slot = static_cast<U16>(getU(member, "slot", kNone));
    m.pdState = stateRow(DriveState::Missing).pdState;
    return m;
  }
  const Json* d = member.is_number() ? findDrive(ctrl, member.get<uint32_t>()) : nullptr;
  if (!d) return m;
  const DriveStateName& st = driveStateRow(*d);
  m.enclPersistentId = enclosureOf(ctrl, *d);
  m.slot = static_cast<U16>(getU(*d, "slot", kNone));
  m.pdState = st.pdState;
  if (st.state != DriveState::Missing) {
    m.pdRef.zrDevRef.persistentId = static_cast<U16>(drivePid(*d));
    m.pdRef.zrDevRef.seqNum = static_cast<U16>(getU(*d, "seqNum", 1));
  }
  return m;
}

template <class T>
void put(FwCommand& c, uint32_t k, const std::vector<T>& v) {
  c.putArray(k, v.empty() ? nullptr : v.data(), static_cast<uint16_t>(v.size()), sizeof(T));
}

}  // namespace

ConfigurationRecords configurationRecords(const Json& ctrl, uint32_t instance) {
  ConfigurationRecords out;
  auto& arrays = out.arrays;
  auto& map = out.map;
  auto& pdAu = out.pdAu;
  for (const auto& a : getA(ctrl, "arrays")) {
    ZR8_ZRARRAY r;
    regularHeader(r.header, sizeof r);
    r.ref.zrArrRef.index = static_cast<U16>(getU(a, "index"));
    r.ref.zrArrRef.seqNum = static_cast<U16>(getU(a, "seqNum", 1));
    r.stripSize = 0;
    r.state = 3;
    r.userDataBlockSize = static_cast<U16>(getU(a, "blockSize", 512));
    r.sizeInBlocksPerAu = getU(a, "blocksPerDrive");
    r.maxSizeInBlocksPerAu = getU(a, "maxBlocksPerDrive", r.sizeInBlocksPerAu);
    arrays.push_back(r);
    for (const auto& member : getA(a, "drives")) {
      ZR8_ZRARRAY_PD_MAP m = mapEntry(ctrl, a, member);
      map.push_back(m);
      ZR8_ZRARRAY_PD_AU_MAP u;
      std::memset(&u, 0, sizeof u);
      u.pdAuRef.ref = m.pdRef;
      u.arrayRef = m.arrayRef;
      pdAu.push_back(u);
    }
  }

  auto& infos = out.infos;
  auto& props = out.props;
  auto& params = out.params;
  auto& spans = out.spans;
  auto& vpds = out.vpds;
  for (const auto& v : getA(ctrl, "virtualDrives")) {
    ZR8_LD_INFO li;
    ZR8_LD_PROPERTIES pr;
    ZR8_LD_PARAMETERS pa;
    ldRecordsOf(ctrl, v, li, pr, pa);
    regularHeader(li.header, sizeof li);
    regularHeader(pr.header, sizeof pr);
    regularHeader(pa.header, sizeof pa);
    infos.push_back(li);
    props.push_back(pr);
    params.push_back(pa);
    for (const auto& idx : getA(v, "arrays")) {
      if (!idx.is_number()) continue;
      ZR8_SPAN sp;
      std::memset(&sp, 0, sizeof sp);
      sp.arrayRef.zrArrRef.index = static_cast<U16>(idx.get<uint32_t>());
      for (const auto& a : getA(ctrl, "arrays"))
        if (getU(a, "index", kNone) == sp.arrayRef.zrArrRef.index)
          sp.arrayRef.zrArrRef.seqNum = static_cast<U16>(getU(a, "seqNum", 1));
      sp.ldRef = li.ref;
      spans.push_back(sp);
    }
    ConfigurationRecords::VpdElement e;
    regularHeader(e.header, kLdVpdBytes);
    ldVpdOf(instance, v, e.data);
    vpds.push_back(e);
  }

  auto& spares = out.spares;
  auto& spareMap = out.spareMap;
  auto& spareAu = out.spareAu;
  for (const auto& s : getA(ctrl, "spares")) {
    const Json* d = findDrive(ctrl, static_cast<uint32_t>(getU(s, "pid", kNone)));
    ZR8_SPARE r;
    regularHeader(r.header, sizeof r);
    std::memset(r.pad, 0, sizeof r.pad);
    r.pdRef.zrDevRef.persistentId = static_cast<U16>(getU(s, "pid", kNone));
    r.pdRef.zrDevRef.seqNum = static_cast<U16>(d ? getU(*d, "seqNum", 1) : 1);
    r.spareType.type = 0;
    const bool dedicated = getS(s, "type", "global") == "dedicated";
    r.spareType.zrSpareType.setIsDedicated(dedicated ? 1 : 0);
    r.spareType.zrSpareType.setIsEnclAffinity(getB(s, "enclAffinity") ? 1 : 0);
    spares.push_back(r);
    if (!dedicated) continue;
    for (const auto& idx : getA(s, "arrays")) {
      if (!idx.is_number()) continue;
      ZR8_SPARE_ZRARRAY_MAP m;
      std::memset(&m, 0, sizeof m);
      m.pdRef = r.pdRef;
      m.associatedArrayRef.zrArrRef.index = static_cast<U16>(idx.get<uint32_t>());
      for (const auto& a : getA(ctrl, "arrays"))
        if (getU(a, "index", kNone) == m.associatedArrayRef.zrArrRef.index)
          m.associatedArrayRef.zrArrRef.seqNum = static_cast<U16>(getU(a, "seqNum", 1));
      spareMap.push_back(m);
      ZR8_SPARE_AU_ZRARRAY_MAP u;
      std::memset(&u, 0, sizeof u);
      u.pdAuRef.ref = r.pdRef;
      u.associatedArrayRef = m.associatedArrayRef;
      spareAu.push_back(u);
    }
  }

  return out;
}

void putConfigurationRecords(FwCommand& c, const ConfigurationRecords& r) {
  put(c, 2, r.arrays);
  put(c, 3, r.map);
  put(c, 4, r.infos);
  put(c, 5, r.props);
  put(c, 6, r.params);
  put(c, 7, r.spans);
  put(c, 8, r.spares);
  put(c, 9, r.spareMap);
  put(c, 10, r.pdAu);
  put(c, 11, r.spareAu);
  put(c, 12, r.vpds);
}

void putConfigurationRecords(FwCommand& c, const Json& ctrl) {
  putConfigurationRecords(c, configurationRecords(ctrl, c.instance()));
}

namespace {

// The records are built once per loaded controller.
void configInfo(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const uint32_t instance = c.instance();
  putConfigurationRecords(c, loadedController(ctrl, c.isChanged())
                                 .kept<ConfigurationRecords>(uint64_t{ZR8_OPC_CFG_INFO} << 32,
                                                             [&] { return configurationRecords(ctrl, instance); }));
}

// Delete LD: mailbox word 0 the LD reference, byte 4 1 to drop the pinned
// cache. The virtual drive and its spans go; an array no other virtual drive
// uses goes with them and its drives become unconfigured good (a dedicated
// spare loses the array).
void deleteLd(FwCommand& c) {
  Json& ctrl = c.ctrl();
  const U16 tid = static_cast<U16>(c.w(0) & 0xFFFF);
  const U16 seq = static_cast<U16>(c.w(0) >> 16);
  Json& vds = ctrl["virtualDrives"];
  size_t at = vds.is_array() ? vds.size() : 0;
  for (size_t i = 0; vds.is_array() && i < vds.size(); ++i)
    if (getU(vds[i], "targetId", kNone) == tid) at = i;
  if (!vds.is_array() || at == vds.size()) {
    c.fail(FW_DEVICE_NOT_FOUND, tid, 1);
    return;
  }
  const uint32_t current = static_cast<uint32_t>(getU(vds[at], "seqNum", 1));
  if (seq != current) {
    c.fail(FW_INVALID_SEQUENCE_NUMBER, current | (static_cast<uint32_t>(tid) << 16), 1);
    return;
  }
  // A virtual drive whose data is being moved across its arrays is not
  // deleted until its reconstruction is done.
  if (findOperation(ctrl, "oce", Json{{"targetId", tid}})) {
    c.failForVd(tid, ZR8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS, ZR8_OPERATION_LD_OCE);
    return;
  }
  deleteVirtualDrive(ctrl, tid, simNowMs(c.state()));
  c.changed();
}

}  // namespace

void registerConfigOpcodes(Registry& r) {
  r.add(ZR8_OPC_CFG_INFO, configInfo, "own configuration");
  r.add(ZR8_OPC_LD_DELETE, deleteLd, "delete LD");
}

}  // namespace qvsim
