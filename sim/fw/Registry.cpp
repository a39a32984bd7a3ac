// Opcode table and the executor of firmware commands.
#include "sim/fw/Registry.h"

#include <algorithm>

#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "sim/core/Stats.h"
#include "sim/rules/Operations.h"

namespace qvsim {

// Binary search finds the slot, so entries_ stays sorted by opcode without a separate sort; find()
// depends on that order. A null handler is turned away before the search and is not counted in
// duplicates_.
bool Registry::add(uint32_t opcode, FwHandler handler, const char* name, FwReads reads) {
  if (!handler) return false;
  // The first entry not below the opcode serves both as duplicate test and as insertion point:
  // with 0x10 and 0x30 present, 0x20 lands on 0x30 and goes in before it.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), opcode,
                             [](const OpcodeEntry& e, uint32_t op) { return e.opcode < op; });
  if (it != entries_.end() && it->opcode == opcode) {
    ++duplicates_;
    return false;
  }
  entries_.insert(it, OpcodeEntry{opcode, handler, name, reads});
  return true;
}

// The result points into entries_, so a later add() can leave it dangling; look up only once
// registration is over.
const OpcodeEntry* Registry::find(uint32_t opcode) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), opcode,
                             [](const OpcodeEntry& e, uint32_t op) { return e.opcode < op; });
  // For an absent opcode the search stops at the next larger one or at the end, hence both tests.
  if (it == entries_.end() || it->opcode != opcode) return nullptr;
  return &*it;
}

// Since add() keeps the first registration, this order decides which family wins an opcode listed
// twice.
void registerAllOpcodes(Registry& r) {
  registerQueryOpcodes(r);
  registerControllerOpcodes(r);
  registerControllerPropertyOpcodes(r);
  registerControllerFunctionOpcodes(r);
  registerTimeoutOpcodes(r);
  registerDriveOpcodes(r);
  registerDriveStateOpcodes(r);
  registerDriveActionOpcodes(r);
  registerDriveSecureOpcodes(r);
  registerDriveReconfigOpcodes(r);
  registerLdOpcodes(r);
  registerLdOperationOpcodes(r);
  registerLdPropertyOpcodes(r);
  registerArrayOpcodes(r);
  registerScheduleOpcodes(r);
  registerPersonalityOpcodes(r);
  registerKeyOpcodes(r);
  registerFactoryOpcodes(r);
  registerAutoConfigOpcodes(r);
  registerDrivePowerOpcodes(r);
  registerSnapdumpPropertyOpcodes(r);
  registerSnapdumpOpcodes(r);
  registerSelfDiagOpcodes(r);
  registerPlatformSecurityOpcodes(r);
  registerSecurityStateOpcodes(r);
  registerNvCacheOpcodes(r);
  registerEnergyPackOpcodes(r);
  registerPhyOpcodes(r);
  registerDpmOpcodes(r);
  registerConfigOpcodes(r);
  registerConfigCreateOpcodes(r);
  registerSpanLayoutOpcodes(r);
  registerForeignOpcodes(r);
  registerDriveUnlockOpcodes(r);
  registerPinnedCacheOpcodes(r);
  registerEnclosureOpcodes(r);
  registerDriveDownloadOpcodes(r);
  registerLdSecureOpcodes(r);
  registerLdBbmOpcodes(r);
  registerLdExpansionOpcodes(r);
}

const Registry& firmwareRegistry() {
  // Built on first use, and initialised once even with concurrent callers. The table is never
  // deleted, so the reference stays valid during static destruction.
  static const Registry* reg = [] {
    Registry* r = new Registry();
    registerAllOpcodes(*r);
    return r;
  }();
  return *reg;
}

// A sequence number of 5 gives 0x00050000; 0x10001 wraps to 1 and gives 0x00010000. A model
// without "seqNum" counts as 1.
uint32_t ctrlReference(const Json& ctrl) {
  return static_cast<uint32_t>(getU(ctrl, "seqNum", 1) & 0xFFFF) << 16;
}

Reads firmwareReads(const Registry& reg, uint32_t opcode, const DCMD_MBOX& mbox) {
  const OpcodeEntry* e = reg.find(opcode);
  return e ? e->reads.of(mbox) : Reads::Whole;
}

void executeFirmwareCommand(const Registry& reg, FwCommand& cmd) {
  const OpcodeEntry* e = reg.find(cmd.opcode());
  if (!e) {
    Session::instance().stats().countUnsupported(cmd.opcode());
    simTrace("firmware: unknown opcode 0x%08X on controller %u", cmd.opcode(), cmd.instance());
    cmd.fail(FW_UNKNOWN_CMD, cmd.opcode(), 0);
    return;
  }
  int word = ctrlRefWord(cmd.opcode());
  // Only the high halves are compared, so the low 16 bits sent by the host don't matter. A
  // negative word skips the check.
  if (word >= 0) {
    uint16_t sent = static_cast<uint16_t>(cmd.w(static_cast<unsigned>(word)) >> 16);
    uint16_t current = static_cast<uint16_t>(ctrlReference(cmd.ctrl()) >> 16);
    if (sent != current) {
      // invalidSeqNum: value = the controller's current sequence number,
      // id 0, type 0 (controller) in byte 4.
      cmd.fail(FW_INVALID_SEQUENCE_NUMBER, current, 0);
      return;
    }
  }
  // Background operations that finished since the last command complete
  // first, so every answer sees the controller as it is now.
  // Rebuilds that went on log how far they are.
  const Json* ops = findA(cmd.ctrl(), "operations");
  // Reached only after the opcode and reference checks, so a command refused there settles
  // nothing. The clock is read only when operations are listed.
  if (ops && !ops->empty()) {
    const uint64_t now = simNowMs(cmd.state());
    size_t logged = 0;
    if (settleOperations(cmd.ctrl(), now, nullptr, &logged) + logged) cmd.changed();
  }
  e->handler(cmd);
  if (cmd.fwStatus() == FW_OK) {
    // The whole length is reported, however much of it the handler parsed.
    for (FwBuffer& b : cmd.buffers())
      if (b.dir == BufDir::ToController && b.data) b.transferred = b.length;
  }
}

}  // namespace qvsim
