// Snapdump properties (0x010E0100) of the simulated firmware: the value,
// populated and modifiable copies, from the model's "snapdumpProperties"
// (capability bits onDemand, clearAll, faultSpecificDebug,
// ctrlFuncSpecificDebug, debugPersistedInFlash; maxPowerCyclePersistent).
#include <cstring>

#include "wire/ZrEvent.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

// 0x010E0100: 2 value, 3 populated, 4 modifiable.
void snapdumpProperties(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const Json& m = getO(ctrl, "snapdumpProperties");
  ZR8_SNAPDUMP_PROPERTIES v, pop, mod;
  std::memset(&v, 0, sizeof v);
  std::memset(&pop, 0, sizeof pop);
  std::memset(&mod, 0, sizeof mod);
  v.ref.ref = ctrlReference(ctrl);
  const bool snapdump = getB(getO(ctrl, "capabilities"), "snapdump", true);
  auto& cap = v.capabilities;
  cap.setFwTriggeredSnapDump(snapdump ? 1 : 0);
  cap.setOnDemandSnapDump(snapdump && getB(m, "onDemand", true) ? 1 : 0);
  cap.setClearAllSnapDump(snapdump && getB(m, "clearAll", true) ? 1 : 0);
  cap.setFaultSpecificDebug(snapdump && getB(m, "faultSpecificDebug", false) ? 1 : 0);
  cap.setCtrlFuncSpecificDebug(snapdump && getB(m, "ctrlFuncSpecificDebug", false) ? 1 : 0);
  cap.setDebugPersistedInFlash(snapdump && getB(m, "debugPersistedInFlash", false) ? 1 : 0);
  v.maxPowerCyclePersistent = static_cast<U8>(getU(m, "maxPowerCyclePersistent", 2));
  std::memset(&pop.maxPowerCyclePersistent, 0xFF, sizeof pop.maxPowerCyclePersistent);
  std::memset(&pop.capabilities, 0xFF, sizeof pop.capabilities);
  std::memset(&mod.maxPowerCyclePersistent, 0xFF, sizeof mod.maxPowerCyclePersistent);
  c.putRecord(2, &v, sizeof v);
  c.putRecord(3, &pop, sizeof pop);
  c.putRecord(4, &mod, sizeof mod);
}

}  // namespace

void registerSnapdumpPropertyOpcodes(Registry& r) {
  r.add(0x010E0100, snapdumpProperties, "snapdump properties");
}

}  // namespace qvsim
