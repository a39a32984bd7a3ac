// The simulated firmware's span layout proposal (0x04060000): how many
// drives each span of a new RAID 10 or RAID 00 virtual drive takes.
//
// Rule: RAID 10 (b[0] 1) always spans pairs, 2 drives per span. RAID 00
// (b[0] 2) takes the largest divisor d of the drive count n with d <= 16 and
// at least two spans (n / d >= 2); fewer than two drives give 0. Any other
// kind (b[0] 0) proposes one span of all n drives. A controller member
// "spanLayoutPdPerSpan" (a number) replaces the proposal, so that a test can
// have the firmware answer a layout the host must refuse.
#include <cstring>

#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"

namespace qvsim {

namespace {

constexpr uint8_t kKindOther = 0;
constexpr uint8_t kKindRaid10 = 1;
constexpr uint8_t kKindRaid00 = 2;
constexpr uint32_t kMaxPdPerSpan = 16;

uint16_t proposal(uint8_t kind, uint32_t n) {
  if (kind == kKindRaid10) return 2;
  if (kind == kKindOther) return static_cast<uint16_t>(n);
  if (n < 2) return 0;
  for (uint32_t d = n / 2 < kMaxPdPerSpan ? n / 2 : kMaxPdPerSpan; d >= 1; --d)
    if (n % d == 0) return static_cast<uint16_t>(d);
  return 1;
}

void spanLayout(FwCommand& c) {
  const uint8_t kind = c.b(0);
  if (kind > kKindRaid00) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  uint16_t perSpan = proposal(kind, c.s(1));
  const Json& ctrl = c.ctrl();
  if (ctrl.contains("spanLayoutPdPerSpan") && ctrl["spanLayoutPdPerSpan"].is_number_unsigned())
    perSpan = static_cast<uint16_t>(ctrl["spanLayoutPdPerSpan"].get<uint32_t>());
  ZR8_CONFIG_SPAN rec;
  std::memset(&rec, 0, sizeof rec);
  rec.pdPerSpan = perSpan;
  c.putRecord(2, &rec, sizeof rec);
}

}  // namespace

void registerSpanLayoutOpcodes(Registry& r) {
  r.add(ZR8_OPC_CFG_SPAN_LIST, spanLayout, "span layout");
}

}  // namespace qvsim
