// The controller's host diagnostic buffers, as the driver registers them and
// MPI functions 0x82 and 0x83 release, pause, resume and upload them.
#pragma once

#include "sim/core/SimJson.h"

namespace qvsim {

// The controller's host diagnostic buffers ("hostDiagBuffers"), the
// defaults filled in when the model has none.
Json& hostDiagBuffers(Json& ctrl);

}  // namespace qvsim
