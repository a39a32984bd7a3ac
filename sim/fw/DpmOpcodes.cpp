// Drive performance monitoring (group 0B) of the simulated firmware, from
// the controller's "dpm" (absent: ready, default properties):
//   "state" 0 ready, 1 active, 2 stopped; "startMs", "stopMs" (simulated
//   clock); "delaySec" and "maxConcurrent" of the start; "drives" [{pid,
//   seqNum}] in start order; "failed" [pids];
//   "properties" {tUnits, commandType, maxPD, maxConcurrentPD, cmdCount,
//   longCmds, raFactor, period (seconds)}; "unreported" and "modifiable":
//   property names (default: all reported, period and raFactor modifiable);
//   "bins" [{unit, value}]; "data" {"<pid>": {"totals": {...},
//   "runAvg": {...}, "counts": [...], "longCommands": [{timeStampMs,
//   tStart, tEnd, opcode}]}} overriding the data made up from the pid.
// A started drive waits delaySec, then runs for `period` seconds; at most
// maxConcurrent drives run at once, the next batch after the previous one.
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "wire/ByteOrder.h"
#include "wire/Opcodes.h"
#include "wire/ZrEvent.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// Extended status of a DPM command in the wrong state.
constexpr uint32_t kExtDpmWrongState = 51;
constexpr uint16_t kBitmapBits = 256;

struct PropField {
  const char* name;
  uint16_t offset;
  uint8_t bytes;
  uint32_t fallback;
};
const PropField kProps[] = {
    {"tUnits", 8, 4, 1000000}, {"commandType", 12, 4, 3}, {"maxPD", 16, 2, 32},   {"maxConcurrentPD", 18, 2, 8},
    {"cmdCount", 20, 2, 1024}, {"longCmds", 22, 2, 4},    {"raFactor", 24, 2, 10}, {"period", 26, 2, 60},
};

const Json& dpm(const Json& ctrl) { return getO(ctrl, "dpm"); }
Json& dpmMut(Json& ctrl) {
  if (!ctrl.contains("dpm") || !ctrl["dpm"].is_object()) ctrl["dpm"] = Json::object();
  return ctrl["dpm"];
}

bool listed(const Json& names, const char* name) {
  for (const Json& n : names)
    if (n.is_string() && n.get<std::string>() == name) return true;
  return false;
}

uint32_t prop(const Json& ctrl, const char* name) {
  for (const PropField& f : kProps)
    if (std::strcmp(f.name, name) == 0) return static_cast<uint32_t>(getU(getO(dpm(ctrl), "properties"), name, f.fallback));
  return 0;
}

void putField(uint8_t* rec, const PropField& f, uint32_t v) {
  wire::storeLeN(rec + f.offset, f.bytes, v);
}

enum class DpmProgress { None, Pending, Ongoing, Completed, Failed };

// The state of the drive at position i of the start list at time now.
DpmProgress dpmProgress(const Json& ctrl, size_t i, uint64_t now) {
  const Json& d = dpm(ctrl);
  const Json& drives = getA(d, "drives");
  if (i >= drives.size()) return DpmProgress::None;
  for (const Json& f : getA(d, "failed"))
    if (f.is_number() && f.get<uint64_t>() == drivePid(drives[i])) return DpmProgress::Failed;
  const uint64_t state = getU(d, "state");
  if (state == 0) return DpmProgress::None;
  const uint64_t at = state == 2 ? std::min<uint64_t>(now, getU(d, "stopMs", now)) : now;
  const uint64_t conc = std::max<uint64_t>(1, getU(d, "maxConcurrent", prop(ctrl, "maxConcurrentPD")));
  const uint64_t periodMs = static_cast<uint64_t>(prop(ctrl, "period")) * 1000u;
  const uint64_t start = getU(d, "startMs") + getU(d, "delaySec") * 1000u + (i / conc) * periodMs;
  if (at < start) return DpmProgress::Pending;
  // A stopped monitoring runs on no drive: one it ran on when it stopped
  // has what it gathered until then.
  if (at < start + periodMs) return state == 2 ? DpmProgress::Completed : DpmProgress::Ongoing;
  return DpmProgress::Completed;
}

