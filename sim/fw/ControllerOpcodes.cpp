// Controller commands (group 01) of the simulated firmware.
#include "sim/fw/Registry.h"

namespace qvsim {

void registerControllerOpcodes(Registry& /*r*/) {}

}  // namespace qvsim
