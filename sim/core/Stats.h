// Run statistics: how many driver calls, MPI requests and firmware commands
// (per opcode and mailbox) a run issued, appended to the file named by
// QUORVEX2_SIM_STATS when the run ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sim/core/SimJson.h"

namespace qvsim {

class RunStats {
 public:
  void countCallback(uint32_t id) { ++callbacks_[id]; ++driverCalls_; }
  void countMpi(uint32_t function) { ++mpi_[function]; }
  // mbox: 32 bytes; kept as hexadecimal text without its trailing zero bytes.
  void countFirmware(uint32_t opcode, const uint8_t* mbox);
  void countUnsupported(uint32_t opcode) { ++unsupported_[opcode]; }
  void countUnsupportedMpi(uint32_t function) { ++unsupportedMpi_[function]; }
  // The simulator's own share of the run: time spent reading and parsing the
  // state file, and writing it back (whether it was written at all).
  void setStateLoad(uint64_t us) { stateLoadUs_ = us; }
  void addStateSave(uint64_t us, bool written) {
    stateSaveUs_ += us;
    stateWritten_ = stateWritten_ || written;
  }
  bool empty() const { return driverCalls_ == 0; }
  void clear();
  // One JSON object describing the counts.
  Json toJson() const;
  // Appends toJson() as one line to path. Returns false on failure.
  bool appendTo(const std::string& path) const;

 private:
  uint64_t driverCalls_ = 0;
  std::map<uint32_t, uint64_t> callbacks_;
  std::map<uint32_t, uint64_t> mpi_;
  std::map<uint32_t, std::map<std::string, uint64_t>> firmware_;
  std::map<uint32_t, uint64_t> unsupported_;
  std::map<uint32_t, uint64_t> unsupportedMpi_;
  uint64_t stateLoadUs_ = 0;
  uint64_t stateSaveUs_ = 0;
  bool stateWritten_ = false;
};

// Hexadecimal text "0x%08X" / "0x%02X".
std::string hex32(uint32_t v);
std::string hex8(uint32_t v);

}  // namespace qvsim