// Whether the monitoring has collected data for drive pid by now: the drive
// is in the start list and its monitoring ran or runs (not pending, not
// failed); a delete discards it all.
bool hasCollected(const Json& ctrl, uint64_t pid, uint64_t now) {
  const Json& drives = getA(dpm(ctrl), "drives");
  for (size_t i = 0; i < drives.size(); ++i) {
    if (getU(drives[i], "pid") != pid) continue;
    const DpmProgress s = dpmProgress(ctrl, i, now);
    return s == DpmProgress::Ongoing || s == DpmProgress::Completed;
  }
  return false;
}

// 0x0B010000: 2 status; 3 ongoing, 4 completed, 5 pending, 6 failed bitmaps
// (header-less).
void dpmStatus(FwCommand& c) {
  ZR8_DPM_STATUS st;
  std::memset(&st, 0, sizeof st);
  st.state = static_cast<U8>(getU(dpm(c.ctrl()), "state"));
  c.putRecord(2, &st, sizeof st);
  const uint64_t now = simNowMs(c.state());
  const DpmProgress order[4] = {DpmProgress::Ongoing, DpmProgress::Completed, DpmProgress::Pending, DpmProgress::Failed};
  const Json& drives = getA(dpm(c.ctrl()), "drives");
  for (uint32_t k = 0; k < 4; ++k) {
    std::vector<uint8_t> map(4 + kBitmapBits / 8, 0);
    wire::storeLe16(map.data(), kBitmapBits);
    for (size_t i = 0; i < drives.size(); ++i) {
      const uint64_t pid = drivePid(drives[i]);
      if (pid < kBitmapBits && dpmProgress(c.ctrl(), i, now) == order[k]) map[4 + pid / 8] |= 1u << (pid % 8);
    }
    c.putRaw(3 + k, map.data(), static_cast<uint32_t>(map.size()));
  }
}

// The default histogram bounds: 12 bins from 0 us to 20 ms.
Json defaultBins() {
  return Json::array({Json{{"unit", 2}, {"value", 0}},   Json{{"unit", 2}, {"value", 10}},
                      Json{{"unit", 2}, {"value", 20}},  Json{{"unit", 2}, {"value", 50}},
                      Json{{"unit", 2}, {"value", 100}}, Json{{"unit", 2}, {"value", 200}},
                      Json{{"unit", 2}, {"value", 500}}, Json{{"unit", 3}, {"value", 1}},
                      Json{{"unit", 3}, {"value", 2}},   Json{{"unit", 3}, {"value", 5}},
                      Json{{"unit", 3}, {"value", 10}},  Json{{"unit", 3}, {"value", 20}}});
}

const Json& bins(const Json& ctrl) {
  static const Json kDefault = defaultBins();
  const Json& d = dpm(ctrl);
  return d.contains("bins") && d["bins"].is_array() ? d["bins"] : kDefault;
}

// 0x0B020000: 2-4 properties (value, populated, modifiable), 5 the bins.
void dpmProperties(FwCommand& c) {
  const Json& d = dpm(c.ctrl());
  ZR8_DPM_PROPERTIES rec[3];
  std::memset(rec, 0, sizeof rec);
  const Json& mod = d.contains("modifiable") ? d["modifiable"] : Json::array({"period", "raFactor"});
  for (const PropField& f : kProps) {
    uint8_t* v = reinterpret_cast<uint8_t*>(&rec[0]);
    putField(v, f, prop(c.ctrl(), f.name));
    if (!listed(getA(d, "unreported"), f.name)) putField(reinterpret_cast<uint8_t*>(&rec[1]), f, 0xFFFFFFFFu);
    if (listed(mod, f.name)) putField(reinterpret_cast<uint8_t*>(&rec[2]), f, 0xFFFFFFFFu);
  }
  for (uint32_t k = 0; k < 3; ++k) c.putRecord(2 + k, &rec[k], sizeof rec[k]);
  std::vector<ZR8_DPM_HISTOGRAM_BIN> out;
  for (const Json& b : bins(c.ctrl())) {
    ZR8_DPM_HISTOGRAM_BIN e;
    std::memset(&e, 0, sizeof e);
    e.header.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    e.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    e.header.availableSizeInBytes = sizeof e;
    e.unit = static_cast<U8>(getU(b, "unit"));
    e.value = static_cast<U32>(getU(b, "value"));
    out.push_back(e);
  }
  c.putArray(5, out.data(), static_cast<U16>(out.size()), sizeof(ZR8_DPM_HISTOGRAM_BIN));
}

