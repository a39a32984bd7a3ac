// The virtual-drive records of the simulated firmware, built from the model:
// shared by the property read, the information read and the virtual drive's
// own SCSI pages.
#pragma once

#include "sim/core/SimJson.h"
#include "wire/ZrConfig.h"

namespace qvsim {

// Cache policy bits: write back, write back without a battery, read ahead.
constexpr uint8_t kWriteBack = 1;
constexpr uint8_t kAlwaysWriteBack = 2;
constexpr uint8_t kReadAhead = 4;

// Drive write cache of the model by code: default, enabled, disabled.
const char* const kDiskCache[] = {"default", "enabled", "disabled"};

// The record's reference to the model's virtual drive `v`, the rest zero.
void ldPropertiesBase(ZR8_LD_PROPERTIES& p, const Json& v);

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
