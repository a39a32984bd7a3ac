// qvsim init, show, set, clock and stats.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include "sim/SimControl.h"
#include "sim/core/JsonState.h"
#include "sim/core/SimClock.h"
#include "sim/core/StateStore.h"
#include "sim/drives/DriveModels.h"
#include "sim/fw/NoticedChanges.h"
#include "sim/model/CapabilityProfile.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/ModelPath.h"
#include "sim/fixtures/Systems.h"
#include "sim/rules/DriveStates.h"
#include "sim/tool/ToolCommands.h"

namespace qvsim {

// Carries out the commands that create, print, export, import and edit the simulated state, move
// its clock and sum up run statistics. Commands that edit open the state with the write lock,
// change it in memory and write it with one save, so an error return before the save leaves the
// stored state unchanged; init and import instead replace the file as a whole through the store's
// reset. The statistics come from a separate file named by the environment. Exit codes are 1 for
// wrong usage, which the function below reports, and 2 for files that cannot be read or written.
int usageError(const std::string& message) {
  std::fprintf(stderr, "qvsim: %s\n(run 'qvsim --help' for usage)\n", message.c_str());
  return 1;
}

// Base 0 lets the prefix choose the notation: "0x10" is 16, "16" is 16 and "010" is octal, thus 8.
// A leading minus is refused because strtoull would wrap "-1" to the largest 64-bit number. out is
// written only on success, so a caller's default survives a failure.
bool parseNumber(const std::string& text, uint64_t* out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  // strtoull reports overflow through errno but does not clear it on success, so an old error
  // would otherwise make a good number fail.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // end must have reached the terminator, which refuses trailing text such as "12x".
  if (errno != 0 || !end || *end != 0) return false;
  *out = v;
  return true;
}

namespace {

int stateError(const StateStore& st) {
  std::fprintf(stderr, "qvsim: %s\n", st.error().c_str());
  return 2;
}

// Opens the state (created from the default when missing); forWrite holds
// the write lock until the state is saved.
bool openState(StateStore& st, int* rc, bool forWrite = false) {
  // rc is set only on failure, so a caller can return it as it stands when this gives false.
  StoreStatus s = st.open(stateFilePath(), simStoreModel(), true, forWrite);
  if (s == StoreStatus::Ok) return true;
  *rc = stateError(st);
  return false;
}

// Mirrors openState: false means that the error is printed and rc holds the exit code.
bool saveState(StateStore& st, int* rc) {
  if (st.save(st.state()) == StoreStatus::Ok) return true;
  *rc = stateError(st);
  return false;
}

size_t driveCount(const Json& s) {
  size_t n = 0;
  for (const auto& c : getA(s, "controllers")) n += getA(c, "drives").size();
  return n;
}

}  // namespace

// Each branch builds the whole new system in memory first; the state file is replaced only at the
// end, so an unknown fixture or a bad size leaves the old state in place. --list returns without
// touching it.
int cmdInit(const std::vector<std::string>& args) {
  Json fresh;
  std::string what = "the default system";
  if (args.empty()) {
    fresh = buildDefaultSystem();
  } else if (args[0] == "--list" && args.size() == 1) {
    for (const std::string& n : fixtureNames()) std::printf("%s\n", n.c_str());
    return 0;
  } else if (args[0] == "--fixture" && args.size() == 2) {
    if (!buildFixture(args[1], &fresh)) {
      std::string names;
      for (const std::string& n : fixtureNames()) names += " " + n;
      return usageError("unknown fixture '" + args[1] + "'; fixtures:" + names);
    }
    what = "fixture '" + args[1] + "'";
  } else if (args[0] == "--generate" && args.size() == 2) {
    std::string spec = args[1];
    size_t colon = spec.find(':');
    uint64_t c = 0, d = 0;
    // "2:24" means two controllers with 24 drives each. Controllers without drives are allowed, a
    // system without controllers is not. The upper limits also keep the casts to int below from
    // losing anything.
    if (colon == std::string::npos || !parseNumber(spec.substr(0, colon), &c) ||
        !parseNumber(spec.substr(colon + 1), &d) || c < 1 || c > 64 || d > 240)
      return usageError("--generate takes CONTROLLERS:DRIVES, 1-64 controllers and 0-240 drives each");
    generateSystem(static_cast<int>(c), static_cast<int>(d), &fresh);
    what = "a generated system";
  } else {
    return usageError("init takes no argument, --fixture NAME, --generate C:D or --list");
  }
  // A reset replaces whatever the file holds, also a file that cannot be
  // parsed: that is what the user asks for.
  StateStore st;
  if (st.reset(stateFilePath(), fresh, simStoreModel()) != StoreStatus::Ok) return stateError(st);
  std::printf("%s: %s, %zu controller(s), %zu drive(s)\n", st.path().c_str(), what.c_str(),
              getA(fresh, "controllers").size(), driveCount(fresh));
  return 0;
}

namespace {

// A drive's state changed by hand is a change the firmware sees: it acts
// on it as on a state change it made (spares, operations, virtual drives).
void driveStateEdited(Json& state, Json& parent, const Json& before) {
  // The drive is found by address, so parent must refer into this same state, not to a copy. When
  // the edited "state" belongs to something other than a controller's drive, nothing matches and
  // nothing further happens.
  for (auto& ctrl : state["controllers"]) {
    if (!ctrl.is_object() || !ctrl.contains("drives")) continue;
    for (auto& d : ctrl["drives"])
      if (&d == &parent) {
        // Stands in as the former state when the old value was not text, for example when the
        // member has just been created.
        DriveState from = DriveState::UGood;
        if (before.is_string()) parseDriveState(before.get_ref<const std::string&>(), &from);
        // A drive set missing here was pulled from its slot; one that comes
        // back from missing was put in again.
        const bool pulled = driveState(d) == DriveState::Missing, back = from == DriveState::Missing;
        // Equal flags mean that the drive did not cross the border of missing, so there is no slot
        // change to log. Online to missing gives true and false and is logged as pulled; missing
        // to any other state gives false and true and is logged as put in.
        if (pulled != back) logDriveSlotChange(ctrl, d, pulled, simNowMs(state));
        // Called after the slot change is logged, so that events caused by the new state follow
        // the one for the drive leaving or entering its slot.
        driveStateChanged(ctrl, d, from, simNowMs(state));
        return;
      }
  }
}

}  // namespace

int cmdShow(const std::vector<std::string>& args) {
  if (args.size() > 1) return usageError("show takes at most one PATH");
  StateStore st;
  int rc = 0;
  if (!openState(st, &rc)) return rc;
  std::string err;
  // Path lookup needs a tree it may modify, so it works on a local value and not on the store's
  // own state.
  Json whole = st.fileState();
  Json* node = resolvePath(whole, args.empty() ? "" : args[0], false, &err);
  if (!node) return usageError(err);
  std::printf("%s\n", node->dump(2).c_str());
  return 0;
}

// Writes the same content that show prints without a PATH, in a form import can read back.
int cmdExport(const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError("export takes FILE");
  StateStore st;
  int rc = 0;
  if (!openState(st, &rc)) return rc;
  std::string why;
  if (!writeJsonState(args[0], st.fileState(), &why)) {
    std::fprintf(stderr, "qvsim: %s\n", why.c_str());
    return 2;
  }
  return 0;
}

int cmdImport(const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError("import takes FILE");
  Json state;
  std::string err;
  // Read and parsed before the store is involved: a FILE that is no valid state ends here, and the
  // current state stays.
  if (!readJsonState(args[0], &state, &err)) {
    std::fprintf(stderr, "qvsim: '%s' is not a state (%s)\n", args[0].c_str(), err.c_str());
    return 2;
  }
  StateStore st;
  if (st.reset(stateFilePath(), state, simStoreModel()) != StoreStatus::Ok) return stateError(st);
  std::printf("%s: imported '%s', %zu controller(s), %zu drive(s)\n", st.path().c_str(), args[0].c_str(),
              getA(state, "controllers").size(), driveCount(state));
  return 0;
}

// Works in a strict order: find the parent, check the value, note the old situation, assign, let
// the simulated firmware react, save. The reactions need both old and new values, and the single
// save stores the edit together with its consequences.
int cmdSet(const std::vector<std::string>& args) {
  bool allowNew = false, asText = false, retype = false;
  std::vector<std::string> pos;
  for (const std::string& a : args) {
    if (a == "--new")
      allowNew = true;
    else if (a == "--text")
      asText = true;
    else if (a == "--retype")
      retype = true;
    else
      pos.push_back(a);
  }
  if (pos.size() != 2) return usageError("set takes PATH VALUE");
  const std::string& path = pos[0];
  // Splits "c0/e252/s3/state" into the parent "c0/e252/s3" and the member "state".
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 >= path.size())
    return usageError("set needs a PATH that ends in a member name, for example c0/e252/s3/state");
  StateStore st;
  int rc = 0;
  if (!openState(st, &rc, true)) return rc;
  std::string err;
  // Looked up without permission to create, even with --new: that option can add the last member,
  // but the object holding it must exist.
  Json* parent = resolvePath(st.state(), path.substr(0, slash), false, &err);
  if (!parent) return usageError(err);
  std::string key = path.substr(slash + 1);
  Json value;
  // With --text the argument is stored as a string without being interpreted, so 12 becomes "12"
  // and not a number.
  if (asText)
    value = Json(pos[1]);
  else if (!parseValueText(pos[1], &value, &err))
    return usageError(err);
  // The state is JSON text: a value it cannot hold is refused before the
  // state is touched.
  try {
    (void)value.dump();
  } catch (const Json::exception&) {
    return usageError("the value is not UTF-8 text");
  }
  // The value is passed by address, so what gets stored below is whatever this check leaves in it.
  if (parent->is_object() && !checkFieldValue(*parent, key, &value, retype, &err)) return usageError(err);
  Json* node = resolvePath(st.state(), path, allowNew, &err);
  if (!node) return usageError(err + (allowNew ? "" : " (add --new to create it)"));
  Json* ctrl = controllerOfPath(st.state(), path);
  // Taken before the assignment, because logNoticedChanges compares it with the controller
  // afterwards; taken later, it would already contain the edit. A path outside any controller has
  // none.
  const NoticedState noticed = ctrl ? noticedState(*ctrl) : NoticedState();
  // The RAID levels a controller offers are its profile's level bits.
  if (ctrl && key == "raidLevels" && parent == &(*ctrl)["capabilities"] && !offerRaidLevels(*ctrl, value, &err))
    return usageError(err);
  // A real copy, since the next line overwrites the node and the comparisons below need the old
  // value.
  const Json before = *node;
  *node = value;
  // Setting the value a drive already has triggers no reaction.
  if (key == "state" && before != value) driveStateEdited(st.state(), *parent, before);
  if (key == "temperatureC" && before != value) drive::temperatureEdited(*parent, before, simNowMs(st.state()));
  // Runs after the reactions above, so the comparison covers what they changed on the controller
  // as well as the edit itself.
  if (ctrl) logNoticedChanges(*ctrl, noticed, simNowMs(st.state()));
  if (!saveState(st, &rc)) return rc;
  std::printf("%s = %s\n", path.c_str(), value.dump().c_str());
  return 0;
}

