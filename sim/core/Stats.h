// Run statistics: how many driver calls, MPI requests and firmware commands
// (per opcode and mailbox) a run issued, and every request in the order it
// arrived, appended to the file named by QUORVEX2_SIM_STATS when the run
// ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

class RunStats {
 public:
  void countCallback(uint32_t id) {
    if (id < kCallbackSlots)
      ++callbackSlots_[id];
    else
      ++callbacks_[id];
    ++driverCalls_;
  }
  void countMpi(uint8_t function) { ++mpiSlots_[function]; }
  // mbox: 32 bytes; kept as hexadecimal text without its trailing zero bytes.
  void countFirmware(uint32_t opcode, const uint8_t* mbox);
  void countUnsupported(uint32_t opcode) { ++unsupported_[opcode]; }
  // Records one request of the run, in arrival order, as the text
  // "c<instance> <what>"; two requests with the same text carried the same
  // contents (see firmwareRequestText and the MPI request texts).
  void recordRequest(uint32_t instance, const std::string& what);
  // The ordered record is kept only for a run whose statistics are written
  // out (QUORVEX2_SIM_STATS): its texts cost more than the counts.
  bool recordsRequests() const { return recordRequests_; }
  void setRecordRequests(bool on) { recordRequests_ = on; }
  void countUnsupportedMpi(uint32_t function) { ++unsupportedMpi_[function]; }
  // The simulator's own share of the run: time spent reading and parsing the
  // state file, and writing it back (whether it was written at all). The
  // run's start stamp is the moment its state began to be opened: now, less
  // the us it took.
  void setStateLoad(uint64_t us);
  // A controller's part of the state read later in the run counts as load.
  void addStateLoad(uint64_t us) { stateLoadUs_ += us; }
  void addStateSave(uint64_t us, bool written) {
    stateSaveUs_ += us;
    stateWritten_ = stateWritten_ || written;
  }
  // One pause of the host the tool asked for, of ms milliseconds.
  void countPause(uint32_t ms) {
    ++pauses_;
    pausedMs_ += ms;
  }
  bool empty() const { return driverCalls_ == 0; }
  void clear();
  // One JSON object describing the counts, and the run's stamps ("run":
  // "startUs" and "endUs", microseconds of the system clock since the epoch,
  // the end being now; "cpuUs", the process's user and system time so far;
  // "readyUs", the time it was ready to run but waited for a processor).
  Json toJson() const;
  // Appends toJson() as one line to path. Returns false on failure.
  bool appendTo(const std::string& path) const;

 private:
  // Counted for each call: the driver's callback ids and every MPI function
  // byte in slots, any other number in the maps.
  static constexpr uint32_t kCallbackSlots = 0x20;
  static constexpr uint32_t kMpiSlots = 0x100;
  uint64_t driverCalls_ = 0;
  std::array<uint64_t, kCallbackSlots> callbackSlots_{};
  std::map<uint32_t, uint64_t> callbacks_;
  std::array<uint64_t, kMpiSlots> mpiSlots_{};  // an MPI function is one byte
  // Per opcode, the count of each mailbox as sent (its text is made when
  // the statistics are written).
  std::map<uint32_t, std::map<std::array<uint8_t, 32>, uint64_t>> firmware_;
  std::map<uint32_t, uint64_t> unsupported_;
  std::vector<std::string> requests_;
  std::map<uint32_t, uint64_t> unsupportedMpi_;
  uint64_t stateLoadUs_ = 0;
  uint64_t runStartUs_ = 0;
  uint64_t stateSaveUs_ = 0;
  bool stateWritten_ = false;
  uint64_t pauses_ = 0;
  uint64_t pausedMs_ = 0;
  bool recordRequests_ = true;
};

// The text of a firmware command for the ordered record:
// "fw <opcode> mbox <hex, trailing zero bytes left out> bufs <R|W|-><length>,..."
// with one entry per packet buffer (R read, W write, - no data).
std::string firmwareRequestText(uint32_t opcode, const uint8_t* mbox, const std::vector<std::pair<char, uint32_t>>& bufs);

// Bytes p[0..n) as lower-case hexadecimal text without the trailing zero
// bytes (empty when all are zero or p is null).
std::string hexText(const uint8_t* p, size_t n);
// Bytes p[0..n) as lower-case hexadecimal text, every one of them.
std::string hexBytes(const uint8_t* p, size_t n);

// Hexadecimal text "0x%08X" / "0x%02X".
std::string hex32(uint32_t v);
std::string hex8(uint32_t v);

}  // namespace qvsim
