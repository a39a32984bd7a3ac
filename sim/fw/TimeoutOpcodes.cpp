// Command-timeout information (0x0C010000) of the simulated firmware: the
// per-kind MPI timeouts the controller supplies, which of them it supplies,
// and its table of per-opcode firmware-command timeouts. Answered only by
// controllers whose model has "commandTimeouts".
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/fw/Registry.h"
#include "sim/model/LoadedController.h"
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

// The records of the command-timeout information, built from the
// controller alone.
// The two wire records come first, so that their 16-bit fields, written
// through the member pointers above, sit at even addresses.
struct TimeoutRecords {
  ZL8_CMD_TIMEOUT values{}, given{};
  bool supplied = false;  // the model has the member
  std::vector<ZL8_DCMD_TIMEOUT_ENTRY> table;
};
static_assert(offsetof(TimeoutRecords, given) % alignof(U16) == 0, "given's fields are aligned");

TimeoutRecords timeoutRecords(const Json& ctrl) {
  TimeoutRecords r;
  auto it = ctrl.find("commandTimeouts");
  if (it == ctrl.end() || !it->is_object()) return r;
  r.supplied = true;
  const Json& t = *it;
  std::memset(&r.values, 0, sizeof r.values);
  std::memset(&r.given, 0, sizeof r.given);
  for (const Kind& k : kKinds) {
    if (!t.contains(k.name)) continue;
    r.values.*k.field = static_cast<U16>(getU(t, k.name));
    r.given.*k.field = 1;
  }
  const Json& ops = getO(t, "opcodes");
  for (auto e = ops.begin(); e != ops.end(); ++e) {
    uint32_t opcode = static_cast<uint32_t>(std::strtoul(e.key().c_str(), nullptr, 0));
    if (!e->is_number_unsigned()) continue;
    ZL8_DCMD_TIMEOUT_ENTRY row;
    std::memset(&row, 0, sizeof row);
    row.opcode = opcode;
    row.timeout = e->get<uint16_t>();
    r.table.push_back(row);
  }
  return r;
}

// The records are built once per loaded controller.
void commandTimeouts(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const TimeoutRecords& r = loadedController(ctrl, c.isChanged())
      .kept<TimeoutRecords>(uint64_t{ZR8_OPC_CMD_TIMEOUT_INFO} << 32, [&] { return timeoutRecords(ctrl); });
  if (!r.supplied) {
    c.fail(FW_CMD_UNSUPPORTED_FOR_CTRL);
    return;
  }
  c.putRecord(2, &r.values, sizeof r.values);
  c.putRecord(3, &r.given, sizeof r.given);
  c.putArray(4, r.table.data(), static_cast<U16>(r.table.size()), sizeof(ZL8_DCMD_TIMEOUT_ENTRY));
}

}  // namespace

void registerTimeoutOpcodes(Registry& r) {
  r.add(ZR8_OPC_CMD_TIMEOUT_INFO, commandTimeouts, "command-timeout information", Reads::View);
}

}  // namespace qvsim