// show opens the state for reading only; advance takes the write lock and saves. Both then print
// the resulting time through the same code.
int cmdClock(const std::vector<std::string>& args) {
  if (args.empty()) return usageError("clock takes 'show' or 'advance DURATION'");
  StateStore st;
  int rc = 0;
  if (args[0] == "show" && args.size() == 1) {
    if (!openState(st, &rc)) return rc;
  } else if (args[0] == "advance" && args.size() == 2) {
    std::string d = args[1];
    uint64_t mult = 1000;
    std::string num = d;
    struct Unit { const char* suffix; uint64_t ms; };
    // "ms" must come before "s": "5ms" also ends in "s", and matching that first would leave "5m",
    // which is no number.
    const Unit units[] = {{"ms", 1}, {"s", 1000}, {"m", 60000}, {"h", 3600000}, {"d", 86400000}};
    for (const Unit& u : units) {
      std::string sfx = u.suffix;
      // The text must be longer than the suffix, so a lone "h" is not taken as a unit and fails as
      // a number below.
      if (d.size() > sfx.size() && d.compare(d.size() - sfx.size(), sfx.size(), sfx) == 0) {
        num = d.substr(0, d.size() - sfx.size());
        mult = u.ms;
        break;
      }
    }
    uint64_t n = 0;
    // The limit is divided by the unit instead of multiplying n, so that a huge n cannot overflow
    // before it is checked. A year counts 365 days: 36500d is accepted, 36501d refused.
    if (!parseNumber(num, &n) || n > 100ull * 365 * 86400000 / mult)
      return usageError("a duration is a number with ms, s, m, h or d (seconds when none), up to 100 years");
    if (!openState(st, &rc, true)) return rc;
    simAdvanceMs(st.state(), n * mult);
    if (!saveState(st, &rc)) return rc;
  } else {
    return usageError("clock takes 'show' or 'advance DURATION'");
  }
  uint64_t now = simNowMs(st.state());
  time_t secs = static_cast<time_t>(now / 1000);
  struct tm tmv;
  // Printed as it is when the time cannot be converted to a calendar date.
  char buf[64] = "?";
  if (gmtime_r(&secs, &tmv)) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tmv);
  std::printf("simulated time %s (offset %" PRIu64 " ms)\n", buf, getU(getO(st.state(), "clock"), "offsetMs"));
  return 0;
}

