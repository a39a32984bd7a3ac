// Matching and consuming fault rules.
#include "sim/core/Faults.h"

#include <cstdlib>

#include "sim/core/Hex.h"
#include "sim/core/Session.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// Checks fault rules and applies them to requests. validateFault tests a rule's shape and ranges
// and changes nothing. takeFault walks the rules in list order, stops at the first one that
// matches and has no skips left, copies its action into a FaultAction and writes the used-up count
// back into the state. rulesOf finds the list for both takeFault and hasFaultRules and remembers
// its place for the open session.
struct PointName {
  FaultPoint point;
  const char* name;
};
const PointName kPointNames[] = {
    {FaultPoint::Callback, "callback"},
    {FaultPoint::MpiFunction, "mpi"},
    {FaultPoint::Opcode, "opcode"},
    {FaultPoint::DriveCommand, "drive"},
};

// On false *p is left unset, so callers test the result before they read it.
bool pointFromName(const std::string& s, FaultPoint* p) {
  for (const PointName& r : kPointNames)
    if (s == r.name) {
      *p = r.point;
      return true;
    }
  return false;
}

// The JSON library stores integers as signed or unsigned, and a non-negative value may come in
// either form; -1 and 2.0 are both refused.
bool isUInt(const Json& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0); }

// The fault rules of state, or null when it has none. Every driver call,
// MPI request, firmware command and drive command asks, so the session's
// model keeps where its rules stand while its generation stays the same (a
// rule added or removed from outside marks the model changed; a rule used
// up here changes the list in place).
Json* rulesOf(Json& state) {
  Json* rules = nullptr;
  const Session& s = Session::instance();
  // Only the open session's own state uses the kept place; any other state is searched on each
  // call.
  if (s.isOpen() && s.generation() != 0 && &state == &Session::instance().lazyState()) {
    struct Kept {
      uint64_t generation = 0;
      const Json* state = nullptr;
      Json* rules = nullptr;
    };
    static Kept* kept = new Kept();  // never destroyed: an exit handler may still answer
    // The kept pointer leads into the state, so it holds only while both the address and the
    // generation agree. Replacing the "faults" member without a new generation would leave it
    // dangling. A missing list is kept too, as null.
    if (kept->generation != s.generation() || kept->state != &state) {
      auto it = state.find(std::string_view("faults"));
      *kept = Kept{s.generation(), &state, it != state.end() ? &*it : nullptr};
    }
    rules = kept->rules;
  } else {
    auto it = state.find(std::string_view("faults"));
    rules = it != state.end() ? &*it : nullptr;
  }
  // Tested on each call, because takeFault can empty the list in place without a new generation.
  return rules && rules->is_array() && !rules->empty() ? rules : nullptr;
}


}  // namespace

bool hasFaultRules(Json& state) { return rulesOf(state) != nullptr; }

const char* faultPointName(FaultPoint p) {
  for (const PointName& r : kPointNames)
    if (r.point == p) return r.name;
  return "?";
}

