// What the answers read of a controller around the object they describe,
// found once per loaded controller instead of by a walk of its lists on
// every request: each drive's role in the configuration (array member, hot
// spare) and its record (DriveFacts), each enclosure's device id, and the
// records a handler derives
// from the model alone (kept()), built at their first request.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/model/DriveFacts.h"

namespace qvsim {

class LoadedController {
 public:
  // Role bits of a drive.
  enum : uint8_t { kInArray = 1, kSpare = 2, kGlobalSpare = 4 };

  // The role bits of the drive with persistent id pid: a row in an array's
  // drive list, an entry of the spare list (global when that entry says so);
  // 0 for none.
  uint8_t roleOf(uint32_t pid) const;
  // The device id of the enclosure at model index `index` (the first of
  // that index), 0xFFFF when there is none or it has no device id.
  uint16_t enclosureDeviceId(uint64_t index) const;
  // The drive of persistent id pid in the drive list of ctrl, the controller
  // these members were found from, as findDrive finds it (the drive at the
  // position of its id, else the first of that id); null for none. Found
  // without a walk of the list or a look-up by name.
  Json* drive(Json& ctrl, uint32_t pid) const;
  // The record of drive d, a drive of the controller these members were
  // found from: read at its first request (driveFacts), kept while the
  // members are. A drive without a persistent id is read afresh each time.
  const DriveFacts& facts(const Json& d) const;

  // What a handler derives from the controller as it stands and from
  // nothing else (no clock, no fault, no request but `key`): built by
  // build() at the first request for `key`, kept while the members are. A
  // key names the handler's record and the object it describes (opcode and
  // drive id, say); one key is always asked for as the same type T.
  template <class T, class Build>
  const T& kept(uint64_t key, Build&& build) const {
    auto it = kept_.find(key);
    if (it == kept_.end()) it = kept_.emplace(key, std::make_shared<T>(build())).first;
    return *static_cast<const T*>(it->second.get());
  }

  // Finds the members again from ctrl as it stands (each when first asked
  // for); lasting when they are kept beyond one request (a drive is then
  // found through an index of the drive list, built once).
  void build(const Json& ctrl, bool lasting = true);

 private:
  void findRoles() const;
  void findEnclosures() const;
  void findDrives() const;

  const Json* ctrl_ = nullptr;
  bool lasting_ = true;
  mutable bool rolesFound_ = false;
  mutable bool enclosuresFound_ = false;
  mutable bool drivesFound_ = false;
  mutable std::unordered_map<uint32_t, uint8_t> roles_;
  mutable std::vector<std::pair<uint64_t, uint16_t>> enclosures_;  // (model index, device id), in list order
  mutable const Json* drives_ = nullptr;                           // the drive list
  mutable std::unordered_map<uint32_t, size_t> drivePositions_;    // pid -> position in the list
  mutable std::unordered_map<uint32_t, DriveFacts> facts_;           // pid -> the drive's record
  mutable DriveFacts unnamed_;                                        // the last drive read without an id
  mutable std::unordered_map<uint64_t, std::shared_ptr<const void>> kept_;
};

// The members of ctrl as found once: kept for each controller of the
// session's model while the session's generation stays (every change to the
// model moves it) and the controller stays read as it was (a view, read but
// for its drives, or whole). Found afresh for a model the session does not
// hold, and when changedNow says the request changed the model before it
// asked (a change moves the generation only once the request is done).
const LoadedController& loadedController(const Json& ctrl, bool changedNow = false);

}  // namespace qvsim
