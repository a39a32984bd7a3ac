// Virtual-drive records of the simulated firmware: the volume information
// (block size and size in blocks) and the progress of the background
// operations running on it, from their state on the simulated clock, and
// the erase types it offers.
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/fw/EraseInfoRow.h"
#include "sim/model/LdRecords.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"
#include "wire/ZrDrive.h"

namespace qvsim {

namespace {

void ldInfo(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* v = findVirtualDrive(ctrl, c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  ZR8_LD_INFO li;
  ZR8_LD_PROPERTIES props;
  ZR8_LD_PARAMETERS p;
  ldRecordsOf(ctrl, *v, li, props, p);
  c.putRecord(2, &li, sizeof li);
  c.putRecord(3, &props, sizeof props);
  c.putRecord(4, &p, sizeof p);
  // Spans: one per array, in the model's order; the drive units of those
  // arrays.
  std::vector<ZR8_SPAN> spans;
  std::vector<ZR8_ZRARRAY_PD_AU_MAP> units;
  for (const auto& a : getA(*v, "arrays")) {
    if (!a.is_number()) continue;
    ZR8_SPAN sp;
    std::memset(&sp, 0, sizeof sp);
    sp.arrayRef.zrArrRef.index = static_cast<U16>(a.get<uint64_t>());
    sp.ldRef = li.ref;
    spans.push_back(sp);
    const Json* arr = findArray(ctrl, a.get<uint64_t>());
    if (!arr) continue;
    for (const auto& d : getA(*arr, "drives")) {
      if (!d.is_number()) continue;
      ZR8_ZRARRAY_PD_AU_MAP u;
      std::memset(&u, 0, sizeof u);
      u.pdAuRef.ref.zrDevRef.persistentId = static_cast<U16>(d.get<uint64_t>());
      u.arrayRef = sp.arrayRef;
      units.push_back(u);
    }
  }
  c.putArray(5, spans.empty() ? nullptr : spans.data(), static_cast<uint16_t>(spans.size()), sizeof(ZR8_SPAN));
  c.putArray(6, units.empty() ? nullptr : units.data(), static_cast<uint16_t>(units.size()),
             sizeof(ZR8_ZRARRAY_PD_AU_MAP));

  std::vector<uint8_t> vpd(8 + kLdVpdBytes, 0);
  ZR8_API_HEADER hdr;
  std::memset(&hdr, 0, sizeof hdr);
  hdr.info.setType(1);
  hdr.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  hdr.availableSizeInBytes = kLdVpdBytes;
  std::memcpy(vpd.data(), &hdr, sizeof hdr);
  ldVpdOf(c.instance(), *v, vpd.data() + 8);
  c.putRaw(7, vpd.data(), static_cast<uint32_t>(vpd.size()));
}

void ldProgress(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* v = findVirtualDrive(ctrl, c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  const Json target = {{"targetId", getU(*v, "targetId")}};
  struct Kind {
    const char* name;
    uint8_t operation;
  };
  // Operation codes of the progress element: consistency check 1,
  // background initialisation 2, foreground initialisation 3, capacity
  // expansion 4, erase 5.
  const Kind kinds[] = {{"fgi", 3}, {"erase", 5}, {"bgi", 2}, {"oce", 4}, {"cc", 1}};
  // Progress status 3: running, with a time estimate.
  const U16 kRunning = 3;
  const uint64_t now = simNowMs(c.state());
  std::vector<ZR8_LD_PROGRESS> list;
  for (const Kind& k : kinds) {
    Json* op = findOperation(ctrl, k.name, target);
    if (!op) continue;
    ZR8_LD_PROGRESS p;
    std::memset(&p, 0, sizeof p);
    p.header.info.setType(1);
    p.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    p.header.availableSizeInBytes = sizeof p;
    p.ref.zrDevRef.persistentId = static_cast<U16>(getU(*v, "targetId"));
    p.operation = k.operation;
    const OpProgress at = operationProgress(*op, now);
    p.progress.zrProgress.info.setStatus(kRunning);
    p.progress.zrProgress.info.setSuspended(at.suspended ? 1 : 0);
    p.progress.zrProgress.progress = at.progress;
    p.progress.zrProgress.elapsedSecs = at.elapsedSecs;
    list.push_back(p);
  }
  c.putArray(2, list.empty() ? nullptr : list.data(), static_cast<uint16_t>(list.size()), sizeof(ZR8_LD_PROGRESS));
}

// The erase types a virtual drive offers: those the model lists, else the
// overwrite erases (simple, normal, thorough, each with both patterns) and,
// for a secured virtual drive, the cryptographic erase.
void ldSecureEraseInfo(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* v = findVirtualDrive(ctrl, c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  std::vector<uint8_t> types;
  if (v->contains("eraseTypes") && (*v)["eraseTypes"].is_array()) {
    for (const auto& t : (*v)["eraseTypes"])
      if (t.is_number_unsigned()) types.push_back(t.get<uint8_t>());
  } else {
    types = {ZR8_ERASE_SIMPLE, ZR8_ERASE_NORMAL, ZR8_ERASE_THOROUGH};
    if (getB(*v, "secured")) types.push_back(ZR8_ERASE_CRYPTOGRAPHIC_ERASE);
  }
  std::vector<ZR8_SECURE_ERASE_INFO> out(types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    ZR8_SECURE_ERASE_INFO& e = out[i];
    e = eraseInfoRow(static_cast<U16>(getU(*v, "targetId")), static_cast<U16>(getU(*v, "seqNum", 1)), types[i]);
    const bool overwrite = types[i] != ZR8_ERASE_CRYPTOGRAPHIC_ERASE;
    e.first.supportPatternA = overwrite ? 1 : 0;
    e.second.supportPatternB = overwrite ? 1 : 0;
  }
  c.putArray(2, out.empty() ? nullptr : out.data(), static_cast<uint16_t>(out.size()), sizeof(ZR8_SECURE_ERASE_INFO));
}

}  // namespace

void registerLdOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_INFO, ldInfo, "virtual drive information");
  r.add(ZR8_OPC_LD_PROGRESS, ldProgress, "virtual drive progress");
  r.add(ZR8_OPC_LD_SECURE_ERASE_INFO, ldSecureEraseInfo, "VD secure-erase information");
}

}  // namespace qvsim
