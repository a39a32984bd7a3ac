// The simulated firmware's opcode table: one handler per opcode, registered
// by explicit listing (each opcode family's file exposes registerXxx(), and
// registerAllOpcodes() calls them in a fixed order), and the executor that
// applies the rules every command shares.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/fw/FwCommand.h"
#include "sim/model/ControllerView.h"

namespace qvsim {

using FwHandler = void (*)(FwCommand&);

// What a command reads of its controller, by its mailbox.
using FwReads = ReadsColumn<DCMD_MBOX>;

struct OpcodeEntry {
  uint32_t opcode;
  FwHandler handler;
  const char* name;
  FwReads reads;
};

class Registry {
 public:
  // Adds a handler, with what its commands read of the controller (all of
  // it unless told). Returns false (and keeps the first) when the opcode is
  // already registered or the handler is null.
  bool add(uint32_t opcode, FwHandler handler, const char* name, FwReads reads = Reads::Whole);
  const OpcodeEntry* find(uint32_t opcode) const;
  const std::vector<OpcodeEntry>& entries() const { return entries_; }
  // Registrations refused as duplicates (0 in a sound build).
  uint32_t duplicates() const { return duplicates_; }

 private:
  std::vector<OpcodeEntry> entries_;  // kept sorted by opcode
  uint32_t duplicates_ = 0;
};

// The registry of every simulated opcode, built once.
const Registry& firmwareRegistry();
// Fills r with every opcode family in the fixed order.
void registerAllOpcodes(Registry& r);

// Opcode families (one file each).
void registerQueryOpcodes(Registry& r);
void registerControllerOpcodes(Registry& r);
void registerControllerPropertyOpcodes(Registry& r);
void registerTimeoutOpcodes(Registry& r);
void registerControllerFunctionOpcodes(Registry& r);
void registerDriveOpcodes(Registry& r);
// Drive progress, allowed operations, key ids and secure-erase types.
void registerDriveStateOpcodes(Registry& r);
void registerDriveActionOpcodes(Registry& r);
// Reprovision, JBOD and unconfigured-good secure, drive recovery.
void registerDriveSecureOpcodes(Registry& r);
// NVMe reconfiguration information.
void registerDriveReconfigOpcodes(Registry& r);
void registerLdOpcodes(Registry& r);
void registerLdOperationOpcodes(Registry& r);
void registerLdPropertyOpcodes(Registry& r);
void registerArrayOpcodes(Registry& r);
void registerScheduleOpcodes(Registry& r);
void registerPersonalityOpcodes(Registry& r);
void registerKeyOpcodes(Registry& r);
void registerFactoryOpcodes(Registry& r);
void registerAutoConfigOpcodes(Registry& r);
void registerDrivePowerOpcodes(Registry& r);
void registerSnapdumpPropertyOpcodes(Registry& r);
void registerSnapdumpOpcodes(Registry& r);
void registerSelfDiagOpcodes(Registry& r);
void registerPlatformSecurityOpcodes(Registry& r);
void registerSecurityStateOpcodes(Registry& r);
void registerNvCacheOpcodes(Registry& r);
void registerEnergyPackOpcodes(Registry& r);
// SAS phy and PCIe lane connections and link speeds.
void registerPhyOpcodes(Registry& r);
// Drive performance monitoring.
void registerDpmOpcodes(Registry& r);
void registerConfigOpcodes(Registry& r);
void registerConfigCreateOpcodes(Registry& r);
void registerSpanLayoutOpcodes(Registry& r);
// Foreign configurations: scan, read, import, clear.
void registerForeignOpcodes(Registry& r);
// Bad-block logs of virtual drives.
void registerLdBbmOpcodes(Registry& r);
// Online capacity expansion: start and information.
void registerLdExpansionOpcodes(Registry& r);
// Unlock of locked foreign drives by key id and key.
void registerDriveUnlockOpcodes(Registry& r);
// Discard of preserved cache.
void registerPinnedCacheOpcodes(Registry& r);
// Enclosure records, slot map, partner lists, receptacle maps, OEM records.
void registerEnclosureOpcodes(Registry& r);
// Drive firmware download window and mirrored SCSI IO.
void registerDriveDownloadOpcodes(Registry& r);
// Securing a virtual drive.
void registerLdSecureOpcodes(Registry& r);

// Mailbox word that must carry the controller's current reference for an
// opcode (D-rule "ref first"), or -1 when the opcode takes none.
int ctrlRefWord(uint32_t opcode);
// True when packet buffer k of the opcode carries raw data without a header.
bool isHeaderlessBuffer(uint32_t opcode, uint32_t k);

// What a command of the opcode with that mailbox reads of its controller
// (all of it for an opcode the registry does not know).
Reads firmwareReads(const Registry& reg, uint32_t opcode, const DCMD_MBOX& mbox);

// Runs one firmware command against the controller: unknown opcodes answer
// FW_UNKNOWN_CMD with the opcode in extended word 0 (and are counted), a
// stale controller reference answers FW_INVALID_SEQUENCE_NUMBER, otherwise
// the handler answers. Buffers to the controller count as consumed when the
// command succeeds.
void executeFirmwareCommand(const Registry& reg, FwCommand& cmd);

// The controller's reference as the static information reports it: low 16
// bits reserved (0), high 16 bits its sequence number.
uint32_t ctrlReference(const Json& ctrl);

}  // namespace qvsim
