// Manual drive power state (0x02130000) of the simulated firmware: b[0] the
// state (0 active, 1 stopped); buffer 2 the requested drives, buffer 3 the
// requested drives now in that state, those already in it included: a drive
// that already spins has spun up (header-less bit maps of the caller's
// size).
// Query 27 lists drives by the state set here.
#include <algorithm>
#include <set>
#include <vector>

#include "sim/fw/Bitmaps.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

void setPowerState(FwCommand& c) {
  uint8_t stateCode = c.b(0);
  if (stateCode > 1) {
    c.fail(FW_INVALID_PARAMETER, 0, 1 | (static_cast<uint32_t>(0) << 16));
    return;
  }
  const char* want = stateCode == 1 ? "stopped" : "active";
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  std::set<uint32_t> ids = bitmapIds(in, len), done;
  if (Json* drives = findA(c.ctrl(), "drives"))
    for (auto& d : *drives) {
      uint32_t pid = drivePid(d);
      if (!ids.count(pid)) continue;
      done.insert(pid);
      if (getS(d, "powerState", "active") == want) continue;
      d["powerState"] = want;
      c.changed();
    }
  uint16_t valid = 0;
  if (in && len >= 2) std::memcpy(&valid, in, 2);
  uint32_t outLen = c.length(3);
  uint32_t bits = std::min<uint32_t>(valid, outLen >= 4 ? (outLen - 4) * 8 : 0);
  std::vector<uint8_t> out = bitmapBytes(bits, done);
  c.putRaw(3, out.data(), static_cast<uint32_t>(out.size()));
}

}  // namespace

void registerDrivePowerOpcodes(Registry& r) { r.add(ZR8_OPC_PD_SET_POWER_STATE, setPowerState, "drive power state"); }

}  // namespace qvsim
