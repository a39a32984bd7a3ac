// Repeated requests and the repetitions the tool asks for on purpose.
#include "bench/Repeats.h"

#include <map>

namespace qvbench {

namespace {

// A request sent again on purpose: its text after the controller (whole, or
// as a prefix), how often one run may send it, and why. 0 = any number.
struct ExpectedRepeat {
  const char* text;
  bool prefix;
  unsigned maxCount;
  const char* reason;
};

const ExpectedRepeat kExpected[] = {
    {"fw 0x01010000 mbox - bufs -0,R336,R216,", true, 3,
     "controller information, read for the controller list, by the controller data manager for the command, and "
     "again for the dynamic information once the output is done"},
    {"fw 0x01010000 mbox - bufs -0,R336", false, 0,
     "controller reference read before each change request (ref first) and for the library's timeout update"},
    {"fw 0x0C010000 ", true, 2, "firmware-command timeout table sent a second time for the table itself"},
    // 12 = discovery, the list, its exact-size re-read (on systems whose
    // list outgrows the first read), 8 component version queries and the
    // status evaluation.
    {"mpi 0x01 ", true, 12,
     "IOC facts read at discovery and for the controller list (live condition), once more when the list is read "
     "again at its exact size, before each component version query of the controller summary, and by the status "
     "evaluation of the controller report (live condition)"},
};

const ExpectedRepeat* expectedRow(const std::string& request) {
  size_t sp = request.find(' ');
  std::string what = sp == std::string::npos ? request : request.substr(sp + 1);
  for (const ExpectedRepeat& e : kExpected) {
    if (e.prefix ? what.compare(0, std::string(e.text).size(), e.text) == 0 : what == e.text) return &e;
  }
  return nullptr;
}

}  // namespace

std::vector<Repeat> findRepeats(const std::vector<std::string>& requests) {
  std::map<std::string, size_t> index;
  std::vector<Repeat> all;
  for (const std::string& r : requests) {
    auto it = index.find(r);
    if (it == index.end()) {
      index.emplace(r, all.size());
      all.push_back(Repeat{r, 1, false, ""});
    } else {
      ++all[it->second].count;
    }
  }
  std::vector<Repeat> out;
  for (Repeat& r : all) {
    if (r.count < 2) continue;
    const ExpectedRepeat* e = expectedRow(r.request);
    if (e && (e->maxCount == 0 || r.count <= e->maxCount)) {
      r.expected = true;
      r.reason = e->reason;
    } else if (e) {
      r.reason = std::string("more often than expected: ") + e->reason;
    }
    out.push_back(r);
  }
  return out;
}

}  // namespace qvbench
