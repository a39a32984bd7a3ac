// Rules the simulated firmware applies to whole opcodes: which change
// requests must carry the controller's current reference, and which
// buffers carry raw data without a record header.
#include <cstddef>
#include <cstdint>

#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

struct RefRow {
  uint32_t opcode;
  uint8_t word;  // mailbox word holding the reference
};

// Change requests checked against the controller's sequence number.
const RefRow kCtrlRefRows[] = {
    {ZR8_OPC_CTRL_SUSPEND_BG_OP, 0}, {ZR8_OPC_CTRL_RESUME_BG_OP, 0}, {ZR8_OPC_CTRL_START_PR, 0},
    {ZR8_OPC_CTRL_STOP_PR, 0}, {ZR8_OPC_CTRL_FACTORY_DEFAULTS, 0},
    {ZR8_OPC_CTRL_FACTORY_REPURPOSE, 0}, {ZR8_OPC_CTRL_PSEC_IMPORT_CHAIN, 1},
    {ZR8_OPC_CTRL_PSEC_INVALIDATE_SLOT, 1}, {ZR8_OPC_CTRL_NVCACHE_FLASH_ERASE, 0},
    {ZR8_OPC_CTRL_NVCACHE_REKEY, 0},
    {ZR8_OPC_CTRL_SET_SECRET_KEY, 0}, {ZR8_OPC_CTRL_DESTROY_LOCK_KEY, 0},
    {ZR8_OPC_CTRL_CLEAR_ESCROW_KEY, 0}, {ZR8_OPC_CTRL_SET_PERSONALITY, 0},
    {ZR8_OPC_CTRL_SELF_DIAGNOSTICS, 0},
    {ZR8_OPC_CTRL_CLEAR_SNAPDUMPS, 0}, {ZR8_OPC_CTRL_ONDEMAND_SNAPDUMP, 0},
    {ZR8_OPC_CTRL_SET_ENHANCED_SNAPDUMP, 0}, {ZR8_OPC_CTRL_CLEAR_ENHANCED_SNAPDUMP, 0},
    {ZR8_OPC_CTRL_SNAPDUMP_PREPARE, 0},
    {ZR8_OPC_CTRL_KEK_HMAC_REKEY, 0}, {ZR8_OPC_CFG_CLEAR, 0}, {ZR8_OPC_CFG_IMPORT_FOREIGN, 0},
    {ZR8_OPC_CFG_CLEAR_FOREIGN, 0}, {ZR8_OPC_FUNC_SELECT_PROFILE, 0},
    {ZR8_OPC_EPACK_START_LEARN, 0}, {ZR8_OPC_SAS_SET_LINK_SPEED, 0}, {ZR8_OPC_PCIE_SET_LINK_SPEED, 0},
};
static_assert(sizeof(kCtrlRefRows) / sizeof(kCtrlRefRows[0]) == 28, "controller reference rows");

struct RawRow {
  uint32_t opcode;
  uint16_t buffers;  // bit k set: packet buffer k is header-less
};

constexpr uint16_t B(int k) { return static_cast<uint16_t>(1u << k); }

// Buffers that carry raw data, sorted by opcode.
const RawRow kRawRows[] = {
    {ZR8_OPC_QUERY_LIST, B(2)},
    {ZR8_OPC_CTRL_PR_PROPS, B(3) | B(4) | B(5)},
    {ZR8_OPC_CTRL_SET_PR_PROPS, B(3)},
    {ZR8_OPC_CTRL_PSEC_EXPORT_CSR, B(2)},
    {ZR8_OPC_CTRL_CC_PROPS, B(3) | B(4) | B(5)},
    {ZR8_OPC_CTRL_SET_CC_PROPS, B(3)},
    {ZR8_OPC_CTRL_SECURITY_0200, B(2)},
    {ZR8_OPC_CTRL_KEY_ID, B(2)},
    {ZR8_OPC_CTRL_SECURITY_0302, B(2)},
    {ZR8_OPC_CTRL_REKEY, B(3)},
    {ZR8_OPC_CTRL_SET_SECRET_KEY, B(2)},
    {ZR8_OPC_CTRL_SELF_DIAGNOSTICS, B(2)},
    {ZR8_OPC_CTRL_GROUP_0C_0100, B(5)},
    {ZR8_OPC_CTRL_GROUP_0C_0200, B(3)},
    {ZR8_OPC_PD_KEY_ID, B(2)},
    {ZR8_OPC_PD_SECURITY_0200, B(3)},
    {ZR8_OPC_PD_REPROVISION, B(2)},
    {ZR8_OPC_PD_UNLOCK, B(5)},
    {ZR8_OPC_PD_MIRROR_IO, B(4)},
    {ZR8_OPC_PD_SET_POWER_STATE, B(2) | B(3)},
    {ZR8_OPC_CFG_APPLY_AUTOCFG, B(3) | B(4)},
    {ZR8_OPC_FUNC_GROUP_05_0300, B(3) | B(4)},
    {ZR8_OPC_GROUP_0A_0000, B(2)},
    {ZR8_OPC_DPM_STATUS, B(3) | B(4) | B(5) | B(6)},
};
static_assert(sizeof(kRawRows) / sizeof(kRawRows[0]) == 24, "header-less rows");

}  // namespace

int ctrlRefWord(uint32_t opcode) {
  for (const RefRow& r : kCtrlRefRows)
    if (r.opcode == opcode) return r.word;
  return -1;
}

bool isHeaderlessBuffer(uint32_t opcode, uint32_t k) {
  if (k >= 16) return false;
  for (const RawRow& r : kRawRows)
    if (r.opcode == opcode) return (r.buffers & B(static_cast<int>(k))) != 0;
  return false;
}

}  // namespace qvsim
