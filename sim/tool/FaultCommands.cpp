// qvsim fault add | list | clear: the fault rules kept in the state.
#include <cstdio>
#include <string>

#include "sim/SimControl.h"
#include "sim/core/Faults.h"
#include "sim/core/StateStore.h"
#include "sim/tool/ToolCommands.h"

namespace qvsim {

namespace {

// Turns the arguments of the fault command into rules kept in the state's "faults" array, and
// lists or removes them. Adding goes in a fixed order: the options fill a match part, an action
// part and the use counts, the finished rule is validated, and only then is the state opened, the
// rule numbered and the state saved. Listing and clearing open the state the same way, but a
// change reaches the file only when clearing saves it. Usage errors give exit code 1, failures of
// the state store 2.
const char kFaultUsage[] =
    "usage: qvsim fault add --point POINT --value N [conditions] ACTION... [--count N | --always]\n"
    "       qvsim fault list\n"
    "       qvsim fault clear [ID]\n"
    "points:\n"
    "  callback   a driver callback, N = 0x10..0x1E\n"
    "  mpi        an MPI request, N = its function (0x0A management pass-through)\n"
    "  opcode     a firmware command, N = its opcode (0x01010000)\n"
    "  drive      a drive command, N = its SCSI operation code\n"
    "conditions:\n"
    "  --controller N        only on the controller of driver instance N\n"
    "  --mbox-byte I=V       (opcode) only when mailbox byte I holds V\n"
    "  --pid N               (drive) only for the drive with persistent id N\n"
    "  --page TYPE:NUMBER    (mpi, configuration pages) only for that page type and number\n"
    "actions (one or more):\n"
    "  --invoke-failure N    the callback is not delivered, the call returns N\n"
    "  --driver-status N     the driver answers status N (0x0BAD0004 busy, ...)\n"
    "  --ioc-status N [--ioc-loginfo N]   the IOC refuses the request\n"
    "  --fw-status N [--ext W0,W1]        the firmware answers status N (without --ext naming\n"
    "                                     no drive: persistent ids 0xFFFF)\n"
    "  --sense HEX           the drive answers CHECK CONDITION with this sense data\n"
    "  --adapter-state N     the controller's adapter state becomes N (0-4) first\n"
    "  --reply K=HEX         (opcode) answer packet buffer K with exactly these bytes,\n"
    "                        in place of the simulated firmware's answer (repeatable)\n"
    "uses: once by default; --count N for N times; --always for every match;\n"
    "      --skip N lets the first N matching requests of a run pass untouched\n";

// On entry i stands on the option, on success on its value, so that the caller's loop step moves
// on to the next option. On failure i stays where it was and err holds the message for usageError.
bool takeNumber(const std::vector<std::string>& a, size_t* i, uint64_t* out, std::string* err) {
  if (*i + 1 >= a.size()) {
    *err = a[*i] + " needs a value";
    return false;
  }
  if (!parseNumber(a[*i + 1], out)) {
    *err = a[*i] + " needs a number, not '" + a[*i + 1] + "'";
    return false;
  }
  *i += 1;
  return true;
}

// Options may come in any order, since each one only fills its own field; a repeated option
// replaces what it set before, except that --reply collects buffers with different K. Combinations
// are left to validateFault at the end.
int faultAdd(const std::vector<std::string>& a) {
  Json rule = Json::object();
  Json match = Json::object();
  Json action = Json::object();
  std::string err;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& o = a[i];
    uint64_t v = 0;
    if (o == "--point") {
      if (i + 1 >= a.size()) return usageError("--point needs callback, mpi, opcode or drive");
      match["point"] = a[++i];
    } else if (o == "--value" || o == "--controller" || o == "--pid") {
      if (!takeNumber(a, &i, &v, &err)) return usageError(err);
      // The member name is the option without its two dashes, so "--pid 7" becomes "pid": 7 in the
      // match part. An option added to this branch must therefore be spelled like its member.
      match[o.substr(2)] = v;
    } else if (o == "--page") {
      if (i + 1 >= a.size()) return usageError("--page needs TYPE:NUMBER");
      std::string s = a[++i];
      size_t colon = s.find(':');
      uint64_t type = 0, number = 0;
      // The colon is tested first because the substr calls rely on its position. "0:8" gives type
      // 0 and number 8; "0:" fails, as parseNumber refuses empty text.
      if (colon == std::string::npos || !parseNumber(s.substr(0, colon), &type) ||
          !parseNumber(s.substr(colon + 1), &number))
        return usageError("--page needs TYPE:NUMBER, for example 0:8");
      match["page"] = {{"type", type}, {"number", number}};
    } else if (o == "--mbox-byte") {
      if (i + 1 >= a.size()) return usageError("--mbox-byte needs I=V");
      std::string s = a[++i];
      size_t eq = s.find('=');
      uint64_t idx = 0, val = 0;
      if (eq == std::string::npos || !parseNumber(s.substr(0, eq), &idx) || !parseNumber(s.substr(eq + 1), &val))
        return usageError("--mbox-byte needs I=V, for example 0=2");
      match["mboxByte"] = {{"index", idx}, {"value", val}};
    } else if (o == "--invoke-failure" || o == "--driver-status" || o == "--ioc-status" ||
               o == "--ioc-loginfo" || o == "--fw-status" || o == "--adapter-state") {
      if (!takeNumber(a, &i, &v, &err)) return usageError(err);
      // Maps each option to the member it sets in the action part. An option added to the
      // condition above needs a row here too, or its value would be read and then dropped without
      // a message.
      static const char* const keys[][2] = {{"--invoke-failure", "invokeFailure"}, {"--driver-status", "driverStatus"},
                                            {"--ioc-status", "iocStatus"},         {"--ioc-loginfo", "iocLogInfo"},
                                            {"--fw-status", "fwStatus"},           {"--adapter-state", "adapterState"}};
      for (const auto& k : keys)
        if (o == k[0]) action[k[1]] = v;
    } else if (o == "--ext") {
      if (i + 1 >= a.size()) return usageError("--ext needs W0,W1");
      std::string s = a[++i];
      size_t comma = s.find(',');
      uint64_t w0 = 0, w1 = 0;
      // parseNumber accepts 64-bit values, so the 32-bit limit is checked here for each word:
      // 0xFFFFFFFF passes, 0x100000000 is refused.
      if (comma == std::string::npos || !parseNumber(s.substr(0, comma), &w0) || !parseNumber(s.substr(comma + 1), &w1) ||
          w0 > 0xFFFFFFFFull || w1 > 0xFFFFFFFFull)
        return usageError("--ext needs two 32-bit numbers W0,W1");
      action["ext"] = {w0, w1};
    } else if (o == "--reply") {
      if (i + 1 >= a.size()) return usageError("--reply needs K=HEX");
      std::string r = a[++i];
      size_t eq = r.find('=');
      // Only the first '=' splits the text, and K may not be empty. K stays text and becomes the
      // member name: "2=39000000" stores "39000000" under "2".
      if (eq == std::string::npos || eq == 0) return usageError("--reply needs K=HEX, for example 2=39000000");
      // Created at the first --reply only, so that a second one adds its buffer beside the first
      // instead of emptying the object.
      if (!action["buffers"].is_object()) action["buffers"] = Json::object();
      action["buffers"][r.substr(0, eq)] = r.substr(eq + 1);
    } else if (o == "--sense") {
      if (i + 1 >= a.size()) return usageError("--sense needs hexadecimal sense data");
      action["sense"] = a[++i];
    } else if (o == "--count") {
      if (!takeNumber(a, &i, &v, &err)) return usageError(err);
      if (v < 1 || v > 1000000) return usageError("--count needs 1..1000000");
      // --count and --always write the same member, so the later of the two on the command line
      // wins.
      rule["remaining"] = v;
    } else if (o == "--always") {
      // A negative count stands for no limit; --count cannot produce it, as its smallest value is
      // 1.
      rule["remaining"] = -1;
    } else if (o == "--skip") {
      if (!takeNumber(a, &i, &v, &err)) return usageError(err);
      if (v < 1 || v > 1000000) return usageError("--skip needs 1..1000000");
      rule["skip"] = v;
    } else {
      return usageError("unknown fault option '" + o + "'");
    }
  }
  rule["match"] = match;
  rule["action"] = action;
  // Without --count or --always the rule is good for one use. The default goes in before
  // validation, so that validateFault sees the rule with its use count.
  if (!rule.contains("remaining")) rule["remaining"] = 1;
  // Runs before the store is opened, so a refused rule neither takes an ID nor touches the state.
  if (!validateFault(rule, &err)) return usageError(err);

