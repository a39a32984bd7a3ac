// SMP pass-through (MPI function 0x22): REPORT GENERAL, DISCOVER, REPORT PHY
// ERROR LOG, REPORT EXPANDER ROUTE TABLE LIST and the vendor EDFB settings
// (0x43) of the expanders of the controller's topology; "routes" ([{sasAddress,
// phys}]), "virtualPhys", "zoneGroup" and "edfb" ({ssp, stp, enabled,
// sataHinting, phys}) describe them further. An expander of
// the model may give "enclosureLogicalId" (hex) and "zoning" (bool) for
// REPORT GENERAL, "phyErrors" ([{phy, invalidDword, disparity, lossOfSync,
// resetProblem}]) for the error log, and "functionResult" ({"<function
// code>": result}) to answer a function with a non-zero FUNCTION RESULT;
// "componentId" and "componentRevision" answer REPORT MANUFACTURER
// INFORMATION and "secureStatus" the vendor function 0x44. A zoned expander
// answers only requests through its own controller port (or port 0xFF, the
// driver's choice).
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/mpi/MpiFunctions.h"
#include "sim/mpi/ReplyOverride.h"
#include "sim/mpi/Topology.h"
#include "platform/drvmgmt.h"
#include "wire/ByteOrder.h"
#include "wire/ExpanderRecords.h"
#include "wire/SmpOps.h"

