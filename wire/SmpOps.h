// SMP numbers by name (SAS-2): frame types, the functions the tool sends to
// expanders and the simulated expanders answer (the vendor functions of
// the project's expanders among them), and the function results.
#pragma once

#include "wire/IntTypes.h"

namespace smp {

// Frame types (byte 0).
constexpr U8 FRAME_REQUEST = 0x40;
constexpr U8 FRAME_RESPONSE = 0x41;

// Functions (byte 1).
constexpr U8 FN_REPORT_GENERAL = 0x00;
constexpr U8 FN_REPORT_MANUFACTURER_INFORMATION = 0x01;
constexpr U8 FN_DISCOVER = 0x10;
constexpr U8 FN_REPORT_PHY_ERROR_LOG = 0x11;
constexpr U8 FN_REPORT_EXPANDER_ROUTE_TABLE_LIST = 0x22;
constexpr U8 FN_VENDOR_REPORT_EDFB_SETTINGS = 0x43;
constexpr U8 FN_VENDOR_SECURE_BOOT_STATUS = 0x44;

// Function results (response byte 2).
constexpr U8 RESULT_ACCEPTED = 0x00;
constexpr U8 RESULT_UNKNOWN_FUNCTION = 0x01;
constexpr U8 RESULT_PHY_DOES_NOT_EXIST = 0x10;

}  // namespace smp
