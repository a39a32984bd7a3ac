// The simulated firmware's configuration changes: creating virtual drives
// from the six configuration records (new drives or the free space of
// existing arrays) and clearing the whole configuration.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/drives/DriveModels.h"
#include "sim/fw/DriveJoin.h"
#include "sim/fw/FitAnswer.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/GroupSecurity.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/MemberFit.h"
#include "sim/rules/Operations.h"
#include "wire/ArrayWalk.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"

namespace qvsim {

namespace {

constexpr U16 kNone = 0xFFFF;
constexpr uint32_t kMaxTargetIds = 240;

// One received array record: its element count and elements.
struct Received {
  uint16_t count = 0;
  uint16_t stride = 0;
  const uint8_t* elems = nullptr;
  template <class T>
  T at(uint16_t i) const {
    T t;
    std::memset(&t, 0, sizeof t);
    std::memcpy(&t, elems + static_cast<size_t>(i) * stride, std::min<size_t>(stride, sizeof t));
    return t;
  }
};

// The offset a refusal names a field of an array element by: its offset in
// the element, as the host reads the refusals of this command (it names
// offset 13 of the LD information array positionInArray).
uint32_t fieldAt(size_t fieldOffset) { return static_cast<uint32_t>(fieldOffset); }

bool readArray(FwCommand& c, uint32_t k, uint16_t elemSize, Received* out) {
  uint32_t len = 0;
  const uint8_t* p = c.input(k, &len);
  if (!p || len < ZR8_ARRAY_HEADER_BYTES) return false;
  ZR8_ARRAY_HEADER h;
  std::memcpy(&h, p, sizeof h);
  if (h.info.type() != ZR8_API_HEADER_TYPE_ARRAY || h.sizeOfEachElementInBytes < elemSize) return false;
  if (zrArrayBufferBytes(h.numberOfArrayElements, h.sizeOfEachElementInBytes) > len) return false;
  out->count = h.numberOfArrayElements;
  out->stride = h.sizeOfEachElementInBytes;
  out->elems = p + ZR8_ARRAY_HEADER_BYTES;
  return true;
}

// Invalid parameter: payload buffer `k` (packet buffer k), byte `offset`
// (of the element, fieldAt).
void refuse(FwCommand& c, uint32_t k, uint32_t offset, uint16_t length = 1) {
  c.fail(FW_INVALID_PARAMETER, offset, length | (static_cast<uint32_t>((32 + (k - 1)) << 1) << 16));
}

// Limit exceeded: maxExceed {cmdExtStatus 0, maxValue, tryValue, type}.
void exceed(FwCommand& c, uint32_t maxValue, uint32_t tryValue, uint8_t type) {
  c.fail(15, (maxValue & 0xFFFF) << 16, (tryValue & 0xFFFF) | (static_cast<uint32_t>(type) << 16));
}

uint64_t limit(const Json& ctrl, const char* name, uint64_t dflt) { return getU(getO(ctrl, "limits"), name, dflt); }

// The free extents [start, end) of an array's drives, drive blocks.
std::vector<std::pair<uint64_t, uint64_t>> usedExtents(const Json& ctrl, uint64_t index) {
  std::vector<std::pair<uint64_t, uint64_t>> used;
  for (const auto& v : getA(ctrl, "virtualDrives")) {
    bool on = false;
    for (const auto& a : getA(v, "arrays")) on = on || (a.is_number() && a.get<uint64_t>() == index);
    if (!on) continue;
    const uint64_t start = getU(v, "startBlock");
    used.emplace_back(start, start + getU(v, "blocksPerDrive"));
  }
  return used;
}

int raidLevelOf(uint8_t prl, uint8_t depth) {
  switch (prl) {
    case 0x11: return depth > 1 ? 10 : 1;
    case 5: return depth > 1 ? 50 : 5;
    case 6: return depth > 1 ? 60 : 6;
    default: return prl;
  }
}

void addConfig(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Received arr, map, info, props, params, spans;
  const struct { uint32_t k; uint16_t size; Received* out; } bufs[] = {
      {2, sizeof(ZR8_ZRARRAY), &arr},       {3, sizeof(ZR8_ZRARRAY_PD_MAP), &map},
      {4, sizeof(ZR8_LD_INFO), &info},       {5, sizeof(ZR8_LD_PROPERTIES), &props},
      {6, sizeof(ZR8_LD_PARAMETERS), &params}, {7, sizeof(ZR8_SPAN), &spans}};
  for (const auto& b : bufs)
    if (!readArray(c, b.k, b.size, b.out)) {
      refuse(c, b.k, 0, sizeof(ZR8_ARRAY_HEADER));
      return;
    }
  if (info.count == 0 || props.count != info.count || params.count != info.count) {
    refuse(c, 5, offsetof(ZR8_ARRAY_HEADER, availableNumberOfElements), sizeof(U16));
    return;
  }
  if (!ctrl["arrays"].is_array()) ctrl["arrays"] = Json::array();
  if (!ctrl["virtualDrives"].is_array()) ctrl["virtualDrives"] = Json::array();
  const uint64_t maxLds = std::min<uint64_t>(limit(ctrl, "maxVirtualDrives", kMaxTargetIds), kMaxTargetIds);
  if (ctrl["virtualDrives"].size() + info.count > maxLds) {
    exceed(c, static_cast<uint32_t>(maxLds), static_cast<uint32_t>(ctrl["virtualDrives"].size() + info.count), 1);
    return;
  }

  // Arrays: existing ones (free space) are found by index and sequence
  // number; new ones get an index and their drives must be unconfigured.
  std::vector<bool> isNew(arr.count);
  std::vector<std::vector<uint32_t>> members(arr.count);
  std::vector<uint64_t> newIndex(arr.count);
  std::set<uint32_t> seen;
  for (uint16_t i = 0; i < arr.count; ++i) {
    const ZR8_ZRARRAY a = arr.at<ZR8_ZRARRAY>(i);
    Json* existing = findArray(ctrl, a.ref.zrArrRef.index);
    isNew[i] = !(existing && getU(*existing, "seqNum", 1) == a.ref.zrArrRef.seqNum && a.ref.zrArrRef.seqNum != 0);
  }
  for (uint16_t m = 0; m < map.count; ++m) {
    const ZR8_ZRARRAY_PD_MAP e = map.at<ZR8_ZRARRAY_PD_MAP>(m);
    uint16_t i = 0;
    while (i < arr.count && arr.at<ZR8_ZRARRAY>(i).ref.ref != e.arrayRef.ref) ++i;
    Json* d = findDrive(ctrl, e.pdRef.zrDevRef.persistentId);
    if (i == arr.count || !d) {
      if (i == arr.count) refuse(c, 3, fieldAt(offsetof(ZR8_ZRARRAY_PD_MAP, arrayRef)), sizeof(ZR8_REF));
      else c.fail(FW_DEVICE_NOT_FOUND, e.pdRef.zrDevRef.persistentId);
      return;
    }
    if (getU(*d, "seqNum", 1) != e.pdRef.zrDevRef.seqNum) {
      // The drive's own sequence number and id (type 2: a drive).
      c.fail(FW_INVALID_SEQUENCE_NUMBER,
             static_cast<uint32_t>(getU(*d, "seqNum", 1)) | (uint32_t{e.pdRef.zrDevRef.persistentId} << 16), 2);
      return;
    }
    if (!seen.insert(e.pdRef.zrDevRef.persistentId).second || (isNew[i] && getB(*d, "foreign"))) {
      refuse(c, 3, fieldAt(offsetof(ZR8_ZRARRAY_PD_MAP, pdRef)), sizeof(ZR8_REF));
      return;
    }
    // A drive that is not unconfigured good (bad, a member, a spare, a
    // host drive) cannot join a new array: the drive is in the wrong state.
    if (isNew[i] && driveState(*d) != DriveState::UGood) {
      c.failForDrive(e.pdRef.zrDevRef.persistentId, ZR8_DCMD_STAT_EXT_PD_WRONG_STATE);
      return;
    }
    // Nor can one that runs an erase or is prepared for removal.
    if (isNew[i] && !driveFreeForUse(c, *d)) return;
    // One block size per array: the array's own.
    if (getU(*d, "blockSize", 512) != arr.at<ZR8_ZRARRAY>(i).userDataBlockSize) {
      refuse(c, 2, fieldAt(offsetof(ZR8_ZRARRAY, userDataBlockSize)), sizeof(U16));
      return;
    }
    members[i].push_back(e.pdRef.zrDevRef.persistentId);
  }
  for (uint16_t i = 0; i < arr.count; ++i) {
    // The drives of a new array mix as the controller allows.
    if (isNew[i])
      for (uint32_t pid : members[i])
        if (!acceptFit(c, memberFit(ctrl, *findDrive(ctrl, pid), members[i], 0))) return;
    if (members[i].empty()) {
      refuse(c, 2, fieldAt(offsetof(ZR8_ZRARRAY, ref)), sizeof(ZR8_REF));
      return;
    }
    if (members[i].size() > limit(ctrl, "maxDrivesPerArray", 32)) {
      exceed(c, static_cast<uint32_t>(limit(ctrl, "maxDrivesPerArray", 32)),
             static_cast<uint32_t>(members[i].size()), 2);
      return;
    }
    if (!isNew[i]) {
      // The map must list the array's current drives.
      std::vector<uint32_t> current;
      for (const auto& d : getA(*findArray(ctrl, arr.at<ZR8_ZRARRAY>(i).ref.zrArrRef.index), "drives"))
        if (d.is_number()) current.push_back(d.get<uint32_t>());
      std::vector<uint32_t> given = members[i];
      std::sort(current.begin(), current.end());
      std::sort(given.begin(), given.end());
      if (current != given) {
        refuse(c, 3, fieldAt(0), sizeof(ZR8_ZRARRAY_PD_MAP));
        return;
      }
    }
  }

  // The LDs: levels, counts, blocks within the drives and free space.
  std::vector<uint32_t> usedTids;
  for (const auto& v : ctrl["virtualDrives"]) usedTids.push_back(static_cast<uint32_t>(getU(v, "targetId")));
  struct NewLd { uint32_t tid; std::vector<uint16_t> spanArrays; };
  std::vector<NewLd> lds(info.count);
  for (uint16_t l = 0; l < info.count; ++l) {
    const ZR8_LD_PARAMETERS p = params.at<ZR8_LD_PARAMETERS>(l);
    auto field = [](size_t fieldOffset) { return fieldAt(fieldOffset); };
    for (uint16_t s = 0; s < spans.count; ++s) {
      const ZR8_SPAN sp = spans.at<ZR8_SPAN>(s);
      if (sp.ldRef.zrCreateIndex.index != l) continue;
      uint16_t i = 0;
      while (i < arr.count && arr.at<ZR8_ZRARRAY>(i).ref.ref != sp.arrayRef.ref) ++i;
      if (i == arr.count) {
        refuse(c, 7, fieldAt(offsetof(ZR8_SPAN, arrayRef)), sizeof(ZR8_REF));
        return;
      }
      lds[l].spanArrays.push_back(i);
    }
    if (lds[l].spanArrays.empty() || lds[l].spanArrays.size() != p.spanDepth) {
      refuse(c, 6, field(offsetof(ZR8_LD_PARAMETERS, spanDepth)));
      return;
    }
    if (p.spanDepth > limit(ctrl, "maxSpans", 8)) {
      exceed(c, static_cast<uint32_t>(limit(ctrl, "maxSpans", 8)), p.spanDepth, 3);
      return;
    }
    const uint16_t n = static_cast<uint16_t>(members[lds[l].spanArrays[0]].size());
    if ((p.numDrivesPerSpan != 0 && p.numDrivesPerSpan != n) || !levelTakesDrives(p.PRL, p.numDrivesPerSpan, p.spanDepth)) {
      refuse(c, 6, field(offsetof(ZR8_LD_PARAMETERS, numDrivesPerSpan)), sizeof(U16));
      return;
    }
    if (p.RLQ != ((p.PRL == 5 || p.PRL == 6) ? 3 : 0)) {
      refuse(c, 6, field(offsetof(ZR8_LD_PARAMETERS, RLQ)));
      return;
    }
    if (p.stripSize < 7 || p.stripSize > 11 || p.numBlocks == 0) {
      if (p.numBlocks == 0)
        refuse(c, 6, field(offsetof(ZR8_LD_PARAMETERS, numBlocks)), sizeof(U64));
      else
        refuse(c, 6, field(offsetof(ZR8_LD_PARAMETERS, stripSize)));
      return;
    }
    for (uint16_t i : lds[l].spanArrays) {
      for (uint32_t pid : members[i]) {
        const Json* d = findDrive(ctrl, pid);
        if (p.startBlock + p.numBlocks > driveUsableBlocks(ctrl, *d)) {
          refuse(c, 6, field(offsetof(ZR8_LD_PARAMETERS, numBlocks)), sizeof(U64));
          return;
        }
      }
      if (!isNew[i]) {
        const Json* a = findArray(ctrl, arr.at<ZR8_ZRARRAY>(i).ref.zrArrRef.index);
        const uint64_t end = p.startBlock + p.numBlocks;
        bool clash = end > getU(*a, "blocksPerDrive");
        for (const auto& u : usedExtents(ctrl, getU(*a, "index")))
          clash = clash || (p.startBlock < u.second && u.first < end);
        if (clash) {
          refuse(c, 6, field(offsetof(ZR8_LD_PARAMETERS, startBlock)), sizeof(U64));
          return;
        }
      }
    }
  }
  // A secured virtual drive: the drive-group rule over every drive of its
  // group (new drives, or the whole group whose free space it takes).
  for (uint16_t l = 0; l < info.count; ++l) {
    if (params.at<ZR8_LD_PARAMETERS>(l).encryptionType == 0) continue;
    std::vector<uint32_t> pids;
    for (uint16_t i : lds[l].spanArrays) {
      if (isNew[i]) {
        pids.insert(pids.end(), members[i].begin(), members[i].end());
        continue;
      }
      const uint64_t index = arr.at<ZR8_ZRARRAY>(i).ref.zrArrRef.index;
      const std::vector<uint32_t> group = groupMembers(ctrl, driveGroupArrays(ctrl, {index}));
      pids.insert(pids.end(), group.begin(), group.end());
    }
    if (!acceptFit(c, securingRefusal(ctrl, pids))) return;
  }
  // Target ids: the lowest free one (a request to reuse the persistent id
  // finds it free as well: nothing here keeps deleted ids).
  for (uint16_t l = 0; l < info.count; ++l) {
    uint32_t tid = 0;
    while (tid < kMaxTargetIds && std::find(usedTids.begin(), usedTids.end(), tid) != usedTids.end()) ++tid;
    if (tid == kMaxTargetIds) {
      c.fail(20);
      return;
    }
    lds[l].tid = tid;
    usedTids.push_back(tid);
  }

  // Create: new arrays, the LDs, drives online, BGI unless noBGI.
  uint64_t nextIndex = 0;
  for (const auto& a : ctrl["arrays"]) nextIndex = std::max<uint64_t>(nextIndex, getU(a, "index") + 1);
  for (uint16_t i = 0; i < arr.count; ++i) {
    const ZR8_ZRARRAY a = arr.at<ZR8_ZRARRAY>(i);
    if (!isNew[i]) {
      newIndex[i] = a.ref.zrArrRef.index;
      continue;
    }
    newIndex[i] = nextIndex++;
    Json drives = Json::array();
    for (uint32_t pid : members[i]) {
      drives.push_back(pid);
    }
    ctrl["arrays"].push_back({{"index", newIndex[i]}, {"seqNum", 1}, {"blockSize", a.userDataBlockSize},
                              {"blocksPerDrive", a.sizeInBlocksPerAu}, {"drives", drives}});
  }
  std::vector<ZR8_REF> refs;
  const uint64_t now = simNowMs(c.state());
  for (uint16_t i = 0; i < arr.count; ++i)
    if (isNew[i])
      for (uint32_t pid : members[i]) setDriveState(ctrl, *findDrive(ctrl, pid), DriveState::Online, now);
  for (uint16_t l = 0; l < info.count; ++l) {
    const ZR8_LD_INFO li = info.at<ZR8_LD_INFO>(l);
    const ZR8_LD_PROPERTIES pr = props.at<ZR8_LD_PROPERTIES>(l);
    const ZR8_LD_PARAMETERS p = params.at<ZR8_LD_PARAMETERS>(l);
    char name[16];
    std::memcpy(name, pr.name, 15);
    name[15] = '\0';
    Json arrays = Json::array();
    for (uint16_t i : lds[l].spanArrays) arrays.push_back(newIndex[i]);
    const uint64_t n = members[lds[l].spanArrays[0]].size();
    const uint16_t blockSize = arr.at<ZR8_ZRARRAY>(lds[l].spanArrays[0]).userDataBlockSize;
    const uint64_t bytes = li.sizeInBlocks * 4096ull;
    Json v = {{"targetId", lds[l].tid},
              {"seqNum", 1},
              {"name", name},
              {"raidLevel", raidLevelOf(p.PRL, p.spanDepth)},
              {"primaryLevel", p.PRL},
              {"arrays", arrays},
              {"blocks", bytes / blockSize},
              {"blockSize", blockSize},
              {"state", "optimal"},
              {"stripCode", p.stripSize},
              {"startBlock", p.startBlock},
              {"blocksPerDrive", p.numBlocks},
              {"drivesPerSpan", p.numDrivesPerSpan ? p.numDrivesPerSpan : n},
              {"spanDepth", p.spanDepth},
              {"readPolicy", (pr.cachePolicy & ZR8_LD_CACHE_READ_AHEAD) ? "ra" : "nora"},
              {"writePolicy", (pr.cachePolicy & ZR8_LD_CACHE_WRITE_CACHE_ALWAYS) ? "awb"
                              : (pr.cachePolicy & ZR8_LD_CACHE_WRITE_BACK) ? "wb" : "wt"},
              {"ioPolicy", "direct"},
              {"accessPolicy", "rw"},
              {"diskCache", pr.diskCachePolicy == 1 ? "enabled" : pr.diskCachePolicy == 2 ? "disabled" : "default"},
              {"powerSavePolicy", pr.psPolicy},
              {"noBgi", pr.noBGI != 0},
              {"unmap", pr.unmapEnabled() != 0},
              {"wsUnmap", pr.wsUnmapEnabled() != 0},
              {"cacheBypassSize", pr.cacheBypassIOSize()},
              {"cacheBypassMode", pr.cacheBypassMode()},
              {"secured", p.encryptionType != 0},
              {"initState", 0},
              {"consistent", false},
              {"createdEpoch", simNowMs(c.state()) / 1000}};
    // initState 1 (fast) clears the start of the drive at once; 2 (full)
    // runs a foreground initialisation, which sets the virtual drive's
    // init state when it is done; 0 leaves it to background init. A new
    // virtual drive is consistent once a full or background
    // initialisation or a check has run over it.
    if (p.status.initState() == 1) {
      v["initialized"] = true;
      v["initState"] = 1;
    }
    ctrl["virtualDrives"].push_back(v);
    logVdCreated(ctrl, lds[l].tid, now);
    if (p.status.initState() == 2)
      startVdOperation(ctrl, "fgi", lds[l].tid, now, operationDurationMs(p.numBlocks * blockSize * n, 30));
    else if (!pr.noBGI && p.status.initState() == 0 && vdOperationCheck(ctrl, v, "bgi").allowed())
      startVdOperation(ctrl, "bgi", lds[l].tid, now, operationDurationMs(p.numBlocks * blockSize * n, 30));
    ZR8_REF r;
    r.zrDevRef.persistentId = static_cast<U16>(lds[l].tid);
    r.zrDevRef.seqNum = 1;
    refs.push_back(r);
  }
  // Security belongs to the drive group: a secured new virtual drive
  // secures its group whole, and one made on a secured group's free space
  // is secured with it.
  for (uint16_t l = 0; l < info.count; ++l) {
    std::vector<uint64_t> arrays;
    bool secured = params.at<ZR8_LD_PARAMETERS>(l).encryptionType != 0;
    for (uint16_t i : lds[l].spanArrays) {
      arrays.push_back(newIndex[i]);
      if (const Json* a = findArray(ctrl, newIndex[i])) secured = secured || arraySecured(ctrl, *a);
    }
    if (secured) secureDriveGroup(ctrl, arrays, now);
  }
  c.putArray(8, refs.data(), static_cast<uint16_t>(refs.size()), sizeof(ZR8_REF));
  c.changed();
}

// Clear configuration: every LD, array and spare removed, their drives
// unconfigured good, their operations ended.
void clearConfig(FwCommand& c) {
  Json& ctrl = c.ctrl();
  std::set<uint32_t> pids;
  for (const auto& a : getA(ctrl, "arrays"))
    for (const auto& d : getA(a, "drives"))
      if (d.is_number()) pids.insert(d.get<uint32_t>());
  for (const auto& s : getA(ctrl, "spares")) pids.insert(static_cast<uint32_t>(getU(s, "pid", kNone)));
  Json& ops = ctrl["operations"];
  if (ops.is_array())
    ops.erase(std::remove_if(ops.begin(), ops.end(),
                             [](const Json& o) { return getO(o, "target").contains("targetId"); }),
              ops.end());
  const uint64_t now = simNowMs(c.state());
  for (const auto& v : getA(ctrl, "virtualDrives")) logVdDeleted(ctrl, static_cast<uint32_t>(getU(v, "targetId")), now);
  ctrl["virtualDrives"] = Json::array();
  ctrl["arrays"] = Json::array();
  logEvent(ctrl, now, FwEvent::ConfigCleared, noArgs(), 0, "Configuration cleared");
  // The drives leave: a failed one bad, the others good (a spare logged as
  // removed from the spares); a missing one stays missing.
  for (uint32_t pid : pids) {
    Json* d = findDrive(ctrl, pid);
    if (d && driveState(*d) != DriveState::Missing) releaseDrive(ctrl, *d, now);
  }
  ctrl["spares"] = Json::array();
  c.changed();
}

}  // namespace

void registerConfigCreateOpcodes(Registry& r) {
  r.add(ZR8_OPC_CFG_ADD, addConfig, "add configuration");
  r.add(ZR8_OPC_CFG_CLEAR, clearConfig, "clear configuration");
}

}  // namespace qvsim
