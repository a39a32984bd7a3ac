// IOC facts of the simulated controller (MPI function 0x01).
#include <cstring>

#include "sim/core/Session.h"
#include "sim/mpi/MpiFunctions.h"
#include "platform/drvmgmt.h"

namespace qvsim {

// Builds the facts from the model's limits, firmware and identity, with fixed values for the queue
// and frame sizes. The reply reports success even when there is no data buffer to fill.
uint32_t mpiIocFacts(Json& /*state*/, Json& ctrl, MpiRequest& r) {
  MPI3_IOC_FACTS_DATA f;
  std::memset(&f, 0, sizeof f);
  const Json& lim = getO(ctrl, "limits");
  bool raid = getU(ctrl, "personality", 2) == 2;
  // The length is counted in 4-byte words, not bytes.
  f.IOCFactsDataLength = sizeof f / 4;
  f.MPIVersionMinor = 0;
  f.MPIVersionMajor = 3;
  f.FWVersion = static_cast<U32>(getU(getO(ctrl, "firmware"), "versionCode", 0x05260200));
  f.IOCRequestFrameSize = 32;
  f.ReplyFrameSize = 32;
  f.MaxOperationalRequestQueues = 128;
  f.MaxOperationalReplyQueues = 128;
  f.IOCNumber = static_cast<U16>(r.instance);
  f.MaxMSIxVectors = 128;
  f.MaxOutstandingRequests = 8192;
  f.IOCExceptions = static_cast<U16>(getU(ctrl, "iocExceptions", 0));
  f.Flags = static_cast<U32>(getU(ctrl, "personality", 2)) & MPI3_IOCFACTS_FLAGS_PERSONALITY_MASK;
  if (getB(ctrl, "signedNvdataRequired")) f.Flags |= 0x10000u;  // signed NVDATA required
  f.MaxPDs = static_cast<U16>(getU(lim, "maxPhysicalDrives", 240));
  f.MaxLDs = static_cast<U16>(getU(lim, "maxVirtualDrives"));
  // The drive limit goes to just one of the two fields: with the default 240, personality 2 gives
  // MaxRAIDPDs 240 and MaxAdvHostPDs 0, and another personality the reverse.
  f.MaxAdvHostPDs = raid ? 0 : f.MaxPDs;
  f.MaxRAIDPDs = raid ? f.MaxPDs : 0;
  f.MaxDevHandle = 0x0FFF;
  f.MaxPersistentID = 255;
  f.MaxDataLength = 1u << 20;
  f.ProductID = static_cast<U32>(getU(getO(ctrl, "identity"), "deviceId"));
  MpiBuffer* data = firstEntry(r, DRV_BUF_DATA_IN);
  if (data) {
    // Clears what lies beyond the structure in a larger buffer; a smaller one gets only the
    // leading part.
    std::memset(data->data, 0, data->length);
    std::memcpy(data->data, &f, data->length < sizeof f ? data->length : sizeof f);
  }
  writeStatusReply(r, MPI3_IOCSTATUS_SUCCESS, 0);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