// 0x0B030000: 2 (to the controller) the properties; the modifiable fields
// are stored.
void dpmSetProperties(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_DPM_PROPERTIES)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  Json& d = dpmMut(c.ctrl());
  const Json mod = d.contains("modifiable") ? d["modifiable"] : Json::array({"period", "raFactor"});
  for (const PropField& f : kProps) {
    if (!listed(mod, f.name)) continue;
    const uint32_t v = static_cast<uint32_t>(wire::loadLeN(in + f.offset, f.bytes));
    d["properties"][f.name] = v;
  }
  c.changed();
}

// 0x0B040000: the collected data of the drive whose pid is w[0]: 2 long
// commands, 3 their CDBs, 4 histogram counts, 5 running averages, 6 totals;
// refused as not present for a drive the monitoring has not run on.
void dpmData(FwCommand& c) {
  const uint32_t pid = c.w(0);
  if (!findDrive(c.ctrl(), pid)) {
    c.fail(FW_DEVICE_NOT_FOUND, pid, 0);
    return;
  }
  // Data exists only for a drive the monitoring ran on.
  if (!hasCollected(c.ctrl(), pid, simNowMs(c.state()))) {
    c.fail(ZR8_DCMD_STAT_DPM_DATA_NOT_PRESENT);
    return;
  }
  const std::string key = std::to_string(pid);
  const Json& over = getO(getO(dpm(c.ctrl()), "data"), key.c_str());
  const uint64_t seed = pid + 1;
  // Long-time commands: one after boot, one at a wall-clock time, and one
  // that took no time; tUnits per second.
  Json longs = over.contains("longCommands")
                   ? over["longCommands"]
                   : Json::array({Json{{"timeStampMs", 5000}, {"tStart", 1000}, {"tEnd", 1000 + 2500 * seed}, {"opcode", 0x28}},
                                  Json{{"timeStampMs", 1767225600000ull}, {"tStart", 4000}, {"tEnd", 4000 + 900 * seed},
                                       {"opcode", 0x2A}},
                                  Json{{"timeStampMs", 6000}, {"tStart", 7000}, {"tEnd", 7000}, {"opcode", 0x28}}});
  std::vector<ZR8_DPM_DATA> cmds;
  std::vector<uint8_t> cdbs;
  for (const Json& l : longs) {
    ZR8_DPM_DATA e;
    std::memset(&e, 0, sizeof e);
    e.header.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    e.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    e.header.availableSizeInBytes = sizeof e;
    e.opcode = static_cast<U16>(getU(l, "opcode", 0x28));
    e.posted = 1;
    e.dataLen = 4096;
    e.timeStamp = getU(l, "timeStampMs");
    e.tStart = getU(l, "tStart");
    e.tEnd = getU(l, "tEnd");
    cmds.push_back(e);
    uint8_t g[24];
    std::memset(g, 0, sizeof g);
    g[0] = ZR8_API_HEADER_TYPE_REGULAR;
    wire::storeLe32(g + 4, 16);
    // A READ(10)/WRITE(10) CDB: opcode, LBA byte 5, 8 blocks.
    g[8] = static_cast<uint8_t>(e.opcode);
    g[8 + 5] = static_cast<uint8_t>(seed);
    g[8 + 8] = 8;
    cdbs.insert(cdbs.end(), g, g + sizeof g);
  }
  c.putArray(2, cmds.data(), static_cast<U16>(cmds.size()), sizeof(ZR8_DPM_DATA));
  c.putArray(3, cdbs.data(), static_cast<U16>(cmds.size()), 24);
  std::vector<U64> counts;
  if (over.contains("counts")) {
    for (const Json& n : over["counts"]) counts.push_back(n.is_number() ? n.get<U64>() : 0);
  } else {
    for (size_t i = 0; i < bins(c.ctrl()).size(); ++i) counts.push_back(i == 3 ? 0 : seed * (100 + 10 * i));
  }
  c.putArray(4, counts.data(), static_cast<U16>(counts.size()), sizeof(U64));
  ZR8_DPM_RUNAVG ra;
  std::memset(&ra, 0, sizeof ra);
  const Json& r = getO(over, "runAvg");
  ra.iops = static_cast<U32>(getU(r, "iops", 1200 * seed));
  ra.kiBps = static_cast<U32>(getU(r, "kiBps", 48000 * seed));
  ra.tResp = static_cast<U32>(getU(r, "tResp", 350));
  ra.posted = static_cast<U32>(getU(r, "posted", 4));
  ra.iopsRead = ra.iops / 2;
  ra.iopsWrite = ra.iops - ra.iopsRead;
  ra.kiBpsRead = ra.kiBps / 2;
  ra.kiBpsWrite = ra.kiBps - ra.kiBpsRead;
  ra.tRespRead = static_cast<U32>(getU(r, "tRespRead", 300));
  ra.tRespWrite = static_cast<U32>(getU(r, "tRespWrite", 400));
  c.putRecord(5, &ra, sizeof ra);
  ZR8_DPM_TOTALS t;
  std::memset(&t, 0, sizeof t);
  const Json& tt = getO(over, "totals");
  t.sectorsRead = getU(tt, "sectorsRead", 800000 * seed);
  t.sectorsWritten = getU(tt, "sectorsWritten", 400000 * seed);
  t.sectorsWrittenFua = getU(tt, "sectorsWrittenFua", 1000 * seed);
  t.numRead = getU(tt, "numRead", 100000 * seed);
  t.numWrite = getU(tt, "numWrite", 50000 * seed);
  t.numWriteFua = getU(tt, "numWriteFua", 125 * seed);
  t.numFlush = getU(tt, "numFlush", 60 * seed);
  c.putRecord(6, &t, sizeof t);
}

