// Texts of MPI requests for the run's ordered record of requests.
#include "sim/mpi/RequestText.h"

#include <cstdio>

#include "platform/drvmgmt.h"
#include "sim/core/Stats.h"

namespace qvsim {

namespace {

// Bytes p[from..to) as hexadecimal text, "-" when they are all zero.
std::string hexBytes(const uint8_t* p, uint32_t from, uint32_t to) {
  std::string t = to > from ? hexText(p + from, to - from) : std::string();
  return t.empty() ? "-" : t;
}

}  // namespace

std::string mpiRequestText(const MpiRequest& r) {
  char b[96];
  std::string t = "mpi " + hex8(r.function);
  const uint8_t* m = r.msg;
  if (r.function == MPI3_FUNCTION_CONFIG) {
    MPI3_CONFIG_REQUEST q = requestOf<MPI3_CONFIG_REQUEST>(r);
    std::snprintf(b, sizeof b, " page type 0x%02X num %u addr 0x%08X action %u len %u", q.PageType, q.PageNumber,
                  q.PageAddress, q.Action, q.PageLength);
    t += b;
  } else if (r.function == MPI3_FUNCTION_SCSI_IO) {
    MPI3_SCSI_IO_REQUEST q = requestOf<MPI3_SCSI_IO_REQUEST>(r);
    std::snprintf(b, sizeof b, " dev 0x%04X len %u lun ", q.DevHandle, q.DataLength);
    t += b + hexBytes(q.LUN, 0, sizeof q.LUN) + " cdb " + hexBytes(q.CDB, 0, sizeof q.CDB);
  } else if (r.function == MPI3_FUNCTION_NVME_ENCAPSULATED && r.msgBytes >= 96) {
    // Header fields, then the command's opcode and namespace and its
    // command dwords 10 to 15 (its data pointers left out).
    t += " msg " + hexBytes(m, 4, 20) + " cmd " + hexBytes(m, 32, 40) + ":" + hexBytes(m, 72, 96);
  } else {
    // The fields before the first data pointer.
    uint32_t end = r.function == MPI3_FUNCTION_IOC_FACTS ? 16 : 32;
    if (end > r.msgBytes) end = r.msgBytes;
    t += " msg " + hexBytes(m, 4, end);
  }
  for (const MpiBuffer& e : r.entries) {
    if (e.type != DRV_BUF_DATA_OUT || !e.data) continue;
    t += " out " + std::to_string(e.length) + ":" + hexBytes(e.data, 0, e.length < 32 ? e.length : 32);
  }
  return t;
}

}  // namespace qvsim
