// Bad-block logs of virtual drives: one virtual drive's counts (0x030E0200,
// target id in s[0]) and every virtual drive's (0x030E0300), from each
// virtual drive's "bbm" member {"corrected", "uncorrected"} (0 when absent);
// the clear of one virtual drive's table (0x030E0100, its reference in w[0]).
#include <cstring>
#include <vector>

#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"

namespace qvsim {

namespace {

ZR8_LD_BBM_LOG logOf(const Json& v) {
  ZR8_LD_BBM_LOG log;
  std::memset(&log, 0, sizeof log);
  log.header.info.setType(1);
  log.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  log.header.availableSizeInBytes = sizeof log;
  log.ref.zrDevRef.persistentId = static_cast<U16>(getU(v, "targetId"));
  log.ref.zrDevRef.seqNum = static_cast<U16>(getU(v, "seqNum", 1));
  const Json& bbm = getO(v, "bbm");
  log.numCorrected = getU(bbm, "corrected");
  log.numUnCorrected = getU(bbm, "uncorrected");
  return log;
}

void ldBbmLog(FwCommand& c) {
  const Json* v = findVirtualDrive(c.ctrl(), c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND, c.s(0));
    return;
  }
  const ZR8_LD_BBM_LOG log = logOf(*v);
  c.putRecord(2, &log, sizeof log);
}

void ldBbmLogAll(FwCommand& c) {
  std::vector<ZR8_LD_BBM_LOG> logs;
  for (const auto& v : getA(c.ctrl(), "virtualDrives")) logs.push_back(logOf(v));
  c.putArray(2, logs.empty() ? nullptr : logs.data(), static_cast<uint16_t>(logs.size()), sizeof(ZR8_LD_BBM_LOG));
}

void ldClearBbm(FwCommand& c) {
  Json* v = findVirtualDrive(c.ctrl(), c.w(0) & 0xFFFFu);
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND, c.w(0) & 0xFFFFu);
    return;
  }
  v->erase("bbm");
  c.changed();
}

}  // namespace

void registerLdBbmOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_CLEAR_BBM, ldClearBbm, "clear LD bad-block table");
  r.add(ZR8_OPC_LD_BBM_LOG, ldBbmLog, "LD bad-block log");
  r.add(ZR8_OPC_LD_BBM_LOG_ALL, ldBbmLogAll, "all LD bad-block logs");
}

}  // namespace qvsim
