// SMP pass-through (MPI function 0x22): REPORT GENERAL, REPORT PHY ERROR LOG
// and DISCOVER of the expanders of the controller's topology. An expander of
// the model may give "enclosureLogicalId" (hex) and "zoning" (bool) for
// REPORT GENERAL, "phyErrors" ([{phy, invalidDword, disparity, lossOfSync,
// resetProblem}]) for the error log, and "functionResult" ({"<function
// code>": result}) to answer a function with a non-zero FUNCTION RESULT.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sim/mpi/MpiFunctions.h"
#include "platform/drvmgmt.h"
#include "wire/ByteOrder.h"

namespace qvsim {

uint32_t mpiSmpPassthrough(Json& /*state*/, Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_SMP_PASSTHROUGH_REQUEST>(r);
  MpiBuffer* out = firstEntry(r, DRV_BUF_DATA_OUT);
  MpiBuffer* in = firstEntry(r, DRV_BUF_DATA_IN);
  MPI3_SMP_PASSTHROUGH_REPLY f{};
  f.Header.Function = MPI3_FUNCTION_SMP_PASSTHROUGH;
  const Json& t = getO(ctrl, "topology");
  const Json& exps = getA(t, "expanders");
  const Json* x = nullptr;
  for (const auto& e : exps)
    if (std::strtoull(getS(e, "sasAddress", "0").c_str(), nullptr, 16) == req.SASAddress) x = &e;
  if (!x || !out || out->length < 4) {
    f.Header.IOCStatus = MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    writeFullReply(r, f);
    return DRV_STATUS_SUCCESS;
  }
  uint8_t rsp[128] = {};
  uint16_t len = 4;
  rsp[0] = 0x41;
  rsp[1] = out->data[1];
  if (out->data[1] == 0x00) {  // REPORT GENERAL (SAS-2): 80 bytes
    len = 80;
    rsp[3] = 18;
    wire::storeBe16(rsp + 4, static_cast<uint16_t>(getU(*x, "changeCount", 1)));
    rsp[9] = static_cast<uint8_t>(getU(*x, "phys", 24));
    wire::storeBe64(rsp + 12, std::strtoull(getS(*x, "enclosureLogicalId", "0").c_str(), nullptr, 16));
    rsp[36] = getB(*x, "zoning") ? 0x01 : 0x00;
  } else if (out->data[1] == 0x11 && out->length >= 10) {  // REPORT PHY ERROR LOG
    len = 32;
    rsp[3] = 6;
    const uint8_t phy = out->data[9];
    rsp[9] = phy;
    if (phy >= getU(*x, "phys", 24)) {
      rsp[2] = 0x10;  // phy does not exist
    } else {
      for (const auto& e : getA(*x, "phyErrors")) {
        if (getU(e, "phy", 0xFFFF) != phy) continue;
        wire::storeBe32(rsp + 12, static_cast<uint32_t>(getU(e, "invalidDword")));
        wire::storeBe32(rsp + 16, static_cast<uint32_t>(getU(e, "disparity")));
        wire::storeBe32(rsp + 20, static_cast<uint32_t>(getU(e, "lossOfSync")));
        wire::storeBe32(rsp + 24, static_cast<uint32_t>(getU(e, "resetProblem")));
      }
    }
  } else if (out->data[1] == 0x10 && out->length >= 10) {  // DISCOVER
    len = 60;
    rsp[3] = 14;
    rsp[9] = out->data[9];
  } else {
    rsp[2] = 0x01;  // unknown SMP function
  }
  // A FUNCTION RESULT the model forces for a function ("functionResult":
  // {"<function code>": result}).
  const Json& forced = getO(*x, "functionResult");
  const std::string code = std::to_string(out->data[1]);
  if (forced.is_object() && forced.contains(code)) rsp[2] = static_cast<uint8_t>(getU(forced, code.c_str()));
  // The response is cut to the host's buffer.
  if (in) len = static_cast<uint16_t>(std::min<size_t>(len, in->length));
  if (in) std::memcpy(in->data, rsp, len);
  f.ResponseDataLength = len;
  writeFullReply(r, f);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