namespace qvsim {

namespace {

// The controller port of an expander: its first parent phy, or its
// parent's port.
uint8_t expanderPort(const Json& exps, const Json& x) {
  const Json* e = &x;
  for (int hops = 0; hops < 16; ++hops) {
    const Json& ul = e->contains("uplink") ? (*e)["uplink"] : Json("ctrl");
    if (ul.is_string() || !ul.is_number() || ul.get<size_t>() >= exps.size()) {
      const Json& parent = getA(*e, "parentPhys");
      return parent.empty() || !parent[0].is_number() ? 0 : static_cast<uint8_t>(parent[0].get<uint64_t>());
    }
    e = &exps[ul.get<size_t>()];
  }
  return 0;
}

}  // namespace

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
  if (getB(*x, "zoning") && req.IOUnitPort != 0xFF && req.IOUnitPort != expanderPort(exps, *x)) {
    f.Header.IOCStatus = MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    writeFullReply(r, f);
    return DRV_STATUS_SUCCESS;
  }
  std::vector<uint8_t> buf(1024, 0);
  uint8_t* rsp = buf.data();
  uint16_t len = 4;
  rsp[0] = smp::FRAME_RESPONSE;
  rsp[1] = out->data[1];
  const uint8_t phys = static_cast<uint8_t>(getU(*x, "phys", 24));
  const Json& routes = getA(*x, "routes");
  if (out->data[1] == smp::FN_REPORT_GENERAL) {  // SAS-2: 80 bytes
    len = 80;
    rsp[3] = 18;
    wire::storeBe16(rsp + 4, static_cast<uint16_t>(getU(*x, "changeCount", 1)));
    rsp[8] = 0x80;  // LONG RESPONSE: the expander answers the SAS-2 response lengths
    rsp[9] = phys;
    wire::storeBe64(rsp + 12, std::strtoull(getS(*x, "enclosureLogicalId", "0").c_str(), nullptr, 16));
    rsp[36] = getB(*x, "zoning") ? 0x01 : 0x00;
    wire::storeBe16(rsp + 38, static_cast<uint16_t>(routes.size()));  // maximum routed SAS addresses
  } else if (out->data[1] == smp::FN_REPORT_PHY_ERROR_LOG && out->length >= 10) {
    len = 32;
    rsp[3] = 6;
    const uint8_t phy = out->data[9];
    rsp[9] = phy;
    if (phy >= phys) {
      rsp[2] = smp::RESULT_PHY_DOES_NOT_EXIST;
    } else {
      for (const auto& e : getA(*x, "phyErrors")) {
        if (getU(e, "phy", 0xFFFF) != phy) continue;
        wire::storeBe32(rsp + 12, static_cast<uint32_t>(getU(e, "invalidDword")));
        wire::storeBe32(rsp + 16, static_cast<uint32_t>(getU(e, "disparity")));
        wire::storeBe32(rsp + 20, static_cast<uint32_t>(getU(e, "lossOfSync")));
        wire::storeBe32(rsp + 24, static_cast<uint32_t>(getU(e, "resetProblem")));
      }
    }
  } else if (out->data[1] == smp::FN_DISCOVER && out->length >= 10) {  // SAS-2: 120 bytes
    len = 120;
    rsp[3] = 28;
    const uint8_t phy = out->data[9];
    rsp[9] = phy;
    const ExpanderPhyLink l = expanderPhyLink(ctrl, req.SASAddress, phy);
    if (!l.known) {
      rsp[2] = smp::RESULT_PHY_DOES_NOT_EXIST;
    } else {
      bool isVirtual = false;
      for (const auto& v : getA(*x, "virtualPhys"))
        if (v.is_number() && v.get<uint64_t>() == phy) isVirtual = true;
      const uint8_t rate = l.disabled ? 0x01 : l.attachedType ? l.rateCode : 0x00;
      rsp[12] = static_cast<uint8_t>((l.attachedType & 0x07) << 4);
      rsp[13] = rate;
      if (l.toController) rsp[14] = 0x08 | 0x04 | 0x02;       // SSP, STP, SMP initiator
      if (l.attachedType == 1 && !l.toController) rsp[15] = l.sata ? 0x01 : 0x08;
      if (l.attachedType == 2) rsp[15] = 0x02;                // SMP target
      wire::storeBe64(rsp + 16, req.SASAddress);  // the expander's own address
      wire::storeBe64(rsp + 24, l.attachedSas);
      rsp[32] = l.attachedPhy;
      rsp[40] = 0x88;  // programmed and hardware minimum 1.5 Gbps
      rsp[41] = 0xBB;  // programmed and hardware maximum 12 Gbps
      rsp[42] = static_cast<uint8_t>(getU(*x, "changeCount", 1));
      rsp[43] = isVirtual ? 0x80 : 0x00;
      rsp[44] = l.toController ? 1 : l.attachedType == 2 ? 2 : 0;  // subtractive / table / direct
      rsp[60] = getB(*x, "zoning") ? 0x01 : 0x00;
      rsp[63] = static_cast<uint8_t>(getU(*x, "zoneGroup", 1));
      rsp[94] = rate;
    }
  } else if (out->data[1] == smp::FN_REPORT_EXPANDER_ROUTE_TABLE_LIST && out->length >= 12) {
    const uint16_t maxDescriptors = std::min<uint16_t>(wire::loadBe16(out->data + 8), 62);
    const uint16_t first = wire::loadBe16(out->data + 10);
    uint8_t n = 0;
    for (size_t i = first; i < routes.size() && n < maxDescriptors; ++i, ++n) {
      uint8_t* d = rsp + 32 + 16 * n;
      wire::storeBe64(d, std::strtoull(getS(routes[i], "sasAddress", "0").c_str(), nullptr, 16));
      for (const auto& p : getA(routes[i], "phys"))
        if (p.is_number() && p.get<uint64_t>() < 48) {
          const uint64_t bit = p.get<uint64_t>();
          d[13 - bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
        }
    }
    len = static_cast<uint16_t>(32 + 16 * n);
    rsp[3] = static_cast<uint8_t>((len - 4) / 4);
    wire::storeBe16(rsp + 8, static_cast<uint16_t>(getU(*x, "changeCount", 1)));
    rsp[11] = n;
    rsp[12] = 16;  // descriptor length in bytes
  } else if (out->data[1] == smp::FN_REPORT_MANUFACTURER_INFORMATION) {  // SAS-2: 60 bytes
    using Info = SMP_REPORT_MANUFACTURER_INFO_RESPONSE;
    len = sizeof(Info);
    rsp[offsetof(Info, ResponseLength)] = 14;
    rsp[offsetof(Info, Sas11Format)] = 0x01;  // SAS-1.1 format
    std::memcpy(rsp + offsetof(Info, VendorIdentification), "QUORVEX ", sizeof(Info::VendorIdentification));
    std::memcpy(rsp + offsetof(Info, ProductIdentification), "QX EXPANDER     ", sizeof(Info::ProductIdentification));
    std::memcpy(rsp + offsetof(Info, ProductRevisionLevel), "0001", sizeof(Info::ProductRevisionLevel));
    std::memcpy(rsp + offsetof(Info, ComponentVendorIdentification), "QUORVEX ",
                sizeof(Info::ComponentVendorIdentification));
    wire::storeBe16(rsp + offsetof(Info, ComponentId), static_cast<uint16_t>(getU(*x, "componentId")));
    rsp[offsetof(Info, ComponentRevisionLevel)] = static_cast<uint8_t>(getU(*x, "componentRevision", 1));
  } else if (out->data[1] == smp::FN_VENDOR_SECURE_BOOT_STATUS) {  // 8 bytes
    len = 8;
    wire::storeBe32(rsp + 4, static_cast<uint32_t>(getU(*x, "secureStatus")));
  } else if (out->data[1] == smp::FN_VENDOR_REPORT_EDFB_SETTINGS) {
    len = 104;
    const Json& e = getO(*x, "edfb");
    rsp[5] = static_cast<uint8_t>(getU(e, "ssp", 0));
    rsp[6] = static_cast<uint8_t>(getU(e, "stp", 0));
    rsp[7] = static_cast<uint8_t>((getB(e, "enabled") ? 0x01 : 0) | (getB(e, "sataHinting") ? 0x80 : 0));
    for (const auto& p : getA(e, "phys"))
      if (p.is_number() && p.get<uint64_t>() < 256) {
        const uint64_t bit = p.get<uint64_t>();
        const size_t word = 7 - bit / 32;
        uint32_t w = wire::loadBe32(rsp + 8 + 4 * word) | (1u << (bit % 32));
        wire::storeBe32(rsp + 8 + 4 * word, w);
      }
  } else {
    rsp[2] = smp::RESULT_UNKNOWN_FUNCTION;
  }
  // A FUNCTION RESULT the model forces for a function ("functionResult":
  // {"<function code>": result}).
  const Json& forced = getO(*x, "functionResult");
  const std::string code = std::to_string(out->data[1]);
  if (forced.is_object() && forced.contains(code)) rsp[2] = static_cast<uint8_t>(getU(forced, code.c_str()));
  // The response is cut to the host's buffer.
  if (in) {
    buf.resize(len);
    overrideData(MPI3_FUNCTION_SMP_PASSTHROUGH, buf);
    len = static_cast<uint16_t>(std::min<size_t>({buf.size(), in->length, 0xFFFF}));
    std::memcpy(in->data, buf.data(), len);
  }
  f.ResponseDataLength = len;
  writeFullReply(r, f);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