bool validateFault(const Json& rule, std::string* error) {
  // Returns false in each case, so a check can report and leave in one statement; the caller may
  // pass a null error.
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  if (!rule.is_object()) return fail("a fault rule is an object");
  const Json& match = getO(rule, "match");
  FaultPoint p;
  if (!pointFromName(getS(match, "point"), &p)) return fail("match.point must be callback, mpi, opcode or drive");
  if (!match.contains("value") || !isUInt(match["value"])) return fail("match.value must be a number");
  if (match.contains("controller") && !isUInt(match["controller"])) return fail("match.controller must be a number");
  if (match.contains("mboxByte")) {
    const Json& mb = match["mboxByte"];
    if (p != FaultPoint::Opcode) return fail("a mailbox byte condition needs an opcode match");
    // The defaults 99 and 999 lie outside the accepted ranges, so a missing or mistyped member
    // fails the same test as one too large. A negative number turns into a huge unsigned one and
    // fails as well.
    if (!mb.is_object() || getU(mb, "index", 99) > 31 || getU(mb, "value", 999) > 255)
      return fail("match.mboxByte needs index 0..31 and value 0..255");
  }
  if (match.contains("pid") && p != FaultPoint::DriveCommand) return fail("a drive condition needs a drive match");
  if (match.contains("page")) {
    const Json& pg = match["page"];
    if (p != FaultPoint::MpiFunction) return fail("a page condition needs an mpi match");
    if (!pg.is_object() || getU(pg, "type", 999) > 255 || getU(pg, "number", 999) > 255)
      return fail("match.page needs type 0..255 and number 0..255");
  }
  const Json& a = getO(rule, "action");
  static const char* const kActions[] = {"invokeFailure", "driverStatus", "iocStatus", "fwStatus", "sense",
                                         "adapterState", "buffers"};
  bool any = false;
  // "ext" and "iocLogInfo" do not count here: they only add detail to a firmware or IOC status.
  for (const char* k : kActions) any = any || a.contains(k);
  if (!any)
    return fail("the action needs one of invokeFailure, driverStatus, iocStatus, fwStatus, sense, adapterState, buffers");
  for (auto it = a.begin(); it != a.end(); ++it) {
    const std::string& k = it.key();
    if (k == "sense") {
      std::vector<uint8_t> b;
      if (!it->is_string() || !hexToBytes(it->get<std::string>(), &b) || b.empty() || b.size() > 252)
        return fail("action.sense must be 1..252 bytes of hexadecimal text");
    } else if (k == "buffers") {
      if (p != FaultPoint::Opcode) return fail("canned buffers need an opcode match");
      if (!it->is_object() || it->empty()) return fail("action.buffers maps packet buffer numbers to hexadecimal data");
      for (auto b = it->begin(); b != it->end(); ++b) {
        std::vector<uint8_t> bytes;
        char* end = nullptr;
        unsigned long n = std::strtoul(b.key().c_str(), &end, 10);
        // The end pointer refuses trailing text such as "7x"; the empty key needs its own test
        // because strtoul stops at its terminator as if all were read.
        if (b.key().empty() || *end != 0 || n < 2 || n > 30)
          return fail("action.buffers keys are packet buffer numbers 2..30");
        if (!b->is_string() || !hexToBytes(b->get<std::string>(), &bytes))
          return fail("action.buffers values are hexadecimal text");
      }
    } else if (k == "ext") {
      if (!it->is_array() || it->size() != 2 || !isUInt((*it)[0]) || !isUInt((*it)[1]))
        return fail("action.ext must be two numbers");
    } else if (k == "iocLogInfo" || k == "invokeFailure" || k == "driverStatus" || k == "iocStatus" ||
               k == "fwStatus" || k == "adapterState") {
      if (!isUInt(*it)) return fail("action." + k + " must be a number");
    } else {
      return fail("unknown action member '" + k + "'");
    }
  }
  if (a.contains("invokeFailure") && getU(a, "invokeFailure") == 0) return fail("action.invokeFailure must be non-zero");
  // takeFault narrows both to 16 bits; without this limit 0x10001 would be injected as 1.
  if (getU(a, "iocStatus") > 0xFFFF || getU(a, "fwStatus") > 0xFFFF) return fail("IOC and firmware statuses are 16-bit");
  if (getU(a, "adapterState") > 255) return fail("action.adapterState must be 0..255");
  if (rule.contains("remaining")) {
    const Json& r = rule["remaining"];
    if (!r.is_number_integer() || (r.get<int64_t>() < 1 && r.get<int64_t>() != -1))
      return fail("remaining must be a positive count or -1 (always)");
  }
  if (rule.contains("skip") && (!rule["skip"].is_number_integer() || rule["skip"].get<int64_t>() < 0))
    return fail("skip must be a count of requests");
  return true;
}

