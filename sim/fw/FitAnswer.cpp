// The fit rule's answer to a firmware command.
#include "sim/fw/FitAnswer.h"

namespace qvsim {

bool acceptFit(FwCommand& c, const FitRefusal& r) {
  if (r.fits()) return true;
  c.fail(r.status, r.ext0, r.ext1);
  return false;
}

bool driveFitsArray(FwCommand& c, const Json& array, const Json& drive) {
  return acceptFit(c, memberFit(c.ctrl(), array, drive));
}

}  // namespace qvsim
