// SAS IO unit page 1 and PCIe IO unit page 1 of the simulated controller:
// one 12-byte entry per phy of the model's "phys" or "lanes", whose
// PhyFlags bit 0x08 is the phy's "disabled" (current values) or
// "persistentDisabled" (persistent values). Writing the current page turns
// the phys on and off in the model, which the connection arrays report.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "sim/core/Session.h"
#include "sim/mpi/MpiFunctions.h"
#include "platform/drvmgmt.h"
#include "wire/Mpi3.h"

namespace qvsim {

namespace {

constexpr size_t kPhyDataAt = 20;
constexpr size_t kPhyDataBytes = sizeof(MPI3_IO_UNIT1_PHY_DATA);

std::vector<uint8_t> page1(const Json& phys, U8 type, bool persistent) {
  const size_t n = std::min<size_t>(phys.size(), 255);
  std::vector<uint8_t> p(kPhyDataAt + kPhyDataBytes * std::max<size_t>(n, 1), 0);
  MPI3_CONFIG_PAGE_HEADER h;
  std::memset(&h, 0, sizeof h);
  h.PageVersion = 1;
  h.PageNumber = 1;
  h.PageType = type;
  h.PageLength = static_cast<U16>(p.size() / 4);
  std::memcpy(p.data(), &h, sizeof h);
  p[16] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) {
    const bool off = getB(phys[i], persistent ? "persistentDisabled" : "disabled", false);
    p[kPhyDataAt + kPhyDataBytes * i + 2] = off ? MPI3_IO_UNIT1_PHYFLAGS_PHY_DISABLE : 0;
  }
  return p;
}

MpiBuffer* dataBuffer(MpiRequest& r) {
  for (auto& e : r.entries)
    if ((e.type == DRV_BUF_DATA_IN || e.type == DRV_BUF_DATA_OUT) && e.data) return &e;
  return nullptr;
}

}  // namespace

bool mpiPhyConfigPage(Json& ctrl, MpiRequest& r) {
  if (r.msgBytes < offsetof(MPI3_CONFIG_REQUEST, Reserved18)) return false;
  const auto req = requestOf<MPI3_CONFIG_REQUEST>(r);
  const bool sas = req.PageType == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT;
  if ((!sas && req.PageType != MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT) || req.PageNumber != 1) return false;
  const char* key = sas ? "phys" : "lanes";
  MpiBuffer* data = dataBuffer(r);
  if (req.Action == MPI3_CONFIG_ACTION_WRITE_CURRENT) {
    if (!data || data->type != DRV_BUF_DATA_OUT || data->length < kPhyDataAt) {
      writeStatusReply(r, 0x0024, 0);  // invalid data
      return true;
    }
    Json& phys = ctrl[key];
    const size_t n = std::min<size_t>(data->data[16], phys.is_array() ? phys.size() : 0);
    for (size_t i = 0; i < n; ++i) {
      const size_t at = kPhyDataAt + kPhyDataBytes * i + 2;
      if (at >= data->length) break;
      phys[i]["disabled"] = (data->data[at] & MPI3_IO_UNIT1_PHYFLAGS_PHY_DISABLE) != 0;
    }
    Session::instance().markDirty();
    Session::instance().flush();
    writeStatusReply(r, 0, 0);
    return true;
  }
  if (req.Action != MPI3_CONFIG_ACTION_PAGE_HEADER && req.Action != MPI3_CONFIG_ACTION_READ_CURRENT &&
      (req.Action != MPI3_CONFIG_ACTION_READ_PERSISTENT || !sas)) {
    writeStatusReply(r, 0x0020, 0);  // invalid action
    return true;
  }
  const std::vector<uint8_t> p = page1(getA(ctrl, key), req.PageType, req.Action == MPI3_CONFIG_ACTION_READ_PERSISTENT);
  if (data && data->type == DRV_BUF_DATA_IN) {
    size_t n = req.Action == MPI3_CONFIG_ACTION_PAGE_HEADER ? sizeof(MPI3_CONFIG_PAGE_HEADER) : p.size();
    n = std::min<size_t>(n, data->length);
    std::memcpy(data->data, p.data(), n);
  }
  writeStatusReply(r, 0, 0);
  return true;
}

}  // namespace qvsim