bool takeFault(Json& state, FaultPoint point, uint32_t controller, uint32_t value, const uint8_t* mbox,
               int32_t pid, FaultAction* action) {
  Json* rules = rulesOf(state);
  if (!rules) return false;
  Json& faults = *rules;
  // Walks by index because a used-up rule is erased by its position.
  for (size_t i = 0; i < faults.size(); ++i) {
    Json& rule = faults[i];
    const Json& match = getO(rule, "match");
    FaultPoint p;
    if (!pointFromName(getS(match, "point"), &p) || p != point) continue;
    // A rule without a usable value reads as UINT64_MAX, which no 32-bit request value can equal.
    if (getU(match, "value", UINT64_MAX) != value) continue;
    if (match.contains("controller") && getU(match, "controller") != controller) continue;
    if (match.contains("mboxByte")) {
      const Json& mb = match["mboxByte"];
      uint64_t idx = getU(mb, "index", 99);
      // A rule with a mailbox condition passes over requests that bring no mailbox. The index is
      // tested before it is used, as mbox holds 32 bytes.
      if (!mbox || idx > 31 || mbox[idx] != getU(mb, "value", 999)) continue;
    }
    if (match.contains("pid") && static_cast<int64_t>(getU(match, "pid")) != pid) continue;
    // A page condition: mbox is then the configuration request (page
    // number at byte 13, page type at byte 14).
    if (match.contains("page")) {
      const Json& pg = match["page"];
      if (!mbox || mbox[14] != getU(pg, "type", 999) || mbox[13] != getU(pg, "number", 999)) continue;
    }

    // A rule that lets matching requests pass first uses up one of them.
    int64_t skip = getI(rule, "skip", 0);
    // Reached only after every condition held, so other requests use up no skips. With skip 2, two
    // matching requests pass (2, 1, then the member is removed) and the third gets the action.
    // Later rules may still answer a request skipped here.
    if (skip > 0) {
      if (skip == 1)
        rule.erase("skip");
      else
        rule["skip"] = skip - 1;
      continue;
    }
    const Json& a = getO(rule, "action");
    // One rule may combine several actions, so each member is tested on its own and fills its own
    // part of out.
    FaultAction out;
    if (a.contains("invokeFailure")) {
      out.invokeFailure = true;
      out.invokeResult = static_cast<uint32_t>(getU(a, "invokeFailure"));
    }
    if (a.contains("driverStatus")) {
      out.driverStatus = true;
      out.driverStatusValue = static_cast<uint32_t>(getU(a, "driverStatus"));
    }
    if (a.contains("iocStatus")) {
      out.iocStatus = true;
      out.iocStatusValue = static_cast<uint16_t>(getU(a, "iocStatus"));
      out.iocLogInfo = static_cast<uint32_t>(getU(a, "iocLogInfo"));
    }
    if (a.contains("fwStatus")) {
      out.fwStatus = true;
      out.fwStatusValue = static_cast<uint16_t>(getU(a, "fwStatus"));
      const Json& ext = getA(a, "ext");
      // Without extended words of its own, an injected failure names no
      // virtual drive and no drive (persistent ids 0xFFFF), as firmware does
      // for a failure that is not about one: zero words would name drive 0.
      ZR8_DCMD_STAT_EXT_DATA none{};
      none.unsupportedCmd.ldPersistentId = 0xFFFF;
      none.unsupportedCmd.pdPersistentId = 0xFFFF;
      out.ext[0] = none.w[0];
      out.ext[1] = none.w[1];
      // Both words are replaced together or not at all; a list of another length keeps the 0xFFFF
      // ids.
      if (ext.size() == 2 && isUInt(ext[0]) && isUInt(ext[1])) {
        out.ext[0] = ext[0].get<uint32_t>();
        out.ext[1] = ext[1].get<uint32_t>();
      }
    }
    // The flag is set only when the text decodes to at least one byte, so a set flag always comes
    // with sense data.
    if (a.contains("sense")) out.sense = hexToBytes(getS(a, "sense"), &out.senseData) && !out.senseData.empty();
    for (auto b = getO(a, "buffers").begin(); b != getO(a, "buffers").end(); ++b) {
      std::vector<uint8_t> bytes;
      if (b->is_string() && hexToBytes(b->get<std::string>(), &bytes))
        out.buffers.emplace_back(static_cast<uint32_t>(std::strtoul(b.key().c_str(), nullptr, 10)), bytes);
    }
    if (a.contains("adapterState")) {
      out.adapterState = true;
      out.adapterStateValue = static_cast<uint8_t>(getU(a, "adapterState"));
    }
    // A rule without "remaining" fires once. With 3 it is stored as 2, then 1, and the third use
    // erases it; -1 is never counted down.
    int64_t remaining = getI(rule, "remaining", 1);
    if (remaining != -1) {
      --remaining;
      // Erasing ends the life of what rule, match and a refer to; out already holds copies, and
      // the function returns without reading them again.
      if (remaining <= 0)
        faults.erase(faults.begin() + static_cast<long>(i));
      else
        rule["remaining"] = remaining;
    }
    // The use is consumed even when the caller passes no action to fill.
    if (action) *action = out;
    return true;
  }
  // Also reached when the matching rules only used up a skip.
  return false;
}

}  // namespace qvsim
