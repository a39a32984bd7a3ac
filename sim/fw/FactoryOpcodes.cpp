// Factory defaults (0x01050000) and factory repurpose (0x01050100) of the
// simulated firmware: the factory-default property copy becomes the current
// one; both answer that a reboot is needed for the change to take effect.
#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

// OK with information: extended 2 (host reboot required), reason 5 (factory
// default operation).
constexpr uint32_t kExtRebootForDefaults = 2u | (5u << 16);

// The current properties become the factory defaults: the model's
// "factoryDefaults" fields (the built-in defaults where it names none), and
// a record written earlier is dropped.
void restoreDefaults(Json& ctrl) {
  ctrl["properties"] = getO(ctrl, "factoryDefaults");
  ctrl.erase("propertiesRecord");
}

void factoryDefaults(FwCommand& c) {
  restoreDefaults(c.ctrl());
  if (c.b(4)) c.ctrl()["profileReset"] = true;
  c.changed();
  c.fail(FW_OK_WITH_INFO, kExtRebootForDefaults, 0);
}

void factoryRepurpose(FwCommand& c) {
  restoreDefaults(c.ctrl());
  c.ctrl()["repurposed"] = true;
  c.changed();
  c.fail(FW_OK_WITH_INFO, kExtRebootForDefaults, 0);
}

}  // namespace

void registerFactoryOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_FACTORY_DEFAULTS, factoryDefaults, "factory defaults");
  r.add(ZR8_OPC_CTRL_FACTORY_REPURPOSE, factoryRepurpose, "factory repurpose");
}

}  // namespace qvsim
