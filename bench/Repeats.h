// The repeated-request report: the requests a run sent more than once with
// identical contents, each marked expected when the tool is meant to send it
// again (see the rows in Repeats.cpp) or left unexplained.
#pragma once

#include <string>
#include <vector>

namespace qvbench {

struct Repeat {
  std::string request;  // "c<controller> fw ..." or "c<controller> mpi ..."
  unsigned count = 0;
  bool expected = false;
  std::string reason;   // why it is sent again (or sent too often); empty when unexplained
};

// Every request of `requests` (in the order of the simulator's statistics)
// that occurs more than once, in the order of its first occurrence.
std::vector<Repeat> findRepeats(const std::vector<std::string>& requests);

}  // namespace qvbench
