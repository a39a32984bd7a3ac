// What the drive answers read of a controller around the drive itself,
// found once per loaded controller instead of by a walk of its lists on
// every request: each drive's role in the configuration (array member, hot
// spare) and each enclosure's device id.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

class LoadedController {
 public:
  // Role bits of a drive.
  enum : uint8_t { kInArray = 1, kSpare = 2, kGlobalSpare = 4 };

  // The role bits of the drive with persistent id pid: a row in an array's
  // drive list, an entry of the spare list (global when that entry says so);
  // 0 for none.
  uint8_t roleOf(uint32_t pid) const {
    const auto it = roles_.find(pid);
    return it == roles_.end() ? 0 : it->second;
  }
  // The device id of the enclosure at model index `index` (the first of
  // that index), 0xFFFF when there is none or it has no device id.
  uint16_t enclosureDeviceId(uint64_t index) const;

  // Finds the members again from ctrl as it stands.
  void build(const Json& ctrl);

 private:
  std::unordered_map<uint32_t, uint8_t> roles_;
  std::vector<std::pair<uint64_t, uint16_t>> enclosures_;  // (model index, device id), in list order
};

// The members of ctrl as found once: kept for each controller of the
// session's model while the session's generation stays (every change to the
// model moves it) and the controller stays read as it was (a view, read but
// for its drives, or whole). Found afresh for a model the session does not
// hold, and when changedNow says the request changed the model before it
// asked (a change moves the generation only once the request is done).
const LoadedController& loadedController(const Json& ctrl, bool changedNow = false);

}  // namespace qvsim
