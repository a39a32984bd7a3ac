// Capability fields that describe one capability in two places of the
// controller information (the help filter reads one, the command the
// other): every built-in profile and fixture sets the two alike.
#pragma once

#include <cstddef>

namespace qvsim {

struct CapabilityTwin {
  const char* field;
  const char* twin;
};

// Bad-block management of virtual drives: the adapter operations' bit (the
// help filter's) and the virtual-drive operations' bit (what `show bbmt`
// and `delete bbmt` test).
constexpr CapabilityTwin kCapabilityTwins[] = {
    {"adapterOperations.supportLdbbm", "ldOperations.supportLdbbm"},
};
constexpr size_t kCapabilityTwinCount = sizeof kCapabilityTwins / sizeof kCapabilityTwins[0];
static_assert(kCapabilityTwinCount == 1, "one row per pair of twin fields");

}  // namespace qvsim
