// Virtual-drive records of the simulated firmware: the volume information
// (block size and size in blocks) and the progress of the background
// operations running on it, from their state on the simulated clock.
#include <cstring>

#include "wire/ZrConfig.h"
#include "sim/core/Operations.h"
#include "sim/core/SimClock.h"
#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

Json* findVd(Json& ctrl, uint32_t tid) {
  Json& vds = ctrl["virtualDrives"];
  if (!vds.is_array()) return nullptr;
  for (auto& v : vds)
    if (getU(v, "targetId", 0xFFFF) == tid) return &v;
  return nullptr;
}

void ldInfo(FwCommand& c) {
  Json* v = findVd(c.ctrl(), c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  ZR8_LD_INFO li;
  std::memset(&li, 0, sizeof li);
  li.ref.zrDevRef.persistentId = static_cast<U16>(getU(*v, "targetId"));
  li.ref.zrDevRef.seqNum = static_cast<U16>(getU(*v, "seqNum", 1));
  li.userDataBlockSize = static_cast<U16>(getU(*v, "blockSize", 512));
  li.sizeInBlocks = getU(*v, "blocks");
  c.putRecord(2, &li, sizeof li);
}

void ldProgress(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* v = findVd(ctrl, c.s(0));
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

}  // namespace

void registerLdOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_INFO, ldInfo, "virtual drive information");
  r.add(ZR8_OPC_LD_PROGRESS, ldProgress, "virtual drive progress");
}

}  // namespace qvsim
