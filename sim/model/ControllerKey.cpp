// The controller's lock key as the drives it secures see it.
#include "sim/model/ControllerKey.h"

#include <string>

namespace qvsim {

bool hasLockKey(const Json& ctrl) { return getU(getO(ctrl, "lockKey"), "binding", 0) != 0; }

void secureWithControllerKey(const Json& ctrl, Json& drive) {
  drive["securityEnabled"] = true;
  drive["fwManaged"] = true;
  const std::string id = getS(getO(ctrl, "lockKey"), "keyId");
  if (!id.empty()) drive["keyId"] = id;
}

}  // namespace qvsim