int cmdStats(const std::vector<std::string>& args) {
  bool clear = false;
  for (const std::string& a : args) {
    if (a == "--clear")
      clear = true;
    else
      return usageError("stats takes only --clear");
  }
  // An unset and an empty variable are treated alike, and as a usage error, since there is no
  // default file.
  const char* path = std::getenv("QUORVEX2_SIM_STATS");
  if (!path || !*path) return usageError("QUORVEX2_SIM_STATS names no statistics file");
  if (clear) {
    // Opening with trunc is what empties the file; nothing needs to be written.
    std::ofstream f(path, std::ios::trunc);
    if (!f) {
      std::fprintf(stderr, "qvsim: cannot clear '%s'\n", path);
      return 2;
    }
    return 0;
  }
  std::ifstream f(path);
  if (!f) {
    std::fprintf(stderr, "qvsim: cannot read the statistics file '%s'\n", path);
    return 2;
  }
  std::string line;
  size_t runs = 0;
  uint64_t calls = 0, mpi = 0, fw = 0;
  // Sorted by key, so the opcodes print in the same order whatever order the runs used them in.
  std::map<std::string, uint64_t> perOpcode;
  while (std::getline(f, line)) {
    Json j;
    // Each line holds one run as JSON. Blank lines and lines that do not parse are passed over and
    // do not count as runs, so one damaged line does not spoil the totals.
    if (line.empty() || !parseJson(line, &j, nullptr)) continue;
    ++runs;
    calls += getU(j, "driverCalls");
    mpi += getU(j, "mpiRequests");
    fw += getU(j, "firmwareCommands");
    const Json& ops = getO(j, "opcodes");
    // Adds up per opcode over the runs: counts of 3 in one line and 4 in another print as 7.
    for (auto it = ops.begin(); it != ops.end(); ++it) perOpcode[it.key()] += getU(*it, "count");
  }
  std::printf("runs %zu, driver calls %" PRIu64 ", MPI requests %" PRIu64 ", firmware commands %" PRIu64 "\n", runs,
              calls, mpi, fw);
  for (const auto& kv : perOpcode) std::printf("  %s %" PRIu64 "\n", kv.first.c_str(), kv.second);
  return 0;
}

}  // namespace qvsim
