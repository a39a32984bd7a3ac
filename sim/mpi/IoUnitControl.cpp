// IO unit control (MPI function 0x08): the controller clock, set by the
// host's time stamp and read back; and the task management and toolbox
// requests, accepted without effect.
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "sim/mpi/MpiFunctions.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

constexpr U16 kIocInvalidField = 0x0007;

}  // namespace

uint32_t mpiIoUnitControl(Json& state, Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_IOUNIT_CONTROL_REQUEST>(r);
  MPI3_IOUNIT_CONTROL_REPLY f{};
  f.Header.Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
  // The controller clock runs with the simulated clock; a set keeps the
  // difference between the two ("clockOffsetMs").
  if (req.Operation == MPI3_IOUCTL_OP_UPDATE_TIMESTAMP) {
    ctrl["clockOffsetMs"] = static_cast<int64_t>(req.Param64[0] - simNowMs(state));
    Session::instance().markDirty();
    Session::instance().flush();
  } else if (req.Operation == MPI3_IOUCTL_OP_GET_TIMESTAMP) {
    // A controller whose model holds "fixedClockMs" answers that time and
    // no other.
    f.Value64[0] = ctrl.contains("fixedClockMs") ? getU(ctrl, "fixedClockMs")
                                                 : simNowMs(state) + static_cast<uint64_t>(getI(ctrl, "clockOffsetMs", 0));
  } else {
    f.Header.IOCStatus = kIocInvalidField;
  }
  writeFullReply(r, f);
  return DRV_STATUS_SUCCESS;
}

uint32_t mpiAccepted(Json& /*state*/, Json& /*ctrl*/, MpiRequest& r) {
  writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
