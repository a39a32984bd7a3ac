// The text by which the run's statistics record an MPI request other than a
// firmware command: two requests with the same text carried the same
// contents.
#pragma once

#include <string>

#include "sim/mpi/MpiFunctions.h"

namespace qvsim {

// The function and what the request addresses (configuration page; device,
// LUN and CDB; NVMe command; other message fields), without the host tag and
// the buffer addresses, which differ from one send to the next, then the
// first bytes of each host-to-controller buffer.
std::string mpiRequestText(const MpiRequest& r);

}  // namespace qvsim
