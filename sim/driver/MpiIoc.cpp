// IOC facts and configuration pages of the simulated controller.
#include <cstring>

#include "sim/core/Session.h"
#include "sim/driver/MpiFunctions.h"
#include "sim/platform/drvmgmt.h"

namespace qvsim {

namespace {

// Entries are searched in list order, so when a request carries several data-in buffers the first
// one with memory behind it wins.
MpiBuffer* firstDataIn(MpiRequest& r) {
  for (auto& e : r.entries)
    if (e.type == DRV_BUF_DATA_IN && e.data) return &e;
  return nullptr;
}

}  // namespace

// The facts are reported as all zeros over the full length of the buffer. A request without a
// data-in buffer still succeeds, with only the status reply.
uint32_t mpiIocFacts(Json& /*state*/, Json& /*ctrl*/, MpiRequest& r) {
  MpiBuffer* data = firstDataIn(r);
  if (data) std::memset(data->data, 0, data->length);
  writeStatusReply(r, MPI_IOCSTATUS_SUCCESS, 0);
  return DRV_STATUS_SUCCESS;
}

uint32_t mpiConfig(Json& /*state*/, Json& /*ctrl*/, MpiRequest& r) {
  simTrace("driver: configuration page request answered as an invalid page on controller %u", r.instance);
  writeStatusReply(r, MPI_IOCSTATUS_CONFIG_INVALID_PAGE, 0);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