// 0x0B050000: s[0] start delay (seconds), s[1] drives at once (0: the
// property); 2 the drives {pid, seqNum}. Refused while monitoring runs.
void dpmStart(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (getU(dpm(ctrl), "state") == 1) {
    c.fail(FW_ERROR, kExtDpmWrongState, 0);
    return;
  }
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  Json drives = Json::array();
  if (in && len >= sizeof(ZR8_ARRAY_HEADER)) {
    ZR8_ARRAY_HEADER h;
    std::memcpy(&h, in, sizeof h);
    const uint32_t stride = h.sizeOfEachElementInBytes ? h.sizeOfEachElementInBytes : 4;
    for (uint32_t i = 0; i < h.numberOfArrayElements; ++i) {
      const size_t at = sizeof h + static_cast<size_t>(i) * stride;
      if (at + 4 > len) break;
      const uint16_t pid = wire::loadLe16(in + at);
      const uint16_t seq = wire::loadLe16(in + at + 2);
      const Json* d = findDrive(static_cast<const Json&>(ctrl), pid);
      if (!d) {
        c.fail(FW_DEVICE_NOT_FOUND, pid, 0);
        return;
      }
      if (getU(*d, "seqNum", 1) != seq) {
        c.fail(FW_INVALID_SEQUENCE_NUMBER, static_cast<uint32_t>(getU(*d, "seqNum", 1)) | (uint32_t{pid} << 16), 2);
        return;
      }
      drives.push_back(Json{{"pid", pid}, {"seqNum", seq}});
    }
  }
  Json& d = dpmMut(ctrl);
  d["state"] = 1;
  d["startMs"] = simNowMs(c.state());
  d["delaySec"] = c.s(0);
  d["maxConcurrent"] = c.s(1) ? c.s(1) : prop(ctrl, "maxConcurrentPD");
  d["drives"] = drives;
  d.erase("stopMs");
  c.changed();
}

// 0x0B060000: stops a running monitoring.
void dpmStop(FwCommand& c) {
  Json& d = dpmMut(c.ctrl());
  if (getU(d, "state") != 1) {
    c.fail(FW_ERROR, kExtDpmWrongState, 0);
    return;
  }
  d["state"] = 2;
  d["stopMs"] = simNowMs(c.state());
  c.changed();
}

// 0x0B070000: discards the collected data; back to ready.
void dpmDelete(FwCommand& c) {
  Json& d = dpmMut(c.ctrl());
  d["state"] = 0;
  d["drives"] = Json::array();
  d["failed"] = Json::array();
  d.erase("data");
  d.erase("stopMs");
  c.changed();
}

}  // namespace

void registerDpmOpcodes(Registry& r) {
  r.add(ZR8_OPC_DPM_STATUS, dpmStatus, "DPM status");
  r.add(ZR8_OPC_DPM_PROPS, dpmProperties, "DPM properties");
  r.add(ZR8_OPC_DPM_SET_PROPS, dpmSetProperties, "set DPM properties");
  r.add(ZR8_OPC_DPM_DATA, dpmData, "DPM data of a drive");
  r.add(ZR8_OPC_DPM_START, dpmStart, "start DPM");
  r.add(ZR8_OPC_DPM_STOP, dpmStop, "stop DPM");
  r.add(ZR8_OPC_DPM_DELETE_DATA, dpmDelete, "delete DPM data");
}

}  // namespace qvsim
