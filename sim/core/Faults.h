// Fault injection: rules kept in the state that match one request below the
// library and replace or alter its answer, once, N times or always.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// What a rule matches.
enum class FaultPoint {
  Callback,     // a driver callback (id 0x10..0x1E)
  MpiFunction,  // an MPI request function byte
  Opcode,       // a firmware command opcode, optionally one mailbox byte
  DriveCommand, // a command to a drive (SCSI operation code), optionally one drive
};

// The action a matched rule takes, with its values.
struct FaultAction {
  bool invokeFailure = false;  // the callback is not delivered; invokeResult returned
  uint32_t invokeResult = 0;
  bool driverStatus = false;   // the payload's status field gets driverStatusValue
  uint32_t driverStatusValue = 0;
  bool iocStatus = false;      // the MPI reply carries iocStatusValue / iocLogInfo
  uint16_t iocStatusValue = 0;
  uint32_t iocLogInfo = 0;
  bool fwStatus = false;       // the firmware answers fwStatusValue with extended words
  uint16_t fwStatusValue = 0;
  uint32_t ext[2] = {0, 0};
  bool sense = false;          // the drive answers CHECK CONDITION with senseData
  std::vector<uint8_t> senseData;
  bool adapterState = false;   // the controller's adp_state becomes adapterStateValue first
  uint8_t adapterStateValue = 0;
  // A canned firmware answer (opcode rules): the bytes placed in packet
  // buffer k, exactly as given, in place of the handler's answer.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> buffers;
};

// Parses and validates a rule (as stored in the state). Returns false and a
// message for a malformed rule.
bool validateFault(const Json& rule, std::string* error);

// Finds the first rule of state matching the request, consumes one use of it
// (a rule whose uses run out is removed) and fills action. Returns false when
// none matches. controller is the driver instance; value is the callback id,
// MPI function, opcode or SCSI operation code; mbox (32 bytes, may be null)
// serves the mailbox-byte condition (for an MPI request: the first 32 bytes
// of the request, for the page condition) and pid the drive condition.
bool takeFault(Json& state, FaultPoint point, uint32_t controller, uint32_t value,
               const uint8_t* mbox, int32_t pid, FaultAction* action);

// Whether state holds any fault rule.
bool hasFaultRules(Json& state);

// The name of a fault point as kept in the state ("callback", ...).
const char* faultPointName(FaultPoint p);

}  // namespace qvsim
