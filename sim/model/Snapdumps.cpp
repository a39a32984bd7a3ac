// Default snapdumps of the simulated controllers.
#include "sim/model/Snapdumps.h"

namespace qvsim {

Json defaultSnapdumps() {
  return Json::array({
      Json{{"id", 1}, {"sizeInBytes", 40000}, {"timeMs", 1795000000000ull}, {"trigger", 1}},
      Json{{"id", 2}, {"sizeInBytes", 1500}, {"timeMs", 0x2A3F1Cull}, {"trigger", 2}},
  });
}

}  // namespace qvsim
