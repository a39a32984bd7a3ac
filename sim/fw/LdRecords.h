// The virtual-drive property record of the simulated firmware, built from
// the model; shared by the property read and the information read.
#pragma once

#include "sim/core/SimJson.h"
#include "wire/ZrConfig.h"

namespace qvsim {

// The current property values of the model's virtual drive `v`.
void ldPropertiesOf(const Json& v, ZR8_LD_PROPERTIES& p);

// The information, property and parameter records of the model's virtual
// drive `v` on controller `ctrl` (headers left zero).
void ldRecordsOf(const Json& ctrl, const Json& v, ZR8_LD_INFO& li, ZR8_LD_PROPERTIES& props, ZR8_LD_PARAMETERS& p);

// The write bits of a cache policy (write back, always write back): a
// current policy with either runs the volume write-back.
constexpr uint8_t kLdWriteBackBits = 3;

// Data bytes of a virtual drive's identification data.
constexpr uint32_t kLdVpdBytes = 24;
// The identification data of `v` on controller `instance`: a device
// identification page with its NAA identifier; the creation time in bytes
// 16-19, big-endian.
void ldVpdOf(uint32_t instance, const Json& v, uint8_t d[kLdVpdBytes]);

}  // namespace qvsim
