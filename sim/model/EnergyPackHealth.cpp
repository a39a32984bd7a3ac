// What the simulated controller's energy pack can do for the cache, from
// what its firmware reports of it.
#include "sim/model/EnergyPackHealth.h"

#include <string>

namespace qvsim {

namespace {

const Json& pack(const Json& ctrl) { return getO(ctrl, "energyPack"); }
bool hasPack(const Json& ctrl) { return ctrl.contains("energyPack") && ctrl["energyPack"].is_object(); }

}  // namespace

const char* energyPackCondition(const Json& ctrl) {
  if (!hasPack(ctrl)) return "absent";
  const Json& p = pack(ctrl);
  const uint64_t status = getU(p, "fwStatus", 0);
  if (status & getU(p, "errorMask", kEnergyPackErrorMask)) return "Critical";
  if (status & getU(p, "warningMask", kEnergyPackWarningMask)) return "Need attention";
  return "Optimal";
}

bool energyPackProtectsCache(const Json& ctrl) {
  const std::string c = energyPackCondition(ctrl);
  return c != "absent" && c != "Critical";
}

}  // namespace qvsim
