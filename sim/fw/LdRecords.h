// The virtual-drive property record of the simulated firmware, built from
// the model; shared by the property read and the information read.
#pragma once

#include "sim/core/SimJson.h"
#include "wire/ZrConfig.h"

namespace qvsim {

// The current property values of the model's virtual drive `v`.
void ldPropertiesOf(const Json& v, ZR8_LD_PROPERTIES& p);

}  // namespace qvsim
