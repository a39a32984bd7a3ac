// Command-timeout information (0x0C010000) of the simulated firmware: the
// per-kind MPI timeouts the controller supplies, which of them it supplies,
// and its table of per-opcode firmware-command timeouts. Answered only by
// controllers whose model has "commandTimeouts".
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"
#include "wire/ZlTransport.h"

namespace qvsim {

namespace {

// The per-kind timeouts by their names in the model.
struct Kind {
  const char* name;
  U16 ZL8_CMD_TIMEOUT::*field;
};
const Kind kKinds[] = {
    {"function", &ZL8_CMD_TIMEOUT::mpi3FunctionTimeout}, {"taskMgmt", &ZL8_CMD_TIMEOUT::mpi3TaskMgmtTimeout},
    {"scsiIo", &ZL8_CMD_TIMEOUT::mpi3SCSIIOTimeout},      {"smp", &ZL8_CMD_TIMEOUT::mpi3SMPTimeout},
    {"mgmt", &ZL8_CMD_TIMEOUT::mpi3MgmtTimeout},          {"nvme", &ZL8_CMD_TIMEOUT::mpi3NVMeTimeout},
};

void commandTimeouts(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  auto it = ctrl.find("commandTimeouts");
  if (it == ctrl.end() || !it->is_object()) {
    c.fail(FW_CMD_UNSUPPORTED_FOR_CTRL);
    return;
  }
  const Json& t = *it;
  ZL8_CMD_TIMEOUT values, supplied;
  std::memset(&values, 0, sizeof values);
  std::memset(&supplied, 0, sizeof supplied);
  for (const Kind& k : kKinds) {
    if (!t.contains(k.name)) continue;
    values.*k.field = static_cast<U16>(getU(t, k.name));
    supplied.*k.field = 1;
  }
  c.putRecord(2, &values, sizeof values);
  c.putRecord(3, &supplied, sizeof supplied);
  std::vector<ZL8_DCMD_TIMEOUT_ENTRY> table;
  const Json& ops = getO(t, "opcodes");
  for (auto e = ops.begin(); e != ops.end(); ++e) {
    uint32_t opcode = static_cast<uint32_t>(std::strtoul(e.key().c_str(), nullptr, 0));
    if (!e->is_number_unsigned()) continue;
    ZL8_DCMD_TIMEOUT_ENTRY row;
    std::memset(&row, 0, sizeof row);
    row.opcode = opcode;
    row.timeout = e->get<uint16_t>();
    table.push_back(row);
  }
  c.putArray(4, table.data(), static_cast<U16>(table.size()), sizeof(ZL8_DCMD_TIMEOUT_ENTRY));
}

}  // namespace

void registerTimeoutOpcodes(Registry& r) {
  r.add(ZR8_OPC_CMD_TIMEOUT_INFO, commandTimeouts, "command-timeout information", Reads::View);
}

}  // namespace qvsim
