// Command-timeout information (0x0C010000) of the simulated firmware: the
// per-kind MPI timeouts the controller supplies, which of them it supplies,
// and its table of per-opcode firmware-command timeouts. Answered only by
// controllers whose model has "commandTimeouts".
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/fw/Registry.h"
#include "source/common/inc/zlcommon.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

struct Kind {
  const char* name;
  size_t offset;  // in the 24-byte timeouts record
};
const Kind kKinds[] = {
    {"function", 8}, {"taskMgmt", 10}, {"scsiIo", 12}, {"smp", 14}, {"mgmt", 16}, {"nvme", 18},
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
    U16 v = static_cast<U16>(getU(t, k.name));
    U16 one = 1;
    std::memcpy(reinterpret_cast<uint8_t*>(&values) + k.offset, &v, 2);
    std::memcpy(reinterpret_cast<uint8_t*>(&supplied) + k.offset, &one, 2);
  }
  c.putRecord(2, &values, sizeof values);
  c.putRecord(3, &supplied, sizeof supplied);
  // Table entries of 16 bytes: opcode U32 at 8, timeout U16 at 12.
  std::vector<uint8_t> table;
  const Json& ops = getO(t, "opcodes");
  for (auto e = ops.begin(); e != ops.end(); ++e) {
    uint32_t opcode = static_cast<uint32_t>(std::strtoul(e.key().c_str(), nullptr, 0));
    if (!e->is_number_unsigned()) continue;
    uint16_t secs = e->get<uint16_t>();
    uint8_t row[16] = {0};
    std::memcpy(row + 8, &opcode, 4);
    std::memcpy(row + 12, &secs, 2);
    table.insert(table.end(), row, row + 16);
  }
  c.putArray(4, table.data(), static_cast<U16>(table.size() / 16), 16);
}

}  // namespace

void registerTimeoutOpcodes(Registry& r) { r.add(ZR8_OPC_CMD_TIMEOUT_INFO, commandTimeouts, "command-timeout information"); }

}  // namespace qvsim
