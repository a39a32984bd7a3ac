// NVMe numbers by name (NVM Express Base 1.4): the admin commands the
// simulated drives answer through the controller's encapsulation, their
// Identify CNS values and log page identifiers, and the generic command
// status codes.
#pragma once

#include "wire/IntTypes.h"

namespace nvme {

// Admin command opcodes.
constexpr U8 ADMIN_GET_LOG_PAGE = 0x02;
constexpr U8 ADMIN_IDENTIFY = 0x06;

// Identify CNS values (CDW10 bits 7-0).
constexpr U8 CNS_NAMESPACE = 0x00;
constexpr U8 CNS_CONTROLLER = 0x01;
constexpr U8 CNS_ACTIVE_NAMESPACE_LIST = 0x02;

// Log page identifiers (Get Log Page CDW10 bits 7-0).
constexpr U8 LOG_ERROR_INFORMATION = 0x01;
constexpr U8 LOG_SMART_HEALTH = 0x02;
constexpr U8 LOG_FIRMWARE_SLOT = 0x03;
constexpr U8 LOG_COMMANDS_SUPPORTED_EFFECTS = 0x05;

// SMART / Health Information log: critical warning bits (byte 0).
constexpr U8 CRITICAL_WARNING_SPARE = 0x01;
constexpr U8 CRITICAL_WARNING_TEMPERATURE = 0x02;
constexpr U8 CRITICAL_WARNING_RELIABILITY = 0x04;

// Generic command status codes (status code type 0).
constexpr U32 SC_INVALID_OPCODE = 0x01;
constexpr U32 SC_INVALID_FIELD = 0x02;
constexpr U32 SC_INTERNAL_ERROR = 0x06;
constexpr U32 SC_INVALID_NAMESPACE = 0x0B;

}  // namespace nvme