  StateStore st;
  // Opened for writing, which holds the write lock until the save: the ID read below and the
  // counter written back belong to one uninterrupted change.
  StoreStatus s = st.open(stateFilePath(), simStoreModel(), true, true);
  if (s != StoreStatus::Ok) {
    std::fprintf(stderr, "qvsim: %s\n", st.error().c_str());
    return 2;
  }
  Json& state = st.state();
  // IDs start at 1 and the next one is kept in the state, apart from the rules. Clearing does not
  // turn it back: after adding 1 and 2 and clearing both, the next rule is 3.
  uint64_t id = getU(state, "nextFaultId", 1);
  rule["id"] = id;
  state["nextFaultId"] = id + 1;
  // A state without a fault list, or with something else in its place, gets an empty array first,
  // since push_back needs one.
  if (!state["faults"].is_array()) state["faults"] = Json::array();
  state["faults"].push_back(rule);
  if (st.save(state) != StoreStatus::Ok) {
    std::fprintf(stderr, "qvsim: %s\n", st.error().c_str());
    return 2;
  }
  std::printf("fault %llu added\n", static_cast<unsigned long long>(id));
  return 0;
}

}  // namespace

// The arguments of list and clear are checked before the state is opened, so a mistyped command
// leaves it alone. For clear, an ID is optional; without one the whole list goes.
int cmdFault(const std::vector<std::string>& args) {
  if (args.empty()) return usageError("fault takes add, list or clear");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kFaultUsage, stdout);
    return 0;
  }
  if (args[0] == "add") return faultAdd(std::vector<std::string>(args.begin() + 1, args.end()));
  if (args[0] != "list" && args[0] != "clear") return usageError("fault takes add, list or clear");
  uint64_t id = 0;
  if (args[0] == "list" && args.size() != 1) return usageError("fault list takes no arguments");
  if (args[0] == "clear" && (args.size() > 2 || (args.size() == 2 && !parseNumber(args[1], &id))))
    return usageError("fault clear takes an optional rule ID");
  StateStore st;
  StoreStatus s = st.open(stateFilePath(), simStoreModel(), true, true);
  if (s != StoreStatus::Ok) {
    std::fprintf(stderr, "qvsim: %s\n", st.error().c_str());
    return 2;
  }
  // A reference into the store's state, not a copy: the changes below are what st.save writes.
  // Where the member is missing, the empty array put in here lets list print nothing and clear
  // report 0.
  Json& faults = st.state()["faults"];
  if (!faults.is_array()) faults = Json::array();
  if (args[0] == "list") {
    // One rule per line as compact JSON, including its "id", which is the number clear takes.
    for (const auto& r : faults) std::printf("%s\n", r.dump().c_str());
    return 0;
  }
  size_t before = faults.size();
  if (args.size() == 2) {
    // Erasing shifts the later elements, so the loop stops at once after the first match.
    for (size_t i = 0; i < faults.size(); ++i)
      if (getU(faults[i], "id") == id) {
        faults.erase(faults.begin() + static_cast<long>(i));
        break;
      }
    // An unchanged size means that no rule had this ID. Returning here skips the save, so the file
    // stays as it was.
    if (faults.size() == before) return usageError("no fault rule " + args[1]);
  } else {
    faults = Json::array();
  }
  // Counted before the save, which replaces the state `faults` refers into.
  const size_t removed = before - faults.size();
  if (st.save(st.state()) != StoreStatus::Ok) {
    std::fprintf(stderr, "qvsim: %s\n", st.error().c_str());
    return 2;
  }
  std::printf("%zu fault rule(s) removed\n", removed);
  return 0;
}

}  // namespace qvsim
