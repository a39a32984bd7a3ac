// The stand-in for the data the devices return to pass-through requests.
#include "sim/mpi/ReplyOverride.h"

#include <cstdint>
#include <vector>

namespace qvsim {

namespace {
DataOverride gDataOverride = nullptr;
}  // namespace

void setDataOverride(DataOverride fn) { gDataOverride = fn; }

void overrideData(uint8_t function, std::vector<uint8_t>& data) {
  if (gDataOverride) gDataOverride(function, data);
}

}  // namespace qvsim
